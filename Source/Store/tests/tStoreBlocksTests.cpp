// The store screen's catalogue blocks: which blocks a page needs, generations,
// the cache files under the catalogue stamp, loading the tabs and the store
// table, the search, and owned titles. Replies are handed over as the workers
// would, or fetched from the local store server.

#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Library/tPageNumberButton.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tStoreTitleBlockInfo.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "support/tStoreReplyArchives.h"
#include "support/tStoreWebFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using StoreWeb::Servers;
using StoreWeb::Str;
using StoreWeb::Users;

namespace
{

// The screen with its grid, tab, page and search reachable.
class tTestStoreScreen : public tStoreScreen
{
public:
    using tStoreScreen::tStoreScreen;

    void mSetGrid(unsigned long columns, unsigned long rows)
    {
        fTilesPerRow = columns;
        fTileRowsPerPage = rows;
    }
    void mShow(long tab, long page)
    {
        fCurrentTab = tab;
        mSetCurrentPage(page);
    }
    void mSetSortMode(eSortTitleMode mode) { fSortByMode = mode; }
    void mSetResults(const std::vector<tTitleData*>& results) { fSearchResults = results; }
    // Tiles and page buttons of the test's own, as the layouts would give.
    void mSetControls(tUIControl* tiles, tUIControl* pageButtons)
    {
        fTileContainer = tiles;
        fPageButtonContainer = pageButtons;
    }
    void mSetSearchEntry(tEditText* entry) { fSearchTextEntry = entry; }
    // Fills counted per title, outside the frame's own refresh of the page.
    void mUpdateTitleBox(tUIControl* box, tTitleData* title) override
    {
        if (!fInRefresh)
            ++fBoxUpdates[title];
        tStoreScreen::mUpdateTitleBox(box, title);
    }
    void mUpdateTitleInformation() override
    {
        fInRefresh = true;
        tStoreScreen::mUpdateTitleInformation();
        fInRefresh = false;
    }
    std::map<const tTitleData*, int> fBoxUpdates;
    bool fInRefresh = false;
};

// A block's XML: titles first .. first + count - 1 of the catalogue.
std::string BlockXML(size_t first, size_t count)
{
    std::string xml = "<?xml version=\"1.0\" ?>\n<Titles>";
    for (size_t i = first; i < first + count; ++i)
        xml += "<Title><Comic_Title>Title " + std::to_string(i) +
               "</Comic_Title><BOOK_PAGEVALE_ID>" + tLocalServices::mBookID(i) +
               "</BOOK_PAGEVALE_ID><Rating>E</Rating><PRICE>N/A</PRICE></Title>";
    return xml + "</Titles>";
}

class tStoreBlocksTest : public tDatabaseTest
{
protected:
    void SetUp() override
    {
        tDatabaseTest::SetUp();
        ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
        Users().mClearState();
        StoreWeb::UseServers();
        fEnvironment.mSet("XDG_CONFIG_HOME", fFolder.mPathOf("config"));
        ASSERT_TRUE(gKvdGlobals.mMakeUserDataFolder());
        gKvdGlobals.mCreateLibrary();
        mAccount().mSetUserName(tString("reader"));
        mAccount().mSetPassword(tString("Secret99"));
        tStoreScreen::fLastCatalogueStamp = 0;
        fLoop = std::make_unique<tMainGameLoop>();
        fManager = std::make_unique<tDownloadManager>(nullptr);
        fScreen = std::make_unique<tTestStoreScreen>(fLoop.get());
    }
    void TearDown() override
    {
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        fScreen.reset();
        fManager.reset();
        fLoop.reset();
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        tStoreScreen::fLastCatalogueStamp = 0;
        tDatabaseTest::TearDown();
        fEnvironment.mUnset("XDG_CONFIG_HOME");
        gKvdGlobals.mMakeUserDataFolder();
    }

    static tKVDAccount& mAccount() { return *gKvdGlobals.mGetAccount(); }
    std::string mCacheFolder() const { return fFolder.mPathOf("cache") + "/PageVale"; }
    size_t mQueries() const { return Users().mRequestCount("/kvd/QueryTitles.cgi"); }

