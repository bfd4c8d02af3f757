/*
 * Tests tImage's conversions between bit depths and row orders, and its in-place edits: colour
 * adjustments, filters, fades, colour-space compression, quarter turns and clipping. Each test
 * builds images with the ImageTest helpers, runs one or more tImage methods, and checks pixels,
 * row widths, keys, palettes and masks afterwards. Several tests also check buffer ownership.
 * Borrowed pixels and palettes are expected to be copied before a depth change, fade or palette
 * adjustment, while a row-order flip works on the lent buffer in place. Failed clips and turns
 * leave width and buffer as they were.
 */
#include "Image/tImage.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace ImageTest;

TEST(tImageConversions, GreyImagesWithoutPalette)
{
    auto bits = makeImage(3, 1, 1);
    setPixel(*bits, 1, 0, 1);
    // A 1-bit image without a palette maps 0 to black and 1 to white. Its three 24-bit pixels take
    // 9 bytes, padded to 12.
    ASSERT_TRUE(bits->mConvertImageTo24Bits());
    EXPECT_EQ(bits->mGetBitDepth(), 24u);
    EXPECT_EQ(bits->mGetRowWidthInBytes(), 12u);
    EXPECT_EQ(pixelsOf(*bits), (std::vector<uint32_t>{0, 0xFFFFFF, 0}));

    auto grey = makeImage(5, 1, 4);
    for (uint32_t k = 0; k < 5; ++k)
        setPixel(*grey, k, 0, k * 3);
    ASSERT_TRUE(grey->mConvertImageTo32Bits());
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(getPixel(*grey, k, 0), (k * 3 * 17) * 0x010101u); // alpha 0 as the grey palette
}

TEST(tImageConversions, OddWidthsOfEveryDepthTo32BitsAndBack)
{
    // e5 widens a 5-bit channel to 8 bits by repeating its top bits: 31 gives 248 | 7 = 255 and 16
    // gives 128 | 4 = 132. e6 does the same for 6 bits: 63 gives 252 | 3 = 255.
    auto e5 = [](uint32_t v) { return (v << 3) | (v >> 2); };
    auto e6 = [](uint32_t v) { return (v << 2) | (v >> 4); };
    auto expected = [&](uint32_t depth, uint32_t v) -> uint32_t
    {
        switch (depth)
        {
        case 1:
            return v ? 0xFFFFFF : 0; // the grey palette has alpha 0
        case 4:
            return v * 17 * 0x010101u;
        case 8:
            return v * 0x010101u;
        case 15:
            // 15-bit pixels hold red in bits 10 to 14 and 16-bit pixels use 5-6-5. Both get alpha
            // FF once widened, as 24-bit pixels do.
            return 0xFF000000u | e5((v >> 10) & 31) << 16 | e5((v >> 5) & 31) << 8 | e5(v & 31);
        case 16:
            return 0xFF000000u | e5(v >> 11) << 16 | e6((v >> 5) & 63) << 8 | e5(v & 31);
        case 24:
            return 0xFF000000u | v;
        default:
            return v;
        }
    };
    for (uint32_t depth : {1u, 4u, 8u, 15u, 16u, 24u, 32u})
        for (uint32_t width : {1u, 3u, 5u})
        {
            auto image = makeImage(width, 1, depth);
            // A seed per depth and width gives each image different but repeatable pixels.
            fillRandom(*image, depth * 3 + width);
            const auto source = pixelsOf(*image);
            ASSERT_TRUE(image->mConvertImageTo32Bits());
            EXPECT_EQ(image->mGetRowWidthInBytes(), 4 * width);
            for (uint32_t x = 0; x < width; ++x)
                EXPECT_EQ(getPixel(*image, x, 0), expected(depth, source[x]))
                    << depth << " w" << width << " x" << x;
            const auto wide = pixelsOf(*image);
            ASSERT_TRUE(image->mConvertImageTo24Bits());
            // 24-bit rows round up to whole 4-byte units: width 5 needs 15 bytes, so 16.
            EXPECT_EQ(image->mGetRowWidthInBytes(), (3 * width + 3) / 4 * 4);
            for (uint32_t x = 0; x < width; ++x)
                EXPECT_EQ(getPixel(*image, x, 0), wide[x] & 0xFFFFFF);
        }
}

