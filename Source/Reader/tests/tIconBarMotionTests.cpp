// How the shelf moves: presses, drags and releases on its icons, the wheel,
// coasting and bounces, the arrows and the centring of the selection, hiding
// and showing with the close button, and the moves that cannot run.

#include "tShelfTestFixture.h"

#include "Platform/qSDLEventTranslation.h"

#include <functional>
#include <limits>

using tIconBarMotionTest = tShelfTest;

// Moves a shelf of icons with the fixture's press, move, release, wheel and frame helpers. Each
// test then checks the stack position, the value (expected as the negated stack position), the
// shelf state and the arrows. Looping tests build a shelf per case from a tShelfSetup, act on it,
// run frames with mStep or mRunUntilStill, then remove the bar from the layout and delete it so
// the next case starts afresh. Coasting and bounces are compared as the runs gMoves forms from
// successive positions, each run a distance and its per-frame step.
TEST_F(tIconBarMotionTest, ADragStartsAtThirtyPixelsAndMovesByTheWholeDistance)
{
    struct tCase
    {
        long fMove;
        bool fSelects;
        long fStackAfterMove;
    };
    // A move below 30 px leaves the stack in place, and the release selects the icon, enlarging it
    // to 100x150. From 30 px on, the stack follows the whole move, -30 or -45 and not just the
    // excess over 30, and the release selects nothing.
    const tCase cases[] = {
        {-29, true, 0},
        {29, true, 0},
        {-30, false, -30},
        {-45, false, -45},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fMove);
        tShelfSetup setup;
        setup.fStoppingDistance = 0; // no coasting after the release
        tIconBar* bar = mShelf(setup);
        const tUIPoint press = At(fIcons[1], 35, 60);
        mPress(press);
        EXPECT_TRUE(bar->mIsMouseButtonDown());
        EXPECT_EQ(bar->mGetMousePosition(), press.fX);
        const tUIPoint to(press.fX + c.fMove, press.fY);
        mMove(to, kMouseButtonLeft);
        EXPECT_EQ(bar->mGetStackPosition(), c.fStackAfterMove);
        // The value mirrors the stack, so a stack of -45 gives a value of 45.
        EXPECT_EQ(bar->mGetValue(), -c.fStackAfterMove);
        EXPECT_EQ(fIcons[1]->mWasDragged(), !c.fSelects);
        EXPECT_EQ(bar->mIsReleased(), !c.fSelects);
        mRelease(to);
        EXPECT_EQ(bar->mIsSelectedIcon(fIcons[1]), c.fSelects);
        EXPECT_EQ(SizeText(fIcons[1]), c.fSelects ? "100x150" : "70x105");
        EXPECT_FALSE(bar->mIsMouseButtonDown());
        // The release clears the icon's press position to -1 and its drag flag.
        EXPECT_EQ(fIcons[1]->mGetPressX(), -1);
        EXPECT_FALSE(fIcons[1]->mWasDragged());
        // Taken out of the layout before deletion, so the layout keeps no pointer to it.
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tIconBarMotionTest, OnlyTheHorizontalWheelScrollsAndRightBringsLaterIcons)
{
    // What the platform layer makes of a scroll to the right and one down.
    SDL_Event right{};
    right.type = SDL_MOUSEWHEEL;
    right.wheel.preciseX = 1.0f;
    right.wheel.x = 1;
    SDL_Event down{};
    down.type = SDL_MOUSEWHEEL;
    down.wheel.preciseY = -1.0f;
    down.wheel.y = -1;
    std::vector<tPlatformEvent> translated;
    qTranslateSDLEvent(right, tSDLInputState(), translated);
    qTranslateSDLEvent(down, tSDLInputState(), translated);
    ASSERT_EQ(translated.size(), 2u);
    ASSERT_EQ(translated[0].fType, int32_t(kMouseHorizontalWheel));
    ASSERT_EQ(translated[0].fWheelX, -10);
    ASSERT_EQ(translated[1].fType, int32_t(kMouseWheel));

    tIconBar* bar = mShelf();
    const tUIPoint over = At(fIcons[2], 30, 60);
    // The vertical wheel leaves the stack where it is.
    fInput.mWheel(int32_t(over.fX), int32_t(over.fY), translated[1].fWheelY, translated[1].fWheelX);
    mFrame();
    EXPECT_EQ(bar->mGetStackPosition(), 0);
    // Each horizontal notch moves the stack by -10 and the value by +10; after the first, the back
    // arrow is enabled.
    for (int notch = 1; notch <= 3; ++notch)
    {
        fInput.mWheel(int32_t(over.fX), int32_t(over.fY), translated[0].fWheelY,
                      translated[0].fWheelX);
        mFrame();
        EXPECT_EQ(bar->mGetStackPosition(), -10 * notch);
        EXPECT_EQ(bar->mGetValue(), 10 * notch);
    }
    EXPECT_TRUE(bar->mGetBackArrowButton()->mGetOwnEnabled());
}

