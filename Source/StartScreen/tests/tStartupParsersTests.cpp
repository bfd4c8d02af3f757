// The readers of the three documents: which elements make records, what the
// values hold, the stamps they leave, and documents no reader should trust.

#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "StringsAndText/qXmlNesting.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StartupTest;

namespace
{

using tStartupParserTest = tStartupFeedTest;

// Builds a document that never closes: the Titles and Title openings, then depth openings of an
// element named a, so Deep(3) leaves five elements open and none closed.
std::string Deep(size_t depth)
{
    std::string xml = "<Titles><Title>";
    for (size_t i = 0; i < depth; ++i)
        xml += "<a>";
    return xml;
}

} // namespace

TEST_F(tStartupParserTest, RecordsComeFromTheFirstExactNameAndLaterOnesInAnyCase)
{
    struct tCase
    {
        const char* fDocument;
        std::vector<std::string> fTitles;
    };
    // In the first document the TITLE before any Title is passed over; the first Title gives a,
    // and after it the lower-case title and the upper-case TITLE give b and c, while Other makes
    // none. The later cases show that a lone lower-case record, a lower-case root, an empty root
    // and a foreign root all yield no records.
    const tCase cases[] = {
        {"<Titles><TITLE><TITLE>before</TITLE></TITLE><Title><TITLE>a</TITLE></Title>"
         "<title><TITLE>b</TITLE></title><Other/><TITLE><TITLE>c</TITLE></TITLE></Titles>",
         {"a", "b", "c"}},
        {"<Titles><title><TITLE>lower</TITLE></title></Titles>", {}},
        {"<titles><Title><TITLE>a</TITLE></Title></titles>", {}},
        {"<Titles/>", {}},
        {"<NewsFeed><Title><TITLE>a</TITLE></Title></NewsFeed>", {}},
    };
    for (const tCase& c : cases)
    {
        // The parser reports success exactly when it read at least one record, so an empty
        // expected list also means false.
        EXPECT_EQ(mScreen().mParseFeaturedBooksData(c.fDocument), !c.fTitles.empty())
            << c.fDocument;
        // Each parse replaces the previous records, so the titles of an earlier case never show in
        // a later one.
        EXPECT_EQ(mFeaturedTitles(), c.fTitles) << c.fDocument;
    }

    // News: the same rule; new releases take every later element, whatever its
    // name, LastUpdate included.
    EXPECT_TRUE(mScreen().mParseNewsFeedItemsData(
        "<NewsFeed><NEWS/><News><TITLE_-_LEAD>a</TITLE_-_LEAD></News><nEwS/><Other/></NewsFeed>"));
    // NEWS before the first exact News is passed over; News gives a, the later nEwS gives an empty
    // title, and Other makes none.
    EXPECT_EQ(mNewsTitles(), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(mScreen().mParseNewComicBooksData(
        "<Titles><Other/><Title><Comic_Title>a</Comic_Title></Title><Other/>"
        "<LastUpdate>2010-01-01-00:00:00</LastUpdate></Titles>"));
    tScopedLock lock(mScreen().mGetMutex());
    const std::vector<tNewComicBook*>& releases = mScreen().mGetNewComicBooks();
    // Three records: the Title, and the Other and LastUpdate after it; the Other before the Title
    // makes none.
    ASSERT_EQ(releases.size(), 3u);
    // A release's comic title comes out in capitals.
    EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::Comic_Title)), "A");
    // The record made from LastUpdate takes no field from its text: every attribute of the third
    // record stays empty.
    for (int i = 0; i < tNewComicBook::kAttributeCount; ++i)
        EXPECT_TRUE(releases[2]->mGetData(tNewComicBook::eNewComicBookAttribute(i)).mIsEmpty());
}

