#pragma once

#include <cstdint>

// What the zoom bar shows. 1 is only ever an argument: keep the mode there is.
enum eZoomMode : int32_t
{
    kZoomModeNone = 0,
    kZoomModeKeep = 1,
    kZoomModeMagnifier = 2,
    kZoomModePageWidth = 3,
    kZoomModePanel = 4,
};
