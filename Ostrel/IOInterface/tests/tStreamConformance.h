#pragma once

// The conformance suite every stream kind passes. A test program includes this
// header in exactly one source file and instantiates the suite with its kinds:
//
//   INSTANTIATE_TEST_SUITE_P(Zip, tStreamConformanceTest,
//                            ::testing::Values(MakeZipMemberKind()),
//                            tStreamConformanceTest::mKindName);
//
// A kind says what its streams can do (seek, write) and makes streams under test:
// a closed stream holding given content, and for writable kinds a closed stream to
// write. The holder owns the stream and whatever backs it (a file, a block, a
// server) and frees both.

#include "IOInterface/tIOInterface.h"
#include "tStreamTestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class tStreamUnderTest
{
public:
    virtual ~tStreamUnderTest() = default;
    // The stream, closed when made; owned by the holder.
    virtual tIOInterface* mStream() = 0;
    // Deletes the stream through its virtual destructor (the holder forgets it).
    virtual void mDeleteStream() = 0;
    // The content as stored outside the stream (the file, the device); false when
    // the kind cannot tell after the stream is gone.
    virtual bool mReadStoredContent(tStreamBytes& /*out*/) { return false; }
};

struct tStreamKind
{
    std::string fName;
    bool fCanSeek = false;
    bool fCanWrite = false;
    // mClose ends reading but the stream still counts as opened for reading until it
    // is reset (the web stream, whose transfer goes on).
    bool fStaysOpenForReadAfterClose = false;
    // A closed stream whose content is the given bytes (never empty).
    std::function<std::unique_ptr<tStreamUnderTest>(const tStreamBytes&)> fMakeReader;
    // Writable kinds: a closed stream that mOpenForWrite opens; mOpenForRead on the
    // same object then reads back what was written.
    std::function<std::unique_ptr<tStreamUnderTest>()> fMakeWriter;
};

// Test names and failure messages show the kind by its name.
inline void PrintTo(const tStreamKind& kind, std::ostream* out)
{
    *out << kind.fName;
}

class tStreamConformanceTest : public ::testing::TestWithParam<tStreamKind>
{
public:
    static std::string mKindName(const ::testing::TestParamInfo<tStreamKind>& info)
    {
        return info.param.fName;
    }

protected:
    const tStreamKind& mKind() const { return GetParam(); }

    // Reads to the end in pieces of the given size.
    static tStreamBytes mReadAll(tIOInterface& stream, size_t piece)
    {
        tStreamBytes all;
        tStreamBytes chunk(piece);
        for (;;)
        {
            const unsigned long long n = stream.mRead(chunk.data(), piece);
            if (n == 0)
                break;
            EXPECT_LE(n, piece);
            all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
        }
        return all;
    }

    static tStreamBytes mReadSome(tIOInterface& stream, size_t count)
    {
        tStreamBytes chunk(count);
        const unsigned long long n = stream.mRead(chunk.data(), count);
        chunk.resize(static_cast<size_t>(n));
        return chunk;
    }

    static tStreamBytes mSlice(const tStreamBytes& bytes, size_t from, size_t count)
    {
        from = std::min(from, bytes.size());
        count = std::min(count, bytes.size() - from);
        return tStreamBytes(bytes.begin() + static_cast<long>(from),
                            bytes.begin() + static_cast<long>(from + count));
    }
};

// Sizes around common cache sizes (8 and 64 KiB), reads of every kind of size.
TEST_P(tStreamConformanceTest, ReadsWholeContentInPiecesOfAnySize)
{
    for (size_t size : {size_t(1), size_t(10), size_t(8191), size_t(8193), size_t(65535),
                        size_t(65537), size_t(140000)})
    {
        const tStreamBytes content = MakeStreamPattern(size, static_cast<unsigned>(size));
        auto holder = mKind().fMakeReader(content);
        tIOInterface& stream = *holder->mStream();
        for (size_t piece : {size_t(1), size_t(3), size_t(512), size_t(8192), size_t(65536),
                             size_t(100000), size + 5})
        {
            SCOPED_TRACE("size " + std::to_string(size) + ", pieces of " + std::to_string(piece));
            ASSERT_TRUE(stream.mOpenForRead());
            EXPECT_TRUE(stream.mIsOpen());
            EXPECT_TRUE(stream.mIsOpenForRead());
            EXPECT_FALSE(stream.mIsOpenForWrite());
            EXPECT_EQ(stream.mGetPosition(), 0u);
            EXPECT_EQ(stream.mGetSize(), size);
            EXPECT_TRUE(mReadAll(stream, piece) == content);
            EXPECT_EQ(stream.mGetPosition(), size);
            EXPECT_TRUE(stream.mClose());
        }
    }
}

