/*
 * Keeps a mutex-guarded count of running workers. mEnded never takes the count below zero and
 * wakes every waiter, so mWaitForNone returns once the count reaches zero or the time runs out.
 */
#include "Source/Spine/tWorkerCount.h"

#include <chrono>

void tWorkerCount::mStarted()
{
    std::lock_guard<std::mutex> lock(fLock);
    ++fRunning;
}

void tWorkerCount::mEnded()
{
    std::lock_guard<std::mutex> lock(fLock);
    if (fRunning > 0)
        --fRunning;
    fChanged.notify_all();
}

long tWorkerCount::mGetRunning() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fRunning;
}

bool tWorkerCount::mWaitForNone(double seconds) const
{
    std::unique_lock<std::mutex> lock(fLock);
    // The predicate is checked before any wait and again after every wakeup, so a count already at
    // zero returns true at once.
    return fChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return fRunning == 0; });
}
