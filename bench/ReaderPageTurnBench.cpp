// Reading a book in the program, as a person does: the program started on a
// CBZ of drawn 2000 x 3000 JPEG pages, the Right key sent through XTest, the
// frames timed by the frame trace. With "ReaderPageEffect" 0:
//  - A page turn: from just before the key is sent to the first swap that
//    shows the next page, with the pages ahead cached (each turn waits for
//    the trace's "ahead", then a pause); median over the 20-page book read to
//    its end. Target: at most 1.5 times the frame the program draws while
//    frames follow each other (the median interval between swaps during the
//    animated turns below; a window at rest draws none). Printed beside it:
//    the turn's own frame (from the swap before it), which tells the
//    program's part from the wait for the key to arrive.
//  - Memory: the peak resident size (the kernel's VmHWM, the process's true
//    peak, not a sample) after the 300-page book was read page by page to
//    its end. Targets: 200 MiB, and at most 1.2 times the 20-page book's
//    peak. The encoded page bytes held, and the decoded ones with the page
//    textures, the largest the trace reported in either book: at most 8 MiB
//    and 20 MiB plus a page's, their budgets (the current page is always
//    read and decoded).
//    For each book, where its bytes are at the frame of its largest resident
//    size, by kind (the trace's "held" and "bytes"); and at the largest
//    resident size sampled every 20 ms (within a few MiB of the peak), by
//    mapping: the libraries' pages (LLVM and the GL driver apart), the heap,
//    large blocks mapped apart (decoded pages, textures, page bytes), the
//    rest of the anonymous memory and the window's shared image.
// With "ReaderPageEffect" 1, the 20-page book read to its end again:
//  - From the key to the turn's first frame, in swaps: 1 when it is the first
//    swap after the key. Targets: median 1, at most 2 (a frame under way when
//    the key came).
//  - Each animated turn, from its first frame to the frame after it ended,
//    and its longest interval between two swaps after its first frame.
//    Target: that interval, on the median turn, at most 2 times the frame
//    interval while nothing changes in the same run.
// A burst on the 300-page book, with "ReaderPageEffect" 0 and 1: from its
// first page, once the textures ahead are made and a pause, 299 Right keys
// 0.1 s apart. Before it, a turn from a standing start to page 2 (timed as
// the paused turns are) and back.
//  - The longest interval between two swaps from the first key to the frame
//    that shows page 300. Target: at most 3 times the median interval of the
//    same burst.
//  - From the last key to the first frame showing page 300 (drawn by its
//    stand-in or itself). Target: at most 2 times the standing start's turn
//    of the same run. Printed beside it: from the last key to the first
//    frame that draws page 300 by itself.
// Needs a display with XTest:
//   xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/ReaderPageTurnBench
// READER_TURN_BENCH_TRACE=<folder> keeps each run's frame trace there, with
// the program's start ("spawn <seconds>") and the keys sent ("key <seconds>
// <name>"), for looking into a figure;
// READER_TURN_BENCH_ONLY=burst runs only the bursts.

#include "Source/tests/support/tXTestInput.h"
#include "tBenchDrawnPage.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// A drawn page's bytes, a little over its file's 1.5 MB; and its texture at
// the window's height, 1024 x 1024 pixels.
constexpr double kPageBytes = 1.6 * 1000 * 1000;
constexpr double kPageTexture = 4 * kMiB;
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
    // Textures of the display's pages, of the shelf's icons and of the whole
    // program; what the allocator keeps free; the resident size.
    double fPageTextures = 0, fStandIns = 0, fIconTextures = 0, fAllTextures = 0, fHeapFree = 0,
           fResident = 0;
    // A stand-in draws one of the pages.
    bool fStandIn = false;
};

// A field of /proc/<pid>/status in bytes ("VmRSS:", "VmHWM:"); -1 when it
// cannot be read.
double gStatusBytes(const std::string& path, const char* field)
{
    std::ifstream status(path);
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stod(line.substr(length)) * 1024.0;
    return -1;
}

