/*
 * Checks tImage's stretching calls against hand-worked values and a pixel-by-pixel reference
 * sampler. Judged by the expected results, 24- and 15-bit images without a mask are area-averaged
 * with weights in sixteenths of a pixel. Other depths, and masked images, copy the source pixel
 * under each destination centre. Each test builds a source with makeImage and setPixel or
 * fillRandom, stretches it into a tBuffer or resizes it in place with mStretchImage, then compares
 * single pixels or pixelsOf rows. tReference rebuilds the averaging from the shared weight table,
 * which gInitializeHighQualityStretchTable must fill before any lookup.
 */
#include "Image/HighQualityStretchTable.h"
#include "Image/tImage.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

using namespace ImageTest;

// The area-averaging sampler written out pixel by pixel, as a reference: every
// destination pixel gathers the (row, column) pairs it covers and adds the
// weighted values from the weight table.
struct tReference
{
    // Splits to × 16 sixteenths of destination among the from source pixels. Each entry is the
    // running target, rounded to nearest, minus what earlier entries took, so the shares never
    // drift. For 3 to 2 the step is 32/3 ≈ 10.67 and running takes the values 11.17, 21.83 and
    // 32.5, giving spans 11, 10, 11.
    static std::vector<long> spans(long from, long to)
    {
        std::vector<long> span(static_cast<size_t>(from), 0L);
        const double step = double(to) * 16.0 / double(from);
        double running = step + 0.5;
        long sum = 0;
        for (long& s : span)
        {
            s = long(running - double(sum));
            sum += s;
            running += step;
        }
        return span;
    }

    // For each destination position the (source position, weight) pairs.
    static std::vector<std::vector<std::pair<long, long>>> cover(long from, long to)
    {
        // Walks the spans with a cursor: k is the current source position and left is the
        // sixteenths it still has to give. Each destination takes up to 16, so a span that
        // straddles a boundary is split between two destinations. For 3 to 2 this gives (0, 11),
        // (1, 5) and then (1, 5), (2, 11).
        const std::vector<long> span = spans(from, to);
        std::vector<std::vector<std::pair<long, long>>> out(static_cast<size_t>(to));
        long k = 0, left = span[0];
        for (auto& taps : out)
            for (long need = 16; need > 0 && k < from;)
            {
                // A used-up span moves the cursor to the next source. The k < from test stops the
                // walk if the sources run out, which leaves the last destination with fewer than
                // 16 sixteenths.
                if (left == 0)
                {
                    if (++k < from)
                        left = span[size_t(k)];
                    continue;
                }
                // Weights never exceed 16, also when enlarging: for 1 pixel to 3, a span of 48 is
                // handed out 16 at a time.
                const long take = std::min(left, need);
                taps.emplace_back(k, take);
                left -= take;
                need -= take;
            }
        return out;
    }

    // Rows and columns are covered independently, and each destination sums over every (row tap,
    // column tap) pair. For a fully covered pixel the weight products therefore add up to 16 × 16
    // = 256.
    static std::vector<uint32_t> stretch(tImage& image, long srcX, long srcY, long srcWidth,
                                         long srcHeight, long dstWidth, long dstHeight)
    {
        // The table must be filled before the lookups below read it.
        gInitializeHighQualityStretchTable();
        // Fifteen-bit pixels are read as three 5-bit fields; every other depth passed here is read
        // as three 8-bit channels.
        const bool fifteen = image.mGetBitDepthOfRealDataOnly() == 15;
        const auto rows = cover(srcHeight, dstHeight);
        const auto cols = cover(srcWidth, dstWidth);
        std::vector<uint32_t> out;
        for (const auto& rowTaps : rows)
            for (const auto& colTaps : cols)
            {
                // Starting at 128 makes the final >> 8 round to nearest. In AreaAveragingByHand
                // the table terms come to weight × weight × value, so 128 + 16 × 5 × 160 = 12928
                // gives 50.
                int32_t acc[3] = {128, 128, 128};
                for (auto [r, wv] : rowTaps)
                    for (auto [c, wh] : colTaps)
                    {
                        const uint32_t v = getPixel(image, uint32_t(srcX + c), uint32_t(srcY + r));
                        for (int ch = 0; ch < 3; ++ch)
                        {
                            const uint32_t value =
                                fifteen ? (v >> (5 * ch)) & 31 : (v >> (8 * ch)) & 255;
                            // The index picks the vertical weight, then the horizontal weight
                            // (each 1 to 16), then the channel value: 4096 entries per vertical
                            // weight and 256 per horizontal weight.
                            acc[ch] +=
                                gHighQualityStretchTable[(wv - 1) * 4096 + (wh - 1) * 256 + value];
                        }
                    }
                const int shift = fifteen ? 5 : 8;
                // Channels are repacked 5 or 8 bits apart, in the same order they were read.
                out.push_back(uint32_t(acc[0] >> 8) | uint32_t(acc[1] >> 8) << shift |
                              uint32_t(acc[2] >> 8) << (2 * shift));
            }
        return out;
    }
};

