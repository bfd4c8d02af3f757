// Whole turns of the page display, frame by frame on the stepped frame clock:
// where they end, how their slots and speeds go on the way, and how they end
// when the values they move with make no sense, when there is no page to
// turn to, when the display changes size or the clock stands still.

#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace ReaderTest;

// A 1024 x 768 display at (30, 20) fitting pages of 400 x 600 into 924 pixels
// of width, as the reader does in a window of that size: one page is drawn
// 512 x 768, a pair 924 x 693. The frames run on the frame clock.
class tPageDisplayTurnFrameTest : public tLaidOutDisplayTest
{
protected:
    // Pages are made only once per test, so a second call reuses them; every call places a new
    // 1024 by 768 display, with 400 by 600 pictures, counts finished turns in fFinished, and
    // delivers every page with 0 current.
    tRecordingDisplay& mPlaceBook(long pages = 12)
    {
        if (fPages.empty())
            mMakePages(static_cast<unsigned long>(pages));
        tRecordingDisplay& display = mPlace(1024, 768);
        display.fSize = {400, 600};
        display.maxPageWidth = 924;
        display.pageChangeFinishedCallback = CountFinished;
        display.pageChangeFinishedUserData = &fFinished;
        mDeliver(display, mAll(), 0);
        return display;
    }
    // Sets the view and the order, pairs pages only in the two-page view, and marks the layout
    // invalid so that mSetCurrentPage lays it out anew; fFinished is zeroed so each case counts
    // only its own turn.
    void mShow(tPageDisplay& display, long current, bool twoPages, bool reversed)
    {
        display.twoPageView = twoPages;
        display.reversedOrder = reversed ? 1 : 0;
        display.partnerPageCallback = twoPages ? PairEvenWithOdd : nullptr;
        display.layoutValid = false;
        display.mSetCurrentPage(static_cast<unsigned long>(current));
        fFinished = 0;
    }
    // One frame as the main loop runs it: the clock, then the update pass.
    void mClockFrame(double seconds = 0.01)
    {
        // The clock is stepped before the update pass so that the pass sees the new frame time.
        fClock.mStepBy(seconds);
        tUIManager::mUpdate(gMainTime->mGetCurrentFrameTime());
    }
    // Frames until the turn has ended, at most limit; the frames run.
    int mFramesOfTheTurn(tPageDisplay& display, int limit)
    {
        // When the limit is reached the turn may still be running; callers check transition
        // themselves.
        int frames = 0;
        while (display.transition != 0 && frames < limit)
        {
            mClockFrame();
            ++frames;
        }
        return frames;
    }
    static bool mNoSpeeds()
    {
        // The speeds are statics shared by every display; none holding a value means no turn is
        // driving them.
        return !tPageDisplay::fCurrentIncomingPageSpeed.has_value() &&
               !tPageDisplay::fCurrentOutgoingPageSpeed.has_value() &&
               !tPageDisplay::fCurrentCenterPageSpeed.has_value();
    }
    static std::vector<float> mXs(const tPageDisplay& display)
    {
        std::vector<float> xs;
        for (const tPageDisplay::tDisplayInfo& slot : display.displaySlots)
            xs.push_back(slot.x);
        return xs;
    }
    // The slots that move on their own; the partners 2 and 5 are placed
    // beside their neighbours at each step, the first included.
    static std::vector<float> mLeadXs(const tPageDisplay& display)
    {
        std::vector<float> xs;
        // Slots 2 and 5 are left out.
        for (long i : {0L, 1L, 3L, 4L})
            xs.push_back(display.displaySlots[i].x);
        return xs;
    }

    // Stepped by each mClockFrame; the update pass then reads gMainTime's frame time.
    tUITestFrameClock fClock;
    int fFinished = 0;
};

// One turn: the page and view it starts from, the order, the direction code as mSetCurrentPage
// takes it (1 forward, 2 back in the table), the format to turn into, and the page it must end on;
// for example forward from (4, 5) ends on 6, while forward from (5, 4) in right-to-left order ends
// on 7.
struct tTurn
{
    const char* what;
    long current;
    bool twoPages, reversed;
    long direction;
    ePageFormatType mode;
    long endsOn;
};

