/*
 * Tests for tSqlite3DB and its tDBDataset and tDBValue helpers, run against real database files in
 * a temporary folder or an in-memory database. Each test drives the wrapper through mSqlQuery and
 * then checks the numeric state, the accumulated error text and the dataset contents. The fixture
 * gives each test its own folder, and file paths are built from it. Static tests cover literal
 * quoting and the mapping of SQLite result codes to state and text without opening any file.
 */
#include "Database/tSqlite3DB.h"

#include "IOInterface/tests/tTestTempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{

// Converts a tString to std::string, turning a null UTF-8 buffer into an empty string so
// comparisons never dereference null.
std::string Text(const tString& s)
{
    const unsigned char* utf8 = s.mUTF8Str();
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "";
}

// Returns "(null)" for a cell without a text buffer, so a missing value stays distinguishable from
// empty text in test failures.
std::string CellText(const tDBDataset& rows, unsigned long row, unsigned long column)
{
    const unsigned char* utf8 = rows.mGetUTF8CharStr(row, column);
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "(null)";
}

class tSqlite3DBTest : public ::testing::Test
{
protected:
    // Turns a path relative to the fixture's temporary folder into the tString form the database
    // constructor takes.
    tString mPath(const char* name) const { return tString(fFolder.mPathOf(name).c_str()); }
    bool mExists(const char* name) const { return std::filesystem::exists(fFolder.mPathOf(name)); }

    tTestTempFolder fFolder;
};

