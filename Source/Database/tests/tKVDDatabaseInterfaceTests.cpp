// The database files: schema per kind, files found in other states, the
// LAST_UPDATE trigger, the row operations with their column check and bound
// values, the version table's stamp, and a worker writing beside the main
// thread.

#include "tDatabaseTestFixture.h"

#include "Database/tDBDataset.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{

using tKind = tKVDDatabaseInterface::eDatabaseType;
// Short names for the three kinds that own a file; every test below reaches its file through
// mFileOf with one of them.
constexpr tKind kLibrary = tKVDDatabaseInterface::kDatabaseLibrary;
constexpr tKind kStore = tKVDDatabaseInterface::kDatabaseStore;
constexpr tKind kHistory = tKVDDatabaseInterface::kDatabaseDownloadHistory;

// The data tables column by column. A bare name is TEXT; after ':' i is
// INTEGER PRIMARY KEY, n TEXT NOT NULL, 0 and 1 INTEGER DEFAULT 0 and 1, d
// DATETIME default CURRENT_TIMESTAMP and D a DATETIME without default.
const char* const kTitleColumns =
    "UNIQUE_ID:i Comic_Title:n ISSUE_Num Rating Cover_Name PUBLISHER GENRE ASSOCIATION "
    "ASSOCIATION_ICONS RELEASE_DATE ARTIST WRITER PUBLICATION_FORMAT PUBLICATION_FREQUENCY "
    "PRICE SOLICIT_TEXT LOCAL_PATH ";
// The library columns are the shared title columns followed by its own columns. The order matters,
// because TableInfoOf numbers each cid by its position in this text.
const std::string kLibraryTable =
    std::string(kTitleColumns) +
    "NON_KVD_FILE:0 USER_FAVORITE:0 USER_RATING USER_COMMENTS DATE_ENTERED:d LAST_UPDATE:d "
    "LAST_DATE_READ:D BOOK_ISBN TitleVol Colorists Letterers CoverArtists Editors Lang Regions "
    "RegionsExcl Credits Rights TechRights NumChapt:0 HasEnh:0 HasStream:0 ContentVers:0 "
    "HasThumbs:0 Direction ContentFlags WebURL PubURL SuppURL UpdateURL ContentURL Email "
    "MinDataVers PrefDataVers SubscrID NewIssue:1 BOOK_PAGEVALE_ID";
// The store table shares the title columns but not NON_KVD_FILE, while BOOK_PHYS_ISBN is its own.
// This is why the column check below refuses BOOK_PHYS_ISBN on the library.
const std::string kStoreTable =
    std::string(kTitleColumns) +
    "USER_FAVORITE:0 USER_COMMENTS DATE_ENTERED:d LAST_UPDATE:d ASSEMBLED_BOOK_INDEX_FILE_NAME "
    "ASSEMBLED_BOOK_DATA_FOLDER ASSEMBLED_ENHANCED_CONTENT_FOLDER BOOK_PHYS_ISBN "
    "BOOK_PHYS_PUBLISHER BOOK_PHYS_PUB_LOCATION BOOK_PHYS_DATE BOOK_PHYS_AUTHORS "
    "BOOK_PHYS_ARTISTS BOOK_PHYS_EDITORS BOOK_ISBN BOOK_PAGEVALE_ID BOOK_PAGEVALE_PUB_ID "
    "BOOK_PUBLISHER BOOK_PUB_LOCATION BOOK_DATE BOOK_AUTHORS BOOK_ARTISTS BOOK_EDITORS "
    "BOOK_LANGUAGES BOOK_REGIONS BOOK_SOLICIT_TEXT BOOK_RIGHTS_NOTICE BOOK_TECH_RIGHTS_NOTICE "
    "BOOK_MIN_DATA_VERSION BOOK_PREF_DATA_VERSION BOOK_CONTENT_FILE_SUFFIX BOOK_NUM_CHAPTERS "
    "BOOK_HAS_ENHANCED_CONTENT BOOK_HAS_STREAMING_CONTENT BOOK_CONTENT_VERSION "
    "BOOK_HAS_THUMBNAILS BOOK_DIRECTION BOOK_CONTENT_FLAGS BOOK_CONTENT_RATING BOOK_GENRE "
    "BOOK_SEARCH_KEYWORDS BOOK_ASSOCIATED_TITLES BOOK_CHAPTER_THUMBNAIL_PATH "
    "BOOK_ENHANCED_CONTENT_PATH BOOK_WEB_URL BOOK_PUBLISHER_URL BOOK_SUPPORT_URL "
    "BOOK_UPDATE_URL BOOK_CONTENT_URL BOOK_CONTACT_EMAIL BOOK_CHAPTER_FILE_TYPE";
