/*
 * Tracks book downloads and runs each one on its own worker thread. A tDownloadItem keeps one
 * download's state behind its lock, so the main thread can read it while the worker writes it, and
 * it lets the main thread stop a worker by cancelling the worker's open request and waking its
 * retry wait. mUpdate, called every frame, moves one queued item from fPending to fConcurrent and
 * starts a worker with a tDownloadJob gathered on the main thread. The worker buys a token,
 * fetches the archive with retries, unpacks it into the library folder and sets the final state.
 * Items whose worker is still alive are parked in fRetired and deleted once it ends, and the
 * download-history table follows each item's state.
 */
#include "Source/Store/tDownloadManager.h"

#include "Database/tDBDataset.h"
#include "Files/Archives/tIOUnzip.h"
#include "Source/Database/tDownloadHistoryDatabaseTable.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tBusyModal.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Modals/tModalManager.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

// Set by the constructor and cleared by the destructor of the same manager.
tDownloadManager* tDownloadManager::fInstance = nullptr;
int tDownloadManager::fLastConcurrentDownloadCount = 0;
const char* const tDownloadManager::kBusyModaXMLFile = "res://UIXML/BusyModal.xml";

// ---------------------------------------------------------------------------
// The item

tDownloadItem::tDownloadItem() = default;

tDownloadItem::~tDownloadItem()
{
    tScopedLock lock(fLock);
    // Only the pointer is cleared, under the lock; the title data is not deleted here.
    fData = nullptr;
}

// Each generated getter and setter takes fLock, so a worker and the main thread can use a field at
// the same time.
#define LOCKED_FIELD(Type, Get, Set, field)                                                        \
    Type tDownloadItem::Get() const                                                                \
    {                                                                                              \
        tScopedLock lock(fLock);                                                                   \
        return field;                                                                              \
    }                                                                                              \
    void tDownloadItem::Set(Type value)                                                            \
    {                                                                                              \
        tScopedLock lock(fLock);                                                                   \
        field = value;                                                                             \
    }
#define LOCKED_TEXT(Get, Set, field)                                                               \
    tString tDownloadItem::Get() const                                                             \
    {                                                                                              \
        tScopedLock lock(fLock);                                                                   \
        return field;                                                                              \
    }                                                                                              \
    void tDownloadItem::Set(const tString& value)                                                  \
    {                                                                                              \
        tScopedLock lock(fLock);                                                                   \
        field = value;                                                                             \
    }

LOCKED_FIELD(eDownloadState, mGetDownloadState, mSetDownloadState, fState)
LOCKED_FIELD(long, mGetProgress, mSetProgress, fProgress)
LOCKED_FIELD(float, mGetSpeed, mSetDownloadSpeed, fSpeed)
LOCKED_FIELD(unsigned long long, mGetTotalSizeInBytes, mSetTotalSizeInBytes, fTotalSize)
LOCKED_FIELD(unsigned long long, mGetBytesDownloaded, mSetBytesDownloaded, fBytesDownloaded)
LOCKED_FIELD(long long, mGetDatabaseID, mSetDatabaseID, fDatabaseID)
LOCKED_FIELD(tTitleData*, mGetData, mSetData, fData)
LOCKED_TEXT(mGetDownloadID, mSetDownloadID, fDownloadID)
LOCKED_TEXT(mGetDownloadURL, mSetDownloadURL, fDownloadURL)
LOCKED_TEXT(mGetTempDownloadPath, mSetTempDownloadPath, fTempPath)
LOCKED_TEXT(mGetFinalDownloadPath, mSetFinalDownloadPath, fFinalPath)
LOCKED_TEXT(mGetDownloadStartDate, mSetDownloadStartDate, fStartDate)
LOCKED_TEXT(mGetDisplayData, mSetDisplayData, fDisplayData)

#undef LOCKED_FIELD
#undef LOCKED_TEXT

void tDownloadItem::mRequestStop()
{
    {
        tScopedLock lock(fLock);
        fStopRequested = true;
        // The state turns to canceled at once, so mGetNumOfConcurrentDownloads stops counting the
        // item before its worker has ended.
        fState = kDownloadCanceled;
        // The request is cancelled under fLock, the same lock mHoldRequest and mReleaseRequest
        // take, so it is never cancelled after its holder has released it.
        if (fHeldRequest != nullptr)
            fHeldRequest->mCancel();
    }
    // Taken once, so that a worker about to wait sees the request or is woken.
    {
        std::lock_guard<std::mutex> wait(fWaitLock);
    }
    fWake.notify_all();
}

bool tDownloadItem::mIsStopRequested() const
{
    tScopedLock lock(fLock);
    return fStopRequested;
}

void tDownloadItem::mClearStopRequest()
{
    tScopedLock lock(fLock);
    fStopRequested = false;
}

bool tDownloadItem::mHoldRequest(tStoreRequest* request)
{
    tScopedLock lock(fLock);
    // If a stop came first, the new request is cancelled instead of held, and tHeldRequest::mOpen
    // then refuses to open it.
    if (fStopRequested)
    {
        request->mCancel();
        return false;
    }
    fHeldRequest = request;
    return true;
}

