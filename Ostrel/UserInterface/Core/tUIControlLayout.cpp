// Measure and arrange: desired sizes by auto-size mode, the size caches,
// alignment, the client area, the actual rect and screen offsets; and layout
// invalidation with how it spreads.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUILayoutMath.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>

// Arranging

void tUIControl::mArrange(const tUIRect& area)
{
    // A control asked to arrange itself from inside its own arrangement (an
    // accessor with update on the way) is already being done.
    if (!mIsLayoutInvalid() || fArranging)
        return;
    // The flag stays raised until the very end, across the override and both change notifications,
    // so any nested request to arrange this control returns at once.
    fArranging = true;
    tUIRect result;
    // The override fills result; position and size are then compared separately, so each change
    // notification fires only when its own part changed.
    mArrangeOverride(area, result);
    if (result.fLeft != fActualRect.fLeft || result.fTop != fActualRect.fTop)
    {
        fActualRect.fLeft = result.fLeft;
        fActualRect.fTop = result.fTop;
        mPositionChanged();
    }
    if (result.fWidth != fActualRect.fWidth || result.fHeight != fActualRect.fHeight)
    {
        fActualRect.fWidth = result.fWidth;
        fActualRect.fHeight = result.fHeight;
        // mSizeChanged runs while the layout flag is still set, so its call to invalidate this
        // control returns at once; clearing the flag first would leave the control invalid again
        // right after arranging. The parent is still invalidated by it.
        mSizeChanged();
    }
    fInvalidationFlags &= ~kLayoutInvalid;
    fArranging = false;
    // At least this child is now valid, so the parent can no longer claim that all its children
    // are invalid.
    if (tUIControl* parent = mGetParent())
        parent->fAllChildrenLayoutInvalid = false;
}

void tUIControl::mArrangeOverride(const tUIRect& area, tUIRect& result)
{
    result.fLeft = area.fLeft;
    result.fTop = area.fTop;
    // Width and height come from the desired sizes within the offered area, before any alignment
    // is applied.
    result.mSetSize(mGetDesiredWidth(area.fWidth, area.fHeight),
                    mGetDesiredHeight(area.fWidth, area.fHeight));
    // Children are placed relative to this control: its own position may follow.
    mArrangeChildren(result);
    // Alignment overwrites left and top for the three known alignments on each axis; any other
    // value keeps the area's origin on that axis.
    long left = result.fLeft;
    long top = result.fTop;
    mAlignControlInArea(this, area, result.fWidth, result.fHeight, left, top);
    result.fLeft = int32_t(left);
    result.fTop = int32_t(top);
}

void tUIControl::mArrangeChildren(tUIRect& rect)
{
    tUIRect client;
    // The client area is taken from a rect at (0, 0), so children are laid out in this control's
    // own coordinates. Collapsed children are not arranged; hidden ones still are.
    mGetClientArea(tUIRect(0, 0, rect.fWidth, rect.fHeight), client);
    for (std::size_t i = 0; i < fControls.size(); ++i)
        if (fControls[i]->fVisibility != kVisibilityCollapsed)
            fControls[i]->mArrange(client);
}

// Desired sizes, one axis at a time: horizontal with the width fields, else
// with the height fields.

int64_t tUIControl::mLimitOnAxis(bool horizontal, int64_t value) const
{
    // Clamps value into the axis's [min, max] range. Example: min 50, max 30 and value 10 give 50
    // after the first step, then 30.
    const int64_t least = qLayoutSigned(horizontal ? fWidthMin : fHeightMin);
    const int64_t most = qLayoutSigned(horizontal ? fWidthMax : fHeightMax);
    int64_t size = std::max<int64_t>(least, qLayoutClamp(value));
    if (most < size)
        size = most; // a maximum below the minimum wins
    return size;
}

