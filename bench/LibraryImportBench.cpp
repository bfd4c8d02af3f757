// Importing a folder of the user's comics: 1,000 generated CBZ files of eight
// drawn 1200 x 1800 JPEG pages each, imported into a fresh library, timed from
// mImportFolder on a worker until every row is bound to its record and every
// cover is written. Beside it, in the same run, a bare loop over the same
// files: minizip opens the file and inflates its first image, libjpeg-turbo
// decodes it reduced in the decoder, FreeImage scales it to 248 x 385 and
// writes it as a JPEG, and one bound INSERT per file goes into the library
// table, all in one transaction.
//
// Meanwhile the main thread runs a loop that stands for the frame: every 10 ms
// it applies the bindings, takes the finished covers, copies the supported
// files and reads ten Comic_Titles from the library table. Its longest gap
// between two frames is set against the same loop's longest gap with no
// import running, on the same library just after.
//
// Wall times, medians of three runs each. Targets: the import at most 3 times
// the bare loop; the longest gap during the import at most 5 times the idle
// loop's. Exits non-zero when one misses or a side fails.
//
// The files are made under TMPDIR (/dev/shm where it can be written): about
// 3 GB there for the run.

#include "Database/tDBDataset.h"
#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "tBenchBareJpeg.h"
#include "tBenchDrawnPage.h"
#include "tBenchVerdict.h"

#include <FreeImage.h>
#include <minizip/unzip.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using tClock = std::chrono::steady_clock;
using tBytes = std::vector<unsigned char>;

constexpr int kFiles = 1000;
constexpr int kPages = 8;
constexpr int kRuns = 3;
constexpr int kCoverWidth = 248, kCoverHeight = 385;
constexpr auto kTick = std::chrono::milliseconds(10);
constexpr auto kIdleLoop = std::chrono::seconds(2);
constexpr auto kGiveUp = std::chrono::minutes(5);