    // A reply of the screen's current generation, as the catalogue worker
    // makes it.
    void mHandOver(uint32_t index, const std::string& xml, uint64_t stamp,
                   long generation = -1)
    {
        auto* block = new tStoreTitleBlockInfo(
            generation >= 0 ? uint32_t(generation) : fScreen->mGetGeneration(), index, nullptr,
            fScreen->mGetSortByMode(), tString(), stamp,
            tString("StoreQuery_STORE_x__") + StoreWeb::Text(std::to_string(stamp)));
        if (!xml.empty())
            block->mSetDataCopy(xml.data(), xml.size());
        tStoreScreen::mSetDonwloadedTitleXMLs({block});
    }

    // Frames until the screen has taken in every fetch; the workers waited for.
    void mSettle()
    {
        for (int i = 0; i < 50; ++i)
        {
            ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
            if (!fScreen->mTitlesArrivedRaised())
                return;
            fScreen->mProcessArrivals();
        }
    }

    int32_t mStoreRows()
    {
        return gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseStore)->mGetNumEntries();
    }

    std::unique_ptr<tMainGameLoop> fLoop;
    std::unique_ptr<tDownloadManager> fManager;
    std::unique_ptr<tTestStoreScreen> fScreen;
};

TEST_F(tStoreBlocksTest, PagesNeedTheBlocksOfTheirPositions)
{
    const struct
    {
        unsigned long fColumns, fRows;
        long fPage, fFirst, fLast;
    } cases[] = {
        {5, 2, 0, 0, 0}, {5, 2, 19, 0, 0}, {5, 2, 20, 1, 1}, {4, 3, 16, 0, 1},
        {4, 3, 17, 1, 1}, {5, 2, 99, 4, 4},
    };
    uint32_t generation = fScreen->mGetGeneration();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fColumns) + "x" + std::to_string(c.fRows) + " page " +
                     std::to_string(c.fPage));
        fScreen->mSetGrid(c.fColumns, c.fRows);
        fScreen->mShow(tStoreScreen::kCatalogueTab, c.fPage);
        fScreen->mClearCurrentTitleBlocks();
        EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
        EXPECT_EQ(fScreen->mGetGeneration(), ++generation);
        EXPECT_EQ(fScreen->mGetFirstCurrentBlock(), c.fFirst);
        EXPECT_EQ(fScreen->mGetLastCurrentBlock(), c.fLast);
        const auto& blocks = fScreen->mGetCurrentBlocks();
        ASSERT_EQ(blocks.size(), size_t(c.fLast - c.fFirst + 1));
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(blocks[i]->fBlockIndex, uint32_t(c.fFirst + long(i)));
            EXPECT_EQ(blocks[i]->fGeneration, generation - 1);
        }
        // Asked again, the set stays.
        EXPECT_TRUE(fScreen->mSetCurrentTitleBlocks());
        EXPECT_EQ(fScreen->mGetGeneration(), generation);
    }
    // A new sort mode makes a new set of the same blocks.
    fScreen->mSetSortMode(kSortPublisher);
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    EXPECT_EQ(fScreen->mGetGeneration(), generation + 1);
    // No tiles, or a mode without an entry: no set can be formed.
    fScreen->mSetSortMode(eSortTitleMode(6));
    EXPECT_TRUE(fScreen->mSetCurrentTitleBlocks());
    fScreen->mSetSortMode(kSortNoSort);
    fScreen->mSetGrid(0, 2);
    EXPECT_TRUE(fScreen->mSetCurrentTitleBlocks());
}

