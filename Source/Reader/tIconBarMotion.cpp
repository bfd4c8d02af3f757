// How the shelf moves: the icon stack scrolls under a drag, the wheel or the
// arrows, coasts on after a drag is released and bounces at the ends of its
// range, and the whole shelf slides down out of view and back.

#include "Application/tMouseEvent.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{

// Name of the Value property, built once on first use as a function-local static and shared by
// every write through the class table.
const tString& kValue()
{
    static const tString name("Value");
    return name;
}

// Steps of a coast that happen at once (no speed to move at) follow one
// another in a loop; this many at most, whatever the stopping factor.
constexpr int kMaxImmediateCoastSteps = 64;

// Turns a double into a long that fits an int32_t, so the int32_t cast in mSetValueDirectly cannot
// overflow: NaN (the only value unequal to itself) gives 0, and 3e10 gives 2147483647. Positive
// values are truncated toward zero.
long Whole(double value)
{
    if (!(value == value))
        return 0;
    return long(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                           double(std::numeric_limits<int32_t>::max())));
}

// Zero, negative and NaN give 0, which mMoveStack reads as no animation; values above the uint32_t
// range are capped at its maximum.
uint32_t Speed(double value)
{
    if (!(value > 0.0))
        return 0;
    return uint32_t(std::min(value, double(std::numeric_limits<uint32_t>::max())));
}

// True when the part is the control itself or one of its ancestors; a null on either side gives
// false.
bool Inside(const tUIControl* control, const tUIControl* part)
{
    return control != nullptr && part != nullptr &&
           (control == part || control->mIsDescendantOf(const_cast<tUIControl*>(part)));
}

} // namespace

// Value and the stack's position

long tIconBar::mAxisPosition(const tUIMouseEventArgs* args) const
{
    // A missing argument or event gives 0; otherwise the screen point is turned into the bar's
    // coordinates before the axis is picked.
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return 0;
    tUIPoint local;
    mScreenToClientPoint(tUIPoint(event->fX, event->fY), local);
    return mIsHorizontal() ? long(local.fX) : long(local.fY);
}

void tIconBar::mSetValueDirectly(long value)
{
    // The flag makes mOnValueChanged return early, so this write does not start mScrollContent and
    // move the stack a second time; it is cleared right after.
    fWritingValue = true;
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kValue(), int32_t(Whole(double(value))));
    fWritingValue = false;
}

void tIconBar::mOnValueChanged(tUIRangeEventArgs* args)
{
    if (fWritingValue)
        return;
    tRangedControl::mOnValueChanged(args);
    mScrollContent();
}

long tIconBar::mGetStackPosition() const
{
    return mIsHorizontal() ? fIconStack->mGetLeft() : fIconStack->mGetTop();
}

// Length of the stack beyond the visible icon area; a stack shorter than the area gives 0.
// Example: a stack 500 wide in an area 300 wide gives 200.
long tIconBar::mGetScrollMax()
{
    if (mIsHorizontal())
        return std::max<long>(0,
                              fIconStack->mGetActualWidth(true) - fIconArea->mGetActualWidth(true));
    return std::max<long>(0,
                          fIconStack->mGetActualHeight(true) - fIconArea->mGetActualHeight(true));
}

void tIconBar::mRefreshStaleRange()
{
    // The flag is cleared first, so no caller refreshes the range twice.
    fRangeStale = false;
    mSetMax(mGetScrollMax());
    mEnableArrowButtons();
}

void tIconBar::mUpdateValueGivenStackLocation(long pos)
{
    // fPreviousValue keeps the value before this update; coasting compares against it to pick its
    // direction. With a range of 0 the value is left as it is, which also avoids dividing by zero.
    fPreviousValue = fValue;
    const long range = mGetScrollMax();
    if (range == 0)
        return;
    // Maps the position's distance from the start onto Min..Max, and the +0.5 rounds it to the
    // nearest whole value. Example: pos -100, range 200, Max - Min 100 gives 50.5, stored as 50.
    mSetValueDirectly(
        Whole(std::fabs(double(pos)) * double(long(fMax) - long(fMin)) / double(range) +
              kIconBarValueModifier));
}

void tIconBar::mUpdateValueFromStackLocation()
{
    mUpdateValueGivenStackLocation(mGetStackPosition());
}

