#pragma once

// The console reporter, keeping each benchmark's time per iteration in seconds
// (the median when it is repeated) so a program can print a summary at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class tTimeReporter : public benchmark::ConsoleReporter
{
public:
    // Processor time suits machines shared with other work.
    enum eClock
    {
        kRealTime,
        kProcessorTime,
    };

    explicit tTimeReporter(eClock clock) : fClock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // Named without the repetition count, so that repeated and single
            // runs are asked for alike.
            benchmark::BenchmarkName name = run.run_name;
            name.repetitions.clear();
            if (run.error_occurred)
                fFailed.insert(name.str());
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred || run.iterations == 0 || !(median || single))
                continue;
            const double time =
                fClock == kRealTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            fSeconds[name.str()] = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run or failed in any of its runs.
    double seconds(const std::string& name) const
    {
        const auto it = fSeconds.find(name);
        return it == fSeconds.end() || fFailed.count(name) > 0 ? 0 : it->second;
    }

private:
    eClock fClock;
    std::map<std::string, double> fSeconds;
    std::set<std::string> fFailed;
};