TEST_F(tStoreBlocksTest, CatalogueLoadsFromTheServiceAndIsCached)
{
    Users().mSetCatalogue(450);
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 40); // positions 400 to 409: block 2
    fScreen->mUpdateTitleInformation();
    EXPECT_TRUE(fScreen->mTitlesArrivedRaised());
    mSettle();
    EXPECT_EQ(mQueries(), 1u);
    EXPECT_EQ(fScreen->mGetCatalogueStamp(), 1234567890u);
    const auto& tab = fScreen->mGetTab(tStoreScreen::kCatalogueTab);
    ASSERT_EQ(tab.size(), 50u);
    EXPECT_EQ(Str(tab[0]->mGetData(tTitleData::Comic_Title)), "Store Title 0400");
    EXPECT_EQ(fScreen->mGetCataloguePosition(tab[0]), 400);
    EXPECT_EQ(fScreen->mGetCataloguePosition(tab[49]), 449);
    // Tab 0 needs block 0, which this set does not hold.
    EXPECT_TRUE(fScreen->mGetTab(tStoreScreen::kNewTitlesTab).empty());
    EXPECT_TRUE(fs::is_regular_file(mCacheFolder() +
                                    "/StoreQuery_STORE_400_600_NoSort_1234567890.query"));
    EXPECT_EQ(mStoreRows(), 50);

    // A new screen under the same stamp reads the page from the cache.
    fScreen.reset();
    fScreen = std::make_unique<tTestStoreScreen>(fLoop.get());
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 40);
    fScreen->mUpdateTitleInformation();
    mSettle();
    EXPECT_EQ(mQueries(), 1u);
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab).size(), 50u);
}

