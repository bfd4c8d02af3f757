#pragma once

// tKVDDatabaseInterface: the access object of one of the application's
// database files, reached through tKvdGlobals::mGetDatabase.
//
// Kinds, their data tables and file stems (in the documents folder, followed by
// "." and the schema version in seven digits, "LibraryInfo.0001001"):
//   1 library           LibraryTable          PageVale/LibraryInfo
//   2 store catalogue   StoreTable            PageVale/StoreInfo
//   3 download history  DownloadHistoryTable  PageVale/DownloadHistory
// Each file holds VersionTable, with one row per data table (its name and
// version 1001), and its data table with a trigger that stamps LAST_UPDATE on
// updates of rows stamped two or more whole seconds before. Only version 1001
// is known: a file at any other version is logged and left as it is.
//
// Column names given to the row operations are looked up among the data
// table's columns, ignoring ASCII case, and reach the SQL text only in the
// schema's spelling; a name the table lacks fails the operation with one log
// line and runs no statement. Values and row ids are always bound.
//
// Every operation runs under one recursive lock shared by all interfaces
// (mGetDatabaseLock): the library's import worker writes rows while the main
// thread reads them. A caller that needs several statements to stay together
// (a transaction) holds the lock across them.
//
// A file that is not a database or is damaged is never deleted or rewritten:
// its statements fail, mIsInErrorState is true and construction logs the path
// with SQLite's text once.

#include "Database/tDBValue.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>
#include <vector>

class tDBDataset;
class tMutex;
class tSqlite3DB;

class tKVDDatabaseInterface
{
public:
    enum eDatabaseType : int
    {
        kDatabaseNone = 0,
        kDatabaseLibrary = 1,
        kDatabaseStore = 2,
        kDatabaseDownloadHistory = 3,
    };

    static constexpr long long kSchemaVersion = 1001;

    // Builds the path, makes the connection (which creates the missing folders)
    // and creates the tables that are missing. A kind outside 1 to 3 gets no
    // path and no connection.
    explicit tKVDDatabaseInterface(eDatabaseType kind);
    virtual ~tKVDDatabaseInterface();

    tKVDDatabaseInterface(const tKVDDatabaseInterface&) = delete;
    tKVDDatabaseInterface& operator=(const tKVDDatabaseInterface&) = delete;

    // The lock held by every operation of every interface.
    static tMutex& mGetDatabaseLock();

    eDatabaseType mGetDatabaseType() const { return fKind; }
    // The file's full path; empty without a connection.
    const tString& mGetDatabaseFileName() const { return fPath; }
    // The data table's name; empty for kind 0.
    const char* mGetTableName() const;

    // Schema. The version checks return the data table's version: 1001 once the
    // table is made or found, the stored number when it is another, 0 when the
    // table could not be made.
    bool mInitializeDatabaseTables();
    long long mMakeSureLibraryTableVersionIsCorrect();
    long long mMakeSureStoreTableVersionIsCorrect();
    long long mMakeSureDownloadHistoryTableVersionIsCorrect();
    // Each creates its table, version row and trigger, and only for version 0.
    bool mCreateLibraryTable(long long version);
    bool mCreateStoreTable(long long version);
    bool mCreateDownloadHistoryTable(long long version);

    // One statement on the connection; rows may be null. The second form binds
    // the values to the statement's parameters in order.
    bool mSqlQuery(const tString& sql, tDBDataset* rows, bool wantColumnHeaders);
    bool mSqlQuery(const tString& sql, const std::vector<tDBValue>& bound,
                   tDBDataset* rows = nullptr, bool wantColumnHeaders = false);

    // Rows of the data table; 0 when the count fails.
    int32_t mGetNumEntries();
    // LastUpdate of the first VersionTable row; empty when it cannot be read.
    void mGetDateLastUpdated(tString& out);
    // Stamps every VersionTable row with the current time.
    bool mSetDateLastUpdate();
    // The connection's error text, or, once the last statement has passed, the
    // text of a file found unusable when the interface was made.
    tString mGetErrorString();
    // The last statement failed, or the file was found unusable when the
    // interface was made (a statement such as a savepoint may still pass on a
    // file that is no database).
    bool mIsInErrorState();
    long long mGetLastInsertedUniqueID();

    // Row operations on the data table, rows addressed by UNIQUE_ID. The column
    // and value lists are parallel and not empty; a column may be named once.
    bool mAddNewTableEntry(const std::vector<tString>& columns, const std::vector<tString>& values);
    // An update that matches no row succeeds.
    bool mUpdateTableEntry(long long id, const std::vector<tString>& columns,
                           const std::vector<tString>& values);
    bool mUpdateTableEntry(long long id, const tString& column, const tString& value);
    bool mUpdateTableEntry(long long id, const tString& column, long long value);
    // The value rounded to six decimals.
    bool mUpdateTableEntry(long long id, const tString& column, double value);

    // One cell of one row. Each clears out first and succeeds only for exactly
    // one cell of its type: text or NULL (read as "") for the string, an
    // integer for the 64-bit reader, a real number for the double reader.
    bool mGetDataString(long long id, const tString& column, tString& out);
    bool mGetDataInt64(long long id, const tString& column, long long& out);
    bool mGetDataDouble(long long id, const tString& column, double& out);

    // Imports a title XML document (root Titles, one Title element per row, one
    // child element per column) in one transaction. With onlyIfEmpty nothing
    // happens when the table already holds rows. Repeated elements of a title,
    // also in another case, are joined with '|'; elements without text, with
    // the text "N/A" or not naming a column are left out. A malformed document
    // imports nothing; titles that end up with no value or whose insert fails
    // are skipped. Either is logged once.
    void mAddEntriesFromXMLData(const char* xml, bool onlyIfEmpty);

    // By kind; index 0 is empty.
    static tString fTableNames[4];
    static tString fDatabaseNames[4];

private:
    long long mCheckVersion(eDatabaseType kind);
    bool mCreateTable(eDatabaseType kind, long long version);
    // The schema positions of the names, or false (logged) when one is not a
    // column or is named twice.
    bool mResolveColumns(const std::vector<tString>& columns, std::vector<int>& positions);
    int mFindColumn(const tString& name);
    // Checks the lists and resolves the columns; the values bound in order.
    bool mBindRow(const std::vector<tString>& columns, const std::vector<tString>& values,
                  std::vector<int>& positions, std::vector<tDBValue>& bound);
    bool mInsertRow(const std::vector<int>& positions, std::vector<tDBValue>& values);
    bool mUpdateRow(long long id, const std::vector<int>& positions, std::vector<tDBValue>& values);
    bool mUpdateOne(long long id, const tString& column, tDBValue&& value);
    // The one cell of the column in the row, or null (the dataset is the caller's).
    const tDBDataset* mReadCell(long long id, const tString& column, tDBDataset& rows);
    bool mQuery(const char* sql, const std::vector<tDBValue>* bound, tDBDataset* rows);

    eDatabaseType fKind;
    tString fPath;
    std::unique_ptr<tSqlite3DB> fConnection;
    tString fUnusableText;
};
