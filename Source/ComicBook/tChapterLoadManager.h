#pragma once

#include "SystemInterface/tMutex.h"

#include <vector>

class tComicBookChapter;
class tIconBar;
class tPageDisplay;
class tReaderScreen;

// Opens one chapter for the reader and loads its pages. The progress of the
// one load that runs at a time is published in the statics, read by the
// reader each frame: 31 nothing opened yet, 32 the chapter is open, 17 pages
// loading, 0 done, any other value the failure that ended it.
class tChapterLoadManager
{
public:
    tChapterLoadManager(tReaderScreen* reader, tPageDisplay* pageDisplay, tIconBar* shelf,
                        long startPage);
    virtual ~tChapterLoadManager();

    tChapterLoadManager(const tChapterLoadManager&) = delete;
    tChapterLoadManager& operator=(const tChapterLoadManager&) = delete;

    // Keeps the chapter, its index and the start page and opens the chapter:
    // 0 publishes 32; any other status is published at once as the end of
    // the load, so no page load follows. A null chapter gives 7. The status.
    long mOpenForReading(tComicBookChapter* chapter, long chapterIndex, long startPage);

    tComicBookChapter* mGetChapter() const { return fChapter; }
    long mGetChapterIndex() const { return fChapterIndex; }
    // The page to show first; -1 the last page.
    long mGetStartPage() const { return fStartPage; }

    static long fChapterLoadStatus;
    static bool fIsDoneLoading;
    static bool fStopLoadingComic;
    static long fMaxPages;
    static long fWaitingOnPage;
    // Page indexes whose images are loaded, in load order; under the mutex.
    static std::vector<long> fImagesReadyForUI;

protected:
    tComicBookChapter* fChapter = nullptr;
    tPageDisplay* fPageDisplay;
    tIconBar* fShelf;
    tReaderScreen* fReader;
    long fStartPage;
    long fChapterIndex = 0;
    // Entries of the ready list already handed to the page display.
    unsigned long fHandedOver = 0;
    tMutex fMutex;
};
