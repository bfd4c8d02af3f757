// The download manager against the local store servers: its lists and
// history rows, the deliveries of every kind of reply, and the lifetimes of
// items whose workers are still running. Books come from the store-book
// writer; the waits between attempts are milliseconds.

#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Database/tDownloadHistoryDatabaseTable.h"
#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "support/tStoreWebFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using StoreWeb::Assets;
using StoreWeb::Servers;
using StoreWeb::Str;
using StoreWeb::Users;

namespace
{

using tStatus = tDownloadHistoryEntry::eDownloadHistoryStatus;

// One copy of each completion report the manager delivers through Completed; SetUp clears it so
// every test sees only its own reports.
std::vector<std::vector<tDownloadItem*>> gReports;

void Completed(void* items)
{
    // The vector is copied so the report can still be read after the callback returns.
    gReports.push_back(*static_cast<std::vector<tDownloadItem*>*>(items));
}

// Relative paths of the regular files below the folder. A missing folder gives an empty set, and
// iteration errors go into the error_code instead of being thrown.
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

class tDownloadManagerTest : public tDatabaseTest
{
protected:
    // The order matters: XDG_CONFIG_HOME is pointed into the fixture folder before the user data
    // folder is made, and the loop is marked logged in before the manager exists, because items
    // start only after a first log in.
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
        gSetErrorConnectionMsg(0, tString(), tString());
        gReports.clear();
        fLoop = std::make_unique<tMainGameLoop>();
        fLoop->mMarkLoggedIn();
        // The counter is static and outlives managers, so each test resets it.
        tDownloadManager::fLastConcurrentDownloadCount = 0;
        fManager = std::make_unique<tDownloadManager>(&Completed);
        fManager->mSetRetryWait(0.002);
    }
    void TearDown() override
    {
        // The manager goes first, so its workers are stopped before the loop, the account and the
        // database they use are torn down.
        fManager.reset();
        fLoop.reset();
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        gSetErrorConnectionMsg(0, tString(), tString());
        tDatabaseTest::TearDown();
        fEnvironment.mUnset("XDG_CONFIG_HOME");
        // Made again once the variable is unset, so the folder lies in the default place again for
        // whatever runs next.
        gKvdGlobals.mMakeUserDataFolder();
    }

    static tKVDAccount& mAccount() { return *gKvdGlobals.mGetAccount(); }
    std::string mBookFolder(const std::string& id) const
    {
        return mDocuments() + "/PageVale/Comics/" + id;
    }
    std::string mAppFolder() const { return Str(gKvdGlobals.mGetUserDataFolder()); }

    // A book of the store (index "Book.kvdi" and one chapter of pages, with as
    // many bytes of noise beside them as asked); its id.
    std::string mStoreBook(size_t index, size_t noiseBytes = 0)
    {
        const std::string id = tLocalServices::mBookID(index);
        StoreBook::tBookData book;
        book.fTexts = {{"LXI", id}, {"BKN", "Book " + std::to_string(index)}};
        book.fChapters = {StoreBook::PlainChapter("chapter1.kvd", 2)};
        if (noiseBytes > 0)
        {
            StoreBook::tBytes noise(noiseBytes);
            // The noise comes from a fixed linear congruential sequence, so a book is the same on
            // every run. The first step gives 12345 * 1664525 + 1013904223 = 21562465348, which is
            // 87628868 mod 2^32, and 87628868 >> 24 = 5, so the first byte is 5.
            uint32_t seed = 12345;
            for (unsigned char& byte : noise)
            {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<unsigned char>(seed >> 24);
            }
            book.fChapters[0].fExtraMembers.emplace_back("noise.bin", noise);
        }
        // Written into the user server's state folder under books/<id>, which the servers deliver
        // from; an empty result means the write failed.
        EXPECT_FALSE(StoreBook::WriteStoreBook(Users().mStateFolder() + "/books/" + id, book).empty());
        return id;
    }

    // An item of the id, queued and added.
    tDownloadItem* mQueue(const std::string& id)
    {
        auto* item = new tDownloadItem;
        item->mSetDownloadID(T(id));
        // Display data is a bar-separated string, the same form the history row holds.
        item->mSetDisplayData(T("Title|Publisher|7"));
        EXPECT_TRUE(fManager->mAddDownloadItem(item)) << id;
        return item;
    }

