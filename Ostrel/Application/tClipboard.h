#pragma once

#include "Application/tSystemClipboard.h"

// Text copy and paste for the text-entry controls, through the system
// clipboard's implementation; without one the clipboard is empty.
class tClipboard
{
public:
    static bool mExists() { return tSystemClipboard::fClipboard != nullptr; }
    static bool mIsEmpty();
    static bool mIsClipboardFormatAvailable(eClipboardFormat format);
    // Without an implementation the text is emptied and the result is false.
    static bool mGetAsciiContent(tString& text);
    static bool mSetAsciiContent(tString& text);
};
