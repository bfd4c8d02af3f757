#pragma once

// The console reporter, keeping each benchmark's rate (a counter such as
// "bytes_per_second" or "items_per_second") so a program can print ratios between
// them at the end. A benchmark run with repetitions keeps the median of its runs,
// since a shared machine is noisy; one without keeps its single run. A benchmark
// of several arguments keeps its last.

#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class tRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit tRatioReporter(const char* counter = "bytes_per_second") : fCounter(counter) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred)
                fFailed.insert(run.run_name.function_name);
            const auto rate = run.counters.find(fCounter);
            if (rate != run.counters.end() && !run.error_occurred && (median || single))
                fRates[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run or failed in any of its runs.
    double rate(const std::string& name) const
    {
        const auto it = fRates.find(name);
        return it == fRates.end() || fFailed.count(name) > 0 ? 0 : it->second;
    }

    // The rate of benchmark name, shown under label in MiB per second (bytes
    // counted); 0 when it did not run.
    double mShowMiBPerSecond(tBenchVerdict& verdict, const char* label, const std::string& name)
    {
        const double bytes = rate(name);
        verdict.mShow(label, bytes / (1 << 20), "MiB/s");
        return bytes;
    }

    std::map<std::string, double> fRates;

private:
    std::string fCounter;
    std::set<std::string> fFailed;
};
