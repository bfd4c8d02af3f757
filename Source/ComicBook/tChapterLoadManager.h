#pragma once

#include "SystemInterface/tMutex.h"

#include <atomic>
#include <vector>

class tComicBook;
class tComicBookChapter;
class tIconBar;
class tBookReader;
class tPageReceiver;

// Opens one chapter for the reader and loads its pages on a thread of its
// own, in an order centred on the page to show first; the index of every page
// that is ready goes on the ready list, from which the main thread hands pages
// to the page display. The progress of the one load that runs at a time is
// published in the statics, read by the reader each frame:
//
//   31  constructed, nothing opened yet
//   32  the chapter is open; mStartChapterLoad may start the load
//   17  (as mLoadStatus gives it) the load thread runs
//    0  done: every page tried, or every page handed over
//   any other value: the failure that ended the opening (published once)
//
// The load thread never outlives what it uses: a new load first stops and
// waits for the one before, and the destructor waits for it, so the manager
// is deleted before the book it loads.
class tChapterLoadManager
{
public:
    tChapterLoadManager(tBookReader* reader, tPageReceiver* pageDisplay, tIconBar* shelf,
                        long startPage);
    // Returns once the load thread has ended (polling every 1 ms).
    virtual ~tChapterLoadManager();

    tChapterLoadManager(const tChapterLoadManager&) = delete;
    tChapterLoadManager& operator=(const tChapterLoadManager&) = delete;

    // Keeps the chapter, its index and the start page and opens the chapter:
    // 0 publishes 32; any other status is published at once as the end of
    // the load, so no page load follows. A null chapter gives 7. The status.
    long mOpenForReading(tComicBookChapter* chapter, long chapterIndex, long startPage);
    // Keeps index and start page and opens that chapter of the book through
    // the form above. What the book refuses before a chapter is tried is
    // published too: -1 (past the end, or no book) as 19, 16 as 16.
    long mOpenForReading(tComicBook* book, long chapterIndex, long startPage);

    // Main thread, once the status is 32: stops and waits for a load thread
    // still running, then starts the load of the opened chapter.
    virtual void mStartChapterLoad();
    // Main thread, each frame while loading: hands every ready page not yet
    // handed over to the page display; done once all are on screen. Without
    // a chapter the load ends with 19.
    void mRebuildPageDisplay();
    // Hands over the next ready page only, when one waits and no stop is
    // asked (the page display calls it while it waits for a page).
    void mTryToAddNextPage();
    // Gives page page of the chapter to the page display; the start page is
    // also shown by the reader.
    void mStorePage(unsigned long page);

    // The published status; 17 while the load runs.
    static long mLoadStatus();
    // The load runs and page is neither on the ready list nor failed.
    static bool mCurrentlyLoading(long page);
    // Page may still come through the ready list: it is on it (and no stop is
    // asked), or the load runs and has not failed it.
    static bool mMayStillDeliver(long page);
    static void mMarkAsReadyForUI(long page);
    // Pages whose load failed never reach the ready list.
    static void mMarkAsFailed(long page);
    // The ready list as it stands, under its lock.
    static std::vector<long> mGetReadyPages();

    // The order in which the pages of a chapter of pages pages load, from
    // start: start ± 0..14, then the first and last 15 pages alternately,
    // then the rest outwards from start; each page once.
    static std::vector<unsigned long> mMakeLoadOrder(unsigned long pages, long start);
    // The load thread (argument: the manager).
    static void* mLoadPages(void* manager);

    tComicBookChapter* mGetChapter() const { return fChapter; }
    long mGetChapterIndex() const { return fChapterIndex; }
    // The page to show first; -1 the last page.
    long mGetStartPage() const { return fStartPage; }
    bool mIsLoadThreadRunning() const { return fLoadThreadRunning; }

    static std::atomic<long> fChapterLoadStatus;
    static std::atomic<bool> fIsDoneLoading;
    static std::atomic<bool> fStopLoadingComic;
    static std::atomic<long> fMaxPages;
    static std::atomic<long> fWaitingOnPage;
    // Page indexes whose images are loaded, in load order; under
    // fReadyListMutex. Its capacity is reserved before the load thread
    // starts, so appends never move it.
    static std::vector<long> fImagesReadyForUI;
    // One lock for the process, as the list is one. Taken after the page
    // display's lock where both are held, never before it.
    static tMutex fReadyListMutex;

protected:
    // Publishes status as the end of the load.
    static void mPublishEnd(long status);
    static void mWaitWhileSet(const std::atomic<bool>& flag);

    tComicBookChapter* fChapter = nullptr;
    tPageReceiver* fPageDisplay;
    tIconBar* fShelf;
    tBookReader* fReader;
    long fStartPage;
    long fChapterIndex = 0;
    // Entries of the ready list already handed to the page display.
    unsigned long fHandedOver = 0;

private:
    void mRunLoad();
    // Moves a waiting page, queued but not tried, to place k of the order.
    static void mTakeWaitingPage(std::vector<unsigned long>& order, unsigned long k,
                                 const std::vector<unsigned char>& tried);

    // Set before the thread starts; its last act is to clear it.
    std::atomic<bool> fLoadThreadRunning = false;
    // Marks of the current load's pages; under fReadyListMutex.
    static std::vector<unsigned char> fFailedPages;
};
