#pragma once

// tIOCurlWebFile: the stream through which every web request is made. It fetches
// one URL with libcurl on a download thread of its own (a GET, or a POST once a
// request body is set) and lets the reader consume the reply body while it is still
// arriving: a read blocks until the bytes it asks for have come, and returns the
// rest at the end of the body. The raw reply headers are kept for the caller to
// check the status line and the content type.
//
// A failed transfer (no connection, a status of 400 or more, a stall) makes the
// open retry up to five times over the stream's life, after pauses of 1, 2, 4, 8
// and 16 seconds. A stream set to keep any reply (mSetKeepAnyReply) instead reads
// a reply of any status with its headers and body, follows no redirect and retries
// nothing: its caller judges the status itself and repeats a request only where
// that is safe. Only one transfer of the whole program connects at a time
// (fOpenForReadMutex); a connect time-out and a low-speed limit keep a stalled
// server from holding the others back for long.
//
// States of a transfer:
//
//   state          becomes                 when
//   idle (0)       connecting (1)          an open starts a transfer
//   connecting     receiving (2)           the first body bytes arrive
//   connecting,    done (3)                the transfer ended without error (an
//   receiving                              empty body goes straight to done)
//   connecting,    failed (4)              the transfer ended with an error, also
//   receiving                              after a cancel; the buffers are dropped
//   failed         idle                    a retry begins, or mPerformDelete resets
//   any            idle                    mPerformDelete with keepState false
//
// The body is readable from receiving on. A reply that states its length has that
// size from the start, and reads wait for bytes anywhere inside it. A reply without
// a length (chunked, or ended by the server closing) has size 0 until it is done,
// then the bytes received; until then reads wait for more or for the end.
//
// Threads: the caller's (opens, reads), one download thread per transfer and one
// open thread per asynchronous open; none is joined: mPerformDelete and the
// destructor cancel and wait for both through their running flags. Every field is
// guarded by the stream's own recursive lock; the lock order is fOpenForReadMutex,
// then the stream's lock. Waits are 1 ms polls with the lock released.
//
// The first transfer opens libcurl and initialises it (its initialisation is
// thread-safe); mInitializeLibrary() does so at once.

#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <curl/system.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <pthread.h>

class tScopedLock;

// Program-wide limits of web transfers. The defaults are those of the shipped
// program; tests shorten them. A stream takes the values in force when it is made.
struct tIOCurlWebFileSettings
{
    // libcurl's receive buffer: large, so that a book download takes few system
    // calls and callbacks per megabyte (libcurl's own default is 16 KiB).
    static constexpr long kReceiveBufferBytes = 256 * 1024;

    // The pause before retry n (1 to 5) is this times 2^n: 1, 2, 4, 8 and 16 seconds.
    unsigned long fRetryPauseMicroseconds = 500000;
    // Pauses are slept in steps of this length; a cancel is seen after each step.
    unsigned long fRetryStepMicroseconds = 5000;
    // Seconds allowed for the connection to be made.
    long fConnectTimeoutSeconds = 30;
    // A transfer that moves fewer than fLowSpeedBytesPerSecond bytes per second for
    // fLowSpeedSeconds seconds (a server that never answers included) has stalled.
    long fLowSpeedBytesPerSecond = 1;
    long fLowSpeedSeconds = 30;
};

class tIOCurlWebFile : public virtual tIOInterface
{
public:
    enum eState : int32_t
    {
        kStateIdle = 0,
        kStateConnecting = 1,
        kStateReceiving = 2,
        kStateDone = 3,
        kStateFailed = 4,
    };

    // Sets libcurl up for the whole program: once, at start-up, before any thread.
    // Later calls do nothing. False when libcurl could not start.
    static bool mInitializeLibrary();

    static void mSetSettings(const tIOCurlWebFileSettings& settings);
    static tIOCurlWebFileSettings mGetSettings();

    explicit tIOCurlWebFile(const tString& url);
    // Cancels the transfer and waits for its threads.
    ~tIOCurlWebFile() override;

    // The synchronous open.
    bool mOpenForRead() override;
    bool mOpenForWrite() override { return false; }
    // Runs the synchronous open.
    bool mExists() const override;
    // Cancels and resets the stream for another open: mPerformDelete(false, false).
    bool mDelete() override;
    // Whether the body view is open.
    bool mIsOpen() const override;
    // Set by a successful open; mClose leaves it set, a reset clears it.
    bool mIsOpenForRead() const override;
    bool mIsOpenForWrite() const override { return false; }
    // Closes the body view. Neither stops the transfer nor clears the open flag.
    bool mClose() override;
    bool mFlush() override { return true; }
    // Waits while an open is under way and while the bytes asked for are on their
    // way; gives what lies before the end of the body. 0 after the end, when the
    // transfer failed, or when the body view is closed.
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mWrite(const void* /*src*/, unsigned long long /*count*/) override
    {
        return 0;
    }
    unsigned long long mGetPosition() const override;
    // Anywhere inside the stated length, also past the bytes received (a read there
    // waits); without a stated length, inside the bytes received.
    bool mSetPosition(unsigned long long position) override;
    bool mSetPositionFromCurrent(long long distance) override;
    // The stated length once the body is known, the bytes received once a reply
    // without one is done, else 0.
    unsigned long long mGetSize() const override;

