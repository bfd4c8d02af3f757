#pragma once

// Whole-block reads and writes on any stream, and the little-endian fields of the
// file formats. A stream may deliver a block in pieces (downloads, archive
// members), so the reads gather until the block is whole or the stream gives no
// more.

#include "IOInterface/tIOInterface.h"

#include <cstdint>

// Reads until count bytes came or the stream gives no more; the count read.
inline uint64_t gReadUpTo(tIOInterface& stream, void* dst, uint64_t count)
{
    unsigned char* bytes = static_cast<unsigned char*>(dst);
    uint64_t got = 0;
    while (got < count)
    {
        const uint64_t n = stream.mRead(bytes + got, count - got);
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Reads exactly count bytes; false on a short read.
inline bool gReadExactly(tIOInterface& stream, void* dst, uint64_t count)
{
    return gReadUpTo(stream, dst, count) == count;
}

// Reads exactly count bytes at offset.
inline bool gReadExactlyAt(tIOInterface& stream, uint64_t offset, void* dst, uint64_t count)
{
    return stream.mSetPosition(offset) && gReadExactly(stream, dst, count);
}

// Writes exactly count bytes; false on a short write.
inline bool gWriteExactly(tIOInterface& stream, const void* src, uint64_t count)
{
    return count == 0 || stream.mWrite(src, count) == count;
}

// The bytes between the position and the end of the stream.
inline uint64_t gBytesLeft(const tIOInterface& stream)
{
    const uint64_t size = stream.mGetSize();
    const uint64_t position = stream.mGetPosition();
    return position < size ? size - position : 0;
}

inline uint32_t gGetLE16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline uint32_t gGetLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t gGetBE16(const unsigned char* p)
{
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}

inline uint32_t gGetBE32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void gPutLE16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void gPutLE32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Writes the value as 4 little-endian bytes.
inline bool gWriteLE32(tIOInterface& stream, uint32_t value)
{
    unsigned char bytes[4];
    gPutLE32(bytes, value);
    return gWriteExactly(stream, bytes, 4);
}
