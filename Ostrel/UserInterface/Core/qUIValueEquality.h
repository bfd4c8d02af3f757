#pragma once

#include "MathAndNumbers/tFraction.h"
#include "StringsAndText/tString.h"

#include <cstring>

// Whether a write of a property value changes anything: each type's own
// equality. Floating-point values compare as numbers (NaN never equal),
// fractions by value (1/2 equals 2/4), strings character by character.
template <class T>
bool qUIValuesEqual(const T& a, const T& b)
{
    return a == b;
}

inline bool qUIValuesEqual(const tFraction& a, const tFraction& b)
{
    return a.mCompare([](long long x, long long y) { return x == y; }, b);
}

inline bool qUIValuesEqual(const tString& a, const tString& b)
{
    if (&a == &b)
        return true;
    if (a.mGetEncoding() == b.mGetEncoding())
    {
        // Same storage: the bytes decide, embedded zero characters included.
        if (a.mGetByteLength() != b.mGetByteLength())
            return false;
        if (a.mGetByteLength() == 0)
            return true;
        const void* left = nullptr;
        const void* right = nullptr;
        switch (a.mGetEncoding())
        {
        case kStringEncodingChar:
            left = a.mCharStr();
            right = b.mCharStr();
            break;
        case kStringEncodingUTF8:
            left = a.mUTF8Str();
            right = b.mUTF8Str();
            break;
        case kStringEncodingWide:
            left = a.mWideStr();
            right = b.mWideStr();
            break;
        default:
            left = a.mUCS4Str();
            right = b.mUCS4Str();
            break;
        }
        return std::memcmp(left, right, a.mGetByteLength()) == 0;
    }
    // Different storage: compare as UTF-16 copies, leaving both strings alone.
    tString left(a);
    tString right(b);
    if (!left.mMakeWideStr() || !right.mMakeWideStr())
        return false;
    return qUIValuesEqual(left, right);
}
