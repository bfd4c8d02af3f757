// Feeds read from memory streams and downloaded from the local server.

#include "HTML/tRSSFeed.h"

#include "IOInterface/Web/tests/tWebTestEnvironment.h"
#include "IOInterface/tIOBuffer.h"
#include "StringsAndText/qXmlNesting.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <vector>

namespace
{

// Holds an entity, a CDATA section, numeric character references, an element the reader ignores,
// and items lacking a title or a description.
const char* const kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0">
  <channel>
    <title>Comics news</title>
    <description>What is new &amp; coming</description>
    <link>https://news.example/</link>
    <language>en</language>
    <item>
      <title>First</title>
      <description><![CDATA[<b>Bold</b> words]]></description>
      <link>https://news.example/1</link>
    </item>
    <item>
      <title>Caf&#233; &#x1F600;</title>
      <link>https://news.example/2</link>
    </item>
    <item>
      <description>No title here</description>
    </item>
  </channel>
</rss>
)";

std::string Text(const tString& text)
{
    // A null UTF-8 pointer gives an empty string, so missing fields compare as "".
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

// A stream over a copy of the text, open for reading.
class tTextStream
{
public:
    // fBytes is declared before fStream, so it is filled before fStream is built over its data;
    // swapping the members would build the stream over a vector not yet constructed.
    explicit tTextStream(const std::string& text)
        : fBytes(text.begin(), text.end()), fStream(fBytes.data(), fBytes.size())
    {
        fStream.mOpenForRead();
    }
    // Lets a test call stream methods directly, such as mClose on a stream before handing it to
    // the feed.
    tIOBuffer* operator->() { return &fStream; }
    tIOBuffer* mGet() { return &fStream; }

private:
    std::vector<unsigned char> fBytes;
    tIOBuffer fStream;
};

// Item titles in feed order, with an empty string for an item that has none.
std::vector<std::string> Titles(const tRSSFeed& feed)
{
    std::vector<std::string> titles;
    for (const tRSSChannelItem* item : feed.mGetItems())
        titles.push_back(Text(item->mGetTitle()));
    return titles;
}

TEST(tRSSFeedTest, ReadsTheChannelAndItsItemsInOrder)
{
    tTextStream stream(kFeed);
    tRSSFeed feed(stream.mGet());
    EXPECT_EQ(Text(feed.mGetTitle()), "Comics news");
    EXPECT_EQ(Text(feed.mGetDescription()), "What is new & coming");
    EXPECT_EQ(Text(feed.mGetLink()), "https://news.example/");
    ASSERT_EQ(feed.mGetItems().size(), 3u);
    // The CDATA text comes back as the raw markup it holds.
    EXPECT_EQ(Text(feed.mGetItems()[0]->mGetDescription()), "<b>Bold</b> words");
    EXPECT_EQ(Text(feed.mGetItems()[0]->mGetLink()), "https://news.example/1");
    // The numeric references arrive as their UTF-8 bytes.
    EXPECT_EQ(Text(feed.mGetItems()[1]->mGetTitle()), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    // A missing child leaves that field of the item empty.
    EXPECT_EQ(Text(feed.mGetItems()[1]->mGetDescription()), "");
    EXPECT_EQ(Text(feed.mGetItems()[2]->mGetTitle()), "");
    EXPECT_EQ(Text(feed.mGetItems()[2]->mGetDescription()), "No title here");
}

// Items start at the first "item" and take in every element after it.
TEST(tRSSFeedTest, ItemsAreTheFirstItemAndEveryElementAfterIt)
{
    // The image's title is not a direct child of channel, so the channel title is T. After the
    // first item every sibling element, entry included, becomes an item, while image, which comes
    // before it, does not.
    tTextStream stream("<rss><channel><title>T</title><image><title>Logo</title></image>"
                       "<item><title>A</title></item><entry><title>B</title></entry>"
                       "<item><title>C</title></item></channel></rss>");
    tRSSFeed feed(stream.mGet());
    EXPECT_EQ(Titles(feed), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(tRSSFeedTest, AFeedThatDoesNotReadLeavesTheEarlierOne)
{
    tTextStream good(kFeed);
    tRSSFeed feed(good.mGet());
    ASSERT_EQ(feed.mGetItems().size(), 3u);
    // A cut-off document, plain text, an Atom root and an rss without a channel; each fails before
    // mResetChannelItems, so the title and items stay.
    const char* const bad[] = {
        "<rss><channel><title>Cut off</title><item>",
        "not XML at all",
        "<?xml version=\"1.0\"?><feed><title>Atom</title></feed>",
        "<rss version=\"2.0\"><title>No channel</title></rss>",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        tTextStream stream(text);
        EXPECT_FALSE(feed.mParseRSSData(stream.mGet()));
        EXPECT_EQ(Text(feed.mGetTitle()), "Comics news");
        EXPECT_EQ(feed.mGetItems().size(), 3u);
    }

    tTextStream empty("");
    // A stream of size 0 is refused before any read.
    EXPECT_FALSE(feed.mParseRSSData(empty.mGet()));
    EXPECT_FALSE(feed.mParseRSSData(nullptr));
    tTextStream closed(kFeed);
    // Closed, so mIsOpenForRead is false and the text is never read.
    closed->mClose();
    EXPECT_FALSE(feed.mParseRSSData(closed.mGet()));
    EXPECT_EQ(feed.mGetItems().size(), 3u);
}

std::string Repeat(const char* text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// rss, channel, item and title around levels more elements.
std::string NestedFeed(size_t levels)
{
    return "<rss><channel><item><title>Deep</title>" + Repeat("<x>", levels) +
           Repeat("</x>", levels) + "</item></channel></rss>";
}

// A feed nested past any real one is refused before the recursive reader can run
// out of stack; one at the limit still reads, on a thread of a small stack too.
TEST(tRSSFeedTest, ADeeplyNestedFeedIsRefused)
{
    tTextStream good(kFeed);
    tRSSFeed feed(good.mGet());
    // 100,000 levels fail the nesting check, which runs before TinyXML parses, so kFeed stays in
    // place.
    tTextStream deep(NestedFeed(100000));
    EXPECT_FALSE(feed.mParseRSSData(deep.mGet()));
    EXPECT_EQ(Text(feed.mGetTitle()), "Comics news");
    EXPECT_EQ(feed.mGetItems().size(), 3u);

    // Shared with the thread; read is looked at only after pthread_join, which orders the thread's
    // write before the check.
    struct tRun
    {
        tRSSFeed* feed;
        bool read;
    } run{&feed, false};
    // rss, channel and item add three levels, so limit nests kXmlNestingLimit deep in all and past
    // one level more.
    tTextStream limit(NestedFeed(kXmlNestingLimit - 3));
    tTextStream past(NestedFeed(kXmlNestingLimit - 2));
    // past runs first and must leave the feed as it was; limit then replaces it.
    tTextStream* streams[] = {&past, &limit};
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    for (tTextStream* stream : streams)
    {
        struct tArgs
        {
            tRun* run;
            tIOBuffer* stream;
        } args{&run, stream->mGet()};
        pthread_t thread;
        // The lambda captures nothing, so it converts to the plain function pointer that
        // pthread_create takes.
        ASSERT_EQ(pthread_create(
                      &thread, &attributes,
                      [](void* p) -> void*
                      {
                          auto* a = static_cast<tArgs*>(p);
                          a->run->read = a->run->feed->mParseRSSData(a->stream);
                          return nullptr;
                      },
                      &args),
                  0);
        pthread_join(thread, nullptr);
        // Only the limit stream reads; past must fail.
        EXPECT_EQ(run.read, stream == &limit);
    }
    pthread_attr_destroy(&attributes);
    // Only the limit feed's single item is left.
    EXPECT_EQ(Titles(feed), std::vector<std::string>{"Deep"});
}

// A channel element that is missing keeps its earlier text; the items are replaced.
TEST(tRSSFeedTest, ANewFeedReplacesItemsAndKeepsChannelTextsItLacks)
{
    tTextStream first(kFeed);
    tRSSFeed feed(first.mGet());
    // No description and no link, so those keep kFeed's texts while the title and items change.
    tTextStream second("<rss><channel><title>Later</title>"
                       "<item><title>Only</title></item></channel></rss>");
    EXPECT_TRUE(feed.mParseRSSData(second.mGet()));
    EXPECT_EQ(Text(feed.mGetTitle()), "Later");
    EXPECT_EQ(Text(feed.mGetDescription()), "What is new & coming");
    EXPECT_EQ(Titles(feed), std::vector<std::string>{"Only"});
    // Empties only the items; the channel texts are untouched.
    feed.mResetChannelItems();
    EXPECT_TRUE(feed.mGetItems().empty());
}

TEST(tRSSFeedTest, DownloadsTheFeedFromItsAddress)
{
    tLocalHttpServer& server = WebTestServer();
    // Larger than one download chunk, and sent in small pieces.
    std::string longFeed = "<rss><channel><title>Long</title>";
    for (int i = 0; i < 200; ++i)
        longFeed += "<item><title>Item " + std::to_string(i) + "</title></item>";
    longFeed += "</channel></rss>";
    tLocalHttpReply pieces = tLocalHttpReply::mBytes(longFeed, tLocalHttpReply::kChunked);
    pieces.fContentType = "application/rss+xml";
    // 700-byte pieces split items across writes, so the joined body must still parse whole.
    pieces.fPieceBytes = 700;
    const std::string path = UniqueWebPath("/feed");
    server.mSetReply(path, pieces);

    // fetchNow downloads and parses inside the constructor, on this thread.
    tRSSFeed feed(tString(server.mURL(path).c_str()), true);
    EXPECT_EQ(Text(feed.mGetTitle()), "Long");
    ASSERT_EQ(feed.mGetItems().size(), 200u);
    EXPECT_EQ(Text(feed.mGetItems()[199]->mGetTitle()), "Item 199");

    // Without fetchNow nothing is fetched until mUpdateRSSFeedData is called.
    tRSSFeed later(tString(server.mURL(path).c_str()), false);
    EXPECT_TRUE(later.mGetItems().empty());
    later.mUpdateRSSFeedData();
    EXPECT_EQ(later.mGetItems().size(), 200u);
}

// Failures keep what the feed held: a malformed reply, a missing feed, a reply cut off.
TEST(tRSSFeedTest, AFeedThatCannotBeFetchedLeavesTheEarlierOne)
{
    tLocalHttpServer& server = WebTestServer();
    const std::string good = UniqueWebPath("/feed");
    // The good path is read last, to show that the server and a feed still work after the
    // failures.
    server.mSetReply(good, tLocalHttpReply::mBytes(kFeed));
    const std::string malformed = UniqueWebPath("/feed");
    server.mSetReply(malformed, tLocalHttpReply::mBytes("<rss><channel><item>"));
    const std::string cut = UniqueWebPath("/feed");
    tLocalHttpReply cutReply = tLocalHttpReply::mBytes(kFeed, tLocalHttpReply::kChunked);
    // The reply is dropped after part of kFeed is sent; the failed transfer clears mIsOpenForRead,
    // so mUpdateRSSFeedData does not parse the partial text.
    cutReply.fDropAfter = 200;
    server.mSetReply(cut, cutReply);

    // The missing path has no reply set on the server.
    for (const std::string& path : {malformed, UniqueWebPath("/missing"), cut})
    {
        SCOPED_TRACE(path);
        tRSSFeed feed(tString(server.mURL(path).c_str()), true);
        // A fresh feed, so empty items and an empty title mean nothing was read.
        EXPECT_TRUE(feed.mGetItems().empty());
        EXPECT_TRUE(feed.mGetTitle().mIsEmpty());
    }

    tRSSFeed feed(tString(server.mURL(good).c_str()), true);
    ASSERT_EQ(feed.mGetItems().size(), 3u);
    // An empty address makes mUpdateRSSFeedData return before any request.
    tRSSFeed empty(tString(), true);
    EXPECT_TRUE(empty.mGetItems().empty());
}

} // namespace
