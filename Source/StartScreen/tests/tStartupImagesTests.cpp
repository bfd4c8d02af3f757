// The records' pictures: fetched by plain names into the cache folder, once,
// whole or not at all, and loaded from there.

#include "Graphics/tUIBitmapData.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace StartupTest;

namespace
{

using tStartupImageTest = tStartupFeedTest;

constexpr auto kFeatured = tStartupScreen::kFeaturedBooks;
constexpr auto kNews = tStartupScreen::kComicNews;

// A featured-books document with one record whose IMAGE field is the given name.
std::string FeaturedWithImage(const std::string& image)
{
    return Document("Titles", "2010-01-01-00:00:00",
                    {Record("Title", {{"TITLE", "T"}, {"IMAGE", image}})});
}

// A news document with one item whose IMAGE field is the given name.
std::string NewsWithImage(const std::string& image)
{
    return Document("NewsFeed", "2010-01-01-00:00:00",
                    {Record("News", {{"TITLE_-_LEAD", "N"}, {"IMAGE", image}})});
}

// Whether the kit's renderer was asked to load the path.
bool Loaded(tUITestGraphicsInterface& graphics, const std::string& path)
{
    // Load entries are recorded as "bitmap " followed by the path.
    return std::find(graphics.fBitmapLoads.begin(), graphics.fBitmapLoads.end(),
                     "bitmap " + path) != graphics.fBitmapLoads.end();
}

} // namespace

TEST_F(tStartupImageTest, ANameThatIsNoPlainFileNameIsNeverFetched)
{
    mServe("x.png", PictureBytes());
    // Parent and absolute paths, names with either slash, the empty name, and the two dot names
    // are all refused.
    for (const std::string name : {"../x.png", "/etc/passwd", "a/b.png", "a\\b.png", "", ".", ".."})
    {
        SCOPED_TRACE(name);
        fScreen.reset();
        // Clears the server's record of earlier requests, so the count below covers this case
        // only.
        Server().mClearState();
        std::filesystem::remove_all(fFolder.mPathOf("cache"));
        mServe("FeaturedBooks.xml", FeaturedWithImage(name));
        mServe("ComicNews.xml", NewsWithImage(name));
        ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, true));
        ASSERT_TRUE(mScreen().mGetStartupData(kNews, true));
        // The two documents alone were asked for.
        EXPECT_EQ(mAllRequests(), 2u);
        EXPECT_EQ(FilesBelow(fFolder.mPathOf("cache")),
                  (std::vector<std::string>{"PageVale/ComicNews/ComicNews.xml",
                                            "PageVale/FeaturedBooks/FeaturedBooks.xml"}));
        // The records are read under the screen's mutex.
        tScopedLock lock(mScreen().mGetMutex());
        tFeaturedBook& book = *mScreen().mGetFeaturedBooks().at(0);
        // The record keeps the name as written but gets no cover path and no image.
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::IMAGE)), name);
        EXPECT_TRUE(book.mGetCoverPath().mIsEmpty());
        EXPECT_EQ(book.mGetCoverImage(), nullptr);
        tNewsFeedItem& item = *mScreen().mGetNewsFeedItems().at(0);
        EXPECT_TRUE(item.mGetImagePath().mIsEmpty());
        EXPECT_EQ(item.mGetImage(), nullptr);
    }
}

TEST_F(tStartupImageTest, APictureIsFetchedOnceByItsEncodedNameAndLoadedFromTheCache)
{
    struct tCase
    {
        const char* fInDocument;
        const char* fName;
        const char* fAsked;
    };
    // The name as the document writes it, as it is stored and as it is asked for.
    const tCase cases[] = {
        {"cover 1.png", "cover 1.png", "/KVD_Content/cover%201.png"},
        {"a&amp;amp;b.png", "a&b.png", "/KVD_Content/a%26b.png"},
    };
    const std::string picture = PictureBytes();
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        fScreen.reset();
        Server().mClearState();
        mServe(c.fName, picture);
        mServe("FeaturedBooks.xml", FeaturedWithImage(c.fInDocument));
        mServe("ComicNews.xml", NewsWithImage(c.fInDocument));
        ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, true));
        ASSERT_TRUE(mScreen().mGetStartupData(kNews, true));
        // Two requests, one per kind, because each kind keeps its own copy in its own folder.
        EXPECT_EQ(mRequests(c.fAsked), 2u);
        const std::string featured = mCacheFolder(kFeatured) + "/" + c.fName;
        const std::string news = mCacheFolder(kNews) + "/" + c.fName;
        EXPECT_EQ(ReadFile(featured), picture);
        EXPECT_EQ(ReadFile(news), picture);

        // Loaded as stored: one bitmap kept, one handed out.
        mGraphics().mSetBitmapSize(Text(featured), 40, 60);
        // Sizes are set by path, so a load succeeds only through the stored file.
        mGraphics().mSetBitmapSize(Text(news), 40, 60);
        {
            tScopedLock lock(mScreen().mGetMutex());
            tFeaturedBook& book = *mScreen().mGetFeaturedBooks().at(0);
            EXPECT_EQ(Str(book.mGetCoverPath()), featured);
            // The caller owns the returned bitmap, hence unique_ptr.
            std::unique_ptr<tUIBitmapData> cover(book.mGetCoverImage());
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->mGetWidth(), 40u);
            EXPECT_TRUE(book.mHoldsBitmap());
            tNewsFeedItem& item = *mScreen().mGetNewsFeedItems().at(0);
            std::unique_ptr<tUIBitmapData> image(item.mGetImage());
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(item.mHoldsBitmap());
        }
        EXPECT_TRUE(Loaded(mGraphics(), featured));
        // Releasing drops the bitmaps the records hold. The files stay in the cache.
        mScreen().mReleaseRecordBitmaps();
        {
            tScopedLock lock(mScreen().mGetMutex());
            EXPECT_FALSE(mScreen().mGetFeaturedBooks().at(0)->mHoldsBitmap());
        }

        // A picture in the cache is not asked for again.
        ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, false));
        ASSERT_TRUE(mScreen().mGetStartupData(kNews, false));
        EXPECT_EQ(mRequests(c.fAsked), 2u);
    }
}