TEST_P(tStreamConformanceTest, ReadPastTheEndGivesTheRestThenNothing)
{
    const tStreamBytes content = MakeStreamPattern(1000);
    auto holder = mKind().fMakeReader(content);
    tIOInterface& stream = *holder->mStream();
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_TRUE(mReadSome(stream, 990) == mSlice(content, 0, 990));
    EXPECT_EQ(stream.mGetPosition(), 990u);
    EXPECT_TRUE(mReadSome(stream, 100) == mSlice(content, 990, 10));
    EXPECT_EQ(stream.mGetPosition(), 1000u);
    unsigned char byte = 0;
    EXPECT_EQ(stream.mRead(&byte, 1), 0u);
    EXPECT_EQ(stream.mRead(&byte, 1), 0u);
    EXPECT_EQ(stream.mGetPosition(), 1000u);
    EXPECT_EQ(stream.mGetSize(), 1000u);
}

TEST_P(tStreamConformanceTest, OpeningAgainWhileReadingStartsOver)
{
    const tStreamBytes content = MakeStreamPattern(20000);
    auto holder = mKind().fMakeReader(content);
    tIOInterface& stream = *holder->mStream();
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_TRUE(mReadSome(stream, 12345) == mSlice(content, 0, 12345));
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_EQ(stream.mGetSize(), 20000u);
    EXPECT_TRUE(mReadAll(stream, 700) == content);
}

TEST_P(tStreamConformanceTest, ClosingTwiceAndUsingAClosedStream)
{
    const tStreamBytes content = MakeStreamPattern(100);
    auto holder = mKind().fMakeReader(content);
    tIOInterface& stream = *holder->mStream();
    EXPECT_FALSE(stream.mIsOpen());
    unsigned char buffer[16] = {};
    EXPECT_EQ(stream.mRead(buffer, sizeof buffer), 0u);
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mRead(buffer, 4), 4u);
    EXPECT_TRUE(stream.mClose());
    EXPECT_TRUE(stream.mClose());
    EXPECT_FALSE(stream.mIsOpen());
    EXPECT_EQ(stream.mIsOpenForRead(), mKind().fStaysOpenForReadAfterClose);
    EXPECT_FALSE(stream.mIsOpenForWrite());
    EXPECT_EQ(stream.mRead(buffer, sizeof buffer), 0u);
    EXPECT_EQ(stream.mWrite(buffer, sizeof buffer), 0u);
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_FALSE(stream.mSetPosition(0));
    EXPECT_FALSE(stream.mSetPositionFromCurrent(1));
    // Closed streams open again.
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_TRUE(mReadAll(stream, 64) == content);
}

TEST_P(tStreamConformanceTest, ReadingStreamWritesNothing)
{
    const tStreamBytes content = MakeStreamPattern(300);
    auto holder = mKind().fMakeReader(content);
    tIOInterface& stream = *holder->mStream();
    ASSERT_TRUE(stream.mOpenForRead());
    const tStreamBytes junk(50, 0xEE);
    EXPECT_EQ(stream.mWrite(junk.data(), junk.size()), 0u);
    EXPECT_TRUE(mReadAll(stream, 64) == content);
    stream.mFlush();
}

TEST_P(tStreamConformanceTest, DeletingAnOpenReadingStreamClosesIt)
{
    auto holder = mKind().fMakeReader(MakeStreamPattern(20000));
    ASSERT_TRUE(holder->mStream()->mOpenForRead());
    unsigned char buffer[100];
    EXPECT_EQ(holder->mStream()->mRead(buffer, sizeof buffer), 100u);
    // The sanitizer build reports anything the destructor leaves behind.
    holder->mDeleteStream();
}

TEST_P(tStreamConformanceTest, MovesToEveryEdge)
{
    const size_t size = 140000;
    const tStreamBytes content = MakeStreamPattern(size);
    auto holder = mKind().fMakeReader(content);
    tIOInterface& stream = *holder->mStream();
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_TRUE(mReadSome(stream, 100) == mSlice(content, 0, 100));
    if (!mKind().fCanSeek)
    {
        EXPECT_FALSE(stream.mSetPosition(0));
        EXPECT_FALSE(stream.mSetPosition(50));
        EXPECT_FALSE(stream.mSetPositionFromCurrent(10));
        EXPECT_FALSE(stream.mSetPositionFromCurrent(-10));
        EXPECT_EQ(stream.mGetPosition(), 100u);
        EXPECT_TRUE(mReadSome(stream, 10) == mSlice(content, 100, 10));
        return;
    }
    // Inside what was read, behind it, far ahead, both ends, and back again.
    for (size_t target :
         {size_t(50), size_t(0), size_t(20000), size_t(8191), size_t(8192), size_t(65535),
          size_t(65536), size_t(100000), size - 1, size_t(1), size, size_t(99), size_t(100)})
    {
        SCOPED_TRACE("to " + std::to_string(target));
        ASSERT_TRUE(stream.mSetPosition(target));
        EXPECT_EQ(stream.mGetPosition(), target);
        EXPECT_TRUE(mReadSome(stream, 64) == mSlice(content, target, 64));
        EXPECT_EQ(stream.mGetPosition(), std::min(size, target + 64));
    }
    ASSERT_TRUE(stream.mSetPosition(1000));
    EXPECT_TRUE(stream.mSetPositionFromCurrent(-1000));
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_FALSE(stream.mSetPositionFromCurrent(-1));
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_TRUE(stream.mSetPositionFromCurrent(25000));
    EXPECT_TRUE(mReadSome(stream, 10) == mSlice(content, 25000, 10));
    EXPECT_TRUE(stream.mSetPositionFromCurrent(-20));
    EXPECT_EQ(stream.mGetPosition(), 24990u);
    EXPECT_TRUE(mReadSome(stream, 10) == mSlice(content, 24990, 10));
    // Past the end a stream either refuses the move or reads nothing there.
    if (stream.mSetPosition(size + 10))
    {
        unsigned char byte;
        EXPECT_EQ(stream.mRead(&byte, 1), 0u);
    }
    ASSERT_TRUE(stream.mSetPosition(size - 3));
    EXPECT_TRUE(mReadSome(stream, 10) == mSlice(content, size - 3, 3));
}

