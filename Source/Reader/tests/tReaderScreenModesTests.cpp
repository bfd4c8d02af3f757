// The reader's UI modes with their hint on the frame clock, the shelf shown
// and hidden by the mouse, and the page width the arrows leave.

#include "tReaderScreenTestFixture.h"

#include "Application/tScreenResizedEvent.h"
#include "Source/Reader/tIconBar.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/TestKit/tUITestInput.h"

namespace
{

using ReaderTest::Str;

bool Shown(const char* name)
{
    tUIControl* control = tUIManager::mFindControlByName(tString(name));
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

bool HintShown(tReaderScreen& reader)
{
    tRichText* hint = reader.mGetHintText();
    return hint != nullptr && hint->mGetVisibility() == kVisibilityVisible &&
           hint->mGetOpacity() > 0;
}

} // namespace

// The mode a run starts in comes from "ReaderUIModeOnStart" (3 and above are
// 0); 1 hides the top bar, 2 both bars and the shelf; the hint shows in 1 and 2.
TEST_F(tReaderScreenTest, TheUIModeARunStartsIn)
{
    const struct
    {
        const char* fPreference; // null: none written
        long fMode;
        bool fTop, fBottom, fHint;
    } cases[] = {
        {nullptr, 0, true, true, false}, {"0", 0, true, true, false}, {"1", 1, false, true, true},
        {"2", 2, false, false, true},    {"3", 0, true, true, false}, {"5", 0, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fPreference != nullptr ? c.fPreference : "none");
        if (c.fPreference != nullptr)
            mWriteUserPrefs({std::string("ReaderUIModeOnStart=") + c.fPreference});
        else
            std::filesystem::remove(fUserPrefsPath);
        mStartReader();
        mTick();
        EXPECT_EQ(mReader().mGetUIMode(), c.fMode);
        EXPECT_EQ(Shown("Shell_Top"), c.fTop);
        EXPECT_EQ(Shown("Shell_Bottom"), c.fBottom);
        EXPECT_EQ(HintShown(mReader()), c.fHint);
        EXPECT_EQ(mReader().mGetShelfAutoShow(), c.fMode != 2);
        mEndRun();
    }
}

// The next mode (-1) goes 0, 1, 2, 0 and is kept in the preferences; so is a
// mode chosen outright.
TEST_F(tReaderScreenTest, ChangingTheUIMode)
{
    mStartReader();
    const struct
    {
        long fAsk;
        long fMode;
        bool fTop, fBottom;
    } steps[] = {
        {-1, 1, false, true}, {-1, 2, false, false}, {-1, 0, true, true},
        {2, 2, false, false}, {7, 0, true, true},    {1, 1, false, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fAsk);
        mReader().mChangeUIMode(step.fAsk);
        mTick();
        EXPECT_EQ(mReader().mGetUIMode(), step.fMode);
        EXPECT_EQ(Shown("Shell_Top"), step.fTop);
        EXPECT_EQ(Shown("Shell_Bottom"), step.fBottom);
        EXPECT_EQ(gUserPrefs->mGetPrefsInt32s(tString("ReaderUIModeOnStart"), -9), step.fMode);
    }
}

// The hint shows for 2 s of frame time and fades out over 1 s; mode 0 takes it
// away at once, and showing it again starts its 2 s again.
TEST_F(tReaderScreenTest, TheHintShowsForTwoSecondsAndFadesOverOne)
{
    mStartReader();
    const double start = 10.0;
    mRunTo(start);
    mReader().mChangeUIMode(1);
    EXPECT_EQ(Str(mReader().mGetHintText()->mGetText()), mText("Hint_UIMode_Mac"));
    const struct
    {
        double fAt; // after start
        bool fShown;
        bool fFull;
    } frames[] = {
        {0.0, true, true},  {1.0, true, true},  {1.98, true, true},
        {2.1, true, false}, {2.6, true, false}, {3.1, false, false},
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.fAt);
        mRunTo(start + frame.fAt);
        EXPECT_EQ(HintShown(mReader()), frame.fShown);
        EXPECT_EQ(mReader().mGetHintText()->mGetOpacity() == 255, frame.fFull);
    }

    // Half-way through a fade, mode 2 shows it again in full for another 2 s.
    const double again = fNow;
    mReader().mChangeUIMode(0);
    mReader().mChangeUIMode(1);
    mRunTo(again + 2.5);
    ASSERT_TRUE(mReader().mIsHintFading());
    mReader().mChangeUIMode(2);
    mRunTo(again + 2.6);
    EXPECT_EQ(mReader().mGetHintText()->mGetOpacity(), 255u);
    mRunTo(again + 4.4);
    EXPECT_EQ(mReader().mGetHintText()->mGetOpacity(), 255u);
    EXPECT_TRUE(HintShown(mReader()));
    // Mode 0 hides it at once, mid-fade too.
    mRunTo(again + 5.0);
    ASSERT_TRUE(mReader().mIsHintFading());
    mReader().mChangeUIMode(0);
    mRunTo(again + 5.1);
    EXPECT_FALSE(HintShown(mReader()));
    EXPECT_FALSE(mReader().mIsHintFading());
    mRunTo(again + 8.0);
    EXPECT_FALSE(HintShown(mReader()));
}

