// The start screen's feeds on its workers: a document brought up to date in its
// cache, its pictures fetched, the news feed read, and the three workers.
//
// A document is fetched whole up to its cap; a reply that fails in any way (no
// connection, a status outside 2xx, cut short, past the cap, cancelled) is no
// reply and the cache stays. A newer document goes into a fresh folder beside
// the cache folder, which then takes the old one's place, so that nothing but a
// complete document with its own pictures is ever the cache. Pictures are
// written through a work file, so a cut transfer leaves nothing behind.

#include "Source/StartScreen/tStartupScreen.h"

#include "Files/FileSystem.h"
#include "Files/qReplaceFile.h"
#include "Files/qUniqueFile.h"
#include "Files/tIOUtils.h"
#include "HTML/tRSSFeed.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/StartScreen/qStartupFeedSupport.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/tScopedLock.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace
{

const char* const kDocumentNames[2] = {"FeaturedBooks.xml", "ComicNews.xml"};
const char* const kCacheFolderNames[2] = {"FeaturedBooks", "ComicNews"};

// The first block of a picture's reply, checked for an error page before
// anything is written.
constexpr size_t kFirstImageBlockBytes = 2000;

std::string Bytes(const tString& text)
{
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : std::string();
}

void Log(const char* what, const tString& about)
{
    std::fprintf(stderr, "ComicReader: %s: %s\n", what, Bytes(about).c_str());
}

// The whole file at path (else the resource of that name) with four zero bytes
// behind it; false when it cannot be read whole or is larger than cap.
bool ReadDocument(const tString& path, unsigned long long cap, std::vector<char>& text)
{
    text.clear();
    if (path.mIsEmpty())
        return false;
    tIOInterface* opened = tIOUtils::mOpenFileForRead(path);
    if (opened == nullptr)
        opened = tIOUtils::mFindAndOpenFileForRead(path);
    if (opened == nullptr)
        return false;
    std::unique_ptr<tIOInterface> stream(opened);
    const unsigned long long size = stream->mGetSize();
    if (size > cap)
    {
        Log("a cached document is larger than its cap", path);
        return false;
    }
    // The reader steps over a whole UTF-8 sequence by its lead byte: zeros
    // behind the text keep a cut-off sequence inside the block.
    text.assign(static_cast<size_t>(size) + 4, '\0');
    unsigned long long got = 0;
    while (got < size)
    {
        const unsigned long long n = stream->mRead(text.data() + got, size - got);
        if (n == 0)
            break;
        got += n;
    }
    if (got != size)
    {
        text.clear();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out.fail())
            return false;
    }
    return qFlushFile(path);
}

// The fresh folder takes target's place; the old one goes. On failure target
// is as it was.
bool PutFolderInPlace(const std::string& fresh, const std::string& target)
{
    struct stat status
    {
    };
    if (::lstat(target.c_str(), &status) != 0)
    {
        if (errno != ENOENT || ::rename(fresh.c_str(), target.c_str()) != 0)
            return false;
        qFlushFolderOf(target);
        return true;
    }
    if (!S_ISDIR(status.st_mode))
        return false;
    // A folder moves onto an empty one: the old cache goes aside, under a name
    // of its own, and back again should the new one not take its place.
    const std::string aside = qMakeUniqueSibling(target, ".old", true);
    if (aside.empty())
        return false;
    if (::rename(target.c_str(), aside.c_str()) != 0)
    {
        ::rmdir(aside.c_str());
        return false;
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0)
    {
        ::rename(aside.c_str(), target.c_str());
        return false;
    }
    qFlushFolderOf(target);
    std::error_code ignored;
    std::filesystem::remove_all(aside, ignored);
    return true;
}

// A worker's last acts: its panel's layout, then no thread.
void* EndWorker(tDownloadPanelControls* panel, bool made)
{
    panel->mSetLayout(made ? tDownloadPanelControls::kLayoutContent
                           : tDownloadPanelControls::kLayoutFailed);
    panel->mSetThreadID(nullptr);
    return nullptr;
}

} // namespace

// A request of a worker, known to the screen while it lives so that the
// destructor can end it.
class tStartupScreen::tFeedRequest
{
public:
    tFeedRequest(tStartupScreen& screen, const tString& url) : fScreen(screen), fRequest(url)
    {
        fScreen.mRegister(&fRequest);
    }
    ~tFeedRequest() { fScreen.mUnregister(&fRequest); }
    tFeedRequest(const tFeedRequest&) = delete;
    tFeedRequest& operator=(const tFeedRequest&) = delete;

    tStoreRequest* operator->() { return &fRequest; }

    // The content check over the bytes; an error page goes to the
    // connection-error slot.
    bool mErrorPage(const unsigned char* data, unsigned long long length)
    {
        if (!fRequest.mContentError(data, length))
            return false;
        gSetErrorConnectionMsg(fRequest.mGetCode(), fRequest.mGetReason(), fRequest.mGetMessage());
        return true;
    }

private:
    tStartupScreen& fScreen;
    tStoreRequest fRequest;
};

