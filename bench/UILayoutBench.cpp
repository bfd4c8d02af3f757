// A vertical stack of fixed-size children is built (each child sized, then
// added) and laid out through the UI manager, once with 2,000 children and once
// with 20,000, each the median of five runs. Building and arranging are both
// meant to be linear: the larger stack may cost at most 12 times the smaller.

#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "tBenchProcessorTime.h"
#include "tBenchVerdict.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <vector>

class tGameLoopBase;
class tGameLoopParams;

namespace
{

// Seconds to build and lay out; place is the last child's top.
double RunOnce(std::size_t count, long& place)
{
    const double start = gProcessorSeconds();
    auto* stack = new tStackLayout();
    for (std::size_t i = 0; i < count; ++i)
    {
        auto* child = new tDirectLayout(); // sized: fixed, not filling
        child->mSetSize(100, 20);
        stack->mAddControl(child);
    }
    stack->mSetSize(200, 400);
    tUIManager::mUpdateLayout(stack);
    const double seconds = gProcessorSeconds() - start;
    place = stack->mGetControlAt(count - 1)->mGetActualTop(false);
    delete stack;
    // The values the destroyed controls set are cleared as the frames after
    // would clear them, outside the timing: every run starts on empty tables.
    while (!tUIManager::mGetPendingPropertyClears()->empty())
        tUIManager::mUpdate(0.0);
    return seconds;
}

} // namespace

int main()
{
    // Freed memory stays with the process and one run of the larger stack
    // comes first, so that no measured run pays for fresh pages from the
    // system: both sizes then reuse the same heap.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUIManager manager(nullptr, nullptr, nullptr);
    // The library's tables are the ones whose values the manager clears.
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    constexpr std::size_t kSmall = 2000;
    constexpr std::size_t kLarge = 20000;
    long warmUp = 0;
    RunOnce(kLarge, warmUp);
    std::vector<double> small;
    std::vector<double> large;
    bool placed = true;
    for (const std::size_t count : {kSmall, kLarge})
        for (int run = 0; run < 5; ++run)
        {
            long place = 0;
            (count == kSmall ? small : large).push_back(RunOnce(count, place));
            placed = placed && place == long(count - 1) * 20;
        }
    tBenchVerdict verdict;
    std::printf("Summary (vertical stacks of 100 x 20 children, processor time, medians of five "
                "runs)\n");
    if (!placed)
        verdict.mFailed("children placed one below the other");
    verdict.mShow("build and lay out 2,000 children", gMedianOf(small) * 1e3, "ms");
    verdict.mShow("build and lay out 20,000 children", gMedianOf(large) * 1e3, "ms");
    verdict.mAtMost("20,000 children / 2,000 children",
                    tBenchVerdict::mRatio(gMedianOf(large), gMedianOf(small)), 12.0);
    tUIManager::mReleaseUIControlLibraries();
    return verdict.mFinish();
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