// A process's resident bytes by the kind of mapping that holds them.
struct tMappings
{
    double fResident = 0;
    double fLLVM = 0;      // libLLVM: llvmpipe's shader compiler
    double fDriver = 0;    // the GL driver (swrast_dri)
    double fLibraries = 0; // every other file mapped: libraries, the program, fonts
    double fHeap = 0;      // the main heap
    double fLarge = 0;     // anonymous mappings of 1 MiB or more: blocks mapped apart, thread heaps
    double fSmall = 0;     // the other anonymous mappings: stacks, small blocks
    double fShared = 0;    // shared memory: the window's image
};

tMappings gMappingsOf(pid_t child)
{
    tMappings mappings;
    std::ifstream smaps("/proc/" + std::to_string(child) + "/smaps");
    std::string line;
    double* kind = nullptr;
    bool large = false;
    while (std::getline(smaps, line))
    {
        unsigned long start = 0, end = 0;
        char permissions[8] = {};
        unsigned long offset = 0, inode = 0;
        char device[16] = {};
        int consumed = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %lx %15s %lu %n", &start, &end, permissions,
                        &offset, device, &inode, &consumed) >= 6 &&
            line.find(':') != std::string::npos && line.rfind("Rss:", 0) != 0)
        {
            const std::string path = consumed > 0 && size_t(consumed) <= line.size()
                                         ? line.substr(size_t(consumed))
                                         : std::string();
            large = end - start >= (1ul << 20);
            if (path == "[heap]")
                kind = &mappings.fHeap;
            else if (path.find("SYSV") != std::string::npos || path.rfind("/dev/shm", 0) == 0 ||
                     path.rfind("/memfd:", 0) == 0)
                kind = &mappings.fShared;
            else if (path.find("libLLVM") != std::string::npos)
                kind = &mappings.fLLVM;
            else if (path.find("_dri.so") != std::string::npos)
                kind = &mappings.fDriver;
            else if (!path.empty() && path[0] == '/')
                kind = &mappings.fLibraries;
            else
                kind = large ? &mappings.fLarge : &mappings.fSmall;
            continue;
        }
        if (kind != nullptr && line.rfind("Rss:", 0) == 0)
        {
            const double bytes = std::stod(line.substr(4)) * 1024.0;
            *kind += bytes;
            mappings.fResident += bytes;
        }
    }
    return mappings;
}

// The program on a book with its trace read on a thread of its own.
class tTracedProgram
{
public:
    tTracedProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const char* label)
    {
        if (const char* folder = std::getenv("READER_TURN_BENCH_TRACE"))
        {
            fTrace.open(std::string(folder) + "/" + label + ".trace");
            fTrace << "spawn " << std::fixed << gBenchNow() << '\n';
        }
        fChild = gBenchSpawn(args, env, fOut);
        if (fChild < 0)
            return;
        fReader = std::thread([this] { mRead(); });
        fSampler = std::thread([this] { mSample(); });
    }
    ~tTracedProgram()
    {
        {
            std::lock_guard<std::mutex> lock(fLock);
            fStopSampling = true;
        }
        fChanged.notify_all();
        if (fSampler.joinable())
            fSampler.join();
        if (fChild > 0)
            gBenchStop(fChild);
        if (fReader.joinable())
            fReader.join();
        if (fOut >= 0)
            close(fOut);
    }
    // The largest resident size sampled, by mapping kind (bytes).
    tMappings mLargestSample()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fLargestSample;
    }
    bool mStarted() const { return fChild > 0 && fOut >= 0; }
    // Notes a key sent in the kept trace.
    void mKeySent(double seconds, const char* key)
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fTrace.is_open())
            fTrace << "key " << std::fixed << seconds << ' ' << key << '\n';
    }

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
    // Whether the textures ahead were noted made after seconds, within the
    // time given.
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
    // The swaps whose centre pages, drawn by stand-ins in an earlier frame,
    // are drawn by themselves.
    std::vector<double> mFulls()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fFulls;
    }
    // The time of every swap.
    std::vector<double> mFrames()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fFrames;
    }
    // The swaps marked with a turn's first frame, with the frame after its
    // end, and with either or a frame while one runs.
    struct tTurnMarks
    {
        std::vector<double> fStarts, fEnds, fAny;
    };
    tTurnMarks mTurnMarks()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fTurnMarks;
    }
    // The peak resident size in bytes; -1 when it cannot be read.
    double mPeakResident() const
    {
        return gStatusBytes("/proc/" + std::to_string(fChild) + "/status", "VmHWM:");
    }

