/*
 * Tests tKvdLogin in two ways: its reply classifiers, called directly on text and on raw bytes,
 * and whole log-in attempts run on a worker against the fixture's local user web server.
 * tLoginRequestTest swaps in its own settings and an in-memory credential store, and seeds the
 * global account and the server's account table with the same name and password. TearDown puts all
 * of this back and requires that no worker is still running. mAttempt runs one attempt to its end,
 * and mUseUserAddress arranges the address list so a test can see whether a failure moved the
 * login to another address.
 */
#include "Source/Store/tKvdLogin.h"

#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "support/tMemoryCredentialStore.h"
#include "support/tStoreWebFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace StoreWeb;

namespace
{

constexpr auto kUsers = tKvdGlobals::kUserWebServer;
// How long a test waits for the server to record a request before it gives up.
const std::chrono::seconds kPatience(20);

std::string Status(tKvdLogin& login)
{
    // Statuses are compared as strings so that a mismatch prints both numbers plainly.
    return std::to_string(login.mGetLoginStatus());
}

// The worker without a UI: no dialogs, the messages by their string keys (no
// string table is loaded, so each key stands for its text).
class tLoginRequestTest : public tStoreWebTest
{
protected:
    void SetUp() override
    {
        tStoreWebTest::SetUp();
        // The previous global settings are kept so TearDown can restore them; until then, every
        // preference the login reads comes from fSettings.
        fPreviousSettings = gSettings;
        gSettings = &fSettings;
        // LoginEndPoll is set very small for every test in the fixture.
        fSettings.mSetPrefsDouble(tString("LoginEndPoll"), 0.001);
        // Credentials go into the shared fCredentials contents instead of a real store; TearDown
        // clears the maker with an empty value.
        tCredentialStore::mSetMaker(tMemoryCredentialStore::mMakerOver(fCredentials));
        mAccount().mSetUserName(Text("reader"));
        mAccount().mSetPassword(Text("Secret99"));
        // The server knows the same name and password as the account, so an attempt whose reply is
        // not overridden logs in.
        Users().mAddAccount("reader", "Secret99");
    }
    void TearDown() override
    {
        gSettings = fPreviousSettings;
        tCredentialStore::mSetMaker({});
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        // Each test must leave no worker running within the limit of 20 given to mWaitForNone.
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    }

    // The global account that the login sends and that a rejected password is cleared from.
    static tKVDAccount& mAccount() { return *gKvdGlobals.mGetAccount(); }

    // One attempt to its end, then the frame's step that turns the status into
    // the message.
    static void mAttempt(tKvdLogin& login)
    {
        login.mAttemptLogin();
        // ASSERT here ends only this helper on failure, not the calling test; the status is
        // checked only after the worker has ended.
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        EXPECT_FALSE(login.mIsThreadRunning());
        login.mDisplayLoginDialog(false);
    }

