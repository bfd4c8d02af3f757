// The scroll bar with its arrows, shaft and thumb, and the scrollable
// container, on the kit's frames and injected mouse events.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDockLayout.h"

namespace
{

// A fixed-size direct layout; the caller owns it until it is added to a parent.
tDirectLayout* Panel(unsigned long width, unsigned long height)
{
    auto* panel = new tDirectLayout();
    panel->mSetSize(width, height);
    return panel;
}

class tScrollBarTest : public tButtonTest
{
protected:
    // At (10, 10); a horizontal bar 160 x 20 or a vertical one 20 x 160, with
    // a 20-pixel thumb: 20-pixel arrows leave a 120-pixel track, 100 to move in.
    tScrollBar* mBar(eOrientation orientation, long max = 300, bool thumbSize = true)
    {
        auto* bar = new tScrollBar();
        bar->mSetOrientation(orientation);
        if (orientation == kOrientationHorizontal)
            bar->mSetSize(160, 20);
        else
            bar->mSetSize(20, 160);
        if (thumbSize)
            bar->mSetThumbSize(20);
        bar->mSetMax(max);
        mAdd(bar, 10, 10);
        // The frame lays the bar out, so its track and thumb have their sizes when the caller gets
        // it.
        mFrame();
        return bar;
    }
    // Press and one move with the button held, a frame after each; the button stays down, so
    // callers must release it themselves.
    void mDrag(long fromX, long fromY, long toX, long toY)
    {
        fInput.mLeftDown(int32_t(fromX), int32_t(fromY));
        mFrame();
        fInput.mMouseMove(int32_t(toX), int32_t(toY), kMouseButtonLeft);
        mFrame();
    }
};

TEST_F(tScrollBarTest, FreshBarThumbSizeAndOrientation)
{
    tScrollBar* bar = mBar(kOrientationHorizontal, 300, false);
    EXPECT_EQ(bar->mGetOrientation(), kOrientationHorizontal);
    tThumbButton* thumb = bar->mGetThumbButton();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->mGetActualHeight(true), 20);
    // Without a thumb size the thumb fills the whole track, which leaves a track length of 0.
    EXPECT_EQ(thumb->mGetActualWidth(true), bar->mGetTrack()->mGetActualWidth(true));
    EXPECT_EQ(bar->mGetTrackLength(), 0);
    EXPECT_EQ(std::string(thumb->mGetName().mCharStr()), "ScrollThumb");

    bar->mSetThumbSize(20);
    mFrame();
    EXPECT_EQ(thumb->mGetActualWidth(true), 20);
    EXPECT_EQ(thumb->mGetActualHeight(true), 20);
    // 160 less two 20-pixel arrows is 120, and less a 20-pixel thumb, 100.
    EXPECT_EQ(bar->mGetTrackLength(), 100);

    bar->mSetOrientation(kOrientationVertical);
    bar->mSetSize(20, 160);
    mFrame();
    EXPECT_EQ(thumb->mGetActualWidth(true), 20);
    EXPECT_EQ(thumb->mGetActualHeight(true), 20);
    eDock dock = kDockLeft;
    ASSERT_TRUE(tDockLayout::mGetDock(bar->mGetBackArrow(), dock));
    EXPECT_EQ(dock, kDockTop);
    ASSERT_TRUE(tDockLayout::mGetDock(bar->mGetForwardArrow(), dock));
    EXPECT_EQ(dock, kDockBottom);
    // On a vertical bar the forward arrow is docked at the bottom: 160 - 20 = 140.
    EXPECT_EQ(gRectText(bar->mGetForwardArrow()->mGetActualRect()), "0,140 20x20");
    EXPECT_EQ(bar->mGetTrackLength(), 100);
}

TEST_F(tScrollBarTest, ArrowsStepBySmallChangeClamped)
{
    tScrollBar* bar = mBar(kOrientationHorizontal, 100);
    bar->mSetSmallChange(10);
    bar->mSetValue(5);
    // x 15 lies on the back arrow (screen x 10 .. 30): 5 - 10 clamps to 0 rather than -5.
    fInput.mClick(15, 15); // back arrow
    mFrame();
    EXPECT_EQ(bar->mGetValue(), 0);
    // x 160 lies on the forward arrow (screen x 150 .. 170).
    fInput.mClick(160, 15); // forward arrow
    mFrame();
    EXPECT_EQ(bar->mGetValue(), 10);
}

