// Turning forward through a chapter in the reader's page display, drawn by
// the real renderer in an 800 x 600 window: a generated CBZ of 40 drawn
// 2000 x 3000 JPEG pages, loaded by the book loader, in one-page view and in
// two-page view (pairs from page 1 on), the pages fitted into 700 pixels as
// the reader fits them beside its arrows.
//
// Before each turn the pages it lays out are cached and the display has made
// the textures of what the next turn brings in (it stops asking for frames
// then), all within the display's own decoded budget. Then one unchanged
// frame is timed, and the turn: from mSetCurrentPage(p + 1), or p + 2 for a
// pair, to the end of the next frame (updates, drawing, the swap and
// glFinish). A turn's frame neither resamples nor uploads, so its median may
// be at most twice the unchanged frame's, and at most 16 ms.
// Needs a display: xvfb-run build/release/bench/PageTurnBench

#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "Files/tests/tFilesTestSupport.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "tBenchDrawnPage.h"
#include "tBenchUIWindow.h"
#include "tBenchVerdict.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using tClock = std::chrono::steady_clock;

constexpr unsigned kPages = 40;
constexpr unsigned kPictures = 4;
constexpr int kWidth = 800, kHeight = 600;
constexpr unsigned long kPageWidth = kWidth - 2 * (40 + 10);

double gNow = 1.0;

// One frame as the main loop runs it; seconds from before the call.
double Frame(tClock::time_point start)
{
    gNow += 0.01;
    tUIManager::mUpdate(gNow);
    tUIManager::mRender(false, false);
    glFinish();
    return std::chrono::duration<double>(tClock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long PairAfterTheFirstPage(void*, long page)
{
    if (page <= 0)
        return -1;
    return page % 2 == 1 ? page + 1 : page - 1;
}

void HandOverNextPage(void* manager)
{
    static_cast<tChapterLoadManager*>(manager)->mTryToAddNextPage();
}

bool Cached(tPageDisplay& display, long first, long last)
{
    bool all = true;
    display.mutex.mLock();
    for (long page = std::max(first, 0L); page <= last && page < long(display.pages.size()); ++page)
        all = all && display.pageCached[size_t(page)];
    display.mutex.mUnlock();
    return all;
}

// Frames until the pages first to last are cached and the display has made
// its textures ahead; false when that does not come within 10 s.
bool Settle(tPageDisplay& display, long first, long last)
{
    const tClock::time_point limit = tClock::now() + std::chrono::seconds(10);
    while (tClock::now() < limit)
    {
        Frame(tClock::now());
        if (!tUIManager::mIsControlRegisteredForUpdates(&display) && Cached(display, first, last))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

struct tFigures
{
    double fUnchanged = -1;
    double fTurn = -1;
    bool fLanded = true;
};

tFigures TurnThrough(tPageDisplay& display, bool twoPages)
{
    tFigures figures;
    display.twoPageView = twoPages;
    display.partnerPageCallback = twoPages ? PairAfterTheFirstPage : nullptr;
    const long step = twoPages ? 2 : 1;
    long page = twoPages ? 1 : 0;
    display.layoutValid = false;
    display.mSetCurrentPage(static_cast<unsigned long>(page));
    std::vector<double> unchanged, turns;
    for (; page + step < long(kPages); page += step)
    {
        // The new page or pair, its side pages and the partners they are
        // fitted with.
        if (!Settle(display, page, page + step + (twoPages ? 3 : 1)))
        {
            figures.fLanded = false;
            break;
        }
        unchanged.push_back(Frame(tClock::now()));
        const tClock::time_point start = tClock::now();
        display.mSetCurrentPage(static_cast<unsigned long>(page + step));
        turns.push_back(Frame(start));
        figures.fLanded = figures.fLanded && display.currentPage == page + step;
    }
    figures.fUnchanged = Median(unchanged);
    figures.fTurn = Median(turns);
    return figures;
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    tBenchUIWindow window;
    if (!window.mOpen(kWidth, kHeight, "PageTurn"))
    {
        std::printf("needs a display (run under xvfb-run)\n");
        verdict.mFailed("a window");
        return verdict.mFinish();
    }
    auto* renderer = new tPageDisplayRenderer();
    tUIManager::mTrackResource(renderer);
    tUIManager::mRegisterRenderer(tString("DefaultPageDisplay"), renderer);

    tTestTempFolder folder;
    std::vector<std::vector<unsigned char>> pictures;
    for (unsigned i = 0; i < kPictures; ++i)
        pictures.push_back(gDrawnPageJpeg(12, 3 + i));
    std::vector<tZipMember> members;
    for (unsigned i = 0; i < kPages; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "page%02u.jpg", i);
        members.push_back(ZipMember(name, pictures[i % kPictures], 0));
    }
    const std::string path = folder.mPathOf("forty.cbz");
    RegisterBookArchiveReaders();

    tFigures single, pairs;
    if (!WriteZip(path, members))
        verdict.mFailed("writing the book");
    else
    {
        auto* screen = new tUIScreen();
        tUIManager::mSetScreen(screen, kWidth, kHeight);
        auto* layout = new tDirectLayout();
        screen->mAddControl(layout);
        auto* display = new tPageDisplay();
        display->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        display->mSetSize(kWidth, kHeight);
        display->maxPageWidth = kPageWidth;
        layout->mAddControl(display);
        tUIManager::mUpdateLayout(display);
        {
            tBookLoadManager loader(nullptr, display, nullptr);
            display->pageNotCachedCallback = HandOverNextPage;
            display->pageNotCachedUserData = &loader;
            eChapterLoadStatus status = kNothingOpenedYet;
            std::unique_ptr<tComicBook> book(loader.mOpenBookForReading(T(path), status));
            if (book == nullptr)
                verdict.mFailed("opening the book");
            else
            {
                loader.mStartChapterLoad();
                while (tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
                {
                    loader.mRebuildPageDisplay();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                loader.mRebuildPageDisplay();
                single = TurnThrough(*display, false);
                pairs = TurnThrough(*display, true);
            }
            display->mClearAllImages();
        }
        tUIManager::mSetScreen(nullptr, kWidth, kHeight);
    }

    std::printf("\nSummary (40 pages of 2000 x 3000 JPEG, 800 x 600 window, medians)\n");
    const auto judge = [&](const char* view, const tFigures& figures)
    {
        const std::string name(view);
        if (!figures.fLanded)
            verdict.mFailed((name + " turns").c_str());
        verdict.mShow((name + " unchanged frame").c_str(), figures.fUnchanged * 1e3, "ms");
        verdict.mAtMost((name + " turn's frame").c_str(), figures.fTurn * 1e3, 16.0, "ms");
        verdict.mAtMost((name + " turn / unchanged").c_str(),
                        tBenchVerdict::mRatio(figures.fTurn, figures.fUnchanged), 2.0);
    };
    judge("one page", single);
    judge("two pages", pairs);
    const int result = verdict.mFinish();
    return result;
}
