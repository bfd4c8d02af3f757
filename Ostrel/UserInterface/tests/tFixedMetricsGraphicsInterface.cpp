/*
 * Gives tests text measuring and drawing with fixed metrics, and conversions between tString and
 * UTF-8 or Latin-1. Both overrides cut the same character range through Part, so what is measured
 * and what is logged always agree.
 */
#include "tFixedMetricsGraphicsInterface.h"

#include <algorithm>
#include <cstdio>

namespace
{

// The characters [start, start + length) of the text, clamped as measuring is.
tString Part(const tString& text, long start, long length)
{
    const long total = text.mStrLen();
    // Example: for a 5-character text, start -3 becomes 0 and start 9 becomes 5; a negative length
    // runs to the end, and length 10 from start 2 gives 3 characters.
    start = std::min(std::max(start, 0L), total);
    const long count = length < 0 ? total - start : std::min(length, total - start);
    return text.mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(count));
}

} // namespace

std::string gUTF8(const tString& text)
{
    tString copy(text);
    const unsigned char* utf8 = copy.mUTF8Str();
    // A null UTF-8 pointer gives an empty string rather than a crash.
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "";
}

tString gText(const char* utf8)
{
    return tString(reinterpret_cast<const unsigned char*>(utf8));
}

tString gLongText(const std::string& latin1)
{
    tString text;
    // The explicit length keeps the whole string, with no zero terminator needed.
    text.mSetString(latin1.data(), long(latin1.size()));
    return text;
}

tUISize tFixedMetricsGraphicsInterface::mGetStringSize(const tString& text, const tFont&,
                                                       long start, long length)
{
    const tString part = Part(text, start, length);
    const long count = part.mStrLen();
    ++fMeasureCalls;
    fMeasuredCharacters += count;
    // Example: "ab\ncde" gives 2 lines, the widest 3 characters, so 24x32; an empty part gives
    // 0x16.
    long lines = 1, widest = 0, current = 0;
    for (long i = 0; i < count; ++i)
    {
        if (part.mGetCharAt(static_cast<unsigned long>(i)) == '\n')
        {
            ++lines;
            current = 0;
            continue;
        }
        // The width is the longest run between line breaks, not the total character count.
        widest = std::max(widest, ++current);
    }
    return tUISize(widest * kCharWidth, lines * kLineHeight);
}

void tFixedMetricsGraphicsInterface::mDrawText(const tString& text, const tFont& font,
                                               const tUIRect& rect, eTextHorizontalJustify,
                                               eTextVerticalJustify, bool splitLines, long start,
                                               long length, void*)
{
    char place[128];
    // Coordinates are cast to long to match %ld; snprintf cuts the text short rather than overrun
    // the 128 bytes.
    std::snprintf(place, sizeof place, " at %ld,%ld %ldx%ld", long(rect.fLeft), long(rect.fTop),
                  long(rect.fWidth), long(rect.fHeight));
    std::string line = "text \"" + gUTF8(Part(text, start, length)) + "\"" + place;
    if (splitLines)
        line += " split";
    // Plain text adds no style suffix, so tests can compare lines without one.
    if (font.fStyleBits != 0)
        line += " style " + std::to_string(font.fStyleBits);
    fTexts.push_back(line);
}