TEST_F(tScrollBarTest, HeldArrowRepeatsAfterDelayAndInterval)
{
    tScrollBar* bar = mBar(kOrientationHorizontal, 1000);
    bar->mSetSmallChange(10);
    bar->mSetValue(500);
    fInput.mLeftDown(15, 15);
    mFrameAt(1.0);
    struct
    {
        double fAt;
        long fValue;
    } steps[] = {{1.0, 490}, {1.59, 490}, {1.61, 480}, {1.69, 480}, {1.71, 470}, {1.81, 460}};
    for (const auto& step : steps)
    {
        mFrameAt(step.fAt);
        EXPECT_EQ(bar->mGetValue(), step.fValue) << step.fAt;
    }
    fInput.mLeftUp(15, 15);
    mFrameAt(2.0);
    mFrameAt(3.0);
    // After the release no further steps come, however much time passes.
    EXPECT_EQ(bar->mGetValue(), 460);
}

struct tDragCase
{
    const char* fName;
    eOrientation fOrientation;
    long fOffset;
    long fWantValue;
    long fWantThumbWhileHeld;
    long fWantThumbAfter;
};

TEST_F(tScrollBarTest, ValueToThumbAndDragsTable)
{
    // At value 150 the thumb sits at 150 x 100 / 300 = 50. A drag of -17 puts it at 33, and the
    // value becomes 99. On release the thumb snaps back to 99 x 100 / 300 = 33. A drag of one
    // pixel gives 51 x 300 / 100 = 153, which snaps back to 51. Past either end the thumb clamps
    // to 0 or 100.
    const tDragCase cases[] = {
        // 33 x 300 / 100 + 0.5 = 99.5: 99, snapped back to 33.
        {"to 33", kOrientationHorizontal, -17, 99, 33, 33},
        {"vertical to 33", kOrientationVertical, -17, 99, 33, 33},
        {"past the start", kOrientationHorizontal, -500, 0, 0, 0},
        {"past the end", kOrientationVertical, 900, 300, 100, 100},
        {"a pixel", kOrientationHorizontal, 1, 153, 51, 51},
    };
    for (const tDragCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tScrollBar* bar = mBar(c.fOrientation);
        const bool horizontal = c.fOrientation == kOrientationHorizontal;
        bar->mSetValue(150);
        mFrame();
        EXPECT_EQ(horizontal ? bar->mGetThumbX() : bar->mGetThumbY(), 50);
        // The thumb at 50 in the track, the track 20 pixels into the bar.
        const long onThumb = 10 + 20 + 50 + 5;
        if (horizontal)
            mDrag(onThumb, 20, onThumb + c.fOffset, 20);
        else
            mDrag(20, onThumb, 20, onThumb + c.fOffset);
        EXPECT_EQ(bar->mGetValue(), c.fWantValue);
        EXPECT_EQ(horizontal ? bar->mGetThumbX() : bar->mGetThumbY(), c.fWantThumbWhileHeld);
        fInput.mLeftUp(0, 0);
        mFrame();
        EXPECT_EQ(horizontal ? bar->mGetThumbX() : bar->mGetThumbY(), c.fWantThumbAfter);
        EXPECT_FALSE(bar->mGetThumbButton()->mIsDragging());
        delete bar;
    }
}

TEST_F(tScrollBarTest, EmptyRangeOrNoTrackKeepsTheThumbAtZero)
{
    {
        SCOPED_TRACE("Max = Min");
        tScrollBar* bar = mBar(kOrientationHorizontal, 0);
        // Max rises to 50 before Min does, so Min is never set above Max.
        bar->mSetMax(50);
        bar->mSetMin(50);
        mFrame();
        // With Min equal to Max the value can only be 50, and the thumb stays at 0; a drag moves
        // neither.
        EXPECT_EQ(bar->mGetValue(), 50);
        bar->mSnapToValue();
        EXPECT_EQ(bar->mGetThumbX(), 0);
        mDrag(35, 20, 90, 20);
        EXPECT_EQ(bar->mGetValue(), 50);
        EXPECT_EQ(bar->mGetThumbX(), 0);
        fInput.mLeftUp(90, 20);
        mFrame();
        delete bar;
    }
    {
        SCOPED_TRACE("track of 0");
        // Without a thumb size the track length is 0, so neither the value nor a drag moves the
        // thumb.
        tScrollBar* bar = mBar(kOrientationHorizontal, 100, false);
        bar->mSetValue(40);
        mFrame();
        EXPECT_EQ(bar->mGetTrackLength(), 0);
        EXPECT_EQ(bar->mGetThumbX(), 0);
        mDrag(60, 20, 120, 20);
        EXPECT_EQ(bar->mGetValue(), 40);
        EXPECT_EQ(bar->mGetThumbX(), 0);
        fInput.mLeftUp(120, 20);
        mFrame();
        delete bar;
    }
}

