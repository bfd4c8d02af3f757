// The manager's records of the control tree: the screen, focus, capture, the
// control under the mouse, top-most layers, update registration, listeners and
// pending layouts. Controls read them and clear them when they go away.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>

namespace
{

bool Contains(const std::vector<tUIControl*>& list, const tUIControl* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

} // namespace

// Screen

void tUIManager::mSetScreen(tUIScreen* screen, unsigned long width, unsigned long height)
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    if (screen == manager->fScreen)
    {
        mSetScreenSize(width, height);
        return;
    }
    // Out of its parent first: it may lie in the tree about to be deleted.
    if (screen && screen->mGetParent())
        screen->mGetParent()->mRemoveControl(screen);
    tUIScreen* old = manager->fScreen;
    // The old tree leaves the manager's records as it is deleted.
    manager->fScreen = nullptr;
    delete old;
    manager->fScreen = screen;
    mInvalidateFrame();
    if (!screen)
        return;
    screen->mSetParent(nullptr);
    screen->mOnAttachedToUI();
    screen->mDeviceChanged();
    manager->mApplyScreenSize(width, height);
}

tUIScreen* tUIManager::mGetScreen()
{
    return fInstance ? fInstance->fScreen : nullptr;
}

void tUIManager::mDeleteScreen()
{
    tUIScreen* screen = fScreen;
    fScreen = nullptr;
    delete screen;
}

// Focus, capture and the control under the mouse

tUIControl* tUIManager::mGetControlWithFocus()
{
    return fInstance ? fInstance->fFocusedControl : nullptr;
}

bool tUIManager::mHasFocus(const tUIControl* control)
{
    return fInstance && control && fInstance->fFocusedControl == control;
}

void tUIManager::mSetFocus(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || manager->fFocusedControl == control)
        return;
    if (tUIControl* previous = manager->fFocusedControl)
    {
        previous->mInvalidateRendering();
        previous->mRaiseFocusUnsetEvent();
    }
    manager->fFocusedControl = control;
    if (control)
    {
        control->mInvalidateRendering();
        control->mRaiseFocusSetEvent();
    }
}

tUIControl* tUIManager::mGetControlWithMouseCapture()
{
    return fInstance ? fInstance->fCaptureControl : nullptr;
}

void tUIManager::mSetControlWithMouseCapture(tUIControl* control)
{
    if (fInstance)
        fInstance->fCaptureControl = control;
}

tUIControl* tUIManager::mGetControlUnderMouse()
{
    return fInstance ? fInstance->fControlUnderMouse : nullptr;
}

void tUIManager::mSetControlUnderMouse(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || manager->fControlUnderMouse == control)
        return;
    tUINotifyEventArgs args(control, eKeyModifiers(0));
    tUIControl* previous = manager->fControlUnderMouse;
    manager->fControlUnderMouse = control;
    if (previous)
        previous->mOnMouseOverChanged(&args);
    if (control)
        control->mOnMouseOverChanged(&args);
}

void tUIManager::mClearControlUnderMouse()
{
    mSetControlUnderMouse(nullptr);
}

// Top-most layers

void tUIManager::mAddTopMostControl(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    std::erase(manager->fTopMostControls, control);
    manager->fTopMostControls.push_back(control);
    control->mDeviceChanged();
    mInvalidateFrame();
}

void tUIManager::mRemoveTopMostControl(tUIControl* control)
{
    if (fInstance && std::erase(fInstance->fTopMostControls, control) > 0)
        mInvalidateFrame();
}

const std::vector<tUIControl*>& tUIManager::mGetTopMostControls() const
{
    return fTopMostControls;
}

// Per-frame updates. The update pass walks a list that stays unchanged while
// it runs; registrations wait in the pending lists until it synchronises.

void tUIManager::mRegisterControlForUpdates(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    if (!Contains(manager->fPendingUpdateAdditions, control))
        manager->fPendingUpdateAdditions.push_back(control);
    std::erase(manager->fPendingUpdateRemovals, control);
}