// A catalogue of 1,000 titles paged from the first page to the last and back:
// each block is asked for once, the page count grows one page past what is
// loaded until a short block ends the catalogue, and the page buttons slide.
TEST_F(tStoreBlocksTest, ACatalogueOfAThousandTitlesPagesThroughAndBack)
{
    Users().mSetCatalogue(1000);
    const struct
    {
        unsigned long fColumns, fRows, fLastPage;
        std::string fLastTitle;
        size_t fLastCount;
    } grids[] = {{5, 2, 99, "Store Title 0990", 10}, {4, 3, 83, "Store Title 0996", 4}};
    for (const auto& grid : grids)
    {
        SCOPED_TRACE(std::to_string(grid.fColumns) + "x" + std::to_string(grid.fRows));
        Users().mClearState();
        Users().mSetCatalogue(1000);
        std::error_code error;
        fs::remove_all(mCacheFolder(), error);
        fs::create_directories(mCacheFolder(), error);
        fScreen.reset();
        tStoreScreen::fLastCatalogueStamp = 0;
        fScreen = std::make_unique<tTestStoreScreen>(fLoop.get());
        const unsigned long tiles = grid.fColumns * grid.fRows;
        tDirectLayout tileContainer;
        for (unsigned long i = 0; i < tiles; ++i)
            tileContainer.mAddControl(new tDirectLayout());
        tDirectLayout buttons;
        for (unsigned long i = 0; i < 10; ++i)
        {
            auto* button = new tPageNumberButton();
            button->mSetName(tString(tComicDisplayBase::kPageButtonName));
            buttons.mAddControl(button);
        }
        fScreen->mSetControls(&tileContainer, &buttons);
        fScreen->mSetGrid(grid.fColumns, grid.fRows);

        const auto blocksAsked = [&]
        {
            std::map<std::string, int> asked;
            for (const tLocalServiceRequest& request : Users().mRequests())
                if (request.mField("reqtype") == "STORE")
                    ++asked[request.mField("first")];
            return asked;
        };
        // A click on a page button of that page, then frames until its
        // blocks are in (cover fetches may still run).
        const auto turnTo = [&](long page)
        {
            tDirectLayout pageButton;
            pageButton.mSetTag(page);
            fScreen->mHandleTitlePageChange(&pageButton, nullptr);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < end)
            {
                fScreen->mProcessArrivals();
                if (!fScreen->mTitlesArrivedRaised() && fScreen->mIsCurrentTitlesReadyToLoad())
                    break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            fScreen->mProcessArrivals();
        };
        // Forward by the last button shown, which leads on, until the page
        // asked for is past the end and comes back clamped to the last.
        fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
        long page = 0;
        for (int click = 0; click < 200; ++click)
        {
            turnTo(page);
            const long shown = fScreen->mGetCurrentPage();
            const long end = fScreen->mGetCatalogueEnd();
            const long total = fScreen->mGetTabTotal(tStoreScreen::kCatalogueTab);
            if (end < 0)
                EXPECT_EQ(total, (fScreen->mGetLastCurrentBlock() + 1) * 200 + 1) << page;
            else
                EXPECT_EQ(total, 1000) << page;
            // The buttons: a window of ten around the page shown.
            const long first = long(fScreen->mGetFirstPageOfButtons());
            const long pages = long(fScreen->mGetMaxPages());
            EXPECT_EQ(first, std::clamp(shown - 5, 0L, std::max(0L, pages - 10))) << page;
            EXPECT_EQ(buttons.mGetControlAt(9)->mGetTag(), first + 9) << page;
            EXPECT_EQ(static_cast<tPageNumberButton*>(buttons.mGetControlAt(0))->mGetPageNumber(),
                      first + 1);
            if (shown < page)
                break;
            page = std::max(page + 1, buttons.mGetControlAt(9)->mGetTag());
        }
        EXPECT_EQ(fScreen->mGetCurrentPage(), long(grid.fLastPage));
        EXPECT_EQ(fScreen->mGetMaxPages(), grid.fLastPage + 1);
        EXPECT_EQ(fScreen->mGetCatalogueEnd(), 1000);
        auto* firstTile = static_cast<tTitleData*>(tileContainer.mGetControlAt(0)->fUserData);
        ASSERT_NE(firstTile, nullptr);
        EXPECT_EQ(Str(firstTile->mGetData(tTitleData::Comic_Title)), grid.fLastTitle);
        size_t filled = 0;
        for (unsigned long i = 0; i < tiles; ++i)
            filled += tileContainer.mGetControlAt(i)->fUserData != nullptr ? 1 : 0;
        EXPECT_EQ(filled, grid.fLastCount);
        const std::map<std::string, int> once{{"0", 1},   {"200", 1}, {"400", 1},
                                              {"600", 1}, {"800", 1}, {"1000", 1}};
        EXPECT_EQ(blocksAsked(), once);

        // And back by the first button shown: every page from the cache.
        for (long back = long(grid.fLastPage); back >= 0;
             back = back > 0 ? std::min(back - 1, buttons.mGetControlAt(0)->mGetTag()) : -1)
        {
            turnTo(back);
            const auto* title =
                static_cast<tTitleData*>(tileContainer.mGetControlAt(0)->fUserData);
            ASSERT_NE(title, nullptr) << back;
            EXPECT_EQ(fScreen->mGetCataloguePosition(title), back * long(tiles)) << back;
        }
        EXPECT_EQ(blocksAsked(), once);
        fScreen->mSetControls(nullptr, nullptr);
    }
}

TEST_F(tStoreBlocksTest, BlockZeroFillsTheNewTitles)
{
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    mHandOver(0, BlockXML(0, 7), 55);
    fScreen->mProcessArrivals();
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab).size(), 7u);
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kNewTitlesTab).size(), 7u);
    // "N/A" sets nothing.
    EXPECT_TRUE(fScreen->mGetTab(1)[0]->mGetData(tTitleData::PRICE).mIsEmpty());
    EXPECT_EQ(mQueries(), 0u);
}

TEST_F(tStoreBlocksTest, RepliesOfAnOlderSetAreDiscarded)
{
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    const uint32_t older = fScreen->mGetGeneration();
    fScreen->mShow(tStoreScreen::kCatalogueTab, 20);
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    mHandOver(1, BlockXML(200, 200), 77, older);
    EXPECT_FALSE(fScreen->mUpdateCurrentTitleBlocks());
    EXPECT_FALSE(fScreen->mGetCurrentBlocks()[0]->mHasData());
    EXPECT_EQ(fScreen->mGetCatalogueStamp(), 0u);
    mHandOver(1, BlockXML(200, 200), 77);
    EXPECT_TRUE(fScreen->mUpdateCurrentTitleBlocks());
    EXPECT_TRUE(fScreen->mGetCurrentBlocks()[0]->mHasData());
}