TEST_F(tStartupImageTest, APictureThatDoesNotArriveWholeLeavesNothingAndIsAskedAgain)
{
    struct tCase
    {
        const char* fScenario;
        unsigned long fSlotCode;
    };
    // Four failing replies and a missing picture. Only the 500 page leaves a code in the slot.
    const tCase cases[] = {
        {"short", 0}, {"status-404", 0}, {"errorpage-500", 500}, {"oversized", 0}, {"", 0}};
    // The documents come from the cache; only the pictures are asked for.
    mWriteCache(kFeatured, FeaturedWithImage("p.png"));
    mWriteCache(kNews, NewsWithImage("p.png"));
    mSet("ContentImageMaxBytes", "100000");
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fScenario);
        fScreen.reset();
        Server().mClearState();
        gSetErrorConnectionMsg(0, tString(), tString());
        // A missing picture is the empty scenario.
        if (*c.fScenario != 0)
            mServe("p.png", PictureBytes(c.fScenario == std::string("short") ? 150000 : 5000));
        mUseSources(c.fScenario);
        // A failed picture leaves no file, so the second run asks again and the count grows by two
        // per run.
        for (int run = 1; run <= 2; ++run)
        {
            ASSERT_TRUE(mScreen().mGetStartupData(kFeatured, false));
            ASSERT_TRUE(mScreen().mGetStartupData(kNews, false));
            EXPECT_EQ(mRequests("/KVD_Content/p.png"), 2u * run);
        }
        // Only the two documents remain in the cache, with no partial pictures.
        EXPECT_EQ(FilesBelow(mCacheRoot()),
                  (std::vector<std::string>{"ComicNews/ComicNews.xml",
                                            "FeaturedBooks/FeaturedBooks.xml"}));
        unsigned long code = 0;
        tString reason;
        tString message;
        gGetErrorConnectionMsg(code, reason, message);
        EXPECT_EQ(code, c.fSlotCode);
        // A news item keeps where its picture would be.
        tScopedLock lock(mScreen().mGetMutex());
        // The item keeps the path where its picture would be, but it has no image.
        EXPECT_EQ(Str(mScreen().mGetNewsFeedItems().at(0)->mGetImagePath()),
                  mCacheFolder(kNews) + "/p.png");
        EXPECT_EQ(mScreen().mGetNewsFeedItems().at(0)->mGetImage(), nullptr);
    }
}

TEST_F(tStartupImageTest, ANewReleasesCoverIsAResource)
{
    // The covers and NewReleases.xml come from the assets folder, not from the server.
    const std::string storefront = fFolder.mPathOf("assets/Storefront");
    WriteFile(storefront + "/c.png", PictureBytes());
    mGraphics().mSetBitmapSize(Text(storefront + "/c.png"), 10, 10);
    WriteFile(storefront + "/NewReleases.xml",
              Document("Titles", "",
                       {Record("Title", {{"Comic_Title", "One"}, {"Cover_Name", "c.png"}}),
                        Record("Title", {{"Comic_Title", "Two"}, {"Cover_Name", ""}}),
                        Record("Title", {{"Comic_Title", "Three"}, {"Cover_Name", "none.png"}})}));
    // New releases are read from the assets and make no request.
    ASSERT_TRUE(mScreen().mGetStartupData(tStartupScreen::kNewComicBooks, true));
    EXPECT_EQ(mAllRequests(), 0u);
    tScopedLock lock(mScreen().mGetMutex());
    const std::vector<tNewComicBook*>& releases = mScreen().mGetNewComicBooks();
    ASSERT_EQ(releases.size(), 3u);
    std::unique_ptr<tUIBitmapData> cover(releases[0]->mGetCoverImage());
    EXPECT_NE(cover, nullptr);
    // Both an empty cover name and a missing file give no image.
    EXPECT_EQ(releases[1]->mGetCoverImage(), nullptr);
    EXPECT_EQ(releases[2]->mGetCoverImage(), nullptr);
}
