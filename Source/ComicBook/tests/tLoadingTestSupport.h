#pragma once

// Loads for the tests: a chapter whose page reads wait at a gate the test
// opens read by read, a book of such chapters whose chapter-icon work waits at
// a gate of its own, a page receiver that writes down what it is handed, and
// waits without a time limit (a hang ends in CTest's timeout).

#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tChapterThumbnailHandOver.h"
#include "Source/ComicBook/tPageReceiver.h"
#include "tComicBookTestSupport.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ComicTest
{

// Polls every millisecond until done() holds.
inline void WaitUntil(const std::function<bool()>& done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A gate that lets a number of passes through and holds the rest.
class tGate
{
public:
    // Blocks until a pass is allowed; counts the arrival first.
    void mPass()
    {
        std::unique_lock<std::mutex> lock(fLock);
        ++fArrived;
        fChanged.notify_all();
        fChanged.wait(lock, [&] { return fPassed < fAllowed; });
        ++fPassed;
    }
    void mAllow(unsigned long count)
    {
        const std::lock_guard<std::mutex> lock(fLock);
        fAllowed = count;
        fChanged.notify_all();
    }
    void mOpen() { mAllow(ULONG_MAX); }
    // Blocks until count passes have arrived.
    void mWaitForArrivals(unsigned long count)
    {
        std::unique_lock<std::mutex> lock(fLock);
        fChanged.wait(lock, [&] { return fArrived >= count; });
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    unsigned long fAllowed = ULONG_MAX;
    unsigned long fArrived = 0;
    unsigned long fPassed = 0;
};

// A chapter of pages pages named "p<i>.png", each read from one small PNG in
// memory once the gate lets it through; the pages in fFailing do not read.
class tGatedChapter : public tComicBookChapter
{
public:
    explicit tGatedChapter(unsigned long pages, unsigned long chapterIndex = 0)
        : tComicBookChapter(tString("gated"), chapterIndex), fPagesToList(pages),
          fPicture(PngPage(8, 12))
    {
    }

    long mGetFilenames(const tString&, const std::vector<tString>&,
                       std::vector<tString>& names) override
    {
        names.clear();
        for (unsigned long i = 0; i < fPagesToList; ++i)
            names.push_back(T("p" + std::to_string(i) + ".png"));
        return kChapterLoadSuccess;
    }
    long mLoadPage(unsigned long page) override
    {
        {
            const std::lock_guard<std::mutex> lock(fLock);
            fTried.push_back(page);
        }
        fGate.mPass();
        if (fFailing.count(page) != 0)
            return kArchiveUnreadable;
        tIOBuffer stream(fPicture.data(), fPicture.size());
        stream.mOpenForRead();
        return mAddNewPage(page, &stream, kImageSupported) ? kChapterLoadSuccess
                                                           : kArchiveUnreadable;
    }
    tImage* mGetChapterThumbnail() override { return fThumbnail; }

    std::vector<unsigned long> mTried()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        return fTried;
    }

    tGate fGate;
    std::set<unsigned long> fFailing;

private:
    unsigned long fPagesToList;
    tBytes fPicture;
    std::mutex fLock;
    std::vector<unsigned long> fTried;
};

// What the chapter-icon work of a tGatedBook shares with the test, which
// outlives the book: the work waits at the gate, then replaces the chapter
// thumbnails fRounds times over; fRefused once the book was gone.
struct tIconWork
{
    tGate fGate;
    int fRounds = 0;
    std::atomic<bool> fRefused = false;
    std::atomic<bool> fDone = false;
};

// A book of gated chapters with that icon work.
class tGatedBook : public tComicBook
{
public:
    tGatedBook(const std::string& path, unsigned long chapters, unsigned long pagesEach)
        : tComicBook(T(path))
    {
        for (unsigned long i = 0; i < chapters; ++i)
            mAppendChapter(new tGatedChapter(pagesEach, i));
    }

    std::function<void()> mMakeChapterThumbnailWork() override
    {
        return [icons = fIcons, handOver = mGetThumbnailHandOver(), chapters = mGetChapterCount()]
        {
            icons->fGate.mPass();
            for (int round = 0; round < icons->fRounds && !icons->fRefused; ++round)
                for (unsigned long i = 0; i < chapters && !icons->fRefused; ++i)
                    icons->fRefused = !handOver->mGive(i, new tImage(2 + round % 5, 3, 24));
            icons->fDone = true;
        };
    }

    tGatedChapter* mGated(unsigned long index) const
    {
        return static_cast<tGatedChapter*>(mGetChapter(index));
    }

    const std::shared_ptr<tIconWork> fIcons = std::make_shared<tIconWork>();
};

// Writes down what the loader hands it; laid out on fFocus once it is set.
class tRecordingReceiver : public tPageReceiver
{
public:
    void mAddPage(tComicBookPage* page, unsigned long index) override
    {
        const std::lock_guard<std::mutex> lock(fLock);
        fAdded.push_back({page, index});
    }
    void mWaitForCacheThread() override { ++fCacheStops; }
    long mGetFocusPage(long startPage) const override
    {
        const long focus = fFocus;
        return focus >= 0 ? focus : startPage;
    }

    std::vector<unsigned long> mAddedIndexes()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        std::vector<unsigned long> indexes;
        for (const auto& [page, index] : fAdded)
            indexes.push_back(index);
        return indexes;
    }

    std::mutex fLock;
    std::vector<std::pair<tComicBookPage*, unsigned long>> fAdded;
    std::atomic<int> fCacheStops = 0;
    std::atomic<long> fFocus = -1;
};

// The ready list as unsigned page indexes.
inline std::vector<unsigned long> ReadyPages()
{
    std::vector<unsigned long> pages;
    for (long page : tChapterLoadManager::mGetReadyPages())
        pages.push_back(static_cast<unsigned long>(page));
    return pages;
}

// Starts the opened chapter's load and waits for its thread to end.
inline void LoadToTheEnd(tChapterLoadManager& manager)
{
    manager.mStartChapterLoad();
    WaitUntil([&] { return !manager.mIsLoadThreadRunning(); });
}

} // namespace ComicTest
