#pragma once

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "StringsAndText/tString.h"

#include <atomic>

// The manager that opens a whole book for the reader: it opens the book and
// its current chapter, and when the chapter load starts it also starts a
// thread that gives the chapters of a store book their thumbnails. The reader
// takes the book over after a successful opening and deletes it, after this
// manager; the manager deletes it itself only when the opening failed.
class tBookLoadManager : public tChapterLoadManager
{
public:
    tBookLoadManager(tBookReader* reader, tPageReceiver* pageDisplay, tIconBar* shelf);
    // Returns once the chapter-icon thread, then the load thread, have ended.
    ~tBookLoadManager() override;

    // Opens the book at path and its current chapter: the book, with 32
    // published; else null, with the failure as status and published (an
    // extension of no known kind gives 1).
    tComicBook* mOpenBookForReading(const tString& path, eChapterLoadStatus& status);
    // Starts the chapter-icon thread (unless one still runs), then the load.
    void mStartChapterLoad() override;
    // The chapter-icon thread (argument: the manager).
    static void* mLoadChapterIcons(void* manager);

    tComicBook* mGetBook() const { return fBook; }
    bool mIsIconThreadRunning() const { return fIconThreadRunning; }

protected:
    tComicBook* fBook = nullptr;

private:
    std::atomic<bool> fIconThreadRunning = false;
};
