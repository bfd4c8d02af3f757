// The scrolling list box: its arrangement, the arrows' steps, the automatic
// glides and their pauses on a stepped clock, what stops a glide, the bar's
// width, the highlight font and a list too short for its arrows.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/Spine/tScrollingListBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <string>

namespace
{

// Ten items of 30 pixels with their 3-pixel padding hold 306 pixels; a list
// 200 pixels high shows 180 of them (border 1, arrows 6 each, margins 3 each).
constexpr long kMax = 306 - 180;

// Tests the scrolling list box by building one from a tSetup and driving it with arrow clicks, the
// thumb, the wheel and stepped frames. Each list holds a given number of equal items and sits at
// 10,10, 200 wide. Offsets are read from the items container's top, and the vertical bar's value
// is checked to follow them. kMax is the range of the default setup: 306 pixels of items in 180
// visible gives 126. The defaults describe that ten-item list, 200 high, with auto scroll off, an
// automatic rate of 60, a user rate of 600, a 2-second delay and steps of two items.
struct tSetup
{
    int fCount = 10;
    long fItemHeight = 30;
    unsigned long fHeight = 200;
    bool fAutoScroll = false;
    long fAutoRate = 60;
    long fUserRate = 600;
    long fDelay = 2;
    long fItems = 2;
};

template <class T>
void Set(tUIControl* control, const char* name, const T& value)
{
    // Sets a named property through the control's metadata instead of a typed setter, with T as
    // the value's type.
    control->mGetMetaData()->mSetPropertyValue<T>(control, tString(name), value);
}

} // namespace

class tScrollingListBoxTest : public tButtonTest
{
protected:
    tScrollingListBox* mList(const tSetup& setup)
    {
        auto* list = new tScrollingListBox();
        // AutoScroll and UserScrollRate are set by name; the other settings have setters.
        Set<bool>(list, "AutoScroll", setup.fAutoScroll);
        list->mSetAutoScrollRate(setup.fAutoRate);
        Set<int32_t>(list, "UserScrollRate", int32_t(setup.fUserRate));
        list->mSetDelayTime(setup.fDelay);
        list->mSetNumOfItemsToScroll(setup.fItems);
        for (int i = 0; i < setup.fCount; ++i)
        {
            auto* item = new tListBoxItem();
            item->mSetHeight(static_cast<unsigned long>(setup.fItemHeight));
            list->mAddItem(item);
        }
        return mAdd(list, 10, 10, 200, setup.fHeight);
    }
    void mRemove(tScrollingListBox* list)
    {
        fLayout->mRemoveControl(list);
        delete list;
    }
    // How far the items are scrolled.
    static long Offset(tScrollingListBox* list)
    {
        // The container moves up as the list scrolls, so a top of -60 is an offset of 60.
        return -list->mGetItemsContainer()->mGetActualTop(true);
    }
    static tScrollBar* Bar(tScrollingListBox* list)
    {
        return list->mGetScrollContainer()->mGetVerticalScrollBar();
    }
    static tUIPoint Centre(tUIControl* control)
    {
        tUIRect rect;
        control->mGetControlScreenRect(rect);
        return tUIPoint(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    }
    void mClick(tUIControl* control)
    {
        const tUIPoint at = Centre(control);
        // The click lands at the control's centre and is followed by one frame, so it is handled
        // before the caller checks anything.
        fInput.mClick(int32_t(at.fX), int32_t(at.fY));
        mFrame();
    }
    // Frames every step seconds up to until; the largest offset seen.
    long mRunTo(tScrollingListBox* list, double until, double step = 0.05)
    {
        long largest = Offset(list);
        // The 1e-9 allows for rounding in the sum of steps, so a run to 3.0 in 0.05 steps still
        // takes the frame at 3.0.
        while (fNow + step <= until + 1e-9)
        {
            mFrameAt(fNow + step);
            // Keeping the largest offset, not only the last, catches a glide that overshoots its
            // end and comes back.
            largest = std::max(largest, Offset(list));
        }
        return largest;
    }
};

TEST_F(tScrollingListBoxTest, ArrowsAndScrollContainerAreStackedInsideTheList)
{
    tScrollingListBox* list = mList(tSetup());
    tScrollableContainerControl* scroll = list->mGetScrollContainer();
    tStackLayout* stack = list->mGetStackLayout();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->mGetControlCount(), 3u);
    EXPECT_EQ(stack->mGetControlAt(0), list->mGetUpArrow());
    EXPECT_EQ(stack->mGetControlAt(1), scroll);
    EXPECT_EQ(stack->mGetControlAt(2), list->mGetDownArrow());
    // The list's arrows and thumb are the same objects as the scroll bar's own back arrow, forward
    // arrow and thumb.
    EXPECT_EQ(list->mGetUpArrow(), Bar(list)->mGetBackArrow());
    EXPECT_EQ(list->mGetDownArrow(), Bar(list)->mGetForwardArrow());
    EXPECT_EQ(list->mGetThumb(), Bar(list)->mGetThumbButton());
    EXPECT_EQ(scroll->mGetVerticalScrollBarVisibility(), kScrollBarVisibilityAlways);
    EXPECT_EQ(scroll->mGetHorizontalScrollBarVisibility(), kScrollBarVisibilityNever);
    EXPECT_EQ(scroll->mGetMargin().fTop, 3);
    EXPECT_EQ(scroll->mGetMargin().fLeft, 0);
    EXPECT_EQ(list->mGetItemsContainer()->mGetPadding().fLeft, 3);
    // The arrows step by whole items; the bar's own step would add to it.
    EXPECT_EQ(Bar(list)->mGetSmallChange(), 0);