long tUIControl::mGetDesiredOnAxis(bool horizontal, long availWidth, long availHeight)
{
    const eAutoSizeMode mode = horizontal ? fWidthAutoSizeMode : fHeightAutoSizeMode;
    const eAutoSizeMode other = horizontal ? fHeightAutoSizeMode : fWidthAutoSizeMode;
    const tFraction& scale = horizontal ? fWidthScale : fHeightScale;
    int64_t value = 0;
    // Each mode yields an unlimited value scaled by the axis's fraction, and the min and max are
    // applied once at the end; a mode outside these cases yields 0.
    switch (mode)
    {
    case kAutoSizeModeNone:
        value = qLayoutScale(qLayoutSigned(horizontal ? fWidth : fHeight), scale);
        break;
    case kAutoSizeModeFitContent:
        value = qLayoutScale(horizontal ? mGetContentWidth() : mGetContentHeight(), scale);
        break;
    case kAutoSizeModeFitChildren:
        value = qLayoutScale(
            horizontal ? mGetWidthContainingChildren() : mGetHeightContainingChildren(), scale);
        break;
    // Example: 200 available, a scale of 1 and margins of 10 and 10 give 180 before the limits.
    case kAutoSizeModeFillParent:
        value = qLayoutScale(horizontal ? availWidth : availHeight, scale) -
                qLayoutSigned(horizontal ? fMargin.fLeft : fMargin.fTop) -
                qLayoutSigned(horizontal ? fMargin.fRight : fMargin.fBottom);
        break;
    case kAutoSizeModeUniform:
        // Uniform takes the other axis's desired size. When both axes are uniform that would
        // recurse forever, so the value stays 0 and only the minimum applies.
        if (other != kAutoSizeModeUniform)
            value = qLayoutScale(horizontal ? mGetDesiredHeight(availWidth, availHeight)
                                            : mGetDesiredWidth(availWidth, availHeight),
                                 scale);
        break;
    // Scale mode writes the scaled size into fWidth or fHeight while the layout is invalid, as the
    // methods further down show.
    case kAutoSizeModeScale:
        value = qLayoutScale(
            horizontal ? mScaleContentWidthToScreen() : mScaleContentHeightToScreen(), scale);
        break;
    }
    return long(mLimitOnAxis(horizontal, value));
}

long tUIControl::mGetDesiredWidth(long availWidth, long availHeight)
{
    return mGetDesiredOnAxis(true, availWidth, availHeight);
}

long tUIControl::mGetDesiredHeight(long availWidth, long availHeight)
{
    return mGetDesiredOnAxis(false, availWidth, availHeight);
}

long tUIControl::mGetDesiredOnAxisAsChild(bool horizontal, long availWidth, long availHeight,
                                          eAutoSizeMode parentMode)
{
    const eAutoSizeMode mode = horizontal ? fWidthAutoSizeMode : fHeightAutoSizeMode;
    // Filling a parent that fits its children would be circular: the control
    // measures what it holds instead.
    if (parentMode == kAutoSizeModeFitChildren && mode == kAutoSizeModeFillParent)
    {
        // With no children, the content size, taken from the background bitmap, is measured;
        // otherwise the extent of the children is.
        const long held =
            fControls.empty()
                ? (horizontal ? mGetContentWidth() : mGetContentHeight())
                : (horizontal ? mGetWidthContainingChildren() : mGetHeightContainingChildren());
        return long(
            mLimitOnAxis(horizontal, qLayoutScale(held, horizontal ? fWidthScale : fHeightScale)));
    }
    // Every other case measures as usual, and the limits are applied once more to the measured
    // value.
    return long(mLimitOnAxis(horizontal, mGetDesiredOnAxis(horizontal, availWidth, availHeight)));
}

long tUIControl::mGetDesiredWidthAsChild(long availWidth, long availHeight,
                                         eAutoSizeMode parentMode)
{
    return mGetDesiredOnAxisAsChild(true, availWidth, availHeight, parentMode);
}

long tUIControl::mGetDesiredHeightAsChild(long availWidth, long availHeight,
                                          eAutoSizeMode parentMode)
{
    return mGetDesiredOnAxisAsChild(false, availWidth, availHeight, parentMode);
}

