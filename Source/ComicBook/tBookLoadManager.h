#pragma once

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "StringsAndText/tString.h"

#include <atomic>
#include <memory>

// The manager that opens a whole book for the reader: it opens the book and
// its current chapter, and when the chapter load starts it also starts a
// thread that gives the chapters of a store book their thumbnails. The reader
// takes the book over after a successful opening and deletes it, after this
// manager; the manager deletes it itself only when the opening failed.
//
// The chapter-icon thread runs the book's own thumbnail work, which holds
// what it reads and hands the thumbnails over only while the book lives
// (tChapterThumbnailHandOver): neither the manager nor the book waits for it.
// It counts among the program's workers, for the shut-down.
class tBookLoadManager : public tChapterLoadManager
{
public:
    tBookLoadManager(tBookReader* reader, tPageReceiver* pageDisplay, tIconBar* shelf);
    // Returns once the load thread has ended; the chapter-icon thread may
    // still run.
    ~tBookLoadManager() override;

    // Opens the book at path and its current chapter: the book, with 32
    // published; else null, with the failure as status and published (an
    // extension of no known kind gives 1).
    tComicBook* mOpenBookForReading(const tString& path, eChapterLoadStatus& status);
    // Starts the chapter-icon thread on the book's work (unless this
    // manager's still runs, or the book has none), then the load.
    void mStartChapterLoad() override;
    // The chapter-icon thread (argument: its work, which it deletes).
    static void* mLoadChapterIcons(void* work);

    tComicBook* mGetBook() const { return fBook; }
    bool mIsIconThreadRunning() const { return fIconThreadRunning != nullptr && *fIconThreadRunning; }

protected:
    tComicBook* fBook = nullptr;

private:
    // Shared with the thread, which clears it as its last act.
    std::shared_ptr<std::atomic<bool>> fIconThreadRunning;
};
