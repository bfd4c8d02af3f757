/*
 * Checks the JPEG codec through encode/decode round trips and through files built by JPEGTest for
 * grey, CMYK and oversized frames. It also covers quality settings and a write that runs out of
 * room. The last test calls gDecodeJPEG directly. That function reports the frame's real size and
 * delivers rows into a tJPEGPictureTarget, first through mBeginPicture with the size it chose and
 * then one mRow call per row, scaling the picture down by eighths when a minimum height allows it.
 */
#include "CodecTestSupport.h"
#include "Image/Codecs/tJPEGImage.h"
#include "JPEGTestFiles.h"

#include <gtest/gtest.h>

namespace
{

using CodecTest::tBytes;

TEST(tJPEGImage, EmptyAndCutFiles)
{
    tJPEGImage image;
    // Empty input fails and must leave the image with nothing in it.
    EXPECT_FALSE(CodecTest::decode(image, tBytes{}));
    CodecTest::expectEmpty(image);

    // Cut in its entropy-coded data, a file still decodes to its full size:
    // the source ends it with an end-of-image code.
    tJPEGImage big;
    CodecTest::fill(big, 64, 64, 24, 2, true);
    const tBytes file = CodecTest::encode(big);
    // Keeps the first two thirds of the encoded bytes, which cuts into the entropy-coded data.
    const tBytes cut(file.begin(), file.begin() + long(file.size() * 2 / 3));
    ASSERT_TRUE(CodecTest::decode(image, cut));
    EXPECT_EQ(image.mGetWidth(), 64u);
    EXPECT_EQ(image.mGetHeight(), 64u);
    EXPECT_EQ(image.mGetBitDepth(), 24u);
    EXPECT_TRUE(image.mGetTopDown());
}

TEST(tJPEGImage, BottomUpPicturesWriteTheSameFileAsTheirTopDownCopies)
{
    tJPEGImage topDown;
    CodecTest::fill(topDown, 30, 20, 24, 8, true);
    tJPEGImage bottomUp;
    // The copy is made bottom-up, yet the encoder must write the same rows in the same top-first
    // order.
    bottomUp.mSetImage(&topDown, true);
    ASSERT_TRUE(bottomUp.mConvertImageToBottomUp());
    EXPECT_EQ(CodecTest::encode(bottomUp), CodecTest::encode(topDown));
}

TEST(tJPEGImage, PalettisedPicturesWriteAsColourAndStayAsTheyWere)
{
    tJPEGImage image;
    CodecTest::fill(image, 16, 8, 8, 3);
    const tBytes pixels(image.mGetFullImage(), image.mGetFullImage() + 8 * 16);
    const tBytes file = CodecTest::encode(image);
    EXPECT_EQ(image.mGetBitDepth(), 8u);
    // Encoding converts nothing in place: the 8 rows of 16 one-byte pixels and the 8-bit depth are
    // unchanged afterwards.
    EXPECT_EQ(tBytes(image.mGetFullImage(), image.mGetFullImage() + 8 * 16), pixels);
    tJPEGImage loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(loaded.mGetBitDepth(), 24u);
}

TEST(tJPEGImage, GreyFilesBecomeGreyColour)
{
    tBytes row;
    // A grey ramp 0, 10, ... 230 across 24 pixels.
    for (unsigned x = 0; x < 24; ++x)
        row.push_back(static_cast<unsigned char>(x * 10));
    tJPEGImage image;
    ASSERT_TRUE(CodecTest::decode(image, JPEGTest::fileOf(JCS_GRAYSCALE, 1, row, 24, 5)));
    EXPECT_EQ(image.mGetBitDepth(), 24u);
    const unsigned char* pixels = image.mGetFullImage();
    for (unsigned x = 0; x < 24; ++x)
    {
        // Row 2, pixel x, three bytes per pixel. All three channels match, and each is within 3 of
        // the ramp because JPEG is lossy.
        const unsigned char* p = pixels + 2 * image.mGetRowWidthInBytes() + 3 * x;
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_NEAR(p[0], x * 10, 3);
    }
}

TEST(tJPEGImage, CMYKFilesAreConvertedToColour)
{
    // Cyan, magenta, yellow and black in blocks of eight pixels.
    tBytes plain, inverted;
    // Each inner array is one pixel's C, M, Y, K values; each ink fills a block of 8 pixels.
    const unsigned char inks[4][4] = {
        {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}};
    for (const auto& ink : inks)
        for (int i = 0; i < 8; ++i)
            for (int c = 0; c < 4; ++c)
            {
                plain.push_back(ink[c]);
                // The flagged (Adobe) run is fed inverted ink values, and both runs must decode to
                // the same colours.
                inverted.push_back(static_cast<unsigned char>(255 - ink[c]));
            }
    const uint32_t expected[4] = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000}; // red << 16 | ...
    for (bool adobe : {false, true})
    {
        tJPEGImage image;
        ASSERT_TRUE(CodecTest::decode(
            image, JPEGTest::fileOf(JCS_CMYK, 4, adobe ? inverted : plain, 32, 8, adobe)));
        EXPECT_EQ(image.mGetBitDepth(), 24u);
        // Row 3 of 8, one of the middle rows.
        const unsigned char* row = image.mGetFullImage() + 3 * image.mGetRowWidthInBytes();
        for (int block = 0; block < 4; ++block)
        {
            // Samples the middle of each 8-pixel block, away from the block edges where colours
            // blend.
            const unsigned char* p = row + 3 * (8 * block + 4);
            // p[2] is compared with red and p[0] with blue, so decoded pixels are stored blue
            // first; up to 8 levels of error are allowed.
            EXPECT_NEAR(p[2], (expected[block] >> 16) & 0xFF, 8) << adobe << block;
            EXPECT_NEAR(p[1], (expected[block] >> 8) & 0xFF, 8) << adobe << block;
            EXPECT_NEAR(p[0], expected[block] & 0xFF, 8) << adobe << block;
        }
    }
}