// The two measures and their caches

void tUIControl::mGetSizeContainingChildren(long& width, long& height)
{
    // The extent is the farthest right and bottom edge among the children: desired size plus both
    // margins plus the child's fLeft or fTop. Collapsed and topmost children do not count.
    // Example: a child 40 wide with margins 5 and 5 and fLeft 10 gives 60; padding 2 and 2 and
    // border 1 and 1 then make the width 66.
    int64_t w = 0;
    int64_t h = 0;
    for (std::size_t i = 0; i < fControls.size(); ++i)
    {
        tUIControl* child = fControls[i];
        if (child->fVisibility == kVisibilityCollapsed || child->fTopMost)
            continue;
        // Each child is offered the running maximum, its own width included
        // when its height is asked.
        const int64_t cw =
            int64_t(child->mGetDesiredWidthAsChild(long(w), long(h), fWidthAutoSizeMode)) +
            qLayoutSigned(child->fMargin.fLeft) + qLayoutSigned(child->fMargin.fRight) +
            child->fLeft;
        w = std::max(w, int64_t(qLayoutClamp(cw)));
        const int64_t ch =
            int64_t(child->mGetDesiredHeightAsChild(long(w), long(h), fHeightAutoSizeMode)) +
            qLayoutSigned(child->fMargin.fTop) + qLayoutSigned(child->fMargin.fBottom) +
            child->fTop;
        h = std::max(h, int64_t(qLayoutClamp(ch)));
    }
    width = qLayoutClamp(w + qLayoutSigned(fPadding.fLeft) + qLayoutSigned(fPadding.fRight) +
                         qLayoutSigned(fBorderThickness.fLeft) +
                         qLayoutSigned(fBorderThickness.fRight));
    height = qLayoutClamp(h + qLayoutSigned(fPadding.fTop) + qLayoutSigned(fPadding.fBottom) +
                          qLayoutSigned(fBorderThickness.fTop) +
                          qLayoutSigned(fBorderThickness.fBottom));
}

void tUIControl::mGetContentSize(long& width, long& height)
{
    // Only a background bitmap counts as content; without one, width and height keep whatever
    // values were passed in.
    if (tUIBitmapData* background = mGetBackground())
    {
        width = qLayoutClamp(int64_t(background->mGetWidth()));
        height = qLayoutClamp(int64_t(background->mGetHeight()));
    }
}

// The cached forms hand the last measure in as the starting values: a control
// that never had anything to measure measures 0 x 0, one whose bitmap went
// away keeps that bitmap's size.
long tUIControl::mGetWidthContainingChildren()
{
    // The two measures are cached together until fChildrenSizeValid is cleared, which a child's
    // size change or layout invalidation does.
    if (!fChildrenSizeValid)
    {
        long width = fChildrenWidth;
        long height = fChildrenHeight;
        mGetSizeContainingChildren(width, height);
        fChildrenWidth = qLayoutClamp(width);
        fChildrenHeight = qLayoutClamp(height);
        fChildrenSizeValid = true;
    }
    return fChildrenWidth;
}

long tUIControl::mGetHeightContainingChildren()
{
    // Refreshes both cached measures through the width getter, then returns the height.
    mGetWidthContainingChildren();
    return fChildrenHeight;
}

long tUIControl::mGetContentWidth()
{
    if (!fContentSizeValid)
    {
        long width = fContentWidth;
        long height = fContentHeight;
        mGetContentSize(width, height);
        fContentWidth = qLayoutClamp(width);
        fContentHeight = qLayoutClamp(height);
        fContentSizeValid = true;
    }
    return fContentWidth;
}

long tUIControl::mGetContentHeight()
{
    mGetContentWidth();
    return fContentHeight;
}

// Alignment and the client area

