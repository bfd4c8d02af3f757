#include "Source/Store/tStoreRequest.h"

#include "SystemInterface/MicroClock.h"
#include "support/tStoreWebFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace StoreWeb;

namespace
{

using tStoreRequestTest = tStoreWebTest;

constexpr auto kUsers = tKvdGlobals::kUserWebServer;
constexpr auto kAssets = tKvdGlobals::kAssetDeliveryServer;
const std::chrono::seconds kPatience(20);

tStoreRequest::tFields Fields(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    tStoreRequest::tFields fields;
    for (const auto& [name, value] : pairs)
        fields.push_back({Text(name), Text(value)});
    return fields;
}

std::string Body(const tStoreRequest& request)
{
    const std::vector<unsigned char>& body = request.mGetBody();
    return std::string(body.begin(), body.end());
}

std::string ErrorPage(const std::string& title, const std::string& message)
{
    return "<html><head><title>" + title + "</title></head><body><h1>x</h1><p>" + message +
           "</p></body></html>";
}

} // namespace

TEST(StoreRequestQuery, ValuesArePercentEncodedAsUTF8)
{
    struct tCase
    {
        std::string fValue;
        std::string fEncoded;
    };
    const tCase cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b&c=d+e%f", "a%20b%26c%3Dd%2Be%25f"},
        {"\xc3\xa9", "%C3%A9"},
        {"\xf0\x9f\x98\x80", "%F0%9F%98%80"},
        {"/?#[]@!$'()*,;", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B"},
        {"", ""},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(Str(tStoreRequest::mPercentEncode(Text(c.fValue))), c.fEncoded) << c.fValue;
    // 8-bit text is encoded by its characters, as UTF-8.
    EXPECT_EQ(Str(tStoreRequest::mPercentEncode(tString("\xe9", kStringEncodingChar))), "%C3%A9");
    EXPECT_EQ(
        Str(tStoreRequest::mFormQuery(Fields({{"username", "a&b"}, {"version", "2"}, {"x", ""}}))),
        "username=a%26b&version=2&x=");
}

TEST_F(tStoreRequestTest, ValuesArriveAsGivenInTheirOrder)
{
    std::string longValue;
    while (longValue.size() < 300)
        longValue += "x&=+% \xc3\xa9";
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"username", "a&b"}, {"password", "p=q"},    {"plus", "1+1"},
        {"percent", "100%"}, {"blank", "two words"}, {"accent", "caf\xc3\xa9"},
        {"long", longValue}, {"empty", ""},          {"username", "again"}};
    tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), Fields(sent));
    ASSERT_TRUE(request.mOpen());
    EXPECT_FALSE(request.mHeaderError());
    EXPECT_EQ(request.mGetCode(), 200u);
    EXPECT_TRUE(request.mIsText());
    ASSERT_TRUE(request.mReadBody(511));
    EXPECT_EQ(Body(request), "OK");
    EXPECT_FALSE(request.mContentError());
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultNone);

    const std::vector<tLocalServiceRequest> log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].fServer, "KvdUsrWebSvr");
    EXPECT_EQ(log[0].fPath, "/kvd/Complete.cgi");
    EXPECT_EQ(log[0].fFields, sent);
}

TEST_F(tStoreRequestTest, EachServerIsReachedAtItsOwnAddress)
{
    tStoreRequest request(kAssets, tString("/kvd/Complete.cgi"), Fields({{"token", "t"}}));
    ASSERT_TRUE(request.mOpen());
    EXPECT_FALSE(request.mHeaderError());
    const std::vector<tLocalServiceRequest> log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].fServer, "KvdAsmDelSvr");
}

