/*
 * Tests the alpha blend tables and tImage::mCopyImage at every supported depth. The table tests
 * check rounding at the ends and the middle of the range, the fixed source and destination rows,
 * and the packed 1-, 4-, 15- and 16-bit layouts. The copy tests go through the helpers below:
 * whiteOf gives an all-ones pixel for a depth, filled builds a uniformly coloured image, and
 * copyOver paints a buffer with a background, copies the whole image over it and reads every pixel
 * back. The cases cover overlay percentages, alpha masks and their maximum, key colours, palettes,
 * clipping of rectangles, and bit-exact moves of packed pixels.
 */
#include "Image/tAlphaBlend8Table.h"
#include "Image/tAlphaBlendTable.h"
#include "Image/tImage.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace ImageTest;

// The depths the copy tests loop over; 15 and 16 are separate cases because their channel layouts
// differ.
const uint32_t kDepths[] = {1, 4, 8, 15, 16, 24, 32};

// The value with every channel at its maximum; 15-bit leaves bit 15 clear, and 32-bit sets the
// fourth byte too, which the copies later clear.
uint32_t whiteOf(uint32_t depth)
{
    switch (depth)
    {
    case 1:
        return 1;
    case 4:
        return 15;
    case 8:
        return 255;
    case 15:
        return 0x7FFF;
    case 16:
        return 0xFFFF;
    case 24:
        return 0xFFFFFF;
    default:
        return 0xFFFFFFFF;
    }
}

// With a maximum of 255, level a at full intensity is a itself, and every level plus its
// complement totals 255, so rounding never drifts either way. A maximum of 0 is refused. With a
// maximum of 50, level 25 gives 255 × 25 / 50 = 127.5, plus 0.49 = 127.99, which truncates to 127.
TEST(tAlphaBlend8Table, EntriesRoundAsSpecified)
{
    tAlphaBlend8Table table;
    ASSERT_TRUE(table.mInitAlphaTable(255));
    EXPECT_EQ(table.mGetLevel(128)[255], 128);
    EXPECT_EQ(table.mGetLevel(127)[255], 127);
    EXPECT_EQ(table.mGetLevel(0)[255], 0);
    EXPECT_EQ(table.mGetLevel(255)[255], 255);
    for (uint32_t a = 0; a <= 255; ++a)
        EXPECT_EQ(table.mGetLevel(a)[255] + table.mGetLevel(255 - a)[255], 255) << a;
    EXPECT_FALSE(table.mInitAlphaTable(0));

    ASSERT_TRUE(table.mInitAlphaTable(50));
    EXPECT_EQ(table.mGetLevel(25)[255], 127);
    // A fixed alpha of 25 of 50 uses level 25 for the source and level 50 − 25 for the
    // destination, which here is the same row; 10 of 50 puts the destination on level 40.
    ASSERT_TRUE(table.mSetFixedAlphaValue(25, 50));
    EXPECT_EQ(table.mGetFixedSourceRow(), table.mGetLevel(25));
    EXPECT_EQ(table.mGetFixedDestinationRow(), table.mGetLevel(25));
    ASSERT_TRUE(table.mSetFixedAlphaValue(10, 50));
    EXPECT_EQ(table.mGetFixedDestinationRow(), table.mGetLevel(40));
}

// Every 32-bit blend writes 0 into the fourth byte, whatever the destination and source held
// there. White at level 128 over black gives 255 × 128 / 255 = 128 = 0x80 per channel. The
// source-alpha variant reads that 128 from the source's 0x80 top byte.
TEST(tAlphaBlend8Table, ThirtyTwoBitBlendsClearTheFourthByte)
{
    tAlphaBlend8Table table;
    ASSERT_TRUE(table.mInitAlphaTable(255));
    unsigned long dst = 0xAA000000;
    table.mBlend32(dst, 0xBBFFFFFF, 128);
    EXPECT_EQ(dst, 0x00808080ul);
    dst = 0xAA000000;
    table.mBlend32UseSrcAlpha(dst, 0x80FFFFFF);
    EXPECT_EQ(dst, 0x00808080ul);
    dst = 0xAAFFFFFF;
    table.mBlend32(dst, 0xBBFFFFFF, 77);
    EXPECT_EQ(dst, 0x00FFFFFFul);
    ASSERT_TRUE(table.mSetFixedAlphaValue(255, 255));
    dst = 0xAA000000;
    table.mFixedBlend32(dst, 0xBB123456);
    EXPECT_EQ(dst, 0x00123456ul);
}

