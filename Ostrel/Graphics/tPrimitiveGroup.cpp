/*
 * Keeps a group's primitives in a singly linked list with head and tail pointers, and each
 * primitive records the group that holds it. mAdd appends at the tail, moving a primitive out of
 * another group first. mUnlink walks from the head to splice one out, and mRemove and mClear also
 * delete what they take out. mSubmit draws the list in order once the shared static scissor
 * rectangle matches this group's clip rectangle.
 */
#include "Graphics/tPrimitiveGroup.h"

#include "BasicEngine/qdelete.h"
#include "Graphics/tPrimitive.h"

tUIRect tPrimitiveGroup::fCurrentClipRect;

tPrimitiveGroup::~tPrimitiveGroup()
{
    mClear();
}

void tPrimitiveGroup::mAdd(tPrimitive* primitive)
{
    if (primitive == nullptr || primitive->fOwner == this)
        return;
    // Two lists holding it would both delete it.
    if (primitive->fOwner != nullptr)
        primitive->fOwner->mUnlink(primitive);
    // Appending at the tail keeps submission in the order of adding: adding A and then B gives the
    // list A, B with fLast at B.
    primitive->fNext = nullptr;
    primitive->fOwner = this;
    if (fLast == nullptr)
        fFirst = primitive;
    else
        fLast->fNext = primitive;
    fLast = primitive;
}

void tPrimitiveGroup::mUnlink(tPrimitive* primitive)
{
    tPrimitive* previous = nullptr;
    for (tPrimitive* p = fFirst; p != nullptr; previous = p, p = p->fNext)
    {
        if (p != primitive)
            continue;
        if (previous == nullptr)
            fFirst = p->fNext;
        else
            previous->fNext = p->fNext;
        // Removing the tail makes the previous node the new tail, or null for a one-element list,
        // so the next mAdd appends in the right place.
        if (fLast == p)
            fLast = previous;
        p->fNext = nullptr;
        p->fOwner = nullptr;
        return;
    }
}

void tPrimitiveGroup::mRemove(tPrimitive* primitive)
{
    // A primitive owned by another group is left alone, because deleting it would leave a dangling
    // pointer in that group's list.
    if (primitive == nullptr || primitive->fOwner != this)
        return;
    mUnlink(primitive);
    qdelete(primitive);
}

void tPrimitiveGroup::mClear()
{
    tPrimitive* p = fFirst;
    // The group is emptied before the loop, so its head and tail are null while the primitives are
    // being deleted.
    fFirst = fLast = nullptr;
    while (p != nullptr)
    {
        // The next pointer is read before the node is deleted, since it cannot be read afterwards.
        tPrimitive* next = p->fNext;
        p->fOwner = nullptr;
        qdelete(p);
        p = next;
    }
}

tPrimitive* tPrimitiveGroup::mGetNextPrimitive(tPrimitive* primitive) const
{
    return primitive == nullptr ? nullptr : primitive->fNext;
}

void tPrimitiveGroup::mSetClipRect(long x, long y, unsigned long width, unsigned long height)
{
    fClipRect.mSet(x, y, long(width), long(height));
}

void tPrimitiveGroup::mSubmit()
{
    // A zero width or height (mSetClipRect stores the unsigned sizes as long) means nothing is
    // visible, so neither the scissor nor the primitives are touched.
    if (fClipRect.fWidth <= 0 || fClipRect.fHeight <= 0)
        return;
    // Comparing against the shared rectangle skips the scissor change when consecutive groups clip
    // to the same area.
    if (!mSameRect(fClipRect, fCurrentClipRect))
    {
        mPerformClipRect();
        fCurrentClipRect = fClipRect;
    }
    for (tPrimitive* p = fFirst; p != nullptr; p = p->fNext)
    {
        // The translation is passed on every submission, so a group moved after its primitives
        // were added still draws them at the new place.
        p->mSetTranslation(fTranslationX, fTranslationY);
        p->mSubmitPrimitive();
    }
}
