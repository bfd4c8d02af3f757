#pragma once

// Ours against a bare side in pairs of runs made one after the other (in
// turns, which goes first), so that a machine busier for a while slows both
// sides of a pair alike. Each side gives the seconds of one run, or a figure
// not above 0 when it failed. The median of the pairs' ratios; -1 when a run
// failed.

#include <algorithm>
#include <functional>
#include <vector>

inline double gBenchPairedRatio(const std::function<double()>& ours,
                                const std::function<double()>& bare, int pairs)
{
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i)
    {
        const bool oursFirst = i % 2 == 0;
        const double first = oursFirst ? ours() : bare();
        const double second = oursFirst ? bare() : ours();
        const double a = oursFirst ? first : second;
        const double b = oursFirst ? second : first;
        if (!(a > 0) || !(b > 0))
            return -1;
        ratios.push_back(a / b);
    }
    if (ratios.empty())
        return -1;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}