// For each maximum, level 0 must return the destination and the maximum level the source, for
// every pair of values the depth can hold; the maximum of 1 is the coarsest table.
template <class Table>
void expectEnds(Table& table, uint32_t values)
{
    for (unsigned char maximum : {1, 7, 50, 255})
    {
        ASSERT_TRUE(table.mInitAlphaTable(maximum));
        for (uint32_t d = 0; d < values; ++d)
            for (uint32_t s = 0; s < values; ++s)
            {
                EXPECT_EQ(uint32_t(table.mGetEntry(0, d, s)), d);
                EXPECT_EQ(uint32_t(table.mGetEntry(maximum, d, s)), s);
            }
    }
}

TEST(tAlphaBlendTable, LevelZeroKeepsTheDestinationAndTheMaximumTakesTheSource)
{
    tAlphaBlend1Table one;
    tAlphaBlend4Table four;
    tAlphaBlend15Table fifteen;
    expectEnds(one, 2);
    expectEnds(four, 16);
    expectEnds(fifteen, 32);
    ASSERT_TRUE(four.mInitAlphaTable(50));
    EXPECT_EQ(four.mGetEntry(25, 0, 15), 7); // 0.49 + 7.5 truncates
    EXPECT_EQ(four.mGetEntry(25, 15, 15), 15);
}

// The 16-bit table blends green as five bits at bits 6–10 and clears bit 5. White over black at
// 128 gives 31 × 128 / 255 = 15.56, plus 0.49 = 16.05, so 16 in each field.
TEST(tAlphaBlendTable, WordBlends)
{
    tAlphaBlend16Table table16;
    ASSERT_TRUE(table16.mInitAlphaTable(255));
    unsigned short dst = 0x0000;
    table16.mBlend(dst, 0xFFFF, 128);
    EXPECT_EQ(dst >> 11, 16);
    EXPECT_EQ((dst >> 6) & 31, 16);
    EXPECT_EQ((dst >> 5) & 1, 0);
    EXPECT_EQ(dst & 31, 16);
    dst = 0x1234;
    // Level 0 leaves 0x1234 untouched and level 255 replaces it with the source.
    table16.mBlend(dst, 0xFFFF, 0);
    EXPECT_EQ(dst, 0x1234);
    table16.mBlend(dst, 0xFFFF, 255);
    EXPECT_EQ(dst, 0xFFFF);

    // The 15-bit fixed blend keeps the destination's bit 15. Each channel is 31 × 25 / 50 = 15.5,
    // plus 0.49 = 15.99, so 15.
    tAlphaBlend15Table table15;
    ASSERT_TRUE(table15.mSetFixedAlphaValue(25, 50));
    dst = 0x8000;
    table15.mFixedBlend(dst, 0x7FFF);
    EXPECT_EQ(dst, 0x8000 | 15 << 10 | 15 << 5 | 15);
}

// A copy of the whole image into a buffer holding `background` everywhere.
std::vector<uint32_t> copyOver(tImage& image, uint32_t background, tImageCopyInfo* info = nullptr)
{
    // The real-data depth (15 rather than its 16-bit storage) makes tBuffer pack pixels the same
    // way as the image.
    const uint32_t depth = uint32_t(image.mGetBitDepthOfRealDataOnly());
    tBuffer dst(uint32_t(image.mGetWidth()), uint32_t(image.mGetHeight()), depth);
    for (uint32_t y = 0; y < dst.height; ++y)
        for (uint32_t x = 0; x < dst.width; ++x)
            dst.set(x, y, background);
    // The arguments are destination, destination x, destination row width, copy info, source x and
    // y, then width and height, where 0 and 0 take the whole image.
    EXPECT_TRUE(image.mCopyImage(dst.data(), 0, dst.rowWidth, info, 0, 0, 0, 0));
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < dst.height; ++y)
        for (uint32_t x = 0; x < dst.width; ++x)
            out.push_back(dst.get(x, y));
    return out;
}

// Sets every pixel to value through setPixel.
std::unique_ptr<tImage> filled(uint32_t width, uint32_t height, uint32_t depth, uint32_t value)
{
    auto image = makeImage(width, height, depth);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            setPixel(*image, x, y, value);
    return image;
}

