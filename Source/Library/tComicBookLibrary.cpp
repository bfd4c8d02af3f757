/*
 * Keeps the catalogue of comic titles: store books read from the library database, and archives
 * imported from folders, which get database rows and generated covers. Import walks add records to
 * fSupportedFiles and queue a pending row and a cover path under one lock.
 * mExportSupportedFilesData later writes the rows in batches and queues bindings, which
 * mApplyPendingBindings attaches to the records, only on the main thread. A background thread pops
 * queued paths and writes cover files. It shares only tShared with the catalogue; the constructor
 * starts it and the destructor stops it and waits before freeing the records.
 */
#include "Source/Library/tComicBookLibrary.h"

// Sections: construction and the folder alert; loading and the lists; the
// import walk; rows of imported files; title XML; the cover thread.

#include "Application/tOSDialog.h"
#include "Database/tDBDataset.h"
#include "Files/FileSystem.h"
#include "Files/qUniqueFile.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOUnarchive.h"
#include "Source/ComicBook/qReadStatedBytes.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/tFreeImageLibImage.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/qXmlNesting.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <FreeImage.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Columns of each imported file's row, in the order mWriteRows passes its values: title, cover,
// path, and "1". The "1" is what the NON_KVD_FILE!=0 query of mLoadSupportedFiles selects, and
// what the store-book query excludes.
const char* const kRowColumns[] = {"Comic_Title", "Cover_Name", "LOCAL_PATH", "NON_KVD_FILE"};
// Lowercase on purpose: ExtensionIsOneOf lowers the file's extension before comparing, so "X.CBZ"
// is accepted too.
const char* const kImportExtensions[] = {"cbr", "cbz", "zip"};

// The result is built from a C string, so the bytes stop at the first zero byte; a null mUTF8Str
// gives an empty string.
std::string UTF8Of(const tString& text)
{
    const tString copy(text);
    const unsigned char* utf8 = copy.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

// Passes an explicit length, so the conversion does not depend on a terminator inside the bytes.
tString FromUTF8(const std::string& bytes)
{
    tString text;
    text.mSetString(reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size()));
    return text;
}

// A cell's text; empty for NULL.
tString CellText(const tDBDataset& rows, unsigned long row, unsigned long column)
{
    const unsigned char* utf8 = rows.mGetUTF8CharStr(row, column);
    return utf8 != nullptr ? FromUTF8(std::string(reinterpret_cast<const char*>(utf8))) : tString();
}

// Compares the lowered extension with the first count entries. A path with no extension never
// matches. Example: "a/B.CBR" gives "cbr", which is found in kImportExtensions.
bool ExtensionIsOneOf(const tString& path, const char* const* extensions, size_t count)
{
    tString extension;
    FS_GetExtension(path, extension);
    if (extension.mIsEmpty())
        return false;
    extension.mAllAsciiLower();
    for (size_t i = 0; i < count; ++i)
        if (tString::mStrCmp(extension, extensions[i]) == 0)
            return true;
    return false;
}

// Works on a copy so the caller's text stays as it was; rows are stored in this form, and
// mLoadSupportedFiles reverses it with gUndoMakeStringXMLCompliant.
tString Compliant(const tString& text)
{
    tString copy = text;
    gMakeStringXMLCompliant(copy);
    return copy;
}

// The format's text with the path in place of its one conversion, when that
// conversion is "%s"; any other text as it stands.
std::string WithPath(const std::string& format, const std::string& path)
{
    // First pass: counts conversions, skipping each "%%" pair. onlyString stays true only while
    // every conversion is directly followed by 's'. Example: "Cannot make %s (%%)" counts one and
    // keeps onlyString; "%d at %s" counts two and is returned unchanged. A lone "%" at the end
    // counts, with no 's' after it, so such a format is returned unchanged too.
    size_t conversions = 0;
    bool onlyString = true;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%')
        {
            ++i;
            continue;
        }
        ++conversions;
        onlyString = onlyString && i + 1 < format.size() && format[i + 1] == 's';
    }
    if (conversions != 1 || !onlyString)
        return format;
    // Only reached with exactly one "%s". Because no "%" was last in the first pass, format[i + 1]
    // is in range. Example: "Cannot make %s (%%)" with "/x" gives "Cannot make /x (%)".
    std::string out;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && format[i + 1] == '%')
            out += '%';
        else if (format[i] == '%')
            out += path;
        else
        {
            out += format[i];
            continue;
        }
        // Skips the second character of the "%%" or "%s" just handled; plain characters continue
        // before reaching here.
        ++i;
    }
    return out;
}

} // namespace

