#pragma once

#include <cstdint>

// How a bitmap is cut into nine parts: the four edge sizes in pixels of the
// source image, and which parts are stretched (bit set) rather than tiled.
struct tUIStretchyBitmapDesc
{
    enum eStretchBits : uint32_t
    {
        kStretchBody = 0x1,
        kStretchLeftEdge = 0x2,
        kStretchTopEdge = 0x4,
        kStretchRightEdge = 0x8,
        kStretchBottomEdge = 0x10,
    };

    bool operator==(const tUIStretchyBitmapDesc& other) const = default;

    uint32_t fLeftEdgeWidth = 0;
    uint32_t fTopEdgeHeight = 0;
    uint32_t fRightEdgeWidth = 0;
    uint32_t fBottomEdgeHeight = 0;
    uint32_t fStretchFlags = 0xFFFFFFFF;
};

// Not stretchy: a bitmap is drawn in nine parts only when its description
// differs from this one in any value.
inline constexpr tUIStretchyBitmapDesc kEmptyStretchyDesc{};