TEST_F(tStoreBlocksTest, ANewStampTakesDataAwayAndReadsTheNewCache)
{
    fScreen->mSetGrid(4, 3);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 16); // blocks 0 and 1
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    mHandOver(0, BlockXML(0, 200), 1111111111);
    mHandOver(1, BlockXML(200, 200), 1111111111);
    EXPECT_TRUE(fScreen->mUpdateCurrentTitleBlocks());
    EXPECT_TRUE(fs::is_regular_file(mCacheFolder() +
                                    "/StoreQuery_STORE_0_200_NoSort_1111111111.query"));

    // Block 0 of the new stamp is in the cache already; block 1 brings the stamp.
    std::ofstream(mCacheFolder() + "/StoreQuery_STORE_0_200_NoSort_2222222222.query")
        << BlockXML(0, 200);
    mHandOver(1, BlockXML(200, 150), 2222222222);
    EXPECT_TRUE(fScreen->mUpdateCurrentTitleBlocks());
    EXPECT_EQ(fScreen->mGetCatalogueStamp(), 2222222222u);
    for (const auto& block : fScreen->mGetCurrentBlocks())
    {
        EXPECT_TRUE(block->mHasData());
        EXPECT_EQ(block->fTimeStamp, 2222222222u);
    }
    fScreen->mLoadTitles();
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab).size(), 350u);
}

TEST_F(tStoreBlocksTest, MissingAndUnreadableCacheFiles)
{
    fScreen->mSetGrid(4, 3);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 16);
    EXPECT_FALSE(fScreen->mSetCurrentTitleBlocks());
    mHandOver(0, BlockXML(0, 200), 1234567890);
    // Block 1's file is missing.
    EXPECT_FALSE(fScreen->mUpdateCurrentTitleBlocks());
    // An empty file cannot be read: not missing, nothing loaded from it.
    std::ofstream(mCacheFolder() + "/StoreQuery_STORE_200_400_NoSort_1234567890.query");
    EXPECT_TRUE(fScreen->mUpdateCurrentTitleBlocks());
    EXPECT_FALSE(fScreen->mGetCurrentBlocks()[1]->mHasData());
    EXPECT_FALSE(fScreen->mIsCurrentTitlesReadyToLoad());
}

