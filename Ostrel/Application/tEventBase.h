#pragma once

#include "Platform/qEngineKeys.h"

#include <cstdint>

// The engine's input records (key, mouse, other, screen resized). They are
// plain records: every constructor sets the kind and zeroes the rest. The event
// manager owns the queued ones and deletes them through the base pointer.

enum eEventTypes
{
    kEventTypeKey = 1,
    kEventTypeMouse = 2,
    kEventTypeOther = 3,
    kEventTypeScreenResized = 4,
};

struct tEventBase
{
    explicit tEventBase(eEventTypes type) : fEventType(type) {}
    virtual ~tEventBase() = default;

    eEventTypes fEventType;
    double fTime = 0;      // MilliClockTime reading when made; 0 if never set
    bool fHandled = false; // consumed: deleted at the next tick
    uint32_t fReserved = 0;
};
