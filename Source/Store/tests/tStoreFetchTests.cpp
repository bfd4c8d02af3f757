// The store's data fetches against the local store server: the queries they
// send, what each kind of reply hands to the store screen, and what lands in
// the cache folder.

#include "Files/Archives/tests/tArchiveTestSupport.h"
#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tStoreTitleBlockInfo.h"
#include "support/tStoreReplyArchives.h"
#include "support/tStoreWebFixture.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using StoreWeb::Servers;
using StoreWeb::Str;
using StoreWeb::Users;
using StoreWeb::ZipOf;

namespace
{

class tStoreFetchTest : public tDatabaseTest
{
protected:
    void SetUp() override
    {
        tDatabaseTest::SetUp();
        ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
        Users().mClearState();
        StoreWeb::UseServers();
        mAccount().mSetUserName(tString("reader"));
        mAccount().mSetPassword(tString("Secret 99&"));
        fLoop = std::make_unique<tMainGameLoop>();
        fManager = std::make_unique<tDownloadManager>(nullptr);
        fScreen = std::make_unique<tStoreScreen>(fLoop.get());
    }
    void TearDown() override
    {
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        fScreen.reset();
        fManager.reset();
        fLoop.reset();
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        tDatabaseTest::TearDown();
    }

    static tKVDAccount& mAccount() { return *gKvdGlobals.mGetAccount(); }
    std::string mCacheFolder() const { return fFolder.mPathOf("cache") + "/PageVale"; }

    // Waits for every fetch to end; the blocks handed over.
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> mBlocks()
    {
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        return fScreen->mTakeArrivedBlocks();
    }
    std::vector<std::string> mCoverIDs()
    {
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        std::vector<std::string> ids;
        for (const tString& id : fScreen->mTakeArrivedCoverIDs())
            ids.push_back(Str(id));
        return ids;
    }
    std::set<std::string> mFilesUnder(const std::string& folder) const
    {
        std::set<std::string> files;
        std::error_code error;
        if (fs::is_directory(folder, error))
            for (const auto& entry : fs::recursive_directory_iterator(folder, error))
                if (entry.is_regular_file())
                    files.insert(fs::relative(entry.path(), folder).string());
        return files;
    }

    std::unique_ptr<tMainGameLoop> fLoop;
    std::unique_ptr<tDownloadManager> fManager;
    std::unique_ptr<tStoreScreen> fScreen;
};

TEST_F(tStoreFetchTest, CatalogueQueriesCarryTheBlocksAndTheSortKey)
{
    Users().mSetCatalogue(450);
    struct tCase
    {
        eSortTitleMode fMode;
        std::vector<unsigned long> fBlocks;
        std::vector<std::string> fFirsts;
        std::string fSortKey;
    };
    const tCase cases[] = {
        {kSortNoSort, {0, 2}, {"0", "400"}, ""},
        {kSortPublisher, {1}, {"200"}, "Pub"},
        {kSortReleaseDate, {3}, {"600"}, "RELEASE_DATE"},
    };
    for (const tCase& c : cases)
    {
        Users().mClearState();
        Users().mSetCatalogue(450);
        ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks(c.fBlocks, c.fMode, tString("bat"), 7));
        const auto blocks = mBlocks();
        const auto log = Users().mRequests();
        ASSERT_EQ(log.size(), c.fFirsts.size());
        for (size_t i = 0; i < log.size(); ++i)
        {
            SCOPED_TRACE(c.fSortKey + " " + c.fFirsts[i]);
            EXPECT_EQ(log[i].fPath, "/kvd/QueryTitles.cgi");
            EXPECT_EQ(log[i].mField("username"), "reader");
            EXPECT_EQ(log[i].mField("password"), "Secret 99&");
            EXPECT_EQ(log[i].mField("version"), "2");
            EXPECT_EQ(log[i].mField("reqtype"), "STORE");
            EXPECT_EQ(log[i].mField("first"), c.fFirsts[i]);
            EXPECT_EQ(log[i].mField("count"), "200");
            EXPECT_TRUE(log[i].mHasField("sortkeys"));
            EXPECT_EQ(log[i].mField("sortkeys"), c.fSortKey);
            EXPECT_EQ(log[i].mField("fileformat"), "ZIP");
            EXPECT_FALSE(log[i].mHasField("titles"));
        }
        // Every block answers, the one past the end with no titles.
        ASSERT_EQ(blocks.size(), c.fBlocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(blocks[i]->fBlockIndex, c.fBlocks[i]);
            EXPECT_EQ(blocks[i]->fGeneration, 7u);
            EXPECT_EQ(blocks[i]->fSortMode, c.fMode);
            EXPECT_EQ(Str(blocks[i]->fSearchTerm), "bat");
            EXPECT_EQ(blocks[i]->fTimeStamp, 1234567890u);
            ASSERT_TRUE(blocks[i]->mHasData());
            EXPECT_EQ(blocks[i]->mGetData()[blocks[i]->mGetSize()], 0);
        }
    }
}

