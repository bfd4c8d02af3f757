#include "Image/Codecs/tests/CodecTestSupport.h"
#include "Image/Codecs/tests/HostileImageFiles.h"

#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/tFreeImageLibImage.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

namespace
{

using CodecTest::tBytes;

// A file FreeImage writes from the picture.
tBytes freeImageFile(tImage& picture, FREE_IMAGE_FORMAT format)
{
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(
        picture.mGetFullImage(), int(picture.mGetWidth()), int(picture.mGetHeight()),
        int(picture.mGetRowWidthInBytes()), unsigned(picture.mGetBitDepth()), 0, 0, 0, FALSE);
    FIMEMORY* memory = FreeImage_OpenMemory();
    tBytes file;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (bitmap != nullptr && FreeImage_SaveToMemory(format, bitmap, memory, 0) &&
        FreeImage_AcquireMemory(memory, &data, &size))
        file.assign(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return file;
}

// A 24-bit picture of that size written by the engine's PNG codec.
tBytes pngOf(uint32_t width, uint32_t height, unsigned seed)
{
    tImage picture;
    CodecTest::fill(picture, width, height, 24, seed);
    tPNGImage writer;
    writer.mSetImage(&picture, false);
    return CodecTest::encode(writer);
}

// Pages that state far more than they hold are refused before FreeImage
// allocates them, in formats with and without a header-only load.
TEST(tFreeImageLibImageHostile, PagesStatingHugePicturesAreRefusedBeforeLoading)
{
    const struct
    {
        const char* fName;
        tBytes fFile;
    } cases[] = {
        {"run-length BMP of 30000 x 30000", HostileFiles::runLengthBMP(30000, 30000)},
        {"run-length BMP of 16000 x 16000", HostileFiles::runLengthBMP(16000, 16000)},
        {"progressive JPEG of 16384 x 16384, 999 scans",
         HostileFiles::progressiveJPEG(16384, 16384, 999)},
        {"PNG whose text chunk states 2 GiB", HostileFiles::lyingChunkPNG()},
        {"GIF with a 60000 x 60000 frame", HostileFiles::largeFrameGIF(60000, 60000)},
        {"GIF with a 60000 x 60000 frame on a small screen",
         [] {
             tBytes file = HostileFiles::largeFrameGIF(60000, 60000);
             file[6] = file[8] = 4;
             file[7] = file[9] = 0;
             return file;
         }()},
        {"TGA of 60000 x 60000", HostileFiles::largeTGA(60000, 60000)},
        {"SGI of 60000 x 60000", HostileFiles::largeSGI(60000, 60000)},
    };
    for (const auto& c : cases)
    {
        tFreeImageLibImage image;
        EXPECT_FALSE(CodecTest::decode(image, c.fFile)) << c.fName;
        CodecTest::expectEmpty(image);
    }
}

// Files of the same formats within the limit read as before.
TEST(tFreeImageLibImageHostile, FormatsReadFromTheirOwnHeadersStillLoad)
{
    tImage picture;
    CodecTest::fill(picture, 7, 5, 8, 2);
    const tBytes gif = freeImageFile(picture, FIF_GIF);
    ASSERT_FALSE(gif.empty());
    tFreeImageLibImage image;
    ASSERT_TRUE(CodecTest::decode(image, gif));
    EXPECT_EQ(image.mGetWidth(), 7u);
    EXPECT_EQ(image.mGetHeight(), 5u);

    // The stated size is what is checked: a limit below it refuses the file.
    CodecTest::tPixelLimit limit(34);
    EXPECT_FALSE(CodecTest::decode(image, gif));
}

// A PNG whose chunks fit the file and the chunk limit loads; a chunk over
// the limit that the file really holds is refused as well.
TEST(tFreeImageLibImageHostile, PNGChunksMustFitTheFileAndTheLimit)
{
    const tBytes png = pngOf(3, 3, 5);
    tFreeImageLibImage image;
    ASSERT_TRUE(CodecTest::decode(image, png));

    // A text chunk of kMaxPngChunkBytes + 1 bytes before the image data.
    tBytes large(png.begin(), png.begin() + 33);
    HostileFiles::putBE(large, kMaxPngChunkBytes + 1, 4);
    const tBytes type{'t', 'E', 'X', 't'};
    large.insert(large.end(), type.begin(), type.end());
    large.resize(large.size() + kMaxPngChunkBytes + 1 + 4, 'a');
    large.insert(large.end(), png.begin() + 33, png.end());
    EXPECT_FALSE(CodecTest::decode(image, large));
    // The engine's reader passes over the text and reads the picture.
    tPNGImage codec;
    EXPECT_TRUE(CodecTest::decode(codec, large));
    EXPECT_EQ(codec.mGetWidth(), 3u);
}

// A page one pixel high asked for a copy 256 pixels high would be a million
// pixels wide: a target over the limit is refused and the page kept.
TEST(tFreeImageLibImageHostile, StretchTargetsOverTheLimitAreRefused)
{
    tFreeImageLibImage image;
    ASSERT_TRUE(CodecTest::decode(image, pngOf(4096, 1, 6)));
    CodecTest::tPixelLimit limit(4096 * 255);
    EXPECT_FALSE(image.mStretchImage(4096 * 256, 256, 0));
    EXPECT_EQ(image.mGetWidth(), 4096u);
    EXPECT_EQ(image.mGetHeight(), 1u);
    EXPECT_TRUE(image.mStretchImage(4096 * 255, 1, 0));
}

// BMP headers of 56 and 124 bytes, which FreeImage refuses, are read by the
// engine's codec: the page has the same pixels as the codec gives.
TEST(tFreeImageLibImageHostile, BMPHeadersFreeImageRefusesAreReadByTheEngine)
{
    for (const uint32_t headerSize : {56u, 108u, 124u})
    {
        tBytes file{'B', 'M'};
        const uint32_t offset = 14 + headerSize;
        const tBytes pixels{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
        CodecTest::putLE(file, offset + pixels.size(), 4);
        CodecTest::putLE(file, 0, 4);
        CodecTest::putLE(file, offset, 4);
        CodecTest::putLE(file, headerSize, 4);
        CodecTest::putLE(file, 2, 4);
        CodecTest::putLE(file, 2, 4);
        CodecTest::putLE(file, 1, 2);
        CodecTest::putLE(file, 24, 2);
        CodecTest::putLE(file, 0, 4);
        CodecTest::putLE(file, pixels.size(), 4);
        file.resize(offset, 0);
        file.insert(file.end(), pixels.begin(), pixels.end());

        tBMPImage codec;
        ASSERT_TRUE(CodecTest::decode(codec, file)) << headerSize;
        tFreeImageLibImage image;
        ASSERT_TRUE(CodecTest::decode(image, file)) << headerSize;
        EXPECT_EQ(image.mGetBitDepth(), 24u);
        EXPECT_FALSE(image.mGetTopDown());
        EXPECT_EQ(CodecTest::colorsOf(image), CodecTest::colorsOf(codec)) << headerSize;
        // FreeImage works on the rows as on its own.
        ASSERT_TRUE(image.mConvertImageTo32Bits());
        EXPECT_EQ(CodecTest::colorsOf(image), CodecTest::colorsOf(codec)) << headerSize;
    }
}

} // namespace
