#pragma once

// The closing lines of a benchmark: each figure beside its target, then one line
// saying whether every target holds. main returns mFinish(): 0 when all hold, 1
// when a target misses or a side failed. A negative figure (or not a number)
// stands for a side that did not run or failed; mRatio gives one when either of
// its sides is missing.

#include <cstdio>
#include <string>

class tBenchVerdict
{
public:
    // A figure printed for reference, with no target.
    void mShow(const char* label, double figure, const char* unit)
    {
        std::printf("  %-44s %10.2f%s%s\n", label, figure, *unit != 0 ? " " : "", unit);
    }
    void mAtMost(const char* label, double figure, double limit, const char* unit = "")
    {
        mJudge(label, figure, unit, figure <= limit, "at most", limit);
    }
    void mAtLeast(const char* label, double figure, double limit, const char* unit = "")
    {
        mJudge(label, figure, unit, figure >= limit, "at least", limit);
    }
    void mBelow(const char* label, double figure, double limit, const char* unit = "")
    {
        mJudge(label, figure, unit, figure < limit, "below", limit);
    }
    void mWithin(const char* label, double figure, double low, double high, const char* unit = "")
    {
        if (!(figure >= 0))
        {
            mFailed(label);
            return;
        }
        const char* space = *unit != 0 ? " " : "";
        const bool holds = figure >= low && figure <= high;
        std::printf("  %-44s %10.2f%s%s (target: %.2f to %.2f%s%s) %s\n", label, figure, space,
                    unit, low, high, space, unit, holds ? "holds" : "MISSED");
        if (!holds)
            mAddMiss(label);
    }
    // A side that did not run as it should: no figure can be judged against it.
    void mFailed(const char* what)
    {
        std::printf("  %-44s FAILED\n", what);
        mAddMiss(what);
    }

    // a / b, or -1 (a side that did not run) when either is not above 0.
    static double mRatio(double a, double b) { return a > 0 && b > 0 ? a / b : -1; }

    int mFinish() const
    {
        if (fMisses.empty())
            std::printf("Targets hold.\n");
        else
            std::printf("Targets missed: %s.\n", fMisses.c_str());
        std::fflush(stdout);
        return fMisses.empty() ? 0 : 1;
    }

private:
    void mJudge(const char* label, double figure, const char* unit, bool holds,
                const char* relation, double limit)
    {
        if (!(figure >= 0))
        {
            mFailed(label);
            return;
        }
        const char* space = *unit != 0 ? " " : "";
        std::printf("  %-44s %10.2f%s%s (target: %s %.2f%s%s) %s\n", label, figure, space, unit,
                    relation, limit, space, unit, holds ? "holds" : "MISSED");
        if (!holds)
            mAddMiss(label);
    }
    void mAddMiss(const char* label)
    {
        if (!fMisses.empty())
            fMisses += "; ";
        fMisses += label;
    }

    std::string fMisses;
};
