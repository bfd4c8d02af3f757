/*
 * Turns platform input and window-size news into messages queued on gEventManager, each stamped
 * with the engine's millisecond clock. The controller's dispatch feeds key, text and mouse events
 * to mSendEvent. mContentFrameSizeChanged records the size and posts a screen-resized message.
 * Each tick, PostModifierKeyChanges compares the backend's modifier flags with gModKeysDown and
 * makes key events for Shift and Command.
 */
#include "Application/OstrelApplication.h"

#include "Application/OstrelController.h"
#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "Application/tShellView.h"
#include "Platform/tPlatformBackend.h"
#include "Platform/tPlatformEvent.h"

#include <cstring>

// Set by LeaveCapturedFullScreen in the shell; read and cleared by the next
// mActivateIgnoringOtherApps.
bool gFullScreenOnActivate = false;
// Zeroed at launch, so on the first tick every watched key already held reports a key-down.
unsigned char gModKeysDown[7] = {};

OstrelApplication& OstrelApplication::mShared()
{
    static OstrelApplication application;
    return application;
}

void OstrelApplication::mSendEvent(const tPlatformEvent& event)
{
    // Input dropped here, or under the splash below, is discarded rather than kept for later.
    if (!fConvertEvents.load() || gEventManager == nullptr)
        return;
    // The splash covers the window: what is under it cannot be used yet.
    if (tPlatformBackend* backend = qGetPlatformBackend(); backend && backend->mIsSplashShown())
        return;
    switch (event.fKind)
    {
    case tPlatformEvent::kKey:
    {
        tKeyEvent* key = new tKeyEvent;
        // The platform's type value is cast straight to eKeyEventTypes, so both must share their
        // numbering.
        key->fType = eKeyEventTypes(event.fType);
        key->fTranslation = kKeyTranslationEngine;
        key->fValue = event.fValue;
        key->fModifiers = event.fModifiers;
        key->fCharacterComesAsText = event.fCharacterComesAsText;
        key->fTime = qGetEngineMilliClockTime();
        gEventManager->mAddMessage(key);
        break;
    }
    case tPlatformEvent::kText:
    {
        // Text becomes one key-down with OS translation and no modifiers; no matching key-up is
        // queued.
        tKeyEvent* key = new tKeyEvent;
        key->fType = kKeyEventDown;
        key->fTranslation = kKeyTranslationOS;
        key->fValue = event.fValue;
        key->fTime = qGetEngineMilliClockTime();
        gEventManager->mAddMessage(key);
        break;
    }
    case tPlatformEvent::kMouse:
    {
        tMouseEvent* mouse = new tMouseEvent;
        mouse->fType = event.fType;
        mouse->fButtons = event.fButtons;
        mouse->fX = event.fX;
        mouse->fY = event.fY;
        mouse->fWheelX = event.fWheelX;
        mouse->fWheelY = event.fWheelY;
        mouse->fModifiers = event.fModifiers;
        mouse->fTime = qGetEngineMilliClockTime();
        gEventManager->mAddMessage(mouse);
        break;
    }
    default:
        break;
    }
}

void OstrelApplication::mContentFrameSizeChanged(float width, float height)
{
    fScreenWidth = width;
    fScreenHeight = height;
    if (gEventManager == nullptr)
        return;
    tScreenResizedEvent* resized = new tScreenResizedEvent;
    // Non-positive sizes become 0 and fractions are cut: 799.7 gives 799, -5 gives 0. The floats
    // above are stored even without an event manager.
    resized->fWidth = width > 0 ? static_cast<uint32_t>(width) : 0;
    resized->fHeight = height > 0 ? static_cast<uint32_t>(height) : 0;
    resized->fTime = qGetEngineMilliClockTime();
    gEventManager->mAddMessage(resized);
}

void OstrelApplication::mActivateIgnoringOtherApps()
{
    if (gFullScreenOnActivate)
    {
        if (tShellView* view = OstrelController::mShared().mGetView())
            view->mSetFullScreenMode(0, 0);
    }
    // Cleared even when there is no view, so one activation uses up the request.
    gFullScreenOnActivate = false;
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mRaiseMainWindow();
}

long GetKeyboardModifierFlags()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return 0;
    // Only the low 16 bits count, and bit 15 sets the sign: flags 0x8001 come back as -32767.
    return static_cast<int16_t>(backend->mGetModifierFlags() & 0xFFFF);
}

bool IsCapsLockOn()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    return backend != nullptr && backend->mIsCapsLockOn();
}

bool IsNumLockOn()
{
    return true;
}

unsigned long TranslateEngineToMacVKey(unsigned long)
{
    return 0;
}

void SendModifierKeyEvent(eKeyEventTypes type, eKeyModifiers modifiers, unsigned long code)
{
    if (gEventManager == nullptr)
        return;
    tKeyEvent* key = new tKeyEvent;
    key->fType = type;
    key->fTranslation = kKeyTranslationEngine;
    key->fValue = static_cast<uint32_t>(code);
    key->fModifiers = modifiers;
    key->fTime = qGetEngineMilliClockTime();
    gEventManager->mAddMessage(key);
}

void PostModifierKeyChanges()
{
    struct tWatched
    {
        eKeyModifiers fBit;
        unsigned long fCode;
    };
    // Entry i pairs with slot i of gModKeysDown. Both Command bits send the same code, but each
    // has its own slot, so releasing one while the other is held still sends an up event.
    static constexpr tWatched kWatched[] = {
        {kModifierLeftShift, kEngineKeyLeftShift},
        {kModifierRightShift, kEngineKeyRightShift},
        {kModifierLeftCommand, kEngineKeyCommand},
        {kModifierRightCommand, kEngineKeyCommand},
    };
    const long flags = GetKeyboardModifierFlags();
    for (size_t i = 0; i < sizeof(kWatched) / sizeof(kWatched[0]); ++i)
    {
        const bool down = (flags & kWatched[i].fBit) != 0;
        // Only a change since the last tick sends anything: Left Shift held across ticks stays
        // silent, and its release sends one up event with kEngineKeyLeftShift.
        if (down == (gModKeysDown[i] != 0))
            continue;
        gModKeysDown[i] = down ? 1 : 0;
        SendModifierKeyEvent(down ? kKeyEventDown : kKeyEventUp, kWatched[i].fBit,
                             kWatched[i].fCode);
    }
}
