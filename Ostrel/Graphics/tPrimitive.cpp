/*
 * Bookkeeping shared by every primitive: the setters mark it dirty, mUpdate resubmits only dirty
 * ones, and mReset rebuilds it through the subclass's own release and create.
 */
#include "Graphics/tPrimitive.h"

tPrimitive::~tPrimitive() = default;

void tPrimitive::mSetLocation(float x, float y)
{
    fX = x;
    fY = y;
    fDirty = true;
}

void tPrimitive::mSetSize(float width, float height)
{
    fWidth = width;
    fHeight = height;
    fDirty = true;
}

void tPrimitive::mReset()
{
    mRelease();
    mCreate();
}

void tPrimitive::mUpdate()
{
    if (!fDirty)
        return;
    mSubmitPrimitive();
    fDirty = false;
}