    // Frames until the condition holds; false when it did not within 20 s.
    bool mFramesUntil(const std::function<bool()>& done)
    {
        // Each round runs one manager frame and then sleeps for 1 ms, so workers on other threads
        // can progress between checks.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            fManager->mUpdate(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the item's worker has left it in an end state.
    bool mFramesUntilEnded(tDownloadItem* item)
    {
        return mFramesUntil(
            [&]
            {
                const eDownloadState state = item->mGetDownloadState();
                // The worker must be gone as well, because the end state can be set before the
                // worker thread has finished with the item.
                return !item->mIsWorkerAlive() && (state == kDownloadCanceled ||
                                                   state == kDownloadFailed ||
                                                   state == kDownloadCompleted);
            });
    }

    static tStatus mStatusOf(tDownloadItem* item)
    {
        return tDownloadHistoryDatabaseTable::mGetStatus(item->mGetDatabaseID());
    }
    static unsigned long mErrorCode()
    {
        // Reads the process-wide connection-error slot, which SetUp and every delivery row reset
        // to 0.
        unsigned long code = 0;
        tString shortText, longText;
        gGetErrorConnectionMsg(code, shortText, longText);
        return code;
    }
    static std::string mErrorText()
    {
        unsigned long code = 0;
        tString shortText, longText;
        gGetErrorConnectionMsg(code, shortText, longText);
        return Str(longText.mIsEmpty() ? shortText : longText);
    }

    std::unique_ptr<tMainGameLoop> fLoop;
    std::unique_ptr<tDownloadManager> fManager;
};

// ---------------------------------------------------------------------------
// Lists and rows

TEST_F(tDownloadManagerTest, EachStateWritesItsHistoryStatus)
{
    tDownloadItem* item = mQueue("BOOK-1");
    // A row is made when the item is added; -1 means the item has none.
    ASSERT_NE(item->mGetDatabaseID(), -1);
    EXPECT_FALSE(item->mGetDownloadStartDate().mIsEmpty());
    EXPECT_EQ(mStatusOf(item), tDownloadHistoryEntry::kDownloadHistoryWaiting);
    // Paused, Canceled and Failed all write Begun, and Queued and Pending write Waiting. The value
    // 7 is outside the named states and writes None.
    const struct
    {
        int32_t fState;
        tStatus fStatus;
    } rows[] = {{kDownloadCompleted, tDownloadHistoryEntry::kDownloadHistoryCompleted},
                {kDownloadQueued, tDownloadHistoryEntry::kDownloadHistoryWaiting},
                {kDownloadPending, tDownloadHistoryEntry::kDownloadHistoryWaiting},
                {kDownloadDownloading, tDownloadHistoryEntry::kDownloadHistoryBegun},
                {kDownloadPaused, tDownloadHistoryEntry::kDownloadHistoryBegun},
                {kDownloadCanceled, tDownloadHistoryEntry::kDownloadHistoryBegun},
                {kDownloadFailed, tDownloadHistoryEntry::kDownloadHistoryBegun},
                {7, tDownloadHistoryEntry::kDownloadHistoryNone}};
    for (const auto& row : rows)
    {
        item->mSetDownloadState(static_cast<eDownloadState>(row.fState));
        EXPECT_TRUE(fManager->mUpdateEntryInDatabase(item)) << row.fState;
        EXPECT_EQ(mStatusOf(item), row.fStatus) << row.fState;
    }
    // An item without a row writes nothing.
    tDownloadItem loose;
    // With no history row there is nothing to update, so the call returns false.
    EXPECT_FALSE(fManager->mUpdateEntryInDatabase(&loose));
}

TEST_F(tDownloadManagerTest, BeforeTheFirstLogInItemsGetRowsButNoneStartsOrUpdates)
{
    // A new loop replaces the one from SetUp without being marked logged in, so the manager sees
    // no first log in.
    fLoop = std::make_unique<tMainGameLoop>();
    tDownloadItem* item = mQueue("BOOK-1");
    item->mSetDownloadState(kDownloadFailed);
    for (int frame = 0; frame < 3; ++frame)
        fManager->mUpdate(0);
    // The item stays pending with no worker, and its row stays Waiting because the Failed state
    // was never written.
    EXPECT_EQ(fManager->mGetPendingList(), std::vector<tDownloadItem*>{item});
    EXPECT_FALSE(item->mIsWorkerAlive());
    EXPECT_EQ(mStatusOf(item), tDownloadHistoryEntry::kDownloadHistoryWaiting);
}

TEST_F(tDownloadManagerTest, AddingFindingAndTheListsAnItemIsIn)
{
    tDownloadItem* item = mQueue("BOOK-1");
    const long long row = item->mGetDatabaseID();
    // Already pending: refused, no second row.
    EXPECT_FALSE(fManager->mAddDownloadItem(item));
    EXPECT_EQ(mValue(mFileOf(tKVDDatabaseInterface::kDatabaseDownloadHistory),
                     "SELECT COUNT(*) FROM DownloadHistoryTable;"),
              "1");
    EXPECT_TRUE(fManager->mDoesDownloadItemExist(T("BOOK-1")));
    // Ids are matched case-sensitively.
    EXPECT_FALSE(fManager->mDoesDownloadItemExist(T("book-1")));
    fManager->mMoveItemFromPendingToConcurrent(item);
    EXPECT_TRUE(fManager->mDoesDownloadItemExist(T("BOOK-1")));
    EXPECT_EQ(fManager->mGetDownloadItemGivenDownloadID(T("BOOK-1")), item);
    // Added again from the running list: moved, one list only, the same row.
    EXPECT_TRUE(fManager->mAddDownloadItem(item));
    EXPECT_TRUE(fManager->mGetConcurrentList().empty());
    EXPECT_EQ(fManager->mGetPendingList().size(), 1u);
    EXPECT_EQ(item->mGetDatabaseID(), row);

    // Book ids that would name other folders are refused, and logged.
    for (const char* id : {"", ".", "..", "a/b", "a\\b", "../x", "a b"})
    {
        // Refused ids include the empty one, dot names, ids with a slash, a backslash or a blank.
        // Each refusal writes "refused" to stderr, which is captured so it can be checked.
        tDownloadItem bad;
        bad.mSetDownloadID(T(id));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(fManager->mAddDownloadItem(&bad)) << id;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos) << id;
    }
    // A null item and an item the manager does not hold are both refused. Deleting the held item
    // also removes its history row.
    EXPECT_FALSE(fManager->mDeleteDownloadItem(nullptr, true));
    tDownloadItem stranger;
    EXPECT_FALSE(fManager->mDeleteDownloadItem(&stranger, true));
    EXPECT_TRUE(fManager->mDeleteDownloadItem(item, true));
    EXPECT_EQ(mValue(mFileOf(tKVDDatabaseInterface::kDatabaseDownloadHistory),
                     "SELECT COUNT(*) FROM DownloadHistoryTable;"),
              "0");
}

