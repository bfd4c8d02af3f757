/*
 * Checks tIOBuffer over fixed blocks, over blocks grown by
 * DefaultRefillIOBufferForWritingCallback, and over a refill callback that supplies the next block
 * while reading. tGrowable starts with no block and the default refill, and frees the final block
 * itself. The tests pin the growth sizes, the 32-bit length limit, and the reported length: while
 * writing it is the block length, and after closing it is the bytes written.
 */
#include "IOInterface/tIOBuffer.h"
#include "tStreamTestBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A growable stream and the block it ends with, freed as its user would.
struct tGrowable
{
    tIOBuffer fStream{nullptr, 0, DefaultRefillIOBufferForWritingCallback};
    // mGetBuffer(nullptr) returns the block without its length. The block is new[]-allocated by
    // the refill and owned by the user.
    ~tGrowable() { delete[] fStream.mGetBuffer(nullptr); }
    unsigned long mLength()
    {
        unsigned long length = 0;
        fStream.mGetBuffer(&length);
        return length;
    }
};

TEST(tIOBufferTest, GrowsByTheGrowthRule)
{
    struct tCase
    {
        unsigned long fFirst;  // bytes written first, 4096 at a time
        unsigned long fSecond; // then bytes in one write
        unsigned long fBlock;  // block length after the second write
    };
    const tCase cases[] = {
        {0, 10, 8192},
        {0, 8192 - 4096, 8192},
        {8192, 5000, 32768},
        {0, 2000000, (2004096ul & ~0xFFFFul) + 1048576},
        {0, 1048576 - 4097, 1048576},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fFirst) + " then " + std::to_string(c.fSecond));
        tGrowable growable;
        ASSERT_TRUE(growable.fStream.mOpenForWrite());
        const tStreamBytes first = MakeStreamPattern(c.fFirst, 1);
        const tStreamBytes second = MakeStreamPattern(c.fSecond, 2);
        for (size_t at = 0; at < first.size(); at += 4096)
            ASSERT_EQ(growable.fStream.mWrite(first.data() + at, 4096), 4096u);
        ASSERT_EQ(growable.fStream.mWrite(second.data(), second.size()), second.size());
        EXPECT_EQ(growable.mLength(), c.fBlock);
        EXPECT_TRUE(growable.fStream.mClose());
        // After closing, the length reports the bytes written, not the block's size.
        EXPECT_EQ(growable.mLength(), c.fFirst + c.fSecond);
        unsigned char* block = growable.fStream.mGetBuffer(nullptr);
        EXPECT_TRUE(std::memcmp(block + c.fFirst, second.data(), second.size()) == 0);
    }
}

TEST(tIOBufferTest, ReopenedForReadingGivesExactlyTheBytesWritten)
{
    tGrowable growable;
    ASSERT_TRUE(growable.fStream.mOpenForWrite());
    ASSERT_EQ(growable.fStream.mWrite("0123456789", 10), 10u);
    EXPECT_TRUE(growable.fStream.mClose());
    ASSERT_TRUE(growable.fStream.mOpenForRead());
    EXPECT_EQ(growable.fStream.mGetSize(), 10u);
    char text[32] = {};
    EXPECT_EQ(growable.fStream.mRead(text, sizeof text), 10u);
    EXPECT_STREQ(text, "0123456789");
}

TEST(tIOBufferTest, FixedBlockStopsAtItsEnd)
{
    unsigned char block[100];
    std::memset(block, 7, sizeof block);
    tIOBuffer stream(block, sizeof block);
    ASSERT_TRUE(stream.mOpenForRead());
    // Seeking exactly to the end is allowed, but one byte past it or a 33-bit offset is refused.
    EXPECT_TRUE(stream.mSetPosition(100));
    EXPECT_FALSE(stream.mSetPosition(101));
    EXPECT_FALSE(stream.mSetPosition(0x100000000ull));
    ASSERT_TRUE(stream.mSetPosition(0));
    unsigned char out[200];
    EXPECT_EQ(stream.mRead(out, 200), 100u);

    ASSERT_TRUE(stream.mOpenForWrite());
    const tStreamBytes big = MakeStreamPattern(150);
    // A fixed block with no refill cuts the 150-byte write at its 100 bytes.
    EXPECT_EQ(stream.mWrite(big.data(), big.size()), 100u);
    EXPECT_TRUE(stream.mClose());
    EXPECT_TRUE(std::memcmp(block, big.data(), 100) == 0);
}

