/*
 * Declares an engine event of kEventTypeOther that carries one of the eOtherEventTypes kinds and
 * two integer parameters.
 */
#pragma once

#include "Application/tEventBase.h"

enum eOtherEventTypes
{
    kOtherEventDestroy = 2,
    kOtherEventQuit = 3,
    kOtherEventWindowMove = 5,
    kOtherEventWindowSize = 6,
    kOtherEventActivate = 7,
};

struct tOtherEvent : tEventBase
{
    tOtherEvent() : tEventBase(kEventTypeOther) {}

    int32_t fType = 0;
    int32_t fWParam = 0;
    int32_t fLParam = 0;
};
