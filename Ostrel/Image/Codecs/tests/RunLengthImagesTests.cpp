/*
 * Tests the run-length row and image coders. Each row coder must write packets whose header below
 * 128 is a run of that many copies of the one pixel after it, and whose header from 128 up is 128
 * plus a count of literal pixels, with at most 127 pixels per packet; it must also decode them
 * back. Image blocks are checked word by word: the 24-byte header, the row-offset table and the
 * end offset. They are then decoded whole or by a clamped range of rows, and refused when one word
 * is damaged. Rows are built from pixel numbers, so the expected packets can be written as short
 * lists.
 */
#include "Image/Codecs/RunLengthImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

using tBytes = std::vector<unsigned char>;

// The row functions of one pixel size.
struct tRowCodec
{
    // Bytes in one pixel; coded rows and decode buffers are measured as pixel counts times this.
    unsigned fBytesPerPixel;
    // fSize gives the exact coded byte count for a row of the given pixel count. fCompress writes
    // that many bytes and returns the count. fUncompress takes the coded bytes, their length and a
    // pixel limit, and returns the decoded byte count.
    unsigned long (*fSize)(const unsigned char*, unsigned long);
    unsigned long (*fCompress)(unsigned char*, const unsigned char*, unsigned long);
    unsigned long (*fUncompress)(unsigned char*, const unsigned char*, unsigned long,
                                 unsigned long);
};

// Indexed by pixel size minus one: kRowCodecs[2] is the 24-bit coder, kRowCodecs[3] the 32-bit
// one.
const tRowCodec kRowCodecs[] = {
    {1, gCalculate8BitRLECompressOnARow, gDo8BitRLECompressOnARow, gDo8BitRLEUncompressOnARow},
    {2, gCalculate16BitRLECompressOnARow, gDo16BitRLECompressOnARow, gDo16BitRLEUncompressOnARow},
    {3, gCalculate24BitRLECompressOnARow, gDo24BitRLECompressOnARow, gDo24BitRLEUncompressOnARow},
    {4, gCalculate32BitRLECompressOnARow, gDo32BitRLECompressOnARow, gDo32BitRLEUncompressOnARow},
};

// The buffer is sized by fSize first, so a compressor that writes another count than it predicted
// fails the expectation here.
tBytes encodeRow(const tRowCodec& codec, const tBytes& row)
{
    const unsigned long count = row.size() / codec.fBytesPerPixel;
    tBytes out(codec.fSize(row.data(), count));
    EXPECT_EQ(codec.fCompress(out.data(), row.data(), count), out.size());
    return out;
}

tBytes decodeRow(const tRowCodec& codec, const tBytes& coded, unsigned long maxPixels)
{
    // Room for exactly maxPixels. The buffer is shrunk to the byte count the decoder reports, so a
    // decoder that stops early yields a shorter row.
    tBytes out(maxPixels * codec.fBytesPerPixel);
    out.resize(codec.fUncompress(out.data(), coded.data(), coded.size(), maxPixels));
    return out;
}

// A row of pixels of the given size made from pixel numbers: equal numbers give
// equal pixels.
tBytes rowOf(unsigned bytesPerPixel, const std::vector<uint32_t>& pixels)
{
    tBytes row;
    // Byte b is byte b % 4 of the number XORed with b * 0x55 and cut to 8 bits. Byte 0 is the
    // number's low byte, so numbers 0 to 255 give distinct pixels at every size.
    for (uint32_t p : pixels)
        for (unsigned b = 0; b < bytesPerPixel; ++b)
            row.push_back(static_cast<unsigned char>(p >> (8 * (b % 4)) ^ b * 0x55));
    return row;
}

// Packet headers of a coded row.
std::vector<unsigned> headersOf(const tBytes& coded, unsigned bytesPerPixel)
{
    std::vector<unsigned> headers;
    for (size_t at = 0; at < coded.size();)
    {
        // A header below 128 is followed by one pixel that repeats h times; from 128 up it is
        // followed by h - 128 literal pixels. For example, header 130 with 3-byte pixels skips 1 +
        // 6 bytes.
        const unsigned h = coded[at];
        headers.push_back(h);
        at += 1 + (h < 128 ? bytesPerPixel : (h - 128) * bytesPerPixel);
    }
    return headers;
}

