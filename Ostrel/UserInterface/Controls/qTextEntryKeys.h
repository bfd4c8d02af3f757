#pragma once

#include "Application/tClipboard.h"
#include "Platform/qEngineKeys.h"
#include "StringsAndText/tString.h"

#include <cstdint>

// Small rules the text-entry controls share: how modifiers read, how the
// clipboard's text is taken.

// Either Control or either Command.
inline bool qIsControlOrCommand(uint32_t modifiers)
{
    return (modifiers & (kModifierControl | kModifierCommand)) != 0;
}

// The modifiers that choose a command; Caps Lock and the keypad bit do not.
inline uint32_t qCommandModifiers(uint32_t modifiers)
{
    return modifiers & ~uint32_t(kModifierCapsLock | kModifierKeypad);
}

// The clipboard's text; empty when it holds none or cannot be read.
inline tString qReadClipboardText()
{
    tString text;
    if (!tClipboard::mGetAsciiContent(text))
        return tString();
    return text;
}

// One line of pasted text: line breaks dropped, and both halves of every
// character above U+FFFF, which takes two positions.
inline tString qJoinPastedLines(const tString& text)
{
    tString joined;
    const long length = text.mStrLen();
    for (long i = 0; i < length; ++i)
    {
        const unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        if (c == 10 || c == 13 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFF)
            continue;
        joined = joined + c;
    }
    return joined;
}
