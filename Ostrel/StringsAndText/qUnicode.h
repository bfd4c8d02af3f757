#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The loops under tString's conversions. The character repertoire is UTF-16: a
// character above U+FFFF is a surrogate pair, that is two characters, in every
// storage form. In UTF-8 the pair is one four-byte sequence; in 32-bit storage it
// is two units. 32-bit sources from outside (wchar_t text of the C library) may
// hold values above 0xFFFF: those are split into their pair on the way in.
//
// UTF-8 as the string reads it:
//   lead < 0xC0       one character of that value (a stray continuation byte reads
//                     as the Latin-1 character)
//   lead 0xC0..0xDF   two bytes
//   lead 0xE0..0xEF   three bytes, value kept to 16 bits
//   lead 0xF0..0xF4   four bytes for U+10000..U+10FFFF: a surrogate pair
// A continuation byte is any byte with its high bit set. An incomplete sequence,
// a four-byte sequence outside U+10000..U+10FFFF and the leads 0xF5..0xFF are
// malformed: the text ends before them.

constexpr uint64_t kUTF8HighBits = 0x8080808080808080ull;
constexpr uint64_t kUTF8LowBits = 0x0101010101010101ull;

inline uint64_t qLoad8Bytes(const uint8_t* s)
{
    uint64_t w;
    std::memcpy(&w, s, 8);
    return w;
}

// True when all eight bytes are 0x01..0x7F.
inline bool qAllASCIINonZero8(uint64_t w)
{
    return ((w | (w - kUTF8LowBits)) & kUTF8HighBits) == 0;
}

inline bool qIsHighSurrogate(uint32_t u)
{
    return (u & 0xFFFFFC00u) == 0xD800u;
}

inline bool qIsLowSurrogate(uint32_t u)
{
    return (u & 0xFFFFFC00u) == 0xDC00u;
}

inline bool qIsSupplementary(uint32_t v)
{
    return v >= 0x10000u && v <= 0x10FFFFu;
}

inline uint32_t qHighSurrogateOf(uint32_t v)
{
    return 0xD800u + ((v - 0x10000u) >> 10);
}

inline uint32_t qLowSurrogateOf(uint32_t v)
{
    return 0xDC00u + (v & 0x3FFu);
}

inline uint32_t qCombineSurrogates(uint32_t high, uint32_t low)
{
    return 0x10000u + ((high - 0xD800u) << 10) + (low - 0xDC00u);
}