private:
    void mSample()
    {
        const std::string status = "/proc/" + std::to_string(fChild) + "/status";
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(fLock);
                if (fChanged.wait_for(lock, std::chrono::milliseconds(20),
                                      [this] { return fStopSampling; }))
                    return;
            }
            const double resident = gStatusBytes(status, "VmRSS:");
            double largest;
            {
                std::lock_guard<std::mutex> lock(fLock);
                largest = fLargestSample.fResident;
            }
            if (resident <= largest)
                continue;
            tMappings mappings = gMappingsOf(fChild);
            if (mappings.fResident <= 0)
                continue;
            std::lock_guard<std::mutex> lock(fLock);
            if (mappings.fResident > fLargestSample.fResident)
                fLargestSample = mappings;
        }
    }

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
        if (fTrace.is_open())
        {
            std::lock_guard<std::mutex> lock(fLock);
            fTrace << line << '\n';
        }
        if (line.rfind("note ", 0) == 0)
        {
            double seconds = 0;
            std::istringstream(line.substr(5)) >> seconds;
            if (line.find(" ahead") != std::string::npos)
            {
                std::lock_guard<std::mutex> lock(fLock);
                fAhead.push_back(seconds);
                fChanged.notify_all();
            }
            return;
        }
        if (line.rfind("swap ", 0) != 0)
            return;
        std::istringstream words(line.substr(5));
        tPagesSwap swap;
        words >> swap.fSeconds;
        if (line.find(" turn") != std::string::npos)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fTurnMarks.fAny.push_back(swap.fSeconds);
            if (line.find(" turn=start") != std::string::npos)
                fTurnMarks.fStarts.push_back(swap.fSeconds);
            if (line.find(" turn=end") != std::string::npos)
                fTurnMarks.fEnds.push_back(swap.fSeconds);
        }
        if (line.find(" full") != std::string::npos)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fFulls.push_back(swap.fSeconds);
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
            else if (word.rfind("bytes=", 0) == 0)
                std::sscanf(word.c_str() + 6, "%lf,%lf,%lf,%lf,%lf,%lf", &swap.fPageTextures,
                            &swap.fStandIns, &swap.fIconTextures, &swap.fAllTextures,
                            &swap.fHeapFree, &swap.fResident);
            else if (word == "standin")
                swap.fStandIn = true;
        }
        std::lock_guard<std::mutex> lock(fLock);
        fSwaps.push_back(swap);
        fFrames.push_back(swap.fSeconds);
        fChanged.notify_all();
    }

    pid_t fChild = -1;
    int fOut = -1;
    std::thread fReader;
    std::thread fSampler;
    bool fStopSampling = false;
    tMappings fLargestSample;
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<tPagesSwap> fSwaps;
    std::vector<double> fFrames; // every swap
    std::vector<double> fAhead;  // when the textures ahead were noted made
    std::vector<double> fFulls;
    tTurnMarks fTurnMarks;
    bool fEnded = false;
    std::ofstream fTrace;
};

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::vector<std::string> ProgramArguments(const std::string& app, const std::string& book)
{
    return {app + "/ComicReader", book};
}

// A preferences folder of the label's own, with the page effect, and the
// frame trace on.
std::vector<std::string> ProgramEnvironment(const std::string& root, const char* label, int effect)
{
    const std::string config = root + "/config-" + label;
    std::filesystem::create_directories(config + "/PageVale");
    {
        std::ofstream prefs(config + "/PageVale/UserPrefs.ini", std::ios::binary);
        prefs << '\xFF' << '\xFE';
        for (char c : "ReaderPageEffect=" + std::to_string(effect) + "\r\n")
            prefs << c << '\0';
    }
    return {"XDG_CONFIG_HOME=" + config, "XDG_DOCUMENTS_DIR=" + root + "/documents",
            "COMICREADER_FRAME_TRACE=1"};
}

