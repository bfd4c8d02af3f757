/*
 * Wraps one SQLite database file behind a state number and an error text that grows with each
 * failure. The constructor only records the path and creates its folders. Every query goes through
 * mRun: mStartQuery opens the connection when needed, mPrepare takes the statement from a small
 * most-recently-used cache or prepares it, mRebind and mBind bind the values, and the statement is
 * stepped with each row copied into a tDBDataset by mAddRow. Failures from opening, binding and
 * stepping all pass through mHandleSqliteError, which turns the SQLite code into a state and
 * appends its text. Helpers quote SQL literals and format local dates.
 */
#include "Database/tSqlite3DB.h"

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{

// The texts of SQLite result codes 1 to 26.
const char* const kResultCodeTexts[] = {
    "SQL error or missing database.",
    "Internal logic error in SQLite.",
    "Access permission denied.",
    "Callback routine requested an abort.",
    "The database file is locked.",
    "A table in the database is locked.",
    "A malloc() failed.",
    "Attempt to write a readonly database.",
    "Operation terminated by sqlite3_interrupt().",
    "Some kind of disk I/O error occurred.",
    "The database disk image is malformed.",
    "Table or record not found.",
    "Insertion failed because database is full.",
    "Unable to open the database file.",
    "Database lock protocol error.",
    "Database is empty.",
    "The database schema changed.",
    "String or BLOB exceeds size limit.",
    "Abort due to constraint violation.",
    "Data type mismatch.",
    "Library used incorrectly.",
    "Uses OS features not supported on host.",
    "Authorization denied.",
    "Auxiliary database format error.",
    "2nd parameter to sqlite3_bind out of range.",
    "File opened that is not a database file.",
};
// 26 entries, so code c in 1 to 26 reads entry c − 1; mHandleSqliteError checks against this count
// rather than a fixed number.
constexpr int kNumResultCodeTexts = sizeof(kResultCodeTexts) / sizeof(kResultCodeTexts[0]);

// States 0 to 2 are set here. Every state from kStateFirstError (3) up comes from an SQLite code,
// so a single comparison against 3 tells an SQLite error from the other states; kStateUnknownCode
// shares the value 3.
constexpr int32_t kStateClosed = 0;
constexpr int32_t kStateOpen = 1;
constexpr int32_t kStateNoFolders = 2;
constexpr int32_t kStateUnknownCode = 3;
constexpr int32_t kStateFirstError = 3;

// A copy of size bytes and one NUL byte; null when there are no bytes and
// nullWhenEmpty is set.
unsigned char* qCopyCell(const void* bytes, int size, bool nullWhenEmpty)
{
    // A negative size counts as none. Example: size 0 with nullWhenEmpty gives null; size 0
    // without it gives a one-byte buffer holding only the NUL, so blob cells are never null.
    if (size <= 0 && nullWhenEmpty)
        return nullptr;
    const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    // One extra byte so that the copy can also be read as a NUL-ended string.
    auto* copy = new unsigned char[n + 1];
    if (n > 0)
        std::memcpy(copy, bytes, n);
    copy[n] = 0;
    return copy;
}

// text between single quotes, each single quote in it doubled.
template <class tChar>
void qAppendQuoted(tString& literal, const tChar* text, long count)
{
    const tChar quote[] = {tChar('\''), 0};
    literal.mAppendString(quote, 1);
    long runStart = 0;
    for (long i = 0; i < count; ++i)
    {
        // Example: for it's (count 4) the literal starts with a quote; at i = 2 the run "it'" is
        // appended; the run restarting at that quote appends "'s" at the end; then the closing
        // quote gives 'it''s'.
        if (text[i] == tChar('\''))
        {
            // The run up to and with this quote; the quote starts the next run again.
            literal.mAppendString(text + runStart, i + 1 - runStart);
            runStart = i;
        }
    }
    literal.mAppendString(text + runStart, count - runStart);
    literal.mAppendString(quote, 1);
}

void qFormatLocalTime(tString& result, long secondsAgo, bool withTime)
{
    const time_t when = time(nullptr) - secondsAgo;
    struct tm local
    {
    };
    // localtime_r fills the caller's struct instead of shared static storage, so concurrent
    // callers do not overwrite each other's result.
    localtime_r(&when, &local);
    char text[128];
    // strftime returns 0 when the text does not fit in 128 bytes, and the result is then set to an
    // empty string.
    const size_t n = strftime(text, sizeof(text), withTime ? "%Y-%m-%d %X" : "%Y-%m-%d", &local);
    result.mSetString(text, static_cast<long>(n));
}

} // namespace