TEST_F(tStoreRequestTest, TheHeaderCheckJudgesTheFinalStatus)
{
    struct tCase
    {
        const char* fScenarios;
        bool fError;
        unsigned long fCode;
        const char* fReason;
    };
    const tCase cases[] = {
        {"", false, 200, "OK"},
        {"status-204", false, 204, "No Content"},
        {"reasonless", false, 200, ""},
        {"status-299", false, 299, "Status"},
        {"status-500", true, 500, "Internal Server Error"},
        {"status-404/reasonless", true, 404, ""},
        {"status-302", true, 302, "Found"},
    };
    for (const tCase& c : cases)
    {
        UseServers(c.fScenarios);
        tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), Fields({{"username", "u"}}));
        ASSERT_TRUE(request.mOpen()) << c.fScenarios;
        EXPECT_EQ(request.mHeaderError(), c.fError) << c.fScenarios;
        EXPECT_EQ(request.mGetCode(), c.fCode) << c.fScenarios;
        EXPECT_EQ(Str(request.mGetReason()), c.fReason) << c.fScenarios;
        EXPECT_EQ(request.mGetResult(),
                  c.fError ? tStoreRequest::kResultHeaderError : tStoreRequest::kResultNone)
            << c.fScenarios;
    }
    // The redirect of the 302 was not followed.
    EXPECT_EQ(Users().mRequestCount("/kvd/Complete.cgi"), 0u);
    EXPECT_EQ(Users().mRequestCount("/kvd/UserLogin.cgi"), std::size(cases));
}

TEST_F(tStoreRequestTest, AFailedStatusKeepsItsReasonAndBody)
{
    const std::string page = ErrorPage("404 Not Found", "No such page.");
    Users().mWriteReply("UserLogin.cgi", "HTTP/1.1 404 Not Found", page);
    tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), {});
    ASSERT_TRUE(request.mOpen());
    EXPECT_TRUE(request.mHeaderError());
    EXPECT_EQ(request.mGetCode(), 404u);
    EXPECT_EQ(Str(request.mGetReason()), "Not Found");
    ASSERT_TRUE(request.mReadBody(4096));
    EXPECT_EQ(Body(request), page);
    EXPECT_TRUE(request.mContentError());
    EXPECT_EQ(Str(request.mGetMessage()), "No such page.");
    // The first failure stays the result.
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultHeaderError);
}

TEST_F(tStoreRequestTest, AnErrorPageWithStatus200IsFoundByTheContentCheck)
{
    UseServers("errorpage-500");
    tStoreRequest request(kUsers, tString("/kvd/Purchase.cgi"), Fields({{"kvdID", "b"}}));
    ASSERT_TRUE(request.mOpen());
    EXPECT_FALSE(request.mHeaderError());
    EXPECT_TRUE(request.mIsText());
    ASSERT_TRUE(request.mReadBody(1999));
    EXPECT_TRUE(request.mContentError());
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultErrorPage);
    EXPECT_EQ(request.mGetCode(), 500u);
    EXPECT_EQ(Str(request.mGetReason()), "Internal Server Error");
    EXPECT_EQ(Str(request.mGetMessage()), "The store could not answer the request.");
}

TEST_F(tStoreRequestTest, ARefusedPortGivesNoConnection)
{
    UseAddresses("http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort()),
                 Assets().mAddress());
    for (const bool background : {false, true})
    {
        tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), {});
        const bool opened =
            background ? request.mOpenInBackground(MicroClockTime() + 20e6, {}) : request.mOpen();
        EXPECT_FALSE(opened);
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultNoConnection);
        EXPECT_TRUE(request.mHeaderError());
        EXPECT_EQ(request.mGetCode(), 0u);
        EXPECT_FALSE(request.mReadBody(100));
        EXPECT_EQ(request.mReadBlock(nullptr, 0), 0u);
    }
}

TEST_F(tStoreRequestTest, ABackgroundOpenEndsAtItsDeadlineOrAbort)
{
    UseServers("slow-30000");
    {
        tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), {});
        EXPECT_FALSE(request.mOpenInBackground(MicroClockTime() + 50000, {}));
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultTimedOut);
    }
    {
        tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), {});
        // Raised once the server holds the request (the one timed out above
        // may reach it late, or not at all).
        const auto before = Users().mRequestCount("/kvd/UserLogin.cgi");
        const auto abort = [before]
        { return Users().mRequestCount("/kvd/UserLogin.cgi") > before; };
        EXPECT_FALSE(request.mOpenInBackground(MicroClockTime() + 60e6, abort));
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultAborted);
    }
    UseServers("slow-20");
    tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
    ASSERT_TRUE(request.mOpenInBackground(MicroClockTime() + 20e6, [] { return false; }));
    EXPECT_FALSE(request.mHeaderError());
    ASSERT_TRUE(request.mReadBody(10));
    EXPECT_EQ(Body(request), "OK");
}

