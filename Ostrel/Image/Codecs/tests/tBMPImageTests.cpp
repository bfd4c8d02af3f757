/*
 * Checks the BMP codec against files built by hand and against its own output. tBMPFile lays out
 * the 14-byte file header and the information header field by field, pads that header with zeros
 * to the stated size, then appends palette or mask bytes and the pixels. Each test decodes the
 * bytes through CodecTest::decode and reads the result through the image's accessors. The cases
 * cover row order, 16-bit masks, palette sizes, a 12-byte core header and run-length data. They
 * also cover refused files, the headers the encoder writes and a write that runs out of room.
 */
#include "CodecTestSupport.h"
#include "Image/Codecs/tBMPImage.h"

#include <gtest/gtest.h>

namespace
{

using CodecTest::putLE;
using CodecTest::tBytes;

// A BMP file with an information header of headerSize bytes (the fields
// after the first 40 zero), the given palette entries or masks, and pixels.
struct tBMPFile
{
    int32_t fWidth = 2;
    int32_t fHeight = 2;
    uint32_t fBitsPerPixel = 24;
    uint32_t fCompression = 0;
    uint32_t fColorsUsed = 0;
    uint32_t fHeaderSize = 40;
    uint32_t fImageSize = 0;
    tBytes fAfterHeader; // palette or masks
    tBytes fPixels;

