// Column lists of 1,000 and 10,000 rows of three labels, processor time,
// medians of nine repetitions: mAddRow at the end, mSelectRowsInRange over all
// rows, mSortByColumn on the second label's text, and std::sort of the same
// rows with the same compare function; and drop-down lists filled with
// mAddItem. Each is meant to be linear (the sorts n log n): at 10,000 at most
// 15 times its figure at 1,000, and the column sort of 10,000 rows at most 3
// times std::sort's. Each timed run starts with the caches emptied.

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "tBenchCaches.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

// Declared only for the DefineToStartProgram signature at the end; their definitions are not
// needed here.
class tGameLoopBase;
class tGameLoopParams;

namespace
{

// The list's own label-text order, the one an application installs to sort by
// a label's text.
constexpr tColumnCompareFunction ByText = &tColumnListBox::mCompareLabelText;

// Keys in a scrambled order, all different.
tColumnListBoxRow* NewRow(long index, long count)
{
    auto* row = new tColumnListBoxRow();
    // 7919 shares no factor with 1,000 or 10,000, so index * 7919 mod count gives each key once.
    // For count 1,000, rows 0, 1, 2 get keys 0, 919, 838. The product stays below 80 million,
    // within long.
    const long key = (index * 7919) % count;
    for (const std::string& text :
         {std::string("name"), "k" + std::to_string(key), std::string("t")})
    {
        auto* label = new tLabel();
        label->mSetText(tString(text.c_str()));
        row->mAddCell(label);
    }
    return row;
}

tColumnListBox* NewList()
{
    // Three columns headed by 80-wide buttons, each ordered by ByText, matching the three labels
    // of every row.
    auto* list = new tColumnListBox();
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new tButton();
        button->mSetWidth(80);
        list->mAddColumn(button, ByText, nullptr);
    }
    return list;
}

tColumnListBox* NewFilledList(long count)
{
    tColumnListBox* list = NewList();
    for (long i = 0; i < count; ++i)
        list->mAddRow(NewRow(i, count), false, true);
    return list;
}

void BM_AddRow(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        // Rows are built while timing is paused, so only the mAddRow calls are measured.
        state.PauseTiming();
        tColumnListBox* list = NewList();
        std::vector<tColumnListBoxRow*> rows;
        for (long i = 0; i < count; ++i)
            rows.push_back(NewRow(i, count));
        // Caches are emptied last, just before timing resumes, so building the rows cannot warm
        // them for the timed part.
        gEmptyCaches();
        state.ResumeTiming();
        for (tColumnListBoxRow* row : rows)
            list->mAddRow(row, false, true);
        state.PauseTiming();
        // The check and the delete run with timing paused.
        if (list->mGetRowCount() != static_cast<unsigned long>(count))
            state.SkipWithError("rows missing");
        delete list;
        state.ResumeTiming();
    }
}

void BM_SelectRowsInRange(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        tColumnListBox* list = NewFilledList(count);
        gEmptyCaches();
        state.ResumeTiming();
        // Rows 0 to count - 1 inclusive cover the whole list; the check below counts the selected
        // rows against count.
        list->mSelectRowsInRange(0, count - 1);
        state.PauseTiming();
        std::vector<tColumnListBoxRow*> selected;
        list->mGetSelectedRows(selected);
        if (selected.size() != static_cast<size_t>(count))
            state.SkipWithError("not all selected");
        delete list;
        state.ResumeTiming();
    }
}

void BM_SortByColumn(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        tColumnListBox* list = NewFilledList(count);
        gEmptyCaches();
        state.ResumeTiming();
        // Column 1 holds the scrambled "k" keys, the only label that differs between rows.
        list->mSortByColumn(1, true);
        state.PauseTiming();
        // A spot check: only rows 0 and 1 are compared with ByText, and the run fails if they are
        // out of order.
        if (list->mGetRowCount() != static_cast<unsigned long>(count) ||
            !ByText(nullptr, list->mGetRowAt(0ul)->mGetCellAt(1), nullptr,
                    list->mGetRowAt(1ul)->mGetCellAt(1), 1, nullptr))
            state.SkipWithError("not sorted");
        delete list;
        state.ResumeTiming();
    }
}

