/*
 * Gives elapsed time since a recorded start on the monotonic clock. The start is read once during
 * static initialisation, and MicroClockInit may replace it later.
 */
#include "SystemInterface/MicroClock.h"

#include <atomic>
#include <ctime>

namespace
{

bool ReadMonotonicMicroseconds(long long& microseconds)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    // For example, 3 s and 250000 ns give 3000250 µs.
    microseconds = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    return true;
}

long long ProgramStartMicroseconds()
{
    long long start = 0;
    // If the clock cannot be read, the start stays 0 and readings count from the monotonic clock's
    // own zero.
    ReadMonotonicMicroseconds(start);
    return start;
}

// Atomic so that a worker reading the clock never races with a late
// MicroClockInit.
std::atomic<long long> appStart{ProgramStartMicroseconds()};

} // namespace

bool MicroClockInit()
{
    long long now = 0;
    if (!ReadMonotonicMicroseconds(now))
        return false;
    appStart.store(now, std::memory_order_relaxed);
    return true;
}

double MicroClockTime()
{
    long long now = 0;
    if (!ReadMonotonicMicroseconds(now))
        return 0;
    return static_cast<double>(now - appStart.load(std::memory_order_relaxed));
}

double MilliClockTime()
{
    // For example, 1500 µs gives 1.5 ms.
    return MicroClockTime() / 1000;
}