void tUIControl::mAlignControlInArea(tUIControl* control, const tUIRect& area, long width,
                                     long height, long& left, long& top)
{
    // A null control leaves left and top unchanged, and an alignment outside the known cases
    // leaves that axis unchanged too.
    if (!control)
        return;
    const tUIThickness& margin = control->fMargin;
    switch (control->fHorizontalAlignment)
    {
    case kHorzAlignmentLeft:
        // Left alignment is the only horizontal case that adds the control's own fLeft.
        left = qLayoutClamp(int64_t(area.fLeft) + qLayoutSigned(margin.fLeft) + control->fLeft +
                            control->fHorzAlignmentOffset);
        break;
    case kHorzAlignmentCenter:
        // Example: an area at 0 that is 200 wide, a control 50 wide, a left margin of 10 and no
        // offset give 10 + 75 = 85. The right margin is not used here.
        left = qLayoutClamp(int64_t(area.fLeft) + qLayoutSigned(margin.fLeft) +
                            (int64_t(area.fWidth) - width) / 2 + control->fHorzAlignmentOffset);
        break;
    case kHorzAlignmentRight:
        // Right alignment subtracts the offset, so a positive offset moves the control in from the
        // right edge.
        left = qLayoutClamp(int64_t(area.fLeft) + area.fWidth - width -
                            qLayoutSigned(margin.fRight) - control->fHorzAlignmentOffset);
        break;
    }
    switch (control->fVerticalAlignment)
    {
    case kVertAlignmentTop:
        // The vertical cases mirror the horizontal ones, with fTop added only for top alignment.
        top = qLayoutClamp(int64_t(area.fTop) + qLayoutSigned(margin.fTop) + control->fTop +
                           control->fVertAlignmentOffset);
        break;
    case kVertAlignmentMiddle:
        top = qLayoutClamp(int64_t(area.fTop) + qLayoutSigned(margin.fTop) +
                           (int64_t(area.fHeight) - height) / 2 + control->fVertAlignmentOffset);
        break;
    case kVertAlignmentBottom:
        top = qLayoutClamp(int64_t(area.fTop) + area.fHeight - height -
                           qLayoutSigned(margin.fBottom) - control->fVertAlignmentOffset);
        break;
    }
}

void tUIControl::mGetClientArea(const tUIRect& rect, tUIRect& out) const
{
    const tUIThickness& border = fBorderThickness;
    const tUIThickness& padding = fPadding;
    // The origin moves in by the left border plus the left padding. Example: width 100, borders 2
    // and 2 and padding 3 and 3 give left + 5 and width 90; sides adding up to 120 give width 0.
    const int64_t left =
        int64_t(rect.fLeft) + qLayoutSigned(border.fLeft) + qLayoutSigned(padding.fLeft);
    const int64_t top =
        int64_t(rect.fTop) + qLayoutSigned(border.fTop) + qLayoutSigned(padding.fTop);
    // The sides taken off are compared unsigned: whatever they add up to, a
    // sum beyond the rect leaves nothing.
    const uint64_t across = uint64_t(border.fLeft) + border.fRight + padding.fLeft + padding.fRight;
    const uint64_t down = uint64_t(border.fTop) + border.fBottom + padding.fTop + padding.fBottom;
    const uint64_t width = uint32_t(rect.fWidth);
    const uint64_t height = uint32_t(rect.fHeight);
    out.mSet(qLayoutClamp(left), qLayoutClamp(top), across > width ? 0 : long(width - across),
             down > height ? 0 : long(height - down));
}

// The actual rect

tUISize tUIControl::mGetActualSize(bool update) const
{
    // With update true and the layout invalid, the manager lays the tree out first; the const_cast
    // is there because the manager takes a non-const pointer. With update false the size may be
    // stale.
    if (update && mIsLayoutInvalid())
        tUIManager::mUpdateLayout(const_cast<tUIControl*>(this));
    return tUISize(fActualRect.fWidth, fActualRect.fHeight);
}

long tUIControl::mGetActualWidth(bool update) const
{
    return mGetActualSize(update).fWidth;
}

long tUIControl::mGetActualHeight(bool update) const
{
    return mGetActualSize(update).fHeight;
}

