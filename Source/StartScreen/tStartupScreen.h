#pragma once

// tStartupScreen: the home page shown first. This part of it holds the content
// that comes from outside and the panels that guard it:
//
//   kind            document                          cache folder (private cache)
//   0 featured      FeaturedBooks.xml of its source   "FeaturedBooks"
//   1 comic news    ComicNews.xml of its source       "ComicNews"
//   2 new releases  "res://Storefront/NewReleases.xml" (a resource; never fetched)
//
// with an RSS news feed beside the comic news. A worker per panel fetches its
// document, replaces the cached copy only when the document is newer, parses it
// into records, fetches their pictures into the cache folder and sets its
// panel's layout.
//
// Threads: the workers reach the screen through fInstance and touch no control
// and neither preference store. mSyncFeedPreferences (main thread) writes the
// stamps the parsers left and copies the settings and stamps the workers read.
// The screen's mutex guards the record lists, the feed, the loading status, the
// new-releases flag and those copies; a parser builds its records apart and
// swaps them in under it. Records a worker replaced are freed by the main
// thread, whose bitmaps they may hold. The destructor cancels the workers'
// requests, waits for the workers and then frees everything.

#include "Source/Spine/tKvdScreen.h"
#include "Source/StartScreen/tDownloadPanelControls.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

class tFeaturedBook;
class tNewComicBook;
class tNewsFeedItem;
class tRSSFeed;
class tStoreRequest;

class tStartupScreen : public tKvdScreen
{
public:
    enum eStartupData : int32_t
    {
        kFeaturedBooks = 0,
        kComicNews = 1,
        kNewComicBooks = 2,
    };

    // The first screen made, until it goes; the workers' way to the screen.
    static tStartupScreen* fInstance;
    // The stamp of a document without LastUpdate.
    static const tString kDefaultUpdateTimeStr;
    // The stamp a missing preference starts from.
    static const tString kDefaultStoredUpdateTimeStr;
    // Of the settings of the same names.
    static constexpr int32_t kDefaultContentFeedMaxBytes = 4 * 1024 * 1024;
    static constexpr int32_t kDefaultContentImageMaxBytes = 16 * 1024 * 1024;
    static const char* const kDefaultContentSource;
    static const char* const kDefaultSiteNewsFeedURL;

    explicit tStartupScreen(tMainGameLoop* loop);
    ~tStartupScreen() override;

    void mCreate() override {}
    void mProcessGameLoop(tGameLoopParams* /*params*/) override {}

    // The string table's text of the id (the id itself without one), under the
    // mutex.
    void mSetLoadingStatus(const tString& id);
    tString mGetLoadingStatus();
    // The new-releases worker has new records; mTakeNewComicsDataInvalidated
    // reads and clears that (main thread).
    void mInvalidateNewComicsData();
    bool mTakeNewComicsDataInvalidated();

    // The panel of the controls prefix + "Layout", "DownloadLayout",
    // "DownloadRetryButton" (a tButton) and "DownloadInfoLabel" (a tLabel) below
    // root, each null when missing or of another type; starting in layout 1.
    // Null for no root or an empty prefix. The caller owns it.
    static tDownloadPanelControls*
    mCreateDownloadPanelControls(tUIControl* root, tDownloadPanelControls::tWorker worker,
                                 const tString& prefix);
    // The screen's three panels below root ("SlideViewer", "ComicNews",
    // "NewComics", with their workers and messages), replacing any it had.
    void mCreateDownloadPanels(tUIControl* root);
    // Null for a kind without a panel.
    tDownloadPanelControls* mGetDownloadPanel(eStartupData kind) const;

    // Main thread, once a frame before the panels' mUpdate: writes the stamps the
    // parsers left to "LastUpdate_FeaturedBooks" and "LastUpdate_ComicNews", then
    // copies the settings and stamps the workers read; frees the records the
    // workers replaced. The constructor runs it once.
    void mSyncFeedPreferences();