// The quoted literal wraps the text in single quotes and doubles each single quote inside it,
// leaving double quotes and non-ASCII characters alone. For example, the input '' has two quotes,
// which double to four, and with the surrounding pair the result has six.
TEST(tSqlite3DBStatic, SafeTextValueDoublesSingleQuotesOnly)
{
    const struct
    {
        tString text;
        const char* literal;
    } cases[] = {
        {tString("a'b"), "'a''b'"},
        {tString(""), "''"},
        {tString("say \"hi\""), "'say \"hi\"'"},
        {tString("''"), "''''''"},
        {tString(L"\u0141'\u017c"), "'\u0141''\u017c'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(tSqlite3DB::mGetSQLSafeTextValue(c.text)), c.literal) << Text(c.text);
}

// For the codes 1, 5, 14 and 26 the expected state is the code plus 3. Row-ready (100) and done
// (101) map to 30 and 31, and any unlisted code, negative ones included, maps to 3 with a numbered
// "Unknown" text.
TEST(tSqlite3DBStatic, ResultCodesSetStateAndText)
{
    const struct
    {
        int code;
        int32_t state;
        const char* text;
    } cases[] = {
        {1, 4, "SQL error or missing database."},
        {5, 8, "The database file is locked."},
        {14, 17, "Unable to open the database file."},
        {26, 29, "File opened that is not a database file."},
        {100, 30, "sqlite3_step() has another row ready."},
        {101, 31, "sqlite3_step() has finished executing."},
        {27, 3, "Unknown Sqlite3 error #27"},
        {-4, 3, "Unknown Sqlite3 error #-4"},
    };
    for (const auto& c : cases)
    {
        tSqlite3DB db(tString(":memory:"), false);
        db.mHandleSqliteError(c.code);
        EXPECT_EQ(db.mGetState(), c.state) << c.code;
        EXPECT_EQ(Text(db.mGetErrorText()), c.text) << c.code;
    }
    tSqlite3DB db(tString(":memory:"), false);
    // A zero result code leaves state 0 and adds no error text.
    db.mHandleSqliteError(0);
    EXPECT_EQ(db.mGetState(), 0);
    EXPECT_TRUE(db.mGetErrorText().mIsEmpty());
}

// The constructor already creates the missing parent folders, including one with a space in its
// name. The database file itself appears only when the first query opens it, which moves the state
// from 0 to 1.
TEST_F(tSqlite3DBTest, CreatesMissingFoldersButOpensOnlyOnFirstQuery)
{
    const tString path = mPath("a/b c/Library.db");
    tSqlite3DB db(path, false);
    EXPECT_EQ(db.mGetState(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(fFolder.mPathOf("a/b c")));
    EXPECT_FALSE(mExists("a/b c/Library.db"));

    EXPECT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x INTEGER);"), nullptr, false));
    EXPECT_EQ(db.mGetState(), 1);
    EXPECT_TRUE(mExists("a/b c/Library.db"));
}

TEST_F(tSqlite3DBTest, FoldersThatCannotBeCreatedMakeItUnusable)
{
    // A regular file named "plain" stands where a folder is needed, so creating "plain/sub" fails.
    fFolder.mWriteFile("plain", "not a folder");
    const tString path = mPath("plain/sub/Library.db");
    tSqlite3DB db(path, false);
    EXPECT_EQ(db.mGetState(), 2);
    EXPECT_EQ(Text(db.mGetErrorText()),
              "Could not create directories for path: " + Text(path) + ".\n");
    // Once in state 2, every later call is refused: queries, mOpen and mClose all keep that state.
    // The dataset stays empty and no folder is created.
    EXPECT_TRUE(db.mIsInErrorState());

    tDBDataset rows;
    EXPECT_FALSE(db.mSqlQuery(tString("SELECT 1;"), &rows, false));
    EXPECT_FALSE(db.mOpen());
    db.mClose();
    EXPECT_EQ(db.mGetState(), 2);
    EXPECT_EQ(rows.mGetNumRows(), 0u);
    EXPECT_FALSE(mExists("plain/sub"));
}

TEST_F(tSqlite3DBTest, FileThatCannotBeOpenedReportsThePath)
{
    // A directory sits at the database path, so opening it fails. The state is 17, which is the
    // cannot-open code 14 plus 3, and the error text names the path.
    std::filesystem::create_directory(fFolder.mPathOf("folder.db"));
    const tString path = mPath("folder.db");
    tSqlite3DB db(path, false);
    EXPECT_FALSE(db.mSqlQuery(tString("CREATE TABLE t (x);"), nullptr, false));
    EXPECT_EQ(db.mGetState(), 17);
    EXPECT_EQ(Text(db.mGetErrorText()), "Unable to open " + Text(path) +
                                            " as the database file: Unable to open the "
                                            "database file.\n");
    // A failed open is not retried by later queries.
    EXPECT_FALSE(db.mSqlQuery(tString("SELECT 1;"), nullptr, false));
}

TEST_F(tSqlite3DBTest, BoundValuesRoundTripEveryType)
{
    tSqlite3DB db(mPath("types.db"), false);
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, "
                                     "score REAL, data BLOB, note VARCHAR(20));"),
                             nullptr, false));

    // The quote, semicolon and comment marker must be stored literally, because the value is bound
    // as a parameter rather than pasted into the SQL.
    const tString hostile("O'Brien\"; DROP TABLE t; --");
    const tString wide(L"Caf\u00e9 \u65e5\u672c");
    const unsigned char binary[] = {0x01, 0xFF, 0x27, 0x3B, 0x80, 0x7F};
    ASSERT_TRUE(db.mSqlQuery(
        tString("INSERT INTO t (name, score, data, note) VALUES (?,?,?,?);"),
        {tDBValue(hostile), tDBValue(2.5), tDBValue(binary, int32_t(sizeof(binary))), tDBValue()}));
    EXPECT_EQ(db.mGetLastInsertedUniqueID(), 1);
    ASSERT_TRUE(
        db.mSqlQuery(tString("INSERT INTO t (name, score, data, note) VALUES (?,?,?,?);"),
                     {tDBValue(wide), tDBValue(-7), tDBValue(nullptr, 0), tDBValue(tString(""))}));
    EXPECT_EQ(db.mGetLastInsertedUniqueID(), 2);

    tDBDataset rows;
    // Row 1 matches by name and row 2 by its negative score. The final true asks for column
    // headers.
    ASSERT_TRUE(db.mSqlQuery(tString("SELECT id, name, score, data, note, id * 1.5 FROM t "
                                     "WHERE name = ? OR score < 0 ORDER BY id;"),
                             {tDBValue(hostile)}, &rows, true));
    ASSERT_EQ(rows.mGetNumRows(), 2u);
    ASSERT_EQ(rows.mGetNumColumns(), 6u);

    const char* names[] = {"id", "name", "score", "data", "note", "id * 1.5"};
    // Headers carry each column's declared type. The computed expression has no declared type, so
    // its type text is empty.
    const char* types[] = {"INTEGER", "TEXT", "REAL", "BLOB", "VARCHAR(20)", ""};
    for (unsigned long c = 0; c < 6; ++c)
    {
        ASSERT_NE(rows.mGetColumnHeader(c), nullptr);
        EXPECT_EQ(Text(*rows.mGetColumnHeader(c)), names[c]);
        EXPECT_EQ(Text(*rows.mGetColumnHeaderType(c)), types[c]);
    }
    // A header index past the last column returns null rather than failing.
    EXPECT_EQ(rows.mGetColumnHeader(6), nullptr);

    EXPECT_EQ(rows.mGetType(0, 0), tDBValue::kInteger);
    EXPECT_EQ(rows.mGetInt(0, 0), 1);
    EXPECT_EQ(rows.mGetType(0, 1), tDBValue::kText);
    EXPECT_EQ(CellText(rows, 0, 1), Text(hostile));
    EXPECT_EQ(rows.mGetType(0, 2), tDBValue::kDouble);
    EXPECT_DOUBLE_EQ(rows.mGetDouble(0, 2), 2.5);
    EXPECT_EQ(rows.mGetType(0, 3), tDBValue::kBlob);
    ASSERT_EQ(rows.mGetNumBlobBytes(0, 3), int32_t(sizeof(binary)));
    EXPECT_EQ(std::memcmp(rows.mGetBlob(0, 3), binary, sizeof(binary)), 0);
    // The blob buffer holds one zero byte after the data.
    EXPECT_EQ(rows.mGetBlob(0, 3)[sizeof(binary)], 0);
    // NULL reads as text without a buffer.
    EXPECT_EQ(rows.mGetType(0, 4), tDBValue::kText);
    EXPECT_EQ(rows.mGetUTF8CharStr(0, 4), nullptr);
    // For id 1 the expression id * 1.5 gives 1.5.
    EXPECT_DOUBLE_EQ(rows.mGetDouble(0, 5), 1.5);

    EXPECT_EQ(CellText(rows, 1, 1), Text(wide));
    EXPECT_EQ(rows.mGetType(1, 2), tDBValue::kDouble);
    EXPECT_DOUBLE_EQ(rows.mGetDouble(1, 2), -7.0);
    EXPECT_EQ(rows.mGetType(1, 3), tDBValue::kBlob);
    EXPECT_EQ(rows.mGetNumBlobBytes(1, 3), 0);
    // An empty text value also reads back with no buffer, the same as NULL.
    EXPECT_EQ(rows.mGetUTF8CharStr(1, 4), nullptr);

    // Reads of another kind and columns out of range give nothing.
    EXPECT_EQ(rows.mGetInt(0, 1), 0);
    EXPECT_EQ(rows.mGetUTF8CharStr(0, 0), nullptr);
    EXPECT_EQ(rows.mGetType(0, 6), 0);
    EXPECT_EQ(rows.mGetDBRow(2), nullptr);

    // The hostile text was stored as data: the table is still there.
    ASSERT_TRUE(db.mSqlQuery(tString("SELECT COUNT(*) FROM t;"), &rows, false));
    EXPECT_EQ(rows.mGetInt(0, 0), 2);
}

