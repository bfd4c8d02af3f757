#include "IOInterface/Web/tIOCurlWebFile.h"

#include "BasicEngine/qCheck.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tLateLibrary.h"
#include "SystemInterface/tScopedLock.h"

// Plain functions, not the type-checking macros: they are called through
// pointers.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unistd.h>

tMutex tIOCurlWebFile::fOpenForReadMutex;

namespace
{

constexpr int kMaxRetries = 5;
constexpr double kSampleWindowMicroseconds = 10000000.0;
constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr const char* kUserAgent = "libcurl-agent/1.0";
// Redirects followed in one transfer before it fails, so that a loop of them ends.
constexpr long kMaxRedirects = 30;

std::once_flag gLibraryOnce;
CURLcode gLibraryResult = CURLE_FAILED_INIT;

// libcurl (with its TLS, HTTP/2 and name libraries) is opened by the first
// transfer: a start that fetches nothing does not load it.
// clang-format off
#define OSTREL_CURL_CALLS(call)                                                        \
    call(curl_global_init) call(curl_easy_init) call(curl_easy_cleanup)                \
    call(curl_easy_setopt) call(curl_easy_getinfo) call(curl_multi_init)               \
    call(curl_multi_cleanup) call(curl_multi_add_handle) call(curl_multi_remove_handle) \
    call(curl_multi_perform) call(curl_multi_poll) call(curl_multi_info_read)          \
    call(curl_multi_wakeup)
// clang-format on

OSTREL_LATE_CALLS(tCurlCalls, "libcurl.so.4", OSTREL_CURL_CALLS);

const tCurlCalls& Curl()
{
    return tCurlCalls::mGet();
}

std::mutex gSettingsLock;
tIOCurlWebFileSettings gSettings;

void SleepOneMillisecond()
{
    usleep(1000);
}

// A rate as an unsigned count: truncated, 0 for nothing measurable.
unsigned long long Rate(double bytes, double microseconds)
{
    if (!(bytes > 0) || !(microseconds > 0))
        return 0;
    const double rate = bytes / (microseconds / kMicrosecondsPerSecond);
    if (!(rate < 18446744073709551615.0))
        return ULLONG_MAX;
    return static_cast<unsigned long long>(rate);
}

} // namespace

bool tIOCurlWebFile::mInitializeLibrary()
{
    std::call_once(gLibraryOnce,
                   []
                   {
                       if (Curl().fReady)
                           gLibraryResult = Curl().curl_global_init(CURL_GLOBAL_DEFAULT);
                       else
                           std::fprintf(stderr, "[Ostrel] No web requests: libcurl: %s\n",
                                        Curl().fLibrary->mIsOpen()
                                            ? "a function is missing"
                                            : Curl().fLibrary->mGetError());
                   });
    return gLibraryResult == CURLE_OK;
}

void tIOCurlWebFile::mSetSettings(const tIOCurlWebFileSettings& settings)
{
    std::lock_guard<std::mutex> hold(gSettingsLock);
    gSettings = settings;
}

tIOCurlWebFileSettings tIOCurlWebFile::mGetSettings()
{
    std::lock_guard<std::mutex> hold(gSettingsLock);
    return gSettings;
}

tIOCurlWebFile::tIOCurlWebFile(const tString& url)
    : fURL(url), fSettings(mGetSettings()),
      fHeaders(nullptr, 0, DefaultRefillIOBufferForWritingCallback)
{
    fHeaders.mOpenForWrite();
}

tIOCurlWebFile::~tIOCurlWebFile()
{
    {
        tScopedLock lock(fLock);
        fDestroying = true;
        mWakeTransfer();
    }
    mPerformDelete(false, true);
}

// ---------------------------------------------------------------------------
// Opening

bool tIOCurlWebFile::mOpenForRead()
{
    return mOpenForRead(false);
}

bool tIOCurlWebFile::mOpenForRead(bool async)
{
    if (!async)
        return mDoOpenForRead();
    tScopedLock lock(fLock);
    bool started = true;
    if (!fOpenThreadRunning)
    {
        fTryingToOpen = true;
        fOpenThreadRunning = true;
        started = qCreateThread(mAsychOpenForRead, this, nullptr);
        if (!started)
        {
            fTryingToOpen = false;
            fOpenThreadRunning = false;
        }
    }
    return started;
}