    tBytes mBytes() const
    {
        tBytes out{'B', 'M'};
        // Pixels start after the 14-byte file header, the information header and the palette or
        // masks; with the defaults that is 14 + 40 + 0 = 54.
        const uint32_t offset = 14 + fHeaderSize + uint32_t(fAfterHeader.size());
        // The file-size field is the pixel offset plus the pixel bytes.
        putLE(out, offset + fPixels.size(), 4);
        putLE(out, 0, 4);
        putLE(out, offset, 4);
        putLE(out, fHeaderSize, 4);
        putLE(out, uint32_t(fWidth), 4);
        putLE(out, uint32_t(fHeight), 4);
        putLE(out, 1, 2);
        putLE(out, fBitsPerPixel, 2);
        putLE(out, fCompression, 4);
        // When fImageSize is 0, the real pixel byte count is written, so only tests that set it
        // can state a size different from the data.
        putLE(out, fImageSize ? fImageSize : fPixels.size(), 4);
        // Eight zero bytes fill the two resolution fields.
        putLE(out, 0, 8);
        putLE(out, fColorsUsed, 4);
        putLE(out, 0, 4);
        // Growing to 14 + fHeaderSize zero-fills every field past the first 40 bytes, for example
        // up to 138 bytes for a 124-byte header.
        out.resize(14 + fHeaderSize, 0);
        out.insert(out.end(), fAfterHeader.begin(), fAfterHeader.end());
        out.insert(out.end(), fPixels.begin(), fPixels.end());
        return out;
    }
};

// Three 32-bit little-endian words, 12 bytes in the order given, the layout that compression 3
// reads after a 40-byte header.
tBytes masks(uint32_t a, uint32_t b, uint32_t c)
{
    tBytes out;
    putLE(out, a, 4);
    putLE(out, b, 4);
    putLE(out, c, 4);
    return out;
}

TEST(tBMPImage, NegativeHeightMeansTopDown)
{
    tBMPFile file;
    file.fHeight = -2;
    // At 24 bits a 2-pixel row is 6 bytes, padded to 8, hence the two zeros closing each row.
    file.fPixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    tBMPImage image;
    ASSERT_TRUE(CodecTest::decode(image, file.mBytes()));
    EXPECT_EQ(image.mGetHeight(), 2u);
    EXPECT_TRUE(image.mGetTopDown());
    // With a row stride of 8, byte 8 is the first byte of the second stored row; the decoder keeps
    // the file's row order and reports it through mGetTopDown instead of flipping rows.
    EXPECT_EQ(image.mGetFullImage()[8], 7);

    // The same bytes with a positive height are bottom-up.
    file.fHeight = 2;
    ASSERT_TRUE(CodecTest::decode(image, file.mBytes()));
    EXPECT_FALSE(image.mGetTopDown());
}

TEST(tBMPImage, SixteenBitFilesByTheirMasks)
{
    struct tCase
    {
        const char* fName;
        uint32_t fCompression;
        tBytes fMasks;
        uint32_t fHeaderSize;
        uint32_t fRealDepth;
    };
    // The case with compression 0 has no masks and counts as 15-bit. Only the two 5-6-5 layouts,
    // in either colour order, report 16 real bits; any other mask set falls back to 15.
    const tCase cases[] = {
        {"no masks", 0, {}, 40, 15},
        {"5-5-5 masks", 3, masks(0x7C00, 0x03E0, 0x001F), 40, 15},
        {"5-6-5 red first", 3, masks(0xF800, 0x07E0, 0x001F), 40, 16},
        {"5-6-5 blue first", 3, masks(0x001F, 0x07E0, 0xF800), 40, 16},
        {"other masks", 3, masks(0x0F00, 0x00F0, 0x000F), 40, 15},
        // Longer headers hold the masks themselves; nothing follows them.
        {"5-6-5 in a version 5 header", 3, {}, 124, 16},
    };
    for (const tCase& c : cases)
    {
        tBMPFile file;
        file.fBitsPerPixel = 16;
        file.fCompression = c.fCompression;
        file.fAfterHeader = c.fMasks;
        file.fHeaderSize = c.fHeaderSize;
        // Four 16-bit little-endian pixels (0x001F, 0x07E0, 0xF800, 0xFFFF), two per 4-byte row,
        // so no padding is needed.
        file.fPixels = {0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF};
        tBytes bytes = file.mBytes();
        // For the 124-byte header the masks are written into the header itself, just after its
        // first 40 bytes (file offset 54), where mBytes left zeros.
        if (c.fHeaderSize == 124)
        {
            const tBytes inside = masks(0xF800, 0x07E0, 0x001F);
            std::copy(inside.begin(), inside.end(), bytes.begin() + 14 + 40);
        }
        tBMPImage image;
        ASSERT_TRUE(CodecTest::decode(image, bytes)) << c.fName;
        EXPECT_EQ(image.mGetBitDepth(), 16u) << c.fName;
        EXPECT_EQ(image.mGetBitDepthOfRealDataOnly(), c.fRealDepth) << c.fName;
        // Byte 2 is the low byte of the second pixel, unchanged from the file, so the 16-bit words
        // are stored as read whatever the masks are.
        EXPECT_EQ(image.mGetFullImage()[2], 0xE0) << c.fName;
    }
}

TEST(tBMPImage, PalettesOfTheColoursUsed)
{
    struct tCase
    {
        uint32_t fBits;
        uint32_t fColorsUsed;
        uint32_t fEntries;
    };
    // A count of 0 means a full 1 << bits palette. A stated 300 for 8 bits is held to 256, and a
    // 24-bit file has no palette.
    const tCase cases[] = {{8, 0, 256}, {8, 3, 3},     {4, 0, 16},
                           {1, 0, 2},   {8, 300, 256}, {24, 0, 0}};
    for (const tCase& c : cases)
    {
        tBMPFile file;
        file.fBitsPerPixel = c.fBits;
        file.fColorsUsed = c.fColorsUsed;
        // The number of entries actually written. For {8, 300} that is 300 entries, 1200 bytes, of
        // which only 256 may be kept, yet the pixels must still be found at the stated offset.
        const uint32_t stated = c.fColorsUsed ? c.fColorsUsed : c.fBits <= 8 ? 1u << c.fBits : 0;
        for (uint32_t i = 0; i < stated; ++i)
            putLE(file.fAfterHeader, 0x00010203u * (i + 1), 4);
        // Row bytes are (2 * bits + 31) / 32 * 4 for a width of 2: 4 bytes at 1, 4 or 8 bits and 8
        // bytes at 24 bits, times two rows.
        file.fPixels.assign(size_t((2 * c.fBits + 31) / 32 * 4) * 2, 1);
        tBMPImage image;
        ASSERT_TRUE(CodecTest::decode(image, file.mBytes())) << c.fBits << " " << c.fColorsUsed;
        EXPECT_EQ(image.mGetNumColors(), c.fEntries);
        EXPECT_EQ(image.mGetColorData() != nullptr, c.fEntries > 0);
        if (c.fEntries > 1)
        {
            EXPECT_EQ(image.mGetColorData()[4], 0x06);
        }
        // The pixels start where the file says, whatever palette came before.
        EXPECT_EQ(image.mGetFullImage()[0], 1);
    }
}

TEST(tBMPImage, CoreHeaderWithThreeBytePalette)
{
    tBytes file{'B', 'M'};
    // The file-size and reserved fields are left as eight zero bytes.
    putLE(file, 0, 8);
    // The pixel offset is 14 + 12 + 6 = 32, that is, two three-byte palette entries after the
    // 12-byte header.
    putLE(file, 14 + 12 + 6, 4);
    putLE(file, 12, 4);
    // Width 3, then height 1, one plane and 1 bit per pixel, each as a 16-bit field in this
    // shorter header.
    putLE(file, 3, 2);
    putLE(file, 1, 2);
    putLE(file, 1, 2);
    putLE(file, 1, 2);
    file.insert(file.end(), {10, 20, 30, 40, 50, 60});
    // One row: three 1-bit pixels in the top bits of 0xA0, padded to 4 bytes.
    file.insert(file.end(), {0xA0, 0, 0, 0});
    tBMPImage image;
    ASSERT_TRUE(CodecTest::decode(image, file));
    EXPECT_EQ(image.mGetWidth(), 3u);
    ASSERT_EQ(image.mGetNumColors(), 2u);
    // The three-byte entries are widened to four bytes with a zero fourth byte.
    EXPECT_EQ(tBytes(image.mGetColorData(), image.mGetColorData() + 8),
              (tBytes{10, 20, 30, 0, 40, 50, 60, 0}));
    EXPECT_EQ(image.mGetFullImage()[0], 0xA0);
}

TEST(tBMPImage, RunLengthFiles)
{
    struct tCase
    {
        const char* fName;
        uint32_t fBits;
        tBytes fData;
        bool fLoads;
        tBytes fRows; // 2 rows of 4 bytes
    };
    // Worked trace of "runs and end of line": 3,7 gives three 7s; 0,0 ends the line; 2,9 gives two
    // 9s; 0,1 ends the bitmap. In "move right and down", 0,2,2,1 moves two right and one down, so
    // the single 8 lands at row 1, column 2, byte 6. For 4 bits, 5,0x12 alternates nibbles
    // 1,2,1,2,1, giving 0x12 0x12 0x10.
    const tCase cases[] = {
        {"runs and end of line", 8, {3, 7, 0, 0, 2, 9, 0, 1}, true, {7, 7, 7, 0, 9, 9, 0, 0}},
        {"no end of bitmap: the rest is 0", 8, {2, 5}, true, {5, 5, 0, 0, 0, 0, 0, 0}},
        {"literal padded to even bytes",
         8,
         {0, 3, 1, 2, 3, 0, 1, 4, 0, 1},
         true,
         {1, 2, 3, 4, 0, 0, 0, 0}},
        {"move right and down", 8, {0, 2, 2, 1, 1, 8, 0, 1}, true, {0, 0, 0, 0, 0, 0, 8, 0}},
        {"run past the end of the row", 8, {5, 1}, false, {}},
        {"move past the end", 8, {0, 2, 0, 3}, false, {}},
        {"data ends inside an escape", 8, {0}, false, {}},
        {"data ends inside a literal", 8, {0, 4, 1, 2}, false, {}},
        {"4-bit runs alternate nibbles",
         4,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
         true,
         {0x12, 0x12, 0x10, 0, 0x34, 0x50, 0, 0}},
        {"4-bit run past the row", 4, {9, 0x11}, false, {}},
    };
    for (const tCase& c : cases)
    {
        tBMPFile file;
        // Each row is 4 bytes either way: 4 pixels at 8 bits or 8 pixels at 4 bits. This is why
        // fRows is always two rows of 4 bytes.
        file.fWidth = c.fBits == 8 ? 4 : 8;
        file.fBitsPerPixel = c.fBits;
        file.fCompression = c.fBits == 8 ? 1 : 2;
        file.fColorsUsed = 2;
        // Two palette entries of zeros, matching fColorsUsed.
        putLE(file.fAfterHeader, 0, 8);
        file.fPixels = c.fData;
        tBMPImage image;
        EXPECT_EQ(CodecTest::decode(image, file.mBytes()), c.fLoads) << c.fName;
        if (c.fLoads)
            EXPECT_EQ(tBytes(image.mGetFullImage(), image.mGetFullImage() + 8), c.fRows) << c.fName;
        else
            CodecTest::expectEmpty(image);
    }
}

TEST(tBMPImage, UnknownCompressionAndDepthsFail)
{
    // Compression values past the known ones are refused for an otherwise valid 24-bit file.
    for (uint32_t compression : {4u, 5u, 0xFFFFFFFFu})
    {
        tBMPFile file;
        file.fCompression = compression;
        file.fPixels.assign(16, 0);
        tBMPImage image;
        EXPECT_FALSE(CodecTest::decode(image, file.mBytes())) << compression;
    }
    for (uint32_t bits : {0u, 2u, 7u, 48u, 64u})
    {
        tBMPFile file;
        file.fBitsPerPixel = bits;
        file.fPixels.assign(64, 0);
        tBMPImage image;
        EXPECT_FALSE(CodecTest::decode(image, file.mBytes())) << bits;
    }
    // A header that claims to be longer than the file is refused before
    // anything of that size is allocated.
    tBMPFile huge;
    huge.fPixels.assign(16, 0);
    tBytes bytes = huge.mBytes();
    // Bytes 14 to 17 are the header-size field, here 0xFFFFFFD8, far beyond the bytes present.
    bytes[14] = 0xD8;
    bytes[15] = bytes[16] = bytes[17] = 0xFF;
    tBMPImage refused;
    EXPECT_FALSE(CodecTest::decode(refused, bytes));
    // Run-length data needs its size and the matching depth.
    tBMPFile rle;
    rle.fBitsPerPixel = 24;
    // Compression 1 with a 24-bit depth is refused even though the data is a complete
    // end-of-bitmap code.
    rle.fCompression = 1;
    rle.fPixels = {0, 1};
    tBMPImage image;
    EXPECT_FALSE(CodecTest::decode(image, rle.mBytes()));
}

TEST(tBMPImage, WrittenHeaders)
{
    tBMPImage small;
    CodecTest::fill(small, 3, 2, 24, 5);
    const tBytes file = CodecTest::encode(small);
    // 3 pixels at 24 bits make 9 bytes, padded to 12; two rows give 24 bytes, plus the 54-byte
    // header, for 78.
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2], 78);
    EXPECT_EQ(file[10], 54);

    tBMPImage fiveSixFive;
    CodecTest::fill(fiveSixFive, 3, 2, 16, 5);
    const tBytes bits = CodecTest::encode(fiveSixFive);
    // The 12 mask bytes move the pixel offset to 66. The 6-byte rows are padded to 8, giving 16
    // pixel bytes.
    ASSERT_EQ(bits.size(), 66u + 16u);
    EXPECT_EQ(bits[10], 66);
    // Byte 30 is the low byte of the compression field; 3 means the masks follow the header.
    EXPECT_EQ(bits[30], 3);
    EXPECT_EQ(tBytes(bits.begin() + 54, bits.begin() + 66), masks(0xF800, 0x07E0, 0x001F));
}

