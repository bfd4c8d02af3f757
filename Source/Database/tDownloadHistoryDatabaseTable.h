#pragma once

// The download history: one row per book download the user started, kept in
// DownloadHistoryTable of the download-history database, so that unfinished
// downloads come back at the next start.

#include "StringsAndText/tString.h"

#include <cstdint>
#include <vector>

// One row of the table, read back into memory.
class tDownloadHistoryEntry
{
public:
    // The value of DOWNLOAD_STATUS; the column's default 0 is never written.
    enum eDownloadHistoryStatus : int32_t
    {
        kDownloadHistoryNone = 0,
        // Queued or pending, not begun.
        kDownloadHistoryWaiting = 2,
        // Has been running: also paused, canceled or failed.
        kDownloadHistoryBegun = 3,
        kDownloadHistoryCompleted = 4,
    };

    long long fUniqueID = -1;
    tString fBookID;
    eDownloadHistoryStatus fStatus = kDownloadHistoryNone;
    tString fExtraInfo;
    tString fDateEntered;
    tString fLastUpdate;
};

// The table's operations, on the download-history interface of the globals.
// Without one, each reports failure: false, 0 or an empty text.
class tDownloadHistoryDatabaseTable
{
public:
    using eStatus = tDownloadHistoryEntry::eDownloadHistoryStatus;

    tDownloadHistoryDatabaseTable() = delete;

    // EXTRA_INFO only when the text is given and not empty.
    static bool mAddEntry(const tString& bookId, eStatus status, const tString* extraInfo);
    static long long mGetLastInsertedUniqueID();
    static bool mUpdateStatus(long long id, eStatus status);
    static bool mUpdateExtraInfo(long long id, const tString& text);
    // 0 when the row or its value cannot be read.
    static eStatus mGetStatus(long long id);
    static tString mGetCreatedDateTime(long long id);
    static tString mGetLastUpdatedDateTime(long long id);
    static tString mGetExtraInfo(long long id);
    // True without a statement when the table is empty; an id that matches no
    // row deletes nothing and succeeds.
    static bool mDeleteEntry(long long id);
    static bool mClearTable();
    // Every row in the order of its UNIQUE_ID; false when the table cannot be
    // read. Without an interface: true and no rows.
    static bool mGetCurrentDownloadHistory(std::vector<tDownloadHistoryEntry>& out);
};
