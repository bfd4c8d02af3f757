// Fixed-size panels with a fill and a 1-pixel border, in vertical stacks of 50
// side by side, drawn by the panel renderer through the recording renderer
// with its log off. Drawing is retained: a frame in which nothing changed
// replays the recorded groups, and may cost at most 5 % of the first frame
// (its layout and recording). Layout is linear: laying out 20,000 panels may
// cost at most 12 times laying out 2,000. Each figure is the best of several
// runs.

#include "UserInterface/tDirectLayout.h"
#include "UserInterface/tStackLayout.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIScreen.h"
#include "UserInterface/tests/support/tUITestGraphicsInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

class tGameLoopBase;
class tGameLoopParams;

namespace
{

using tClock = std::chrono::steady_clock;

double Seconds(tClock::time_point since)
{
    return std::chrono::duration<double>(tClock::now() - since).count();
}

class tPanel : public tUIControl
{
public:
    tPanel()
    {
        mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        mSetSize(20, 10);
        mSetColor(tColor(200, 60, 60, 255));
        mSetBorderColor(tColor(0, 0, 0, 255));
        mSetBorderThickness(tUIThickness(1));
    }
    void mGetDefaultRendererName(tString& name) const override
    {
        name = tString("DefaultSimplePanel");
    }
};

constexpr std::size_t kPerStack = 50;

// A screen holding a row of stacks of panels; returns the last panel.
tUIControl* Build(std::size_t panels)
{
    auto* screen = new tUIScreen();
    // Stacks placed side by side by their own position.
    auto* row = new tDirectLayout();
    screen->mAddControl(row);
    tUIControl* last = nullptr;
    for (std::size_t s = 0; s < panels / kPerStack; ++s)
    {
        auto* stack = new tStackLayout();
        stack->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        stack->mSetSize(24, kPerStack * 10);
        stack->mSetLeft(long(s) * 24);
        for (std::size_t i = 0; i < kPerStack; ++i)
        {
            last = new tPanel();
            stack->mAddControl(last);
        }
        row->mAddControl(stack);
    }
    tUIManager::mSetScreen(screen, 1280, 1024);
    return last;
}

struct tFigures
{
    double fLayout = 1e30;
    double fFirstFrame = 1e30;
    double fUnchangedFrame = 1e30;
    bool fPlaced = true;
};

void Run(std::size_t panels, tFigures& figures, tUITestGraphicsInterface& graphics)
{
    // The previous run's panels queued their property values for clearing, a
    // few hundred a frame: those frames come first.
    double now = 1.0;
    while (!tUIManager::mGetPendingPropertyClears()->empty())
        tUIManager::mUpdate(now += 1.0 / 60.0);
    tUIControl* last = Build(panels);
    tClock::time_point start = tClock::now();
    tUIManager::mUpdate(now);
    const double layout = Seconds(start);
    tUIManager::mRender(false, false);
    const double first = Seconds(start);
    now += 1.0 / 60.0;
    start = tClock::now();
    tUIManager::mUpdate(now);
    tUIManager::mRender(false, false);
    const double unchanged = Seconds(start);

    figures.fLayout = std::min(figures.fLayout, layout);
    figures.fFirstFrame = std::min(figures.fFirstFrame, first);
    figures.fUnchangedFrame = std::min(figures.fUnchangedFrame, unchanged);
    // The last panel sits at the bottom of the last stack.
    const long stacks = long(panels / kPerStack);
    figures.fPlaced = figures.fPlaced && last->mGetActualTop(false) == long(kPerStack - 1) * 10 &&
                      last->mGetParent()->mGetActualLeft(false) == (stacks - 1) * 24;
    graphics.mTakeLog();
    tUIManager::mSetScreen(nullptr, 1280, 1024);
}

} // namespace

int main()
{
    tUITestGraphicsInterface graphics(1280, 1024);
    graphics.fLogging = false;
    tUIManager manager(&graphics, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();

    if (std::getenv("PROFL"))
    {
        for (int i = 0; i < 10; ++i)
        {
            Build(20000);
            if (std::getenv("NOLAYOUT") == nullptr)
                tUIManager::mUpdate(1.0);
            tUIManager::mSetScreen(nullptr, 1280, 1024);
        }
        return 0;
    }
    if (std::getenv("PROF"))
    {
        Build(2000);
        double t = 1;
        for (int i = 0; i < 3000; ++i)
        {
            tUIManager::mUpdate(t += 0.01);
            tUIManager::mRender(false, false);
        }
        return 0;
    }
    constexpr std::size_t kSmall = 2000;
    constexpr std::size_t kLarge = 20000;
    constexpr double kFrameTarget = 0.05;
    constexpr double kLayoutTarget = 12.0;
    tFigures small;
    tFigures large;
    for (int run = 0; run < 5; ++run)
    {
        Run(kSmall, small, graphics);
        Run(kLarge, large, graphics);
    }
    tUIManager::mReleaseUIControlLibraries();

    const double frameRatio = small.fUnchangedFrame / small.fFirstFrame;
    const double layoutRatio = large.fLayout / small.fLayout;
    std::printf("first frame of %zu panels (layout and recording): %.3f ms\n", kSmall,
                small.fFirstFrame * 1e3);
    std::printf("unchanged frame of %zu panels: %.3f ms\n", kSmall, small.fUnchangedFrame * 1e3);
    std::printf("unchanged against first: %.2f %% (target: at most %.0f %%)\n", frameRatio * 100,
                kFrameTarget * 100);
    std::printf("layout of %zu panels: %.3f ms\n", kSmall, small.fLayout * 1e3);
    std::printf("layout of %zu panels: %.3f ms\n", kLarge, large.fLayout * 1e3);
    std::printf("%zu against %zu: %.2f times (target: at most %.0f)\n", kLarge, kSmall, layoutRatio,
                kLayoutTarget);
    const bool placed = small.fPlaced && large.fPlaced;
    if (!placed)
        std::printf("the panels were not placed in their stacks\n");
    const bool holds = placed && frameRatio <= kFrameTarget && layoutRatio <= kLayoutTarget;
    std::printf("%s\n", holds ? "targets hold" : "targets miss");
    return holds ? 0 : 1;
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
