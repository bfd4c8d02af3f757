/*
 * Tests tFreeImageLibImage, the adapter that loads pages through FreeImage, mostly against files
 * written by the engine's own PNG and JPEG codecs. Each test fills a picture with CodecTest::fill,
 * encodes it, decodes it through the adapter with loaded, and compares CodecTest::colorsOf either
 * with the source or with the engine codec's decode of the same bytes. Loaded pages are bottom-up,
 * blue-green-red and owned by FreeImage's bitmap. While that bitmap holds them, stretches, turns,
 * flips and saves go through FreeImage, and tImage takes over once the pixels are replaced.
 * Further tests cover the static helpers for joining pages, the shared rescale filter and the
 * lookup of supported extensions.
 */
#include "Image/Codecs/tests/CodecTestSupport.h"
#include "Image/Codecs/tests/JPEGTestFiles.h"
#include "Image/Codecs/tests/PNGTestFiles.h"

#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/tFreeImageLibImage.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

using CodecTest::tBytes;

// A PNG of the picture, written by the engine's own codec.
tBytes pngOf(tImage& picture)
{
    tPNGImage writer;
    writer.mSetImage(&picture, false);
    return CodecTest::encode(writer);
}

// A colour picture of the given size and depth.
std::unique_ptr<tImage> pictureOf(uint32_t width, uint32_t height, uint32_t depth, unsigned seed)
{
    auto picture = std::make_unique<tImage>();
    CodecTest::fill(*picture, width, height, depth, seed);
    return picture;
}

// Decodes the bytes into a fresh adapter. A failed decode is recorded through EXPECT_TRUE, but the
// empty image is still returned, so the test goes on past a failed load.
std::unique_ptr<tFreeImageLibImage> loaded(const tBytes& file)
{
    auto image = std::make_unique<tFreeImageLibImage>();
    EXPECT_TRUE(CodecTest::decode(*image, file));
    return image;
}

TEST(tFreeImageLibImage, StreamsThatGiveNoPictureLeaveItEmpty)
{
    tFreeImageLibImage image;
    // A null stream, a buffer that was never opened and 200 bytes of 'x' must all fail, and
    // expectEmpty then checks that none of the attempts left anything behind.
    EXPECT_FALSE(image.mLoadImageFromOpenFile(nullptr));
    tBytes file = pngOf(*pictureOf(4, 4, 24, 1));
    // Unlike the buffers in ScaledLoadsReduceJPEGPagesOnly, this one is never given mOpenForRead,
    // so the load must refuse it.
    tIOBuffer closed(file.data(), file.size());
    EXPECT_FALSE(image.mLoadImageFromOpenFile(&closed));
    EXPECT_FALSE(CodecTest::decode(image, tBytes(200, 'x')));
    CodecTest::expectEmpty(image);
}

TEST(tFreeImageLibImage, LoadsBottomUpInBlueGreenRedOrder)
{
    // One red pixel above one blue one.
    tImage picture;
    CodecTest::fill(picture, 1, 2, 24, 1);
    // Pixels are stored blue, green, red, so {0, 0, 255} is red and {255, 0, 0} is blue.
    const unsigned char red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    std::memcpy(picture.mGetFullImage(), red, 3);
    std::memcpy(picture.mGetFullImage() + picture.mGetRowWidthInBytes(), blue, 3);
    auto image = loaded(pngOf(picture));
    EXPECT_EQ(image->mGetBitDepth(), 24u);
    EXPECT_FALSE(image->mGetTopDown());
    // The pixels belong to FreeImage's bitmap, so the image must not delete them itself.
    EXPECT_FALSE(image->mDeleteFullImageDataOnExit());
    // The first row in memory is the bottom of the picture.
    EXPECT_EQ(std::memcmp(image->mGetFullImage(), blue, 3), 0);
    // Turning the page top-down reverses the rows in memory, so the red row now comes first, and
    // the colours still match the source.
    ASSERT_TRUE(image->mConvertImageToTopDown());
    EXPECT_EQ(std::memcmp(image->mGetFullImage(), red, 3), 0);
    EXPECT_EQ(CodecTest::colorsOf(*image), CodecTest::colorsOf(picture));
}