TEST_F(tSqlite3DBTest, EmptyResultHasNoRowsAndNoColumnNames)
{
    tSqlite3DB db(mPath("empty.db"), false);
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x TEXT);"), nullptr, false));
    tDBDataset rows;
    // A stale header is planted to show that a query with headers requested but no rows leaves
    // zero columns, not the old name.
    rows.mAddColumnHeader(reinterpret_cast<const unsigned char*>("stale"), nullptr);
    EXPECT_TRUE(db.mSqlQuery(tString("SELECT x FROM t;"), &rows, true));
    EXPECT_EQ(rows.mGetNumRows(), 0u);
    EXPECT_EQ(rows.mGetNumColumns(), 0u);
    EXPECT_EQ(rows.mGetColumnHeader(0), nullptr);
}

TEST_F(tSqlite3DBTest, FailedStatementsReportAndTheNextQueryStartsClean)
{
    tSqlite3DB db(mPath("errors.db"), false);
    // A failed prepare gives state 4 and an error text that quotes the SQL, followed by the code's
    // text and a newline.
    EXPECT_FALSE(db.mSqlQuery(tString("SELEC 1;"), nullptr, false));
    EXPECT_EQ(db.mGetState(), 4);
    EXPECT_EQ(Text(db.mGetErrorText()),
              "Error preparing sql call [SELEC 1;]: SQL error or missing database.\n");

    // Errors accumulate until the next query starts.
    db.mHandleSqliteError(12);
    EXPECT_EQ(Text(db.mGetErrorText()),
              "Error preparing sql call [SELEC 1;]: SQL error or missing database.\n"
              "Table or record not found.");

    tDBDataset rows;
    // A successful query resets the state to 1 and empties the error text.
    EXPECT_TRUE(db.mSqlQuery(tString("SELECT 1;"), &rows, false));
    EXPECT_EQ(db.mGetState(), 1);
    EXPECT_TRUE(db.mGetErrorText().mIsEmpty());

    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE u (x UNIQUE);"), nullptr, false));
    ASSERT_TRUE(db.mSqlQuery(tString("INSERT INTO u VALUES (?);"), {tDBValue(1)}));
    // The second insert breaks the UNIQUE constraint. The state is 22, the constraint code 19 plus
    // 3, and the text is prefixed "Step Error".
    EXPECT_FALSE(db.mSqlQuery(tString("INSERT INTO u VALUES (?);"), {tDBValue(1)}));
    EXPECT_EQ(db.mGetState(), 22);
    EXPECT_EQ(Text(db.mGetErrorText()), "Step Error: Abort due to constraint violation.\n");

    // Binding two values to a statement with one parameter also fails, and the bind failure is
    // reported with the "Step Error" prefix.
    EXPECT_FALSE(db.mSqlQuery(tString("INSERT INTO u VALUES (?);"), {tDBValue(2), tDBValue(3)}));
    EXPECT_EQ(Text(db.mGetErrorText()),
              "Step Error: 2nd parameter to sqlite3_bind out of range.\n");

    // Clearing the error state returns to state 1 here, since the connection is open.
    db.mClearErrorState();
    EXPECT_EQ(db.mGetState(), 1);
    EXPECT_TRUE(db.mGetErrorText().mIsEmpty());
}