// Turns of every kind from both views into both modes, in a chapter of 12.
const tTurn kTurns[] = {
    {"forward from 5", 5, false, false, 1, kPageFormatSingle, 6},
    {"forward from 5 to a pair", 5, false, false, 1, kPageFormatSpreadHalf, 6},
    {"forward from (4, 5)", 4, true, false, 1, kPageFormatSpreadHalf, 6},
    {"forward from (4, 5) to one page", 4, true, false, 1, kPageFormatSingle, 6},
    {"back from 5", 5, false, false, 2, kPageFormatSingle, 4},
    {"back from 5 to a pair", 5, false, false, 2, kPageFormatSpreadHalf, 3},
    {"back from (4, 5)", 4, true, false, 2, kPageFormatSpreadHalf, 2},
    {"back from (4, 5) to one page", 4, true, false, 2, kPageFormatSingle, 3},
    {"forward from 5, right to left", 5, false, true, 1, kPageFormatSingle, 6},
    {"forward from 5 to a pair, right to left", 5, false, true, 1, kPageFormatSpreadHalf, 7},
    {"forward from (5, 4)", 5, true, true, 1, kPageFormatSpreadHalf, 7},
    {"forward from (5, 4) to one page", 5, true, true, 1, kPageFormatSingle, 6},
    {"back from 5, right to left", 5, false, true, 2, kPageFormatSingle, 4},
    {"back from 5 to a pair, right to left", 5, false, true, 2, kPageFormatSpreadHalf, 4},
    {"back from (5, 4)", 5, true, true, 2, kPageFormatSpreadHalf, 3},
    {"back from (5, 4) to one page", 5, true, true, 2, kPageFormatSingle, 3},
};

TEST_F(tPageDisplayTurnFrameTest, EveryKindEndsOnItsPageWithTheAuthoredValues)
{
    tRecordingDisplay& display = mPlaceBook();
    SetTurnValues(display, kAuthoredTurnValues);
    for (const tTurn& turn : kTurns)
    {
        SCOPED_TRACE(turn.what);
        mShow(display, turn.current, turn.twoPages, turn.reversed);
        display.mSetCurrentPage(turn.direction, turn.mode);
        ASSERT_NE(display.transition, 0);
        EXPECT_EQ(display.mCalculateNewCurrentPage(), turn.endsOn);
        // The sign of the display's own direction decides which side slot holds the arriving page.
        const long incoming =
            display.direction < 0 ? tPageDisplay::kRightSidePage : tPageDisplay::kLeftSidePage;
        tUIBitmapData* const next = display.displaySlots[tPageDisplay::kNextSidePage].bitmap;
        tUIBitmapData* const arriving = display.displaySlots[incoming].bitmap;
        tUIBitmapData* const leaving = display.displaySlots[tPageDisplay::kCenterPage].bitmap;
        ASSERT_NE(next, nullptr);
        ASSERT_NE(arriving, nullptr);
        // The leaving tint starts at 255 and the arriving one at 100, so the first frame is
        // checked against those bounds.
        unsigned char lastLeaving = 255, lastArriving = 100;
        int frames = 0;
        while (display.transition != 0 && frames < 200)
        {
            mClockFrame();
            ++frames;
            // A turn that ended this frame has been laid out anew, so its slots are not checked as
            // moving.
            if (display.transition == 0)
                break;
            EXPECT_EQ(fFinished, 0);
            // No slot that leads passes its target.
            for (long i : {0L, 1L, 3L, 4L})
            {
                const tPageDisplay::tDisplayInfo& slot = display.displaySlots[i];
                // Only moving slots with a picture are checked: each must stay on its own side of
                // its target in the direction of the turn.
                if (display.slotMoving[i] && slot.bitmap != nullptr)
                {
                    EXPECT_TRUE(display.direction < 0 ? slot.x >= slot.targetX
                                                      : slot.x <= slot.targetX)
                        << "slot " << i << " at frame " << frames;
                }
            }
            // The centre darkens, the arriving page lightens, the next side
            // page keeps the side tint.
            unsigned char r = 0, g = 0, b = 0, a = 0;
            leaving->fTintColor.mGetRGBAInt8us(r, g, b, a);
            EXPECT_LE(r, lastLeaving);
            // The centre darkens, but never below 100 in red.
            EXPECT_GE(r, 100);
            lastLeaving = r;
            arriving->fTintColor.mGetRGBAInt8us(r, g, b, a);
            EXPECT_GE(r, lastArriving);
            lastArriving = r;
            EXPECT_EQ(next->fTintColor, tPageDisplay::kPageDisplayDefaultTint);
        }
        // About a third of a second at 100 frames a second for one page.
        EXPECT_LE(frames, 45);
        // Only a turn from one page to one page is held to a minimum of 25 frames.
        if (!turn.twoPages && turn.mode == kPageFormatSingle)
        {
            EXPECT_GE(frames, 25);
        }
        EXPECT_EQ(display.transition, 0);
        EXPECT_EQ(fFinished, 1);
        EXPECT_TRUE(mNoSpeeds());
        EXPECT_EQ(display.targetPageMode, 0);
        EXPECT_TRUE(display.layoutValid);
        EXPECT_EQ(display.currentPage, turn.endsOn);
        EXPECT_EQ(display.twoPageView, turn.mode != kPageFormatSingle);
        // The centre slot ends showing the texture of the page the turn ended on.
        EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap,
                  display.mTextureOf(static_cast<unsigned long>(turn.endsOn)));
        EXPECT_EQ(display.displaySlots[tPageDisplay::kNextSidePage].bitmap, nullptr);
        EXPECT_EQ(arriving->fTintColor, tPageDisplay::kResetTintColor) << "laid out anew";
        // Nothing moves any more.
        const std::vector<float> xs = mXs(display);
        // One more frame after the end moves nothing and calls the finished callback no second
        // time.
        mClockFrame();
        EXPECT_EQ(mXs(display), xs);
        EXPECT_EQ(fFinished, 1);
    }
}

