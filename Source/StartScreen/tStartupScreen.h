#pragma once

// tStartupScreen: the home page shown first: a splash panel, a news ticker and
// today's date, a slider of featured store titles, a news feature box over a
// grid of news articles, a promotional blackbox with fixed links, the new
// releases with their details, the user's statistics and a row of achievement
// icons. The sources are split by concern:
//   tStartupScreen.cpp          life, panels, loading status, the preference
//                               copies the workers read
//   tStartupScreenFeeds.cpp     documents, caches, pictures and the workers
//   tStartupScreenParsers.cpp   the documents' readers
//   tStartupScreenUI.cpp        building from the layouts, the frame, clicks,
//                               keys, achievements, new releases, attaching
//   tStartupScreenLayout.cpp    the slider, the news box's rotation and the
//                               layout pass with the blackbox and the news grid
//
// Its content comes from outside, guarded by a panel per area:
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
// Each frame (main thread): splash and ticker, the news box's rotation, the
// layout pass (which does work only after a size change or new releases), the
// slider, then the preference copies and the panels. Nothing is invalidated
// while nothing moves: the slider, the news box's fades and the ticker are what
// move.
//
// Threads: the workers reach the screen through fInstance and touch no control
// and neither preference store. mSyncFeedPreferences (main thread) writes the
// stamps the parsers left and copies the settings and stamps the workers read.
// The screen's mutex guards the record lists, the feed, the loading status, the
// new-releases flag and those copies; a parser builds its records apart and
// swaps them in under it. Records a worker replaced are freed by the main
// thread, whose bitmaps they may hold. The destructor cancels the workers'
// requests, waits for the workers and then frees everything, the panels before
// the layout tree they point into.

#include "Source/Spine/tKvdScreen.h"
#include "Source/StartScreen/tDownloadPanelControls.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

class tButton;
class tFeaturedBook;
class tImageControl;
class tLabel;
class tNewComicBook;
class tNewsFeedItem;
class tRSSChannelItem;
class tRSSFeed;
class tRichText;
class tScrollBox;
class tScrollingListBox;
class tStackLayout;
class tStoreRequest;
class tTickerControl;
class tUIKeyEventArgs;

class tStartupScreen : public tKvdScreen
{
public:
    enum eStartupData : int32_t
    {
        kFeaturedBooks = 0,
        kComicNews = 1,
        kNewComicBooks = 2,
    };

    // The values of the buttons of the screen's shell areas, by name; the first
    // four act, the rest are known and do nothing.
    enum eStartupButtons : int32_t
    {
        kFeaturedTitlesButton = 0,
        kWishlistButton = 1,
        kCheckoutButton = 2,
        kHelpButton = 3,
        kLeftSlideButton = 10,
        kRightSlideButton = 11,
        kMoreButton = 12,
        kTopSlideButton = 13,
        kBottomSlideButton = 14,
        kOtherButton = 15,
    };

    static constexpr const char* kMainLayout = "res://UIXML/StartupScreen.xml";
    static constexpr const char* kTopRightLayout = "res://UIXML/StartupScreen_TopRight.xml";
    static constexpr const char* kTopCenterLayout = "res://UIXML/StartupScreen_TopCenter.xml";
    static constexpr const char* kBlackboxLinkLayout =
        "res://UIXML/StartupScreen_BlackboxLinkButton.xml";
    static constexpr const char* kListBoxItemLayout = "res://UIXML/StartupScreen_ListBoxItem.xml";
    static constexpr const char* kNewsArticleLayout = "res://UIXML/StartupScreen_NewsArticle.xml";
    static constexpr const char* kPublicBetaUserSkin = "AchievementIcon_PublicBetaUser";
    static constexpr const char* kAchievementPlaceholderSkin = "AchievementIconImage";
    // The setting of the news site's home page and its default.
    static constexpr const char* kNewsSiteHomeKey = "NewsSiteHomeURL";
    static constexpr const char* kDefaultNewsSiteHome = "https://news.store.invalid/";

