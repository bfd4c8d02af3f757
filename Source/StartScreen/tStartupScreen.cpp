// The start screen's life, its panels, its loading status and the copies of
// the preferences its workers read. The feeds themselves are in
// tStartupScreenFeeds.cpp, the documents' readers in tStartupScreenParsers.cpp.

#include "Source/StartScreen/tStartupScreen.h"

#include "HTML/tRSSFeed.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"

#include <chrono>
#include <thread>

// The first screen constructed becomes the instance; the destructor clears the pointer only when
// it belongs to that screen.
tStartupScreen* tStartupScreen::fInstance = nullptr;
// Statics shared by every screen; mReadSettings overwrites both from the settings store.
double tStartupScreen::fSiteNewsFeedUpdateInterval = 5;
float tStartupScreen::fSiteNewsFeedFadeInterval = 1;
const tString tStartupScreen::kDefaultUpdateTimeStr("2000-01-01-00:00:00");
// The stored stamp that mSyncFeedPreferences uses when the user preferences have no stamp or are
// missing.
const tString tStartupScreen::kDefaultStoredUpdateTimeStr("2009-01-01-00:00:00");
const char* const tStartupScreen::kDefaultContentSource =
    "https://content.store.invalid/KVD_Content/";
const char* const tStartupScreen::kDefaultSiteNewsFeedURL =
    "https://news.store.invalid/feed.php?feed=all";

namespace
{

// Indexed by eStartupData. All three stamps are read, but mSyncFeedPreferences and mLeaveStamp
// write only the first two.
const char* const kStampKeys[3] = {"LastUpdate_FeaturedBooks", "LastUpdate_ComicNews",
                                   "LastUpdate_NewBooks"};
// Only featured books and comic news have a source key; GetStartupDataSourcePath checks the kind
// before indexing.
const char* const kSourceKeys[2] = {"FeaturedBooksSource", "ComicNewsSource"};

// Pairs the name prefix of a panel's controls with the worker that fills it.
struct tPanelSpec
{
    const char* fPrefix;
    tDownloadPanelControls::tWorker fWorker;
};

template <class T>
void DeleteAll(std::vector<T*>& records)
{
    // Last first, as they were made.
    while (!records.empty())
    {
        // Each record is deleted before its pointer is removed, so the vector ends empty.
        delete records.back();
        records.pop_back();
    }
}

// A cap setting; one that is not positive means the default.
unsigned long long CapSetting(const char* key, int32_t defaultBytes)
{
    // Without a settings store, the default is returned and nothing is read. With one, a stored 0
    // or -1 also gives the default, and 2048 gives 2048.
    if (gSettings == nullptr)
        return static_cast<unsigned long long>(defaultBytes);
    const long value = gSettings->mGetPrefsInt32s(tString(key), defaultBytes);
    return static_cast<unsigned long long>(value > 0 ? value : defaultBytes);
}

} // namespace

tStartupScreen::tStartupScreen(tMainGameLoop* loop) : tKvdScreen(loop)
{
    // Settings are read before the first feed settings copy is taken, which workers then read
    // through mGetFeedSettings.
    mReadSettings();
    if (fInstance == nullptr)
        fInstance = this;
    mSyncFeedPreferences();
}

void tStartupScreen::mReadSettings()
{
    // A missing key is written with its default, as every read of the store.
    if (gSettings == nullptr)
    {
        // Without a store, only the home page is set; every other field keeps its initial value.
        fNewsSiteHome = tString(kDefaultNewsSiteHome);
        return;
    }
    // These two intervals are stored as whole numbers, so a fraction cannot be set through the
    // store.
    fSiteNewsFeedUpdateInterval =
        double(gSettings->mGetPrefsInt32s(tString("SiteNewsFeedUpdateInterval"), 5));
    fSiteNewsFeedFadeInterval =
        float(gSettings->mGetPrefsInt32s(tString("SiteNewsFeedFadeInterval"), 1));
    fSplashVisibleTime = float(gSettings->mGetPrefsDouble(tString("StartupSplashVisibleTime"), 7));
    fSlideInterval = float(gSettings->mGetPrefsDouble(tString("SlideViewUpdateInterval"), 5));
    fSlideSpeed = int32_t(gSettings->mGetPrefsInt32s(tString("SlideScrollRate"), 400));
    fSlideFadeInTime =
        float(gSettings->mGetPrefsDouble(tString("SlideViewerBannerFadeInTime"), 0.5));
    fSlideFadeOutTime =
        float(gSettings->mGetPrefsDouble(tString("SlideViewerBannerFadeOutTime"), 0.5));
    fNewsSiteHome =
        gSettings->mGetPrefsString(tString(kNewsSiteHomeKey), tString(kDefaultNewsSiteHome));
}

