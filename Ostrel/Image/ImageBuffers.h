#pragma once

#include <cstddef>
#include <cstdint>

// Sizes of image buffers, computed in 64 bits. Row widths are padded to four
// bytes. Any size that does not fit (the 32-bit row width of an image, or the
// address space) comes back as 0 or null, so that no caller can allocate a
// buffer smaller than the rows it then writes.

// (width × depth + 31) / 32 × 4, or 0 when that does not fit in 32 bits.
uint32_t gImageRowBytes(uint64_t width, uint64_t depth);

// The largest image buffer: 1 TiB, far beyond any picture and any memory here.
inline constexpr uint64_t kImageBufferLimit = uint64_t(1) << 40;

// rows × rowBytes, or 0 when either is 0 or the product exceeds the limit.
size_t gImageBufferBytes(uint64_t rows, uint64_t rowBytes);

// A new[] array of rows × rowBytes bytes, or null when the size is 0, does not
// fit, or the allocation fails. The bytes are zero, so that the padding at the
// end of each row never carries stale memory into a file.
unsigned char* gNewImageBuffer(uint64_t rows, uint64_t rowBytes);

// The same for a decoder that writes the first pixelBytes bytes of every row
// itself: only the rest of each row, its padding, is zeroed. A decoder that can
// stop early must take the cleared buffer above instead.
unsigned char* gNewUnclearedImageBuffer(uint64_t rows, uint64_t rowBytes, uint64_t pixelBytes);
