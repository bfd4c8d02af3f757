// The engine's idle loop: the program runs its real window for ten seconds with
// a game loop that does nothing, and must use less than 2 % of one processor
// (user and system time from getrusage) while ticking 100 times per second
// (within 10 %). Needs a display: xvfb-run build/release/bench/IdleLoopBench

#include "Application/OstrelController.h"
#include "Application/qMain.h"
#include "Application/qUIManagerServices.h"
#include "Application/tGameLoopBase.h"
#include "Application/tGameLoopParams.h"
#include "Graphics/OpenGL/OstrelMain.h"

#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace
{

constexpr double kRunSeconds = 10;

double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class tIdleLoop : public tGameLoopBase
{
public:
    void mProcessGameLoop(tGameLoopParams* params) override
    {
        if (fFrames++ == 0)
        {
            fStart = params->fFrameTime;
            fCpuStart = CpuSeconds();
        }
        fLast = params->fFrameTime;
        params->fNextState = kGameLoopRun;
        if (fLast - fStart >= kRunSeconds)
        {
            fCpuLast = CpuSeconds();
            params->fNextState = kGameLoopFinished;
        }
    }
    static inline long fFrames = 0;
    static inline double fStart = 0;
    static inline double fLast = 0;
    static inline double fCpuStart = 0;
    static inline double fCpuLast = 0;
};

// The figures of the run; -1 until it ran.
double gCpuPercent = -1;
double gTicksPerSecond = -1;

void IdleLoop(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
    {
        char program[] = "IdleLoopBench";
        char* argv[] = {program, nullptr};
        OstrelApplicationMain(1, argv);
        // Start-up (window and context) is not idle time: count from the first
        // tick to the last.
        const double ticked = tIdleLoop::fLast - tIdleLoop::fStart;
        const double cpuPercent = 100 * (tIdleLoop::fCpuLast - tIdleLoop::fCpuStart) / ticked;
        const double ticksPerSecond = double(tIdleLoop::fFrames - 1) / ticked;
        state.counters["cpu_percent"] = cpuPercent;
        state.counters["ticks_per_second"] = ticksPerSecond;
        state.counters["seconds"] = ticked;
        gCpuPercent = cpuPercent;
        gTicksPerSecond = ticksPerSecond;
        fprintf(stderr, "idle loop: %.2f %% of a processor, %.1f ticks per second over %.1f s\n",
                cpuPercent, ticksPerSecond, ticked);
        if (cpuPercent >= 2.0)
            state.SkipWithError("the idle loop uses 2 % of a processor or more");
        else if (std::fabs(ticksPerSecond - 100) > 10)
            state.SkipWithError("the loop does not tick 100 times per second");
    }
}
BENCHMARK(IdleLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return new tIdleLoop;
}

void DefineToEndProgram()
{
}

void qUIManagerSetScreenSize(unsigned long, unsigned long)
{
}

bool qUIManagerReshapeScreen(unsigned long, unsigned long)
{
    return false;
}

void qUIManagerInvalidateFrame()
{
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tBenchVerdict verdict;
    std::printf("\nSummary (%.0f s of an idle game loop in a real window)\n", kRunSeconds);
    verdict.mBelow("processor time", gCpuPercent, 2.0, "%");
    verdict.mWithin("ticks per second", gTicksPerSecond, 90, 110);
    return verdict.mFinish();
}