// What the cover thread shares with the catalogue; it lives until both have
// let go, so the thread's last signal never touches a catalogue already gone.
struct tComicBookLibrary::tShared
{
    // The catalogue's lock.
    tMutex fLock;
    // Paths waiting for a cover. mImportFile pushes at the back and the thread pops from the
    // front, both under fLock.
    std::deque<tString> fQueue;
    // Paths whose cover file was written; mTakeFinishedCovers hands them out and clears the list.
    std::vector<tString> fFinishedCovers;
    // Cleared by the destructor under fLock. The thread checks it before each pop, so it stops
    // after the cover it is making, leaving the rest of the queue.
    bool fRun = true;
    // Fixed at construction; copied by the thread.
    int32_t fWidth = 248;
    int32_t fHeight = 385;
    // Includes the dot; mCoverFileName appends it as is.
    std::string fExtension = ".jpg";
    // Native bytes of the supported files folder with its trailing "/", so WriteCover can append a
    // file name directly. The thread makes no cover while this is empty.
    std::string fFolder;

    // Separate from fLock: the thread sleeps on this condition variable, not on the catalogue's
    // lock.
    std::mutex fSignalLock;
    std::condition_variable fSignal;
    // Set by mWake and cleared by the waiter. A wake that comes while the thread is busy stays
    // set, so the next wait returns at once.
    bool fWork = false;
    // Set once: either by the thread on exit, or by the constructor when the thread did not start.
    // mWaitForThread therefore returns in both cases.
    bool fThreadDone = false;

    // The flag is set under the signal lock before notifying, so a waiter between its check and
    // its sleep cannot miss the wake.
    void mWake()
    {
        {
            std::lock_guard<std::mutex> lock(fSignalLock);
            fWork = true;
        }
        fSignal.notify_all();
    }
    // Returns on a wake or after longest, and clears the flag either way. Since the thread
    // rechecks its queue after each timeout, a wake arriving late costs at most longest.
    void mWaitForWork(std::chrono::milliseconds longest)
    {
        std::unique_lock<std::mutex> lock(fSignalLock);
        fSignal.wait_for(lock, longest, [this] { return fWork; });
        fWork = false;
    }
    void mThreadEnded()
    {
        {
            std::lock_guard<std::mutex> lock(fSignalLock);
            fThreadDone = true;
        }
        fSignal.notify_all();
    }
    // Has no timeout: it waits as long as the thread needs to finish the cover it is making.
    void mWaitForThread()
    {
        std::unique_lock<std::mutex> lock(fSignalLock);
        fSignal.wait(lock, [this] { return fThreadDone; });
    }
};

// An imported file waiting for its row, with its values taken when it was
// made (the worker that writes rows never reads the record).
struct tComicBookLibrary::tPendingRow
{
    // Points into fSupportedFiles; the catalogue owns the record, and in this file only the
    // destructor deletes it.
    tTitleData* fRecord;
    tString fTitle;
    tString fCover;
    tString fPath;
};

// A row written for a record, to be bound on the main thread.
struct tComicBookLibrary::tBinding
{
    tTitleData* fRecord;
    // The UNIQUE_ID read back after the insert, or the last inserted id when the read-back fails.
    long long fID;
    tString fLocalPath;
    tString fGenres;
    tString fAssociations;
    tString fAssociationIcons;
    bool fInWishlist;
};

// Construction

tComicBookLibrary::tComicBookLibrary(const tString& location)
    : fShared(std::make_shared<tShared>()), fMainThread(qGetCurrentThread())
{
    // Without a location there is no folder to make or write covers into.
    if (!location.mIsEmpty())
    {
        // Builds Comics, the supported files folder inside it, and the catalogue XML path inside
        // that.
        FS_JoinPaths(location, tString("Comics"), fContentsFolder);
        FS_JoinPaths(fContentsFolder, tString(kSupportedFilesFolder), fSupportedFilesFolder);
        FS_JoinPaths(fSupportedFilesFolder, tString(kSupportedFilesXMLFile), fCatalogueFile);
        // Added after the catalogue join so the "/" stays out of fCatalogueFile; it makes the
        // folder usable as a prefix in WriteCover.
        fSupportedFilesFolder.mAppendString("/");
        // A folder that cannot be made only raises an alert; construction goes on.
        if (!tIOUtils::mMakeSureDirectoriesExist(fSupportedFilesFolder))
            mShowFolderAlert(fSupportedFilesFolder);
    }
    if (gSettings != nullptr)
    {
        // Preferences replace tShared's defaults. They are read before the thread starts, so the
        // thread's one copy under fLock sees them.
        fShared->fWidth = int32_t(gSettings->mGetPrefsInt32s(tString("GeneratedCoverWidth"), 248));
        fShared->fHeight =
            int32_t(gSettings->mGetPrefsInt32s(tString("GeneratedCoverHeight"), 385));
        fShared->fExtension =
            UTF8Of(gSettings->mGetPrefsString(tString("GeneratedCoverExtension"), tString(".jpg")));
    }
    // Set before the thread starts, because the thread copies it only once.
    fShared->fFolder = qNativePathBytes(fSupportedFilesFolder);
    // The thread uses this pointer only to copy fShared as it starts. From then on it holds its
    // own shared_ptr, and the destructor waits for it to end.
    if (!qCreateThread(&tComicBookLibrary::mGenerateCoverFiles, this, nullptr))
    {
        std::fprintf(stderr, "ComicReader: the cover thread could not start; no covers are made\n");
        // Marks the thread as ended so the destructor's wait returns even though no thread ran.
        fShared->mThreadEnded();
    }
}

