/*
 * Exercises the fixture's local user and asset servers through real tStoreRequest calls: the
 * log-in and account table, catalogue blocks, covers and previews, book delivery, reply-shaping
 * scenarios, and reply files written for an endpoint. Ask sends one request through the usual
 * steps and gathers the results into a tReply. Unzip, Titles and Hex12 decode what the servers
 * send back: ZIP archives, title XML, and the 12-digit hex length that precedes delivered
 * archives. Each test sets up the server's state first, through accounts, catalogue size, files or
 * scenarios, and then checks the bytes that come back.
 */
#include "Files/Archives/tIOUnzip.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Store/tStoreRequest.h"
#include "support/tStoreWebFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace StoreWeb;

namespace
{

using tLocalServicesTest = tStoreWebTest;

constexpr auto kUsers = tKvdGlobals::kUserWebServer;
constexpr auto kAssets = tKvdGlobals::kAssetDeliveryServer;

struct tReply
{
    // fOpened is set to what mOpen returned. The later fields are filled even when the open fails,
    // with whatever the request reports.
    bool fOpened = false;
    unsigned long fCode = 0;
    std::string fReason;
    bool fText = false;
    std::string fBody;
    // Stays kResultNone unless the request reports another result.
    tStoreRequest::eResult fResult = tStoreRequest::kResultNone;
};

// Runs the steps in their fixed order whatever each one returns: open, header check, code, reason
// and type, then a body read of at most 64 << 20 (67108864) bytes, then the result.
tReply Ask(tKvdGlobals::eKVDServers server, const std::string& path,
           const std::vector<std::pair<std::string, std::string>>& pairs)
{
    tStoreRequest::tFields fields;
    for (const auto& [name, value] : pairs)
        fields.push_back({Text(name), Text(value)});
    tStoreRequest request(server, Text(path), fields);
    tReply reply;
    reply.fOpened = request.mOpen();
    request.mHeaderError();
    reply.fCode = request.mGetCode();
    reply.fReason = Str(request.mGetReason());
    reply.fText = request.mIsText();
    request.mReadBody(64 << 20);
    const std::vector<unsigned char>& body = request.mGetBody();
    reply.fBody.assign(body.begin(), body.end());
    reply.fResult = request.mGetResult();
    return reply;
}

// The members of a ZIP archive by name; false when it is no archive.
bool Unzip(const std::string& bytes, std::map<std::string, std::string>& members)
{
    members.clear();
    std::vector<unsigned char> copy(bytes.begin(), bytes.end());
    // The archive reads from a buffer over copy's bytes; copy is declared first, so it is
    // destroyed after the archive.
    tIOUnzip archive(new tIOBuffer(copy.data(), static_cast<unsigned long>(copy.size())), true);
    std::vector<tString> names;
    // Returns false when the bytes are no archive, leaving members empty.
    if (!archive.mIsValid() || !archive.mGetFilesInArchive(names, {}))
        return false;
    for (const tString& name : names)
    {
        archive.mSetFileName(name);
        std::string data;
        if (archive.mOpenForRead())
        {
            // The member is sized to the length the archive reports, then cut to the bytes
            // actually read. A member that cannot be opened is recorded with empty data.
            data.resize(static_cast<size_t>(archive.mGetSize()));
            data.resize(static_cast<size_t>(archive.mRead(data.data(), data.size())));
        }
        members[Str(name)] = data;
    }
    return true;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // The whole file is read in binary mode, so its bytes can be compared byte for byte with
    // archive members.
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::map<std::string, std::string>> Titles(const std::string& xml)
{
    std::vector<std::map<std::string, std::string>> titles;
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // Without a Titles root element the loop never starts and the result is an empty vector.
    const TiXmlElement* root = document.FirstChildElement("Titles");
    for (const TiXmlElement* title = root != nullptr ? root->FirstChildElement("Title") : nullptr;
         title != nullptr; title = title->NextSiblingElement("Title"))
    {
        std::map<std::string, std::string> columns;
        for (const TiXmlElement* column = title->FirstChildElement(); column != nullptr;
             column = column->NextSiblingElement())
            columns[column->Value()] = column->GetText() != nullptr ? column->GetText() : "";
        titles.push_back(columns);
    }
    return titles;
}

std::string Hex12(size_t n)
{
    char text[16];
    // Formats n as twelve zero-padded uppercase hex digits; 4096, for example, gives
    // "000000001000".
    std::snprintf(text, sizeof(text), "%012zX", n);
    return text;
}

} // namespace

TEST_F(tLocalServicesTest, LogInAndAccountsAnswerFromTheAccountTable)
{
    Users().mAddAccount("reader", "Secret123");
    // The third argument is the exact reply given for that account, here an account number instead
    // of "OK".
    Users().mAddAccount("numbered", "Secret123", "1234-5678-9012-3456");
    const auto login = [](const std::string& user, const std::string& password)
    {
        return Ask(kUsers, "/kvd/UserLogin.cgi",
                   {{"username", user}, {"password", password}, {"version", "2"}});
    };
    EXPECT_EQ(login("reader", "Secret123").fBody, "OK");
    EXPECT_EQ(login("numbered", "Secret123").fBody, "1234-5678-9012-3456");
    // A wrong password is still answered with code 200 and a text page whose title is 403
    // Forbidden; an unknown name gets the same page.
    const tReply refused = login("reader", "wrong");
    EXPECT_EQ(refused.fCode, 200u);
    EXPECT_TRUE(refused.fText);
    EXPECT_EQ(refused.fBody, "<html><head><title>403 Forbidden</title></head><body></body></html>");
    EXPECT_EQ(login("nobody", "").fBody, refused.fBody);

    const auto account = [](const std::string& kind, const std::string& user)
    {
        return Ask(kUsers, "/kvd/Account.cgi",
                   {{"reqtype", kind},
                    {"version", "2"},
                    {"username", user},
                    {"password", "Pw1pw1pw"}})
            .fBody;
    };
    // CHECK answers GOOD for a free name and INUSE for a taken one. CREATE answers SUCCESS once
    // and EXISTS after that, and a created account can log in.
    EXPECT_EQ(account("CHECK", "newcomer"), "GOOD");
    EXPECT_EQ(account("CHECK", "reader"), "INUSE");
    EXPECT_EQ(account("CREATE", "newcomer"), "SUCCESS");
    EXPECT_EQ(account("CHECK", "newcomer"), "INUSE");
    EXPECT_EQ(account("CREATE", "newcomer"), "EXISTS");
    EXPECT_EQ(login("newcomer", "Pw1pw1pw").fBody, "OK");
    // An entry may give the exact reply of any request naming it.
    Users().mAddAccount("odd", "x", "GOOD\n");
    EXPECT_EQ(account("CHECK", "odd"), "GOOD\n");
    // Earlier entries survive the additions, the server's own included.
    EXPECT_EQ(login("numbered", "Secret123").fBody, "1234-5678-9012-3456");
    EXPECT_EQ(account("CHECK", "newcomer"), "INUSE");
}

TEST_F(tLocalServicesTest, CatalogueBlocksAreOneEntryOfTitleXML)
{
    // The catalogue holds 450 titles; the second number appears at the end of every entry name.
    Users().mSetCatalogue(450, 1234567890);
    const auto block = [](size_t first, const std::string& sort)
    {
        return Ask(kUsers, "/kvd/QueryTitles.cgi",
                   {{"username", "u"},
                    {"password", "p"},
                    {"version", "2"},
                    {"reqtype", "STORE"},
                    {"first", std::to_string(first)},
                    {"count", "200"},
                    {"sortkeys", sort},
                    {"fileformat", "ZIP"}});
    };
    std::map<std::string, std::string> members;
    const tReply first = block(0, "");
    EXPECT_FALSE(first.fText);
    ASSERT_TRUE(Unzip(first.fBody, members));
    ASSERT_EQ(members.size(), 1u);
    // The entry is named StoreQuery_, the request type, the first index, first plus count, the
    // sort key and the catalogue number, joined by underscores; first 0 and count 200 give 0_200
    // with an empty sort key.
    ASSERT_EQ(members.begin()->first, "StoreQuery_STORE_0_200__1234567890.query");
    auto titles = Titles(members.begin()->second);
    ASSERT_EQ(titles.size(), 200u);
    EXPECT_EQ(titles[7]["BOOK_PAGEVALE_ID"], tLocalServices::mBookID(7));
    // Book IDs from mBookID are 22 characters long.
    EXPECT_EQ(titles[7]["BOOK_PAGEVALE_ID"].size(), 22u);
    EXPECT_EQ(titles[7]["Comic_Title"], "Store Title 0007");
    for (const char* column :
         {"ISSUE_Num", "PUBLISHER", "GENRE", "ARTIST", "WRITER", "PRICE", "Rating", "RELEASE_DATE"})
        EXPECT_FALSE(titles[7][column].empty()) << column;

    // The sort key as sent names the entry and orders the catalogue.
    ASSERT_TRUE(Unzip(block(400, "Pub").fBody, members));
    // From 400 with count 200 the entry is named 400_600_Pub, but only 50 titles remain of the
    // 450.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.begin()->first, "StoreQuery_STORE_400_600_Pub_1234567890.query");
    titles = Titles(members.begin()->second);
    ASSERT_EQ(titles.size(), 50u);
    for (size_t i = 1; i < titles.size(); ++i)
        EXPECT_LE(titles[i - 1]["PUBLISHER"], titles[i]["PUBLISHER"]);

    // Past the end: an empty catalogue block.
    ASSERT_TRUE(Unzip(block(600, "").fBody, members));
    // A block from 600 is past the end: it still holds one entry, and that entry has a Titles root
    // with no Title elements.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(Titles(members.begin()->second).empty());
    EXPECT_NE(members.begin()->second.find("<Titles>"), std::string::npos);
}

TEST_F(tLocalServicesTest, CoversAndPreviewsComeFromTheFilesWritten)
{
    Users().mSetCatalogue(30);
    for (size_t i : {10u, 11u, 25u})
    {
        const std::string id = tLocalServices::mBookID(i);
        // Covers are read from images/, then the first three characters of the ID, then the ID,
        // then 000/Cover.jpg.
        Users().mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/000/Cover.jpg",
                           "cover " + id);
    }
    const tReply covers = Ask(kUsers, "/kvd/QueryTitles.cgi",
                              {{"reqtype", "IMAGES"},
                               {"first", "10"},
                               {"count", "10"},
                               {"sortkeys", ""},
                               {"fileformat", "ZIP"}});
    std::map<std::string, std::string> members;
    ASSERT_TRUE(Unzip(covers.fBody, members));
    const std::string id10 = tLocalServices::mBookID(10);
    const std::string id11 = tLocalServices::mBookID(11);
    // The block covers books 10 to 19, so book 25's cover is left out even though its file exists,
    // and books without a file add no member.
    EXPECT_EQ(members, (std::map<std::string, std::string>{
                           {id10.substr(0, 3) + "/" + id10 + "/000/Cover.jpg", "cover " + id10},
                           {id11.substr(0, 3) + "/" + id11 + "/000/Cover.jpg", "cover " + id11}}));

