/*
 * Tests of the PNG codec. Small files are built in memory by PNGTest::bytesOf and read through
 * CodecTest::decode, and pictures filled by CodecTest::fill are written with CodecTest::encode and
 * read back. The tests cover the depth chosen for each colour type, the background chunk, gamma
 * correction, the level-9 write and interlacing, rejection of a bad signature or checksum, writes
 * into a block that is too small, the file sniffers, and the PngSuite compared with libpng's
 * simplified reader. pixelAt reads single pixels straight from the decoded buffer.
 */
#include "CodecTestSupport.h"
#include "Image/Codecs/tPNGImage.h"
#include "PNGTestFiles.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

using CodecTest::tBytes;
using PNGTest::tPNGFile;

// Copies depth / 8 bytes into the low end of a zeroed word, so the number depends on the host's
// byte order. The expected values below take the first stored byte as the lowest. A depth below 8
// copies nothing and gives 0, so this is only used on 8-, 24- and 32-bit pictures.
uint32_t pixelAt(tImage& image, uint32_t x, uint32_t y)
{
    // Row 0 is the top row here, as every case checks with mGetTopDown.
    const unsigned char* p =
        image.mGetFullImage() + y * image.mGetRowWidthInBytes() + x * (image.mGetBitDepth() / 8);
    uint32_t v = 0;
    std::memcpy(&v, p, image.mGetBitDepth() / 8);
    return v;
}

TEST(tPNGImage, LoadedDepthsByColourType)
{
    struct tCase
    {
        const char* fName;
        tPNGFile fFile;
        uint32_t fDepth;
        uint32_t fFirstPixel;
    };
    tPNGFile palette;
    palette.fColorType = PNG_COLOR_TYPE_PALETTE;
    palette.fPalette = {{10, 20, 30}, {40, 50, 60}};
    // Four pixels per row, each a palette index. The first pixel takes entry 1, {40, 50, 60},
    // which is 0x28323C.
    palette.fRows.assign(3, tBytes{1, 0, 1, 0});
    tPNGFile paletteAlpha = palette;
    // Entry 0 is opaque and entry 1 is fully transparent. So the first pixel reads 0x0028323C with
    // alpha 0, and pixel 1 (index 0) reads 0xFF0A141E.
    paletteAlpha.fPaletteAlpha = {255, 0};
    tPNGFile sixteen;
    sixteen.fBitDepth = 16;
    // Four pixels of six bytes per row. Byte 0 is the high byte of red and byte 4 the high byte of
    // blue, so keeping the high bytes gives 0xAB0012.
    sixteen.fRows.assign(3, tBytes(24, 0));
    sixteen.fRows[0][0] = 0xAB; // red of the first pixel, high byte
    sixteen.fRows[0][4] = 0x12; // blue
    tPNGFile grey;
    grey.fColorType = PNG_COLOR_TYPE_GRAY;
    grey.fRows.assign(3, tBytes{7, 8, 9, 10});
    tPNGFile greyAlpha = grey;
    // Grey 7 marks the first pixel transparent, so the picture becomes 32-bit and that pixel reads
    // 0x00070707.
    greyAlpha.fTransparentColor = true;
    greyAlpha.fTransparent.gray = 7;
    tPNGFile greyTwoBits = grey;
    greyTwoBits.fBitDepth = 2;
    // 0xE4 is 11 10 01 00 in binary, four 2-bit pixels. The first pixel, 3, is scaled to 8 bits as
    // 3 × 85 = 255.
    greyTwoBits.fRows.assign(3, tBytes{0xE4}); // 3, 2, 1, 0
    const tCase cases[] = {
        {"palette", palette, 24, 0x28323C},
        {"palette with transparency", paletteAlpha, 32, 0x0028323C},
        {"16-bit colour", sixteen, 24, 0xAB0012},
        {"grey", grey, 8, 7},
        {"grey with transparency", greyAlpha, 32, 0x00070707},
        {"2-bit grey", greyTwoBits, 8, 255},
    };
    for (const tCase& c : cases)
    {
        tPNGImage image;
        ASSERT_TRUE(CodecTest::decode(image, PNGTest::bytesOf(c.fFile))) << c.fName;
        EXPECT_EQ(image.mGetBitDepth(), c.fDepth) << c.fName;
        EXPECT_EQ(image.mGetBitDepthOfRealDataOnly(), c.fDepth) << c.fName;
        // Even palette files come out with no colour table; their entries are expanded into the
        // pixels.
        EXPECT_EQ(image.mGetColorData(), nullptr) << c.fName;
        EXPECT_EQ(image.m32BitImageContainsAlphaMask(), c.fDepth == 32) << c.fName;
        EXPECT_TRUE(image.mGetTopDown());
        EXPECT_EQ(pixelAt(image, 0, 0), c.fFirstPixel) << c.fName;
    }
    // The opaque palette entry beside the transparent one.
    tPNGImage image;
    ASSERT_TRUE(CodecTest::decode(image, PNGTest::bytesOf(paletteAlpha)));
    EXPECT_EQ(pixelAt(image, 1, 0), 0xFF0A141Eu);
}