    // 200 less a border of 1 x 2, arrows of 6 x 2 and margins of 3 x 2 leaves 180.
    EXPECT_EQ(list->mGetAvailableHeightForScrollBox(), 180);
    EXPECT_EQ(scroll->mGetActualHeight(true), 180);
    EXPECT_EQ(list->mGetScrollMax(), kMax);
    EXPECT_EQ(list->mGetListBoxItemHeight(0), 30);
    // An index past the last item gives a height of 0.
    EXPECT_EQ(list->mGetListBoxItemHeight(99), 0);
    tString tag, renderer;
    list->mGetTagNameImpl(tag);
    list->mGetDefaultRendererName(renderer);
    EXPECT_STREQ(tag.mCharStr(), "ScrollingListBox");
    EXPECT_STREQ(renderer.mCharStr(), "DefaultSimplePanel");
}

TEST_F(tScrollingListBoxTest, ArrowClicksStepWholeItemsWithinTheEnds)
{
    struct tCase
    {
        const char* fWhat;
        int fCount;
        long fItems;
        const char* fClicks; // D down, U up
        long fOffset;
    };
    // With two items of 30 per click, D goes to 60, DD to 120, and a third D stops at kMax = 126;
    // one U from there gives 66. Three items fit in 180, so that list has no range, and a negative
    // item count gives no step.
    const tCase cases[] = {
        {"down once from the top: two items", 10, 2, "D", 60},
        {"down twice", 10, 2, "DD", 120},
        {"never past the maximum", 10, 2, "DDD", kMax},
        {"up from the maximum", 10, 2, "DDDU", kMax - 60},
        {"never above the top", 10, 2, "DUU", 0},
        {"three items at a time", 10, 3, "D", 90},
        {"items that fit: no maximum, no move", 3, 2, "D", 0},
        {"an empty list", 0, 2, "DU", 0},
        {"a negative count is no step", 10, -2, "DDU", 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tSetup setup;
        setup.fCount = c.fCount;
        setup.fItems = c.fItems;
        tScrollingListBox* list = mList(setup);
        long largest = 0;
        for (const char* click = c.fClicks; *click != '\0'; ++click)
        {
            // Half a second of frames after each click lets the arrow's glide finish before the
            // next click.
            mClick(*click == 'D' ? list->mGetDownArrow() : list->mGetUpArrow());
            largest = std::max(largest, mRunTo(list, fNow + 0.5));
            EXPECT_LE(Offset(list), list->mGetScrollMax());
            EXPECT_GE(Offset(list), 0);
        }
        EXPECT_EQ(Offset(list), c.fOffset);
        EXPECT_LE(largest, list->mGetScrollMax());
        // After the last glide the list is idle again.
        EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollIdle);
        // The thumb follows the arrows' glides.
        EXPECT_EQ(Bar(list)->mGetValue(), c.fOffset);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, AutomaticGlidesPauseAtEachEnd)
{
    tSetup setup;
    setup.fAutoScroll = true;
    tScrollingListBox* list = mList(setup);
    // Before the 2-second delay has passed, the list has not moved.
    mRunTo(list, 1.9);
    EXPECT_EQ(Offset(list), 0);
    EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollIdle);

    mRunTo(list, 3.0);
    EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAuto);
    // About one second into a glide at a rate of 60, so 60, with a tolerance of 6 for the frame
    // steps.
    EXPECT_NEAR(Offset(list), 60, 6);
    EXPECT_NEAR(Bar(list)->mGetValue(), Offset(list), 3);

    // At the end after about 2.1 s more, then 2 s of pause.
    EXPECT_EQ(mRunTo(list, 4.5), kMax);
    // At the end the direction flips, so the next glide goes up.
    EXPECT_EQ(Offset(list), kMax);
    EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAutoEnded);
    EXPECT_FALSE(list->mIsScrollingDown());
    EXPECT_EQ(Bar(list)->mGetValue(), kMax);
    // 6.0 is still within the pause that began when the end was reached near 4.1.
    mRunTo(list, 6.0);
    EXPECT_EQ(Offset(list), kMax);

    // After the pause the glide back up starts, and by 9.0 it has covered the 126 to the top,
    // where it ends and flips down again.
    mRunTo(list, 7.0);
    EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAuto);
    EXPECT_LT(Offset(list), kMax);
    mRunTo(list, 9.0);
    EXPECT_EQ(Offset(list), 0);
    EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAutoEnded);
    EXPECT_TRUE(list->mIsScrollingDown());
}

