/*
 * Runs a modal's lifecycle in the order create, activate, destroy. mCreate builds the base control
 * hidden and disabled. mActivate shows it, enables it, adds it to the parent layout, then calls
 * mOnActivated, which runs the activation callback.
 */
#include "UserInterface/Modals/tModal.h"

#include "UserInterface/Core/tUIControl.h"

tModal::tModal(tUIControl* parentLayout) : fParentLayout(parentLayout)
{
}

tModal::~tModal() = default;

void tModal::mUpdate(double)
{
}

void tModal::mOnCreated()
{
}

void tModal::mOnActivated()
{
    if (fActivationCallback != nullptr)
        fActivationCallback(this, fActivationData);
}

void tModal::mOnDestroyed()
{
}

void tModal::mCreate()
{
    fBaseControl = mCreateBaseControl();
    if (fBaseControl != nullptr)
    {
        fBaseControl->mSetVisibility(kVisibilityHidden);
        fBaseControl->mSetEnabled(false);
    }
    mOnCreated();
}

void tModal::mActivate()
{
    if (fBaseControl != nullptr)
    {
        fBaseControl->mSetVisibility(kVisibilityVisible);
        fBaseControl->mSetEnabled(true);
        mAttachToUI();
    }
    mOnActivated();
}

// The hook runs first, then the control is taken from the parent before being deleted. Resetting
// fBaseControl makes a repeated call do nothing.
void tModal::mDestroy()
{
    mOnDestroyed();
    mDetachFromUI();
    delete fBaseControl;
    fBaseControl = nullptr;
}

void tModal::mAttachToUI()
{
    if (fParentLayout != nullptr && fBaseControl != nullptr)
        fParentLayout->mAddControl(fBaseControl, nullptr);
}

void tModal::mDetachFromUI()
{
    if (fParentLayout != nullptr && fBaseControl != nullptr)
        fParentLayout->mRemoveControl(fBaseControl);
}

void tModal::mSetActivationCallback(tActivationCallback callback, void* data)
{
    fActivationCallback = callback;
    fActivationData = data;
}
