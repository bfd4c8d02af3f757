#pragma once

// What the library's tests share: a home, documents and cache folder of the
// test's own (the database fixture), the archive readers, alerts recorded by
// the headless platform, comics written by the tests and the catalogue over a
// library folder of the test's own.

#include "Platform/tHeadlessPlatformBackend.h"
#include "Source/ComicBook/tests/tComicBookTestSupport.h"
#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

constexpr tKVDDatabaseInterface::eDatabaseType kLibraryKind =
    tKVDDatabaseInterface::kDatabaseLibrary;

class tLibraryTest : public tDatabaseTest
{
protected:
    void SetUp() override
    {
        tDatabaseTest::SetUp();
        RegisterBookArchiveReaders();
        qSetPlatformBackend(&fBackend);
    }
    void TearDown() override
    {
        fLibrary.reset();
        qSetPlatformBackend(nullptr);
        tDatabaseTest::TearDown();
    }

    std::string mLocation() const { return fFolder.mPathOf("Library"); }
    std::string mContents() const { return mLocation() + "/Comics"; }
    std::string mCovers() const { return mContents() + "/Supported Files"; }

    tComicBookLibrary& mMakeLibrary()
    {
        fLibrary.reset();
        fLibrary = std::make_unique<tComicBookLibrary>(T(mLocation()));
        return *fLibrary;
    }

    // A comic under the test's "disk" folder, by the extension's kind; its path.
    std::string mComic(const std::string& relative, const ComicTest::tMembers& members = {
                                                        {"01.png", ComicTest::PngPage(12, 18)}})
    {
        const std::string path = fFolder.mPathOf("disk/" + relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(ComicTest::WriteComic(path, members)) << path;
        return path;
    }

    tRows mLibraryRows(const std::string& columns, const std::string& where = "")
    {
        return mRun(mFileOf(kLibraryKind),
                    "SELECT " + columns + " FROM LibraryTable" + where + " ORDER BY UNIQUE_ID;");
    }

    // The archive paths of the next count covers written, oldest first; fewer
    // when they do not come within a minute.
    std::vector<std::string> mWaitForCovers(size_t count)
    {
        std::vector<std::string> covers;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (covers.size() < count && std::chrono::steady_clock::now() < end)
        {
            std::vector<tString> taken;
            fLibrary->mTakeFinishedCovers(taken);
            for (const tString& path : taken)
                covers.push_back(U(path));
            if (covers.size() < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return covers;
    }

    tHeadlessPlatformBackend fBackend;
    std::unique_ptr<tComicBookLibrary> fLibrary;
};