void tIconBar::mMoveStack(long pos, unsigned long speed, tAnimationCallback finished)
{
    // Only the axis coordinate changes; the other one keeps the stack's current value.
    const long left = mIsHorizontal() ? pos : fIconStack->mGetLeft();
    const long top = mIsHorizontal() ? fIconStack->mGetTop() : pos;
    // At speed 0, any glide under way is stopped before the stack is placed. The end step then
    // runs here with the stack as its control, and mGetParentIconBar climbs from the stack to this
    // bar.
    if (speed == 0)
    {
        // Nothing to animate: there at once, and the move's end follows.
        fIconStack->mStopMoving();
        fIconStack->mSetLocation(left, top, 0);
        if (finished != nullptr)
            finished(fIconStack, nullptr);
        return;
    }
    fIconStack->mSetLocation(left, top, Speed(double(speed)), finished, nullptr);
}

void tIconBar::mSetIconStackPosition(long pos, bool animate)
{
    if (fRangeStale)
        mRefreshStaleRange();
    const long range = mGetScrollMax();
    // The stack never leaves [-range, 0]. Example: with a range of 200, 30 becomes 0 and -250
    // becomes -200.
    pos = std::clamp<long>(pos, -range, 0);
    if (animate)
        mMoveStack(pos, fMaxScrollRate, &tIconBar::mOnFinishedScrolling);
    else if (mIsHorizontal())
        fIconStack->mSetLeft(pos);
    else
        fIconStack->mSetTop(pos);
    // Value follows the clamped target at once, even while the stack is still gliding, so the
    // arrows match where the stack will stop.
    mUpdateValueGivenStackLocation(pos);
    mEnableArrowButtons();
}

void tIconBar::mEnableArrowButtons()
{
    // The back arrow is off at the start. The forward arrow is off at Max, and also at the start
    // when there is nothing to scroll.
    if (fValue <= 0)
    {
        fBackArrowButton->mSetEnabled(false);
        fForwardArrowButton->mSetEnabled(mGetRange() != 0);
    }
    else if (fValue < fMax)
    {
        fBackArrowButton->mSetEnabled(true);
        fForwardArrowButton->mSetEnabled(true);
    }
    else
    {
        fBackArrowButton->mSetEnabled(true);
        fForwardArrowButton->mSetEnabled(false);
    }
}

void tIconBar::mScrollContent()
{
    // The state is set to moving before the move starts, so the end step of a speed-0 move, which
    // runs inside mAnimateScroll, leaves the state at shown.
    fShelfState = kShelfMoving;
    mAnimateScroll();
    mEnableArrowButtons();
}

void tIconBar::mAnimateScroll()
{
    // Value v places the stack at -v, with a value of 0 at the start.
    mMoveStack(-long(fValue), fMaxScrollRate, &tIconBar::mOnFinishedScrolling);
}

void tIconBar::mOnFinishedScrolling(tUIControl* control, void*)
{
    // The end step receives the stack, not the bar.
    if (tIconBar* bar = mGetParentIconBar(control))
        bar->fShelfState = kShelfShown;
}

void tIconBar::mResetMouseFields()
{
    fMouseButtonDown = false;
    fMouseDelta = 0;
    fMousePosition = 0;
}

// Arrows and the close button

void tIconBar::mForwardArrowClickHandler(void*, tUINotifyEventArgs* args)
{
    if (fRangeStale)
        mRefreshStaleRange();
    fPreviousValue = fValue;
    const long normal = mGetModifiedIconSize(true).fWidth;
    // The arrow steps by ScrollChange only while more than one normal icon width would remain past
    // the step; otherwise it jumps to Max. Example: Max 200, change 50, icon 20. From 100 it goes
    // to 150; from 160 it goes to 200. mSetValue leads to mScrollContent through mOnValueChanged.
    if (normal < long(fMax) - long(fValue) - long(fScrollChange))
        mSetValue(long(fValue) + fScrollChange);
    else
        mSetValue(fMax);
    mResetMouseFields();
    if (args != nullptr)
        args->mSetHandled(true);
}

void tIconBar::mBackArrowClickHandler(void*, tUINotifyEventArgs* args)
{
    if (fRangeStale)
        mRefreshStaleRange();
    fPreviousValue = fValue;
    const long normal = mGetModifiedIconSize(true).fWidth;
    // Mirror of the forward arrow. Example: from 100 with change 50 it goes to 50; from 40 it goes
    // to Min.
    if (normal < long(fValue) - long(fScrollChange) - long(fMin))
        mSetValue(long(fValue) - fScrollChange);
    else
        mSetValue(fMin);
    mResetMouseFields();
    if (args != nullptr)
        args->mSetHandled(true);
}

