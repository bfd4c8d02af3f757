// The application globals on objects of their own: service addresses and the
// URLs formed from them, the cart and the wish list, databases, the library,
// the publisher list, the connection-error slot and the XML sibling search.

#include "Source/Spine/tKvdGlobals.h"

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/Web/tests/tLocalHttpServer.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tKVDAccount.h"
#include "SystemInterface/Settings/tPreferences.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

// Tests tKvdGlobals, mostly on instances made inside each test; one test uses the global
// gKvdGlobals. Address lists are split from bar-separated settings with a fallback, and three
// queries choose an address: a pick, the next and the last. URLs are formed from the chosen
// address. Titles are copied into the cart and flagged in the wish list. The tests also cover
// database connections per kind, the library contents path, the main account, publisher lists
// parsed inline and fetched from a local HTTP server, the connection-error slot, and
// GetSiblingElementWith. Str and Strs turn tString values into std::string for gtest comparisons.
// tScopedStore puts a temporary tPreferences into gSettings or gUserPrefs for one test and puts
// the previous pointer back when it goes out of scope.
std::string Str(const tString& text)
{
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

std::vector<std::string> Strs(const std::vector<tString>& texts)
{
    std::vector<std::string> out;
    for (const tString& text : texts)
        out.push_back(Str(text));
    return out;
}

// A settings or preferences store of its own for one test, installed in the
// global the code reads.
class tScopedStore
{
public:
    // The store opens at the given path. The reference and the previous value are kept so the
    // destructor can restore the global.
    tScopedStore(tPreferences*& global, const std::string& path)
        : fGlobal(global), fPrevious(global), fStore(tString(path.c_str()))
    {
        // The global now points at a member of this object, so the object must outlive every use
        // of the global. Tests declare it before the tKvdGlobals they make, so the globals are
        // destroyed first.
        fGlobal = &fStore;
    }
    ~tScopedStore() { fGlobal = fPrevious; }
    tPreferences* operator->() { return &fStore; }

private:
    tPreferences*& fGlobal;
    tPreferences* fPrevious;
    tPreferences fStore;
};

// Returns a title on the heap with a book id and a name. The callers own it through unique_ptr.
tTitleData* Title(const char* bookId, const char* name = "A title")
{
    auto* title = new tTitleData;
    title->mAddData(tTitleData::BOOK_PAGEVALE_ID, bookId);
    title->mAddData(tTitleData::Comic_Title, name);
    return title;
}

} // namespace

TEST(KvdGlobalsAddresses, ListsAreSplitAtBarsTrimmedAndFallBackToTheDefault)
{
    struct tCase
    {
        const char* fSetting;
        std::vector<std::string> fList;
    };
    // Pieces are split at '|', trimmed of spaces and tabs, and dropped when empty. When nothing is
    // left, the list is the fallback alone. Only the named server's list is filled.
    const tCase cases[] = {
        {" users-a.example | \tusers-b.example:8080/base ||",
         {"users-a.example", "users-b.example:8080/base"}},
        {"|||", {"fallback.example"}},
        {"  \t ", {"fallback.example"}},
        {"", {"fallback.example"}},
        {"one.example", {"one.example"}},
        {"|  |two.example|", {"two.example"}},
    };
    for (const tCase& c : cases)
    {
        tKvdGlobals globals;
        globals.mLoadIPAddresses(tKvdGlobals::kUserWebServer, tString(c.fSetting),
                                 tString("fallback.example"));
        EXPECT_EQ(Strs(globals.mGetIPAddressList(tKvdGlobals::kUserWebServer)), c.fList)
            << c.fSetting;
        EXPECT_TRUE(globals.mGetIPAddressList(tKvdGlobals::kAssetDeliveryServer).empty());
    }
    tKvdGlobals globals;
    // Server value 2 names neither service, so neither list changes.
    globals.mLoadIPAddresses(static_cast<tKvdGlobals::eKVDServers>(2), tString("x.example"),
                             tString("y.example"));
    EXPECT_TRUE(globals.mGetIPAddressList(tKvdGlobals::kUserWebServer).empty());
}

