/*
 * Drives tCachedIOInterface through tMemoryDevice, whose fCounts record each device call and whose
 * fWriteBudget and fRefuseClose make writes and closing fail on demand. The fixture sets the
 * default cache to 8192 bytes so the numbers below hold. Reads smaller than the cache are served
 * from one device fill, and larger reads go straight to the caller. Seeks inside the filled window
 * cost no device call. Writes collect in the cache, and bytes the device refuses stay at the front
 * of it until they are flushed.
 */
#include "tMemoryDevice.h"
#include "tStreamTestBytes.h"

#include <gtest/gtest.h>

namespace
{

// The cache rules at an 8192-byte cache, restored afterwards.
class tCachedIOInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { tCachedIOInterface::fDefaultCacheSize = 8192; }
    void TearDown() override { tCachedIOInterface::fDefaultCacheSize = fSaved; }

    std::shared_ptr<tMemoryDeviceStore> mStore(size_t size)
    {
        auto store = std::make_shared<tMemoryDeviceStore>();
        store->fBytes = MakeStreamPattern(size);
        return store;
    }

private:
    // Initialised when gtest constructs the fixture, which happens before SetUp, so it keeps the
    // default from before the override.
    const uint32_t fSaved = tCachedIOInterface::fDefaultCacheSize;
};

TEST_F(tCachedIOInterfaceTest, SmallReadsComeFromOneCacheFill)
{
    auto store = mStore(10);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    unsigned char buffer[3];
    // The first read fills the cache with one device call asking for a full 8192 bytes, even
    // though the store holds 10. The 3 bytes handed out leave 7 unread in the cache.
    EXPECT_EQ(stream.mRead(buffer, 3), 3u);
    EXPECT_EQ(stream.fCounts.fReads, 1);
    EXPECT_EQ(stream.fCounts.fLastReadAsked, 8192u);
    EXPECT_EQ(stream.mAmountOfUnreadDataInCache(), 7u);
    EXPECT_EQ(stream.mRead(buffer, 3), 3u);
    EXPECT_EQ(stream.mRead(buffer, 3), 3u);
    // Only byte 9 is left, so the fourth read returns 1 and the next returns 0 at position 10.
    EXPECT_EQ(stream.mRead(buffer, 3), 1u);
    EXPECT_EQ(buffer[0], store->fBytes[9]);
    EXPECT_EQ(stream.mRead(buffer, 3), 0u);
    EXPECT_EQ(stream.mGetPosition(), 10u);
}

TEST_F(tCachedIOInterfaceTest, LargeReadsGoStraightToTheCaller)
{
    auto store = mStore(30000);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    std::vector<unsigned char> big(20000);
    // A 20000-byte read is larger than the cache, so it is one device read of exactly 20000 bytes
    // and no cache is allocated. The next small read fills a cache at 20000.
    EXPECT_EQ(stream.mRead(big.data(), big.size()), 20000u);
    EXPECT_EQ(stream.fCounts.fReads, 1);
    EXPECT_EQ(stream.fCounts.fLastReadAsked, 20000u);
    EXPECT_EQ(stream.mGetCache(), nullptr);
    unsigned char small[100];
    EXPECT_EQ(stream.mRead(small, 100), 100u);
    EXPECT_EQ(stream.fCounts.fReads, 2);
    EXPECT_EQ(stream.fCounts.fLastReadAt, 20000u);
    EXPECT_EQ(stream.fCounts.fLastReadAsked, 8192u);
    EXPECT_EQ(small[0], store->fBytes[20000]);
}

TEST_F(tCachedIOInterfaceTest, MovesInsideTheReadWindowCostNoDeviceCall)
{
    auto store = mStore(100000);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    unsigned char buffer[10];
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    std::vector<unsigned char> rest(90);
    ASSERT_EQ(stream.mRead(rest.data(), rest.size()), 90u);
    const int moves = stream.fCounts.fMoves;
    const int reads = stream.fCounts.fReads;
    // Both reads came from the first fill, so position 50 is still inside the filled window.
    // Neither the seek nor the read reaches the device.
    ASSERT_TRUE(stream.mSetPosition(50));
    EXPECT_EQ(stream.fCounts.fMoves, moves);
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    EXPECT_EQ(stream.fCounts.fReads, reads);
    EXPECT_EQ(buffer[0], store->fBytes[50]);

    // 50000 is outside the window, so the seek moves the device once and drops the cached bytes.
    // The next read fills from 50000.
    ASSERT_TRUE(stream.mSetPosition(50000));
    EXPECT_EQ(stream.fCounts.fMoves, moves + 1);
    EXPECT_EQ(stream.mAmountOfUnreadDataInCache(), 0u);
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    EXPECT_EQ(buffer[0], store->fBytes[50000]);
    EXPECT_EQ(stream.fCounts.fLastReadAt, 50000u);

    ASSERT_TRUE(stream.mSetPosition(5));
    // 5 - 10 would be negative, so the seek fails and the position stays at 5.
    EXPECT_FALSE(stream.mSetPositionFromCurrent(-10));
    EXPECT_EQ(stream.mGetPosition(), 5u);
}

