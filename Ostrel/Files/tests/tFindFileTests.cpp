/*
 * Exercises tFindFile, an index of full file paths built from folders, through its lookups, name
 * searches, stepwise adds, re-adds, folder replacement, held bytes and disk reads. Each test
 * writes files into a fresh temporary folder, builds its own index and compares results against
 * full paths from mFull. A name matches a path only where it starts at a path component. A name
 * that matches more than one path is treated differently by the single-result lookups and by the
 * name search. The last test runs lookups on worker threads while the main thread adds a folder in
 * steps.
 */
#include "Files/tFindFile.h"

#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Every file written by mMake holds "bytes of " followed by its relative path, which the
// byte-reading tests compare against.
class tFindFileTest : public ::testing::Test
{
protected:
    // Files under the test folder; the index gets their full paths.
    void mMake(const std::vector<std::string>& relative)
    {
        for (const std::string& r : relative)
            fFolder.mWriteFile(r, "bytes of " + r);
    }
    std::string mFull(const std::string& relative) const { return fFolder.mPathOf(relative); }
    tString mRoot() const { return T(fFolder.mPath()); }

    tTestTempFolder fFolder;
};

TEST_F(tFindFileTest, NamesMatchAtPathComponents)
{
    mMake({"r/Assets/UIXML/Main.xml", "r/Data/Main.xml", "r/Data/Strings.txt", "r/Skins/ok.png",
           "r/Skins/not-ok.png", "r/Skins/x/ok-not.png", "r/Data/b-a.png", "r/Data/a.png",
           "r/Data/cover-page.jpg"});
    tFindFile index;
    // A step count of -1 adds the whole tree in one call, so the first call already reports
    // kFindFileFound; true starts a fresh add.
    ASSERT_EQ(index.mAddFilePathsOnly(mRoot(), -1, true), kFindFileFound);
    // mGetFilePath reports a name that two paths end with as not found, while
    // mGetFileFromDiskAndCache reports it as ambiguous. Names are case-sensitive, so "strings.txt"
    // misses "Strings.txt", and "page.jpg" misses "cover-page.jpg" because it does not start at a
    // component.
    const struct
    {
        const char* name;
        eFindFileValue value;
        const char* path; // relative, when found
    } cases[] = {
        {"UIXML/Main.xml", kFindFileFound, "r/Assets/UIXML/Main.xml"},
        {"Main.xml", kFindFileNotFound, nullptr}, // two end with it
        {"ain.xml", kFindFileNotFound, nullptr},  // not at a component
        {".xml", kFindFileNotFound, nullptr},     // a leading '.' matches anywhere: two
        {".txt", kFindFileFound, "r/Data/Strings.txt"},
        {"/Strings.txt", kFindFileFound, "r/Data/Strings.txt"},
        {"Data/Strings.txt", kFindFileFound, "r/Data/Strings.txt"},
        {"strings.txt", kFindFileNotFound, nullptr},
        // Neighbours that only end alike (such as "-ok") do not hide the match.
        {"ok.png", kFindFileFound, "r/Skins/ok.png"},
        {"a.png", kFindFileFound, "r/Data/a.png"},
        {"page.jpg", kFindFileNotFound, nullptr},
        {"", kFindFileNotFound, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Presetting the output shows that a failed lookup leaves it as it was.
        tString path = T("unchanged");
        EXPECT_EQ(index.mGetFilePath(T(c.name), path), c.value);
        EXPECT_EQ(U(path), c.path != nullptr ? mFull(c.path) : "unchanged");
    }
    // The same file named by its whole path.
    tString path;
    EXPECT_EQ(index.mGetFilePath(T(mFull("r/Data/a.png")), path), kFindFileFound);
}

TEST_F(tFindFileTest, AmbiguousNamesAreSeenByTheNameSearch)
{
    mMake(
        {"r/Assets/UIXML/Main.xml", "r/Data/Main.xml", "r/Data/Main.xml.bak", "r/Data/xMain.xml"});
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(mRoot(), -1, true), kFindFileFound);
    unsigned char* data = nullptr;
    long length = -1;
    // The single-result read refuses a name with two matches, while "Main.xml.bak" and "xMain.xml"
    // do not count as matches of "Main.xml".
    EXPECT_EQ(index.mGetFileFromDiskAndCache(T("Main.xml"), data, length), kFindFileAmbiguous);

    tFindFileSearch search;
    // Returns 0 on a successful start; results then come one per mGetNextFileNameSearch call until
    // an empty path marks the end.
    EXPECT_EQ(index.mStartFileNameSearch(T("Main.xml"), search), 0);
    std::vector<std::string> found;
    tString path;
    for (index.mGetNextFileNameSearch(search, path); !path.mIsEmpty();
         index.mGetNextFileNameSearch(search, path))
        found.push_back(U(path));
    // Sorted because the order of search results is not what the test checks.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{mFull("r/Assets/UIXML/Main.xml"),
                                               mFull("r/Data/Main.xml")}));
    // Each caller walks on its own.
    tFindFileSearch other;
    index.mStartFileNameSearch(T("Main.xml.bak"), other);
    index.mGetNextFileNameSearch(other, path);
    EXPECT_EQ(U(path), mFull("r/Data/Main.xml.bak"));
    // After the single match, the next call gives an empty path rather than repeating it.
    index.mGetNextFileNameSearch(other, path);
    EXPECT_TRUE(path.mIsEmpty());
    // Restarting the same search object with a name that matches nothing yields an empty path on
    // the first call.
    index.mStartFileNameSearch(T("none.xml"), other);
    index.mGetNextFileNameSearch(other, path);
    EXPECT_TRUE(path.mIsEmpty());
}

