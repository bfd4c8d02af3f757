#include "Application/tLinuxClipboard.h"

#include "Platform/tPlatformBackend.h"
#include "StringsAndText/tString.h"

#include <string>

// Defined beside the implementation, so that every program using the clipboard
// links the instance that fills it.
tSystemClipboard* tSystemClipboard::fClipboard = nullptr;
tLinuxClipboard gLinuxClipboard;

tLinuxClipboard::tLinuxClipboard()
{
    fClipboard = this;
}

tLinuxClipboard::~tLinuxClipboard()
{
    if (fClipboard == this)
        fClipboard = nullptr;
}

bool tLinuxClipboard::mIsEmpty()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    return backend == nullptr || !backend->mHasClipboardText();
}

bool tLinuxClipboard::mGetAsciiContent(tString& text)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    std::string content;
    if (backend == nullptr || !backend->mGetClipboardText(content))
        return false;
    // With its length, so that a long text is taken whole.
    text.mSetString(reinterpret_cast<const unsigned char*>(content.data()),
                    static_cast<long>(content.size()));
    return true;
}

bool tLinuxClipboard::mSetAsciiContent(tString& text)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return false;
    const unsigned char* utf8 = text.mUTF8Str();
    return backend->mSetClipboardText(utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "");
}
