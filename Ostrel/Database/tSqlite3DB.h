#pragma once

// tSqlite3DB: one SQLite database file, opened on the first query.
//
// Every value that comes from outside the program's own text (titles, names,
// search terms, paths, ids taken from records or replies) goes into a statement
// as a bound parameter: write a '?' placeholder in the SQL and pass the value in
// the list of the binding mSqlQuery. Never paste such a value into the SQL text;
// mGetSQLSafeTextValue exists only for fixed texts of the program itself.
//
// States:
//   0        closed, not yet opened (or closed again after a query)
//   1        open and without error
//   2        the folders of the path could not be created: unusable
//   3        an SQLite result code without a text of its own
//   4 to 29  SQLite result codes 1 to 26 (state = code + 3)
//   30, 31   codes 100 (row ready) and 101 (done)
// Every failure appends a line to the error text; a query on an open connection
// starts with the state back at 1 and the text emptied.
//
// The connection keeps its most recently run statements prepared, keyed by their
// SQL text: a query of the same text resets and rebinds one instead of preparing
// it again. They are finalised when the connection closes or a newer one takes
// the place of the longest unused.
//
// A busy database is waited for up to the busy timeout (five seconds unless set
// otherwise), then the query fails with "The database file is locked.".
//
// No lock: one database and its datasets are used by one thread at a time.

#include "Database/tDBDataset.h"
#include "Database/tDBValue.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class tSqlite3DB
{
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;
    static constexpr size_t kStatementCacheSize = 16;

    // Keeps the path and makes sure its folders exist; opens nothing yet.
    tSqlite3DB(const tString& path, bool closeAfterEachQuery);
    ~tSqlite3DB();

    tSqlite3DB(const tSqlite3DB&) = delete;
    tSqlite3DB& operator=(const tSqlite3DB&) = delete;

    // True when open (or already failed other than on its folders); opens only
    // from state 0.
    bool mOpen();
    void mClose();
    // On an open connection in an error state: back to state 1 with no error text.
    void mClearErrorState();

    // Runs the first statement of sql and collects every result row into results
    // (cleared first; null skips the rows). Column names and declared types are
    // taken from the first row when wantColumnNames is set. True when the
    // statement ran to the end; a failure leaves the rows read before it.
    bool mSqlQuery(const tString& sql, tDBDataset* results, bool wantColumnNames);
    // The same with values bound to the statement's parameters in order (value i
    // to parameter i, from 1): integers, doubles, text, blobs; an empty value or
    // a text value with a null buffer binds NULL.
    bool mSqlQuery(const tString& sql, const std::vector<tDBValue>& bound,
                   tDBDataset* results = nullptr, bool wantColumnNames = false);

    // The row id of the last insert on the open connection; 0 when closed.
    long long mGetLastInsertedUniqueID() const;

    // The text as an SQL string literal, single quotes doubled.
    static tString mGetSQLSafeTextValue(const tString& text);

    // Sets the state for an SQLite result code and appends its text (code 0
    // changes nothing).
    void mHandleSqliteError(int code);

    int32_t mGetState() const { return fState; }
    // Folder creation, opening or the last statement failed.
    bool mIsInErrorState() const { return fState >= 2; }
    const tString& mGetErrorText() const { return fErrorText; }
    const tString& mGetPath() const { return fPath; }

    // How long a busy database is waited for, in milliseconds.
    void mSetBusyTimeout(int milliseconds);

private:
    bool mStartQuery();
    // The prepared statement of the text, from the cache or newly prepared into
    // it; the SQLite result code of preparing.
    int mPrepare(const char* sql, sqlite3_stmt*& statement, bool& reused);
    void mForgetStatement(sqlite3_stmt* statement);
    void mFinalizeStatements();
    static void mAddRow(sqlite3_stmt* statement, tDBDataset& results, bool withColumnNames);
    bool mBind(sqlite3_stmt* statement, const std::vector<tDBValue>& bound);
    // Binds the values to the statement just prepared, after clearing what
    // the call before bound and this one does not.
    bool mRebind(sqlite3_stmt* statement, const std::vector<tDBValue>* bound);
    bool mRun(const tString& sql, const std::vector<tDBValue>* bound, tDBDataset* results,
              bool wantColumnNames);

    tString fPath;
    tString fNativePath;
    sqlite3* fConnection = nullptr;
    int32_t fState = 0;
    tString fErrorText;
    bool fCloseAfterEachQuery;
    int fBusyTimeoutMs = kDefaultBusyTimeoutMs;

    struct tCachedStatement
    {
        std::string fSql;
        sqlite3_stmt* fStatement;
        // Parameters still point at the buffers of the call that bound them.
        bool fCallerBindings;
    };
    // Most recently used last.
    std::vector<tCachedStatement> fStatements;
};

// The local date of (now − secondsAgo) as year-month-day ("2009-03-07").
void gGetDBDateStr(tString& result, long secondsAgo);
// The same date, a space, and the local time in strftime's "%X" form.
void gGetDBDateTimeStr(tString& result, long secondsAgo);
