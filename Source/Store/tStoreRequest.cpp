/*
 * Runs one web request to the store on a tIOCurlWebFile stream: it builds the address (from a full
 * URL, or from a server, a path and percent-encoded fields), opens the stream blocking or in the
 * background under a deadline and an abort test, checks the header, reads a capped body and checks
 * it for an error page. Every failure goes through mFail, which keeps only the first result and
 * logs the path alone, never host or query. Each request is in a global registry from construction
 * to destruction, so mCancelAll can cancel all of them from another thread. mHeaderError,
 * mReadBody and mReadBlock each treat a request that was not opened as failed or empty.
 */
#include "Source/Store/tStoreRequest.h"

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "Source/Store/qConnectionChecks.h"
#include "StringsAndText/qUnicode.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

namespace
{

// The requests that exist, for mCancelAll; a request leaves before its stream goes.
tMutex& RegistryLock()
{
    // Function-local statics, so the lock and registry exist before the first request whatever the
    // order of static initialisation.
    static tMutex lock;
    return lock;
}

std::set<tStoreRequest*>& Registry()
{
    static std::set<tStoreRequest*> requests;
    return requests;
}

// The most of a server's reason phrase a log line shows.
constexpr long kLoggedReasonCharacters = 120;

bool IsUnreserved(unsigned char c)
{
    // The unreserved characters of RFC 3986; every other byte is escaped.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The text as UTF-8 bytes, from its UTF-16 units.
std::string UTF8Bytes(const tString& text)
{
    tString units(text);
    const long length = units.mStrLen();
    const unsigned short* unit = length > 0 ? units.mWideStr() : nullptr;
    if (unit == nullptr)
        return std::string();
    const size_t n = static_cast<size_t>(length);
    // qUTF8SizeOf sizes the buffer, and the string is then cut to the byte count qEncodeUTF8
    // returns.
    std::string out(qUTF8SizeOf(unit, n), '\0');
    bool lossy = false;
    out.resize(
        qEncodeUTF8(unit, n, reinterpret_cast<uint8_t*>(out.data()), out.size(), nullptr, lossy));
    return out;
}

// A server's text for a log line: printable ASCII only, and not too long.
std::string Printable(const tString& text)
{
    std::string out;
    const long length = std::min(text.mStrLen(), kLoggedReasonCharacters);
    for (long i = 0; i < length; ++i)
    {
        const unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        // Control characters, DEL and anything beyond ASCII become '?', so a reply cannot break a
        // log line: "Bad\nGate" logs as "Bad?Gate".
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return out;
}

const char* Describe(tStoreRequest::eResult result)
{
    switch (result)
    {
    case tStoreRequest::kResultNoConnection:
        return "no connection";
    case tStoreRequest::kResultTimedOut:
        return "timed out";
    case tStoreRequest::kResultCutShort:
        return "cut short";
    case tStoreRequest::kResultOversized:
        return "oversized";
    case tStoreRequest::kResultNotWeb:
        return "not a web address";
    default:
        // Any other result gives an empty text.
        return "";
    }
}

// The length of "http://" or "https://" at the start, in any case; 0 otherwise.
long WebSchemeLength(const tString& url)
{
    for (const char* scheme : {"http://", "https://"})
    {
        const long length = static_cast<long>(std::strlen(scheme));
        tString start = url.mSubStr(0, static_cast<unsigned long>(length));
        start.mAllAsciiLower();
        if (start.mStrLen() == length && tString::mStrCmp(start, scheme) == 0)
            return length;
    }
    return 0;
}

// What a log line may show of a whole URL: its path, without the scheme, the
// host (which may carry a user and password) and the query.
tString LoggedPathOf(const tString& url)
{
    const long scheme = WebSchemeLength(url);
    if (scheme == 0)
        return tString("a request");
    const long slash = url.mFindPosition('/', static_cast<unsigned long>(scheme));
    // An address that is only a host logs as "/".
    if (slash < 0)
        return tString("/");
    tString path = url.mSubStr(static_cast<unsigned long>(slash));
    for (const char end : {'?', '#'})
    {
        const long at = path.mFindPosition(end);
        if (at >= 0)
            path = path.mSubStr(0, static_cast<unsigned long>(at));
    }
    return path;
}

} // namespace

bool tStoreRequest::mIsWebURL(const tString& url)
{
    const long scheme = WebSchemeLength(url);
    if (scheme == 0 || url.mStrLen() <= scheme)
        return false;
    const unsigned short first = url.mGetCharAt(static_cast<unsigned long>(scheme));
    return first != '/' && first != '?' && first != '#';
}

tStoreRequest::tStoreRequest(const tString& url)
    : fPath(LoggedPathOf(url)), fNotWeb(!mIsWebURL(url))
{
    // A refused URL still gets a stream, with an empty address; fNotWeb makes every open fail with
    // kResultNotWeb before the stream is used.
    fStream = std::make_unique<tIOCurlWebFile>(fNotWeb ? tString() : url);
    fStream->mSetKeepAnyReply(true);
    // Registration is the last step, so mCancelAll only ever reaches a request whose stream
    // exists.
    tScopedLock lock(RegistryLock());
    Registry().insert(this);
}

tStoreRequest::tStoreRequest(tKvdGlobals::eKVDServers server, const tString& path,
                             const tFields& fields)
    : fPath(path)
{
    tString url;
    // fPath holds the given path, so neither the server address nor the query reaches a log line.
    gKvdGlobals.mFormURL(server, path, url);
    // With no fields no '?' is added.
    if (!fields.empty())
    {
        url.mAppendString("?");
        url.mAppendString(mFormQuery(fields));
    }
    fStream = std::make_unique<tIOCurlWebFile>(url);
    fStream->mSetKeepAnyReply(true);
    tScopedLock lock(RegistryLock());
    Registry().insert(this);
}

tStoreRequest::~tStoreRequest()
{
    {
        tScopedLock lock(RegistryLock());
        // Leaving the registry before the stream is reset, under the registry lock, keeps
        // mCancelAll from reaching a stream being destroyed.
        Registry().erase(this);
    }
    // The stream's destructor cancels its transfer and waits for its threads.
    fStream.reset();
}

tString tStoreRequest::mPercentEncode(const tString& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char byte : UTF8Bytes(value))
    {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c))
        {
            encoded += static_cast<char>(c);
        }
        else
        {
            encoded += '%';
            // Each escaped byte becomes two upper-case hex digits: a space is "%20", and "é"
            // (UTF-8 C3 A9) is "%C3%A9".
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    tString out;
    // Every byte is ASCII by now, so the char encoding is exact.
    out.mSetString(encoded.c_str(), static_cast<long>(encoded.size()), kStringEncodingChar);
    return out;
}

tString tStoreRequest::mFormQuery(const tFields& fields)
{
    tString query;
    // Names and values are both encoded, so '&' or '=' inside a value cannot split a field: a="x
    // y", b="1&2" gives "a=x%20y&b=1%262".
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            query.mAppendString("&");
        query.mAppendString(mPercentEncode(fields[i].fName));
        query.mAppendString("=");
        query.mAppendString(mPercentEncode(fields[i].fValue));
    }
    return query;
}