TEST(RunLengthRows, LongRunsAndLiteralsSplitIntoPacketsOf127)
{
    // 300 equal pixels split into runs of 127, 127 and 46, each a header plus one 3-byte pixel: 3
    // * 4 = 12 bytes.
    const tRowCodec& codec = kRowCodecs[2];
    const tBytes equal = rowOf(3, std::vector<uint32_t>(300, 0x123456));
    const tBytes runs = encodeRow(codec, equal);
    EXPECT_EQ(runs.size(), 12u);
    EXPECT_EQ(headersOf(runs, 3), (std::vector<unsigned>{127, 127, 46}));
    EXPECT_EQ(decodeRow(codec, runs, 300), equal);

    // Numbers 0 to 299 make every pixel differ from its neighbour, so the row is all literals:
    // headers 128 + 127, 128 + 127 and 128 + 46, plus 300 * 3 = 900 pixel bytes.
    std::vector<uint32_t> numbers(300);
    for (uint32_t i = 0; i < 300; ++i)
        numbers[i] = i;
    const tBytes different = rowOf(3, numbers);
    const tBytes literals = encodeRow(codec, different);
    EXPECT_EQ(literals.size(), 3u + 900u);
    EXPECT_EQ(headersOf(literals, 3), (std::vector<unsigned>{255, 255, 174}));
    EXPECT_EQ(decodeRow(codec, literals, 300), different);
}

TEST(RunLengthRows, PacketsFollowTheRunsOfTheRow)
{
    struct tCase
    {
        std::vector<uint32_t> fPixels;
        std::vector<unsigned> fHeaders;
    };
    // A lone pixel is coded as a run of 1, even at the end of a row after a run, and two or more
    // differing pixels as one literal. For example, {1, 2, 2, 3} gives a literal of 1, a run of 2
    // and a run of 1.
    const tCase cases[] = {
        {{1}, {1}},
        {{1, 2}, {130}},
        {{1, 2, 2, 3}, {129, 2, 1}},
        {{5, 5, 5, 6, 7, 7}, {3, 129, 2}},
        {{1, 2, 3, 3, 3, 3, 4, 5}, {130, 4, 130}},
    };
    // Every pixel size must give the same headers for the same pattern of runs.
    for (const tRowCodec& codec : kRowCodecs)
        for (const tCase& c : cases)
        {
            const tBytes row = rowOf(codec.fBytesPerPixel, c.fPixels);
            const tBytes coded = encodeRow(codec, row);
            EXPECT_EQ(headersOf(coded, codec.fBytesPerPixel), c.fHeaders);
            EXPECT_EQ(decodeRow(codec, coded, c.fPixels.size()), row);
        }
}

TEST(RunLengthRows, RandomRowsRoundTripAtEveryPixelSize)
{
    std::mt19937 random(7);
    for (const tRowCodec& codec : kRowCodecs)
        for (int trial = 0; trial < 40; ++trial)
        {
            // Stretches of one value, of random values and of few values, so
            // that runs and literals of every length up to past 127 occur.
            std::vector<uint32_t> pixels;
            // Rows of 1 to 700 pixels from stretches of 1 to 300. Kind 2 draws from two values, so
            // short runs and short literals alternate.
            const unsigned count = 1 + random() % 700;
            while (pixels.size() < count)
            {
                const unsigned stretch = 1 + random() % 300;
                const unsigned kind = random() % 3;
                const uint32_t value = random();
                for (unsigned i = 0; i < stretch && pixels.size() < count; ++i)
                    pixels.push_back(kind == 0 ? value : kind == 1 ? random() : random() % 2);
            }
            const tBytes row = rowOf(codec.fBytesPerPixel, pixels);
            const tBytes coded = encodeRow(codec, row);
            ASSERT_EQ(decodeRow(codec, coded, count), row);
        }
}

TEST(RunLengthRows, DecoderStopsAtTheRowAndAtTheEndOfTheData)
{
    const tRowCodec& codec = kRowCodecs[3];
    const tBytes row = rowOf(4, {1, 2, 3, 3, 3, 3, 3, 3});
    const tBytes coded = encodeRow(codec, row);
    // A literal of pixels 1 and 2, then a run of six 3s: 1 + 8 + 1 + 4 = 14 bytes.
    ASSERT_EQ(headersOf(coded, 4), (std::vector<unsigned>{130, 6}));
    // Fewer pixels allowed than the data holds: the packet that would pass the
    // limit is not written.
    EXPECT_EQ(decodeRow(codec, coded, 7), rowOf(4, {1, 2}));
    // Data cut inside a packet: only the whole packets before it.
    tBytes cut(coded.begin(), coded.end() - 2);
    EXPECT_EQ(decodeRow(codec, cut, 8), rowOf(4, {1, 2}));
    EXPECT_TRUE(decodeRow(codec, tBytes{}, 8).empty());
}