void tIconBar::mCloseButtonClickHandler(void*, tUINotifyEventArgs* args)
{
    // At speed 0 the hide's end step does not run, so the state is set to hidden here. mHideBar
    // acts only on a shown bar.
    mHideBar(0);
    fShelfState = kShelfHidden;
    mResetMouseFields();
    if (args != nullptr)
        args->mSetHandled(true);
}

// Button, drag and wheel

void tIconBar::mMouseLeftButtonDownHandler(void*, tUIMouseEventArgs* args)
{
    // The event is marked handled before any early return, so even an ignored press does not go
    // further.
    if (args != nullptr)
        args->mSetHandled(true);
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    // A press on an arrow leaves the drag state alone, and the arrow's click does the scrolling.
    tUIControl* under = tUIManager::mHitTest(event->fX, event->fY, true);
    if (Inside(under, fBackArrowButton) || Inside(under, fForwardArrowButton))
        return;
    fMouseButtonDown = true;
    fMouseDelta = 0;
    // The release coasts only if the stack was moved by hand after this press.
    fReleased = false;
    fMousePosition = mAxisPosition(args);
    // A press during a scroll or coast stops the stack where it is.
    if (fShelfState == kShelfMoving)
        mStopMouseAnimation();
}

void tIconBar::mMouseLeftButtonUpHandler(void*, tUIMouseEventArgs* args)
{
    if (args != nullptr)
        args->mSetHandled(true);
    // Coasting starts only after a drag or wheel move, and not while another move runs.
    if (fReleased && fShelfState != kShelfMoving)
        mAnimateMouseRelease();
    mResetMouseFields();
}

void tIconBar::mOnMouseDrag(tUIMouseEventArgs* args)
{
    if (args == nullptr)
        return;
    // The move that makes the drag is handled by the time it gets here; the
    // drag's handlers still run on it.
    args->mSetHandled(false);
    fMouseDragEvent.mInvoke(this, args);
    args->mSetHandled(true);
}

void tIconBar::mMouseDragHandler(void*, tUIMouseEventArgs* args)
{
    if (args != nullptr)
        args->mSetHandled(true);
    if (!fMouseButtonDown)
        return;
    // The stack has moved by hand, so the button-up will coast.
    fReleased = true;
    fPreviousValue = fValue;
    mScrollWithMouseMovement(mAxisPosition(args));
}

void tIconBar::mScrollWithMouseMovement(long position)
{
    // The delta is measured from fMousePosition, which the press records, and is added to the
    // stack's current position; mSetIconStackPosition clamps the sum to the range.
    fMouseDelta = position - fMousePosition;
    mSetIconStackPosition(mGetStackPosition() + fMouseDelta, false);
}

void tIconBar::mMouseWheelHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    args->mSetHandled(true);
    long delta = 0;
    // A horizontal bar reacts only to the horizontal wheel and a vertical bar to the vertical one.
    // Any other wheel event is marked handled and ignored.
    if (mIsHorizontal() && event->fType == kMouseHorizontalWheel)
        // The engine's horizontal delta is negative for a scroll to the
        // right, which brings the later icons in: the stack follows its sign.
        delta = event->fWheelX;
    else if (!mIsHorizontal())
        delta = event->fWheelY;
    else
        return;
    fReleased = true;
    fPreviousValue = fValue;
    // Passing fMousePosition + delta makes fMouseDelta exactly the wheel's delta.
    mScrollWithMouseMovement(fMousePosition + delta);
}

// Coasting

void tIconBar::mResetReleaseDistanceToGo()
{
    // A coast starts with MaxStoppingDistance to cover, and the bounce direction is not chosen
    // yet.
    fReleaseDistanceToGo = long(fMaxStoppingDistance);
    fOscillatingDir = 0;
    const bool stale = fRangeStale;
    // The stale flag is cleared and Max is written directly; the old flag is kept so the arrows
    // are updated only when the range was stale.
    fRangeStale = false;
    mSetMax(mGetScrollMax());
    mUpdateValueFromStackLocation();
    const long normal = mGetModifiedIconSize(true).fWidth;
    // A value within one normal icon width of an end snaps to that end. Example: icon 20, Max 200,
    // Value 185 gives 200. Only Value changes here, not the stack.
    if (std::labs(long(fValue) - long(fMin)) <= normal)
        mSetValueDirectly(fMin);
    else if (std::labs(long(fMax) - long(fValue)) <= normal)
        mSetValueDirectly(fMax);
    // The arrows have not yet followed this range.
    if (stale)
        mEnableArrowButtons();
}