TEST_F(tIconBarMotionTest, AReleaseCoastsInStepsThatShrinkByTheStoppingFactor)
{
    struct tCase
    {
        float fFactor;
        unsigned long fDistance;
        std::vector<tMoveRun> fMoves; // distance, first step at 32 px a frame
    };
    // A factor of 2 over 320 px gives runs of 160, 80, 40, 20, 10 and 5, halving both the distance
    // and the per-frame speed. Those runs add up to 315, so with the drag's -30 the stack ends at
    // -345. A factor of 1 gives a single run of 160.
    const tCase cases[] = {
        {1.0f, 160, {{-160, -32}}},
        {2.0f, 320, {{-160, -32}, {-80, -16}, {-40, -8}, {-20, -4}, {-10, -2}, {-5, -1}}},
        // A factor of 0 or less, or none at all, counts as 1.
        {0.0f, 160, {{-160, -32}}},
        {-3.0f, 160, {{-160, -32}}},
        {std::numeric_limits<float>::quiet_NaN(), 160, {{-160, -32}}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fFactor);
        tShelfSetup setup;
        setup.fStoppingFactor = c.fFactor;
        setup.fStoppingDistance = c.fDistance;
        tIconBar* bar = mShelf(setup);
        ASSERT_EQ(bar->mGetReleaseDistanceToGo(), long(c.fDistance));
        const tUIPoint press = At(fIcons[1], 40, 60);
        mPress(press);
        const tUIPoint to(press.fX - 30, press.fY);
        mMove(to, kMouseButtonLeft);
        mRelease(to);
        EXPECT_FALSE(bar->mIsSelectedIcon(fIcons[1]));
        // The drag selected nothing, and the release has set the shelf coasting.
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfMoving);
        const std::vector<long> positions = mRunUntilStill();
        EXPECT_EQ(gMoves(-30, positions), c.fMoves);
        long total = -30;
        for (const tMoveRun& move : c.fMoves)
            total += move.fDistance;
        EXPECT_EQ(bar->mGetStackPosition(), total);
        EXPECT_EQ(bar->mGetValue(), -total);
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
        EXPECT_FALSE(bar->mIsReleased());
        // The release distance is back to its configured value for the next release.
        EXPECT_EQ(bar->mGetReleaseDistanceToGo(), long(c.fDistance));
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tIconBarMotionTest, AReleaseAtTheStartBouncesAroundItAQuarterStepEachSide)
{
    tIconBar* bar = mShelf();
    // Starting 60 px into the range, a 60 px drag ends exactly at the start, and the release then
    // bounces around it.
    bar->mSetIconStackPosition(-60, false);
    mFrame();
    const tUIPoint press = At(fIcons[1], 10, 60);
    mPress(press);
    const tUIPoint to(press.fX + 60, press.fY);
    mMove(to, kMouseButtonLeft);
    ASSERT_EQ(bar->mGetStackPosition(), 0);
    ASSERT_EQ(bar->mGetValue(), 0);
    mRelease(to);
    const std::vector<long> positions = mRunUntilStill();
    // Steps of 160, 80, 40, 20, 10 and 5 pixels at halving speeds, each
    // reaching a quarter of its step past 0, first into the range.
    const std::vector<tMoveRun> expected = {{-40, -32}, {60, 16}, {-30, -8},
                                            {15, 4},    {-7, -2}, {3, 1}};
    EXPECT_EQ(gMoves(0, positions), expected);
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    EXPECT_EQ(bar->mGetValue(), 0);
}

