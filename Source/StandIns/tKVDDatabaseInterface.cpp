/*
 * Builds the full path of one database file from the kind it is given: the user's documents
 * folder, the kind's stem from fDatabaseNames, and a fixed suffix. No file is opened.
 */
#include "Source/StandIns/tKVDDatabaseInterface.h"

#include "Files/FileSystem.h"

tString tKVDDatabaseInterface::fDatabaseNames[4] = {tString(), tString("Pagevale/LibraryInfo"),
                                                    tString("Pagevale/StoreInfo"),
                                                    tString("Pagevale/DownloadHistory")};

tKVDDatabaseInterface::tKVDDatabaseInterface(eDatabaseType type) : fType(type)
{
    // A type outside 0 to 3 falls back to index 0, the empty stem, so fDatabaseNames is never read
    // out of bounds. For example, kDatabaseStore (2) picks index 2.
    const int index = type >= kDatabaseNone && type <= kDatabaseDownloadHistory ? type : 0;
    tString documents;
    FS_GetSystemDir(kFSUserDocumentsDir, documents);
    FS_GetNeutralPath(documents, documents);
    FS_JoinPaths(documents, fDatabaseNames[index], fFileName);
    fFileName.mAppendString(".0001001");
}

tKVDDatabaseInterface::~tKVDDatabaseInterface() = default;