// For 24 bits each of the four weights is 8 × 8, so (128 + 2 × 64 × 255) >> 8 = 128 = 0x80. For 15
// bits, (128 + 2 × 64 × 31) >> 8 = 16. The other depths return the white bottom-right pixel.
TEST(tImageStretch, HalvingTwoByTwoEachDepthWithItsOwnSampler)
{
    // Rows 0, 0 over 255, 255: the area average rounds 127.5 up; the nearest
    // pixel under the centre is (1, 1).
    struct
    {
        uint32_t depth, black, white, result;
    } const cases[] = {
        {24, 0, 0xFFFFFF, 0x808080},
        {15, 0, 0x7FFF, 16 << 10 | 16 << 5 | 16},
        {16, 0, 0xFFFF, 0xFFFF},
        {32, 0, 0xFFFFFFFF, 0xFFFFFFFF},
        {8, 0, 255, 255},
        {4, 0, 15, 15},
        {1, 0, 1, 1},
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(2, 2, c.depth);
        setPixel(*image, 0, 1, c.white);
        setPixel(*image, 1, 1, c.white);
        tBuffer dst(1, 1, c.depth);
        ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 1, 1, dst.rowWidth, nullptr, 0, 0, 2, 2));
        EXPECT_EQ(dst.get(0, 0), c.result) << c.depth;
    }
    // A 24-bit image blended through a mask takes the nearest pixel.
    auto masked = makeImage(2, 2, 24);
    setPixel(*masked, 0, 1, 0xFFFFFF);
    setPixel(*masked, 1, 1, 0xFFFFFF);
    // Eight opaque mask bytes at a row width of 4 cover both rows of the 2 × 2 image. Having a
    // mask is what moves this 24-bit image from averaging to the nearest pixel.
    unsigned char mask[8];
    std::memset(mask, 255, sizeof mask);
    masked->mSetAlphaMask(mask, 4);
    tBuffer dst(1, 1, 24);
    ASSERT_TRUE(masked->mStretchCopy(dst.data(), 0, 0, 1, 1, dst.rowWidth, nullptr, 0, 0, 2, 2));
    EXPECT_EQ(dst.get(0, 0), 0xFFFFFFu);
}

// A single row makes every vertical weight 16. The first destination takes all 11 of pixel 0
// (black) and 5 of pixel 1. The second takes the other 5 of pixel 1 and all 11 of pixel 2.
TEST(tImageStretch, AreaAveragingByHand)
{
    // Three columns to two: spans 11, 10, 11 sixteenths.
    auto image = makeImage(3, 1, 24);
    setPixel(*image, 1, 0, 0xA0A0A0);
    setPixel(*image, 2, 0, 0xFFFFFF);
    tBuffer dst(2, 1, 24);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 2, 1, dst.rowWidth, nullptr, 0, 0, 3, 1));
    EXPECT_EQ(dst.get(0, 0), 0x323232u); // (128 + 16 × 5 × 160) >> 8 = 50
    EXPECT_EQ(dst.get(1, 0), 0xE1E1E1u); // (128 + 16 × (5 × 160 + 11 × 255)) >> 8 = 225
}

