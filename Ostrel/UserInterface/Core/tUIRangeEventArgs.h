#pragma once

#include "UserInterface/Core/tUINotifyEventArgs.h"

#include <cstdint>

// A ranged control's value changed; the record carries the new value.
class tUIRangeEventArgs : public tUINotifyEventArgs
{
public:
    tUIRangeEventArgs(tUIObject* source, int32_t value, eKeyModifiers modifiers)
        : tUINotifyEventArgs(source, modifiers), fValue(value)
    {
    }

    int32_t mGetValue() const { return fValue; }

private:
    int32_t fValue;
};
