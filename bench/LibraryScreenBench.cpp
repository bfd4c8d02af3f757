// The library screen in the program, as a person uses it: a library of
// 10,000 store books (rows written into a fresh "LibraryInfo.0001001", 1,000
// of them titled "Zephyr ..."), the program started on it, the library shown
// in tile view, inputs sent through XTest and the frames timed by the frame
// trace ("tiles": a swap whose tiles show other titles; "hover": one whose
// lit button under the mouse changed). Five times each, paused between:
//  - the mouse onto a button, to the swap showing its hover look (the
//    trivial change every other figure is set against);
//  - a click on the next-page button (pointed at first), to the swap showing
//    the next tiles;
//  - a click on a sort-by button (Publisher, None, Writer, None, Publisher),
//    to the swap showing the reordered tiles;
//  - "zephyr" typed into the search box and Return, to the swap showing the
//    1,000 titles found, once in each of five runs of the program (after a
//    search cleared by BackSpace, the box of the same run did not take the
//    keys of the next one).
// Target: each median at most 2 times the hover median of the same run. No
// figure rests on frames while nothing changes: a window at rest draws none.
// Needs a display with XTest:
//   xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/LibraryScreenBench

#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/tests/support/tXTestInput.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int kTitles = 10000;
constexpr int kRuns = 5;
constexpr double kPause = 0.4;
constexpr double kGiveUp = 30;

// Points of the library screen in a 1280 x 1024 window, from its top left.
struct tPoint
{
    int fX, fY;
};
constexpr tPoint kLibraryNav{345, 28};
// Right of "of 715": 10,000 titles in pages of 7 x 2 tiles.
constexpr tPoint kNextPage{228, 954};
constexpr tPoint kSearchBox{139, 132};
constexpr tPoint kSearchButton{285, 132};
constexpr tPoint kSortNone{833, 132};
constexpr tPoint kSortPublisher{913, 132};
constexpr tPoint kSortWriter{1112, 132};
// Nothing under it lights.
constexpr tPoint kRest{640, 1010};

