#pragma once

#include "Application/tKeyEvent.h"
#include "UserInterface/Core/tUIEventArgs.h"

#include <cstdint>

// A key event routed through the tree. The handled flag is the engine event's
// own, so the main loop sees what the controls did with it.
class tUIKeyEventArgs : public tUIEventArgs
{
public:
    tUIKeyEventArgs(tUIObject* source, tKeyEvent& event) : tUIEventArgs(source), fEvent(&event) {}

    bool mIsHandled() const override { return fEvent->fHandled; }
    void mSetHandled(bool handled) override { fEvent->fHandled = handled; }

    tKeyEvent* mGetEventData() const { return fEvent; }

    // The object id of the control where the bubbling walk found the event handled.
    uint32_t mGetHandledById() const { return fHandledById; }
    void mSetHandledById(uint32_t id) { fHandledById = id; }

private:
    tKeyEvent* fEvent; // not owned
    uint32_t fHandledById = 0;
};
