/*
 * Moves whole pixels without changing their values: it reverses row order, turns images a quarter
 * turn, copies a rectangle out of a larger image and fills an image with one colour. Pixel size
 * comes from bytesPerPixelOfDirectDepth, and a result of 0 stops rotation and clipping before any
 * pixel is copied. Both rotations share rotateQuarter, which builds a list of source row pointers
 * and gathers columns into destination rows with gatherColumns. For two of its four cases,
 * rotateQuarter then flips the result in place with gFlipImageRows.
 */
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// 8-bit images count as 1-byte pixels; 1- and 4-bit depths and any unknown value give 0.
long bytesPerPixelOfDirectDepth(long depth)
{
    switch (depth)
    {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// Two ranges of the same length overlap when each starts before the other ends. For example,
// a=100, b=150 and bytes=60 overlap because 100<210 and 150<160.
bool buffersOverlap(const unsigned char* a, const unsigned char* b, size_t bytes)
{
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bytes && pb < pa + bytes;
}

// Destination row i takes pixel i of each source row in the order of rows[].
template <int kBytes>
void gatherColumns(const unsigned char* const* rows, long width, long height, unsigned char* dst,
                   long dstRowBytes)
{
    // The destination has width rows of height pixels each, so dstRowBytes must hold height*kBytes
    // bytes.
    for (long i = 0; i < width; ++i)
    {
        unsigned char* d = gRowAt(dst, i, dstRowBytes);
        const size_t offset = size_t(i) * kBytes;
        for (long j = 0; j < height; ++j, d += kBytes)
            std::memcpy(d, rows[j] + offset, kBytes);
    }
}

bool rotateQuarter(const unsigned char* src, long width, long height, long rowBytes, long depth,
                   bool topDown, unsigned char* dst, long dstRowBytes, bool clockwise)
{
    const long bytes = bytesPerPixelOfDirectDepth(depth);
    if (bytes == 0 || src == nullptr || dst == nullptr || width <= 0 || height <= 0 ||
        rowBytes <= 0 || dstRowBytes <= 0)
        return false;
    // Holds one pointer per source row; an allocation failure returns false with dst untouched.
    std::unique_ptr<const unsigned char*[]> rows(new (std::nothrow) const unsigned char*[height]);
    if (!rows)
        return false;
    // Walking the source rows upwards or downwards, and flipping the result
    // afterwards, makes the same turn of the picture in either row order.
    const bool fromLastRow = clockwise == topDown;
    // A clockwise turn of a top-down image reads rows from the last upwards with no flip, and a
    // counter-clockwise turn reads them in order and flips. Bottom-up images take the opposite
    // choice in both cases.
    for (long j = 0; j < height; ++j)
        rows[j] = gRowAt(src, fromLastRow ? height - 1 - j : j, rowBytes);
    switch (bytes)
    {
    case 1:
        gatherColumns<1>(rows.get(), width, height, dst, dstRowBytes);
        break;
    case 2:
        gatherColumns<2>(rows.get(), width, height, dst, dstRowBytes);
        break;
    case 3:
        gatherColumns<3>(rows.get(), width, height, dst, dstRowBytes);
        break;
    // Only 4-byte pixels remain here, since bytes is between 1 and 4.
    default:
        gatherColumns<4>(rows.get(), width, height, dst, dstRowBytes);
        break;
    }
    const bool flip = clockwise ? !topDown : topDown;
    // The rotated image has width rows, so width is the row count for the in-place flip; a failed
    // flip makes the rotation return false.
    return !flip || gFlipImageRows(dst, width, dstRowBytes, dst);
}

} // namespace

bool gFlipImageRows(const unsigned char* src, long rows, long rowBytes, unsigned char* dst)
{
    if (src == nullptr || dst == nullptr || rows <= 0 || rowBytes <= 0)
        return false;
    const size_t row = size_t(rowBytes);
    // In place, rows i and rows-1-i are swapped through one row of scratch; with an odd count the
    // middle row stays where it is.
    if (src == dst)
    {
        std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[row]);
        if (!scratch)
            return false;
        for (long i = 0; i < rows / 2; ++i)
        {
            unsigned char* a = gRowAt(dst, i, rowBytes);
            unsigned char* b = gRowAt(dst, rows - 1 - i, rowBytes);
            std::memcpy(scratch.get(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, scratch.get(), row);
        }
        return true;
    }
    const size_t total = size_t(rows) * row;
    // Separate buffers take a direct reversed copy.
    if (!buffersOverlap(src, dst, total))
    {
        for (long i = 0; i < rows; ++i)
            std::memcpy(gRowAt(dst, rows - 1 - i, rowBytes), gRowAt(src, i, rowBytes), row);
        return true;
    }
    // Partly overlapping buffers are reversed into a full-size scratch first, so no source row is
    // overwritten before it is read.
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[total]);
    if (!scratch)
        return false;
    for (long i = 0; i < rows; ++i)
        std::memcpy(gRowAt(scratch.get(), rows - 1 - i, rowBytes), gRowAt(src, i, rowBytes), row);
    std::memcpy(dst, scratch.get(), total);
    return true;
}

