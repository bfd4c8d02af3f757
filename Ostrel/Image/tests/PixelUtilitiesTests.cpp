/*
 * GoogleTest cases for the raw-buffer pixel routines: depth conversions, row flips and quarter
 * turns, rectangles and clipping, colour adjustments, filters and stretches. Each case builds
 * small tTestImage buffers, calls one routine, and compares the pixels it reads back from memory
 * with values worked out by hand. Pixels are read in host byte order, so a 24-bit pixel stored as
 * blue, green, red reads as 0xRRGGBB. Depth 15 is a 16-bit word with red in bits 10 to 14. The
 * conversion and adjustment routines take the pixels, width, height, row bytes and depth, followed
 * by a palette entry count and a palette.
 */
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Rounds the bits of a row up to a whole number of 32-bit words. Width 3 at depth 24 gives (72 +
// 31) / 32 × 4 = 12 bytes, and width 5 at depth 1 gives 4 bytes. Depth 15 counts as 16 bits.
long rowBytesOf(long width, long depth)
{
    return (width * (depth == 15 ? 16 : depth) + 31) / 32 * 4;
}

// A test image over a byte vector with padded rows. at, get and set only work for whole-byte
// depths: depths 1 and 4 give bytesPerPixel() of 0, so get returns 0 and set writes nothing. Cases
// with packed depths therefore use the vector only as a buffer.
struct tTestImage
{
    long width, height, depth, rowBytes;
    Bytes pixels;
    tTestImage(long w, long h, long d, unsigned char fill = 0)
        : width(w), height(h), depth(d), rowBytes(rowBytesOf(w, d)),
          pixels(size_t(rowBytes * h), fill)
    {
    }
    unsigned char* at(long x, long y) { return pixels.data() + y * rowBytes + x * bytesPerPixel(); }
    long bytesPerPixel() const { return depth == 15 ? 2 : depth / 8; }
    // Copies bytesPerPixel() bytes into the low end of a zeroed value, so a 24-bit pixel leaves
    // the top byte at 0.
    uint32_t get(long x, long y)
    {
        uint32_t v = 0;
        std::memcpy(&v, at(x, y), size_t(bytesPerPixel()));
        return v;
    }
    void set(long x, long y, uint32_t v) { std::memcpy(at(x, y), &v, size_t(bytesPerPixel())); }
};

// A 5-bit field f widens to (f << 3) | (f >> 2), which all these cases fit: 1 gives 8 and 31 gives
// 255. Red sits in bits 10 to 14, so 0x7C00 comes out as red 255, and the output bytes run blue,
// green, red.
TEST(PixelConversions, FifteenBitsWidenBySpreadingTheTopBits)
{
    struct
    {
        uint16_t pixel;
        unsigned char blue, green, red;
    } const cases[] = {
        {0x7FFF, 255, 255, 255}, {0x0421, 8, 8, 8},   {0x0000, 0, 0, 0},
        {0x7C00, 0, 0, 255},     {0x001F, 255, 0, 0}, {0x8000, 0, 0, 0}, // the spare bit is ignored
    };
    for (const auto& c : cases)
    {
        tTestImage src(1, 1, 15);
        src.set(0, 0, c.pixel);
        tTestImage dst(1, 1, 24);
        // The arguments are the source, width, height, source row bytes and source depth, then the
        // palette entry count and palette (none for direct depths), then the destination and its
        // row bytes.
        gConvertImageTo24Bits(src.pixels.data(), 1, 1, src.rowBytes, 15, 0, nullptr,
                              dst.pixels.data(), dst.rowBytes);
        EXPECT_EQ(dst.pixels[0], c.blue) << std::hex << c.pixel;
        EXPECT_EQ(dst.pixels[1], c.green) << std::hex << c.pixel;
        EXPECT_EQ(dst.pixels[2], c.red) << std::hex << c.pixel;
    }
}

// A 24-bit grey of value v goes to both 15 and 16 bits. The 16-bit fields are plain truncation, v
// >> 3 for red and blue and v >> 2 for green, so 127 gives 15 and 31. The 15-bit field rounds, so
// 4 gives 1 where truncation would give 0.
TEST(PixelConversions, To15BitsRoundsAndTo16BitsTruncates)
{
    struct
    {
        unsigned char value;
        uint32_t field15, red16, green16;
    } const cases[] = {
        {0, 0, 0, 0}, {3, 0, 0, 0},      {4, 1, 0, 1},      {7, 1, 0, 1},
        {8, 1, 1, 2}, {127, 15, 15, 31}, {251, 31, 31, 62}, {255, 31, 31, 63},
    };
    for (const auto& c : cases)
    {
        tTestImage src(1, 1, 24);
        // All three channels get the same byte, so each expected pixel repeats one field value.
        std::memset(src.pixels.data(), c.value, 3);
        tTestImage to15(1, 1, 15), to16(1, 1, 16);
        gConvertImageTo15Bits(src.pixels.data(), 1, 1, src.rowBytes, 24, 0, nullptr,
                              to15.pixels.data(), to15.rowBytes);
        gConvertImageTo16Bits(src.pixels.data(), 1, 1, src.rowBytes, 24, 0, nullptr,
                              to16.pixels.data(), to16.rowBytes);
        const uint32_t f = c.field15;
        EXPECT_EQ(to15.get(0, 0), f | f << 5 | f << 10) << int(c.value);
        // Red and blue are both 5 bits wide in a 16-bit pixel, so red16 serves for the blue field
        // too.
        EXPECT_EQ(to16.get(0, 0), c.red16 << 11 | c.green16 << 5 | c.red16) << int(c.value);
    }
}

// Going from 15 to 16 bits, red moves up one bit and blue stays. Green's 5 bits become 6 by
// appending its top bit, so 16 (10000) becomes 33 (100001) and 15 becomes 30.
TEST(PixelConversions, UpConvert15To16CopiesTheTopGreenBitDown)
{
    struct
    {
        uint32_t green5, green6;
    } const cases[] = {{31, 63}, {16, 33}, {15, 30}, {0, 0}, {1, 2}};
    for (const auto& c : cases)
    {
        // Red is fixed at 31 and blue at 3, so the checks below show that both come through
        // unchanged.
        uint16_t word = uint16_t(c.green5 << 5 | 0x7C00 | 0x0003);
        gUpConvert15To16(reinterpret_cast<unsigned char*>(&word), 1);
        EXPECT_EQ((word >> 5) & 63, c.green6);
        EXPECT_EQ(word >> 11, 31u);
        EXPECT_EQ(word & 31, 3u);
    }
    // Odd counts at an address 2 modulo 4, in place and into another buffer.
    Bytes buffer(2 + 2 * 7);
    for (int i = 0; i < 7; ++i)
        gStorePixel16(buffer.data() + 2 + 2 * i, uint32_t(i) * 0x0421u);
    Bytes copy(buffer.size());
    // The copy into another buffer runs first because the in-place call that follows changes the
    // source.
    gUpConvert15To16(buffer.data() + 2, copy.data() + 2, 7);
    gUpConvert15To16(buffer.data() + 2, 7);
    for (int i = 0; i < 7; ++i)
    {
        // Green i has a clear top bit, so it becomes 2i in six bits, which is i << 6 once shifted
        // into place; red i moves up to bit 11.
        const uint32_t expected = uint32_t(i) | uint32_t(i) << 6 | uint32_t(i) << 11;
        EXPECT_EQ(gLoadPixel16(buffer.data() + 2 + 2 * i), expected);
        EXPECT_EQ(gLoadPixel16(copy.data() + 2 + 2 * i), expected);
    }
}

// Source and destination are the same buffer, and both depths take 2 bytes per pixel. 0x0421
// becomes red 1 << 11, green 2 << 5 and blue 1, which is 0x0841. Going back to 15 bits drops the
// appended green bit, taking 33 to 16 and 63 to 31.
TEST(PixelConversions, FifteenTo16InPlaceAndSixteenTo15)
{
    tTestImage image(3, 1, 15);
    image.set(0, 0, 0x7FFF);
    image.set(1, 0, 0x0200); // green 16
    image.set(2, 0, 0x0421);
    gConvertImageTo16Bits(image.pixels.data(), 3, 1, image.rowBytes, 15, 0, nullptr,
                          image.pixels.data(), image.rowBytes);
    EXPECT_EQ(image.get(0, 0), 0xFFFFu);
    EXPECT_EQ(image.get(1, 0), 33u << 5);
    EXPECT_EQ(image.get(2, 0), 0x0841u);
    tTestImage back(3, 1, 15);
    gConvertImageTo15Bits(image.pixels.data(), 3, 1, image.rowBytes, 16, 0, nullptr,
                          back.pixels.data(), back.rowBytes);
    EXPECT_EQ(back.get(0, 0), 0x7FFFu);
    EXPECT_EQ(back.get(1, 0), 0x0200u);
    EXPECT_EQ(back.get(2, 0), 0x0421u);
}

// Packed pixels of the odd widths that leave part of the last byte unused.
TEST(PixelConversions, PalettisedSourcesOfOddWidths)
{
    // Entries are 4 bytes each, so three entries fill the first 12 bytes.
    const unsigned char palette[16 * 4] = {
        10, 20, 30, 40, 50, 60, 70, 80, 1, 2, 3, 4, // entries 0 to 2; the rest is zero
    };
    struct
    {
        long depth, width;
        Bytes row;
        std::vector<int> indices;
    } const cases[] = {
        {1, 1, {0x80, 0, 0, 0}, {1}},
        {1, 3, {0xA0, 0, 0, 0}, {1, 0, 1}},
        {1, 9, {0x55, 0x80, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1, 1}},
        {4, 1, {0x20, 0, 0, 0}, {2}},
        {4, 3, {0x12, 0x00, 0, 0}, {1, 2, 0}},
        {4, 5, {0x01, 0x20, 0x10, 0}, {0, 1, 2, 0, 1}},
        {8, 5, {2, 1, 0, 1, 2, 0, 0, 0}, {2, 1, 0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        // 0xEE marks the bytes that the conversion must not write.
        tTestImage to24(c.width, 1, 24, 0xEE), to32(c.width, 1, 32, 0xEE);
        // The row's own vector size is passed as the source row bytes.
        gConvertImageTo24Bits(c.row.data(), c.width, 1, long(c.row.size()), c.depth, 3, palette,
                              to24.pixels.data(), to24.rowBytes);
        gConvertImageTo32Bits(c.row.data(), c.width, 1, long(c.row.size()), c.depth, 3, palette,
                              to32.pixels.data(), to32.rowBytes);
        for (long x = 0; x < c.width; ++x)
        {
            // Each expected colour is the palette entry, read with the same load helpers as the
            // destination pixel.
            const unsigned char* entry = palette + 4 * c.indices[size_t(x)];
            EXPECT_EQ(to24.get(x, 0), gLoadPixel24(entry)) << c.depth << " " << x;
            EXPECT_EQ(to32.get(x, 0), gLoadPixel32(entry)) << c.depth << " " << x;
        }
        // The padding after the row is left alone.
        for (size_t i = size_t(c.width) * 3; i < to24.pixels.size(); ++i)
            EXPECT_EQ(to24.pixels[i], 0xEE);
    }
}

// The entry count is 2, so indices 200 and 255 fall past the palette. The 32-bit output carries
// the fourth entry byte too, which gives 0x09090909.
TEST(PixelConversions, PaletteIndicesBeyondThePaletteReadAsZero)
{
    const unsigned char palette[8] = {9, 9, 9, 9, 7, 7, 7, 7};
    const unsigned char row[4] = {0, 1, 200, 255};
    tTestImage dst(4, 1, 32, 0xEE);
    gConvertImageTo32Bits(row, 4, 1, 4, 8, 2, palette, dst.pixels.data(), dst.rowBytes);
    EXPECT_EQ(dst.get(0, 0), 0x09090909u);
    EXPECT_EQ(dst.get(1, 0), 0x07070707u);
    EXPECT_EQ(dst.get(2, 0), 0u);
    EXPECT_EQ(dst.get(3, 0), 0u);
}

// An 8-bit source with no entries and a null palette is expected to leave every destination byte
// at its fill.
TEST(PixelConversions, PalettisedSourceWithoutPaletteWritesNothing)
{
    const unsigned char row[4] = {1, 2, 3, 4};
    tTestImage dst(4, 1, 24, 0xEE);
    gConvertImageTo24Bits(row, 4, 1, 4, 8, 0, nullptr, dst.pixels.data(), dst.rowBytes);
    for (unsigned char b : dst.pixels)
        EXPECT_EQ(b, 0xEE);
}

// Converting 32 to 24 bits drops the alpha byte, and 24 to 32 sets it to 0xFF. Converting to 16
// bits truncates: red 0xFF >> 3 = 31, green 0x40 >> 2 = 16, blue 0x10 >> 3 = 2. Widening back,
// blue 2 gives (2 << 3) | (2 >> 2) = 0x10 and red 31 gives 0xFF.
TEST(PixelConversions, DirectDepthsToEachOther)
{
    tTestImage src(1, 1, 32);
    src.set(0, 0, 0x80FF4010); // alpha 0x80, red 0xFF, green 0x40, blue 0x10
    tTestImage to24(1, 1, 24), back(1, 1, 32);
    gConvertImageTo24Bits(src.pixels.data(), 1, 1, src.rowBytes, 32, 0, nullptr, to24.pixels.data(),
                          to24.rowBytes);
    EXPECT_EQ(to24.get(0, 0), 0xFF4010u);
    gConvertImageTo32Bits(to24.pixels.data(), 1, 1, to24.rowBytes, 24, 0, nullptr,
                          back.pixels.data(), back.rowBytes);
    EXPECT_EQ(back.get(0, 0), 0xFFFF4010u);
    tTestImage to16(1, 1, 16), from16(1, 1, 32);
    gConvertImageTo16Bits(src.pixels.data(), 1, 1, src.rowBytes, 32, 0, nullptr, to16.pixels.data(),
                          to16.rowBytes);
    EXPECT_EQ(to16.get(0, 0), 31u << 11 | (0x40u >> 2) << 5 | (0x10u >> 3));
    gConvertImageTo32Bits(to16.pixels.data(), 1, 1, to16.rowBytes, 16, 0, nullptr,
                          from16.pixels.data(), from16.rowBytes);
    EXPECT_EQ(from16.get(0, 0), 0xFFFF4110u); // green 0x40 -> 16 -> 0x41
}

TEST(PixelConversions, ExpandTo24BitsWithAndWithoutFlip)
{
    tTestImage src(3, 2, 32);
    // Each pixel gets its own value, 0x10 to 0x60, so any misplaced pixel shows.
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x)
            src.set(x, y, uint32_t(0x10 * (y * 3 + x + 1)));
    for (bool flip : {false, true})
    {
        Bytes dst(2 * 12, 0xEE); // rows of (3 × 3 + 3) & ~3 = 12 bytes
        gExpandto24BitsBottomUpBitmap(src.pixels.data(), 3, 2, src.rowBytes, 32, flip, 0, nullptr,
                                      dst.data());
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < 3; ++x)
                EXPECT_EQ(gLoadPixel24(dst.data() + (flip ? 1 - y : y) * 12 + x * 3),
                          src.get(x, y));
    }
}

// Three runs should give the same flipped rows: in place, into a separate buffer, and into a
// buffer that overlaps the source.
TEST(PixelGeometry, FlipRowsInPlaceIntoAnotherAndOverlapping)
{
    const long rows = 5, rowBytes = 4;
    Bytes original(rows * rowBytes);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<unsigned char>(i);
    // Returns the address of the source row that should end up at the given row, so row 0 takes
    // the last source row.
    auto flipped = [&](const unsigned char* p, long row)
    { return p + (rows - 1 - row) * rowBytes; };

    Bytes same = original;
    ASSERT_TRUE(gFlipImageRows(same.data(), rows, rowBytes, same.data()));
    Bytes other(original.size());
    ASSERT_TRUE(gFlipImageRows(original.data(), rows, rowBytes, other.data()));
    // Two spare rows let the destination start two rows after the source, so source rows 2 to 4
    // are also destination rows 0 to 2.
    Bytes overlapping(original.size() + 2 * rowBytes);
    std::memcpy(overlapping.data(), original.data(), original.size());
    ASSERT_TRUE(
        gFlipImageRows(overlapping.data(), rows, rowBytes, overlapping.data() + 2 * rowBytes));
    for (long r = 0; r < rows; ++r)
    {
        const unsigned char* want = flipped(original.data(), r);
        EXPECT_EQ(0, std::memcmp(same.data() + r * rowBytes, want, rowBytes));
        EXPECT_EQ(0, std::memcmp(other.data() + r * rowBytes, want, rowBytes));
        EXPECT_EQ(0, std::memcmp(overlapping.data() + (r + 2) * rowBytes, want, rowBytes));
    }
    // A null source, zero rows or zero row bytes should each return false.
    EXPECT_FALSE(gFlipImageRows(nullptr, rows, rowBytes, other.data()));
    EXPECT_FALSE(gFlipImageRows(original.data(), 0, rowBytes, other.data()));
    EXPECT_FALSE(gFlipImageRows(original.data(), rows, 0, other.data()));
}

TEST(PixelGeometry, ClockwiseTurnOfATopDownImage)
{
    // 3 × 2, top-down:  a b c      turned clockwise:  d a
    //                   d e f                         e b
    //                                                 f c
    tTestImage src(3, 2, 8);
    const char* letters = "abcdef";
    for (long i = 0; i < 6; ++i)
        src.set(i % 3, i / 3, uint32_t(letters[i]));
    // The turned images are 2 wide and 3 tall, and both turns use top-down rows. The expected
    // strings list the result row by row, with index i at (i % 2, i / 2).
    tTestImage cw(2, 3, 8), ccw(2, 3, 8);
    ASSERT_TRUE(gRotateBitmap90DegreesCW(src.pixels.data(), 3, 2, src.rowBytes, 8, true,
                                         cw.pixels.data(), cw.rowBytes));
    ASSERT_TRUE(gRotateBitmap90DegreesCCW(src.pixels.data(), 3, 2, src.rowBytes, 8, true,
                                          ccw.pixels.data(), ccw.rowBytes));
    const char* wantCW = "daebfc";
    // Counter-clockwise, the right column c f becomes the top row.
    const char* wantCCW = "cfbead";
    for (long i = 0; i < 6; ++i)
    {
        EXPECT_EQ(cw.get(i % 2, i / 2), uint32_t(wantCW[i])) << i;
        EXPECT_EQ(ccw.get(i % 2, i / 2), uint32_t(wantCCW[i])) << i;
    }
}

// A clockwise turn followed by a counter-clockwise turn with the sizes swapped should restore the
// source for each depth, size and row order, including single rows and single columns.
TEST(PixelGeometry, TurningBackAndForthRestoresEveryDepthAndRowOrder)
{
    struct
    {
        long width, height;
    } const sizes[] = {{3, 2}, {1, 1}, {5, 1}, {1, 3}, {5, 3}};
    for (long depth : {8L, 15L, 16L, 24L, 32L})
        for (const auto& s : sizes)
            for (bool topDown : {true, false})
            {
                tTestImage src(s.width, s.height, depth);
                // The byte pattern i × 7 + 1 makes neighbouring bytes differ and also sets bit 15
                // of some 15-bit words.
                for (size_t i = 0; i < src.pixels.size(); ++i)
                    src.pixels[i] = static_cast<unsigned char>(i * 7 + 1);
                tTestImage turned(s.height, s.width, depth);
                tTestImage back(s.width, s.height, depth);
                ASSERT_TRUE(gRotateBitmap90DegreesCW(src.pixels.data(), s.width, s.height,
                                                     src.rowBytes, depth, topDown,
                                                     turned.pixels.data(), turned.rowBytes));
                ASSERT_TRUE(gRotateBitmap90DegreesCCW(turned.pixels.data(), s.height, s.width,
                                                      turned.rowBytes, depth, topDown,
                                                      back.pixels.data(), back.rowBytes));
                // Only width × bytes-per-pixel bytes of each row are compared, because the padding
                // of back stays zero while the source padding holds the pattern.
                for (long y = 0; y < s.height; ++y)
                    EXPECT_EQ(0, std::memcmp(back.at(0, y), src.at(0, y),
                                             size_t(s.width * src.bytesPerPixel())))
                        << depth << " " << s.width << "x" << s.height << " " << topDown;
            }
}

TEST(PixelGeometry, BottomUpTurnIsTheSameTurnOfThePicture)
{
    // The same picture stored bottom-up: memory rows reversed.
    tTestImage src(3, 2, 8);
    const char* letters = "defabc";
    for (long i = 0; i < 6; ++i)
        src.set(i % 3, i / 3, uint32_t(letters[i]));
    tTestImage cw(2, 3, 8);
    // With top-down false, memory row 0 is the bottom of the picture. The result is expected in
    // the same bottom-up order, so the clockwise rows are stored last first.
    ASSERT_TRUE(gRotateBitmap90DegreesCW(src.pixels.data(), 3, 2, src.rowBytes, 8, false,
                                         cw.pixels.data(), cw.rowBytes));
    const char* want = "fcebda"; // "daebfc" with its rows reversed
    for (long i = 0; i < 6; ++i)
        EXPECT_EQ(cw.get(i % 2, i / 2), uint32_t(want[i])) << i;
}

TEST(PixelGeometry, PackedImagesCannotBeTurned)
{
    tTestImage src(8, 2, 1), dst(2, 8, 1);
    // Depths 1 and 4 are refused by both turns, and so is a null source; each returns false.
    EXPECT_FALSE(gRotateBitmap90DegreesCW(src.pixels.data(), 8, 2, src.rowBytes, 1, true,
                                          dst.pixels.data(), dst.rowBytes));
    EXPECT_FALSE(gRotateBitmap90DegreesCCW(src.pixels.data(), 8, 2, src.rowBytes, 4, true,
                                           dst.pixels.data(), dst.rowBytes));
    EXPECT_FALSE(gRotateBitmap90DegreesCW(nullptr, 8, 2, 4, 8, true, dst.pixels.data(), 4));
}

// The colour 0x128040FF reads as alpha 0x12, red 0x80, green 0x40, blue 0xFF. In 16 bits it
// becomes red 16, green 16, blue 31. The 15-bit form also sets bit 15, 24 bits drop the alpha
// byte, and 32 bits keep it.
TEST(PixelGeometry, DrawRectangle)
{
    struct
    {
        long depth;
        uint32_t expected;
    } const cases[] = {
        {15, 0x8000 | (0x80 >> 3) << 10 | (0x40 >> 3) << 5 | (0xFF >> 3)},
        {16, (0x80u >> 3) << 11 | (0x40u >> 2) << 5 | (0xFFu >> 3)},
        {24, 0x8040FF},
        {32, 0x128040FF},
    };
    for (const auto& c : cases)
    {
        tTestImage image(5, 3, c.depth, 0);
        // The first argument is the address of the rectangle's top-left pixel (1, 1), with the
        // image's row bytes as the stride. A size of 3 × 2 covers x from 1 to 3 and y from 1 to 2.
        ASSERT_TRUE(gDrawRectangle(image.at(1, 1), 3, 2, c.depth, image.rowBytes, 0x128040FF));
        for (long y = 0; y < 3; ++y)
            for (long x = 0; x < 5; ++x)
                EXPECT_EQ(image.get(x, y), (x >= 1 && x <= 3 && y >= 1) ? c.expected : 0u)
                    << c.depth << " " << x << "," << y;
    }
    tTestImage image(4, 4, 8, 0);
    // Depth 8 is refused with false. A negative height or width returns true but writes nothing,
    // as the all-zero checks below expect.
    EXPECT_FALSE(gDrawRectangle(image.pixels.data(), 4, 4, 8, image.rowBytes, 0xFFFFFF));
    tTestImage other(4, 4, 24, 0);
    EXPECT_TRUE(gDrawRectangle(other.pixels.data(), 4, -1, 24, other.rowBytes, 0xFFFFFF));
    EXPECT_TRUE(gDrawRectangle(other.pixels.data(), -4, 4, 24, other.rowBytes, 0xFFFFFF));
    for (unsigned char b : image.pixels)
        EXPECT_EQ(b, 0);
    for (unsigned char b : other.pixels)
        EXPECT_EQ(b, 0);
}

TEST(PixelGeometry, ClipCopiesTheRectangle)
{
    tTestImage src(5, 4, 16);
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 5; ++x)
            src.set(x, y, uint32_t(y * 16 + x));
    tTestImage dst(3, 2, 16, 0xEE);
    // The arguments are the destination, its row bytes, the depth, the source and the source row
    // bytes, then the rectangle's x, y, width and height. Here a 3 × 2 rectangle is taken from (1,
    // 2), so destination (x, y) should hold the source pixel at (x + 1, y + 2).
    EXPECT_TRUE(gClipImage(dst.pixels.data(), dst.rowBytes, 16, src.pixels.data(), src.rowBytes, 1,
                           2, 3, 2));
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x)
            EXPECT_EQ(dst.get(x, y), uint32_t((y + 2) * 16 + x + 1));
    tTestImage packed(8, 1, 1, 0xEE);
    // At depth 1 the call still returns true, but it leaves the first destination byte at 0xEE.
    EXPECT_TRUE(gClipImage(packed.pixels.data(), 4, 1, src.pixels.data(), 4, 0, 0, 8, 1));
    EXPECT_EQ(packed.pixels[0], 0xEE);
}