// The history table does not begin with the title columns. DOWNLOAD_STATUS is its own, so the
// library refuses it.
const std::string kHistoryTable =
    "UNIQUE_ID:i BOOK_PAGEVALE_ID DOWNLOAD_STATUS:0 EXTRA_INFO DATE_ENTERED:d LAST_UPDATE:d";

// PRAGMA table_info rows (cid, name, type, notnull, default, pk) of a table above.
tRows TableInfoOf(const std::string& columns)
{
    // Each whitespace-separated token gives one row. Its cid is the number of rows made before it,
    // so the first column is "0".
    tRows rows;
    std::istringstream in(columns);
    std::string token;
    while (in >> token)
    {
        const size_t colon = token.find(':');
        const std::string name = token.substr(0, colon);
        // A token without ':' keeps its whole text as the name, since substr(0, npos) takes
        // everything. The 't' it is given falls to the default case and stays TEXT.
        const char code = colon != std::string::npos ? token[colon + 1] : 't';
        std::string type = "TEXT", notNull = "0", fallback = "<null>", key = "0";
        switch (code)
        {
        // The comma operator sets both fields. For example, "UNIQUE_ID:i" as the first token gives
        // {"0", "UNIQUE_ID", "INTEGER", "0", "<null>", "1"}.
        case 'i': type = "INTEGER", key = "1"; break;
        case 'n': notNull = "1"; break;
        case '0': type = "INTEGER", fallback = "0"; break;
        case '1': type = "INTEGER", fallback = "1"; break;
        case 'd': type = "DATETIME", fallback = "CURRENT_TIMESTAMP"; break;
        case 'D': type = "DATETIME"; break;
        default: break;
        }
        // For example, "Comic_Title:n" as the second token gives {"1", "Comic_Title", "TEXT", "1",
        // "<null>", "0"}.
        rows.push_back({std::to_string(rows.size()), name, type, notNull, fallback, key});
    }
    return rows;
}

// This is the exact text sqlite_master keeps for the trigger, so any change in spacing or case
// fails the schema comparison. The trigger only stamps a row when the new LAST_UPDATE is strictly
// earlier than one second before now.
std::string TriggerOf(const std::string& table)
{
    return "CREATE TRIGGER " + table + "_LAST_UPDATE AFTER UPDATE ON " + table +
           " when (new.LAST_UPDATE < DATETIME('NOW','-1 seconds')) BEGIN UPDATE " + table +
           " SET LAST_UPDATE = DATETIME('NOW') WHERE rowid = new.rowid; END";
}

// This counts newline characters, so a log of one line that ends with '\n' counts 1. A last line
// without a newline is not counted.
size_t LinesIn(const std::string& log)
{
    return size_t(std::count(log.begin(), log.end(), '\n'));
}

// The raw bytes of a file, used to show that opening it wrote nothing at all.
std::vector<unsigned char> BytesOf(const std::string& path)
{
    return tTestTempFolder::mReadPath(path);
}

// What a database file holds: every schema entry, in order.
tRows SchemaOf(const std::string& file)
{
    // Ordering by name puts the three entries as data table, its trigger, then VersionTable. For
    // example, "LibraryTable" sorts before "LibraryTable_LAST_UPDATE", which sorts before
    // "VersionTable".
    return tDatabaseTest::mRun(file, "SELECT type, name, sql FROM sqlite_master ORDER BY name;");
}

// This is the exact CREATE text sqlite_master must hold. It is also used to build files by hand in
// the tests that follow.
const char* const kVersionTableSql =
    "CREATE TABLE VersionTable (UNIQUE_ID INTEGER PRIMARY KEY,TableName TEXT NOT "
    "NULL,VersionNumber INTEGER NOT NULL,LastUpdate DATETIME default CURRENT_TIMESTAMP)";

} // namespace