TEST(tIOBufferTest, NoBlockAndNoRefillCannotOpen)
{
    tIOBuffer stream(nullptr, 0);
    EXPECT_FALSE(stream.mExists());
    EXPECT_FALSE(stream.mOpenForWrite());
    EXPECT_FALSE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetSize(), 0u);
}

TEST(tIOBufferTest, SizesBeyondThirtyTwoBitsAreRefused)
{
    unsigned char block[16] = {};
    tIOBuffer tooLong(block, 0x100000000ul);
    EXPECT_FALSE(tooLong.mExists());

    tIOBuffer stream(block, sizeof block);
    // A refused mSetBuffer returns nullptr and keeps the previous block and length, as the next
    // lines check. It refuses both a 2^32 length and a third argument of 9 beyond a length of 8.
    EXPECT_EQ(stream.mSetBuffer(block, 0x100000000ul, 0), nullptr);
    EXPECT_EQ(stream.mSetBuffer(block, 8, 9), nullptr);
    unsigned long length = 0;
    EXPECT_EQ(stream.mGetBuffer(&length), block);
    EXPECT_EQ(length, sizeof block);

    // The growth rule is worked out in 64 bits: a block that would pass 4 GiB is refused.
    tGrowable growable;
    ASSERT_TRUE(growable.fStream.mOpenForWrite());
    EXPECT_FALSE(
        DefaultRefillIOBufferForWritingCallback(&growable.fStream, nullptr, 0, 0xFFFFFFFFul));
    EXPECT_FALSE(
        DefaultRefillIOBufferForWritingCallback(&growable.fStream, nullptr, 0, 0x100000000ul));
    // Both refused requests leave the stream without a block.
    EXPECT_EQ(growable.mLength(), 0u);
}

TEST(tIOBufferTest, RefillOnlyGrowsStreamsOpenForWriting)
{
    // A null stream and a stream not yet opened for writing are refused, and no block is
    // allocated.
    EXPECT_FALSE(DefaultRefillIOBufferForWritingCallback(nullptr, nullptr, 0, 10));
    tGrowable growable;
    EXPECT_FALSE(DefaultRefillIOBufferForWritingCallback(&growable.fStream, nullptr, 0, 10));
    EXPECT_EQ(growable.fStream.mGetBuffer(nullptr), nullptr);
}

// A refill that hands out the next block of a sequence, as a reader over pieces.
unsigned char gPieces[3][4] = {{'a', 'b', 'c', 'd'}, {'e', 'f', 'g', 'h'}, {'i', 'j', 0, 0}};
int gNextPiece = 0;

// Ignores its other arguments and installs the next piece as the stream's block; the third piece
// holds only 2 bytes. Once all three are used it returns false, which ends the read.
bool NextPiece(tIOBuffer* stream, unsigned char*, unsigned long, unsigned long)
{
    if (gNextPiece >= 3)
        return false;
    const unsigned long length = gNextPiece == 2 ? 2 : 4;
    stream->mSetBuffer(gPieces[gNextPiece++], length, 0);
    return true;
}

TEST(tIOBufferTest, ReadingRefillContinuesIntoTheNextBlock)
{
    // Piece 0 goes to the constructor, so the refills start at piece 1. The 16-byte read gathers 4
    // + 4 + 2 = 10 bytes, and the zeroed text lets EXPECT_STREQ compare them.
    gNextPiece = 1;
    tIOBuffer stream(gPieces[0], 4, NextPiece);
    ASSERT_TRUE(stream.mOpenForRead());
    char text[16] = {};
    EXPECT_EQ(stream.mRead(text, sizeof text), 10u);
    EXPECT_STREQ(text, "abcdefghij");
}

} // namespace
