/*
 * Joins the alert's title, body lines and conclusion into UTF-8 text and has the main thread show
 * it as a message box. The box goes through the platform backend when one is set, or else through
 * a standalone SDL box.
 */
#include "Application/tLinuxDialog.h"

#include "Application/OstrelController.h"
#include "Platform/tPlatformBackend.h"
#include "Platform/tSDLPlatformBackend.h"
#include "StringsAndText/gStrFunctions.h"

tOSDialog* tOSDialog::mGetNewDialog()
{
    return new tLinuxDialog;
}

std::string tLinuxDialog::mGetMessageText() const
{
    std::string message;
    for (size_t i = 0; i < fBody.size(); ++i)
    {
        if (i > 0)
            message += '\n';
        message += gStringUTF8(fBody[i]);
    }
    const std::string conclusion = gStringUTF8(fConclusion);
    // With an empty body the conclusion stands alone, without a leading blank line.
    if (!conclusion.empty())
        message += message.empty() ? conclusion : "\n\n" + conclusion;
    return message;
}

void tLinuxDialog::mShowDialog()
{
    const std::string title = gStringUTF8(fTitle);
    const std::string message = mGetMessageText();
    // The lambda takes title and message by reference, so they must outlive it; they do because
    // the caller waits until the main thread has run the box.
    OstrelController::mShared().mPerformOnMainThread(
        [&]
        {
            if (tPlatformBackend* backend = qGetPlatformBackend())
                backend->mShowMessageBox(title, message);
            else
                tSDLPlatformBackend::mShowStandaloneMessageBox(title, message);
        });
}