TEST_F(tDatabaseTest, EachKindMakesItsFileWithTheVersionTableTheDataTableAndItsTrigger)
{
    // One row of expectations per kind. fCheck points at that kind's version check, so one loop
    // can call the right one.
    const struct
    {
        tKind fKind;
        const char* fTable;
        const std::string& fColumns;
        long long (tKVDDatabaseInterface::*fCheck)();
    } kinds[] = {
        {kLibrary, "LibraryTable", kLibraryTable,
         &tKVDDatabaseInterface::mMakeSureLibraryTableVersionIsCorrect},
        {kStore, "StoreTable", kStoreTable,
         &tKVDDatabaseInterface::mMakeSureStoreTableVersionIsCorrect},
        {kHistory, "DownloadHistoryTable", kHistoryTable,
         &tKVDDatabaseInterface::mMakeSureDownloadHistoryTableVersionIsCorrect}};
    // The folder must not exist yet, so the constructor has to create it as well as the file.
    ASSERT_FALSE(std::filesystem::exists(mDocuments() + "/PageVale"));
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.fTable);
        tKVDDatabaseInterface database(kind.fKind);
        const std::string file = mFileOf(kind.fKind);
        EXPECT_EQ(U(database.mGetDatabaseFileName()), file);
        EXPECT_FALSE(database.mIsInErrorState()) << U(database.mGetErrorString());
        EXPECT_EQ(std::string(database.mGetTableName()), kind.fTable);
        EXPECT_EQ(mRun(file, std::string("PRAGMA table_info(") + kind.fTable + ");"),
                  TableInfoOf(kind.fColumns));
        // A fresh file holds exactly one version row, for its own table, at 1001.
        EXPECT_EQ(mRun(file, "SELECT TableName, VersionNumber FROM VersionTable;"),
                  (tRows{{kind.fTable, "1001"}}));
        // The schema has three entries, in the order SchemaOf gives them.
        const tRows schema = SchemaOf(file);
        ASSERT_EQ(schema.size(), 3u);
        EXPECT_EQ(schema[0][0] + " " + schema[0][1], std::string("table ") + kind.fTable);
        EXPECT_EQ(schema[1], (std::vector<std::string>{
                                 "trigger", std::string(kind.fTable) + "_LAST_UPDATE",
                                 TriggerOf(kind.fTable)}));
        EXPECT_EQ(schema[2], (std::vector<std::string>{"table", "VersionTable", kVersionTableSql}));
        EXPECT_EQ(database.mGetNumEntries(), 0);
        // Running the version check on a fresh file returns 1001 and, as the next line shows,
        // leaves the schema as it was.
        EXPECT_EQ((database.*kind.fCheck)(), 1001);
        EXPECT_EQ(SchemaOf(file), schema);
    }
}

TEST_F(tDatabaseTest, AFileAtVersion1001IsOpenedWithoutSchemaStatements)
{
    // A hand-built file that holds only VersionTable at 1001 and no data table.
    const std::string file = mFileOf(kLibrary);
    std::filesystem::create_directories(mDocuments() + "/PageVale");
    // The version row alone: a schema statement would bring the table back.
    mRun(file, std::string(kVersionTableSql) +
                   ";INSERT INTO VersionTable (TableName, VersionNumber) VALUES "
                   "('LibraryTable', 1001);");
    const tRows before = SchemaOf(file);
    // Stderr is captured so that any log line from opening the file fails the test.
    testing::internal::CaptureStderr();
    {
        tKVDDatabaseInterface library(kLibrary);
        EXPECT_EQ(library.mMakeSureLibraryTableVersionIsCorrect(), 1001);
        EXPECT_FALSE(library.mIsInErrorState());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The schema is the same, so the constructor did not recreate LibraryTable for a file already
    // at 1001.
    EXPECT_EQ(SchemaOf(file), before);
}

TEST_F(tDatabaseTest, AnotherVersionIsLoggedReturnedAndLeftAsItIs)
{
    const std::string file = mFileOf(kLibrary);
    std::filesystem::create_directories(mDocuments() + "/PageVale");
    // One version below 1001 and one above it.
    for (const char* version : {"5", "2000"})
    {
        SCOPED_TRACE(version);
        // Each round starts from no file, so the table built by hand is the only content.
        std::filesystem::remove(file);
        // The row names the table as 'libraryTABLE'. The logged version shows it is still taken as
        // LibraryTable's row. Keep is an extra table that must survive untouched.
        mRun(file, std::string(kVersionTableSql) +
                       ";CREATE TABLE Keep (x);INSERT INTO VersionTable (TableName, "
                       "VersionNumber) VALUES ('libraryTABLE', " +
                       version + ");");
        const tRows before = SchemaOf(file);
        const std::vector<unsigned char> bytes = BytesOf(file);
        testing::internal::CaptureStderr();
        tKVDDatabaseInterface library(kLibrary);
        const std::string log = testing::internal::GetCapturedStderr();
        // Exactly one log line, naming the file, the table and the version found.
        EXPECT_EQ(LinesIn(log), 1u) << log;
        EXPECT_NE(log.find(file), std::string::npos) << log;
        EXPECT_NE(log.find("LibraryTable"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("version ") + version), std::string::npos) << log;
        EXPECT_EQ(SchemaOf(file), before);
        // The same bytes show the file was not written at all, not merely left with the same
        // schema.
        EXPECT_EQ(BytesOf(file), bytes);
        // Statements meet no table of the shape they expect.
        EXPECT_FALSE(library.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A"})));
        // Asking to create the table at the version that was found also returns false.
        EXPECT_EQ(library.mCreateLibraryTable(std::stoll(version)), false);
    }
}

TEST_F(tDatabaseTest, ADataTableWithoutItsVersionRowGetsTheRowAndKeepsItsData)
{
    const std::string file = mFileOf(kStore);
    {
        // The first interface builds the file and stores one row, then goes out of scope before
        // the file is altered.
        tKVDDatabaseInterface store(kStore);
        ASSERT_TRUE(store.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"Kept"})));
    }
    // The version row and the trigger are removed, while the data table and its row are kept.
    mRun(file, "DELETE FROM VersionTable; DROP TRIGGER StoreTable_LAST_UPDATE;");
    tKVDDatabaseInterface store(kStore);
    // Reopening adds the version row back at 1001, keeps the row, and, with a schema of three
    // entries, restores the trigger.
    EXPECT_EQ(mRun(file, "SELECT TableName, VersionNumber FROM VersionTable;"),
              (tRows{{"StoreTable", "1001"}}));
    EXPECT_EQ(mRun(file, "SELECT Comic_Title FROM StoreTable;"), (tRows{{"Kept"}}));
    EXPECT_EQ(SchemaOf(file).size(), 3u);
}

