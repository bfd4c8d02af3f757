#pragma once

#include <cstddef>
#include <cstdint>

// Sizes of image buffers, computed in 64 bits. Row widths are padded to four
// bytes. Any size that does not fit (the 32-bit row width of an image, or the
// address space) comes back as 0 or null, so that no caller can allocate a
// buffer smaller than the rows it then writes.

// (width × depth + 31) / 32 × 4, or 0 when that does not fit in 32 bits.
uint32_t gImageRowBytes(uint64_t width, uint64_t depth);

// The most pixels one picture may have: 2^28 by default, a page far larger
// than any scan and far below what a forged header can ask for. Every decoder
// and every operation that makes a new picture checks it before allocating. A
// program that reads only small pictures may lower it; it is never raised
// above the default.
inline constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;
// The limit in force on the calling thread: the process's, or a lower one of
// a tImagePixelLimitScope.
uint64_t gImagePixelLimit();
void gSetImagePixelLimit(uint64_t pixels);

// A lower limit for what the calling thread decodes and makes while the
// object lives: the pictures of one kind of file, say, held to a limit of
// their own. Scopes nest; the lowest limit counts.
class tImagePixelLimitScope
{
public:
    explicit tImagePixelLimitScope(uint64_t pixels);
    ~tImagePixelLimitScope();
    tImagePixelLimitScope(const tImagePixelLimitScope&) = delete;
    tImagePixelLimitScope& operator=(const tImagePixelLimitScope&) = delete;

private:
    uint64_t fBefore;
};

// Whether a picture of that size has at least one pixel and stays within the
// limit.
bool gImagePixelsFit(uint64_t width, uint64_t height);

// The largest image buffer: eight bytes for each pixel the limit allows, room
// for 32-bit pixels and for the padding of the narrowest rows.
uint64_t gImageBufferLimit();

// rows × rowBytes, or 0 when either is 0 or the product exceeds the buffer
// limit.
size_t gImageBufferBytes(uint64_t rows, uint64_t rowBytes);

// A new[] array of rows × rowBytes bytes, or null when the size is 0, does not
// fit, or the allocation fails. The bytes are zero, so that the padding at the
// end of each row never carries stale memory into a file.
unsigned char* gNewImageBuffer(uint64_t rows, uint64_t rowBytes);

// The same for a decoder that writes the first pixelBytes bytes of every row
// itself: only the rest of each row, its padding, is zeroed. A decoder that can
// stop early must take the cleared buffer above instead.
unsigned char* gNewUnclearedImageBuffer(uint64_t rows, uint64_t rowBytes, uint64_t pixelBytes);
