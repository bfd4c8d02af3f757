#pragma once

#include <atomic>

class tComicBook;
class tIOBuffer;

// Exporting a book's bookmarks to a text file the user names. The text is
// written into memory on the calling thread; a worker thread of its own then
// runs the save dialog, which may stay up as long as the user likes, and
// writes the file. The worker owns the bytes and touches no control.
//
// The dialog starts in the user preference "ExportedBookmarksDirectory"
// (default: the user-data folder), and a file written there makes its folder
// the next start. A cancelled dialog, a file that cannot be created or no
// dialog at all write nothing and report nothing.
class tBookmarkExport
{
public:
    static constexpr const char* kDirectoryKey = "ExportedBookmarksDirectory";
    static constexpr const char* kDescription = "Text file (*.txt)";
    static constexpr const char* kFilter = "*.txt";

    // Writes the book's export text and starts the worker; false (nothing
    // started) without a book or when the thread cannot start.
    static bool mStart(tComicBook* book);

    // Shut-down: a worker whose dialog comes back from now on writes nothing.
    static void mStopExports();
    // Blocks until no worker runs (polling every millisecond).
    static void mWaitForExports();
    // Exports write again once shut-down is called off (tests).
    static void mAllowExports();
    static long mRunningExports() { return fRunning.load(); }

    // The worker's entry; the argument is the closed memory stream, which
    // the worker deletes with its bytes. Returns null.
    static void* mSaveThread(void* stream);

private:
    static void mSave(tIOBuffer& stream);

    static std::atomic<long> fRunning;
    static std::atomic<bool> fStopping;
};
