#pragma once

// The pieces the per-book user-data reader and writer share: a walk over the
// blocks of one level, reads of the fixed-size values, and copying a level's
// blocks into another container. A block whose payload is not the size its
// value needs is not read (false), as a damaged file gives.

#include "Database/tIFFParser.h"

#include <cstdint>
#include <cstring>

// The tags of the user-data file, all four characters wide.
constexpr unsigned long kUserDataTagWidth = 4;
constexpr unsigned long kUserDataLengthWidth = 4;

// Calls visit(tag, offset, length) for each whole block of the container, in
// order; the tag is ended by a NUL.
template <class tVisit>
void qForEachBlock(const tIFFParser& container, tVisit&& visit)
{
    char tag[kUserDataTagWidth + 1] = {};
    unsigned long length = 0, offset = 0;
    if (container.mGetTagWidth() != kUserDataTagWidth)
        return;
    for (int result = container.mStartParse(tag, &length); result == 0;
         result = container.mGetNextBlockInfo(tag, &length, &offset))
        visit(static_cast<const char*>(tag), offset, length);
}

inline bool qIsTag(const char* tag, const char* name)
{
    return std::memcmp(tag, name, kUserDataTagWidth) == 0;
}

// The one byte of a block of exactly one byte.
inline bool qReadByteBlock(const tIFFParser& container, const char* tag, unsigned long offset,
                           unsigned long length, unsigned char& value)
{
    unsigned long got = 0;
    return length == 1 && container.mGetBlock(tag, offset, 1, &got, &value) == 0 && got == 1;
}

// The count 16-bit big-endian values of a block of exactly 2 × count bytes.
inline bool qRead16BitBlock(const tIFFParser& container, const char* tag, unsigned long offset,
                            unsigned long length, unsigned long count, uint16_t* values)
{
    unsigned long got = 0;
    return length == 2 * count &&
           container.mGet16BitDataBlock(tag, offset, count, &got, values) == 0 && got == count;
}

// Appends every block of from to to; false when one could not be added.
inline bool qAppendBlocks(tIFFParser& to, const tIFFParser& from)
{
    unsigned long used = 0;
    const auto* bytes = static_cast<const unsigned char*>(from.mGetBuffer(&used));
    const unsigned long header = from.mGetTagWidth() + from.mGetLengthWidth();
    bool ok = true;
    qForEachBlock(from, [&](const char* tag, unsigned long offset, unsigned long length)
                  { ok = ok && to.mAddBlock(tag, length, bytes + offset + header) == 0; });
    return ok;
}
