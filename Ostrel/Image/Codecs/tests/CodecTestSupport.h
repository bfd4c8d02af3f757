#pragma once

// Encoding into and decoding from memory, test pictures of every depth, and
// pixels read in picture order as 32-bit colours, for the codec tests.

#include "HostileImageFiles.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace CodecTest
{

using tBytes = std::vector<unsigned char>;

// What the codec wrote into a growing memory stream; written holds its answer.
inline tBytes encode(tImageBase& image, unsigned long* written = nullptr)
{
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    EXPECT_TRUE(out.mOpenForWrite());
    const unsigned long answer = image.mAppendImageToOpenFile(&out);
    if (written != nullptr)
        *written = answer;
    out.mClose();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    return block ? tBytes(block.get(), block.get() + length) : tBytes{};
}

// Loads the bytes through the codec from a memory stream.
inline bool decode(tImageBase& image, const tBytes& bytes)
{
    // A stream opened for reading never writes into its block.
    tIOBuffer in(bytes.empty() ? nullptr : const_cast<unsigned char*>(bytes.data()), bytes.size());
    in.mOpenForRead();
    return image.mLoadImageFromOpenFile(&in);
}

// A picture whose buffer the image owns; palettised depths get a palette of
// random colours, 32-bit pictures random alpha. Smooth pictures of more than 8
// bits are opaque gradients, for lossy codecs; the others are noise.
inline void fill(tImage& image, uint32_t width, uint32_t height, uint32_t depth, unsigned seed,
                 bool smooth = false, bool withPalette = true)
{
    image.mReset();
    image.mSetWidth(width);
    image.mSetHeight(height);
    image.mSetBitDepthOfRealDataOnly(depth);
    image.mSetBitDepth(depth == 15 ? 16 : depth);
    const uint32_t storage = depth == 15 ? 16 : depth;
    const uint32_t rowBytes = gImageRowBytes(width, storage);
    image.mSetRowWidthInBytes(rowBytes);
    unsigned char* pixels = gNewImageBuffer(height, rowBytes);
    std::mt19937 random(seed);
    // Noise everywhere, padding included: no codec may read it back.
    for (uint32_t i = 0; i < height * rowBytes; ++i)
        pixels[i] = static_cast<unsigned char>(random());
    if (smooth && depth > 8)
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // Gentle slopes, whatever the size.
                const uint32_t red = 40 + x * 3 % 200;
                const uint32_t green = 50 + y * 3 % 180;
                const uint32_t blue = 90 + (x + y) % 120;
                unsigned char* p = pixels + y * rowBytes + x * (storage / 8);
                uint32_t v = 0;
                if (depth == 15)
                    v = (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
                else if (depth == 16)
                    v = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
                else
                    v = 0xFF000000u | red << 16 | green << 8 | blue;
                std::memcpy(p, &v, storage / 8);
            }
    image.mSetFullImage(pixels);
    image.mSetDeleteFullImageDataOnExit(true);
    if (depth <= 8 && withPalette)
    {
        const uint32_t count = 1u << depth;
        unsigned char* palette = new unsigned char[4 * count];
        for (uint32_t i = 0; i < 4 * count; ++i)
            palette[i] = i % 4 == 3 ? 0 : static_cast<unsigned char>(random());
        image.mSetColorData(palette, count);
        image.mSetDeleteColorDataDataOnExit(true);
    }
    if (depth == 32)
        image.m32BitImageContainsAlphaMask(true);
}

// Every pixel as 0xAARRGGBB from the top row of the picture, through a
// private 32-bit copy; the alpha of pictures that carry none reads 0xFF.
inline std::vector<uint32_t> colorsOf(tImageBase& image)
{
    tImage copy;
    copy.mSetImage(&image, true);
    const bool carries = image.mGetBitDepth() == 32 && image.m32BitImageContainsAlphaMask();
    EXPECT_TRUE(copy.mConvertImageTo32Bits());
    EXPECT_TRUE(copy.mConvertImageToTopDown());
    std::vector<uint32_t> colors;
    const unsigned char* pixels = copy.mGetFullImage();
    for (unsigned long y = 0; y < copy.mGetHeight(); ++y)
        for (unsigned long x = 0; x < copy.mGetWidth(); ++x)
        {
            uint32_t v;
            std::memcpy(&v, pixels + y * copy.mGetRowWidthInBytes() + 4 * x, 4);
            colors.push_back(carries ? v : v | 0xFF000000u);
        }
    return colors;
}

// The largest difference of one channel between two pictures' colours.
inline int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest,
                               std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return largest;
}

// The mean difference per channel.
inline double meanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    double sum = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            sum += std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
    return a.empty() ? 0 : sum / (4.0 * double(a.size()));
}

using HostileFiles::putLE;

// The image pixel limit lowered for the life of the object.
class tPixelLimit
{
public:
    explicit tPixelLimit(uint64_t pixels) : fBefore(gImagePixelLimit())
    {
        gSetImagePixelLimit(pixels);
    }
    ~tPixelLimit() { gSetImagePixelLimit(fBefore); }
    tPixelLimit(const tPixelLimit&) = delete;
    tPixelLimit& operator=(const tPixelLimit&) = delete;

private:
    uint64_t fBefore;
};

inline void expectEmpty(tImageBase& image)
{
    EXPECT_EQ(image.mGetFullImage(), nullptr);
    EXPECT_EQ(image.mGetWidth(), 0u);
    EXPECT_EQ(image.mGetHeight(), 0u);
}

} // namespace CodecTest