void tDownloadItem::mReleaseRequest()
{
    tScopedLock lock(fLock);
    fHeldRequest = nullptr;
}

bool tDownloadItem::mWaitUnlessStopped(double seconds)
{
    std::unique_lock<std::mutex> wait(fWaitLock);
    // A negative wait counts as zero. The seconds become one steady_clock deadline, so spurious
    // wakeups do not stretch the total wait.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, seconds)));
    // The predicate takes fLock while fWaitLock is held. mRequestStop releases fLock before it
    // takes fWaitLock, so the two locks are never taken in opposite order.
    fWake.wait_until(wait, until, [this] { return mIsStopRequested(); });
    // The result is true when the time ran out with no stop requested, which means the caller may
    // retry.
    return !mIsStopRequested();
}

bool tDownloadItem::mSetStateUnlessStopped(eDownloadState state)
{
    tScopedLock lock(fLock);
    // Once a stop is requested, the worker's state changes are ignored, so the kDownloadCanceled
    // set by mRequestStop stays in place.
    if (fStopRequested)
        return false;
    fState = state;
    return true;
}

// ---------------------------------------------------------------------------
// The book download on its worker

namespace
{

std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    // A null UTF-8 pointer gives an empty string.
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

tString FromUTF8(const std::string& text)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<long>(text.size()), kStringEncodingUTF8);
    return out;
}

// Bytes asked of a delivery per read and written per write.
constexpr size_t kDeliveryBlock = 64 * 1024;
// The length field before the archive, and what a text reply is judged by.
constexpr size_t kLengthBytes = 12;
constexpr size_t kErrorPageBytes = 2000;
// The purchase token must fit in this.
constexpr unsigned long long kPurchaseReplyCap = 1999;

double Setting(const char* key, double defaultValue)
{
    // Without settings, or when the stored value is negative, the default is used.
    if (gSettings == nullptr)
        return defaultValue;
    const double value = gSettings->mGetPrefsDouble(tString(key), defaultValue);
    return value >= 0 ? value : defaultValue;
}

} // namespace

// What the starter gathers for the worker on the main thread.
struct tDownloadJob
{
    // The job does not own the item. The item lives until the worker clears its alive flag in
    // BeginDownloadThread.
    tDownloadItem* fItem = nullptr;
    // Both folders are read as UTF-8 on the main thread by mStartDownload.
    std::string fLibraryFolder;
    std::string fApplicationFolder;
    tString fConnectionFailText;
    double fRetryWait = 6.0;
    // mStartDownload copies this from the manager, raising 0 to 1.
    unsigned fAttempts = 5;
};

namespace
{

// One request held by the item while it is open, so that a stop cancels it.
class tHeldRequest
{
public:
    tHeldRequest(tDownloadItem& item, tKvdGlobals::eKVDServers server, const char* path,
                 const tStoreRequest::tFields& fields)
        : fItem(item), fRequest(server, tString(path), fields)
    {
        // fHeld is false when a stop came first. The request has then already been cancelled, and
        // mOpen refuses.
        fHeld = fItem.mHoldRequest(&fRequest);
    }
    // The destructor body runs before fRequest is destroyed, so mRequestStop can never cancel a
    // request that no longer exists.
    ~tHeldRequest() { fItem.mReleaseRequest(); }
    tHeldRequest(const tHeldRequest&) = delete;
    tHeldRequest& operator=(const tHeldRequest&) = delete;