    for (int page = 1; page <= 3; ++page)
        Users().mWriteFile("previews/" + id10 + "/" + id10 + "_0" + std::to_string(page) + ".jpg",
                           "page " + std::to_string(page));
    const tReply previews = Ask(kUsers, "/kvd/QueryTitles.cgi",
                                {{"reqtype", "PREVIEWS"},
                                 {"first", ""},
                                 {"count", ""},
                                 {"sortkeys", ""},
                                 {"fileformat", "ZIP"},
                                 {"titles", id10}});
    ASSERT_GT(previews.fBody.size(), 12u);
    // A preview reply is a 12-digit hex length of the archive that follows, then the archive.
    EXPECT_EQ(previews.fBody.substr(0, 12), Hex12(previews.fBody.size() - 12));
    ASSERT_TRUE(Unzip(previews.fBody.substr(12), members));
    // The outer archive holds one inner archive per title, named <first
    // three>/<id>/<id>_Previews.zip, and the inner archive holds the page files.
    const std::string inner = id10.substr(0, 3) + "/" + id10 + "/" + id10 + "_Previews.zip";
    ASSERT_EQ(members.count(inner), 1u);
    std::map<std::string, std::string> pages;
    ASSERT_TRUE(Unzip(members[inner], pages));
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[id10 + "_02.jpg"], "page 2");

    // A title without previews: the length and an archive without members.
    const tReply none =
        Ask(kUsers, "/kvd/QueryTitles.cgi", {{"reqtype", "PREVIEWS"}, {"titles", id11}});
    // A title with no preview files still gets the length prefix and an archive, which has no
    // members.
    ASSERT_TRUE(Unzip(none.fBody.substr(12), members));
    EXPECT_TRUE(members.empty());
}