TEST(tPNGImage, BackgroundChunkGivesTheKeyValueOnly)
{
    tPNGFile file;
    file.fRows.assign(3, tBytes(12, 0));
    file.fBackground = true;
    file.fBackgroundColor.red = 0x11;
    file.fBackgroundColor.green = 0x22;
    file.fBackgroundColor.blue = 0x33;
    tPNGImage image;
    ASSERT_TRUE(CodecTest::decode(image, PNGTest::bytesOf(file)));
    // The bKGD colour becomes the key value, but the picture is not marked as having a transparent
    // colour.
    EXPECT_EQ(image.mGetTransparentColor(), 0x112233u);
    EXPECT_FALSE(image.mHasTransparentColor());

    // Written back from a key colour, and 16-bit samples come as 8 bits.
    image.mSetTransparentColor(0xA0B0C0);
    tPNGImage again;
    ASSERT_TRUE(CodecTest::decode(again, CodecTest::encode(image)));
    EXPECT_EQ(again.mGetTransparentColor(), 0xA0B0C0u);
    file.fBitDepth = 16;
    file.fRows.assign(3, tBytes(24, 0));
    // 16-bit samples are cut to their high byte, so red 0xFF00 becomes 0xFF. Only the top byte of
    // the key is checked.
    file.fBackgroundColor.red = 0xFF00;
    ASSERT_TRUE(CodecTest::decode(again, PNGTest::bytesOf(file)));
    EXPECT_EQ(again.mGetTransparentColor() >> 16, 0xFFu);
}

TEST(tPNGImage, GammaChunksAreCorrectedForTheDisplay)
{
    tPNGFile file;
    file.fColorType = PNG_COLOR_TYPE_GRAY;
    file.fRows.assign(3, tBytes{0, 64, 128, 255});
    file.fGamma = 1.0;
    tPNGImage image;
    ASSERT_TRUE(CodecTest::decode(image, PNGTest::bytesOf(file)));
    EXPECT_EQ(pixelAt(image, 0, 0), 0u);
    // With file gamma 1.0 and display gamma 2.2, v becomes 255 × (v / 255)^(1 / 2.2). Sample 64
    // gives about 136, while 0 and 255 stay where they are.
    EXPECT_NEAR(pixelAt(image, 1, 0), 255 * std::pow(64 / 255.0, 1 / 2.2), 1);
    EXPECT_EQ(pixelAt(image, 3, 0), 255u);
    // A file made for a display of gamma 2.2 is left as it is.
    file.fGamma = 1 / 2.2;
    ASSERT_TRUE(CodecTest::decode(image, PNGTest::bytesOf(file)));
    EXPECT_NEAR(pixelAt(image, 1, 0), 64, 1);
}

