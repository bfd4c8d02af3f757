/*
 * Checks tIFFParser with GoogleTest: the exact bytes written, buffer growth, the result codes of
 * refused writes and reads, round trips of every kind of block, lookup and in-place replacement by
 * offset, and nested children. Untrusted input is imitated by read-only buffers that are cut short
 * or hold lengths that do not fit. tExactCopy puts such bytes in a heap block of exactly their
 * size, so that a sanitizer flags any read past them. Walk reads a container as a caller would,
 * fetching every payload, and SampleContainer builds the 64-byte, four-block container that
 * several tests share.
 */
#include "Database/tIFFParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Copies only the used bytes, so two parsers compare equal when their blocks match, whatever room
// each has allocated.
Bytes BytesOf(const tIFFParser& parser)
{
    unsigned long used = 0;
    const auto* buffer = static_cast<const unsigned char*>(parser.mGetBuffer(&used));
    return buffer != nullptr ? Bytes(buffer, buffer + used) : Bytes();
}

// The bytes in a heap block of exactly their size, so that any read past them
// lands in the sanitizer's red zone.
struct tExactCopy
{
    // An empty input still allocates one byte so that the pointer is not null; fSize stays 0, so
    // the parser sees no bytes.
    explicit tExactCopy(const Bytes& bytes)
        : fSize(bytes.size()), fBytes(new unsigned char[bytes.size() > 0 ? bytes.size() : 1])
    {
        if (!bytes.empty())
            std::memcpy(fBytes.get(), bytes.data(), bytes.size());
    }
    size_t fSize;
    std::unique_ptr<unsigned char[]> fBytes;
};

struct tBlockSeen
{
    std::string fTag;
    unsigned long fLength;
    unsigned long fOffset;
};

// Enumerates the blocks as a reader would, reading every payload.
std::vector<tBlockSeen> Walk(const tIFFParser& parser)
{
    std::vector<tBlockSeen> seen;
    // 16 bytes hold a tag of up to 15 characters and its NUL; these tests use widths of at most 4.
    char tag[16];
    unsigned long length = 0;
    if (parser.mStartParse(tag, &length) != 0)
        return seen;
    // The first block sits at offset 0; mGetNextBlockInfo then moves offset past each block in
    // turn.
    unsigned long offset = 0;
    do
    {
        seen.push_back({tag, length, offset});
        // One byte more than the payload, so that data() is usable even for an empty block.
        std::vector<unsigned char> payload(length + 1);
        unsigned long got = 0;
        // A maximum equal to the length checks that a payload of exactly the limit is accepted.
        EXPECT_EQ(parser.mGetBlock(tag, offset, length, &got, payload.data()), 0);
        EXPECT_EQ(got, length);
    } while (parser.mGetNextBlockInfo(tag, &length, &offset) == 0);
    return seen;
}

// A container with 4-byte tags and lengths of every kind of block.
Bytes SampleContainer()
{
    tIFFParser inner(4, 4, 64);
    const uint16_t pages[] = {1, 0xBEEF};
    EXPECT_EQ(inner.mAdd16BitDataBlock("PAGE", 2, pages), 0);
    EXPECT_EQ(inner.mAddBlock("NAME", 5, "Title"), 0);

    tIFFParser outer(4, 4, 64);
    const uint32_t values[] = {7, 70000};
    // Resulting offsets: VERS at 0 (9 bytes), POS at 9 (8 + 2 × 3 = 14), CHAP at 23 (8 + 12 + 13 =
    // 33), END at 56; 64 bytes in all.
    EXPECT_EQ(outer.mAddBlock("VERS", 1, "\x02"), 0);
    // 70000 needs three bytes, so three bytes per value keep it whole.
    EXPECT_EQ(outer.mAddBlockFrom32BitData("POS", 3, 2, values), 0);
    EXPECT_EQ(outer.mAddNestedBlock("CHAP", inner), 0);
    EXPECT_EQ(outer.mAddBlock("END", 0, nullptr), 0);
    return BytesOf(outer);
}

