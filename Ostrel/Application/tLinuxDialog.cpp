#include "Application/tLinuxDialog.h"

#include "Application/OstrelController.h"
#include "Platform/tPlatformBackend.h"
#include "Platform/tSDLPlatformBackend.h"

namespace
{
std::string Utf8(const tString& text)
{
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}
} // namespace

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
        message += Utf8(fBody[i]);
    }
    const std::string conclusion = Utf8(fConclusion);
    if (!conclusion.empty())
        message += message.empty() ? conclusion : "\n\n" + conclusion;
    return message;
}

void tLinuxDialog::mShowDialog()
{
    const std::string title = Utf8(fTitle);
    const std::string message = mGetMessageText();
    OstrelController::mShared().mPerformOnMainThread(
        [&]
        {
            if (tPlatformBackend* backend = qGetPlatformBackend())
                backend->mShowMessageBox(title, message);
            else
                tSDLPlatformBackend::mShowStandaloneMessageBox(title, message);
        });
}
