/*
 * Declares an engine event of kEventTypeScreenResized that carries a new width and height.
 */
#pragma once

#include "Application/tEventBase.h"

struct tScreenResizedEvent : tEventBase
{
    tScreenResizedEvent() : tEventBase(kEventTypeScreenResized) {}

    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
};