TEST(tFreeImageLibImage, PalettisedFilesKeepTheirColours)
{
    // An 8-bit palettised page. The tImage copy converts its colours through the palette, while
    // mConvertImageTo32Bits goes through FreeImage. Both must agree with each other and with the
    // source.
    auto picture = pictureOf(9, 5, 8, 3);
    auto image = loaded(pngOf(*picture));
    EXPECT_EQ(image->mGetBitDepth(), 8u);
    ASSERT_NE(image->mGetColorData(), nullptr);
    // A copy sees the same colours as FreeImage's own conversion.
    tImage copy;
    copy.mSetImage(image.get(), true);
    std::vector<uint32_t> viaCopy = CodecTest::colorsOf(copy);
    ASSERT_TRUE(image->mConvertImageTo32Bits());
    EXPECT_EQ(image->mGetBitDepth(), 32u);
    // A 32-bit page has no palette, so the colour table pointer is cleared.
    EXPECT_EQ(image->mGetColorData(), nullptr);
    std::vector<uint32_t> viaFreeImage = CodecTest::colorsOf(*image);
    EXPECT_EQ(viaCopy, viaFreeImage);
    EXPECT_EQ(viaFreeImage, CodecTest::colorsOf(*picture));
}

TEST(tFreeImageLibImage, JPEGPagesDecodeAsTheJPEGCodecDecodesThem)
{
    tJPEGImage writer;
    CodecTest::fill(writer, 45, 31, 24, 7, true);
    const tBytes file = CodecTest::encode(writer);
    // JPEG is lossy, so the adapter is compared with tJPEGImage's decode of the same bytes rather
    // than with the filled picture.
    tJPEGImage codec;
    ASSERT_TRUE(CodecTest::decode(codec, file));
    auto image = loaded(file);
    EXPECT_EQ(image->mGetBitDepth(), 24u);
    EXPECT_FALSE(image->mGetTopDown());
    EXPECT_EQ(CodecTest::colorsOf(*image), CodecTest::colorsOf(codec));
    // FreeImage works on the rows as on its own.
    ASSERT_TRUE(image->mConvertImageToTopDown());
    // The stretch still succeeds after the turn to top-down, so the bitmap is still FreeImage's.
    ASSERT_TRUE(image->mStretchImage(20, 10, 0));
    EXPECT_EQ(image->mGetWidth(), 20u);

    tBytes grey(24);
    // A ramp of 0, 10, ..., 230, all within a byte. Although the file is greyscale, the page still
    // loads at 24 bits.
    for (int i = 0; i < 24; ++i)
        grey[size_t(i)] = static_cast<unsigned char>(i * 10);
    auto greyPage = loaded(JPEGTest::fileOf(JCS_GRAYSCALE, 1, grey, 24, 3));
    EXPECT_EQ(greyPage->mGetBitDepth(), 24u);
}

TEST(tFreeImageLibImage, ScaledLoadsReduceJPEGPagesOnly)
{
    tJPEGImage writer;
    CodecTest::fill(writer, 600, 900, 24, 5, true);
    const tBytes jpeg = CodecTest::encode(writer);
    const tBytes png = pngOf(*pictureOf(600, 900, 24, 5));
    struct Case
    {
        const tBytes* file;
        unsigned long width, height;
    };
    // 3/8 of the JPEG page is the smallest eighth still 256 high.
    for (const Case& c : {Case{&jpeg, 225, 338}, Case{&png, 600, 900}})
    {
        // tIOBuffer takes a non-const pointer. The bytes are only read here.
        tIOBuffer in(const_cast<unsigned char*>(c.file->data()), c.file->size());
        ASSERT_TRUE(in.mOpenForRead());
        tFreeImageLibImage image;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(image.mLoadScaledImageFromOpenFile(&in, 256, width, height));
        EXPECT_EQ(image.mGetWidth(), c.width);
        EXPECT_EQ(image.mGetHeight(), c.height);
        EXPECT_FALSE(image.mGetTopDown());
        // Whatever the reduction, the outputs report the full stated size.
        EXPECT_EQ(width, 600u);
        EXPECT_EQ(height, 900u);
    }
    tIOBuffer nothing(nullptr, 0);
    nothing.mOpenForRead();
    tFreeImageLibImage image;
    uint32_t width = 7, height = 7;
    // The load of an empty stream fails, and both outputs, preset to 7, are reset to 0.
    EXPECT_FALSE(image.mLoadScaledImageFromOpenFile(&nothing, 256, width, height));
    EXPECT_EQ(width + height, 0u);
}