void tStartupScreen::mRegister(tStoreRequest* request)
{
    std::lock_guard<std::mutex> lock(fRequestLock);
    if (fClosing)
        request->mCancel();
    fRequests.insert(request);
}

void tStartupScreen::mUnregister(tStoreRequest* request)
{
    std::lock_guard<std::mutex> lock(fRequestLock);
    fRequests.erase(request);
}

void tStartupScreen::mCancelRequests()
{
    std::lock_guard<std::mutex> lock(fRequestLock);
    fClosing = true;
    for (tStoreRequest* request : fRequests)
        request->mCancel();
}

bool GetStartupDataSavePath(tString& path, tStartupScreen::eStartupData kind)
{
    path = tString();
    if (kind < tStartupScreen::kFeaturedBooks || kind > tStartupScreen::kNewComicBooks)
        return false;
    tString cache;
    FS_GetSystemDir(kFSTemporaryDir, cache);
    if (cache.mIsEmpty())
        return false;
    if (kind == tStartupScreen::kNewComicBooks)
        path = cache;
    else if (FS_JoinPaths(cache, tString(kCacheFolderNames[kind]), path) != kFSNoErr)
        path = tString();
    return !path.mIsEmpty();
}

// ---------------------------------------------------------------------------
// Documents

bool tStartupScreen::mGetStartupData(eStartupData kind, bool fetch)
{
    if (kind < kFeaturedBooks || kind > kNewComicBooks)
        return false;
    const tFeedSettings settings = mGetFeedSettings();
    tString cachePath;
    if (kind == kNewComicBooks)
    {
        cachePath = settings.fNewReleasesPath;
    }
    else
    {
        tString folder;
        if (GetStartupDataSavePath(folder, kind))
            FS_JoinPaths(folder, tString(kDocumentNames[kind]), cachePath);
        else
            std::fprintf(stderr, "ComicReader: the start screen's feeds have no cache folder\n");
    }
    const bool cacheExists = !cachePath.mIsEmpty() && FS_IsAFile(cachePath) == kFSNoErr;
    if (fetch && kind != kNewComicBooks && !settings.fSource[kind].mIsEmpty())
        mFetchDocument(kind, settings, cachePath, cacheExists);

    std::vector<char> text;
    if (!ReadDocument(cachePath, settings.fDocumentCap, text))
        return false;
    switch (kind)
    {
    case kFeaturedBooks:
        return mParseFeaturedBooksData(text.data());
    case kComicNews:
        return mParseNewsFeedItemsData(text.data());
    default:
        return mParseNewComicBooksData(text.data());
    }
}

void tStartupScreen::mFetchDocument(eStartupData kind, const tFeedSettings& settings,
                                    const tString& cachePath, bool cacheExists)
{
    tFeedRequest request(*this, qJoinURL(settings.fSource[kind], tString(kDocumentNames[kind])));
    if (!request->mOpen() || request->mHeaderError() || !request->mReadBody(settings.fDocumentCap))
        return;
    const std::vector<unsigned char>& body = request->mGetBody();
    if (request.mErrorPage(body.data(), body.size()))
        return;
    tString remote;
    {
        std::vector<char> text(body.begin(), body.end());
        text.resize(text.size() + 4, '\0');
        mGetCurrentUpdateTime(text.data(), remote);
    }
    // An empty stamp is never the newer one.
    const bool newer =
        !remote.mIsEmpty() && tString::mStrCmp(remote, settings.fStoredStamp[kind]) > 0;
    if (cacheExists && !newer)
        return;
    if (cachePath.mIsEmpty() || !mReplaceCache(kind, body))
        Log("a fetched document was not cached", tString(kDocumentNames[kind]));
}

bool tStartupScreen::mReplaceCache(eStartupData kind, const std::vector<unsigned char>& document)
{
    tString folder;
    if (!GetStartupDataSavePath(folder, kind))
        return false;
    const std::string target = qNativePathBytes(folder);
    const std::string fresh = qMakeUniqueSibling(target, ".new", true);
    if (fresh.empty())
        return false;
    const bool placed = WriteWholeFile(fresh + "/" + kDocumentNames[kind], document) &&
                        PutFolderInPlace(fresh, target);
    if (!placed)
    {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
    }
    return placed;
}

// ---------------------------------------------------------------------------
// Pictures

tString tStartupScreen::mImageForRecord(eStartupData kind, const tFeedSettings& settings,
                                        const tString& cacheFolder, const tString& name)
{
    tString local;
    if (!qIsPlainFeedName(name) || cacheFolder.mIsEmpty() ||
        FS_JoinPaths(cacheFolder, name, local) != kFSNoErr)
        return tString();
    if (kind == kFeaturedBooks || kind == kComicNews)
        mFetchImage(settings.fSource[kind], name, local, settings.fImageCap);
    return local;
}