tSqlite3DB::tSqlite3DB(const tString& path, bool closeAfterEachQuery)
    : fPath(path), fCloseAfterEachQuery(closeAfterEachQuery)
{
    FS_GetNativePath(fPath, fNativePath);
    // This failure is final: mClose keeps kStateNoFolders and mOpen returns false for it, so every
    // query on this object fails.
    if (!tIOUtils::mMakeSureDirectoriesExist(fPath))
    {
        fState = kStateNoFolders;
        fErrorText.mAppendString("Could not create directories for path: ");
        fErrorText.mAppendString(fNativePath);
        fErrorText.mAppendString(".\n");
    }
}

tSqlite3DB::~tSqlite3DB()
{
    mClose();
}

bool tSqlite3DB::mOpen()
{
    // Already open, or in an SQLite error state, counts as success; only the folder failure gives
    // false. Nothing is reopened unless the state is closed.
    if (fState != kStateClosed)
        return fState != kStateNoFolders;

    const int code =
        sqlite3_open(reinterpret_cast<const char*>(fNativePath.mUTF8Str()), &fConnection);
    if (code == SQLITE_OK)
    {
        fState = kStateOpen;
        // The timeout belongs to the connection, so each reopen applies it again.
        sqlite3_busy_timeout(fConnection, fBusyTimeoutMs);
        return true;
    }
    fErrorText.mAppendString("Unable to open ");
    fErrorText.mAppendString(fNativePath);
    fErrorText.mAppendString(" as the database file: ");
    mHandleSqliteError(code);
    fErrorText.mAppendString("\n");
    // sqlite3_open usually hands back a connection handle even when it fails, and that handle must
    // still be closed.
    if (fConnection != nullptr)
        sqlite3_close(fConnection);
    // The state stays at the SQLite error code while the connection is null, so mStartQuery
    // refuses further queries until mClose puts the state back to closed.
    fConnection = nullptr;
    return false;
}

void tSqlite3DB::mClose()
{
    // Statements go first, because sqlite3_close will not close a connection that still has
    // unfinalized statements.
    mFinalizeStatements();
    if (fConnection != nullptr)
        sqlite3_close(fConnection);
    fConnection = nullptr;
    // The folder failure survives closing. Every other state, SQLite errors included, returns to
    // closed, so the next query reopens.
    if (fState != kStateNoFolders)
        fState = kStateClosed;
}

void tSqlite3DB::mClearErrorState()
{
    // Only an open connection is cleared; a failed open leaves no connection and keeps its error
    // state.
    if (fConnection != nullptr && fState >= kStateFirstError)
    {
        fState = kStateOpen;
        fErrorText.mSetString("");
    }
}

bool tSqlite3DB::mSqlQuery(const tString& sql, tDBDataset* results, bool wantColumnNames)
{
    return mRun(sql, nullptr, results, wantColumnNames);
}

bool tSqlite3DB::mSqlQuery(const tString& sql, const std::vector<tDBValue>& bound,
                           tDBDataset* results, bool wantColumnNames)
{
    return mRun(sql, &bound, results, wantColumnNames);
}

void tSqlite3DB::mSetBusyTimeout(int milliseconds)
{
    fBusyTimeoutMs = milliseconds;
    // Without a connection the value waits for mOpen, which applies it.
    if (fConnection != nullptr)
        sqlite3_busy_timeout(fConnection, fBusyTimeoutMs);
}

