#pragma once

// The console reporter, keeping each benchmark's time per iteration in seconds
// (the mean when it is repeated) so a program can print a summary at the end.

#include <benchmark/benchmark.h>

#include <map>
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
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.error_occurred || run.iterations == 0 ||
                !(mean || run.run_type == Run::RT_Iteration))
                continue;
            const double time =
                fClock == kRealTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            fSeconds[run.run_name.str()] = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run.
    double seconds(const std::string& name) const
    {
        const auto it = fSeconds.find(name);
        return it == fSeconds.end() ? 0 : it->second;
    }

private:
    eClock fClock;
    std::map<std::string, double> fSeconds;
};