TEST(KvdGlobalsAddresses, TheSettingsFillBothServersAndEitherAddressIsPicked)
{
    tTestTempFolder folder;
    tScopedStore settings(gSettings, folder.mPathOf("Settings.ini"));
    // The setting is parsed like the strings above, so the trailing bars add nothing.
    settings->mSetPrefsString(tString("KvdUsrWebSvr"), tString(" a.example | b.example ||"));
    tKvdGlobals globals;
    globals.mLoadIPAddresses();
    EXPECT_EQ(Strs(globals.mGetIPAddressList(tKvdGlobals::kUserWebServer)),
              (std::vector<std::string>{"a.example", "b.example"}));
    // No setting for the asset service: its built-in default.
    EXPECT_EQ(Strs(globals.mGetIPAddressList(tKvdGlobals::kAssetDeliveryServer)),
              (std::vector<std::string>{Str(kDefaultAsmDelSvr)}));
    EXPECT_EQ(Str(globals.mGetLastIPAddress(tKvdGlobals::kAssetDeliveryServer)),
              Str(kDefaultAsmDelSvr));

    std::set<std::string> picked;
    // Two hundred picks are expected to reach both addresses. The last address reported must be
    // one of those picked.
    for (int i = 0; i < 200; ++i)
        picked.insert(Str(globals.mPickIPAddress(tKvdGlobals::kUserWebServer)));
    EXPECT_EQ(picked, (std::set<std::string>{"a.example", "b.example"}));
    EXPECT_EQ(picked.count(Str(globals.mGetLastIPAddress(tKvdGlobals::kUserWebServer))), 1u);
}

TEST(KvdGlobalsAddresses, TheNextAddressIsAlwaysTheFirstConfigured)
{
    tKvdGlobals globals;
    // Nothing configured: the built-in address of each service.
    EXPECT_EQ(Str(globals.mGetNextIPAddress(tKvdGlobals::kUserWebServer)), Str(kDefaultUsrWebSvr));
    EXPECT_EQ(Str(globals.mGetNextIPAddress(tKvdGlobals::kAssetDeliveryServer)),
              Str(kDefaultAsmDelSvr));
    globals.mLoadIPAddresses(tKvdGlobals::kUserWebServer, tString("first.example|second.example"),
                             kDefaultUsrWebSvr);
    // Picks do not move the next address off the first one configured, and asking for the next
    // address also makes it the last.
    for (int i = 0; i < 5; ++i)
    {
        globals.mPickIPAddress(tKvdGlobals::kUserWebServer);
        EXPECT_EQ(Str(globals.mGetNextIPAddress(tKvdGlobals::kUserWebServer)), "first.example");
        EXPECT_EQ(Str(globals.mGetLastIPAddress(tKvdGlobals::kUserWebServer)), "first.example");
    }
}

TEST(KvdGlobalsAddresses, UrlsGoOverTlsUnlessTheAddressNamesItsScheme)
{
    struct tCase
    {
        const char* fAddress;
        const char* fPath;
        const char* fURL;
    };
    const tCase cases[] = {
        {"users.example", "/kvd/Login.cgi?x=1", "https://users.example/kvd/Login.cgi?x=1"},
        {"users.example", "kvd/Login.cgi?x=1", "https://users.example/kvd/Login.cgi?x=1"},
        {"users.example", "", "https://users.example/"},
        {"users.example:8443/base", "/q", "https://users.example:8443/base/q"},
        {"http://127.0.0.1:8080", "/q", "http://127.0.0.1:8080/q"},
        {"HTTPS://Users.Example", "q", "HTTPS://Users.Example/q"},
        {"httpusers.example", "/q", "https://httpusers.example/q"},
    };
    for (const tCase& c : cases)
    {
        tKvdGlobals globals;
        globals.mLoadIPAddresses(tKvdGlobals::kUserWebServer, tString(c.fAddress),
                                 kDefaultUsrWebSvr);
        // The URL is formed only after an address has been chosen for the service.
        globals.mGetNextIPAddress(tKvdGlobals::kUserWebServer);
        tString url;
        globals.mFormURL(tKvdGlobals::kUserWebServer, tString(c.fPath), url);
        EXPECT_EQ(Str(url), c.fURL) << c.fAddress << " " << c.fPath;
    }
}