TEST(tFreeImageLibImage, PagesTurnedTopDownSaveTheRightWayUp)
{
    auto picture = pictureOf(6, 5, 24, 8);
    auto image = loaded(pngOf(*picture));
    ASSERT_TRUE(image->mConvertImageToTopDown());
    // The save format is taken from the extension of the name, so CodecTest::encode writes a PNG
    // through FreeImage from a page that is top-down in memory.
    image->mSetFIFormatFromFilename("page.png");
    auto again = loaded(CodecTest::encode(*image));
    EXPECT_EQ(CodecTest::colorsOf(*again), CodecTest::colorsOf(*picture));
    // The image itself stays as it was.
    EXPECT_TRUE(image->mGetTopDown());
    EXPECT_EQ(CodecTest::colorsOf(*image), CodecTest::colorsOf(*picture));
}

TEST(tFreeImageLibImage, StretchingNeedsTheBitmap)
{
    auto image = loaded(pngOf(*pictureOf(40, 30, 24, 4)));
    unsigned char* pixels = image->mGetFullImage();
    ASSERT_TRUE(image->mStretchImage(40, 30, 0));
    // Stretching to the size the page already has leaves the same pixel buffer in place.
    EXPECT_EQ(image->mGetFullImage(), pixels);
    ASSERT_TRUE(image->mStretchImage(20, 15, 0));
    EXPECT_EQ(image->mGetWidth(), 20u);
    EXPECT_EQ(image->mGetHeight(), 15u);
    // 20 pixels of 3 bytes make 60, which is already a multiple of 4, so no padding is added.
    EXPECT_EQ(image->mGetRowWidthInBytes(), 60u);
    EXPECT_FALSE(image->mStretchImage(0, 15, 0));

    tFreeImageLibImage empty;
    CodecTest::fill(empty, 4, 4, 24, 1);
    // This page was filled through tImage and has no FreeImage bitmap, so the stretch is refused.
    EXPECT_FALSE(empty.mStretchImage(2, 2, 0));
}

TEST(tFreeImageLibImage, TheRescaleFilterTakesOnlyFreeImageFilters)
{
    // The setter returns the filter in force after the call. Values 0 to 5 are taken, and 6 and -1
    // leave 5 in place. The filter is static and shared by every instance, so the test sets it
    // back at the end.
    const int before = tFreeImageLibImage::mSetRescaleFilter(0);
    EXPECT_EQ(tFreeImageLibImage::mSetRescaleFilter(5), 5);
    EXPECT_EQ(tFreeImageLibImage::mSetRescaleFilter(6), 5);
    EXPECT_EQ(tFreeImageLibImage::mSetRescaleFilter(-1), 5);
    EXPECT_EQ(tFreeImageLibImage::mSetRescaleFilter(2), 2);
    tFreeImageLibImage::mSetRescaleFilter(before);
}

// Turns and flips through FreeImage and, once the pixels are no longer
// FreeImage's, through tImage give the same pictures.
TEST(tFreeImageLibImage, FallbacksTurnAndFlipTheSameWay)
{
    const tBytes file = pngOf(*pictureOf(7, 4, 24, 5));
    using tStep = bool (*)(tImage&);
    const std::pair<const char*, tStep> steps[] = {
        {"clockwise", [](tImage& i) { return i.mRotateImage90DegreesCW(0); }},
        {"anticlockwise", [](tImage& i) { return i.mRotateImage90DegreesCCW(0); }},
        {"top-down", [](tImage& i) { return i.mConvertImageToTopDown(); }},
        {"bottom-up", [](tImage& i) { return i.mConvertImageToBottomUp(); }},
        {"32 bits", [](tImage& i) { return i.mConvertImageTo32Bits(); }},
    };
    for (bool startTopDown : {false, true})
        for (const auto& [name, step] : steps)
        {
            SCOPED_TRACE(::testing::Message() << name << (startTopDown ? " from top-down" : ""));
            // wrapped keeps FreeImage's bitmap, while fallback gets its pixels swapped below so
            // that the same step runs through tImage.
            auto wrapped = loaded(file);
            auto fallback = loaded(file);
            if (startTopDown)
            {
                ASSERT_TRUE(wrapped->mConvertImageToTopDown());
                ASSERT_TRUE(fallback->mConvertImageToTopDown());
            }
            // A round trip through 16 bits would lose colour: the fallback's
            // pixels are replaced by a copy of themselves instead.
            tImage copy;
            // The copy duplicates the pixels. Ownership then passes to fallback: copy must not
            // free the buffer and fallback must, otherwise it would be freed twice or never.
            copy.mSetImage(fallback.get(), true);
            fallback->mSetFullImage(copy.mGetFullImage());
            copy.mSetDeleteFullImageDataOnExit(false);
            fallback->mSetDeleteFullImageDataOnExit(true);
            ASSERT_TRUE(step(*wrapped));
            ASSERT_TRUE(step(*fallback));
            EXPECT_EQ(wrapped->mGetTopDown(), fallback->mGetTopDown());
            EXPECT_EQ(wrapped->mGetWidth(), fallback->mGetWidth());
            EXPECT_EQ(CodecTest::colorsOf(*wrapped), CodecTest::colorsOf(*fallback));
        }
}