// Statements are kept prepared between queries of the same text.
TEST_F(tSqlite3DBTest, KeptStatementsAreReboundAndFollowTheSchema)
{
    tSqlite3DB db(mPath("kept.db"), false);
    tDBDataset rows;
    const tString pair("SELECT ?1, ?2;");
    ASSERT_TRUE(db.mSqlQuery(pair, {tDBValue(1), tDBValue(tString("a"))}, &rows, false));
    EXPECT_EQ(CellText(rows, 0, 1), "a");
    // No value of the last call stays bound.
    ASSERT_TRUE(db.mSqlQuery(pair, {tDBValue(5)}, &rows, false));
    EXPECT_EQ(rows.mGetInt(0, 0), 5);
    EXPECT_EQ(rows.mGetType(0, 1), tDBValue::kText);
    EXPECT_EQ(rows.mGetUTF8CharStr(0, 1), nullptr);

    const tString all("SELECT * FROM t;");
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x);"), nullptr, false));
    ASSERT_TRUE(db.mSqlQuery(tString("INSERT INTO t VALUES (?);"), {tDBValue(7)}));
    ASSERT_TRUE(db.mSqlQuery(all, &rows, true));
    EXPECT_EQ(rows.mGetNumColumns(), 1u);
    ASSERT_TRUE(db.mSqlQuery(tString("ALTER TABLE t ADD COLUMN y;"), nullptr, false));
    // After ALTER TABLE, the same query text reports the added column y, so a kept statement
    // reflects the new schema.
    ASSERT_TRUE(db.mSqlQuery(all, &rows, true));
    EXPECT_EQ(rows.mGetNumColumns(), 2u);
    ASSERT_NE(rows.mGetColumnHeader(1), nullptr);
    EXPECT_EQ(Text(*rows.mGetColumnHeader(1)), "y");
    // Gone tables fail as in a statement prepared for the query.
    ASSERT_TRUE(db.mSqlQuery(tString("DROP TABLE t;"), nullptr, false));
    // After the table is dropped, the kept query fails as a prepare error, and the dataset is left
    // with no rows.
    EXPECT_FALSE(db.mSqlQuery(all, &rows, true));
    EXPECT_EQ(Text(db.mGetErrorText()),
              "Error preparing sql call [SELECT * FROM t;]: SQL error or missing database.\n");
    EXPECT_EQ(rows.mGetNumRows(), 0u);

    // More texts than are kept, then the first again; closing finalises them all
    // (a connection left with statements would not close).
    for (long i = 0; i < long(tSqlite3DB::kStatementCacheSize) + 4; ++i)
    {
        char sql[40];
        std::snprintf(sql, sizeof(sql), "SELECT %ld + ?;", i);
        ASSERT_TRUE(db.mSqlQuery(tString(sql), {tDBValue(1)}, &rows, false));
        EXPECT_EQ(rows.mGetInt(0, 0), i + 1);
    }
    // The first text runs again after the other texts, still giving correct results.
    ASSERT_TRUE(db.mSqlQuery(pair, {tDBValue(2), tDBValue(3)}, &rows, false));
    EXPECT_EQ(rows.mGetInt(0, 1), 3);
    db.mClose();
    // After mClose, the next query opens the connection again and succeeds.
    ASSERT_TRUE(db.mSqlQuery(pair, {tDBValue(4), tDBValue(6)}, &rows, false));
    EXPECT_EQ(rows.mGetInt(0, 1), 6);
}