tComicBookLibrary::~tComicBookLibrary()
{
    {
        // Stop order: clear fRun under fLock, wake the sleeping thread, then wait for it to end.
        // The records are deleted only after that.
        tScopedLock lock(fShared->fLock);
        fShared->fRun = false;
    }
    fShared->mWake();
    fShared->mWaitForThread();
    // Each list owns its records; they are deleted in reverse order of insertion.
    for (auto it = fLibraryContents.rbegin(); it != fLibraryContents.rend(); ++it)
        delete *it;
    for (auto it = fSupportedFiles.rbegin(); it != fSupportedFiles.rend(); ++it)
        delete *it;
}

// Shows the localized "unable to create" text with the folder path put in by WithPath. A format
// without exactly one "%s" shows unchanged, and an empty result falls back to the bare path.
void tComicBookLibrary::mShowFolderAlert(const tString& folder)
{
    tString format;
    gStringManager.mGetString(format, tString("UnableToCreatePathStr"));
    std::string text = WithPath(UTF8Of(format), qNativePathBytes(folder));
    if (text.empty())
        text = qNativePathBytes(folder);
    std::unique_ptr<tOSDialog> alert(tOSDialog::mGetNewDialog());
    alert->mAddMessageBodyText(FromUTF8(text));
    alert->mShowDialog();
}

// One lock guards the lists, counters, pending rows and bindings of the catalogue, and the
// thread's queue and finished covers.
tMutex& tComicBookLibrary::mGetLock()
{
    return fShared->fLock;
}

// fMainThread is the thread that constructed the catalogue; mApplyPendingBindings acts only there.
bool tComicBookLibrary::mOnMainThread() const
{
    return qThreadsAreEqual(qGetCurrentThread(), fMainThread);
}

// Loading and the lists

namespace
{
tKVDDatabaseInterface* LibraryDatabase()
{
    tKVDDatabaseInterface* database =
        gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    // An interface without a file (no documents folder) is no database.
    return database != nullptr && !database->mGetDatabaseFileName().mIsEmpty() ? database : nullptr;
}
} // namespace

// Returns true even when there is no database or the query fails; the titles read are then sorted
// by title.
bool tComicBookLibrary::mLoadLibrary()
{
    mApplyPendingBindings();
    LibraryDatabase();
    mParseAvailableTitlesDataFromDatabase();
    mAlphabeticallySortTitles();
    return true;
}

// Adds one store-book record per row with NON_KVD_FILE 0. It returns false only without a
// database; a failed query or a wrong column count gives true with nothing added.
bool tComicBookLibrary::mParseAvailableTitlesDataFromDatabase()
{
    tKVDDatabaseInterface* database = LibraryDatabase();
    if (database == nullptr)
        return false;
    // With the columns the titles are ordered by: each title's keys read here
    // once, not a query a title on the first sort by one of them.
    static const tTitleData::eTitleAttribute kOrderedBy[] = {
        tTitleData::Comic_Title, tTitleData::PUBLISHER, tTitleData::WRITER, tTitleData::ARTIST,
        tTitleData::RELEASE_DATE};
    // Columns 0 to 6 are fixed, and the ordered-by attributes follow from 7, matching kOrderedBy[c
    // - 7] below. Example: five attributes make kColumns 12, and c runs from 7 to 11.
    tString sql("SELECT UNIQUE_ID,LOCAL_PATH,GENRE,ASSOCIATION,ASSOCIATION_ICONS,USER_FAVORITE,"
                "Cover_Name");
    for (tTitleData::eTitleAttribute attribute : kOrderedBy)
    {
        sql.mAppendString(",");
        sql.mAppendString(tTitleData::kTitleAttributeNames[attribute]);
    }
    sql.mAppendString(" FROM ");
    sql.mAppendString(database->mGetTableName());
    sql.mAppendString(" WHERE NON_KVD_FILE=0;");
    tDBDataset rows;
    constexpr unsigned long kColumns = 7 + std::size(kOrderedBy);
    if (!database->mSqlQuery(sql, &rows, false) || rows.mGetNumColumns() != kColumns)
        return true;
    for (unsigned long r = 0; r < rows.mGetNumRows(); ++r)
    {
        auto* title = new tTitleData();
        title->mAddDatabaseID(tKVDDatabaseInterface::kDatabaseLibrary, rows.mGetInt(r, 0),
                              CellText(rows, r, 1), CellText(rows, r, 2), CellText(rows, r, 3),
                              CellText(rows, r, 4), rows.mGetInt(r, 5) != 0);
        const unsigned char* cover = rows.mGetUTF8CharStr(r, 6);
        title->mAddData(tTitleData::Cover_Name, reinterpret_cast<const char*>(cover));
        // Only text cells are taken, so a NULL cell leaves that attribute to be read some other
        // way.
        for (unsigned long c = 7; c < kColumns; ++c)
            if (rows.mGetType(r, c) == tDBValue::kText)
                title->mTakeColumn(kOrderedBy[c - 7], rows.mGetUTF8CharStr(r, c));
        title->mSetTitleType(tTitleData::kTitleTypeStoreBook);
        // Appended under the lock; sorting is left to the caller.
        mAppendContents(title);
    }
    return true;
}