void BM_StdSort(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        tColumnListBox* list = NewFilledList(count);
        // The rows and cells come from a filled list, so std::sort sees the same objects that
        // mSortByColumn sorts.
        std::vector<tColumnListBoxRow*> rows;
        for (unsigned long i = 0; i < list->mGetRowCount(); ++i)
            rows.push_back(list->mGetRowAt(i));
        gEmptyCaches();
        state.ResumeTiming();
        // Only the vector is reordered; the list keeps its own order. The compare gets both rows
        // and their second cells, as a column sort would.
        std::sort(rows.begin(), rows.end(),
                  [](tColumnListBoxRow* a, tColumnListBoxRow* b)
                  { return ByText(a, a->mGetCellAt(1), b, b->mGetCellAt(1), 1, nullptr); });
        // Keeps the sorted vector from being optimized away.
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}

void BM_DropDownAdd(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Here construction of the drop-down list itself falls inside the timed part, unlike the
        // other benchmarks.
        gEmptyCaches();
        state.ResumeTiming();
        auto* list = new tDropDownList();
        for (long i = 0; i < count; ++i)
            list->mAddItem(tString("item"));
        state.PauseTiming();
        if (list->mGetItemCount() != static_cast<unsigned long>(count))
            state.SkipWithError("items missing");
        delete list;
        state.ResumeTiming();
    }
}

// Nine repetitions of three iterations each; the summary's figures are medians of these.
constexpr int kRepetitions = 9;

// A few iterations a run: each empties the caches first.
#define LIST_BENCHMARK(function)                                                                   \
    BENCHMARK(function)                                                                            \
        ->Arg(1000)                                                                                \
        ->Arg(10000)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3)                                                                            \
        ->Repetitions(kRepetitions)

LIST_BENCHMARK(BM_AddRow);
LIST_BENCHMARK(BM_SelectRowsInRange);
LIST_BENCHMARK(BM_SortByColumn);
LIST_BENCHMARK(BM_StdSort);
LIST_BENCHMARK(BM_DropDownAdd);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process and one large list comes first, so
    // that no measured run pays for fresh pages from the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUIManager manager(nullptr, nullptr, nullptr);
    delete NewFilledList(10000);
    benchmark::Initialize(&argc, argv);
    // The reporter records processor time. Results are looked up below by the names Google
    // Benchmark gives, such as "BM_AddRow/1000/iterations:3".
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tBenchVerdict verdict;
    std::printf("\nSummary (column lists of three labels, drop-down lists; processor time, "
                "caches emptied before each operation, medians of nine runs)\n");
    // BM_StdSort is left out here: it is shown after the loop and serves only as the reference for
    // the column sort.
    const char* names[][2] = {{"BM_AddRow", "mAddRow at the end"},
                              {"BM_SelectRowsInRange", "mSelectRowsInRange over all"},
                              {"BM_SortByColumn", "mSortByColumn on a label's text"},
                              {"BM_DropDownAdd", "drop-down mAddItem"}};
    for (const auto& name : names)
    {
        const double small = reporter.seconds(std::string(name[0]) + "/1000/iterations:3");
        const double large = reporter.seconds(std::string(name[0]) + "/10000/iterations:3");
        verdict.mShow((std::string(name[1]) + ", 1,000").c_str(), small * 1e3, "ms");
        verdict.mShow((std::string(name[1]) + ", 10,000").c_str(), large * 1e3, "ms");
        // With ten times the rows, linear work gives 10 and n log n gives 10 x 4 / 3, about 13.3,
        // so 15 allows for either.
        verdict.mAtMost((std::string(name[1]) + ": 10,000 / 1,000").c_str(),
                        tBenchVerdict::mRatio(large, small), 15.0);
    }
    for (const char* size : {"1000", "10000"})
        verdict.mShow((std::string("std::sort, same compare function, ") + size).c_str(),
                      reporter.seconds(std::string("BM_StdSort/") + size + "/iterations:3") * 1e3,
                      "ms");
    // The list's sort may take at most three times std::sort's time with the same compare on the
    // same 10,000 rows.
    verdict.mAtMost("mSortByColumn / std::sort, 10,000 rows",
                    tBenchVerdict::mRatio(reporter.seconds("BM_SortByColumn/10000/iterations:3"),
                                          reporter.seconds("BM_StdSort/10000/iterations:3")),
                    3.0);
    return verdict.mFinish();
}

// No game loop is started: returns nullptr and leaves both references untouched.
tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
