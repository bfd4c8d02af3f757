/*
 * Holds a width and height, narrowed to 32 bits, without clamping.
 */
#pragma once

#include <cstdint>

class tUISize
{
public:
    tUISize() = default;
    tUISize(long width, long height) : fWidth(int32_t(width)), fHeight(int32_t(height)) {}

    int32_t fWidth = 0;
    int32_t fHeight = 0;
};