TEST(KvdGlobalsAddresses, AnUnknownServerMeansTheUserServerAndChangesNothing)
{
    tKvdGlobals globals;
    globals.mLoadIPAddresses(tKvdGlobals::kUserWebServer, tString("u1.example|u2.example"),
                             kDefaultUsrWebSvr);
    globals.mLoadIPAddresses(tKvdGlobals::kAssetDeliveryServer, tString("a1.example"),
                             kDefaultAsmDelSvr);
    globals.mGetNextIPAddress(tKvdGlobals::kUserWebServer);
    globals.mGetNextIPAddress(tKvdGlobals::kAssetDeliveryServer);
    // Value 5 acts as the user server for picking, next and URL forming. The asset server's last
    // address stays a1.
    const auto unknown = static_cast<tKvdGlobals::eKVDServers>(5);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Str(globals.mPickIPAddress(unknown)), "u1.example");
        EXPECT_EQ(Str(globals.mGetNextIPAddress(unknown)), "u1.example");
    }
    EXPECT_EQ(Str(globals.mGetLastIPAddress(tKvdGlobals::kUserWebServer)), "u1.example");
    EXPECT_EQ(Str(globals.mGetLastIPAddress(tKvdGlobals::kAssetDeliveryServer)), "a1.example");
    tString url;
    globals.mFormURL(unknown, tString("/p"), url);
    EXPECT_EQ(Str(url), "https://u1.example/p");
}

TEST(KvdGlobalsCart, TitlesAreCopiedOncePerBookIdAndRemovedByIt)
{
    tKvdGlobals globals;
    std::unique_ptr<tTitleData> first(Title("B-1", "First"));
    std::unique_ptr<tTitleData> again(Title("B-1", "Same book"));
    std::unique_ptr<tTitleData> second(Title("B-2"));
    // A null title is refused. The cart stores a copy, so its entry is a different object from the
    // title passed in. A second title with the same book id is refused, and the first name is
    // kept.
    EXPECT_FALSE(globals.mAddTitleToCart(nullptr));
    EXPECT_TRUE(globals.mAddTitleToCart(first.get()));
    EXPECT_FALSE(globals.mAddTitleToCart(again.get()));
    EXPECT_TRUE(globals.mAddTitleToCart(second.get()));
    ASSERT_EQ(globals.mGetCart().size(), 2u);
    EXPECT_NE(globals.mGetCart()[0], first.get());
    EXPECT_EQ(Str(globals.mGetCart()[0]->mGetData(tTitleData::Comic_Title)), "First");
    EXPECT_EQ(globals.mGetCartTitleByKVDBookID(tString("B-2")), globals.mGetCart().begin() + 1);
    EXPECT_EQ(globals.mGetCartTitleByKVDBookID(tString("")), globals.mGetCart().end());

    // Removal matches by book id, so a different object with the same id removes the entry. A
    // second removal finds nothing.
    EXPECT_TRUE(globals.mRemoveTitleFromCart(again.get()));
    EXPECT_FALSE(globals.mRemoveTitleFromCart(again.get()));
    EXPECT_FALSE(globals.mRemoveTitleFromCart(nullptr));
    ASSERT_EQ(globals.mGetCart().size(), 1u);
    EXPECT_EQ(Str(globals.mGetCart()[0]->mGetData(tTitleData::BOOK_PAGEVALE_ID)), "B-2");
}

TEST(KvdGlobalsCart, ATitleWithoutBookIdIsAddedEveryTimeAndOnlyClearedWithAll)
{
    tKvdGlobals globals;
    std::unique_ptr<tTitleData> title(Title(""));
    // A title with an empty book id is added again each time but is never matched for removal.
    // Only clearing the whole cart removes it.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(globals.mAddTitleToCart(title.get()));
    EXPECT_FALSE(globals.mRemoveTitleFromCart(title.get()));
    EXPECT_EQ(globals.mGetCart().size(), 3u);
    globals.mRemoveAllTitlesFromCart();
    EXPECT_TRUE(globals.mGetCart().empty());
}