TEST(tBMPImage, GreyPicturesWithoutPaletteGetGreyLevels)
{
    tBMPImage grey;
    CodecTest::fill(grey, 5, 3, 8, 9, false, false);
    const std::vector<uint32_t> before = CodecTest::colorsOf(grey);
    const tBytes file = CodecTest::encode(grey);
    // 54 header bytes, 256 four-byte palette entries (1024) and 3 rows of 5 bytes padded to 8.
    EXPECT_EQ(file.size(), 54u + 1024u + 3 * 8);
    tBMPImage loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(loaded.mGetNumColors(), 256u);
    std::vector<uint32_t> after = CodecTest::colorsOf(loaded);
    // The top byte of each loaded colour is set to 0xFF before comparing, so only the three colour
    // bytes must match.
    for (uint32_t& c : after)
        c |= 0xFF000000u;
    EXPECT_EQ(after, before);
}

TEST(tBMPImage, ShortWritesReportWhatWasWritten)
{
    tBMPImage image;
    CodecTest::fill(image, 10, 10, 24, 2);
    // The whole file would be 54 + 10 rows of 32 bytes = 374 bytes, so the 100-byte block fills
    // before the end.
    unsigned char block[100];
    tIOBuffer out(block, sizeof block);
    ASSERT_TRUE(out.mOpenForWrite());
    // The header, two rows and part of the third: all that fitted.
    EXPECT_EQ(image.mAppendImageToOpenFile(&out), 100u);
}

} // namespace
