#pragma once

// The console reporter, keeping each benchmark's throughput so a program can print
// ratios between them at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class tRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end() && !run.error_occurred)
                fRates[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> fRates;
};
