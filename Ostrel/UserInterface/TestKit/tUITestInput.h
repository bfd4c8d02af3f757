#pragma once

#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"

#include <cstdint>
#include <vector>

// Queues key and mouse events in a real event manager, as the platform shell
// would, each stamped with the injector's current time. Without a manager of
// its own it makes one and installs it as gEventManager while it lives.
class tUITestInput
{
public:
    tUITestInput();
    explicit tUITestInput(tEventManager& events);
    ~tUITestInput();
    tUITestInput(const tUITestInput&) = delete;
    tUITestInput& operator=(const tUITestInput&) = delete;

    // Milliseconds stamped on the events queued from now on.
    void mSetTime(double milliseconds) { fTime = milliseconds; }

    tKeyEvent* mKey(eKeyEventTypes type, uint32_t code, uint32_t modifiers = 0);
    tKeyEvent* mKeyDown(uint32_t code, uint32_t modifiers = 0);
    tKeyEvent* mKeyUp(uint32_t code, uint32_t modifiers = 0);
    // A key down then up.
    void mPressKey(uint32_t code, uint32_t modifiers = 0);
    // A character typed through the platform's text input.
    tKeyEvent* mTypeCharacter(uint32_t character);

    // type is an eMouseEventTypes value, buttons the held eMouseButtons bits.
    tMouseEvent* mMouse(int32_t type, int32_t x, int32_t y, int32_t buttons = 0,
                        uint32_t modifiers = 0);
    tMouseEvent* mMouseMove(int32_t x, int32_t y, int32_t buttons = 0);
    tMouseEvent* mLeftDown(int32_t x, int32_t y, uint32_t modifiers = 0);
    tMouseEvent* mLeftUp(int32_t x, int32_t y, uint32_t modifiers = 0);
    // A left button down then up at one place.
    void mClick(int32_t x, int32_t y, uint32_t modifiers = 0);
    // The platform delta times 10; a larger horizontal amount makes it a
    // horizontal wheel event, as the platform layer decides.
    tMouseEvent* mWheel(int32_t x, int32_t y, int32_t deltaY, int32_t deltaX = 0);

    tEventManager& mGetEventManager() { return *fEvents; }
    // The queued events, oldest first; this restarts the manager's scan.
    std::vector<tEventBase*> mGetQueued();

private:
    template <class T>
    T* mQueue(T* event);

    tEventManager* fOwned = nullptr;
    tEventManager* fEvents;
    tEventManager* fPrevious = nullptr;
    double fTime = 0;
};
