// The download history on the globals' download-history database.

#include "tDatabaseTestFixture.h"

#include "Source/Database/tDownloadHistoryDatabaseTable.h"

namespace
{

using tHistory = tDownloadHistoryDatabaseTable;
using tEntry = tDownloadHistoryEntry;

// Fixture for the static download-history functions; each test gets a documents folder of its own,
// so the history file starts new and its first row ids are 1, 2, 3.
class tDownloadHistoryTest : public tDatabaseTest
{
protected:
    // The history file as the interface names it, DownloadHistory followed by the seven-digit
    // version 0001001, read here through a connection of the test's own so the checks see what the
    // file actually holds.
    std::string mFile() const { return mFileOf(tKVDDatabaseInterface::kDatabaseDownloadHistory); }
};

} // namespace

TEST_F(tDownloadHistoryTest, EntriesAreAddedWithTheirStatusAndReadBack)
{
    const tString extra = T("Night Watch|Pale Press|1");
    const tString empty;
    // Three kinds of extra info: text, an empty string and a null pointer; the last two are both
    // expected to store NULL, which the fixture reads as "<null>".
    const struct
    {
        const char* fBook;
        tEntry::eDownloadHistoryStatus fStatus;
        const tString* fExtra;
        const char* fStoredExtra;
    } entries[] = {
        {"B-1", tEntry::kDownloadHistoryWaiting, &extra, "Night Watch|Pale Press|1"},
        {"B-2", tEntry::kDownloadHistoryBegun, &empty, "<null>"},
        {"B-3", tEntry::kDownloadHistoryCompleted, nullptr, "<null>"},
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.fBook);
        // The last inserted id is read right after the add, before any other insert can change it.
        ASSERT_TRUE(tHistory::mAddEntry(T(entry.fBook), entry.fStatus, entry.fExtra));
        const long long id = tHistory::mGetLastInsertedUniqueID();
        EXPECT_EQ(tHistory::mGetStatus(id), entry.fStatus);
        // typeof checks that the status is stored as an integer, not as its text.
        EXPECT_EQ(mRun(mFile(), "SELECT BOOK_PAGEVALE_ID, DOWNLOAD_STATUS, typeof(DOWNLOAD_STATUS), "
                                "EXTRA_INFO FROM DownloadHistoryTable WHERE UNIQUE_ID = " +
                                    std::to_string(id) + ";"),
                  (tRows{{entry.fBook, std::to_string(entry.fStatus), "integer",
                          entry.fStoredExtra}}));
        // A NULL extra info comes back from mGetExtraInfo as an empty string, so "<null>" is
        // mapped to "" here.
        EXPECT_EQ(U(tHistory::mGetExtraInfo(id)),
                  std::string(entry.fStoredExtra) == "<null>" ? "" : entry.fStoredExtra);
        EXPECT_EQ(U(tHistory::mGetCreatedDateTime(id)),
                  mValue(mFile(), "SELECT DATE_ENTERED FROM DownloadHistoryTable WHERE UNIQUE_ID = " +
                                      std::to_string(id) + ";"));
    }
    // Id 2 is B-2, the second insert into the new table.
    EXPECT_TRUE(tHistory::mUpdateStatus(2, tEntry::kDownloadHistoryCompleted));
    EXPECT_EQ(tHistory::mGetStatus(2), tEntry::kDownloadHistoryCompleted);
    // The apostrophe would break a statement that spliced the text into the SQL; it is stored as
    // given because values are bound.
    EXPECT_TRUE(tHistory::mUpdateExtraInfo(2, T("It's done")));
    EXPECT_EQ(U(tHistory::mGetExtraInfo(2)), "It's done");

    // A row that is not there reads as nothing.
    EXPECT_EQ(tHistory::mGetStatus(99), tEntry::kDownloadHistoryNone);
    // A missing row also reads as empty dates.
    EXPECT_TRUE(tHistory::mGetCreatedDateTime(99).mIsEmpty());
    EXPECT_TRUE(tHistory::mGetLastUpdatedDateTime(99).mIsEmpty());
}

TEST_F(tDownloadHistoryTest, AStatusUpdateRestampsOnlyARowTwoOrMoreSecondsOld)
{
    ASSERT_TRUE(tHistory::mAddEntry(T("B-1"), tEntry::kDownloadHistoryWaiting, nullptr));
    // Row 1's stamp right after its insert, less than two seconds before its update, so the
    // trigger leaves it alone.
    const std::string fresh = U(tHistory::mGetLastUpdatedDateTime(1));
    // An old row, stamped by its insert: an update that set the stamp back
    // would fire the trigger.
    mRun(mFile(), "INSERT INTO DownloadHistoryTable (BOOK_PAGEVALE_ID, DOWNLOAD_STATUS, "
                  "LAST_UPDATE) VALUES ('B-2', 2, '2009-01-01 00:00:00');");
    // Bounds come from SQLite's own clock in its 'YYYY-MM-DD HH:MM:SS' form, which orders as text
    // the same way as in time, so the string comparisons below hold.
    const std::string before = mValue(mFile(), "SELECT DATETIME('NOW');");
    ASSERT_TRUE(tHistory::mUpdateStatus(1, tEntry::kDownloadHistoryBegun));
    ASSERT_TRUE(tHistory::mUpdateStatus(2, tEntry::kDownloadHistoryBegun));
    const std::string after = mValue(mFile(), "SELECT DATETIME('NOW');");
    // Row 1 keeps its insert stamp, while row 2, stamped 2009, is restamped between the two
    // bounds.
    EXPECT_EQ(U(tHistory::mGetLastUpdatedDateTime(1)), fresh);
    const std::string restamped = U(tHistory::mGetLastUpdatedDateTime(2));
    EXPECT_GE(restamped, before);
    EXPECT_LE(restamped, after);
}