// The image functions of one depth.
struct tImageCodec
{
    uint32_t fDepth;
    unsigned fBytesPerPixel;
    // fSize gives the coded size of the pixel rows alone, without header or table. fCompress and
    // fUncompress return blocks the caller takes over. fUncompressRows clamps the first row and
    // count it is given and writes them back.
    unsigned long (*fSize)(const unsigned char*, unsigned long, unsigned long, unsigned long);
    unsigned char* (*fCompress)(const unsigned char*, unsigned long, unsigned long, unsigned long);
    unsigned char* (*fUncompress)(const unsigned char*);
    unsigned char* (*fUncompressRows)(const unsigned char*, long&, long&);
};

// One overloaded decoder name fills both decoding fields; the pointer type picks the one-argument
// or the row-range overload. The 15- and 16-bit entries both use 2-byte pixels and differ in the
// depth word.
const tImageCodec kImageCodecs[] = {
    {8, 1, gCalculate8BitRLECompressSize, gDo8BitRLECompress, gDo8BitRLEUncompress,
     gDo8BitRLEUncompress},
    {15, 2, gCalculate15BitRLECompressSize, gDo15BitRLECompress, gDo15BitRLEUncompress,
     gDo15BitRLEUncompress},
    {16, 2, gCalculate16BitRLECompressSize, gDo16BitRLECompress, gDo16BitRLEUncompress,
     gDo16BitRLEUncompress},
    {24, 3, gCalculate24BitRLECompressSize, gDo24BitRLECompress, gDo24BitRLEUncompress,
     gDo24BitRLEUncompress},
    {32, 4, gCalculate32BitRLECompressSize, gDo32BitRLECompress, gDo32BitRLEUncompress,
     gDo32BitRLEUncompress},
};

// Reads the index-th 4-byte word of a block in native byte order; memcpy avoids an unaligned read.
uint32_t wordAt(const unsigned char* block, size_t index)
{
    uint32_t v;
    std::memcpy(&v, block + 4 * index, 4);
    return v;
}

void setWordAt(unsigned char* block, size_t index, uint32_t v)
{
    std::memcpy(block + 4 * index, &v, 4);
}

// An image of width x height with rows of rowBytes: flat bands and noise, and
// padding bytes that must not take part.
tBytes makePixels(const tImageCodec& codec, unsigned width, unsigned height, unsigned rowBytes)
{
    // Seeded with the depth, so each codec gets the same image on every run.
    std::mt19937 random(codec.fDepth);
    tBytes pixels(size_t(rowBytes) * height, 0xEE);
    // Rows with y % 3 == 0 hold one flat value. Other rows alternate 37-byte stretches of noise
    // with values that step every 50 bytes. Bytes past width * bytesPerPixel keep 0xEE.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width * codec.fBytesPerPixel; ++x)
            pixels[y * rowBytes + x] = static_cast<unsigned char>(y % 3 == 0     ? y
                                                                  : (x / 37) % 2 ? random()
                                                                                 : x / 50);
    return pixels;
}

using tBlock = std::unique_ptr<unsigned char[]>;

TEST(RunLengthImages, ImagesRoundTripWithHeaderAndRowTable)
{
    for (const tImageCodec& codec : kImageCodecs)
    {
        SCOPED_TRACE(codec.fDepth);
        const unsigned width = 203, height = 9;
        // Rounded up to a multiple of 4, then 4 more, so every row has padding. At 24 bits, 203 *
        // 3 = 609 rounds to 612, and 612 + 4 gives 616.
        const unsigned rowBytes = (width * codec.fBytesPerPixel + 3) / 4 * 4 + 4;
        tBytes pixels = makePixels(codec, width, height, rowBytes);
        tBlock block(codec.fCompress(pixels.data(), width, height, rowBytes));
        ASSERT_TRUE(block);
        // The header words are size 24, version 1, depth, width, height and row bytes. A table of
        // height + 1 offsets follows at byte 24 and ends at 24 + 4 * (height + 1) = 28 + 4 *
        // height, where the first row's data starts. The last offset adds the coded size, which
        // makes it the end of the block.
        EXPECT_EQ(wordAt(block.get(), 0), 24u);
        EXPECT_EQ(wordAt(block.get(), 1), 1u);
        EXPECT_EQ(wordAt(block.get(), 2), codec.fDepth);
        EXPECT_EQ(wordAt(block.get(), 3), width);
        EXPECT_EQ(wordAt(block.get(), 4), height);
        EXPECT_EQ(wordAt(block.get(), 5), rowBytes);
        EXPECT_EQ(wordAt(block.get(), 6), 28u + 4 * height);
        EXPECT_EQ(wordAt(block.get(), 6 + height),
                  28u + 4 * height + codec.fSize(pixels.data(), width, height, rowBytes));

        tBlock decoded(codec.fUncompress(block.get()));
        ASSERT_TRUE(decoded);
        // Only the pixel bytes of each row are compared, not the padding.
        for (unsigned y = 0; y < height; ++y)
            ASSERT_EQ(std::memcmp(decoded.get() + y * rowBytes, pixels.data() + y * rowBytes,
                                  width * codec.fBytesPerPixel),
                      0);

        // Rows from 6 on out of 9: the count of 10 is cut to 3 and written back. The result holds
        // just those rows at the same row stride.
        long first = 6, count = 10;
        tBlock tail(codec.fUncompressRows(block.get(), first, count));
        ASSERT_TRUE(tail);
        EXPECT_EQ(first, 6);
        EXPECT_EQ(count, 3);
        for (unsigned y = 0; y < 3; ++y)
            ASSERT_EQ(std::memcmp(tail.get() + y * rowBytes, pixels.data() + (6 + y) * rowBytes,
                                  width * codec.fBytesPerPixel),
                      0);
    }
}