TEST_F(tScrollBarTest, HeldShaftStepsTowardThePressAndStops)
{
    tScrollBar* bar = mBar(kOrientationVertical);
    bar->mSetLargeChange(50);
    // Below the thumb: 80 pixels into the bar.
    fInput.mLeftDown(20, 90);
    mFrameAt(1.0);
    EXPECT_EQ(bar->mGetMouseDownY(), 80);
    struct
    {
        double fAt;
        long fValue;
    } steps[] = {{1.0, 50},   {1.69, 50},  {1.71, 100}, {1.89, 100}, {1.91, 150},
                 {2.11, 200}, {2.31, 250}, {2.51, 250}, {3.51, 250}, {5.0, 250}};
    for (const auto& step : steps)
    {
        mFrameAt(step.fAt);
        EXPECT_EQ(bar->mGetValue(), step.fValue) << step.fAt;
    }
    // The thumb (83) passed the press (80); it never stepped back.
    EXPECT_EQ(bar->mGetThumbY(), 83);
    EXPECT_EQ(bar->mGetLastChange(), 50);
    fInput.mLeftUp(20, 90);
    mFrameAt(5.1);
    EXPECT_EQ(bar->mGetLastChange(), 0);
    // A press above the thumb steps back.
    fInput.mLeftDown(20, 40);
    mFrameAt(6.0);
    EXPECT_EQ(bar->mGetValue(), 200);
    fInput.mLeftUp(20, 40);
    mFrameAt(6.1);
}

TEST_F(tScrollBarTest, PartPropertiesTakeNoTextAndReadEmpty)
{
    tScrollBar* bar = mBar(kOrientationHorizontal);
    const char* names[][2] = {{"BackArrow", "tRepeatingButton*"},
                              {"ForwardArrow", "tRepeatingButton*"},
                              {"Shaft", "tRepeatingButton*"},
                              {"Thumb", "tButton*"}};
    for (const auto& entry : names)
    {
        SCOPED_TRACE(entry[0]);
        tUIProperty* property = bar->mGetMetaData()->mGetPropertyByName(tString(entry[0]));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(std::string(property->mGetTypeName().mCharStr()), entry[1]);
        // These pointer-typed part properties accept no text, and reading them writes an empty
        // string over the "x" placed there first.
        EXPECT_FALSE(property->mSetFromString(bar, tString("ScrollThumb")));
        tString text("x");
        property->mGetAsString(bar, text);
        EXPECT_TRUE(text.mIsEmpty());
    }
    // Setting Thumb to null through the metadata still leaves the bar with a thumb.
    bar->mGetMetaData()->mSetPropertyValue<tButton*>(bar, tString("Thumb"), nullptr);
    EXPECT_NE(bar->mGetThumbButton(), nullptr);
}

TEST_F(tScrollBarTest, ArrowsAndShaftDrawTheirWholeImageTheThumbACell)
{
    mSetImageSize("res://default_back.png", 20, 20);
    mSetImageSize("res://default_shaft.png", 20, 20);
    // The 80 x 40 thumb image is drawn from a 20 x 20 cell at its origin, while the 20 x 20 arrow
    // and shaft images are drawn whole.
    mSetImageSize("res://default_thumb.png", 80, 40);
    tScrollBar* bar = mBar(kOrientationHorizontal);
    auto source = [&](tUIControl* part)
    {
        for (const tDrawCall& call : mRender(part))
            if ((call.fKind == "stretchy" || call.fKind == "bitmap") && call.fHasRect)
                return gRectText(call.fRect);
        return std::string("none");
    };
    EXPECT_EQ(source(bar->mGetBackArrow()), "0,0 20x20");
    EXPECT_EQ(source(bar->mGetShaft()), "0,0 20x20");
    EXPECT_EQ(source(bar->mGetThumbButton()), "0,0 20x20");
}

// The scrollable container

