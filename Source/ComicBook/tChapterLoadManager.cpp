/*
 * Runs a chapter's page loading on a background thread and hands the finished pages to the
 * interface. mOpenForReading records the chapter and start page. mStartChapterLoad resets the
 * shared state and starts mRunLoad on a thread. mRunLoad loads pages in the order that
 * mMakeLoadOrder gives, appending each success to fImagesReadyForUI or flagging it in
 * fFailedPages. On the interface thread, mRebuildPageDisplay or mTryToAddNextPage hands the ready
 * pages past fHandedOver to the display. The status, the flags and both lists are static, so every
 * manager shares them, and fReadyListMutex guards the two lists.
 */
#include "Source/ComicBook/tChapterLoadManager.h"

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/eImageType.h"
#include "Source/ComicBook/tBookReader.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/ComicBook/tPageReceiver.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tScopedLock.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::atomic<long> tChapterLoadManager::fChapterLoadStatus = kChapterLoadSuccess;
std::atomic<bool> tChapterLoadManager::fIsDoneLoading = true;
std::atomic<bool> tChapterLoadManager::fStopLoadingComic = false;
std::atomic<long> tChapterLoadManager::fMaxPages = 0;
// -1 means no page is being waited on.
std::atomic<long> tChapterLoadManager::fWaitingOnPage = -1;
std::vector<long> tChapterLoadManager::fImagesReadyForUI;
tMutex tChapterLoadManager::fReadyListMutex;
std::vector<unsigned char> tChapterLoadManager::fFailedPages;

namespace
{

// The pages around the start page, the first and last pages, the rest.
constexpr long kNearStart = 15;

bool OnList(const std::vector<long>& list, long page)
{
    return std::find(list.begin(), list.end(), page) != list.end();
}

} // namespace

tChapterLoadManager::tChapterLoadManager(tBookReader* reader, tPageReceiver* pageDisplay,
                                         tIconBar* shelf, long startPage)
    : fPageDisplay(pageDisplay), fShelf(shelf), fReader(reader), fStartPage(startPage)
{
    fChapterLoadStatus = kNothingOpenedYet;
}

tChapterLoadManager::~tChapterLoadManager()
{
    // Polls every millisecond until mRunLoad clears fLoadThreadRunning, because that thread uses
    // this object up to that point. The destructor does not ask the thread to stop.
    mWaitWhileSet(fLoadThreadRunning);
}