TEST_F(tDownloadManagerTest, ItemsFromTitlesCarryTheirHistoryRowAndRowsComeBackPending)
{
    tTitleData title;
    title.mAddData(tTitleData::BOOK_PAGEVALE_ID, "BOOK-1");
    // A new item from title data has no row yet (-1), is pending and carries no data.
    tDownloadItem* fresh = fManager->mCreateDownloadItemFromLibraryTitleData(&title);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->mGetDatabaseID(), -1);
    EXPECT_EQ(fresh->mGetDownloadState(), kDownloadPending);
    EXPECT_EQ(fresh->mGetData(), nullptr);
    fresh->mSetDisplayData(T("Hero|North|1"));
    ASSERT_TRUE(fManager->mAddDownloadItem(fresh));
    const long long row = fresh->mGetDatabaseID();
    // Asking again for the same title returns the item already held, not a second one.
    EXPECT_EQ(fManager->mCreateDownloadItemFromLibraryTitleData(&title), fresh);
    EXPECT_EQ(fManager->mCreateDownloadItemFromLibraryTitleData(nullptr), nullptr);

    // Another manager in a later run: the row is found by the book id.
    fManager.reset();
    fManager = std::make_unique<tDownloadManager>(&Completed);
    // The new manager finds the row by book id and takes the start date from the row's created
    // time. The item is never added, so the test owns and frees it.
    std::unique_ptr<tDownloadItem> again(fManager->mCreateDownloadItemFromLibraryTitleData(&title));
    EXPECT_EQ(again->mGetDatabaseID(), row);
    EXPECT_EQ(Str(again->mGetDownloadStartDate()),
              Str(tDownloadHistoryDatabaseTable::mGetCreatedDateTime(row)));
    again.reset();

    // Rows waiting or begun come back once, pending; completed ones stay away.
    tString extra("Solo|South|2");
    ASSERT_TRUE(tDownloadHistoryDatabaseTable::mAddEntry(
        T("BOOK-2"), tDownloadHistoryEntry::kDownloadHistoryBegun, &extra));
    ASSERT_TRUE(tDownloadHistoryDatabaseTable::mAddEntry(
        T("BOOK-3"), tDownloadHistoryEntry::kDownloadHistoryCompleted, nullptr));
    // The count is 2: BOOK-1 from above (Waiting) and BOOK-2 (Begun). The completed BOOK-3 is left
    // out.
    EXPECT_EQ(tDownloadManager::mDownloadsToBeLoadedFromDatabase(), 2);
    fManager->mLoadDownloadsListFromDatabase();
    // Loading a second time adds no duplicates; the size check below proves this.
    fManager->mLoadDownloadsListFromDatabase();
    ASSERT_EQ(fManager->mGetPendingList().size(), 2u);
    tDownloadItem* restored = fManager->mGetDownloadItemGivenDownloadID(T("BOOK-2"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->mGetDownloadState(), kDownloadPending);
    EXPECT_EQ(Str(restored->mGetDisplayData()), "Solo|South|2");
    EXPECT_FALSE(fManager->mDoesDownloadItemExist(T("BOOK-3")));
    // Pending items never start by themselves.
    for (int frame = 0; frame < 3; ++frame)
        fManager->mUpdate(0);
    EXPECT_TRUE(fManager->mGetConcurrentList().empty());
}