class tScrollContainerTest : public tButtonTest
{
protected:
    // 300 x 300 at (0, 0) holding a content panel.
    tScrollableContainerControl* mContainer(tUIControl* content, eScrollBarVisibility horizontal,
                                            eScrollBarVisibility vertical)
    {
        auto* container = new tScrollableContainerControl();
        container->mSetSize(300, 300);
        container->mSetHorizontalScrollBarVisibility(horizontal);
        container->mSetVerticalSrollBarVisibility(vertical);
        container->mAddControl(content);
        mAdd(container, 0, 0);
        // Three frames are given so the container's bars and viewport have settled before the
        // checks.
        mSettle();
        return container;
    }
    void mSettle()
    {
        for (int i = 0; i < 3; ++i)
            mFrame();
    }
    static bool mShown(tUIControl* control)
    {
        return control->mGetVisibility() == kVisibilityVisible;
    }
};

TEST_F(tScrollContainerTest, DefaultModesShowBothBarsDisabledForSmallContent)
{
    auto* content = Panel(100, 100);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAlways, kScrollBarVisibilityAlways);
    EXPECT_EQ(container->mGetContent(), content);
    EXPECT_EQ(container->mGetControlAt(0), container->mGetOuterDockLayout());
    tScrollBar* horizontal = container->mGetHorizontalScrollBar();
    tScrollBar* vertical = container->mGetVerticalScrollBar();
    EXPECT_TRUE(mShown(container->mGetHorizontalRow()));
    EXPECT_TRUE(mShown(vertical));
    EXPECT_TRUE(mShown(container->mGetCorner()));
    EXPECT_FALSE(horizontal->mIsEnabled());
    EXPECT_FALSE(vertical->mIsEnabled());
    EXPECT_EQ(horizontal->mGetMax(), 0);
    EXPECT_EQ(vertical->mGetMax(), 0);
    // The 20-pixel bars take 20 from each side of the 300-pixel container.
    EXPECT_EQ(gRectText(container->mGetContentContainer()->mGetActualRect()), "0,0 280x280");
}

TEST_F(tScrollContainerTest, AsNeededShowsTheBarForTallContentAndHidesItAgain)
{
    auto* content = Panel(100, 500);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAlways, kScrollBarVisibilityAsNeeded);
    tScrollBar* vertical = container->mGetVerticalScrollBar();
    // 500 of content in a 280-pixel viewport leaves 220 to scroll.
    EXPECT_EQ(vertical->mGetMax(), 220);
    EXPECT_TRUE(mShown(vertical));
    EXPECT_TRUE(mShown(container->mGetCorner()));
    EXPECT_TRUE(vertical->mIsEnabled());
    vertical->mSetValue(220);
    // Setting the value moves the content at once, before any frame.
    EXPECT_EQ(content->mGetTop(), -220);
    content->mSetSize(100, 250);
    mSettle();
    // At 250 the content fits in 280, so the bar hides and the value and the content's top return
    // to 0.
    EXPECT_EQ(vertical->mGetMax(), 0);
    EXPECT_FALSE(mShown(vertical));
    EXPECT_FALSE(mShown(container->mGetCorner()));
    EXPECT_EQ(vertical->mGetValue(), 0);
    EXPECT_EQ(content->mGetTop(), 0);
}

TEST_F(tScrollContainerTest, ContentWiderThanTheViewportButNotTheContainerGetsNoBar)
{
    auto* content = Panel(290, 500);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAsNeeded, kScrollBarVisibilityAlways);
    EXPECT_TRUE(mShown(container->mGetVerticalScrollBar()));
    // The content's 290 is wider than the 280-pixel viewport, yet the horizontal Max stays 0 and
    // its row stays hidden.
    EXPECT_EQ(container->mGetContentContainer()->mGetActualWidth(true), 280);
    EXPECT_EQ(container->mGetHorizontalScrollBar()->mGetMax(), 0);
    EXPECT_FALSE(mShown(container->mGetHorizontalRow()));
}

