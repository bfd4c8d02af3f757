// Reading a book in the program, as a person does: the program started on a
// CBZ of drawn 2000 x 3000 JPEG pages with "ReaderPageEffect" 0, the Right key
// sent through XTest, the frames timed by the frame trace.
//  - A page turn: from just before the key is sent to the first swap that
//    shows the next page, with the pages ahead cached (each turn waits for
//    the trace's "ahead", then a pause); median over the 20-page book read to
//    its end. Target: 16 ms. Printed beside it: the frame interval while
//    nothing changes, and the turn's own frame (from the swap before it),
//    which tell the program's part from the wait for the key to arrive.
//  - Memory: the peak resident size (VmHWM) after the 300-page book was read
//    page by page to its end. Target: 256 MiB. The thumbnails of its pages,
//    printed apart, are part of it; the 20-page book's peak is printed beside
//    it. The encoded and the decoded page bytes held, the largest the trace
//    reported in either book: at most 48 MiB and 96 MiB.
// Needs a display with XTest:
//   xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/ReaderPageTurnBench

#include "Source/tests/support/tXTestInput.h"
#include "tBenchDrawnPage.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr double kMiB = 1024.0 * 1024.0;
// The pause before each turn, once the textures ahead are made: longer for
// the timed turns, so that nothing else runs.
constexpr double kTimedPause = 0.3;
constexpr double kReadingPause = 0.05;
constexpr double kGiveUpSeconds = 120;

// A swap whose frame shows other centre pages than the frame before.
struct tPagesSwap
{
    double fSeconds = 0;
    long fFirst = -1;
    long fSecond = -1;
    double fEncoded = 0; // bytes
    double fDecoded = 0;
    double fThumbnails = 0;
};

// The program on a book with its trace read on a thread of its own.
class tTracedProgram
{
public:
    tTracedProgram(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        fChild = gBenchSpawn(args, env, fOut);
        if (fChild < 0)
            return;
        fReader = std::thread([this] { mRead(); });
    }
    ~tTracedProgram()
    {
        if (fChild > 0)
        {
            kill(fChild, SIGTERM);
            const double end = gBenchNow() + 30;
            while (waitpid(fChild, nullptr, WNOHANG) == 0)
            {
                if (gBenchNow() > end)
                {
                    kill(fChild, SIGKILL);
                    waitpid(fChild, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (fReader.joinable())
            fReader.join();
        if (fOut >= 0)
            close(fOut);
    }
    bool mStarted() const { return fChild > 0 && fOut >= 0; }

    // The pages swaps so far.
    size_t mCount()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fSwaps.size();
    }
    // The swap of that index once it came; false when none came in time.
    bool mWaitFor(size_t index, double seconds, tPagesSwap& swap)
    {
        std::unique_lock<std::mutex> lock(fLock);
        const bool came = fChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                                            [&] { return fSwaps.size() > index || fEnded; }) &&
                          fSwaps.size() > index;
        if (came)
            swap = fSwaps[index];
        return came;
    }
    // Whether a swap at or after seconds marked the textures ahead made,
    // within the time given.
    bool mWaitForAhead(double seconds, double giveUp)
    {
        std::unique_lock<std::mutex> lock(fLock);
        return fChanged.wait_for(
                   lock, std::chrono::duration<double>(giveUp),
                   [&] { return fEnded || (!fAhead.empty() && fAhead.back() >= seconds); }) &&
               !fAhead.empty() && fAhead.back() >= seconds;
    }
    std::vector<tPagesSwap> mSwaps()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fSwaps;
    }
    // The time of every swap.
    std::vector<double> mFrames()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fFrames;
    }
    // The peak resident size in bytes; -1 when it cannot be read.
    double mPeakResident() const
    {
        std::ifstream status("/proc/" + std::to_string(fChild) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stod(line.substr(6)) * 1024.0;
        return -1;
    }

private:
    void mRead()
    {
        std::string text;
        char buffer[8192];
        for (;;)
        {
            const ssize_t got = read(fOut, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
            size_t end;
            while ((end = text.find('\n')) != std::string::npos)
            {
                mTake(text.substr(0, end));
                text.erase(0, end + 1);
            }
        }
        std::lock_guard<std::mutex> lock(fLock);
        fEnded = true;
        fChanged.notify_all();
    }
    void mTake(const std::string& line)
    {
        if (line.rfind("swap ", 0) != 0)
            return;
        std::istringstream words(line.substr(5));
        tPagesSwap swap;
        words >> swap.fSeconds;
        if (line.find(" ahead") != std::string::npos)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fAhead.push_back(swap.fSeconds);
            fChanged.notify_all();
        }
        if (line.find(" pages") == std::string::npos)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fFrames.push_back(swap.fSeconds);
            return;
        }
        std::string word;
        while (words >> word)
        {
            if (word.rfind("centre=", 0) == 0)
                std::sscanf(word.c_str() + 7, "%ld,%ld", &swap.fFirst, &swap.fSecond);
            else if (word.rfind("held=", 0) == 0)
                std::sscanf(word.c_str() + 5, "%lf,%lf,%lf", &swap.fEncoded, &swap.fDecoded,
                            &swap.fThumbnails);
        }
        std::lock_guard<std::mutex> lock(fLock);
        fSwaps.push_back(swap);
        fFrames.push_back(swap.fSeconds);
        fChanged.notify_all();
    }