void tChapterLoadManager::mWaitWhileSet(const std::atomic<bool>& flag)
{
    while (flag)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void tChapterLoadManager::mPublishEnd(long status)
{
    fChapterLoadStatus = status;
    fIsDoneLoading = true;
}

// A null chapter fails with 7. Success publishes 32 without marking the load done, and mLoadStatus
// passes 32 through because it is above 30.
long tChapterLoadManager::mOpenForReading(tComicBookChapter* chapter, long chapterIndex,
                                          long startPage)
{
    fChapter = chapter;
    fStartPage = startPage;
    fChapterIndex = chapterIndex;
    const long result = chapter != nullptr ? chapter->mOpenForReading(this) : kChapterFileNotFound;
    if (result == kChapterLoadSuccess)
        fChapterLoadStatus = kChapterOpenedForLoading;
    else
        mPublishEnd(result);
    return result;
}

// -1 stands for no book or a negative chapter index and is published as 19. Any other failure
// except 16 is left to the chapter form to publish.
long tChapterLoadManager::mOpenForReading(tComicBook* book, long chapterIndex, long startPage)
{
    fChapterIndex = chapterIndex;
    fStartPage = startPage;
    const long result = book != nullptr && chapterIndex >= 0
                            ? book->mLoadChapter(static_cast<unsigned long>(chapterIndex), this)
                            : -1;
    // The chapter form published its own failures; these come before it.
    if (result == -1)
        mPublishEnd(kNoChapterToLoad);
    else if (result == kBookNotOpenForReading)
        mPublishEnd(kBookNotOpenForReading);
    return result;
}

void tChapterLoadManager::mStartChapterLoad()
{
    // A running load is told to stop and waited on before the shared lists are reset underneath
    // it.
    if (fLoadThreadRunning)
    {
        fStopLoadingComic = true;
        mWaitWhileSet(fLoadThreadRunning);
    }
    const long n = fChapter != nullptr ? long(fChapter->mGetNumberOfPages()) : 0;
    // A start page past the end moves to the last page, and a negative one moves to the last page
    // or 0. With 20 pages, start 25 becomes 19 and start -3 also becomes 19. With 0 pages, start 0
    // first becomes -1, then 0.
    if (fStartPage >= n)
        fStartPage = n - 1;
    {
        tScopedLock lock(fReadyListMutex);
        fImagesReadyForUI.clear();
        fImagesReadyForUI.reserve(static_cast<size_t>(n));
        fFailedPages.assign(static_cast<size_t>(n), 0);
    }
    if (fStartPage < 0)
        fStartPage = std::max(n - 1, 0L);
    // The page objects exist before the thread starts, so the main thread
    // never reads the page list while it grows.
    if (n > 0)
        fChapter->mAddNewPage(static_cast<unsigned long>(n - 1), nullptr, kImageSupported);
    // fLoadThreadRunning is set before the thread exists, so the destructor waits even for a
    // thread that ends at once. If creation fails, both flags are restored so that nothing waits
    // forever.
    fIsDoneLoading = false;
    fMaxPages = 0;
    fChapterLoadStatus = kChapterLoadSuccess;
    fStopLoadingComic = false;
    fHandedOver = 0;
    fLoadThreadRunning = true;
    if (!qCreateThread(mLoadPages, this, nullptr))
    {
        fLoadThreadRunning = false;
        fIsDoneLoading = true;
    }
}

// Pages near start come first, alternating after and before it out to 14 either side. Next come
// the first and last 15 pages working inwards, and then the rest outwards from start. queued drops
// repeats and out-of-range pages. For 40 pages from 20, the order is 20, 21, 19, …, 34, 6, then 0,
// 39, 1, 38, …, 4, 35, 5.
std::vector<unsigned long> tChapterLoadManager::mMakeLoadOrder(unsigned long pages, long start)
{
    std::vector<unsigned long> order;
    order.reserve(pages);
    std::vector<unsigned char> queued(pages, 0);
    const long n = static_cast<long>(pages);
    const auto add = [&](long page)
    {
        if (page >= 0 && page < n && queued[static_cast<size_t>(page)] == 0)
        {
            queued[static_cast<size_t>(page)] = 1;
            order.push_back(static_cast<unsigned long>(page));
        }
    };
    for (long i = 0; i < kNearStart; ++i)
    {
        add(start + i);
        add(start - i);
    }
    for (long i = 0; i < kNearStart; ++i)
    {
        add(i);
        add(n - 1 - i);
    }
    for (long i = kNearStart; i < n; ++i)
    {
        add(start + i);
        add(start - i);
    }
    return order;
}

void* tChapterLoadManager::mLoadPages(void* manager)
{
    static_cast<tChapterLoadManager*>(manager)->mRunLoad();
    return nullptr;
}

// A waited-on page that has not been tried yet is rotated to position k, and the pages between
// shift one later, so it loads next.
void tChapterLoadManager::mTakeWaitingPage(std::vector<unsigned long>& order, unsigned long k,
                                           const std::vector<unsigned char>& tried)
{
    long waiting = fWaitingOnPage;
    if (waiting < 0 || static_cast<size_t>(waiting) >= tried.size() ||
        tried[static_cast<size_t>(waiting)] != 0)
        return;
    const auto at = std::find(order.begin() + long(k), order.end(), waiting);
    if (at != order.end())
        std::rotate(order.begin() + long(k), at, at + 1);
    // A page asked for meanwhile is not lost.
    fWaitingOnPage.compare_exchange_strong(waiting, -1);
}

void tChapterLoadManager::mRunLoad()
{
    tComicBookChapter* const chapter = fChapter;
    if (chapter != nullptr)
    {
        const unsigned long n = static_cast<unsigned long>(chapter->mGetMemberNames().size());
        fMaxPages = long(n);
        if (n > 0)
            chapter->mAddNewPage(n - 1, nullptr, kImageSupported);
        std::vector<unsigned long> order = mMakeLoadOrder(n, fStartPage);
        // Forwards only, every page is reached on the way: archive order.
        const bool forwardOnly = chapter->mReadsForwardOnly();
        if (forwardOnly)
            std::stable_sort(order.begin(), order.end(),
                             [&](unsigned long a, unsigned long b)
                             { return chapter->mGetMemberPlace(a) < chapter->mGetMemberPlace(b); });
        if (fPageDisplay != nullptr)
            fPageDisplay->mWaitForCacheThread();
        std::vector<unsigned char> tried(n, 0);
        // largest carries the biggest known image size among the pages loaded so far into each
        // budget call.
        uint64_t largest = 0;
        for (unsigned long k = 0; k < n; ++k)
        {
            // The stop flag is read once per page, so a stop takes effect after the page in
            // progress.
            if (fStopLoadingComic)
                break;
            if (!forwardOnly)
                mTakeWaitingPage(order, k, tried);
            const unsigned long page = order[k];
            // The focus is asked of the display before every page, so the budget follows the
            // display's current page; without a display, the start page is used.
            const long focus =
                fPageDisplay != nullptr ? fPageDisplay->mGetFocusPage(fStartPage) : fStartPage;
            chapter->mSetBudgetFocus(focus);
            if (chapter->mLoadPageWithinBudget(page, largest) == kChapterLoadSuccess)
            {
                if (const tComicBookPage* loaded = chapter->mGetPage(page))
                    largest = std::max(largest, loaded->mGetKnownImageSize());
                mMarkAsReadyForUI(long(page));
            }
            else
                mMarkAsFailed(long(page));
            // A page is marked tried whether it loaded or failed, so mTakeWaitingPage never moves
            // it forward again.
            tried[page] = 1;
        }
        chapter->mCountPagesMade();
    }
    // The load is marked done even after a stop or when there is no chapter.
    fIsDoneLoading = true;
    // The last touch of the manager: its destructor may run from here on.
    fLoadThreadRunning = false;
}

// The lock is dropped around each mStorePage so the load thread can keep appending, and the loop
// also picks up entries added meanwhile. A stop ends the hand-over early.
void tChapterLoadManager::mRebuildPageDisplay()
{
    tScopedLock lock(fReadyListMutex);
    while (fHandedOver < fImagesReadyForUI.size() && !fStopLoadingComic)
    {
        const long entry = fImagesReadyForUI[fHandedOver++];
        lock.mUnlock();
        mStorePage(static_cast<unsigned long>(entry));
        lock.mLock();
    }
    lock.mUnlock();
    if (fChapter != nullptr)
    {
        // The load counts as done here only once every page object has been handed over. Without a
        // chapter, the load is stopped and 19 is published.
        if (fHandedOver == fChapter->mGetNumberOfPages())
            fIsDoneLoading = true;
    }
    else
    {
        fStopLoadingComic = true;
        mPublishEnd(kNoChapterToLoad);
    }
}

// Hands over at most one ready page per call, and unlike mStorePage it sends no start-page notice
// to the reader.
void tChapterLoadManager::mTryToAddNextPage()
{
    tScopedLock lock(fReadyListMutex);
    if (fHandedOver >= fImagesReadyForUI.size() || fStopLoadingComic)
        return;
    const long entry = fImagesReadyForUI[fHandedOver++];
    lock.mUnlock();
    if (fPageDisplay != nullptr && fChapter != nullptr)
        fPageDisplay->mAddPage(fChapter->mGetPage(static_cast<unsigned long>(entry)),
                               static_cast<unsigned long>(entry));
}

void tChapterLoadManager::mStorePage(unsigned long page)
{
    if (fPageDisplay != nullptr && fChapter != nullptr)
        fPageDisplay->mAddPage(fChapter->mGetPage(page), page);
    if (fReader != nullptr && long(page) == fStartPage)
        fReader->mStartPageStored(page, fChapterIndex);
}

// While pages load, this returns 17, except that a status above 30 (31 or 32) passes through
// unchanged. Once the load is done, the published status is returned.
long tChapterLoadManager::mLoadStatus()
{
    const long status = fChapterLoadStatus;
    return fIsDoneLoading || status > 30 ? status : kPagesStillLoading;
}

// True while the load may still produce the page: loading is under way or the status reads 17, the
// page has not failed, and the page is not yet on the ready list.
bool tChapterLoadManager::mCurrentlyLoading(long page)
{
    const long status = fChapterLoadStatus;
    if ((fIsDoneLoading || status > 30) && status != kPagesStillLoading)
        return false;
    tScopedLock lock(fReadyListMutex);
    if (page >= 0 && static_cast<size_t>(page) < fFailedPages.size() &&
        fFailedPages[static_cast<size_t>(page)] != 0)
        return false;
    return !OnList(fImagesReadyForUI, page);
}

// A ready page counts even after the load is done. An unready page counts only while loading and
// only below fMaxPages, or while fMaxPages is still 0 because mRunLoad has not yet counted the
// members.
bool tChapterLoadManager::mMayStillDeliver(long page)
{
    // A stop hands nothing more over, ready or not.
    if (page < 0 || fStopLoadingComic)
        return false;
    {
        tScopedLock lock(fReadyListMutex);
        if (static_cast<size_t>(page) < fFailedPages.size() &&
            fFailedPages[static_cast<size_t>(page)] != 0)
            return false;
        if (OnList(fImagesReadyForUI, page))
            return true;
    }
    if (fIsDoneLoading || fChapterLoadStatus > 30)
        return false;
    const long pages = fMaxPages;
    return pages == 0 || page < pages;
}

void tChapterLoadManager::mMarkAsReadyForUI(long page)
{
    tScopedLock lock(fReadyListMutex);
    fImagesReadyForUI.push_back(page);
}

void tChapterLoadManager::mMarkAsFailed(long page)
{
    // Out-of-range pages are ignored. fFailedPages is sized from mGetNumberOfPages in
    // mStartChapterLoad, while mRunLoad counts pages by member names.
    tScopedLock lock(fReadyListMutex);
    if (page >= 0 && static_cast<size_t>(page) < fFailedPages.size())
        fFailedPages[static_cast<size_t>(page)] = 1;
}

// Returns a copy taken under the lock, so callers can walk it without holding fReadyListMutex.
std::vector<long> tChapterLoadManager::mGetReadyPages()
{
    tScopedLock lock(fReadyListMutex);
    return fImagesReadyForUI;
}
