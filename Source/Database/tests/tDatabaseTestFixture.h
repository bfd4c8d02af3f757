#pragma once

// Each test in a home and documents folder of its own, with the database files
// read and written beside the code under test through SQLite itself.

#include "Files/tests/tFilesTestSupport.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Spine/tKvdGlobals.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<tString> Ts(const std::vector<std::string>& texts)
{
    std::vector<tString> out;
    for (const std::string& text : texts)
        out.push_back(T(text));
    return out;
}

// Rows of cells as SQLite gives them as text; NULL reads "<null>".
using tRows = std::vector<std::vector<std::string>>;

class tDatabaseTest : public ::testing::Test
{
public:
    // Runs sql on the file through a connection of its own.
    static tRows mRun(const std::string& file, const std::string& sql, bool* ok = nullptr);
    // The first cell of the first row; empty without rows.
    static std::string mValue(const std::string& file, const std::string& sql)
    {
        const tRows rows = mRun(file, sql);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.mIsValid());
        fEnvironment.mSet("HOME", fFolder.mPathOf("home"));
        fEnvironment.mSet("XDG_DOCUMENTS_DIR", fFolder.mPathOf("Documents"));
        fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache"));
    }

    void TearDown() override { gKvdGlobals.mClearLibrary(); }

    std::string mDocuments() const { return fFolder.mPathOf("Documents"); }

    static const char* mStem(tKVDDatabaseInterface::eDatabaseType kind)
    {
        static const char* const stems[] = {"", "LibraryInfo", "StoreInfo", "DownloadHistory"};
        return stems[kind];
    }

    std::string mFileOf(tKVDDatabaseInterface::eDatabaseType kind) const
    {
        return mDocuments() + "/PageVale/" + mStem(kind) + ".0001001";
    }

    // Set first: the folder is made on a memory file system where there is
    // one, since every statement outside a transaction waits for the disk.
    tScopedEnvironment fEnvironment;

private:
    struct tOnMemory
    {
        explicit tOnMemory(tScopedEnvironment& environment)
        {
            if (::access("/dev/shm", W_OK) == 0)
                environment.mSet("TMPDIR", "/dev/shm");
        }
    } fOnMemory{fEnvironment};

protected:
    tTestTempFolder fFolder;
};

inline tRows tDatabaseTest::mRun(const std::string& file, const std::string& sql, bool* ok)
{
    tRows rows;
    sqlite3* db = nullptr;
    bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    if (done)
    {
        done = sqlite3_exec(
                   db, sql.c_str(),
                   [](void* out, int count, char** cells, char**)
                   {
                       auto& result = *static_cast<tRows*>(out);
                       result.emplace_back();
                       for (int i = 0; i < count; ++i)
                           result.back().push_back(cells[i] != nullptr ? cells[i] : "<null>");
                       return 0;
                   },
                   &rows, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    if (ok != nullptr)
        *ok = done;
    else
        EXPECT_TRUE(done) << sql;
    return rows;
}