TEST(tIFFParser, WritesTheDocumentedBytes)
{
    tIFFParser parser(4, 4, 512);
    EXPECT_EQ(parser.mAddBlock("AB", 3, "\x01\x02\x03"), 0);
    // "AB" is padded with two spaces to the 4-byte tag, followed by the length 3 in four
    // big-endian bytes and then the payload.
    EXPECT_EQ(BytesOf(parser),
              (Bytes{0x41, 0x42, 0x20, 0x20, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03}));

    tIFFParser values(3, 3, 256);
    const uint32_t numbers[] = {1, 70000};
    EXPECT_EQ(values.mAddBlockFrom32BitData("IX", 3, 2, numbers), 0);
    // Three bytes per value make the length 6, written in the 3-byte length field as 00 00 06;
    // 70000 is 0x011170.
    EXPECT_EQ(BytesOf(values),
              (Bytes{'I', 'X', ' ', 0x00, 0x00, 0x06, 0x00, 0x00, 0x01, 0x01, 0x11, 0x70}));

    tIFFParser shorts(2, 1, 16);
    const uint16_t pair[] = {0x0102, 0xFFFE};
    EXPECT_EQ(shorts.mAdd16BitDataBlock("S", 2, pair), 0);
    // With a 1-byte length field, the length 4 (two values of two bytes) is a single byte.
    EXPECT_EQ(BytesOf(shorts), (Bytes{'S', ' ', 4, 0x01, 0x02, 0xFF, 0xFE}));
}

TEST(tIFFParser, GrowsInWholeQuanta)
{
    tIFFParser parser(4, 4, 512);
    const std::vector<unsigned char> payload(600 - 8, 0xAA);
    // 592 payload bytes plus the 8-byte header make 600 used, rounded up to the next multiple of
    // 512, which is 1024.
    EXPECT_EQ(parser.mAddBlock("BIG", payload.size(), payload.data()), 0);
    EXPECT_EQ(parser.mGetAllocatedSize(), 1024u);
    EXPECT_EQ(parser.mGetUsedLength(), 600u);
    // Room that is there already is not allocated again.
    const void* before = parser.mGetBuffer(nullptr);
    // 600 + 424 = 1024 fits exactly.
    EXPECT_TRUE(parser.mResizeBuffer(424));
    EXPECT_EQ(parser.mGetBuffer(nullptr), before);
    // Growing doubles the room, so that block after block is not copied anew.
    EXPECT_TRUE(parser.mResizeBuffer(425));
    // 600 + 425 = 1025 passes 1024; twice 1024 is 2048, already a multiple of 512.
    EXPECT_EQ(parser.mGetAllocatedSize(), 2048u);
    EXPECT_EQ(parser.mGetUsedLength(), 600u);

    tIFFParser writer(4, 4, 512);
    int moves = 0;
    for (int i = 0; i < 65536; ++i)
    {
        const void* at = writer.mGetBuffer(nullptr);
        ASSERT_EQ(writer.mAddBlock("CHAP", 4, "abcd"), 0);
        moves += writer.mGetBuffer(nullptr) != at ? 1 : 0;
    }
    EXPECT_EQ(writer.mGetUsedLength(), 65536u * 12);
    // 65536 blocks of 12 bytes fill 786432 bytes. Doubling from 512 reaches 1048576 after 11
    // doublings, so at most twelve allocations, the first of them counted as a move from no
    // buffer.
    EXPECT_LE(moves, 12);
}

