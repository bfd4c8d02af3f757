#include "SystemInterface/tMutex.h"
#include "tDetachedWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{

// Asks another thread whether it can take the lock at this moment (and gives it
// back when it could).
bool OtherThreadCanTake(const std::shared_ptr<tMutex>& mutex)
{
    auto result = std::make_shared<std::atomic<int>>(-1);
    tDetachedWorkers worker;
    worker.mStart(
        [mutex, result]
        {
            const bool locked = mutex->mTryToLock();
            if (locked)
                mutex->mUnlock();
            result->store(locked ? 1 : 0);
        });
    EXPECT_TRUE(worker.mWaitForAll());
    return result->load() == 1;
}

TEST(tMutex, RecursiveLockIsFreeOnlyAfterTheLastUnlock)
{
    auto mutex = std::make_shared<tMutex>();
    auto acquired = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mutex->mLock());

    tDetachedWorkers worker;
    worker.mStart(
        [mutex, acquired, started]
        {
            started->store(true);
            mutex->mLock();
            acquired->store(true);
            mutex->mUnlock();
        });
    ASSERT_TRUE(WaitUntil([&] { return started->load(); }));

    for (int i = 0; i < 2; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(acquired->load()) << "taken while held " << 3 - i << " times";
        mutex->mUnlock();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired->load()) << "taken while held once";
    mutex->mUnlock();
    EXPECT_TRUE(WaitUntil([&] { return acquired->load(); }));
    EXPECT_TRUE(worker.mWaitForAll());
}

TEST(tMutex, UnlockByAnotherThreadChangesNothing)
{
    auto mutex = std::make_shared<tMutex>();
    mutex->mLock();
    mutex->mLock();

    tDetachedWorkers worker;
    worker.mStart(
        [mutex]
        {
            for (int i = 0; i < 5; ++i)
                mutex->mUnlock();
        });
    ASSERT_TRUE(worker.mWaitForAll());

    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex->mUnlock();
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex->mUnlock();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(tMutex, TryToLock)
{
    auto mutex = std::make_shared<tMutex>();
    EXPECT_TRUE(mutex->mTryToLock()) << "free, nobody waiting";
    EXPECT_TRUE(mutex->mTryToLock()) << "by the owner";
    EXPECT_FALSE(OtherThreadCanTake(mutex)) << "held by another thread";
    mutex->mUnlock();
    EXPECT_FALSE(OtherThreadCanTake(mutex)) << "the owner's try raised the count";
    mutex->mUnlock();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(tMutex, UnlockWithoutLockIsHarmless)
{
    tMutex mutex;
    mutex.mUnlock();
    EXPECT_TRUE(mutex.mTryToLock());
    mutex.mUnlock();
}

TEST(tMutex, GuardAloneDoesNotTakeTheLock)
{
    auto mutex = std::make_shared<tMutex>();
    mutex->mLockInternalMutex();
    mutex->mUnlockInternalMutex();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

// Several threads take one lock recursively and count under it; run under
// ThreadSanitizer this also proves that the lock orders their accesses.
TEST(tMutex, CountsExactlyUnderContention)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    struct tCounter
    {
        tMutex mutex;
        long count = 0;
        long tries = 0;
    };
    auto counter = std::make_shared<tCounter>();

    tDetachedWorkers workers;
    for (int t = 0; t < kThreads; ++t)
        ASSERT_TRUE(workers.mStart(
            [counter]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    counter->mutex.mLock();
                    counter->mutex.mLock();
                    ++counter->count;
                    if (counter->mutex.mTryToLock())
                    {
                        ++counter->tries;
                        counter->mutex.mUnlock();
                    }
                    counter->mutex.mUnlock();
                    counter->mutex.mUnlock();
                }
            }));
    ASSERT_TRUE(workers.mWaitForAll());

    counter->mutex.mLock();
    EXPECT_EQ(counter->count, long{kThreads} * kRounds);
    EXPECT_EQ(counter->tries, long{kThreads} * kRounds) << "the owner's try always succeeds";
    counter->mutex.mUnlock();
}

} // namespace