bool tIOCurlWebFile::mExists() const
{
    return const_cast<tIOCurlWebFile*>(this)->mDoOpenForRead();
}

bool tIOCurlWebFile::mAreWeTryingToOpen() const
{
    tScopedLock lock(fLock);
    return fTryingToOpen;
}

void* tIOCurlWebFile::mAsychOpenForRead(void* argument)
{
    tIOCurlWebFile* stream = static_cast<tIOCurlWebFile*>(argument);
    stream->mDoOpenForRead();
    tScopedLock lock(stream->fLock);
    stream->fOpenThreadRunning = false;
    return nullptr;
}

bool tIOCurlWebFile::mDoOpenForRead()
{
    for (;;)
    {
        {
            tScopedLock lock(fLock);
            fTryingToOpen = true;
        }

        const bool connectLockHeld = mTakeConnectLock();
        tScopedLock lock(fLock);
        if (connectLockHeld)
        {
            if (fState == kStateIdle && !mCancelled())
            {
                fState = kStateConnecting;
                fOpenForRead = false;
                const double now = MicroClockTime();
                fStartTime = now;
                fEndTime = now;
                fLastSampleTime = now;
                fPreviousSampleTime = now;
                fBytesAtLastSample = 0;
                fBytesAtPreviousSample = 0;
                fDownloadThreadRunning = true;
                lock.mUnlock();
                pthread_t thread{};
                const bool started = qCreateThread(mDownloadFile, this, &thread);
                lock.mLock();
                if (started)
                {
                    fDownloadThread = thread;
                }
                else
                {
                    fState = kStateFailed;
                    fDownloadThreadRunning = false;
                }
            }
            while (fState == kStateConnecting)
                mPauseUnlocked(lock);
            if (fState == kStateReceiving || fState == kStateDone)
            {
                fViewOpen = true;
                fViewPosition = 0;
                fOpenForRead = true;
            }
            lock.mUnlock();
            fOpenForReadMutex.mUnlock();
            lock.mLock();

            // A POST is not repeated on its own: the server may have acted on it.
            if (fResult != CURLE_OK && fState == kStateFailed && fRetryCount < kMaxRetries &&
                !mCancelled() && !fTransferIsPost && !fKeepAnyReply)
            {
                fState = kStateIdle;
                ++fRetryCount;
                if (mRetryPause(lock))
                    continue;
            }
        }
        fTryingToOpen = false;
        return fOpenForRead;
    }
}

bool tIOCurlWebFile::mCancelledLocking() const
{
    tScopedLock lock(fLock);
    return mCancelled();
}

void tIOCurlWebFile::mPauseUnlocked(tScopedLock& lock)
{
    lock.mUnlock();
    SleepOneMillisecond();
    lock.mLock();
}

// Polls instead of blocking, so that a cancel is seen while another stream connects.
bool tIOCurlWebFile::mTakeConnectLock()
{
    while (!fOpenForReadMutex.mTryToLock())
    {
        if (mCancelledLocking())
            return false;
        SleepOneMillisecond();
    }
    return true;
}

