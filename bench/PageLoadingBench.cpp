// Opening a book for reading and reading through it, as the reader does: the
// book loader and a page display on the recording graphics interface, the
// pages handed over every 10 ms. Two generated CBZ books of drawn 2000 x 3000
// JPEG pages, of 20 and of 300 pages (about 430 MB), each in a process of its
// own so that their peak resident memory can be told apart.
//
// First the time from mOpenBookForReading to the start page cached, beside a
// floor in the same run: minizip opening the book, finding and inflating the
// start page's member, and libjpeg-turbo decoding it (medians of 5). Then the
// current page steps through the book, each page laid out at a quarter of
// its size, with the largest encoded bytes the chapter's pages hold and the
// largest decoded bytes the display holds, the thumbnails' bytes, and the
// peak resident memory of the whole process.

#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "Graphics/tUIBitmapData.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/Reader/tPageDisplay.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "tBenchBareJpeg.h"
#include "tBenchDrawnPage.h"
#include "tBenchVerdict.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using tBytes = std::vector<unsigned char>;

constexpr int kRuns = 5;
// Pictures the pages take in turn, so that neighbours differ.
constexpr unsigned kPictures = 4;
constexpr double kMiB = 1024.0 * 1024.0;

struct tFigures
{
    double fOpenToCached = -1;
    double fFloor = -1;
    double fMostEncoded = -1;
    double fMostDecoded = -1;
    double fThumbnails = -1;
    double fPeakResident = -1;
    double fStepping = -1;
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The process's peak resident memory in bytes, -1 when unknown.
double PeakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;
    return -1;
}

// minizip opening the book and inflating the member, libjpeg-turbo decoding it.
double Floor(const std::string& path, const std::string& member)
{
    const double start = Now();
    tBytes bytes;
    if (!gInflateMember(path, member, bytes))
        return -1;
    gBareLibjpegDecode(bytes.data(), bytes.size());
    return Now() - start;
}

void HandOverNextPage(void* loader)
{
    static_cast<tChapterLoadManager*>(loader)->mTryToAddNextPage();
}

bool IsCached(tPageDisplay& display, unsigned long page)
{
    display.mutex.mLock();
    const bool cached = page < display.pageCached.size() && display.pageCached[page];
    display.mutex.mUnlock();
    return cached;
}

uint64_t DecodedHeld(tPageDisplay& display)
{
    uint64_t held = 0;
    display.mutex.mLock();
    for (const tAutoPtr<tImage>& image : display.pageImages)
        if (image)
            held += uint64_t(image->mGetRowWidthInBytes()) * image->mGetHeight();
    display.mutex.mUnlock();
    return held;
}

