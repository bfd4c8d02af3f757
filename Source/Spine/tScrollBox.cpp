/*
 * A scroll container that code moves rather than the user. Each scroll call first sets a scroll
 * bar's value, which bounds the position, and then calls mScrollContent to move the content to it.
 * mScrollItems queues heap-allocated glides in fAnimations, and mOnUpdate advances only the front
 * one through mUpdateAnimation, freeing it when it ends. mAddControl hooks the content's size
 * event so fItemsThatFit is recounted; mUnhookContent takes that hook off. fChangingContent is set
 * around the base class's content changes so that mOnUpdate plays no glide frame during them.
 */
#include "Source/Spine/tScrollBox.h"

#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

tScrollBox::tScrollBox()
{
    // Collapses the corner, the horizontal row and both bars; any part that is null is skipped.
    for (tUIControl* part :
         {static_cast<tUIControl*>(mGetCorner()), static_cast<tUIControl*>(mGetHorizontalRow()),
          static_cast<tUIControl*>(mGetHorizontalScrollBar()),
          static_cast<tUIControl*>(mGetVerticalScrollBar())})
        if (part != nullptr)
            part->mSetVisibility(kVisibilityCollapsed);
}

tScrollBox::~tScrollBox()
{
    // The hook comes off before the object goes, so the content cannot call back into a destroyed
    // box; the queued glides are owned here and freed.
    mUnhookContent();
    for (tScrollAnimation* animation : fAnimations)
        delete animation;
    fAnimations.clear();
}

tUIMetaData* tScrollBox::mStaticGetMetaData()
{
    return tObjectMetaData<tScrollBox>::mGetInstance();
}

tUIMetaData* tScrollBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tScrollBox::mDeclareMetaData(tUIMetaData&)
{
}

void tScrollBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tScrollBox::mSetHorizScroll(long position)
{
    // Without a horizontal bar no position is stored, but mScrollContent still runs.
    if (tScrollBar* bar = mGetHorizontalScrollBar())
        bar->mSetValue(position);
    mScrollContent();
}

void tScrollBox::mScrollLeft(long pixels)
{
    // Offsets from the bar's current value; with value 100 and pixels 30 the bar is asked for 70
    // and bounds it to its range.
    if (tScrollBar* bar = mGetHorizontalScrollBar())
        bar->mSetValue(long(bar->mGetValue()) - pixels);
    mScrollContent();
}

void tScrollBox::mScrollRight(long pixels)
{
    if (tScrollBar* bar = mGetHorizontalScrollBar())
        bar->mSetValue(long(bar->mGetValue()) + pixels);
    mScrollContent();
}

void tScrollBox::mScrollUp(long pixels)
{
    if (tScrollBar* bar = mGetVerticalScrollBar())
        bar->mSetValue(long(bar->mGetValue()) - pixels);
    mScrollContent();
}

void tScrollBox::mScrollDown(long pixels)
{
    if (tScrollBar* bar = mGetVerticalScrollBar())
        bar->mSetValue(long(bar->mGetValue()) + pixels);
    mScrollContent();
}

long tScrollBox::mGetScrollDistanceToItem(unsigned long index)
{
    // The viewport is the content container; the item is the content's child at index, so a
    // missing content or an index out of range yields 0.
    tUIControl* viewport = mGetContentContainer();
    tUIControl* content = mGetContent();
    tUIControl* item = content != nullptr ? content->mGetControlAt(index) : nullptr;
    if (viewport == nullptr || item == nullptr)
        return 0;
    tUIRect view;
    viewport->mGetControlScreenRect(view);
    tUIRect rect;
    item->mGetControlScreenRect(rect);
    const long viewLeft = view.fLeft;
    const long viewRight = viewLeft + long(view.fWidth);
    const long itemLeft = rect.fLeft;
    const long itemRight = itemLeft + long(rect.fWidth);
    // The result is never negative; the caller picks the direction. With the view at left 0 and
    // width 300, an item at left 280 and width 50 ends at 330, so the distance is 30; an item at
    // left -20 gives 20.
    if (itemLeft < viewLeft)
        return viewLeft - itemLeft;
    if (itemRight > viewRight)
        return itemRight - viewRight;
    return 0;
}