// With no SetTurnValues the display keeps its own values, whose speeds of 0 end a turn at the
// first step that has time.
TEST_F(tPageDisplayTurnFrameTest, WithTheTablesDefaultsATurnEndsAtTheSecondStep)
{
    tRecordingDisplay& display = mPlaceBook();
    // A forward turn on one page, one from a pair, a backward one in right-to-left order, and one
    // from a right-to-left pair to a single page.
    for (const tTurn& turn : {kTurns[0], kTurns[2], kTurns[12], kTurns[15]})
    {
        SCOPED_TRACE(turn.what);
        mShow(display, turn.current, turn.twoPages, turn.reversed);
        display.mSetCurrentPage(turn.direction, turn.mode);
        const std::vector<float> xs = mLeadXs(display);
        mClockFrame();
        // The first step follows the start of the turn with no elapsed time, so nothing moves yet.
        EXPECT_NE(display.transition, 0) << "no time has passed yet";
        EXPECT_EQ(mLeadXs(display), xs);
        mClockFrame();
        EXPECT_EQ(display.transition, 0);
        EXPECT_EQ(fFinished, 1);
        EXPECT_EQ(display.currentPage, turn.endsOn);
        EXPECT_TRUE(mNoSpeeds());
    }
}

TEST_F(tPageDisplayTurnFrameTest, AClockThatStandsStillHoldsTheTurn)
{
    tRecordingDisplay& display = mPlaceBook();
    mShow(display, 5, false, false);
    display.mSetCurrentPage(1, kPageFormatSingle);
    // The table's speeds of 0 would end it at the first step with time.
    mClockFrame();
    // While paused, each frame passes no time, so the turn cannot end.
    gMainTime->mSetPauseFlag(true);
    for (int i = 0; i < 50; ++i)
        mClockFrame();
    // 3 is the value transition holds throughout a running turn in these tests.
    EXPECT_EQ(display.transition, 3);
    EXPECT_EQ(fFinished, 0);

    // Slower values are set mid-turn; a paused frame still moves nothing.
    SetTurnValues(display, kAuthoredTurnValues);
    const std::vector<float> xs = mXs(display);
    mClockFrame();
    EXPECT_EQ(mXs(display), xs);
    gMainTime->mSetPauseFlag(false);
    // Unpaused, the turn runs on to page 6 within the usual 45 frames.
    EXPECT_LE(mFramesOfTheTurn(display, 100), 45);
    EXPECT_EQ(display.currentPage, 6);
    EXPECT_EQ(fFinished, 1);
}