TEST(tJPEGImage, HugeFramesAreRefusedBeforeAnyPixelIsAllocated)
{
    // Both sizes are written into a small valid file's frame header; the decode must fail without
    // leaving pixels behind.
    for (auto [width, height] : {std::pair{65000u, 65000u}, std::pair{40000u, 10000u}})
    {
        tJPEGImage image;
        EXPECT_FALSE(
            CodecTest::decode(image, JPEGTest::withSize(JPEGTest::smallFile(), width, height)));
        CodecTest::expectEmpty(image);
    }
    // A large frame within the limit decodes as far as its data goes.
    tJPEGImage image;
    EXPECT_TRUE(CodecTest::decode(image, JPEGTest::withSize(JPEGTest::smallFile(), 2000, 1000)));
    EXPECT_EQ(image.mGetWidth(), 2000u);
}

TEST(tJPEGImage, QualityChangesTheFile)
{
    tJPEGImage image;
    CodecTest::fill(image, 64, 64, 24, 6);
    image.mSetQuality(10);
    const size_t low = CodecTest::encode(image).size();
    image.mSetQuality(100);
    const size_t high = CodecTest::encode(image).size();
    // Quality 10 must give a file under half the size of quality 100.
    EXPECT_LT(low * 2, high);
    // A negative quality is stored as -1.
    image.mSetQuality(-7);
    EXPECT_EQ(image.mGetQuality(), -1);
}

TEST(tJPEGImage, ShortWritesEndTheWriteAndLeaveThePixels)
{
    tJPEGImage image;
    CodecTest::fill(image, 200, 200, 24, 9);
    const tBytes pixels(image.mGetFullImage(),
                        image.mGetFullImage() + 200 * image.mGetRowWidthInBytes());
    // A 5000-byte block, too small for the whole file.
    std::vector<unsigned char> block(5000);
    tIOBuffer out(block.data(), block.size());
    ASSERT_TRUE(out.mOpenForWrite());
    // Unlike a partial count, the write reports 0. The check after it shows the pixels are
    // unchanged.
    EXPECT_EQ(image.mAppendImageToOpenFile(&out), 0u);
    EXPECT_EQ(
        tBytes(image.mGetFullImage(), image.mGetFullImage() + 200 * image.mGetRowWidthInBytes()),
        pixels);
}

// The rows a decode delivers, and the size it was told.
class tSizeTarget final : public tJPEGPictureTarget
{
public:
    bool mBeginPicture(uint32_t width, uint32_t height) override
    {
        fWidth = width;
        fHeight = height;
        fRow.assign(size_t(width) * 3, 0);
        return true;
    }
    unsigned char* mRow(uint32_t) override
    {
        ++fRows;
        return fRow.data();
    }

    uint32_t fWidth = 0, fHeight = 0, fRows = 0;
    std::vector<unsigned char> fRow;
};

TEST(tJPEGImage, DecodesReducedToTheSmallestEighthThatIsHighEnough)
{
    struct Case
    {
        uint32_t width, height, minimumHeight, wantWidth, wantHeight;
    };
    // The scale is the smallest n/8 that leaves the height at least the minimum. For 600 x 900
    // with a minimum of 256, 2/8 gives 225 (too low) and 3/8 gives 337.5, rounded up to 338, with
    // a width of 225. For 300 x 300, 6/8 gives 225 and 7/8 gives 262.5, so 263.
    const Case cases[] = {
        {600, 900, 256, 225, 338},                           // 3/8: 337.5 rounds up
        {400, 2048, 256, 50, 256},                           // 1/8 exactly
        {512, 1024, 256, 128, 256},                          // 2/8
        {300, 300, 256, 263, 263},                           // 7/8
        {200, 256, 256, 200, 256},                           // not taller than asked: whole
        {40, 30, 256, 40, 30},      {600, 900, 0, 600, 900}, // no minimum: whole
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " for " << c.minimumHeight);
        tJPEGImage picture;
        CodecTest::fill(picture, c.width, c.height, 24, 4, true);
        tBytes file = CodecTest::encode(picture);
        tIOBuffer in(file.data(), file.size());
        ASSERT_TRUE(in.mOpenForRead());
        tSizeTarget target;
        uint32_t statedWidth = 0, statedHeight = 0;
        // The stated size is always the frame's full size, not the scaled one.
        ASSERT_TRUE(gDecodeJPEG(&in, target, c.minimumHeight, &statedWidth, &statedHeight));
        EXPECT_EQ(target.fWidth, c.wantWidth);
        EXPECT_EQ(target.fHeight, c.wantHeight);
        EXPECT_EQ(target.fRows, c.wantHeight);
        EXPECT_EQ(statedWidth, c.width);
        EXPECT_EQ(statedHeight, c.height);
    }
}

} // namespace