void tScrollBox::mScrollItems(double seconds, unsigned long fromItem, unsigned long toItem)
{
    // Both ends count from the bar's value. With value 100, a distance of 0 to fromItem and 40 to
    // toItem going forward, the glide runs from 100 to 140; without a bar it runs from 0 to plus
    // or minus the toItem distance.
    const bool backwards = toItem < fromItem;
    long from = 0;
    long to = 0;
    if (tScrollBar* bar = mGetHorizontalScrollBar())
    {
        const long value = bar->mGetValue();
        if (backwards)
        {
            from = value - mGetScrollDistanceToItem(fromItem);
            to = from - mGetScrollDistanceToItem(toItem);
        }
        else
        {
            from = value + mGetScrollDistanceToItem(fromItem);
            to = from + mGetScrollDistanceToItem(toItem);
        }
    }
    else
        to = backwards ? -mGetScrollDistanceToItem(toItem) : mGetScrollDistanceToItem(toItem);
    // The times stay pending until the first mUpdateAnimation, so queued glides start when they
    // reach the front, not when they are queued.
    auto* animation = new tScrollAnimation();
    animation->fDuration = seconds;
    // Narrowed to int32_t to fit the animation's fields.
    animation->fFrom = int32_t(from);
    animation->fTo = int32_t(to);
    animation->fBackwards = to < from;
    fAnimations.push_back(animation);
}

bool tScrollBox::mUpdateAnimation(double now, tScrollAnimation* animation)
{
    if (animation == nullptr)
        return true;
    tScrollAnimation& a = *animation;
    if (a.fTimesPending)
    {
        // Measured on the clock its later steps come with.
        a.fStartTime = now;
        a.fEndTime = a.fStartTime + a.fDuration;
        a.fTimesPending = false;
    }
    // A zero duration or a time past the end skips the interpolation and jumps straight to fTo.
    if (now <= a.fEndTime && a.fDuration != 0.0)
    {
        // A clock earlier than the start leaves the position alone and keeps the glide alive.
        if (now < a.fStartTime)
            return true;
        // Linear progress: from 100 to 140 over 2 seconds, 0.5 seconds in gives 0.25, so the
        // position is 110.
        const double progress = (now - a.fStartTime) / a.fDuration;
        mSetHorizScroll(long(a.fFrom) + long(progress * double(long(a.fTo) - long(a.fFrom))));
        return true;
    }
    // The final position is set exactly, so rounding during the steps cannot leave the glide
    // short.
    mSetHorizScroll(a.fTo);
    return false;
}

void tScrollBox::mUpdateMaxItemsToScroll()
{
    // Without a viewport or content, nothing fits and the count is 0.
    tUIControl* viewport = mGetContentContainer();
    tUIControl* content = mGetContent();
    if (viewport == nullptr || content == nullptr)
    {
        fItemsThatFit = 0;
        return;
    }
    const long width = viewport->mGetActualWidth(true);
    long sum = 0;
    uint32_t count = 0;
    // Counts items while the running width stays under the viewport's width. With width 300 and
    // items 100 wide, the sums 100 and 200 count, and 300 stops the loop, so 2 fit; an item that
    // ends exactly at the edge is not counted.
    for (auto it = content->mGetControlIterator(); it != content->mEndOfControlsIterator(); ++it)
    {
        sum += (*it)->mGetActualWidth(true);
        if (sum >= width)
            break;
        ++count;
    }
    fItemsThatFit = count;
}