// Loads imported files into fSupportedFiles and adds their paths to fKnownPaths, so importing one
// of them again counts as a duplicate. A result without six columns adds no rows but still returns
// true.
bool tComicBookLibrary::mLoadSupportedFiles()
{
    mApplyPendingBindings();
    tKVDDatabaseInterface* database = LibraryDatabase();
    if (database == nullptr)
        return false;
    tString sql("SELECT UNIQUE_ID,LOCAL_PATH,GENRE,ASSOCIATION,ASSOCIATION_ICONS,USER_FAVORITE "
                "FROM ");
    sql.mAppendString(database->mGetTableName());
    sql.mAppendString(" WHERE NON_KVD_FILE!=0;");
    tDBDataset rows;
    if (!database->mSqlQuery(sql, &rows, false))
        return false;
    for (unsigned long r = 0; r < rows.mGetNumRows() && rows.mGetNumColumns() == 6; ++r)
    {
        auto* title = new tTitleData();
        const tString stored = CellText(rows, r, 1);
        title->mAddDatabaseID(tKVDDatabaseInterface::kDatabaseLibrary, rows.mGetInt(r, 0), stored,
                              CellText(rows, r, 2), CellText(rows, r, 3), CellText(rows, r, 4),
                              rows.mGetInt(r, 5) != 0);
        // Rows hold their texts in XML-compliant form, as the export writes them.
        tString path = stored;
        // The record keeps the stored form, while the existence check and fKnownPaths use the
        // plain path that imports compare against.
        gUndoMakeStringXMLCompliant(path);
        title->mSetLocalCopyPresent(FS_IsAFile(path) == kFSNoErr);
        // Taken per row because imports read fKnownPaths and fSupportedFiles under the same lock.
        tScopedLock lock(mGetLock());
        fKnownPaths.insert(path);
        fSupportedFiles.push_back(title);
    }
    return true;
}

// A store book counts as present when <Comics>/<LOCAL_PATH>.kvdi exists. Example: LOCAL_PATH "X/1"
// is checked as "Comics/X/1.kvdi". With no contents folder, every title is marked absent.
bool tComicBookLibrary::mVerifyLocalCopies()
{
    mApplyPendingBindings();
    for (tTitleData* title : fLibraryContents)
    {
        tString index;
        const bool joined = FS_JoinPaths(fContentsFolder, title->mGetData(tTitleData::LOCAL_PATH),
                                         index) == kFSNoErr;
        index.mAppendString(".kvdi");
        title->mSetLocalCopyPresent(joined && !fContentsFolder.mIsEmpty() &&
                                    FS_IsAFile(index) == kFSNoErr);
    }
    return true;
}

void tComicBookLibrary::mAppendContents(tTitleData* title)
{
    tScopedLock lock(mGetLock());
    fLibraryContents.push_back(title);
}

void tComicBookLibrary::mAlphabeticallySortTitles()
{
    mApplyPendingBindings();
    // A static read by mTitleCompare, so it must be set before sorting. stable_sort keeps equal
    // titles in their previous order, and the swap happens under the lock.
    tTitleData::fCurrentSortType = tTitleData::Comic_Title;
    // Only this thread changes the contents: sorted outside the lock, since
    // the order may read titles from the database.
    std::vector<tTitleData*> sorted = fLibraryContents;
    std::stable_sort(sorted.begin(), sorted.end(), &tTitleData::mTitleCompare);
    tScopedLock lock(mGetLock());
    fLibraryContents.swap(sorted);
}

void tComicBookLibrary::mAddTitleToLibraryContents(tTitleData* title)
{
    mApplyPendingBindings();
    // A null title or one already listed is ignored, so a record is never appended twice;
    // otherwise the list is sorted again.
    if (title == nullptr || std::find(fLibraryContents.begin(), fLibraryContents.end(), title) !=
                                fLibraryContents.end())
        return;
    mAppendContents(title);
    mAlphabeticallySortTitles();
}

void tComicBookLibrary::mCopySupportedFiles(std::vector<tTitleData*>& out)
{
    mApplyPendingBindings();
    tScopedLock lock(mGetLock());
    // Copies pointers only; the catalogue still owns the records.
    out = fSupportedFiles;
}

void tComicBookLibrary::mCopyTitles(std::vector<tTitleData*>& out)
{
    mApplyPendingBindings();
    tScopedLock lock(mGetLock());
    out = fLibraryContents;
    // Store books come first, then imported files.
    out.insert(out.end(), fSupportedFiles.begin(), fSupportedFiles.end());
}

