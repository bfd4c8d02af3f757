/*
 * Builds a modal dialog from a layout file: the loaded root becomes the base control, ends every
 * left click and key press that reaches it, is made top-most and, when nothing has given it a
 * colour, gets a white veil at alpha 128. Close buttons registered by name before the load are
 * looked up in the loaded tree, wired to the click handler and given their label and tool tip. A
 * click on one, or Escape when allowed, goes through mOnClose, which asks
 * mShouldCloseFromButtonClick; mCloseDialog then sets the done flag and calls the close callback
 * with the button's name, and the modal queue removes the dialog at its next update.
 */
#include "UserInterface/Modals/tModalDialog.h"

#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

tModalDialog::tModalDialog(tUIControl* parentLayout, const tString& layoutFile,
                           tCloseCallback onClose, void* closeData, tActivationCallback onActivated,
                           void* activationData)
    : tModal(parentLayout), fCloseCallback(onClose), fCloseData(closeData), fLayoutFile(layoutFile)
{
    // Stored in the base class, so tModal::mOnActivated calls it when the queue shows this dialog.
    mSetActivationCallback(onActivated, activationData);
}

tModalDialog::~tModalDialog() = default;

tUIControl* tModalDialog::mCreateBaseControl()
{
    // The file is read anew on each call, and the error log is replaced by that load's report.
    return mCreateDialogLayout(fLayoutFile);
}

void tModalDialog::mOnActivated()
{
    // Only forwards to the base; a subclass override that chains here keeps the activation
    // callback running.
    tModal::mOnActivated();
}

tUIControl* tModalDialog::mCreateDialogLayout(const tString& layoutFile)
{
    tUIXmlSerializer loader;
    tUIControl* root = loader.mLoadControlFromFile(layoutFile);
    // Taken before the null check, so a layout that fails to load still leaves its error lines,
    // for example one for a missing file.
    fLayoutErrorLog = loader.mGetErrorLog();
    if (root == nullptr)
        return nullptr;

    // Down and up are both marked handled, so neither half of a left click reaches controls behind
    // the dialog; right clicks have no handler here and pass on.
    root->fMouseLeftButtonDownEvent.mAddHandler<tModalDialog>(this,
                                                              &tModalDialog::mForceFieldClicked);
    root->fMouseLeftButtonUpEvent.mAddHandler<tModalDialog>(this,
                                                            &tModalDialog::mForceFieldClicked);
    root->fKeyDownEvent.mAddHandler<tModalDialog>(this, &tModalDialog::mForceFieldKeyDown);
    root->mSetTopMost(true);

    // Index i ties a name to the label and tool tip at the same position. A name not found, or
    // found on a control that is not a button, is skipped without a message.
    for (unsigned long i = 0; i < fCloseButtonNames.size(); ++i)
    {
        if (fCloseButtonNames[i].mIsEmpty())
            continue;
        if (auto* button =
                dynamic_cast<tButtonBase*>(root->mFindControlByName(fCloseButtonNames[i])))
            mInitCloseButton(button, i);
    }

    // Only a root with no colour of its own gets the veil; a colour given by
    // the layout, a skin or code stays, fully transparent included. Skins
    // would come only once the root is shown, too late to count: the root's
    // are applied now, from the screen it will be shown in.
    if (fParentLayout != nullptr)
        if (tUIScreen* screen = fParentLayout->mGetScreen())
            root->mApplySkin(false, screen);
    // Checked after the skins are applied, so a skin's colour counts as set. Worked number: white
    // at alpha 128 over (0, 100, 200) blends to about (128, 178, 228).
    if (!root->mGetMetaData()->mIsPropertySet(root, tString("Color")))
        root->mSetColor(255, 255, 255, 128);
    return root;
}

void tModalDialog::mAddCloseButtonEventHandler(tButtonBase* button)
{
    button->fClickEvent.mAddHandler<tModalDialog>(this, &tModalDialog::mOnCloseButtonClicked);
}

void tModalDialog::mInitCloseButton(tButtonBase* button, unsigned long index)
{
    mAddCloseButtonEventHandler(button);
    // An empty label or tool tip leaves the one the layout gives the button.
    if (index < fCloseButtonLabels.size() && !fCloseButtonLabels[index].mIsEmpty())
        button->mSetLabel(fCloseButtonLabels[index]);
    if (index < fCloseButtonToolTips.size() && !fCloseButtonToolTips[index].mIsEmpty())
        button->mSetToolTipText(fCloseButtonToolTips[index]);
}

bool tModalDialog::mShouldCloseFromButtonClick(const tString&)
{
    // Returning false keeps the dialog open, yet mOnClose still marks the click handled.
    return true;
}

void tModalDialog::mAddCloseButton(const tString& name, const tString& label,
                                   const tString& toolTip)
{
    fCloseButtonNames.push_back(name);
    fCloseButtonLabels.push_back(label);
    fCloseButtonToolTips.push_back(toolTip);
}

tString tModalDialog::mGetCloseButtonNameAt(unsigned long index) const
{
    // Past the end gives an empty name, so Escape with an index of 7 and only two buttons still
    // closes, passing "".
    return index < fCloseButtonNames.size() ? fCloseButtonNames[index] : tString();
}

const tString& tModalDialog::mGetCloseButtonTextAt(unsigned long index) const
{
    // No bound check here, unlike the name getter: an index at or past the count reads out of
    // range.
    return fCloseButtonLabels[index];
}

void tModalDialog::mCloseDialog(const tString& name)
{
    // Done is set before the callback, so a modal the callback queues lands behind this one, which
    // stays at the front until the queue's next update.
    mSetIsDone(true);
    if (fCloseCallback != nullptr)
        fCloseCallback(this, name, fCloseData);
}

void tModalDialog::mOnClose(const tString& name, tUINotifyEventArgs* args)
{
    // The event is marked handled whether or not the close was accepted.
    if (mShouldCloseFromButtonClick(name))
        mCloseDialog(name);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tModalDialog::mOnCloseButtonClicked(void* sender, tUINotifyEventArgs* args)
{
    // The sender is the clicked button; its name is the one registered, and it is what the close
    // callback receives.
    if (sender != nullptr)
        mOnClose(static_cast<tUIControl*>(sender)->mGetName(), args);
}

void tModalDialog::mForceFieldClicked(void*, tUIMouseEventArgs* args)
{
    // Marking it handled is all it takes to stop the click at the root.
    if (args != nullptr)
        args->mSetHandled(true);
}

void tModalDialog::mForceFieldKeyDown(void*, tUIKeyEventArgs* args)
{
    if (args == nullptr)
        return;
    const tKeyEvent* key = args->mGetEventData();
    // A typed character of the same value is no Escape.
    if (fAllowEscape && key != nullptr && key->fTranslation == kKeyTranslationEngine &&
        key->fValue == kEngineKeyEscape)
        mOnClose(mGetCloseButtonNameAt(fEscapeCloseIndex), nullptr);
    // Every key down that reaches the root ends here, Escape or not, allowed or not.
    args->mSetHandled(true);
}