TEST(tIFFParser, RefusesWhatItCannotWrite)
{
    tIFFParser parser(4, 4, 64);
    // "TOOLONG" has 7 characters for a 4-byte tag; nothing is written, as the used length shows.
    EXPECT_EQ(parser.mAddBlock("TOOLONG", 0, nullptr), 2);
    EXPECT_EQ(parser.mGetUsedLength(), 0u);

    tIFFParser narrow(4, 1, 64);
    const std::vector<unsigned char> payload(256, 1);
    // A 1-byte length field holds at most 255, so 256 bytes are refused with 4; 128 values of 2
    // bytes also make 256.
    EXPECT_EQ(narrow.mAddBlock("X", 255, payload.data()), 0);
    EXPECT_EQ(narrow.mAddBlock("X", 256, payload.data()), 4);
    const uint32_t values[128] = {};
    EXPECT_EQ(narrow.mAddBlockFrom32BitData("X", 2, 128, values), 4);
    // Only the first block is kept: 4 tag bytes, 1 length byte and 255 payload bytes.
    EXPECT_EQ(narrow.mGetUsedLength(), 4u + 1 + 255);

    Bytes bytes = SampleContainer();
    tIFFParser reader(4, 4, 64);
    // Read-only: every writer, the in-place mReplaceBlock included, answers 3, and the used length
    // stays as it was.
    reader.mSetBuffer(bytes.data(), bytes.size(), bytes.size(), false, true);
    const uint16_t shorts[] = {1};
    tIFFParser child(4, 4, 64);
    EXPECT_EQ(reader.mAddBlock("A", 1, "x"), 3);
    EXPECT_EQ(reader.mAddNestedBlock("A", child), 3);
    EXPECT_EQ(reader.mAddBlockFrom32BitData("A", 4, 1, values), 3);
    EXPECT_EQ(reader.mAdd16BitDataBlock("A", 1, shorts), 3);
    EXPECT_EQ(reader.mReplaceBlock("VERS", 0, 1, "\x03"), 3);
    EXPECT_EQ(reader.mGetUsedLength(), bytes.size());

    // A 5-byte length field is outside 1 to 4, so the parser refuses writing and reading alike.
    tIFFParser badWidths(4, 5, 64);
    EXPECT_EQ(badWidths.mAddBlock("A", 0, nullptr), 3);
    EXPECT_EQ(badWidths.mStartParse(), 3);
}