TEST_F(tDownloadManagerTest, TwoRunAtOnceOnePerFrameAndTheThirdWhenOneLeaves)
{
    // Purchases held for a while keep the first two downloading.
    StoreWeb::UseServers("slow-400");
    tDownloadItem* items[] = {mQueue(mStoreBook(1)), mQueue(mStoreBook(2)), mQueue(mStoreBook(3))};
    // Each frame starts at most one item: one runs after the first frame, two after the second,
    // and still two after the third because two is the limit.
    fManager->mUpdate(0);
    EXPECT_EQ(fManager->mGetConcurrentList().size(), 1u);
    EXPECT_EQ(fManager->mGetNumOfConcurrentDownloads(), 1u);
    fManager->mUpdate(0);
    EXPECT_EQ(fManager->mGetConcurrentList().size(), 2u);
    fManager->mUpdate(0);
    EXPECT_EQ(fManager->mGetConcurrentList().size(), 2u);
    EXPECT_EQ(fManager->mGetPendingList(), std::vector<tDownloadItem*>{items[2]});
    ASSERT_TRUE(mFramesUntil([&] { return items[0]->mGetDownloadState() == kDownloadDownloading; }));
    // Stop sets Canceled at once, and the next frame starts the third item in the freed slot.
    EXPECT_TRUE(fManager->mStopDownloadItem(items[0]));
    EXPECT_EQ(items[0]->mGetDownloadState(), kDownloadCanceled);
    fManager->mUpdate(0);
    EXPECT_TRUE(items[2]->mIsWorkerAlive());
    EXPECT_EQ(fManager->mGetNumOfConcurrentDownloads(), 2u);
    // The canceled one went to the pending list, still canceled.
    ASSERT_TRUE(mFramesUntil(
        [&]
        {
            const auto& pending = fManager->mGetPendingList();
            return std::find(pending.begin(), pending.end(), items[0]) != pending.end();
        }));
    EXPECT_EQ(items[0]->mGetDownloadState(), kDownloadCanceled);
}

// ---------------------------------------------------------------------------
// Deliveries