    // The user web server's list: an address never asked first, then this one,
    // the current.
    std::string mUseUserAddress(const std::string& address)
    {
        // The first address uses an unused port. The loop below moves the current address past it,
        // so a failed attempt that advances to the next address wraps around to this one, and the
        // caller compares the current address with it.
        const std::string first =
            "http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort()) + "/first";
        UseAddresses(first + "|" + address, Assets().mAddress());
        // mPickIPAddress advances one address per call; the loop stops once the given address is
        // current.
        while (Str(gKvdGlobals.mGetLastIPAddress(kUsers)) != address)
            gKvdGlobals.mPickIPAddress(kUsers);
        return first;
    }

    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tPreferences* fPreviousSettings = nullptr;
    std::shared_ptr<tMemoryCredentialStore::tContents> fCredentials =
        std::make_shared<tMemoryCredentialStore::tContents>();
};

std::string Page(const std::string& title, const std::string& body)
{
    // Builds an HTML page with the given title and body, in the shape of the server's error pages.
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

} // namespace

TEST(LoginReply, OnlyOKOrAnAccountNumberLogsIn)
{
    struct tCase
    {
        std::string fReply;
        long fStatus;
        std::string fAccountNumber;
    };
    // Surrounding white space is trimmed and an exact "OK" gives 0. Four groups of four digits
    // joined by hyphens also give 0 and fill the number. UPDATE gives 3, a 403 title gives 5 and a
    // title with 500 gives 6. When a non-empty title is present, the title alone decides: "fine"
    // gives 8 despite the UPDATE and 403 after it. Any other text, the empty reply included, gives
    // 8.
    const tCase cases[] = {
        {"OK", 0, ""},
        {"\t OK \r\n", 0, ""},
        {"BOOK", 8, ""},
        {"OKAY", 8, ""},
        {"Not OK", 8, ""},
        {"1234-5678-9012-3456", 0, "1234-5678-9012-3456"},
        {" 1234-5678-9012-3456\n", 0, "1234-5678-9012-3456"},
        {"1234-5678-9012-3456x", 8, ""},
        {"1234-5678-9012-345", 8, ""},
        {"abcd-efgh-ijkl-mnop", 8, ""},
        {"abcd-efgh-ijklmn", 8, ""},
        {"1234+5678-9012-3456", 8, ""},
        {"UPDATE", 3, ""},
        {"<title>403 Forbidden</title>", 5, ""},
        {"<title>Server 500</title> UPDATE", 6, ""},
        {"<title>fine</title> UPDATE 403", 8, ""},
        // A closing tag first: the whole reply is searched.
        {"</title>UPDATE<title>", 3, ""},
        {"<title></title>403", 5, ""},
        {"", 8, ""},
    };
    for (const tCase& c : cases)
    {
        // The number starts as "stale", so every row also shows that the number is cleared unless
        // the reply is an account number.
        tString number("stale");
        EXPECT_EQ(tKvdLogin::mClassifyReply(Text(c.fReply), number), c.fStatus) << c.fReply;
        EXPECT_EQ(Str(number), c.fAccountNumber) << c.fReply;
    }
}

// mJudgeReply must give one of the five known statuses for any bytes, and a non-empty text exactly
// when the status is 8.
TEST(LoginReply, AnyBytesGetAStatusAndAText)
{
    // The fixed replies cover embedded NUL bytes, bytes that are not valid UTF-8, an unclosed
    // title, 5000 '<' characters, and "OK" after 511 spaces.
    std::vector<std::string> replies = {std::string("\0OK", 3),
                                        std::string("OK\0junk", 7),
                                        "\xff\xfe\x00\x01",
                                        "<title>\xff\xfe"
                                        "403</title>",
                                        "<html><head><title>403",
                                        std::string(5000, '<'),
                                        std::string(511, ' ') + "OK"};
    for (int n = 0; n < 64; ++n)
    {
        std::string bytes;
        // Adds 64 generated replies of lengths 0, 13, 26 and so on up to 819, with bytes from a
        // fixed formula, so every run tests the same inputs.
        for (int i = 0; i < n * 13; ++i)
            bytes += static_cast<char>((i * 7919 + n * 104729) & 0xFF);
        replies.push_back(bytes);
    }
    for (const std::string& reply : replies)
    {
        tString number;
        tString text;
        const long status = tKvdLogin::mJudgeReply(
            reinterpret_cast<const unsigned char*>(reply.data()), reply.size(), number, text);
        EXPECT_TRUE(status == 0 || status == 3 || status == 5 || status == 6 || status == 8);
        EXPECT_EQ(status == 8, !text.mIsEmpty()) << status;
    }
    tString number;
    tString text;
    // A null pointer with a non-zero length still gives status 8 and the text "0".
    EXPECT_EQ(tKvdLogin::mJudgeReply(nullptr, 100, number, text), 8);
    EXPECT_EQ(Str(text), "0");
}

TEST_F(tLoginRequestTest, EachReplyGivesItsStatusAndMessage)
{
    const std::string longReply(600, 'x');
    struct tCase
    {
        const char* fName;
        // A reply file for the endpoint, or the account's own answer when empty.
        std::string fReply;
        std::string fScenarios;
        long fStatus;
        std::string fAccountNumber;
        std::string fMessage;
        bool fPasswordEmptied;
        bool fAddressMoved;
    };
    // Only the 403 page without body text empties the stored password. A 403 page with a paragraph
    // shows that paragraph with status 8. A 404 shows its reason, or the code when there is no
    // reason. A reply cut short counts as a connection failure. Every failure except the 403
    // without text moves the login to the next address; successes and UPDATE do not.
    const tCase cases[] = {
        {"OK", "OK", "", 0, "", "", false, false},
        {"OK with white space", " OK\r\n", "", 0, "", "", false, false},
        {"BOOK", "BOOK", "", 8, "", "0", false, true},
        {"OKAY", "OKAY", "", 8, "", "0", false, true},
        {"account number", "1234-5678-9012-3456", "", 0, "1234-5678-9012-3456", "", false, false},
        {"account number and more", "1234-5678-9012-3456x", "", 8, "", "0", false, true},
        {"letters", "abcd-efgh-ijkl-mnop", "", 8, "", "0", false, true},
        {"UPDATE", "UPDATE", "", 3, "", "LoginError_UPDATE", false, false},
        {"403 without text", Page("403 Forbidden", ""), "", 5, "", "LoginError_INVALID", true,
         false},
        {"403 with text", Page("403 Forbidden", "<h1>Forbidden</h1><p>This account is closed.</p>"),
         "", 8, "", "This account is closed.", false, true},
        {"500", Page("500 Internal Server Error", ""), "", 6, "", "LoginError_SVRERROR", false,
         true},
        {"plain text", "hello", "", 8, "", "0", false, true},
        {"404", "", "status-404", 8, "", "Not Found", false, true},
        {"404 without reason", "", "status-404/reasonless", 8, "", "404", false, true},
        {"600 bytes", longReply, "", 8, "", "0", false, true},
        {"cut short", "", "short", 8, "", "Error_ConnFail", false, true},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // A case with no reply text removes any file an earlier case wrote, so the server's own
        // answer for the account is used.
        if (c.fReply.empty())
            Users().mRemoveReply("UserLogin.cgi");
        else
            Users().mWriteReply("UserLogin.cgi", "HTTP/1.1 200 OK", c.fReply);
        const std::string first = mUseUserAddress(Users().mAddress(c.fScenarios));
        // The password is reset in each case because the 403 case empties it.
        mAccount().mSetPassword(Text("Secret99"));
        // A login built with a null argument runs without a UI, which is what lets mAttempt
        // proceed without dialogs.
        tKvdLogin login(nullptr);
        mAttempt(login);
        EXPECT_EQ(Status(login), std::to_string(c.fStatus));
        EXPECT_EQ(login.mIsLoginDone(), c.fStatus == 0);
        tString number;
        login.mGetAccountNumber(number);
        EXPECT_EQ(Str(number), c.fAccountNumber);
        EXPECT_EQ(Str(login.mGetLoginStr()), c.fMessage);
        EXPECT_EQ(Str(mAccount().mGetPassword()), c.fPasswordEmptied ? "" : "Secret99");
        EXPECT_EQ(Str(gKvdGlobals.mGetLastIPAddress(kUsers)) == first, c.fAddressMoved);
    }
    // Each attempt, the one cut short included, reaches the endpoint exactly once.
    EXPECT_EQ(Users().mRequestCount("/kvd/UserLogin.cgi"), std::size(cases));
}

TEST_F(tLoginRequestTest, NoConnectionIsAConnectionFailure)
{
    // The connect deadline is made short enough that the slow server below misses it.
    fSettings.mSetPrefsDouble(tString("LoginConnectDeadline"), 0.05);
    const std::string refused = "http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort());
    // A refused port and a server that answers too slowly must both give status 8, the message
    // Error_ConnFail, and a move to the next address.
    for (const std::string& address : {refused, Users().mAddress("slow-30000")})
    {
        SCOPED_TRACE(address);
        const std::string first = mUseUserAddress(address);
        tKvdLogin login(nullptr);
        mAttempt(login);
        EXPECT_EQ(login.mGetLoginStatus(), 8);
        EXPECT_EQ(Str(login.mGetLoginStr()), "Error_ConnFail");
        EXPECT_EQ(Str(gKvdGlobals.mGetLastIPAddress(kUsers)), first);
    }
}

TEST_F(tLoginRequestTest, TheQueryCarriesTheAccountEncoded)
{
    // The name and password contain '&', '=', '%', '+', spaces and non-ASCII bytes, all of which
    // must reach the server unchanged.
    mAccount().mSetUserName(Text("r\xc3\xa9"
                                 "ader&1"));
    mAccount().mSetPassword(Text("p=q %2 +"));
    Users().mAddAccount("r\xc3\xa9"
                        "ader&1",
                        "p=q %2 +");
    tKvdLogin login(nullptr);
    mAttempt(login);
    EXPECT_TRUE(login.mIsLoginDone());
    const std::vector<tLocalServiceRequest> log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].fPath, "/kvd/UserLogin.cgi");
    // The server logs its fields decoded, in order: username, password, then version "2".
    const std::vector<std::pair<std::string, std::string>> fields = {{"username", "r\xc3\xa9"
                                                                                  "ader&1"},
                                                                     {"password", "p=q %2 +"},
                                                                     {"version", "2"}};
    EXPECT_EQ(log[0].fFields, fields);
}

