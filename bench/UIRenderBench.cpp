// Fixed-size labels with a two-digit text, a fill and a 1-pixel border, in
// vertical stacks of 50 side by side, drawn by the label renderer through the
// recording renderer with its log off. Drawing is retained: a frame in which nothing changed
// replays the recorded groups, and may cost at most 5 % of the first frame
// (its layout and recording). Layout is linear: laying out 20,000 labels may
// cost at most 12 times laying out 2,000, both laid out with the caches emptied
// first (2,000 labels would otherwise stay in them from their building, 20,000
// could not). Processor time, medians of five runs.

#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "tBenchCaches.h"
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

tLabel* NewLabel(std::size_t index)
{
    auto* label = new tLabel();
    label->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    label->mSetSize(20, 10);
    label->mSetColor(tColor(200, 60, 60, 255));
    label->mSetBorderColor(tColor(0, 0, 0, 255));
    label->mSetBorderThickness(tUIThickness(1));
    tString text;
    text.mAppendInt32u(static_cast<uint32_t>(index % 100));
    label->mSetText(text);
    return label;
}

constexpr std::size_t kPerStack = 50;
constexpr long kStackWidth = 24;

// A screen holding a row of stacks of labels, installed; returns the last label.
tUIControl* Build(std::size_t labels)
{
    auto* screen = new tUIScreen();
    auto* row = new tDirectLayout();
    screen->mAddControl(row);
    tUIControl* last = nullptr;
    for (std::size_t s = 0; s < labels / kPerStack; ++s)
    {
        auto* stack = new tStackLayout();
        stack->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        stack->mSetSize(kStackWidth, kPerStack * 10);
        stack->mSetLeft(long(s) * kStackWidth);
        for (std::size_t i = 0; i < kPerStack; ++i)
        {
            last = NewLabel(i);
            stack->mAddControl(last);
        }
        row->mAddControl(stack);
    }
    tUIManager::mSetScreen(screen, 1280, 1024);
    return last;
}

struct tRun
{
    double fLayout = -1;
    double fFirstFrame = -1;
    double fUnchangedFrame = -1;
    bool fPlaced = false;
};

tRun RunOnce(std::size_t labels, bool emptyCaches)
{
    // The previous run's labels queued their property values for clearing, a
    // few hundred a frame: those frames come first.
    double now = 1.0;
    while (!tUIManager::mGetPendingPropertyClears()->empty())
        tUIManager::mUpdate(now += 1.0 / 60.0);
    tUIControl* last = Build(labels);
    if (emptyCaches)
        gEmptyCaches();

    tRun run;
    double start = gProcessorSeconds();
    tUIManager::mUpdate(now += 1.0 / 60.0);
    run.fLayout = gProcessorSeconds() - start;
    tUIManager::mRender(false, false);
    run.fFirstFrame = gProcessorSeconds() - start;
    // Frames in which nothing changed: the median of ten.
    std::vector<double> frames;
    for (int i = 0; i < 10; ++i)
    {
        start = gProcessorSeconds();
        tUIManager::mUpdate(now += 1.0 / 60.0);
        tUIManager::mRender(false, false);
        frames.push_back(gProcessorSeconds() - start);
    }
    run.fUnchangedFrame = gMedianOf(frames);

    // The last label sits at the bottom of the last stack.
    const long stacks = long(labels / kPerStack);
    run.fPlaced = last->mGetActualTop(false) == long(kPerStack - 1) * 10 &&
                  last->mGetParent()->mGetActualLeft(false) == (stacks - 1) * kStackWidth;
    tUIManager::mSetScreen(nullptr, 1280, 1024);
    return run;
}

} // namespace

int main()
{
    // Freed memory stays with the process and one run of the larger tree comes
    // first, so that no measured run pays for fresh pages from the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUITestGraphicsInterface graphics(1280, 1024);
    graphics.fLogging = false;
    tUIManager manager(&graphics, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();

    constexpr std::size_t kSmall = 2000;
    constexpr std::size_t kLarge = 20000;
    RunOnce(kLarge, true);
    std::vector<double> layoutSmall, layoutLarge, first, unchanged;
    bool placed = true;
    for (int i = 0; i < 5; ++i)
    {
        const tRun small = RunOnce(kSmall, false);
        const tRun smallLaidOutCold = RunOnce(kSmall, true);
        const tRun large = RunOnce(kLarge, true);
        layoutSmall.push_back(smallLaidOutCold.fLayout);
        layoutLarge.push_back(large.fLayout);
        first.push_back(small.fFirstFrame);
        unchanged.push_back(small.fUnchangedFrame);
        placed = placed && small.fPlaced && smallLaidOutCold.fPlaced && large.fPlaced;
    }
    tUIManager::mReleaseUIControlLibraries();

    tBenchVerdict verdict;
    std::printf("Summary (20 x 10 labels with a fill and a border in stacks of 50, recording "
                "renderer with its log off, processor time, medians of five runs)\n");
    if (!placed)
        verdict.mFailed("labels placed in their stacks");
    verdict.mShow("first frame, 2,000 labels (layout, recording)", gMedianOf(first) * 1e3, "ms");
    verdict.mShow("unchanged frame, 2,000 labels", gMedianOf(unchanged) * 1e3, "ms");
    verdict.mAtMost("unchanged frame / first frame",
                    tBenchVerdict::mRatio(gMedianOf(unchanged), gMedianOf(first)) * 100, 5.0, "%");
    verdict.mShow("layout of 2,000 labels, caches emptied first", gMedianOf(layoutSmall) * 1e3, "ms");
    verdict.mShow("layout of 20,000 labels, caches emptied first", gMedianOf(layoutLarge) * 1e3, "ms");
    verdict.mAtMost("layout of 20,000 / layout of 2,000",
                    tBenchVerdict::mRatio(gMedianOf(layoutLarge), gMedianOf(layoutSmall)), 12.0);
    return verdict.mFinish();
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