TEST(tIFFParser, RoundTripsEveryKindOfBlock)
{
    // Tag width 3 leaves no padding for three-letter names; width 4 adds one space.
    for (unsigned long width : {3ul, 4ul})
    {
        SCOPED_TRACE(width);
        tIFFParser inner(width, width, 32);
        const uint16_t shorts[] = {0, 1, 0xFFFF};
        ASSERT_EQ(inner.mAdd16BitDataBlock("SH", 3, shorts), 0);

        tIFFParser writer(width, width, 32);
        const uint32_t values[] = {0, 1, 0x80, 0xFFFFFFFF};
        ASSERT_EQ(writer.mAddBlock("RAW", 4, "a\0b\n"), 0);
        // One block for each value width from 1 to 4, all under the tag "I".
        for (unsigned long b = 1; b <= 4; ++b)
            ASSERT_EQ(writer.mAddBlockFrom32BitData("I", b, 4, values), 0);
        ASSERT_EQ(writer.mAddNestedBlock("NST", inner), 0);
        ASSERT_EQ(writer.mAddBlock("NIL", 0, nullptr), 0);

        Bytes bytes = BytesOf(writer);
        tIFFParser reader(width, width, 32);
        reader.mSetBuffer(bytes.data(), bytes.size(), bytes.size(), false, true);
        const auto seen = Walk(reader);
        ASSERT_EQ(seen.size(), 7u);
        const std::string pad(width - 3, ' ');
        EXPECT_EQ(seen[0].fTag, "RAW" + pad);
        EXPECT_EQ(seen[1].fTag, "I  " + pad);
        EXPECT_EQ(seen[6].fLength, 0u);

        unsigned long length = 0;
        unsigned long offset = 0;
        char raw[4];
        ASSERT_EQ(reader.mFindBlock("RAW", &length, &offset, 0), 0);
        ASSERT_EQ(reader.mGetBlock("RAW", offset, sizeof(raw), &length, raw), 0);
        EXPECT_EQ(std::string(raw, length), std::string("a\0b\n", 4));

        offset = 0;
        for (unsigned long b = 1; b <= 4; ++b)
        {
            ASSERT_EQ(reader.mFindBlock("I", &length, &offset, offset), 0);
            uint32_t read[4] = {};
            unsigned long count = 0;
            ASSERT_EQ(reader.mGetDataBlockIntoIntArray("I", offset, 4, b, &count, read), 0);
            ASSERT_EQ(count, 4u);
            // Reading keeps only the low b bytes of each written value; for example, 0xFFFFFFFF
            // read back from 1 byte is 0xFF. A b of 4 is handled apart because shifting 1u by 32
            // is not defined.
            const uint32_t mask = b == 4 ? 0xFFFFFFFFu : (1u << (8 * b)) - 1;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(read[i], values[i] & mask) << b;
            // Tag and length are both width bytes wide, so this steps past the block just read,
            // where the search for the next "I" starts.
            offset += width * 2 + length;
        }

        ASSERT_EQ(reader.mFindBlock("NST", &length, &offset, 0), 0);
        // Borrowed, copied, and into a child's own large enough buffer.
        tIFFParser borrowed(1, 1, 1);
        tIFFParser copied(1, 1, 1);
        tIFFParser owned(width, width, 32);
        // Room for the whole payload makes the reader copy into owned's own buffer, which keeps
        // owned's widths, and they match.
        ASSERT_TRUE(owned.mResizeBuffer(length));
        ASSERT_EQ(reader.mGetNestedBlock("NST", offset, borrowed, true, false), 0);
        ASSERT_EQ(reader.mGetNestedBlock("NST", offset, copied, true, true), 0);
        ASSERT_EQ(reader.mGetNestedBlock("NST", offset, owned, false, false), 0);
        EXPECT_TRUE(borrowed.mIsReadOnly());
        EXPECT_FALSE(copied.mIsReadOnly());
        EXPECT_EQ(borrowed.mGetTagWidth(), width);
        // The copied child reads from its own buffer, not from the reader's bytes that the
        // borrowed child points into.
        EXPECT_NE(copied.mGetBuffer(nullptr), borrowed.mGetBuffer(nullptr));
        for (tIFFParser* child : {&borrowed, &copied, &owned})
        {
            uint16_t read[3] = {};
            unsigned long count = 0;
            unsigned long at = 0;
            ASSERT_EQ(child->mFindBlock("SH", &length, &at, 0), 0);
            ASSERT_EQ(child->mGet16BitDataBlock("SH", at, 3, &count, read), 0);
            EXPECT_EQ(count, 3u);
            EXPECT_EQ(read[2], 0xFFFF);
            EXPECT_EQ(BytesOf(*child), BytesOf(inner));
        }
        // A copied child can be written to.
        EXPECT_EQ(copied.mAddBlock("X", 1, "y"), 0);
    }
}

