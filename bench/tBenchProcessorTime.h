#pragma once

// Processor time of this process, for benchmarks on a machine shared with
// other work, and the median of measured runs.

#include <algorithm>
#include <ctime>
#include <vector>

inline double gProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double gMedianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