void tIconBar::mStopMouseAnimation()
{
    fIconStack->mStopMoving();
    // A hidden shelf stays hidden; any other state becomes shown.
    if (fShelfState != kShelfHidden)
        fShelfState = kShelfShown;
    fReleased = false;
    mResetReleaseDistanceToGo();
    mEnableArrowButtons();
}

void tIconBar::mFinishCoasting()
{
    fShelfState = kShelfShown;
    fReleased = false;
    mResetReleaseDistanceToGo();
    mEnableArrowButtons();
}

void tIconBar::mAnimateMouseRelease()
{
    if (fRangeStale)
        mRefreshStaleRange();
    fShelfState = kShelfMoving;
    // Each pass is one coast step. An animated step returns, and mOnFinishedDragging calls back in
    // when it ends; a step that happens at once loops here instead.
    for (int step = 0;; ++step)
    {
        const uint32_t distance = fMaxStoppingDistance;
        const long toGo = fReleaseDistanceToGo;
        const uint32_t speed =
            distance == 0 ? 0 : Speed(double(toGo) / double(distance) * double(fMaxScrollRate));
        // A factor of 0 or less counts as 1, so the whole remaining distance goes in one step.
        const double factor =
            fStoppingDistanceFactor > 0.0f ? double(fStoppingDistanceFactor) : 1.0;
        // Each step covers the distance left divided by the factor, so steps shrink. Example:
        // factor 2 and 100 to go gives steps of 50, 25, 12 and so on.
        const long stepLength = Whole(double(toGo) / factor);
        fReleaseDistanceToGo = toGo - stepLength;
        // A step that goes nowhere would repeat for ever.
        if (stepLength <= 0)
            break;

        const long range = mGetScrollMax();
        const long pos = mGetStackPosition();
        long target = 0;
        bool bounce = true;
        long boundary = 0;
        // At Min or Max the step becomes a bounce against that end.
        if (fValue == fMin)
            boundary = 0;
        else if (fValue == fMax)
            boundary = -range;
        else
        {
            // A rising Value moves the stack further negative. Example: pos -100, step 30 gives
            // -130 when rising and -70 when falling.
            target = fValue > fPreviousValue ? -(std::labs(pos) + stepLength)
                                             : stepLength - std::labs(pos);
            // A target past either end turns into a bounce at that end.
            if (target >= 0)
                boundary = 0;
            else if (target <= -range)
                boundary = -range;
            else
                bounce = false;
        }
        if (bounce)
        {
            // Only a horizontal bar bounces; a vertical one at an end is done.
            if (!mIsHorizontal())
                break;
            mAnimateBoundaryBounce(boundary, speed, stepLength);
        }
        else
        {
            // An animated step ends in mOnFinishedDragging, which continues the coast. At speed 0
            // the stack is placed with no end step, because this loop carries on.
            if (speed != 0)
                fIconStack->mSetLocation(target, fIconStack->mGetTop(), speed,
                                         &tIconBar::mOnFinishedDragging, nullptr);
            else
                mMoveStack(target, 0, nullptr);
            // Value takes the target at once.
            mUpdateValueGivenStackLocation(target);
        }
        if (speed != 0)
            return;
        // The step happened at once; its end follows here.
        if (fReleaseDistanceToGo < kDefaultStopCoastingThreshold ||
            step + 1 >= kMaxImmediateCoastSteps)
            break;
    }
    mFinishCoasting();
}

void tIconBar::mAnimateBoundaryBounce(long boundary, unsigned long speed, long step)
{
    if (!mIsHorizontal())
        return;
    if (fOscillatingDir == 0)
        fOscillatingDir = boundary != 0 ? 1 : -1;
    const long direction = fOscillatingDir;
    fOscillatingDir = -fOscillatingDir;
    // The stack lands a quarter step from the boundary, on alternating sides. Example: boundary
    // -200, step 40 gives -190 for direction 1 and -210 for -1.
    const long x =
        direction == 1 ? step / 4 - std::labs(boundary) : step / -4 - std::labs(boundary);
    if (speed == 0)
        mMoveStack(x, 0, nullptr);
    else
        fIconStack->mSetLocation(x, fIconStack->mGetTop(), Speed(double(speed)),
                                 &tIconBar::mOnFinishedDragging, nullptr);
}

