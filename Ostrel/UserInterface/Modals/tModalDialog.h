#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Modals/tModal.h"

#include <vector>

class tButtonBase;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUINotifyEventArgs;

// A modal built from a layout file. The layout's root is the force field: a
// top-most layer that ends the left clicks and key presses reaching it, so
// nothing behind the dialog can be used. The dialog closes when one of its
// named close buttons is clicked or, when allowed, on Escape.
class tModalDialog : public tModal
{
public:
    using tCloseCallback = void (*)(tModalDialog* dialog, const tString& buttonName, void* data);

    tModalDialog(tUIControl* parentLayout, const tString& layoutFile, tCloseCallback onClose,
                 void* closeData, tActivationCallback onActivated, void* activationData);
    ~tModalDialog() override;

    tUIControl* mCreateBaseControl() override;
    void mOnActivated() override;
    // Loads the layout and prepares the force field; null when it fails to load.
    virtual tUIControl* mCreateDialogLayout(const tString& layoutFile);
    virtual void mAddCloseButtonEventHandler(tButtonBase* button);
    // The close handler, then label and tool tip i when they are not empty.
    virtual void mInitCloseButton(tButtonBase* button, unsigned long index);
    // Whether a click on the named close button closes; a subclass may refuse.
    virtual bool mShouldCloseFromButtonClick(const tString& name);

    // Close buttons are wired when the layout loads: add them before queueing.
    void mAddCloseButton(const tString& name, const tString& label, const tString& toolTip);
    unsigned long mGetCloseButtonCount() const { return fCloseButtonNames.size(); }
    // Empty past the end.
    tString mGetCloseButtonNameAt(unsigned long index) const;
    // Callers pass an index below the count.
    const tString& mGetCloseButtonTextAt(unsigned long index) const;
    void mSetAllowEscapeKey(bool allow) { fAllowEscape = allow; }
    bool mGetAllowEscapeKey() const { return fAllowEscape; }
    void mSetEscapeCloseIndex(unsigned long index) { fEscapeCloseIndex = index; }
    unsigned long mGetEscapeCloseIndex() const { return fEscapeCloseIndex; }
    const tString& mGetLayoutFile() const { return fLayoutFile; }
    // What the layout loader reported when the layout was last loaded.
    const std::vector<tString>& mGetLayoutErrorLog() const { return fLayoutErrorLog; }

    // Done, then the close callback at once; the base control stays shown
    // until the modal queue's next update removes it.
    void mCloseDialog(const tString& name);
    void mOnClose(const tString& name, tUINotifyEventArgs* args);

    void mOnCloseButtonClicked(void* sender, tUINotifyEventArgs* args);
    void mForceFieldClicked(void* sender, tUIMouseEventArgs* args);
    void mForceFieldKeyDown(void* sender, tUIKeyEventArgs* args);

protected:
    tCloseCallback fCloseCallback;
    void* fCloseData;
    tString fLayoutFile;
    std::vector<tString> fCloseButtonNames;
    std::vector<tString> fCloseButtonLabels;
    std::vector<tString> fCloseButtonToolTips;
    // Off until asked for: several dialogs name an Escape button without
    // wanting Escape to close them.
    bool fAllowEscape = false;
    unsigned long fEscapeCloseIndex = 0;
    std::vector<tString> fLayoutErrorLog;
};
