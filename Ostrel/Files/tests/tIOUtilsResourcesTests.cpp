/*
 * Tests how tIOUtils finds resources: first through the global gFindFile index of loose files,
 * then through the resource archives added with mAddZipToSearch, the last added first, and finally
 * through the name as a plain path. Archives are built with tQarWriter in a temporary folder. The
 * stream conformance suite also runs against one archive member opened through tIOFileInZip and a
 * tZipInfoMgr.
 */
#include "Files/tFindFile.h"
#include "Files/tIOFileInZip.h"
#include "Files/tIOUtils.h"
#include "Files/tZipInfoMgr.h"

#include "IOInterface/tests/tStreamConformance.h"
#include "tFilesTestSupport.h"
#include "tQarWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Reads in 256-byte pieces until mRead returns 0 and joins them.
std::string ReadAll(tIOInterface* stream)
{
    std::string all;
    char buffer[256];
    for (unsigned long long n; (n = stream->mRead(buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    return all;
}

// The lookup as the application sets it up: an index of loose files, the A series
// of resource archives and then the D series.
class tResourceLookupTest : public ::testing::Test
{
protected:
    // The archive list and gFindFile are global, so each test clears them to keep the next one
    // from seeing its archives or index.
    void TearDown() override
    {
        tIOUtils::mClearAllZipsToSearch();
        delete gFindFile;
        gFindFile = nullptr;
    }

    std::string mArchive(const std::string& name, const std::string& text)
    {
        tQarWriter writer;
        writer.mAdd("Data/UI/shared.txt", text);
        writer.mAdd("Data/only-" + name + ".txt", name);
        fFolder.mWriteFile("Resources/" + name + ".qar", writer.mBytes());
        return fFolder.mPathOf("Resources/" + name + ".qar");
    }

    std::string mLookup(const char* name)
    {
        std::unique_ptr<tIOInterface> stream(tIOUtils::mFindAndOpenFileForRead(T(name)));
        // "(none)" stands for a lookup that opened no stream.
        return stream != nullptr ? ReadAll(stream.get()) : "(none)";
    }

    tTestTempFolder fFolder;
};

TEST_F(tResourceLookupTest, LaterArchivesWinAndLooseFilesWinOverAll)
{
    for (const char* name : {"A0", "A1", "D1"})
        ASSERT_TRUE(tIOUtils::mAddZipToSearch(T(mArchive(name, name))));
    // A missing archive is refused and not added, leaving three in the list.
    EXPECT_FALSE(tIOUtils::mAddZipToSearch(T(fFolder.mPathOf("Resources/A2.qar"))));
    EXPECT_EQ(tIOUtils::fZipFilesToSearch.size(), 3u);
    // D1 was added last and answers the shared name.
    EXPECT_EQ(mLookup("UI/shared.txt"), "D1");
    EXPECT_EQ(mLookup("only-A0.txt"), "A0");
    tString path;
    // Without an index the reported path is the member's path inside the archive.
    EXPECT_TRUE(tIOUtils::mGetFilePath(T("shared.txt"), path));
    EXPECT_EQ(U(path), "Data/UI/shared.txt");

    fFolder.mWriteFile("Assets/UI/shared.txt", std::string("loose"));
    gFindFile = new tFindFile;
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(T(fFolder.mPathOf("Assets")), -1, true), kFindFileFound);
    // A loose file indexed in gFindFile wins over every archive.
    EXPECT_EQ(mLookup("UI/shared.txt"), "loose");
    EXPECT_TRUE(tIOUtils::mGetFilePath(T("UI/shared.txt"), path));
    EXPECT_EQ(U(path), fFolder.mPathOf("Assets/UI/shared.txt"));

    // A name the index finds twice goes on to the archives.
    fFolder.mWriteFile("Data/UI/shared.txt", std::string("data copy"));
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(T(fFolder.mPathOf("Data")), -1, true), kFindFileFound);
    EXPECT_EQ(mLookup("UI/shared.txt"), "D1");

    // An indexed file that is gone falls through as well.
    fFolder.mWriteFile("Assets/only-A1.txt", std::string("loose A1"));
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(T(fFolder.mPathOf("Assets")), -1, true), kFindFileFound);
    // The entry stays in the index after the file is removed; the failed open then falls to the
    // archives, where A1 is the only holder.
    ASSERT_EQ(::unlink(fFolder.mPathOf("Assets/only-A1.txt").c_str()), 0);
    EXPECT_EQ(mLookup("only-A1.txt"), "A1");
}

TEST_F(tResourceLookupTest, FallsBackToThePlainPath)
{
    fFolder.mWriteFile("plain.txt", std::string("on disk"));
    // A full path that no index or archive knows is opened directly.
    EXPECT_EQ(mLookup(fFolder.mPathOf("plain.txt").c_str()), "on disk");
    EXPECT_EQ(mLookup("no/such/resource.txt"), "(none)");
    tString path;
    // mGetFilePath does not fall back to the plain path.
    EXPECT_FALSE(tIOUtils::mGetFilePath(T("plain.txt"), path));

    ASSERT_TRUE(tIOUtils::mAddZipToSearch(T(mArchive("A0", "A0"))));
    gFindFile = new tFindFile;
    // An empty index and an archive without the name still leave the plain path reachable.
    EXPECT_EQ(mLookup(fFolder.mPathOf("plain.txt").c_str()), "on disk");
}