// With a book open in mode 0: the mouse in the bottom bar away from its
// button groups slides the hidden shelf in; above the shelf's top edge it
// slides out at the next frame. In mode 2 the mouse does nothing.
TEST_F(tReaderScreenTest, TheShelfFollowsTheMouse)
{
    mStartReader();
    mDrop({mWriteBook("Book.cbz")});
    ASSERT_TRUE(mTickUntilSettled());
    double now = 5.0;
    mTick(now);
    tIconBar* shelf = mReader().mGetShelf();
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->mGetShelfState(), tIconBar::kShelfHidden);
    const tUIRect bottom = mReader().mGetShellBottomRect();
    ASSERT_GT(bottom.fWidth, 0);
    // A point of the bar right of its groups.
    const long bandY = long(bottom.fTop) + long(bottom.fHeight) / 2;
    const long bandX = long(bottom.fLeft) + long(bottom.fWidth) - 4;
    for (const tUIRect& group : {mReader().mGetBottomCenterRect(), mReader().mGetBottomLeftRect()})
        ASSERT_GT(bandX, long(group.fLeft) + long(group.fWidth));
    const long above = mReader().mGetShelfRevealLine() - 20;
    ASSERT_GT(above, 0);

    tUITestInput input(*gEventManager);
    auto move = [&](long x, long y)
    {
        input.mSetTime(now * 1000);
        input.mMouseMove(int32_t(x), int32_t(y));
        mTick(now);
    };
    auto settle = [&](tIconBar::eShelfState state)
    {
        for (int i = 0; i < 200 && shelf->mGetShelfState() != state; ++i)
            mTick(now += 0.05);
        return shelf->mGetShelfState() == state;
    };

    move(bandX, bandY);
    EXPECT_EQ(shelf->mGetShelfState(), tIconBar::kShelfMoving);
    ASSERT_TRUE(settle(tIconBar::kShelfShown));
    EXPECT_EQ(shelf->mGetActualTop(true), mReader().mGetShelfTop());
    // The first move after the slide ends the mouse's hold on the shelf.
    move(bandX, above);
    EXPECT_EQ(shelf->mGetShelfState(), tIconBar::kShelfShown);
    move(bandX, above);
    EXPECT_EQ(shelf->mGetShelfState(), tIconBar::kShelfMoving);
    ASSERT_TRUE(settle(tIconBar::kShelfHidden));
    EXPECT_FALSE(mReader().mGetShelfHideRequest());

    mReader().mChangeUIMode(2);
    move(bandX, bandY);
    move(bandX, bandY);
    mTick(now += 1.0);
    EXPECT_EQ(shelf->mGetShelfState(), tIconBar::kShelfHidden);
    EXPECT_NE(shelf->mGetVisibility(), kVisibilityVisible);
}

// The width the page may take is the page area's less both arrows and their
// 10-pixel margins, 1 when they leave nothing; the display follows a resize.
TEST_F(tReaderScreenTest, ThePageWidthTheArrowsLeave)
{
    mStartReader();
    mDrop({mWriteBook("Book.cbz")});
    ASSERT_TRUE(mTickUntilSettled());
    const long arrows = mReader().mGetLeftArrow()->mGetActualWidth(true) +
                        mReader().mGetRightArrow()->mGetActualWidth(true) + 20;
    ASSERT_GT(arrows, 20);
    for (uint32_t width : {1024u, 700u, uint32_t(arrows) - 10u, 1200u})
    {
        SCOPED_TRACE(width);
        auto* resized = new tScreenResizedEvent;
        resized->fWidth = width;
        resized->fHeight = 700;
        resized->fTime = qGetEngineMilliClockTime();
        gEventManager->mAddMessage(resized);
        mTick();
        mTick();
        tUIControl* area = tUIManager::mFindControlByName(tString("PageArea"));
        ASSERT_NE(area, nullptr);
        const long areaWidth = area->mGetActualWidth(true);
        const long expected = areaWidth > arrows ? areaWidth - arrows : 1;
        EXPECT_EQ(mReader().mGetMaxAllowedPageWidth(), expected);
        EXPECT_EQ(long(mReader().mGetPageDisplay()->maxPageWidth), expected);
    }
}
