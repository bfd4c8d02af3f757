#pragma once

#include <cstdint>

// One mode of a display as the platform reports it.
struct tPlatformDisplayMode
{
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fRefreshRate = 0; // Hz; 0 when the display reports none
    uint32_t fBitsPerPixel = 0;

    bool operator==(const tPlatformDisplayMode&) const = default;
};
