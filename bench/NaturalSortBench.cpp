// Sorting 10,000 page names in natural order against std::sort with plain
// operator< on the same names. Pointers are sorted, so both measure the
// comparisons rather than string copies. Goal: natural order within 4x.

#include "StringsAndText/NaturalSort.h"
#include "StringsAndText/tString.h"

#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

// Names as they come out of comic archives: folders per chapter, pages with
// and without leading zeros, a few scans and credits pages.
std::vector<tString> MakePageNames(size_t count)
{
    // Eight series, some with digits, parentheses or a "#" in their own names, so number runs also
    // turn up outside the chapter and page fields.
    const char* series[] = {"Saga",    "The Walking Dead", "Batman (2016)", "X-Men 2099",
                            "2000 AD", "Sandman Overture", "Astro City v2", "Hellboy"};
    // Four layouts, from zero-padded to unpadded numbers; e.g. form 0 with "Saga", chapter 7, page
    // 12 gives "Saga/Saga 007 - p012.jpg", while form 1 gives "Saga/Chapter 7/page12.png".
    const char* forms[] = {"%s/%s %03d - p%03d.jpg", "%s/Chapter %d/page%d.png",
                           "%s/%s #%d/%s_%04d.jpg", "%s/img%d_%d.jpeg"};
    // A fixed seed makes the same names on every run; chapters fall in 1..120 and pages in 1..40,
    // so names can repeat.
    std::mt19937 random(1234);
    std::vector<tString> names;
    names.reserve(count);
    char buffer[256];
    while (names.size() < count)
    {
        const char* s = series[random() % 8];
        int chapter = int(random() % 120) + 1;
        int page = int(random() % 40) + 1;
        switch (random() % 4)
        {
        case 0:
            std::snprintf(buffer, sizeof buffer, forms[0], s, s, chapter, page);
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, forms[1], s, chapter, page);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, forms[2], s, s, chapter, s, page);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, forms[3], s, chapter, page);
            break;
        }
        names.emplace_back(buffer, kStringEncodingChar);
    }
    return names;
}

// Built once on the first call, which happens before either timing loop, and shared by both
// benchmarks.
const std::vector<tString>& Names()
{
    static const std::vector<tString> names = MakePageNames(10000);
    return names;
}

template <class Less>
void SortNames(benchmark::State& state, Less less)
{
    std::vector<const tString*> order;
    for (const tString& name : Names())
        order.push_back(&name);
    // A fixed seed, so both comparisons start from the same shuffled order rather than the
    // generated one.
    std::mt19937 random(99);
    std::shuffle(order.begin(), order.end(), random);
    for (auto _ : state)
    {
        // Each iteration sorts a fresh copy of the shuffled order; the copy is kept out of the
        // timing so only the sort is measured.
        state.PauseTiming();
        std::vector<const tString*> work = order;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), less);
        // Keeps the sorted result observable so the sort is not optimized away.
        benchmark::DoNotOptimize(work.data());
    }
    // Reports throughput as names sorted: 10,000 per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(order.size()));
}

void BM_SortPlain(benchmark::State& state)
{
    SortNames(state, [](const tString* a, const tString* b) { return *a < *b; });
}

void BM_SortNatural(benchmark::State& state)
{
    SortNames(state, [](const tString* a, const tString* b) { return NaturalSortCompare(*a, *b); });
}

BENCHMARK(BM_SortPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNatural)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kRealTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each benchmark's time in seconds, as read by the reporter set to real time above.
    const double plain = reporter.seconds("BM_SortPlain");
    const double natural = reporter.seconds("BM_SortNatural");
    tBenchVerdict verdict;
    std::printf("\nSummary (10000 page names)\n");
    verdict.mShow("std::sort with plain <", plain * 1e3, "ms");
    verdict.mShow("std::sort in natural order", natural * 1e3, "ms");
    // The goal: natural order may take at most four times as long as plain operator<.
    verdict.mAtMost("natural order / plain <", tBenchVerdict::mRatio(natural, plain), 4.0);
    return verdict.mFinish();
}