void tIconBar::mOnFinishedDragging(tUIControl* control, void*)
{
    tIconBar* bar = mGetParentIconBar(control);
    if (bar == nullptr)
        return;
    // Coasting continues while at least the threshold is left to go.
    if (bar->fReleaseDistanceToGo >= kDefaultStopCoastingThreshold)
        bar->mAnimateMouseRelease();
    else
        bar->mFinishCoasting();
}

// Hiding and showing

void tIconBar::mHideBar(unsigned long speed)
{
    // Clipping is enabled before the state check, so it applies in every state.
    mSetClippingEnabled(true);
    if (fShelfState != kShelfShown)
        return;
    // At speed 0 the bar is there at once and the end step does not run: the
    // close button marks the bar hidden itself.
    if (mIsHorizontal())
        mSetLocation(fLeft, long(fTop) + mGetActualHeight(true), Speed(double(speed)),
                     &tIconBar::mOnFinishedHiding, nullptr);
    // The popup collapses right away instead of waiting for the slide to end.
    mSetPopupVisibility(kVisibilityCollapsed);
    fShelfState = kShelfMoving;
    mInvalidateRendering();
    mInvalidateLayout(false);
}

void tIconBar::mOnFinishedHiding(tUIControl* control, void*)
{
    tIconBar* bar = mGetParentIconBar(control);
    if (bar == nullptr)
        return;
    // At the end of a hide the bar, its popup and the label collapse, and a hovered icon that is
    // not selected goes back to its normal size.
    bar->mSetVisibility(kVisibilityCollapsed);
    bar->mSetPopupVisibility(kVisibilityCollapsed);
    bar->mSetIconLabelVisibility(kVisibilityCollapsed);
    bar->fShelfState = kShelfHidden;
    bar->mResetMouseFields();
    if (bar->fHoveredIcon != nullptr && !bar->mIsSelectedIcon(bar->fHoveredIcon))
        mSizeIcon(bar->fHoveredIcon, bar->mGetModifiedIconSize(true));
}

void tIconBar::mShowBar(unsigned long speed)
{
    mInvalidateRendering();
    // A shown bar is only redrawn.
    if (fShelfState == kShelfShown)
        return;
    mSetClippingEnabled(true);
    mSetVisibility(kVisibilityVisible);
    mSetPopupVisibility(kVisibilityCollapsed);
    // Kept before the state changes: a hidden bar starts one bar height below its shown top, while
    // a bar caught moving glides from where it is.
    const bool hidden = fShelfState == kShelfHidden;
    fShelfState = kShelfMoving;
    if (!mIsHorizontal() || speed == 0)
    {
        // A move that cannot run ends at once.
        if (mIsHorizontal())
            mSetLocation(fLeft, fShownTop, 0);
        // The bar itself is passed as the control, and mGetParentIconBar returns a bar as it is.
        mOnFinishedShowing(this, nullptr);
        return;
    }
    if (hidden)
        mSetLocation(fLeft, fShownTop + mGetActualHeight(true), 0);
    mSetLocation(fLeft, fShownTop, Speed(double(speed)), &tIconBar::mOnFinishedShowing, nullptr);
}

void tIconBar::mOnFinishedShowing(tUIControl* control, void*)
{
    tIconBar* bar = mGetParentIconBar(control);
    if (bar == nullptr)
        return;
    bar->mSetVisibility(kVisibilityVisible);
    bar->mSetPopupVisibility(kVisibilityVisible);
    // Clipping is turned off only when the show has ended.
    bar->mSetClippingEnabled(false);
    bar->fShelfState = kShelfShown;
    bar->mResetMouseFields();
}

void tIconBar::mMarkHidden()
{
    // Only the state and the mouse fields change; the bar's place and visibility stay as they are.
    fShelfState = kShelfHidden;
    mResetMouseFields();
}

void tIconBar::mSetShownTop(long top)
{
    fShownTop = top;
}

void tIconBar::mSetMaxScrollRate(unsigned long rate)
{
    fMaxScrollRate = rate;
}
