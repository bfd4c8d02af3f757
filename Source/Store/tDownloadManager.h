#pragma once

// The book downloads: a queue of items, at most two running at a time, each on
// a worker of its own, every item with a row in the download history so that
// unfinished downloads come back in the next run.
//
// An item's states and what moves it:
//
//   from     event                                          to
//   (new)    made by the checkout window                     0 queued
//   (new)    made from a library title or a history row      1 pending
//   0        picked by mUpdate (pending → running list)      0, then 2 on its worker
//   1,4,5    resumed or retried                              0
//   0,2      mStopDownloadItem                               4
//   2        delivered and unpacked                          6
//   0,2      no user name, no token, no complete archive,    5
//            an error page, an archive that does not unpack
//   4,5      the running count changes (mUpdate)             same, to the pending list
//
// Threads: the lists, the history and every operation here belong to the main
// thread. A worker touches only its own item (through the locked accessors),
// its requests and files, the account's getters and the connection-error slot.
// Stopping never waits: it raises the item's stop request, which cancels the
// request the worker holds and wakes its retry wait. An item lives until its
// worker has let go of it: deleted while its worker runs, it leaves the lists
// and goes with the first mUpdate after the worker has ended; re-queued, it
// waits in the pending list for its old worker to end.

#include "Source/Library/tSortModes.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class tBusyModal;
class tDownloadHistoryEntry;
class tStoreRequest;
class tTitleData;

enum eDownloadState : int32_t
{
    kDownloadQueued = 0,
    kDownloadPending = 1,
    kDownloadDownloading = 2,
    kDownloadPaused = 3,
    kDownloadCanceled = 4,
    kDownloadFailed = 5,
    kDownloadCompleted = 6,
};

// One book download. Every accessor takes the item's lock for its one field.
class tDownloadItem
{
public:
    tDownloadItem();
    virtual ~tDownloadItem();
    tDownloadItem(const tDownloadItem&) = delete;
    tDownloadItem& operator=(const tDownloadItem&) = delete;

    tString mGetDownloadID() const;
    void mSetDownloadID(const tString& id);
    eDownloadState mGetDownloadState() const;
    void mSetDownloadState(eDownloadState state);
    long mGetProgress() const;
    void mSetProgress(long percent);
    // Kilobytes a second.
    float mGetSpeed() const;
    void mSetDownloadSpeed(float kilobytesPerSecond);
    unsigned long long mGetTotalSizeInBytes() const;
    void mSetTotalSizeInBytes(unsigned long long bytes);
    unsigned long long mGetBytesDownloaded() const;
    void mSetBytesDownloaded(unsigned long long bytes);
    // The history row's UNIQUE_ID; -1 without one.
    long long mGetDatabaseID() const;
    void mSetDatabaseID(long long id);
    tString mGetDownloadURL() const;
    void mSetDownloadURL(const tString& url);
    tString mGetTempDownloadPath() const;
    void mSetTempDownloadPath(const tString& path);
    tString mGetFinalDownloadPath() const;
    void mSetFinalDownloadPath(const tString& path);
    tString mGetDownloadStartDate() const;
    void mSetDownloadStartDate(const tString& date);
    // "title|publisher|issue", the history row's EXTRA_INFO.
    tString mGetDisplayData() const;
    void mSetDisplayData(const tString& data);
    // The store's record of the book; not owned, may be null.
    tTitleData* mGetData() const;
    void mSetData(tTitleData* data);

