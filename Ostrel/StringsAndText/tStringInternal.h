#pragma once

// Helpers shared by the tString source files; not part of the interface.

#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace tStringInternal
{

// Zero units for strings without a buffer (wide enough for every storage).
alignas(8) inline constexpr unsigned char kEmptyText[8] = {};

// The largest capacity the 32-bit fields can describe, a multiple of 4.
inline constexpr unsigned long long kMaxCapacity = 0xFFFFFFFCull;

inline uint32_t TerminatorRoom(uint32_t storage)
{
    return storage == kStringEncodingUCS4 ? 4 : 2;
}

// A buffer of bytes rounded up to a multiple of 4, or null.
inline unsigned char* Allocate(unsigned long long bytes, uint32_t& capacity)
{
    if (bytes > kMaxCapacity)
        return nullptr;
    const unsigned long long rounded = (bytes + 3) & ~3ull;
    auto* buffer = new (std::nothrow) unsigned char[rounded == 0 ? 4 : rounded];
    if (buffer)
        capacity = uint32_t(rounded == 0 ? 4 : rounded);
    return buffer;
}

inline bool PointsInto(const void* p, const unsigned char* buffer, uint32_t capacity)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(buffer);
    return buffer && address >= begin && address < begin + capacity;
}

// The storage an encoding argument asks for; automatic gives autoChoice.
inline bool ResolveStorage(eStringEncodingTypes encoding, uint32_t autoChoice, uint32_t& storage)
{
    if (encoding == kStringEncodingAuto)
    {
        storage = autoChoice;
        return true;
    }
    storage = encoding & ~uint32_t(kStringEncodingAuto);
    return storage == kStringEncodingChar || storage == kStringEncodingUTF8 ||
           storage == kStringEncodingWide || storage == kStringEncodingUCS4;
}

// The automatic choice for text in a given storage form.
inline uint32_t AutoStorageFor(uint32_t sourceStorage)
{
    switch (sourceStorage)
    {
    case kStringEncodingChar:
        return kStringEncodingChar;
    case kStringEncodingUCS4:
        return kStringEncodingUTF8;
    default:
        return kStringEncodingWide;
    }
}

// What a setter takes of a zero-terminated source: count -1 reads at most
// fMaxSetStringLength units and is whole only when the terminator follows;
// a count >= 0 reads at most that many and stops at the terminator.
struct tCountedSource
{
    size_t fUnits;
    bool fWhole;
};

template <class T>
size_t BoundedLength(const T* s, size_t limit)
{
    if constexpr (sizeof(T) == 1)
    {
        return strnlen(reinterpret_cast<const char*>(s), limit);
    }
    else
    {
        size_t n = 0;
        while (n < limit && s[n] != 0)
            ++n;
        return n;
    }
}

template <class T>
tCountedSource BoundSource(const T* s, long count)
{
    const size_t limit = count < 0 ? size_t(tString::fMaxSetStringLength) : size_t(count);
    const size_t n = BoundedLength(s, limit);
    return {n, count >= 0 || n < limit || s[limit] == 0};
}

// Units taken of another string's n: count -1 all, otherwise at most count.
inline size_t TakeUnits(long count, size_t n)
{
    return count < 0 ? n : std::min(size_t(count), n);
}

template <class T>
bool AllBelow256(const T* s, size_t n)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < n; ++i)
        bits |= uint32_t(s[i]);
    return bits < 256;
}

// Walks the units of 8-bit, UTF-16 or UCS-4 storage like tUTF8UnitCursor.
template <class T>
struct tArrayCursor
{
    const T* fUnits;
    size_t fCount;
    size_t fIndex = 0;

    bool mAtEnd() const { return fIndex >= fCount; }

    uint32_t mNext()
    {
        return fIndex < fCount ? uint32_t(std::make_unsigned_t<T>(fUnits[fIndex++])) : 0;
    }
};

} // namespace tStringInternal

// Shared by the setters, the appenders and the searches.
template <class UnitsFn, class UTF8Fn>
inline bool tString::mWithText(long count, UnitsFn&& units, UTF8Fn&& utf8) const
{
    const unsigned char* buffer = fBuffer;
    switch (mStorage())
    {
    case kStringEncodingChar:
        return units(buffer, tStringInternal::TakeUnits(count, fLength));
    case kStringEncodingWide:
        return units(reinterpret_cast<const unsigned short*>(buffer),
                     tStringInternal::TakeUnits(count, fLength / 2));
    case kStringEncodingUCS4:
        return units(reinterpret_cast<const wchar_t*>(buffer),
                     tStringInternal::TakeUnits(count, fLength / 4));
    default:
        break;
    }
    size_t bytes = fLength;
    if (count >= 0)
    {
        bool midPair = false;
        bytes = mUTF8Offset(size_t(count), 0, 0, &midPair);
        if (midPair)
            return mMakeWideStr() && mWithText(count, units, utf8);
    }
    const tUTF8Scan scan = qScanUTF8(buffer, bytes, SIZE_MAX);
    return utf8(buffer, scan, scan.fBytes == bytes);
}