// One book in this process: the openings timed, then the reading through.
tFigures ReadBook(const std::string& path, int pages)
{
    tFigures figures;
    tUITestGraphicsInterface graphics(1280, 1024);
    graphics.fLogging = false;
    tUIManager ui(&graphics, nullptr, nullptr);
    tUIManager::mSetUIManager(&ui);
    RegisterBookArchiveReaders();
    std::vector<double> floors, openings;
    uint64_t mostEncoded = 0, mostDecoded = 0;
    for (int run = 0; run < kRuns; ++run)
    {
        floors.push_back(Floor(path, gDrawnPageMemberName(0)));
        // The book outlives the display, the display the loader.
        std::unique_ptr<tComicBook> book;
        tPageDisplay display;
        tBookLoadManager loader(nullptr, &display, nullptr);
        display.pageNotCachedCallback = HandOverNextPage;
        display.pageNotCachedUserData = &loader;
        const double start = Now();
        eChapterLoadStatus status = kNothingOpenedYet;
        book.reset(loader.mOpenBookForReading(tString(path.c_str()), status));
        if (book == nullptr)
            return figures;
        loader.mStartChapterLoad();
        tComicBookChapter* chapter = book->mGetCurrentChapter();
        // A frame every 10 ms; the cached page is seen within a millisecond.
        for (int ms = 0; !IsCached(display, 0); ++ms)
        {
            if (ms % 10 == 0)
                loader.mRebuildPageDisplay();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        openings.push_back(Now() - start);
        if (run + 1 < kRuns)
        {
            tChapterLoadManager::fStopLoadingComic = true;
            continue;
        }
        // Reading through, one page a step, each laid out as the reader would.
        const double reading = Now();
        for (int page = 0; page < pages; ++page)
        {
            display.currentPage = page;
            display.layoutValid = true;
            loader.mRebuildPageDisplay();
            if (display.mGetPageBitmapData(static_cast<unsigned long>(page), 0.25f) == nullptr)
                return figures;
            for (int frame = 0; frame < 2; ++frame)
            {
                mostEncoded = std::max(mostEncoded, chapter->mGetHeldImageBytes());
                mostDecoded = std::max(mostDecoded, DecodedHeld(display));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                loader.mRebuildPageDisplay();
            }
        }
        figures.fStepping = (Now() - reading) / pages;
        while (tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
        {
            loader.mRebuildPageDisplay();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        uint64_t thumbnails = 0;
        for (int page = 0; page < pages; ++page)
            if (const tImage* thumbnail =
                    chapter->mGetPageThumbnail(static_cast<unsigned long>(page)))
                thumbnails += uint64_t(thumbnail->mGetRowWidthInBytes()) * thumbnail->mGetHeight();
        figures.fThumbnails = double(thumbnails);
        display.mClearAllImages();
    }
    figures.fFloor = Median(floors);
    figures.fOpenToCached = Median(openings);
    figures.fMostEncoded = double(mostEncoded);
    figures.fMostDecoded = double(mostDecoded);
    figures.fPeakResident = PeakResident();
    tUIManager::mSetUIManager(nullptr);
    return figures;
}

// ReadBook in a child process, its figures sent back through a pipe.
tFigures ReadBookApart(const std::string& path, int pages)
{
    tFigures figures;
    int channel[2];
    if (pipe(channel) != 0)
        return figures;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const tFigures read = ReadBook(path, pages);
        const ssize_t written = write(channel[1], &read, sizeof read);
        _exit(written == ssize_t(sizeof read) ? 0 : 1);
    }
    close(channel[1]);
    if (child > 0 && read(channel[0], &figures, sizeof figures) != ssize_t(sizeof figures))
        figures = tFigures();
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return figures;
}

} // namespace

int main()
{
    const tTestTempFolder folder;
    struct tBook
    {
        int fPages;
        std::string fPath;
        tFigures fFigures;
    };
    std::vector<tBook> books = {{20, folder.mPathOf("Twenty Pages.cbz"), {}},
                                {300, folder.mPathOf("Three Hundred Pages.cbz"), {}}};
    {
        std::vector<tBytes> pictures;
        for (unsigned i = 0; i < kPictures; ++i)
            pictures.push_back(gDrawnPageJpeg(4, 3 + i));
        for (const tBook& book : books)
            if (!folder.mIsValid() || !gWriteDrawnBook(book.fPath, book.fPages, pictures))
            {
                std::fprintf(stderr, "could not write %s\n", book.fPath.c_str());
                return 1;
            }
        std::printf(
            "%u pictures of %zu to %zu bytes of JPEG\n", kPictures,
            std::min_element(pictures.begin(), pictures.end(),
                             [](const tBytes& a, const tBytes& b) { return a.size() < b.size(); })
                ->size(),
            std::max_element(pictures.begin(), pictures.end(),
                             [](const tBytes& a, const tBytes& b) { return a.size() < b.size(); })
                ->size());
    }
    for (tBook& book : books)
        book.fFigures = ReadBookApart(book.fPath, book.fPages);

    tBenchVerdict verdict;
    for (const tBook& book : books)
    {
        const tFigures& f = book.fFigures;
        const std::string of = " (" + std::to_string(book.fPages) + " pages)";
        std::printf("\nBook of %d pages, medians of %d openings\n", book.fPages, kRuns);
        verdict.mShow(("Opening to start page cached" + of).c_str(), f.fOpenToCached * 1e3, "ms");
        verdict.mShow(("Floor: minizip, inflate, libjpeg-turbo" + of).c_str(), f.fFloor * 1e3,
                      "ms");
        verdict.mAtMost(("Opening / floor" + of).c_str(),
                        tBenchVerdict::mRatio(f.fOpenToCached, f.fFloor), 2.5);
        verdict.mShow(("Reading through, per page" + of).c_str(), f.fStepping * 1e3, "ms");
        verdict.mAtMost(("Most encoded bytes held" + of).c_str(), f.fMostEncoded / kMiB, 48, "MiB");
        verdict.mAtMost(("Most decoded bytes held" + of).c_str(), f.fMostDecoded / kMiB, 96, "MiB");
        verdict.mShow(("Thumbnails" + of).c_str(), f.fThumbnails / kMiB, "MiB");
        verdict.mShow(("Peak resident memory" + of).c_str(), f.fPeakResident / kMiB, "MiB");
    }
    std::printf("\n");
    verdict.mAtMost(
        "Peak resident memory, 300 pages / 20 pages",
        tBenchVerdict::mRatio(books[1].fFigures.fPeakResident, books[0].fFigures.fPeakResident),
        1.5);
    return verdict.mFinish();
}