TEST_F(tDatabaseTest, AFileThatIsNoDatabaseFailsEveryStatementAndIsNeverWritten)
{
    // A good file to cut short.
    const std::string file = mFileOf(kLibrary);
    {
        tKVDDatabaseInterface library(kLibrary);
        // Forty rows of about 900 bytes make the file larger than 8192 bytes. Cutting it in half
        // then leaves a file that begins like a database but lacks the rest.
        for (int i = 0; i < 40; ++i)
            library.mAddNewTableEntry(Ts({"Comic_Title", "SOLICIT_TEXT"}),
                                      Ts({"A title", std::string(900, 'x')}));
    }
    std::vector<unsigned char> whole = BytesOf(file);
    ASSERT_GT(whole.size(), 8192u);
    const struct
    {
        const char* fWhat;
        std::vector<unsigned char> fBytes;
        const char* fSqliteText;
    } cases[] = {
        {"a text file", std::vector<unsigned char>(1000, 'T'), "not a database"},
        {"a truncated database",
         std::vector<unsigned char>(whole.begin(), whole.begin() + long(whole.size() / 2)),
         "malformed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // This path is the library's own file, which is why the last check compares BytesOf(file)
        // with the bytes written here.
        fFolder.mWriteFile("Documents/PageVale/LibraryInfo.0001001", c.fBytes);
        testing::internal::CaptureStderr();
        tKVDDatabaseInterface library(kLibrary);
        const std::string log = testing::internal::GetCapturedStderr();
        // A file SQLite cannot read puts the interface in its error state, with one log line
        // naming the file and SQLite's reason.
        EXPECT_TRUE(library.mIsInErrorState());
        EXPECT_EQ(LinesIn(log), 1u) << log;
        EXPECT_NE(log.find(file), std::string::npos) << log;
        EXPECT_NE(log.find(c.fSqliteText), std::string::npos) << log;
        EXPECT_FALSE(library.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A"})));
        EXPECT_FALSE(library.mUpdateTableEntry(1, T("Comic_Title"), T("B")));
        EXPECT_FALSE(library.mSetDateLastUpdate());
        // On error, the entry count is 0 rather than a failure value.
        EXPECT_EQ(library.mGetNumEntries(), 0);
        // The XML import fails too and leaves an error string behind. Like every call above, it
        // must not write to the file.
        library.mAddEntriesFromXMLData("<Titles><Title><Comic_Title>A</Comic_Title></Title></Titles>",
                                       false);
        EXPECT_TRUE(library.mIsInErrorState());
        EXPECT_FALSE(library.mGetErrorString().mIsEmpty());
        EXPECT_EQ(BytesOf(file), c.fBytes);
    }
}

TEST_F(tDatabaseTest, AFolderThatCannotBeMadeLeavesTheInterfaceInItsErrorState)
{
    // A plain file at "blocker" means "blocker/Documents" can never be made into a folder.
    fFolder.mWriteFile("blocker", std::string("a file where a folder would go"));
    const std::string documents = fFolder.mPathOf("blocker/Documents");
    // The documents folder is taken from XDG_DOCUMENTS_DIR, so pointing it under the blocker makes
    // folder creation fail.
    fEnvironment.mSet("XDG_DOCUMENTS_DIR", documents);
    testing::internal::CaptureStderr();
    tKVDDatabaseInterface library(kLibrary);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string file = documents + "/PageVale/LibraryInfo.0001001";
    EXPECT_TRUE(library.mIsInErrorState());
    EXPECT_NE(U(library.mGetErrorString()).find(file), std::string::npos)
        << U(library.mGetErrorString());
    EXPECT_EQ(LinesIn(log), 1u) << log;
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_FALSE(library.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A"})));
    tString text = T("unchanged");
    // A failing read clears its output, so the "unchanged" text set above comes back empty.
    EXPECT_FALSE(library.mGetDataString(1, T("Comic_Title"), text));
    EXPECT_TRUE(text.mIsEmpty());
}

TEST_F(tDatabaseTest, AReadOnlyFolderLeavesTheInterfaceInItsErrorState)
{
    // The superuser writes into read-only folders anyway, so the error state would never be
    // reached.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    std::filesystem::create_directories(mDocuments() + "/PageVale");
    // Owner read and execute only: the folder can be listed and entered, but no file can be
    // created in it.
    std::filesystem::permissions(mDocuments() + "/PageVale",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_exec);
    testing::internal::CaptureStderr();
    tKVDDatabaseInterface library(kLibrary);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(library.mIsInErrorState());
    EXPECT_NE(U(library.mGetErrorString()).find(mFileOf(kLibrary)), std::string::npos);
    EXPECT_EQ(LinesIn(log), 1u) << log;
}

TEST_F(tDatabaseTest, AnUpdateStampsRowsTwoOrMoreWholeSecondsOld)
{
    tKVDDatabaseInterface library(kLibrary);
    const std::string file = mFileOf(kLibrary);
    // This array and the next are parallel. By the trigger's rule, a stamp 0 or 1 second back is
    // not strictly before now minus one second, so it is kept. A stamp 2 or 5 seconds back is
    // replaced by now.
    const int secondsBack[] = {0, 1, 2, 5};
    const bool stamped[] = {false, false, true, true};
    // A second that turns between the first and the last reading of the clock
    // changes what "now" is: then once more.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // "Now" is read from SQLite on the same file, so it is the same clock the trigger uses.
        const std::string before = mValue(file, "SELECT DATETIME('NOW');");
        std::vector<long long> ids;
        std::vector<std::string> stamps;
        for (int back : secondsBack)
        {
            // Each stamp is derived from before by SQLite. For example, before "12:00:10" with
            // back 2 gives "12:00:08".
            stamps.push_back(mValue(file, "SELECT DATETIME('" + before + "','-" +
                                              std::to_string(back) + " seconds');"));
            // Set by the insert: an update that set it back would fire the trigger.
            ASSERT_TRUE(library.mAddNewTableEntry(Ts({"Comic_Title", "LAST_UPDATE"}),
                                                  Ts({"A title", stamps.back()})));
            ids.push_back(library.mGetLastInsertedUniqueID());
        }
        // The insert keeps every stamp as given, since the trigger runs only after an UPDATE.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(mValue(file, "SELECT LAST_UPDATE FROM LibraryTable WHERE UNIQUE_ID = " +
                                       std::to_string(ids[i]) + ";"),
                      stamps[i]);
        // Updating an unrelated column is enough to fire the trigger on each row.
        for (long long id : ids)
            ASSERT_TRUE(library.mUpdateTableEntry(id, T("ISSUE_Num"), T("2")));
        const std::string after = mValue(file, "SELECT DATETIME('NOW');");
        // If the clock turned during the round, every expected stamp is off by a second, so the
        // first round is retried once. A second turn fails the test.
        if (before != after && attempt == 0)
            continue;
        ASSERT_EQ(before, after);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            SCOPED_TRACE(secondsBack[i]);
            tString stamp;
            ASSERT_TRUE(library.mGetDataString(ids[i], T("LAST_UPDATE"), stamp));
            EXPECT_EQ(U(stamp), stamped[i] ? before : stamps[i]);
        }
        break;
    }
}