// A block whose reply brought no data, an error page or an entry that states
// more than the cap, stays asked for: it is not asked again until its set
// changes, and then once.
TEST_F(tStoreBlocksTest, BlocksWithoutDataAreNotAskedForAgain)
{
    tZipMember oversized = ZipMember("StoreQuery_STORE_0_200__1234567890.query",
                                     std::string("<Titles/>"), 0);
    oversized.fStatedSize = 40ULL * 1024 * 1024;
    const struct
    {
        const char* fName;
        const char* fScenario;
        std::string fReply;
    } cases[] = {
        {"error page", "errorpage-500", ""},
        {"entry over the cap", "", StoreWeb::ZipBytes({oversized})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        Users().mSetCatalogue(450);
        if (!c.fReply.empty())
            Users().mWriteReply("QueryTitles.cgi", "200 OK", c.fReply);
        StoreWeb::UseServers(c.fScenario);
        fScreen.reset();
        fScreen = std::make_unique<tTestStoreScreen>(fLoop.get());
        fScreen->mSetGrid(5, 2);
        fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
        fScreen->mUpdateTitleInformation();
        mSettle();
        EXPECT_EQ(mQueries(), 1u);
        for (int i = 0; i < 5; ++i)
        {
            fScreen->mUpdateTitleInformation();
            tStoreScreen::mSetLoadTitlesFromDatabase();
            mSettle();
        }
        EXPECT_EQ(mQueries(), 1u);
        ASSERT_EQ(fScreen->mGetCurrentBlocks().size(), 1u);
        EXPECT_FALSE(fScreen->mGetCurrentBlocks()[0]->mHasData());
        EXPECT_TRUE(fScreen->mGetCurrentBlocks()[0]->fRequested);
        EXPECT_TRUE(fScreen->mGetTab(tStoreScreen::kCatalogueTab).empty());
        // Another set asks for its block, and coming back asks once more.
        for (long page : {20L, 0L})
        {
            fScreen->mShow(tStoreScreen::kCatalogueTab, page);
            fScreen->mUpdateTitleInformation();
            mSettle();
        }
        EXPECT_EQ(mQueries(), 3u);
    }

    // Without an account nothing is asked for.
    mAccount().mSetPassword(tString());
    fScreen->mShow(tStoreScreen::kCatalogueTab, 40);
    fScreen->mUpdateTitleInformation();
    mSettle();
    EXPECT_EQ(mQueries(), 3u);
}

TEST_F(tStoreBlocksTest, SearchResultsKeepTheSetAndAskNothing)
{
    Users().mSetCatalogue(450);
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
    fScreen->mUpdateTitleInformation();
    mSettle();
    ASSERT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab).size(), 200u);
    const size_t asked = mQueries();
    tTitleData* hit = fScreen->mGetTab(tStoreScreen::kCatalogueTab)[3];
    fScreen->mSetResults({hit});
    const uint32_t generation = fScreen->mGetGeneration();
    for (int frame = 0; frame < 100; ++frame)
    {
        fScreen->mShow(tStoreScreen::kCatalogueTab, frame % 30);
        fScreen->mUpdateTitleInformation();
        mHandOver(0, BlockXML(0, 200), 1234567890);
        fScreen->mProcessArrivals();
    }
    EXPECT_EQ(mQueries(), asked);
    EXPECT_EQ(fScreen->mGetGeneration(), generation);
    // The lists were not rebuilt under the results.
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab)[3], hit);
    EXPECT_EQ(mStoreRows(), 200);

    // Once the results are gone, the next frame rebuilds the lists (fresh
    // records, unmarked).
    hit->mSetCoverState(3);
    fScreen->mSetResults({});
    fScreen->mProcessArrivals();
    ASSERT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab).size(), 200u);
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kCatalogueTab)[3]->mGetCoverState(), 0);
    EXPECT_EQ(mQueries(), asked);
}

// A search reads the store table, which holds the loaded set: its hits are
// the catalogue tab's records, whichever tab the search was started on.
TEST_F(tStoreBlocksTest, SearchesShowTheCatalogueTabsTitlesFromEveryTab)
{
    Users().mSetCatalogue(450);
    tDirectLayout tileContainer;
    for (unsigned long i = 0; i < 10; ++i)
        tileContainer.mAddControl(new tDirectLayout());
    fScreen->mSetControls(&tileContainer, nullptr);
    tEditText entry;
    fScreen->mSetSearchEntry(&entry);
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 0);
    fScreen->mUpdateTitleInformation();
    mSettle();
    const auto& catalogue = fScreen->mGetTab(tStoreScreen::kCatalogueTab);
    ASSERT_EQ(catalogue.size(), 200u);
    const auto shown = [&]
    {
        std::vector<std::string> names;
        for (unsigned long i = 0; i < tileContainer.mGetControlCount(); ++i)
            if (const auto* title =
                    static_cast<const tTitleData*>(tileContainer.mGetControlAt(i)->fUserData))
                names.push_back(Str(title->mGetData(tTitleData::Comic_Title)));
        return names;
    };
    const struct
    {
        long fTab;
        const char* fTerm;
        std::vector<std::string> fShown;
    } cases[] = {
        // Title 13 is past the new titles; the wish list is empty.
        {tStoreScreen::kNewTitlesTab, "title 0013", {"Store Title 0013"}},
        {tStoreScreen::kWishlistTab, "TITLE 0013", {"Store Title 0013"}},
        {tStoreScreen::kCatalogueTab, "title 0013", {"Store Title 0013"}},
        {tStoreScreen::kNewTitlesTab, "title 001",
         {"Store Title 0010", "Store Title 0011", "Store Title 0012", "Store Title 0013",
          "Store Title 0014", "Store Title 0015", "Store Title 0016", "Store Title 0017",
          "Store Title 0018", "Store Title 0019"}},
        // Beyond the loaded set the table has nothing: the tab stays shown.
        {tStoreScreen::kNewTitlesTab, "title 0300", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fTab) + " " + c.fTerm);
        fScreen->mSwitchToNewTab(static_cast<unsigned long>(c.fTab));
        entry.mSetTextAsString(StoreWeb::Text(c.fTerm));
        fScreen->mHandleGoSearchButton(nullptr, nullptr);
        EXPECT_EQ(fScreen->mGetCurrentTab(), c.fTab);
        const auto& results = fScreen->mGetSearchResults();
        ASSERT_EQ(results.size(), c.fShown.size());
        for (tTitleData* title : results)
            EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), title), catalogue.end());
        if (!c.fShown.empty())
        {
            EXPECT_EQ(shown(), c.fShown);
        }
        // Leaving the tab ends the search.
        fScreen->mSwitchToNewTab(static_cast<unsigned long>((c.fTab + 1) % 3));
        EXPECT_FALSE(fScreen->mIsSearchActive());
    }
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kNewTitlesTab).size(), 10u);
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    fScreen->mSetControls(nullptr, nullptr);
    fScreen->mSetSearchEntry(nullptr);
}

