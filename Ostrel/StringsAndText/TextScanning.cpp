#include "StringsAndText/TextScanning.h"

#include "StringsAndText/tString.h"

#include <cstring>

namespace
{

// The stop list of the Ex forms; empty for the plain forms.
struct tStops
{
    const unsigned short* list = nullptr;
    long count = 0;

    bool mHas(unsigned short c) const
    {
        for (long i = 0; i < count; ++i)
            if (list[i] == c)
                return true;
        return false;
    }
};

// The character at pos as a scan sees it: 0 outside the text.
unsigned short CharAt(const tString& text, long pos)
{
    return pos < 0 ? 0 : text.mGetCharAt(static_cast<unsigned long>(pos));
}

bool Skips(unsigned short c, bool whitespace, const tStops& stops)
{
    return tString::mIsWhitespace(c) == whitespace && !stops.mHas(c);
}

void Forward(const tString& text, long start, long& pos, bool whitespace, const tStops& stops)
{
    long length = static_cast<long>(text.mStrLen());
    pos = start;
    // Before the text every character reads as 0: jump the run at once rather
    // than step through it from a far negative start.
    if (pos < 0 && Skips(0, whitespace, stops))
        pos = 0;
    while (pos < length && Skips(CharAt(text, pos), whitespace, stops))
        ++pos;
}

void Backward(const tString& text, long start, long& pos, bool whitespace, const tStops& stops)
{
    pos = start;
    // Past the end every character reads as 0, as before the start.
    long length = static_cast<long>(text.mStrLen());
    if (pos >= length && pos > 0 && Skips(0, whitespace, stops))
        pos = length > 0 ? length - 1 : 0;
    while (pos > 0 && Skips(CharAt(text, pos), whitespace, stops))
        --pos;
}

void Word(const tString& text, long start, long& pos, const tStops& stops)
{
    long a, b;
    Forward(text, start, a, true, stops);
    Forward(text, a, b, false, stops);
    Forward(text, b, pos, true, stops);
    long length = static_cast<long>(text.mStrLen());
    if (pos > length)
        pos = length;
}

void WordReversed(const tString& text, long start, long& pos, const tStops& stops)
{
    pos = start;
    // The character at start, clamped to the text as operator[] reads it.
    long length = static_cast<long>(text.mStrLen());
    unsigned short first = CharAt(text, start < 0 ? 0 : start > length ? length : start);
    // From 0 or before, the answer is 0 either way.
    if (pos > 0 && Skips(first, false, stops))
        --pos;
    long c, d;
    Backward(text, pos, c, true, stops);
    Backward(text, c, d, false, stops);
    pos = (c != d && d > 0) ? d + 1 : d;
    if (pos < 0)
        pos = 0;
}

} // namespace

void SkipWhitespace(const tString& text, long start, long& pos)
{
    Forward(text, start, pos, true, {});
}

void SkipNonWhitespace(const tString& text, long start, long& pos)
{
    Forward(text, start, pos, false, {});
}

void SkipWhitespaceReversed(const tString& text, long start, long& pos)
{
    Backward(text, start, pos, true, {});
}

void SkipNonWhitespaceReversed(const tString& text, long start, long& pos)
{
    Backward(text, start, pos, false, {});
}

void SkipWord(const tString& text, long start, long& pos)
{
    Word(text, start, pos, {});
}

void SkipWordReversed(const tString& text, long start, long& pos)
{
    WordReversed(text, start, pos, {});
}

void SkipWhitespaceEx(const tString& text, long start, long& pos, const unsigned short* stops,
                      long count)
{
    Forward(text, start, pos, true, {stops, count});
}

void SkipNonWhitespaceEx(const tString& text, long start, long& pos, const unsigned short* stops,
                         long count)
{
    Forward(text, start, pos, false, {stops, count});
}

void SkipWhitespaceReversedEx(const tString& text, long start, long& pos,
                              const unsigned short* stops, long count)
{
    Backward(text, start, pos, true, {stops, count});
}

void SkipNonWhitespaceReversedEx(const tString& text, long start, long& pos,
                                 const unsigned short* stops, long count)
{
    Backward(text, start, pos, false, {stops, count});
}

void SkipWordEx(const tString& text, long start, long& pos, const unsigned short* stops, long count)
{
    Word(text, start, pos, {stops, count});
}

void SkipWordReversedEx(const tString& text, long start, long& pos, const unsigned short* stops,
                        long count)
{
    WordReversed(text, start, pos, {stops, count});
}

namespace
{

// The line-break search over any character access; end is the last position a
// break may start at, size the text's length.
template <class CharAt>
long FindNewline(CharAt charAt, long size, long start, long end, long& length)
{
    long crlf = -1, lfcr = -1, lf = -1, cr = -1;
    for (long p = start; p <= end; ++p)
    {
        unsigned c = charAt(p);
        if (c != '\r' && c != '\n')
            continue;
        unsigned next = p + 1 < size ? charAt(p + 1) : 0;
        if (c == '\r')
        {
            if (next == '\n')
            {
                crlf = p; // the most preferred kind: nothing later can win
                break;
            }
            if (cr < 0)
                cr = p;
        }
        else
        {
            if (next == '\r' && lfcr < 0)
                lfcr = p;
            if (lf < 0)
                lf = p;
        }
    }
    if (crlf >= 0 || lfcr >= 0)
    {
        length = 2;
        return crlf >= 0 ? crlf : lfcr;
    }
    if (lf >= 0 || cr >= 0)
    {
        length = 1;
        return lf >= 0 ? lf : cr;
    }
    return -1;
}

} // namespace

long FindPosOfNewline(const tString& text, long start, long last, long& length)
{
    long size = static_cast<long>(text.mStrLen());
    if (start < 0)
        start = 0;
    // Break starts run to last; a pair may end one character after it.
    long end = (last < 0 || last >= size) ? size - 1 : last;
    if (start > end)
        return -1;
    switch (text.mGetEncoding())
    {
    case kStringEncodingChar:
    {
        // Callers walk long 8-bit texts line by line, and each search has to
        // look at the whole range for a carriage return: without one the first
        // line feed is the answer, found at memory speed.
        const char* p = text.mCharStr();
        long pairEnd = end + 1 < size ? end + 1 : end;
        if (std::memchr(p + start, '\r', size_t(pairEnd - start + 1)) == nullptr)
        {
            auto lf =
                static_cast<const char*>(std::memchr(p + start, '\n', size_t(end - start + 1)));
            if (lf == nullptr)
                return -1;
            length = 1;
            return long(lf - p);
        }
        return FindNewline([p](long i) { return unsigned(static_cast<unsigned char>(p[i])); }, size,
                           start, end, length);
    }
    case kStringEncodingWide:
    {
        const unsigned short* w = text.mWideStr();
        return FindNewline([w](long i) { return unsigned(w[i]); }, size, start, end, length);
    }
    default:
        return FindNewline([&text](long i) { return unsigned(CharAt(text, i)); }, size, start, end,
                           length);
    }
}
