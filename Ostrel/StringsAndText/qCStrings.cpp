/*
 * Bounded length, copy and append for zero-terminated 8-bit and 16-bit texts, each written once as
 * a template and exported as char and unsigned short overloads, plus a case-insensitive compare
 * and an itoa built on sprintf. BoundedAppend reuses the other two: it measures the existing text
 * within the buffer and copies the source into what is left.
 */
#include "StringsAndText/qCStrings.h"

#include "BasicEngine/qCheck.h"

#include <cstdio>
#include <strings.h>

namespace
{

template <class Char>
long BoundedLength(const Char* text, long max)
{
    if (text == nullptr)
        return 0;
    long n = 0;
    while (n < max && text[n] != 0)
        ++n;
    return n;
}

template <class Char>
long BoundedCopy(Char* dst, long size, const Char* src)
{
    if (dst == nullptr || src == nullptr)
        return 0;
    Q_CHECK_RETURN(size >= 1, 0);
    long n = 0;
    // With size 4 and "hello", dst holds "hel" plus the terminator and 3 is returned.
    while (n < size - 1 && src[n] != 0)
    {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
    return n;
}

template <class Char>
long BoundedAppend(Char* dst, long size, const Char* src)
{
    if (dst == nullptr)
        return 0;
    Q_CHECK_RETURN(size >= 1, 0);
    // A destination without a terminator inside its size is cut to fit rather
    // than read past its end.
    long length = BoundedLength(dst, size - 1);
    if (src == nullptr)
    {
        dst[length] = 0;
        return length;
    }
    // length is at most size - 1, so the copy always has room for its terminator: with size 8,
    // "abc" and "defgh" it gets size 5, writes "defg" and 3 + 4 = 7 is returned.
    return length + BoundedCopy(dst + length, size - length, src);
}

} // namespace

long qstrlen(const char* text, long max)
{
    return BoundedLength(text, max);
}

long qwstrlen(const unsigned short* text, long max)
{
    return BoundedLength(text, max);
}

long qstrcpy(char* dst, long size, const char* src)
{
    return BoundedCopy(dst, size, src);
}

long qwstrcpy(unsigned short* dst, long size, const unsigned short* src)
{
    return BoundedCopy(dst, size, src);
}

long qstrcat(char* dst, long size, const char* src)
{
    return BoundedAppend(dst, size, src);
}

long qwstrcat(unsigned short* dst, long size, const unsigned short* src)
{
    return BoundedAppend(dst, size, src);
}

int qstricmp(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

char* itoa(int value, char* buffer, int base)
{
    Q_CHECK_RETURN(buffer != nullptr, buffer);
    switch (base)
    {
    case 10:
        std::sprintf(buffer, "%d", value);
        break;
    case 16:
        // Hex and octal print the value's bits as unsigned, so a negative value shows in two's
        // complement.
        std::sprintf(buffer, "%x", static_cast<unsigned>(value));
        break;
    case 8:
        std::sprintf(buffer, "%o", static_cast<unsigned>(value));
        break;
    default:
        std::printf("Unsupported number base passed to itoa: %d.", base);
        break;
    }
    return buffer;
}