TEST_F(tLoginRequestTest, AnAbortWhileConnectingEndsTheAttempt)
{
    UseServers("slow-30000");
    tKvdLogin login(nullptr);
    login.mAttemptLogin();
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, kPatience));
    // The busy dialog's abort button, with no busy dialog to change.
    tKvdLogin::OnCloseBusyModal(nullptr, tString("AbortButton"), nullptr);
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    // An abort while connecting gives status 9, which the message step then turns into
    // LoginError_ABORTED.
    EXPECT_EQ(login.mGetLoginStatus(), 9);
    login.mDisplayLoginDialog(false);
    EXPECT_EQ(Str(login.mGetLoginStr()), "LoginError_ABORTED");
    // Once the attempt has ended there is nothing left to abort, so mAbortLoginAttempt returns
    // false.
    EXPECT_FALSE(login.mAbortLoginAttempt());
    // The abort must not leave a request open.
    EXPECT_EQ(tStoreRequest::mGetOpenCount(), 0u);
}

TEST_F(tLoginRequestTest, AnAbortAfterTheOpenLeavesTheResult)
{
    // The reply's first byte comes at once, the rest a little later.
    UseServers("stall-200");
    tKvdLogin login(nullptr);
    login.mAttemptLogin();
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, kPatience));
    {
        // The program connects one transfer at a time: this one opens once the
        // log-in's has.
        tStoreRequest probe(kUsers, tString("/kvd/Complete.cgi"), {});
        ASSERT_TRUE(probe.mOpen());
    }
    // This abort comes after the request has opened, so the reply is still read and the login
    // succeeds with status 0.
    tKvdLogin::OnCloseBusyModal(nullptr, tString("AbortButton"), nullptr);
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(login.mGetLoginStatus(), 0);
    EXPECT_TRUE(login.mIsLoginDone());
}