tUIPoint tUIControl::mGetActualPosition(bool update) const
{
    // The position follows the same update rule as the size.
    if (update && mIsLayoutInvalid())
        tUIManager::mUpdateLayout(const_cast<tUIControl*>(this));
    return tUIPoint(fActualRect.fLeft, fActualRect.fTop);
}

long tUIControl::mGetActualLeft(bool update) const
{
    return mGetActualPosition(update).fX;
}

long tUIControl::mGetActualTop(bool update) const
{
    return mGetActualPosition(update).fY;
}

void tUIControl::mMoveActualRectTo(long left, long top)
{
    // Compares the values before clamping and stores the clamped ones; mPositionChanged then
    // forgets the cached offsets of this subtree, and the size is left alone.
    if (left == fActualRect.fLeft && top == fActualRect.fTop)
        return;
    fActualRect.fLeft = qLayoutClamp(left);
    fActualRect.fTop = qLayoutClamp(top);
    mPositionChanged();
}

void tUIControl::mGetControlRect(tUIRect& out) const
{
    // The rect is in the control's own coordinates: origin (0, 0) and the current actual size.
    const tUISize size = mGetActualSize(true);
    out = tUIRect(0, 0, size.fWidth, size.fHeight);
}

// Screen offsets and conversions

tUIPoint tUIControl::mGetOffsetFromRoot() const
{
    // Only fX is checked for the mark. The offset is the sum of actual positions up the parent
    // chain, with the parents computed first by the recursion. Example: root at (0, 0), panel at
    // (10, 20) and button at (5, 5) give (15, 25) for the button.
    if (fOffsetFromRoot.fX == kOffsetNotComputed)
    {
        int64_t x = mGetActualLeft(true);
        int64_t y = mGetActualTop(true);
        if (const tUIControl* parent = mGetParent())
        {
            const tUIPoint above = parent->mGetOffsetFromRoot();
            x += above.fX;
            y += above.fY;
        }
        auto* self = const_cast<tUIControl*>(this);
        self->fOffsetFromRoot = tUIPoint(qLayoutClamp(x), qLayoutClamp(y));
        // The parent's offset is computed already, so no ancestor holds the mark.
        self->fSubtreeOffsetsForgotten = false;
    }
    return fOffsetFromRoot;
}

void tUIControl::mGetOffsetFromRoot(long& x, long& y) const
{
    // x and y are both input and output: the root offset is added to what they already hold.
    const tUIPoint offset = mGetOffsetFromRoot();
    x = qLayoutClamp(int64_t(x) + offset.fX);
    y = qLayoutClamp(int64_t(y) + offset.fY);
}

void tUIControl::mGetControlScreenRect(tUIRect& out) const
{
    tUIRect rect;
    mGetControlRect(rect);
    // The rect starts at this control's origin, so the screen rect is the root offset plus the
    // actual size.
    mClientToScreenRect(rect, out);
}

void tUIControl::mScreenToClientRect(const tUIRect& screen, tUIRect& client) const
{
    // Only the position shifts; width and height pass through unchanged in each of these
    // conversions.
    const tUIPoint offset = mGetOffsetFromRoot();
    client = tUIRect(qLayoutClamp(int64_t(screen.fLeft) - offset.fX),
                     qLayoutClamp(int64_t(screen.fTop) - offset.fY), screen.fWidth, screen.fHeight);
}

void tUIControl::mScreenToClientPoint(const tUIPoint& screen, tUIPoint& client) const
{
    const tUIPoint offset = mGetOffsetFromRoot();
    client = tUIPoint(qLayoutClamp(int64_t(screen.fX) - offset.fX),
                      qLayoutClamp(int64_t(screen.fY) - offset.fY));
}

void tUIControl::mClientToScreenRect(const tUIRect& client, tUIRect& screen) const
{
    const tUIPoint offset = mGetOffsetFromRoot();
    screen = tUIRect(qLayoutClamp(int64_t(client.fLeft) + offset.fX),
                     qLayoutClamp(int64_t(client.fTop) + offset.fY), client.fWidth, client.fHeight);
}

