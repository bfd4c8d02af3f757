#pragma once

#include "Application/tClipboard.h"
#include "Platform/qEngineKeys.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
// character above U+FFFF, which takes two positions. At most room characters
// are taken (negative: all), and the text is walked once, so a paste costs what
// it inserts however long the clipboard's text is.
inline tString qJoinPastedLines(const tString& text, long room = -1)
{
    const long length = text.mStrLen();
    const unsigned short* units = length > 0 ? text.mWideStr() : nullptr;
    std::vector<unsigned short> joined;
    joined.reserve(static_cast<std::size_t>(room >= 0 ? std::min(room, length) : length));
    for (long i = 0; units != nullptr && i < length && (room < 0 || long(joined.size()) < room);
         ++i)
    {
        const unsigned short c = units[i];
        if (c == 0 || c == 10 || c == 13 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFF)
            continue;
        joined.push_back(c);
    }
    tString result;
    result.mSetString(joined.data(), long(joined.size()), kStringEncodingWide);
    return result;
}
