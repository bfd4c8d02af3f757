// Rebuilding the reader's page shelf for a chapter of 300 pages, as the start
// page's arrival rebuilds it (the shelf cleared, then filled in its current
// mode), drawn by the real renderer on a 1280 x 800 window with the built
// skin's covers: from the clear to the end of the next frame (updates,
// drawing, glFinish), medians of nine.
//
//   bare icons:   the icon bar alone filled with 300 icons of one shared
//                 picture, the floor;
//   fresh:        the first page of a chapter not read before, the loader
//                 still running: every icon shows the shared default cover;
//   read:         every page read and handed over: 300 thumbnails of
//                 170 x 256 each made a texture.
//
// The start page pays for the fresh rebuild: it may cost at most twice the
// bare icons, and at most 16 ms (one frame at 60 Hz). The read rebuild comes
// with a click on the shelf's mode buttons: at most 100 ms.
// Needs a display: xvfb-run build/release/bench/ShelfContentsBench

#include "Graphics/tUIBitmapData.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tReaderShelf.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/tools/tShelfPreview.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "tBenchUIWindow.h"
#include "tBenchVerdict.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 800;
constexpr unsigned long kPages = 300;
constexpr int kRepetitions = 9;

double gNow = 1.0;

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

// A chapter of pages decoded from a few PNGs in memory, each page with its
// thumbnail as the loader makes it.
class tMemoryChapter : public tComicBookChapter
{
public:
    explicit tMemoryChapter(const std::vector<std::vector<unsigned char>>& pictures)
        : tComicBookChapter(tString("memory"), 0), fPictures(pictures)
    {
    }
    tImage* mGetChapterThumbnail() override { return nullptr; }
    long mLoadPage(unsigned long page) override
    {
        std::vector<unsigned char>& bytes = fPictures[page % fPictures.size()];
        tIOBuffer in(bytes.data(), bytes.size());
        in.mOpenForRead();
        return mAddNewPage(page, &in, kImageSupported) ? kChapterLoadSuccess : kChapterFileNotFound;
    }
    long mGetFilenames(const tString&, const std::vector<tString>&,
                       std::vector<tString>& names) override
    {
        names.assign(kPages, tString("page.png"));
        return kChapterLoadSuccess;
    }

private:
    std::vector<std::vector<unsigned char>> fPictures;
};

// A book of that one chapter.
class tMemoryBook : public tComicBook
{
public:
    explicit tMemoryBook(tComicBookChapter* chapter) : tComicBook(tString("/memory/book.cbz"))
    {
        mAppendChapter(chapter);
    }
};

class tHost : public tReaderShelfHost
{
public:
    tIconBar* mGetShelf() const override { return fShelf; }
    tComicBook* mGetBook() const override { return fBook; }
    long mGetCurrentChapter() const override { return 0; }
    long mGetCurrentPage() const override { return 0; }
    long mGetPageDirection() const override { return 0; }
    void mGetPagesInCenter(std::pair<long, long>& pages) override { pages = {0, -1}; }
    tPageDisplay* mGetPageDisplay() const override { return nullptr; }
    tComicBookLibrary* mGetLibrary() const override { return nullptr; }
    tDropDownList* mGetHistoryDropDown() const override { return nullptr; }
    bool mIsLoadingPages() const override { return fLoading; }
    void mAttachShelfButtonEvents(tUIControl*) override {}
    bool mSetCurrentPage(unsigned long, long) override { return true; }
    void mWaitForNextPageToFinishLoading() override {}
    bool mLoadChapter(long, long) override { return true; }
    bool mLoadComicBook(const tString&, bool) override { return false; }

    tIconBar* fShelf = nullptr;
    tComicBook* fBook = nullptr;
    bool fLoading = true;
};

// Frames of the shelf still until nothing moves.
void Settle()
{
    for (int i = 0; i < 30; ++i)
        Frame(tClock::now());
}

double BareIcons(tIconBar* shelf, const tAutoPtr<tUIBitmapData>& shared)
{
    std::vector<double> times;
    for (int run = 0; run < kRepetitions; ++run)
    {
        const tClock::time_point start = tClock::now();
        shelf->mClearAllIcons();
        for (unsigned long i = 0; i < kPages; ++i)
            gAddShelfIcon(shelf, long(i), std::to_string(i + 1).c_str())->mSetBackground(shared);
        times.push_back(Frame(start));
        Settle();
    }
    shelf->mClearAllIcons();
    Settle();
    return Median(times);
}

