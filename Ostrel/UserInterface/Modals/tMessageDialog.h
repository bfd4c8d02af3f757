#pragma once

#include "UserInterface/Modals/tModalDialog.h"

// The message box: a dialog layout with a "Dialog" panel holding the rich
// text "Message" and up to three close buttons; each button given a label is
// shown, the others keep the visibility their layout gives them.
class tMessageDialog : public tModalDialog
{
public:
    tMessageDialog(tUIControl* parentLayout, const tString& layoutFile, const tString& message,
                   tCloseCallback onClose, void* closeData, tActivationCallback onActivated,
                   void* activationData);
    // Three close buttons in this order; a null label is an empty one.
    tMessageDialog(tUIControl* parentLayout, const tString& layoutFile, const tString& message,
                   const tString* label0, const tString* label1, const tString* label2,
                   tCloseCallback onClose, void* closeData, tActivationCallback onActivated,
                   void* activationData, const tString& name0, const tString& name1,
                   const tString& name2);
    ~tMessageDialog() override;

    // The first close button with a label, the answer that goes ahead, takes
    // the keyboard focus: Return or Space gives that answer.
    void mOnActivated() override;
    tUIControl* mCreateDialogLayout(const tString& layoutFile) override;
    void mInitCloseButton(tButtonBase* button, unsigned long index) override;
    // Gives "Message" the panel's inner width and the text.
    virtual void mSetupDialogLayoutComponents(tUIControl* dialog);

    // Once the layout is made, what it shows no longer follows.
    void mSetMessage(const tString& message) { fMessage = message; }
    const tString& mGetMessage() const { return fMessage; }

private:
    tString fMessage;
};