TEST_F(tResourceLookupTest, WholeReadsPreferTheIndexCopy)
{
    fFolder.mWriteFile("Assets/cached.txt", std::string("cached bytes"));
    gFindFile = new tFindFile;
    ASSERT_EQ(gFindFile->mAddFilePathsAndCache(T(fFolder.mPathOf("Assets")), -1, true),
              kFindFileFound);
    ASSERT_EQ(::unlink(fFolder.mPathOf("Assets/cached.txt").c_str()), 0);
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    // The held copy is served after the file is gone, with a zero byte after its content.
    ASSERT_TRUE(tIOUtils::mFindAndReadInEntireFile(T("cached.txt"), data, size, false));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "cached bytes");
    EXPECT_EQ(data[size], 0);
    delete[] data;

    ASSERT_TRUE(tIOUtils::mAddZipToSearch(T(mArchive("A0", "from the archive"))));
    // With true the terminating zero is counted in size: 16 characters of text plus one give 17.
    ASSERT_TRUE(tIOUtils::mFindAndReadInEntireFile(T("UI/shared.txt"), data, size, true));
    EXPECT_EQ(size, 17u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size),
              std::string("from the archive") + '\0');
    delete[] data;
    // A name found nowhere returns false and leaves data null.
    EXPECT_FALSE(tIOUtils::mFindAndReadInEntireFile(T("none.txt"), data, size, false));
    EXPECT_EQ(data, nullptr);
}

TEST_F(tResourceLookupTest, ListsDiskFilesThenArchiveMembersOnce)
{
    fFolder.mWriteFile("Fonts/Disk.ttf", std::string("d"));
    tQarWriter first;
    first.mAdd("Fonts/Disk.ttf", "shadowed");
    first.mAdd("Fonts/Old.ttf", "o");
    fFolder.mWriteFile("A0.qar", first.mBytes());
    tQarWriter second;
    second.mAdd("Data/Fonts/New.ttf", "n");
    second.mAdd("Data/Fonts/Old.ttf", "o2");
    second.mAdd("Data/Fonts/notes.txt", "t");
    fFolder.mWriteFile("A1.qar", second.mBytes());
    ASSERT_TRUE(tIOUtils::mAddZipToSearch(T(fFolder.mPathOf("A0.qar"))));
    ASSERT_TRUE(tIOUtils::mAddZipToSearch(T(fFolder.mPathOf("A1.qar"))));
    tString folder = T(fFolder.mPathOf("Fonts"));
    std::vector<tString> endings = {T("ttf")};
    std::vector<tString> out;
    // A full disk folder lists only files on disk, here Disk.ttf.
    tIOUtils::mFindAllFiles(folder, endings, "n", out);
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"Disk.ttf"}));
    folder = T("Fonts");
    out.clear();
    // The relative folder gives Disk.ttf, New.ttf and Old.ttf. Old.ttf appears once though both
    // archives hold it, and notes.txt is left out by its ending.
    tIOUtils::mFindAllFiles(folder, endings, "n", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(U(out[0]), "New.ttf"); // the newest archive first
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"Disk.ttf", "New.ttf", "Old.ttf"}));
}

// A stored member of a resource archive, seekable and read-only.
class tQarMemberUnderTest : public tStreamUnderTest
{
public:
    // page.bin sits between two other members, so reads must stop at its own bounds; it is opened
    // by the short name page.bin.
    explicit tQarMemberUnderTest(const tStreamBytes& content)
    {
        tQarWriter writer;
        writer.mAdd("Data/before.bin", MakeStreamPattern(33));
        writer.mAdd("Data/page.bin", content);
        writer.mAdd("Data/after.bin", MakeStreamPattern(44));
        fFolder.mWriteFile("R.qar", writer.mBytes());
        fManager.mInit(fFolder.mPathOf("R.qar").c_str());
        fStream = new tIOFileInZip(T("page.bin"), &fManager);
    }
    // Deleting the stream first ends its use of fManager before the manager is destroyed.
    ~tQarMemberUnderTest() override { mDeleteStream(); }
    tIOInterface* mStream() override { return fStream; }
    void mDeleteStream() override
    {
        delete fStream;
        fStream = nullptr;
    }

private:
    tTestTempFolder fFolder;
    tZipInfoMgr fManager;
    tIOFileInZip* fStream = nullptr;
};

// Describes the member as seekable and supplies a factory that builds each reader from the given
// content.
tStreamKind QarMemberKind()
{
    tStreamKind kind;
    kind.fName = "ResourceArchiveMember";
    kind.fCanSeek = true;
    kind.fMakeReader = [](const tStreamBytes& content)
    { return std::make_unique<tQarMemberUnderTest>(content); };
    return kind;
}

} // namespace

// Runs every conformance test once with the archive-member kind, named by mKindName.
INSTANTIATE_TEST_SUITE_P(Resources, tStreamConformanceTest, ::testing::Values(QarMemberKind()),
                         tStreamConformanceTest::mKindName);
