/*
 * Stores a rectangle's position and size; mSetSize turns any size below 1 into 0.
 */
#include "UserInterface/Core/tUIRect.h"

void tUIRect::mSet(long left, long top, long width, long height)
{
    fLeft = int32_t(left);
    fTop = int32_t(top);
    mSetSize(width, height);
}

void tUIRect::mSetSize(long width, long height)
{
    fWidth = width < 1 ? 0 : int32_t(width);
    fHeight = height < 1 ? 0 : int32_t(height);
}