TEST_F(tStoreRequestTest, ABodyOverTheCapIsOversized)
{
    const std::string body(1000, 'b');
    Users().mWriteReply("Complete.cgi", "HTTP/1.1 200 OK", body);
    {
        tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
        ASSERT_TRUE(request.mOpen());
        ASSERT_TRUE(request.mReadBody(1000));
        EXPECT_EQ(Body(request), body);
    }
    {
        tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
        ASSERT_TRUE(request.mOpen());
        EXPECT_FALSE(request.mReadBody(999));
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultOversized);
        // The beginning stays for a caller that judges a reply by it.
        EXPECT_EQ(Body(request), body.substr(0, 999));
    }
    // A body without a stated length, far longer than the cap: read no further.
    UseServers("oversized");
    tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
    ASSERT_TRUE(request.mOpen());
    EXPECT_FALSE(request.mHeaderError());
    EXPECT_FALSE(request.mReadBody(1 << 20));
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultOversized);
    EXPECT_EQ(request.mGetBody().size(), 1u << 20);
}

TEST_F(tStoreRequestTest, ABodyCutShortIsAFailureAndATrickleArrivesWhole)
{
    std::string body;
    for (int i = 0; body.size() < 300000; ++i)
        body += std::to_string(i) + ",";
    Users().mWriteReply("Complete.cgi", "HTTP/1.1 200 OK", body);

    // Cut off after the open: the pieces leave it time to see the body start (a
    // reply that fails before that is a failed open).
    UseServers("short/trickle-50");
    {
        tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
        ASSERT_TRUE(request.mOpen());
        EXPECT_FALSE(request.mReadBody(1 << 20));
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultCutShort);
        EXPECT_TRUE(request.mGetBody().empty());
    }
    {
        tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
        ASSERT_TRUE(request.mOpen());
        std::vector<unsigned char> block(tStoreRequest::kReadBlockBytes);
        while (request.mReadBlock(block.data(), block.size()) > 0)
        {
        }
        EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultCutShort);
    }

    UseServers("trickle-2");
    tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
    ASSERT_TRUE(request.mOpen());
    std::string got;
    std::vector<unsigned char> block(7000);
    for (;;)
    {
        const unsigned long long n = request.mReadBlock(block.data(), block.size());
        if (n == 0)
            break;
        got.append(block.begin(), block.begin() + static_cast<long>(n));
    }
    EXPECT_EQ(got, body);
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultNone);
}

