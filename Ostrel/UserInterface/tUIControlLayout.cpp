// Layout invalidation and how it spreads; the layout pass arranges what it
// leaves marked.

#include "UserInterface/tUIControl.h"
#include "UserInterface/tUIManager.h"

// The early return stops repeated work and breaks cycles between parent and child. Otherwise this
// marks the layout invalid, drops the cached offset from the root, and tells the parent. It then
// spreads the mark to children whose layout follows this control, and records the control with the
// manager.
void tUIControl::mInvalidateLayout(bool fromParent)
{
    if (mIsLayoutInvalid())
        return;
    fInvalidationFlags |= kLayoutInvalid;
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    // When the parent is the caller, skip telling it again, so the two don't call each other back
    // and forth.
    if (!fromParent && mGetParent())
        mGetParent()->mChildLayoutInvalidated(this);

    // Children placed from this control's size follow it; under a parent whose
    // children depend on each other, all of them do.
    const bool siblings = mChildLayoutDependsOnSiblings();
    // Only the first child that depends on the parent decides the sibling case. If siblings depend
    // on each other, every later child and each earlier child not yet invalid is invalidated too,
    // and the loop stops.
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
        break;
    }
    tUIManager::mInvalidateLayout(this);
}

// A parent sized to fit its children must redo its own layout and recount their size; when
// children depend on siblings, every other child is invalidated as well.
void tUIControl::mChildLayoutInvalidated(tUIControl* child)
{
    if (mLayoutDependsOnChildren())
    {
        fChildrenSizeValid = false;
        // Skipped if already invalid, since mInvalidateLayout would return at once anyway.
        if (!mIsLayoutInvalid())
            mInvalidateLayout(false);
    }
    if (mChildLayoutDependsOnSiblings())
        for (tUIControl* other : fControls)
            if (other != child)
                other->mInvalidateLayout(true);
}

// Unlike mInvalidateLayout, this reaches every descendant, including children whose layout does
// not depend on this control.
void tUIControl::mInvalidateEntireControlTree()
{
    mInvalidateLayout(false);
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mInvalidateEntireControlTree();
}

bool tUIControl::mLayoutDependsOnChildren() const
{
    return fWidthAutoSizeMode == kAutoSizeModeFitChildren ||
           fHeightAutoSizeMode == kAutoSizeModeFitChildren;
}

// True for any alignment other than left and top, and for fill-parent or scale sizing along either
// axis.
bool tUIControl::mLayoutDependsOnParent()
{
    return fHorizontalAlignment != kHorzAlignmentLeft || fVerticalAlignment != kVertAlignmentTop ||
           fWidthAutoSizeMode == kAutoSizeModeFillParent ||
           fHeightAutoSizeMode == kAutoSizeModeFillParent ||
           fWidthAutoSizeMode == kAutoSizeModeScale || fHeightAutoSizeMode == kAutoSizeModeScale;
}

// Children of the base control are laid out independently of each other; subclasses may return
// true.
bool tUIControl::mChildLayoutDependsOnSiblings()
{
    return false;
}

// Order matters: own layout and rendering first, then the parent's layout and child-size cache,
// then the size-changed notification.
void tUIControl::mSizeChanged()
{
    mInvalidateLayout(false);
    mInvalidateRendering();
    if (tUIControl* parent = mGetParent())
    {
        parent->mInvalidateLayout(false);
        parent->fChildrenSizeValid = false;
    }
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    mOnSizeChanged(&args);
}

// Children's absolute positions follow this one, so the cached offset is cleared for the whole
// subtree.
void tUIControl::mPositionChanged()
{
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    for (tUIControl* child : fControls)
        child->mPositionChanged();
}

void tUIControl::mOnSizeChanged(tUINotifyEventArgs* args)
{
    // Checks the same fit-children condition as the parent's mLayoutDependsOnChildren.
    if (tUIControl* parent = mGetParent())
        if (parent->fWidthAutoSizeMode == kAutoSizeModeFitChildren ||
            parent->fHeightAutoSizeMode == kAutoSizeModeFitChildren)
            parent->fChildrenSizeValid = false;
    fSizeChangedEvent.mInvoke(this, args);
}

// Arrangement: a control of its own size at its position, its children in its
// client area.

void tUIControl::mArrange(const tUIRect& area)
{
    // Only invalid controls are arranged, and the invalid flag is cleared only after any position
    // and size notifications have run.
    if (!mIsLayoutInvalid())
        return;
    tUIRect r;
    mArrangeOverride(area, r);
    // Position is handled before size, so mSizeChanged sees the new position already stored.
    if (r.fLeft != fActualRect.fLeft || r.fTop != fActualRect.fTop)
    {
        fActualRect.fLeft = r.fLeft;
        fActualRect.fTop = r.fTop;
        mPositionChanged();
    }
    if (r.fWidth != fActualRect.fWidth || r.fHeight != fActualRect.fHeight)
    {
        fActualRect.fWidth = r.fWidth;
        fActualRect.fHeight = r.fHeight;
        mSizeChanged();
    }
    fInvalidationFlags &= ~kLayoutInvalid;
}