TEST_F(tFindFileTest, AddsInStepsAndRefusesMissingFolders)
{
    mMake({"a/1.txt", "a/2.txt", "a/3.txt", "a/4.txt", "a/5.txt"});
    tFindFile index;
    // With steps of 2 over five files, the first and second calls stop after two files each and
    // report kFindFileMorePending. The third takes the last file and reports kFindFileFound; false
    // continues the add in progress.
    EXPECT_EQ(index.mAddFilePathsOnly(T(mFull("a")), 2, true), kFindFileMorePending);
    tString path;
    // Paths become visible when the add is complete.
    EXPECT_EQ(index.mGetFilePath(T("1.txt"), path), kFindFileNotFound);
    EXPECT_EQ(index.mAddFilePathsOnly(T(mFull("a")), 2, false), kFindFileMorePending);
    EXPECT_EQ(index.mAddFilePathsOnly(T(mFull("a")), 2, false), kFindFileFound);
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        EXPECT_EQ(index.mGetFilePath(T(name), path), kFindFileFound) << name;

    // A folder that cannot be listed gives kFindFileError with a nonzero last error, and entries
    // from earlier adds stay findable.
    EXPECT_EQ(index.mAddFilePathsOnly(T(mFull("missing")), -1, true), kFindFileError);
    EXPECT_NE(index.mGetLastError(), 0);
    EXPECT_EQ(index.mGetFilePath(T("3.txt"), path), kFindFileFound);
}

// A skin shown a second time indexes its folder again.
TEST_F(tFindFileTest, AddingAFolderAgainReplacesItsOwnEntries)
{
    mMake({"skin/Button.png", "skin/UIXML/Main.xml", "other/UIXML/Main.xml", "cached/c.txt"});
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("skin")), -1, true), kFindFileFound);
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("other")), -1, true), kFindFileFound);
    ASSERT_EQ(index.mAddFilePathsAndCache(T(mFull("cached")), -1, true), kFindFileFound);
    unsigned char* held = nullptr;
    long heldLength = 0;
    ASSERT_EQ(index.mGetFileCache(T("c.txt"), held, heldLength), kFindFileFound);
    // Re-adding "cached" without bytes replaces its entry, yet the buffer handed out above keeps
    // its address and length, as checked at the end.
    for (const char* folder : {"skin", "cached"})
        ASSERT_EQ(index.mAddFilePathsOnly(T(mFull(folder)), -1, true), kFindFileFound) << folder;

    tString path;
    EXPECT_EQ(index.mGetFilePath(T("Button.png"), path), kFindFileFound);
    EXPECT_EQ(U(path), mFull("skin/Button.png"));
    tFindFileSearch search;
    index.mStartFileNameSearch(T("Button.png"), search);
    index.mGetNextFileNameSearch(search, path);
    // A second step past the only match gives an empty path, so the re-add left no duplicate of
    // Button.png.
    index.mGetNextFileNameSearch(search, path);
    EXPECT_TRUE(path.mIsEmpty()) << "indexed once";
    // Other folders' files of the same name stay ambiguous.
    unsigned char* data = nullptr;
    long length = 0;
    // "skin" and "other" both hold UIXML/Main.xml, so the bare name stays ambiguous, while the
    // longer suffix starting at "skin" picks one.
    EXPECT_EQ(index.mGetFileFromDiskAndCache(T("Main.xml"), data, length), kFindFileAmbiguous);
    EXPECT_EQ(index.mGetFilePath(T("skin/UIXML/Main.xml"), path), kFindFileFound);
    // Bytes read before stay where their reader holds them.
    EXPECT_EQ(index.mGetFileCache(T("c.txt"), data, length), kFindFileFound);
    EXPECT_EQ(data, held);
    EXPECT_EQ(length, heldLength);
}