void tStoreRequest::mFail(eResult result, unsigned long code, const tString& reason)
{
    // Only the first failure is kept and logged; a later one, such as a cut short following a
    // cancel, is ignored.
    if (fResult != kResultNone)
        return;
    fResult = result;
    fCode = code;
    fReason = reason;
    // Aborts and cancels come from the caller, so they are recorded but not logged.
    if (result == kResultAborted || result == kResultCancelled)
        return;
    // Only header errors and error pages log the server's reason, through Printable; other results
    // log a fixed description.
    const std::string why = result == kResultHeaderError || result == kResultErrorPage
                                ? Printable(reason)
                                : Describe(result);
    std::fprintf(stderr, "ComicReader: %s failed: %lu %s\n", Printable(fPath).c_str(), code,
                 why.c_str());
}

bool tStoreRequest::mCancelledNow()
{
    // Steps call this at their start and after blocking work, so a cancel from another thread ends
    // the step with kResultCancelled.
    if (!mIsCancelled())
        return false;
    mFail(kResultCancelled, 0, tString());
    return true;
}

bool tStoreRequest::mRefusedNow()
{
    if (!fNotWeb)
        return false;
    mFail(kResultNotWeb, 0, tString());
    return true;
}

void tStoreRequest::mCancel()
{
    // The flag is set before the stream is cancelled, so a step woken by that cancel already sees
    // it.
    fCancelled = true;
    fStream->mCancel();
}

void tStoreRequest::mCancelAll()
{
    // The registry lock is held throughout, so no request can be destroyed while it is being
    // cancelled.
    tScopedLock lock(RegistryLock());
    for (tStoreRequest* request : Registry())
        request->mCancel();
}

size_t tStoreRequest::mGetOpenCount()
{
    tScopedLock lock(RegistryLock());
    return Registry().size();
}

// ---------------------------------------------------------------------------
// Opening

bool tStoreRequest::mOpen()
{
    if (mCancelledNow() || mRefusedNow())
        return false;
    fOpened = fStream->mOpenForRead(false);
    // A cancel during the blocking open turns even a successful open into a failure.
    if (mCancelledNow())
        return fOpened = false;
    if (!fOpened)
        mFail(kResultNoConnection, 0, tString());
    return fOpened;
}

