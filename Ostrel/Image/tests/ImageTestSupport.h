/*
 * Test helpers that create tImage objects with heap pixel buffers and read or write single pixels
 * straight from memory, without going through the image code under test. getPixel and setPixel
 * take a raw buffer, a row width and a depth. The tImage overloads pass the image's own values,
 * and tBuffer keeps the same three values for a byte vector. Depth 15 is stored as 16-bit words
 * throughout.
 */
#pragma once

#include "Image/ImageBuffers.h"
#include "Image/tImage.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

// Images that own zeroed buffers, and pixel access in memory order for tests.
namespace ImageTest
{

// Allocates row width × height bytes, taking the row width from the image itself, and fills them
// with fill. Nothing here frees the array; it is passed to the image with its delete flag set.
inline std::unique_ptr<tImage> makeImage(uint32_t width, uint32_t height, uint32_t depth,
                                         unsigned char fill = 0)
{
    auto image = std::make_unique<tImage>(width, height, depth);
    const size_t bytes = size_t(image->mGetRowWidthInBytes()) * height;
    unsigned char* pixels = new unsigned char[bytes];
    std::memset(pixels, fill, bytes);
    image->mSetFullImage(pixels);
    image->mSetDeleteFullImageDataOnExit(true);
    return image;
}

// Bits of storage per pixel: a 15-bit pixel takes a whole 16-bit word, and every other depth is
// returned unchanged.
inline uint32_t bitsOf(uint32_t depth)
{
    return depth == 15 ? 16 : depth;
}

// Depths 1 and 4 are packed with the leftmost pixel in the high bits of a byte. At depth 1, x = 3
// reads bit 4 of byte 0; at depth 4, x = 5 reads the low nibble of byte 2. Other depths copy
// bitsOf(depth) / 8 bytes into the low bytes of a zeroed value, in host byte order.
inline uint32_t getPixel(const unsigned char* pixels, size_t rowWidth, uint32_t depth, uint32_t x,
                         uint32_t y)
{
    const unsigned char* row = pixels + y * rowWidth;
    switch (bitsOf(depth))
    {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (x % 2) ? row[x / 2] & 15 : row[x / 2] >> 4;
    default:
    {
        uint32_t v = 0;
        std::memcpy(&v, row + x * (bitsOf(depth) / 8), bitsOf(depth) / 8);
        return v;
    }
    }
}

// Writes the same layout that getPixel reads. Packed depths clear only the target bits before
// ORing in the masked value, so the other pixels in that byte are kept; for depth 1, x = 2 uses
// mask 0x20 and shift 5. Other depths copy only the low bytes of v.
inline void setPixel(unsigned char* pixels, size_t rowWidth, uint32_t depth, uint32_t x, uint32_t y,
                     uint32_t v)
{
    unsigned char* row = pixels + y * rowWidth;
    switch (bitsOf(depth))
    {
    case 1:
        row[x / 8] = static_cast<unsigned char>((row[x / 8] & ~(0x80 >> (x % 8))) |
                                                ((v & 1) << (7 - x % 8)));
        break;
    case 4:
        row[x / 2] = static_cast<unsigned char>((x % 2) ? (row[x / 2] & 0xF0) | (v & 15)
                                                        : (row[x / 2] & 0x0F) | (v & 15) << 4);
        break;
    default:
        std::memcpy(row + x * (bitsOf(depth) / 8), &v, bitsOf(depth) / 8);
        break;
    }
}

inline uint32_t getPixel(tImage& image, uint32_t x, uint32_t y)
{
    return getPixel(image.mGetFullImage(), image.mGetRowWidthInBytes(),
                    uint32_t(image.mGetBitDepth()), x, y);
}

inline void setPixel(tImage& image, uint32_t x, uint32_t y, uint32_t v)
{
    setPixel(image.mGetFullImage(), image.mGetRowWidthInBytes(), uint32_t(image.mGetBitDepth()), x,
             y, v);
}

// Every pixel, row by row.
inline std::vector<uint32_t> pixelsOf(tImage& image)
{
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < image.mGetHeight(); ++y)
        for (uint32_t x = 0; x < image.mGetWidth(); ++x)
            out.push_back(getPixel(image, x, y));
    return out;
}

// Random pixels of the depth's range (15 bits leave bit 15 clear).
inline void fillRandom(tImage& image, uint32_t seed)
{
    // A fixed seed gives the same pixels on each run. The range comes from the real-data depth, so
    // a 15-bit image gets values below 0x8000 even though it stores 16 bits; at depth 32 the range
    // is the full 2^32.
    std::mt19937 random(seed);
    const uint32_t depth = uint32_t(image.mGetBitDepthOfRealDataOnly());
    const uint64_t range = depth == 32 ? 0x100000000ull : (1ull << depth);
    for (uint32_t y = 0; y < image.mGetHeight(); ++y)
        for (uint32_t x = 0; x < image.mGetWidth(); ++x)
            setPixel(image, x, y, uint32_t(random() % range));
}

// A destination buffer of the image's depth, filled with a pattern.
struct tBuffer
{
    uint32_t width, height, depth;
    size_t rowWidth;
    std::vector<unsigned char> bytes;
    // rowWidth comes from gImageRowBytes with the storage bit count, and the vector holds rowWidth
    // × h copies of fill.
    tBuffer(uint32_t w, uint32_t h, uint32_t d, unsigned char fill = 0)
        : width(w), height(h), depth(d), rowWidth(gImageRowBytes(w, bitsOf(d))),
          bytes(rowWidth * h, fill)
    {
    }
    unsigned char* data() { return bytes.data(); }
    uint32_t get(uint32_t x, uint32_t y) const
    {
        return getPixel(bytes.data(), rowWidth, depth, x, y);
    }
    void set(uint32_t x, uint32_t y, uint32_t v)
    {
        setPixel(bytes.data(), rowWidth, depth, x, y, v);
    }
};

// The pixels of a rectangle of a buffer (all of it by default), row by row.
inline std::vector<uint32_t> pixelsOf(const tBuffer& buffer, uint32_t x0 = 0, uint32_t y0 = 0,
                                      uint32_t width = 0, uint32_t height = 0)
{
    std::vector<uint32_t> out;
    // A width or height of zero stands for the buffer's full width or height.
    for (uint32_t y = y0; y < y0 + (height ? height : buffer.height); ++y)
        for (uint32_t x = x0; x < x0 + (width ? width : buffer.width); ++x)
            out.push_back(buffer.get(x, y));
    return out;
}

} // namespace ImageTest
