#pragma once

#include "StringsAndText/tString.h"

// Stand-in for the access object of one database file: it knows its kind and
// its file name and opens nothing.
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

    explicit tKVDDatabaseInterface(eDatabaseType type);
    virtual ~tKVDDatabaseInterface();

    eDatabaseType mGetDatabaseType() const { return fType; }
    // The documents folder, the kind's file stem and the schema version.
    const tString& mGetDatabaseFileName() const { return fFileName; }

    // File stems by kind; index 0 is empty.
    static tString fDatabaseNames[4];

private:
    eDatabaseType fType;
    tString fFileName;
};