TEST_F(tStoreFetchTest, CatalogueBlockHoldsTheEntryAndItsStamp)
{
    Users().mSetCatalogue(250, 987654321ULL);
    ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({1}, kSortNoSort, tString(), 3));
    const auto blocks = mBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->fTimeStamp, 987654321u);
    EXPECT_EQ(Str(blocks[0]->fCacheFileName), "StoreQuery_STORE_200_400__0987654321.query");
    const std::string xml(blocks[0]->mGetData(), blocks[0]->mGetSize());
    EXPECT_NE(xml.find("<Comic_Title>Store Title 0249</Comic_Title>"), std::string::npos);
    EXPECT_EQ(xml.find("Store Title 0199"), std::string::npos);
    EXPECT_EQ(xml.size(), std::strlen(blocks[0]->mGetData()));
}

TEST_F(tStoreFetchTest, SortModeWithoutEntryFetchesNothing)
{
    Users().mSetCatalogue(10);
    ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({0}, static_cast<eSortTitleMode>(6),
                                                       tString(), 1));
    ASSERT_TRUE(fManager->mDownloadStoreCoverImageBlock({0}, static_cast<eSortTitleMode>(6),
                                                        tString()));
    EXPECT_TRUE(mBlocks().empty());
    EXPECT_TRUE(mCoverIDs().empty());
    EXPECT_EQ(Users().mRequestCount("/kvd/QueryTitles.cgi"), 0u);
    EXPECT_FALSE(fScreen->mTakeTitlesArrived());
    EXPECT_FALSE(fScreen->mTakeCoversArrived());
}

// Replies that give no block, or one without data, by scenario or by reply file.
TEST_F(tStoreFetchTest, CatalogueRepliesThatGiveNoData)
{
    struct tCase
    {
        const char* fName;
        std::string fScenario;
        std::string fReply; // the archive's one entry name, or empty for the server's
        bool fBlock;        // a block is handed over (without data)
    };
    const tCase cases[] = {
        {"error page", "errorpage-500", "", true},
        {"bad status", "status-404", "", false},
        {"badzip", "badzip", "", false},
        {"oversized", "oversized", "", false},
        {"zipslip", "zipslip", "", false}, // three entries
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        Users().mSetCatalogue(20);
        StoreWeb::UseServers(c.fScenario);
        ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({0}, kSortNoSort, tString(), 5));
        const auto blocks = mBlocks();
        ASSERT_EQ(blocks.size(), c.fBlock ? 1u : 0u);
        if (c.fBlock)
        {
            EXPECT_FALSE(blocks[0]->mHasData());
            EXPECT_EQ(blocks[0]->fTimeStamp, 0u);
            EXPECT_TRUE(blocks[0]->fCacheFileName.mIsEmpty());
        }
        // The worker hands over even when nothing came.
        EXPECT_TRUE(fScreen->mTakeTitlesArrived());
    }
}

TEST_F(tStoreFetchTest, CatalogueEntryNamesMustCarryTenDigits)
{
    struct tCase
    {
        const char* fName;
        std::vector<std::pair<std::string, std::string>> fEntries;
        uint64_t fStamp; // 0: no block
    };
    const std::string xml = "<Titles><Title><Comic_Title>A</Comic_Title></Title></Titles>";
    const tCase cases[] = {
        {"ten digits", {{"StoreQuery_STORE_0_200__0000000042.query", xml}}, 42},
        {"ten characters", {{"0123456789", xml}}, 0},
        {"letters in the stamp", {{"StoreQuery_STORE_0_200__12345abcde.query", xml}}, 0},
        {"two entries",
         {{"StoreQuery_STORE_0_200__1234567890.query", xml},
          {"StoreQuery_STORE_0_200__1234567891.query", xml}},
         0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        Users().mWriteReply("QueryTitles.cgi", "200 OK", ZipOf(c.fEntries));
        ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({0, 1}, kSortNoSort, tString(), 5));
        const auto blocks = mBlocks();
        EXPECT_EQ(Users().mRequestCount("/kvd/QueryTitles.cgi"), 2u);
        ASSERT_EQ(blocks.size(), c.fStamp != 0 ? 2u : 0u);
        for (const auto& block : blocks)
        {
            EXPECT_EQ(block->fTimeStamp, c.fStamp);
            EXPECT_EQ(std::string(block->mGetData()), xml);
        }
    }
}