bool tStoreRequest::mOpenInBackground(double deadline, const std::function<bool()>& abort,
                                      unsigned long pollMicroseconds)
{
    if (mCancelledNow() || mRefusedNow())
        return false;
    // With true the open is only started; the loop below polls until the stream stops trying.
    if (!fStream->mOpenForRead(true))
    {
        mFail(kResultNoConnection, 0, tString());
        return false;
    }
    // Each pass checks the cancel, then the caller's abort, then the MicroClockTime deadline, and
    // sleeps at least one microsecond, so a poll of 0 becomes 1.
    while (fStream->mAreWeTryingToOpen())
    {
        if (mCancelledNow())
            return false;
        if (abort && abort())
        {
            // The stream is cancelled so its pending open stops before the failure is recorded.
            fStream->mCancel();
            mFail(kResultAborted, 0, tString());
            return false;
        }
        if (MicroClockTime() >= deadline)
        {
            fStream->mCancel();
            mFail(kResultTimedOut, 0, tString());
            return false;
        }
        usleep(static_cast<useconds_t>(std::max(1UL, pollMicroseconds)));
    }
    if (mCancelledNow())
        return false;
    // The outcome of the background open is read from the stream once it has stopped trying.
    fOpened = fStream->mIsOpenForRead();
    if (!fOpened)
        mFail(kResultNoConnection, 0, tString());
    return fOpened;
}

// ---------------------------------------------------------------------------
// Checks and the body

bool tStoreRequest::mHeaderError()
{
    // A request that was never opened reports an error without recording a new result; a cancel
    // records kResultCancelled.
    if (!fOpened || mCancelledNow())
    {
        fIsText = false;
        return true;
    }
    unsigned long code = 0;
    tString reason;
    const bool error = gConnectionHeaderError(*fStream, fIsText, code, reason);
    // Code and reason are kept even when the header passes, for callers that show them.
    fCode = code;
    fReason = reason;
    if (error)
        mFail(kResultHeaderError, code, reason);
    return error;
}

bool tStoreRequest::mReadBody(unsigned long long cap)
{
    fBody.clear();
    if (!fOpened || mCancelledNow())
        return false;
    const unsigned long long stated = fStream->mGetSize();
    // A stated size reserves at most cap bytes.
    if (stated > 0)
        fBody.reserve(static_cast<size_t>(std::min(stated, cap)));
    // Reads blocks of at most kReadBlockBytes until cap is reached or a read returns 0; the vector
    // grows before each read and shrinks back to what arrived.
    while (fBody.size() < cap)
    {
        const unsigned long long room = cap - fBody.size();
        const size_t held = fBody.size();
        fBody.resize(held + static_cast<size_t>(std::min(room, kReadBlockBytes)));
        const unsigned long long got = fStream->mRead(fBody.data() + held, fBody.size() - held);
        fBody.resize(held + static_cast<size_t>(got));
        if (got == 0)
            break;
    }
    // Too large when the stated size passes the cap, or when the body filled the cap and one more
    // byte is still there: with cap 511, a 511-byte reply passes and a 512-byte one does not.
    bool oversized = stated > cap;
    if (!oversized && fBody.size() >= cap)
    {
        unsigned char probe = 0;
        oversized = fStream->mRead(&probe, 1) > 0;
    }
    if (mCancelledNow())
        return false;
    if (oversized)
    {
        // The rest is not wanted: the transfer ends here.
        fStream->mCancel();
        mFail(kResultOversized, 0, tString());
        return false;
    }
    // A stream that is no longer open after the reads means the transfer broke off, so the partial
    // body is dropped.
    if (!fStream->mIsOpenForRead())
    {
        fBody.clear();
        mFail(kResultCutShort, 0, tString());
        return false;
    }
    return true;
}

unsigned long long tStoreRequest::mReadBlock(void* into, unsigned long long count)
{
    if (!fOpened || mCancelledNow() || into == nullptr || count == 0)
        return 0;
    const unsigned long long got = fStream->mRead(into, count);
    // Zero with the stream still open is an ordinary end; zero with it closed, and no cancel, is
    // recorded as cut short.
    if (got == 0 && !mCancelledNow() && !fStream->mIsOpenForRead())
        mFail(kResultCutShort, 0, tString());
    return got;
}

unsigned long long tStoreRequest::mGetAverageSpeed() const
{
    return fStream->mGetAverageDownloadSpeedInBytesPerSecond();
}

bool tStoreRequest::mContentError()
{
    return mContentError(fBody.data(), fBody.size());
}

bool tStoreRequest::mContentError(const unsigned char* data, unsigned long long length)
{
    // As the check itself does, it overwrites code, reason and message, also when
    // the data is no error page: a caller may still show what a title said.
    const bool error = gConnectionContentError(data, length, fCode, fReason, fMessage);
    // The error page's code and reason become the failure's and are logged.
    if (error)
        mFail(kResultErrorPage, fCode, fReason);
    return error;
}
