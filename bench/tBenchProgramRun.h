#pragma once

// Starting the program for the benchmarks that run it: a copy of its
// application folder, a start with its output read, one start timed from just
// before it to the first frame-trace line that carries a mark, and the median
// of such times.

#include "tBenchVerdict.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline double gBenchNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The program started with the arguments and, besides the environment of
// this one, the variables given; its standard output comes out of out. The
// child's id, or -1.
inline pid_t gBenchSpawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         int& out)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipes[1], STDOUT_FILENO);
        close(pipes[0]);
        close(pipes[1]);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipes[1]);
    if (child < 0)
    {
        close(pipes[0]);
        return -1;
    }
    out = pipes[0];
    return child;
}

// The child asked to end, killed when it has not within 30 seconds, and
// waited for.
inline void gBenchStop(pid_t child)
{
    kill(child, SIGTERM);
    const double end = gBenchNow() + 30;
    while (waitpid(child, nullptr, WNOHANG) == 0)
    {
        if (gBenchNow() > end)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

// Seconds from just before the start to the first "swap" line of the child's
// output that carries mark, or -1 when none comes within giveUp seconds. The
// child is killed then. With a trace path, the program's start ("spawn
// <seconds>") and every line it printed until then are kept there.
inline double gBenchTimeToMark(const std::vector<std::string>& args,
                               const std::vector<std::string>& env, const std::string& mark,
                               double giveUp = 60, const std::string& tracePath = {})
{
    const double start = gBenchNow();
    FILE* trace = tracePath.empty() ? nullptr : std::fopen(tracePath.c_str(), "w");
    if (trace != nullptr)
        std::fprintf(trace, "spawn %.9f\n", start);
    int out = -1;
    const pid_t child = gBenchSpawn(args, env, out);
    if (child < 0)
    {
        if (trace != nullptr)
            std::fclose(trace);
        return -1;
    }
    double seconds = -1;
    std::string text;
    while (seconds < 0 && gBenchNow() - start < giveUp)
    {
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, 1000) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(out, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        size_t line;
        while ((line = text.find('\n')) != std::string::npos)
        {
            const std::string one = text.substr(0, line) + " ";
            text.erase(0, line + 1);
            if (trace != nullptr)
                std::fprintf(trace, "%s\n", one.c_str());
            if (one.rfind("swap ", 0) == 0 && one.find(" " + mark + " ") != std::string::npos)
            {
                seconds = gBenchNow() - start;
                break;
            }
        }
    }
    close(out);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (trace != nullptr)
        std::fclose(trace);
    return seconds;
}

// A fresh folder /tmp/prefix-XXXXXX for a benchmark that needs a display;
// empty, with the verdict told, without either.
inline std::string gBenchFolderWithDisplay(const char* prefix, tBenchVerdict& verdict)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr || std::getenv("DISPLAY") == nullptr)
    {
        verdict.mFailed("a display and a temporary folder");
        return std::string();
    }
    return made;
}

// The median; -1 when any figure is missing.
inline double gBenchMedian(std::vector<double> figures)
{
    for (double f : figures)
        if (!(f > 0))
            return -1;
    if (figures.empty())
        return -1;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// A copy of the application folder with the program in root/PageVale; a
// splash time in seconds ("0.000000") goes into its second settings file.
// The user's preferences file of a settings folder (XDG_CONFIG_HOME) holding
// the lines, as the program writes it: UTF-16 with its mark, CR LF.
inline void gBenchWriteUserPrefs(const std::string& config, const std::vector<std::string>& lines)
{
    std::filesystem::create_directories(config + "/PageVale");
    std::ofstream prefs(config + "/PageVale/UserPrefs.ini", std::ios::binary);
    prefs << '\xFF' << '\xFE';
    for (const std::string& line : lines)
        for (char c : line + "\r\n")
            prefs << c << '\0';
}

inline std::string gBenchCopyApplicationFolder(const std::string& root, const char* splashSeconds)
{
    const std::string app = root + "/PageVale";
    std::filesystem::create_directories(app);
    for (const char* part : {"Assets", "Data", "Resources", "Skins", "Settings.ini"})
        std::filesystem::copy(std::string(COMIC_READER_APP_FOLDER) + "/" + part, app + "/" + part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(COMIC_READER_PROGRAM, app + "/ComicReader");
    if (splashSeconds != nullptr)
    {
        std::ofstream settings(app + "/Settings2.ini", std::ios::binary);
        const std::string line = std::string("StartupSplashVisibleTime=") + splashSeconds + "\r\n";
        settings << '\xFF' << '\xFE';
        for (char c : line)
            settings << c << '\0';
    }
    return app;
}
