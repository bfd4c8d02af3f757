// The scroll box: hidden bars that still bound the scroll positions, queued
// glides of a row of items on a stepped clock, the count of whole items that
// fit, and the content's size handler across content changes.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/Spine/tScrollBox.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <vector>

// Tests the scroll box by placing one in the button-test fixture's layout with a single horizontal
// row of fixed-size items. Each test then steps frames and reads back the horizontal bar's value
// and the row's screen position. fRow holds the row the box was last given: mBox sets it, the
// content tests replace it, and mRightGap measures items through it. Glide tests set fNow and step
// frames with mFrameAt, so a glide's progress can be read at exact times. Tests that loop remove
// each box with mRemove before making the next one.
class tScrollBoxTest : public tButtonTest
{
protected:
    // A horizontal row of items of those widths, 50 high.
    static tStackLayout* Row(const std::vector<unsigned long>& widths)
    {
        auto* row = new tStackLayout();
        row->mSetOrientation(kOrientationHorizontal);
        // Fitting the children makes the row as wide as its items together, so seven items of 100
        // give 700, and that width sets the scroll range.
        row->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
        for (unsigned long width : widths)
        {
            auto* item = new tDirectLayout();
            item->mSetWidth(width);
            item->mSetHeight(50);
            row->mAddControl(item);
        }
        return row;
    }
    // A scroll box at the layout's origin, width x 60, holding a row.
    tScrollBox* mBox(unsigned long width, const std::vector<unsigned long>& widths)
    {
        auto* box = new tScrollBox();
        fRow = Row(widths);
        box->mAddControl(fRow);
        // One frame lays the box out, so bar ranges and item rects are ready when the caller gets
        // it.
        mAdd(box, 0, 0, width, 60);
        mFrame();
        return box;
    }
    static long Value(tScrollBox* box) { return box->mGetHorizontalScrollBar()->mGetValue(); }
    // The item's right edge less the box's.
    long mRightGap(tScrollBox* box, unsigned long index)
    {
        tUIRect item, view;
        fRow->mGetControlAt(index)->mGetControlScreenRect(item);
        box->mGetContentContainer()->mGetControlScreenRect(view);
        // A positive result means the item sticks out past the visible right edge, zero means the
        // two edges line up, and a negative result means the item ends inside the view.
        return (item.fLeft + item.fWidth) - (view.fLeft + view.fWidth);
    }
    void mRemove(tScrollBox* box)
    {
        fLayout->mRemoveControl(box);
        delete box;
    }

    // Set by mBox and replaced by the content tests; mRightGap indexes into it.
    tStackLayout* fRow = nullptr;
};

TEST_F(tScrollBoxTest, BarsStayHiddenButBoundTheScrollPositions)
{
    tScrollBox* box = mBox(450, {100, 100, 100, 100, 100, 100, 100});
    // All four parts are collapsed, yet the next check shows the horizontal bar still carries the
    // range.
    for (tUIControl* part : {static_cast<tUIControl*>(box->mGetHorizontalScrollBar()),
                             static_cast<tUIControl*>(box->mGetVerticalScrollBar()),
                             static_cast<tUIControl*>(box->mGetHorizontalRow()),
                             static_cast<tUIControl*>(box->mGetCorner())})
        EXPECT_EQ(part->mGetVisibility(), kVisibilityCollapsed);
    // Content 700 wide in a 450 view gives a maximum of 700 - 450 = 250.
    EXPECT_EQ(box->mGetHorizontalScrollBar()->mGetMax(), 250);
    tString tag;
    box->mGetTagNameImpl(tag);
    EXPECT_STREQ(tag.mCharStr(), "ScrollBox");

    struct tStep
    {
        const char* fWhat;
        char fOperation; // S set, R right, L left
        long fPixels;
        long fValue;
    };
    // Every value is clamped to 0..250: 200 + 100 stops at 250, 250 - 30 gives 220, and -5 becomes
    // 0.
    const tStep steps[] = {
        {"right", 'R', 100, 100},
        {"right again", 'R', 100, 200},
        {"right past the end", 'R', 100, 250},
        {"left", 'L', 30, 220},
        {"left past the start", 'L', 999, 0},
        {"set", 'S', 120, 120},
        {"set negative", 'S', -5, 0},
        {"set past the end", 'S', 9999, 250},
    };
    for (const tStep& step : steps)
    {
        SCOPED_TRACE(step.fWhat);
        if (step.fOperation == 'S')
            box->mSetHorizScroll(step.fPixels);
        else if (step.fOperation == 'R')
            box->mScrollRight(step.fPixels);
        else
            box->mScrollLeft(step.fPixels);
        mFrame();
        EXPECT_EQ(Value(box), step.fValue);
        // The row's left edge moves opposite to the bar, so a value of 120 puts the row at -120.
        EXPECT_EQ(fRow->mGetActualLeft(true), -step.fValue);
    }
    // The row is no taller than the box: up and down stay at 0.
    box->mScrollDown(40);
    box->mScrollUp(10);
    EXPECT_EQ(box->mGetVerticalScrollBar()->mGetValue(), 0);
}

