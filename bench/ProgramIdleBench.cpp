// The program at rest: started on the 20-page book of the start benchmarks,
// then left alone for ten seconds once page 1 shows and the frames after it
// have stopped (half a second without a swap). Counted in those ten seconds:
// the buffer swaps of the frame trace and the processor time of the whole
// process (user and system, all threads, from /proc). Beside it, in the same
// run and measured the same way, a bare SDL program that opens an OpenGL
// window, shows one frame and then waits for events with the engine's tick as
// the time-out; and, for reference only, one that waits without a time-out.
// Targets: no swap at rest, and processor time per still second at most twice
// the bare program's plus 5 ms.
// Needs a display: xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/ProgramIdleBench

#include "tBenchBareWindow.h"
#include "tBenchDrawnPage.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr double kStillSeconds = 10;
constexpr double kSettleSeconds = 0.5;
constexpr double kGiveUpSeconds = 60;
// The engine's tick.
constexpr int kTickMs = 10;

// The bare program: one frame shown, then nothing but waiting for events,
// with the tick as time-out or (tick 0) without one; the trace's "pages" line
// after its frame.
int RunBare(int tickMs)
{
    tBenchBareWindow window;
    if (!window.mOpen(1024, 768))
        return 1;
    glClearColor(0.04f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.mSwap();
    std::printf("swap %.9f pages\n", gBenchNow());
    std::fflush(stdout);
    SDL_Event event;
    for (;;)
    {
        const int got = tickMs > 0 ? SDL_WaitEventTimeout(&event, tickMs) : SDL_WaitEvent(&event);
        if (got != 0 && event.type == SDL_QUIT)
            return 0;
    }
}

// Processor seconds of the process so far, all its threads; -1 when unknown.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command may hold spaces: the fields are counted from its closing bracket.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15)
            system = std::strtoull(field.c_str(), nullptr, 10);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct tRest
{
    double fCpuMsPerSecond = -1;
    long fSwaps = -1;
};

// The child's trace read as it comes: the swap lines counted, and whether a
// line with " pages " has come.
class tTraceReader
{
public:
    explicit tTraceReader(int out) : fOut(out) {}
    // Reads what comes until the time; false once the output has ended.
    bool mReadUntil(double until)
    {
        for (;;)
        {
            const double left = until - gBenchNow();
            if (left <= 0)
                return true;
            pollfd fd{fOut, POLLIN, 0};
            if (poll(&fd, 1, int(left * 1000) + 1) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(fOut, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            fText.append(buffer, size_t(got));
            size_t line;
            while ((line = fText.find('\n')) != std::string::npos)
            {
                const std::string one = fText.substr(0, line) + " ";
                fText.erase(0, line + 1);
                if (one.rfind("swap ", 0) != 0)
                    continue;
                ++fSwaps;
                fLastSwap = gBenchNow();
                // What drew at rest, to see where a miss comes from.
                if (fRestFrom > 0)
                    std::fprintf(stderr, "at rest +%.3f s: %s\n", fLastSwap - fRestFrom,
                                 one.c_str());
                if (one.find(" pages ") != std::string::npos)
                    fPagesShown = true;
            }
        }
    }
    long fSwaps = 0;
    double fLastSwap = 0;
    double fRestFrom = 0;
    bool fPagesShown = false;

private:
    int fOut;
    std::string fText;
};

// Started, page 1 awaited, the frames after it let end, then ten still seconds.
tRest MeasureAtRest(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    tRest rest;
    int out = -1;
    const double start = gBenchNow();
    const pid_t child = gBenchSpawn(args, env, out);
    if (child < 0)
        return rest;
    tTraceReader trace(out);
    bool running = true;
    while (running && !trace.fPagesShown && gBenchNow() - start < kGiveUpSeconds)
        running = trace.mReadUntil(gBenchNow() + 0.1);
    while (running && trace.fPagesShown && gBenchNow() - trace.fLastSwap < kSettleSeconds &&
           gBenchNow() - start < kGiveUpSeconds)
        running = trace.mReadUntil(trace.fLastSwap + kSettleSeconds);
    if (running && trace.fPagesShown)
    {
        const long swaps = trace.fSwaps;
        const double cpu = ProcessCpuSeconds(child);
        const double from = gBenchNow();
        trace.fRestFrom = from;
        running = trace.mReadUntil(from + kStillSeconds);
        const double cpuAfter = ProcessCpuSeconds(child);
        const double seconds = gBenchNow() - from;
        if (running && cpu >= 0 && cpuAfter >= 0)
        {
            rest.fSwaps = trace.fSwaps - swaps;
            rest.fCpuMsPerSecond = (cpuAfter - cpu) * 1000 / seconds;
        }
    }
    close(out);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return rest;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(std::atoi(argv[2]));

    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("program-idle", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, nullptr);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<std::vector<unsigned char>> pictures;
    for (unsigned i = 0; i < 4; ++i)
        pictures.push_back(gDrawnPageJpeg(12, 3 + i));
    const std::string book = root + "/Small.cbz";
    if (!gWriteDrawnBook(book, 20, pictures))
    {
        verdict.mFailed("the book");
        std::filesystem::remove_all(root);
        return verdict.mFinish();
    }

    const std::string config = root + "/config";
    std::filesystem::create_directories(config);
    const tRest program = MeasureAtRest({app + "/ComicReader", book},
                                        {"XDG_CONFIG_HOME=" + config,
                                         "XDG_DOCUMENTS_DIR=" + root + "/documents",
                                         "COMICREADER_FRAME_TRACE=1"});
    const tRest bare = MeasureAtRest({self, "--bare", std::to_string(kTickMs)}, {});
    const tRest waiting = MeasureAtRest({self, "--bare", "0"}, {});
    std::filesystem::remove_all(root);

    std::printf("%.0f still seconds after page 1 of a 20-page book shows:\n", kStillSeconds);
    verdict.mShow("the program: processor time per second", program.fCpuMsPerSecond, "ms");
    verdict.mShow("bare, waiting a tick at a time", bare.fCpuMsPerSecond, "ms");
    verdict.mShow("bare, waiting with no time-out (reference)", waiting.fCpuMsPerSecond, "ms");
    verdict.mAtMost("the program: swaps at rest", double(program.fSwaps), 0);
    if (program.fCpuMsPerSecond >= 0 && bare.fCpuMsPerSecond >= 0)
        verdict.mAtMost("the program: processor ms per second", program.fCpuMsPerSecond,
                        2 * bare.fCpuMsPerSecond + 5, "ms");
    else
        verdict.mFailed("the program: processor ms per second");
    return verdict.mFinish();
}