double Seconds(tClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string gRoot;

std::string Books()
{
    return gRoot + "/books";
}

std::vector<std::string> gPaths;

bool MakeBooks()
{
    std::vector<tBytes> pictures;
    for (unsigned i = 0; i < 4; ++i)
        pictures.push_back(gDrawnPageJpeg(6, 3 + i, 1200, int(i)));
    std::filesystem::create_directories(Books());
    const std::string first = Books() + "/Book 0001.cbz";
    if (pictures.front().empty() || !gWriteDrawnBook(first, kPages, pictures))
        return false;
    gPaths.push_back(first);
    std::error_code error;
    for (int i = 2; i <= kFiles && !error; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/Book %04d.cbz", i);
        gPaths.push_back(Books() + name);
        std::filesystem::copy_file(first, gPaths.back(), error);
    }
    if (error)
        return false;
    std::printf("%d books of %d drawn 1200 x 1800 pages of about %zu bytes (%.1f MB each)\n",
                kFiles, kPages, pictures.front().size(),
                double(std::filesystem::file_size(first)) / 1e6);
    return true;
}

// A run's own documents folder, so that each run starts from no database.
void UseDocuments(const std::string& folder)
{
    gKvdGlobals.mClearLibrary();
    std::filesystem::create_directories(folder);
    ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
}

// The bare loop

bool BareCover(const std::string& book, const std::string& cover)
{
    unzFile zip = unzOpen64(book.c_str());
    if (zip == nullptr)
        return false;
    tBytes bytes;
    unz_file_info64 info;
    bool read = unzGoToFirstFile(zip) == UNZ_OK &&
                unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
                unzOpenCurrentFile(zip) == UNZ_OK;
    if (read)
    {
        bytes.resize(info.uncompressed_size);
        read = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size())) == int(bytes.size());
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    if (!read)
        return false;
    // The smallest eighth still as high as the cover: a quarter of 1800.
    unsigned width = 0, height = 0;
    const std::unique_ptr<unsigned char[]> pixels =
        gBareLibjpegPixels(bytes.data(), bytes.size(), width, height, 2);
    FIBITMAP* decoded =
        FreeImage_ConvertFromRawBits(pixels.get(), int(width), int(height), int(width * 3), 24,
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (decoded == nullptr)
        return false;
    FIBITMAP* scaled = FreeImage_Rescale(decoded, kCoverWidth, kCoverHeight, FILTER_BOX);
    FreeImage_Unload(decoded);
    const bool written =
        scaled != nullptr && FreeImage_Save(FIF_JPEG, scaled, cover.c_str(), 0) != FALSE;
    FreeImage_Unload(scaled);
    return written;
}

// Seconds for the bare loop over every book, or -1 when a step failed.
double BareRun(int run)
{
    const std::string documents = gRoot + "/bare-" + std::to_string(run);
    const std::string covers = documents + "/covers";
    std::filesystem::create_directories(covers);
    UseDocuments(documents);
    // The library table as the program makes it.
    gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    gKvdGlobals.mClearLibrary();
    sqlite3* db = nullptr;
    if (sqlite3_open((documents + "/PageVale/LibraryInfo.0001001").c_str(), &db) != SQLITE_OK)
        return -1;

    const tClock::time_point start = tClock::now();
    bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = sqlite3_prepare_v2(db,
                            "INSERT INTO LibraryTable (Comic_Title,Cover_Name,LOCAL_PATH,"
                            "NON_KVD_FILE) VALUES (?,?,?,1);",
                            -1, &insert, nullptr) == SQLITE_OK &&
         ok;
    for (size_t i = 0; i < gPaths.size() && ok; ++i)
    {
        const std::string name = std::filesystem::path(gPaths[i]).stem().string();
        const std::string cover = name + ".jpg";
        ok = BareCover(gPaths[i], covers + "/" + cover);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, cover.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, gPaths[i].c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && ok;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    const double seconds = Seconds(tClock::now() - start);
    sqlite3_close(db);
    std::filesystem::remove_all(documents);
    return ok ? seconds : -1;
}

// The frame loop and the import

struct tFrames
{
    tClock::duration fLongestGap{};
    tClock::time_point fLast{};
    int fCount = 0;

    void mTick()
    {
        const tClock::time_point now = tClock::now();
        if (fCount > 0)
            fLongestGap = std::max(fLongestGap, now - fLast);
        fLast = now;
        ++fCount;
    }
};

// One frame's work; the number of covers taken is added to covers, and bound
// says whether every supported file has its row.
bool Frame(tComicBookLibrary& library, size_t& covers, bool& bound)
{
    library.mApplyPendingBindings();
    std::vector<tString> finished;
    library.mTakeFinishedCovers(finished);
    covers += finished.size();
    std::vector<tTitleData*> files;
    library.mCopySupportedFiles(files);
    bound = files.size() == size_t(kFiles) &&
            std::all_of(files.begin(), files.end(),
                        [](const tTitleData* file) { return file->mHasDatabaseID(); });
    tKVDDatabaseInterface* database =
        gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    tDBDataset titles;
    return database->mSqlQuery(tString("SELECT Comic_Title FROM LibraryTable LIMIT 10;"), &titles,
                               false);
}

struct tImportRun
{
    double fSeconds = -1;
    double fLongestGap = -1;
    double fIdleLongestGap = -1;
};

tImportRun ImportRun(int run)
{
    tImportRun result;
    const std::string documents = gRoot + "/import-" + std::to_string(run);
    UseDocuments(documents);
    bool ok = true;
    {
        tComicBookLibrary library(tString((documents + "/Library").c_str()));
        ok = library.mLoadLibrary();
        tFrames frames;
        size_t covers = 0;
        bool bound = false;
        std::atomic<bool> imported{false};

        const tClock::time_point start = tClock::now();
        std::thread worker(
            [&]
            {
                library.mImportFolder(tString(Books().c_str()));
                library.mExportSupportedFilesData();
                imported = true;
            });
        tClock::time_point next = start;
        while (!(imported && bound && covers == size_t(kFiles)) && tClock::now() - start < kGiveUp)
        {
            frames.mTick();
            ok = Frame(library, covers, bound) && ok;
            next += kTick;
            std::this_thread::sleep_until(next);
        }
        const tClock::time_point end = tClock::now();
        worker.join();
        ok = ok && imported && bound && covers == size_t(kFiles);
        result.fSeconds = Seconds(end - start);
        result.fLongestGap = Seconds(frames.fLongestGap);

        // The same loop with no import running.
        tFrames idle;
        const tClock::time_point idleStart = tClock::now();
        next = idleStart;
        while (tClock::now() - idleStart < kIdleLoop)
        {
            idle.mTick();
            ok = Frame(library, covers, bound) && ok;
            next += kTick;
            std::this_thread::sleep_until(next);
        }
        result.fIdleLongestGap = Seconds(idle.fLongestGap);
        std::printf("  import run %d: %.2f s, %d frames, longest gap %.1f ms (idle %.1f ms)\n",
                    run + 1, result.fSeconds, frames.fCount, result.fLongestGap * 1e3,
                    result.fIdleLongestGap * 1e3);
    }
    gKvdGlobals.mClearLibrary();
    std::filesystem::remove_all(documents);
    if (!ok)
        result = tImportRun();
    return result;
}

double Median(std::vector<double> values)
{
    if (std::any_of(values.begin(), values.end(), [](double v) { return !(v >= 0); }))
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const char* base = std::getenv("TMPDIR");
    if ((base == nullptr || *base == 0) && ::access("/dev/shm", W_OK) == 0)
        ::setenv("TMPDIR", "/dev/shm", 1);
    // Removed with everything in it at the end of main.
    const tTestTempFolder folder;
    if (!folder.mIsValid())
        return 1;
    gRoot = folder.mPath();
    ::setenv("HOME", (gRoot + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (gRoot + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (gRoot + "/cache").c_str(), 1);
    RegisterBookArchiveReaders();
    if (!MakeBooks())
    {
        std::fprintf(stderr, "could not make the books\n");
        return 1;
    }

    std::vector<double> bare, import, gap, idleGap;
    for (int run = 0; run < kRuns; ++run)
    {
        bare.push_back(BareRun(run));
        std::printf("  bare run %d: %.2f s\n", run + 1, bare.back());
        const tImportRun result = ImportRun(run);
        import.push_back(result.fSeconds);
        gap.push_back(result.fLongestGap);
        idleGap.push_back(result.fIdleLongestGap);
    }

    tBenchVerdict verdict;
    std::printf("\nMedians of %d runs, wall time\n", kRuns);
    verdict.mShow("Import of 1,000 CBZ, rows bound, covers", Median(import), "s");
    verdict.mShow("Bare loop over them", Median(bare), "s");
    verdict.mShow("Longest frame gap during the import", Median(gap) * 1e3, "ms");
    verdict.mShow("Longest frame gap with no import", Median(idleGap) * 1e3, "ms");
    verdict.mAtMost("Import / bare loop", tBenchVerdict::mRatio(Median(import), Median(bare)), 3);
    verdict.mAtMost("Longest gap: import / no import",
                    tBenchVerdict::mRatio(Median(gap), Median(idleGap)), 5);
    return verdict.mFinish();
}