    pid_t fChild = -1;
    int fOut = -1;
    std::thread fReader;
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<tPagesSwap> fSwaps;
    std::vector<double> fFrames; // every swap
    std::vector<double> fAhead;  // swaps after which the textures ahead are made
    bool fEnded = false;
};

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct tReading
{
    bool fOk = false;
    const char* fWhy = "";
    std::vector<double> fTurns; // ms
    // From the swap before the turn's to the turn's, when the key came after
    // the one before, ms.
    std::vector<double> fTurnFrames;
    // Between two swaps while no page changes, ms.
    std::vector<double> fFrameIntervals;
    double fPeak = -1; // bytes
    double fEncoded = 0, fDecoded = 0, fThumbnails = 0;
    long fLastPage = -1;
};

// The book read from its first page to its last, a Right key per page.
tReading Read(const std::string& root, const std::string& app, const std::string& book, int pages,
              double pause, const char* label)
{
    tReading reading;
    const std::string config = root + "/config-" + label;
    std::filesystem::create_directories(config + "/PageVale");
    {
        std::ofstream prefs(config + "/PageVale/UserPrefs.ini", std::ios::binary);
        prefs << '\xFF' << '\xFE';
        for (char c : std::string("ReaderPageEffect=0\r\n"))
            prefs << c << '\0';
    }
    tTracedProgram program({app + "/ComicReader", book},
                           {"XDG_CONFIG_HOME=" + config, "XDG_DOCUMENTS_DIR=" + root + "/documents",
                            "COMICREADER_FRAME_TRACE=1"});
    tPagesSwap shown;
    if (!program.mStarted() || !program.mWaitFor(0, kGiveUpSeconds, shown))
    {
        reading.fWhy = "the first page";
        return reading;
    }
    tXTestInput input(std::getenv("DISPLAY"));
    if (!input.mIsOpen() || !input.mFocusLargestWindow())
    {
        reading.fWhy = "XTest and the program's window";
        return reading;
    }
    // Each turn waits for the textures ahead (the pages the next turn needs
    // cached and made), then for the pause.
    for (int turn = 1; turn < pages; ++turn)
    {
        if (!program.mWaitForAhead(shown.fSeconds, 60))
        {
            reading.fWhy = "the textures ahead";
            return reading;
        }
        Pause(pause);
        const size_t before = program.mCount();
        const double sent = gBenchNow();
        input.mKey("Right");
        if (!program.mWaitFor(before, 30, shown))
        {
            reading.fWhy = "a page turn";
            return reading;
        }
        reading.fTurns.push_back((shown.fSeconds - sent) * 1000);
        // The turn's own frame: from the swap before it.
        double previous = -1;
        for (double frame : program.mFrames())
            if (frame < shown.fSeconds)
                previous = frame;
        if (previous >= sent)
            reading.fTurnFrames.push_back((shown.fSeconds - previous) * 1000);
    }
    Pause(0.5);
    reading.fPeak = program.mPeakResident();
    const std::vector<double> frames = program.mFrames();
    const std::vector<tPagesSwap> swaps = program.mSwaps();
    for (size_t i = 1; i < frames.size(); ++i)
    {
        bool turning = false;
        for (const tPagesSwap& swap : swaps)
            turning = turning || swap.fSeconds == frames[i];
        if (!turning && frames[i - 1] >= swaps.front().fSeconds)
            reading.fFrameIntervals.push_back((frames[i] - frames[i - 1]) * 1000);
    }
    for (const tPagesSwap& swap : program.mSwaps())
    {
        reading.fEncoded = std::max(reading.fEncoded, swap.fEncoded);
        reading.fDecoded = std::max(reading.fDecoded, swap.fDecoded);
        reading.fThumbnails = std::max(reading.fThumbnails, swap.fThumbnails);
        reading.fLastPage = swap.fFirst;
    }
    reading.fOk = reading.fLastPage == pages - 1;
    if (!reading.fOk)
        reading.fWhy = "reading to the last page";
    return reading;
}