// A catalogue entry is refused on the size it states, before anything is set
// aside for it, and while read should it hold more than it said; one that holds
// less, or fails its checksum, is no block either.
TEST_F(tStoreFetchTest, CatalogueEntriesOverTheirCapAreRefused)
{
    constexpr unsigned long long kMiB = 1024 * 1024;
    const std::string name = "StoreQuery_STORE_0_200__1234567890.query";
    const std::string xml = "<Titles><Title><Comic_Title>A</Comic_Title></Title></Titles>";
    // An entry of the text whose size is stated as given (0: its own).
    const auto entry = [&](const std::string& text, unsigned long long stated, bool deflated)
    {
        tZipMember member = ZipMember(name, text, deflated ? Z_DEFLATED : 0);
        if (stated != 0)
        {
            // A size of its own is written with the bytes given raw.
            if (deflated)
                member.fData = RawDeflate(text);
            member.fStatedSize = stated;
        }
        return StoreWeb::ZipBytes({member});
    };
    const std::string filler = std::string(8192, ' ');
    tZipMember corrupt = ZipMember(name, xml, 0);
    corrupt.fBadCrc = true;
    struct tCase
    {
        const char* fName;
        std::string fReply;
        double fCap; // 0: the default of 32 MiB
        bool fBlock;
    };
    const tCase cases[] = {
        {"states 40 MiB", entry(xml, 40 * kMiB, false), 0, false},
        {"states 32 MiB, holds less", entry(xml, 32 * kMiB, false), 0, false},
        {"fails its checksum", StoreWeb::ZipBytes({corrupt}), 0, false},
        {"states its size, at the cap", entry(xml + filler.substr(0, 4096 - xml.size()), 0, true),
         4096, true},
        {"states its size, over the cap",
         entry(xml + filler.substr(0, 4097 - xml.size()), 0, true), 4096, false},
        // 4 GiB and 100 bytes, which a 32-bit size takes for 100: the read stops
        // at the cap.
        {"holds more than it states", entry(xml + filler, (4ULL << 30) + 100, true), 4096, false},
    };
    tPreferences settings(static_cast<const char*>(nullptr));
    tPreferences* const previous = gSettings;
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        Users().mWriteReply("QueryTitles.cgi", "200 OK", c.fReply);
        settings.mSetPrefsDouble(tString("StoreCatalogueEntryLimit"),
                                 c.fCap > 0 ? c.fCap : 32.0 * double(kMiB));
        gSettings = &settings;
        std::vector<std::unique_ptr<tStoreTitleBlockInfo>> blocks;
        const long long peak = HeapPeakOf(
            [&]
            {
                ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({0}, kSortNoSort, tString(), 5));
                blocks = mBlocks();
            });
        gSettings = previous;
        EXPECT_EQ(Users().mRequestCount("/kvd/QueryTitles.cgi"), 1u);
        ASSERT_EQ(blocks.size(), c.fBlock ? 1u : 0u);
        if (c.fBlock)
        {
            EXPECT_EQ(blocks[0]->mGetSize(), 4096u);
        }
        // Nothing near the stated size was ever held (-1: cannot tell here).
        EXPECT_LT(peak, static_cast<long long>(4 * kMiB));
        EXPECT_TRUE(fScreen->mTakeTitlesArrived());
    }
}

TEST_F(tStoreFetchTest, CoverBlocksExpandIntoTheCacheFolderBeforeTheirIDs)
{
    Users().mSetCatalogue(30);
    std::vector<std::string> expected;
    for (size_t i = 10; i < 20; ++i)
    {
        const std::string id = tLocalServices::mBookID(i);
        Users().mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/cover.jpg", "jpeg " + id);
        Users().mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/small/cover.jpg", "s");
        expected.push_back(id);
    }
    ASSERT_TRUE(fManager->mDownloadStoreCoverImageBlock({1}, kSortPublisher, tString("x")));
    EXPECT_EQ(mCoverIDs(), expected);
    EXPECT_TRUE(fScreen->mTakeCoversArrived());
    const auto log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].mField("reqtype"), "IMAGES");
    EXPECT_EQ(log[0].mField("first"), "10");
    EXPECT_EQ(log[0].mField("count"), "10");
    EXPECT_TRUE(log[0].mHasField("sortkeys"));
    EXPECT_EQ(log[0].mField("sortkeys"), "");
    const std::set<std::string> files = mFilesUnder(mCacheFolder());
    EXPECT_EQ(files.size(), 20u); // the archive itself is gone
    for (const std::string& id : expected)
        EXPECT_EQ(files.count(id.substr(0, 3) + "/" + id + "/cover.jpg"), 1u) << id;
}