void tUIControl::mClientToScreenPoint(const tUIPoint& client, tUIPoint& screen) const
{
    const tUIPoint offset = mGetOffsetFromRoot();
    screen = tUIPoint(qLayoutClamp(int64_t(client.fX) + offset.fX),
                      qLayoutClamp(int64_t(client.fY) + offset.fY));
}

// Scales

long tUIControl::mScaleWidth(long value) const
{
    // Scales a value by the axis fraction, without applying any limits.
    return long(qLayoutScale(value, fWidthScale));
}

long tUIControl::mScaleHeight(long value) const
{
    return long(qLayoutScale(value, fHeightScale));
}

namespace
{

// Content in design pixels, through a float as it is measured, times the
// window's scale factor.
int32_t ScaleToScreen(long content, const tFraction& factor)
{
    // A zero denominator counts as a ratio of 1. Example: content 100 with a factor of 3/2 gives
    // 150. The step through float rounds very large contents before they are scaled.
    const double ratio = factor.mGetDenominator() == 0
                             ? 1.0
                             : double(factor.mGetNumerator()) / double(factor.mGetDenominator());
    return qLayoutClamp(qLayoutTruncate(double(float(content)) * ratio));
}

} // namespace

// Written into the size mirror while the layout is being done, without
// setting the property.
long tUIControl::mScaleContentWidthToScreen()
{
    // With a valid layout the stored width is returned unchanged. Otherwise fWidth is overwritten
    // and mSizeChanged runs; its own invalidation of this control returns early because the layout
    // is already invalid, while the parent is still invalidated and the event is still raised.
    if (!mIsLayoutInvalid())
        return long(qLayoutSigned(fWidth));
    fWidth = uint32_t(ScaleToScreen(mGetContentWidth(), tUIManager::mGetScreenWidthScaleFactor()));
    mSizeChanged();
    return long(qLayoutSigned(fWidth));
}

long tUIControl::mScaleContentHeightToScreen()
{
    if (!mIsLayoutInvalid())
        return long(qLayoutSigned(fHeight));
    fHeight =
        uint32_t(ScaleToScreen(mGetContentHeight(), tUIManager::mGetScreenHeightScaleFactor()));
    mSizeChanged();
    return long(qLayoutSigned(fHeight));
}

// Invalidation

void tUIControl::mInvalidateLayout(bool fromParent)
{
    // Returning when the layout is already invalid ends the back-and-forth between parent and
    // child invalidation, and keeps repeated calls cheap.
    if (mIsLayoutInvalid())
        return;
    fInvalidationFlags |= kLayoutInvalid;
    fAllChildrenLayoutInvalid = false; // known only from a walk while invalid
    // The cached root offset is dropped for this control only.
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    // fromParent is true when a parent is doing the walk, so the child does not call back into it.
    if (!fromParent && mGetParent())
        mGetParent()->mChildLayoutInvalidated(this);

    // Children placed from this control's size follow it; under a parent whose
    // children depend on each other, all of them do.
    const bool siblings = mChildLayoutDependsOnSiblings();
    // Only children whose placement depends on this control are invalidated. In sibling mode the
    // first such child sets off all the others: the later ones at once, the earlier ones if still
    // valid, and the walk stops there.
    for (std::size_t i = 0; i < fControls.size(); ++i)
    {
        tUIControl* child = fControls[i];
        if (!child->mLayoutDependsOnParent())
            continue;
        child->mInvalidateLayout(true);
        if (!siblings)
            continue;
        for (std::size_t j = i + 1; j < fControls.size(); ++j)
            fControls[j]->mInvalidateLayout(true);
        for (std::size_t j = 0; j < i; ++j)
            if (!fControls[j]->mIsLayoutInvalid())
                fControls[j]->mInvalidateLayout(true);
        fAllChildrenLayoutInvalid = true;
        break;
    }
    // The manager is told last, once the flags and the children are already set.
    tUIManager::mInvalidateLayout(this);
}