TEST_F(tDownloadHistoryTest, DeletingAndClearing)
{
    // On the new, empty table, deleting a missing row and clearing both succeed.
    EXPECT_TRUE(tHistory::mDeleteEntry(1));
    EXPECT_TRUE(tHistory::mClearTable());
    for (const char* book : {"B-1", "B-2", "B-3"})
        ASSERT_TRUE(tHistory::mAddEntry(T(book), tEntry::kDownloadHistoryWaiting, nullptr));
    // An id that matches no row is not a failure.
    EXPECT_TRUE(tHistory::mDeleteEntry(17));
    EXPECT_TRUE(tHistory::mDeleteEntry(2));
    // Only B-2, id 2, is gone.
    EXPECT_EQ(mRun(mFile(), "SELECT BOOK_PAGEVALE_ID FROM DownloadHistoryTable;"),
              (tRows{{"B-1"}, {"B-3"}}));
    EXPECT_TRUE(tHistory::mClearTable());
    EXPECT_EQ(mValue(mFile(), "SELECT COUNT(*) FROM DownloadHistoryTable;"), "0");
}

TEST_F(tDownloadHistoryTest, TheHistoryComesBackInInsertionOrder)
{
    // A default entry has id -1 and status 0.
    const tEntry fresh;
    EXPECT_EQ(fresh.fUniqueID, -1);
    EXPECT_EQ(fresh.fStatus, 0);

    // Two stale entries that the call must remove: an empty table yields success and an empty
    // vector.
    std::vector<tEntry> history(2);
    EXPECT_TRUE(tHistory::mGetCurrentDownloadHistory(history));
    EXPECT_TRUE(history.empty());

    const tString extra = T("Second|Press|2");
    ASSERT_TRUE(tHistory::mAddEntry(T("B-1"), tEntry::kDownloadHistoryBegun, nullptr));
    ASSERT_TRUE(tHistory::mAddEntry(T("B-2"), tEntry::kDownloadHistoryWaiting, &extra));
    ASSERT_TRUE(tHistory::mAddEntry(T("B-3"), tEntry::kDownloadHistoryCompleted, nullptr));
    // Deleting id 1 leaves 3 as the largest id, so B-4 gets 4 and the history lists ids 2, 3 and
    // 4.
    ASSERT_TRUE(tHistory::mDeleteEntry(1));
    ASSERT_TRUE(tHistory::mAddEntry(T("B-4"), tEntry::kDownloadHistoryWaiting, nullptr));
    ASSERT_TRUE(tHistory::mGetCurrentDownloadHistory(history));
    ASSERT_EQ(history.size(), 3u);
    const struct
    {
        long long fId;
        const char* fBook;
        tEntry::eDownloadHistoryStatus fStatus;
        const char* fExtra;
    } expected[] = {{2, "B-2", tEntry::kDownloadHistoryWaiting, "Second|Press|2"},
                    {3, "B-3", tEntry::kDownloadHistoryCompleted, ""},
                    {4, "B-4", tEntry::kDownloadHistoryWaiting, ""}};
    for (size_t i = 0; i < history.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(history[i].fUniqueID, expected[i].fId);
        EXPECT_EQ(U(history[i].fBookID), expected[i].fBook);
        EXPECT_EQ(history[i].fStatus, expected[i].fStatus);
        EXPECT_EQ(U(history[i].fExtraInfo), expected[i].fExtra);
        EXPECT_EQ(U(history[i].fDateEntered), U(tHistory::mGetCreatedDateTime(expected[i].fId)));
        // No row was updated, so each last-update stamp still equals its entry date.
        EXPECT_EQ(U(history[i].fLastUpdate), U(history[i].fDateEntered));
    }
    // A copied entry keeps its text.
    const tEntry copy = history[0];
    EXPECT_EQ(U(copy.fExtraInfo), "Second|Press|2");
}

TEST_F(tDownloadHistoryTest, AnUnreadableTableIsAFailureNotAnEmptyHistory)
{
    ASSERT_TRUE(tHistory::mAddEntry(T("B-1"), tEntry::kDownloadHistoryBegun, nullptr));
    mRun(mFile(), "DROP TABLE DownloadHistoryTable;");
    std::vector<tEntry> history(1);
    // A missing table fails and still empties the vector, unlike the empty table in the test
    // above, which succeeds.
    EXPECT_FALSE(tHistory::mGetCurrentDownloadHistory(history));
    EXPECT_TRUE(history.empty());
    // Delete, clear and status update fail on the missing table too.
    EXPECT_FALSE(tHistory::mDeleteEntry(1));
    EXPECT_FALSE(tHistory::mClearTable());
    EXPECT_FALSE(tHistory::mUpdateStatus(1, tEntry::kDownloadHistoryCompleted));

    // A table of another shape gives no entries.
    mRun(mFile(), "CREATE TABLE DownloadHistoryTable (UNIQUE_ID INTEGER PRIMARY KEY, "
                  "BOOK_PAGEVALE_ID TEXT); INSERT INTO DownloadHistoryTable VALUES (1, 'B-1');");
    // The row B-1 is there, yet the call succeeds with no entries.
    EXPECT_TRUE(tHistory::mGetCurrentDownloadHistory(history));
    EXPECT_TRUE(history.empty());
}