TEST(tFreeImageLibImage, TwoPagesJoinSideBySide)
{
    tImage left, right;
    // Left is 800 x 1200 at 24 bits and right is 700 x 1000 at 32. The join is 800 + 700 = 1500
    // wide and as tall as the taller page, at 32 bits. Both inputs are converted to 32 bits in
    // place.
    CodecTest::fill(left, 800, 1200, 24, 1);
    CodecTest::fill(right, 700, 1000, 32, 2);
    left.mSetTopDown(true);
    right.mSetTopDown(true);
    std::unique_ptr<tImage> joined(tFreeImageLibImage::mAppendImages(&left, &right));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->mGetWidth(), 1500u);
    EXPECT_EQ(joined->mGetHeight(), 1200u);
    EXPECT_EQ(joined->mGetBitDepth(), 32u);
    EXPECT_TRUE(joined->mGetTopDown());
    EXPECT_TRUE(joined->mDeleteFullImageDataOnExit());
    EXPECT_EQ(left.mGetBitDepth(), 32u);
    EXPECT_EQ(right.mGetBitDepth(), 32u);
    // Pixels copied whole, the second page 100 rows down.
    const unsigned char* pixels = joined->mGetFullImage();
    const size_t rowWidth = joined->mGetRowWidthInBytes();
    // At 4 bytes a pixel, left rows are 3200 bytes and right rows 2800. Right is centred, (1200 -
    // 1000) / 2 = 100 rows down, and starts 3200 bytes into each joined row.
    for (uint32_t y : {0u, 599u, 1199u})
        EXPECT_EQ(std::memcmp(pixels + y * rowWidth, left.mGetFullImage() + y * 3200, 3200), 0);
    for (uint32_t y : {0u, 500u, 999u})
        EXPECT_EQ(std::memcmp(pixels + (100 + y) * rowWidth + 3200,
                              right.mGetFullImage() + y * 2800, 2800),
                  0);

    // With no right page the join is a copy of left, and with no left page it is null.
    std::unique_ptr<tImage> alone(tFreeImageLibImage::mAppendImages(&left, nullptr));
    ASSERT_TRUE(alone);
    EXPECT_EQ(CodecTest::colorsOf(*alone), CodecTest::colorsOf(left));
    EXPECT_EQ(tFreeImageLibImage::mAppendImages(nullptr, &right), nullptr);
}

TEST(tFreeImageLibImage, PalettisedPagesJoinInColour)
{
    tImage left, right;
    CodecTest::fill(left, 5, 4, 8, 1);
    CodecTest::fill(right, 3, 2, 8, 2);
    const std::vector<uint32_t> before = CodecTest::colorsOf(left);
    std::unique_ptr<tImage> joined(tFreeImageLibImage::mAppendImages(&left, &right));
    ASSERT_TRUE(joined);
    // Palettised pages join at 24 bits. The joined row is 5 + 3 = 8 pixels, so left's pixel (x, y)
    // sits at y * 8 + x.
    EXPECT_EQ(joined->mGetBitDepth(), 24u);
    const std::vector<uint32_t> colors = CodecTest::colorsOf(*joined);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(colors[y * 8 + x], before[y * 5 + x]);
}