    // The worker's side, for the manager and the worker only.
    // Raised by the starter before the thread starts, cleared as the worker's
    // last act on the item.
    bool mIsWorkerAlive() const { return fWorkerAlive.load(std::memory_order_acquire); }
    void mSetWorkerAlive(bool alive) { fWorkerAlive.store(alive, std::memory_order_release); }
    // The run's stop request: state 4, the held request cancelled and the
    // retry wait woken. Lowered by the starter of the next run.
    void mRequestStop();
    bool mIsStopRequested() const;
    void mClearStopRequest();
    // The request the worker has open, cancelled by a stop. False, with the
    // request cancelled, when a stop has come already.
    bool mHoldRequest(tStoreRequest* request);
    void mReleaseRequest();
    // Sleeps the seconds unless a stop comes; false when one came.
    bool mWaitUnlessStopped(double seconds);
    // The state, unless a stop has come (whose state stays the stopper's).
    bool mSetStateUnlessStopped(eDownloadState state);

private:
    mutable tMutex fLock;
    eDownloadState fState = kDownloadQueued;
    long fProgress = 0;
    float fSpeed = 0;
    unsigned long long fTotalSize = 0;
    unsigned long long fBytesDownloaded = 0;
    long long fDatabaseID = -1;
    tString fDownloadID;
    tString fDownloadURL;
    tString fTempPath;
    tString fFinalPath;
    tString fStartDate;
    tString fDisplayData;
    tTitleData* fData = nullptr;

    bool fStopRequested = false;
    tStoreRequest* fHeldRequest = nullptr;
    std::atomic<bool> fWorkerAlive{false};
    std::mutex fWaitLock;
    std::condition_variable fWake;
};

class tDownloadManager
{
public:
    using tCompletedCallback = void (*)(void* items);

    // The argument of a catalogue or cover fetch, owned by its worker.
    struct tStoreBlockRequest
    {
        tStoreBlockRequest(const std::vector<unsigned long>& blocks, eSortTitleMode sortMode,
                           const tString& searchTerm, unsigned long serial)
            : fBlocks(blocks), fSortMode(sortMode), fSearchTerm(searchTerm), fSerial(serial)
        {
        }

        std::vector<unsigned long> fBlocks;
        eSortTitleMode fSortMode;
        tString fSearchTerm;
        unsigned long fSerial;
    };
    // Cover fetches belong to no block set.
    static constexpr unsigned long kNoSerial = 4294967295UL;
    static constexpr unsigned long kTitlesPerImageBlock = 10;

    explicit tDownloadManager(tCompletedCallback completed);
    virtual ~tDownloadManager();
    tDownloadManager(const tDownloadManager&) = delete;
    tDownloadManager& operator=(const tDownloadManager&) = delete;

    static tDownloadManager* fInstance;
    static int fLastConcurrentDownloadCount;
    static const char* const kBusyModaXMLFile;

    void mUpdate(double frameTime);

    bool mAddDownloadItem(tDownloadItem* item);
    void mResumeDownload(tDownloadItem* item);
    // Returns at once; true when the item was running and is now asked to stop.
    bool mStopDownloadItem(tDownloadItem* item);
    bool mDeleteDownloadItem(tDownloadItem* item, bool deleteHistory);
    void mDeleteDownloadsGivenState(eDownloadState state, bool deleteHistory);
    void mClearCompletedDownloadsList();
    void mDeleteAllPendingDownloads();
    void mDeleteAllConcurrentDownloads();

    // Running items in state 0 or 2.
    unsigned mGetNumOfConcurrentDownloads() const;
    bool mAnyDownloadsWithState(eDownloadState state) const;
    tDownloadItem* mGetNextItemReadyForDownload() const;
    void mMoveItemFromPendingToConcurrent(tDownloadItem* item);
    void mMoveItemFromConcurrentToPending(tDownloadItem* item);
    void mMoveStoppedDownloadsToPending(eDownloadState state);
    void mGetCompletedDownloadsList(std::vector<tDownloadItem*>& out) const;
    void mGetCompletedDownloadsPathList(std::vector<tString>& out) const;
    bool mDoesDownloadItemExist(const tString& id) const;
    tDownloadItem* mGetDownloadItemGivenDownloadID(const tString& id) const;

    tDownloadItem* mCreateDownloadItemFromLibraryTitleData(tTitleData* title);
    tDownloadItem* mCreateDownloadItemFromDatabaseEntry(const tDownloadHistoryEntry& entry);
    void mLoadDownloadsListFromDatabase();
    static long mDownloadsToBeLoadedFromDatabase();