// The swaps of the program's trace, with their marks, read on a thread.
class tTracedProgram
{
public:
    tTracedProgram(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        fChild = gBenchSpawn(args, env, fOut);
        if (fChild > 0)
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
    // The time of the first swap after since carrying the mark ("" for any);
    // -1 when none came within the time given.
    double mWaitFor(double since, const std::string& mark, double seconds = kGiveUp)
    {
        std::unique_lock<std::mutex> lock(fLock);
        double found = -1;
        fChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&]
                          {
                              for (const auto& [time, marks] : fSwaps)
                                  if (time >= since &&
                                      (mark.empty() || marks.find(" " + mark + " ") !=
                                                           std::string::npos))
                                  {
                                      found = time;
                                      return true;
                                  }
                              return fEnded;
                          });
        return found;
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
                const std::string line = text.substr(0, end);
                text.erase(0, end + 1);
                if (line.rfind("swap ", 0) != 0)
                    continue;
                const double time = std::atof(line.c_str() + 5);
                const size_t marks = line.find(' ', 5);
                std::lock_guard<std::mutex> lock(fLock);
                fSwaps.emplace_back(time, (marks == std::string::npos ? std::string()
                                                                      : line.substr(marks)) +
                                              " ");
                fChanged.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(fLock);
        fEnded = true;
        fChanged.notify_all();
    }

    pid_t fChild = -1;
    int fOut = -1;
    std::thread fReader;
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<std::pair<double, std::string>> fSwaps;
    bool fEnded = false;
};

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The library file as the program makes it, with the store books.
bool WriteLibrary(const std::string& documents)
{
    std::filesystem::create_directories(documents);
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    sqlite3* db = nullptr;
    if (sqlite3_open((documents + "/PageVale/LibraryInfo.0001001").c_str(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = sqlite3_prepare_v2(db,
                            "INSERT INTO LibraryTable (Comic_Title,ISSUE_Num,Rating,Cover_Name,"
                            "PUBLISHER,WRITER,ARTIST,GENRE,RELEASE_DATE,NON_KVD_FILE,"
                            "BOOK_PAGEVALE_ID) VALUES (?,?,'E',?,?,?,?,'Action',?,0,?);",
                            -1, &insert, nullptr) == SQLITE_OK &&
         ok;
    for (int i = 0; i < kTitles && ok; ++i)
    {
        char title[64], issue[16], cover[32], publisher[32], writer[32], artist[32], date[16],
            id[16];
        std::snprintf(title, sizeof title, "%s %05d", i % 10 == 3 ? "Zephyr" : "Title", i);
        std::snprintf(issue, sizeof issue, "%d", 1 + i % 50);
        std::snprintf(cover, sizeof cover, "cover%05d.jpg", i);
        // Other orders than the titles'.
        std::snprintf(publisher, sizeof publisher, "Publisher %02d", 99 - i % 97);
        std::snprintf(writer, sizeof writer, "Writer %03d", (i * 37) % 101);
        std::snprintf(artist, sizeof artist, "Artist %03d", (i * 53) % 103);
        std::snprintf(date, sizeof date, "20%02d-%02d-01", 10 + i % 15, 1 + i % 12);
        std::snprintf(id, sizeof id, "B%05d", i);
        const char* values[] = {title, issue, cover, publisher, writer, artist, date, id};
        for (int v = 0; v < 8; ++v)
            sqlite3_bind_text(insert, v + 1, values[v], -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && ok;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

struct tRun
{
    const char* fWhy = nullptr;
    std::vector<double> fHover, fNextPage, fSortBy, fSearch; // ms
};

class tSession
{
public:
    tSession(tTracedProgram& program, tXTestInput& input) : fProgram(program), fInput(input) {}
    void mMove(tPoint p) { fInput.mMove(fInput.mWindowX() + p.fX, fInput.mWindowY() + p.fY); }
    void mClick(tPoint p) { fInput.mClick(fInput.mWindowX() + p.fX, fInput.mWindowY() + p.fY); }
    // From just before the input to the swap with the mark, ms; -1 when none.
    template <class tInput> double mTime(const char* mark, tInput input)
    {
        Pause(kPause);
        const double sent = gBenchNow();
        input();
        const double shown = fProgram.mWaitFor(sent, mark);
        return shown < 0 ? -1 : (shown - sent) * 1000;
    }

private:
    tTracedProgram& fProgram;
    tXTestInput& fInput;
};

tRun Measure(const std::string& root, const std::string& app, bool searchOnly)
{
    tRun run;
    const std::string config = root + "/config" + (searchOnly ? "-search" : "");
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config + "/PageVale");
    tTracedProgram program({app + "/ComicReader"},
                           {"XDG_CONFIG_HOME=" + config,
                            "XDG_DOCUMENTS_DIR=" + root + "/documents",
                            "COMICREADER_FRAME_TRACE=1"});
    tXTestInput input(std::getenv("DISPLAY"));
    if (!program.mStarted() || program.mWaitFor(0, "", 120) < 0)
    {
        run.fWhy = "the program's first frame";
        return run;
    }
    if (!input.mIsOpen() || !input.mFocusLargestWindow())
    {
        run.fWhy = "XTest and the program's window";
        return run;
    }
    std::fprintf(stderr, "the program is up\n");
    tSession session(program, input);
    session.mMove(kRest);
    if (session.mTime("tiles", [&] { session.mClick(kLibraryNav); }) < 0)
    {
        run.fWhy = "the library's tiles";
        return run;
    }
    std::fprintf(stderr, "the library is shown\n");
    Pause(1.0);
    const tPoint next = kNextPage;
    for (int i = 0; i < kRuns && !searchOnly; ++i)
    {
        run.fHover.push_back(session.mTime("hover", [&] { session.mMove(kSearchButton); }));
        session.mTime("hover", [&] { session.mMove(kRest); });
        // Pointed at first, as a person does; the click timed.
        session.mTime("hover", [&] { session.mMove(next); });
        run.fNextPage.push_back(session.mTime("tiles", [&] { session.mClick(next); }));
        std::fprintf(stderr, "hover %.1f ms, next page %.1f ms\n", run.fHover.back(),
                     run.fNextPage.back());
        session.mMove(kRest);
    }
    const tPoint sorts[] = {kSortPublisher, kSortNone, kSortWriter, kSortNone, kSortPublisher};
    for (const tPoint& sort : searchOnly ? std::vector<tPoint>() : std::vector<tPoint>(sorts, sorts + 5))
    {
        run.fSortBy.push_back(session.mTime("tiles", [&] { session.mClick(sort); }));
        std::fprintf(stderr, "sort-by %.1f ms\n", run.fSortBy.back());
        session.mMove(kRest);
    }
    // Once a run: the search box takes the keys of the first search only.
    session.mClick(kSearchBox);
    Pause(0.2);
    for (const char* key : {"z", "e", "p", "h", "y", "r"})
        input.mKey(key);
    Pause(kPause);
    run.fSearch.push_back(session.mTime("tiles", [&] { input.mKey("Return"); }));
    std::fprintf(stderr, "search %.1f ms\n", run.fSearch.back());
    for (const auto* figures : {&run.fHover, &run.fNextPage, &run.fSortBy, &run.fSearch})
        for (double f : *figures)
            if (f < 0)
                run.fWhy = "a swap showing the change";
    return run;
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("library-screen", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, "0.000000");
    std::fprintf(stderr, "writing the library\n");
    if (!WriteLibrary(root + "/documents"))
    {
        verdict.mFailed("the library of 10,000 titles");
        std::filesystem::remove_all(root);
        return verdict.mFinish();
    }
    tRun run = Measure(root, app, false);
    // The search once in each of kRuns runs of the program.
    for (int i = 1; i < kRuns && run.fWhy == nullptr; ++i)
    {
        const tRun again = Measure(root, app, true);
        run.fWhy = again.fWhy;
        run.fSearch.insert(run.fSearch.end(), again.fSearch.begin(), again.fSearch.end());
    }
    std::filesystem::remove_all(root);
    if (run.fWhy != nullptr)
        verdict.mFailed(run.fWhy);

    std::printf("The library of %d titles, from the input to the swap showing the change "
                "(medians of %d):\n",
                kTitles, kRuns);
    const double hover = gBenchMedian(run.fHover);
    verdict.mShow("the mouse onto a button, its hover look", hover, "ms");
    const double next = gBenchMedian(run.fNextPage);
    const double sort = gBenchMedian(run.fSortBy);
    const double search = gBenchMedian(run.fSearch);
    verdict.mShow("next page", next, "ms");
    verdict.mAtMost("next page / hover", tBenchVerdict::mRatio(next, hover), 2);
    verdict.mShow("a sort-by button", sort, "ms");
    verdict.mAtMost("sort-by / hover", tBenchVerdict::mRatio(sort, hover), 2);
    verdict.mShow("a search finding 1,000 titles", search, "ms");
    verdict.mAtMost("search / hover", tBenchVerdict::mRatio(search, hover), 2);
    return verdict.mFinish();
}