long long tSqlite3DB::mGetLastInsertedUniqueID() const
{
    // With closeAfterEachQuery the connection is already closed when mRun returns, so this then
    // gives 0.
    return fConnection != nullptr ? sqlite3_last_insert_rowid(fConnection) : 0;
}

tString tSqlite3DB::mGetSQLSafeTextValue(const tString& text)
{
    // A copy, so that reading the text in one form leaves the caller's string alone.
    const tString copy(text);
    tString literal;
    // Text that fits in single-byte characters is quoted in that form, otherwise the wide form is
    // quoted; the same template handles both.
    if (copy.mCanBeCharStr())
        qAppendQuoted(literal, copy.mCharStr(), copy.mStrLen());
    else
        qAppendQuoted(literal, copy.mWideStr(), copy.mStrLen());
    return literal;
}

void tSqlite3DB::mHandleSqliteError(int code)
{
    if (code == SQLITE_OK)
        return;
    // Example: SQLITE_BUSY (5) gives state 8 and "The database file is locked."; 100 and 101 give
    // states 30 and 31; any other code, such as an extended one, gives state 3 with its number in
    // the text.
    if (code >= 1 && code <= kNumResultCodeTexts)
    {
        fState = code + 3;
        fErrorText.mAppendString(kResultCodeTexts[code - 1]);
    }
    else if (code == SQLITE_ROW)
    {
        fState = 30;
        fErrorText.mAppendString("sqlite3_step() has another row ready.");
    }
    else if (code == SQLITE_DONE)
    {
        fState = 31;
        fErrorText.mAppendString("sqlite3_step() has finished executing.");
    }
    else
    {
        fState = kStateUnknownCode;
        char text[64];
        snprintf(text, sizeof(text), "Unknown Sqlite3 error #%d", code);
        fErrorText.mAppendString(text);
    }
}

bool tSqlite3DB::mStartQuery()
{
    // A previous failure on an open connection does not block this query: the state returns to 1
    // and the old error text is dropped.
    if (fConnection != nullptr && fState >= kStateFirstError)
        mClearErrorState();
    if (fState == kStateOpen)
        return true;
    if (fState == kStateClosed)
        return mOpen();
    // Reached for kStateNoFolders, or for an error state left by a failed open that has no
    // connection.
    return false;
}

void tSqlite3DB::mFinalizeStatements()
{
    for (tCachedStatement& cached : fStatements)
        sqlite3_finalize(cached.fStatement);
    fStatements.clear();
}

void tSqlite3DB::mForgetStatement(sqlite3_stmt* statement)
{
    for (auto it = fStatements.begin(); it != fStatements.end(); ++it)
    {
        if (it->fStatement == statement)
        {
            sqlite3_finalize(statement);
            fStatements.erase(it);
            return;
        }
    }
}

int tSqlite3DB::mPrepare(const char* sql, sqlite3_stmt*& statement, bool& reused)
{
    statement = nullptr;
    reused = false;
    const size_t length = std::strlen(sql);
    // Searching from the back finds the most recently used statement first; the match is on the
    // whole SQL text, byte for byte.
    for (auto it = fStatements.rbegin(); it != fStatements.rend(); ++it)
    {
        if (it->fSql.size() == length && std::memcmp(it->fSql.data(), sql, length) == 0)
        {
            statement = it->fStatement;
            reused = true;
            // it.base() − 1 is the matched element. Rotating it to the end keeps the vector
            // ordered from least to most recently used, and mRebind relies on that by taking
            // back().
            std::rotate(it.base() - 1, it.base(), fStatements.end());
            return SQLITE_OK;
        }
    }
    // With a length of −1 and no tail pointer, only the first statement of the text is compiled;
    // anything after it is ignored.
    const int code = sqlite3_prepare_v2(fConnection, sql, -1, &statement, nullptr);
    // Nothing but white space or comments gives no statement to keep.
    if (code != SQLITE_OK || statement == nullptr)
        return code;
    // At 16 kept statements the front one, the least recently used, is finalized to make room.
    if (fStatements.size() >= kStatementCacheSize)
    {
        sqlite3_finalize(fStatements.front().fStatement);
        fStatements.erase(fStatements.begin());
    }
    fStatements.push_back({std::string(sql, length), statement, false});
    return code;
}