// path is left untouched for a null title, a title without a local copy, or a failed join.
// Imported files give their stored path; store books give the .kvdi index under the contents
// folder.
void tComicBookLibrary::mGetPathToLocalComicBook(const tTitleData* title, tString& path)
{
    mApplyPendingBindings();
    if (title == nullptr || !title->mIsLocalCopyPresent())
        return;
    if (title->mGetTitleType() != tTitleData::kTitleTypeStoreBook)
    {
        path = title->mGetData(tTitleData::LOCAL_PATH);
        return;
    }
    tString index;
    if (FS_JoinPaths(fContentsFolder, title->mGetData(tTitleData::LOCAL_PATH), index) != kFSNoErr)
        return;
    index.mAppendString(".kvdi");
    path = index;
}

// A null title leaves out as it was. Otherwise out is refilled with every store book whose
// Comic_Title matches exactly, lengths compared first.
void tComicBookLibrary::mFindTitlesForStack(const tTitleData* title, std::vector<tTitleData*>& out)
{
    mApplyPendingBindings();
    if (title == nullptr)
        return;
    out.clear();
    const tString name = title->mGetData(tTitleData::Comic_Title);
    for (tTitleData* book : fLibraryContents)
    {
        const tString& other = book->mGetData(tTitleData::Comic_Title);
        if (other.mStrLen() == name.mStrLen() && tString::mStrCmp(other, name) == 0)
            out.push_back(book);
    }
}

void tComicBookLibrary::mApplyPendingBindings()
{
    // Off the main thread nothing happens, and the bindings wait for the next main-thread call.
    // The list is swapped out under the lock and applied outside it, so records are changed only
    // on the main thread.
    if (!mOnMainThread())
        return;
    std::vector<tBinding> bindings;
    {
        tScopedLock lock(mGetLock());
        bindings.swap(fPendingBindings);
    }
    for (const tBinding& b : bindings)
        b.fRecord->mAddDatabaseID(tKVDDatabaseInterface::kDatabaseLibrary, b.fID, b.fLocalPath,
                                  b.fGenres, b.fAssociations, b.fAssociationIcons, b.fInWishlist);
}

void tComicBookLibrary::mTakeFinishedCovers(std::vector<tString>& paths)
{
    mApplyPendingBindings();
    tScopedLock lock(mGetLock());
    // Appends rather than replaces, so the caller may gather covers over several calls.
    paths.insert(paths.end(), fShared->fFinishedCovers.begin(), fShared->fFinishedCovers.end());
    fShared->fFinishedCovers.clear();
}

size_t tComicBookLibrary::mGetCoverQueueLength()
{
    tScopedLock lock(mGetLock());
    // Counts only waiting paths; a cover the thread is making has already been popped.
    return fShared->fQueue.size();
}

bool tComicBookLibrary::mIsFileSupported(const tString& path)
{
    // Folders are rejected before the extension is looked at.
    if (FS_IsAFile(path) == kFSIsAFolder)
        return false;
    return ExtensionIsOneOf(path, tTitleData::kTitleExtensions, 4);
}

// The import walk

bool tComicBookLibrary::mImportFolder(const tString& folder)
{
    mApplyPendingBindings();
    {
        tScopedLock lock(mGetLock());
        // While this is false mImportReport gives nothing. The counts keep adding up across walks
        // until a report takes them.
        fImportFinished = false;
    }
    // A fresh set per import, so within one import each folder, by device and inode, is listed at
    // most once. A path that is not a folder imports nothing, yet the import still finishes.
    std::set<std::pair<uint64_t, uint64_t>> visited;
    if (FS_IsAFile(folder) == kFSIsAFolder)
        mWalk({folder}, visited);
    tScopedLock lock(mGetLock());
    fImportFinished = true;
    return true;
}

// A drop is reported like a menu import: left for the next menu import, its
// counts would go into that one's report.
bool tComicBookLibrary::mImportFoldersAndFiles(const std::vector<tString>& paths)
{
    mApplyPendingBindings();
    {
        tScopedLock lock(mGetLock());
        fImportFinished = false;
    }
    std::set<std::pair<uint64_t, uint64_t>> visited;
    // The paths may mix files and folders, all walked in one pass sharing one visited set.
    mWalk(paths, visited);
    tScopedLock lock(mGetLock());
    fImportFinished = true;
    return true;
}