TEST_F(tScrollingListBoxTest, WithoutMovementOnlyTheArrowsMoveTheList)
{
    struct tCase
    {
        const char* fWhat;
        bool fAutoScroll;
        int fCount;
    };
    // Neither a list with auto scroll off nor one whose three items fit has anywhere to glide, so
    // 10 seconds in quarter-second steps show no movement.
    const tCase cases[] = {
        {"auto scroll off", false, 10},
        {"items that fit", true, 3},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // The clock is reset so each list starts its delay from the same time.
        fNow = 0;
        tSetup setup;
        setup.fAutoScroll = c.fAutoScroll;
        setup.fCount = c.fCount;
        tScrollingListBox* list = mList(setup);
        EXPECT_EQ(mRunTo(list, 10.0, 0.25), 0);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, AnArrowDuringAGlideStopsItAndStepsFromWhereTheListStood)
{
    struct tCase
    {
        const char* fWhat;
        bool fDown;
        long fStep;
    };
    const tCase cases[] = {
        {"down", true, 60},
        {"up", false, -60},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        fNow = 0;
        tSetup setup;
        setup.fAutoScroll = true;
        tScrollingListBox* list = mList(setup);
        mRunTo(list, 3.0);
        ASSERT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAuto);
        // The offset the automatic glide had reached, about 60, is the base the arrow steps from.
        const long stood = Offset(list);
        mClick(c.fDown ? list->mGetDownArrow() : list->mGetUpArrow());
        // The click switches to user mode at once, ending the automatic glide.
        EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollUser);
        // The target is clamped to the list's ends: 60 + 60 gives 120, but a step never goes past
        // 126 or below 0.
        const long target = std::clamp(stood + c.fStep, 0L, kMax);
        // 0.3 seconds of frames lets the arrow's glide finish.
        mRunTo(list, fNow + 0.3);
        EXPECT_EQ(Offset(list), target);
        EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollIdle);
        // The pause starts again on arrival.
        mRunTo(list, fNow + 1.8);
        EXPECT_EQ(Offset(list), target);
        // Then the automatic glide takes over.
        mRunTo(list, fNow + 0.5);
        EXPECT_NE(Offset(list), target);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, ThumbAndWheelStopAGlideAndRestartThePause)
{
    enum eTouch
    {
        kPress,
        kDrag,
        kWheel,
    };
    struct tCase
    {
        const char* fWhat;
        eTouch fTouch;
    };
    const tCase cases[] = {
        {"pressing and releasing the thumb", kPress},
        {"dragging the thumb", kDrag},
        {"the wheel over the list", kWheel},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        fNow = 0;
        tSetup setup;
        setup.fAutoScroll = true;
        tScrollingListBox* list = mList(setup);
        mRunTo(list, 3.0);
        ASSERT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAuto);
        // The thumb's centre is taken before any input, so the press, the drag and the wheel cases
        // all start from where the thumb stood.
        const tUIPoint thumb = Centre(list->mGetThumb());
        switch (c.fTouch)
        {
        case kPress:
            fInput.mLeftDown(int32_t(thumb.fX), int32_t(thumb.fY));
            mFrame();
            fInput.mLeftUp(int32_t(thumb.fX), int32_t(thumb.fY));
            break;
        case kDrag:
            fInput.mLeftDown(int32_t(thumb.fX), int32_t(thumb.fY));
            mFrame();
            // A move of 10 pixels with the button held drags the thumb.
            fInput.mMouseMove(int32_t(thumb.fX), int32_t(thumb.fY + 10), 1);
            mFrame();
            fInput.mLeftUp(int32_t(thumb.fX), int32_t(thumb.fY + 10));
            break;
        case kWheel:
        {
            const tUIPoint centre = Centre(list);
            // A single wheel step of -1 at the list's centre.
            fInput.mWheel(int32_t(centre.fX), int32_t(centre.fY), -1);
            break;
        }
        }
        // One more frame after the input in every case; this is where the kPress and kDrag
        // releases are handled.
        mFrame();
        EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollIdle);
        const long stood = Offset(list);
        // For 1.9 seconds the list stays where the touch left it, because the delay starts again.
        mRunTo(list, fNow + 1.9);
        EXPECT_EQ(Offset(list), stood);
        // Within half a second more, the automatic glide resumes.
        mRunTo(list, fNow + 0.5);
        EXPECT_EQ(list->mGetScrollMode(), tScrollingListBox::kScrollAuto);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, ScrollBarWidthSizesTheBarAndItsThumb)
{
    struct tCase
    {
        const char* fWhat;
        bool fGiven;
        int32_t fWidth;
        unsigned long fExpected;
    };
    // The default width is 20, and a negative width is treated as none, 0.
    const tCase cases[] = {
        {"default", false, 0, 20},
        {"12", true, 12, 12},
        {"negative is none", true, -5, 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tScrollingListBox* list = mList(tSetup());
        if (c.fGiven)
            Set<int32_t>(list, "ScrollBarWidth", c.fWidth);
        mFrame();
        // The thumb takes the same width as the bar.
        EXPECT_EQ(Bar(list)->mGetWidth(), c.fExpected);
        EXPECT_EQ(list->mGetThumb()->mGetWidth(), c.fExpected);
        EXPECT_EQ(Bar(list)->mGetActualWidth(true), long(c.fExpected));
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, TheScrollContainerTakesWhatTheArrowsLeaveAndNeverLess)
{
    struct tCase
    {
        const char* fWhat;
        unsigned long fHeight;
        long fAvailable, fContainer, fMax;
    };
    // The available height is the list's height less 20 and may go negative. The container's
    // height never goes below 0. The maximum is 306 less the container's height, floored at 0, so
    // 306 - 380 gives 0 rather than a negative range.
    const tCase cases[] = {
        {"room for the items", 200, 180, 180, kMax},
        {"room for all", 400, 380, 380, 0},
        {"just the arrows", 20, 0, 0, 306},
        {"shorter than its arrows", 10, -10, 0, 306},
        {"one pixel", 1, -19, 0, 306},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tScrollingListBox* list = mList(tSetup());
        list->mSetHeight(c.fHeight);
        mFrame();
        EXPECT_EQ(list->mGetAvailableHeightForScrollBox(), c.fAvailable);
        EXPECT_EQ(long(list->mGetScrollContainer()->mGetHeight()), c.fContainer);
        EXPECT_EQ(list->mGetScrollContainer()->mGetActualHeight(true), c.fContainer);
        EXPECT_EQ(list->mGetScrollMax(), c.fMax);
        // Even with no visible container, a click must not carry the list past its maximum.
        mClick(list->mGetDownArrow());
        mRunTo(list, fNow + 0.5);
        EXPECT_LE(Offset(list), c.fMax);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, TheMaximumFollowsItemsAddedLater)
{
    tSetup setup;
    setup.fCount = 3;
    tScrollingListBox* list = mList(setup);
    // Three items of 30 with their padding fit in 180, so there is no range until seven more items
    // make ten.
    EXPECT_EQ(list->mGetScrollMax(), 0);
    for (int i = 0; i < 7; ++i)
    {
        auto* item = new tListBoxItem();
        item->mSetHeight(30);
        list->mAddItem(item);
    }
    mFrame();
    // One frame is enough for the added items to raise the maximum.
    EXPECT_EQ(list->mGetScrollMax(), kMax);
}

TEST_F(tScrollingListBoxTest, SelectedItemsTakeTheListsFontUnlessAHighlightFontWasGiven)
{
    // The distinct sizes 21 and 9 show which font the selected label got.
    tFont big;
    big.fSize = 21;
    tFont given;
    given.fSize = 9;
    struct tCase
    {
        const char* fWhat;
        bool fGiven;
        double fSelectedSize;
    };
    const tCase cases[] = {
        {"no highlight font: the list's", false, 21},
        {"a highlight font given", true, 9},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        auto* list = new tScrollingListBox();
        list->mSetFont(big);
        if (c.fGiven)
            list->mSetHighlightFont(given);
        EXPECT_EQ(list->mWasHighlightFontGiven(), c.fGiven);
        // As the layout loader ends an element.
        list->mFinishedLoading();
        // Finishing loading leaves the flag as it was, so a list without a highlight font keeps
        // using its own font.
        EXPECT_EQ(list->mWasHighlightFontGiven(), c.fGiven);
        tListBoxItem* item = list->mAddLabelItem(tString("Title"));
        mAdd(list, 10, 10, 200, 200);
        list->mSelectItem(item);
        mFrame();
        tFont shown;
        // The label inside the selected item carries the font in use.
        item->mGetControlAt(0)->mGetFont(shown);
        EXPECT_DOUBLE_EQ(shown.fSize, c.fSelectedSize);
        mRemove(list);
    }
}

TEST_F(tScrollingListBoxTest, BadNumbersNeverHangOrLeaveTheEnds)
{
    struct tCase
    {
        const char* fWhat;
        long fAutoRate, fUserRate, fDelay, fItemHeight;
    };
    // Each case has one bad value: negative rates, a negative delay, rates of 0 that are expected
    // to jump, or items with no height, which leave the list no range.
    const tCase cases[] = {
        {"negative rates", -60, -600, 0, 30},
        {"negative delay", 60, 600, -3, 30},
        {"rates of zero jump", 0, 0, 0, 30},
        {"items of no height", 60, 600, 0, 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        fNow = 0;
        tSetup setup;
        setup.fAutoScroll = true;
        setup.fAutoRate = c.fAutoRate;
        setup.fUserRate = c.fUserRate;
        setup.fDelay = c.fDelay;
        setup.fItemHeight = c.fItemHeight;
        tScrollingListBox* list = mList(setup);
        // Each of three rounds runs a second of frames and clicks each arrow once. The offset must
        // stay between 0 and the maximum throughout, and a hang would stop the test here.
        for (int round = 0; round < 3; ++round)
        {
            EXPECT_LE(mRunTo(list, fNow + 1.0), list->mGetScrollMax());
            mClick(list->mGetDownArrow());
            mClick(list->mGetUpArrow());
            EXPECT_GE(Offset(list), 0);
        }
        mRemove(list);
    }
}
