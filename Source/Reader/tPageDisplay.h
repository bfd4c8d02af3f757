#pragma once

#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/tPageReceiver.h"
#include "SystemInterface/tMutex.h"
#include "UserInterface/tUIControl.h"

#include <atomic>
#include <cstdint>
#include <vector>

class tComicBookPage;
class tImage;
class tUIBitmapData;

// The page view of the reading screen. It keeps, for every page of the open
// chapter, the page object, its decoded image and a texture at the scale last
// asked for; the chapter loader hands the pages in one by one. A caching
// thread of its own decodes the pages around the current one ahead of need,
// nearest first, one a pass:
//
//   a request (requestedPage) is served alone, once its page is delivered;
//   else the nearest uncached page of current ± 4, else of pages 0 to 2,
//   when its decoded size fits the budget with the pages as near or nearer
//   (farther ones are released); else the thread idles until currentPage
//   moves. The current page and a requested page are always cached.
//
// The thread picks a page and stores what it decoded under the mutex but
// decodes without it, so the interface thread never waits a decode for the
// lock; a page replaced meanwhile drops the result. Textures are made and
// deleted on the interface thread only.
class tPageDisplay : public tUIControl, public tPageReceiver
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tPageDisplay";
    using tPageNotCachedCallback = void (*)(void* user);

    // The decoded images the display holds at most (settable for tests).
    static std::atomic<uint64_t> fDecodedByteBudget;

    tPageDisplay();
    // Stops the caching thread, then deletes the textures, last to first.
    ~tPageDisplay() override;

    void mGetDefaultRendererName(tString& name) const override;

    // Takes a loaded page in at index (interface thread); the arrays grow to
    // the chapter's page count. The first page starts the caching thread.
    void mAddPage(tComicBookPage* page, unsigned long index) override;
    // Stops the caching thread: returns once it has ended, at once when none
    // runs (polling every 1 ms).
    void mWaitForCacheThread() override;
    // currentPage once laid out, else startPage.
    long mGetFocusPage(long startPage) const override;

    // The caching thread's entry (argument: the display); returns 0.
    static void* BeginPageDisplayCachingThread(void* display);
    void mCachePages();
    // Caches page index, called with the mutex held (it is let go during the
    // decode) and a page object at index.
    void mCachePage(unsigned long index);

    // The page's texture at scale, owned by the display; null when the page
    // does not come (outside the chapter, its load failed or ended without
    // it, or no caching thread runs). Waits until the page is cached.
    tUIBitmapData* mGetPageBitmapData(unsigned long page, float scale);
    // The page's full image size; false when it does not come or has no image.
    bool mGetPageBitmapDimensions(unsigned long page, unsigned long& width, unsigned long& height);
    // Stops the caching thread and empties the four arrays.
    void mClearAllImages();

    // The current page; the caching thread reads it.
    std::atomic<long> currentPage = 0;
    // The slots show currentPage.
    std::atomic<bool> layoutValid = false;
    // The page the interface thread waits for; -1 none. Under the mutex, as
    // are the arrays and the two thread flags.
    long requestedPage = -1;
    tMutex mutex;
    std::vector<tUIBitmapData*> pageTextures;
    std::vector<tAutoPtr<tImage>> pageImages;
    std::vector<bool> pageCached;
    std::vector<tComicBookPage*> pages;
    // Called on every poll while the interface thread waits for a page.
    tPageNotCachedCallback pageNotCachedCallback = nullptr;
    void* pageNotCachedUserData = nullptr;
    bool stopCaching = false;
    bool cachingThreadRunning = false;

protected:
    // The decoded page for the cache: the page's own decode, its bytes read
    // back first when it gave them back. Runs on the caching thread: a class
    // that overrides it stops the thread in its own destructor.
    virtual tAutoPtr<tImage> mDecodePage(tComicBookPage& page);

private:
    // With the mutex held: the nearest page worth caching now, or -1.
    long mNextCandidate();
    // With the mutex held: releases farther images so that index fits the
    // budget; false when pages as near or nearer leave no room (always true
    // for the current page and, with force, for a request).
    bool mMakeRoomFor(unsigned long index, bool force);
    // Releases the images of pages farther from current than index, farthest
    // first, while held (less what they free) passes the budget.
    void mReleaseFartherThan(unsigned long index, uint64_t held);
    uint64_t mHeldDecodedBytes() const;
    // Waits until page is cached: true with the mutex held, false (mutex let
    // go) when it does not come.
    bool mWaitForPage(unsigned long page);

    // Per page: the decoded size once known.
    std::vector<uint64_t> fDecodedSizes;
    uint64_t fLargestDecoded = 0;
    // The budget held the next candidate back while this was the current page.
    long fIdleAtPage = -1;
    // Caching threads not yet returned; the destructor waits for none.
    std::atomic<int> fLiveThreads = 0;
};