// The red and blue fields swap places and green stays where it is. At depth 15 the expected result
// also has bit 15 clear, and at depth 32 the alpha 0x44 stays.
TEST(PixelAdjustments, SwapRedForBlueOfEachDepth)
{
    struct
    {
        long depth;
        uint32_t before, after;
    } const cases[] = {
        {15, 0x8000 | 3 << 10 | 5 << 5 | 7, 7 << 10 | 5 << 5 | 3},
        {16, 3 << 11 | 45 << 5 | 7, 7 << 11 | 45 << 5 | 3},
        {24, 0x112233, 0x332211},
        {32, 0x44112233, 0x44332211},
    };
    for (const auto& c : cases)
    {
        tTestImage image(5, 1, c.depth);
        for (long x = 0; x < 5; ++x)
            image.set(x, 0, c.before);
        gSwapRedForBlue(image.pixels.data(), 5, 1, image.rowBytes, c.depth, 0, nullptr);
        for (long x = 0; x < 5; ++x)
            EXPECT_EQ(image.get(x, 0), c.after) << c.depth;
    }
    // For a palettised image only the palette changes: bytes 0 and 2 of each 4-byte entry swap,
    // while byte 3 and the index pixel stay.
    unsigned char palette[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char pixel = 1;
    gSwapRedForBlue(&pixel, 1, 1, 4, 8, 2, palette);
    EXPECT_EQ(Bytes(palette, palette + 8), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    EXPECT_EQ(pixel, 1);
}

// A uniform image should filter to itself at every direct depth. 0x5A in every byte leaves bit 15
// of each 15-bit word clear.
TEST(PixelAdjustments, BlurOfAUniformImageChangesNothing)
{
    for (long depth : {15L, 16L, 24L, 32L})
    {
        tTestImage image(5, 3, depth, 0x5A);
        const Bytes before = image.pixels;
        gBlurImage(image.pixels.data(), 5, 3, image.rowBytes, depth);
        EXPECT_EQ(image.pixels, before) << depth;
        gSharpenImage(image.pixels.data(), 5, 3, image.rowBytes, depth);
        EXPECT_EQ(image.pixels, before) << depth;
    }
}

// With only two pixels across in one direction, no pixel has neighbours on both sides. Every pixel
// is then border, and nothing is expected to change.
TEST(PixelAdjustments, ImagesTwoPixelsAcrossAreLeftAlone)
{
    for (auto [w, h] : {std::pair{2L, 5L}, std::pair{5L, 2L}})
    {
        tTestImage image(w, h, 24);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<unsigned char>(i * 37);
        const Bytes before = image.pixels;
        gBlurImage(image.pixels.data(), w, h, image.rowBytes, 24);
        gSharpenImage(image.pixels.data(), w, h, image.rowBytes, 24);
        EXPECT_EQ(image.pixels, before);
    }
}

TEST(PixelAdjustments, BlurAndSharpenOfOneBrightPixel)
{
    // A bright centre among dark neighbours: each inner pixel uses the
    // unmodified values of its neighbours, the border stays.
    tTestImage image(3, 3, 24, 0);
    std::memset(image.at(1, 1), 200, 3);
    // The copy is taken before blurring, so sharpening starts from the same single bright pixel.
    tTestImage sharp = image;
    // The expected sums fit a blur of four times the centre plus the four edge neighbours, over 8,
    // and a sharpen of six times the centre minus those neighbours, over 2. A uniform value v then
    // gives (8v + 2) >> 3 = v and (2v + 1) >> 1 = v.
    gBlurImage(image.pixels.data(), 3, 3, image.rowBytes, 24);
    EXPECT_EQ(image.get(1, 1), 0x646464u); // (800 + 2) >> 3 = 100
    gSharpenImage(sharp.pixels.data(), 3, 3, sharp.rowBytes, 24);
    EXPECT_EQ(sharp.get(1, 1), 0xFFFFFFu); // (1200 + 1) >> 1 clamps at 255
    EXPECT_EQ(sharp.get(0, 1), 0u);

    // A dark centre among 200s: its four neighbours sum to 800. The pixel to its right has three
    // neighbours of 200 and the dark one, which makes 600.
    tTestImage dark(4, 3, 32, 200);
    std::memset(dark.at(1, 1), 0, 4);
    gSharpenImage(dark.pixels.data(), 4, 3, dark.rowBytes, 32);
    EXPECT_EQ(dark.get(1, 1), 0u);          // (0 - 800 + 1) >> 1 clamps at 0, alpha included
    EXPECT_EQ(dark.get(2, 1), 0xFFFFFFFFu); // (1200 - 600 + 1) >> 1 = 300 clamps at 255
}

// Every field of 0x4210 is 16, so the colour part stays the same. Only the top pixel of the middle
// column has bit 15 set, and the filtered centre below it is expected to carry that bit.
TEST(PixelAdjustments, FifteenBitFilterTakesBit15FromThePixelAbove)
{
    tTestImage image(3, 3, 15);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 3; ++x)
            image.set(x, y, 0x4210);
    image.set(1, 0, 0x8000 | 0x4210);
    gBlurImage(image.pixels.data(), 3, 3, image.rowBytes, 15);
    EXPECT_EQ(image.get(1, 1), 0x8000u | 0x4210u);
}

// Each amount is added to every channel and clamped to the channel's range, and 32-bit alpha is
// kept. In 16 bits the 6-bit green moves by twice the amount: +1 takes green 2 to 4, and -2 takes
// it from 5 to 1 while red 1 clamps at 0. The 15-bit blue of 31 stays at its maximum, and bit 15
// is kept.
TEST(PixelAdjustments, BrightnessClampsAndKeepsAlpha)
{
    struct
    {
        long depth, amount;
        uint32_t before, after;
    } const cases[] = {
        {24, 300, 0x102030, 0xFFFFFF},
        {24, -300, 0x102030, 0x000000},
        {24, 16, 0x102030, 0x203040},
        {32, 300, 0x7F102030, 0x7FFFFFFF},
        {32, -300, 0x7F102030, 0x7F000000},
        {15, 1, 0x8000 | 1 << 10 | 2 << 5 | 31, 0x8000 | 2 << 10 | 3 << 5 | 31},
        {16, 1, 1 << 11 | 2 << 5 | 30, 2 << 11 | 4 << 5 | 31},
        {16, -2, 1 << 11 | 5 << 5 | 3, 0 << 11 | 1 << 5 | 1},
    };
    for (const auto& c : cases)
    {
        tTestImage image(3, 1, c.depth);
        for (long x = 0; x < 3; ++x)
            image.set(x, 0, c.before);
        gAdjustBrightness(image.pixels.data(), 3, 1, image.rowBytes, c.depth, 0, nullptr, c.amount);
        for (long x = 0; x < 3; ++x)
            EXPECT_EQ(image.get(x, 0), c.after) << c.depth << " " << c.amount;
    }
}

TEST(PixelAdjustments, ContrastAndChannel)
{
    tTestImage image(2, 1, 24);
    image.set(0, 0, 0x80407F); // red 0x80 (up), green 0x40 (down), blue 0x7F (down)
    image.set(1, 0, 0xFF00FF);
    // Contrast 10 moves channels of 0x80 and above up by 10 and those below down by 10: 0x80
    // becomes 0x8A, 0x40 becomes 0x36 and 0x7F becomes 0x75. 0xFF and 0x00 stay at their limits.
    // The channel call then adds -0x8A, 1 and 2 to red, green and blue.
    gAdjustContrast(image.pixels.data(), 2, 1, image.rowBytes, 24, 0, nullptr, 10);
    EXPECT_EQ(image.get(0, 0), 0x8A3675u);
    EXPECT_EQ(image.get(1, 0), 0xFF00FFu);
    gAdjustChannel(image.pixels.data(), 2, 1, image.rowBytes, 24, 0, nullptr, -0x8A, 1, 2);
    EXPECT_EQ(image.get(0, 0), 0x003777u);

    tTestImage wide(1, 1, 16);
    // In 16 bits the direction comes from each field's top bit, and the 6-bit green moves twice as
    // far: red 16 goes up 2, green 32 up 4, blue 15 down 2. The channel step of 1 then adds 2 to
    // green.
    wide.set(0, 0, 16 << 11 | 32 << 5 | 15); // top bits: red yes, green yes, blue no
    gAdjustContrast(wide.pixels.data(), 1, 1, wide.rowBytes, 16, 0, nullptr, 2);
    EXPECT_EQ(wide.get(0, 0), 18u << 11 | 36u << 5 | 13u);
    gAdjustChannel(wide.pixels.data(), 1, 1, wide.rowBytes, 16, 0, nullptr, 1, 1, 1);
    EXPECT_EQ(wide.get(0, 0), 19u << 11 | 38u << 5 | 14u);
}

TEST(PixelAdjustments, PalettesAreAdjustedAndPixelsLeftAlone)
{
    // There are two 4-byte entries, each stored blue, green, red, then a fourth byte that every
    // adjustment leaves as it is (99 and 7). Brightness 10 clamps 250 at 255. Contrast 10 then
    // lowers 10 to 0 and raises 138 to 148.
    unsigned char palette[8] = {10, 20, 250, 99, 0, 128, 127, 7};
    unsigned char pixels[4] = {1, 0, 1, 0};
    gAdjustBrightness(pixels, 4, 1, 4, 8, 2, palette, 10);
    EXPECT_EQ(Bytes(palette, palette + 8), (Bytes{20, 30, 255, 99, 10, 138, 137, 7}));
    gAdjustContrast(pixels, 4, 1, 4, 8, 2, palette, 10);
    EXPECT_EQ(Bytes(palette, palette + 8), (Bytes{10, 20, 255, 99, 0, 148, 147, 7}));
    // Entries start with blue, so red 1 lands on byte 2 and blue 3 on byte 0: 10 + 3 = 13 and 147
    // + 1 = 148.
    gAdjustChannel(pixels, 4, 1, 4, 4, 2, palette, 1, 2, 3); // red, green, blue
    EXPECT_EQ(Bytes(palette, palette + 8), (Bytes{13, 22, 255, 99, 3, 150, 148, 7}));
    EXPECT_EQ(Bytes(pixels, pixels + 4), (Bytes{1, 0, 1, 0}));
    gAdjustBrightness(pixels, 4, 1, 4, 8, 2, nullptr, 10); // no palette: nothing
}

TEST(PixelAdjustments, KeyColouredPixelsKeepTheirValue)
{
    const uint32_t key24 = 0xFF00FF, key15 = 0x7C1F;
    struct
    {
        long depth;
        uint32_t key, other;
        bool keeps;
    } const cases[] = {
        {24, key24, 0x101010, true},
        {15, key15, 0x0421, true},
        {32, 0x404040, 0x101010, false}, // 32 and 16 bits adjust everything
        {16, 0x0841, 0x4210, false},
    };
    for (const auto& c : cases)
    {
        for (int op = 0; op < 3; ++op)
        {
            tTestImage image(2, 1, c.depth);
            image.set(0, 0, c.key);
            image.set(1, 0, c.other);
            switch (op)
            {
            case 0:
                gAdjustBrightnessKeepTransparency(image.pixels.data(), 2, 1, image.rowBytes,
                                                  c.depth, 0, nullptr, -3, c.key);
                break;
            case 1:
                gAdjustContrastKeepTransparency(image.pixels.data(), 2, 1, image.rowBytes, c.depth,
                                                0, nullptr, 3, c.key);
                break;
            default:
                gAdjustChannelKeepTransparency(image.pixels.data(), 2, 1, image.rowBytes, c.depth,
                                               0, nullptr, -3, 2, -3, c.key);
                break;
            }
            // Each adjustment runs with the key colour in pixel 0 and a plain colour in pixel 1.
            // At 24 and 15 bits the key pixel is expected untouched, at 32 and 16 bits it is
            // expected to change, and the plain pixel should change in every case.
            EXPECT_EQ(image.get(0, 0) == c.key, c.keeps) << c.depth << " op " << op;
            EXPECT_NE(image.get(1, 0), c.other) << c.depth << " op " << op;
        }
    }
}

TEST(PixelAdjustments, ReplaceColor)
{
    // Only a pixel whose red, green and blue equal the given triple changes. Each new channel is
    // clamped, so 300 becomes 0xFF and -1 becomes 0, and alpha or bit 15 stays. In 16 bits green
    // is compared and written doubled: 2 matches green 4 but not 5, new green 31 gives 62, and 40
    // gives 80, which clamps to 63.
    struct
    {
        long depth;
        uint32_t before;
        long r, g, b, nr, ng, nb;
        uint32_t after;
    } const cases[] = {
        {24, 0x102030, 0x10, 0x20, 0x30, 1, 2, 300, 0x0102FF},
        {24, 0x102031, 0x10, 0x20, 0x30, 1, 2, 3, 0x102031},
        {32, 0x99102030, 0x10, 0x20, 0x30, -1, 2, 3, 0x99000203},
        {15, 0x8000 | 1 << 10 | 2 << 5 | 3, 1, 2, 3, 40, 4, -5, 0x8000 | 31 << 10 | 4 << 5},
        {16, 1 << 11 | 4 << 5 | 3, 1, 2, 3, 5, 31, 6, 5 << 11 | 62 << 5 | 6},
        {16, 1 << 11 | 4 << 5 | 3, 1, 2, 3, 5, 40, 6, 5 << 11 | 63 << 5 | 6},
        {16, 1 << 11 | 5 << 5 | 3, 1, 2, 3, 5, 40, 6, 1 << 11 | 5 << 5 | 3},
    };
    for (const auto& c : cases)
    {
        tTestImage image(1, 1, c.depth);
        image.set(0, 0, c.before);
        gReplaceColor(image.pixels.data(), 1, 1, image.rowBytes, c.depth, 0, nullptr, c.r, c.g, c.b,
                      c.nr, c.ng, c.nb);
        EXPECT_EQ(image.get(0, 0), c.after) << c.depth << " " << std::hex << c.before;
    }
    // Entry 0 holds blue 3, green 2, red 1, so it matches red 1, green 2, blue 3 and becomes blue
    // 9, green 8, red 7. Entry 1 has red 2 and stays. No pixels are needed when a palette is
    // given.
    unsigned char palette[8] = {3, 2, 1, 9, 3, 2, 2, 9};
    gReplaceColor(nullptr, 0, 0, 0, 8, 2, palette, 1, 2, 3, 7, 8, 9);
    EXPECT_EQ(Bytes(palette, palette + 8), (Bytes{9, 8, 7, 9, 3, 2, 2, 9}));
}

TEST(PixelStretching, CornerKeepingNearestStretch)
{
    tTestImage src(3, 2, 24);
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x)
            src.set(x, y, uint32_t(y * 3 + x + 1));
    tTestImage dst(5, 3, 24);
    ASSERT_TRUE(gDo24BitStretch(dst.pixels.data(), 5, 3, dst.rowBytes, src.pixels.data(), 3, 2,
                                src.rowBytes));
    // Columns round(i × 2 / 4): 0 1 1 2 2; rows round(j × 1 / 2): 0 1 1.
    const long cols[5] = {0, 1, 1, 2, 2}, rows[3] = {0, 1, 1};
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x)
            EXPECT_EQ(dst.get(x, y), src.get(cols[x], rows[y]));
    // A 1 × 1 destination takes the source's top-left pixel.
    tTestImage one(1, 1, 24);
    ASSERT_TRUE(gDo24BitStretch(one.pixels.data(), 1, 1, one.rowBytes, src.pixels.data(), 3, 2,
                                src.rowBytes));
    EXPECT_EQ(one.get(0, 0), src.get(0, 0));
}