// Called with the lock held; true when the pause ran to its end, false when the
// stream was cancelled during it.
bool tIOCurlWebFile::mRetryPause(tScopedLock& lock)
{
    const unsigned long long pause =
        static_cast<unsigned long long>(fSettings.fRetryPauseMicroseconds) << fRetryCount;
    const unsigned long long step = std::max(1UL, fSettings.fRetryStepMicroseconds);
    for (unsigned long long slept = 0; slept < pause; slept += step)
    {
        lock.mUnlock();
        usleep(static_cast<useconds_t>(std::min(step, pause - slept)));
        lock.mLock();
        if (mCancelled())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The transfer, on the download thread

void* tIOCurlWebFile::mDownloadFile(void* argument)
{
    tIOCurlWebFile* stream = static_cast<tIOCurlWebFile*>(argument);
    stream->mBeginFileDownload();
    tScopedLock lock(stream->fLock);
    stream->fDownloadThreadRunning = false;
    return nullptr;
}

void tIOCurlWebFile::mBeginFileDownload()
{
    tScopedLock lock(fLock);
    if (fTransfer != nullptr)
        return;
    // Without the library, the transfer fails as one that cannot start.
    if (!mInitializeLibrary())
    {
        fState = kStateFailed;
        return;
    }
    CURL* easy = Curl().curl_easy_init();
    CURLM* multi = easy != nullptr ? Curl().curl_multi_init() : nullptr;
    if (multi == nullptr)
    {
        if (multi != nullptr)
            Curl().curl_multi_cleanup(multi);
        if (easy != nullptr)
            Curl().curl_easy_cleanup(easy);
        fState = kStateFailed;
        return;
    }

    // Every transfer, a retry too, starts with no body and empty headers. The header
    // text of an earlier transfer is freed only here or by a reset: both follow a
    // call of the owner, who is then done with it.
    mDropBody();
    mDropHeaderText();
    fHeaders.mOpenForWrite();

    const char* url = fURL.mCharStr();
    if (url == nullptr)
        url = reinterpret_cast<const char*>(fURL.mUTF8Str());
    Curl().curl_easy_setopt(easy, CURLOPT_URL, url);
    fTransferIsPost = fPostData != nullptr;
    if (fTransferIsPost)
    {
        // libcurl keeps its own copy, so the body may be dropped at any time.
        Curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(fPostLength));
        Curl().curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, fPostData);
    }
    else
    {
        Curl().curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    Curl().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, tIOCurlWebFileWrite);
    Curl().curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    Curl().curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, tIOCurlWebFileWriteHeader);
    Curl().curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // A stream that keeps any reply hands its caller the status as it came: a
    // redirect is not followed, so what the request carries reaches no other host.
    Curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, fKeepAnyReply ? 0L : 1L);
    Curl().curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl().curl_easy_setopt(easy, CURLOPT_FAILONERROR, fKeepAnyReply ? 0L : 1L);
    Curl().curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    // Requests carry log-in details in their query strings: no trace of them.
    Curl().curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    Curl().curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    // Several transfers run on threads at once: no signals for time-outs.
    Curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, tIOCurlWebFileSettings::kReceiveBufferBytes);
    Curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, fSettings.fConnectTimeoutSeconds);
    Curl().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, fSettings.fLowSpeedBytesPerSecond);
    Curl().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, fSettings.fLowSpeedSeconds);
    fTransfer = easy;
    fTransferGroup = multi;
    int result = CURLE_OK;
    if (mCancelled())
        result = CURLE_ABORTED_BY_CALLBACK;
    else if (Curl().curl_multi_add_handle(multi, easy) != CURLM_OK)
        result = CURLE_FAILED_INIT;
    lock.mUnlock();

    if (result == CURLE_OK)
        result = mRunTransfer(easy, multi);

    // No more wake-ups once the group is about to go.
    lock.mLock();
    fTransferGroup = nullptr;
    lock.mUnlock();
    Curl().curl_multi_remove_handle(multi, easy);
    Curl().curl_multi_cleanup(multi);

    lock.mLock();
    fResult = result;
    if (result == CURLE_OK)
    {
        // An empty body, or none at all, still makes a reply.
        if (fState == kStateConnecting)
            mStartBody();
        fState = kStateDone;
        fEndTime = MicroClockTime();
    }
    else
    {
        // The header text stays until the owner next opens or resets: a caller may
        // still be reading it. mGetHeaders gives it no longer.
        mDropBody();
        mDropPostData();
        fOpenForRead = false;
        fState = kStateFailed;
    }
    Curl().curl_easy_cleanup(easy);
    fTransfer = nullptr;
}

