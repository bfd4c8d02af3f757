#pragma once

// Algorithms on counted texts (a pointer and a length, no terminator implied)
// shared by the token classes and the gStr functions, for 8-bit and UTF-16
// characters. Characters compare by their unsigned values; case folding is
// ASCII only. Nothing here reads outside the counts it is given.

#include <type_traits>

namespace qCountedText
{

// Longest text an 8-bit count of -1 measures.
constexpr long kMaxMeasured8Bit = 8096;

template <class Char>
constexpr unsigned long Value(Char c)
{
    return static_cast<std::make_unsigned_t<Char>>(c);
}

template <class Char>
constexpr unsigned long FoldedValue(Char c)
{
    unsigned long v = Value(c);
    return (v >= 'A' && v <= 'Z') ? v + ('a' - 'A') : v;
}

template <class Char>
constexpr bool IsSpaceOrTab(Char c)
{
    return c == Char(' ') || c == Char('\t');
}

template <class Char>
constexpr unsigned DecimalDigit(Char c)
{
    unsigned long v = Value(c);
    return (v >= '0' && v <= '9') ? unsigned(v - '0') : 0;
}

template <class Char>
constexpr bool IsDecimalDigit(Char c)
{
    unsigned long v = Value(c);
    return v >= '0' && v <= '9';
}

template <class Char>
constexpr unsigned HexDigit(Char c)
{
    unsigned long v = Value(c);
    if (v >= '0' && v <= '9')
        return unsigned(v - '0');
    if (v >= 'A' && v <= 'F')
        return unsigned(v - 'A' + 10);
    if (v >= 'a' && v <= 'f')
        return unsigned(v - 'a' + 10);
    return 0;
}

// Units before the terminator, at most max (max < 0: no limit).
template <class Char>
long Measure(const Char* text, long max)
{
    if (text == nullptr)
        return 0;
    long n = 0;
    while ((max < 0 || n < max) && text[n] != 0)
        ++n;
    return n;
}

// A negative count measures the text: 8-bit texts within 8096 characters,
// UTF-16 texts up to their terminator.
template <class Char>
long Count(const Char* text, long length)
{
    if (length >= 0)
        return text == nullptr ? 0 : length;
    return Measure(text, sizeof(Char) == 1 ? kMaxMeasured8Bit : -1);
}

// -1, 0 or 1: the first differing character decides, a prefix sorts first.
template <class Char>
int Compare(const Char* a, long lengthA, const Char* b, long lengthB, bool foldCase)
{
    long n = lengthA < lengthB ? lengthA : lengthB;
    for (long i = 0; i < n; ++i)
    {
        unsigned long x = foldCase ? FoldedValue(a[i]) : Value(a[i]);
        unsigned long y = foldCase ? FoldedValue(b[i]) : Value(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (lengthA == lengthB)
        return 0;
    return lengthA < lengthB ? -1 : 1;
}

template <class Char>
bool Matches(const Char* a, const Char* b, long n, bool foldCase)
{
    for (long i = 0; i < n; ++i)
        if ((foldCase ? FoldedValue(a[i]) : Value(a[i])) !=
            (foldCase ? FoldedValue(b[i]) : Value(b[i])))
            return false;
    return true;
}

template <class Char>
long CommonPrefixFolded(const Char* a, long lengthA, const Char* b, long lengthB)
{
    long n = lengthA < lengthB ? lengthA : lengthB;
    long i = 0;
    while (i < n && FoldedValue(a[i]) == FoldedValue(b[i]))
        ++i;
    return i;
}

// First match starting in [from, length - searchLength], or -1.
template <class Char>
long Find(const Char* text, long length, const Char* search, long searchLength, long from)
{
    if (from < 0)
        from = 0;
    if (search == nullptr || searchLength <= 0 || searchLength > length)
        return -1;
    for (long p = from; p <= length - searchLength; ++p)
        if (text[p] == search[0] && Matches(text + p, search, searchLength, false))
            return p;
    return -1;
}

// Last match starting at or before min(from, length - searchLength), or -1.
template <class Char>
long ReverseFind(const Char* text, long length, const Char* search, long searchLength, long from)
{
    if (search == nullptr || searchLength <= 0 || searchLength > length || from < 0)
        return -1;
    long p = length - searchLength;
    if (from < p)
        p = from;
    for (; p >= 0; --p)
        if (text[p] == search[0] && Matches(text + p, search, searchLength, false))
            return p;
    return -1;
}

// Narrows [start, start + length) by spaces and tabs at the front and back.
template <class Char>
void TrimSpaceAndTab(const Char*& start, long& length, bool front, bool back)
{
    if (start == nullptr)
        return;
    while (front && length > 0 && IsSpaceOrTab(start[0]))
    {
        ++start;
        --length;
    }
    while (back && length > 0 && IsSpaceOrTab(start[length - 1]))
        --length;
}

// Decimal or hexadecimal digits, optionally after a '-', in the wrapping
// arithmetic of Unsigned; other characters count as the digit 0.
template <class Unsigned, class Char>
Unsigned ReadInteger(const Char* text, long length, bool allowSign, bool hex)
{
    long i = 0;
    bool negative = false;
    if (allowSign && length > 0 && text[0] == Char('-'))
    {
        negative = true;
        i = 1;
    }
    Unsigned value = 0;
    for (; i < length; ++i)
        value = static_cast<Unsigned>(value * (hex ? 16u : 10u) +
                                      (hex ? HexDigit(text[i]) : DecimalDigit(text[i])));
    return negative ? static_cast<Unsigned>(Unsigned(0) - value) : value;
}

} // namespace qCountedText