double Median(std::vector<double> figures)
{
    if (figures.empty())
        return -1;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

double Slowest(const std::vector<double>& figures)
{
    return figures.empty() ? -1 : *std::max_element(figures.begin(), figures.end());
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("reader-turn", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, "0.000000");

    std::string small, big;
    if (!gWriteSmallAndBigDrawnBooks(root, small, big))
    {
        verdict.mFailed("the books");
        std::filesystem::remove_all(root);
        return verdict.mFinish();
    }

    const tReading timed = Read(root, app, small, 20, kTimedPause, "small");
    const tReading whole = Read(root, app, big, 300, kReadingPause, "big");
    std::filesystem::remove_all(root);
    for (const tReading* reading : {&timed, &whole})
        if (!reading->fOk)
            verdict.mFailed(reading->fWhy);

    std::printf("A page turn, from the key to the first frame showing the next page:\n");
    verdict.mShow("20 pages: frame interval, median", Median(timed.fFrameIntervals), "ms");
    verdict.mShow("20 pages: the turn's frame, median", Median(timed.fTurnFrames), "ms");
    verdict.mShow("20 pages, paused turns: slowest", Slowest(timed.fTurns), "ms");
    verdict.mShow("300 pages, reading on: median", Median(whole.fTurns), "ms");
    verdict.mShow("300 pages, reading on: slowest", Slowest(whole.fTurns), "ms");
    verdict.mAtMost("20 pages, paused turns: median", Median(timed.fTurns), 16, "ms");
    std::printf("Memory after reading each book to its end:\n");
    verdict.mShow("20 pages: peak resident size", timed.fPeak / kMiB, "MiB");
    verdict.mShow("300 pages: thumbnails held", whole.fThumbnails / kMiB, "MiB");
    verdict.mAtMost("300 pages: peak resident size", whole.fPeak / kMiB, 256, "MiB");
    verdict.mAtMost("encoded page bytes held, largest",
                    std::max(timed.fEncoded, whole.fEncoded) / kMiB, 48, "MiB");
    verdict.mAtMost("decoded page bytes held, largest",
                    std::max(timed.fDecoded, whole.fDecoded) / kMiB, 96, "MiB");
    return verdict.mFinish();
}