tStartupScreen::~tStartupScreen()
{
    // A worker waiting on a slow server would hold the wait for as long as the
    // transfer's limits allow: its requests end first.
    mCancelRequests();
    // Polls every millisecond until no panel reports a running worker, so nothing below is freed
    // while a worker may still use it.
    for (;;)
    {
        bool running = false;
        for (tDownloadPanelControls* panel : fPanels)
            running = running || (panel != nullptr && panel->mIsDownloadThreadRunning());
        if (!running)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Controls go first; then retired and current records are deleted, then the feed.
    mDeleteScreenControls();
    mFreeRetired();
    DeleteAll(fFeaturedBooks);
    DeleteAll(fNewComicBooks);
    DeleteAll(fNewsFeedItems);
    delete fRSSFeed;
    fRSSFeed = nullptr;
    // The panels point into the layout tree, which the base deletes after.
    for (tDownloadPanelControls*& panel : fPanels)
    {
        delete panel;
        panel = nullptr;
    }
    if (fInstance == this)
        fInstance = nullptr;
}

// ---------------------------------------------------------------------------
// Status and flags

void tStartupScreen::mSetLoadingStatus(const tString& id)
{
    // The text is looked up outside the lock, so the lock is held only for the assignment.
    const tString text = tMainGameLoop::mGetText(id);
    tScopedLock lock(fMutex);
    fLoadingStatus = text;
}

tString tStartupScreen::mGetLoadingStatus()
{
    tScopedLock lock(fMutex);
    return fLoadingStatus;
}

void tStartupScreen::mInvalidateNewComicsData()
{
    tScopedLock lock(fMutex);
    fNewComicsReady = true;
}

bool tStartupScreen::mTakeNewComicsDataInvalidated()
{
    tScopedLock lock(fMutex);
    // The read and the clear happen under one lock, so a mark set by a worker between them cannot
    // be lost.
    const bool ready = fNewComicsReady;
    fNewComicsReady = false;
    return ready;
}

// ---------------------------------------------------------------------------
// Panels

tDownloadPanelControls* tStartupScreen::mCreateDownloadPanelControls(
    tUIControl* root, tDownloadPanelControls::tWorker worker, const tString& prefix)
{
    // A missing root or an empty prefix gives null, which mCreateDownloadPanels skips.
    if (root == nullptr || prefix.mIsEmpty())
        return nullptr;
    // Names are the prefix plus a suffix, so "SlideViewer" and "Layout" give "SlideViewerLayout".
    // Each dynamic_cast yields null when the control found is not of that type.
    const auto named = [&](const char* suffix)
    {
        tString name = prefix;
        name.mAppendString(suffix);
        return root->mFindControlByName(name);
    };
    return new tDownloadPanelControls(worker, named("Layout"), named("DownloadLayout"),
                                      dynamic_cast<tButton*>(named("DownloadRetryButton")),
                                      dynamic_cast<tLabel*>(named("DownloadInfoLabel")),
                                      tDownloadPanelControls::kLayoutDownloading);
}

void tStartupScreen::mCreateDownloadPanels(tUIControl* root)
{
    // Indexed by kind in the same order as fPanels and eStartupData.
    static const tPanelSpec kPanels[3] = {{"SlideViewer", mDownloadFeaturedTitles},
                                          {"ComicNews", mDownloadComicNews},
                                          {"NewComics", mDownloadNewComics}};
    for (int kind = 0; kind < 3; ++kind)
    {
        tDownloadPanelControls*& panel = fPanels[kind];
        // A running worker holds its panel: it is replaced only once none runs.
        if (panel != nullptr && panel->mIsDownloadThreadRunning())
            continue;
        // Deleting a null panel does nothing, so the first call and a failed earlier creation take
        // the same path.
        delete panel;
        panel = mCreateDownloadPanelControls(root, kPanels[kind].fWorker,
                                             tString(kPanels[kind].fPrefix));
        if (panel == nullptr)
            continue;
        // Messages are set only on panels that were created.
        panel->mSetDownloadingMessage(tString("Downloading content..."));
        panel->mSetDownloadFailedMessage(tString("Download failed"));
    }
}

tDownloadPanelControls* tStartupScreen::mGetDownloadPanel(eStartupData kind) const
{
    // Any kind outside the three panel kinds gives null rather than indexing past fPanels.
    return kind >= kFeaturedBooks && kind <= kNewComicBooks ? fPanels[kind] : nullptr;
}

// ---------------------------------------------------------------------------
// Preferences

void GetStartupDataSourcePath(tString& source, tStartupScreen::eStartupData kind)
{
    // The source is left empty for every kind other than featured books and comic news.
    source = tString();
    if (kind != tStartupScreen::kFeaturedBooks && kind != tStartupScreen::kComicNews)
        return;
    if (gSettings != nullptr)
        source = gSettings->mGetPrefsString(tString(kSourceKeys[kind]),
                                            tString(tStartupScreen::kDefaultContentSource));
    else
        source = tString(tStartupScreen::kDefaultContentSource);
}

void tStartupScreen::mSyncFeedPreferences()
{
    if (gUserPrefs != nullptr)
    {
        // Stamps left by workers are copied out and cleared under the lock, then written to the
        // user preferences outside it.
        tString stamps[2];
        bool pending[2] = {false, false};
        {
            tScopedLock lock(fMutex);
            for (int kind = 0; kind < 2; ++kind)
            {
                pending[kind] = fStampPending[kind];
                stamps[kind] = fPendingStamp[kind];
                fStampPending[kind] = false;
            }
        }
        for (int kind = 0; kind < 2; ++kind)
            if (pending[kind])
                gUserPrefs->mSetPrefsString(tString(kStampKeys[kind]), stamps[kind]);
    }

    tFeedSettings settings;
    for (int kind = 0; kind < 2; ++kind)
        GetStartupDataSourcePath(settings.fSource[kind], eStartupData(kind));
    // All three stored stamps are read; with no user preferences, each falls back to the default
    // stored stamp.
    for (int kind = 0; kind < 3; ++kind)
        settings.fStoredStamp[kind] = gUserPrefs != nullptr
                                          ? gUserPrefs->mGetPrefsString(tString(kStampKeys[kind]),
                                                                        kDefaultStoredUpdateTimeStr)
                                          : kDefaultStoredUpdateTimeStr;
    settings.fSiteNewsFeedURL = gSettings != nullptr
                                    ? gSettings->mGetPrefsString(tString("SiteNewsFeedURL"),
                                                                 tString(kDefaultSiteNewsFeedURL))
                                    : tString(kDefaultSiteNewsFeedURL);
    settings.fDocumentCap = CapSetting("ContentFeedMaxBytes", kDefaultContentFeedMaxBytes);
    settings.fImageCap = CapSetting("ContentImageMaxBytes", kDefaultContentImageMaxBytes);
    tUIManager::mGetActualPath(tString("res://Storefront/NewReleases.xml"),
                               settings.fNewReleasesPath);
    {
        tScopedLock lock(fMutex);
        // A stamp a parser left since is newer than the store's.
        for (int kind = 0; kind < 2; ++kind)
            if (fStampPending[kind])
                settings.fStoredStamp[kind] = fPendingStamp[kind];
        // The whole copy is replaced under one lock, so mGetFeedSettings returns either the old
        // copy or the new one, never a mix.
        fSettings = settings;
    }
    mFreeRetired();
}

tStartupScreen::tFeedSettings tStartupScreen::mGetFeedSettings()
{
    tScopedLock lock(fMutex);
    return fSettings;
}

void tStartupScreen::mLeaveStamp(eStartupData kind, const tString& stamp)
{
    // Only the two kinds with a stamp key in the written range are kept.
    if (kind != kFeaturedBooks && kind != kComicNews)
        return;
    tScopedLock lock(fMutex);
    fPendingStamp[kind] = stamp;
    fStampPending[kind] = true;
    // A worker run before the next copy compares with this one.
    fSettings.fStoredStamp[kind] = stamp;
}

// ---------------------------------------------------------------------------
// Records

void tStartupScreen::mFreeRetired()
{
    std::vector<tFeaturedBook*> featured;
    std::vector<tNewsFeedItem*> news;
    std::vector<tNewComicBook*> releases;
    std::vector<tRSSFeed*> feeds;
    {
        // The retired lists are swapped out under the lock and deleted after it is released, so
        // workers can keep retiring records without waiting on the deletes.
        tScopedLock lock(fMutex);
        featured.swap(fRetiredFeaturedBooks);
        news.swap(fRetiredNewsFeedItems);
        releases.swap(fRetiredNewComicBooks);
        feeds.swap(fRetiredRSSFeeds);
    }
    DeleteAll(featured);
    // A new record may come where a freed one lay: the box shows it afresh.
    if (!news.empty())
        fShownNewsItem = nullptr;
    DeleteAll(news);
    DeleteAll(releases);
    DeleteAll(feeds);
}

void tStartupScreen::mReleaseRecordBitmaps()
{
    // The lock is held for the whole loop, so the record lists cannot change while each record
    // releases its bitmap.
    tScopedLock lock(fMutex);
    for (tFeaturedBook* book : fFeaturedBooks)
        book->mReleaseBitmap();
    for (tNewsFeedItem* item : fNewsFeedItems)
        item->mReleaseBitmap();
}
