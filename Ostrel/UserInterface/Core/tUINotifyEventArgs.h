#pragma once

#include "Platform/qEngineKeys.h"
#include "UserInterface/Core/tUIEventArgs.h"

// Something happened to the source (a click, a size or focus change), with the
// modifier keys held at the time.
class tUINotifyEventArgs : public tUIEventArgs
{
public:
    tUINotifyEventArgs(tUIObject* source, eKeyModifiers modifiers)
        : tUIEventArgs(source), fModifiers(modifiers)
    {
    }

    bool mIsHandled() const override { return fHandled; }
    void mSetHandled(bool handled) override { fHandled = handled; }
    eKeyModifiers mGetModifiers() const { return fModifiers; }

private:
    bool fHandled = false;
    eKeyModifiers fModifiers;
};