TEST_F(tLocalServicesTest, APurchasedBookIsDeliveredWithItsLengthAndCompleted)
{
    const std::string id = tLocalServices::mBookID(3);
    StoreBook::tBookData book;
    book.fTexts = {{"LXI", id}, {"BKN", "Delivered"}};
    book.fChapters = {StoreBook::PlainChapter("chapter1.kvd", 2)};
    const std::string folder = Users().mStateFolder() + "/books/" + id;
    // The book is written into the server's state folder under books/<id>, where the delivery
    // reads it.
    ASSERT_FALSE(StoreBook::WriteStoreBook(folder, book).empty());

    const tReply token = Ask(kUsers, "/kvd/Purchase.cgi",
                             {{"username", "u"},
                              {"password", "p"},
                              {"version", "2"},
                              {"ecommerceID", "1"},
                              {"kvdID", id}});
    ASSERT_EQ(token.fResult, tStoreRequest::kResultNone);
    // Purchase answers with a 32-byte token, which the delivery requires.
    ASSERT_EQ(token.fBody.size(), 32u);
    const auto deliver = [&](const std::string& scenarios, const std::string& withToken)
    {
        // Scenarios are reset before each delivery, so one delivery's scenario does not carry over
        // into the next.
        UseServers("", scenarios);
        return Ask(kAssets, "/kvd/DownloadBook.cgi",
                   {{"username", "u"},
                    {"password", "p"},
                    {"version", "2"},
                    {"token", withToken},
                    {"startByte", "0"},
                    {"kvdID", id}});
    };
    const tReply delivery = deliver("", token.fBody);
    EXPECT_FALSE(delivery.fText);
    ASSERT_GT(delivery.fBody.size(), 12u);
    const std::string archive = delivery.fBody.substr(12);
    EXPECT_EQ(delivery.fBody.substr(0, 12), Hex12(archive.size()));
    std::map<std::string, std::string> members;
    ASSERT_TRUE(Unzip(archive, members));
    // The delivered archive holds exactly two members, Book.kvdi and the chapter file, with the
    // same bytes as the files written.
    EXPECT_EQ(members.size(), 2u);
    EXPECT_EQ(members["Book.kvdi"], FileBytes(folder + "/Book.kvdi"));
    EXPECT_EQ(members["chapter1.kvd"], FileBytes(folder + "/chapter1.kvd"));

    const tReply lying = deliver("lyinglength", token.fBody);
    // lyinglength makes the prefix claim 4096 bytes more than the archive that follows.
    EXPECT_EQ(lying.fBody.substr(0, 12), Hex12(lying.fBody.size() - 12 + 4096));
    const tReply text = deliver("texttype", token.fBody);
    EXPECT_TRUE(text.fText);
    // texttype changes only the reported type: the bytes are the same as in the plain delivery.
    EXPECT_EQ(text.fBody, delivery.fBody);
    ASSERT_TRUE(Unzip(deliver("zipslip", token.fBody).fBody.substr(12), members));
    // zipslip adds members named "../x" and "/abs" next to Book.kvdi.
    EXPECT_EQ(members.count("../x"), 1u);
    EXPECT_EQ(members.count("/abs"), 1u);
    EXPECT_EQ(members.count("Book.kvdi"), 1u);
    const tReply bad = deliver("badzip", token.fBody);
    EXPECT_FALSE(Unzip(bad.fBody.substr(12), members));
    // badzip sends bytes that are no archive, yet the prefix still gives their true length.
    EXPECT_EQ(bad.fBody.substr(0, 12), Hex12(bad.fBody.size() - 12));

    // Another book's token, or none, is refused with an error page.
    const tReply refused = deliver("", "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(refused.fText);
    EXPECT_NE(refused.fBody.find("<title>403 Forbidden</title>"), std::string::npos);

    EXPECT_EQ(Ask(kAssets, "/kvd/Complete.cgi", {{"token", token.fBody}, {"kvdID", id}}).fBody,
              "OK");
    const std::vector<tLocalServiceRequest> log = Users().mRequests();
    ASSERT_FALSE(log.empty());
    // The log records which server answered each request: the first request went to the user
    // server and the last to the asset server.
    EXPECT_EQ(log.front().fServer, "KvdUsrWebSvr");
    EXPECT_EQ(log.back().fServer, "KvdAsmDelSvr");
    EXPECT_EQ(log.back().mField("kvdID"), id);
}

TEST_F(tLocalServicesTest, ScenariosShapeAnyReply)
{
    UseServers("errorpage-403");
    // errorpage-403 answers with code 200 and a fixed 403 page, even on the log-in endpoint.
    tReply page = Ask(kUsers, "/kvd/UserLogin.cgi", {});
    EXPECT_EQ(page.fCode, 200u);
    EXPECT_TRUE(page.fText);
    EXPECT_EQ(page.fBody, "<html><head><title>403 Forbidden</title></head><body><h1>Forbidden</h1>"
                          "<p>The store refused the request.</p></body></html>");
    UseServers("errorpage-500/status-503");
    // Scenarios joined by '/' combine: the 500 page comes with status code 503.
    page = Ask(kUsers, "/kvd/Purchase.cgi", {});
    EXPECT_EQ(page.fCode, 503u);
    EXPECT_NE(page.fBody.find("<title>500 Internal Server Error</title>"), std::string::npos);
    EXPECT_NE(page.fBody.find("<p>The store could not answer the request.</p>"), std::string::npos);

    UseServers("texttype");
    EXPECT_TRUE(Ask(kUsers, "/kvd/QueryTitles.cgi", {{"reqtype", "STORE"}}).fText);
    UseServers("badzip");
    std::map<std::string, std::string> members;
    EXPECT_FALSE(Unzip(Ask(kUsers, "/kvd/QueryTitles.cgi", {{"reqtype", "STORE"}}).fBody, members));

    UseServers("status-404");
    const tReply missing = Ask(kUsers, "/kvd/Nowhere.cgi", {});
    EXPECT_EQ(missing.fCode, 404u);
    // With no scenarios, an unknown endpoint, or a path outside /kvd, still gets 404.
    UseServers();
    EXPECT_EQ(Ask(kUsers, "/kvd/Nowhere.cgi", {}).fCode, 404u);
    EXPECT_EQ(Ask(kUsers, "/elsewhere", {}).fCode, 404u);

    const std::vector<tLocalServiceRequest> log = Users().mRequests();
    // Seven requests were sent in this test, and the log splits each request's scenarios at '/'.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[1].fScenarios, (std::vector<std::string>{"errorpage-500", "status-503"}));
    EXPECT_EQ(log[1].fPath, "/kvd/Purchase.cgi");
}

TEST_F(tLocalServicesTest, AReplyFileIsAnsweredAsItStands)
{
    const std::string odd = std::string("\0\x01\xff odd bytes\r\n\r\n", 16);
    // The status line's code and reason are parsed out, and the body, NUL bytes included, comes
    // back exactly as written.
    Users().mWriteReply("Purchase.cgi", "HTTP/1.1 200 Fine Then", odd);
    tReply reply = Ask(kUsers, "/kvd/Purchase.cgi", {{"kvdID", "b"}});
    EXPECT_EQ(reply.fCode, 200u);
    EXPECT_EQ(reply.fReason, "Fine Then");
    EXPECT_EQ(reply.fBody, odd);
    // Still answered so for every request until removed, under any scenario.
    UseServers("reasonless");
    // Under reasonless the reason goes missing, but the file's body still comes back unchanged.
    reply = Ask(kUsers, "/kvd/Purchase.cgi", {});
    EXPECT_EQ(reply.fReason, "");
    EXPECT_EQ(reply.fBody, odd);

    // A status line without an HTTP version still gives code 410 and reason Gone, with an empty
    // body.
    Users().mWriteReply("Purchase.cgi", "410 Gone", "");
    UseServers();
    reply = Ask(kUsers, "/kvd/Purchase.cgi", {});
    EXPECT_EQ(reply.fCode, 410u);
    EXPECT_EQ(reply.fReason, "Gone");
    EXPECT_EQ(reply.fBody, "");

    // With the file removed, the server's own 32-byte Purchase answer comes back.
    Users().mRemoveReply("Purchase.cgi");
    reply = Ask(kUsers, "/kvd/Purchase.cgi", {{"kvdID", "b"}});
    EXPECT_EQ(reply.fCode, 200u);
    EXPECT_EQ(reply.fBody.size(), 32u);
    // Other endpoints were never affected.
    EXPECT_EQ(Ask(kUsers, "/kvd/Complete.cgi", {}).fBody, "OK");
}
