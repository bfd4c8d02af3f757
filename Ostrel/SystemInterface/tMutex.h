#pragma once

#include <cstdint>
#include <pthread.h>

// A recursive lock built from two plain mutexes: the lock itself, held by the
// owner from its first lock to its last unlock, and a guard that protects the
// owner, the count and the waiters for a few instructions at a time. The guard
// is never held while blocking on the lock, so the order is always guard, lock.
class tMutex
{
public:
    tMutex();
    ~tMutex();

    tMutex(const tMutex&) = delete;
    tMutex& operator=(const tMutex&) = delete;

    // Blocks until the calling thread holds the lock; the owner may lock again.
    // Always true.
    bool mLock();

    // Never blocks on the lock. Fails when another thread holds it, and also on
    // a free lock that other threads are already waiting for in mLock.
    bool mTryToLock();

    // Releases one level; the lock is free after the last. A thread that does
    // not hold the lock changes nothing.
    void mUnlock();

    void mLockInternalMutex();
    void mUnlockInternalMutex();

private:
    bool mHeldByCallerLocked() const;

    pthread_mutex_t fLock;
    pthread_mutex_t fGuard;
    pthread_t fOwner{};
    int32_t fCount = 0;
    int32_t fWaiters = 0;
};