TEST(tIFFParser, FindsReadsAndReplacesByOffset)
{
    tIFFParser parser(4, 4, 64);
    // Blocks: DUP at 0 (10 bytes), ONE at 10 (11 bytes), DUP at 21 (10 bytes); 31 bytes in all.
    ASSERT_EQ(parser.mAddBlock("DUP", 2, "aa"), 0);
    ASSERT_EQ(parser.mAddBlock("ONE", 3, "bbb"), 0);
    ASSERT_EQ(parser.mAddBlock("DUP", 2, "cc"), 0);

    unsigned long length = 99;
    unsigned long offset = 0;
    // A miss also sets the length to 0.
    EXPECT_EQ(parser.mFindBlock("NONE", &length, &offset, 0), 1);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(parser.mFindBlock("TOOLONG", &length, &offset, 0), 2);

    ASSERT_EQ(parser.mFindBlock("DUP", &length, &offset, 0), 0);
    EXPECT_EQ(offset, 0u);
    // Starting at 0 + 8 + 2 = 10 skips the first DUP and finds the one at 21.
    ASSERT_EQ(parser.mFindBlock("DUP", &length, &offset, offset + 8 + length), 0);
    EXPECT_EQ(offset, 21u);

    char payload[8] = {};
    unsigned long got = 0;
    // The tag at offset 0 is DUP, so asking for ONE there gives 1.
    EXPECT_EQ(parser.mGetBlock("ONE", 0, 8, &got, payload), 1);
    // A 2-byte payload with a maximum of 1 gives 4 and copies nothing, so payload[0] stays 0.
    EXPECT_EQ(parser.mGetBlock("DUP", 21, 1, &got, payload), 4);
    EXPECT_EQ(payload[0], 0);
    EXPECT_EQ(parser.mReplaceBlock("ONE", 21, 2, "zz"), 1);
    // The stored length at 21 is 2, so a 3-byte replacement is refused with 3.
    EXPECT_EQ(parser.mReplaceBlock("DUP", 21, 3, "zzz"), 3);
    EXPECT_EQ(parser.mReplaceBlock("DUP", 21, 2, "zz"), 0);
    EXPECT_EQ(parser.mGetBlock("DUP", 21, 8, &got, payload), 0);
    EXPECT_EQ(std::string(payload, got), "zz");

    uint32_t values[1];
    unsigned long count = 0;
    // ONE holds 3 bytes, which are 3 one-byte values; that is above the maximum of 2, and the
    // count is still set before 4 comes back.
    EXPECT_EQ(parser.mGetDataBlockIntoIntArray("ONE", 10, 2, 1, &count, values), 4);
    EXPECT_EQ(count, 3u);
    uint16_t shorts[1];
    // 3 payload bytes exceed 2 × 1.
    EXPECT_EQ(parser.mGet16BitDataBlock("ONE", 10, 1, &count, shorts), 4);

    char tag[5];
    unsigned long next = 21;
    // The block at 21 is the last one, so there is no next block.
    EXPECT_EQ(parser.mGetNextBlockInfo(tag, &length, &next), 5);
    EXPECT_EQ(parser.mGetBlockTag(tag, 10), 0);
    // Tags come back padded to the width and ended with a NUL, hence the 5-byte buffer.
    EXPECT_STREQ(tag, "ONE ");
    EXPECT_EQ(parser.mBlockLen(10), 3u);

    // The parser nests a copy of itself.
    ASSERT_EQ(parser.mAddNestedBlock("SELF", parser), 0);
    ASSERT_EQ(parser.mFindBlock("SELF", &length, &offset, 0), 0);
    // The nested payload is the 31 bytes the parser held before the block was added.
    EXPECT_EQ(length, 31u);
    tIFFParser child(4, 4, 64);
    ASSERT_EQ(parser.mGetNestedBlock("SELF", offset, child, true, false), 0);
    EXPECT_EQ(Walk(child).size(), 3u);
}