TEST_F(tCachedIOInterfaceTest, WritesArriveInOrderAcrossTheCache)
{
    auto store = std::make_shared<tMemoryDeviceStore>();
    tMemoryDevice stream(store);
    const tStreamBytes content = MakeStreamPattern(8202);
    ASSERT_TRUE(stream.mOpenForWrite());
    // 10 bytes are held in the cache and nothing reaches the device yet.
    ASSERT_EQ(stream.mWrite(content.data(), 10), 10u);
    EXPECT_EQ(stream.fCounts.fWrites, 0);
    EXPECT_EQ(stream.mGetAmountWrittenToCache(), 10u);
    // 10 + 8192 overflows the cache. The size still counts every byte accepted, and closing must
    // leave the store in the written order.
    ASSERT_EQ(stream.mWrite(content.data() + 10, 8192), 8192u);
    EXPECT_EQ(stream.mGetSize(), 8202u);
    EXPECT_TRUE(stream.mClose());
    EXPECT_TRUE(store->fBytes == content);
}

TEST_F(tCachedIOInterfaceTest, ReopeningRewindsAndKeepsTheSize)
{
    auto store = mStore(500);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    unsigned char buffer[40];
    ASSERT_EQ(stream.mRead(buffer, 40), 40u);
    const int opens = stream.fCounts.fOpens;
    // Opening a stream that is already open for reading does not open the device again. It only
    // rewinds to 0 and keeps the size.
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.fCounts.fOpens, opens);
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_EQ(stream.mGetSize(), 500u);
}

TEST_F(tCachedIOInterfaceTest, ExistsOpensAndDeleteOfNothingTouchesNoDevice)
{
    auto store = mStore(64);
    tMemoryDevice stream(store);
    // mExists leaves the stream open for reading.
    EXPECT_TRUE(stream.mExists());
    EXPECT_TRUE(stream.mIsOpenForRead());
    // The opening mExists made reports the size, and the next open only rewinds it.
    EXPECT_EQ(stream.mGetSize(), 64u);
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetSize(), 64u);
    EXPECT_TRUE(stream.mClose());

    auto missing = std::make_shared<tMemoryDeviceStore>();
    missing->fExists = false;
    tMemoryDevice nothing(missing);
    EXPECT_FALSE(nothing.mExists());
    // Deleting a store that does not exist succeeds without a device delete call.
    EXPECT_TRUE(nothing.mDelete());
    EXPECT_EQ(nothing.fCounts.fDeletes, 0);

    EXPECT_TRUE(stream.mDelete());
    EXPECT_EQ(stream.fCounts.fDeletes, 1);
    EXPECT_FALSE(store->fExists);
}

TEST_F(tCachedIOInterfaceTest, ClosedStreamAnswersFalseOrNothing)
{
    auto store = mStore(64);
    tMemoryDevice stream(store);
    unsigned char buffer[8];
    // Before any opening, every operation answers 0 or false, except mFlush and mClose, which have
    // nothing to do and succeed. No device open is made.
    EXPECT_EQ(stream.mRead(buffer, 8), 0u);
    EXPECT_EQ(stream.mWrite(buffer, 8), 0u);
    EXPECT_FALSE(stream.mSetPosition(0));
    EXPECT_FALSE(stream.mSetPositionFromCurrent(0));
    EXPECT_EQ(stream.mGetSize(), 0u);
    EXPECT_EQ(stream.mGetPosition(), 0u);
    EXPECT_TRUE(stream.mFlush());
    EXPECT_TRUE(stream.mClose());
    EXPECT_EQ(stream.fCounts.fOpens, 0);
}

TEST_F(tCachedIOInterfaceTest, AppendStartsAtTheEnd)
{
    auto store = mStore(10);
    tMemoryDevice stream(store);
    // Append opens at the end, so the write lands at offsets 10 to 12 and the store grows to 13
    // bytes.
    ASSERT_TRUE(stream.mOpenForAppend());
    EXPECT_EQ(stream.mGetPosition(), 10u);
    EXPECT_EQ(stream.mGetSize(), 10u);
    ASSERT_EQ(stream.mWrite("abc", 3), 3u);
    EXPECT_TRUE(stream.mClose());
    ASSERT_EQ(store->fBytes.size(), 13u);
    EXPECT_EQ(store->fBytes[10], 'a');
}

