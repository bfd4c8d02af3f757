// The reader's shelf with 100 and 1,000 icons, processor time, medians of
// nine repetitions: filling it (every icon added, then the frame that lays it
// out) and sweeping the mouse across it in Bubble mode (64 moves from its left
// edge to its right, each routed to the icon under it and followed by its
// frame). Both are meant to be linear in the number of icons: at 1,000 at most
// 12 times the figure at 100. The shelf is made as the authored one: 80 by 120
// icons 8 apart, a bubble of radius 120 and fluidity 4, on a 1280 by 400
// screen without graphics.

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Platform/qEngineKeys.h"
#include "Source/Reader/tIconBar.h"
#include "Source/tools/tShelfPreview.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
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

constexpr unsigned long kScreenWidth = 1280;
constexpr unsigned long kScreenHeight = 400;
constexpr long kShelfHeight = 176;
constexpr int kSweepMoves = 64;

double gNow = 1.0;

void Frame()
{
    gNow += 1.0 / 60.0;
    tUIManager::mUpdate(gNow);
}

// A deleted control's property values wait for the frames to clear them, a
// few hundred a frame; frames of the empty screen clear them all, untimed, so
// that no timed frame pays for a shelf deleted before.
void ClearPendingProperties()
{
    const std::vector<uint32_t>* pending = tUIManager::mGetPendingPropertyClears();
    while (pending != nullptr && !pending->empty())
        Frame();
}

class tBenchScreen
{
public:
    tBenchScreen()
    {
        fScreen = new tUIScreen();
        tUIManager::mSetScreen(fScreen, kScreenWidth, kScreenHeight);
        fLayout = new tDirectLayout();
        fScreen->mAddControl(fLayout);
        Frame();
    }
    ~tBenchScreen()
    {
        tUIManager::mSetScreen(nullptr, 0, 0);
        ClearPendingProperties();
    }
    tDirectLayout* fLayout = nullptr;

private:
    tUIScreen* fScreen = nullptr;
};

tIconBar* NewShelf(tDirectLayout* layout, long count)
{
    auto* shelf = new tIconBar();
    shelf->mSetMaxIconWidth(80);
    shelf->mSetMaxIconHeight(120);
    shelf->mSetIconSpacing(8);
    shelf->mSetScrollChange(400);
    shelf->mSetMouseOverEffect(kMouseOverEffectBubble);
    shelf->mSetBubbleRadius(120);
    shelf->mSetBubbleFluidity(4.0f);
    shelf->mSetMaxStoppingDistance(300);
    shelf->mSetStoppingDistanceFactor(2.0f);
    shelf->mSetMaxScrollRate(500);
    shelf->mSetLeft(0);
    shelf->mSetTop(long(kScreenHeight) - kShelfHeight);
    shelf->mSetWidth(kScreenWidth);
    shelf->mSetHeight(kShelfHeight);
    layout->mAddControl(shelf);
    shelf->mFinishedLoading();
    for (long i = 0; i < count; ++i)
        gAddShelfIcon(shelf, i, std::to_string(i + 1).c_str());
    Frame();
    return shelf;
}

bool Filled(tIconBar* shelf, long count)
{
    // 56 pixels an icon and 8 after each, 8 more before the first, less the
    // icon area: the room the arrows leave.
    const long range = 8 + count * 64 - shelf->mGetIconArea()->mGetActualWidth(true);
    return shelf->mGetNumberOfIcons() == count && shelf->mGetMax() == (range > 0 ? range : 0);
}

void Sweep(tEventManager& events, tIconBar* shelf)
{
    tUIRect area;
    shelf->mGetIconArea()->mGetControlScreenRect(area);
    const long y = area.fTop + area.fHeight - 40;
    for (int move = 0; move < kSweepMoves; ++move)
    {
        auto* event = new tMouseEvent;
        event->fType = kMouseMove;
        event->fX = int32_t(area.fLeft + area.fWidth * move / kSweepMoves);
        event->fY = int32_t(y);
        event->fTime = gNow;
        events.mAddMessage(event);
        tUIManager::mProcessEvents(&events);
        events.mReleaseHandledAndOldEvents(-1e300, 0);
        Frame();
    }
}

void BM_Fill(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            tBenchScreen screen;
            gEmptyCaches();
            state.ResumeTiming();
            tIconBar* shelf = NewShelf(screen.fLayout, count);
            state.PauseTiming();
            if (!Filled(shelf, count))
            {
                state.SkipWithError("shelf not filled");
                break;
            }
        }
        state.ResumeTiming();
    }
}

void BM_Sweep(benchmark::State& state)
{
    const long count = state.range(0);
    tEventManager events;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            tBenchScreen screen;
            tIconBar* shelf = NewShelf(screen.fLayout, count);
            gEmptyCaches();
            state.ResumeTiming();
            Sweep(events, shelf);
            state.PauseTiming();
            if (shelf->mGetHoveredIcon() == nullptr)
            {
                state.SkipWithError("no icon under the mouse");
                break;
            }
        }
        state.ResumeTiming();
    }
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_Fill)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_Sweep)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, so that no measured run pays for
    // fresh pages from the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUIManager manager(nullptr, nullptr, nullptr);
    tUIManager::mSetUIManager(&manager);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    {
        tBenchScreen warm;
        NewShelf(warm.fLayout, 1000);
    }
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tUIManager::mReleaseUIControlLibraries();
    tBenchVerdict verdict;
    std::printf("\nSummary (shelves of icons on a screen without graphics, processor time, "
                "medians of nine runs)\n");
    const char* names[][2] = {{"BM_Fill", "filling and the first layout"},
                              {"BM_Sweep", "a Bubble sweep of 64 moves"}};
    for (const auto& name : names)
    {
        const double small = reporter.seconds(std::string(name[0]) + "/100/iterations:3");
        const double large = reporter.seconds(std::string(name[0]) + "/1000/iterations:3");
        verdict.mShow((std::string(name[1]) + ", 100 icons").c_str(), small * 1e3, "ms");
        verdict.mShow((std::string(name[1]) + ", 1,000 icons").c_str(), large * 1e3, "ms");
        verdict.mAtMost((std::string(name[1]) + ": 1,000 / 100").c_str(),
                        tBenchVerdict::mRatio(large, small), 12.0);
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