TEST_F(tScrollBoxTest, GlidesPlayOneAfterAnotherOnTheFramesClock)
{
    // Seven items of 100 in 450: items 0 to 3 whole, item 4 half hidden.
    tScrollBox* box = mBox(450, {100, 100, 100, 100, 100, 100, 100});
    // Item 0 is already visible. Item 4 covers 400 to 500 against a right edge of 450, so it needs
    // 50. An index past the end gives 0.
    ASSERT_EQ(box->mGetScrollDistanceToItem(0), 0);
    ASSERT_EQ(box->mGetScrollDistanceToItem(4), 50);
    ASSERT_EQ(box->mGetScrollDistanceToItem(99), 0);

    fNow = 10.0;
    // This call only queues the glide; nothing moves until a frame starts it.
    box->mScrollItems(1.0, 0, 4);
    // Measured now, from where the row stands: 4 then 6 (250 more, past
    // the end).
    box->mScrollItems(1.0, 4, 6);
    EXPECT_EQ(box->mGetQueuedAnimationCount(), 2u);
    const tScrollBox::tScrollAnimation* first = box->mGetCurrentAnimation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fFrom, 0);
    EXPECT_EQ(first->fTo, 50);
    EXPECT_FALSE(first->fBackwards);
    // The start and end times are still pending; the first frame that runs the glide sets them,
    // not the call.
    EXPECT_TRUE(first->fTimesPending);

    struct tSample
    {
        double fTime;
        long fValue;
        unsigned long fQueued;
    };
    // Glides are linear in time, so halfway through the first second the value is 25 of 50. The
    // second glide starts at 11.2, reaches half of 250 (175) by 11.7, and at 12.2 its target of
    // 300 is held at the maximum of 250.
    const tSample samples[] = {
        {10.0, 0, 2},                                 // the first frame starts the glide
        {10.5, 25, 2}, {11.0, 50, 2},  {11.1, 50, 1}, // finished: the next waits a frame
        {11.2, 50, 1}, {11.7, 175, 1}, {12.2, 250, 1}, {12.3, 250, 0},
    };
    for (const tSample& sample : samples)
    {
        SCOPED_TRACE(sample.fTime);
        mFrameAt(sample.fTime);
        EXPECT_EQ(Value(box), sample.fValue);
        EXPECT_EQ(box->mGetQueuedAnimationCount(), sample.fQueued);
        if (sample.fTime == 10.0)
        {
            EXPECT_DOUBLE_EQ(first->fStartTime, 10.0);
            EXPECT_DOUBLE_EQ(first->fEndTime, 11.0);
        }
        // At 11.1 the first glide has been dropped and the second is current, starting from 50,
        // where the row stood.
        if (sample.fTime == 11.1)
        {
            const tScrollBox::tScrollAnimation* second = box->mGetCurrentAnimation();
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->fFrom, 50);
            EXPECT_EQ(second->fTo, 300);
        }
    }
    // At a value of 250, item 6 spans 350 to 450 on screen, flush with the view's right edge.
    EXPECT_EQ(mRightGap(box, 6), 0);

    // Back from the last to item 2, which is half hidden on the left.
    box->mScrollItems(0.5, 6, 2);
    ASSERT_NE(box->mGetCurrentAnimation(), nullptr);
    EXPECT_TRUE(box->mGetCurrentAnimation()->fBackwards);
    mFrameAt(13.0);
    // 13.6 is past the 0.5-second end set at 13.0, so the glide has finished.
    mFrameAt(13.6);
    EXPECT_EQ(Value(box), 200);
}

TEST_F(tScrollBoxTest, GlideEndsAndRequestsThatCannotMove)
{
    struct tCase
    {
        const char* fWhat;
        unsigned long fWidth;
        std::vector<unsigned long> fItems;
        double fSeconds;
        unsigned long fFrom, fTo;
        long fAfterOneFrame;
    };
    // Zero and negative durations land at once on the first frame. The other cases never move:
    // either the target is already visible, the content fits, the indices do not exist, or the row
    // is empty.
    const tCase cases[] = {
        {"duration 0 jumps on its first frame", 450, {100, 100, 100, 100, 100}, 0.0, 0, 4, 50},
        {"an item already in view stays", 450, {100, 100, 100, 100, 100}, 1.0, 0, 2, 0},
        {"narrow content never moves", 450, {100, 100, 100}, 0.0, 0, 2, 0},
        {"no such items", 450, {100, 100, 100, 100, 100}, 0.0, 7, 9, 0},
        {"an empty row", 450, {}, 0.0, 0, 3, 0},
        {"a negative duration ends at once", 450, {100, 100, 100, 100, 100}, -1.0, 0, 4, 50},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tScrollBox* box = mBox(c.fWidth, c.fItems);
        box->mScrollItems(c.fSeconds, c.fFrom, c.fTo);
        // fNow is not reset between cases, so both sample times are taken relative to the current
        // clock.
        mFrameAt(fNow + 0.01);
        EXPECT_EQ(Value(box), c.fAfterOneFrame);
        // Zero and negative durations leave nothing queued after the first frame.
        if (c.fSeconds <= 0.0)
        {
            EXPECT_EQ(box->mGetQueuedAnimationCount(), 0u);
        }
        // Two seconds is longer than any glide here, so every queue is empty by then.
        mFrameAt(fNow + 2.0);
        EXPECT_EQ(box->mGetQueuedAnimationCount(), 0u);
        // Narrow content has no range for any request either.
        if (c.fItems.size() == 3)
        {
            box->mScrollRight(100);
            box->mSetHorizScroll(80);
            EXPECT_EQ(Value(box), 0);
            EXPECT_EQ(fRow->mGetActualLeft(true), 0);
        }
        mRemove(box);
    }
}