TEST_F(tDownloadManagerTest, ABookIsDeliveredUnpackedInPlaceOfTheOldFolderAndReported)
{
    const std::string id = mStoreBook(1);
    // The old folder, which holds stale.txt, must be replaced as a whole by the delivered book.
    fs::create_directories(mBookFolder(id));
    std::ofstream(mBookFolder(id) + "/stale.txt") << "old";
    tDownloadItem* item = mQueue(id);
    ASSERT_TRUE(mFramesUntilEnded(item));
    // The report comes on a frame after the item ends, so it gets its own wait.
    ASSERT_TRUE(mFramesUntil([&] { return !gReports.empty(); }));
    EXPECT_EQ(item->mGetDownloadState(), kDownloadCompleted);
    EXPECT_EQ(item->mGetProgress(), 100);
    EXPECT_EQ(item->mGetBytesDownloaded(), item->mGetTotalSizeInBytes());
    EXPECT_EQ(FilesUnder(mBookFolder(id)), (std::set<std::string>{"Book.kvdi", "chapter1.kvd"}));
    EXPECT_EQ(mStatusOf(item), tDownloadHistoryEntry::kDownloadHistoryCompleted);
    EXPECT_EQ(gReports.back(), std::vector<tDownloadItem*>{item});
    std::vector<tString> paths;
    fManager->mGetCompletedDownloadsPathList(paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(Str(paths[0]), mBookFolder(id));
    // Nothing left in the application's folder, nothing beside the book.
    EXPECT_TRUE(FilesUnder(mAppFolder()).empty());
    EXPECT_FALSE(fs::exists(mBookFolder(id) + ".part"));
    // The requests: one purchase, one delivery, the acknowledgement, with the token.
    const auto requests = Users().mRequests();
    // Exactly three requests are made. The purchase goes to the user server and the delivery to
    // the asset server, starting at byte 0. Complete.cgi must send the token the delivery request
    // carried.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].fPath, "/kvd/Purchase.cgi");
    EXPECT_EQ(requests[0].fServer, "KvdUsrWebSvr");
    EXPECT_EQ(requests[0].mField("kvdID"), id);
    EXPECT_EQ(requests[0].mField("username"), "reader");
    EXPECT_EQ(requests[1].fPath, "/kvd/DownloadBook.cgi");
    EXPECT_EQ(requests[1].fServer, "KvdAsmDelSvr");
    EXPECT_EQ(requests[1].mField("startByte"), "0");
    EXPECT_EQ(requests[2].fPath, "/kvd/Complete.cgi");
    EXPECT_EQ(requests[2].mField("token"), requests[1].mField("token"));

    // Cleared as completed: the item and its row go.
    fManager->mClearCompletedDownloadsList();
    EXPECT_TRUE(fManager->mGetConcurrentList().empty());
    EXPECT_EQ(mValue(mFileOf(tKVDDatabaseInterface::kDatabaseDownloadHistory),
                     "SELECT COUNT(*) FROM DownloadHistoryTable;"),
              "0");
}

TEST_F(tDownloadManagerTest, EachDeliveryReplyEndsInItsStateWithItsFilesLeft)
{
    // In a delivery body the first twelve characters give the length in hexadecimal, and leading
    // blanks are allowed. "00000000000A" means 10, "         1F4" means 500, and "001000000000"
    // means 0x1000000000, which is above 2^32. fDeliveries counts attempts. Ten exact bytes that
    // form no book fail after 1 attempt, while nine of ten bytes are retried to 5 attempts.
    // Purchase failures make no delivery at all. A failing Complete.cgi still leaves the item
    // completed.
    const std::string ten(10, 'x');
    const std::string tooLong(2500, 'a');
    const struct
    {
        const char* fCase;
        std::string fUserScenarios;
        std::string fAssetScenarios;
        // Replies kept for an endpoint: (endpoint, status line, body).
        std::vector<std::tuple<std::string, std::string, std::string>> fReplies;
        eDownloadState fEnd;
        size_t fDeliveries;         // DownloadBook requests
        unsigned long long fLength; // the total size seen, when not 0
        bool fNewBook;              // the book folder holds the store's book
        unsigned long fErrorCode;   // in the connection-error slot
    } rows[] = {
        {"book", "", "", {}, kDownloadCompleted, 1, 0, true, 0},
        {"texttype book", "", "texttype", {}, kDownloadCompleted, 1, 0, true, 0},
        {"ten bytes", "", "", {{"DownloadBook.cgi", "200 OK", "00000000000A" + ten}},
         kDownloadFailed, 1, 10, false, 0},
        {"cut after nine", "", "", {{"DownloadBook.cgi", "200 OK", "00000000000A" + ten.substr(0, 9)}},
         kDownloadFailed, 5, 10, false, 0},
        {"lying length", "", "lyinglength", {}, kDownloadFailed, 5, 0, false, 0},
        {"body cut halfway", "", "short", {}, kDownloadFailed, 5, 0, false, 0},
        {"delivery 404", "", "status-404", {}, kDownloadFailed, 5, 0, false, 0},
        {"blanks and 1F4", "", "",
         {{"DownloadBook.cgi", "200 OK", "         1F4" + std::string(500, 'z')}},
         kDownloadFailed, 1, 500, false, 0},
        {"length 0", "", "", {{"DownloadBook.cgi", "200 OK", "000000000000zz"}}, kDownloadFailed,
         5, 0, false, 0},
        {"over 2^32", "", "", {{"DownloadBook.cgi", "200 OK", "001000000000" + ten}},
         kDownloadFailed, 5, 0x1000000000ULL, false, 0},
        {"texttype error page", "", "texttype/errorpage-500", {}, kDownloadFailed, 1, 0, false, 500},
        {"purchase error page", "errorpage-403", "", {}, kDownloadFailed, 0, 0, false, 403},
        {"purchase status", "status-500", "", {}, kDownloadFailed, 0, 0, false, 500},
        {"purchase over 1999", "", "", {{"Purchase.cgi", "200 OK", tooLong}}, kDownloadFailed, 0,
         0, false, 0},
        {"token empty", "", "", {{"Purchase.cgi", "200 OK", ""}}, kDownloadFailed, 0, 0, false, 0},
        {"token a/b", "", "", {{"Purchase.cgi", "200 OK", "a/b"}}, kDownloadFailed, 0, 0, false, 0},
        {"token ..", "", "", {{"Purchase.cgi", "200 OK", ".."}}, kDownloadFailed, 0, 0, false, 0},
        {"badzip", "", "badzip", {}, kDownloadFailed, 1, 0, false, 0},
        {"zipslip", "", "zipslip", {}, kDownloadFailed, 1, 0, false, 0},
        {"complete fails", "", "", {{"Complete.cgi", "500 Internal Server Error", ""}},
         kDownloadCompleted, 1, 0, true, 0},
    };
    // Starting at 10 gives each row a fresh book, 11, 12 and so on, apart from the books 1 to 3
    // used elsewhere.
    size_t index = 10;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.fCase);
        // Server state and the error slot are reset for each row, so request counts and codes
        // belong to that row only.
        Users().mClearState();
        gSetErrorConnectionMsg(0, tString(), tString());
        for (const auto& [endpoint, status, body] : row.fReplies)
            Users().mWriteReply(endpoint, status, body);
        StoreWeb::UseServers(row.fUserScenarios, row.fAssetScenarios);
        const std::string id = mStoreBook(++index);
        // An old folder of the book, which only a whole delivery replaces.
        fs::create_directories(mBookFolder(id));
        std::ofstream(mBookFolder(id) + "/old.txt") << "old";
        // The application folder is made empty again, so the check below sees only this row's
        // leftovers.
        fs::remove_all(mAppFolder());
        fs::create_directories(mAppFolder());

        // Logs from the expected failures are captured and then discarded, which keeps them out of
        // the test output.
        testing::internal::CaptureStderr();
        tDownloadItem* item = mQueue(id);
        ASSERT_TRUE(mFramesUntilEnded(item));
        // One more frame moves the ended item to its list before the list is checked.
        fManager->mUpdate(0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(item->mGetDownloadState(), row.fEnd);
        EXPECT_EQ(Users().mRequestCount("/kvd/DownloadBook.cgi"), row.fDeliveries);
        EXPECT_EQ(Users().mRequestCount("/kvd/Complete.cgi"), row.fEnd == kDownloadCompleted ? 1u : 0u);
        if (row.fLength != 0)
        {
            EXPECT_EQ(item->mGetTotalSizeInBytes(), row.fLength);
        }
        const auto files = FilesUnder(mBookFolder(id));
        const std::set<std::string> book{"Book.kvdi", "chapter1.kvd"};
        // A failed row must leave the old folder exactly as it was, holding only old.txt.
        EXPECT_EQ(files, row.fNewBook ? book : std::set<std::string>{"old.txt"});
        EXPECT_FALSE(fs::exists(mBookFolder(id) + ".part"));
        // Neither the archive nor a piece of it stays in the application folder.
        EXPECT_EQ(FilesUnder(mAppFolder()), std::set<std::string>{});
        EXPECT_EQ(mErrorCode(), row.fErrorCode);
        if (row.fErrorCode != 0)
        {
            EXPECT_FALSE(mErrorText().empty());
        }
        // Nothing written outside the book's folder.
        EXPECT_FALSE(fs::exists(mDocuments() + "/PageVale/x"));
        EXPECT_FALSE(fs::exists("/abs"));
        // A failed item waits in the pending list, still failed.
        if (row.fEnd == kDownloadFailed)
        {
            EXPECT_EQ(fManager->mGetPendingList(), std::vector<tDownloadItem*>{item});
        }
        // Deleting the item and removing this row's kept replies lets the next row start clean.
        ASSERT_TRUE(fManager->mDeleteDownloadItem(item, true));
        for (const auto& reply : row.fReplies)
            Users().mRemoveReply(std::get<0>(reply));
    }
}

