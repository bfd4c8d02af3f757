#pragma once

#include "Application/tEventBase.h"

struct tKeyEvent : tEventBase
{
    tKeyEvent() : tEventBase(kEventTypeKey) {}

    eKeyEventTypes fType = eKeyEventTypes(0);
    int fTranslation = 0; // eKeyTranslation
    uint32_t fValue = 0;
    uint32_t fModifiers = 0; // eKeyModifiers bits
    // The platform delivers the character this key types as a separate
    // character event (translation 1), so the key itself types nothing.
    bool fCharacterComesAsText = false;
};