    static constexpr unsigned long kMinNewsRowHeight = 138;
    static constexpr unsigned long kMinNewsColumnWidth = 220;
    static constexpr double kBlackboxMinWidth = 256.0;
    static constexpr double kSiteFeaturedComicMinHeight = 180.0;
    static constexpr double kAchievementScrollTime = 1.0;
    static constexpr double kTickerStartDelay = 3.0;
    // Placeholder icons beside the one earned.
    static constexpr unsigned long kAchievementPlaceholders = 10;
    // The achievements beside the name and the statistics need room for their
    // two arrows, the scroll box's margins and two icons.
    static constexpr long kAchievementMinWidth = 2 * 32 + 12 + 2 * 56;

    // Seconds between the news box's items and of each of its fades; every
    // screen made reads them again.
    static double fSiteNewsFeedUpdateInterval;
    static float fSiteNewsFeedFadeInterval;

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

    // tKvdScreen. mCreate builds the controls from the layouts (main thread,
    // once); without the main layout only the top areas load and no panel is
    // made.
    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    void mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent) override;
    void mLoadTopCenter(tUIXmlSerializer& serializer) override;
    void mFinishAttachingToUI() override;
    // Lets go of the records' bitmaps; they load again when next shown.
    void mWillDetachFromUI() override;
    // Every button of the shell areas: a named one acts by its value (9 or
    // less); the event is handled either way.
    void mButtonEventHandler(void* sender, tUINotifyEventArgs* args) override;

    static eStartupButtons mGetButtonValue(const tString& name);
    // True for the three shell windows' values, the help file's result for the
    // help button, false for any other.
    bool mHandleTopRightButtons(eStartupButtons value);

    // The screen's own buttons: slider arrows, achievement paging, the news
    // site, article and blackbox links.
    void mOnControlClick(void* sender, tUINotifyEventArgs* args);
    // Space collapses a visible splash.
    void mKeyDownEventHandler(void* sender, tUIKeyEventArgs* args);
    // Raises the resized flag of the blackbox, the news grid or the news box.
    void mOnSizeChanged(void* sender, tUINotifyEventArgs* args);
    // The details of the release selected in the list (none: cleared).
    void mOnSelectNewComicBook(void* sender, tUINotifyEventArgs* args);

    // A link button labelled label into the blackbox's links; only with both
    // texts and the links layout. Its click opens url.
    void mAddBlackboxComicLink(const tString& label, const tString& url);
    // The earned icon, then the placeholders.
    void mUpdateAchievementIcons();
    void mRemoveAchievementIcon();
    // The list of new releases from the records; no records leave it as it is.
    void mPopulateNewComicsListBox();
    // Only http and https links leave the application: a feed's link could name
    // a file or another scheme that a desktop opener would run.
    static bool mIsOpenableLink(const tString& url);

    // The slider.
    void mInitializeSliderControls();
    // The current record's texts and cover on the slide that shows.
    void mShowCurrentSlide();
    void mSetupSlides(tUIControl* arrow);
    void mMoveSlides(tUIControl* arrow);
    void mUpdateSlider(double t);
    void mUpdateSliderText(unsigned long index);
    static void mOnFinishedOutgoingSlideChange(tUIControl* control, void* screen);
    static void mOnFinishedIncomingSlideChange(tUIControl* control, void* screen);
    void mOnFinishedFadeChange();
    static void mOnFinishedFadeChange(tUIControl* control, void* screen);

    // The news box.
    void mRotateSiteNewsFeed(double t);
    void mUpdateSiteNewsFeedBox(tUIControl* fading);
    static void mOnFinishNewsFeedFade(tUIControl* control, void* screen);

    // The layout pass and the news grid.
    void mUpdateLayouts();
    // The achievements beside the name and the statistics, or on a row of
    // their own above them when the bar is too narrow for all three.
    void mArrangeBottomBar();
    void mUpdateBlackboxComicLinks();
    void mCalculateNewsArticleColumns();
    void mAddNewsArticleColumn();
    void mRemoveNewsArticleColumn();
    void mUpdateNewsColumnWidthScale(unsigned long columns);
    void mCalculateNewsArticleRows();
    void mAddNewsArticleRow(unsigned long count, bool reuse, unsigned long row);
    void mAddArticleToRow(unsigned long row, bool reuse, unsigned long column);
    void mRemoveNewsArticleRow();
    void mUpdateNewsRowHeightScale(unsigned long rows);
    // Row and column of a feed item's article; -1 for both without a place.
    void mConvertNewsItemIndexToRowCol(unsigned long index, long& row, long& column) const;
    bool mUpdateNewsArticleWithData(unsigned long row, unsigned long column,
                                    const tRSSChannelItem* item);
    void mUpdateSiteLinksLayout();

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

    // State, for the tests.
    tUIControl* mGetRoot() const { return fAreaControls[kShellAreaCenter]; }
    unsigned long mGetCurrentSlide() const { return fCurrentSlide; }
    unsigned long mGetCurrentNewsItem() const { return fCurrentNewsItem; }
    bool mIsSlideChangeInProgress() const { return fSlideChangeInProgress; }
    double mGetNextSlideTime() const { return fNextSlideTime; }
    double mGetNextNewsRotationTime() const { return fNextNewsRotationTime; }
    double mGetSplashHideTime() const { return fSplashHideTime; }
    unsigned long mGetFirstVisibleAchievement() const { return fFirstVisibleAchievement; }
    const std::vector<tImageControl*>& mGetAchievementIcons() const { return fAchievementIcons; }
    const std::vector<std::pair<tButton*, tString>>& mGetBlackboxLinks() const { return fLinks; }
    const std::vector<tStackLayout*>& mGetNewsColumns() const { return fNewsColumns; }
    const std::vector<std::vector<tUIControl*>>& mGetNewsRows() const { return fNewsRows; }
    unsigned long mGetNewsRowsInUse() const { return fNewsRowsInUse; }
    float mGetSplashVisibleTime() const { return fSplashVisibleTime; }
    float mGetSlideInterval() const { return fSlideInterval; }
    int32_t mGetSlideSpeed() const { return fSlideSpeed; }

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
    // The named controls of the main layout; the layout tree owns them. A
    // control of another type than its name asks for counts as missing.
    struct tControls
    {
        tUIControl* fStartupSplash = nullptr;
        tTickerControl* fTicker = nullptr;
        tLabel* fDateLabel = nullptr;
        tButton* fSliderLeftButton = nullptr;
        tButton* fSliderRightButton = nullptr;
        tButton* fSliderDetailsButton = nullptr;
        tButton* fSliderPreviewButton = nullptr;
        tButton* fSliderCartButton = nullptr;
        tImageControl* fOutgoingSlide = nullptr;
        tImageControl* fIncomingSlide = nullptr;
        tLabel* fSliderTitleLabel = nullptr;
        tLabel* fSliderPublisherLabel = nullptr;
        tLabel* fSliderWriterLabel = nullptr;
        tLabel* fSliderArtistLabel = nullptr;
        tRichText* fSliderDetailsRichText = nullptr;
        tUIControl* fSliderInfoTextLayout = nullptr;
        tLabel* fUsernameBannerLabel = nullptr;
        tLabel* fStatsLabels[4] = {};
        tRichText* fSubscribedTitlesDownloadRichText = nullptr;
        tRichText* fOtherTitleDownloadRichText = nullptr;
        tUIControl* fAchievementIconLayout = nullptr;
        tUIControl* fAchievementLayout = nullptr;
        tUIControl* fAchievementRow = nullptr;
        tUIControl* fStatsLayout = nullptr;
        tUIControl* fUsernameLayout = nullptr;
        tScrollBox* fAchievementScrollBox = nullptr;
        tButton* fAchievementScrollLeftButton = nullptr;
        tButton* fAchievementScrollRightButton = nullptr;
        tButton* fDownloadTitlesButton = nullptr;
        tImageControl* fNewComicCover = nullptr;
        tLabel* fNewComicTitle = nullptr;
        tLabel* fNewComicPublisher = nullptr;
        tLabel* fNewComicAuthor = nullptr;
        tRichText* fNewComicDescription = nullptr;
        tButton* fNewReleaseAddToCartButton = nullptr;
        tScrollingListBox* fNewComicsListBox = nullptr;
        tRichText* fSiteNewsFeatureTitleRichText = nullptr;
        tRichText* fSiteNewsFeatureBodyRichText = nullptr;
        tImageControl* fSiteNewsFeatureImage = nullptr;
        tUIControl* fSiteNewsFeatureLayout = nullptr;
        tUIControl* fNewsMoreLayout = nullptr;
        tUIControl* fNewsFeedLayout = nullptr;
        tButton* fNewsMoreButton = nullptr;
        tUIControl* fNewsArticleLayout = nullptr;
        tUIControl* fBlackboxMoreLayout = nullptr;
        tUIControl* fBlackboxLinksLayout = nullptr;
        tImageControl* fBlackboxImage = nullptr;
        tLabel* fBlackboxLinkTitleLabel = nullptr;
        tLabel* fBlackboxTitleLabel = nullptr;
        tRichText* fBlackboxBodyRichText = nullptr;
        tButton* fBlackboxMoreButton = nullptr;
        tButton* fBlackboxPlayButton = nullptr;
        tUIControl* fBlackBoxLayout = nullptr;
        tUIControl* fMoreButtonsLayout = nullptr;
    };
    void mFindControls(tUIControl* root);
    void mReadSettings();
    void mFillTicker();
    void mAddBuiltInBlackboxLinks();
    // Frame steps.
    void mUpdateSplashAndTicker(double t);
    void mUpdatePanels();
    // The slider's move in a direction: -1 back, 1 on, 0 the same title.
    void mMoveSlidesBy(int direction);
    void mSetupSlidesBy(int direction);
    // -1 for the left arrow, 1 for the right one, 0 for anything else.
    int mDirectionOf(const tUIControl* arrow) const;
    void mScrollAchievements(bool right);
    void mOpenLink(const tString& url);
    // The text a layout shows in a label, with a tool tip of it when cut.
    static void mSetLabelWithTip(tLabel* label, const tString& text);
    // A layout the screen makes many copies of: its file read on the first
    // copy, every copy parsed from the bytes held.
    class tRepeatedLayout
    {
    public:
        explicit tRepeatedLayout(const char* path) : fPath(path) {}
        // A new control tree, its problems on the log; null when the file
        // cannot be read or the text makes no control.
        tUIControl* mMake();

    private:
        const char* fPath;
        std::vector<unsigned char> fText;
        bool fRead = false;
    };

    void mDeleteScreenControls();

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
    // New featured records the slider has not looked at yet.
    bool fFeaturedBooksArrived = false;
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

    tControls fControls;
    tString fNewsSiteHome;
    // The blackbox links in the order added, each button with its address.
    std::vector<std::pair<tButton*, tString>> fLinks;
    std::vector<tImageControl*> fAchievementIcons;
    // The news grid: every column ever made (those in "NewsArticleLayout"
    // first), the rows of articles by column position, the rows in use, and
    // each article's website button with the link it was last given.
    std::vector<tStackLayout*> fNewsColumns;
    std::vector<std::vector<tUIControl*>> fNewsRows;
    unsigned long fNewsRowsInUse = 0;
    std::vector<std::pair<tButton*, tString>> fWebsiteButtons;
    tRepeatedLayout fNewsArticleLayout{kNewsArticleLayout};
    tRepeatedLayout fBlackboxLinkLayout{kBlackboxLinkLayout};
    tRepeatedLayout fListBoxItemLayout{kListBoxItemLayout};

    // Frame-clock seconds; 0 not set.
    double fNextSlideTime = 0;
    double fSplashHideTime = 0;
    double fNextNewsRotationTime = 0;
    float fSlideInterval = 5;
    float fSlideFadeInTime = 0.5f;
    float fSlideFadeOutTime = 0.5f;
    float fSplashVisibleTime = 7;
    int32_t fSlideSpeed = 400;
    uint32_t fMaxSlideInfoOpacity = 255;
    unsigned long fCurrentSlide = 0;
    unsigned long fCurrentNewsItem = 0;
    unsigned long fFirstVisibleAchievement = 0;
    // The news record the box shows, so that one item alone is shown once;
    // cleared when news records are freed.
    const tNewsFeedItem* fShownNewsItem = nullptr;
    bool fOutgoingArrived = false;
    bool fIncomingArrived = false;
    bool fSlideChangeInProgress = false;
    bool fBlackboxResized = false;
    bool fNewsGridResized = false;
    bool fNewsFeatureResized = false;
    // The frame trace's mark of the first frame with every panel's content.
    bool fContentShownMarked = false;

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