// Each page lands upright and centred whatever the row order of either, at
// every depth a join keeps; alpha is not compared.
TEST(tFreeImageLibImage, PagesJoinUprightInEitherRowOrder)
{
    for (uint32_t depth : {15u, 16u, 24u, 32u})
        for (int orders = 0; orders < 4; ++orders)
        {
            SCOPED_TRACE(testing::Message() << depth << " bits, row orders " << orders);
            tImage left, right;
            CodecTest::fill(left, 5, 3, depth, 1);
            CodecTest::fill(right, 2, 6, depth, 2);
            left.mSetTopDown((orders & 1) != 0);
            right.mSetTopDown((orders & 2) != 0);
            const std::vector<uint32_t> leftColors = CodecTest::colorsOf(left);
            const std::vector<uint32_t> rightColors = CodecTest::colorsOf(right);
            std::unique_ptr<tImage> joined(tFreeImageLibImage::mAppendImages(&left, &right));
            ASSERT_TRUE(joined);
            EXPECT_EQ(joined->mGetWidth(), 7u);
            EXPECT_EQ(joined->mGetHeight(), 6u);
            EXPECT_EQ(joined->mGetBitDepthOfRealDataOnly(), depth);
            // The joined page takes its row order from the left page.
            EXPECT_EQ(joined->mGetTopDown(), left.mGetTopDown());
            EXPECT_TRUE(joined->mDeleteFullImageDataOnExit());
            const std::vector<uint32_t> colors = CodecTest::colorsOf(*joined);
            // ORing in full alpha on both sides leaves the alpha byte out of the comparison.
            constexpr uint32_t kOpaque = 0xFF000000u;
            for (uint32_t y = 0; y < 3; ++y)
                for (uint32_t x = 0; x < 5; ++x)
                    EXPECT_EQ(colors[(1 + y) * 7 + x] | kOpaque, leftColors[y * 5 + x] | kOpaque);
            for (uint32_t y = 0; y < 6; ++y)
                for (uint32_t x = 0; x < 2; ++x)
                    EXPECT_EQ(colors[y * 7 + 5 + x] | kOpaque, rightColors[y * 2 + x] | kOpaque);
        }
}

TEST(tFreeImageLibImage, SavesInTheChosenFormat)
{
    auto picture = pictureOf(13, 7, 24, 6);
    auto image = loaded(pngOf(*picture));
    // The return value is FreeImage's format code for the extension. An unknown extension gives
    // -1.
    EXPECT_EQ(image->mSetFIFormatFromFilename("cover.bmp"), int(FIF_BMP));
    unsigned long written = 0;
    const tBytes bmp = CodecTest::encode(*image, &written);
    // The count reported by the save must match the bytes actually produced.
    EXPECT_EQ(written, bmp.size());
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    auto again = loaded(bmp);
    EXPECT_EQ(CodecTest::colorsOf(*again), CodecTest::colorsOf(*picture));

    // A format FreeImage cannot write writes nothing.
    EXPECT_EQ(image->mSetFIFormatFromFilename("cover.pcx"), int(FIF_PCX));
    EXPECT_EQ(CodecTest::encode(*image, &written).size(), 0u);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(image->mSetFIFormatFromFilename("cover.unknown"), -1);
    EXPECT_TRUE(tFreeImageLibImage::mFileIsSupportedByFreeImage("page.JPG"));
    EXPECT_FALSE(tFreeImageLibImage::mFileIsSupportedByFreeImage("notes.txt"));
    // The answers are kept by extension: asked again, in another case, after
    // other names, each is still the library's own.
    const char* names[] = {"a.png",     "B.PnG",  "dir.jpg/readme", "jpg",  "c.tiff",
                           "noextension", "d.",   "e.txt",          "f.JpEg", "g.gif"};
    // Two rounds run over names with mixed case, no extension, a dot in a folder name and a bare
    // extension. Each answer must match FreeImage_GetFIFFromFilename, including answers the second
    // round takes from what is kept.
    for (int round = 0; round < 2; ++round)
        for (const char* name : names)
            EXPECT_EQ(tFreeImageLibImage::mFileIsSupportedByFreeImage(name),
                      FreeImage_GetFIFFromFilename(name) != FIF_UNKNOWN)
                << name << " round " << round;
}

// The PngSuite through FreeImage: every file to the samples libpng's
// simplified interface reads, after FreeImage's conversion to 32 bits.
TEST(tFreeImageLibImage, ReadsThePngSuite)
{
    // The call returns the number of files visited, or a negative value when the fixtures are
    // absent, which skips the test.
    const int files = PNGTest::forEachPngSuiteFile(
        [](const std::string& name, const tBytes& file)
        {
            SCOPED_TRACE(name);
            auto image = loaded(file);
            ASSERT_TRUE(image->mConvertImageTo32Bits());
            // The adapter leaves the alpha flag to its callers, so it is set here to let alpha
            // take part in the comparison.
            image->m32BitImageContainsAlphaMask(true);
            std::vector<uint32_t> expected;
            ASSERT_TRUE(PNGTest::referenceColors(file, expected, false));
            PNGTest::expectColors(CodecTest::colorsOf(*image), expected, file);
        });
    if (files < 0)
        GTEST_SKIP() << "no PngSuite fixtures";
    EXPECT_GE(files, 50);
}

} // namespace
