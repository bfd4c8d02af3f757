#pragma once

#include <cstdint>

class tIOInterface;

// What every decoder of the engine checks before it trusts a file, and the
// little-endian fields the formats share.

// The most pixel bytes a decoder allocates for one picture: by default 1 GiB,
// several times the largest comic page, far below what a forged header can ask
// for. A program that reads only small pictures may lower it.
inline constexpr uint64_t kMaxDecodedImageBytes = uint64_t(1) << 30;
uint64_t gDecodedImageLimit();
void gSetDecodedImageLimit(uint64_t bytes);

// Row width of a decoded picture of that size and storage depth, or 0 when a
// side is 0 or the pixels would pass the limit.
uint32_t gDecodedRowBytes(uint64_t width, uint64_t height, uint32_t depth);

// Reads exactly count bytes; false on a short read.
bool gReadExactly(tIOInterface& stream, void* dst, uint64_t count);
// Writes exactly count bytes; false on a short write.
bool gWriteExactly(tIOInterface& stream, const void* src, uint64_t count);
// The bytes between the position and the end of the stream.
uint64_t gBytesLeft(const tIOInterface& stream);

inline uint32_t gGetLE16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline uint32_t gGetLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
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