TEST_F(tSqlite3DBTest, FailedStatementKeepsTheRowsReadBeforeIt)
{
    tSqlite3DB db(mPath("partial.db"), false);
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x);"), nullptr, false));
    ASSERT_TRUE(db.mSqlQuery(tString("INSERT INTO t VALUES (1), (2), (3);"), nullptr, false));
    tDBDataset rows;
    // abs() of the smallest integer overflows on the third row.
    ASSERT_TRUE(db.mSqlQuery(tString("UPDATE t SET x = -9223372036854775807 - 1 WHERE x = 3;"),
                             nullptr, false));
    // The first two rows are read before abs() fails on the third. The query returns false, yet
    // the two rows stay in the dataset, and the second holds 2.
    EXPECT_FALSE(db.mSqlQuery(tString("SELECT abs(x) FROM t ORDER BY rowid;"), &rows, false));
    EXPECT_EQ(rows.mGetNumRows(), 2u);
    EXPECT_EQ(rows.mGetInt(1, 0), 2);
}

TEST_F(tSqlite3DBTest, ClosingAfterEachQueryKeepsTheData)
{
    // With the second constructor argument true, the state reads 0 after each query, and the last
    // inserted ID reads 0 instead of the new rowid.
    tSqlite3DB db(mPath("closing.db"), true);
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x);"), nullptr, false));
    EXPECT_EQ(db.mGetState(), 0);
    ASSERT_TRUE(db.mSqlQuery(tString("INSERT INTO t VALUES (?);"), {tDBValue(tString("kept"))}));
    EXPECT_EQ(db.mGetLastInsertedUniqueID(), 0);
    tDBDataset rows;
    ASSERT_TRUE(db.mSqlQuery(tString("SELECT x FROM t;"), &rows, false));
    EXPECT_EQ(CellText(rows, 0, 0), "kept");
    EXPECT_EQ(db.mGetState(), 0);
}