TEST(RunLengthImages, RowRangesPastTheEndGiveNull)
{
    const tImageCodec& codec = kImageCodecs[0];
    tBytes pixels = makePixels(codec, 10, 4, 12);
    tBlock block(codec.fCompress(pixels.data(), 10, 4, 12));
    struct tCase
    {
        long fFirst, fCount, fClampedFirst, fClampedCount;
        bool fDecodes;
    };
    // Height is 4. A first row at or past the height is pulled back to 4 with count 0. A negative
    // first row becomes 0 without shortening the count, and a negative count becomes 0. A zero
    // count gives null, while 3 with 99 keeps one row.
    const tCase cases[] = {
        {4, 1, 4, 0, false}, {9, 2, 4, 0, false},  {1, 0, 1, 0, false},
        {-3, 2, 0, 2, true}, {2, -1, 2, 0, false}, {3, 99, 3, 1, true},
    };
    for (const tCase& c : cases)
    {
        long first = c.fFirst, count = c.fCount;
        tBlock rows(codec.fUncompressRows(block.get(), first, count));
        EXPECT_EQ(bool(rows), c.fDecodes) << c.fFirst << " " << c.fCount;
        EXPECT_EQ(first, c.fClampedFirst);
        EXPECT_EQ(count, c.fClampedCount);
    }
}

TEST(RunLengthImages, DamagedBlocksAreRefused)
{
    // A 24-bit image of 20 pixels whose rows are exactly 60 bytes, so any smaller row width is too
    // small.
    const tImageCodec& codec = kImageCodecs[3];
    const unsigned width = 20, height = 3, rowBytes = 60;
    tBytes pixels = makePixels(codec, width, height, rowBytes);
    tBlock good(codec.fCompress(pixels.data(), width, height, rowBytes));
    // The last table entry is the end offset, which is the whole block's size; it is used to copy
    // the block.
    const size_t size = wordAt(good.get(), 6 + height);

    struct tDamage
    {
        const char* fName;
        size_t fWord;
        uint32_t fValue;
    };
    // Each damage sets one word. It gives the header-size, version or depth word another value, or
    // sets a zero width or a row width one byte under 20 * 3. It may instead move the first row
    // offset inside the header, put the second offset before the first, or set a width of 19 that
    // the coded 20-pixel rows overrun.
    const tDamage damages[] = {
        {"header size", 0, 28},
        {"version", 1, 2},
        {"depth", 2, 32},
        {"zero width", 3, 0},
        {"row width too small", 5, 59},
        {"row offset before the table", 6, 8},
        {"table going backwards", 7, wordAt(good.get(), 6) - 1},
        {"row longer than the image", 3, 19},
    };
    for (const tDamage& d : damages)
    {
        // Each damage is applied to a fresh copy of the good block.
        tBytes copy(good.get(), good.get() + size);
        setWordAt(copy.data(), d.fWord, d.fValue);
        EXPECT_EQ(tBlock(codec.fUncompress(copy.data())), nullptr) << d.fName;
    }
    // A null block gives null.
    EXPECT_EQ(tBlock(gDo8BitRLEUncompress(nullptr)), nullptr);
    // A 16-bit block is no 15-bit block.
    tBlock sixteen(gDo16BitRLECompress(pixels.data(), 30, height, rowBytes));
    EXPECT_EQ(tBlock(gDo15BitRLEUncompress(sixteen.get())), nullptr);
    EXPECT_NE(tBlock(gDo16BitRLEUncompress(sixteen.get())), nullptr);
}

} // namespace