TEST_F(tScrollBoxTest, CountsTheWholeItemsThatFit)
{
    struct tCase
    {
        unsigned long fWidth;
        std::vector<unsigned long> fItems;
        unsigned long fFit;
    };
    // The cases show the width must exceed the items' total to count them. Three items of 100
    // count 2 at width 300 but 3 at 301, 100 or 99 count none, and zero-width items all fit in
    // 250.
    const tCase cases[] = {
        {250, {100, 100, 100}, 2}, {300, {100, 100, 100}, 2}, {301, {100, 100, 100}, 3},
        {100, {100, 100, 100}, 0}, {99, {100, 100, 100}, 0},  {250, {}, 0},
        {250, {0, 0, 0}, 3},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWidth);
        tScrollBox* box = mBox(c.fWidth, c.fItems);
        EXPECT_EQ(box->mGetMaxItemsToScroll(), c.fFit);
        mRemove(box);
    }
}

TEST_F(tScrollBoxTest, ResizingTheBoxOrItsContentRecounts)
{
    tScrollBox* box = mBox(250, {100, 100, 100});
    EXPECT_EQ(box->mGetMaxItemsToScroll(), 2u);
    // Widening to 350 fits all 300 pixels; narrowing to 150 fits only the first item.
    box->mSetWidth(350);
    mFrame();
    EXPECT_EQ(box->mGetMaxItemsToScroll(), 3u);
    box->mSetWidth(150);
    mFrame();
    EXPECT_EQ(box->mGetMaxItemsToScroll(), 1u);
    // Shrinking the items, not the box, also triggers a recount: 3 x 40 = 120 fits in 150.
    for (unsigned long i = 0; i < fRow->mGetControlCount(); ++i)
        fRow->mGetControlAt(i)->mSetWidth(40);
    mFrame();
    EXPECT_EQ(box->mGetMaxItemsToScroll(), 3u);
}

TEST_F(tScrollBoxTest, ContentTakenOutNoLongerReachesTheBox)
{
    struct tCase
    {
        const char* fWhat;
        bool fReplace; // else emptied
    };
    const tCase cases[] = {{"replaced", true}, {"emptied", false}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tScrollBox* box = mBox(250, {100, 100, 100});
        tStackLayout* old = fRow;
        // Either a new 400-wide row replaces the content, which does not fit in 250, or the
        // content is cleared; both count 0.
        if (c.fReplace)
        {
            fRow = Row({400});
            box->mAddControl(fRow);
        }
        else
            box->mSetContent(nullptr);
        mFrame();
        EXPECT_EQ(box->mGetMaxItemsToScroll(), 0u);

        // The old row lives on elsewhere and changes size after the box is
        // gone.
        mRemove(box);
        mAdd(old, 0, 100);
        old->mGetControlAt(0)->mSetWidth(10);
        mFrame();
        // 10 + 100 + 100 = 210 shows the old row did lay out again after the box was deleted.
        EXPECT_EQ(old->mGetActualWidth(true), 210);
        fLayout->mRemoveControl(old);
        delete old;
    }
}

TEST_F(tScrollBoxTest, ANewContentWhileAGlideWaitsKeepsTheFramesClock)
{
    tScrollBox* box = mBox(450, {100, 100, 100, 100, 100, 100, 100});
    fNow = 20.0;
    // The glide from 0 to 50 is queued, but no frame has started it yet.
    box->mScrollItems(1.0, 0, 4);
    // The container updates itself when its content changes.
    tStackLayout* old = fRow;
    fRow = Row({100, 100, 100, 100, 100, 100, 100});
    box->mAddControl(fRow);
    // The test deletes the replaced row itself after the box has taken the new one.
    delete old;
    ASSERT_NE(box->mGetCurrentAnimation(), nullptr);
    // Replacing the content does not fix the glide's times; the first frame after the change does.
    EXPECT_TRUE(box->mGetCurrentAnimation()->fTimesPending);
    mFrameAt(20.0);
    mFrameAt(20.5);
    // The glide started at 20.0, so half of the one-second glide to 50 gives 25 at 20.5.
    EXPECT_EQ(Value(box), 25);
}