void tComicBookLibrary::mWalk(const std::vector<tString>& paths,
                              std::set<std::pair<uint64_t, uint64_t>>& visited)
{
    // Depth first in listing order, one level listed at a time; a stack of
    // levels rather than calls, however deep the folders go.
    struct tLevel
    {
        std::vector<tString> fEntries;
        size_t fNext = 0;
    };
    // Example: paths {A, f.cbz}. A is listed and its entries pushed as a new level, and they are
    // walked completely before f.cbz.
    std::vector<tLevel> levels(1);
    levels[0].fEntries = paths;
    while (!levels.empty())
    {
        tLevel& level = levels.back();
        if (level.fNext == level.fEntries.size())
        {
            levels.pop_back();
            continue;
        }
        const tString path = level.fEntries[level.fNext++];
        // Files go to mImportFile; anything that is neither a file nor a folder is skipped.
        const int kind = FS_IsAFile(path);
        if (kind == kFSNoErr)
            mImportFile(path);
        if (kind != kFSIsAFolder)
            continue;
        struct stat info;
        // A folder reached a second time, for example through a link back to an ancestor, is not
        // listed again; a folder that stat cannot read is skipped.
        if (::stat(qNativePathBytes(path).c_str(), &info) != 0 ||
            !visited.insert({uint64_t(info.st_dev), uint64_t(info.st_ino)}).second)
            continue;
        tLevel inner;
        // An empty or failed listing pushes no level, so the walk goes on with the current one.
        if (FS_GetFiles(path, {}, {}, "p", inner.fEntries) == kFSNoErr && !inner.fEntries.empty())
            levels.push_back(std::move(inner));
    }
}

void tComicBookLibrary::mImportFile(const tString& path)
{
    // The record and its cover name are built before taking the lock. The duplicate test and every
    // list change then happen in one hold, so two imports of one path cannot both be added.
    if (!ExtensionIsOneOf(path, kImportExtensions, 3))
        return;
    std::unique_ptr<tTitleData> title(new tTitleData(path, tTitleData::kTitleTypeFromPath));
    tString cover;
    // A relative cover path: the supported files folder's name joined with the hashed name that
    // the thread will also compute.
    FS_JoinPaths(tString(kSupportedFilesFolder),
                 mCoverFileName(path, FromUTF8(fShared->fExtension)), cover);
    title->mSetData(tTitleData::Cover_Name, cover);
    tString base;
    FS_GetBaseName(path, base);
    tPendingRow row{title.get(), base, cover, path};
    {
        tScopedLock lock(mGetLock());
        if (fKnownPaths.count(path) != 0)
        {
            ++fDuplicateCount;
            // Returning here frees the unused record through the unique_ptr.
            return;
        }
        // Ownership moves to fSupportedFiles here, and row already holds the same pointer.
        fSupportedFiles.push_back(title.release());
        fKnownPaths.insert(path);
        ++fImportedCount;
        fShared->fQueue.push_back(path);
        fPendingRows.push_back(std::move(row));
    }
    // Woken after fLock is released, so the thread can take the lock at once.
    fShared->mWake();
}

bool tComicBookLibrary::mImportReport(long& imported, long& duplicates)
{
    mApplyPendingBindings();
    tScopedLock lock(mGetLock());
    // Until a walk has finished, the result is false with zero counts. The first call afterwards
    // takes both counts and resets them and the flag, so each walk is reported once.
    if (!fImportFinished)
    {
        imported = 0;
        duplicates = 0;
        return false;
    }
    imported = fImportedCount;
    duplicates = fDuplicateCount;
    fImportedCount = 0;
    fDuplicateCount = 0;
    fImportFinished = false;
    return true;
}

tString tComicBookLibrary::mCoverFileName(const tString& archivePath, const tString& extension)
{
    // A 64-bit hash over the native path bytes, each byte xored in and then multiplied. The same
    // path always gives the same name, so mImportFile and the thread agree, and archives with one
    // base name in different folders get different names.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : qNativePathBytes(archivePath))
    {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char digits[17];
    // 16 zero-padded lowercase hex digits plus the terminator fill the 17 bytes.
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(hash));
    tString name;
    FS_GetBaseName(archivePath, name);
    name.mAppendString("-");
    name.mAppendString(digits);
    name.mAppendString(extension);
    return name;
}

// Rows of imported files

bool tComicBookLibrary::mExportSupportedFilesData()
{
    // Takes every pending row and writes them in batches of kRowsPerTransaction. Example: if that
    // were 100, 250 rows would go as 100, 100 and 50. Failed rows go back to the front of the
    // queue for the next call, and bindings made here are applied at once on the main thread.
    mApplyPendingBindings();
    tKVDDatabaseInterface* database = LibraryDatabase();
    if (database == nullptr)
        return false;
    std::vector<tPendingRow> rows;
    {
        tScopedLock lock(mGetLock());
        rows.swap(fPendingRows);
    }
    bool written = true;
    std::vector<tPendingRow> failed;
    for (size_t first = 0; first < rows.size(); first += kRowsPerTransaction)
    {
        std::vector<tPendingRow> batch(
            rows.begin() + long(first),
            rows.begin() + long(std::min(rows.size(), first + kRowsPerTransaction)));
        // mWriteRows runs before the && test, so later batches are still written after one fails.
        written = mWriteRows(batch, failed) && written;
    }
    if (!failed.empty())
    {
        tScopedLock lock(mGetLock());
        fPendingRows.insert(fPendingRows.begin(), failed.begin(), failed.end());
    }
    mApplyPendingBindings();
    return written;
}