TEST_F(tPageDisplayTurnFrameTest, TheFirstStepMovesNothingButSetsTheSpeeds)
{
    // The incoming page alone, or with the partner that takes its speed too.
    struct Case
    {
        const char* what;
        bool twoPages;
        ePageFormatType mode;
        uint32_t afterFirst;
        float firstMove; // pixels the incoming page moves in the second step
    };
    const Case cases[] = {
        {"one page: Min, then Min x F", false, kPageFormatSingle, 100, 2.0f},
        {"two pages come in: each step computes twice", true, kPageFormatSpreadHalf, 200, 4.0f},
    };
    tRecordingDisplay& display = mPlaceBook();
    // Min 100, Max 100,000 and a factor of 2 for every kind of page, no overlaps, scale rate 1 and
    // colour rate 250.
    SetTurnValues(display,
                  {100, 100000, 2.0f, 100, 100000, 2.0f, 100, 100000, 2.0f, 0, 0, 1.0f, 250.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mShow(display, 4, c.twoPages, false);
        // Forward from page 4, into the case's format.
        display.mSetCurrentPage(1, c.mode);
        EXPECT_TRUE(mNoSpeeds());
        const std::vector<float> leads = mLeadXs(display);
        const std::vector<float> xs = mXs(display);
        mClockFrame();
        EXPECT_EQ(mLeadXs(display), leads);
        // For one page, the first step sets the speed to Min, 100; the second multiplies it by 2,
        // and 200 over a 0.01 s step fits the 2 pixels expected.
        EXPECT_EQ(tPageDisplay::fCurrentIncomingPageSpeed, std::optional<uint32_t>(c.afterFirst));
        // The first step stamps lastUpdateTime with the frame time, so the second step measures
        // exactly 0.01 s.
        EXPECT_EQ(display.lastUpdateTime, gMainTime->mGetCurrentFrameTime());
        mClockFrame();
        // In a forward turn the right side page moves left, so its x falls.
        EXPECT_NEAR(xs[tPageDisplay::kRightSidePage] -
                        display.displaySlots[tPageDisplay::kRightSidePage].x,
                    c.firstMove, 0.01f);
        // Ends the turn at once so that the next case starts with no turn and no speeds.
        display.mFinishAnimatingPageTransition();
    }
}

TEST_F(tPageDisplayTurnFrameTest, TwoMovingCentreSlotsMultiplyTheirSpeedTwiceAStep)
{
    struct Case
    {
        const char* what;
        bool twoPages;
        uint32_t growth;
    };
    const Case cases[] = {{"one centre page", false, 2}, {"a centre pair", true, 4}};
    tRecordingDisplay& display = mPlaceBook();
    // Slow incoming pages, so that the centre moves for a few steps.
    SetTurnValues(display, {3000, 3000, 1.0f, 10, 10, 1.0f, 10, 1000000, 2.0f, 0, 0, 1.0f, 250.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mShow(display, 4, c.twoPages, false);
        display.mSetCurrentPage(1, c.twoPages ? kPageFormatSpreadHalf : kPageFormatSingle);
        std::vector<uint32_t> speeds;
        // Only frames on which a centre speed is held are recorded, up to four of them.
        for (int i = 0; i < 100 && display.transition != 0 && speeds.size() < 4; ++i)
        {
            mClockFrame();
            if (tPageDisplay::fCurrentCenterPageSpeed.has_value())
                speeds.push_back(*tPageDisplay::fCurrentCenterPageSpeed);
        }
        ASSERT_EQ(speeds.size(), 4u);
        // One centre page gives 10, 20, 40, 80; a centre pair gives 20, 80, 320, 1280.
        EXPECT_EQ(speeds[0], c.twoPages ? 20u : 10u) << "from Min";
        for (size_t i = 1; i < speeds.size(); ++i)
            EXPECT_EQ(speeds[i], speeds[i - 1] * c.growth);
        display.mFinishAnimatingPageTransition();
    }
}

TEST_F(tPageDisplayTurnFrameTest, ATurnTowardAMissingPageEndsOnceTheOthersArrive)
{
    struct Case
    {
        const char* what;
        long current;
        bool twoPages;
        long direction;
        ePageFormatType mode;
    };
    // Page 11 is the last of 12 and (10, 11) the last pair; page 0 and the pair (0, 1) are the
    // first.
    const Case cases[] = {
        {"forward from the last page", 11, false, 1, kPageFormatSingle},
        {"forward from the last pair", 10, true, 1, kPageFormatSpreadHalf},
        {"back from the first page", 0, false, 2, kPageFormatSingle},
        {"back from the first pair to one page", 0, true, 2, kPageFormatSingle},
    };
    tRecordingDisplay& display = mPlaceBook();
    SetTurnValues(display, kAuthoredTurnValues);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mShow(display, c.current, c.twoPages, false);
        // The slot positions before the turn, to show the layout comes back exactly as it was.
        const std::vector<float> before = mXs(display);
        tUIBitmapData* const shown = display.displaySlots[tPageDisplay::kCenterPage].bitmap;
        display.mSetCurrentPage(c.direction, c.mode);
        EXPECT_LE(mFramesOfTheTurn(display, 200), 60);
        EXPECT_EQ(display.transition, 0);
        EXPECT_EQ(fFinished, 1);
        EXPECT_TRUE(mNoSpeeds());
        // The page stays, laid out as it was before the turn.
        EXPECT_EQ(display.currentPage, c.current);
        EXPECT_EQ(display.twoPageView, c.twoPages);
        EXPECT_TRUE(display.layoutValid);
        EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap, shown);
        EXPECT_EQ(mXs(display), before);
        // The shown page's tint is reset by the new layout.
        EXPECT_EQ(shown->fTintColor, tPageDisplay::kResetTintColor);
    }
}