    // Opens unless the item is stopping.
    bool mOpen() { return fHeld && fRequest.mOpen(); }
    tStoreRequest* operator->() { return &fRequest; }

private:
    tDownloadItem& fItem;
    tStoreRequest fRequest;
    bool fHeld = false;
};

void ReportConnectionFailure(const tDownloadJob& job)
{
    // A failure that was caused by a stop is not shown as a connection error.
    if (!job.fItem->mIsStopRequested())
        gSetErrorConnectionMsg(0, tString(), job.fConnectionFailText);
}

// The purchase: the token, or empty after a failure (reported to the slot).
tString Purchase(const tDownloadJob& job, const tStoreRequest::tFields& account,
                 const tString& bookID)
{
    tStoreRequest::tFields fields = account;
    fields.push_back({tString("version"), tString("2")});
    fields.push_back({tString("ecommerceID"), tString("1")});
    fields.push_back({tString("kvdID"), bookID});
    tHeldRequest purchase(*job.fItem, tKvdGlobals::kUserWebServer, "/kvd/Purchase.cgi", fields);
    if (!purchase.mOpen())
    {
        ReportConnectionFailure(job);
        return tString();
    }
    if (purchase->mHeaderError())
    {
        if (!job.fItem->mIsStopRequested())
            gSetErrorConnectionMsg(purchase->mGetCode(), purchase->mGetReason(), tString());
        return tString();
    }
    // The body is read up to kPurchaseReplyCap bytes. When whole is false, the token comes back
    // empty and nothing is reported.
    const bool whole = purchase->mReadBody(kPurchaseReplyCap);
    if (purchase->mContentError())
    {
        gSetErrorConnectionMsg(purchase->mGetCode(), purchase->mGetReason(),
                               purchase->mGetMessage());
        return tString();
    }
    if (!whole)
        return tString();
    const std::vector<unsigned char>& body = purchase->mGetBody();
    // The reply's bytes are taken as UTF-8 text.
    return FromUTF8(std::string(body.begin(), body.end()));
}

// kAttemptRetry lets RunDownload try again, kAttemptFinal ends the retries after a reported server
// error, and kAttemptDelivered means the archive is in place.
enum eAttempt
{
    kAttemptRetry,
    kAttemptFinal,
    kAttemptDelivered,
};

// One delivery attempt: the archive written to part and renamed to archive once
// its size is the stated length.
eAttempt Deliver(const tDownloadJob& job, const tStoreRequest::tFields& fields,
                 const std::string& part, const std::string& archive,
                 std::vector<unsigned char>& buffer)
{
    tDownloadItem& item = *job.fItem;
    tHeldRequest delivery(item, tKvdGlobals::kAssetDeliveryServer, "/kvd/DownloadBook.cgi",
                          fields);
    if (!delivery.mOpen())
    {
        ReportConnectionFailure(job);
        return kAttemptRetry;
    }
    // Header errors are retried without a report.
    if (delivery->mHeaderError())
        return kAttemptRetry;
    size_t held = 0;
    // readInto fills buffer from its start until held reaches upTo or a read gives 0 bytes. held
    // carries over between calls, so bytes already read are reused.
    const auto readInto = [&](size_t upTo)
    {
        while (held < upTo)
        {
            const unsigned long long got = delivery->mReadBlock(buffer.data() + held, upTo - held);
            if (got == 0)
                return;
            held += static_cast<size_t>(got);
        }
    };
    if (delivery->mIsText())
    {
        // Up to kErrorPageBytes are read so that mContentError can judge the reply. When the reply
        // is not an error page, those bytes stay in buffer as the length field and the start of
        // the archive.
        readInto(kErrorPageBytes);
        if (delivery->mContentError(buffer.data(), held))
        {
            gSetErrorConnectionMsg(delivery->mGetCode(), delivery->mGetReason(),
                                   delivery->mGetMessage());
            return kAttemptFinal;
        }
    }
    readInto(kLengthBytes);
    // A reply shorter than the length field is retried.
    if (held < kLengthBytes)
        return kAttemptRetry;
    // Only the first kLengthBytes are parsed as the length; any bytes after them in held are
    // already archive data.
    const unsigned long long length = tDownloadManager::mReadDeliveryLength(buffer.data(), held);
    item.mSetTotalSizeInBytes(length);
    if (length == 0)
        return kAttemptRetry;

    std::error_code error;
    // The error is not checked here; a folder that cannot be made shows up when fopen fails.
    fs::create_directories(fs::path(part).parent_path(), error);
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr)
        return kAttemptRetry;
    unsigned long long written = 0;
    bool ok = true;
    // After a short write, ok stays false but written still grows, so the loop and the final size
    // check both end the attempt.
    const auto write = [&](const unsigned char* bytes, size_t count)
    {
        if (count == 0)
            return;
        ok = ok && std::fwrite(bytes, 1, count, out) == count;
        written += count;
    };
    // Archive bytes that arrived with the length field are written first; there may be none.
    write(buffer.data() + kLengthBytes, held - kLengthBytes);
    // More than the stated length can never make the archive whole.
    while (ok && written <= length)
    {
        const unsigned long long got = delivery->mReadBlock(buffer.data(), buffer.size());
        // A stop is checked after every read. The partial file is then left for RunDownload to
        // remove.
        if (item.mIsStopRequested())
        {
            delivery->mCancel();
            item.mSetDownloadSpeed(0);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        write(buffer.data(), static_cast<size_t>(got));
        item.mSetBytesDownloaded(written);
        tDownloadManager::UpdateProgress(&item, written, length);
        // The request's average speed is divided by 1000; for example, 250000 is stored as 250.
        item.mSetDownloadSpeed(static_cast<float>(delivery->mGetAverageSpeed() / 1000.0));
    }
    // fclose runs on every path after fopen, and a failed close also fails the attempt.
    ok = std::fclose(out) == 0 && ok;
    // Only exactly the stated length counts. For example, 1000 bytes of a stated 1024 end here as
    // kAttemptRetry, and so does 1025.
    if (!ok || written != length)
        return kAttemptRetry;
    fs::rename(part, archive, error);
    // The archive gets its final name only once it is whole. A failed rename is retried like any
    // other failure.
    return error ? kAttemptRetry : kAttemptDelivered;
}

// The archive expanded beside the book folder, then put in its place; false
// leaves the old folder as it was.
bool Unpack(const std::string& archive, const std::string& bookFolder)
{
    // The archive is expanded into a sibling folder, so the old book folder stays untouched while
    // the expansion runs.
    const std::string staging = bookFolder + ".part";
    std::error_code error;
    // A staging folder left by an earlier run is cleared first.
    fs::remove_all(staging, error);
    // create_directories also returns false when the folder already exists, so is_directory has
    // the last word.
    if (!fs::create_directories(staging, error) && !fs::is_directory(staging))
        return false;
    const tString staged = FromUTF8(staging);
    bool ok = tIOUnzip::mExpandZipFile(FromUTF8(archive), &staged, nullptr);
    if (ok)
    {
        // The old folder is removed only after the archive has expanded fully; the staging folder
        // then takes its name.
        fs::remove_all(bookFolder, error);
        ok = !error;
        if (ok)
        {
            fs::rename(staging, bookFolder, error);
            ok = !error;
        }
    }
    if (!ok)
        fs::remove_all(staging, error);
    return ok;
}

void RunDownload(const tDownloadJob& job)
{
    tDownloadItem& item = *job.fItem;
    // The account is read on the worker. Without an account the user name is empty and the
    // download fails.
    tKVDAccount* account = gKvdGlobals.mGetAccount();
    const tString user = account != nullptr ? account->mGetUserName() : tString();
    const tString password = account != nullptr ? account->mGetPassword() : tString();
    const tString bookID = item.mGetDownloadID();
    if (user.mIsEmpty())
    {
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }
    // A stop that arrived before the worker began ends the worker here, with the item left
    // canceled.
    if (!item.mSetStateUnlessStopped(kDownloadDownloading))
        return;
    // The book id names the book folder: a bad one never reaches the disk.
    if (!tDownloadManager::mIsPlainName(bookID, tDownloadManager::kMaxBookIDLength))
    {
        std::fprintf(stderr, "ComicReader: a download's book id is not a plain name\n");
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }
    const tStoreRequest::tFields credentials{{tString("username"), user},
                                             {tString("password"), password}};
    const tString token = Purchase(job, credentials, bookID);
    if (token.mIsEmpty())
    {
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }
    if (!tDownloadManager::mIsPlainName(token, tDownloadManager::kMaxTokenLength))
    {
        std::fprintf(stderr, "ComicReader: the purchase of %s gave a token that is not a plain "
                             "name\n",
                     UTF8(bookID).c_str());
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }

    tStoreRequest::tFields fields = credentials;
    fields.push_back({tString("version"), tString("2")});
    fields.push_back({tString("token"), token});
    fields.push_back({tString("startByte"), tString("0")});
    fields.push_back({tString("kvdID"), bookID});
    // The token, checked as a plain name above, is appended directly to fApplicationFolder, and
    // part is the same path with .part added.
    const std::string archive = job.fApplicationFolder + UTF8(token) + ".zip";
    const std::string part = archive + ".part";
    const std::string bookFolder = (fs::path(job.fLibraryFolder) / UTF8(bookID)).string();
    // The buffer is large enough for one delivery block and for a whole error page check.
    std::vector<unsigned char> buffer(std::max(kDeliveryBlock, kErrorPageBytes));
    eAttempt outcome = kAttemptRetry;
    // Any outcome other than kAttemptRetry ends the loop. With fAttempts 5 and fRetryWait 6, the
    // waits before attempts 2 to 5 are 6, 12, 18 and 24 seconds.
    for (unsigned attempt = 1; attempt <= job.fAttempts && outcome == kAttemptRetry; ++attempt)
    {
        if (item.mIsStopRequested())
            break;
        if (attempt > 1 && !item.mWaitUnlessStopped((attempt - 1) * job.fRetryWait))
            break;
        outcome = Deliver(job, fields, part, archive, buffer);
    }
    if (outcome != kAttemptDelivered || item.mIsStopRequested())
    {
        // Nothing resumes a transfer: a failed or stopped one leaves no pieces.
        std::error_code error;
        fs::remove(part, error);
        fs::remove(archive, error);
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }
    // An empty library folder fails without unpacking. The archive is removed whether or not it
    // unpacked.
    const bool unpacked = !job.fLibraryFolder.empty() && Unpack(archive, bookFolder);
    std::error_code error;
    fs::remove(archive, error);
    if (!unpacked)
    {
        std::fprintf(stderr, "ComicReader: the delivery of %s did not unpack\n",
                     UTF8(bookID).c_str());
        item.mSetStateUnlessStopped(kDownloadFailed);
        return;
    }
    tStoreRequest::tFields complete = credentials;
    complete.push_back({tString("version"), tString("2")});
    complete.push_back({tString("token"), token});
    complete.push_back({tString("kvdID"), bookID});
    {
        // Its reply is not looked at: the book is here whatever it says.
        tHeldRequest acknowledge(item, tKvdGlobals::kAssetDeliveryServer, "/kvd/Complete.cgi",
                                 complete);
        // The request is held like the others, so a stop cancels it as well.
        acknowledge.mOpen();
    }
    item.mSetDownloadSpeed(0);
    item.mSetStateUnlessStopped(kDownloadCompleted);
}

} // namespace