TEST(PixelStretching, AreaAveragingStretches)
{
    // Halving averages pairs, rounding to nearest; the same size copies.
    tTestImage src(4, 2, 24);
    // The source rows read 0 0 255 255 and 255 255 0 0, so each 2 × 2 block of the 2 × 1 result
    // averages two 0s and two 255s.
    const unsigned char values[4] = {0, 0, 255, 255};
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 4; ++x)
            std::memset(src.at(x, y), values[(x + y * 2) % 4], 3);
    tTestImage half(2, 1, 24);
    ASSERT_TRUE(gDoHighQuality24BitSlowStretch(half.pixels.data(), 2, 1, half.rowBytes,
                                               src.pixels.data(), 4, 2, src.rowBytes));
    EXPECT_EQ(half.get(0, 0), 0x808080u); // 0, 0, 255, 255 averaged: 127.5 + 0.5
    EXPECT_EQ(half.get(1, 0), 0x808080u);
    for (long depth : {15L, 16L, 24L, 32L})
    {
        tTestImage image(5, 3, depth);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<unsigned char>(i * 29 + 3);
        // 15-bit words get bit 15 cleared before the copy is compared.
        if (depth == 15)
            for (long y = 0; y < 3; ++y)
                for (long x = 0; x < 5; ++x)
                    image.set(x, y, image.get(x, y) & 0x7FFF);
        // A same-size stretch should reproduce the source exactly at each depth.
        tTestImage same(5, 3, depth);
        bool ok = false;
        switch (depth)
        {
        case 15:
            ok = gDoHighQuality15BitSlowStretch(same.pixels.data(), 5, 3, same.rowBytes,
                                                image.pixels.data(), 5, 3, image.rowBytes);
            break;
        case 16:
            ok = gDoHighQuality16BitSlowStretch(same.pixels.data(), 5, 3, same.rowBytes,
                                                image.pixels.data(), 5, 3, image.rowBytes);
            break;
        case 24:
            ok = gDoHighQuality24BitSlowStretch(same.pixels.data(), 5, 3, same.rowBytes,
                                                image.pixels.data(), 5, 3, image.rowBytes);
            break;
        default:
            ok = gDoHighQuality32BitSlowStretch(same.pixels.data(), 5, 3, same.rowBytes,
                                                image.pixels.data(), 5, 3, image.rowBytes);
            break;
        }
        ASSERT_TRUE(ok);
        for (long y = 0; y < 3; ++y)
            for (long x = 0; x < 5; ++x)
                EXPECT_EQ(same.get(x, y), image.get(x, y)) << depth;
    }
    // Enlarging repeats each pixel.
    tTestImage dot(1, 1, 32);
    dot.set(0, 0, 0x11223344);
    // A single 32-bit pixel enlarged to 3 × 2 should fill every destination pixel, alpha included.
    tTestImage big(3, 2, 32);
    ASSERT_TRUE(gDoHighQuality32BitSlowStretch(big.pixels.data(), 3, 2, big.rowBytes,
                                               dot.pixels.data(), 1, 1, dot.rowBytes));
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x)
            EXPECT_EQ(big.get(x, y), 0x11223344u);
}

} // namespace