TEST_F(tIconBarMotionTest, AReleaseAtTheEndBouncesAroundItIntoTheRangeFirst)
{
    tIconBar* bar = mShelf();
    // The end of the stack is the negated maximum; starting 60 px short of it, a 60 px drag lands
    // exactly on it.
    const long end = -bar->mGetMax();
    bar->mSetIconStackPosition(end + 60, false);
    mFrame();
    const tUIPoint press = At(fIcons[8], 40, 60);
    mPress(press);
    const tUIPoint to(press.fX - 60, press.fY);
    mMove(to, kMouseButtonLeft);
    ASSERT_EQ(bar->mGetStackPosition(), end);
    ASSERT_EQ(bar->mGetValue(), bar->mGetMax());
    mRelease(to);
    const std::vector<tMoveRun> expected = {{40, 32},  {-60, -16}, {30, 8},
                                            {-15, -4}, {7, 2},     {-3, -1}};
    EXPECT_EQ(gMoves(end, mRunUntilStill()), expected);
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    EXPECT_EQ(bar->mGetValue(), bar->mGetMax());
}

TEST_F(tIconBarMotionTest, MovesThatCannotRunEndAtOnceInTheShownState)
{
    struct tCase
    {
        const char* fName;
        std::function<void(tShelfSetup&)> fSetUp;
        std::function<void(tIconBar*)> fAct;
        long fStack; // where the stack ends; 1 means "not checked"
    };
    // A drag of exactly the 30 px threshold, then a release that would start coasting.
    const auto drag = [this](tIconBar*)
    {
        const tUIPoint press = At(fIcons[1], 40, 60);
        mPress(press);
        mMove(tUIPoint(press.fX - 30, press.fY), kMouseButtonLeft);
        mRelease(tUIPoint(press.fX - 30, press.fY));
    };
    // At scroll rate 0 the arrow jumps straight to the stack position -100, and coasting lands
    // straight at -30 - 315. Without a stopping distance the stack stays at -30. Showing at rate 0
    // puts the bar at its shown top at once. A vertical shelf dragged down from value 0 counts as
    // released but stays at 0.
    const tCase cases[] = {
        {"arrow at speed 0", [](tShelfSetup& s) { s.fScrollRate = 0; },
         [this](tIconBar* bar)
         {
             const tUIRect arrow = Screen(bar->mGetForwardArrowButton());
             fInput.mClick(int32_t(arrow.fLeft + 5), int32_t(arrow.fTop + 5));
             mFrame();
         },
         -100},
        {"centring click at speed 0", [](tShelfSetup& s) { s.fScrollRate = 0; },
         [this](tIconBar*)
         {
             fInput.mClick(int32_t(At(fIcons[6], 30, 60).fX), int32_t(At(fIcons[6], 30, 60).fY));
             mFrame();
         },
         1},
        {"no stopping distance", [](tShelfSetup& s) { s.fStoppingDistance = 0; }, drag, -30},
        {"coasting at speed 0", [](tShelfSetup& s) { s.fScrollRate = 0; }, drag, -30 - 315},
        {"show at speed 0", [](tShelfSetup&) {},
         [this](tIconBar* bar)
         {
             bar->mHideBar(400);
             mRunUntilStill();
             ASSERT_EQ(bar->mGetShelfState(), tIconBar::kShelfHidden);
             bar->mShowBar(0);
             mFrame();
             EXPECT_EQ(bar->mGetTop(), 60);
             EXPECT_TRUE(bar->mIsVisible());
         },
         1},
        {"vertical shelf at an end", [](tShelfSetup& s) { s.fOrientation = kOrientationVertical; },
         [this](tIconBar* bar)
         {
             const tUIRect area = Screen(bar->mGetIconArea());
             const tUIPoint press(area.fLeft + 2, area.fTop + 2);
             mPress(press);
             mMove(tUIPoint(press.fX, press.fY + 40), kMouseButtonLeft);
             ASSERT_TRUE(bar->mIsReleased());
             ASSERT_EQ(bar->mGetValue(), 0);
             mRelease(tUIPoint(press.fX, press.fY + 40));
         },
         0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tShelfSetup setup;
        c.fSetUp(setup);
        tIconBar* bar = mShelf(setup);
        c.fAct(bar);
        mFrame();
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
        // Cases marked 1 skip the stack check.
        if (c.fStack != 1)
        {
            EXPECT_EQ(bar->mGetStackPosition(), c.fStack);
        }
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tIconBarMotionTest, ArrowsFollowTheValueAndStepByTheScrollChange)
{
    tIconBar* bar = mShelf();
    const long max = bar->mGetMax();
    // The default setup gives a range of 420.
    ASSERT_EQ(max, 420);
    struct tCase
    {
        long fValue;
        bool fBack;
        bool fForward;
    };
    // Back is enabled only above 0 and forward only below 420.
    const tCase enabling[] = {{0, false, true},
                              {1, true, true},
                              {200, true, true},
                              {419, true, true},
                              {420, true, false}};
    for (const tCase& c : enabling)
    {
        SCOPED_TRACE(c.fValue);
        bar->mSetValue(c.fValue);
        EXPECT_EQ(bar->mGetBackArrowButton()->mGetOwnEnabled(), c.fBack);
        EXPECT_EQ(bar->mGetForwardArrowButton()->mGetOwnEnabled(), c.fForward);
    }

    struct tStep
    {
        long fFrom;
        bool fForwardArrow;
        long fTo;
    };
    // Normal icons are 70 wide: a step that would leave less goes to the end.
    const tStep steps[] = {{0, true, 100},    {249, true, 349}, {250, true, 420}, {380, true, 420},
                           {420, false, 320}, {171, false, 71}, {170, false, 0},  {60, false, 0}};
    for (const tStep& s : steps)
    {
        SCOPED_TRACE(std::to_string(s.fFrom) + (s.fForwardArrow ? " forward" : " back"));
        bar->mSetIconStackPosition(-s.fFrom, false);
        mFrame();
        ASSERT_EQ(bar->mGetValue(), s.fFrom);
        const tUIRect arrow =
            Screen(s.fForwardArrow ? bar->mGetForwardArrowButton() : bar->mGetBackArrowButton());
        fInput.mClick(int32_t(arrow.fLeft + arrow.fWidth / 2),
                      int32_t(arrow.fTop + arrow.fHeight / 2));
        mFrame();
        EXPECT_EQ(bar->mGetValue(), s.fTo);
        // The previous value records where the move began, and the new value is set before the
        // stack has moved.
        EXPECT_EQ(bar->mGetPreviousValue(), s.fFrom);
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfMoving);
        mRunUntilStill();
        EXPECT_EQ(bar->mGetStackPosition(), -s.fTo);
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    }
}

TEST_F(tIconBarMotionTest, AnEmptyShelfHasNeitherArrow)
{
    tShelfSetup setup;
    // With no icons the range is 0, so both arrows are disabled.
    setup.fIcons = 0;
    tIconBar* bar = mShelf(setup);
    EXPECT_EQ(bar->mGetMax(), 0);
    EXPECT_FALSE(bar->mGetBackArrowButton()->mGetOwnEnabled());
    EXPECT_FALSE(bar->mGetForwardArrowButton()->mGetOwnEnabled());
    // Three icons fit: still no range.
    for (int i = 0; i < 3; ++i)
        fIcons.push_back(mIcon(bar, i));
    mFrame();
    EXPECT_EQ(bar->mGetMax(), 0);
    EXPECT_FALSE(bar->mGetForwardArrowButton()->mGetOwnEnabled());
}

TEST_F(tIconBarMotionTest, CentringPutsTheSelectionInTheMiddleOfTheIconArea)
{
    // Run with the shelf at two left edges; the icon area starts 16 px right of the shelf.
    for (long left : {0L, 50L})
    {
        SCOPED_TRACE(left);
        tShelfSetup setup;
        setup.fLeft = left;
        setup.fWidth = 340;
        tIconBar* bar = mShelf(setup);
        for (std::size_t index : {std::size_t(0), std::size_t(5), std::size_t(9)})
        {
            SCOPED_TRACE(index);
            bar->mClearSelectedIcons();
            bar->mAddSelectedIcon(fIcons[index]);
            bar->mEnlargeSelectedIcons();
            bar->mCenterSelectedIcons(false);
            mFrame();
            const tUIRect area = Screen(bar->mGetIconArea());
            const long centre = area.fLeft + area.fWidth / 2;
            const long middle = tIconBar::mGetMidpointOfIcon(fIcons[index]);
            const long position = bar->mGetStackPosition();
            // Within the range, else in the middle of the area.
            if (position < 0 && position > -bar->mGetMax())
            {
                EXPECT_NEAR(double(middle), double(centre), 1.0);
            }
            else
            {
                EXPECT_TRUE(index == 0 || index == 9);
            }
        }
        EXPECT_EQ(Screen(bar->mGetIconArea()).fLeft, left + 16);
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tIconBarMotionTest, HidingAndShowingSlideTheShelfBelowItsPlace)
{
    tIconBar* bar = mShelf();
    ASSERT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    ASSERT_EQ(bar->mGetShownTop(), 60);
    mMove(At(fIcons[2], 30, 60));
    // Hovering enlarges the icon to 85x127, and hiding returns it to 70x105.
    ASSERT_EQ(SizeText(fIcons[2]), "85x127");

    bar->mHideBar(400);
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfMoving);
    // Clipping is on while the shelf slides and off once it is shown.
    EXPECT_TRUE(bar->mIsClippingEnabled());
    mStep();
    mStep();
    EXPECT_LT(bar->mGetTop(), 260);
    // Two frames in, the shelf is between its shown top of 60 and its hidden top of 260.
    EXPECT_GT(bar->mGetTop(), 60);
    mRunUntilStill();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfHidden);
    EXPECT_EQ(bar->mGetTop(), 260);
    EXPECT_EQ(bar->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(bar->mGetIconLabel()->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(SizeText(fIcons[2]), "70x105");

    // Hidden stays hidden.
    bar->mHideBar(400);
    mStep();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfHidden);
    EXPECT_EQ(bar->mGetTop(), 260);

    // Showing starts from below the shown place, wherever the shelf was left.
    bar->mSetTop(100);
    bar->mShowBar(400);
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfMoving);
    EXPECT_EQ(bar->mGetTop(), 260);
    EXPECT_TRUE(bar->mIsVisible());
    mStep();
    mStep();
    EXPECT_LT(bar->mGetTop(), 260);
    mRunUntilStill();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    EXPECT_EQ(bar->mGetTop(), 60);
    EXPECT_FALSE(bar->mIsClippingEnabled());
    // Shown stays shown.
    bar->mShowBar(400);
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);

    // The close button puts it out of view at once and marks it hidden.
    const tUIRect close = Screen(bar->mGetCloseButton());
    // The close button jumps straight to the hidden top without sliding.
    fInput.mClick(int32_t(close.fLeft + close.fWidth / 2), int32_t(close.fTop + close.fHeight / 2));
    mFrame();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfHidden);
    EXPECT_EQ(bar->mGetTop(), 260);
    bar->mShowBar(400);
    mRunUntilStill();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
    EXPECT_EQ(bar->mGetTop(), 60);

    // Marked hidden by the reader, shown from below again.
    bar->mSetVisibility(kVisibilityCollapsed);
    // After the reader collapses the bar and marks it hidden, showing slides it up from 260 again.
    bar->mMarkHidden();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfHidden);
    bar->mShowBar(400);
    EXPECT_EQ(bar->mGetTop(), 260);
    mRunUntilStill();
    EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
}