TEST_F(tCachedIOInterfaceTest, RefusedBytesStayAtTheFrontOfTheCache)
{
    auto store = std::make_shared<tMemoryDeviceStore>();
    tMemoryDevice stream(store);
    const tStreamBytes content = MakeStreamPattern(100);
    ASSERT_TRUE(stream.mOpenForWrite());
    ASSERT_EQ(stream.mWrite(content.data(), 100), 100u);
    // The device now accepts only 30 bytes, so the flush fails and the other 70 bytes wait in the
    // cache.
    stream.fWriteBudget = 30;
    EXPECT_FALSE(stream.mFlush());
    EXPECT_EQ(store->fBytes.size(), 30u);
    EXPECT_EQ(stream.mGetAmountWrittenToCache(), 70u);
    // Nothing may overtake the waiting bytes: a move while they wait fails.
    EXPECT_FALSE(stream.mSetPosition(0));
    // With the budget at -1 the waiting 70 bytes are taken, and the store ends up equal to the
    // content.
    stream.fWriteBudget = -1;
    EXPECT_TRUE(stream.mFlush());
    EXPECT_TRUE(store->fBytes == content);
}

TEST_F(tCachedIOInterfaceTest, LargeWriteWaitsForRefusedBytes)
{
    auto store = std::make_shared<tMemoryDeviceStore>();
    tMemoryDevice stream(store);
    const tStreamBytes content = MakeStreamPattern(20100);
    ASSERT_TRUE(stream.mOpenForWrite());
    ASSERT_EQ(stream.mWrite(content.data(), 100), 100u);
    stream.fWriteBudget = 0;
    // The cache takes what fits; the rest would land ahead of the refused bytes.
    const unsigned long long written = stream.mWrite(content.data() + 100, 20000);
    // The position advances only by the bytes accepted, so the caller can resume from 100 +
    // written.
    EXPECT_LT(written, 20000u);
    EXPECT_EQ(stream.mGetPosition(), 100u + written);
    stream.fWriteBudget = -1;
    ASSERT_EQ(stream.mWrite(content.data() + 100 + written, 20000 - written), 20000 - written);
    EXPECT_TRUE(stream.mClose());
    EXPECT_TRUE(store->fBytes == content);
}

TEST_F(tCachedIOInterfaceTest, CloseReportsDataTheDeviceRefused)
{
    auto store = std::make_shared<tMemoryDeviceStore>();
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForWrite());
    ASSERT_EQ(stream.mWrite("lost", 4), 4u);
    stream.fWriteBudget = 0;
    // The refused bytes make close return false, yet the stream is closed anyway, so a second
    // close succeeds.
    EXPECT_FALSE(stream.mClose());
    EXPECT_FALSE(stream.mIsOpen());
    EXPECT_TRUE(stream.mClose());
}

TEST_F(tCachedIOInterfaceTest, FailedDeviceCloseLeavesTheStreamOpen)
{
    auto store = mStore(20);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    stream.fRefuseClose = true;
    // Unlike refused data, a refused device close leaves the stream open for reading until a later
    // close succeeds.
    EXPECT_FALSE(stream.mClose());
    EXPECT_TRUE(stream.mIsOpenForRead());
    stream.fRefuseClose = false;
    EXPECT_TRUE(stream.mClose());
}

TEST_F(tCachedIOInterfaceTest, DefaultSizeCacheSurvivesClosing)
{
    auto store = mStore(100);
    tMemoryDevice stream(store);
    unsigned char buffer[10];
    ASSERT_TRUE(stream.mOpenForRead());
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    unsigned char* cache = stream.mGetCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(stream.mClose());
    // A default-size cache is kept across closing, with its unread count reset to 0.
    EXPECT_EQ(stream.mGetCache(), cache);
    EXPECT_EQ(stream.mAmountOfUnreadDataInCache(), 0u);

    // A cache of another size than the default does not outlive its opening.
    tCachedIOInterface::fDefaultCacheSize = 4096;
    tMemoryDevice other(store);
    ASSERT_TRUE(other.mOpenForRead());
    ASSERT_EQ(other.mRead(buffer, 10), 10u);
    EXPECT_EQ(other.mGetCacheAllocatedSize(), 4096u);
    // The default is back to 8192 before closing, so the 4096-byte cache no longer matches it and
    // is freed at close.
    tCachedIOInterface::fDefaultCacheSize = 8192;
    EXPECT_TRUE(other.mClose());
    EXPECT_EQ(other.mGetCache(), nullptr);
}

// Runs without the fixture, so the library's own default cache size is in force.
TEST(tCachedIOInterfaceDefaultTest, PageSizedReadsGoStraightToTheDevice)
{
    // The book loader reads 64 KiB at a time: those reads skip the cache.
    auto store = std::make_shared<tMemoryDeviceStore>();
    store->fBytes = MakeStreamPattern(200000);
    tMemoryDevice stream(store);
    ASSERT_TRUE(stream.mOpenForRead());
    std::vector<unsigned char> page(65536);
    EXPECT_EQ(stream.mRead(page.data(), page.size()), page.size());
    EXPECT_EQ(stream.mGetCache(), nullptr);
    unsigned char small[512];
    EXPECT_EQ(stream.mRead(small, sizeof small), sizeof small);
    // The small read after the page fills the cache at the default size.
    EXPECT_EQ(stream.fCounts.fLastReadAsked, tCachedIOInterface::fDefaultCacheSize);
}

} // namespace