TEST_F(tStartupParserTest, ValuesAreFoundInAnyCaseAndUnescapedOnceMore)
{
    // Two case variants of the title element appear and the expected value comes from the later
    // one. Its text, once unescaped by the document reader, still holds an entity, which the
    // parser unescapes a second time.
    ASSERT_TRUE(mScreen().mParseFeaturedBooksData(
        "<Titles><Title><title>first</title><TITLE>Rock &amp;amp; Roll</TITLE>"
        "<publisher>P &amp;lt;1&amp;gt;</publisher><Unknown>u</Unknown><TEXT/>"
        "<ARTIST>a|b</ARTIST><writer>W</writer></Title></Titles>"));
    {
        tScopedLock lock(mScreen().mGetMutex());
        const tFeaturedBook& book = *mScreen().mGetFeaturedBooks().at(0);
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::TITLE)), "Rock & Roll");
        // The publisher's doubly escaped angle brackets come out as plain ones the same way.
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::PUBLISHER)), "P <1>");
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::TEXT)), "");
        // A featured title's creators are shown as they come.
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::ARTIST)), "a|b");
        EXPECT_EQ(Str(book.mGetData(tFeaturedBook::WRITER)), "W");
    }

    ASSERT_TRUE(mScreen().mParseNewComicBooksData(
        "<Titles><Title><Comic_Title>Rock &amp;amp; Roll</Comic_Title>"
        "<artist>a|b</artist><WRITER>|w1|w2|</WRITER><PUBLISHER>||</PUBLISHER>"
        "<Cover_Name>c.png</Cover_Name><SOLICIT_TEXT>s</SOLICIT_TEXT></Title>"
        "<Title><ARTIST>||</ARTIST></Title></Titles>"));
    {
        tScopedLock lock(mScreen().mGetMutex());
        const std::vector<tNewComicBook*>& releases = mScreen().mGetNewComicBooks();
        ASSERT_EQ(releases.size(), 2u);
        EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::Comic_Title)), "ROCK & ROLL");
        // For new releases the creator fields are split at the bars, empty pieces dropped and the
        // rest joined with a semicolon and a space: the bars around w1 and w2 vanish, and an
        // artist of only bars leaves nothing. The publisher is not split, so its bars stay.
        EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::ARTIST)), "a; b");
        EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::WRITER)), "w1; w2");
        EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::PUBLISHER)), "||");
        EXPECT_EQ(Str(releases[0]->mGetData(tNewComicBook::Cover_Name)), "c.png");
        EXPECT_EQ(Str(releases[1]->mGetData(tNewComicBook::ARTIST)), "");
    }

    ASSERT_TRUE(mScreen().mParseNewsFeedItemsData(
        "<NewsFeed><News><TITLE_-_LEAD>Lead &amp;amp; more</TITLE_-_LEAD><text>T</text>"
        "<OtherNews>one</OtherNews><OTHERNEWS>two</OTHERNEWS></News></NewsFeed>"));
    tScopedLock lock(mScreen().mGetMutex());
    const tNewsFeedItem& item = *mScreen().mGetNewsFeedItems().at(0);
    // The news lead is unescaped twice like the titles; each OtherNews element, in any case, adds
    // an entry in document order.
    EXPECT_EQ(Str(item.mGetTitle()), "Lead & more");
    EXPECT_EQ(Str(item.mGetText()), "T");
    ASSERT_EQ(item.mGetOtherNews().size(), 2u);
    EXPECT_EQ(Str(item.mGetOtherNews()[1]), "two");
    // The item has no image element, so its image path stays empty.
    EXPECT_TRUE(item.mGetImagePath().mIsEmpty());
}

TEST_F(tStartupParserTest, AParsedDocumentLeavesItsStampForTheMainThread)
{
    // The stored stamp starts older than the document's, so a change after the sync shows.
    mSetStamp("LastUpdate_FeaturedBooks", "2009-01-01-00:00:00");
    ASSERT_TRUE(mScreen().mParseFeaturedBooksData(Featured("2010-03-05-12:00:00", {"a"}).c_str()));
    // Nothing is written until the main thread syncs.
    EXPECT_EQ(mStamp("LastUpdate_FeaturedBooks"), "2009-01-01-00:00:00");
    mScreen().mSyncFeedPreferences();
    EXPECT_EQ(mStamp("LastUpdate_FeaturedBooks"), "2010-03-05-12:00:00");

    // Built with an empty stamp argument; the sync below shows what that leaves under the news
    // key.
    ASSERT_TRUE(mScreen().mParseNewsFeedItemsData(News("", {"a"}).c_str()));
    // A document that is none leaves no stamp.
    EXPECT_FALSE(mScreen().mParseFeaturedBooksData("<Titles>"));
    // The sync writes the stamps; the featured one is still the first parse's, untouched by the
    // unclosed document that failed.
    mScreen().mSyncFeedPreferences();
    EXPECT_EQ(mStamp("LastUpdate_ComicNews"), "2000-01-01-00:00:00");
    EXPECT_EQ(mStamp("LastUpdate_FeaturedBooks"), "2010-03-05-12:00:00");
    // New releases keep none; their key is read all the same.
    EXPECT_EQ(mStamp("LastUpdate_NewBooks"), "2009-01-01-00:00:00");
}