// At 50 % overlay the 8-bit result over white is 254 and not 255, which is 127 + 127: the image
// and the background each contribute a truncated half. Widths 1 to 9 include rows that end partway
// through a packed byte.
TEST(tImageCopy, HalfOverlayOfWhiteOverWhiteAndOverBlack)
{
    struct
    {
        uint32_t depth, overWhite, overBlack;
    } const cases[] = {
        {1, 1, 0},
        {4, 15, 7},
        {8, 254, 127},
        {15, 0x7FFF, 15 << 10 | 15 << 5 | 15},
        {16, 31 << 11 | 31 << 6 | 31, 15 << 11 | 15 << 6 | 15},
        {24, 0xFEFEFE, 0x7F7F7F},
        {32, 0x00FEFEFE, 0x007F7F7F},
    };
    for (const auto& c : cases)
        for (uint32_t width : {1u, 3u, 5u, 9u})
        {
            auto image = filled(width, 1, c.depth, whiteOf(c.depth));
            image->mSetOverlayPercent(50);
            for (uint32_t v : copyOver(*image, whiteOf(c.depth)))
                EXPECT_EQ(v, c.overWhite) << c.depth << " w" << width;
            for (uint32_t v : copyOver(*image, 0))
                EXPECT_EQ(v, c.overBlack) << c.depth << " w" << width;
        }
}

// An overlay of 1 is treated as fully faded and leaves the black background. An overlay of 100, or
// fIgnoreOverlay at 50, copies the pixels as they are.
TEST(tImageCopy, FadedOutImageCopiesNothingAndFullOverlayCopiesPlainly)
{
    for (uint32_t depth : kDepths)
    {
        auto image = filled(3, 2, depth, whiteOf(depth));
        image->mSetOverlayPercent(1);
        for (uint32_t v : copyOver(*image, 0))
            EXPECT_EQ(v, 0u) << depth;
        image->mSetOverlayPercent(100);
        for (uint32_t v : copyOver(*image, 0))
            EXPECT_EQ(v, whiteOf(depth)) << depth;
        tImageCopyInfo ignore;
        ignore.fIgnoreOverlay = true;
        image->mSetOverlayPercent(50);
        for (uint32_t v : copyOver(*image, 0, &ignore))
            EXPECT_EQ(v, whiteOf(depth)) << depth;
    }
}

// The mask rows are 8 bytes, so two rows fit widths up to 5. A third of white gives a background
// distinct from both black and white. At 32 bits the copied value loses its fourth byte, whether
// the pixel came from the background or from the source.
TEST(tImageCopy, AlphaMaskOfZeroLeavesAndOfTheMaximumCopies)
{
    for (uint32_t depth : kDepths)
        for (uint32_t width : {1u, 3u, 5u})
        {
            auto image = makeImage(width, 2, depth);
            fillRandom(*image, depth * 7 + width);
            std::vector<unsigned char> mask(8 * 2, 0);
            image->mSetAlphaMask(mask.data(), 8);
            const uint32_t background = whiteOf(depth) / 3;
            for (uint32_t v : copyOver(*image, background))
                EXPECT_EQ(v, depth == 32 ? background & 0xFFFFFF : background) << depth;
            std::fill(mask.begin(), mask.end(), 255);
            const auto out = copyOver(*image, background);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    const uint32_t source = getPixel(*image, x, y);
                    EXPECT_EQ(out[y * width + x], depth == 32 ? source & 0xFFFFFF : source)
                        << depth;
                }
        }
}

TEST(tImageCopy, AlphaBlendsOfEachDepth)
{
    // Alpha 128 of 255: white over black.
    struct
    {
        uint32_t depth, result;
    } const cases[] = {
        {1, 0}, // 0.49 + 0.502 truncates
        {4, 8}, // 0.49 + 15 × 0.502
        {8, 128},
        {15, 16 << 10 | 16 << 5 | 16},
        {16, 16 << 11 | 16 << 6 | 16},
        {24, 0x808080},
        {32, 0x00808080},
    };
    for (const auto& c : cases)
    {
        auto image = filled(5, 1, c.depth, whiteOf(c.depth));
        unsigned char mask[8] = {128, 128, 128, 128, 128, 0, 0, 0};
        image->mSetAlphaMask(mask, 8);
        for (uint32_t v : copyOver(*image, 0))
            EXPECT_EQ(v, c.result) << c.depth;
    }
    // The fourth byte of 32-bit pixels as their alpha.
    auto carrying = filled(3, 1, 32, 0x80FFFFFF);
    carrying->m32BitImageContainsAlphaMask(true);
    for (uint32_t v : copyOver(*carrying, 0xFF000000))
        EXPECT_EQ(v, 0x00808080u);
}

