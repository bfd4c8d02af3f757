// The three workers on their own threads, started by their panels: the news
// feed beside the comic news, all three at once, and the screen going away
// while they wait.

#include "HTML/tRSSFeed.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace StartupTest;
using tLayout = tDownloadPanelControls::eDownloadPanelLayout;

namespace
{

using tStartupWorkerTest = tStartupFeedTest;

// Short names for the three panel kinds and the two end layouts the tests compare. The loops below
// reach the panels by casting 0, 1 and 2 to eStartupData rather than through these names.
constexpr auto kFeatured = tStartupScreen::kFeaturedBooks;
constexpr auto kNews = tStartupScreen::kComicNews;
constexpr auto kReleases = tStartupScreen::kNewComicBooks;
constexpr auto kContent = tDownloadPanelControls::kLayoutContent;
constexpr auto kFailed = tDownloadPanelControls::kLayoutFailed;

// Counts the items of the screen's stored RSS feed, or 0 when no feed is stored. It holds the
// screen's mutex so the read does not overlap a worker thread writing the feed.
size_t FeedItems(tStartupScreen& screen)
{
    tScopedLock lock(screen.mGetMutex());
    return screen.mGetRSSFeed() != nullptr ? screen.mGetRSSFeed()->mGetItems().size() : 0;
}

} // namespace

// Table-driven test. Each case sets a feed URL and what the server hands out, runs the news panel
// alone and checks its end layout and item count. Only the generated feed at feed.php?feed=all,
// with 10 items, gives content; zero items, a 404, an HTML page, an oversized reply, an empty URL
// and a file URL all end failed with no items.
TEST_F(tStartupWorkerTest, TheNewsPanelShowsContentOnlyWithFeedItems)
{
    struct tCase
    {
        std::string fFeedURL;
        const char* fFeedFile; // null: the generated feed
        tLayout fLayout;
        // Items expected in the stored feed once the worker has stopped.
        size_t fItems;
    };
    const tCase cases[] = {
        {mAddress("feed.php?feed=all"), nullptr, kContent, 10},
        {mAddress("feed.php?items=0"), nullptr, kFailed, 0},
        {mAddress("status-404/feed.php"), nullptr, kFailed, 0},
        {mAddress("feed.php"), "<html><body><p>No feed here</p></body></html>", kFailed, 0},
        {mAddress("oversized/feed.php"), nullptr, kFailed, 0},
        {"", nullptr, kFailed, 0},
        {"file:///etc/passwd", nullptr, kFailed, 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fFeedURL);
        // Each case starts from nothing: the last screen, the server's recorded state and the
        // cache folder are dropped, so one case's requests and cached files never count in the
        // next.
        fScreen.reset();
        Server().mClearState();
        std::filesystem::remove_all(mCacheRoot());
        // The comic news are served in every case, so the news-title check can show they are read
        // whatever happens to the feed.
        mServe("ComicNews.xml", News("2010-01-01-00:00:00", {"Story"}));
        if (c.fFeedFile != nullptr)
            Server().mWriteFile("feed.xml", c.fFeedFile);
        mSet("SiteNewsFeedURL", c.fFeedURL);
        mMakePanels();
        tDownloadPanelControls* panel = mScreen().mGetDownloadPanel(kNews);
        ASSERT_NE(panel, nullptr);
        // The news panel alone runs.
        panel->mUpdate();
        // Polls every millisecond for up to 60 seconds until the news worker stops. A hung worker
        // then shows up as a wrong layout instead of blocking the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (panel->mIsDownloadThreadRunning() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(panel->mGetCurLayout(), c.fLayout);
        EXPECT_EQ(FeedItems(mScreen()), c.fItems);
        // The comic news are read whatever the feed does.
        EXPECT_EQ(mNewsTitles(), std::vector<std::string>{"Story"});
        EXPECT_EQ(mRequests("/feed.php"), c.fFeedURL.rfind("http", 0) == 0 ? 1u : 0u);
        fScreen.reset();
    }
}

// A 404 feed fails the news panel; its retry button then runs the panel again. The comic news
// request count stays at 1, so the second run takes them from the cache, while feed.php is asked a
// second time and now yields 10 items.
TEST_F(tStartupWorkerTest, ARetryAfterAFeedFailureReadsTheCachedNewsAndAsksForTheFeedAgain)
{
    mServe("ComicNews.xml", News("2010-01-01-00:00:00", {"Story"}));
    mSet("SiteNewsFeedURL", mAddress("status-404/feed.php"));
    tScreenControls& controls = mMakePanels();
    tDownloadPanelControls* panel = mScreen().mGetDownloadPanel(kNews);
    ASSERT_TRUE(mRunPanels());
    EXPECT_EQ(panel->mGetCurLayout(), kFailed);
    EXPECT_EQ(mRequests("/KVD_Content/ComicNews.xml"), 1u);
    EXPECT_EQ(mRequests("/feed.php"), 1u);

    // The working URL is set before the click, so the retry's feed request succeeds.
    mSet("SiteNewsFeedURL", mAddress("feed.php"));
    tButton* retry = dynamic_cast<tButton*>(
        controls.fRoot->mFindControlByName(tString("ComicNewsDownloadRetryButton")));
    ASSERT_NE(retry, nullptr);
    // Calls the retry button's click handler directly, with no key modifiers, instead of going
    // through input events.
    tUINotifyEventArgs args(retry, eKeyModifiers(0));
    retry->mOnClick(&args);
    ASSERT_TRUE(mRunPanels());
    EXPECT_EQ(panel->mGetCurLayout(), kContent);
    EXPECT_EQ(mRequests("/KVD_Content/ComicNews.xml"), 1u);
    EXPECT_EQ(mRequests("/feed.php"), 2u);
    EXPECT_EQ(FeedItems(mScreen()), 10u);
    EXPECT_EQ(mNewsTitles(), std::vector<std::string>{"Story"});
}

