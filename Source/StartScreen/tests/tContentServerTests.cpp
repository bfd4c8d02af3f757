// The local content server itself: its files, its stamps and its news feed.

#include "HTML/tRSSFeed.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/Store/tStoreRequest.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace StartupTest;

namespace
{

using tContentServerTest = tStartupFeedTest;

// The answer to one request: its HTTP code and the body read, which is empty when the request did
// not open.
struct tAnswer
{
    unsigned long fCode = 0;
    std::string fBody;
};

// Asks the shared server for a path with its query and reads at most 1 MiB (1 << 20 bytes) of
// body; the code is taken even when opening failed, so a 404 still shows.
tAnswer Ask(const std::string& pathAndQuery)
{
    tStoreRequest request(Text(Server().mAddress() + pathAndQuery));
    tAnswer answer;
    if (request.mOpen())
    {
        request.mHeaderError();
        request.mReadBody(1 << 20);
        answer.fBody.assign(request.mGetBody().begin(), request.mGetBody().end());
    }
    answer.fCode = request.mGetCode();
    return answer;
}

} // namespace

TEST_F(tContentServerTest, ContentFilesAreServedByNameAndNeverFromOutside)
{
    mServe("cover 1.png", "picture");
    Server().mWriteFile("secret.txt", "outside");
    EXPECT_EQ(Ask("/KVD_Content/cover%201.png").fBody, "picture");
    EXPECT_EQ(Ask("/KVD_Content/missing.png").fCode, 404u);
    // "%2E%2E%2F" is "../" fully percent-encoded, and the next line encodes only the slash;
    // neither may reach the file written outside KVD_Content.
    EXPECT_EQ(Ask("/KVD_Content/%2E%2E%2Fsecret.txt").fCode, 404u);
    EXPECT_EQ(Ask("/KVD_Content/..%2Fsecret.txt").fCode, 404u);
    // The request is counted under its encoded path, once.
    EXPECT_EQ(Server().mRequestCount("/KVD_Content/cover%201.png"), 1u);
}

TEST_F(tContentServerTest, AStampSegmentSetsOrRemovesTheDocumentsLastUpdate)
{
    mServe("With.xml", Featured("2009-01-01-00:00:00", {"A"}));
    mServe("Without.xml", Featured("", {"A"}));
    struct tCase
    {
        const char* fPath;
        const char* fStamp; // empty: none
    };
    // A stamp segment before KVD_Content replaces a document's stamp, adds one where there was
    // none, and "stamp-none" removes it, while the records stay as written.
    const tCase cases[] = {
        {"/KVD_Content/With.xml", "2009-01-01-00:00:00"},
        {"/stamp-2010-03-05-12:00:00/KVD_Content/With.xml", "2010-03-05-12:00:00"},
        {"/stamp-2011-01-01-00:00:00/KVD_Content/Without.xml", "2011-01-01-00:00:00"},
        {"/stamp-none/KVD_Content/With.xml", ""},
    };
    for (const tCase& c : cases)
    {
        // Four zero bytes end the body, so the stamp parser, which takes a char pointer, finds an
        // end.
        const std::string body = Ask(c.fPath).fBody + std::string(4, '\0');
        tString stamp;
        tStartupScreen::mGetCurrentUpdateTime(body.c_str(), stamp);
        EXPECT_EQ(Str(stamp), c.fStamp) << c.fPath;
        EXPECT_NE(body.find("<TITLE>A</TITLE>"), std::string::npos) << c.fPath;
    }
}

TEST_F(tContentServerTest, TheFeedHasTheItemsAskedForOrTheFileWritten)
{
    // With no query the feed has ten items, and items=N asks for N, including none.
    for (const auto& [query, items] :
         std::vector<std::pair<std::string, size_t>>{{"", 10}, {"?items=3", 3}, {"?items=0", 0}})
    {
        std::string body = Ask("/feed.php" + query).fBody;
        tIOBuffer stream(reinterpret_cast<unsigned char*>(body.data()), body.size());
        tRSSFeed feed(&stream);
        ASSERT_EQ(feed.mGetItems().size(), items) << query;
        if (items > 0)
        {
            EXPECT_EQ(Str(feed.mGetItems()[0]->mGetLink()).rfind("http://", 0), 0u);
        }
    }
    // With feed=all the server returns the written feed.xml as it is, even when it is not a feed.
    Server().mWriteFile("feed.xml", "not a feed");
    EXPECT_EQ(Ask("/feed.php?feed=all").fBody, "not a feed");
}
