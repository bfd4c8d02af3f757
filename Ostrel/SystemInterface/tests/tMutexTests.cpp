#include "SystemInterface/tMutex.h"
#include "tDetachedWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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

// Whether the thread is blocked in a futex wait on the word at address.
bool WaitsOnFutex(long tid, const void* address)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    long number = -1;
    unsigned long long first = 0;
    const int read = std::fscanf(file, "%ld %llx", &number, &first);
    std::fclose(file);
    return read == 2 && number == SYS_futex && first == uintptr_t(address);
}

// A thread stopped in a signal handler until the pipe gets a byte.
std::atomic<bool> gHeld{false};
int gReleasePipe[2] = {-1, -1};
void HoldInHandler(int)
{
    const int savedErrno = errno;
    gHeld.store(true);
    char byte = 0;
    while (::read(gReleasePipe[0], &byte, 1) < 0)
    {
    }
    errno = savedErrno;
}

// A free lock that a thread is already waiting for in mLock is not taken by a
// try. The waiter is caught blocked on the lock, then held in a signal handler
// while the lock is given up, so it cannot take the lock before the try does.
TEST(tMutex, TryToLockLeavesAFreeLockToItsWaiters)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer delivers the signal only once the lock is taken";
#endif
    auto mutex = std::make_shared<tMutex>();
    ASSERT_TRUE(mutex->mLock());
    const void* lockWord = mutex.get(); // the pthread mutex, first in tMutex
    std::atomic<long> tid{0};
    std::thread waiter(
        [&]
        {
            tid.store(long(::syscall(SYS_gettid)));
            mutex->mLock();
            mutex->mUnlock();
        });
    ASSERT_EQ(::pipe(gReleasePipe), 0);
    struct sigaction hold = {}, saved = {};
    hold.sa_handler = HoldInHandler;
    sigemptyset(&hold.sa_mask);
    ::sigaction(SIGUSR1, &hold, &saved);
    gHeld.store(false);

    // Only a guard against hanging: each wait ends as soon as its state is seen.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto waitFor = [&](auto&& seen)
    {
        while (!seen())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::yield();
        }
        return true;
    };
    const bool blocked =
        waitFor([&] { return tid.load() != 0 && WaitsOnFutex(tid.load(), lockWord); });
    const bool held = blocked && ::pthread_kill(waiter.native_handle(), SIGUSR1) == 0 &&
                      waitFor([&] { return gHeld.load(); });
    mutex->mUnlock();
    const bool taken = held && mutex->mTryToLock();
    if (taken)
        mutex->mUnlock();
    const char byte = 1;
    if (blocked)
    {
        EXPECT_EQ(::write(gReleasePipe[1], &byte, 1), 1);
    }
    waiter.join();
    ::sigaction(SIGUSR1, &saved, nullptr);
    ::close(gReleasePipe[0]);
    ::close(gReleasePipe[1]);

    EXPECT_TRUE(blocked) << "the waiter was never seen blocked on the lock";
    EXPECT_TRUE(held) << "the waiter was never held";
    EXPECT_FALSE(taken) << "taken from under a waiting thread";
    // The waiter took the lock and gave it back.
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