TEST(tPNGImage, TheShortWriteUsesLevelNineAndInterlacingRoundTrips)
{
    tPNGImage image;
    CodecTest::fill(image, 40, 30, 24, 11, true);
    const tBytes nine = CodecTest::encode(image);
    // No block is given; the callback supplies the storage as the writer fills it.
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    const unsigned long written = image.mAppendImageToOpenFile(&out, 9);
    out.mClose();
    unsigned long length = 0;
    // The returned block is taken as a new[] array and freed with delete[].
    std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    // The explicit level-9 write must match CodecTest::encode byte for byte.
    EXPECT_EQ(written, nine.size());
    EXPECT_EQ(tBytes(block.get(), block.get() + length), nine);

    image.mSetInterlace(true);
    const tBytes interlaced = CodecTest::encode(image);
    EXPECT_NE(interlaced, nine);
    tPNGImage loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, interlaced));
    EXPECT_EQ(CodecTest::colorsOf(loaded), CodecTest::colorsOf(image));
    // Interlacing changes the bytes but not the colours, and a loaded picture does not report it.
    EXPECT_FALSE(loaded.mGetInterlace());
}

TEST(tPNGImage, OnlyTheSignatureStartsAPicture)
{
    tPNGFile file;
    file.fRows.assign(3, tBytes(12, 0));
    tBytes bytes = PNGTest::bytesOf(file);
    // Byte 1 is part of the eight-byte signature.
    bytes[1] = 'Q';
    tPNGImage image;
    EXPECT_FALSE(CodecTest::decode(image, bytes));
    // A damaged chunk checksum is a failed load.
    bytes = PNGTest::bytesOf(file);
    // After the 8-byte signature come the IHDR length, type and 13 data bytes. Byte 29 is
    // therefore the first byte of the IHDR checksum.
    bytes[29] ^= 0xFF;
    EXPECT_FALSE(CodecTest::decode(image, bytes));
    CodecTest::expectEmpty(image);
}

TEST(tPNGImage, ShortWritesFailAndLeaveThePixels)
{
    tPNGImage image;
    // 100 × 100 pixels at 32 bits is 400 bytes per row, 40000 bytes, far more than the 3000-byte
    // block with no refill.
    CodecTest::fill(image, 100, 100, 32, 12);
    const tBytes pixels(image.mGetFullImage(), image.mGetFullImage() + 100 * 400);
    std::vector<unsigned char> block(3000);
    tIOBuffer out(block.data(), block.size());
    ASSERT_TRUE(out.mOpenForWrite());
    // A failed write returns 0 and must not alter the pixel buffer.
    EXPECT_EQ(image.mAppendImageToOpenFile(&out), 0u);
    EXPECT_EQ(tBytes(image.mGetFullImage(), image.mGetFullImage() + 100 * 400), pixels);
}

TEST(tPNGImage, FileSniffers)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tPNGImage image;
    CodecTest::fill(image, 3, 3, 24, 1);
    const tBytes file = CodecTest::encode(image);
    const std::string good = (folder / "good.png").string();
    const std::string cut = (folder / "cut.png").string();
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    // The cut file holds only the signature and part of IHDR. The sniffer accepts it; the validity
    // check does not.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 20);
    tString goodPath(good.c_str()), cutPath(cut.c_str()), missing("/no/such/file.png");
    EXPECT_TRUE(gIsPngFile(goodPath));
    EXPECT_TRUE(gIsValidPng(goodPath));
    EXPECT_TRUE(gIsPngFile(cutPath));
    EXPECT_FALSE(gIsValidPng(cutPath));
    EXPECT_FALSE(gIsPngFile(missing));
    std::filesystem::remove_all(folder);
}

// The PngSuite: every colour type and depth, interlaced, with transparency and
// background chunks, each read to the colours libpng's own simplified
// interface gives.
TEST(tPNGImage, ReadsThePngSuite)
{
    const int files = PNGTest::forEachPngSuiteFile(
        [](const std::string& name, const tBytes& file)
        {
            SCOPED_TRACE(name);
            tPNGImage image;
            ASSERT_TRUE(CodecTest::decode(image, file));
            std::vector<uint32_t> expected;
            ASSERT_TRUE(PNGTest::referenceColors(file, expected));
            PNGTest::expectColors(CodecTest::colorsOf(image), expected, file);
        });
    // A negative count means the fixtures are absent, so the test is skipped rather than failed.
    if (files < 0)
        GTEST_SKIP() << "no PngSuite fixtures";
    EXPECT_GE(files, 50);
}

} // namespace