TEST(tImageCopy, MaximumAlphaValueScalesTheMask)
{
    auto image = filled(4, 1, 24, 0xFFFFFF);
    unsigned char mask[4] = {0, 5, 10, 200};
    image->mSetAlphaMask(mask, 4);
    // Mask values are read against a maximum of 10. For 5 of 10 that is 255 × 5 / 10 = 127.5, plus
    // 0.49, which truncates to 127.
    image->mSetMaxAlphaValue(10);
    const auto out = copyOver(*image, 0);
    // 0.49 + 255 × 0.5 truncates to 127; values above the maximum count as it.
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF}));
    image->mSetMaxAlphaValue(0); // no table: the pixels are copied unblended
    EXPECT_EQ(copyOver(*image, 0), std::vector<uint32_t>(4, 0xFFFFFF));
}

// Only the bits a depth holds are compared. An 8-bit key of 0x1C8 matches pixel 0xC8, a 15-bit
// pixel with bit 15 set still matches 0x1234, and at 32 bits the top byte is ignored.
TEST(tImageCopy, KeyColouredPixelsAreLeftOut)
{
    struct
    {
        uint32_t depth, key, keyPixel, other;
    } const cases[] = {
        {1, 1, 1, 0},
        {4, 9, 9, 3},
        {8, 0x1C8, 0xC8, 0xC9},
        {15, 0x1234, 0x8000 | 0x1234, 0x1235},
        {16, 0xF81F, 0xF81F, 0xF81E},
        {24, 0xFF00FF, 0xFF00FF, 0xFF00FE},
        {32, 0xFF00FF, 0x77FF00FF, 0x77FF00FE}, // the low 24 bits decide
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(5, 1, c.depth);
        for (uint32_t x = 0; x < 5; ++x)
            setPixel(*image, x, 0, x % 2 ? c.keyPixel : c.other);
        image->mSetTransparentColor(c.key);
        // A 1-bit pixel cannot hold 2, and 0 still differs from the key of 1.
        const uint32_t background = c.depth == 1 ? 0 : 2;
        const auto out = copyOver(*image, background);
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(out[x], x % 2 ? background : c.other) << c.depth << " " << x;
        // With fIgnoreTransparentColor the key pixels are copied like any others.
        tImageCopyInfo ignore;
        ignore.fIgnoreTransparentColor = true;
        const auto all = copyOver(*image, background, &ignore);
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(all[x], x % 2 ? c.keyPixel : c.other) << c.depth << " " << x;
        // Blended copies leave key pixels out too.
        image->mSetOverlayPercent(50);
        const auto faded = copyOver(*image, background);
        // Only the key positions are checked, because the other pixels are blended with the
        // background.
        for (uint32_t x = 1; x < 5; x += 2)
            EXPECT_EQ(faded[x], background) << c.depth;
    }
}

// fIgnoreAlphaMask copies every pixel even though the mask is all zeros.
TEST(tImageCopy, IgnoringTheMaskCopiesPlainly)
{
    auto image = filled(3, 1, 24, 0xFFFFFF);
    unsigned char mask[4] = {0, 0, 0, 0};
    image->mSetAlphaMask(mask, 4);
    tImageCopyInfo info;
    info.fIgnoreAlphaMask = true;
    EXPECT_EQ(copyOver(*image, 0, &info), std::vector<uint32_t>(3, 0xFFFFFF));
}

// With a 256-entry palette set, neither a zero mask nor a 1 % overlay changes the copy; the raw
// index 200 lands unchanged.
TEST(tImageCopy, PaletteImagesNeverBlend)
{
    auto image = filled(3, 1, 8, 200);
    unsigned char palette[256 * 4] = {};
    image->mSetColorData(palette, 256);
    unsigned char mask[4] = {0, 0, 0, 0};
    image->mSetAlphaMask(mask, 4);
    image->mSetOverlayPercent(1);
    EXPECT_EQ(copyOver(*image, 0), std::vector<uint32_t>(3, 200));
}