TEST(tImageConversions, KeyColourIsRepackedAndThePaletteDropped)
{
    auto image = makeImage(2, 1, 24);
    setPixel(*image, 0, 0, 0xFF00FF);
    image->mSetTransparentColor(255, 0, 255);
    ASSERT_TRUE(image->mConvertImageTo16Bits());
    // The key 255, 0, 255 repacks to 5-6-5 as 31 << 11 | 31 = 0xF81F.
    EXPECT_EQ(image->mGetTransparentColor(), 0xF81Fu);
    EXPECT_EQ(getPixel(*image, 0, 0), 0xF81Fu);
    ASSERT_TRUE(image->mConvertImageTo15Bits());
    // 15-bit pixels still take 16 bits of storage; only the real-data depth reports 15, and the
    // key becomes 31 << 10 | 31 = 0x7C1F.
    EXPECT_EQ(image->mGetBitDepth(), 16u);
    EXPECT_EQ(image->mGetBitDepthOfRealDataOnly(), 15u);
    EXPECT_EQ(image->mGetTransparentColor(), 0x7C1Fu);

    auto indexed = makeImage(3, 1, 8);
    setPixel(*indexed, 1, 0, 2);
    // Palette entries take 4 bytes each. Entry 2 (30, 20, 10, 40) becomes the pixel 0x280A141E:
    // first byte lowest, fourth byte on top.
    unsigned char* palette = new unsigned char[3 * 4]{0, 0, 0, 0, 9, 9, 9, 9, 30, 20, 10, 40};
    indexed->mSetColorData(palette, 3);
    // The image owns the palette, which the conversion is expected to drop along with the colour
    // count.
    indexed->mSetDeleteColorDataDataOnExit(true);
    indexed->mSetTransparentColor(2ul);
    ASSERT_TRUE(indexed->mConvertImageTo32Bits());
    EXPECT_EQ(indexed->mGetColorData(), nullptr);
    EXPECT_EQ(indexed->mGetNumColors(), 0u);
    // The key index 2 becomes that entry's colour without its fourth byte.
    EXPECT_EQ(indexed->mGetTransparentColor(), 0x0A141Eu);
    EXPECT_EQ(getPixel(*indexed, 1, 0), 0x280A141Eu);
}

TEST(tImageConversions, ConvertingToTheSameDepthKeepsTheBuffer)
{
    auto image = makeImage(3, 2, 24);
    unsigned char* before = image->mGetFullImage();
    EXPECT_TRUE(image->mConvertImageTo24Bits());
    EXPECT_EQ(image->mGetFullImage(), before);
    tImage empty(3, 2, 24);
    // An image with no pixels attached cannot be converted.
    EXPECT_FALSE(empty.mConvertImageTo32Bits());
}

TEST(tImageConversions, FifteenTo16InPlaceWhenOwned)
{
    auto owned = makeImage(3, 1, 15);
    setPixel(*owned, 0, 0, 0x7FFF);
    owned->mSetTransparentColor(0x7FFFul);
    unsigned char* before = owned->mGetFullImage();
    // Owned pixels widen in place. 0x7FFF has 31 in each 5-bit channel, and green widens to 63,
    // giving 0xFFFF; the key is repacked the same way.
    ASSERT_TRUE(owned->mConvertImageTo16Bits());
    EXPECT_EQ(owned->mGetFullImage(), before);
    EXPECT_EQ(owned->mGetBitDepthOfRealDataOnly(), 16u);
    EXPECT_EQ(getPixel(*owned, 0, 0), 0xFFFFu);
    EXPECT_EQ(owned->mGetTransparentColor(), 0xFFFFu);

    std::vector<unsigned char> lent(8, 0);
    lent[0] = 0xFF;
    lent[1] = 0x7F;
    tImage borrowed(lent.data(), 3, 1, 15);
    // Borrowed pixels are converted into a new buffer, so the lent bytes keep 0x7F.
    ASSERT_TRUE(borrowed.mConvertImageTo16Bits());
    EXPECT_NE(borrowed.mGetFullImage(), lent.data());
    EXPECT_EQ(getPixel(borrowed, 0, 0), 0xFFFFu);
    EXPECT_EQ(lent[1], 0x7F);
}

TEST(tImageConversions, ThirtyTwoBitsKeepsAlphaState)
{
    auto image = makeImage(2, 1, 24);
    unsigned char* mask = new unsigned char[4]{1, 2, 0, 0};
    image->mSetAlphaMask(mask, 4);
    image->mSetDeleteAlphaMaskOnExit(true);
    // The alpha mask pointer survives the widening, and the new top byte is FF even though the
    // mask holds other values.
    ASSERT_TRUE(image->mConvertImageTo32Bits());
    EXPECT_EQ(image->mGetAlphaMask(), mask);
    EXPECT_EQ(getPixel(*image, 0, 0), 0xFF000000u);
}