TEST_F(tScrollContainerTest, VisibilityChangesApplyAtTheNextUpdate)
{
    auto* content = Panel(100, 500);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAlways, kScrollBarVisibilityAsNeeded);
    tScrollBar* vertical = container->mGetVerticalScrollBar();
    ASSERT_TRUE(mShown(vertical));
    container->mSetVerticalSrollBarVisibility(kScrollBarVisibilityNever);
    mFrame();
    EXPECT_FALSE(mShown(vertical));
    EXPECT_FALSE(mShown(container->mGetCorner()));
    // Never hides the bar and its corner after one frame and sets its Max to 0.
    EXPECT_EQ(vertical->mGetMax(), 0);
    // Back to AsNeeded: shown at once, without waiting for the range to change.
    container->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    mSettle();
    EXPECT_TRUE(mShown(vertical));
    EXPECT_EQ(vertical->mGetMax(), 220);
    // Small content: AsNeeded hides the bar, Always then shows it disabled.
    content->mSetSize(100, 100);
    mSettle();
    EXPECT_FALSE(mShown(vertical));
    container->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAlways);
    mSettle();
    EXPECT_TRUE(mShown(vertical));
    EXPECT_FALSE(vertical->mIsEnabled());
    // Never on the horizontal axis collapses its row.
    container->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
    mFrame();
    EXPECT_FALSE(mShown(container->mGetHorizontalRow()));
}

TEST_F(tScrollContainerTest, WheelStepsByTheWheelChangeSignOnly)
{
    auto* content = Panel(100, 500);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAlways, kScrollBarVisibilityAsNeeded);
    tScrollBar* vertical = container->mGetVerticalScrollBar();
    ASSERT_EQ(vertical->mGetMax(), 220);
    // Each -10 notch adds 50, and the last step is clamped to Max at 220.
    for (long want : {50, 100, 150, 200, 220})
    {
        fInput.mWheel(50, 50, -10);
        mFrame();
        EXPECT_EQ(vertical->mGetValue(), want);
        EXPECT_EQ(content->mGetTop(), -want);
    }
    // A delta of +1 still steps a whole 50 back, because only the sign is used: 220 - 50 = 170.
    fInput.mWheel(50, 50, 1);
    mFrame();
    EXPECT_EQ(vertical->mGetValue(), 170);
    // A touchpad step that truncated to 0 moves nothing.
    fInput.mWheel(50, 50, 0);
    mFrame();
    EXPECT_EQ(vertical->mGetValue(), 170);
    // The horizontal wheel moves the horizontal bar, by nothing by default.
    tScrollBar* horizontal = container->mGetHorizontalScrollBar();
    content->mSetSize(600, 500);
    mSettle();
    // 600 of content in the 280-pixel viewport leaves 320 to scroll.
    ASSERT_EQ(horizontal->mGetMax(), 320);
    fInput.mWheel(50, 50, 0, -10);
    mFrame();
    // The horizontal bar's default wheel change is 0, so the notch moves nothing.
    EXPECT_EQ(horizontal->mGetValue(), 0);
    horizontal->mSetMouseWheelChange(30);
    fInput.mWheel(50, 50, 0, -10);
    mFrame();
    EXPECT_EQ(horizontal->mGetValue(), 30);
    EXPECT_EQ(content->mGetLeft(), -30);
    EXPECT_EQ(vertical->mGetValue(), 170);
}

TEST_F(tScrollContainerTest, ScrollToViewControlMovesOnlyAsFarAsNeeded)
{
    auto* content = Panel(100, 600);
    auto* row = Panel(100, 40);
    // The row spans 310 .. 350, so bringing its bottom into view needs 350 - 300 = 50.
    row->mSetTop(310); // 10 pixels below the 300-pixel viewport's bottom
    content->mAddControl(row);
    auto* first = Panel(100, 40);
    content->mAddControl(first);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityNever, kScrollBarVisibilityAlways);
    tScrollBar* vertical = container->mGetVerticalScrollBar();
    ASSERT_EQ(container->mGetContentContainer()->mGetActualHeight(true), 300);
    container->mScrollToViewControl(row);
    EXPECT_EQ(vertical->mGetValue(), 50);
    mSettle();
    // Asked again with the row in view, it does not move.
    container->mScrollToViewControl(row);
    EXPECT_EQ(vertical->mGetValue(), 50);
    container->mScrollToViewControl(first);
    EXPECT_EQ(vertical->mGetValue(), 0);
    container->mScrollToVeryBottom();
    // Horizontal Never leaves the viewport 300 high, so the bottom is at 600 - 300 = 300.
    EXPECT_EQ(vertical->mGetValue(), 300);
    EXPECT_EQ(content->mGetTop(), -300);
    container->mScrollToVeryTop();
    EXPECT_EQ(content->mGetTop(), 0);
}

