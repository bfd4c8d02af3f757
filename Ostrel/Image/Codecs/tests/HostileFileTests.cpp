#include "CodecTestSupport.h"
#include "HostileImageFiles.h"
#include "JPEGTestFiles.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/ImageBuffers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace
{

using CodecTest::tBytes;

// Files that state far more than they hold are refused before the codec
// allocates the picture or walks it.
TEST(HostileFiles, CodecsRefuseWhatTheFileCannotHold)
{
    struct tCase
    {
        const char* fName;
        tBytes fFile;
        std::function<std::unique_ptr<tImage>()> fCodec;
    };
    const auto bmp = [] { return std::make_unique<tBMPImage>(); };
    const auto jpeg = [] { return std::make_unique<tJPEGImage>(); };
    const auto png = [] { return std::make_unique<tPNGImage>(); };
    const tCase cases[] = {
        {"run-length BMP of 30000 x 30000", HostileFiles::runLengthBMP(30000, 30000), bmp},
        // Within the pixel limit, but four bytes of runs cannot fill it.
        {"run-length BMP of 16000 x 16000", HostileFiles::runLengthBMP(16000, 16000), bmp},
        {"progressive JPEG of 16384 x 16384, 999 scans",
         HostileFiles::progressiveJPEG(16384, 16384, 999), jpeg},
        {"PNG whose text chunk states 2 GiB", HostileFiles::lyingChunkPNG(), png},
    };
    for (const tCase& c : cases)
    {
        std::unique_ptr<tImage> image = c.fCodec();
        EXPECT_FALSE(CodecTest::decode(*image, c.fFile)) << c.fName;
        CodecTest::expectEmpty(*image);
    }
    // The same run-length file within the limit reads, its unwritten pixels 0.
    tBMPImage small;
    ASSERT_TRUE(CodecTest::decode(small, HostileFiles::runLengthBMP(300, 200)));
    EXPECT_EQ(small.mGetWidth(), 300u);
    EXPECT_EQ(small.mGetFullImage()[1], 5);
    EXPECT_EQ(small.mGetFullImage()[2], 0);
}

// The pixel limit is the decoders' limit, and lowering it lowers theirs.
TEST(HostileFiles, EveryDecoderTakesThePixelLimit)
{
    CodecTest::tPixelLimit limit(100 * 100);
    tImage picture;
    CodecTest::fill(picture, 101, 100, 24, 3, true);
    tJPEGImage jpegWriter(picture.mGetFullImage(), 101, 100, 24);
    jpegWriter.mSetRowWidthInBytes(picture.mGetRowWidthInBytes());
    const tBytes jpeg = CodecTest::encode(jpegWriter);
    tPNGImage pngWriter;
    pngWriter.mSetImage(&picture, false);
    const tBytes png = CodecTest::encode(pngWriter);
    tBMPImage bmpWriter;
    bmpWriter.mSetImage(&picture, false);
    const tBytes bmp = CodecTest::encode(bmpWriter);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(bmp.empty());

    tJPEGImage jpegReader;
    tPNGImage pngReader;
    tBMPImage bmpReader;
    EXPECT_FALSE(CodecTest::decode(jpegReader, jpeg));
    EXPECT_FALSE(CodecTest::decode(pngReader, png));
    EXPECT_FALSE(CodecTest::decode(bmpReader, bmp));
    // A limit is never raised past the default.
    gSetImagePixelLimit(uint64_t(1) << 40);
    EXPECT_EQ(gImagePixelLimit(), kMaxImagePixels);
    EXPECT_TRUE(CodecTest::decode(jpegReader, jpeg));
    EXPECT_TRUE(CodecTest::decode(pngReader, png));
    EXPECT_TRUE(CodecTest::decode(bmpReader, bmp));
}

// A scope lowers the limit for what its own thread decodes, and only while it
// lives; the lowest of nested scopes counts.
TEST(HostileFiles, AScopeLowersTheLimitOnItsThreadOnly)
{
    tImage picture;
    CodecTest::fill(picture, 40, 30, 24, 3, true);
    tJPEGImage writer(picture.mGetFullImage(), 40, 30, 24);
    writer.mSetRowWidthInBytes(picture.mGetRowWidthInBytes());
    const tBytes jpeg = CodecTest::encode(writer);
    ASSERT_FALSE(jpeg.empty());
    tJPEGImage reader;
    {
        const tImagePixelLimitScope scope(40 * 30 - 1);
        EXPECT_EQ(gImagePixelLimit(), 40u * 30 - 1);
        {
            const tImagePixelLimitScope higher(kMaxImagePixels);
            EXPECT_EQ(gImagePixelLimit(), 40u * 30 - 1);
        }
        EXPECT_FALSE(CodecTest::decode(reader, jpeg));
        bool otherThread = false;
        std::thread([&] { otherThread = CodecTest::decode(reader, jpeg); }).join();
        EXPECT_TRUE(otherThread);
    }
    EXPECT_EQ(gImagePixelLimit(), kMaxImagePixels);
    EXPECT_TRUE(CodecTest::decode(reader, jpeg));
}

// A picture at the pixel limit may have 32 scans; one of half the size 64.
TEST(HostileFiles, ProgressiveScansAreBoundedByScansTimesPixels)
{
    CodecTest::tPixelLimit limit(64 * 64);
    struct tCase
    {
        unsigned fWidth, fHeight;
        int fScans;
        bool fReads;
    };
    const tCase cases[] = {
        {64, 64, 10, true},  {64, 64, 32, true},  {64, 64, 33, false},
        {64, 32, 33, true},  {64, 32, 64, true},  {16, 16, 64, true},
    };
    for (const tCase& c : cases)
    {
        const tBytes file = JPEGTest::progressiveFile(c.fWidth, c.fHeight, c.fScans);
        tJPEGImage image;
        EXPECT_EQ(CodecTest::decode(image, file), c.fReads)
            << c.fWidth << " x " << c.fHeight << ", " << c.fScans << " scans";
        if (c.fReads)
        {
            EXPECT_EQ(image.mGetWidth(), c.fWidth);
        }
    }
}

// Conversions, turns and stretches make no picture over the limit.
TEST(HostileFiles, PicturesOverThePixelLimitAreNotMade)
{
    CodecTest::tPixelLimit limit(1000);
    tImage line;
    CodecTest::fill(line, 500, 1, 8, 2);
    // A line one pixel high asked for a copy 256 pixels high.
    EXPECT_FALSE(line.mStretchImage(500 * 256, 256, 0));
    EXPECT_EQ(line.mGetWidth(), 500u);
    EXPECT_TRUE(line.mStretchImage(1000, 1, 0));

    tImage wide;
    CodecTest::fill(wide, 50, 50, 8, 2);
    CodecTest::tPixelLimit lower(2000);
    const unsigned char* before = wide.mGetFullImage();
    EXPECT_FALSE(wide.mConvertImageTo32Bits());
    EXPECT_FALSE(wide.mRotateImage90DegreesCW(0));
    EXPECT_EQ(wide.mGetFullImage(), before);
    EXPECT_EQ(wide.mGetBitDepth(), 8u);
}

} // namespace
