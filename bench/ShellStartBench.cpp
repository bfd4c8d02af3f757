// Starting the program: from just before it is started to the first frame that
// shows the shell (the splash set to go at once, a fresh settings folder), against
// a bare SDL program that opens a window of the same size with an OpenGL context
// and shows one cleared frame. Medians of five starts each; the program must take
// at most twice the bare one. Needs a display: xvfb-run build/release/bench/ShellStartBench

#include "tBenchVerdict.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kRuns = 5;
constexpr int kWidth = 1400;
constexpr int kHeight = 870;
constexpr double kGiveUpSeconds = 60;

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The bare program: one window, one cleared frame, then the trace line.
int RunBare()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return 1;
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("swap %.9f shell\n", Now());
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Seconds from just before the start to the trace line carrying "shell", or -1.
double TimeToShell(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const double start = Now();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    double seconds = -1;
    std::string text;
    while (seconds < 0 && Now() - start < kGiveUpSeconds)
    {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 1000) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        size_t line;
        while ((line = text.find('\n')) != std::string::npos)
        {
            const std::string one = text.substr(0, line);
            text.erase(0, line + 1);
            if (one.rfind("swap ", 0) == 0 && one.find(" shell") != std::string::npos)
            {
                seconds = Now() - start;
                break;
            }
        }
    }
    close(out[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return seconds;
}

double Median(std::vector<double> figures)
{
    for (double f : figures)
        if (!(f > 0))
            return -1;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// A copy of the application folder whose splash goes at once.
std::string CopyApplicationFolder(const std::string& root)
{
    const std::string app = root + "/PageVale";
    std::filesystem::create_directories(app);
    for (const char* part : {"Assets", "Data", "Resources", "Skins", "Settings.ini"})
        std::filesystem::copy(std::string(COMIC_READER_APP_FOLDER) + "/" + part, app + "/" + part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(COMIC_READER_PROGRAM, app + "/ComicReader");
    std::ofstream settings(app + "/Settings2.ini", std::ios::binary);
    const std::string line = "StartupSplashVisibleTime=0.000000\r\n";
    settings << '\xFF' << '\xFE';
    for (char c : line)
        settings << c << '\0';
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare();

    char pattern[] = "/tmp/shell-start-XXXXXX";
    const char* made = mkdtemp(pattern);
    tBenchVerdict verdict;
    if (made == nullptr || std::getenv("DISPLAY") == nullptr)
    {
        verdict.mFailed("a display and a temporary folder");
        return verdict.mFinish();
    }
    const std::string root = made;
    const std::string app = CopyApplicationFolder(root);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<double> program;
    std::vector<double> bare;
    for (int run = 0; run < kRuns; ++run)
    {
        const std::string config = root + "/config" + std::to_string(run);
        std::filesystem::create_directories(config);
        program.push_back(
            TimeToShell({app + "/ComicReader"},
                        {"XDG_CONFIG_HOME=" + config, "XDG_DOCUMENTS_DIR=" + root + "/documents",
                         "COMICREADER_FRAME_TRACE=1"}));
        bare.push_back(TimeToShell({self, "--bare"}, {}));
    }
    std::filesystem::remove_all(root);

    const double programMs = Median(program) * 1000;
    const double bareMs = Median(bare) * 1000;
    std::printf("Start to the first frame showing the shell, median of %d:\n", kRuns);
    verdict.mShow("the program", programMs, "ms");
    verdict.mShow("a bare SDL window with one cleared frame", bareMs, "ms");
    verdict.mAtMost("program / bare", tBenchVerdict::mRatio(programMs, bareMs), 2.0);
    return verdict.mFinish();
}