TEST(tImageConversions, RowOrderFlipsPixelsAndMask)
{
    std::vector<unsigned char> lent = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    // One 24-bit pixel per row, with rows 4 bytes apart.
    tImage image(lent.data(), 1, 3, 24);
    unsigned char mask[12] = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0};
    image.mSetAlphaMask(mask, 4);
    EXPECT_TRUE(image.mConvertImageToTopDown()); // already top-down
    EXPECT_EQ(lent[0], 1);
    // Rows of both the borrowed pixels and the mask are reversed where they lie, so the lent
    // arrays themselves change.
    ASSERT_TRUE(image.mConvertImageToBottomUp());
    EXPECT_FALSE(image.mGetTopDown());
    EXPECT_EQ(image.mGetFullImage(), lent.data()); // borrowed pixels flip in place
    EXPECT_EQ((std::vector<int>{lent[0], lent[4], lent[8]}), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ((std::vector<int>{mask[0], mask[4], mask[8]}), (std::vector<int>{30, 20, 10}));
    ASSERT_TRUE(image.mConvertImageToTopDown());
    EXPECT_EQ(lent[0], 1);
    tImage empty(1, 3, 24);
    EXPECT_FALSE(empty.mConvertImageToBottomUp());
}

TEST(tImageConversions, ColourAdjustmentsOfPalettesAndPixels)
{
    auto grey = makeImage(2, 2, 4);
    // Adjusting a 4-bit image needs a palette.
    EXPECT_FALSE(grey->mAdjustImageBrightness(10)); // no palette

    unsigned char lender[2 * 4] = {10, 20, 30, 0, 200, 200, 200, 0};
    grey->mSetColorData(lender, 2);
    // The borrowed palette is copied into one the image owns. Brightness +10 gives 10 → 20 and 200
    // → 210.
    ASSERT_TRUE(grey->mAdjustImageBrightness(10));
    EXPECT_EQ(lender[0], 10); // the lender keeps its colours
    EXPECT_NE(grey->mGetColorData(), lender);
    EXPECT_TRUE(grey->mDeleteColorDataDataOnExit());
    EXPECT_EQ(grey->mGetColorData()[0], 20);
    EXPECT_EQ(grey->mGetColorData()[4], 210);

    auto image = makeImage(2, 1, 24);
    setPixel(*image, 0, 0, 0xFF00FF);
    setPixel(*image, 1, 0, 0x808080);
    image->mSetTransparentColor(255, 0, 255);
    ASSERT_TRUE(image->mAdjustImageBrightness(-300));
    ASSERT_TRUE(image->mAdjustImageContrast(5));
    ASSERT_TRUE(image->mAdjustImageChannel(1, 2, 3));
    // The key pixel keeps 0xFF00FF through the three adjustments, while the other pixel ends at
    // 0x010203.
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{0xFF00FF, 0x010203}));
    ASSERT_TRUE(image->mReplaceColor(1, 2, 3, 7, 8, 9));
    EXPECT_EQ(getPixel(*image, 1, 0), 0x070809u);
    EXPECT_TRUE(image->mSwapRedForBlue());
    // Swapping red and blue turns 0x070809 into 0x090807.
    EXPECT_EQ(getPixel(*image, 1, 0), 0x090807u);
}

TEST(tImageConversions, FiltersNeedDirectColour)
{
    auto indexed = makeImage(4, 4, 8);
    // Blur and sharpen fail on an 8-bit image.
    EXPECT_FALSE(indexed->mBlurImage());
    EXPECT_FALSE(indexed->mSharpenImage());
    auto image = makeImage(4, 4, 24, 0x30);
    EXPECT_TRUE(image->mBlurImage());
    EXPECT_TRUE(image->mSharpenImage());
    // A uniform 0x30 image stays uniform after both filters.
    EXPECT_EQ(getPixel(*image, 1, 1), 0x303030u);
}