TEST_F(tDatabaseTest, EachReaderTakesOnlyItsCellType)
{
    tKVDDatabaseInterface library(kLibrary);
    // NON_KVD_FILE is an INTEGER column, so the text "1" is stored as an integer.
    ASSERT_TRUE(library.mAddNewTableEntry(Ts({"Comic_Title", "NON_KVD_FILE"}),
                                          Ts({"A title", "1"})));
    const long long id = library.mGetLastInsertedUniqueID();
    // The long long overload stores an integer and the double overload a real. This gives one cell
    // of each type besides text and NULL.
    ASSERT_TRUE(library.mUpdateTableEntry(id, T("NumChapt"), 12LL));
    // An INTEGER column keeps a real number that is no whole number as it is.
    ASSERT_TRUE(library.mUpdateTableEntry(id, T("HasEnh"), 2.5));
    // For each column, this says which of the three readers succeed and what they leave behind.
    // ISSUE_Num was never set, so it is NULL: the text reader takes it as empty text, and the
    // number readers refuse it.
    const struct
    {
        const char* fColumn;
        bool fText;
        const char* fTextValue;
        bool fInteger;
        long long fIntegerValue;
        bool fReal;
        double fRealValue;
    } cells[] = {
        {"Comic_Title", true, "A title", false, 0, false, 0},
        {"ISSUE_Num", true, "", false, 0, false, 0},
        {"NON_KVD_FILE", false, "", true, 1, false, 0},
        {"NumChapt", false, "", true, 12, false, 0},
        {"HasEnh", false, "", false, 0, true, 2.5},
    };
    for (const auto& cell : cells)
    {
        SCOPED_TRACE(cell.fColumn);
        tString text = T("unchanged");
        long long integer = 99;
        double real = 99;
        EXPECT_EQ(library.mGetDataString(id, T(cell.fColumn), text), cell.fText);
        EXPECT_EQ(U(text), cell.fTextValue);
        // A reader that refuses sets its output to zero, not the 99 set above.
        EXPECT_EQ(library.mGetDataInt64(id, T(cell.fColumn), integer), cell.fInteger);
        EXPECT_EQ(integer, cell.fIntegerValue);
        EXPECT_EQ(library.mGetDataDouble(id, T(cell.fColumn), real), cell.fReal);
        EXPECT_EQ(real, cell.fRealValue);
    }
    // No such row: cleared and false.
    tString text = T("unchanged");
    // The id after the only row names no row.
    EXPECT_FALSE(library.mGetDataString(id + 1, T("Comic_Title"), text));
    EXPECT_TRUE(text.mIsEmpty());
}