// At 1:1 each pixel is weighted 16 × 16 = 256, so (128 + 256 × v) >> 8 returns v unchanged for
// either averaging depth.
TEST(tImageStretch, SameSizeCopiesExactly)
{
    for (uint32_t depth : {24u, 15u})
        for (uint32_t width : {1u, 3u, 5u})
        {
            auto image = makeImage(width, 3, depth);
            fillRandom(*image, width);
            tBuffer dst(width, 3, depth);
            ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, width, 3, dst.rowWidth, nullptr, 0, 0,
                                            width, 3));
            EXPECT_EQ(pixelsOf(dst), pixelsOf(*image)) << depth << " w" << width;
        }
}

// The source rectangle sits at (1, 2) inside a larger image, and the destination at (2, 1) inside
// a buffer filled with 0x5A, so offsets and row widths both matter. The cases mix reductions,
// enlargements, single rows or columns, and unchanged sides.
TEST(tImageStretch, AreaAveragingMatchesThePixelByPixelSums)
{
    struct
    {
        long srcWidth, srcHeight, dstWidth, dstHeight;
    } const cases[] = {
        {7, 5, 3, 2},   {5, 3, 7, 9},    {40, 30, 11, 13}, {1, 1, 3, 5},  {3, 1, 1, 1},
        {5, 1, 2, 1},   {1, 5, 1, 2},    {16, 16, 5, 4},   {9, 13, 9, 4}, {17, 3, 16, 3},
        {12, 12, 3, 3}, {10, 7, 40, 28}, {33, 1, 9, 1},
    };
    for (uint32_t depth : {24u, 15u})
        for (const auto& c : cases)
        {
            auto image = makeImage(uint32_t(c.srcWidth + 3), uint32_t(c.srcHeight + 2), depth);
            fillRandom(*image, uint32_t(c.srcWidth * 100 + c.dstWidth));
            tBuffer dst(uint32_t(c.dstWidth + 2), uint32_t(c.dstHeight + 1), depth, 0x5A);
            ASSERT_TRUE(image->mStretchCopy(dst.data(), 2, 1, c.dstWidth, c.dstHeight, dst.rowWidth,
                                            nullptr, 1, 2, c.srcWidth, c.srcHeight));
            EXPECT_EQ(
                pixelsOf(dst, 2, 1, uint32_t(c.dstWidth), uint32_t(c.dstHeight)),
                tReference::stretch(*image, 1, 2, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight))
                << depth << ": " << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x"
                << c.dstHeight;
            // Outside the destination rectangle nothing changes.
            EXPECT_EQ(dst.bytes[0], 0x5A);
        }
}

// Source sizes of -1 take the whole image. A 1000-column reduction to 100 must equal averaging
// 1000 to 250 and then 250 to 100, so the reference runs the same two stages.
TEST(tImageStretch, LargeReductionsGoThroughAQuarter)
{
    auto image = makeImage(1000, 3, 24);
    fillRandom(*image, 5);
    tBuffer dst(100, 3, 24);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 100, 3, dst.rowWidth, nullptr, 0, 0, -1, -1));
    // 1000 -> 250 first, then 250 -> 100.
    auto quarter = makeImage(250, 3, 24);
    const auto first = tReference::stretch(*image, 0, 0, 1000, 3, 250, 3);
    for (uint32_t i = 0; i < first.size(); ++i)
        setPixel(*quarter, i % 250, i / 250, first[i]);
    EXPECT_EQ(pixelsOf(dst), tReference::stretch(*quarter, 0, 0, 250, 3, 100, 3));

    // Both directions, twice over: 2000 x 900 -> 20 x 30.
    auto tall = makeImage(900, 2000, 15);
    fillRandom(*tall, 9);
    tBuffer small(30, 20, 15);
    ASSERT_TRUE(
        tall->mStretchCopy(small.data(), 0, 0, 30, 20, small.rowWidth, nullptr, 0, 0, -1, -1));
    for (uint32_t v : pixelsOf(small))
        EXPECT_LT(v, 0x8000u);
}