// Bytes of the sequence that starts with lead byte b, in text that passed
// qScanUTF8 (every tString in UTF-8 storage has).
inline size_t qUTF8SequenceLength(uint8_t b)
{
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Characters (UTF-16 units) that sequence stands for.
inline size_t qUTF8SequenceUnits(uint8_t b)
{
    return b < 0xF0 ? 1 : 2;
}

// Bytes of one 16-bit unit on its own (a lone surrogate takes three).
inline size_t qUTF8UnitSize(uint32_t u)
{
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

// Writes one 16-bit unit on its own (1 to 3 bytes) and returns the length.
inline size_t qUTF8EncodeUnit(uint32_t u, uint8_t* d)
{
    if (u < 0x80)
    {
        d[0] = uint8_t(u);
        return 1;
    }
    if (u < 0x800)
    {
        d[0] = uint8_t(0xC0 | (u >> 6));
        d[1] = uint8_t(0x80 | (u & 0x3F));
        return 2;
    }
    d[0] = uint8_t(0xE0 | ((u >> 12) & 0x0F));
    d[1] = uint8_t(0x80 | ((u >> 6) & 0x3F));
    d[2] = uint8_t(0x80 | (u & 0x3F));
    return 3;
}

// Writes the four-byte form of a value in U+10000..U+10FFFF.
inline size_t qUTF8EncodeSupplementary(uint32_t v, uint8_t* d)
{
    d[0] = uint8_t(0xF0 | (v >> 18));
    d[1] = uint8_t(0x80 | ((v >> 12) & 0x3F));
    d[2] = uint8_t(0x80 | ((v >> 6) & 0x3F));
    d[3] = uint8_t(0x80 | (v & 0x3F));
    return 4;
}

// Decodes the sequence at s (validated text) into one or two units and returns
// its length in bytes.
inline size_t qUTF8DecodeSequence(const uint8_t* s, uint32_t& first, uint32_t& second)
{
    const uint8_t b = s[0];
    if (b < 0xC0)
    {
        first = b;
        return 1;
    }
    if (b < 0xE0)
    {
        first = ((b & 0x1Fu) << 6) | (s[1] & 0x3Fu);
        return 2;
    }
    if (b < 0xF0)
    {
        first = ((b & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
        return 3;
    }
    const uint32_t v =
        ((b & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    first = qHighSurrogateOf(v);
    second = qLowSurrogateOf(v);
    return 4;
}

enum class eUTF8Stop
{
    kZero,      // a zero byte at fBytes
    kLimit,     // the byte or unit limit was reached at a sequence boundary
    kMalformed, // an incomplete or malformed sequence starts at fBytes
};

struct tUTF8Scan
{
    size_t fBytes = 0;        // bytes of the valid run
    size_t fUnits = 0;        // its characters (UTF-16 units)
    bool fAllBelow256 = true; // every character fits in 8 bits
    eUTF8Stop fStop = eUTF8Stop::kZero;
};

// Walks UTF-8 text within maxBytes, taking whole sequences while their units fit
// in maxUnits; stops at a zero byte. All maxBytes bytes must be readable (callers
// with zero-terminated text bound it with strnlen first).
tUTF8Scan qScanUTF8(const uint8_t* s, size_t maxBytes, size_t maxUnits);

// The bytes of the well-formed UTF-8 sequence at s in the standard's strict
// sense (continuation bytes 0x80..0xBF, shortest form, no surrogate, at most
// U+10FFFF) and its character in c; 0 when the bytes there (left of them
// readable, at least 1) form none. For text from outside that may not be UTF-8.
size_t qWellFormedUTF8(const uint8_t* s, size_t left, uint32_t& c);

// True when none of the n bytes has its high bit set.
inline bool qAllASCII(const uint8_t* s, size_t n)
{
    size_t i = 0;
    for (; n - i >= 8; i += 8)
        if (qLoad8Bytes(s + i) & kUTF8HighBits)
            return false;
    for (; i < n; ++i)
        if (s[i] & 0x80)
            return false;
    return true;
}

// Characters (UTF-16 units) of validated UTF-8 text of len bytes.
inline size_t qUTF8CountUnits(const uint8_t* s, size_t len)
{
    size_t i = 0;
    size_t units = 0;
    while (i < len)
    {
        while (len - i >= 8 && (qLoad8Bytes(s + i) & kUTF8HighBits) == 0)
        {
            i += 8;
            units += 8;
        }
        if (i >= len)
            break;
        const uint8_t b = s[i];
        i += qUTF8SequenceLength(b);
        units += qUTF8SequenceUnits(b);
    }
    return units;
}

// Decodes validated UTF-8 (bytes of a qScanUTF8 run) into units of D, each kept
// to the width of D; returns the units written.
template <class D>
size_t qDecodeUTF8(const uint8_t* s, size_t bytes, D* d)
{
    size_t i = 0;
    size_t o = 0;
    while (i < bytes)
    {
        while (bytes - i >= 8)
        {
            const uint64_t high = qLoad8Bytes(s + i) & kUTF8HighBits;
            if (high == 0)
            {
                for (size_t k = 0; k < 8; ++k)
                    d[o + k] = D(s[i + k]);
                i += 8;
                o += 8;
                continue;
            }
            // The bytes before the first one with its high bit set are ASCII. (Only
            // those are written: the rest may decode to fewer units than bytes.)
            const size_t ascii = size_t(__builtin_ctzll(high)) / 8;
            for (size_t k = 0; k < ascii; ++k)
                d[o + k] = D(s[i + k]);
            i += ascii;
            o += ascii;
            break;
        }
        if (i >= bytes)
            break;
        const uint8_t b = s[i];
        if (b < 0x80)
        {
            d[o++] = D(b);
            ++i;
            continue;
        }
        if (qUTF8SequenceLength(b) > bytes - i)
            break; // cannot happen in validated text; never read past it
        uint32_t first = 0;
        uint32_t second = 0;
        const size_t len = qUTF8DecodeSequence(s + i, first, second);
        d[o++] = D(first);
        if (len == 4)
            d[o++] = D(second);
        i += len;
    }
    return o;
}

// Units a run of n source units gives: a 32-bit value above 0xFFFF gives two.
template <class S>
size_t qUnitCount(const S* s, size_t n)
{
    if constexpr (sizeof(S) < 4)
    {
        (void)s;
        return n;
    }
    else
    {
        size_t units = n;
        for (size_t i = 0; i < n; ++i)
            if (uint32_t(s[i]) > 0xFFFFu && qIsSupplementary(uint32_t(s[i])))
                ++units;
        return units;
    }
}

// Copies n source units into units of D. 32-bit values in U+10000..U+10FFFF
// become their surrogate pair; anything that does not fit D (or a 32-bit value
// beyond U+10FFFF) is kept to its low bits and sets lossy. Returns units written.
template <class S, class D>
size_t qCopyUnits(const S* s, size_t n, D* d, bool& lossy)
{
    if constexpr (sizeof(S) < sizeof(D) || (sizeof(S) == sizeof(D) && sizeof(S) < 4))
    {
        for (size_t i = 0; i < n; ++i)
            d[i] = D(s[i]);
        return n;
    }
    else
    {
        constexpr uint32_t kMax = sizeof(D) == 1 ? 0xFFu : 0xFFFFu;
        size_t o = 0;
        bool lost = false;
        for (size_t i = 0; i < n; ++i)
        {
            uint32_t v = uint32_t(s[i]);
            if (v > kMax)
            {
                if (sizeof(S) == 4 && qIsSupplementary(v))
                {
                    const uint32_t high = qHighSurrogateOf(v);
                    const uint32_t low = qLowSurrogateOf(v);
                    d[o++] = D(high & kMax);
                    d[o++] = D(low & kMax);
                    lost |= sizeof(D) == 1;
                    continue;
                }
                lost = true;
                v &= kMax;
            }
            d[o++] = D(v);
        }
        lossy |= lost;
        return o;
    }
}

// Bytes that n source units take as UTF-8 (pairs as one four-byte sequence).
template <class S>
size_t qUTF8SizeOf(const S* s, size_t n)
{
    if constexpr (sizeof(S) == 2)
    {
        // 1, 2 or 3 bytes per unit, then 2 fewer for each pair (4 bytes, not 6).
        size_t size = n;
        uint32_t surrogates = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t u = s[i];
            size += (u >= 0x80) + (u >= 0x800);
            surrogates |= (u & 0xF800u) == 0xD800u;
        }
        if (surrogates)
            for (size_t i = 0; i + 1 < n; ++i)
                if (qIsHighSurrogate(s[i]) && qIsLowSurrogate(s[i + 1]))
                {
                    size -= 2;
                    ++i;
                }
        return size;
    }
    size_t size = 0;
    for (size_t i = 0; i < n; ++i)
    {
        uint32_t v = uint32_t(s[i]);
        if (v < 0x80)
        {
            ++size;
            continue;
        }
        if constexpr (sizeof(S) == 4)
        {
            if (v > 0xFFFFu)
            {
                if (qIsSupplementary(v))
                {
                    size += 4;
                    continue;
                }
                v &= 0xFFFFu;
            }
        }
        if constexpr (sizeof(S) > 1)
        {
            if (qIsHighSurrogate(v) && i + 1 < n && qIsLowSurrogate(uint32_t(s[i + 1])))
            {
                size += 4;
                ++i;
                continue;
            }
        }
        size += qUTF8UnitSize(v);
    }
    return size;
}

// Encodes n source units as UTF-8 into at most capacity bytes, stopping before a
// sequence that would not fit. Stores the source units used in *consumed when it
// is given; a 32-bit value beyond U+10FFFF is kept to 16 bits and sets lossy.
// Returns the bytes written.
template <class S>
size_t qEncodeUTF8(const S* s, size_t n, uint8_t* d, size_t capacity, size_t* consumed, bool& lossy)
{
    size_t i = 0;
    size_t o = 0;
    while (i < n)
    {
        if constexpr (sizeof(S) == 2)
        {
            while (n - i >= 4 && capacity - o >= 4)
            {
                uint64_t w;
                std::memcpy(&w, s + i, 8);
                const uint64_t wide = w & 0xFF80FF80FF80FF80ull;
                const size_t ascii = wide ? size_t(__builtin_ctzll(wide)) / 16 : 4;
                for (size_t k = 0; k < 4; ++k)
                    d[o + k] = uint8_t(s[i + k]);
                i += ascii;
                o += ascii;
                if (ascii < 4)
                    break;
            }
            if (i >= n)
                break;
        }
        uint32_t v = uint32_t(s[i]);
        if (v < 0x80)
        {
            if (o >= capacity)
                break;
            d[o++] = uint8_t(v);
            ++i;
            continue;
        }
        if constexpr (sizeof(S) == 4)
        {
            if (v > 0xFFFFu)
            {
                if (qIsSupplementary(v))
                {
                    if (capacity - o < 4)
                        break;
                    o += qUTF8EncodeSupplementary(v, d + o);
                    ++i;
                    continue;
                }
                lossy = true;
                v &= 0xFFFFu;
            }
        }
        if constexpr (sizeof(S) > 1)
        {
            if (qIsHighSurrogate(v) && i + 1 < n && qIsLowSurrogate(uint32_t(s[i + 1])))
            {
                if (capacity - o < 4)
                    break;
                o += qUTF8EncodeSupplementary(qCombineSurrogates(v, uint32_t(s[i + 1])), d + o);
                i += 2;
                continue;
            }
        }
        if (capacity - o < qUTF8UnitSize(v))
            break;
        o += qUTF8EncodeUnit(v, d + o);
        ++i;
    }
    if (consumed)
        *consumed = i;
    return o;
}

// Walks validated UTF-8 (a tString's storage) unit by unit: a four-byte sequence
// gives its two surrogates one after the other. mNext() gives 0 at the end.
struct tUTF8UnitCursor
{
    const uint8_t* fText;
    size_t fLength;
    size_t fOffset = 0;
    uint32_t fPending = 0;

    bool mAtEnd() const { return fPending == 0 && fOffset >= fLength; }

    uint32_t mNext()
    {
        if (fPending)
        {
            const uint32_t low = fPending;
            fPending = 0;
            return low;
        }
        if (fOffset >= fLength)
            return 0;
        const uint8_t b = fText[fOffset];
        if (b < 0x80)
        {
            ++fOffset;
            return b;
        }
        if (qUTF8SequenceLength(b) > fLength - fOffset)
        {
            fOffset = fLength;
            return 0;
        }
        uint32_t first = 0;
        uint32_t second = 0;
        const size_t length = qUTF8DecodeSequence(fText + fOffset, first, second);
        fOffset += length;
        if (length == 4)
            fPending = second;
        return first;
    }
};