// Covers of the shown titles: missing locally, asked for in the image block of
// their catalogue positions (4), then, once the block has arrived, an image
// (1), or, when it still does not load, never asked for again (3). Records
// without a catalogue position (the wish list's copies) are not asked for.
TEST_F(tStoreBlocksTest, CoversAreAskedForByCataloguePositionAndTakenIn)
{
    // Bitmaps need a graphics interface: the kit's, whose bitmaps have only a
    // size; a path given none does not load.
    tUITestGraphicsInterface graphics;
    tUIManager manager(&graphics, nullptr, nullptr);
    tUIManager::mSetUIManager(&manager);
    // The records and their bitmaps go before the graphics do.
    struct tScreenFirst
    {
        std::unique_ptr<tTestStoreScreen>& fScreen;
        ~tScreenFirst()
        {
            EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
            fScreen.reset();
            gKvdGlobals.mRemoveAllTitlesFromWishlist();
            tUIManager::mSetUIManager(nullptr);
        }
    } screenFirst{fScreen};

    Users().mSetCatalogue(30);
    for (size_t i = 0; i < 30; ++i)
    {
        const std::string id = tLocalServices::mBookID(i);
        Users().mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/000/Cover.jpg", "jpeg");
    }
    tDirectLayout tileContainer;
    for (unsigned long i = 0; i < 10; ++i)
        tileContainer.mAddControl(new tDirectLayout());
    fScreen->mSetControls(&tileContainer, nullptr);
    fScreen->mSetGrid(5, 2);
    fScreen->mShow(tStoreScreen::kCatalogueTab, 1); // positions 10 to 19
    fScreen->mUpdateTitleInformation();
    mSettle();
    const auto& tab = fScreen->mGetTab(tStoreScreen::kCatalogueTab);
    ASSERT_EQ(tab.size(), 30u);
    const auto imagesAsked = [&]
    {
        std::vector<std::string> firsts;
        for (const tLocalServiceRequest& request : Users().mRequests())
            if (request.mField("reqtype") == "IMAGES")
                firsts.push_back(request.mField("first"));
        return firsts;
    };
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(imagesAsked(), std::vector<std::string>{"10"});
    for (size_t i = 0; i < tab.size(); ++i)
    {
        const bool shown = i >= 10 && i < 20;
        if (shown)
            EXPECT_EQ(tab[i]->mGetCoverState(), 4) << i;
        else
            EXPECT_NE(tab[i]->mGetCoverState(), 4) << i;
        EXPECT_EQ(tab[i]->mGetCoverImage(false), nullptr) << i;
    }
    // Titles 10 to 17 make images once their files are here; 18 and 19 not.
    for (size_t i = 10; i < 18; ++i)
    {
        tString path;
        ASSERT_TRUE(tab[i]->mGetCoverImagePath(false, path));
        graphics.mSetBitmapSize(path, 60, 90);
    }
    EXPECT_TRUE(fScreen->mCoversArrivedRaised());
    fScreen->mProcessArrivals();
    for (size_t i = 10; i < 20; ++i)
    {
        const bool image = i < 18;
        EXPECT_EQ(tab[i]->mGetCoverState(), image ? 1 : 3) << i;
        const std::string id = tLocalServices::mBookID(i);
        EXPECT_TRUE(fs::is_regular_file(mCacheFolder() + "/" + id.substr(0, 3) + "/" + id +
                                        "/000/Cover.jpg"));
        tUIControl* tile = fScreen->mGetUIControlGivenKVDBookID(StoreWeb::Text(id));
        ASSERT_NE(tile, nullptr) << i;
        EXPECT_EQ(tile->fUserData, tab[i]) << i;
        tUIBitmapData* cover = tab[i]->mGetCoverImage(false);
        if (image)
        {
            ASSERT_NE(cover, nullptr) << i;
            EXPECT_EQ(cover->mGetWidth(), 60u) << i;
        }
        else
            EXPECT_EQ(cover, nullptr) << i;
    }
    // The tile of each image was refilled with its title.
    for (size_t i = 10; i < 18; ++i)
        EXPECT_EQ(fScreen->fBoxUpdates[tab[i]], 1) << i;
    EXPECT_EQ(fScreen->fBoxUpdates[tab[18]], 0);
    fScreen->mUpdateTitleInformation();
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(imagesAsked(), std::vector<std::string>{"10"});

    // The wish list's copies have no catalogue position.
    ASSERT_TRUE(gKvdGlobals.mAddTitleToWishlist(tab[25]));
    fScreen->mShow(tStoreScreen::kWishlistTab, 0);
    fScreen->mUpdateTitleInformation();
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_EQ(imagesAsked(), std::vector<std::string>{"10"});
    fScreen->mSetControls(nullptr, nullptr);
}