// The left half is the magenta key and the right half white. Each destination pixel averages a 2 ×
// 2 block, so the left one averages exactly to the key and its destination is not written.
TEST(tImageStretch, AreaAveragingHonoursKeyAndOverlay)
{
    auto image = makeImage(4, 2, 24);
    for (uint32_t x = 0; x < 4; ++x)
        for (uint32_t y = 0; y < 2; ++y)
            setPixel(*image, x, y, x < 2 ? 0xFF00FF : 0xFFFFFF);
    image->mSetTransparentColor(255, 0, 255);
    tBuffer dst(2, 1, 24, 0x11);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 2, 1, dst.rowWidth, nullptr, 0, 0, 4, 2));
    EXPECT_EQ(dst.get(0, 0), 0x111111u); // averaged to the key: left alone
    EXPECT_EQ(dst.get(1, 0), 0xFFFFFFu);
    image->mHasTransparentColor(false);
    // At 50 percent over white, white stays at 0xFE and magenta's zero green lands at 0x7F. At 1
    // percent the destination keeps its 0x22 bytes.
    image->mSetOverlayPercent(50);
    tBuffer white(2, 1, 24, 0xFF);
    ASSERT_TRUE(image->mStretchCopy(white.data(), 0, 0, 2, 1, white.rowWidth, nullptr, 0, 0, 4, 2));
    EXPECT_EQ(white.get(1, 0), 0xFEFEFEu);
    EXPECT_EQ(white.get(0, 0), 0xFE7FFEu);
    image->mSetOverlayPercent(1);
    tBuffer untouched(2, 1, 24, 0x22);
    ASSERT_TRUE(
        image->mStretchCopy(untouched.data(), 0, 0, 2, 1, untouched.rowWidth, nullptr, 0, 0, 4, 2));
    EXPECT_EQ(pixelsOf(untouched), std::vector<uint32_t>(2, 0x222222));
}

// White overlaid at 50 percent: over a white destination with bit 15 set, the fields stay 31 and
// bit 15 survives. Over the black pixel each field becomes 15.
TEST(tImageStretch, FifteenBitAreaAveragingFadesThroughItsOverlayTable)
{
    auto image = makeImage(4, 2, 15);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            setPixel(*image, x, y, 0x7FFF);
    image->mSetOverlayPercent(50);
    tBuffer dst(2, 1, 15);
    dst.set(0, 0, 0x8000 | 0x7FFF);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 2, 1, dst.rowWidth, nullptr, 0, 0, 4, 2));
    EXPECT_EQ(dst.get(0, 0), 0xFFFFu); // fields stay 31; the destination keeps bit 15
    EXPECT_EQ(dst.get(1, 0), 15u << 10 | 15u << 5 | 15u);
}

// The source rectangle starts at column 2 and is 4 wide on a 4-wide image, so columns 4 and 5 lie
// outside. This averaging sampler reads them as 0, whereas the nearest-pixel sampler in
// NegativeSourceSizesReachTheEdge repeats the last column.
TEST(tImageStretch, SourcePixelsBeyondTheImageReadAsZero)
{
    auto image = makeImage(4, 1, 24);
    for (uint32_t x = 0; x < 4; ++x)
        setPixel(*image, x, 0, 0xFFFFFF);
    tBuffer dst(2, 1, 24, 0x33);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 2, 1, dst.rowWidth, nullptr, 2, 0, 4, 1));
    EXPECT_EQ(pixelsOf(dst), (std::vector<uint32_t>{0xFFFFFF, 0}));
}

