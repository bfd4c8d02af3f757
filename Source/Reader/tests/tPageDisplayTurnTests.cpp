// Turns of the page display, which for now end at once, their tables, and the
// textures it makes for the pages the next turn either way brings in.

#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/tests/support/tUITestGraphicsInterface.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace
{

using namespace ReaderTest;

long PairEvenWithOdd(void*, long page)
{
    return page >= 0 ? page ^ 1 : -1;
}

long Uploads(const std::vector<std::string>& log)
{
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& line) { return line.rfind("upload", 0) == 0; });
}

class tPageDisplayTurnTest : public tLaidOutDisplayTest
{
protected:
    // Frames until the display wants none, a millisecond apart so that the
    // caching thread gets on; false when it still wants them after many.
    bool mFramesUntilUnregistered(tPageDisplay& display)
    {
        for (int i = 0; i < 5000; ++i)
        {
            mFrame();
            if (!tUIManager::mIsControlRegisteredForUpdates(&display))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

void CountFinished(tUIControl*, void* user)
{
    ++*static_cast<int*>(user);
}

TEST_F(tPageDisplayTurnTest, ATurnEndsAtOnceOnThePageOfItsKind)
{
    struct Case
    {
        const char* what;
        long start;
        bool twoPages;
        bool reversed;
        long direction;
        ePageFormatType mode;
        long landsOn;
        bool endsTwoPages;
        long finished;
    };
    const Case cases[] = {
        {"forward from 4 in one-page view", 4, false, false, 1, kPageFormatSingle, 5, false, 1},
        {"forward from the pair (4, 5) to a pair", 4, true, false, 1, kPageFormatSpreadHalf, 6,
         true, 1},
        {"back from the pair (4, 5) to one page", 4, true, false, 2, kPageFormatSingle, 3, false,
         1},
        {"forward from one page to a pair", 4, false, false, 1, kPageFormatSpreadHalf, 5, true, 1},
        {"forward, right to left", 4, false, true, 1, kPageFormatSingle, 5, false, 1},
        {"back from the pair (5, 4) to a pair, right to left", 5, true, true, 2,
         kPageFormatSpreadHalf, 3, true, 1},
        {"back from the first page: the layout stays", 0, false, false, 2, kPageFormatSingle, 0,
         false, 1},
        {"another direction does nothing", 4, false, false, 0, kPageFormatSingle, 4, false, 0},
        {"nor does a third", 4, false, false, 3, kPageFormatSpreadHalf, 4, false, 0},
    };
    mMakePages(10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tRecordingDisplay& display = mPlace();
        int finished = 0;
        display.pageChangeFinishedCallback = CountFinished;
        display.pageChangeFinishedUserData = &finished;
        display.partnerPageCallback = PairEvenWithOdd;
        display.twoPageView = c.twoPages;
        display.reversedOrder = c.reversed ? 1 : 0;
        mDeliver(display, mAll(), c.start);
        // Nothing while nothing is laid out.
        display.mSetCurrentPage(c.direction, c.mode);
        EXPECT_EQ(finished, 0);
        display.mSetCurrentPage(static_cast<unsigned long>(c.start));
        display.mSetCurrentPage(c.direction, c.mode);
        EXPECT_EQ(display.currentPage, c.landsOn);
        EXPECT_EQ(display.twoPageView, c.endsTwoPages);
        EXPECT_EQ(finished, c.finished);
        EXPECT_TRUE(display.layoutValid);
        EXPECT_EQ(display.transition, 0);
        EXPECT_EQ(display.mCalculateNewCurrentPage(), c.landsOn);
        // Laid out anew: the centre shows the page it landed on.
        EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap,
                  display.mTextureOf(static_cast<unsigned long>(c.landsOn)));
        if (c.finished != 0)
        {
            EXPECT_EQ(display.targetPageMode, 0);
            EXPECT_EQ(display.direction,
                      c.direction == 1 ? (c.reversed ? 1 : -1) : (c.reversed ? -1 : 1));
        }
        fLayout->mRemoveControl(&display);
        delete &display;
    }
}

TEST_F(tPageDisplayTurnTest, TheTablesOfTheNewCurrentPageAndTheNextSidePage)
{
    // By kind and the page-mode change m: single to single, single to a
    // pair, a pair to single, a pair to a pair.
    const long newCurrent[4][4] = {{11, 11, 12, 12}, {9, 8, 9, 8}, {11, 12, 11, 12}, {9, 9, 8, 8}};
    const long nextSide[4][4] = {{12, 13, 13, 14}, {8, 7, 8, 7}, {12, 13, 12, 13}, {8, 7, 7, 6}};
    mMakePages(20);
    tRecordingDisplay& display = mPlace();
    mDeliver(display, mAll(), 10);
    EXPECT_EQ(display.mCalculateNewCurrentPage(), 0) << "nothing laid out";
    EXPECT_EQ(display.mCalculateNextSidePage(3), 0);
    display.mSetCurrentPage(10);
    EXPECT_EQ(display.mCalculateNewCurrentPage(), 10) << "no turn runs";
    for (long kind = 3; kind <= 6; ++kind)
        for (long m = 0; m < 4; ++m)
        {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", m " + std::to_string(m));
            display.twoPageView = m >= 2;
            display.targetPageMode = (m & 1) != 0 ? kPageFormatSpreadHalf : kPageFormatSingle;
            EXPECT_EQ(display.mGetPageModeTransition(display.targetPageMode), m);
            display.transition = kind;
            EXPECT_EQ(display.mCalculateNewCurrentPage(), newCurrent[kind - 3][m]);
            EXPECT_EQ(display.mCalculateNextSidePage(kind), nextSide[kind - 3][m]);
        }
    display.transition = 0;
    display.twoPageView = false;

    // Finishing a turn that runs lays out where it ends.
    int finished = 0;
    display.pageChangeFinishedCallback = CountFinished;
    display.pageChangeFinishedUserData = &finished;
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(finished, 0) << "none runs";
    display.targetPageMode = kPageFormatSpreadHalf;
    display.transition = 4;
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(display.currentPage, 8);
    EXPECT_TRUE(display.twoPageView);
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(display.targetPageMode, 0);
    EXPECT_EQ(tPageDisplay::fCurrentCenterPageSpeed, static_cast<unsigned long>(-1));
}

TEST_F(tPageDisplayTurnTest, TexturesAheadComeOneAFrameOnlyForCachedPages)
{
    mMakePages(20);
    tRecordingDisplay& display = mPlace();
    display.fSize = {100, 150};
    // Fitted at 2 like the others, but narrower.
    display.fSizes = {{12, {50, 150}}};
    // Nearest first: 10, 9, 11 and 8 are decoded; 12 waits at the gate.
    display.fGate.mAllow(4);
    mDeliver(display, mAll(), 10);
    display.fGate.mWaitForArrivals(5);
    ASSERT_EQ(display.mCachedPages(), (std::vector<unsigned long>{8, 9, 10, 11}));

    mGraphics().mTakeLog();
    display.mSetCurrentPage(10);
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 3) << "the page and its sides";
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));
    // The layout's own frame only draws.
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 1);
    ASSERT_NE(display.mTextureOf(8), nullptr);
    EXPECT_EQ(display.mTextureOf(8)->mGetWidth(), 200u);
    // 12 is not cached: no wait, nothing made, the display keeps asking.
    for (int i = 0; i < 3; ++i)
        mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    EXPECT_EQ(display.mTextureOf(12), nullptr);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));

    display.fGate.mOpen();
    WaitUntil([&] { return display.mIsCached(12); });
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 1);
    ASSERT_NE(display.mTextureOf(12), nullptr);
    EXPECT_EQ(display.mTextureOf(12)->mGetWidth(), 100u);
    EXPECT_EQ(display.mTextureOf(12)->mGetHeight(), 300u);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(&display));
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);

    // Turning forward now draws from textures already made.
    display.mSetCurrentPage(1, kPageFormatSingle);
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kRightSidePage].bitmap, display.mTextureOf(12));
}