// Copying from (2, 1) of a 5 × 3 image with width 0 and height 99 takes columns 2–4 and rows 1–2.
// They land at destination x 1–3 and y 0–1, and every other pixel of the zeroed buffer is expected
// to stay 0.
TEST(tImageCopy, RectanglesAreCutToTheImage)
{
    for (uint32_t depth : kDepths)
    {
        auto image = makeImage(5, 3, depth);
        fillRandom(*image, depth);
        tBuffer dst(7, 3, depth);
        // Width 0 reaches the right edge; a width too large is cut.
        ASSERT_TRUE(image->mCopyImage(dst.data(), 1, dst.rowWidth, nullptr, 2, 1, 0, 99));
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 7; ++x)
            {
                const bool inside = x >= 1 && x < 4 && y < 2;
                EXPECT_EQ(dst.get(x, y), inside ? getPixel(*image, x + 1, y + 1) : 0u)
                    << depth << " " << x << "," << y;
            }
        // A null destination is refused, and so is a source x equal to the image width.
        EXPECT_FALSE(image->mCopyImage(nullptr, 0, 0, nullptr, 0, 0, 0, 0));
        EXPECT_FALSE(image->mCopyImage(dst.data(), 0, 0, nullptr, 5, 0, 0, 0));
    }
    // An image with no pixel buffer copies nothing and reports failure.
    tImage empty(3, 3, 24);
    unsigned char buffer[64];
    EXPECT_FALSE(empty.mCopyImage(buffer, 0, 0, nullptr, 0, 0, 0, 0));
}

// Packed 1- and 4-bit copies at source and destination offsets of differing alignment, including
// single pixels. The 0xA5 fill lets the check see any neighbouring bit that the copy changed.
TEST(tImageCopy, PackedPixelsMoveBitExactly)
{
    struct
    {
        uint32_t depth, srcX, dstX, width;
    } const cases[] = {
        {1, 3, 5, 9}, {1, 3, 11, 14}, {1, 0, 0, 16}, {1, 7, 7, 1}, {1, 5, 2, 3},
        {4, 1, 2, 5}, {4, 1, 3, 4},   {4, 0, 0, 6},  {4, 1, 1, 1}, {4, 3, 1, 2},
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(20, 2, c.depth);
        fillRandom(*image, c.srcX * 31 + c.dstX);
        tBuffer dst(32, 2, c.depth, 0xA5);
        const tBuffer before = dst;
        ASSERT_TRUE(
            image->mCopyImage(dst.data(), c.dstX, dst.rowWidth, nullptr, c.srcX, 0, c.width, 2));
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 32; ++x)
            {
                const bool inside = x >= c.dstX && x < c.dstX + c.width;
                EXPECT_EQ(dst.get(x, y),
                          inside ? getPixel(*image, x - c.dstX + c.srcX, y) : before.get(x, y))
                    << c.depth << " " << c.srcX << "->" << c.dstX << " at " << x;
            }
    }
}

// With a destination row width of 0, the copied buffer must equal the image's own bytes, padding
// included, as the memcmp over the whole buffer requires.
TEST(tImageCopy, WholeImagesOfOddSizesCopyTheirRows)
{
    for (uint32_t depth : kDepths)
        for (uint32_t width : {1u, 3u, 5u})
            for (uint32_t height : {1u, 2u})
            {
                auto image = makeImage(width, height, depth);
                fillRandom(*image, width * 10 + height);
                tBuffer same(width, height, depth, 0xEE);
                ASSERT_TRUE(image->mCopyImage(same.data(), 0, 0, nullptr, 0, 0, 0, 0));
                EXPECT_EQ(0, std::memcmp(same.data(), image->mGetFullImage(), same.bytes.size()));
                // Into wider rows, one pixel in.
                tBuffer wider(width + 3, height, depth, 0);
                ASSERT_TRUE(image->mCopyImage(wider.data(), 1, wider.rowWidth, nullptr, 0, 0, width,
                                              height));
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x)
                        EXPECT_EQ(wider.get(x + 1, y), getPixel(*image, x, y));
            }
}

} // namespace