TEST(tIFFParser, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    const Bytes whole = SampleContainer();
    tIFFParser full(4, 4, 64);
    Bytes copy = whole;
    full.mSetBuffer(copy.data(), copy.size(), copy.size(), false, true);
    const auto complete = Walk(full);
    // VERS, POS, CHAP and END.
    ASSERT_EQ(complete.size(), 4u);

    // Every proper prefix, from no bytes up to all but the last byte, so END, which ends at the
    // last byte, is never whole.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        // An exact-size heap copy of the first cut bytes.
        tExactCopy bytes(Bytes(whole.begin(), whole.begin() + long(cut)));
        tIFFParser parser(4, 4, 64);
        parser.mSetBuffer(bytes.fBytes.get(), bytes.fSize, bytes.fSize, false, true);

        // Only the blocks that end within the cut are seen.
        const auto seen = Walk(parser);
        size_t whole_blocks = 0;
        for (const auto& block : complete)
            if (block.fOffset + 8 + block.fLength <= cut)
                ++whole_blocks;
        EXPECT_EQ(seen.size(), whole_blocks);

        const auto& last = complete.back();
        unsigned long length = 0;
        unsigned long offset = 0;
        EXPECT_NE(parser.mFindBlock("END", &length, &offset, 0), 0);
        char tag[5];
        EXPECT_NE(parser.mGetBlockTag(tag, last.fOffset), 0);
        EXPECT_EQ(parser.mBlockLen(last.fOffset), 0u);

        const auto& chapter = complete[2];
        tIFFParser child(4, 4, 64);
        // Read as a child only when the cut reaches the end of CHAP's payload; otherwise refused
        // with 5.
        const int nested = parser.mGetNestedBlock("CHAP", chapter.fOffset, child, true, false);
        if (chapter.fOffset + 8 + chapter.fLength <= cut)
            EXPECT_EQ(nested, 0);
        else
            EXPECT_EQ(nested, 5);
        uint32_t values[2];
        unsigned long count = 0;
        // POS is checked only when the cut falls before its end.
        if (complete[1].fOffset + 8 + complete[1].fLength > cut)
        {
            EXPECT_EQ(
                parser.mGetDataBlockIntoIntArray("POS", complete[1].fOffset, 2, 3, &count, values),
                5);
        }
    }
}

