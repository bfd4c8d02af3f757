/*
 * Runs the operations on DownloadHistoryTable through the download-history interface, which each
 * call looks up again in gKvdGlobals and which may be missing. Adds and updates go through the
 * interface's column-name helpers, and single values are read back by row id with its typed
 * getters. Deletes send SQL directly under the shared database lock. The full listing reads
 * "SELECT *" and maps cells by position through eColumn. Without an interface, writes return false
 * and reads return 0 or empty text, but the full listing returns true with no rows.
 */
#include "Source/Database/tDownloadHistoryDatabaseTable.h"

#include "Database/tDBDataset.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Spine/tKvdGlobals.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <cstring>

namespace
{

// These names must be spelled as in the interface's column table for this kind, though the
// interface matches them in any case; a name it does not know makes the write fail.
const char* const kBookIdColumn = "BOOK_PAGEVALE_ID";
const char* const kStatusColumn = "DOWNLOAD_STATUS";
const char* const kExtraInfoColumn = "EXTRA_INFO";
const char* const kDateEnteredColumn = "DATE_ENTERED";
const char* const kLastUpdateColumn = "LAST_UPDATE";

// Column positions of a row read by "SELECT *".
enum eColumn : unsigned long
{
    // Positions follow the column order the interface uses when it creates DownloadHistoryTable,
    // because "SELECT *" returns the columns in table order; reordering either side shifts every
    // field read in mGetCurrentDownloadHistory.
    kIdAt = 0,
    kBookIdAt = 1,
    kStatusAt = 2,
    kExtraInfoAt = 3,
    kDateEnteredAt = 4,
    kLastUpdateAt = 5,
    kColumnCount = 6,
};

// Null when the globals hold no download-history interface; every caller checks for that first.
tKVDDatabaseInterface* History()
{
    return gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseDownloadHistory);
}

// Empty text when there is no interface or the read fails; mGetDataString also fails on a NULL or
// non-text cell, so an unset EXTRA_INFO reads as empty.
tString TextOf(long long id, const char* column)
{
    tString text;
    if (tKVDDatabaseInterface* history = History())
        history->mGetDataString(id, tString(column), text);
    return text;
}

// A NULL cell gives a null pointer and so an empty text.
tString CellText(const tDBDataset& rows, unsigned long row, unsigned long column)
{
    tString text;
    if (const unsigned char* utf8 = rows.mGetUTF8CharStr(row, column))
        text.mSetString(utf8, static_cast<long>(std::strlen(reinterpret_cast<const char*>(utf8))));
    return text;
}

// A delete on a table with rows; an empty table needs none.
bool DeleteRows(const char* sql, const std::vector<tDBValue>& bound)
{
    tKVDDatabaseInterface* history = History();
    if (history == nullptr)
        return false;
    // Held across both the count and the delete, so no other caller that takes the lock can insert
    // a row between them.
    tScopedLock lock(tKVDDatabaseInterface::mGetDatabaseLock());
    // The error-state check matters because mGetNumEntries also returns 0 when the count itself
    // fails; a connection in error goes on to the query, and the query's result reports the
    // failure.
    if (history->mGetNumEntries() == 0 && !history->mIsInErrorState())
        return true;
    return history->mSqlQuery(tString(sql), bound);
}

} // namespace

bool tDownloadHistoryDatabaseTable::mAddEntry(const tString& bookId, eStatus status,
                                              const tString* extraInfo)
{
    tKVDDatabaseInterface* history = History();
    if (history == nullptr)
        return false;
    // The status is written as decimal text, e.g. kDownloadHistoryBegun becomes "3"; the INTEGER
    // column's affinity in SQLite stores it as the integer 3, which mGetStatus's integer read
    // depends on.
    tString statusText;
    statusText.mAppendInt64s(status);
    std::vector<tString> columns{tString(kBookIdColumn), tString(kStatusColumn)};
    std::vector<tString> values{bookId, statusText};
    // When it is left out, EXTRA_INFO stays NULL because the column has no default, and
    // mGetExtraInfo then returns empty text.
    if (extraInfo != nullptr && !extraInfo->mIsEmpty())
    {
        columns.emplace_back(kExtraInfoColumn);
        values.push_back(*extraInfo);
    }
    return history->mAddNewTableEntry(columns, values);
}