TEST_F(tStoreRequestTest, FailuresAreLoggedByPathCodeAndReasonOnly)
{
    const std::string password = "Pa55&wo rd=%";
    const std::string token = "T0kenSecret";
    const auto fields = Fields({{"username", "reader"}, {"password", password}, {"token", token}});
    testing::internal::CaptureStderr();
    {
        UseServers("status-404");
        tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), fields);
        request.mOpen();
        request.mHeaderError();
    }
    {
        UseServers("errorpage-403");
        tStoreRequest request(kUsers, tString("/kvd/Purchase.cgi"), fields);
        request.mOpen();
        request.mHeaderError();
        request.mReadBody(1999);
        request.mContentError();
    }
    {
        UseServers("oversized", "oversized");
        tStoreRequest request(kAssets, tString("/kvd/DownloadBook.cgi"), fields);
        request.mOpen();
        request.mReadBody(100);
    }
    {
        UseServers("slow-30000");
        tStoreRequest request(kUsers, tString("/kvd/Account.cgi"), fields);
        request.mOpenInBackground(MicroClockTime() + 20000, {});
    }
    {
        UseAddresses("http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort()),
                     Assets().mAddress());
        tStoreRequest request(kUsers, tString("/kvd/QueryTitles.cgi"), fields);
        request.mOpen();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("/kvd/UserLogin.cgi failed: 404 Not Found\n"), std::string::npos) << log;
    EXPECT_NE(log.find("/kvd/Purchase.cgi failed: 403 Forbidden\n"), std::string::npos) << log;
    EXPECT_NE(log.find("/kvd/DownloadBook.cgi failed: 0 oversized\n"), std::string::npos) << log;
    EXPECT_NE(log.find("/kvd/Account.cgi failed: 0 timed out\n"), std::string::npos) << log;
    EXPECT_NE(log.find("/kvd/QueryTitles.cgi failed: 0 no connection\n"), std::string::npos) << log;
    for (const std::string& secret :
         {password, std::string("Pa55"), token, std::string("reader"), std::string("?"),
          std::string("username"), std::string("127.0.0.1")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

TEST_F(tStoreRequestTest, CancelAllEndsEveryWaitingRequestAtOnce)
{
    UseServers("slow-60000");
    std::vector<std::thread> workers;
    std::vector<tStoreRequest::eResult> results(3, tStoreRequest::kResultNone);
    for (size_t i = 0; i < results.size(); ++i)
        workers.emplace_back(
            [i, &results]
            {
                tStoreRequest request(kUsers, tString("/kvd/UserLogin.cgi"), {});
                if (i == 2)
                    request.mOpenInBackground(MicroClockTime() + 60e6, {});
                else
                    request.mOpen();
                results[i] = request.mGetResult();
            });
    // One transfer of the program connects at a time: the first holds the server,
    // the others wait to connect.
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, kPatience));
    while (tStoreRequest::mGetOpenCount() < results.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    tStoreRequest::mCancelAll();
    for (std::thread& worker : workers)
        worker.join();
    for (const tStoreRequest::eResult result : results)
        EXPECT_EQ(result, tStoreRequest::kResultCancelled);
    EXPECT_EQ(tStoreRequest::mGetOpenCount(), 0u);

    // A cancelled request sends nothing.
    UseServers();
    tStoreRequest request(kUsers, tString("/kvd/Complete.cgi"), {});
    request.mCancel();
    EXPECT_FALSE(request.mOpen());
    EXPECT_EQ(request.mGetResult(), tStoreRequest::kResultCancelled);
    EXPECT_EQ(Users().mRequestCount("/kvd/Complete.cgi"), 0u);
}

TEST_F(tStoreRequestTest, AWholeURLIsAskedAsItStandsAndOnlyOverTheWeb)
{
    const std::string complete = Users().mAddress() + "/kvd/Complete.cgi";
    tStoreRequest request(Text(complete + "?a=b%26c"));
    EXPECT_EQ(Str(request.mGetPath()), "/kvd/Complete.cgi");
    ASSERT_TRUE(request.mOpen());
    EXPECT_FALSE(request.mHeaderError());
    ASSERT_TRUE(request.mReadBody(10));
    EXPECT_EQ(Body(request), "OK");
    std::vector<tLocalServiceRequest> log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].fFields, (std::vector<std::pair<std::string, std::string>>{{"a", "b&c"}}));

    const std::string port = std::to_string(Users().mPort());
    for (const std::string& url :
         std::vector<std::string>{"file:///etc/passwd", "ftp://127.0.0.1:" + port + "/x",
                                  "127.0.0.1:" + port + "/kvd/Complete.cgi", "http://",
                                  "https:///x", "javascript:alert(1)", ""})
    {
        tStoreRequest refused(Text(url));
        EXPECT_FALSE(tStoreRequest::mIsWebURL(Text(url))) << url;
        EXPECT_FALSE(refused.mOpen()) << url;
        EXPECT_FALSE(refused.mOpenInBackground(MicroClockTime() + 20e6, {})) << url;
        EXPECT_EQ(refused.mGetResult(), tStoreRequest::kResultNotWeb) << url;
        EXPECT_TRUE(refused.mHeaderError());
        EXPECT_FALSE(refused.mReadBody(10));
    }
    EXPECT_TRUE(tStoreRequest::mIsWebURL(Text("HTTPS://content.store.invalid/KVD_Content/")));
    EXPECT_EQ(Users().mRequests().size(), 1u);

    // Logged by its path alone: no scheme, host, user, password or query.
    testing::internal::CaptureStderr();
    {
        tStoreRequest failing(Text("http://reader:Secret@127.0.0.1:" + port +
                                   "/status-404/kvd/Complete.cgi?token=T0ken#part"));
        failing.mOpen();
        failing.mHeaderError();
        tStoreRequest local(Text("file:///home/reader/private.txt"));
        local.mOpen();
    }
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("/status-404/kvd/Complete.cgi failed: 404 Not Found\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("failed: 0 not a web address\n"), std::string::npos) << text;
    for (const char* secret : {"Secret", "reader", "T0ken", "127.0.0.1", "part", "private"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
}