TEST(tIFFParser, RefusesLengthsThatDoNotFit)
{
    // Each case gives the bytes, how many whole blocks a walk sees, and what mGetBlock of "AAAA"
    // at 0 returns. In the last case with blocks the first tag is "A   ", so reading "AAAA" there
    // gives 1 rather than 0.
    const struct
    {
        const char* name;
        Bytes bytes;
        size_t blocksSeen;
        int firstBlockRead; // mGetBlock of "AAAA" at offset 0
    } cases[] = {
        {"length past the end", {'A', 'A', 'A', 'A', 0, 0, 0, 5, 1, 2, 3, 4}, 0, 5},
        {"length all ones", {'A', 'A', 'A', 'A', 0xFF, 0xFF, 0xFF, 0xFF, 1}, 0, 5},
        {"header cut", {'A', 'A', 'A'}, 0, 5},
        {"empty block then a cut header", {'A', 'A', 'A', 'A', 0, 0, 0, 0, 'B', 'B'}, 1, 0},
        {"second block one byte short",
         {'A', ' ', ' ', ' ', 0, 0, 0, 1, 9, 'B', ' ', ' ', ' ', 0, 0, 0, 2, 7},
         1,
         1},
        {"nothing", {}, 0, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tExactCopy bytes(c.bytes);
        tIFFParser parser(4, 4, 64);
        parser.mSetBuffer(bytes.fBytes.get(), bytes.fSize, bytes.fSize, false, true);
        EXPECT_EQ(Walk(parser).size(), c.blocksSeen);
        char tag[5];
        unsigned long length = 0;
        if (c.blocksSeen == 0)
        {
            EXPECT_NE(parser.mStartParse(tag, &length), 0);
        }
        unsigned long offset = 0;
        // No case holds a whole block tagged "BB", so every search misses with 1.
        EXPECT_EQ(parser.mFindBlock("BB", &length, &offset, 0), 1);
        unsigned char payload[16];
        EXPECT_EQ(parser.mGetBlock("AAAA", 0, sizeof(payload), &length, payload), c.firstBlockRead);
        // Offsets out in the void are refused too.
        EXPECT_EQ(parser.mGetBlock("AAAA", 1ul << 40, sizeof(payload), &length, payload), 5);
        // An offset with every bit set also gives length 0.
        EXPECT_EQ(parser.mBlockLen(~0ul), 0u);
    }
}

TEST(tIFFParser, NestedBlockCannotReachPastItsParent)
{
    // The inner block claims 6 bytes, but its parent's payload holds only 2 of
    // them; the 4 after belong to the next outer block.
    const Bytes bytes = {'O', 'U', 'T', ' ', 0, 0,   0,   10,  'I', 'N', ' ', ' ', 0,
                         0,   0,   6,   1,   2, 'N', 'X', 'T', ' ', 0,   0,   0,   0};
    tIFFParser parser(4, 4, 64);
    Bytes copy = bytes;
    parser.mSetBuffer(copy.data(), copy.size(), copy.size(), false, true);
    // The walk sees OUT and NXT, because OUT's 18 bytes and NXT's 8 bytes make up all 26.
    EXPECT_EQ(Walk(parser).size(), 2u);

    tIFFParser child(4, 4, 64);
    ASSERT_EQ(parser.mGetNestedBlock("OUT", 0, child, true, false), 0);
    // The child's used bytes end where OUT's payload ends: 8 header bytes of IN and 2 payload
    // bytes.
    EXPECT_EQ(child.mGetUsedLength(), 10u);
    char tag[5];
    unsigned long length = 0;
    // IN claims 6 payload bytes but only 2 follow inside the child, so it counts as no block at
    // all.
    EXPECT_EQ(child.mStartParse(tag, &length), 5);
    unsigned long offset = 0;
    EXPECT_EQ(child.mFindBlock("IN", &length, &offset, 0), 1);
    unsigned char payload[8];
    EXPECT_EQ(child.mGetBlock("IN", 0, sizeof(payload), &length, payload), 5);
}

TEST(tIFFParser, StartParseNeedsABuffer)
{
    tIFFParser parser(4, 4, 64);
    char tag[5];
    unsigned long length = 0;
    // No buffer yet: both forms refuse with 3.
    EXPECT_EQ(parser.mStartParse(), 3);
    EXPECT_EQ(parser.mStartParse(tag, &length), 3);

    unsigned char byte = 0;
    parser.mSetBuffer(&byte, 0, 0, false, true);
    // A buffer with an allocated size of 0 counts as none.
    EXPECT_EQ(parser.mStartParse(), 3);
    // Room allocated but no block written yet.
    tIFFParser empty(4, 4, 64);
    ASSERT_TRUE(empty.mResizeBuffer(10));
    EXPECT_EQ(empty.mStartParse(), 0);
    // Room is allocated but 0 bytes are used: the parse can start, yet there is no first block.
    EXPECT_EQ(empty.mStartParse(tag, &length), 5);
}

TEST(tIFFParser, AdoptsOwnedBuffers)
{
    tIFFParser parser(4, 4, 64);
    const Bytes bytes = SampleContainer();
    auto* owned = new unsigned char[bytes.size()];
    std::memcpy(owned, bytes.data(), bytes.size());
    // A used length 100 above the allocated size is cut to the allocated size.
    parser.mSetBuffer(owned, bytes.size(), bytes.size() + 100, true, false);
    EXPECT_EQ(parser.mGetUsedLength(), bytes.size());
    EXPECT_EQ(Walk(parser).size(), 4u);
    // Adding grows into a new buffer; the adopted one is freed (the leak checker
    // would see it otherwise).
    EXPECT_EQ(parser.mAddBlock("MORE", 1, "m"), 0);
    EXPECT_EQ(Walk(parser).size(), 5u);
    // The parser is handed its own current buffer as owned; the walk that follows still reads all
    // five blocks.
    parser.mSetBuffer(parser.mGetBuffer(nullptr), parser.mGetAllocatedSize(),
                      parser.mGetUsedLength(), true, true);
    EXPECT_EQ(Walk(parser).size(), 5u);
}

} // namespace