TEST_F(tDownloadManagerTest, WorkersRefuseBadBookIdsAndAnAccountWithoutAName)
{
    // A bad id that reaches the queue by a resume never reaches the store or the disk.
    for (const char* id : {"", "..", "a/b"})
    {
        SCOPED_TRACE(id);
        auto* item = new tDownloadItem;
        item->mSetDownloadID(T(id));
        // A resume puts the item on the queue without the check that adding makes, so the worker
        // itself must refuse the id.
        fManager->mResumeDownload(item);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(mFramesUntilEnded(item));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(item->mGetDownloadState(), kDownloadFailed);
        EXPECT_TRUE(fManager->mDeleteDownloadItem(item, false));
    }
    EXPECT_EQ(Users().mRequestCount("/kvd/Purchase.cgi"), 0u);
    // The folder above the books still exists, so ".." did not lead the worker to remove it.
    EXPECT_TRUE(fs::is_directory(mDocuments() + "/PageVale/Comics"));

    // A worker that fails at once, often before its first frame has counted
    // the running downloads: its item still moves to the pending list.
    mAccount().mSetUserName(tString());
    tDownloadItem* item = mQueue(mStoreBook(1));
    ASSERT_TRUE(mFramesUntilEnded(item));
    fManager->mUpdate(0);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadFailed);
    EXPECT_EQ(fManager->mGetPendingList(), std::vector<tDownloadItem*>{item});
    EXPECT_EQ(Users().mRequestCount("/kvd/Purchase.cgi"), 0u);
}

