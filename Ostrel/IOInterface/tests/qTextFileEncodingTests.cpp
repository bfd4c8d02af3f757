/*
 * Checks that gReadTextFileEncoding finds a byte-order mark from the start of the stream wherever
 * the stream stands, and that gWriteTextFileEncoding writes marks that read back. Each detection
 * case starts at position 1 with the encoding preset to UTF-8, so a correct result shows that the
 * reader rewinds and overwrites the preset. The position afterwards shows where the reader stops:
 * just after the mark, or at 0 when there is none.
 */
#include "IOInterface/qTextFileEncoding.h"
#include "IOInterface/tIOBuffer.h"
#include "tStreamTestBytes.h"

#include <gtest/gtest.h>

namespace
{

TEST(tTextFileEncodingTest, DetectsEachMarkAndStopsAfterIt)
{
    struct tCase
    {
        tStreamBytes fBytes;
        eTextEncoding fEncoding;
        unsigned long long fPosition;
    };
    // FF FE followed by two non-zero-pair bytes is UTF-16LE, not UTF-32LE, so only two bytes are
    // taken. A mark cut short (EF BB) counts as no mark and leaves the position at 0.
    const tCase cases[] = {
        {{0xFF, 0xFE, 0x00, 0x00, 0x41, 0, 0, 0}, kTextEncodingUTF32LE, 4},
        {{0x00, 0x00, 0xFE, 0xFF, 0, 0, 0, 0x41}, kTextEncodingUTF32BE, 4},
        {{0xFF, 0xFE, 0x41, 0x00}, kTextEncodingUTF16LE, 2},
        {{0xFF, 0xFE}, kTextEncodingUTF16LE, 2},
        {{0xFE, 0xFF, 0x00, 0x41}, kTextEncodingUTF16BE, 2},
        {{0xEF, 0xBB, 0xBF, 'x'}, kTextEncodingUTF8, 3},
        {{0xEF, 0xBB, 0xBF}, kTextEncodingUTF8, 3},
        {{0xEF, 0xBB}, kTextEncodingNone, 0},
        {{'a', 'b', 'c', 'd', 'e'}, kTextEncodingNone, 0},
        {{'a'}, kTextEncodingNone, 0},
    };
    for (const tCase& c : cases)
    {
        tStreamBytes bytes = c.fBytes;
        tIOBuffer stream(bytes.data(), bytes.size());
        ASSERT_TRUE(stream.mOpenForRead());
        stream.mSetPosition(1);
        eTextEncoding encoding = kTextEncodingUTF8;
        EXPECT_TRUE(gReadTextFileEncoding(&stream, encoding));
        EXPECT_EQ(encoding, c.fEncoding);
        EXPECT_EQ(stream.mGetPosition(), c.fPosition);
    }
    eTextEncoding encoding;
    // A null stream and a stream that was never opened are both refused.
    EXPECT_FALSE(gReadTextFileEncoding(nullptr, encoding));
    unsigned char one = 'x';
    tIOBuffer closed(&one, 1);
    EXPECT_FALSE(gReadTextFileEncoding(&closed, encoding));
}

TEST(tTextFileEncodingTest, WritesEachMark)
{
    // Values 0 to 5 are writable encodings and 6 is refused. Each written mark is read back from a
    // reopened stream and must end exactly where the writing ended.
    for (int e = 0; e <= 6; ++e)
    {
        unsigned char block[8] = {};
        tIOBuffer stream(block, sizeof block);
        ASSERT_TRUE(stream.mOpenForWrite());
        const bool ok = gWriteTextFileEncoding(&stream, static_cast<eTextEncoding>(e));
        EXPECT_EQ(ok, e <= 5);
        // Without a mark nothing is written, and an empty block cannot be read.
        if (!ok || e == kTextEncodingNone)
            continue;
        const unsigned long long written = stream.mGetPosition();
        stream.mClose();
        ASSERT_TRUE(stream.mOpenForRead());
        eTextEncoding read = kTextEncodingNone;
        ASSERT_TRUE(gReadTextFileEncoding(&stream, read));
        EXPECT_EQ(read, e);
        EXPECT_EQ(stream.mGetPosition(), written);
    }
    unsigned char block[4];
    tIOBuffer reading(block, sizeof block);
    reading.mOpenForRead();
    // A stream open only for reading cannot take a mark.
    EXPECT_FALSE(gWriteTextFileEncoding(&reading, kTextEncodingUTF8));
    // A block too small for the mark.
    tIOBuffer tiny(block, 2);
    tiny.mOpenForWrite();
    EXPECT_FALSE(gWriteTextFileEncoding(&tiny, kTextEncodingUTF8));
}

} // namespace