bool tComicBookLibrary::mWriteRows(std::vector<tPendingRow>& rows, std::vector<tPendingRow>& failed)
{
    // Without a database the whole batch goes back as failed.
    tKVDDatabaseInterface* database = LibraryDatabase();
    if (database == nullptr)
    {
        failed.insert(failed.end(), rows.begin(), rows.end());
        return false;
    }
    const std::vector<tString> columns(std::begin(kRowColumns), std::end(kRowColumns));
    tString readBack("SELECT UNIQUE_ID,LOCAL_PATH,GENRE,ASSOCIATION,ASSOCIATION_ICONS,"
                     "USER_FAVORITE FROM ");
    readBack.mAppendString(database->mGetTableName());
    readBack.mAppendString(" WHERE UNIQUE_ID=?;");
    std::vector<tBinding> made;
    std::vector<tPendingRow> refused;
    bool written = true;
    {
        // The id of each insert is read under the same hold of the lock.
        tScopedLock lock(tKVDDatabaseInterface::mGetDatabaseLock());
        // The savepoint groups the batch. When RELEASE fails, the batch is rolled back, every row
        // of it counts as failed (even rows that were inserted), and none of its bindings is
        // queued.
        database->mSqlQuery(tString("SAVEPOINT LibraryRows;"), nullptr, false);
        for (const tPendingRow& row : rows)
        {
            const tString path = Compliant(row.fPath);
            const std::vector<tString> values = {Compliant(row.fTitle), Compliant(row.fCover), path,
                                                 tString("1")};
            if (!database->mAddNewTableEntry(columns, values))
            {
                // A refused insert is retried on a later export while the other rows carry on.
                refused.push_back(row);
                written = false;
                continue;
            }
            const long long id = database->mGetLastInsertedUniqueID();
            tDBDataset cells;
            // The row is there whatever the read gives: it is bound either way,
            // so that it is never written twice.
            tBinding binding{row.fRecord, id, path, tString(), tString(), tString(), false};
            if (database->mSqlQuery(readBack, {tDBValue(id)}, &cells) && cells.mGetNumRows() == 1 &&
                cells.mGetNumColumns() == 6)
                binding = {row.fRecord,
                           cells.mGetInt(0, 0),
                           CellText(cells, 0, 1),
                           CellText(cells, 0, 2),
                           CellText(cells, 0, 3),
                           CellText(cells, 0, 4),
                           cells.mGetInt(0, 5) != 0};
            made.push_back(binding);
        }
        if (!database->mSqlQuery(tString("RELEASE LibraryRows;"), nullptr, false))
        {
            database->mSqlQuery(tString("ROLLBACK TO LibraryRows;"), nullptr, false);
            database->mSqlQuery(tString("RELEASE LibraryRows;"), nullptr, false);
            std::fprintf(stderr, "ComicReader: %zu library rows could not be stored\n",
                         rows.size());
            failed.insert(failed.end(), rows.begin(), rows.end());
            return false;
        }
    }
    // Refused rows join failed only after a successful release. The bindings are queued under the
    // catalogue lock for the main thread.
    failed.insert(failed.end(), refused.begin(), refused.end());
    tScopedLock lock(mGetLock());
    fPendingBindings.insert(fPendingBindings.end(), made.begin(), made.end());
    return written;
}

// Title XML

bool tComicBookLibrary::mExportSupportedFilesData(const tString& path)
{
    mApplyPendingBindings();
    // Returns false when that call fails; otherwise the result of SaveFile.
    if (!tIOUtils::mMakeSureDirectoriesExist(path))
        return false;
    std::vector<tTitleData*> files;
    mCopySupportedFiles(files);
    // One element per imported file under a "Titles" root; the document takes ownership of the
    // linked elements and frees them.
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* titles = new TiXmlElement("Titles");
    document.LinkEndChild(titles);
    for (tTitleData* file : files)
        titles->LinkEndChild(file->mConvertToTinyXMLElement());
    return document.SaveFile(qNativePathBytes(path).c_str());
}