// With area {0,0,200,100}, margins 5 on the left and 5 on the right, and fill-parent width: left =
// 0 + 5 = 5 and width = 200 - 10 = 190. Without fill, left is 5 + fLeft and width is fWidth.
void tUIControl::mArrangeOverride(const tUIRect& area, tUIRect& result)
{
    const bool fillWidth = fWidthAutoSizeMode == kAutoSizeModeFillParent;
    const bool fillHeight = fHeightAutoSizeMode == kAutoSizeModeFillParent;
    result.fLeft = area.fLeft + int32_t(fMargin.fLeft) + (fillWidth ? 0 : fLeft);
    result.fTop = area.fTop + int32_t(fMargin.fTop) + (fillHeight ? 0 : fTop);
    result.fWidth = fillWidth ? area.fWidth - int32_t(fMargin.fLeft + fMargin.fRight)
                              : int32_t(fWidth);
    result.fHeight = fillHeight ? area.fHeight - int32_t(fMargin.fTop + fMargin.fBottom)
                                : int32_t(fHeight);
    mArrangeChildren(result);
}

// Children are arranged inside the client area in this control's own coordinates, starting from
// (0,0), not from the area passed in.
void tUIControl::mArrangeChildren(tUIRect& rect)
{
    tUIRect client;
    mGetClientArea(tUIRect(0, 0, rect.fWidth, rect.fHeight), client);
    for (tUIControl* child : fControls)
        if (child->fVisibility != kVisibilityCollapsed)
            child->mArrange(client);
}

// Border and padding are taken off each side; when together they exceed the size, the size is 0.
// For example, width 10 with borders 4 + 4 and padding 2 + 2 needs 12, so the width becomes 0.
void tUIControl::mGetClientArea(const tUIRect& rect, tUIRect& out) const
{
    const uint32_t horizontal = fBorderThickness.fLeft + fBorderThickness.fRight +
                                fPadding.fLeft + fPadding.fRight;
    const uint32_t vertical = fBorderThickness.fTop + fBorderThickness.fBottom + fPadding.fTop +
                              fPadding.fBottom;
    out.fLeft = rect.fLeft + int32_t(fBorderThickness.fLeft + fPadding.fLeft);
    out.fTop = rect.fTop + int32_t(fBorderThickness.fTop + fPadding.fTop);
    out.fWidth = horizontal > uint32_t(rect.fWidth) ? 0 : rect.fWidth - int32_t(horizontal);
    out.fHeight = vertical > uint32_t(rect.fHeight) ? 0 : rect.fHeight - int32_t(vertical);
}

// The actual rect, laid out first on request.

namespace
{

// Runs the manager's layout for this control first only when asked to and when the layout is
// invalid. The const_cast is needed because mUpdateLayout takes a non-const control.
const tUIRect& Updated(const tUIControl* control, bool update)
{
    if (update && control->mIsLayoutInvalid())
        tUIManager::mUpdateLayout(const_cast<tUIControl*>(control));
    return control->mGetActualRect();
}

} // namespace

long tUIControl::mGetActualWidth(bool update) const
{
    return Updated(this, update).fWidth;
}

long tUIControl::mGetActualHeight(bool update) const
{
    return Updated(this, update).fHeight;
}

long tUIControl::mGetActualLeft(bool update) const
{
    return Updated(this, update).fLeft;
}

long tUIControl::mGetActualTop(bool update) const
{
    return Updated(this, update).fTop;
}

// The control in its own coordinates, always laid out first.
void tUIControl::mGetControlRect(tUIRect& out) const
{
    out = tUIRect(0, 0, mGetActualWidth(true), mGetActualHeight(true));
}

// Cached until mInvalidateLayout or mPositionChanged resets it. The cache is filled by adding this
// control's actual left and top to its parent's offset, recursively up to the root.
tUIPoint tUIControl::mGetOffsetFromRoot() const
{
    if (fOffsetFromRoot.fX == kOffsetNotComputed)
    {
        tUIPoint offset(mGetActualLeft(true), mGetActualTop(true));
        if (const tUIControl* parent = mGetParent())
        {
            const tUIPoint up = parent->mGetOffsetFromRoot();
            offset.fX += up.fX;
            offset.fY += up.fY;
        }
        // Stores the cache from a const method.
        const_cast<tUIControl*>(this)->fOffsetFromRoot = offset;
    }
    return fOffsetFromRoot;
}

// Shifts the local rect by the offset from the root.
void tUIControl::mGetControlScreenRect(tUIRect& out) const
{
    mGetControlRect(out);
    const tUIPoint offset = mGetOffsetFromRoot();
    out.fLeft += offset.fX;
    out.fTop += offset.fY;
}