TEST_F(tLoginRequestTest, TheDestructorReturnsOnceTheWorkerHasEnded)
{
    UseServers("slow-30000");
    auto login = std::make_unique<tKvdLogin>(nullptr);
    // Building a login registers it as the static fKvdLogin, and destroying it clears that
    // pointer.
    EXPECT_EQ(tKvdLogin::fKvdLogin, login.get());
    login->mAttemptLogin();
    EXPECT_TRUE(login->mIsThreadRunning());
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 1);
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, kPatience));
    // The reset happens while the worker waits on the slow server; the destructor must return with
    // the pointer cleared and no request open.
    login.reset();
    EXPECT_EQ(tKvdLogin::fKvdLogin, nullptr);
    EXPECT_EQ(tStoreRequest::mGetOpenCount(), 0u);
    // Only the worker's count is left to go.
    EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
}

TEST_F(tLoginRequestTest, CancellingEveryRequestEndsTheWorkerAtOnce)
{
    // Neither the deadline nor the server would end it for ten minutes.
    fSettings.mSetPrefsDouble(tString("LoginConnectDeadline"), 600);
    UseServers("slow-600000");
    tKvdLogin login(nullptr);
    login.mAttemptLogin();
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, kPatience));
    // mCancelAll closes the open transfer, so the worker ends well before the deadline or the
    // server would end it, with status 8 and a connection error text.
    tStoreRequest::mCancelAll();
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(login.mGetLoginStatus(), 8);
    EXPECT_EQ(Str(login.mGetConnectionErrorText()), "Error_ConnFail");
}