bool tSqlite3DB::mRebind(sqlite3_stmt* statement, const std::vector<tDBValue>* bound)
{
    // The statement in use is the most recent one kept. Bindings of the call
    // before point into that caller's buffers: each is replaced by this call's
    // value or cleared, before anything steps the statement again.
    tCachedStatement& kept = fStatements.back();
    const bool binds = bound != nullptr && !bound->empty();
    // Clearing is needed only when some parameter would keep an old pointer: when this call binds
    // nothing, or binds fewer values than the statement has parameters. Example: a statement with
    // 3 parameters bound with 2 values would otherwise keep the third value from the call before.
    if (kept.fCallerBindings &&
        (!binds || bound->size() < size_t(sqlite3_bind_parameter_count(statement))))
        sqlite3_clear_bindings(statement);
    kept.fCallerBindings = binds;
    // A null list binds nothing and succeeds. More values than parameters make mBind fail with
    // SQLITE_RANGE (25), which is state 28.
    return bound == nullptr || mBind(statement, *bound);
}

bool tSqlite3DB::mBind(sqlite3_stmt* statement, const std::vector<tDBValue>& bound)
{
    // SQLite numbers parameters from 1.
    int parameter = 1;
    for (const tDBValue& value : bound)
    {
        int code = SQLITE_OK;
        switch (value.mGetType())
        {
        case tDBValue::kInteger:
            code = sqlite3_bind_int64(statement, parameter, value.mGetInt());
            break;
        case tDBValue::kDouble:
            code = sqlite3_bind_double(statement, parameter, value.mGetDouble());
            break;
        case tDBValue::kText:
            // SQLITE_STATIC makes SQLite use the caller's buffer without copying it, which is why
            // mRebind must clear these bindings before a later call steps the statement.
            code = value.mGetUTF8CharStr() != nullptr
                       ? sqlite3_bind_text(statement, parameter,
                                           reinterpret_cast<const char*>(value.mGetUTF8CharStr()),
                                           value.mGetNumTextBytes(), SQLITE_STATIC)
                       : sqlite3_bind_null(statement, parameter);
            break;
        case tDBValue::kBlob:
            code = sqlite3_bind_blob(statement, parameter, value.mGetBlob(),
                                     value.mGetNumBlobBytes(), SQLITE_STATIC);
            break;
        default:
            code = sqlite3_bind_null(statement, parameter);
            break;
        }
        if (code != SQLITE_OK)
        {
            fErrorText.mAppendString("Step Error: ");
            mHandleSqliteError(code);
            fErrorText.mAppendString("\n");
            return false;
        }
        ++parameter;
    }
    return true;
}

