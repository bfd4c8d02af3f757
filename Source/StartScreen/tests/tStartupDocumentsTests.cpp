// A feed document brought up to date: the cache replaced only by a newer one,
// and every failed reply leaving the cache as it was.

#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StartupTest;

namespace
{

using tStartupDocumentTest = tStartupFeedTest;

// Short names for the two fetched kinds.
constexpr auto kFeatured = tStartupScreen::kFeaturedBooks;
constexpr auto kNews = tStartupScreen::kComicNews;

// Picks the preference key that stores a kind's last-update stamp. Every kind but featured books
// maps to the news key.
const char* StampKey(tStartupScreen::eStartupData kind)
{
    return kind == kFeatured ? "LastUpdate_FeaturedBooks" : "LastUpdate_ComicNews";
}

// Builds a one-record document of the kind, with the given stamp and one title.
std::string DocumentOf(tStartupScreen::eStartupData kind, const std::string& stamp,
                       const std::string& title)
{
    return kind == kFeatured ? Featured(stamp, {title}) : News(stamp, {title});
}

// The names in the private cache folder that are not the kinds' own folders:
// what a replacement would leave behind.
std::vector<std::string> Leftovers(const std::string& cacheRoot)
{
    std::vector<std::string> names;
    // The error code is set aside, so a missing cache root gives an empty list instead of
    // throwing.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(cacheRoot, ignored))
    {
        const std::string name = entry.path().filename().string();
        if (name != "FeaturedBooks" && name != "ComicNews")
            names.push_back(name);
    }
    return names;
}

} // namespace

TEST_F(tStartupDocumentTest, TheCacheIsReplacedOnlyByANewerDocumentOrWhenThereIsNone)
{
    // fStored is the stamp in preferences, fServed the scenario the source answers with, fCache
    // whether a cached document exists, fWritten whether the served one should replace it, and
    // fAfter the stamp expected after syncing.
    struct tCase
    {
        const char* fStored;
        const char* fServed; // the stamp scenario
        bool fCache;
        bool fWritten;
        const char* fAfter;
    };
    // The served body always carries 2009-01-01, so each row's outcome follows the scenario and
    // the stored stamp. A newer scenario stamp replaces the cache, and an equal or older one keeps
    // it. With no cache, the served document is always written. Under stamp-none, a missing cache
    // is written and recorded as 2000-01-01-00:00:00, while an existing one is kept.
    const tCase cases[] = {
        {"2009-01-01-00:00:00", "stamp-2010-03-05-12:00:00", true, true, "2010-03-05-12:00:00"},
        {"2010-03-05-12:00:00", "stamp-2010-03-05-12:00:00", true, false, "2010-03-05-12:00:00"},
        {"2009-01-01-00:00:00", "stamp-none", false, true, "2000-01-01-00:00:00"},
        {"2010-03-05-12:00:00", "stamp-2008-06-01-00:00:00", true, false, "2010-03-05-12:00:00"},
        {"2010-03-05-12:00:00", "stamp-2011-01-01-00:00:00", false, true, "2011-01-01-00:00:00"},
        {"2009-01-01-00:00:00", "stamp-none", true, false, "2009-01-01-00:00:00"},
    };
    for (const auto kind : {kFeatured, kNews})
        for (const tCase& c : cases)
        {
            SCOPED_TRACE(std::string(StampKey(kind)) + " " + c.fStored + " " + c.fServed +
                         (c.fCache ? " cached" : ""));
            // Each case starts with no screen and no cache root, so nothing carries over between
            // cases.
            fScreen.reset();
            std::filesystem::remove_all(mCacheRoot());
            mSetStamp(StampKey(kind), c.fStored);
            const std::string cached = DocumentOf(kind, c.fStored, "Cached");
            if (c.fCache)
            {
                mWriteCache(kind, cached);
                // old.png marks the old folder and must disappear when the cache is replaced.
                StartupTest::WriteFile(mCacheFolder(kind) + "/old.png", "old picture");
            }
            mServe(kind == kFeatured ? "FeaturedBooks.xml" : "ComicNews.xml",
                   DocumentOf(kind, "2009-01-01-00:00:00", "Served"));
            mUseSources(c.fServed);

            // With a cache or a written document, the call succeeds in every row.
            ASSERT_TRUE(mScreen().mGetStartupData(kind, true));
            const std::vector<std::string> titles =
                kind == kFeatured ? mFeaturedTitles() : mNewsTitles();
            EXPECT_EQ(titles, std::vector<std::string>{c.fWritten ? "Served" : "Cached"});
            const std::string onDisk = ReadFile(mCachePath(kind));
            EXPECT_EQ(onDisk.find("Served") != std::string::npos, c.fWritten);
            // A replaced cache is a fresh folder: the old pictures went with it.
            EXPECT_EQ(std::filesystem::exists(mCacheFolder(kind) + "/old.png"),
                      c.fCache && !c.fWritten);
            EXPECT_TRUE(Leftovers(mCacheRoot()).empty());

            // Syncing writes the stamp back to preferences before it is read.
            mScreen().mSyncFeedPreferences();
            EXPECT_EQ(mStamp(StampKey(kind)), c.fAfter);
        }
}