TEST_F(tSqlite3DBTest, LockedDatabaseFailsAfterTheBusyTimeout)
{
    const tString path = mPath("locked.db");
    tSqlite3DB db(path, false);
    ASSERT_TRUE(db.mSqlQuery(tString("CREATE TABLE t (x);"), nullptr, false));

    sqlite3* other = nullptr;
    // A second raw connection takes an exclusive lock, so this wrapper's writes are blocked.
    ASSERT_EQ(sqlite3_open(Text(path).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    // With a 100 ms busy timeout, the insert must wait at least about 90 ms before failing. It
    // must also fail within 5 s, and it ends in state 8, the busy code 5 plus 3.
    db.mSetBusyTimeout(100);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(db.mSqlQuery(tString("INSERT INTO t VALUES (?);"), {tDBValue(1)}));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(db.mGetState(), 8);
    EXPECT_NE(Text(db.mGetErrorText()).find("The database file is locked."), std::string::npos);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Once the other connection commits and closes, the same insert succeeds.
    EXPECT_TRUE(db.mSqlQuery(tString("INSERT INTO t VALUES (?);"), {tDBValue(1)}));
}

TEST(tDBValue, CopiesOwnTheirBuffers)
{
    tDBValue text(tString("title"));
    tDBValue copy = text;
    // A copy holds its own text buffer, so reassigning the original to a double leaves the copy's
    // "title" intact.
    EXPECT_NE(copy.mGetUTF8CharStr(), text.mGetUTF8CharStr());
    text = tDBValue(3.0);
    EXPECT_STREQ(reinterpret_cast<const char*>(copy.mGetUTF8CharStr()), "title");

    const unsigned char bytes[] = {0, 1, 2};
    tDBValue blob(bytes, 3);
    // Moving a blob leaves the source empty. The target reads 0 from mGetInt because its value is
    // a blob, not an integer, and mClear resets it to empty with no blob pointer.
    tDBValue moved = std::move(blob);
    EXPECT_EQ(blob.mGetType(), tDBValue::kEmpty);
    EXPECT_EQ(moved.mGetNumBlobBytes(), 3);
    EXPECT_EQ(moved.mGetBlob()[2], 2);
    EXPECT_EQ(moved.mGetInt(), 0);
    moved.mClear();
    EXPECT_EQ(moved.mGetType(), tDBValue::kEmpty);
    EXPECT_EQ(moved.mGetBlob(), nullptr);
}

TEST(tDBDate, DateTextsAreLocalDates)
{
    // The expected text is yesterday's local date. The test expects the second argument to be a
    // count of seconds before now.
    const time_t when = time(nullptr) - 86400;
    struct tm local
    {
    };
    localtime_r(&when, &local);
    char expected[32];
    strftime(expected, sizeof(expected), "%Y-%m-%d", &local);

    tString date;
    gGetDBDateStr(date, 86400);
    EXPECT_EQ(Text(date), expected);

    tString dateTime;
    gGetDBDateTimeStr(dateTime, 86400);
    // The date-time text must begin with the same date followed by a space and must run longer
    // than that prefix.
    EXPECT_EQ(Text(dateTime).rfind(std::string(expected) + " ", 0), 0u) << Text(dateTime);
    EXPECT_GT(dateTime.mStrLen(), date.mStrLen() + 1);
}

} // namespace