bool tComicBookLibrary::mParseAvailableTitlesData(const char* xml)
{
    mApplyPendingBindings();
    // Returns false for null, excessive nesting, or a missing "Titles" root, and also when no
    // "Title" element is found. Records are appended but not sorted.
    if (xml == nullptr)
        return false;
    const size_t length = std::strlen(xml);
    // UTF-8 unless its bytes are not; then each byte is one character.
    const bool eightBit =
        qScanUTF8(reinterpret_cast<const uint8_t*>(xml), length, SIZE_MAX).fStop ==
        eUTF8Stop::kMalformed;
    // Checked before TinyXML parses, so deeply nested input is refused up front.
    if (!qXmlNestingWithin(xml, length, eightBit ? kXmlStepsBytes : kXmlStepsUTF8))
        return false;
    TiXmlDocument document;
    document.Parse(xml, nullptr, eightBit ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.FirstChildElement("Titles");
    if (root == nullptr)
        return false;
    bool read = false;
    for (const TiXmlElement* element = root->FirstChildElement("Title"); element != nullptr;
         element = element->NextSiblingElement("Title"))
    {
        auto* title = new tTitleData();
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            title->mAddData(child->Value(), child->GetText());
        title->mSetTitleType(tTitleData::kTitleTypeStoreBook);
        mAppendContents(title);
        read = true;
    }
    return read;
}

// The cover thread

namespace
{

// The thread's own copy of the settings, so after starting it reads no shared fields for them.
struct tCoverSettings
{
    int32_t fWidth;
    int32_t fHeight;
    tString fExtension;
    std::string fFolder;
};

bool WriteCover(tFreeImageLibImage& image, const tString& archivePath,
                const tCoverSettings& settings)
{
    // Stretches to exactly the set width and height; the format comes from the name's extension,
    // and a negative format gives false.
    if (!image.mStretchImage(settings.fWidth, settings.fHeight, 0))
        return false;
    const tString name = tComicBookLibrary::mCoverFileName(archivePath, settings.fExtension);
    const int format = image.mSetFIFormatFromFilename(name);
    if (format < 0)
        return false;
    const unsigned long depth = image.mGetBitDepth();
    // For JPEG, any depth other than 8 or 24 is converted to 24 bits first.
    if (format == FIF_JPEG && depth != 8 && depth != 24)
        image.mConvertImageTo24Bits();
    const std::string target = settings.fFolder + qNativePathBytes(name);
    // Under a name of its own until whole, so a reader never sees half a cover.
    const std::string work = qMakeUniqueSibling(target, ".part", false);
    if (work.empty())
        return false;
    const bool written = image.mWriteImage(qPathFromNativeBytes(work.c_str())) &&
                         std::rename(work.c_str(), target.c_str()) == 0;
    // On failure the part file is removed, and no file under the target name is made.
    if (!written)
        ::unlink(work.c_str());
    return written;
}

// The first image of the archive by sorted name that reads and decodes,
// written as its cover.
bool MakeCover(const tString& archivePath, const tCoverSettings& settings)
{
    std::unique_ptr<tIOUnarchive> archive(tIOUtils::mOpenArchiveForRead(archivePath));
    if (archive == nullptr)
        return false;
    std::vector<tString> names;
    archive->mGetFilesInArchive(names, {});
    // Sorted so that the same image is chosen however the archive lists its entries.
    std::sort(names.begin(), names.end());
    for (const tString& name : names)
    {
        // Entries that are not supported images, do not open, read as null or fail to decode are
        // skipped, and the next one is tried.
        if (tComicBook::mDetermineImageType(name) != kImageSupported)
            continue;
        archive->mSetFileName(name);
        if (!archive->mOpenForRead())
            continue;
        uint64_t size = 0;
        const std::unique_ptr<unsigned char[]> bytes =
            qReadStatedBytes(archive.get(), tComicBookLibrary::kMaxCoverSourceBytes, size);
        archive->mClose();
        if (bytes == nullptr)
            continue;
        tIOBuffer stream(bytes.get(), static_cast<unsigned long>(size));
        stream.mOpenForRead();
        tFreeImageLibImage image;
        uint32_t width = 0, height = 0;
        // Decoded at the smallest eighth still as high as the cover.
        if (!image.mLoadScaledImageFromOpenFile(
                &stream, static_cast<uint32_t>(std::max(settings.fHeight, 1)), width, height))
            continue;
        // The first decoded image decides: if its cover cannot be written, no later entry is
        // tried.
        return WriteCover(image, archivePath, settings);
    }
    return false;
}

} // namespace

void* tComicBookLibrary::mGenerateCoverFiles(void* library)
{
    // Copies the shared_ptr first, so tShared stays alive for the thread after this point.
    const std::shared_ptr<tShared> shared = static_cast<tComicBookLibrary*>(library)->fShared;
    tCoverSettings settings;
    {
        tScopedLock lock(shared->fLock);
        settings = {shared->fWidth, shared->fHeight, FromUTF8(shared->fExtension), shared->fFolder};
    }
    // Each round, under fLock, checks fRun and pops one path. With nothing queued it sleeps up to
    // 100 ms. Covers are made outside the lock, and a failed cover is dropped, not queued again.
    for (;;)
    {
        tString path;
        bool found = false;
        {
            tScopedLock lock(shared->fLock);
            if (!shared->fRun)
                break;
            if (!shared->fQueue.empty())
            {
                path = shared->fQueue.front();
                shared->fQueue.pop_front();
                found = true;
            }
        }
        if (!found)
        {
            shared->mWaitForWork(std::chrono::milliseconds(100));
            continue;
        }
        // With an empty folder the path is popped and no cover is made.
        if (!settings.fFolder.empty() && MakeCover(path, settings))
        {
            tScopedLock lock(shared->fLock);
            shared->fFinishedCovers.push_back(path);
        }
    }
    // Signals the end so the destructor's mWaitForThread can return.
    shared->mThreadEnded();
    return nullptr;
}
