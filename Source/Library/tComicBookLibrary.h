#pragma once

// tComicBookLibrary: the catalogue of the titles the user owns, one per
// process, made and deleted by the application globals.
//
// Two lists of records: the library contents (store books downloaded into the
// library folder, kept sorted by title) and the supported files (comic
// archives of the user's own, imported from disk, in load and import order).
// Both are loaded from LibraryTable at start; imported files are written to it
// by mExportSupportedFilesData. Records are never removed while the catalogue
// lives, so pointers to them stay valid.
//
// The library folder: <location>/Comics is the contents folder (relative
// paths of the catalogue start there); its "Supported Files" folder holds the
// generated covers. A store book's index is the contents folder joined with
// its LOCAL_PATH and ".kvdi"; an imported file's LOCAL_PATH is its full path
// and its cover "Supported Files/<base name>-<hash of the path><extension>".
//
// Threads. The main thread is the one that made the catalogue: it loads,
// sorts and reads the lists and alone changes records. A menu import runs
// mImportFolder and mExportSupportedFilesData on a worker; the cover thread
// runs for the catalogue's whole life. The lock (mGetLock) guards the lists,
// the known paths, the import report, the cover queue and the lists the
// workers leave for the main thread:
//   - the row bindings of written files, which every call of the catalogue on
//     the main thread (and mApplyPendingBindings) applies first;
//   - the archive paths of finished covers (mTakeFinishedCovers).
// The lock is taken before the database lock, never while holding it.

#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>
#include <pthread.h>
#include <set>
#include <vector>

class tMutex;
class tTitleData;

class tComicBookLibrary
{
public:
    static constexpr const char* kSupportedFilesFolder = "Supported Files";
    static constexpr const char* kSupportedFilesXMLFile = "Supported Files.xml";
    // Rows written in one transaction, the database lock let go between them.
    static constexpr size_t kRowsPerTransaction = 64;
    // A cover's source image stated larger than this counts as unreadable.
    static constexpr uint64_t kMaxCoverSourceBytes = 64ull << 20;

    // Builds the paths, creates the supported-files folder (a native alert
    // when it cannot), reads the cover settings and starts the cover thread.
    explicit tComicBookLibrary(const tString& location);
    // Stops the cover thread and waits for it (an archive in hand is finished
    // first), then deletes every record.
    virtual ~tComicBookLibrary();
    tComicBookLibrary(const tComicBookLibrary&) = delete;
    tComicBookLibrary& operator=(const tComicBookLibrary&) = delete;

    // Loading, main thread. Each is true but for the cases named.
    bool mLoadLibrary();
    // False without a library database.
    bool mParseAvailableTitlesDataFromDatabase();
    // False without a library database or when the query fails.
    bool mLoadSupportedFiles();
    // Each store book present when its index file is there.
    bool mVerifyLocalCopies();
    void mAlphabeticallySortTitles();
    // Appends and sorts again unless the record is already there; the
    // catalogue then owns it.
    void mAddTitleToLibraryContents(tTitleData* title);

    // Main thread.
    const tString& mGetContentsFolder() const { return fContentsFolder; }
    const tString& mGetSupportedFilesFolder() const { return fSupportedFilesFolder; }
    const tString& mGetCatalogueFile() const { return fCatalogueFile; }
    const std::vector<tTitleData*>& mGetLibraryContents() const { return fLibraryContents; }
    // Copies under the lock: the supported files; the library contents
    // followed by the supported files.
    void mCopySupportedFiles(std::vector<tTitleData*>& out);
    void mCopyTitles(std::vector<tTitleData*>& out);
    // The path of a present title: an imported file's own, a store book's index
    // file; unchanged for null or a title that is not present.
    void mGetPathToLocalComicBook(const tTitleData* title, tString& path);
    // Every store book whose Comic_Title is the record's exactly, in order.
    void mFindTitlesForStack(const tTitleData* title, std::vector<tTitleData*>& out);
    // Binds the records whose rows a worker wrote.
    void mApplyPendingBindings();
    // The archive paths of the covers written since the last call, oldest first.
    void mTakeFinishedCovers(std::vector<tString>& paths);

    // Not a folder, and one of the extensions a book opens from ("kvdi",
    // "cbr", "cbz", "zip"), ignoring case. Any thread.
    static bool mIsFileSupported(const tString& path);

    // Imports, any thread. Each folder is visited once, by its device and
    // node, so a link back into the tree ends the walk; hidden entries are left
    // out. Archives ("cbr", "cbz", "zip", ignoring case) not yet known become
    // supported files and queue a cover; known ones count as duplicates.
    // Always true.
    bool mImportFolder(const tString& folder);
    bool mImportFoldersAndFiles(const std::vector<tString>& paths);
    // The counts of the imports since the last report, once an import (from
    // the menu or a drop) has finished; false (both 0) until then.
    bool mImportReport(long& imported, long& duplicates);
    // Writes a row for every imported file that has none; false without a
    // library database or when an insert fails (the file is written by the
    // next call). Any thread.
    bool mExportSupportedFilesData();

    // The supported files as a title XML file, and store books read from title
    // XML into the library contents (unsorted); main thread.
    bool mExportSupportedFilesData(const tString& path);
    bool mParseAvailableTitlesData(const char* xml);

    // The cover thread.
    static void* mGenerateCoverFiles(void* library);
    // Archives queued for a cover and not yet taken by the thread.
    size_t mGetCoverQueueLength();

    // The cover file name of an archive: base name, '-', 16 hex digits of the
    // path's FNV-1a hash, extension.
    static tString mCoverFileName(const tString& archivePath, const tString& extension);

    tMutex& mGetLock();

private:
    struct tShared;
    struct tPendingRow;
    struct tBinding;

    bool mOnMainThread() const;
    void mWalk(const std::vector<tString>& paths, std::set<std::pair<uint64_t, uint64_t>>& visited);
    void mImportFile(const tString& path);
    void mAppendContents(tTitleData* title);
    // One transaction of rows; false when one could not be written.
    bool mWriteRows(std::vector<tPendingRow>& rows, std::vector<tPendingRow>& failed);
    static void mShowFolderAlert(const tString& folder);

    tString fContentsFolder;
    tString fSupportedFilesFolder;
    tString fCatalogueFile;
    std::vector<tTitleData*> fLibraryContents;
    std::vector<tTitleData*> fSupportedFiles;
    std::set<tString> fKnownPaths;
    // Shared with the cover thread, which may outlast the catalogue by the few
    // instructions after its last signal.
    std::shared_ptr<tShared> fShared;
    pthread_t fMainThread;
    int32_t fImportedCount = 0;
    int32_t fDuplicateCount = 0;
    bool fImportFinished = false;
    std::vector<tPendingRow> fPendingRows;
    std::vector<tBinding> fPendingBindings;
};