TEST(tImageConversions, FadeToBlack)
{
    struct
    {
        uint32_t depth, before;
        float factor;
        uint32_t after;
    } const cases[] = {
        {24, 0xC86401, 0.5f, 0x643201}, // 1 × 0.5 + 0.5 = 1
        {24, 0xC86401, 1.0f, 0xC86401},
        {24, 0xC86401, 0.0f, 0x000000},
        {32, 0x7BC86401, 0.5f, 0x7B643201}, // the fourth byte stays
        {16, 0xFFFF, 0.5f, 16u << 11 | 32u << 5 | 16u},
        {15, 0xFFFF, 0.5f, 0x8000 | 16u << 10 | 16u << 5 | 16u},
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(3, 1, c.depth);
        for (uint32_t x = 0; x < 3; ++x)
            setPixel(*image, x, 0, c.before);
        ASSERT_TRUE(image->mFadeToBlack(c.factor));
        EXPECT_EQ(pixelsOf(*image), std::vector<uint32_t>(3, c.after))
            << c.depth << " " << c.factor;
    }
    // Key-coloured pixels stay; borrowed pixels are faded in a copy.
    std::vector<unsigned char> lent = {0, 0, 200, 10, 10, 10, 0, 0};
    tImage borrowed(lent.data(), 2, 1, 24);
    borrowed.mSetTransparentColor(200, 0, 0);
    ASSERT_TRUE(borrowed.mFadeToBlack(0.5f));
    EXPECT_NE(borrowed.mGetFullImage(), lent.data());
    EXPECT_EQ(pixelsOf(borrowed), (std::vector<uint32_t>{0xC80000, 0x050505}));
    EXPECT_EQ(lent[3], 10);
    // Palettes fade except the key entry.
    auto indexed = makeImage(2, 1, 8);
    // With key index 1, entry 0 halves to 50 while entry 1 is left alone. The fourth byte stays 7
    // in both, and the owned palette changes where it lies.
    unsigned char* palette = new unsigned char[2 * 4]{100, 100, 100, 7, 50, 50, 50, 7};
    indexed->mSetColorData(palette, 2);
    indexed->mSetDeleteColorDataDataOnExit(true);
    indexed->mSetTransparentColor(1ul);
    ASSERT_TRUE(indexed->mFadeToBlack(0.5f));
    EXPECT_EQ((std::vector<int>(palette, palette + 8)),
              (std::vector<int>{50, 50, 50, 7, 50, 50, 50, 7}));
    auto bare = makeImage(2, 1, 8);
    // An 8-bit image with no palette cannot be faded.
    EXPECT_FALSE(bare->mFadeToBlack(0.5f));
}

TEST(tImageConversions, CompressColorSpace)
{
    auto image = makeImage(3, 1, 32);
    setPixel(*image, 0, 0, 0xFF00FF00);
    setPixel(*image, 1, 0, 0x80808080);
    ASSERT_TRUE(image->mCompressColorSpace(tImageBase::kColorCompressionLevel9));
    // Fully saturated channels 0xFF and 0x00 come through level 9 unchanged.
    EXPECT_EQ(getPixel(*image, 0, 0), 0xFF00FF00u);
    // 128: q = trunc(0.252 × 49 + 0.5) = 12; √(12 / 49) × 255 + 0.5 = 126.7
    EXPECT_EQ(getPixel(*image, 1, 0), 0x7E7E7E7Eu);
    // Choosing no compression, or a level past 9, makes the call fail.
    EXPECT_FALSE(image->mCompressColorSpace(tImageBase::kColorCompressionNone));
    EXPECT_FALSE(image->mCompressColorSpace(tImageBase::eColorCompressionLevel(10)));
    auto other = makeImage(3, 1, 16, 0x55);
    EXPECT_TRUE(other->mCompressColorSpace(tImageBase::kColorCompressionLevel1));
    // A uniform 16-bit 0x5555 image is unchanged at level 1.
    EXPECT_EQ(getPixel(*other, 0, 0), 0x5555u);
}

