#pragma once

#include <cstdint>

// A display mode.
struct tScreenResolution
{
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fRefreshRate = 0; // Hz; 0 when the display reports none
    uint32_t fBitsPerPixel = 0;

    bool operator==(const tScreenResolution&) const = default;
};