// The program's first page shown and its window focused for the keys; what
// failed, or null.
const char* FirstPageShown(tTracedProgram& program, tXTestInput& input, tPagesSwap& shown)
{
    if (!program.mStarted() || !program.mWaitFor(0, kGiveUpSeconds, shown))
        return "the first page";
    if (!input.mIsOpen() || !input.mFocusLargestWindow())
        return "XTest and the program's window";
    return nullptr;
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
    // Animated turns: from the first frame to the frame after the end, and
    // the longest interval between swaps after the first frame, ms.
    std::vector<double> fAnimatedTurns;
    std::vector<double> fLongestTurnIntervals;
    // Every interval between two swaps while an animated turn runs, ms: the
    // program's frame while it draws frame after frame.
    std::vector<double> fTurnIntervals;
    double fPeak = -1; // bytes
    double fEncoded = 0, fDecoded = 0, fThumbnails = 0;
    // The pages swap with the largest resident size, and what it held.
    tPagesSwap fLargest;
    // The largest resident size sampled, by mapping.
    tMappings fSampled;
    // Animated turns: from the key to the turn's first frame, ms, and the
    // swaps from the key up to that one (1: the first frame after the key).
    std::vector<double> fKeyToTurnStart;
    std::vector<double> fFramesToTurnStart;
    long fLastPage = -1;
};