void tUIManager::mUnregisterControlFromUpdates(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    if (!Contains(manager->fPendingUpdateRemovals, control))
        manager->fPendingUpdateRemovals.push_back(control);
    std::erase(manager->fPendingUpdateAdditions, control);
}

bool tUIManager::mIsControlRegisteredForUpdates(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control || Contains(manager->fPendingUpdateRemovals, control))
        return false;
    return Contains(manager->fPendingUpdateAdditions, control) ||
           Contains(manager->fUpdateControls, control);
}

void tUIManager::mSyncControlUpdateRegistration()
{
    for (tUIControl* control : fPendingUpdateAdditions)
        if (!Contains(fUpdateControls, control))
            fUpdateControls.push_back(control);
    fPendingUpdateAdditions.clear();
    for (tUIControl* control : fPendingUpdateRemovals)
        std::erase(fUpdateControls, control);
    fPendingUpdateRemovals.clear();
}

const std::vector<tUIControl*>& tUIManager::mGetUpdateControls() const
{
    return fUpdateControls;
}

// Listeners

void tUIManager::mAddMouseListener(tUIControl* control)
{
    if (fInstance && control)
        fInstance->fMouseListeners.mAddElement(control);
}

void tUIManager::mRemoveMouseListener(tUIControl* control)
{
    if (fInstance && control)
        fInstance->fMouseListeners.mRemoveElement(control);
}

bool tUIManager::mIsMouseListener(tUIControl* control)
{
    return fInstance && control && fInstance->fMouseListeners.mWillBeInList(control);
}

void tUIManager::mAddKeyboardListener(tUIControl* control)
{
    if (fInstance && control)
        fInstance->fKeyboardListeners.mAddElement(control);
}

void tUIManager::mRemoveKeyboardListener(tUIControl* control)
{
    if (fInstance && control)
        fInstance->fKeyboardListeners.mRemoveElement(control);
}

bool tUIManager::mIsKeyboardListener(tUIControl* control)
{
    return fInstance && control && fInstance->fKeyboardListeners.mWillBeInList(control);
}

// Pending layouts, by object id so that a pass visits controls in the order
// of their creation.

void tUIManager::mInvalidateLayout(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    auto& records = manager->fPassState == kPassLayout ? manager->fDeferredInvalidLayouts
                                                       : manager->fInvalidLayouts;
    // Ids grow with each object made: a new control's record most often goes
    // last, found there at once.
    records.emplace_hint(records.end(), gGetUIObjectId(control), control);
}

void tUIManager::mClearInvalidationFlags(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    manager->fInvalidLayouts.erase(gGetUIObjectId(control));
    manager->fDeferredInvalidLayouts.erase(gGetUIObjectId(control));
}

bool tUIManager::mHasInvalidLayouts()
{
    return fInstance && !fInstance->fInvalidLayouts.empty();
}

bool tUIManager::mIsLayoutRecorded(const tUIControl* control)
{
    if (!fInstance || !control)
        return false;
    const uint32_t id = gGetUIObjectId(control);
    return fInstance->fInvalidLayouts.count(id) != 0 ||
           fInstance->fDeferredInvalidLayouts.count(id) != 0;
}

std::size_t tUIManager::mGetInvalidLayoutCount()
{
    return fInstance ? fInstance->fInvalidLayouts.size() + fInstance->fDeferredInvalidLayouts.size()
                     : 0;
}

// A control going away leaves the lists that hold it without a role of
// their own: updates and both listener lists (and the screen, when it is that).
void tUIManager::mForgetControl(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    // A screen deleted by someone else must not be deleted again.
    if (control == manager->fScreen)
        manager->fScreen = nullptr;
    std::erase(manager->fPendingUpdateAdditions, control);
    if (manager->fPassState == kPassUpdate)
        mUnregisterControlFromUpdates(control); // the running pass skips it
    else
    {
        std::erase(manager->fUpdateControls, control);
        std::erase(manager->fPendingUpdateRemovals, control);
    }
    manager->fMouseListeners.mRemoveElement(control);
    manager->fKeyboardListeners.mRemoveElement(control);
    manager->mForgetInputControl(control);
}
