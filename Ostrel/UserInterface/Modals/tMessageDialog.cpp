/*
 * Builds a message box on top of the modal dialog. Creating the layout looks up the "Dialog" panel
 * and fits the rich text "Message" to its inner width. Initialising a close button makes it
 * visible when it has a label. Activation moves the focus to the first labelled close button
 * found.
 */
#include "UserInterface/Modals/tMessageDialog.h"

#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIManager.h"

#include <cstdint>

tMessageDialog::tMessageDialog(tUIControl* parentLayout, const tString& layoutFile,
                               const tString& message, tCloseCallback onClose, void* closeData,
                               tActivationCallback onActivated, void* activationData)
    : tModalDialog(parentLayout, layoutFile, onClose, closeData, onActivated, activationData),
      fMessage(message)
{
}

tMessageDialog::tMessageDialog(tUIControl* parentLayout, const tString& layoutFile,
                               const tString& message, const tString* label0, const tString* label1,
                               const tString* label2, tCloseCallback onClose, void* closeData,
                               tActivationCallback onActivated, void* activationData,
                               const tString& name0, const tString& name1, const tString& name2)
    : tMessageDialog(parentLayout, layoutFile, message, onClose, closeData, onActivated,
                     activationData)
{
    const tString* labels[] = {label0, label1, label2};
    const tString* names[] = {&name0, &name1, &name2};
    // Adds three close buttons in order, with a null label becoming empty text. A button with
    // empty text stays as its layout shows it, and it is skipped for focus.
    for (int i = 0; i < 3; ++i)
        mAddCloseButton(*names[i], labels[i] != nullptr ? *labels[i] : tString(), tString());
}

tMessageDialog::~tMessageDialog() = default;

void tMessageDialog::mOnActivated()
{
    tModalDialog::mOnActivated();
    tUIControl* root = mGetBaseControl();
    if (root == nullptr)
        return;
    // Unlabelled buttons are skipped. A name that is not found, or not a tButtonBase, lets the
    // search try the next button.
    for (unsigned long i = 0; i < mGetCloseButtonCount(); ++i)
    {
        if (mGetCloseButtonTextAt(i).mIsEmpty())
            continue;
        if (auto* button =
                dynamic_cast<tButtonBase*>(root->mFindControlByName(mGetCloseButtonNameAt(i))))
        {
            tUIManager::mSetFocus(button);
            return;
        }
    }
}

tUIControl* tMessageDialog::mCreateDialogLayout(const tString& layoutFile)
{
    tUIControl* root = tModalDialog::mCreateDialogLayout(layoutFile);
    if (root != nullptr)
        if (tUIControl* dialog = root->mFindControlByName(tString("Dialog")))
            mSetupDialogLayoutComponents(dialog);
    return root;
}

void tMessageDialog::mSetupDialogLayoutComponents(tUIControl* dialog)
{
    auto* message = dynamic_cast<tRichText*>(dialog->mFindControlByName(tString("Message")));
    if (message == nullptr)
        return;
    // Laid out before the tree is attached; a panel narrower than its padding
    // leaves no width, which is no wrapping rather than a huge one.
    const tUIThickness padding = dialog->mGetPadding();
    // Signed arithmetic keeps an overfull padding from wrapping. For example, 100 wide with
    // padding 60 and 50 gives -10, which is set as 0.
    const int64_t width =
        int64_t(dialog->mGetActualWidth(true)) - int64_t(padding.fLeft) - int64_t(padding.fRight);
    message->mSetWidth(static_cast<unsigned long>(width < 0 ? 0 : width));
    message->mSetText(fMessage);
}

void tMessageDialog::mInitCloseButton(tButtonBase* button, unsigned long index)
{
    tModalDialog::mInitCloseButton(button, index);
    if (!mGetCloseButtonTextAt(index).mIsEmpty())
        button->mSetVisibility(kVisibilityVisible);
}