    // A worker's work for a kind: brings its document up to date (fetching it
    // when fetch is set and the kind has a source), parses it into the records
    // and answers whether one was made. False for a kind out of range.
    bool mGetStartupData(eStartupData kind, bool fetch);
    // The LastUpdate text under a "Titles" or "NewsFeed" root; empty without one
    // or for a text that is no such document.
    static void mGetCurrentUpdateTime(const char* data, tString& stamp);
    // Each parses a NUL-terminated document into the records of its kind,
    // replacing them all (by none when it has no record or does not parse), and
    // answers whether a record was made. The featured and news parsers fetch
    // the records' pictures and leave the document's stamp for the preferences.
    bool mParseFeaturedBooksData(const char* data);
    bool mParseNewsFeedItemsData(const char* data);
    bool mParseNewComicBooksData(const char* data);

    // The workers, started by the panels with the panel; each returns null.
    static void* mDownloadFeaturedTitles(void* panel);
    static void* mDownloadComicNews(void* panel);
    static void* mDownloadNewComics(void* panel);

    // Main thread: the records, read while holding mGetMutex(); the feed, read
    // only while the news panel shows its content (no news worker runs then).
    tMutex& mGetMutex() { return fMutex; }
    const std::vector<tFeaturedBook*>& mGetFeaturedBooks() const { return fFeaturedBooks; }
    const std::vector<tNewsFeedItem*>& mGetNewsFeedItems() const { return fNewsFeedItems; }
    const std::vector<tNewComicBook*>& mGetNewComicBooks() const { return fNewComicBooks; }
    tRSSFeed* mGetRSSFeed() const { return fRSSFeed; }
    // Main thread: lets go of the bitmaps the featured and news records keep.
    void mReleaseRecordBitmaps();

private:
    // What the workers read of the two preference stores, copied by the main
    // thread.
    struct tFeedSettings
    {
        tString fSource[2];
        tString fStoredStamp[3];
        tString fSiteNewsFeedURL;
        tString fNewReleasesPath;
        unsigned long long fDocumentCap = kDefaultContentFeedMaxBytes;
        unsigned long long fImageCap = kDefaultContentImageMaxBytes;
    };
    class tFeedRequest;

    tFeedSettings mGetFeedSettings();
    void mLeaveStamp(eStartupData kind, const tString& stamp);
    // Fetches the kind's document into its cache when the reply is newer or
    // there is no cache; a failure keeps the cache as it was.
    void mFetchDocument(eStartupData kind, const tFeedSettings& settings, const tString& cachePath,
                        bool cacheExists);
    bool mReplaceCache(eStartupData kind, const std::vector<unsigned char>& document);
    // The picture into the cache unless it is there; a failure leaves nothing.
    void mFetchImage(const tString& source, const tString& name, const tString& localPath,
                     unsigned long long cap);
    // The local path of a record's picture (empty for a name that is no plain
    // file name), fetched when missing.
    tString mImageForRecord(eStartupData kind, const tFeedSettings& settings,
                            const tString& cacheFolder, const tString& name);
    tRSSFeed* mFetchNewsFeed(const tString& url, unsigned long long cap);
    void mRegister(tStoreRequest* request);
    void mUnregister(tStoreRequest* request);
    void mCancelRequests();
    void mFreeRetired();

    tMutex fMutex;
    tFeedSettings fSettings;
    tString fPendingStamp[2];
    bool fStampPending[2] = {false, false};
    std::vector<tFeaturedBook*> fFeaturedBooks;
    std::vector<tNewsFeedItem*> fNewsFeedItems;
    std::vector<tNewComicBook*> fNewComicBooks;
    tRSSFeed* fRSSFeed = nullptr;
    std::vector<tFeaturedBook*> fRetiredFeaturedBooks;
    std::vector<tNewsFeedItem*> fRetiredNewsFeedItems;
    std::vector<tNewComicBook*> fRetiredNewComicBooks;
    std::vector<tRSSFeed*> fRetiredRSSFeeds;
    tString fLoadingStatus;
    bool fNewComicsReady = false;

    tDownloadPanelControls* fPanels[3] = {};

    // The workers' requests now, for the destructor to cancel.
    std::mutex fRequestLock;
    std::set<tStoreRequest*> fRequests;
    bool fClosing = false;
};

// The kind's cache folder in the private cache folder (kind 2: that folder
// itself); false and empty when there is none.
bool GetStartupDataSavePath(tString& path, tStartupScreen::eStartupData kind);
// The kind's source setting of gSettings (main thread); empty for kind 2.
void GetStartupDataSourcePath(tString& source, tStartupScreen::eStartupData kind);
