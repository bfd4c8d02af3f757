/*
 * Two readers of UTF-8: qScanUTF8 walks the lenient form the string stores, counting UTF-16 units
 * and whether every character fits in 8 bits, while qWellFormedUTF8 checks one sequence in the
 * standard's strict sense. The scan takes plain ASCII eight bytes at a time, then one sequence per
 * step.
 */
#include "StringsAndText/qUnicode.h"

tUTF8Scan qScanUTF8(const uint8_t* s, size_t maxBytes, size_t maxUnits)
{
    tUTF8Scan scan;
    size_t i = 0;
    size_t units = 0;
    bool below256 = true;
    for (;;)
    {
        // The word path needs eight readable bytes and room for eight units, since each ASCII byte
        // is one unit.
        while (maxBytes - i >= 8 && maxUnits - units >= 8)
        {
            const uint64_t w = qLoad8Bytes(s + i);
            // Flags every byte that is zero or has its high bit set; the lowest flag
            // is exact, so the bytes before it are plain ASCII.
            const uint64_t stop = (w | (w - kUTF8LowBits)) & kUTF8HighBits;
            // The lowest flag's bit index divided by 8 is the count of ASCII bytes before it: a
            // flag on byte 2 gives ascii = 2.
            const size_t ascii = stop ? size_t(__builtin_ctzll(stop)) / 8 : 8;
            i += ascii;
            units += ascii;
            if (ascii < 8)
                break;
        }
        if (units >= maxUnits || i >= maxBytes)
        {
            scan.fStop = eUTF8Stop::kLimit;
            break;
        }
        const uint8_t b = s[i];
        if (b == 0)
        {
            scan.fStop = eUTF8Stop::kZero;
            break;
        }
        // Stray continuation bytes land here too and count as one character each; their values
        // stay below 256.
        if (b < 0xC0)
        {
            ++i;
            ++units;
            continue;
        }
        // Bytes readable after the lead; the check above guarantees i < maxBytes, so this cannot
        // wrap.
        const size_t left = maxBytes - i - 1;
        if (b < 0xE0)
        {
            if (left < 1 || s[i + 1] < 0x80)
            {
                scan.fStop = eUTF8Stop::kMalformed;
                break;
            }
            // Leads 0xC0..0xC3 give values up to 0xFF: 0xC3 with 0xBF gives (3 << 6) | 0x3F =
            // 0xFF.
            below256 &= b < 0xC4;
            i += 2;
            ++units;
            continue;
        }
        if (b < 0xF0)
        {
            if (left < 2 || s[i + 1] < 0x80 || s[i + 2] < 0x80)
            {
                scan.fStop = eUTF8Stop::kMalformed;
                break;
            }
            const uint32_t v = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            below256 &= v < 0x100;
            i += 3;
            ++units;
            continue;
        }
        if (b > 0xF4)
        {
            scan.fStop = eUTF8Stop::kMalformed;
            break;
        }
        // A pair needs two units, so with one unit of room the scan stops at this boundary before
        // reading the sequence.
        if (maxUnits - units < 2)
        {
            scan.fStop = eUTF8Stop::kLimit;
            break;
        }
        if (left < 3 || s[i + 1] < 0x80 || s[i + 2] < 0x80 || s[i + 3] < 0x80)
        {
            scan.fStop = eUTF8Stop::kMalformed;
            break;
        }
        const uint32_t v = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) |
                           ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
        if (!qIsSupplementary(v))
        {
            scan.fStop = eUTF8Stop::kMalformed;
            break;
        }
        below256 = false;
        i += 4;
        units += 2;
    }
    scan.fBytes = i;
    scan.fUnits = units;
    scan.fAllBelow256 = below256;
    return scan;
}

size_t qWellFormedUTF8(const uint8_t* s, size_t left, uint32_t& c)
{
    const uint8_t b = s[0];
    if (b < 0x80)
    {
        c = b;
        return 1;
    }
    size_t n = 0;
    uint32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, c = b & 0x1Fu, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, c = b & 0x0Fu, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, c = b & 0x07u, least = 0x10000;
    else
        return 0;
    if (left < n)
        return 0;
    for (size_t i = 1; i < n; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (s[i] & 0x3Fu);
    }
    // least rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}