TEST_F(tStartupParserTest, DocumentsThatAreNoneReplaceTheRecordsByNone)
{
    // Both deep documents are unclosed as well as deep; tooDeep has one a element more than the
    // nesting limit, and two more elements counting Titles and Title.
    const std::string deep = Deep(100000);
    const std::string tooDeep = Deep(kXmlNestingLimit + 1);
    // Eleven bytes given with their length, so the string holds exactly these bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\xff\xfe\xc3", 11);
    for (const std::string& bad :
         {std::string("<Titles><Title><TITLE>x</Title>"), deep, tooDeep, binary, std::string()})
    {
        // Each pass first fills all three lists with one record, so the checks below show that a
        // failed parse empties them rather than keeping the old records.
        ASSERT_TRUE(mScreen().mParseFeaturedBooksData(Featured("", {"a"}).c_str()));
        ASSERT_TRUE(mScreen().mParseNewsFeedItemsData(News("", {"a"}).c_str()));
        // The new-release reader accepts the featured document's Titles root and Title records.
        ASSERT_TRUE(mScreen().mParseNewComicBooksData(Featured("", {"a"}).c_str()));
        EXPECT_FALSE(mScreen().mParseFeaturedBooksData(bad.c_str()));
        EXPECT_FALSE(mScreen().mParseNewsFeedItemsData(bad.c_str()));
        EXPECT_FALSE(mScreen().mParseNewComicBooksData(bad.c_str()));
        EXPECT_TRUE(mFeaturedTitles().empty());
        EXPECT_TRUE(mNewsTitles().empty());
        // The lock is released at the end of each pass, before the next parses.
        tScopedLock lock(mScreen().mGetMutex());
        EXPECT_TRUE(mScreen().mGetNewComicBooks().empty());
    }
    // A null document fails as well.
    EXPECT_FALSE(mScreen().mParseFeaturedBooksData(nullptr));
    // The replaced records are freed on the main thread.
    mScreen().mSyncFeedPreferences();
}

TEST_F(tStartupParserTest, TenThousandRecordsAreAllRead)
{
    std::vector<std::string> titles;
    for (int i = 0; i < 10000; ++i)
        titles.push_back(std::to_string(i));
    // Ten thousand records are all kept, in document order.
    ASSERT_TRUE(mScreen().mParseFeaturedBooksData(Featured("", titles).c_str()));
    EXPECT_EQ(mFeaturedTitles(), titles);
}

TEST_F(tStartupParserTest, TheRemoteStampIsTheLastUpdateUnderAFeedsRoot)
{
    struct tCase
    {
        const char* fDocument;
        const char* fStamp;
    };
    // Only a LastUpdate directly under a Titles or NewsFeed root counts, and a leading XML
    // declaration is allowed; one inside a record, under another root, in an unclosed document or
    // in an empty one gives an empty stamp.
    const tCase cases[] = {
        {"<Titles><LastUpdate>2010-03-05-12:00:00</LastUpdate></Titles>", "2010-03-05-12:00:00"},
        {"<?xml version=\"1.0\"?><NewsFeed><News/><LastUpdate>2011</LastUpdate></NewsFeed>",
         "2011"},
        {"<Titles><Title><LastUpdate>inner</LastUpdate></Title></Titles>", ""},
        {"<Feed><LastUpdate>2010</LastUpdate></Feed>", ""},
        {"<Titles><LastUpdate>2010", ""},
        {"", ""},
    };
    for (const tCase& c : cases)
    {
        // Starting from a non-empty value shows that a failed read clears the output rather than
        // leaving it.
        tString stamp("old");
        tStartupScreen::mGetCurrentUpdateTime(c.fDocument, stamp);
        EXPECT_EQ(Str(stamp), c.fStamp) << c.fDocument;
    }
    tString stamp("old");
    // A hundred thousand unclosed levels and a null document both clear the stamp too.
    tStartupScreen::mGetCurrentUpdateTime(Deep(100000).c_str(), stamp);
    EXPECT_TRUE(stamp.mIsEmpty());
    tStartupScreen::mGetCurrentUpdateTime(nullptr, stamp);
    EXPECT_TRUE(stamp.mIsEmpty());
}