TEST_F(tPageDisplayTurnTest, TexturesAheadCoverTheNextTurnEitherWayInEachView)
{
    struct Case
    {
        const char* what;
        bool twoPages;
        bool reversed;
        long current;
        std::set<unsigned long> textured;
    };
    const Case cases[] = {
        {"one page", false, false, 10, {8, 9, 10, 11, 12}},
        {"one page, right to left", false, true, 10, {8, 9, 10, 11, 12}},
        {"two pages", true, false, 9, {6, 7, 8, 9, 10, 11, 12, 13}},
        {"two pages, right to left", true, true, 10, {6, 7, 8, 9, 10, 11, 12, 13}},
    };
    mMakePages(20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tRecordingDisplay& display = mPlace();
        display.fSize = {100, 150};
        display.twoPageView = c.twoPages;
        display.reversedOrder = c.reversed ? 1 : 0;
        display.partnerPageCallback = c.twoPages ? PairAfterTheFirstPage : nullptr;
        mDeliver(display, mAll(), c.current);
        display.mSetCurrentPage(static_cast<unsigned long>(c.current));
        ASSERT_TRUE(mFramesUntilUnregistered(display));
        const std::vector<bool> textured = display.mTextured();
        for (unsigned long i = 0; i < textured.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(textured[i], c.textured.count(i) != 0);
            if (textured[i])
            {
                EXPECT_EQ(display.mTextureOf(i)->mGetWidth(), 200u) << "its own fit";
            }
        }
        fLayout->mRemoveControl(&display);
        delete &display;
    }
}

} // namespace
