#pragma once

#include "Application/tMouseEvent.h"
#include "UserInterface/Core/tUIEventArgs.h"

// A mouse event routed through the tree. The handled flag is the engine event's
// own; handlers read position, buttons, wheel and modifiers from the event.
class tUIMouseEventArgs : public tUIEventArgs
{
public:
    tUIMouseEventArgs(tUIObject* source, tMouseEvent& event) : tUIEventArgs(source), fEvent(&event)
    {
    }

    bool mIsHandled() const override { return fEvent->fHandled; }
    void mSetHandled(bool handled) override { fEvent->fHandled = handled; }

    tMouseEvent* mGetEventData() const { return fEvent; }

private:
    tMouseEvent* fEvent; // not owned
};
