// Layout invalidation and how it spreads; the layout pass arranges what it
// leaves marked.

#include "UserInterface/tUIControl.h"
#include "UserInterface/tUIManager.h"

void tUIControl::mInvalidateLayout(bool fromParent)
{
    if (mIsLayoutInvalid())
        return;
    fInvalidationFlags |= kLayoutInvalid;
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    if (!fromParent && mGetParent())
        mGetParent()->mChildLayoutInvalidated(this);

    // Children placed from this control's size follow it; under a parent whose
    // children depend on each other, all of them do.
    const bool siblings = mChildLayoutDependsOnSiblings();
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

void tUIControl::mChildLayoutInvalidated(tUIControl* child)
{
    if (mLayoutDependsOnChildren())
    {
        fChildrenSizeValid = false;
        if (!mIsLayoutInvalid())
            mInvalidateLayout(false);
    }
    if (mChildLayoutDependsOnSiblings())
        for (tUIControl* other : fControls)
            if (other != child)
                other->mInvalidateLayout(true);
}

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

bool tUIControl::mLayoutDependsOnParent()
{
    return fHorizontalAlignment != kHorzAlignmentLeft || fVerticalAlignment != kVertAlignmentTop ||
           fWidthAutoSizeMode == kAutoSizeModeFillParent ||
           fHeightAutoSizeMode == kAutoSizeModeFillParent ||
           fWidthAutoSizeMode == kAutoSizeModeScale || fHeightAutoSizeMode == kAutoSizeModeScale;
}

bool tUIControl::mChildLayoutDependsOnSiblings()
{
    return false;
}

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

void tUIControl::mPositionChanged()
{
    fOffsetFromRoot = tUIPoint(kOffsetNotComputed, kOffsetNotComputed);
    for (tUIControl* child : fControls)
        child->mPositionChanged();
}

void tUIControl::mOnSizeChanged(tUINotifyEventArgs* args)
{
    if (tUIControl* parent = mGetParent())
        if (parent->fWidthAutoSizeMode == kAutoSizeModeFitChildren ||
            parent->fHeightAutoSizeMode == kAutoSizeModeFitChildren)
            parent->fChildrenSizeValid = false;
    fSizeChangedEvent.mInvoke(this, args);
}