TEST_F(tPageDisplayTurnFrameTest, AResizeStopsTheTurnWhereItIs)
{
    tRecordingDisplay& display = mPlaceBook();
    SetTurnValues(display, kAuthoredTurnValues);
    mShow(display, 5, false, false);
    display.mSetCurrentPage(1, kPageFormatSingle);
    for (int i = 0; i < 5; ++i)
        mClockFrame();
    // After five frames the turn is running and its speeds are set.
    ASSERT_EQ(display.transition, 3);
    ASSERT_TRUE(tPageDisplay::fCurrentIncomingPageSpeed.has_value());

    // The size change and layout pass end the turn at once, wherever it had got to.
    display.mSetSize(800, 600);
    tUIManager::mUpdateLayout(&display);
    EXPECT_EQ(display.transition, 0);
    EXPECT_TRUE(mNoSpeeds());
    const int finished = fFinished;
    // The finished callback fires on any size change, so later counts are compared with this one.
    EXPECT_GE(finished, 1) << "as after any size change";
    EXPECT_TRUE(display.layoutValid);
    EXPECT_EQ(display.currentPage, 5) << "the turn went nowhere";
    // The display stays registered for updates even though they now move nothing.
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));
    // Its updates move nothing.
    const std::vector<float> xs = mXs(display);
    for (int i = 0; i < 5; ++i)
        mClockFrame();
    EXPECT_EQ(mXs(display), xs);
    EXPECT_EQ(fFinished, finished);

    // The next turn starts from Min.
    display.mSetCurrentPage(1, kPageFormatSingle);
    mClockFrame();
    EXPECT_EQ(tPageDisplay::fCurrentIncomingPageSpeed,
              std::optional<uint32_t>(kAuthoredTurnValues.minIncoming));
    mFramesOfTheTurn(display, 100);
    EXPECT_EQ(display.currentPage, 6);
    EXPECT_EQ(fFinished, finished + 1);
}

TEST_F(tPageDisplayTurnFrameTest, FinishingWithoutATurnDoesNothing)
{
    tRecordingDisplay& display = mPlaceBook();
    mShow(display, 5, false, false);
    const std::vector<float> xs = mXs(display);
    // With no turn running, finishing calls no callback and leaves page and slots alone.
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(fFinished, 0);
    EXPECT_EQ(display.currentPage, 5);
    EXPECT_EQ(mXs(display), xs);

    // Nor while a turn is set but the layout is not valid: it is dropped.
    display.mSetCurrentPage(1, kPageFormatSingle);
    mClockFrame();
    // An invalid layout drops the turn: no callback, and the page stays 5.
    display.layoutValid = false;
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(fFinished, 0);
    EXPECT_EQ(display.currentPage, 5);
    EXPECT_TRUE(mNoSpeeds());
}

TEST_F(tPageDisplayTurnFrameTest, APageLaidOutAtOnceEndsARunningTurn)
{
    tRecordingDisplay& display = mPlaceBook();
    SetTurnValues(display, kAuthoredTurnValues);
    mShow(display, 5, false, false);
    display.mSetCurrentPage(1, kPageFormatSingle);
    mClockFrame();
    mClockFrame();
    // The one-argument form lays page 8 out at once, ending the running turn without the finished
    // callback.
    display.mSetCurrentPage(8);
    EXPECT_EQ(display.transition, 0);
    EXPECT_TRUE(mNoSpeeds());
    EXPECT_EQ(display.currentPage, 8);
    const std::vector<float> xs = mXs(display);
    mClockFrame();
    EXPECT_EQ(mXs(display), xs);
    EXPECT_EQ(fFinished, 0);
}

