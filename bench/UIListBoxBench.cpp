// List boxes of 1,000 and 10,000 label items, processor time, medians of nine
// repetitions: adding every item at the end, mSelectAll, a Shift-click from
// the first item to the last in Extended mode, and mSetSelectedItemIndex of
// the last item with every item selected. Each is meant to be linear in the
// number of items: at 10,000 at most 15 times its figure at 1,000. Each timed
// operation starts with the caches emptied, for both sizes: a list of 1,000
// items (about 2 MB of controls) would otherwise stay in them from its
// building, one of 10,000 could not.

#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Core/tUIManager.h"
#include "tBenchCaches.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

class tGameLoopBase;
class tGameLoopParams;

namespace
{

// A deleted control's property values wait for the frames to clear them, one a
// frame; without frames they would pile up in the property tables from run to
// run. They are cleared at once, untimed.
void Delete(tListBox* list)
{
    static std::size_t cleared = 0;
    delete list;
    const std::vector<uint32_t>* pending = tUIManager::mGetPendingPropertyClears();
    for (; pending != nullptr && cleared < pending->size(); ++cleared)
        tUIManager::mClearProperties((*pending)[cleared], true);
}

tListBox* NewList(long count, eSelectionMode mode)
{
    auto* list = new tListBox();
    list->mSetSelectionMode(mode);
    for (long i = 0; i < count; ++i)
        list->mAddLabelItem(tString("item"));
    return list;
}

void BM_AddAtEnd(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        gEmptyCaches();
        state.ResumeTiming();
        tListBox* list = NewList(state.range(0), kSelectionModeSingle);
        state.PauseTiming();
        if (list->mGetItemCount() != static_cast<unsigned long>(state.range(0)))
            state.SkipWithError("items missing");
        Delete(list);
        state.ResumeTiming();
    }
}

void BM_SelectAll(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        tListBox* list = NewList(state.range(0), kSelectionModeExtended);
        gEmptyCaches();
        state.ResumeTiming();
        list->mSelectAll();
        state.PauseTiming();
        std::vector<long> selected;
        list->mGetSelectedItemIndices(selected);
        if (selected.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("not all selected");
        Delete(list);
        state.ResumeTiming();
    }
}

void BM_ShiftClickAcross(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        tListBox* list = NewList(count, kSelectionModeExtended);
        list->mProcessSelection(list->mGetListBoxItemAt(0), false, false, false);
        gEmptyCaches();
        state.ResumeTiming();
        list->mProcessSelection(list->mGetListBoxItemAt(count - 1), false, false, true);
        state.PauseTiming();
        std::vector<long> selected;
        list->mGetSelectedItemIndices(selected);
        if (selected.size() != static_cast<size_t>(count))
            state.SkipWithError("range not selected");
        Delete(list);
        state.ResumeTiming();
    }
}

void BM_SetSelectedLast(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        tListBox* list = NewList(count, kSelectionModeExtended);
        list->mSelectAll();
        gEmptyCaches();
        state.ResumeTiming();
        list->mSetSelectedItemIndex(count - 1);
        state.PauseTiming();
        if (list->mGetSelectedItemIndex() != count - 1)
            state.SkipWithError("last not selected");
        Delete(list);
        state.ResumeTiming();
    }
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_AddAtEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_SelectAll)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_ShiftClickAcross)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_SetSelectedLast)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process and one large list comes first, so
    // that no measured run pays for fresh pages from the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUIManager manager(nullptr, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    Delete(NewList(10000, kSelectionModeSingle));
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tUIManager::mReleaseUIControlLibraries();
    tBenchVerdict verdict;
    std::printf("\nSummary (list boxes of label items, caches emptied before each operation, "
                "processor time, medians of nine runs)\n");
    const char* names[][2] = {{"BM_AddAtEnd", "adding at the end"},
                              {"BM_SelectAll", "mSelectAll"},
                              {"BM_ShiftClickAcross", "Shift-click across, Extended"},
                              {"BM_SetSelectedLast", "mSetSelectedItemIndex of the last"}};
    for (const auto& name : names)
    {
        const double small = reporter.seconds(std::string(name[0]) + "/1000/iterations:3");
        const double large = reporter.seconds(std::string(name[0]) + "/10000/iterations:3");
        verdict.mShow((std::string(name[1]) + ", 1,000 items").c_str(), small * 1e3, "ms");
        verdict.mShow((std::string(name[1]) + ", 10,000 items").c_str(), large * 1e3, "ms");
        verdict.mAtMost((std::string(name[1]) + ": 10,000 / 1,000").c_str(),
                        tBenchVerdict::mRatio(large, small), 15.0);
    }
    return verdict.mFinish();
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