TEST_F(tIconBarMotionTest, APressStopsAScrollWhereItIs)
{
    struct tCase
    {
        int fFrames; // of the glide before the press
        long fStopped;
        long fValue; // within a normal icon's width of an end it is that end
    };
    // A forward glide with a scroll change of 300 is stopped after 2 or 4 frames, at -32 or -128.
    // A stack within a normal icon's 70 px of the start reads as value 0, so -32 gives 0 and -128
    // gives 128.
    const tCase cases[] = {{2, -32, 0}, {4, -128, 128}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fFrames);
        tShelfSetup setup;
        setup.fScrollChange = 300;
        tIconBar* bar = mShelf(setup);
        const tUIRect arrow = Screen(bar->mGetForwardArrowButton());
        fInput.mClick(int32_t(arrow.fLeft + 5), int32_t(arrow.fTop + 5));
        mFrame();
        for (int frame = 0; frame < c.fFrames; ++frame)
            mStep();
        ASSERT_EQ(bar->mGetShelfState(), tIconBar::kShelfMoving);
        const long stopped = bar->mGetStackPosition();
        // The press stops the glide at once; twenty more frames leave the stack where it was.
        mPress(At(fIcons[4], 30, 60));
        EXPECT_EQ(bar->mGetShelfState(), tIconBar::kShelfShown);
        for (int i = 0; i < 20; ++i)
            mStep();
        EXPECT_EQ(bar->mGetStackPosition(), stopped);
        EXPECT_EQ(stopped, c.fStopped);
        EXPECT_EQ(bar->mGetValue(), c.fValue);
        // Releasing ends the press before the bar is removed.
        mRelease(At(fIcons[4], 30, 60));
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}
