#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Modals/tModalDialog.h"

#include <vector>

class tRichText;
class tUIControl;

// The busy dialog's layout; its callers keep their own copies of the path.
extern const tString kBusyModaXMLFile;

// A dialog that cycles a short text (a row of dots unless given others) every
// quarter second while a request runs, with an abort button that only tells
// its owner. It ends when its owner closes it, on a button named
// "CloseButton", on Escape, or, with auto close, ten seconds after it first
// updates.
class tBusyModal : public tModalDialog
{
public:
    tBusyModal(tUIControl* parent, bool autoClose, const tString& layoutFile,
               tCloseCallback callback);
    ~tBusyModal() override;

    void mUpdate(double now) override;
    void mOnCreated() override;
    void mOnActivated() override;
    bool mShouldCloseFromButtonClick(const tString& name) override;

    void mAddText(const tString& text) { fTexts.push_back(text); }
    void mClearText() { fTexts.clear(); }
    void mCloseBusyModal() { mSetIsDone(true); }

    const std::vector<tString>& mGetTexts() const { return fTexts; }
    long mGetTextIndex() const { return fTextIndex; }
    tRichText* mGetMessageControl() const { return fMessage; }

private:
    void mShowText(long index);

    tRichText* fMessage = nullptr; // in the base control
    std::vector<tString> fTexts;
    double fStartTime = 0;
    double fLastChangeTime = 0;
    double fTextInterval = 0.25;
    double fAutoCloseDelay = 10.0;
    long fTextIndex = 0;
    bool fAutoClose;
    tCloseCallback fAbortCallback;
};
