#pragma once

#include "Application/tSystemClipboard.h"

// The system clipboard through the platform backend, as UTF-8 text. The
// single instance, gLinuxClipboard, exists before main runs; it works once the
// backend's window system is up.
class tLinuxClipboard : public tSystemClipboard
{
public:
    tLinuxClipboard();
    ~tLinuxClipboard() override;

    tLinuxClipboard(const tLinuxClipboard&) = delete;
    tLinuxClipboard& operator=(const tLinuxClipboard&) = delete;

    bool mIsEmpty() override;
    // No format beyond text is offered by format code.
    bool mIsClipboardFormatAvailable(eClipboardFormat) override { return false; }
    // False (and the text unchanged) when the clipboard holds no text.
    bool mGetAsciiContent(tString& text) override;
    bool mSetAsciiContent(tString& text) override;
};

extern tLinuxClipboard gLinuxClipboard;
