#pragma once

#include <condition_variable>
#include <mutex>

// How many workers of the application are running, so that the shut-down can
// wait for them before it deletes what they use. A worker is counted from
// before its thread starts (by its starter) until its last act. Any thread.
class tWorkerCount
{
public:
    tWorkerCount() = default;
    tWorkerCount(const tWorkerCount&) = delete;
    tWorkerCount& operator=(const tWorkerCount&) = delete;

    void mStarted();
    void mEnded();
    long mGetRunning() const;
    // Waits until none runs or the seconds have passed; whether none runs.
    bool mWaitForNone(double seconds) const;

private:
    mutable std::mutex fLock;
    mutable std::condition_variable fChanged;
    long fRunning = 0;
};
