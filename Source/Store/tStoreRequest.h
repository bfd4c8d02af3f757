#pragma once

// tStoreRequest: one request to the store's web service. It forms the URL (the
// server's address and path from the globals, then "?" and the fields in order,
// each value percent-encoded), or takes a whole one (a content server's document
// or picture, a news feed: http and https only), owns its HTTP stream, opens it
// (synchronously, or in the background against the caller's deadline and abort
// flag), runs the reply checks, and reads the body up to the caller's cap, or
// hands it out in blocks.
//
// The stream keeps any reply: the status is judged here, a redirect is a failure
// and nothing is repeated behind the caller's back (a repeated purchase may charge
// twice).
//
// Every failure is logged to standard error by the path without its query (and,
// for a whole URL, without its scheme and host), the code and the reason; a URL,
// a query, a password or a token never is. The first
// failure stays the request's result.
//
// Threads: a request belongs to the worker that made it; mCancel and mCancelAll
// may come from any thread. A request is registered from construction to
// destruction, so that the shut-down can end every wait at once.

#include "Source/Spine/tKvdGlobals.h"
#include "StringsAndText/tString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tIOCurlWebFile;

class tStoreRequest
{
public:
    struct tField
    {
        tString fName;
        tString fValue;
    };
    using tFields = std::vector<tField>;

    enum eResult : int32_t
    {
        kResultNone = 0,     // nothing has failed
        kResultNoConnection, // the stream did not open
        kResultTimedOut,     // the background open passed its deadline
        kResultAborted,      // the caller's abort flag, while opening
        kResultCancelled,    // mCancel or mCancelAll
        kResultHeaderError,  // a status outside 200 to 299 (code, reason)
        kResultCutShort,     // the transfer ended before the body did
        kResultOversized,    // the body is larger than the caller's cap
        kResultErrorPage,    // an error page (code, reason, message)
        kResultNotWeb,       // a whole URL that is not http or https: not asked
    };

    // Bytes asked of the stream per read.
    static constexpr unsigned long long kReadBlockBytes = 64 * 1024;

    tStoreRequest(tKvdGlobals::eKVDServers server, const tString& path, const tFields& fields);
    // A whole URL, asked as it stands. Any other scheme than http or https (a
    // "file:" address would read a local file) opens nothing.
    explicit tStoreRequest(const tString& url);
    ~tStoreRequest();
    tStoreRequest(const tStoreRequest&) = delete;
    tStoreRequest& operator=(const tStoreRequest&) = delete;

    // The value as UTF-8, every byte but the unreserved characters of RFC 3986
    // (letters, digits, '-', '.', '_', '~') written as %XX.
    static tString mPercentEncode(const tString& value);
    // "name=value" pairs joined by '&', names and values encoded.
    static tString mFormQuery(const tFields& fields);

    const tString& mGetPath() const { return fPath; }
    // "http://" or "https://" (in any case) and a host.
    static bool mIsWebURL(const tString& url);

    // Blocks until the body starts or the transfer has failed.
    bool mOpen();
    // Opens on the stream's own thread and waits, a poll at a time, until it is
    // open, the transfer failed, the deadline (MicroClockTime, microseconds) has
    // passed, abort answers true, or the request is cancelled. abort may be empty.
    bool mOpenInBackground(double deadline, const std::function<bool()>& abort,
                           unsigned long pollMicroseconds = 1000);
    bool mIsOpen() const { return fOpened; }

    // The header check: true when the reply is not a success (also when the stream
    // is not open). Sets code, reason and whether the content type is text.
    bool mHeaderError();
    bool mIsText() const { return fIsText; }

    // Reads the whole body, each read asking at most the room left below the cap.
    // False when it failed: cut short, cancelled, or larger than the cap (oversized:
    // the transfer is ended; the bytes up to the cap stay in the body for a caller
    // that judges a reply by its beginning, but the reply counts as failed).
    bool mReadBody(unsigned long long cap);
    const std::vector<unsigned char>& mGetBody() const { return fBody; }
    std::vector<unsigned char> mTakeBody() { return std::move(fBody); }

    // For a caller that reads the body itself (a book delivery): the stream's read.
    // 0 at the end, and when the transfer failed (the result is then cut short) or
    // the request was cancelled.
    unsigned long long mReadBlock(void* into, unsigned long long count);
    // The transfer's average rate since it began, in bytes a second.
    unsigned long long mGetAverageSpeed() const;

    // The content check over the body read, or over the bytes given: true for an
    // error page. Like the check, it sets code, reason and message either way.
    bool mContentError();
    bool mContentError(const unsigned char* data, unsigned long long length);

    eResult mGetResult() const { return fResult; }
    unsigned long mGetCode() const { return fCode; }
    const tString& mGetReason() const { return fReason; }
    const tString& mGetMessage() const { return fMessage; }

    // Ends the request's transfer and waits at once, from any thread; the request
    // opens and reads no more.
    void mCancel();
    bool mIsCancelled() const { return fCancelled.load(); }
    // mCancel on every request that exists now.
    static void mCancelAll();
    // Requests that exist now.
    static size_t mGetOpenCount();

private:
    void mFail(eResult result, unsigned long code, const tString& reason);
    bool mCancelledNow();
    bool mRefusedNow();

    tString fPath;
    std::unique_ptr<tIOCurlWebFile> fStream;
    std::atomic<bool> fCancelled{false};
    bool fNotWeb = false;
    bool fOpened = false;
    bool fIsText = false;
    eResult fResult = kResultNone;
    unsigned long fCode = 0;
    tString fReason;
    tString fMessage;
    std::vector<unsigned char> fBody;
};