// The book read from its first page to its last, a Right key per page.
tReading Read(const std::string& root, const std::string& app, const std::string& book, int pages,
              double pause, const char* label, int effect = 0)
{
    tReading reading;
    tTracedProgram program(ProgramArguments(app, book), ProgramEnvironment(root, label, effect),
                           label);
    tXTestInput input(std::getenv("DISPLAY"));
    tPagesSwap shown;
    if (const char* why = FirstPageShown(program, input, shown))
    {
        reading.fWhy = why;
        return reading;
    }
    // Each turn waits for the textures ahead (the pages the next turn needs
    // cached and made), then for the pause.
    // The textures ahead are made at the earliest with the turn's layout,
    // which may come before the turn's frame: noted after the key.
    std::vector<double> keys;
    for (int turn = 1; turn < pages; ++turn)
    {
        if (!program.mWaitForAhead(keys.empty() ? 0 : keys.back(), 60))
        {
            reading.fWhy = "the textures ahead";
            return reading;
        }
        Pause(pause);
        const size_t before = program.mCount();
        const double sent = gBenchNow();
        keys.push_back(sent);
        program.mKeySent(sent, "Right");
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
    reading.fSampled = program.mLargestSample();
    const std::vector<double> frames = program.mFrames();
    const std::vector<tPagesSwap> swaps = program.mSwaps();
    const tTracedProgram::tTurnMarks marks = program.mTurnMarks();
    for (size_t i = 1; i < frames.size(); ++i)
    {
        bool turning =
            std::find(marks.fAny.begin(), marks.fAny.end(), frames[i]) != marks.fAny.end();
        for (const tPagesSwap& swap : swaps)
            turning = turning || swap.fSeconds == frames[i];
        if (!turning && frames[i - 1] >= swaps.front().fSeconds)
            reading.fFrameIntervals.push_back((frames[i] - frames[i - 1]) * 1000);
    }
    const std::vector<double>& ends = marks.fEnds;
    for (double start : marks.fStarts)
    {
        const auto end = std::lower_bound(ends.begin(), ends.end(), start);
        if (end == ends.end())
            break;
        double longest = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i - 1] >= start && frames[i] <= *end)
            {
                longest = std::max(longest, frames[i] - frames[i - 1]);
                reading.fTurnIntervals.push_back((frames[i] - frames[i - 1]) * 1000);
            }
        reading.fAnimatedTurns.push_back((*end - start) * 1000);
        reading.fLongestTurnIntervals.push_back(longest * 1000);
    }
    if (effect != 0 && reading.fAnimatedTurns.size() + 1 != size_t(pages))
    {
        reading.fWhy = "an animated turn for every page";
        return reading;
    }
    for (double key : keys)
    {
        const auto start = std::lower_bound(marks.fStarts.begin(), marks.fStarts.end(), key);
        if (start == marks.fStarts.end())
            continue;
        reading.fKeyToTurnStart.push_back((*start - key) * 1000);
        reading.fFramesToTurnStart.push_back(
            double(std::lower_bound(frames.begin(), frames.end(), *start) -
                   std::lower_bound(frames.begin(), frames.end(), key)) +
            1);
    }
    for (const tPagesSwap& swap : program.mSwaps())
    {
        if (swap.fResident > reading.fLargest.fResident)
            reading.fLargest = swap;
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

constexpr double kBurstKeyInterval = 0.1;

struct tBurst
{
    bool fOk = false;
    const char* fWhy = "";
    double fStandingTurn = -1; // ms
    double fLongestInterval = -1;
    double fMedianInterval = -1;
    double fToLastPage = -1; // from the last key
    double fToLastPageItself = -1;
};

// From the first page, pages - 1 Right keys kBurstKeyInterval apart.
tBurst Burst(const std::string& root, const std::string& app, const std::string& book, int pages,
             const char* label, int effect)
{
    tBurst burst;
    tTracedProgram program(ProgramArguments(app, book), ProgramEnvironment(root, label, effect),
                           label);
    tXTestInput input(std::getenv("DISPLAY"));
    tPagesSwap shown;
    if (const char* why = FirstPageShown(program, input, shown))
    {
        burst.fWhy = why;
        return burst;
    }
    // A turn from a standing start, to page 2 and back.
    double sent = 0;
    for (const char* key : {"Right", "Left"})
    {
        if (!program.mWaitForAhead(sent, 60))
        {
            burst.fWhy = "the textures ahead";
            return burst;
        }
        Pause(kTimedPause);
        const size_t count = program.mCount();
        sent = gBenchNow();
        program.mKeySent(sent, key);
        input.mKey(key);
        if (!program.mWaitFor(count, 30, shown))
        {
            burst.fWhy = "a page turn";
            return burst;
        }
        if (burst.fStandingTurn < 0)
            burst.fStandingTurn = (shown.fSeconds - sent) * 1000;
    }
    if (!program.mWaitForAhead(sent, 60) || shown.fFirst != 0)
    {
        burst.fWhy = "the first page again";
        return burst;
    }
    Pause(kTimedPause);
    const size_t before = program.mCount();
    const double first = gBenchNow();
    double last = first;
    for (int key = 1; key < pages; ++key)
    {
        const double due = first + kBurstKeyInterval * (key - 1);
        if (due > gBenchNow())
            Pause(due - gBenchNow());
        last = gBenchNow();
        program.mKeySent(last, "Right");
        input.mKey("Right");
    }
    // The swaps up to the one that shows the last page.
    double lastShown = -1;
    bool itself = false;
    for (size_t index = before; lastShown < 0; ++index)
    {
        if (!program.mWaitFor(index, 30, shown))
        {
            burst.fWhy = "the burst's last page";
            return burst;
        }
        if (shown.fFirst == pages - 1 || shown.fSecond == pages - 1)
        {
            lastShown = shown.fSeconds;
            itself = !shown.fStandIn;
        }
    }
    burst.fToLastPage = (lastShown - last) * 1000;
    // Drawn by itself: in that frame, or with the first "full" after it.
    const double giveUp = gBenchNow() + 30;
    while (!itself && gBenchNow() < giveUp)
    {
        for (double full : program.mFulls())
            if (full > lastShown)
            {
                burst.fToLastPageItself = (full - last) * 1000;
                itself = true;
                break;
            }
        if (!itself)
            Pause(0.01);
    }
    if (burst.fToLastPageItself < 0 && itself)
        burst.fToLastPageItself = burst.fToLastPage;
    std::vector<double> intervals;
    const std::vector<double> frames = program.mFrames();
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i - 1] >= first && frames[i] <= lastShown)
            intervals.push_back((frames[i] - frames[i - 1]) * 1000);
    if (intervals.empty() || !itself)
    {
        burst.fWhy = itself ? "frames during the burst" : "the last page drawn by itself";
        return burst;
    }
    std::sort(intervals.begin(), intervals.end());
    burst.fLongestInterval = intervals.back();
    burst.fMedianInterval = intervals[intervals.size() / 2];
    burst.fOk = true;
    return burst;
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