TEST_F(tStoreBlocksTest, OwnedWithOneOrMoreLibraryRows)
{
    tKVDDatabaseInterface* library =
        gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    ASSERT_NE(library, nullptr);
    const std::string once = tLocalServices::mBookID(1);
    const std::string twice = tLocalServices::mBookID(2);
    for (const std::string& id : {once, twice, twice})
        ASSERT_TRUE(library->mAddNewTableEntry({tString("Comic_Title"), tString("BOOK_PAGEVALE_ID")},
                                               {tString("Owned"), StoreWeb::Text(id)}))
            << Str(library->mGetErrorString());
    const struct
    {
        std::string fID;
        bool fOwned;
    } cases[] = {{once, true}, {twice, true}, {tLocalServices::mBookID(3), false},
                 {"x' OR '1'='1", false}};
    for (const auto& c : cases)
    {
        tTitleData title;
        title.mAddData(tTitleData::BOOK_PAGEVALE_ID, c.fID.c_str());
        EXPECT_EQ(fScreen->mIsTitlePurchased(&title), c.fOwned) << c.fID;
    }
    EXPECT_FALSE(fScreen->mIsTitlePurchased(nullptr));
}

TEST_F(tStoreBlocksTest, CacheFileNames)
{
    EXPECT_EQ(Str(tStoreTitleBlockInfo::mFormCacheFileName(2, kSortNoSort, 1234567890)),
              "StoreQuery_STORE_400_600_NoSort_1234567890.query");
    EXPECT_EQ(Str(tStoreTitleBlockInfo::mFormCacheFileName(0, kSortPrice, 7)),
              "StoreQuery_STORE_0_200_PRICE_7.query");
    EXPECT_TRUE(tStoreTitleBlockInfo::mFormCacheFileName(0, eSortTitleMode(6), 7).mIsEmpty());
}

} // namespace