TEST_F(tStartupDocumentTest, AFailedReplyLeavesTheCacheAsItWas)
{
    // A port taken from the unused-port helper, so the connection to it is refused.
    const int refused = tLocalServices::mUnusedPort();
    struct tCase
    {
        std::string fSource; // empty: none
        bool fWithoutCache;
        // The code expected in the global connection-error slot afterwards. Only the 500 error
        // page sets one.
        unsigned long fSlotCode;
    };
    const std::string refusedSource =
        "http://127.0.0.1:" + std::to_string(refused) + "/KVD_Content/";
    const tCase cases[] = {
        {mAddress("errorpage-500/KVD_Content/"), true, 500},
        {mAddress("status-404/KVD_Content/"), true, 0},
        {refusedSource, true, 0},
        {mAddress("short/KVD_Content/"), true, 0},
        // Past the low-speed limit (a second): once is enough.
        {mAddress("slow-1500/KVD_Content/"), false, 0},
        {mAddress("oversized/KVD_Content/"), true, 0},
        {"", true, 0},
    };
    mServe("FeaturedBooks.xml", Featured("2011-01-01-00:00:00", {"Served"}));
    const std::string cached = Featured("2009-01-01-00:00:00", {"Cached"});
    for (const tCase& c : cases)
        for (const bool cache : {true, false})
        {
            // Cases marked false, here the slow one, run only with a cache.
            if (!cache && !c.fWithoutCache)
                continue;
            SCOPED_TRACE(c.fSource + (cache ? " cached" : ""));
            fScreen.reset();
            // Clears the slot so that a code left by an earlier case cannot pass this one.
            gSetErrorConnectionMsg(0, tString(), tString());
            std::filesystem::remove_all(mCacheRoot());
            if (cache)
                mWriteCache(kFeatured, cached);
            mSet("FeaturedBooksSource", c.fSource);
            // Taken before the fetch, so the no-source case can show that no request was made.
            const size_t asked = mAllRequests();

            testing::internal::CaptureStderr();
            // The fetch succeeds exactly when a cached document is there to fall back on.
            EXPECT_EQ(mScreen().mGetStartupData(kFeatured, true), cache);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(mFeaturedTitles(),
                      cache ? std::vector<std::string>{"Cached"} : std::vector<std::string>{});
            EXPECT_EQ(cache ? ReadFile(mCachePath(kFeatured)) : std::string(),
                      cache ? cached : std::string());
            // Without a cache, a failed reply creates no folder for the kind.
            EXPECT_EQ(std::filesystem::exists(mCacheFolder(kFeatured)), cache);
            EXPECT_TRUE(Leftovers(mCacheRoot()).empty());
            // Each failure says so; no source asks nothing.
            EXPECT_EQ(log.find("failed") != std::string::npos, !c.fSource.empty()) << log;
            if (c.fSource.empty())
            {
                EXPECT_EQ(mAllRequests(), asked);
            }

            unsigned long code = 0;
            tString reason;
            tString message;
            gGetErrorConnectionMsg(code, reason, message);
            EXPECT_EQ(code, c.fSlotCode);
            // The 500 page supplies both the reason and the message text.
            if (c.fSlotCode != 0)
            {
                EXPECT_EQ(Str(reason), "Internal Server Error");
                EXPECT_EQ(Str(message), "The store could not answer the request.");
            }
        }
}