TEST_F(tDatabaseTest, RowListsMustBeParallelAndNotEmpty)
{
    tKVDDatabaseInterface library(kLibrary);
    ASSERT_TRUE(library.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A title"})));
    const long long id = library.mGetLastInsertedUniqueID();
    const struct
    {
        std::vector<std::string> fColumns;
        std::vector<std::string> fValues;
    } lists[] = {
        {{"Comic_Title", "ISSUE_Num", "PUBLISHER"}, {"B", "2"}},
        {{"Comic_Title"}, {"B", "2"}},
        {{}, {}},
    };
    for (const auto& list : lists)
    {
        EXPECT_FALSE(library.mAddNewTableEntry(Ts(list.fColumns), Ts(list.fValues)));
        EXPECT_FALSE(library.mUpdateTableEntry(id, Ts(list.fColumns), Ts(list.fValues)));
    }
    // The row keeps its first values, so no refused call wrote part of its list.
    EXPECT_EQ(mRun(mFileOf(kLibrary), "SELECT Comic_Title, ISSUE_Num FROM LibraryTable;"),
              (tRows{{"A title", "<null>"}}));

    // An update that meets no row changes nothing and succeeds.
    EXPECT_TRUE(library.mUpdateTableEntry(id + 7, Ts({"Comic_Title"}), Ts({"B"})));
    // Parallel lists of two update both columns in one call.
    EXPECT_TRUE(library.mUpdateTableEntry(id, Ts({"Comic_Title", "ISSUE_Num"}), Ts({"B", "2"})));
    EXPECT_EQ(mRun(mFileOf(kLibrary), "SELECT Comic_Title, ISSUE_Num FROM LibraryTable;"),
              (tRows{{"B", "2"}}));
    EXPECT_EQ(library.mGetNumEntries(), 1);
}

TEST_F(tDatabaseTest, ARealNumberIsStoredRoundedToSixDecimals)
{
    tKVDDatabaseInterface library(kLibrary);
    ASSERT_TRUE(library.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A title"})));
    const long long id = library.mGetLastInsertedUniqueID();
    const struct
    {
        double fGiven;
        double fStored;
    } numbers[] = {{3.14159265, 3.141593}, {0.1234564, 0.123456}, {-7.0000019, -7.000002},
                   {123456.7654321, 123456.765432}};
    for (const auto& number : numbers)
    {
        SCOPED_TRACE(number.fGiven);
        // HasEnh is INTEGER, but as shown above it keeps a real that is not a whole number, so the
        // rounding can be read back.
        ASSERT_TRUE(library.mUpdateTableEntry(id, T("HasEnh"), number.fGiven));
        double stored = 0;
        EXPECT_TRUE(library.mGetDataDouble(id, T("HasEnh"), stored));
        EXPECT_EQ(stored, number.fStored);
    }
}

TEST_F(tDatabaseTest, ColumnNamesMustBeTheTablesAndAreTakenInAnyCase)
{
    tKVDDatabaseInterface library(kLibrary);
    const std::string file = mFileOf(kLibrary);
    // Names in any case are matched to the table's columns and written under the table's own
    // spelling.
    ASSERT_TRUE(library.mAddNewTableEntry(Ts({"comic_title", "Publisher"}), Ts({"A", "P"})));
    const long long id = library.mGetLastInsertedUniqueID();
    tString text;
    EXPECT_TRUE(library.mGetDataString(id, T("COMIC_TITLE"), text));
    EXPECT_EQ(U(text), "A");
    EXPECT_TRUE(library.mUpdateTableEntry(id, T("publisher"), T("Q")));
    EXPECT_EQ(mRun(file, "SELECT Comic_Title, PUBLISHER FROM LibraryTable;"), (tRows{{"A", "Q"}}));

    // Each name is refused. Two would change the SQL if pasted into it. BOOK_PHYS_ISBN belongs
    // only to the store table, DOWNLOAD_STATUS only to the history table, and the last is empty.
    const char* const refused[] = {
        "Comic_Title) VALUES('x');DROP TABLE LibraryTable;--",
        "Comic_Title = 'x';DROP TABLE LibraryTable;--",
        "BOOK_PHYS_ISBN",
        "DOWNLOAD_STATUS",
        "",
    };
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        long long number = 5;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(library.mAddNewTableEntry(Ts({"Comic_Title", name}), Ts({"B", "x"})));
        EXPECT_FALSE(library.mUpdateTableEntry(id, Ts({name}), Ts({"x"})));
        EXPECT_FALSE(library.mUpdateTableEntry(id, T(name), 1LL));
        EXPECT_FALSE(library.mGetDataInt64(id, T(name), number));
        const std::string log = testing::internal::GetCapturedStderr();
        // Each of the four refusals logs one line of its own.
        EXPECT_EQ(LinesIn(log), 4u) << log;
        // The refused read still clears its output from 5 to 0.
        EXPECT_EQ(number, 0);
    }
    // A column named twice, in any case, would lose one of its values.
    EXPECT_FALSE(library.mAddNewTableEntry(Ts({"GENRE", "genre", "Comic_Title"}),
                                           Ts({"a", "b", "c"})));
    // After all the refused calls, the row is still as it was.
    EXPECT_EQ(mRun(file, "SELECT Comic_Title, PUBLISHER FROM LibraryTable;"), (tRows{{"A", "Q"}}));
    // Three schema entries remain, so no DROP in a refused name ran.
    EXPECT_EQ(SchemaOf(file).size(), 3u);
}

TEST_F(tDatabaseTest, ValuesAreBoundAndReadBackUnchanged)
{
    tKVDDatabaseInterface store(kStore);
    tString eightBit;
    // This string is built from 8-bit chars rather than UTF-8 text, so its storage differs from
    // the other values.
    eightBit.mSetString("caf\xE9 \xAB\xBB", -1, kStringEncodingChar);
    // The values cover quotes, LIKE and printf wildcards, SQL-like text, multi-byte UTF-8 up to
    // four bytes, the 8-bit string and a 20000-character value. Each must pass through as a bound
    // value.
    const tString values[] = {
        T("O'Brien's \"Night\""),
        T("100% _under_ %s %n"),
        T("'); DROP TABLE StoreTable; --"),
        T("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"),
        eightBit,
        T(std::string(20000, 'L')),
    };
    for (const tString& value : values)
    {
        SCOPED_TRACE(U(value).substr(0, 40));
        ASSERT_TRUE(store.mAddNewTableEntry(Ts({"Comic_Title"}), {value}));
        const long long id = store.mGetLastInsertedUniqueID();
        tString back;
        ASSERT_TRUE(store.mGetDataString(id, T("Comic_Title"), back));
        EXPECT_EQ(tString::mStrCmp(back, value), 0);
        // Equal length as well as equal comparison, so nothing was cut or padded.
        EXPECT_EQ(back.mStrLen(), value.mStrLen());
        ASSERT_TRUE(store.mUpdateTableEntry(id, T("GENRE"), value));
        ASSERT_TRUE(store.mGetDataString(id, T("GENRE"), back));
        EXPECT_EQ(tString::mStrCmp(back, value), 0);
    }
    // Stored as UTF-8 whatever the string's own storage.
    EXPECT_EQ(mValue(mFileOf(kStore), "SELECT hex(Comic_Title) FROM StoreTable WHERE UNIQUE_ID = 5;"),
              "636166C3A920C2ABC2BB");
    EXPECT_EQ(store.mGetNumEntries(), 6);
}

TEST_F(tDatabaseTest, TheVersionTableStampIsTheLastRefresh)
{
    // A clock reading taken before the interface exists. An in-memory database gives SQLite's
    // "now" without touching the file.
    const std::string before = mValue(":memory:", "SELECT DATETIME('NOW');");
    tKVDDatabaseInterface store(kStore);
    const std::string file = mFileOf(kStore);
    tString stamp;
    store.mGetDateLastUpdated(stamp);
    // A new file's stamp lies between the reading before construction and one taken after it.
    EXPECT_GE(U(stamp), before);
    EXPECT_LE(U(stamp), mValue(file, "SELECT DATETIME('NOW');"));

    mRun(file, "UPDATE VersionTable SET LastUpdate = '2001-02-03 04:05:06';");
    store.mGetDateLastUpdated(stamp);
    // The stamp is read from VersionTable each time, so an outside change shows at once.
    EXPECT_EQ(U(stamp), "2001-02-03 04:05:06");
    // A refresh sets the stamp back to the current time.
    EXPECT_TRUE(store.mSetDateLastUpdate());
    store.mGetDateLastUpdated(stamp);
    EXPECT_GE(U(stamp), before);

    mRun(file, "DELETE FROM VersionTable;");
    // Without a version row, the stamp comes back empty.
    store.mGetDateLastUpdated(stamp);
    EXPECT_TRUE(stamp.mIsEmpty());
}

TEST_F(tDatabaseTest, ThereIsNoFileWithoutAKind)
{
    // kDatabaseNone has no file. Every statement fails without the interface counting it as an
    // error, and no documents folder is made.
    tKVDDatabaseInterface none(tKVDDatabaseInterface::kDatabaseNone);
    EXPECT_TRUE(none.mGetDatabaseFileName().mIsEmpty());
    EXPECT_FALSE(none.mInitializeDatabaseTables());
    EXPECT_FALSE(none.mAddNewTableEntry(Ts({"Comic_Title"}), Ts({"A"})));
    EXPECT_FALSE(none.mSqlQuery(T("SELECT 1;"), nullptr, false));
    EXPECT_FALSE(none.mIsInErrorState());
    EXPECT_EQ(none.mGetLastInsertedUniqueID(), 0);
    EXPECT_FALSE(std::filesystem::exists(mDocuments()));
}

TEST_F(tDatabaseTest, TheBoundQueryTakesValuesForItsPlaceholders)
{
    tKVDDatabaseInterface library(kLibrary);
    // Each placeholder takes the value in its position: text for the first and an integer for the
    // second.
    ASSERT_TRUE(library.mSqlQuery(T("INSERT INTO LibraryTable (Comic_Title, NumChapt) VALUES (?, ?);"),
                                  {tDBValue(T("It's")), tDBValue(3LL)}));
    tDBDataset rows;
    // "it%" matches "It's" because SQLite's LIKE ignores case for ASCII letters.
    ASSERT_TRUE(library.mSqlQuery(T("SELECT Comic_Title, NumChapt FROM LibraryTable WHERE "
                                    "Comic_Title LIKE ?;"),
                                  {tDBValue(T("it%"))}, &rows, true));
    ASSERT_EQ(rows.mGetNumRows(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(rows.mGetUTF8CharStr(0, 0)), "It's");
    EXPECT_EQ(rows.mGetInt(0, 1), 3);
    EXPECT_EQ(U(*rows.mGetColumnHeader(1)), "NumChapt");
    // A query that fails still leaves the dataset empty, not holding the previous result.
    EXPECT_FALSE(library.mSqlQuery(T("SELECT nothing FROM LibraryTable;"), std::vector<tDBValue>{}, &rows));
    EXPECT_EQ(rows.mGetNumRows(), 0u);
}

TEST_F(tDatabaseTest, AWorkerInsertsWhileTheMainThreadReadsAndUpdates)
{
    constexpr int kRows = 150;
    std::atomic<bool> done{false};
    std::atomic<int> wrongRows{0};
    // The worker adds rows through the shared interface, while the main thread reads and updates
    // the same one without taking the lock.
    std::thread worker(
        [&]
        {
            for (int i = 0; i < kRows; ++i)
            {
                const std::string title = "Imported " + std::to_string(i);
                // Held across the insert and the id it gave, as the import does.
                tScopedLock lock(tKVDDatabaseInterface::mGetDatabaseLock());
                tKVDDatabaseInterface* library = gKvdGlobals.mGetDatabase(kLibrary);
                tString back;
                if (!library->mAddNewTableEntry(Ts({"Comic_Title", "NON_KVD_FILE"}),
                                                Ts({title, "1"})) ||
                    !library->mGetDataString(library->mGetLastInsertedUniqueID(),
                                             T("Comic_Title"), back) ||
                    U(back) != title)
                    ++wrongRows;
            }
            done = true;
        });
    int reads = 0;
    // The loop keeps going until the worker is done and at least one read has happened, so a fast
    // worker cannot leave reads at zero.
    while (!done || reads == 0)
    {
        tKVDDatabaseInterface* library = gKvdGlobals.mGetDatabase(kLibrary);
        const int32_t count = library->mGetNumEntries();
        // The loop spins until the worker has stored its first row.
        if (count == 0)
            continue;
        tString title;
        // Rows are only added and ids start at 1, so the row count is also the UNIQUE_ID of the
        // newest row. That row was titled with count - 1.
        EXPECT_TRUE(library->mUpdateTableEntry(count, T("USER_FAVORITE"), 1LL));
        EXPECT_TRUE(library->mGetDataString(count, T("Comic_Title"), title));
        EXPECT_EQ(U(title), "Imported " + std::to_string(count - 1));
        ++reads;
    }
    worker.join();
    EXPECT_EQ(wrongRows, 0);
    EXPECT_EQ(gKvdGlobals.mGetDatabase(kLibrary)->mGetNumEntries(), kRows);
    EXPECT_GT(reads, 0);
}