long long tDownloadHistoryDatabaseTable::mGetLastInsertedUniqueID()
{
    tKVDDatabaseInterface* history = History();
    // The connection's last insert id, not this table's, so call it straight after mAddEntry; 0
    // without an interface.
    return history != nullptr ? history->mGetLastInsertedUniqueID() : 0;
}

bool tDownloadHistoryDatabaseTable::mUpdateStatus(long long id, eStatus status)
{
    tKVDDatabaseInterface* history = History();
    // The status is bound as an integer here, unlike mAddEntry's text.
    return history != nullptr &&
           history->mUpdateTableEntry(id, tString(kStatusColumn), static_cast<long long>(status));
}

bool tDownloadHistoryDatabaseTable::mUpdateExtraInfo(long long id, const tString& text)
{
    tKVDDatabaseInterface* history = History();
    return history != nullptr && history->mUpdateTableEntry(id, tString(kExtraInfoColumn), text);
}

tDownloadHistoryDatabaseTable::eStatus tDownloadHistoryDatabaseTable::mGetStatus(long long id)
{
    // Stays 0 (kDownloadHistoryNone) when there is no interface, the row is missing or the cell is
    // not an integer.
    long long status = 0;
    if (tKVDDatabaseInterface* history = History())
        history->mGetDataInt64(id, tString(kStatusColumn), status);
    return static_cast<eStatus>(static_cast<int32_t>(status));
}

tString tDownloadHistoryDatabaseTable::mGetCreatedDateTime(long long id)
{
    return TextOf(id, kDateEnteredColumn);
}

tString tDownloadHistoryDatabaseTable::mGetLastUpdatedDateTime(long long id)
{
    return TextOf(id, kLastUpdateColumn);
}

tString tDownloadHistoryDatabaseTable::mGetExtraInfo(long long id)
{
    return TextOf(id, kExtraInfoColumn);
}

bool tDownloadHistoryDatabaseTable::mDeleteEntry(long long id)
{
    // The id is bound as a parameter; an id with no row deletes nothing and still succeeds.
    return DeleteRows("DELETE FROM DownloadHistoryTable WHERE UNIQUE_ID = ?;", {tDBValue(id)});
}

bool tDownloadHistoryDatabaseTable::mClearTable()
{
    return DeleteRows("DELETE FROM DownloadHistoryTable;", {});
}

bool tDownloadHistoryDatabaseTable::mGetCurrentDownloadHistory(
    std::vector<tDownloadHistoryEntry>& out)
{
    // Cleared first, so every return leaves out holding only rows from this call.
    out.clear();
    tKVDDatabaseInterface* history = History();
    if (history == nullptr)
        return true;
    tDBDataset rows;
    // Headers off, so row 0 holds data.
    if (!history->mSqlQuery(tString("SELECT * FROM DownloadHistoryTable ORDER BY UNIQUE_ID;"),
                            &rows, false))
        return false;
    // A table of another shape gives no entries.
    if (rows.mGetNumColumns() < kColumnCount)
        return true;
    out.reserve(rows.mGetNumRows());
    for (unsigned long row = 0; row < rows.mGetNumRows(); ++row)
    {
        // emplace_back returns the new element, which is then filled in place.
        tDownloadHistoryEntry& entry = out.emplace_back();
        entry.fUniqueID = rows.mGetInt(row, kIdAt);
        entry.fBookID = CellText(rows, row, kBookIdAt);
        // Narrowed through int32_t, the enum's underlying type.
        entry.fStatus = static_cast<eStatus>(static_cast<int32_t>(rows.mGetInt(row, kStatusAt)));
        entry.fExtraInfo = CellText(rows, row, kExtraInfoAt);
        entry.fDateEntered = CellText(rows, row, kDateEnteredAt);
        entry.fLastUpdate = CellText(rows, row, kLastUpdateAt);
    }
    return true;
}
