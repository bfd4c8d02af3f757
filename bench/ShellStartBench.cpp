// Starting the program: from just before it is started to the first frame that
// shows the shell (the splash set to go at once, a fresh settings folder opening
// on the reader without a book), against
// a bare SDL program that opens a window of the same size with an OpenGL context
// and shows one cleared frame. Medians of five starts each; the program must take
// at most twice the bare one. Needs a display: xvfb-run build/release/bench/ShellStartBench

#include "tBenchBareWindow.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kRuns = 5;
constexpr int kWidth = 1400;
constexpr int kHeight = 870;
constexpr double kGiveUpSeconds = 60;

// The bare program: one window, one cleared frame, then the trace line.
int RunBare()
{
    tBenchBareWindow window;
    if (!window.mOpen(kWidth, kHeight))
        return 1;
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.mSwap();
    std::printf("swap %.9f shell\n", gBenchNow());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare();

    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("shell-start", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, "0.000000");
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<double> program;
    std::vector<double> bare;
    for (int run = 0; run < kRuns; ++run)
    {
        const std::string config = root + "/config" + std::to_string(run);
        std::filesystem::create_directories(config);
        // The reader without a book: the bare shell.
        gBenchWriteUserPrefs(config, {"StartScreen=3"});
        program.push_back(gBenchTimeToMark({app + "/ComicReader"},
                                           {"XDG_CONFIG_HOME=" + config,
                                            "XDG_DOCUMENTS_DIR=" + root + "/documents",
                                            "COMICREADER_FRAME_TRACE=1"},
                                           "shell", kGiveUpSeconds));
        bare.push_back(gBenchTimeToMark({self, "--bare"}, {}, "shell", kGiveUpSeconds));
    }
    std::filesystem::remove_all(root);

    const double programMs = gBenchMedian(program) * 1000;
    const double bareMs = gBenchMedian(bare) * 1000;
    std::printf("Start to the first frame showing the shell, median of %d:\n", kRuns);
    verdict.mShow("the program", programMs, "ms");
    verdict.mShow("a bare SDL window with one cleared frame", bareMs, "ms");
    verdict.mAtMost("program / bare", tBenchVerdict::mRatio(programMs, bareMs), 2.0);
    return verdict.mFinish();
}