// The transfer loop of curl_easy_perform, woken at once by a cancel.
int tIOCurlWebFile::mRunTransfer(void* easy, void* group)
{
    CURLM* multi = static_cast<CURLM*>(group);
    for (;;)
    {
        int running = 0;
        if (Curl().curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
        if (running == 0)
            break;
        if (mCancelledLocking())
            return CURLE_ABORTED_BY_CALLBACK;
        if (Curl().curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
    }
    int result = CURLE_GOT_NOTHING;
    int pending = 0;
    while (CURLMsg* message = Curl().curl_multi_info_read(multi, &pending))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    return result;
}

void tIOCurlWebFile::mWakeTransfer()
{
    if (fTransferGroup != nullptr)
        Curl().curl_multi_wakeup(static_cast<CURLM*>(fTransferGroup));
}

size_t tIOCurlWebFile::tIOCurlWebFileWrite(char* data, size_t size, size_t count, void* stream)
{
    return static_cast<tIOCurlWebFile*>(stream)->mAddBytes(data, size, count);
}

size_t tIOCurlWebFile::tIOCurlWebFileWriteHeader(char* data, size_t size, size_t count,
                                                 void* stream)
{
    return static_cast<tIOCurlWebFile*>(stream)->mAddHeaderBytes(data, size, count);
}

// The bytes are copied with the lock released, so that a reader is not held up;
// only this thread writes, and only past the bytes received.
size_t tIOCurlWebFile::mAddBytes(const char* data, size_t size, size_t count)
{
    tScopedLock lock(fLock);
    // 0 ends the transfer with a write error.
    if (mCancelled() || (count != 0 && size > SIZE_MAX / count))
        return 0;
    const size_t n = size * count;
    if (fState == kStateConnecting)
        mStartBody();
    if (!mReserveBody(fReceived + n, false))
        return 0;
    const std::shared_ptr<unsigned char[]> block = fBody;
    const unsigned long long at = fReceived;
    lock.mUnlock();

    if (n > 0)
        std::memcpy(block.get() + at, data, n);

    lock.mLock();
    // A reset or a cancel while copying drops the bytes and ends the transfer.
    if (fBody != block || fReceived != at || mCancelled())
        return 0;
    fReceived += n;
    block[fReceived] = 0;
    const double now = MicroClockTime();
    if (now - fLastSampleTime > kSampleWindowMicroseconds)
    {
        fPreviousSampleTime = fLastSampleTime;
        fBytesAtPreviousSample = fBytesAtLastSample;
        fLastSampleTime = now;
        fBytesAtLastSample = fReceived;
    }
    return n;
}

size_t tIOCurlWebFile::mAddHeaderBytes(const char* data, size_t size, size_t count)
{
    tScopedLock lock(fLock);
    if (mCancelled() || (count != 0 && size > SIZE_MAX / count))
        return 0;
    const size_t n = size * count;
    // Trailers of a chunked body come after the headers were handed out.
    const bool kept = fHeadersComplete || fHeaders.mWrite(data, n) == n;
    return kept ? n : 0;
}

// The reply's headers are all there: the body becomes readable, at the length the
// reply states when it states one.
void tIOCurlWebFile::mStartBody()
{
    mFinishHeaders();
    curl_off_t length = -1;
    if (fTransfer == nullptr ||
        Curl().curl_easy_getinfo(static_cast<CURL*>(fTransfer), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                          &length) != CURLE_OK)
        length = -1;
    fHasStatedLength = length >= 0;
    fStatedLength = fHasStatedLength ? static_cast<unsigned long long>(length) : 0;
    // Allocated once at the stated length; a length too large to allocate leaves the
    // body to grow as the bytes come.
    if (fHasStatedLength)
        mReserveBody(std::max(fStatedLength, fReceived), true);
    fState = kStateReceiving;
}

void tIOCurlWebFile::mFinishHeaders()
{
    if (fHeadersComplete)
        return;
    const unsigned char end = 0;
    fHeaders.mWrite(&end, 1);
    fHeaders.mClose();
    fHeadersComplete = true;
}

// Room for bytes and the 0 after them. Past the stated length, or without one, the
// block doubles, so that a long reply is not copied over and over.
bool tIOCurlWebFile::mReserveBody(unsigned long long bytes, bool exact)
{
    if (bytes >= SIZE_MAX / 2)
        return false;
    if (fBody != nullptr && bytes + 1 <= fBodyAllocated)
        return true;
    unsigned long long size = bytes + 1;
    if (!exact && fBody != nullptr)
        size = std::max(size, fBodyAllocated * 2);
    unsigned char* bytesBlock = new (std::nothrow) unsigned char[size];
    if (bytesBlock == nullptr)
        return false;
    // A reader still copying from the old block keeps it alive until it is done.
    std::shared_ptr<unsigned char[]> block(bytesBlock);
    if (fBody != nullptr)
        std::memcpy(block.get(), fBody.get(), fReceived + 1);
    else
        block[0] = 0;
    fBody = std::move(block);
    fBodyAllocated = size;
    return true;
}

// ---------------------------------------------------------------------------
// Reading

unsigned long long tIOCurlWebFile::mBodyLimit() const
{
    if (fHasStatedLength)
        return std::max(fStatedLength, fReceived);
    return fReceived;
}

unsigned long long tIOCurlWebFile::mRead(void* dst, unsigned long long count)
{
    while (mAreWeTryingToOpen())
        SleepOneMillisecond();
    tScopedLock lock(fLock);
    if (!fOpenForRead || !fViewOpen || dst == nullptr || count == 0)
        return 0;
    const unsigned long long end =
        count > ULLONG_MAX - fViewPosition ? ULLONG_MAX : fViewPosition + count;
    // With a stated length there is nothing to wait for past it.
    while ((fState == kStateConnecting || fState == kStateReceiving) && fViewOpen &&
           fReceived < (fHasStatedLength ? std::min(end, fStatedLength) : end))
        mPauseUnlocked(lock);
    unsigned long long got = 0;
    unsigned long long from = 0;
    std::shared_ptr<unsigned char[]> block;
    if ((fState == kStateConnecting || fState == kStateReceiving || fState == kStateDone) &&
        fViewOpen && fViewPosition < fReceived)
    {
        got = std::min(count, fReceived - fViewPosition);
        from = fViewPosition;
        block = fBody;
        fViewPosition += got;
    }
    lock.mUnlock();
    // The bytes before those received never change: copied with the lock released,
    // so that the download goes on meanwhile.
    if (got > 0)
        std::memcpy(dst, block.get() + from, got);
    return got;
}

bool tIOCurlWebFile::mClose()
{
    tScopedLock lock(fLock);
    fViewOpen = false;
    fViewPosition = 0;
    return true;
}

bool tIOCurlWebFile::mIsOpen() const
{
    tScopedLock lock(fLock);
    return fViewOpen;
}

bool tIOCurlWebFile::mIsOpenForRead() const
{
    tScopedLock lock(fLock);
    return fOpenForRead;
}

unsigned long long tIOCurlWebFile::mGetPosition() const
{
    tScopedLock lock(fLock);
    return fViewOpen ? fViewPosition : 0;
}

bool tIOCurlWebFile::mSetPosition(unsigned long long position)
{
    tScopedLock lock(fLock);
    const bool ok = fViewOpen && position <= mBodyLimit();
    if (ok)
        fViewPosition = position;
    return ok;
}

bool tIOCurlWebFile::mSetPositionFromCurrent(long long distance)
{
    tScopedLock lock(fLock);
    unsigned long long target = 0;
    return fViewOpen && mRelativePosition(fViewPosition, distance, target) && mSetPosition(target);
}

unsigned long long tIOCurlWebFile::mGetSize() const
{
    tScopedLock lock(fLock);
    if (fState == kStateReceiving || fState == kStateDone)
        return fHasStatedLength || fState == kStateDone ? mBodyLimit() : 0;
    return 0;
}

const char* tIOCurlWebFile::mGetHeaders(unsigned long long& length)
{
    tScopedLock lock(fLock);
    while (fState == kStateConnecting)
        mPauseUnlocked(lock);
    const char* text = nullptr;
    if ((fState == kStateReceiving || fState == kStateDone) && fHeadersComplete &&
        fHeaders.mOpenForRead())
    {
        const unsigned long long size = fHeaders.mGetSize();
        length = size > 0 ? size - 1 : 0;
        text = reinterpret_cast<const char*>(fHeaders.mGetBuffer(nullptr));
    }
    return text;
}

unsigned long long tIOCurlWebFile::mGetNumBytesGotten() const
{
    tScopedLock lock(fLock);
    return fState == kStateIdle || fState == kStateFailed ? 0 : fReceived;
}

unsigned long long tIOCurlWebFile::mGetAverageDownloadSpeedInBytesPerSecond() const
{
    tScopedLock lock(fLock);
    unsigned long long speed = 0;
    if (fState == kStateReceiving)
        speed = Rate(static_cast<double>(fReceived), MicroClockTime() - fStartTime);
    else if (fState == kStateDone)
        speed = Rate(static_cast<double>(mBodyLimit()), fEndTime - fStartTime);
    return speed;
}

unsigned long long tIOCurlWebFile::mGetCurrentDownloadSpeedEstimateInBytesPerSecond() const
{
    tScopedLock lock(fLock);
    unsigned long long speed = 0;
    if (fState == kStateReceiving)
    {
        const double sinceLast = MicroClockTime() - fLastSampleTime;
        const double recent = static_cast<double>(fReceived - fBytesAtLastSample);
        if (sinceLast >= kSampleWindowMicroseconds)
        {
            speed = Rate(recent, sinceLast);
        }
        else
        {
            // The window before the last sample counts less the further it lies back.
            const double weight = 1.0 - sinceLast / kSampleWindowMicroseconds;
            const double earlier =
                static_cast<double>(fBytesAtLastSample - fBytesAtPreviousSample) * weight;
            const double span = sinceLast + weight * (fLastSampleTime - fPreviousSampleTime) + 1.0;
            speed = Rate(earlier + recent, span);
        }
    }
    else if (fState == kStateDone)
    {
        speed = Rate(static_cast<double>(mBodyLimit()), fEndTime - fStartTime);
    }
    return speed;
}

// ---------------------------------------------------------------------------
// Request body, cancelling and cleaning up

void tIOCurlWebFile::mSetKeepAnyReply(bool keep)
{
    tScopedLock lock(fLock);
    fKeepAnyReply = keep;
}

void tIOCurlWebFile::mCancel()
{
    tScopedLock lock(fLock);
    fCancelRequested = true;
    mWakeTransfer();
}

bool tIOCurlWebFile::mSetPostData(unsigned char* data, unsigned long length, bool copy)
{
    Q_CHECK_RETURN(data != nullptr || length == 0, false);
    tScopedLock lock(fLock);
    mDropPostData();
    if (copy)
    {
        unsigned char* block = new (std::nothrow) unsigned char[length + 1];
        if (block != nullptr)
        {
            if (length > 0)
                std::memcpy(block, data, length);
            block[length] = 0;
            fPostData = block;
            fPostLength = length;
            fOwnsPostData = true;
        }
    }
    else
    {
        fPostData = data;
        fPostLength = length;
        fOwnsPostData = false;
    }
    return true;
}

// The body and its read view.
void tIOCurlWebFile::mDropBody()
{
    fBody.reset();
    fBodyAllocated = 0;
    fReceived = 0;
    fStatedLength = 0;
    fHasStatedLength = false;
    fViewOpen = false;
    fViewPosition = 0;
}

// Closes the header stream and frees its text.
void tIOCurlWebFile::mDropHeaderText()
{
    fHeaders.mClose();
    delete[] fHeaders.mGetBuffer(nullptr);
    fHeaders.mSetBuffer(nullptr, 0, 0);
    fHeadersComplete = false;
}

void tIOCurlWebFile::mDropPostData()
{
    if (fOwnsPostData)
        delete[] fPostData;
    fPostData = nullptr;
    fPostLength = 0;
    fOwnsPostData = false;
}

bool tIOCurlWebFile::mDelete()
{
    return mPerformDelete(false, false);
}

bool tIOCurlWebFile::mPerformDelete(bool keepState, bool wait)
{
    tScopedLock lock(fLock);
    if (wait || !keepState)
    {
        fAbort = true;
        mWakeTransfer();
        while (fDownloadThreadRunning || fOpenThreadRunning)
            mPauseUnlocked(lock);
        fAbort = false;
    }
    mDropBody();
    mDropHeaderText();
    if (!keepState)
    {
        fRetryCount = 0;
        fState = kStateIdle;
        fTryingToOpen = false;
        fOpenForRead = false;
    }
    mDropPostData();
    return true;
}