TEST_F(tPageDisplayTurnFrameTest, AStepWhileTheLayoutIsNotValidDropsTheTurn)
{
    tRecordingDisplay& display = mPlaceBook();
    SetTurnValues(display, kAuthoredTurnValues);
    mShow(display, 5, false, false);
    // A backward turn from 5, dropped before it can end.
    display.mSetCurrentPage(2, kPageFormatSingle);
    mClockFrame();
    display.layoutValid = false;
    const std::vector<float> xs = mXs(display);
    mClockFrame();
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(mXs(display), xs);
    EXPECT_EQ(fFinished, 0);
    EXPECT_TRUE(mNoSpeeds());
}

TEST_F(tPageDisplayTurnFrameTest, ValuesThatMakeNoSenseStillEndOnTheRightPage)
{
    // An alias for the authored values, used to change only a few fields in some cases.
    const tTurnValues& a = kAuthoredTurnValues;
    struct Case
    {
        const char* what;
        tTurnValues values;
        int frames; // at most
    };
    // Each case gives its values and the most frames its turns may take: speeds of 0, or a Max of
    // 0, end at the second step.
    const Case cases[] = {
        {"speeds 0, factors above 1", {0, 0, 2.0f, 0, 0, 2.0f, 0, 0, 2.0f, 0, 0, 1.0f, 250.0f}, 2},
        {"factors 0", {300, 3000, 0.0f, 300, 3000, 0.0f, 300, 3000, 0.0f, 0, 0, 1.0f, 250.0f}, 500},
        {"factors below 0",
         {300, 3000, -1.5f, 300, 3000, -2.0f, 300, 3000, -0.5f, 0, 0, 1.0f, 250.0f},
         500},
        {"Min above Max",
         {5000, 800, 1.2f, 5000, 800, 1.2f, 5000, 800, 1.2f, 0, 0, 1.0f, 250.0f},
         500},
        {"Max 0 under Min", {900, 0, 1.2f, 900, 0, 1.2f, 900, 0, 1.2f, 0, 0, 1.0f, 250.0f}, 2},
        {"overlaps wider than the control",
         {a.minIncoming, a.maxIncoming, a.incomingFactor, a.minOutgoing, a.maxOutgoing,
          a.outgoingFactor, a.minCenter, a.maxCenter, a.centerFactor, 100000, 100000,
          a.scaleChangeSpeed, a.colorChangeSpeed},
         60},
        {"rates of change 0 and below",
         {a.minIncoming, a.maxIncoming, a.incomingFactor, a.minOutgoing, a.maxOutgoing,
          a.outgoingFactor, a.minCenter, a.maxCenter, a.centerFactor, a.sideToCenterOverlap,
          a.centerToSideOverlap, -3.0f, 0.0f},
         60},
        {"a factor that is not a number",
         {600, 6000, std::nanf(""), 600, 6000, std::nanf(""), 600, 6000, std::nanf(""), 0, 0,
          std::nanf(""), std::nanf("")},
         300},
    };
    tRecordingDisplay& display = mPlaceBook();
    // One turn of each kind, from both views into both modes.
    for (const Case& c : cases)
        for (const tTurn& turn : {kTurns[0], kTurns[6], kTurns[9], kTurns[15]})
        {
            SCOPED_TRACE(std::string(c.what) + ", " + turn.what);
            // Values are set for each turn before the page is shown.
            SetTurnValues(display, c.values);
            mShow(display, turn.current, turn.twoPages, turn.reversed);
            display.mSetCurrentPage(turn.direction, turn.mode);
            EXPECT_LE(mFramesOfTheTurn(display, 1000), c.frames);
            EXPECT_EQ(display.transition, 0);
            EXPECT_EQ(fFinished, 1);
            EXPECT_EQ(display.currentPage, turn.endsOn);
            EXPECT_EQ(display.twoPageView, turn.mode != kPageFormatSingle);
            // Whatever the values, no slot is left with a negative scale.
            for (const tPageDisplay::tDisplayInfo& slot : display.displaySlots)
                EXPECT_GE(slot.scale, 0.0f);
        }
}

} // namespace