// A skin switch: every name of both skins stays unique, and a folder that
// cannot be listed leaves the index as it was.
TEST_F(tFindFileTest, ReplacingAFolderSwapsItsFilesInOneStep)
{
    mMake({"Assets/Logo.png", "Skins/Midnight/UIXML/Theme.xml", "Skins/Midnight/Shell.xml",
           "Skins/Midnight/Dark.png", "Skins/Daylight/UIXML/Theme.xml", "Skins/Daylight/Shell.xml",
           "Skins/Daylight/Light.png"});
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("Assets")), -1, true), kFindFileFound);
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("Skins/Midnight")), -1, true), kFindFileFound);
    unsigned char* held = nullptr;
    long heldLength = 0;
    // The bytes read here are held by the index and kept by this test past the replacement.
    ASSERT_EQ(index.mGetFileFromDiskAndCache(T("Dark.png"), held, heldLength), kFindFileFound);

    // Replacing with a folder that cannot be listed fails and leaves Midnight's entries in place.
    EXPECT_EQ(index.mReplaceFilePaths(T(mFull("Skins/Midnight")), T(mFull("Skins/Missing"))),
              kFindFileError);
    tString path;
    EXPECT_EQ(index.mGetFilePath(T("UIXML/Theme.xml"), path), kFindFileFound);
    EXPECT_EQ(U(path), mFull("Skins/Midnight/UIXML/Theme.xml"));

    // After the swap only Daylight's Theme.xml is indexed, so "UIXML/Theme.xml" stays unique.
    // Dark.png exists only in Midnight and disappears, and Logo.png from the other folder is
    // untouched.
    ASSERT_EQ(index.mReplaceFilePaths(T(mFull("Skins/Midnight")), T(mFull("Skins/Daylight"))),
              kFindFileFound);
    const struct
    {
        const char* name;
        const char* path; // null: not found
    } cases[] = {
        {"UIXML/Theme.xml", "Skins/Daylight/UIXML/Theme.xml"},
        {"Shell.xml", "Skins/Daylight/Shell.xml"},
        {"Light.png", "Skins/Daylight/Light.png"},
        {"Dark.png", nullptr},
        {"Logo.png", "Assets/Logo.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Resetting per case shows that a miss leaves the output unchanged.
        path = T("none");
        EXPECT_EQ(index.mGetFilePath(T(c.name), path),
                  c.path != nullptr ? kFindFileFound : kFindFileNotFound);
        EXPECT_EQ(U(path), c.path != nullptr ? mFull(c.path) : "none");
    }
    // The bytes a caller was handed outlive the entry.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(held), static_cast<size_t>(heldLength)),
              "bytes of Skins/Midnight/Dark.png");

    // And back: Midnight again, once.
    ASSERT_EQ(index.mReplaceFilePaths(T(mFull("Skins/Daylight")), T(mFull("Skins/Midnight"))),
              kFindFileFound);
    // Replacing back restores Midnight once: its Shell.xml is found as a single match and
    // Daylight's Light.png is gone.
    EXPECT_EQ(index.mGetFilePath(T("Shell.xml"), path), kFindFileFound);
    EXPECT_EQ(U(path), mFull("Skins/Midnight/Shell.xml"));
    EXPECT_EQ(index.mGetFilePath(T("Light.png"), path), kFindFileNotFound);
}

TEST_F(tFindFileTest, HoldsBytesInMemory)
{
    mMake({"c/a.txt", "c/b.dat", "c/skip.zip"});
    fFolder.mWriteFile("c/empty.txt", std::string());
    tFindFile index;
    // mAddFilePathsAndCache reads the bytes in, but skips the .zip file and the empty file, which
    // are then not found at all.
    ASSERT_EQ(index.mAddFilePathsAndCache(T(mFull("c")), -1, true), kFindFileFound);
    unsigned char* data = nullptr;
    long length = 0;
    ASSERT_EQ(index.mGetFileCacheCopy(T("a.txt"), data, length), kFindFileFound);
    // The copy from mGetFileCacheCopy is an array the caller deletes, with a zero byte past
    // length, hence the comparison over length + 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length) + 1),
              std::string("bytes of c/a.txt") + '\0');
    delete[] data;
    unsigned char* own = nullptr;
    // mGetFileCache hands out the held buffer itself, so it is not deleted here.
    EXPECT_EQ(index.mGetFileCache(T("b.dat"), own, length), kFindFileFound);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(own), static_cast<size_t>(length)),
              "bytes of c/b.dat");
    tString path;
    EXPECT_EQ(index.mGetFilePath(T("skip.zip"), path), kFindFileNotFound);
    EXPECT_EQ(index.mGetFilePath(T("empty.txt"), path), kFindFileNotFound);
    // An empty file is no failure of the add, also when it is the last one listed.
    fFolder.mWriteFile("e/none.txt", std::string());
    // The add still reports kFindFileFound and a zero last error when its only file is empty; that
    // file is left out of the index.
    EXPECT_EQ(index.mAddFilePathsAndCache(T(mFull("e")), -1, true), kFindFileFound);
    EXPECT_EQ(index.mGetLastError(), 0);
    EXPECT_EQ(index.mGetFilePath(T("none.txt"), path), kFindFileNotFound);
}

