/*
 * Builds tString values in a chosen storage, and computes from a UTF-16 unit sequence the exact
 * bytes each of the four storages should hold, so tests can compare a string's raw buffer with an
 * encoding produced independently. RawBytes and CharsOf read a string back, MakeIn starts from
 * UTF-16 and converts to the requested form, and ConvertTo triggers conversion through the const
 * accessors. kStorages lists the four storages for tests that loop over them.
 */
#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Helpers for looking at a string's storage without converting it.
namespace tStringTest
{

using Units = std::u16string;
using Bytes = std::vector<uint8_t>;

// Labels a storage constant for test failure messages; any value outside the four known constants
// gives "?".
inline const char* StorageName(uint32_t storage)
{
    switch (storage)
    {
    case kStringEncodingChar:
        return "8-bit";
    case kStringEncodingUTF8:
        return "UTF-8";
    case kStringEncodingWide:
        return "UTF-16";
    case kStringEncodingUCS4:
        return "UCS-4";
    default:
        return "?";
    }
}

// The buffer's bytes as they are (the accessor of the current storage does not convert).
inline Bytes RawBytes(const tString& s)
{
    const void* p = nullptr;
    // Any encoding other than the three named ones is read through mUCS4Str.
    switch (s.mGetEncoding())
    {
    case kStringEncodingChar:
        p = s.mCharStr();
        break;
    case kStringEncodingUTF8:
        p = s.mUTF8Str();
        break;
    case kStringEncodingWide:
        p = s.mWideStr();
        break;
    default:
        p = s.mUCS4Str();
        break;
    }
    const auto* b = static_cast<const uint8_t*>(p);
    // mGetByteLength excludes the terminator, so for "abc" in 8-bit storage this copies 3 bytes.
    return Bytes(b, b + s.mGetByteLength());
}

// Keeps only the low byte of each unit, so 0x263A becomes 0x3A; callers check FitsLatin1 first
// when that truncation would matter.
inline Bytes Latin1Of(const Units& units)
{
    Bytes out;
    for (char16_t u : units)
        out.push_back(uint8_t(u));
    return out;
}

inline bool FitsLatin1(const Units& units)
{
    for (char16_t u : units)
        if (u > 0xFF)
            return false;
    return true;
}

inline Bytes UTF8Of(const Units& units)
{
    Bytes out;
    for (size_t i = 0; i < units.size(); ++i)
    {
        uint32_t v = units[i];
        // A high surrogate followed by a low one is combined into one code point; a lone surrogate
        // falls through to the three-byte branch.
        if (v >= 0xD800 && v < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
        {
            // For 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as F0 9F
            // 98 80.
            v = 0x10000 + ((v - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
            out.push_back(uint8_t(0xF0 | (v >> 18)));
            out.push_back(uint8_t(0x80 | ((v >> 12) & 0x3F)));
            out.push_back(uint8_t(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(uint8_t(0x80 | (v & 0x3F)));
        }
        else if (v < 0x80)
        {
            out.push_back(uint8_t(v));
        }
        else if (v < 0x800)
        {
            out.push_back(uint8_t(0xC0 | (v >> 6)));
            out.push_back(uint8_t(0x80 | (v & 0x3F)));
        }
        else
        {
            out.push_back(uint8_t(0xE0 | (v >> 12)));
            out.push_back(uint8_t(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(uint8_t(0x80 | (v & 0x3F)));
        }
    }
    return out;
}

inline Bytes UTF16Of(const Units& units)
{
    // Copies the units in the machine's byte order, two bytes each; the empty check skips memcpy
    // when the vector has no elements.
    Bytes out(units.size() * 2);
    if (!units.empty())
        std::memcpy(out.data(), units.data(), out.size());
    return out;
}

inline Bytes UCS4Of(const Units& units)
{
    Bytes out(units.size() * 4);
    for (size_t i = 0; i < units.size(); ++i)
    {
        // Each UTF-16 unit is widened on its own, so a surrogate pair yields two 4-byte values.
        const wchar_t w = wchar_t(units[i]);
        std::memcpy(out.data() + 4 * i, &w, 4);
    }
    return out;
}

inline Bytes EncodingOf(const Units& units, uint32_t storage)
{
    switch (storage)
    {
    case kStringEncodingChar:
        return Latin1Of(units);
    case kStringEncodingUTF8:
        return UTF8Of(units);
    case kStringEncodingWide:
        return UTF16Of(units);
    default:
        return UCS4Of(units);
    }
}

// Relies on char16_t and unsigned short sharing size and representation; c_str supplies the
// terminator that calls with count -1 stop at.
inline const unsigned short* U16(const Units& units)
{
    return reinterpret_cast<const unsigned short*>(units.c_str());
}

// The characters as the string reports them, one mGetCharAt per position.
inline Units CharsOf(const tString& s)
{
    Units out;
    // Positions are UTF-16 units in every storage, so U+1F600 contributes two entries, its
    // surrogates.
    const long n = s.mStrLen();
    for (long i = 0; i < n; ++i)
        out.push_back(char16_t(s.mGetCharAt(i)));
    return out;
}

// A string holding the units in the given storage (8-bit only for Latin-1 text).
inline tString MakeIn(const Units& units, uint32_t storage)
{
    tString s;
    // Always loads the text as UTF-16 first, so the wide case needs no second step.
    s.mSetString(U16(units), long(units.size()), kStringEncodingWide);
    switch (storage)
    {
    case kStringEncodingChar:
        s.mMakeCharStr();
        break;
    case kStringEncodingUTF8:
        s.mMakeUTF8Str();
        break;
    case kStringEncodingUCS4:
        s.mMakeUCS4Str();
        break;
    default:
        break;
    }
    return s;
}

// Converts the storage in place through the accessor of that form.
inline void ConvertTo(const tString& s, uint32_t storage)
{
    switch (storage)
    {
    case kStringEncodingChar:
        // Only the side effect matters: the const accessor converts the storage, and its pointer
        // is discarded.
        s.mCharStr();
        break;
    case kStringEncodingUTF8:
        s.mUTF8Str();
        break;
    case kStringEncodingWide:
        s.mWideStr();
        break;
    default:
        s.mUCS4Str();
        break;
    }
}

// All four storages, in the order the tests loop over them and name them with StorageName.
inline const uint32_t kStorages[] = {kStringEncodingChar, kStringEncodingUTF8, kStringEncodingWide,
                                     kStringEncodingUCS4};

} // namespace tStringTest
