/*
 * Shows a busy dialog with a changing text. The constructor wires an abort button and a close
 * button; creation finds the message control in the loaded layout; activation supplies dots when
 * no texts were given and shows the current one. Each update moves to the next text on a timer and
 * may end the dialog. Timing starts from the frame clock at the first update, so both intervals
 * count from then rather than from construction.
 */
#include "Source/Spine/tBusyModal.h"

#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIControl.h"

const tString kBusyModaXMLFile("res://UIXML/BusyModal.xml");

namespace
{
const char* const kTextControlName = "Message";
const char* const kAbortButtonName = "AbortButton";
const char* const kCloseButtonName = "CloseButton";
} // namespace

tBusyModal::tBusyModal(tUIControl* parent, bool autoClose, const tString& layoutFile,
                       tCloseCallback callback)
    : tModalDialog(parent, layoutFile, callback, nullptr, nullptr, nullptr), fAutoClose(autoClose),
      fAbortCallback(callback)
{
    mAddCloseButton(tString(kAbortButtonName), tString(), tString("Close"));
    // Wired too, so that the layout's close button and Escape end the dialog
    // rather than asking the owner to abort.
    mAddCloseButton(tString(kCloseButtonName), tString(), tString());
    // Index 1 is the second button added, CloseButton, so Escape ends the dialog like that button.
    mSetEscapeCloseIndex(1);
}

tBusyModal::~tBusyModal() = default;

void tBusyModal::mOnCreated()
{
    if (fBaseControl != nullptr)
    {
        fBaseControl->mSetEnabled(true);
        fBaseControl->mSetTopMost(false);
        fMessage = dynamic_cast<tRichText*>(fBaseControl->mFindControlByName(kTextControlName));
    }
    mSetAllowEscapeKey(true);
}

void tBusyModal::mOnActivated()
{
    tModalDialog::mOnActivated();
    if (fTexts.empty())
    {
        fTexts.emplace_back("...");
        fTexts.emplace_back("..");
        fTexts.emplace_back(".");
    }
    mShowText(fTextIndex);
}

void tBusyModal::mShowText(long index)
{
    if (fMessage != nullptr && index >= 0 && index < static_cast<long>(fTexts.size()))
        fMessage->mSetText(fTexts[static_cast<size_t>(index)]);
}

void tBusyModal::mUpdate(double)
{
    const double now = gMainTime != nullptr ? gMainTime->mGetCurrentFrameTime() : 0;
    // A start time of zero marks the first update.
    if (fStartTime == 0)
    {
        fStartTime = now;
        fLastChangeTime = now;
    }
    if (now - fLastChangeTime > fTextInterval)
    {
        // The index wraps after the last text; with the three default dots it goes 0, 1, 2, 0.
        const long next = fTextIndex + 1 < static_cast<long>(fTexts.size()) ? fTextIndex + 1 : 0;
        fTextIndex = next;
        mShowText(next);
        fLastChangeTime = now;
    }
    if (fAutoClose && now - fStartTime > fAutoCloseDelay)
        mSetIsDone(true);
}

bool tBusyModal::mShouldCloseFromButtonClick(const tString& name)
{
    if (tString::mStrCmp(name, kCloseButtonName) == 0)
        return true;
    if (tString::mStrCmp(name, kAbortButtonName) == 0 && fAbortCallback != nullptr)
        fAbortCallback(this, name, nullptr);
    // Abort only calls the owner back; returning false keeps the dialog open.
    return false;
}
