/*
 * Holds four unsigned side widths. The constructors set all sides alike, set horizontal and
 * vertical pairs, or set each side, and narrow every unsigned long to 32 bits. Equality compares
 * all four sides.
 */
#pragma once

#include <cstdint>

// Four sides, as "Margin", "Padding" and "BorderThickness" give them.
class tUIThickness
{
public:
    tUIThickness() = default;
    explicit tUIThickness(unsigned long all)
        : fLeft(uint32_t(all)), fTop(uint32_t(all)), fRight(uint32_t(all)), fBottom(uint32_t(all))
    {
    }
    // Left and right, then top and bottom.
    tUIThickness(unsigned long horizontal, unsigned long vertical)
        : fLeft(uint32_t(horizontal)), fTop(uint32_t(vertical)), fRight(uint32_t(horizontal)),
          fBottom(uint32_t(vertical))
    {
    }
    tUIThickness(unsigned long left, unsigned long top, unsigned long right, unsigned long bottom)
        : fLeft(uint32_t(left)), fTop(uint32_t(top)), fRight(uint32_t(right)),
          fBottom(uint32_t(bottom))
    {
    }

    // Two thicknesses are equal only when every side matches.
    bool operator==(const tUIThickness& other) const = default;

    uint32_t fLeft = 0;
    uint32_t fTop = 0;
    uint32_t fRight = 0;
    uint32_t fBottom = 0;
};