void tStartupScreen::mFetchImage(const tString& source, const tString& name,
                                 const tString& localPath, unsigned long long cap)
{
    // What lies there already is never fetched again (and no partial file ever
    // lies there).
    if (source.mIsEmpty() || FS_IsAFile(localPath) != kFSNotFound)
        return;
    {
        // A screen going away asks for nothing more.
        std::lock_guard<std::mutex> lock(fRequestLock);
        if (fClosing)
            return;
    }
    tFeedRequest request(*this, qJoinURL(source, tStoreRequest::mPercentEncode(name)));
    if (!request->mOpen() || request->mHeaderError())
        return;
    unsigned char first[kFirstImageBlockBytes];
    unsigned long long held = 0;
    while (held < sizeof first)
    {
        const unsigned long long n = request->mReadBlock(first + held, sizeof first - held);
        if (n == 0)
            break;
        held += n;
    }
    if (request->mGetResult() != tStoreRequest::kResultNone || request.mErrorPage(first, held))
        return;
    bool oversized = false;
    const auto write = [&](const std::string& work)
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        unsigned long long total = held;
        out.write(reinterpret_cast<const char*>(first), static_cast<std::streamsize>(held));
        std::vector<unsigned char> block(tStoreRequest::kReadBlockBytes);
        while (total <= cap && out.good())
        {
            const unsigned long long n = request->mReadBlock(block.data(), block.size());
            if (n == 0)
                break;
            total += n;
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        }
        if (total > cap)
        {
            // The rest is not wanted: the transfer ends here.
            oversized = true;
            request->mCancel();
        }
        out.close();
        return !oversized && !out.fail() && request->mGetResult() == tStoreRequest::kResultNone;
    };
    if (!qReplaceFile(qNativePathBytes(localPath), ".part", write, std::string()) && oversized)
        Log("a picture is larger than its cap", request->mGetPath());
}

// ---------------------------------------------------------------------------
// The news feed

tRSSFeed* tStartupScreen::mFetchNewsFeed(const tString& url, unsigned long long cap)
{
    tFeedRequest request(*this, url);
    tRSSFeed* feed = nullptr;
    if (request->mOpen() && !request->mHeaderError() && request->mReadBody(cap))
    {
        const std::vector<unsigned char>& body = request->mGetBody();
        if (!body.empty() && !request->mContentError())
        {
            tIOBuffer stream(const_cast<unsigned char*>(body.data()), body.size());
            feed = new tRSSFeed(&stream);
        }
    }
    if (feed == nullptr)
        feed = new tRSSFeed(tString(), false);
    if (feed->mGetItems().empty())
        Log("the news feed gives no items", request->mGetPath());
    return feed;
}

// ---------------------------------------------------------------------------
// Workers

void* tStartupScreen::mDownloadFeaturedTitles(void* argument)
{
    auto* panel = static_cast<tDownloadPanelControls*>(argument);
    if (panel == nullptr)
        return nullptr;
    tStartupScreen* screen = fInstance;
    return EndWorker(panel, screen != nullptr && screen->mGetStartupData(kFeaturedBooks, true));
}

void* tStartupScreen::mDownloadNewComics(void* argument)
{
    auto* panel = static_cast<tDownloadPanelControls*>(argument);
    if (panel == nullptr)
        return nullptr;
    tStartupScreen* screen = fInstance;
    const bool made = screen != nullptr && screen->mGetStartupData(kNewComicBooks, true);
    if (made)
        screen->mInvalidateNewComicsData();
    return EndWorker(panel, made);
}

void* tStartupScreen::mDownloadComicNews(void* argument)
{
    auto* panel = static_cast<tDownloadPanelControls*>(argument);
    if (panel == nullptr)
        return nullptr;
    tStartupScreen* screen = fInstance;
    if (screen == nullptr)
        return EndWorker(panel, false);
    bool haveFeed = false;
    bool haveItems = false;
    {
        tScopedLock lock(screen->fMutex);
        haveFeed = screen->fRSSFeed != nullptr;
        haveItems = haveFeed && !screen->fRSSFeed->mGetItems().empty();
    }
    // Once there is a feed, the news document is not asked for again: a retry
    // reads the cache and asks for the feed alone.
    if (!screen->mGetStartupData(kComicNews, !haveFeed))
        return EndWorker(panel, false);
    if (haveItems)
        return EndWorker(panel, true);
    const tFeedSettings settings = screen->mGetFeedSettings();
    if (settings.fSiteNewsFeedURL.mIsEmpty())
        return EndWorker(panel, false);
    tRSSFeed* feed = screen->mFetchNewsFeed(settings.fSiteNewsFeedURL, settings.fDocumentCap);
    const bool items = !feed->mGetItems().empty();
    {
        tScopedLock lock(screen->fMutex);
        if (screen->fRSSFeed != nullptr)
            screen->fRetiredRSSFeeds.push_back(screen->fRSSFeed);
        screen->fRSSFeed = feed;
    }
    return EndWorker(panel, items);
}
