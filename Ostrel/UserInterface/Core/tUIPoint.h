/*
 * A whole-number 2D point; long arguments are narrowed to 32 bits.
 */
#pragma once

#include <cstdint>

class tUIPoint
{
public:
    tUIPoint() = default;
    explicit tUIPoint(long both) : fX(int32_t(both)), fY(int32_t(both)) {}
    tUIPoint(long x, long y) : fX(int32_t(x)), fY(int32_t(y)) {}

    int32_t fX = 0;
    int32_t fY = 0;
};