TEST_F(tStartupDocumentTest, ADocumentIsReadWholeUpToItsCap)
{
    // Far past the few kilobytes a first block would hold.
    std::vector<std::string> titles;
    // Forty titles of over 200 characters each push the document well past 10000 bytes.
    for (int i = 0; i < 40; ++i)
        titles.push_back("Title number " + std::to_string(i) + std::string(200, '.'));
    const std::string document = Featured("2011-01-01-00:00:00", titles);
    ASSERT_GT(document.size(), 10000u);
    mServe("FeaturedBooks.xml", document);
    ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, true));
    EXPECT_EQ(mFeaturedTitles(), titles);
    EXPECT_EQ(ReadFile(mCachePath(kFeatured)), document);

    // One byte over the cap is no reply, also once cached.
    mSet("ContentFeedMaxBytes", std::to_string(document.size() - 1));
    // Syncs the cap set just above before the next fetch.
    mScreen().mSyncFeedPreferences();
    // An older stamp makes the cached document stale, so the server is asked again.
    mSetStamp("LastUpdate_FeaturedBooks", "2000-01-01-00:00:00");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mScreen().mGetStartupData(kFeatured, true));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("oversized"), std::string::npos) << log;
    EXPECT_NE(log.find("larger than its cap"), std::string::npos) << log;
    // The rejected reply leaves the cached copy byte for byte.
    EXPECT_EQ(ReadFile(mCachePath(kFeatured)), document);
}

TEST_F(tStartupDocumentTest, WithoutAPrivateCacheFolderAKindFailsAndNothingIsWritten)
{
    // A cache folder the user does not own is refused; none is used.
    fEnvironment.mSet("XDG_CACHE_HOME", "/proc");
    // Served, but it is never fetched because there is no cache folder to keep it in.
    mServe("FeaturedBooks.xml", Featured("2011-01-01-00:00:00", {"Served"}));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mScreen().mGetStartupData(kFeatured, true));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no cache folder"), std::string::npos) << log;
    tString folder;
    // The save-path lookup fails in the same way and leaves the folder empty.
    EXPECT_FALSE(GetStartupDataSavePath(folder, kFeatured));
    EXPECT_TRUE(folder.mIsEmpty());
}

TEST_F(tStartupDocumentTest, KindsOutOfRangeFailAndKindTwoIsNeverFetched)
{
    // Kinds 3 and -1 fall outside the enum and kNewComicBooks is not fetched, so all three fail
    // and none sends a request.
    EXPECT_FALSE(mScreen().mGetStartupData(tStartupScreen::eStartupData(3), true));
    EXPECT_FALSE(mScreen().mGetStartupData(tStartupScreen::eStartupData(-1), true));
    EXPECT_FALSE(mScreen().mGetStartupData(tStartupScreen::kNewComicBooks, true));
    EXPECT_EQ(mAllRequests(), 0u);
    tString path;
    // kNewComicBooks still has a save path: the cache root itself, where the other kinds get a
    // folder of their own.
    ASSERT_TRUE(GetStartupDataSavePath(path, tStartupScreen::kNewComicBooks));
    EXPECT_EQ(Str(path), mCacheRoot());
    ASSERT_TRUE(GetStartupDataSavePath(path, kNews));
    EXPECT_EQ(Str(path), mCacheFolder(kNews));
    // No source path exists for kNewComicBooks.
    GetStartupDataSourcePath(path, tStartupScreen::kNewComicBooks);
    EXPECT_TRUE(path.mIsEmpty());
    GetStartupDataSourcePath(path, kFeatured);
    EXPECT_EQ(Str(path), mAddress("KVD_Content/"));
}

TEST_F(tStartupDocumentTest, ACacheThatCannotBeReplacedStaysAndIsRead)
{
    // A cache folder that is a link is not moved aside: the newer document is not
    // kept, and the old one is read through the link as before.
    const std::string elsewhere = fFolder.mPathOf("elsewhere");
    const std::string cached = Featured("2009-01-01-00:00:00", {"Cached"});
    StartupTest::WriteFile(elsewhere + "/FeaturedBooks.xml", cached);
    std::filesystem::create_directories(mCacheRoot());
    // The kind's cache folder is a symlink to the folder that holds the real document.
    std::filesystem::create_directory_symlink(elsewhere, mCacheFolder(kFeatured));
    mServe("FeaturedBooks.xml", Featured("2011-01-01-00:00:00", {"Served"}));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, true));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not cached"), std::string::npos) << log;
    EXPECT_EQ(mFeaturedTitles(), std::vector<std::string>{"Cached"});
    EXPECT_EQ(ReadFile(elsewhere + "/FeaturedBooks.xml"), cached);
    EXPECT_TRUE(Leftovers(mCacheRoot()).empty());
    mScreen().mSyncFeedPreferences();
    // The stamp stays at the cached document's, because the newer one was not kept.
    EXPECT_EQ(mStamp("LastUpdate_FeaturedBooks"), "2009-01-01-00:00:00");
}