// The figures of the three readings.
void ShowReadings(tBenchVerdict& verdict, const tReading& timed, const tReading& whole,
                  const tReading& animated)
{
    std::printf("A page turn, from the key to the first frame showing the next page:\n");
    verdict.mShow("20 pages: frame interval, median", Median(timed.fFrameIntervals), "ms");
    verdict.mShow("20 pages: the turn's frame, median", Median(timed.fTurnFrames), "ms");
    verdict.mShow("20 pages, paused turns: slowest", Slowest(timed.fTurns), "ms");
    verdict.mShow("300 pages, reading on: median", Median(whole.fTurns), "ms");
    verdict.mShow("300 pages, reading on: slowest", Slowest(whole.fTurns), "ms");
    verdict.mShow("20 pages, paused turns: median", Median(timed.fTurns), "ms");
    // A window at rest draws nothing: the frame is the one drawn while
    // frames follow each other, in the animated turns.
    const double drawnFrame = Median(animated.fTurnIntervals);
    verdict.mShow("frame interval while an animated turn runs, median", drawnFrame, "ms");
    verdict.mAtMost("that turn / that frame", tBenchVerdict::mRatio(Median(timed.fTurns), drawnFrame),
                    1.5);
    std::printf("Memory after reading each book to its end:\n");
    verdict.mShow("20 pages: peak resident size", timed.fPeak / kMiB, "MiB");
    verdict.mShow("300 pages: thumbnails held", whole.fThumbnails / kMiB, "MiB");
    verdict.mAtMost("300 pages: peak resident size", whole.fPeak / kMiB, 200, "MiB");
    verdict.mAtMost("300 pages / 20 pages (peaks)", tBenchVerdict::mRatio(whole.fPeak, timed.fPeak),
                    1.2);
    // The budgets, and what one page may add beyond them (the current one
    // is always admitted).
    verdict.mAtMost("encoded page bytes held, largest",
                    std::max(timed.fEncoded, whole.fEncoded) / kMiB, 8 + kPageBytes / kMiB, "MiB");
    verdict.mAtMost("decoded pages and their textures held, largest",
                    std::max(timed.fDecoded, whole.fDecoded) / kMiB, 20 + kPageTexture / kMiB,
                    "MiB");
    for (const auto& [book, reading] :
         {std::pair<const char*, const tReading*>{"20 pages", &timed}, {"300 pages", &whole}})
    {
        // Where the bytes are at the frame of the largest resident size.
        // The decoded figure counts the page textures, as the budget does.
        const tPagesSwap& at = reading->fLargest;
        const double pageTextures = std::min(at.fPageTextures + at.fStandIns, at.fAllTextures);
        const double images = std::max(0.0, at.fDecoded - at.fPageTextures);
        const double iconTextures = std::min(at.fIconTextures, at.fAllTextures - pageTextures);
        const double otherTextures = at.fAllTextures - pageTextures - iconTextures;
        const double known =
            at.fEncoded + images + at.fThumbnails + at.fAllTextures + at.fHeapFree;
        std::printf("%s, by kind at the frame of the largest resident size:\n", book);
        const std::pair<const char*, double> kinds[] = {
            {"resident size", at.fResident},
            {"encoded pages", at.fEncoded},
            {"decoded pages (resampled ones too)", images},
            {"page thumbnails", at.fThumbnails},
            {"textures of the pages and stand-ins", pageTextures},
            {"textures of the shelf's icons", iconTextures},
            {"other textures (skin, covers)", otherTextures},
            {"free bytes the allocator keeps", at.fHeapFree},
            {"the rest (code, fonts, GL, layouts)", at.fResident - known},
        };
        for (const auto& [kind, bytes] : kinds)
            verdict.mShow((std::string("  ") + kind).c_str(), bytes / kMiB, "MiB");
        const tMappings& sampled = reading->fSampled;
        std::printf("%s, by mapping at the largest resident size sampled (peak %.1f MiB):\n",
                    book, reading->fPeak / kMiB);
        const std::pair<const char*, double> mappings[] = {
            {"resident size sampled", sampled.fResident},
            {"libLLVM (llvmpipe's compiler)", sampled.fLLVM},
            {"the GL driver", sampled.fDriver},
            {"other libraries, the program, fonts", sampled.fLibraries},
            {"the main heap", sampled.fHeap},
            {"large anonymous blocks (pages, textures)", sampled.fLarge},
            {"other anonymous memory", sampled.fSmall},
            {"shared memory (the window's image)", sampled.fShared},
        };
        for (const auto& [kind, bytes] : mappings)
            verdict.mShow((std::string("  ") + kind).c_str(), bytes / kMiB, "MiB");
    }
    std::printf("Animated turns, 20 pages (\"ReaderPageEffect\" 1):\n");
    for (size_t i = 0; i < animated.fAnimatedTurns.size(); ++i)
    {
        const std::string label = "turn " + std::to_string(i + 1) + ": duration";
        verdict.mShow(label.c_str(), animated.fAnimatedTurns[i], "ms");
        const std::string longest = "turn " + std::to_string(i + 1) + ": longest interval";
        verdict.mShow(longest.c_str(), animated.fLongestTurnIntervals[i], "ms");
    }
    const double idle = Median(animated.fFrameIntervals);
    verdict.mShow("frame interval while nothing changes, median", idle, "ms");
    verdict.mShow("turn duration, median", Median(animated.fAnimatedTurns), "ms");
    verdict.mShow("longest interval in a turn, median", Median(animated.fLongestTurnIntervals),
                  "ms");
    verdict.mAtMost("that interval / the idle interval",
                    tBenchVerdict::mRatio(Median(animated.fLongestTurnIntervals), idle), 2);
    verdict.mShow("key to the turn's first frame, median", Median(animated.fKeyToTurnStart),
                  "ms");
    verdict.mShow("key to the turn's first frame, slowest", Slowest(animated.fKeyToTurnStart),
                  "ms");
    verdict.mAtMost("frames from the key to the turn's first, median",
                    Median(animated.fFramesToTurnStart), 1);
    verdict.mAtMost("frames from the key to the turn's first, most",
                    Slowest(animated.fFramesToTurnStart), 2);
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

    const char* only = std::getenv("READER_TURN_BENCH_ONLY");
    const bool readings = only == nullptr || std::strcmp(only, "burst") != 0;
    const tReading timed =
        readings ? Read(root, app, small, 20, kTimedPause, "small") : tReading();
    const tReading whole =
        readings ? Read(root, app, big, 300, kReadingPause, "big") : tReading();
    const tReading animated =
        readings ? Read(root, app, small, 20, kTimedPause, "animated", 1) : tReading();
    const tBurst bursts[] = {Burst(root, app, big, 300, "burst", 0),
                             Burst(root, app, big, 300, "burst-animated", 1)};
    std::filesystem::remove_all(root);
    for (const tReading* reading : {&timed, &whole, &animated})
        if (readings && !reading->fOk)
            verdict.mFailed(reading->fWhy);
    for (const tBurst& burst : bursts)
        if (!burst.fOk)
            verdict.mFailed(burst.fWhy);

    if (readings)
        ShowReadings(verdict, timed, whole, animated);
    for (int effect = 0; effect < 2; ++effect)
    {
        const tBurst& burst = bursts[effect];
        std::printf("A burst of 299 Right keys 0.1 s apart, 300 pages (\"ReaderPageEffect\" %d):\n",
                    effect);
        verdict.mShow("frame interval, median", burst.fMedianInterval, "ms");
        verdict.mShow("frame interval, longest", burst.fLongestInterval, "ms");
        verdict.mAtMost("longest / median interval",
                        tBenchVerdict::mRatio(burst.fLongestInterval, burst.fMedianInterval), 3);
        verdict.mShow("a turn from a standing start", burst.fStandingTurn, "ms");
        verdict.mShow("last key to page 300 drawn by itself", burst.fToLastPageItself, "ms");
        verdict.mShow("last key to page 300 shown", burst.fToLastPage, "ms");
        verdict.mAtMost("that / the standing start's turn",
                        tBenchVerdict::mRatio(burst.fToLastPage, burst.fStandingTurn), 2);
    }
    return verdict.mFinish();
}