TEST_F(tScrollContainerTest, NewContentDetachesTheOldAndSetContentKeepsTheParts)
{
    auto* first = Panel(100, 100);
    tScrollableContainerControl* container =
        mContainer(first, kScrollBarVisibilityAlways, kScrollBarVisibilityAsNeeded);
    auto* second = Panel(100, 500);
    // Adding a second control replaces the content and detaches the old one, which the caller must
    // then delete.
    container->mAddControl(second);
    EXPECT_EQ(first->mGetParent(), nullptr);
    EXPECT_EQ(container->mGetContent(), second);
    delete first;
    mSettle();
    EXPECT_EQ(container->mGetVerticalScrollBar()->mGetMax(), 220);

    auto* third = Panel(100, 100);
    container->mSetContent(third);
    EXPECT_EQ(container->mGetContent(), third);
    EXPECT_EQ(second->mGetParent(), nullptr);
    // The only direct child is the outer dock layout; the content lives inside it.
    EXPECT_EQ(container->mGetControlCount(), 1u);
    EXPECT_EQ(container->mGetControlAt(0), container->mGetOuterDockLayout());
    delete second;
    container->mSetContent(nullptr);
    EXPECT_EQ(container->mGetContent(), nullptr);
    EXPECT_EQ(third->mGetParent(), nullptr);
    delete third;
    mSettle();
    EXPECT_EQ(container->mGetVerticalScrollBar()->mGetMax(), 0);
    // A tool tip is the container's own, not its content.
    container->mAddControl(Panel(10, 10));
    container->mSetToolTipText(tString("tip"));
    EXPECT_NE(container->mGetContent(), nullptr);
    // With tool tip text set there are two children, and the content stays set.
    EXPECT_EQ(container->mGetControlCount(), 2u);
}

TEST_F(tScrollContainerTest, IdleFramesWriteNothingToTheBars)
{
    auto* content = Panel(600, 500);
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAsNeeded, kScrollBarVisibilityNever);
    tScrollBar* bars[] = {container->mGetHorizontalScrollBar(), container->mGetVerticalScrollBar()};
    int valueChanges = 0;
    struct tCounter
    {
        int* fCount;
        // Counts every value change event raised by either bar.
        void mOnValue(void*, tUIRangeEventArgs*) { ++*fCount; }
    } counter{&valueChanges};
    for (tScrollBar* bar : bars)
    {
        bar->fValueChangedEvent.mAddHandler<tCounter>(&counter, &tCounter::mOnValue);
        // Rendering validity is cleared here, so any invalidation during the idle frames shows up
        // in the check below.
        bar->mClearRenderingInvalid();
    }
    const long maxes[] = {bars[0]->mGetMax(), bars[1]->mGetMax()};
    for (int i = 0; i < 5; ++i)
    {
        mFrameAt(10.0 + i);
        EXPECT_FALSE(tUIManager::mHasInvalidLayouts());
    }
    EXPECT_EQ(valueChanges, 0);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(bars[i]->mIsRenderingInvalid());
        EXPECT_EQ(bars[i]->mGetMax(), maxes[i]);
        bars[i]->fValueChangedEvent.mRemoveHandler<tCounter>(&counter, &tCounter::mOnValue);
    }
}

} // namespace