TEST(KvdGlobalsWishlist, FlagsFollowTheTitlePassedInOnly)
{
    tKvdGlobals globals;
    std::unique_ptr<tTitleData> title(Title("W-1"));
    std::unique_ptr<tTitleData> twin(Title("W-1"));
    EXPECT_FALSE(globals.mAddTitleToWishlist(nullptr));
    EXPECT_TRUE(globals.mAddTitleToWishlist(title.get()));
    EXPECT_TRUE(title->mIsInWishlist());
    ASSERT_EQ(globals.mGetWishlist().size(), 1u);
    EXPECT_TRUE(globals.mGetWishlist()[0]->mIsInWishlist());

    // A title carrying the same book id is refused even though it is already flagged.
    twin->mSetIsInWishlist(true);
    EXPECT_FALSE(globals.mAddTitleToWishlist(twin.get()));
    // Removing clears the flag on the title passed in only. The twin keeps its own flag, and
    // removing the twin once the list is empty returns false.
    EXPECT_TRUE(globals.mRemoveTitleFromWishlist(title.get()));
    EXPECT_FALSE(title->mIsInWishlist());
    EXPECT_TRUE(twin->mIsInWishlist());
    EXPECT_FALSE(globals.mRemoveTitleFromWishlist(twin.get()));
    EXPECT_TRUE(globals.mGetWishlist().empty());

    std::unique_ptr<tTitleData> other(Title("W-2"));
    globals.mAddTitleToWishlist(other.get());
    globals.mAddTitleToWishlist(twin.get());
    // Clearing the list leaves the flags on the titles that were added.
    globals.mRemoveAllTitlesFromWishlist();
    EXPECT_TRUE(globals.mGetWishlist().empty());
    EXPECT_TRUE(other->mIsInWishlist());
}

TEST(KvdGlobalsDatabases, OneConnectionPerKindNamedInTheDocumentsFolder)
{
    tKvdGlobals globals;
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    ASSERT_NE(documents, nullptr);
    const struct
    {
        tKVDDatabaseInterface::eDatabaseType fType;
        const char* fStem;
    } kinds[] = {{tKVDDatabaseInterface::kDatabaseLibrary, "LibraryInfo"},
                 {tKVDDatabaseInterface::kDatabaseStore, "StoreInfo"},
                 {tKVDDatabaseInterface::kDatabaseDownloadHistory, "DownloadHistory"}};
    std::set<tKVDDatabaseInterface*> made;
    for (const auto& kind : kinds)
    {
        tKVDDatabaseInterface* database = globals.mGetDatabase(kind.fType);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(globals.mGetDatabase(kind.fType), database);
        EXPECT_EQ(database->mGetDatabaseType(), kind.fType);
        // Each file lives in a fixed subfolder of the documents folder, named by kind with the
        // same ".0001001" ending. The same connection is returned on every call.
        EXPECT_EQ(Str(database->mGetDatabaseFileName()),
                  std::string(documents) + "/PageVale/" + kind.fStem + ".0001001");
        made.insert(database);
    }
    EXPECT_EQ(made.size(), 3u);
    // Clearing the library leaves the library database in place.
    globals.mClearLibrary();
    EXPECT_NE(globals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary), nullptr);
}

TEST(KvdGlobalsLibrary, TheContentsFolderComesFromThePreferenceOrTheDocumentsFolder)
{
    tTestTempFolder folder;
    tScopedStore prefs(gUserPrefs, folder.mPathOf("UserPrefs.ini"));
    tKvdGlobals globals;
    // The contents path is empty until mCreateLibrary runs. Without a preference, the folder is
    // the documents subfolder, it is written back to LibraryContentLocation, and "/Comics" is
    // appended to form the path.
    EXPECT_EQ(Str(globals.mGetPathToLibraryContents()), "");
    globals.mCreateLibrary();
    const std::string contents = std::string(std::getenv("XDG_DOCUMENTS_DIR")) + "/PageVale";
    EXPECT_EQ(Str(globals.mGetPathToLibraryContents()), contents + "/Comics");
    EXPECT_EQ(Str(prefs->mGetPrefsString(tString("LibraryContentLocation"), tString())), contents);

    const std::string chosen = folder.mPathOf("comics");
    prefs->mSetPrefsString(tString("LibraryContentLocation"), tString(chosen.c_str()));
    globals.mCreateLibrary();
    EXPECT_EQ(Str(globals.mGetPathToLibraryContents()), chosen + "/Comics");
    globals.mClearLibrary();
    EXPECT_EQ(Str(globals.mGetPathToLibraryContents()), "");
}