TEST_F(tStoreFetchTest, CoverArchivesThatEscapeWriteNothingOutside)
{
    Users().mSetCatalogue(10);
    const std::string id = tLocalServices::mBookID(0);
    Users().mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/cover.jpg", "jpeg");
    StoreWeb::UseServers("zipslip");
    ASSERT_TRUE(fManager->mDownloadStoreCoverImageBlock({0}, kSortNoSort, tString()));
    EXPECT_EQ(mCoverIDs(), std::vector<std::string>{id});
    EXPECT_EQ(mFilesUnder(mCacheFolder()),
              std::set<std::string>{id.substr(0, 3) + "/" + id + "/cover.jpg"});
    EXPECT_FALSE(fs::exists(fFolder.mPathOf("cache") + "/x"));
    EXPECT_FALSE(fs::exists("/abs"));

    // A broken archive or an error page hands nothing over.
    for (const char* scenario : {"badzip", "errorpage-500"})
    {
        StoreWeb::UseServers(scenario);
        ASSERT_TRUE(fManager->mDownloadStoreCoverImageBlock({0}, kSortNoSort, tString()));
        EXPECT_TRUE(mCoverIDs().empty()) << scenario;
    }
}

TEST_F(tStoreFetchTest, ImageEntryNamesGiveBookIDs)
{
    const std::string id = "000012_KvdStoreTitle00";
    const struct
    {
        std::string fName;
        std::string fID;
    } cases[] = {
        {"000/" + id + "/cover.jpg", id},
        {"000/" + id + "/", id},
        {"001/" + id + "/cover.jpg", ""},  // not the id's first three
        {"000/" + id, ""},                 // no folder after the id
        {"000/000012_KvdStore.itle00/c", ""},
        {"000/000012_KvdStoreTitle0/x/c", ""},
        {"../" + id + "/cover.jpg", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(tDownloadManager::mBookIDOfImageEntry(StoreWeb::Text(c.fName))), c.fID)
            << c.fName;
}

TEST_F(tStoreFetchTest, PreviewsUnpackAndSignal)
{
    const std::string id = tLocalServices::mBookID(3);
    Users().mWriteFile("previews/" + id + "/page1.jpg", "one");
    Users().mWriteFile("previews/" + id + "/page2.jpg", "two");
    ASSERT_TRUE(fManager->mDownloadStoreTitlePreviewImages(StoreWeb::Text(id)));
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_TRUE(fScreen->mTakePreviewsArrived());
    const auto log = Users().mRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].mField("reqtype"), "PREVIEWS");
    EXPECT_EQ(log[0].mField("titles"), id);
    EXPECT_TRUE(log[0].mHasField("first"));
    EXPECT_EQ(log[0].mField("first"), "");
    EXPECT_EQ(mFilesUnder(mCacheFolder()),
              std::set<std::string>{id.substr(0, 3) + "/" + id + "/" + id + "_Previews.zip"});

    // Eleven bytes: nothing is kept, the empty rest is no archive, the screen
    // is still told.
    Users().mWriteReply("QueryTitles.cgi", "200 OK", "00000000000");
    ASSERT_TRUE(fManager->mDownloadStoreTitlePreviewImages(StoreWeb::Text(id)));
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_TRUE(fScreen->mTakePreviewsArrived());
    EXPECT_EQ(mFilesUnder(mCacheFolder()).size(), 1u);
}

TEST_F(tStoreFetchTest, WithoutAStoreScreenResultsAreDropped)
{
    Users().mSetCatalogue(10);
    fScreen.reset();
    ASSERT_TRUE(fManager->mDownloadStoreTitleXMLBlocks({0}, kSortNoSort, tString(), 1));
    EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(Users().mRequestCount("/kvd/QueryTitles.cgi"), 1u);
    fScreen = std::make_unique<tStoreScreen>(fLoop.get());
    EXPECT_TRUE(fScreen->mTakeArrivedBlocks().empty());
}

} // namespace