TEST(tImageConversions, QuarterTurns)
{
    for (uint32_t depth : {8u, 15u, 16u, 24u, 32u})
        for (bool topDown : {true, false})
        {
            auto image = makeImage(3, 2, depth);
            fillRandom(*image, depth);
            image->mSetTopDown(topDown);
            // Two mask rows of 4 bytes: three values, then padding.
            unsigned char* mask = new unsigned char[8]{1, 2, 3, 0, 4, 5, 6, 0};
            image->mSetAlphaMask(mask, 4);
            image->mSetDeleteAlphaMaskOnExit(true);
            const auto original = pixelsOf(*image);
            // An argument of 0 gives the packed row width from gImageRowBytes, while 64 below asks
            // for 64-byte rows. The 3x2 image becomes 2x3, and each mask row of 2 bytes pads to 4.
            ASSERT_TRUE(image->mRotateImage90DegreesCW(0));
            EXPECT_EQ(image->mGetWidth(), 2u);
            EXPECT_EQ(image->mGetHeight(), 3u);
            EXPECT_EQ(image->mGetRowWidthInBytes(), gImageRowBytes(2, bitsOf(depth)));
            EXPECT_EQ(image->mGetAlphaMaskRowWidthInBytes(), 4u);
            // Top-down, the top-left pixel moves to the top-right corner.
            if (topDown)
            {
                EXPECT_EQ(getPixel(*image, 1, 0), original[0]);
                // The mask turns with the pixels, so its top-left value 1 moves to the end of the
                // first row.
                EXPECT_EQ(image->mGetAlphaMask()[1], 1);
            }
            for (int turn = 0; turn < 3; ++turn)
                ASSERT_TRUE(image->mRotateImage90DegreesCW(0));
            EXPECT_EQ(pixelsOf(*image), original) << depth;
            EXPECT_EQ((std::vector<int>(image->mGetAlphaMask(), image->mGetAlphaMask() + 8)),
                      (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 0}));
            ASSERT_TRUE(image->mRotateImage90DegreesCCW(64));
            EXPECT_EQ(image->mGetRowWidthInBytes(), 64u);
            ASSERT_TRUE(image->mRotateImage90DegreesCW(0));
            EXPECT_EQ(pixelsOf(*image), original) << depth;
        }
    auto packed = makeImage(8, 2, 1);
    // 1-bit images cannot be turned, and the failed call keeps the width.
    EXPECT_FALSE(packed->mRotateImage90DegreesCW(0));
    EXPECT_EQ(packed->mGetWidth(), 8u);
}

TEST(tImageConversions, ClipImage)
{
    auto image = makeImage(10, 5, 24);
    fillRandom(*image, 1);
    const auto original = pixelsOf(*image);
    // Zero width and height reach to the right and bottom edges: cutting at (2,1) leaves 8x4,
    // whose rows take 8 × 3 = 24 bytes.
    ASSERT_TRUE(image->mClipImage(2, 1, 0, 0, 0));
    EXPECT_EQ(image->mGetWidth(), 8u);
    EXPECT_EQ(image->mGetHeight(), 4u);
    EXPECT_EQ(image->mGetRowWidthInBytes(), 24u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(getPixel(*image, x, y), original[(y + 1) * 10 + x + 2]);

    auto narrow = makeImage(10, 5, 24);
    fillRandom(*narrow, 1);
    // A width of 5 starting at x = 8 is cut back to the 2 columns left.
    ASSERT_TRUE(narrow->mClipImage(8, 0, 5, 5, 0));
    EXPECT_EQ(narrow->mGetWidth(), 2u);
    EXPECT_EQ(narrow->mGetHeight(), 5u);
    EXPECT_EQ(getPixel(*narrow, 1, 4), original[4 * 10 + 9]);

    auto untouched = makeImage(10, 5, 24);
    unsigned char* before = untouched->mGetFullImage();
    // A start left of the image, or at its width, is rejected without touching the buffer.
    EXPECT_FALSE(untouched->mClipImage(-1, 0, 5, 5, 0));
    EXPECT_FALSE(untouched->mClipImage(10, 0, 5, 5, 0));
    EXPECT_EQ(untouched->mGetFullImage(), before);
    EXPECT_EQ(untouched->mGetWidth(), 10u);

    // The mask is clipped with the pixels; 1-bit images clip through the copy.
    auto bits = makeImage(9, 2, 1);
    fillRandom(*bits, 3);
    const auto bitsBefore = pixelsOf(*bits);
    unsigned char* mask = new unsigned char[2 * 12];
    for (int i = 0; i < 24; ++i)
        mask[i] = static_cast<unsigned char>(i);
    bits->mSetAlphaMask(mask, 12);
    bits->mSetDeleteAlphaMaskOnExit(true);
    // The new mask begins at row 1, column 3 of the old one: 1 × 12 + 3 = 15. Its offset 4 reads
    // old offset 19.
    ASSERT_TRUE(bits->mClipImage(3, 1, 5, 1, 0));
    EXPECT_EQ(bits->mGetWidth(), 5u);
    for (uint32_t x = 0; x < 5; ++x)
        EXPECT_EQ(getPixel(*bits, x, 0), bitsBefore[9 + 3 + x]);
    EXPECT_EQ(bits->mGetAlphaMask()[0], 15);
    EXPECT_EQ(bits->mGetAlphaMask()[4], 19);
}

} // namespace