    bool mAddEntryInDatabase(tDownloadItem* item);
    bool mUpdateEntryInDatabase(tDownloadItem* item);
    void mUpdateDownloadsListInDatabase();
    bool mDeleteEntryFromDatabase(tDownloadItem* item);
    void mClearIncompleteDownloadsListInDatabase() {}

    unsigned long mGetConcurrentDownloadLimit() const { return fLimit; }
    void mSetConcurrentDownloadLimit(unsigned long limit) { fLimit = limit; }

    tCompletedCallback mGetCompletedCallback() const { return fCompleted; }

    void mDisplayBusyModal();
    void mCloseBusyModal();

    // The pause before delivery attempt n (n - 1 times the wait, from the
    // setting "DownloadRetryWait", 6 seconds) and the attempts ("DownloadAttempts",
    // 5), read when the manager is made.
    double mGetRetryWait() const { return fRetryWait; }
    void mSetRetryWait(double seconds) { fRetryWait = seconds; }
    unsigned mGetAttempts() const { return fAttempts; }
    void mSetAttempts(unsigned attempts) { fAttempts = attempts; }

    const std::vector<tDownloadItem*>& mGetPendingList() const { return fPending; }
    const std::vector<tDownloadItem*>& mGetConcurrentList() const { return fConcurrent; }
    // Items deleted while their worker ran, waiting for it to end.
    size_t mGetRetiredCount() const { return fRetired.size(); }

    // The book download on its worker: the argument is what the starter
    // gathered on the main thread (a tDownloadJob, which the worker deletes).
    static void* BeginDownloadThread(void* job);
    static void UpdateProgress(tDownloadItem* item, unsigned long long done,
                               unsigned long long total);

    // Book ids and tokens name files: letters, digits, '.', '_' and '-', not
    // empty, "." or "..", and at most the length given.
    static bool mIsPlainName(const tString& name, long maxLength);
    static constexpr long kMaxBookIDLength = 64;
    static constexpr long kMaxTokenLength = 200;
    // The archive's length as the delivery states it: up to twelve hexadecimal
    // digits after leading blanks; reading stops at the first other character.
    static unsigned long long mReadDeliveryLength(const unsigned char* bytes, size_t count);

    // The store's data, each on a worker of its own that hands the result to
    // the store screen; failures are silent. False when the worker did not
    // start (its argument is then deleted).
    bool mDownloadStoreTitleXMLBlocks(const std::vector<unsigned long>& blocks,
                                      eSortTitleMode sortMode, const tString& searchTerm,
                                      unsigned long serial);
    bool mDownloadStoreCoverImageBlock(const std::vector<unsigned long>& imageBlocks,
                                       eSortTitleMode sortMode, const tString& searchTerm);
    bool mDownloadStoreTitlePreviewImages(const tString& bookID);
    bool mDownloadStoreTitleImages(std::vector<tString*>, bool) { return false; }
    static void* mAsyncDownloadStoreTitleBlocks(void* request);
    static void* mAsyncDownloadStoreCoverImageBlocks(void* request);
    static void* mAsyncDownloadStoreTitlePreviewImages(void* bookID);
    static void* mAsyncDownloadStoreTitleImages(void*) { return nullptr; }

    // The book id an image entry belongs to: "<id3>/<id>/..." with id3 the
    // id's first three characters and an id of 22 letters, digits, '-' or
    // '_'; empty for any other name.
    static tString mBookIDOfImageEntry(const tString& name);

private:
    bool mStartDownload(tDownloadItem* item);
    // Takes an item out of every list and deletes it, or keeps it until its
    // worker has ended.
    void mDispose(tDownloadItem* item);
    void mDeleteEndedRetired();
    static bool Remove(std::vector<tDownloadItem*>& list, tDownloadItem* item);
    static bool Contains(const std::vector<tDownloadItem*>& list, const tDownloadItem* item);

    std::vector<tDownloadItem*> fPending;
    std::vector<tDownloadItem*> fConcurrent;
    std::vector<tDownloadItem*> fRetired;
    unsigned long fLimit = 2;
    tBusyModal* fBusyModal = nullptr;
    tCompletedCallback fCompleted;
    double fRetryWait = 6.0;
    unsigned fAttempts = 5;
};
