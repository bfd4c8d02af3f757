/*
 * Formats a printf-style message, cuts it to kMaxLogLineBytes, and appends it to the error log.
 * When the log already holds kMaxLogLines, the oldest line is dropped and counted.
 */
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

void tUIXmlSerializer::mWriteToErrorLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    // The first pass measures the text with a copy of the arguments, because a va_list cannot be
    // reused once consumed. A formatting error drops the message.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0)
    {
        va_end(arguments);
        return;
    }
    std::vector<char> text(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);

    // Cut so that no UTF-8 sequence is split.
    std::size_t length = static_cast<std::size_t>(needed);
    if (length > kMaxLogLineBytes)
    {
        length = kMaxLogLineBytes;
        // Steps back over continuation bytes so that the cut lands on a lead byte. For a two-byte
        // character starting at byte 1022, text[1023] is a continuation, so length becomes 1022
        // and the whole character is left out.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    tString line;
    line.mSetString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(length));
    // A hostile file can make a line per element: the oldest lines make room.
    if (fErrorLog.size() >= kMaxLogLines)
    {
        fErrorLog.erase(fErrorLog.begin());
        ++fDroppedLogLines;
    }
    fErrorLog.push_back(std::move(line));
}