// The expected rows match source position (i + 0.5) × srcWidth / dstWidth. Halving gives 1 and 3;
// doubling gives 0, 0, 1, 1, and so on.
TEST(tImageStretch, NearestPixelSamplesUnderTheCentre)
{
    auto image = makeImage(4, 1, 16);
    for (uint32_t x = 0; x < 4; ++x)
        setPixel(*image, x, 0, 100 + x);
    tBuffer half(2, 1, 16);
    ASSERT_TRUE(image->mStretchCopy(half.data(), 0, 0, 2, 1, half.rowWidth, nullptr, 0, 0, 4, 1));
    EXPECT_EQ(pixelsOf(half), (std::vector<uint32_t>{101, 103}));
    tBuffer twice(8, 1, 16);
    ASSERT_TRUE(image->mStretchCopy(twice.data(), 0, 0, 8, 1, twice.rowWidth, nullptr, 0, 0, 4, 1));
    EXPECT_EQ(pixelsOf(twice), (std::vector<uint32_t>{100, 100, 101, 101, 102, 102, 103, 103}));
}

// At 1 and 4 bits several pixels share a byte, and the destination starts at x = 3, so every pixel
// of the 16 × 4 buffer is checked. Inside the 6 × 2 rectangle each source column appears twice;
// outside it the 0xA5 pattern must survive.
TEST(tImageStretch, NearestPixelOfPackedAndBlendedDepths)
{
    // Packed destinations start inside a byte.
    for (uint32_t depth : {1u, 4u})
    {
        auto image = makeImage(3, 2, depth);
        fillRandom(*image, depth);
        tBuffer dst(16, 4, depth, 0xA5);
        const tBuffer before = dst;
        ASSERT_TRUE(image->mStretchCopy(dst.data(), 3, 1, 6, 2, dst.rowWidth, nullptr, 0, 0, 3, 2));
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 16; ++x)
            {
                const bool inside = x >= 3 && x < 9 && y >= 1 && y < 3;
                EXPECT_EQ(dst.get(x, y),
                          inside ? getPixel(*image, (x - 3) / 2, y - 1) : before.get(x, y))
                    << depth;
            }
    }
    // Blending while stretching: a 32-bit image whose pixels carry alpha.
    auto image = makeImage(2, 1, 32);
    setPixel(*image, 0, 0, 0x00FFFFFF);
    setPixel(*image, 1, 0, 0xFFFFFFFF);
    // With alpha in the top byte, the 0-alpha pixel leaves the zeroed destination alone and the
    // opaque one writes white. The expected values have a top byte of 0.
    image->m32BitImageContainsAlphaMask(true);
    tBuffer dst(4, 1, 32);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 4, 1, dst.rowWidth, nullptr, 0, 0, 2, 1));
    EXPECT_EQ(pixelsOf(dst), (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF}));
}

// A source size of -1 runs to the image's edge, so from x = 2 on a 6-wide image it equals width 4.
// Starting at x = 6 leaves nothing to copy, and the call fails.
TEST(tImageStretch, NegativeSourceSizesReachTheEdge)
{
    auto image = makeImage(6, 2, 16);
    fillRandom(*image, 3);
    tBuffer dst(4, 2, 16), want(4, 2, 16);
    ASSERT_TRUE(image->mStretchCopy(dst.data(), 0, 0, 4, 2, dst.rowWidth, nullptr, 2, 0, -1, -1));
    ASSERT_TRUE(image->mStretchCopy(want.data(), 0, 0, 4, 2, want.rowWidth, nullptr, 2, 0, 4, 2));
    EXPECT_EQ(dst.bytes, want.bytes);
    EXPECT_FALSE(image->mStretchCopy(dst.data(), 0, 0, 4, 2, dst.rowWidth, nullptr, 6, 0, -1, 2));
    // A rectangle reaching past the image samples its last column.
    tBuffer past(2, 1, 16);
    // Halving columns 4 to 7 puts the centres at 5 and 7, and both come out as column 5, the last
    // one.
    ASSERT_TRUE(image->mStretchCopy(past.data(), 0, 0, 2, 1, past.rowWidth, nullptr, 4, 0, 4, 1));
    EXPECT_EQ(pixelsOf(past),
              (std::vector<uint32_t>{getPixel(*image, 5, 0), getPixel(*image, 5, 0)}));
    // A zero destination width and a null destination each make the call fail.
    EXPECT_FALSE(image->mStretchCopy(dst.data(), 0, 0, 0, 2, dst.rowWidth, nullptr, 0, 0, 2, 2));
    EXPECT_FALSE(image->mStretchCopy(nullptr, 0, 0, 4, 2, dst.rowWidth, nullptr, 0, 0, 2, 2));
}