bool gRotateBitmap90DegreesCW(const unsigned char* src, long width, long height, long rowBytes,
                              long depth, bool topDown, unsigned char* dst, long dstRowBytes)
{
    return rotateQuarter(src, width, height, rowBytes, depth, topDown, dst, dstRowBytes, true);
}

bool gRotateBitmap90DegreesCCW(const unsigned char* src, long width, long height, long rowBytes,
                               long depth, bool topDown, unsigned char* dst, long dstRowBytes)
{
    return rotateQuarter(src, width, height, rowBytes, depth, topDown, dst, dstRowBytes, false);
}

bool gClipImage(unsigned char* dst, long dstRowBytes, long depth, const unsigned char* src,
                long srcRowBytes, long x, long y, long width, long height)
{
    // Returns true on every path, including when nothing is copied.
    const long bytes = bytesPerPixelOfDirectDepth(depth);
    if (bytes == 0 || dst == nullptr || src == nullptr || width <= 0 || height <= 0 || x < 0 ||
        y < 0)
        return true;
    // Row r of dst gets width pixels starting at column x of source row y+r. The caller must keep
    // the rectangle inside the source and make dst wide enough.
    for (long row = 0; row < height; ++row)
        std::memcpy(gRowAt(dst, row, dstRowBytes), gRowAt(src, y + row, srcRowBytes) + x * bytes,
                    size_t(width) * size_t(bytes));
    return true;
}

bool gDrawRectangle(unsigned char* pixels, long width, long height, long depth, long rowBytes,
                    uint32_t color)
{
    // color holds red in bits 16-23, green in 8-15 and blue in 0-7.
    const uint32_t red = (color >> 16) & 255;
    const uint32_t green = (color >> 8) & 255;
    const uint32_t blue = color & 255;
    uint32_t word;
    switch (depth)
    {
    case 15:
        // Each channel is truncated to 5 bits, and bit 15 is set.
        word = ((green >> 3) << 5) | (blue >> 3) | ((red >> 3) << 10) | 0x8000;
        break;
    case 16:
        // For example, 0xFF8040 gives 31<<11 | 32<<5 | 8 = 0xFC08.
        word = ((green >> 2) << 5) | (blue >> 3) | ((red >> 3) << 11);
        break;
    case 24:
        word = color & 0xFFFFFF;
        break;
    case 32:
        // 32-bit pixels take color unchanged, including its top byte.
        word = color;
        break;
    default:
        return false;
    }
    // An empty rectangle succeeds even when pixels is null; a non-empty one with a null buffer
    // fails.
    if (width <= 0 || height <= 0)
        return true;
    if (pixels == nullptr)
        return false;
    gWithPixelLayout(depth,
                     [&](auto layout)
                     {
                         using L = decltype(layout);
                         for (long y = 0; y < height; ++y)
                         {
                             unsigned char* p = gRowAt(pixels, y, rowBytes);
                             for (long x = 0; x < width; ++x, p += L::kBytes)
                                 L::store(p, word);
                         }
                     });
    return true;
}
