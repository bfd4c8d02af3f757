#pragma once

#include "Application/tEventBase.h"

struct tMouseEvent : tEventBase
{
    tMouseEvent() : tEventBase(kEventTypeMouse) {}

    int32_t fType = 0;    // eMouseEventTypes
    int32_t fButtons = 0; // eMouseButtons bits
    int32_t fX = 0;       // pixels from the top-left corner of the drawing area
    int32_t fY = 0;
    int32_t fWheelY = 0; // the platform's scroll deltas times 10, truncated
    int32_t fWheelX = 0;
    uint32_t fModifiers = 0;
};