    // Without async, blocks until the body starts or the transfer and its retries
    // have failed. With async, starts the same open on a thread of its own and
    // returns at once; mAreWeTryingToOpen tells when it has ended.
    virtual bool mOpenForRead(bool async);
    // Cancels (unless keepState is set and wait is not) and waits for the stream's
    // threads, then drops the body, the headers and the request body. keepState
    // false also resets the state, the retry count and the open flag. Always true.
    virtual bool mPerformDelete(bool keepState, bool wait);

    // True while an open, with its retries, is under way.
    bool mAreWeTryingToOpen() const;
    // Waits while the stream is connecting. Once the body has started: the raw header
    // lines of every reply of the transfer (redirects included), each ending with
    // CR LF, followed by a 0 byte that length does not count; owned by the stream.
    // Otherwise null, and length unchanged.
    const char* mGetHeaders(unsigned long long& length);
    // The body bytes received; 0 when idle or failed.
    unsigned long long mGetNumBytesGotten() const;
    unsigned long long mGetAverageDownloadSpeedInBytesPerSecond() const;
    // Blends the last two 10-second windows, so that it moves smoothly.
    unsigned long long mGetCurrentDownloadSpeedEstimateInBytesPerSecond() const;
    // Set before the open: a reply of any status keeps its headers and body, a
    // redirect is not followed (a 3xx is the reply) and no transfer is retried.
    void mSetKeepAnyReply(bool keep);
    // Cancels the transfer for good, from any thread, and returns at once: a wait in
    // an open, a read or mGetHeaders ends, and the stream opens no more.
    void mCancel();
    // Makes the next transfer a POST of the bytes: a copy (owned) with copy set, else
    // the caller's block, which must outlive the transfer. A failed POST is not
    // retried. Always true.
    bool mSetPostData(unsigned char* data, unsigned long length, bool copy);

    // libcurl callbacks (stream is the tIOCurlWebFile).
    static size_t tIOCurlWebFileWrite(char* data, size_t size, size_t count, void* stream);
    static size_t tIOCurlWebFileWriteHeader(char* data, size_t size, size_t count, void* stream);

    // Held from the start of an open until its stream has left connecting: one
    // transfer of the program connects at a time.
    static tMutex fOpenForReadMutex;

private:
    // Thread entries; the argument is the stream.
    static void* mDownloadFile(void* stream);
    static void* mAsychOpenForRead(void* stream);

    bool mDoOpenForRead();
    bool mTakeConnectLock();
    bool mRetryPause(tScopedLock& lock);
    void mBeginFileDownload();
    int mRunTransfer(void* easy, void* multi);
    size_t mAddBytes(const char* data, size_t size, size_t count);
    size_t mAddHeaderBytes(const char* data, size_t size, size_t count);
    void mStartBody();
    void mFinishHeaders();
    bool mReserveBody(unsigned long long bytes, bool exact);
    void mWakeTransfer();
    bool mCancelled() const { return fAbort || fDestroying || fCancelRequested; }
    // mCancelled for a caller that does not hold the lock.
    bool mCancelledLocking() const;
    // Lets go of the held lock for a millisecond, so that the other side can move.
    static void mPauseUnlocked(tScopedLock& lock);
    // The bytes a read may reach: the stated length, or what has arrived.
    unsigned long long mBodyLimit() const;
    void mDropBody();
    void mDropHeaderText();
    void mDropPostData();

    tString fURL;
    tIOCurlWebFileSettings fSettings;
    mutable tMutex fLock;

    // The transfer running now (libcurl easy and multi handles), else null.
    void* fTransfer = nullptr;
    void* fTransferGroup = nullptr;
    pthread_t fDownloadThread{};

    // The reply body: received bytes, always followed by a 0 byte. Shared with a read
    // or a write copying outside the lock, which keeps a replaced block alive.
    std::shared_ptr<unsigned char[]> fBody;
    unsigned long long fBodyAllocated = 0;
    unsigned long long fReceived = 0;
    // The length the reply stated; fHasStatedLength false for replies without one.
    unsigned long long fStatedLength = 0;
    bool fHasStatedLength = false;
    // The read view over the body.
    bool fViewOpen = false;
    unsigned long long fViewPosition = 0;

    // The raw header text; open for writing while the headers arrive.
    tIOBuffer fHeaders;
    bool fHeadersComplete = false;

    unsigned char* fPostData = nullptr;
    uint32_t fPostLength = 0;
    bool fOwnsPostData = false;
    bool fTransferIsPost = false;

    bool fOpenForRead = false;
    bool fDestroying = false;
    bool fAbort = false;
    bool fCancelRequested = false;
    bool fKeepAnyReply = false;
    bool fOpenThreadRunning = false;
    bool fDownloadThreadRunning = false;
    bool fTryingToOpen = false;

    int fResult = 0;
    int fRetryCount = 0;
    eState fState = kStateIdle;

    // Microseconds of MicroClockTime.
    double fStartTime = 0;
    double fEndTime = 0;
    double fLastSampleTime = 0;
    double fPreviousSampleTime = 0;
    unsigned long long fBytesAtLastSample = 0;
    unsigned long long fBytesAtPreviousSample = 0;
};