// The extensions cbz, cbr, kvdi and zip count in any letter case. A directory is refused even when
// its name ends in .cbz.
TEST(KvdGlobalsLibrary, SupportedFilesAreTheReaderExtensionsInAnyCaseButNoFolder)
{
    tTestTempFolder folder;
    std::filesystem::create_directory(folder.mPathOf("shelf.cbz"));
    const struct
    {
        std::string fPath;
        bool fSupported;
    } cases[] = {{"/a/b.cbz", true},        {"/a/B.CBR", true},
                 {"/a/b.kvdi", true},       {"/a/b.Zip", true},
                 {"/a/b.rar", false},       {"/a/b.pdf", false},
                 {"/a/noextension", false}, {folder.mPathOf("shelf.cbz"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(tComicBookLibrary::mIsFileSupported(tString(c.fPath.c_str())), c.fSupported)
            << c.fPath;
}

TEST(KvdGlobalsAccount, TheGlobalsKeepOneEmptyMainAccount)
{
    tKvdGlobals globals;
    // The account starts with an empty user name and password. Each call returns the same object,
    // so changes to it persist.
    tKVDMainAccount* account = globals.mGetAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Str(account->mGetUserName()), "");
    EXPECT_EQ(Str(account->mGetPassword()), "");
    account->mSetUserName(tString("reader"));
    EXPECT_EQ(globals.mGetAccount(), account);
    EXPECT_EQ(Str(globals.mGetAccount()->mGetUserName()), "reader");
}

TEST(KvdGlobalsFolder, TheUserDataFolderIsMadeInThePreferencesFolder)
{
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Str(gKvdGlobals.mGetUserDataFolder()), config + "/PageVale/");
    EXPECT_TRUE(gKvdGlobals.mUserDataFolderWasMade());
    EXPECT_TRUE(std::filesystem::is_directory(config + "/PageVale"));

    tTestTempFolder folder;
    folder.mWriteFile("file", std::string("x"));
    // The configuration home is moved to a path below a regular file, so the folder cannot be
    // made. The path is still formed from the new value.
    setenv("XDG_CONFIG_HOME", folder.mPathOf("file/config").c_str(), 1);
    tKvdGlobals blocked;
    EXPECT_FALSE(blocked.mUserDataFolderWasMade());
    EXPECT_EQ(Str(blocked.mGetUserDataFolder()), folder.mPathOf("file/config/PageVale/"));
    // The variable is restored for later tests, and a new attempt then succeeds.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_TRUE(blocked.mMakeUserDataFolder());
}

TEST(KvdGlobalsPublishers, RowsMapNamesToTheirThreeLetterCodes)
{
    tKvdGlobals globals;
    // A name not in the map comes back as itself.
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Nobody"))), "Nobody");
    // Name and code may come in either order, and extra elements are ignored. A row without a code
    // adds nothing. The name written with "&amp;amp;" is expected to match a plain "&".
    EXPECT_TRUE(globals.mParsePublisherList(
        "<resultset><row><name>Marvelous Comics</name><code>MVC</code></row>"
        "<row><code>DCX</code><name>Dee Comics</name></row>"
        "<row><name>Tom &amp;amp; Jerry</name><code>T&amp;J</code><extra>x</extra></row>"
        "<row><name>Half a row</name></row>"
        "</resultset>"));
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Marvelous Comics"))), "MVC");
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Dee Comics"))), "DCX");
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Tom & Jerry"))), "T&J");
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Half a row"))), "Half a row");

    // Replies that are no list leave the map as it was.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    // A truncated reply, non-XML text, an empty reply and 5000 unclosed nested elements are all
    // accepted without error, and the map keeps its entries.
    for (const std::string& bad :
         {std::string("<resultset><row><name>Cut"), std::string("garbage"), std::string(""), deep})
        EXPECT_TRUE(globals.mParsePublisherList(bad.c_str()));
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Marvelous Comics"))), "MVC");
}

TEST(KvdGlobalsPublishers, ALongReplyIsReadWholeAndAOneFieldRowIsSkipped)
{
    ASSERT_TRUE(tIOCurlWebFile::mInitializeLibrary());
    tLocalHttpServer server;
    ASSERT_TRUE(server.mStart());
    std::string body = "<resultset>";
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int rows = 0;
    while (body.size() < 20000)
    {
        // The code is "P" followed by two base-36 digits of the row number. For example, row 0
        // gives "P00" and row 37 gives "P11".
        const std::string code = std::string("P") + digits[rows / 36 % 36] + digits[rows % 36];
        body += "<row><name>Publisher number " + std::to_string(rows) + "</name><code>" + code +
                "</code></row>";
        // A row with only a name follows row 150, deep inside the long reply.
        if (rows == 150)
            body += "<row><name>Lonely Press</name></row>";
        ++rows;
    }
    body += "</resultset>";
    server.mSetReply("/kvd/GetInfo.cgi", tLocalHttpReply::mBytes(body));

    tKvdGlobals globals;
    globals.mLoadIPAddresses(tKvdGlobals::kUserWebServer, tString(server.mURL("").c_str()),
                             kDefaultUsrWebSvr);
    globals.mGetNextIPAddress(tKvdGlobals::kUserWebServer);
    // mLoadPublisherList fetches the list from the user server chosen above and returns null.
    EXPECT_EQ(tKvdGlobals::mLoadPublisherList(&globals), nullptr);

    ASSERT_EQ(server.mRequestCount("/kvd/GetInfo.cgi"), 1u);
    // The single request asks for the publisher list with version 2. The first and last codes show
    // that the whole reply over 20000 bytes was read.
    EXPECT_EQ(server.mRequests()[0].fTarget, "/kvd/GetInfo.cgi?command=PUBLIST&version=2");
    const int last = rows - 1;
    const std::string lastCode = std::string("P") + digits[last / 36 % 36] + digits[last % 36];
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Publisher number 0"))), "P00");
    EXPECT_EQ(Str(globals.mGetPublisherCode(
                  tString(("Publisher number " + std::to_string(last)).c_str()))),
              lastCode);
    EXPECT_EQ(Str(globals.mGetPublisherCode(tString("Lonely Press"))), "Lonely Press");
}

TEST(KvdGlobalsErrorSlot, TheLastReportWinsAndReadingLeavesIt)
{
    // Each report replaces the one before it.
    gSetErrorConnectionMsg(404, tString("Not Found"), tString("The first failure"));
    gSetErrorConnectionMsg(503, tString("Service Unavailable"), tString("The second failure"));
    for (int read = 0; read < 2; ++read)
    {
        unsigned long code = 0;
        tString shortText;
        tString longText;
        gGetErrorConnectionMsg(code, shortText, longText);
        EXPECT_EQ(code, 503u);
        EXPECT_EQ(Str(shortText), "Service Unavailable");
        EXPECT_EQ(Str(longText), "The second failure");
    }
    // The slot is emptied for the tests that follow.
    gSetErrorConnectionMsg(0, tString(), tString());
}

TEST(KvdGlobalsXml, SiblingSearchComparesExactlyOrInLowerCase)
{
    TiXmlDocument document;
    document.Parse("<page><HTML/><Head/><title/><body/></page>");
    TiXmlElement* first = document.RootElement()->FirstChildElement();
    ASSERT_NE(first, nullptr);
    const struct
    {
        TiXmlElement* fStart;
        const char* fName;
        bool fExact;
        const char* fFound; // null: none
    } cases[] = {{first, "html", false, "HTML"},
                 {first, "head", false, "Head"},
                 {first, "head", true, nullptr},
                 {first, "Head", true, "Head"},
                 {first, "BODY", false, nullptr},
                 {first, "body", false, "body"},
                 {first->NextSiblingElement(), "html", false, nullptr},
                 {first, "missing", false, nullptr},
                 {nullptr, "html", false, nullptr}};
    for (const auto& c : cases)
    {
        TiXmlElement* found = GetSiblingElementWith(c.fStart, tString(c.fName), c.fExact);
        if (c.fFound == nullptr)
            EXPECT_EQ(found, nullptr) << c.fName;
        else
            EXPECT_TRUE(found != nullptr && std::string(found->Value()) == c.fFound) << c.fName;
    }
}