void tScrollBox::mUnhookContent()
{
    // A content deleted meanwhile is no longer the content: nothing to take off.
    if (fHookedContent != nullptr && fHookedContent == mGetContent())
        fHookedContent->fSizeChangedEvent.mRemoveHandler<tScrollBox>(
            this, &tScrollBox::mOnContentSizeChanged);
    // Cleared even when the handler could not be removed, so a later mAddControl hooks the new
    // content.
    fHookedContent = nullptr;
}

bool tScrollBox::mAddControl(tUIControl* control, tUIScreen* screen)
{
    tUIControl* before = mGetContent();
    // Only a different, non-null control replaces the hooked content; adding the same control
    // again keeps its hook.
    if (control != nullptr && control != before)
        mUnhookContent();
    fChangingContent = true;
    // fChangingContent covers the base call, whose updates must not step a glide.
    const bool added = tScrollableContainerControl::mAddControl(control, screen);
    fChangingContent = false;
    // A tool tip is the container's own child, not its content.
    if (control != nullptr && control == mGetContent() && control != fHookedContent)
    {
        control->fSizeChangedEvent.mAddHandler<tScrollBox>(this,
                                                           &tScrollBox::mOnContentSizeChanged);
        fHookedContent = control;
        // Its first size may have come while the container took it in.
        mUpdateMaxItemsToScroll();
    }
    return added;
}

void tScrollBox::mSetContent(tUIControl* content)
{
    // The old content is unhooked before the base class lets go of it.
    if (content == nullptr)
        mUnhookContent();
    fChangingContent = true;
    tScrollableContainerControl::mSetContent(content);
    fChangingContent = false;
    // Recounts after removal, so fItemsThatFit no longer describes the old items.
    if (content == nullptr)
        mUpdateMaxItemsToScroll();
}

void tScrollBox::mOnContentSizeChanged(void*, tUINotifyEventArgs*)
{
    mUpdateMaxItemsToScroll();
}

void tScrollBox::mOnSizeChanged(tUINotifyEventArgs* args)
{
    // The base class resizes first, so the recount sees the new viewport width.
    tScrollableContainerControl::mOnSizeChanged(args);
    mUpdateMaxItemsToScroll();
}

void tScrollBox::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    long horizontal = 0;
    long vertical = 0;
    // Scroll maxima and content size are read once and shared by both axes.
    mGetScrollMax(horizontal, vertical);
    long width = 0;
    long height = 0;
    mGetContentSize(width, height);
    // The bars stay collapsed: only their ranges and enabled states change.
    auto axis = [this](tScrollBar* bar, eScrollBarVisibility mode, long range, long content,
                       long own, int32_t& last)
    {
        if (bar == nullptr)
            return;
        // With kScrollBarVisibilityNever only a visible bar with a non-zero max is reset; other
        // modes go through the container's mUpdateAxis, which records the range in last.
        if (mode != kScrollBarVisibilityNever)
            mUpdateAxis(bar, nullptr, nullptr, mode, range, content, own, last);
        else if (bar->mGetVisibility() == kVisibilityVisible && bar->mGetMax() != 0)
            bar->mSetMax(0); // a collapsed bar is left alone
    };
    axis(mGetHorizontalScrollBar(), mGetHorizontalScrollBarVisibility(), horizontal, width,
         mGetActualWidth(true), fLastHorizontalRange);
    axis(mGetVerticalScrollBar(), mGetVerticalScrollBarVisibility(), vertical, height,
         mGetActualHeight(true), fLastVerticalRange);
    // The container updates itself at time 0 when its content changes: no
    // frame of a glide, whose clock is the frames'.
    if (fAnimations.empty() || fChangingContent)
        return;
    // Glides play one at a time: the front one is stepped, and once it reports done it is freed
    // and popped, and the next one starts at its own first update.
    tScrollAnimation* front = fAnimations.front();
    if (!mUpdateAnimation(now, front))
    {
        delete front;
        fAnimations.pop_front();
    }
}