bool tSqlite3DB::mRun(const tString& sql, const std::vector<tDBValue>* bound, tDBDataset* results,
                      bool wantColumnNames)
{
    // Cleared even when the query fails before running, so results never hold rows of an earlier
    // query.
    if (results != nullptr)
        results->mClear();
    if (!mStartQuery())
        return false;

    const char* text = reinterpret_cast<const char*>(sql.mUTF8Str());
    bool complete = false;
    // A kept statement whose tables changed prepares itself again in its first
    // step and fails there when they are gone; prepared anew once, it reports
    // as a statement prepared for this query would.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        sqlite3_stmt* statement = nullptr;
        bool reused = false;
        const int prepared = mPrepare(text, statement, reused);
        bool again = false;
        if (prepared != SQLITE_OK)
        {
            fErrorText.mAppendString("Error preparing sql call [");
            fErrorText.mAppendString(sql);
            fErrorText.mAppendString("]: ");
            mHandleSqliteError(prepared);
            fErrorText.mAppendString("\n");
        }
        else if (statement == nullptr)
        {
            // Nothing but white space or comments: nothing to run.
            complete = true;
        }
        else if (mRebind(statement, bound))
        {
            bool firstRow = true;
            bool stepped = false;
            for (;;)
            {
                const int code = sqlite3_step(statement);
                if (code == SQLITE_DONE)
                {
                    complete = true;
                    break;
                }
                if (code != SQLITE_ROW)
                {
                    // Only a cached statement that has not yet produced a row is retried. After a
                    // row, rows already sit in results, and the error of a freshly prepared
                    // statement is reported as it is.
                    if (reused && !stepped && (code == SQLITE_ERROR || code == SQLITE_SCHEMA))
                    {
                        again = true;
                        break;
                    }
                    // SQLITE_BUSY only comes back once the busy timeout has run out.
                    fErrorText.mAppendString("Step Error: ");
                    mHandleSqliteError(code);
                    fErrorText.mAppendString("\n");
                    break;
                }
                stepped = true;
                // Without a dataset the rows are stepped through and dropped, which still runs the
                // statement to its end.
                if (results == nullptr)
                    continue;
                // Column headers come only with the first row, so a query that returns no rows
                // gives no headers.
                mAddRow(statement, *results, firstRow && wantColumnNames);
                firstRow = false;
            }
        }

        // Resetting returns the statement to its start so that the cache can run it again. The
        // bindings stay, which is why mRebind clears them.
        if (statement != nullptr)
            sqlite3_reset(statement);
        if (!again)
            break;
        // The stale statement is finalized and removed, so the second attempt cannot find it in
        // the cache and prepares the text anew.
        mForgetStatement(statement);
    }
    if (fCloseAfterEachQuery)
        mClose();
    // False for every failure, a failed retry included; rows read before a step error stay in
    // results.
    return complete;
}

void tSqlite3DB::mAddRow(sqlite3_stmt* statement, tDBDataset& results, bool withColumnNames)
{
    const int columns = sqlite3_column_count(statement);
    auto* row = new tDBRow;
    for (int c = 0; c < columns; ++c)
    {
        if (withColumnNames)
            results.mAddColumnHeader(
                reinterpret_cast<const unsigned char*>(sqlite3_column_name(statement, c)),
                reinterpret_cast<const unsigned char*>(sqlite3_column_decltype(statement, c)));
        // The stored type of each cell decides the kind of column added, so one column can differ
        // from row to row.
        switch (sqlite3_column_type(statement, c))
        {
        case SQLITE_INTEGER:
            row->mAddColumn(static_cast<long long>(sqlite3_column_int64(statement, c)));
            break;
        case SQLITE_FLOAT:
            row->mAddColumn(sqlite3_column_double(statement, c));
            break;
        case SQLITE_BLOB:
        {
            const void* bytes = sqlite3_column_blob(statement, c);
            // The size is read after the blob pointer, so it is the size of the form just read.
            const int size = sqlite3_column_bytes(statement, c);
            row->mAddColumn(qCopyCell(bytes, size, false), size > 0 ? size : 0);
            break;
        }
        default:
        {
            // Text and NULL both land here. SQL NULL gives a null text pointer, and both NULL and
            // empty text become a null cell.
            const unsigned char* text = sqlite3_column_text(statement, c);
            const int size = sqlite3_column_bytes(statement, c);
            row->mAddColumn(qCopyCell(text, text != nullptr ? size : 0, true));
            break;
        }
        }
    }
    results.mAddRow(row);
}

void gGetDBDateStr(tString& result, long secondsAgo)
{
    qFormatLocalTime(result, secondsAgo, false);
}

void gGetDBDateTimeStr(tString& result, long secondsAgo)
{
    qFormatLocalTime(result, secondsAgo, true);
}