void tUIControl::mChildLayoutInvalidated(tUIControl* child)
{
    // A parent sized by its children drops its cached extent and invalidates itself, which in turn
    // notifies its own parent, so the change climbs as far as the fit-children parents reach.
    if (mLayoutDependsOnChildren())
    {
        fChildrenSizeValid = false;
        if (!mIsLayoutInvalid())
            mInvalidateLayout(false);
    }
    // Once every child is invalid, walking them again would change nothing;
    // that is known while this control waits for its own arrangement.
    if (mChildLayoutDependsOnSiblings() && !(fAllChildrenLayoutInvalid && mIsLayoutInvalid()))
    {
        for (std::size_t i = 0; i < fControls.size(); ++i)
            if (fControls[i] != child)
                fControls[i]->mInvalidateLayout(true);
        // The flag is set only when this control is invalid and the triggering child is invalid
        // too, or when there is no child or it is not a child of this control.
        fAllChildrenLayoutInvalid =
            mIsLayoutInvalid() &&
            (child == nullptr || child->mIsLayoutInvalid() || !mIsParentOf(child));
    }
}

void tUIControl::mInvalidateEntireControlTree()
{
    // This control is invalidated first, which notifies its parent; each child then does the same
    // for its own subtree. The recursion does not depend on the early return, so it continues even
    // into children already marked invalid.
    mInvalidateLayout(false);
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mInvalidateEntireControlTree();
}

bool tUIControl::mLayoutDependsOnChildren() const
{
    // True when either axis fits its children.
    return fWidthAutoSizeMode == kAutoSizeModeFitChildren ||
           fHeightAutoSizeMode == kAutoSizeModeFitChildren;
}

bool tUIControl::mLayoutDependsOnParent()
{
    // Any alignment other than left and top, or a fill-parent or scale mode on either axis, ties
    // this control's layout to its parent.
    return fHorizontalAlignment != kHorzAlignmentLeft || fVerticalAlignment != kVertAlignmentTop ||
           fWidthAutoSizeMode == kAutoSizeModeFillParent ||
           fHeightAutoSizeMode == kAutoSizeModeFillParent ||
           fWidthAutoSizeMode == kAutoSizeModeScale || fHeightAutoSizeMode == kAutoSizeModeScale;
}

bool tUIControl::mChildLayoutDependsOnSiblings()
{
    // As defined here this returns false, so with this definition the sibling branches above do
    // not run.
    return false;
}

void tUIControl::mSizeChanged()
{
    // This control, its rendering and its parent are all invalidated before the event, so handlers
    // see them marked invalid.
    mInvalidateLayout(false);
    mInvalidateRendering();
    if (tUIControl* parent = mGetParent())
    {
        parent->mInvalidateLayout(false);
        // This is cleared after the parent's invalidation, because this control's new size changes
        // the parent's measured extent whatever the parent's modes are.
        parent->fChildrenSizeValid = false;
    }
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    mOnSizeChanged(&args);
}

// A control moved at each level of a deep tree forgets each subtree's offsets
// once until one of them is computed again, not once per level.
void tUIControl::mPositionChanged()
{
    // Example: moving a panel marks its whole subtree; moving a child of that panel next returns
    // here at once. The mark clears when this control's offset is next computed.
    if (fSubtreeOffsetsForgotten)
        return;
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    for (tUIControl* child : fControls)
        child->mPositionChanged();
    fSubtreeOffsetsForgotten = true;
}

void tUIControl::mOnSizeChanged(tUINotifyEventArgs* args)
{
    // A fit-children parent drops its cached extent here as well, before the handlers are raised.
    if (tUIControl* parent = mGetParent())
        if (parent->fWidthAutoSizeMode == kAutoSizeModeFitChildren ||
            parent->fHeightAutoSizeMode == kAutoSizeModeFitChildren)
            parent->fChildrenSizeValid = false;
    fSizeChangedEvent.mInvoke(this, args);
}
