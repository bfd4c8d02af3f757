#pragma once

#include "Platform/qEngineKeys.h"

#include <atomic>

struct tPlatformEvent;

// The application object: turns platform input into the engine's events while
// its convert-events flag is on (file dialogs switch it off) and no splash
// covers the window, remembers the content size the view last announced and
// turns every announcement into a screen-resized event, and restores captured
// full screen on reactivation.
class OstrelApplication
{
public:
    static OstrelApplication& mShared();

    // sendEvent: input kinds become engine events (nothing without an event
    // manager or while conversion is off).
    void mSendEvent(const tPlatformEvent& event);

    // The content-size notification of the view.
    void mContentFrameSizeChanged(float width, float height);

    // Any thread.
    void mSetConvertEvents(bool on) { fConvertEvents.store(on); }
    bool mGetConvertEvents() const { return fConvertEvents.load(); }

    void mActivateIgnoringOtherApps();

    float mGetScreenWidth() const { return fScreenWidth; }
    float mGetScreenHeight() const { return fScreenHeight; }

private:
    OstrelApplication() = default;

    float fScreenWidth = 0;
    float fScreenHeight = 0;
    std::atomic<bool> fConvertEvents{true};
};

// Set when the program hid itself from captured full screen; the next
// activation goes back to full screen.
extern bool gFullScreenOnActivate;

// The modifier keys the tick last saw down (of the seven flags the tick uses
// the four of Shift and Command).
extern unsigned char gModKeysDown[7];

// eKeyModifiers bits of the current modifier state (16 bits, sign-extended).
long GetKeyboardModifierFlags();
bool IsCapsLockOn();
bool IsNumLockOn();
unsigned long TranslateEngineToMacVKey(unsigned long code);

// Queues a key event for a modifier key (translation 2, stamped now); nothing
// without an event manager.
void SendModifierKeyEvent(eKeyEventTypes type, eKeyModifiers modifiers, unsigned long code);

// Step 1 of every tick: key events for Shift and Command changes since the last
// tick (codes 1040 and 1041 for the Shift bits, 1047 for each Command bit).
void PostModifierKeyChanges();