namespace
{

// Presses, releases, moves and wheels of every size at random places over a
// container, a bar, a tool tip and a popup, frames in between: nothing crashes
// or hangs, and the bars stay in their ranges.
TEST_F(tScrollContainerTest, RandomInputKeepsEverythingInRange)
{
    auto* content = Panel(700, 900);
    content->mSetToolTipText(tString("content"));
    tScrollableContainerControl* container =
        mContainer(content, kScrollBarVisibilityAsNeeded, kScrollBarVisibilityAlways);
    container->mGetHorizontalScrollBar()->mSetMouseWheelChange(25);
    auto* bar = new tScrollBar();
    bar->mSetOrientation(kOrientationVertical);
    bar->mSetSize(20, 200);
    bar->mSetMax(50);
    bar->mSetLargeChange(7);
    bar->mSetSmallChange(3);
    mAdd(bar, 350, 20);
    // A fixed seed makes the same input sequence on every run.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range)
    {
        // A linear congruential step; dropping the low 8 bits before the modulo avoids its least
        // random bits.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // The wheel deltas include the extreme 32-bit values, to check that large steps still keep the
    // values in range.
    const int32_t wheels[] = {0, 1, -1, 10, -10, 2147483647, -2147483647};
    for (int i = 0; i < 600; ++i)
    {
        // Positions run from -30 to 429 and from -30 to 329, so they also fall outside the
        // container and the extra bar.
        const int32_t x = int32_t(next(460)) - 30;
        const int32_t y = int32_t(next(360)) - 30;
        switch (next(6))
        {
        case 0:
            fInput.mLeftDown(x, y);
            break;
        case 1:
            fInput.mLeftUp(x, y);
            break;
        case 2:
            fInput.mMouseMove(x, y, int32_t(next(2)));
            break;
        case 3:
            fInput.mWheel(x, y, wheels[next(7)]);
            break;
        case 4:
            fInput.mWheel(x, y, 0, wheels[next(7)]);
            break;
        default:
            // The content is resized to anything from 0 to 899 on each axis, so the ranges change
            // under held presses.
            content->mSetSize(next(900), next(900));
            break;
        }
        // Advancing the clock by up to 0.399 seconds lets the repeat timers of held arrows and
        // shafts fire.
        mFrameAt(fNow + double(next(400)) / 1000.0);
        for (tScrollBar* each :
             {container->mGetHorizontalScrollBar(), container->mGetVerticalScrollBar(), bar})
        {
            ASSERT_GE(each->mGetValue(), each->mGetMin());
            ASSERT_LE(each->mGetValue(), each->mGetMax());
        }
    }
    // Releasing the button at the end leaves no press held when the fixture tears down.
    fInput.mLeftUp(0, 0);
    mFrame();
}

} // namespace

#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <memory>

namespace
{

std::unique_ptr<tUIControl> Load(tUIXmlSerializer& serializer, const std::string& xml)
{
    // The fragment is wrapped in a UserInterface root element before its bytes go to the
    // serializer.
    const std::string text = "<UserInterface>" + xml + "</UserInterface>";
    std::vector<unsigned char> bytes(text.begin(), text.end());
    return std::unique_ptr<tUIControl>(
        serializer.mLoadControlFromBuffer(bytes.data(), bytes.size()));
}

TEST_F(tScrollContainerTest, LayoutElementsMakeTheControlsAndRefuseUnknownNames)
{
    tUIXmlSerializer serializer;
    std::unique_ptr<tUIControl> root =
        Load(serializer, "<ScrollableContainer VerticalScrollBarVisibility='AsNeeded'"
                         " HorizontalScrollBarVisibility='Sometimes'>"
                         "<DirectLayout Width='100' Height='500'/></ScrollableContainer>");
    auto* container = dynamic_cast<tScrollableContainerControl*>(root.get());
    ASSERT_NE(container, nullptr);
    EXPECT_NE(dynamic_cast<tDirectLayout*>(container->mGetContent()), nullptr);
    EXPECT_EQ(container->mGetVerticalScrollBarVisibility(), kScrollBarVisibilityAsNeeded);
    // The unknown value "Sometimes" leaves the horizontal visibility at Always.
    EXPECT_EQ(container->mGetHorizontalScrollBarVisibility(), kScrollBarVisibilityAlways);

    std::unique_ptr<tUIControl> popup =
        Load(serializer, "<Popup PopupLocation='Top' Overflow='flip' XOffset='4' TargetName='T'/>");
    auto* placed = dynamic_cast<tPopupControl*>(popup.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mGetPopupLocation(), kLocationTop);
    // The overflow "flip" gives Nudge.
    EXPECT_EQ(placed->mGetOverflow(), kOverflowNudge);
    EXPECT_EQ(placed->mGetXOffset(), 4);

    std::unique_ptr<tUIControl> tip =
        Load(serializer, "<ToolTip AppearanceDelay='500' MaxWidth='120'/>");
    auto* toolTip = dynamic_cast<tToolTipControl*>(tip.get());
    ASSERT_NE(toolTip, nullptr);
    EXPECT_EQ(toolTip->mGetAppearanceDelay(), 500);
    EXPECT_EQ(toolTip->mGetMaxWidth(), 120);
    // Location and Y offset are not in the XML, so these are the tool tip's defaults.
    EXPECT_EQ(toolTip->mGetPopupLocation(), kLocationMousePos);
    EXPECT_EQ(toolTip->mGetYOffset(), 25);
}

} // namespace