TEST_F(tFindFileTest, ReadsFromDiskAndKeepsTheBytesOnRequest)
{
    mMake({"d/a.txt"});
    fFolder.mWriteFile("d/empty.txt", std::string());
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("d")), -1, true), kFindFileFound);
    // Non-null and nonzero starting values show that the failed call clears both outputs.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    long length = 7;
    // An index built without bytes holds none, so the copy request finds nothing.
    EXPECT_EQ(index.mGetFileCacheCopy(T("a.txt"), data, length), kFindFileNotFound);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);

    // mGetFileFromDisk returns a new array with a zero byte after the content, which the caller
    // deletes.
    ASSERT_EQ(index.mGetFileFromDisk(T("a.txt"), data, length), kFindFileFound);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)),
              "bytes of d/a.txt");
    EXPECT_EQ(data[length], 0);
    delete[] data;
    // An empty file read from disk is an error and leaves data null, while a name the index lacks
    // is not found.
    EXPECT_EQ(index.mGetFileFromDisk(T("empty.txt"), data, length), kFindFileError);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(index.mGetFileFromDisk(T("none.txt"), data, length), kFindFileNotFound);

    // This read also keeps the bytes, so mGetFileCache hands out the same pointer and length.
    ASSERT_EQ(index.mGetFileFromDiskAndCache(T("a.txt"), data, length), kFindFileFound);
    unsigned char* own = nullptr;
    long ownLength = 0;
    EXPECT_EQ(index.mGetFileCache(T("a.txt"), own, ownLength), kFindFileFound);
    EXPECT_EQ(own, data);
    EXPECT_EQ(ownLength, length);
    // A second read of a name whose bytes are held returns kFindFileHasBytes.
    EXPECT_EQ(index.mGetFileFromDiskAndCache(T("a.txt"), data, length), kFindFileHasBytes);
    // Gone from disk, the held bytes still serve.
    std::filesystem::remove(mFull("d/a.txt"));
    ASSERT_EQ(index.mGetFileCacheCopy(T("a.txt"), data, length), kFindFileFound);
    delete[] data;
}

// Lookups on worker threads while the main thread adds a skin's folder.
TEST_F(tFindFileTest, LookupsRunBesideAnAdd)
{
    // The 200 base files are indexed before the threads start, so every worker lookup of
    // "f<k>.png" must succeed whatever the add is doing.
    std::vector<std::string> base;
    for (int i = 0; i < 200; ++i)
        base.push_back("Assets/f" + std::to_string(i) + ".png");
    mMake(base);
    std::vector<std::string> skin;
    for (int i = 0; i < 200; ++i)
        skin.push_back("Skins/Night/s" + std::to_string(i) + ".png");
    mMake(skin);
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(T(mFull("Assets")), -1, true), kFindFileFound);

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&, w]
            {
                tFindFileSearch search;
                // Loops at least 200 times and keeps going until stop is set; for w = 1 and n = 3
                // the name is f22.png, since (3 * 7 + 1) % 200 = 22.
                for (int n = 0; !stop || n < 200; ++n)
                {
                    tString path;
                    const tString name = T(
                        std::string("f").append(std::to_string((n * 7 + w) % 200)).append(".png"));
                    if (index.mGetFilePath(name, path) != kFindFileFound)
                        ++wrong;
                    // Each worker reuses its own search object; a ".png" search must yield at
                    // least one path at any moment of the add.
                    index.mStartFileNameSearch(T(".png"), search);
                    index.mGetNextFileNameSearch(search, path);
                    if (path.mIsEmpty())
                        ++wrong;
                }
            });
    for (int round = 0; round < 5; ++round)
        EXPECT_NE(index.mAddFilePathsOnly(T(mFull("Skins")), 50, round == 0), kFindFileError);
    stop = true;
    for (std::thread& t : workers)
        t.join();
    // wrong is atomic because all four workers increment it.
    EXPECT_EQ(wrong, 0);
    tString path;
    // The last skin file is visible once the rounds finish, matched by a suffix starting at the
    // Night component.
    EXPECT_EQ(index.mGetFilePath(T("Night/s199.png"), path), kFindFileFound);
}

} // namespace