TEST_F(tDownloadManagerTest, AResumedFailedItemStartsAgainFromThePurchase)
{
    StoreWeb::UseServers("", "lyinglength");
    const std::string id = mStoreBook(1);
    tDownloadItem* item = mQueue(id);
    ASSERT_TRUE(mFramesUntilEnded(item));
    fManager->mUpdate(0);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadFailed);
    StoreWeb::UseServers();
    fManager->mResumeDownload(item);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadQueued);
    ASSERT_TRUE(mFramesUntilEnded(item));
    EXPECT_EQ(item->mGetDownloadState(), kDownloadCompleted);
    EXPECT_EQ(Users().mRequestCount("/kvd/Purchase.cgi"), 2u);
    EXPECT_EQ(FilesUnder(mBookFolder(id)), (std::set<std::string>{"Book.kvdi", "chapter1.kvd"}));
}

// ---------------------------------------------------------------------------
// Lifetimes

TEST_F(tDownloadManagerTest, StoppedItemsAreResumedOnlyAfterTheirWorkerEndsAndDeletedSafely)
{
    // A transfer in pieces 20 ms apart: stopped in the middle.
    StoreWeb::UseServers("", "trickle-20");
    // A 1 MiB noise member sent in pieces 20 ms apart makes the transfer last long enough to be
    // stopped part-way.
    const std::string id = mStoreBook(1, 1024 * 1024);
    tDownloadItem* item = mQueue(id);
    ASSERT_TRUE(mFramesUntil([&] { return item->mGetBytesDownloaded() > 0; }));
    EXPECT_TRUE(fManager->mStopDownloadItem(item));
    EXPECT_EQ(item->mGetDownloadState(), kDownloadCanceled);
    // Resumed at once: queued, but it waits for the worker it had.
    fManager->mResumeDownload(item);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadQueued);
    // A second purchase shows that a new run began once the old worker had ended.
    ASSERT_TRUE(mFramesUntil([&] { return Users().mRequestCount("/kvd/Purchase.cgi") == 2u; }));
    EXPECT_EQ(Users().mRequestCount("/kvd/Purchase.cgi"), 2u);
    ASSERT_TRUE(mFramesUntil([&] { return item->mGetBytesDownloaded() > 0; }));
    // Stopped and deleted while the worker runs: it waits apart for its end.
    EXPECT_TRUE(fManager->mDeleteDownloadItem(item, true));
    EXPECT_FALSE(fManager->mDeleteDownloadItem(item, true));
    EXPECT_TRUE(fManager->mGetConcurrentList().empty());
    ASSERT_TRUE(mFramesUntil([&] { return fManager->mGetRetiredCount() == 0; }));
    EXPECT_FALSE(fs::exists(mBookFolder(id)));
    EXPECT_EQ(FilesUnder(mAppFolder()), std::set<std::string>{});

    // Stopped during a long wait before its next attempt: the wait ends at once.
    StoreWeb::UseServers("", "lyinglength");
    // With a 600 wait after each failed attempt, the worker sits in a long wait once three
    // deliveries have failed. Stop must end that wait within the 20 s frame limit.
    fManager->mSetRetryWait(600);
    tDownloadItem* waiting = mQueue(id);
    ASSERT_TRUE(mFramesUntil([&] { return Users().mRequestCount("/kvd/DownloadBook.cgi") >= 3u; }));
    EXPECT_TRUE(fManager->mStopDownloadItem(waiting));
    ASSERT_TRUE(mFramesUntil([&] { return !waiting->mIsWorkerAlive(); }));
    EXPECT_EQ(waiting->mGetDownloadState(), kDownloadCanceled);
    // Its pieces went with it.
    EXPECT_EQ(FilesUnder(mAppFolder()), std::set<std::string>{});
    EXPECT_TRUE(fManager->mDeleteDownloadItem(waiting, true));

    // Left running for the manager's end, which stops and waits for it.
    tDownloadItem* last = mQueue(id);
    ASSERT_TRUE(mFramesUntil([&] { return last->mIsWorkerAlive(); }));
    // Destroying the manager with a worker still running: it stops the worker and waits for it,
    // and TearDown's reset then finds nothing.
    fManager.reset();
}

TEST_F(tDownloadManagerTest, StopAndDeleteReturnWhileTheWorkerIsHeldInASlowReply)
{
    // The delivery reply is held for about 3 s, so returning in under 2 s shows that stop and
    // delete do not wait on the worker.
    StoreWeb::UseServers("", "slow-3000");
    tDownloadItem* item = mQueue(mStoreBook(1));
    ASSERT_TRUE(mFramesUntil([&] { return Users().mRequestCount("/kvd/DownloadBook.cgi") == 1u; }));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(fManager->mStopDownloadItem(item));
    EXPECT_TRUE(fManager->mDeleteDownloadItem(item, true));
    // Back well before the server would have answered.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_TRUE(fManager->mGetPendingList().empty());
    EXPECT_TRUE(fManager->mGetConcurrentList().empty());
    // The retired item is freed on later frames, after its worker finally ends.
    ASSERT_TRUE(mFramesUntil([&] { return fManager->mGetRetiredCount() == 0; }));
}

} // namespace
