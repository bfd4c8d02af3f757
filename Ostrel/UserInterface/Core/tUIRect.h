#pragma once

#include <cstdint>

// Position and size, not two corners: the right edge is fLeft + fWidth. Sizes
// below 1 are kept as 0.
class tUIRect
{
public:
    tUIRect() = default;
    tUIRect(long left, long top, long width, long height) { mSet(left, top, width, height); }
    tUIRect(const tUIRect& other) = default;
    tUIRect& operator=(const tUIRect& other) = default;

    void mSet(long left, long top, long width, long height);
    void mSetSize(long width, long height);

    int32_t fLeft = 0;
    int32_t fTop = 0;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
};