// Starts all three workers together, then keeps doing a frame's work on the main thread: syncing
// preferences, reading records and updating panels. Partial reads must never exceed what was
// served. At the end, all three panels show content, the pictures are cached and the last-update
// stamps match the served documents.
TEST_F(tStartupWorkerTest, AllThreeRunAtOnceWhileTheMainThreadSyncsAndReads)
{
    // Two featured titles and one news record, each naming a picture that is also served so the
    // workers can cache it. The new releases come from a local file, not the server.
    mServe("FeaturedBooks.xml",
           Document("Titles", "2010-03-05-12:00:00",
                    {Record("Title", {{"TITLE", "One"}, {"IMAGE", "one.png"}}),
                     Record("Title", {{"TITLE", "Two"}, {"IMAGE", "two.png"}})}));
    mServe("ComicNews.xml",
           Document("NewsFeed", "2010-04-01-00:00:00",
                    {Record("News", {{"TITLE_-_LEAD", "N"}, {"IMAGE", "n.png"}})}));
    for (const char* picture : {"one.png", "two.png", "n.png"})
        mServe(picture, PictureBytes());
    WriteFile(fFolder.mPathOf("assets/Storefront/NewReleases.xml"),
              Featured("", {"Release one", "Release two"}));

    mMakePanels();
    // Each panel's first mUpdate must succeed, which starts its worker.
    for (int kind = 0; kind < 3; ++kind)
        ASSERT_TRUE(mScreen().mGetDownloadPanel(tStartupScreen::eStartupData(kind))->mUpdate());
    bool releasesSeen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        // What a frame does meanwhile: the preferences, the records, the panels.
        mScreen().mSyncFeedPreferences();
        // These are bounds rather than exact counts, because mid-run a worker may have stored some
        // records or none yet.
        EXPECT_LE(mFeaturedTitles().size(), 2u);
        EXPECT_LE(mNewsTitles().size(), 1u);
        // Taking the flag clears it (see the last test), so a true seen in any frame is kept here.
        releasesSeen = mScreen().mTakeNewComicsDataInvalidated() || releasesSeen;
        bool running = false;
        for (int kind = 0; kind < 3; ++kind)
        {
            tDownloadPanelControls* panel =
                mScreen().mGetDownloadPanel(tStartupScreen::eStartupData(kind));
            panel->mUpdate();
            running = running || panel->mIsDownloadThreadRunning();
        }
        // Stops once no panel reports a running thread, or after 60 seconds.
        if (!running || std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each worker leaves the count just after it lowers its panel's flag.
    EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
    EXPECT_EQ(mLayout(kFeatured), kContent);
    EXPECT_EQ(mLayout(kNews), kContent);
    EXPECT_EQ(mLayout(kReleases), kContent);
    // The flag may have been taken in the loop or may still be set now; either passes, and
    // afterwards it must be clear.
    EXPECT_TRUE(releasesSeen || mScreen().mTakeNewComicsDataInvalidated());
    EXPECT_FALSE(mScreen().mTakeNewComicsDataInvalidated());
    EXPECT_EQ(mFeaturedTitles(), (std::vector<std::string>{"One", "Two"}));
    {
        // The new comic books list is read under the screen's mutex, as FeedItems does for the
        // feed.
        tScopedLock lock(mScreen().mGetMutex());
        EXPECT_EQ(mScreen().mGetNewComicBooks().size(), 2u);
    }
    EXPECT_EQ(FeedItems(mScreen()), 10u);
    // Each panel caches its pictures in its own folder under the cache root.
    for (const char* picture :
         {"FeaturedBooks/one.png", "FeaturedBooks/two.png", "ComicNews/n.png"})
        EXPECT_TRUE(std::filesystem::exists(mCacheRoot() + "/" + picture)) << picture;
    // A last sync after the workers end stores each served document's date as its last-update
    // stamp.
    mScreen().mSyncFeedPreferences();
    EXPECT_EQ(mStamp("LastUpdate_FeaturedBooks"), "2010-03-05-12:00:00");
    EXPECT_EQ(mStamp("LastUpdate_ComicNews"), "2010-04-01-00:00:00");
}

TEST_F(tStartupWorkerTest, WithoutNetworkOrCacheOnlyTheNewReleasesArrive)
{
    // Every source points at a local port from mUnusedPort, so connections are refused. No request
    // ever reaches the test server; only the new releases, read from a local file, show content.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort()) + "/";
    mSet("FeaturedBooksSource", refused + "KVD_Content/");
    mSet("ComicNewsSource", refused + "KVD_Content/");
    mSet("SiteNewsFeedURL", refused + "feed.php");
    WriteFile(fFolder.mPathOf("assets/Storefront/NewReleases.xml"), Featured("", {"Release"}));
    mMakePanels();
    ASSERT_TRUE(mRunPanels());
    EXPECT_EQ(mLayout(kFeatured), kFailed);
    EXPECT_EQ(mLayout(kNews), kFailed);
    EXPECT_EQ(mLayout(kReleases), kContent);
    EXPECT_EQ(mAllRequests(), 0u);
}

// The static worker entry points return null and fetch nothing when handed no panel.
TEST_F(tStartupWorkerTest, AWorkerWithoutAPanelDoesNothing)
{
    mServe("FeaturedBooks.xml", Featured("", {"One"}));
    mScreen();
    EXPECT_EQ(tStartupScreen::mDownloadFeaturedTitles(nullptr), nullptr);
    EXPECT_EQ(tStartupScreen::mDownloadComicNews(nullptr), nullptr);
    EXPECT_EQ(tStartupScreen::mDownloadNewComics(nullptr), nullptr);
    EXPECT_EQ(mAllRequests(), 0u);
    EXPECT_TRUE(mFeaturedTitles().empty());
    // Nor does a screen without its layout's panels.
    tStackLayout empty;
    mScreen().mCreateDownloadPanels(&empty);
    EXPECT_EQ(mScreen().mGetDownloadPanel(kFeatured)->mGetRetryButton(), nullptr);
    EXPECT_NE(mScreen().mGetDownloadPanel(kFeatured), nullptr);
    mScreen().mCreateDownloadPanels(nullptr);
    EXPECT_EQ(mScreen().mGetDownloadPanel(kFeatured), nullptr);
}

TEST_F(tStartupWorkerTest, TheScreenGoingAwayEndsItsWorkersWaitsAtOnce)
{
    // Both sources and the feed go through the slow-60000 path, so the server holds the replies
    // while the screen is destroyed.
    mUseSources("slow-60000");
    mSet("SiteNewsFeedURL", mAddress("slow-60000/feed.php"));
    mServe("FeaturedBooks.xml", Featured("", {"One"}));
    mServe("ComicNews.xml", News("", {"N"}));
    mMakePanels();
    for (int kind = 0; kind < 3; ++kind)
        mScreen().mGetDownloadPanel(tStartupScreen::eStartupData(kind))->mUpdate();
    // One transfer connects at a time: the server holds the first, the other
    // waits to connect.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits up to 20 seconds for the first request, so the screen goes away while a transfer is
    // under way.
    while (mAllRequests() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(mAllRequests(), 0u);
    // Destroying the screen must end the waiting workers and clear the static instance well within
    // the 20-second wait.
    fScreen.reset();
    // Well before the server would answer.
    EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(tStartupScreen::fInstance, nullptr);
}

TEST_F(tStartupWorkerTest, TheLoadingStatusIsTheStringTablesTextOrTheIdItself)
{
    // A string table of one entry, as the program's are: UTF-16 with its mark.
    std::vector<unsigned char> table{0xFF, 0xFE};
    // Each ASCII character followed by a zero byte is its little-endian UTF-16 unit, matching the
    // FF FE mark placed first.
    for (const char c : std::string("StartupTest_LoadingStatus=Loading the start screen\r\n"))
        table.insert(table.end(), {static_cast<unsigned char>(c), 0});
    tIOBuffer stream(table.data(), table.size());
    ASSERT_TRUE(stream.mOpenForRead());
    gStringManager.mLoadStringsFromOpenFile(&stream);
    mScreen().mSetLoadingStatus(tString("StartupTest_LoadingStatus"));
    EXPECT_EQ(Str(mScreen().mGetLoadingStatus()), "Loading the start screen");
    // An id missing from the table is shown as given.
    mScreen().mSetLoadingStatus(tString("Not a key of the table"));
    EXPECT_EQ(Str(mScreen().mGetLoadingStatus()), "Not a key of the table");
    // The flag starts clear, mInvalidateNewComicsData sets it, and the first take returns true and
    // clears it.
    EXPECT_FALSE(mScreen().mTakeNewComicsDataInvalidated());
    mScreen().mInvalidateNewComicsData();
    EXPECT_TRUE(mScreen().mTakeNewComicsDataInvalidated());
    EXPECT_FALSE(mScreen().mTakeNewComicsDataInvalidated());
}