TEST_P(tStreamConformanceTest, WritesThenReadsBack)
{
    if (!mKind().fCanWrite)
    {
        auto reader = mKind().fMakeReader(MakeStreamPattern(10));
        EXPECT_FALSE(reader->mStream()->mOpenForWrite());
        EXPECT_EQ(reader->mStream()->mWrite("x", 1), 0u);
        ASSERT_TRUE(reader->mStream()->mOpenForRead());
        EXPECT_TRUE(mReadAll(*reader->mStream(), 3) == MakeStreamPattern(10));
        return;
    }
    auto holder = mKind().fMakeWriter();
    tIOInterface& stream = *holder->mStream();
    const tStreamBytes content = MakeStreamPattern(300000, 7);
    ASSERT_TRUE(stream.mOpenForWrite());
    EXPECT_TRUE(stream.mIsOpenForWrite());
    EXPECT_FALSE(stream.mIsOpenForRead());
    unsigned char byte;
    EXPECT_EQ(stream.mRead(&byte, 1), 0u);
    size_t done = 0;
    // Pieces smaller than, equal to and larger than the cache, and odd remainders.
    for (size_t piece : {size_t(10), size_t(8192), size_t(3), size_t(20000), size_t(1),
                         size_t(8181), size_t(512), size_t(65536), size_t(65525), size_t(70000)})
    {
        ASSERT_EQ(stream.mWrite(content.data() + done, piece), piece);
        done += piece;
        EXPECT_EQ(stream.mGetPosition(), done);
        EXPECT_EQ(stream.mGetSize(), done);
    }
    ASSERT_EQ(stream.mWrite(content.data() + done, content.size() - done), content.size() - done);
    EXPECT_TRUE(stream.mFlush());
    EXPECT_TRUE(stream.mClose());
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetSize(), content.size());
    EXPECT_TRUE(mReadAll(stream, 4096) == content);

    // Opening for writing again discards what was there.
    ASSERT_TRUE(stream.mOpenForWrite());
    ASSERT_EQ(stream.mWrite("short", 5), 5u);
    EXPECT_TRUE(stream.mClose());
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetSize(), 5u);
    const tStreamBytes expected = {'s', 'h', 'o', 'r', 't'};
    EXPECT_TRUE(mReadAll(stream, 64) == expected);
}

TEST_P(tStreamConformanceTest, WritingAfterAMoveBackOverwrites)
{
    if (!mKind().fCanWrite || !mKind().fCanSeek)
        GTEST_SKIP() << "needs a stream that writes and moves";
    auto holder = mKind().fMakeWriter();
    tIOInterface& stream = *holder->mStream();
    tStreamBytes content = MakeStreamPattern(20000, 3);
    ASSERT_TRUE(stream.mOpenForWrite());
    ASSERT_EQ(stream.mWrite(content.data(), content.size()), content.size());
    ASSERT_TRUE(stream.mSetPosition(5));
    ASSERT_EQ(stream.mWrite("XYZ", 3), 3u);
    EXPECT_EQ(stream.mGetPosition(), 8u);
    ASSERT_TRUE(stream.mSetPositionFromCurrent(10000));
    ASSERT_EQ(stream.mWrite("Q", 1), 1u);
    EXPECT_EQ(stream.mGetSize(), content.size());
    EXPECT_TRUE(stream.mClose());
    content[5] = 'X';
    content[6] = 'Y';
    content[7] = 'Z';
    content[10008] = 'Q';
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_TRUE(mReadAll(stream, 1000) == content);
}

TEST_P(tStreamConformanceTest, DeletingAWritingStreamKeepsWhatWasWritten)
{
    if (!mKind().fCanWrite)
        GTEST_SKIP() << "read-only stream kind";
    auto holder = mKind().fMakeWriter();
    const tStreamBytes content = MakeStreamPattern(100, 5);
    ASSERT_TRUE(holder->mStream()->mOpenForWrite());
    ASSERT_EQ(holder->mStream()->mWrite(content.data(), content.size()), content.size());
    holder->mDeleteStream();
    tStreamBytes stored;
    if (!holder->mReadStoredContent(stored))
        GTEST_SKIP() << "the content cannot be seen once the stream is gone";
    EXPECT_TRUE(stored == content);
}