void* tDownloadManager::BeginDownloadThread(void* argument)
{
    auto* job = static_cast<tDownloadJob*>(argument);
    if (job == nullptr)
        return nullptr;
    tDownloadItem* item = job->fItem;
    RunDownload(*job);
    // The worker deletes the job that mStartDownload allocated for it.
    delete job;
    // The last act on the item: from here the main thread may delete it.
    if (item != nullptr)
        item->mSetWorkerAlive(false);
    return nullptr;
}

void tDownloadManager::UpdateProgress(tDownloadItem* item, unsigned long long done,
                                      unsigned long long total)
{
    if (item == nullptr || total == 0)
        return;
    // The percentage is truncated; for example, 512 of 2048 bytes gives 25.
    item->mSetProgress(static_cast<long>(static_cast<double>(done) * 100.0 /
                                         static_cast<double>(total)));
}

bool tDownloadManager::mIsPlainName(const tString& name, long maxLength)
{
    const long length = name.mStrLen();
    // Empty names and names longer than maxLength are refused.
    if (length <= 0 || length > maxLength)
        return false;
    for (long i = 0; i < length; ++i)
    {
        // Only ASCII letters, digits, '.', '_' and '-' pass, so a name can hold no path separator.
        const unsigned short c = name.mGetCharAt(static_cast<unsigned long>(i));
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    const std::string text = UTF8(name);
    // "." and ".." pass the character test but would name the folder itself or its parent.
    return text != "." && text != "..";
}

unsigned long long tDownloadManager::mReadDeliveryLength(const unsigned char* bytes, size_t count)
{
    const size_t end = std::min(count, kLengthBytes);
    size_t at = 0;
    // Leading spaces and tabs are skipped. Reading stops at the first character that is not hex,
    // or after kLengthBytes bytes; for example, six spaces followed by 1a2b3c gives 0x1a2b3c,
    // which is 1715004.
    while (at < end && (bytes[at] == ' ' || bytes[at] == '\t'))
        ++at;
    unsigned long long length = 0;
    for (; at < end; ++at)
    {
        const unsigned char c = bytes[at];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        // At most 12 hex digits are read, so the value stays below 2^48 and cannot overflow.
        length = length * 16 + static_cast<unsigned long long>(digit);
    }
    return length;
}

// ---------------------------------------------------------------------------
// The manager

tDownloadManager::tDownloadManager(tCompletedCallback completed) : fCompleted(completed)
{
    fRetryWait = Setting("DownloadRetryWait", 6.0);
    // The attempt count is truncated and is at least 1; for example, 2.7 gives 2 and 0 gives 1.
    fAttempts = static_cast<unsigned>(std::max(1.0, Setting("DownloadAttempts", 5.0)));
    fInstance = this;
}

tDownloadManager::~tDownloadManager()
{
    // History is written first, while every item's state can still be read.
    mUpdateDownloadsListInDatabase();
    mDeleteAllPendingDownloads();
    // Running items are asked to stop before disposal, so their workers end soon.
    mDeleteAllConcurrentDownloads();
    // Every worker has been asked to stop; none may outlive its item.
    while (!fRetired.empty())
    {
        mDeleteEndedRetired();
        if (!fRetired.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fInstance == this)
        fInstance = nullptr;
}

bool tDownloadManager::Remove(std::vector<tDownloadItem*>& list, tDownloadItem* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

bool tDownloadManager::Contains(const std::vector<tDownloadItem*>& list,
                                const tDownloadItem* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void tDownloadManager::mDispose(tDownloadItem* item)
{
    if (item == nullptr)
        return;
    Remove(fPending, item);
    Remove(fConcurrent, item);
    // An item whose worker is alive is stopped and parked in fRetired instead of being deleted;
    // mDeleteEndedRetired deletes it later.
    if (item->mIsWorkerAlive())
    {
        item->mRequestStop();
        if (!Contains(fRetired, item))
            fRetired.push_back(item);
        return;
    }
    delete item;
}

void tDownloadManager::mDeleteEndedRetired()
{
    // The walk goes backwards, so an erase does not skip the entry after it.
    for (size_t i = fRetired.size(); i-- > 0;)
        if (!fRetired[i]->mIsWorkerAlive())
        {
            delete fRetired[i];
            fRetired.erase(fRetired.begin() + static_cast<long>(i));
        }
}

bool tDownloadManager::mStartDownload(tDownloadItem* item)
{
    auto* job = new tDownloadJob;
    job->fItem = item;
    job->fLibraryFolder = UTF8(gKvdGlobals.mGetPathToLibraryContents());
    job->fApplicationFolder = UTF8(gKvdGlobals.mGetUserDataFolder());
    job->fConnectionFailText = tMainGameLoop::mGetText(tString("Error_ConnFail"));
    job->fRetryWait = fRetryWait;
    job->fAttempts = std::max(1u, fAttempts);
    // A stop left from an earlier run is cleared before the new worker starts.
    item->mClearStopRequest();
    item->mSetProgress(0);
    item->mSetBytesDownloaded(0);
    item->mSetDownloadSpeed(0);
    // The flag is set before the thread exists, so the item cannot be deleted while the worker may
    // still touch it.
    item->mSetWorkerAlive(true);
    if (qCreateThread(&tDownloadManager::BeginDownloadThread, job, nullptr))
        return true;
    item->mSetWorkerAlive(false);
    delete job;
    item->mSetDownloadState(kDownloadFailed);
    return false;
}

void tDownloadManager::mUpdate(double)
{
    mDeleteEndedRetired();
    // Retired items are cleaned up even when logged out; starting downloads and reporting on them
    // need a login.
    if (tMainGameLoop::fMainGameLoop == nullptr || !tMainGameLoop::fMainGameLoop->mIsLoggedIn())
        return;
    tDownloadItem* started = nullptr;
    // At most one download starts per frame.
    if (mGetNumOfConcurrentDownloads() < fLimit)
        if (tDownloadItem* next = mGetNextItemReadyForDownload())
        {
            mMoveItemFromPendingToConcurrent(next);
            mStartDownload(next);
            started = next;
        }
    int count = static_cast<int>(mGetNumOfConcurrentDownloads());
    // A worker that ended before this count still counts for this frame, so
    // that the next frame sees the change and moves or reports its item.
    if (started != nullptr && started->mGetDownloadState() != kDownloadQueued &&
        started->mGetDownloadState() != kDownloadDownloading)
        ++count;
    if (count == 0)
        mCloseBusyModal();
    mUpdateDownloadsListInDatabase();
    // Failures and cancels are acted on only when the running count has changed since the last
    // frame. fLastConcurrentDownloadCount is static, so every manager shares it.
    if (count != fLastConcurrentDownloadCount)
    {
        if (mAnyDownloadsWithState(kDownloadFailed))
        {
            // Failed items go back to fPending, where mResumeDownload can queue them again.
            mMoveStoppedDownloadsToPending(kDownloadFailed);
            if (gModalManager == nullptr || !gModalManager->mHasActiveModal())
                gKvdGlobals.mShowInformationalDialogBox(
                    tMainGameLoop::mGetText(tString("Download_Failed")));
        }
        else if (mAnyDownloadsWithState(kDownloadCanceled))
        {
            mMoveStoppedDownloadsToPending(kDownloadCanceled);
        }
        if (fCompleted != nullptr)
        {
            std::vector<tDownloadItem*> completed;
            mGetCompletedDownloadsList(completed);
            if (!completed.empty())
                fCompleted(&completed);
        }
    }
    fLastConcurrentDownloadCount = count;
}

bool tDownloadManager::mAddDownloadItem(tDownloadItem* item)
{
    if (item == nullptr || Contains(fPending, item))
        return false;
    if (!mIsPlainName(item->mGetDownloadID(), kMaxBookIDLength))
    {
        std::fprintf(stderr, "ComicReader: a download was refused: its book id is not a plain "
                             "name\n");
        return false;
    }
    // An item is in one list only.
    Remove(fConcurrent, item);
    fPending.push_back(item);
    // mAddEntryInDatabase skips an item that already has a history row, meaning its database id is
    // not -1.
    mAddEntryInDatabase(item);
    return true;
}

void tDownloadManager::mResumeDownload(tDownloadItem* item)
{
    if (item == nullptr)
        return;
    if (!Contains(fPending, item))
    {
        Remove(fConcurrent, item);
        fPending.push_back(item);
    }
    // A queued item is picked up by mUpdate once no earlier worker of that item is still alive.
    item->mSetDownloadState(kDownloadQueued);
}

bool tDownloadManager::mStopDownloadItem(tDownloadItem* item)
{
    if (item == nullptr)
        return false;
    const eDownloadState state = item->mGetDownloadState();
    // A started item still queued has a worker that has not yet begun.
    if (state == kDownloadDownloading || (state == kDownloadQueued && item->mIsWorkerAlive()))
    {
        item->mRequestStop();
        return true;
    }
    return false;
}

bool tDownloadManager::mDeleteDownloadItem(tDownloadItem* item, bool deleteHistory)
{
    if (item == nullptr || (!Contains(fPending, item) && !Contains(fConcurrent, item)))
        return false;
    // The item is stopped first, so a running worker sees the request before mDispose parks the
    // item.
    mStopDownloadItem(item);
    if (deleteHistory)
        mDeleteEntryFromDatabase(item);
    mDispose(item);
    return true;
}

void tDownloadManager::mDeleteDownloadsGivenState(eDownloadState state, bool deleteHistory)
{
    // The loop works on a copy, because mDispose removes items from fConcurrent.
    const std::vector<tDownloadItem*> running = fConcurrent;
    for (tDownloadItem* item : running)
        if (item->mGetDownloadState() == state)
        {
            if (deleteHistory)
                mDeleteEntryFromDatabase(item);
            mDispose(item);
        }
}

void tDownloadManager::mClearCompletedDownloadsList()
{
    mDeleteDownloadsGivenState(kDownloadCompleted, true);
}

void tDownloadManager::mDeleteAllPendingDownloads()
{
    // mDispose removes the back item from fPending, so every pass shortens the list.
    while (!fPending.empty())
        mDispose(fPending.back());
}

void tDownloadManager::mDeleteAllConcurrentDownloads()
{
    // All items are asked to stop before any is disposed; the items of live workers end up in
    // fRetired.
    for (tDownloadItem* item : fConcurrent)
        mStopDownloadItem(item);
    while (!fConcurrent.empty())
        mDispose(fConcurrent.back());
}

unsigned tDownloadManager::mGetNumOfConcurrentDownloads() const
{
    unsigned count = 0;
    for (const tDownloadItem* item : fConcurrent)
    {
        const eDownloadState state = item->mGetDownloadState();
        // Completed, failed and canceled items still sit in fConcurrent, but they take no slot.
        if (state == kDownloadQueued || state == kDownloadDownloading)
            ++count;
    }
    return count;
}

bool tDownloadManager::mAnyDownloadsWithState(eDownloadState state) const
{
    return std::any_of(fConcurrent.begin(), fConcurrent.end(),
                       [state](const tDownloadItem* item)
                       { return item->mGetDownloadState() == state; });
}

tDownloadItem* tDownloadManager::mGetNextItemReadyForDownload() const
{
    // An item whose earlier worker still runs waits for it to end.
    for (tDownloadItem* item : fPending)
        if (item->mGetDownloadState() == kDownloadQueued && !item->mIsWorkerAlive())
            return item;
    return nullptr;
}

void tDownloadManager::mMoveItemFromPendingToConcurrent(tDownloadItem* item)
{
    if (Remove(fPending, item))
        fConcurrent.push_back(item);
}

void tDownloadManager::mMoveItemFromConcurrentToPending(tDownloadItem* item)
{
    if (Remove(fConcurrent, item))
        fPending.push_back(item);
}

void tDownloadManager::mMoveStoppedDownloadsToPending(eDownloadState state)
{
    if (state != kDownloadCanceled && state != kDownloadFailed)
        return;
    const std::vector<tDownloadItem*> running = fConcurrent;
    for (tDownloadItem* item : running)
        if (item->mGetDownloadState() == state)
            mMoveItemFromConcurrentToPending(item);
}

void tDownloadManager::mGetCompletedDownloadsList(std::vector<tDownloadItem*>& out) const
{
    out.clear();
    for (tDownloadItem* item : fConcurrent)
        if (item->mGetDownloadState() == kDownloadCompleted)
            out.push_back(item);
}

void tDownloadManager::mGetCompletedDownloadsPathList(std::vector<tString>& out) const
{
    out.clear();
    const std::string library = UTF8(gKvdGlobals.mGetPathToLibraryContents());
    for (const tDownloadItem* item : fConcurrent)
        if (item->mGetDownloadState() == kDownloadCompleted)
            out.push_back(FromUTF8((fs::path(library) / UTF8(item->mGetDownloadID())).string()));
}

bool tDownloadManager::mDoesDownloadItemExist(const tString& id) const
{
    return mGetDownloadItemGivenDownloadID(id) != nullptr;
}

tDownloadItem* tDownloadManager::mGetDownloadItemGivenDownloadID(const tString& id) const
{
    // fConcurrent is searched before fPending, and the first matching id wins.
    for (const std::vector<tDownloadItem*>* list : {&fConcurrent, &fPending})
        for (tDownloadItem* item : *list)
            if (tString::mStrCmp(item->mGetDownloadID(), id) == 0)
                return item;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Items from titles and history rows

tDownloadItem* tDownloadManager::mCreateDownloadItemFromLibraryTitleData(tTitleData* title)
{
    if (title == nullptr)
        return nullptr;
    const tString id = title->mGetData(tTitleData::BOOK_PAGEVALE_ID);
    // A book that is already tracked returns its existing item rather than a new one.
    if (tDownloadItem* existing = mGetDownloadItemGivenDownloadID(id))
        return existing;
    auto* item = new tDownloadItem;
    item->mSetDownloadID(id);
    item->mSetDownloadState(kDownloadPending);
    if (!id.mIsEmpty())
        if (tKVDDatabaseInterface* history =
                gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseDownloadHistory))
        {
            tDBDataset rows;
            if (history->mSqlQuery(
                    tString("SELECT UNIQUE_ID FROM DownloadHistoryTable WHERE BOOK_PAGEVALE_ID = ?"),
                    {tDBValue(id)}, &rows) &&
                rows.mGetNumRows() > 0)
            {
                // The first matching row's UNIQUE_ID links the item to its history row.
                const long long row = rows.mGetInt(0, 0);
                item->mSetDatabaseID(row);
                item->mSetDownloadStartDate(tDownloadHistoryDatabaseTable::mGetCreatedDateTime(row));
            }
        }
    std::vector<tTitleData*> found;
    tStoreScreen::GetTitleDataGivenName(found, tString(), id);
    // The first title found for the id, or null when none is found.
    item->mSetData(found.empty() ? nullptr : found.front());
    return item;
}

tDownloadItem* tDownloadManager::mCreateDownloadItemFromDatabaseEntry(
    const tDownloadHistoryEntry& entry)
{
    // An id of -1 marks an entry with no row, and a book that is already tracked gets no second
    // item.
    if (entry.fBookID.mIsEmpty() || entry.fUniqueID == -1 || mDoesDownloadItemExist(entry.fBookID))
        return nullptr;
    auto* item = new tDownloadItem;
    item->mSetDownloadID(entry.fBookID);
    item->mSetDatabaseID(entry.fUniqueID);
    item->mSetDownloadState(kDownloadPending);
    item->mSetDownloadStartDate(entry.fLastUpdate);
    item->mSetDisplayData(entry.fExtraInfo);
    return item;
}

void tDownloadManager::mLoadDownloadsListFromDatabase()
{
    std::vector<tDownloadHistoryEntry> entries;
    tDownloadHistoryDatabaseTable::mGetCurrentDownloadHistory(entries);
    for (const tDownloadHistoryEntry& entry : entries)
    {
        if (entry.fStatus == tDownloadHistoryEntry::kDownloadHistoryCompleted)
            continue;
        if (tDownloadItem* item = mCreateDownloadItemFromDatabaseEntry(entry))
            if (!mAddDownloadItem(item))
                delete item;
    }
}

long tDownloadManager::mDownloadsToBeLoadedFromDatabase()
{
    std::vector<tDownloadHistoryEntry> entries;
    tDownloadHistoryDatabaseTable::mGetCurrentDownloadHistory(entries);
    return static_cast<long>(std::count_if(
        entries.begin(), entries.end(), [](const tDownloadHistoryEntry& entry)
        { return entry.fStatus != tDownloadHistoryEntry::kDownloadHistoryCompleted; }));
}

// ---------------------------------------------------------------------------
// History rows

namespace
{

tDownloadHistoryEntry::eDownloadHistoryStatus StatusOf(eDownloadState state)
{
    // The six download states collapse into three history statuses; any other value gives
    // kDownloadHistoryNone.
    switch (state)
    {
    case kDownloadQueued:
    case kDownloadPending:
        return tDownloadHistoryEntry::kDownloadHistoryWaiting;
    case kDownloadDownloading:
    case kDownloadPaused:
    case kDownloadCanceled:
    case kDownloadFailed:
        return tDownloadHistoryEntry::kDownloadHistoryBegun;
    case kDownloadCompleted:
        return tDownloadHistoryEntry::kDownloadHistoryCompleted;
    }
    return tDownloadHistoryEntry::kDownloadHistoryNone;
}

} // namespace

bool tDownloadManager::mAddEntryInDatabase(tDownloadItem* item)
{
    if (gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseDownloadHistory) == nullptr ||
        item == nullptr || item->mGetDownloadID().mIsEmpty() || item->mGetDatabaseID() != -1)
        return false;
    const tString extra = item->mGetDisplayData();
    if (!tDownloadHistoryDatabaseTable::mAddEntry(
            item->mGetDownloadID(), tDownloadHistoryEntry::kDownloadHistoryWaiting, &extra))
        return false;
    // The new row's id and creation time are stored on the item, so later updates and deletes can
    // find the row.
    const long long row = tDownloadHistoryDatabaseTable::mGetLastInsertedUniqueID();
    item->mSetDatabaseID(row);
    item->mSetDownloadStartDate(tDownloadHistoryDatabaseTable::mGetCreatedDateTime(row));
    return true;
}

bool tDownloadManager::mUpdateEntryInDatabase(tDownloadItem* item)
{
    if (item == nullptr)
        return false;
    const long long row = item->mGetDatabaseID();
    if (row == -1)
        return false;
    const auto status = StatusOf(item->mGetDownloadState());
    // The status is written only when it differs from the stored one.
    if (tDownloadHistoryDatabaseTable::mGetStatus(row) == status)
        return true;
    return tDownloadHistoryDatabaseTable::mUpdateStatus(row, status);
}

void tDownloadManager::mUpdateDownloadsListInDatabase()
{
    for (const std::vector<tDownloadItem*>* list : {&fPending, &fConcurrent})
        for (tDownloadItem* item : *list)
            mUpdateEntryInDatabase(item);
}

bool tDownloadManager::mDeleteEntryFromDatabase(tDownloadItem* item)
{
    if (gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseDownloadHistory) == nullptr ||
        item == nullptr || item->mGetDownloadID().mIsEmpty() || item->mGetDatabaseID() == -1)
        return false;
    return tDownloadHistoryDatabaseTable::mDeleteEntry(item->mGetDatabaseID());
}

// ---------------------------------------------------------------------------
// The busy dialog

void tDownloadManager::mDisplayBusyModal()
{
    // The busy dialog is never shown over another modal.
    if (gModalManager == nullptr || gModalManager->mHasActiveModal())
        return;
    tUIScreen* screen = tUIManager::mGetUIManager() != nullptr ? tUIManager::mGetScreen() : nullptr;
    if (screen == nullptr || screen->mGetControlCount() == 0)
        return;
    // The dialog is built on the current screen's first control.
    auto* busy = new tBusyModal(screen->mGetControlAt(0), false, tString(kBusyModaXMLFile),
                                nullptr);
    busy->mClearText();
    // Keys are "Download_Text" with n appended, from 0 until a key is missing; for example, with
    // three strings the loop ends at n = 3.
    for (int32_t n = 0;; ++n)
    {
        tString key("Download_Text");
        key.mAppendInt32s(n);
        tString text;
        if (!gStringManager.mGetString(text, key))
            break;
        busy->mAddText(text);
    }
    fBusyModal = busy;
    gModalManager->mAddToQueue(busy);
}

void tDownloadManager::mCloseBusyModal()
{
    if (fBusyModal == nullptr || gModalManager == nullptr)
        return;
    // The dialog is closed only while it is the active modal. Otherwise fBusyModal is kept, and a
    // later call tries again.
    if (gModalManager->mGetActiveModal() == fBusyModal)
    {
        fBusyModal->mCloseBusyModal();
        fBusyModal = nullptr;
    }
}
