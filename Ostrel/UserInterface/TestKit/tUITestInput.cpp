/*
 * Builds key and mouse events, stamps each with fTime and hands it to the event manager through
 * mQueue. Each builder returns its event, so a caller can still change it after it is queued. The
 * default constructor makes its own manager and installs it as gEventManager; the destructor puts
 * the previous one back and deletes it. The other constructor borrows a manager and leaves the
 * global alone. Paired helpers such as mPressKey and mClick queue down before up.
 */
#include "UserInterface/TestKit/tUITestInput.h"

#include "Application/qMain.h"

#include <cstdlib>

// fOwned is declared before fEvents, so fEvents is set from the new manager; fPrevious keeps the
// old global for the destructor.
tUITestInput::tUITestInput() : fOwned(new tEventManager), fEvents(fOwned), fPrevious(gEventManager)
{
    gEventManager = fOwned;
}

tUITestInput::tUITestInput(tEventManager& events) : fEvents(&events)
{
}

tUITestInput::~tUITestInput()
{
    // A borrowed manager is neither deleted nor uninstalled.
    if (fOwned == nullptr)
        return;
    gEventManager = fPrevious;
    delete fOwned;
}

template <class T>
T* tUITestInput::mQueue(T* event)
{
    // The time is read at queueing, so mSetTime affects only events queued after it.
    event->fTime = fTime;
    fEvents->mAddMessage(event);
    return event;
}

tKeyEvent* tUITestInput::mKey(eKeyEventTypes type, uint32_t code, uint32_t modifiers)
{
    auto* event = new tKeyEvent;
    event->fType = type;
    event->fTranslation = kKeyTranslationEngine;
    event->fValue = code;
    event->fModifiers = modifiers;
    return mQueue(event);
}

tKeyEvent* tUITestInput::mKeyDown(uint32_t code, uint32_t modifiers)
{
    return mKey(kKeyEventDown, code, modifiers);
}

tKeyEvent* tUITestInput::mKeyUp(uint32_t code, uint32_t modifiers)
{
    return mKey(kKeyEventUp, code, modifiers);
}

void tUITestInput::mPressKey(uint32_t code, uint32_t modifiers)
{
    mKeyDown(code, modifiers);
    mKeyUp(code, modifiers);
}

tKeyEvent* tUITestInput::mTypeCharacter(uint32_t character)
{
    tKeyEvent* event = mKeyDown(character);
    // Queued as an engine key down, then re-marked as OS-translated, which lets the manager
    // convert it back to its character.
    event->fTranslation = kKeyTranslationOS;
    return event;
}

tMouseEvent* tUITestInput::mMouse(int32_t type, int32_t x, int32_t y, int32_t buttons,
                                  uint32_t modifiers)
{
    auto* event = new tMouseEvent;
    event->fType = type;
    event->fX = x;
    event->fY = y;
    event->fButtons = buttons;
    event->fModifiers = modifiers;
    return mQueue(event);
}

tMouseEvent* tUITestInput::mMouseMove(int32_t x, int32_t y, int32_t buttons)
{
    return mMouse(kMouseMove, x, y, buttons);
}

tMouseEvent* tUITestInput::mLeftDown(int32_t x, int32_t y, uint32_t modifiers)
{
    return mMouse(kMouseLeftButtonDown, x, y, kMouseButtonLeft, modifiers);
}

tMouseEvent* tUITestInput::mLeftUp(int32_t x, int32_t y, uint32_t modifiers)
{
    return mMouse(kMouseLeftButtonUp, x, y, 0, modifiers);
}

void tUITestInput::mClick(int32_t x, int32_t y, uint32_t modifiers)
{
    mLeftDown(x, y, modifiers);
    mLeftUp(x, y, modifiers);
}

tMouseEvent* tUITestInput::mWheel(int32_t x, int32_t y, int32_t deltaY, int32_t deltaX)
{
    // Example: deltaY 10, deltaX -20 gives 20 > 10, a horizontal event; equal amounts stay
    // vertical. Both deltas are stored either way.
    const bool horizontal = std::abs(deltaX) > std::abs(deltaY);
    tMouseEvent* event = mMouse(horizontal ? kMouseHorizontalWheel : kMouseWheel, x, y);
    event->fWheelY = deltaY;
    event->fWheelX = deltaX;
    return event;
}

std::vector<tEventBase*> tUITestInput::mGetQueued()
{
    std::vector<tEventBase*> events;
    // Starting from mScanEventsBegin restarts any scan in progress; the events stay in the
    // manager.
    for (tEventBase* event = fEvents->mScanEventsBegin(); event != nullptr;
         event = fEvents->mScanEventsNext())
        events.push_back(event);
    return events;
}
