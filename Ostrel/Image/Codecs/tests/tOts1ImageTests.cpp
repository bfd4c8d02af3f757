/*
 * Checks the Ots1 format. Palette indices become one- to three-byte codes, using thresholds that
 * depend on the palette size and the format version. tOts1Image writes an 8-byte signature and
 * then six varints: swap flag, width, height, palette count and the sizes of two CRC-compressed
 * blocks. The palette block and the code block follow. tOts1File builds such files by hand and
 * parse splits written files back into their blocks. The tests cover thresholds, code round trips,
 * palette order by frequency, transparency, empty pictures, damaged files, colour reduction and
 * the file sniffers.
 */
#include "CodecTestSupport.h"
#include "IOInterface/tIOUtilsCoding.h"
#include "Image/Codecs/Ots1Codes.h"
#include "Image/Codecs/tOts1Image.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace
{

using CodecTest::tBytes;

// Seven bits per byte, low bits first, with the top bit set on every byte but the last; 300
// becomes 0xAC 0x02.
void putVarint(tBytes& out, uint64_t v)
{
    while (v >= 128)
    {
        out.push_back(static_cast<unsigned char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

tBytes compressed(const tBytes& data)
{
    // Empty data gives an empty block, so a size of 0 is written and no bytes follow.
    if (data.empty())
        return {};
    unsigned char* out = nullptr;
    unsigned long length = 0;
    // The compressor allocates out; it is copied and then freed here with delete[].
    EXPECT_TRUE(tIOUtilsCoding::mCompressBufferWithCRC(out, length, data.data(), data.size()));
    tBytes bytes(out, out + length);
    delete[] out;
    return bytes;
}

tBytes uncompressed(const tBytes& data)
{
    unsigned char* out = nullptr;
    unsigned long length = 0;
    EXPECT_TRUE(tIOUtilsCoding::mUncompressBufferWithCRC(out, length, data.data(), data.size()));
    tBytes bytes(out, out + length);
    delete[] out;
    return bytes;
}

// A file made by hand: the given version's signature, palette words and
// pixel indices coded with that version's thresholds.
struct tOts1File
{
    // '2' is the current signature; ' ' marks version 1, which uses other thresholds.
    char fVersion = '2';
    bool fSwap = false;
    uint32_t fWidth = 0, fHeight = 0;
    std::vector<uint32_t> fPalette;
    std::vector<uint32_t> fIndices;
    uint32_t fStatedCount = 0; // 0: the palette's size

    tBytes mBytes() const
    {
        tBytes out{'0', 'T', 'S', '1', 'J', 'X', 'Q', static_cast<unsigned char>(fVersion)};
        const uint32_t count = fStatedCount ? fStatedCount : uint32_t(fPalette.size());
        tBytes palette, codes;
        for (uint32_t c : fPalette)
        {
            tBytes word;
            CodecTest::putLE(word, c, 4);
            // With fSwap set, each palette word is stored byte-reversed and the swap varint tells
            // the reader.
            if (fSwap)
                std::reverse(word.begin(), word.end());
            palette.insert(palette.end(), word.begin(), word.end());
        }
        tOts1Thresholds t;
        // Thresholds come from the stated count, not from the palette's real size, so a false
        // count also changes the codes.
        gOts1Thresholds(count, fVersion == ' ' ? 1 : 2, t);
        for (uint32_t i : fIndices)
        {
            unsigned char code[3];
            // gOts1EncodeIndex fills up to 3 bytes and returns how many it used.
            codes.insert(codes.end(), code, code + gOts1EncodeIndex(i, t, code));
        }
        const tBytes p = compressed(palette), c = compressed(codes);
        // Six varints in the order parse reads them back: swap, width, height, count, palette
        // block size, code block size.
        putVarint(out, fSwap);
        putVarint(out, fWidth);
        putVarint(out, fHeight);
        putVarint(out, count);
        putVarint(out, p.size());
        putVarint(out, c.size());
        out.insert(out.end(), p.begin(), p.end());
        out.insert(out.end(), c.begin(), c.end());
        return out;
    }
};

// The blocks of a written file: palette words and code bytes.
struct tParsed
{
    uint64_t fCount = 0;
    tBytes fPalette, fCodes;
};

tParsed parse(const tBytes& file)
{
    tParsed parsed;
    tBytes copy = file;
    tIOBuffer in(copy.data(), copy.size());
    in.mOpenForRead();
    // Skips the 8-byte signature.
    in.mSetPosition(8);
    uint64_t swap, width, height, p, c;
    tIOUtilsCoding::mReadUnsignedCompressed(in, swap);
    tIOUtilsCoding::mReadUnsignedCompressed(in, width);
    tIOUtilsCoding::mReadUnsignedCompressed(in, height);
    tIOUtilsCoding::mReadUnsignedCompressed(in, parsed.fCount);
    tIOUtilsCoding::mReadUnsignedCompressed(in, p);
    tIOUtilsCoding::mReadUnsignedCompressed(in, c);
    // The palette block begins where the varints end, and the code block follows it at at + p.
    const size_t at = in.mGetPosition();
    if (p > 0)
        parsed.fPalette =
            uncompressed(tBytes(file.begin() + long(at), file.begin() + long(at + p)));
    if (c > 0)
        parsed.fCodes =
            uncompressed(tBytes(file.begin() + long(at + p), file.begin() + long(at + p + c)));
    return parsed;
}

// A 32-bit picture of the given pixel words, one row.
void setPixels(tImage& image, const std::vector<uint32_t>& words, uint32_t width)
{
    const uint32_t height = uint32_t(words.size()) / width;
    CodecTest::fill(image, width, height, 32, 1);
    for (size_t i = 0; i < words.size(); ++i)
        std::memcpy(image.mGetFullImage() + (i / width) * image.mGetRowWidthInBytes() +
                        4 * (i % width),
                    &words[i], 4);
}

std::vector<uint32_t> wordsOf(tImage& image)
{
    std::vector<uint32_t> words;
    for (unsigned long y = 0; y < image.mGetHeight(); ++y)
        for (unsigned long x = 0; x < image.mGetWidth(); ++x)
        {
            uint32_t v;
            std::memcpy(&v, image.mGetFullImage() + y * image.mGetRowWidthInBytes() + 4 * x, 4);
            words.push_back(v);
        }
    return words;
}

TEST(Ots1Codes, ThresholdsByPaletteSize)
{
    struct tCase
    {
        uint64_t fCount;
        int fVersion;
        uint32_t fLo, fHi;
    };
    // In every version-2 row, fLo + (fHi - fLo) * 256 + (256 - fHi) * 65536 reaches the count. For
    // example, 128 + 1 * 256 + 127 * 65536 = 8323456 is the largest count accepted, and one more
    // fails.
    const tCase cases[] = {
        {0, 2, 256, 256},     {256, 2, 256, 256},     {257, 2, 255, 256},   {511, 2, 255, 256},
        {1, 1, 128, 256},     {511, 1, 128, 256},     {512, 2, 254, 256},   {766, 1, 254, 256},
        {767, 2, 253, 256},   {32896, 2, 128, 256},   {32897, 2, 128, 255}, {98176, 1, 128, 255},
        {98177, 2, 128, 254}, {8323456, 2, 128, 129},
    };
    for (const tCase& c : cases)
    {
        tOts1Thresholds t;
        ASSERT_TRUE(gOts1Thresholds(c.fCount, c.fVersion, t)) << c.fCount;
        EXPECT_EQ(t.fLo, c.fLo) << c.fCount;
        EXPECT_EQ(t.fHi, c.fHi) << c.fCount;
    }
    tOts1Thresholds t;
    EXPECT_FALSE(gOts1Thresholds(8323457, 2, t));
}

TEST(Ots1Codes, EveryIndexRoundTripsThroughItsCode)
{
    for (uint64_t count : {300ull, 1000ull, 32896ull, 100000ull, 8323456ull})
    {
        tOts1Thresholds t;
        ASSERT_TRUE(gOts1Thresholds(count, 2, t));
        unsigned previousLength = 1;
        // Every index up to 70000 is checked; past that, the loop steps by 997 so the largest
        // palettes stay quick.
        for (uint64_t i = 0; i < count; i += i < 70000 ? 1 : 997)
        {
            unsigned char code[3];
            const unsigned n = gOts1EncodeIndex(uint32_t(i), t, code);
            uint32_t back = 0;
            ASSERT_EQ(gOts1DecodeIndex(code, n, t, back), n);
            ASSERT_EQ(back, i) << count;
            // Codes never get shorter as the index grows, and cut codes are refused.
            ASSERT_GE(n, previousLength);
            previousLength = n;
            if (n > 1)
            {
                // A code missing its last byte decodes to length 0.
                ASSERT_EQ(gOts1DecodeIndex(code, n - 1, t, back), 0u);
            }
        }
    }
}

TEST(tOts1Image, OneColourPicture)
{
    tOts1Image image;
    setPixels(image, std::vector<uint32_t>(12, 0x80123456), 4);
    const tBytes file = CodecTest::encode(image);
    const tParsed parsed = parse(file);
    EXPECT_EQ(parsed.fCount, 1u);
    // One colour gives a palette of one, so each of the 12 pixels is a single zero byte.
    EXPECT_EQ(parsed.fCodes, tBytes(12, 0));
    tOts1Image loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(wordsOf(loaded), std::vector<uint32_t>(12, 0x80123456));
    EXPECT_TRUE(loaded.m32BitImageContainsAlphaMask());
    EXPECT_TRUE(loaded.mGetTopDown());
}

TEST(tOts1Image, ThreeHundredColoursTakeTwoBytesForTheRarest)
{
    // Colour i appears 400 - i times, so the palette order is the colour order.
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 300; ++i)
        for (uint32_t n = 0; n < 400 - i; ++n)
            words.push_back(0xFF000000u | i * 0x10101);
    tOts1Image image;
    // The width is the word count, so the picture is a single row of 75150 pixels.
    setPixels(image, words, uint32_t(words.size()));
    const tBytes file = CodecTest::encode(image);
    const tParsed parsed = parse(file);
    ASSERT_EQ(parsed.fCount, 300u);
    uint64_t twoByte = 0;
    // A count of 300 gives fLo 255, so indices 255 to 299 take a second byte. Their pixel counts
    // run from 145 down to 101, which is 5535 extra bytes.
    for (uint32_t i = 255; i < 300; ++i)
        twoByte += 400 - i;
    EXPECT_EQ(parsed.fCodes.size(), words.size() + twoByte);
    tOts1Image loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(wordsOf(loaded), words);

    // The same codes under the version-1 signature mean other colours: a
    // version-1 file is read with its own thresholds.
    tOts1File v1;
    v1.fVersion = ' ';
    v1.fWidth = 300;
    v1.fHeight = 1;
    for (uint32_t i = 0; i < 300; ++i)
    {
        v1.fPalette.push_back(0xFF000000u | i);
        // The indices run backwards, so the first pixel names entry 299 and the last names entry
        // 0.
        v1.fIndices.push_back(299 - i);
    }
    ASSERT_TRUE(CodecTest::decode(loaded, v1.mBytes()));
    const std::vector<uint32_t> read = wordsOf(loaded);
    EXPECT_EQ(read.front(), 0xFF000000u | 299);
    EXPECT_EQ(read.back(), 0xFF000000u);
}

TEST(tOts1Image, TransparentPixelsAreStoredAsZero)
{
    tOts1Image image;
    // Alpha-0 pixels both become 0, leaving three palette entries. Alpha 1 is not treated as
    // transparent.
    setPixels(image, {0x00FFFFFF, 0x00123456, 0xFF123456, 0x01000000}, 2);
    const tBytes file = CodecTest::encode(image);
    EXPECT_EQ(parse(file).fCount, 3u);
    tOts1Image loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(wordsOf(loaded), (std::vector<uint32_t>{0, 0, 0xFF123456, 0x01000000}));
}

TEST(tOts1Image, EquallyFrequentColoursKeepTheirFirstOrder)
{
    std::vector<uint32_t> words;
    // 256 distinct colours, each used once, so the palette must follow first appearance.
    for (uint32_t i = 0; i < 256; ++i)
        words.push_back(0xFF000000u | (i * 7919u) % 0xFFFFFF);
    tOts1Image image;
    setPixels(image, words, 16);
    const tParsed parsed = parse(CodecTest::encode(image));
    ASSERT_EQ(parsed.fPalette.size(), 4u * 256);
    for (uint32_t i = 0; i < 256; ++i)
        EXPECT_EQ(
            CodecTest::tBytes(parsed.fPalette.begin() + 4 * i, parsed.fPalette.begin() + 4 * i + 4),
            (tBytes{static_cast<unsigned char>(words[i]), static_cast<unsigned char>(words[i] >> 8),
                    static_cast<unsigned char>(words[i] >> 16), 0xFF}));
    // With 256 entries every index fits one byte.
    EXPECT_EQ(parsed.fCodes.size(), 256u);
}

TEST(tOts1Image, EmptyPictures)
{
    tOts1Image image;
    image.mSetWidth(0);
    image.mSetHeight(5);
    const tBytes file = CodecTest::encode(image);
    // Signature, then varints 0 (swap), 0 (width), 5 (height), 0 (count) and two zero block sizes,
    // with no blocks after them.
    EXPECT_EQ(file, (tBytes{'0', 'T', 'S', '1', 'J', 'X', 'Q', '2', 0, 0, 5, 0, 0, 0}));
    tOts1Image loaded;
    ASSERT_TRUE(CodecTest::decode(loaded, file));
    EXPECT_EQ(loaded.mGetHeight(), 5u);
    EXPECT_EQ(loaded.mGetFullImage(), nullptr);
}

TEST(tOts1Image, SignaturesAndDamagedFiles)
{
    tOts1File good;
    good.fWidth = 2;
    good.fHeight = 2;
    good.fPalette = {0xFF0000FF, 0xFF00FF00};
    good.fIndices = {0, 1, 1, 0};
    tOts1Image image;
    ASSERT_TRUE(CodecTest::decode(image, good.mBytes()));
    EXPECT_EQ(wordsOf(image),
              (std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF}));
    tOts1File swapped = good;
    swapped.fSwap = true;
    ASSERT_TRUE(CodecTest::decode(image, swapped.mBytes()));
    EXPECT_EQ(wordsOf(image)[1], 0xFF00FF00u);

    struct tCase
    {
        const char* fName;
        tBytes fFile;
    };
    tOts1File third = good;
    third.fVersion = '3';
    tOts1File outside = good;
    // Index 2 with a palette of two entries.
    outside.fIndices = {0, 1, 2, 0};
    tOts1File shortPalette = good;
    // States three entries while only two words are written.
    shortPalette.fStatedCount = 3;
    tOts1File fewCodes = good;
    // Three codes for four pixels.
    fewCodes.fIndices = {0, 1, 1};
    tBytes cut = good.mBytes();
    cut.resize(cut.size() - 3);
    tBytes bigBlock = good.mBytes();
    bigBlock[14] = 0x7F; // the code block's size, past the end
    const tCase cases[] = {
        {"eighth signature byte 3", third.mBytes()},
        {"shorter than a signature", tBytes{'0', 'T', 'S', '1', 'J', 'X', 'Q'}},
        {"index past the palette", outside.mBytes()},
        {"palette shorter than its count", shortPalette.mBytes()},
        {"fewer codes than pixels", fewCodes.mBytes()},
        {"cut block", cut},
        {"block past the end", bigBlock},
    };
    for (const tCase& c : cases)
    {
        // A failed decode must empty the image even after an earlier success into the same object.
        EXPECT_FALSE(CodecTest::decode(image, c.fFile)) << c.fName;
        CodecTest::expectEmpty(image);
    }
}

TEST(tOts1Image, DitherKeepsSmallPalettesAndReducesLargeOnes)
{
    std::vector<uint32_t> few;
    // 511 distinct colours, no more than the limit, so dithering must leave every pixel as it was.
    for (uint32_t i = 0; i < 511; ++i)
        few.push_back(0xFF000000u | i * 33);
    tOts1Image image;
    setPixels(image, few, 7);
    ASSERT_TRUE(image.mReduceColorsDither(511));
    EXPECT_EQ(wordsOf(image), few);

    // 2000 colours, one of them covering half the picture.
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 4000; ++i)
        many.push_back(i % 2 ? 0xFF336699u : 0xFF000000u | ((i * 2654435761u) & 0xFFFFFF));
    setPixels(image, many, 80);
    ASSERT_TRUE(image.mReduceColorsDither(511));
    const std::vector<uint32_t> reduced = wordsOf(image);
    EXPECT_LE(std::set<uint32_t>(reduced.begin(), reduced.end()).size(), 511u);
    // The colour on every odd pixel covers half the picture and must come through exactly.
    for (size_t i = 1; i < reduced.size(); i += 2)
        ASSERT_EQ(reduced[i], 0xFF336699u);
}

TEST(tOts1Image, LowPassMergesRareColoursIntoNearFrequentOnes)
{
    std::vector<uint32_t> words(100, 0xFF808080u);
    words[3] = 0xFF818080u;  // near, rare: merged
    words[50] = 0xFF0000FFu; // far: kept
    tOts1Image image;
    setPixels(image, words, 10);
    // kColorCompressionNone changes no pixel.
    ASSERT_TRUE(image.mReduceColorsLowPassFilter(tImageBase::kColorCompressionNone));
    EXPECT_EQ(wordsOf(image), words);
    ASSERT_TRUE(image.mReduceColorsLowPassFilter(tImageBase::kColorCompressionLevel3));
    const std::vector<uint32_t> merged = wordsOf(image);
    EXPECT_EQ(merged[3], 0xFF808080u);
    EXPECT_EQ(merged[50], 0xFF0000FFu);
}

TEST(tOts1Image, FileSniffers)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ots1-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tOts1Image image;
    setPixels(image, {0xFF010203, 0xFF040506}, 2);
    const tBytes file = CodecTest::encode(image);
    const std::string good = (folder / "good.ots").string();
    const std::string other = (folder / "other.ots").string();
    FILE* f = std::fopen(good.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    f = std::fopen(other.c_str(), "wb");
    // The second file holds only the first 12 bytes: a whole signature with a cut body.
    std::fwrite(file.data(), 1, 12, f);
    std::fclose(f);

    tString goodPath(good.c_str()), otherPath(other.c_str()), missing("/no/such/file.ots");
    EXPECT_TRUE(gIsOts1File(goodPath));
    EXPECT_TRUE(gIsValidOts(goodPath));
    // gIsOts1File accepts the cut file from its signature alone, while gIsValidOts refuses it.
    EXPECT_TRUE(gIsOts1File(otherPath));
    EXPECT_FALSE(gIsValidOts(otherPath));
    EXPECT_FALSE(gIsOts1File(missing));
    std::filesystem::remove_all(folder);
}

} // namespace
