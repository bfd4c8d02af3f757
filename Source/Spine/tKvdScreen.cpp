/*
 * Holds a screen's area control trees and moves them in and out of the shell layout.
 * mAttachToUIShell stores one owned control per area. mOnAttachToUI finds the "UIShell" control,
 * adds each stored control to the container named by mGetShellAreaName and wires its buttons to
 * mButtonEventHandler. It re-skins the controls if the skin changed in the meantime.
 * mOnDetachFromUI takes the controls back out but keeps them, so the same screen can be attached
 * again. The destructor deletes them.
 */
#include "Source/Spine/tKvdScreen.h"

#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"

// The skin generation is recorded at construction, so an attach after a later skin switch sees a
// different number and re-skins the controls.
tKvdScreen::tKvdScreen(tMainGameLoop* loop)
    : fMainGameLoop(loop), fSkinGeneration(gKvdGlobals.mGetSkinGeneration())
{
}

tKvdScreen::~tKvdScreen()
{
    // Each area control the screen still holds is deleted here, whether or not it was ever
    // attached.
    for (tUIControl*& control : fAreaControls)
    {
        delete control;
        control = nullptr;
    }
}

bool tKvdScreen::mHandleHotKey(tKeyEvent*)
{
    // The base screen takes no hot key; derived screens override this to claim one.
    return false;
}

void tKvdScreen::mHandleDragDropEvent(void*)
{
}

void tKvdScreen::mHandleCompletedDownloadsEvent(void*)
{
}

void tKvdScreen::mLoadTopRight(tUIXmlSerializer&, tUIControl*)
{
}

void tKvdScreen::mLoadTopCenter(tUIXmlSerializer&)
{
}

void tKvdScreen::mLoadBottom(tUIXmlSerializer&)
{
}

void tKvdScreen::mFinishAttachingToUI()
{
}

void tKvdScreen::mWillDetachFromUI()
{
}

void tKvdScreen::mButtonEventHandler(void*, tUINotifyEventArgs*)
{
}

const char* tKvdScreen::mGetShellAreaName(long area)
{
    // Indexed by eShellArea: area 3 gives "Shell_Center", while -1 or 4 give null; the table order
    // must match the enum.
    static const char* const kNames[kShellAreaCount] = {"Shell_TopRight", "Shell_TopCenter",
                                                        "Shell_Bottom", "Shell_Center"};
    return area >= 0 && area < kShellAreaCount ? kNames[area] : nullptr;
}

void tKvdScreen::mAttachToUIShell(eShellArea area, tUIControl* control)
{
    // An out-of-range area is ignored and the control is not stored, so the caller still owns it.
    if (area < 0 || area >= kShellAreaCount)
        return;
    // Passing the control already held does not delete it; any other previous control is deleted
    // before the new one replaces it, and passing null just drops and deletes the old one.
    if (fAreaControls[area] != control)
        delete fAreaControls[area];
    fAreaControls[area] = control;
}

tUIControl* tKvdScreen::mGetAreaControl(eShellArea area) const
{
    return area >= 0 && area < kShellAreaCount ? fAreaControls[area] : nullptr;
}

void tKvdScreen::mAttachButtonEvents(tUIControl* control)
{
    if (control == nullptr)
        return;
    // The search stops at a button; any other control is searched through its children, to any
    // depth.
    if (auto* button = dynamic_cast<tButton*>(control))
    {
        // The list keeps one handler per object and member; the virtual call
        // reaches the derived screen's handler.
        button->fClickEvent.mAddHandler<tKvdScreen>(this, &tKvdScreen::mButtonEventHandler);
        return;
    }
    for (unsigned long i = 0; i < control->mGetControlCount(); ++i)
        mAttachButtonEvents(control->mGetControlAt(i));
}

void tKvdScreen::mOnAttachToUI()
{
    // Without a "UIShell" control nothing is added, focused or re-skinned, but
    // mFinishAttachingToUI below still runs.
    if (tUIControl* shell = tUIManager::mFindControlByName(tString("UIShell")))
    {
        tUIControl* containers[kShellAreaCount];
        for (int area = 0; area < kShellAreaCount; ++area)
            containers[area] = shell->mFindControlByName(tString(mGetShellAreaName(area)));
        // An area is attached only when both its container and its control exist; a screen with no
        // bottom control simply leaves that container alone.
        for (int area = 0; area < kShellAreaCount; ++area)
            if (containers[area] != nullptr && fAreaControls[area] != nullptr)
            {
                containers[area]->mAddControl(fAreaControls[area], nullptr);
                mAttachButtonEvents(fAreaControls[area]);
            }
        // Off show during a skin switch: dressed now from the new theme.
        if (fSkinGeneration != gKvdGlobals.mGetSkinGeneration())
        {
            fSkinGeneration = gKvdGlobals.mGetSkinGeneration();
            // Only controls that got a parent above are re-skinned, after they are in place. The
            // generation is stored first, so the next attach skips this step unless the skin
            // changed again.
            for (tUIControl* control : fAreaControls)
                if (control != nullptr && control->mGetParent() != nullptr)
                    control->mApplySkin(true, nullptr);
        }
        // Focus goes to the center container, if the shell has one.
        if (containers[kShellAreaCenter] != nullptr)
            tUIManager::mSetFocus(containers[kShellAreaCenter]);
    }
    mFinishAttachingToUI();
}

void tKvdScreen::mOnDetachFromUI()
{
    // The derived hook runs first, while the area controls are still inside their containers.
    mWillDetachFromUI();
    for (tUIControl* control : fAreaControls)
    {
        if (control == nullptr)
            continue;
        // Controls never attached have no parent and are only freed from VRAM.
        if (tUIControl* parent = control->mGetParent())
            parent->mRemoveControl(control);
        // The control stays owned by the screen; only its video memory is given up until the next
        // attach.
        control->mFreeFromVRAM();
    }
}