// The destination corners are rounded to whole pixels before stretching. 0.4 + 1.0 ends at 1.4,
// giving one column at 0. 0.4 + 1.2 reaches 1.6, giving two columns. Starting at 0.6 moves to
// column 1. 1.0 + 2.6 covers columns 1 to 3, three columns from two source pixels.
TEST(tImageStretch, FloatRectanglesRoundTheirCorners)
{
    auto image = makeImage(2, 1, 16);
    setPixel(*image, 0, 0, 7);
    setPixel(*image, 1, 0, 8);
    struct
    {
        float dstX, dstWidth;
        std::vector<uint32_t> row;
    } const cases[] = {
        {0.4f, 1.0f, {8, 0, 0, 0}}, // one column: the source pixel under its centre
        {0.4f, 1.2f, {7, 8, 0, 0}},
        {0.6f, 1.0f, {0, 8, 0, 0}},
        {1.0f, 2.6f, {0, 7, 8, 8}},
    };
    for (const auto& c : cases)
    {
        tBuffer dst(4, 1, 16);
        ASSERT_TRUE(image->mStretchCopyEx(dst.data(), c.dstX, 0, c.dstWidth, 1, dst.rowWidth,
                                          nullptr, 0, 0, 2, 1));
        EXPECT_EQ(pixelsOf(dst), c.row) << c.dstX << " + " << c.dstWidth;
    }
}

// The key 0xFF00FF matches pixel (1, 0) despite its 0x12 top byte, so its doubled copies at
// columns 2 and 3 leave the zero destination alone.
TEST(tImageStretch, StretchTransparentKeepsTheKeyExact)
{
    auto image = makeImage(3, 2, 32);
    fillRandom(*image, 4);
    setPixel(*image, 1, 0, 0x12FF00FF);
    image->mSetTransparentColor(0xFF00FFul);
    tBuffer dst(6, 2, 32, 0);
    ASSERT_TRUE(image->mStretchTransparent(dst.data(), 0, 0, 6, 2, dst.rowWidth, nullptr));
    EXPECT_EQ(dst.get(2, 0), 0u);
    EXPECT_EQ(dst.get(3, 0), 0u);
    EXPECT_EQ(dst.get(0, 1), getPixel(*image, 0, 1));
    // This 8-bit image has no key set: the call succeeds but writes nothing, and a zero width
    // still fails.
    auto grey = makeImage(3, 2, 8, 9);
    tBuffer none(3, 2, 8, 0);
    EXPECT_TRUE(grey->mStretchTransparent(none.data(), 0, 0, 3, 2, none.rowWidth, nullptr));
    EXPECT_EQ(none.bytes, std::vector<unsigned char>(none.bytes.size(), 0));
    EXPECT_FALSE(grey->mStretchTransparent(none.data(), 0, 0, 0, 2, none.rowWidth, nullptr));
}