double Rebuilds(tReaderShelf& contents, size_t& icons)
{
    std::vector<double> times;
    for (int run = 0; run < kRepetitions; ++run)
    {
        const tClock::time_point start = tClock::now();
        contents.mClearShelf();
        contents.mRepopulateShelf(3);
        times.push_back(Frame(start));
        icons = contents.shelfIcons.size();
        Settle();
    }
    return Median(times);
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    tBenchUIWindow window;
    if (!window.mOpen(kWidth, kHeight, "ShelfContents"))
    {
        std::printf("needs a display (run under xvfb-run)\n");
        verdict.mFailed("a window");
        return verdict.mFinish();
    }
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    const std::string app = COMIC_READER_APP_FOLDER;
    tUIManager::mSetAssetsPath(tString((app + "/Skins/Midnight").c_str()));
    gAddApplicationControlLibrary();
    gKvdGlobals.mCreateUITheme();
    gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));

    tString path;
    tUIManager::mGetActualPath(tString(kShelfPreviewLayout), path);
    tUIXmlSerializer serializer;
    tUIScreen* screen = serializer.mLoadFromFile(path);
    auto* shelf =
        screen != nullptr ? dynamic_cast<tIconBar*>(screen->mFindControlByName("Shelf")) : nullptr;
    if (shelf == nullptr)
    {
        verdict.mFailed("the authored shelf");
        return verdict.mFinish();
    }
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    Frame(tClock::now());
    const long top = kHeight - shelf->mGetActualHeight(true);
    shelf->mSetTop(top);
    shelf->mSetShownTop(top);
    shelf->mSetIconSkew(10, 5);

    std::vector<std::vector<unsigned char>> pictures;
    for (unsigned seed = 0; seed < 4; ++seed)
        pictures.push_back(StoreBook::PngPicture(340, 512, seed + 1, {{10, 10, 330, 250}}));
    auto* chapter = new tMemoryChapter(pictures);
    tMemoryBook book(chapter);
    bool loaded = true;
    for (unsigned long page = 0; page < kPages; ++page)
        loaded = chapter->mLoadPage(page) == kChapterLoadSuccess && loaded;
    chapter->mCountPagesMade();
    if (!loaded || chapter->mGetNumberOfPages() != kPages)
    {
        verdict.mFailed("the chapter's pages");
        return verdict.mFinish();
    }

    tString coverPath;
    tUIManager::mGetActualPath(tString(tReaderShelf::kDefaultThumbnailImage), coverPath);
    double bare = -1;
    {
        const tAutoPtr<tUIBitmapData> cover(
            tUIManager::mGetGraphicsInterface()->mLoadBitmap(coverPath, false));
        bare = BareIcons(shelf, cover);
    }

    tHost host;
    host.fShelf = shelf;
    host.fBook = &book;
    size_t freshIcons = 0, readIcons = 0;
    double fresh = -1, read = -1;
    {
        tReaderShelf contents(&host);
        contents.mMakeShelfLabels();
        host.fLoading = true;
        book.mSetCurrentContext(0, 0);
        fresh = Rebuilds(contents, freshIcons);
        host.fLoading = false;
        for (unsigned long page = 0; page < kPages; ++page)
            book.mSetCurrentContext(0, page);
        book.mSetCurrentContext(0, 0);
        read = Rebuilds(contents, readIcons);
        const size_t thumbnails = contents.iconsWithThumbnails.size();
        contents.mClearShelf();
        if (thumbnails != kPages)
            verdict.mFailed("every read page's thumbnail on the shelf");
    }
    if (freshIcons != kPages || readIcons != kPages)
        verdict.mFailed("300 icons");

    std::printf("\nSummary (a shelf of 300 page icons rebuilt and drawn on a 1280 x 800 window, "
                "medians of nine)\n");
    verdict.mShow("bare icons, one shared picture", bare * 1e3, "ms");
    verdict.mShow("fresh chapter, default covers", fresh * 1e3, "ms");
    verdict.mShow("read chapter, 300 thumbnails", read * 1e3, "ms");
    verdict.mAtMost("fresh / bare icons", tBenchVerdict::mRatio(fresh, bare), 2.0);
    verdict.mAtMost("fresh chapter", fresh * 1e3, 16.0, "ms");
    verdict.mAtMost("read chapter", read * 1e3, 100.0, "ms");

    tUIManager::mSetScreen(nullptr, 0, 0);
    gKvdGlobals.mClearUITheme();
    tUIManager::mReleaseUIControlLibraries();
    return verdict.mFinish();
}