// A same-size stretch keeps the same pixel buffer; a size of 0 or below fails.
TEST(tImageStretch, StretchImageInPlace)
{
    auto image = makeImage(5, 3, 24);
    fillRandom(*image, 8);
    unsigned char* before = image->mGetFullImage();
    EXPECT_TRUE(image->mStretchImage(5, 3, 0));
    EXPECT_EQ(image->mGetFullImage(), before);
    EXPECT_FALSE(image->mStretchImage(0, 3, 0));
    EXPECT_FALSE(image->mStretchImage(5, -1, 0));

    // The expected pixels are taken before the image is replaced. A 3-pixel row at 24 bits needs 9
    // bytes, and the row width comes out as 12.
    const auto expected = tReference::stretch(*image, 0, 0, 5, 3, 3, 1);
    ASSERT_TRUE(image->mStretchImage(3, 1, 0));
    EXPECT_EQ(image->mGetWidth(), 3u);
    EXPECT_EQ(image->mGetHeight(), 1u);
    EXPECT_EQ(image->mGetRowWidthInBytes(), 12u);
    EXPECT_TRUE(image->mDeleteFullImageDataOnExit());
    EXPECT_EQ(pixelsOf(*image), expected);
    ASSERT_TRUE(image->mStretchImage(3, 1, 40)); // a wider row width is kept
    EXPECT_EQ(image->mGetRowWidthInBytes(), 40u);
    EXPECT_EQ(pixelsOf(*image), expected);

    // Borrowed pixels are left to their lender.
    std::vector<unsigned char> lent(16 * 2, 0x33);
    // The lent buffer holds two 16-byte rows of a 5-pixel 24-bit image. After stretching, the
    // lender's bytes are unchanged and the image's new pixels still read 0x333333.
    tImage borrowed(lent.data(), 5, 2, 24);
    ASSERT_TRUE(borrowed.mStretchImage(2, 2, 0));
    EXPECT_EQ(lent, std::vector<unsigned char>(16 * 2, 0x33));
    EXPECT_EQ(getPixel(borrowed, 1, 1), 0x333333u);
}

// For 6 to 4 the spans are 11, 10, 11 sixteenths, so result columns 0 and 1 draw only on source
// columns 0 to 2. Those are all key-coloured, so the results must equal the key itself.
TEST(tImageStretch, StretchImageKeepsKeyColouredPixelsExact)
{
    auto image = makeImage(6, 4, 24);
    fillRandom(*image, 2);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            setPixel(*image, x, y, 0xFF00FF);
    image->mSetTransparentColor(255, 0, 255);
    ASSERT_TRUE(image->mStretchImage(4, 3, 0));
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            EXPECT_EQ(getPixel(*image, x, y), 0xFF00FFu);
}

// Each 4-byte mask row has two meaningful bytes. Stretching to 4 × 1 picks mask row 1 and doubles
// each byte, and the new 16-byte-wide mask is still deleted with the image.
TEST(tImageStretch, StretchImageStretchesTheMaskToo)
{
    auto image = makeImage(2, 2, 32, 0x40);
    unsigned char* mask = new unsigned char[8]{10, 20, 0, 0, 30, 40, 0, 0};
    image->mSetAlphaMask(mask, 4);
    image->mSetDeleteAlphaMaskOnExit(true);
    ASSERT_TRUE(image->mStretchImage(4, 1, 0));
    ASSERT_TRUE(image->mHasAlphaMask());
    EXPECT_TRUE(image->mDeleteAlphaMaskOnExit());
    EXPECT_EQ(image->mGetAlphaMaskRowWidthInBytes(), 16u);
    const unsigned char* stretched = image->mGetAlphaMask();
    EXPECT_EQ((std::vector<int>(stretched, stretched + 4)), (std::vector<int>{30, 30, 40, 40}));
    EXPECT_EQ(getPixel(*image, 3, 0), 0x40404040u);
}

// Each depth is stretched to 2w + 1 and back again. Nearest-pixel depths must return the original
// row exactly; the averaging depths 15 and 24 are only checked for their row width.
TEST(tImageStretch, OddSizesOfEveryDepth)
{
    for (uint32_t depth : {1u, 4u, 8u, 15u, 16u, 24u, 32u})
        for (uint32_t width : {1u, 3u, 5u})
        {
            auto image = makeImage(width, 1, depth);
            fillRandom(*image, depth + width);
            const auto row = pixelsOf(*image);
            ASSERT_TRUE(image->mStretchImage(width * 2 + 1, 1, 0)) << depth;
            ASSERT_TRUE(image->mStretchImage(width, 1, 0)) << depth;
            EXPECT_EQ(image->mGetRowWidthInBytes(), gImageRowBytes(width, bitsOf(depth)));
            if (depth != 15 && depth != 24) // nearest-pixel round trips are exact
            {
                EXPECT_EQ(pixelsOf(*image), row) << depth << " w" << width;
            }
        }
}

} // namespace
