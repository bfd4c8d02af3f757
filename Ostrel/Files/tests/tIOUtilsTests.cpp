/*
 * Exercises the tIOUtils file helpers against real files in a per-test temporary folder, in-memory
 * tIOBuffer streams and a tFakeArchive that reads only forward. Each fixture test gets a fresh
 * tTestTempFolder, and mPath turns a name inside it into the tString the helpers take. Most tests
 * are case tables that state, for each input, whether the call succeeds and what is left on disk
 * afterwards. The archive test changes the static extension table and the global counters above
 * it, so it empties the table again before it ends.
 */
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tests/tFakeArchive.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Copies the bytes into a std::string so expectations can compare file contents with a literal.
std::string Text(const tStreamBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Fixture holding the temporary folder each test works in; gtest builds a new fixture per test, so
// files never carry over between tests.
class tIOUtilsTest : public ::testing::Test
{
protected:
    // Builds the full path of a name inside the temporary folder and passes it through T, the form
    // the tIOUtils calls take.
    tString mPath(const std::string& relative) const { return T(fFolder.mPathOf(relative)); }
    tTestTempFolder fFolder;
};

// Only regular files, through links: a named pipe or a device is refused
// without blocking.
TEST_F(tIOUtilsTest, OpeningOnlyRegularFiles)
{
    fFolder.mWriteFile("file.txt", "text");
    ASSERT_EQ(::mkfifo(fFolder.mPathOf("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", fFolder.mPathOf("zero"));
    std::filesystem::create_symlink(fFolder.mPathOf("file.txt"), fFolder.mPathOf("link.txt"));
    std::filesystem::create_directories(fFolder.mPathOf("folder"));
    // Each row pairs a name in the folder with whether opening it for read must give a stream: a
    // plain file, a link to it, a named pipe, a link to a device, a folder and a missing name.
    const struct
    {
        const char* fName;
        bool fOpens;
    } cases[] = {{"file.txt", true}, {"link.txt", true},  {"pipe", false},
                 {"zero", false},    {"folder", false},   {"missing", false}};
    for (const auto& c : cases)
    {
        tIOInterface* in = tIOUtils::mOpenRegularFileForRead(mPath(c.fName));
        EXPECT_EQ(in != nullptr, c.fOpens) << c.fName;
        // Also called with the null from the refused cases, so deleting must accept null.
        tIOUtils::mDeleteIOInterface(in);
    }
}

TEST_F(tIOUtilsTest, OpeningByPath)
{
    // Neither "new" nor "deep" exists yet, so opening for write must create the missing folders
    // first.
    tIOInterface* out = tIOUtils::mOpenFileForWrite(mPath("new/deep/file.txt"));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->mWrite("hello", 5), 5u);
    tIOUtils::mDeleteIOInterface(out);
    // The pointer is taken by reference and reset to null, so a second delete of it does nothing.
    EXPECT_EQ(out, nullptr);
    tIOInterface* more = tIOUtils::mOpenFileForAppend(mPath("new/deep/file.txt"));
    ASSERT_NE(more, nullptr);
    // Append opens at the end: after the 5 bytes of "hello" the position is 5, and " world" lands
    // after them, giving the 11 bytes checked below.
    EXPECT_EQ(more->mGetPosition(), 5u);
    EXPECT_EQ(more->mWrite(" world", 6), 6u);
    tIOUtils::mDeleteIOInterface(more);
    EXPECT_EQ(Text(fFolder.mReadFile("new/deep/file.txt")), "hello world");

    tIOInterface* in = tIOUtils::mOpenFileForRead(mPath("new/deep/file.txt"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->mGetSize(), 11u);
    tIOUtils::mDeleteIOInterface(in);
    EXPECT_EQ(tIOUtils::mOpenFileForRead(mPath("missing.txt")), nullptr);
    // No folder can be made under /proc, so append gives null rather than a stream.
    EXPECT_EQ(tIOUtils::mOpenFileForAppend(T("/proc/none/x.txt")), nullptr);
    tIOInterface* none = nullptr;
    tIOUtils::mDeleteIOInterface(none);
    // Only builds a stream for the path without opening it; the caller owns it and frees it with
    // delete.
    tIOInterface* fresh = tIOUtils::mNewIOInterface(mPath("x"));
    EXPECT_FALSE(fresh->mIsOpen());
    delete fresh;

    // mFileExists answers true for a folder as well as for a file.
    EXPECT_TRUE(tIOUtils::mFileExists(mPath("new")));
    EXPECT_TRUE(tIOUtils::mFileExists(mPath("new/deep/file.txt")));
    EXPECT_TRUE(tIOUtils::mDeleteFileFromDisk(mPath("new/deep/file.txt")));
    // A second delete of the same file reports failure.
    EXPECT_FALSE(tIOUtils::mDeleteFileFromDisk(mPath("new/deep/file.txt")));
    EXPECT_FALSE(tIOUtils::mFileExists(mPath("new/deep/file.txt")));
    tString neutral;
    // A path that already uses forward slashes comes back unchanged.
    EXPECT_TRUE(tIOUtils::mNativeToNeutralFileName(T("/a/b"), neutral));
    EXPECT_EQ(U(neutral), "/a/b");
}

TEST_F(tIOUtilsTest, WholeFileReads)
{
    const tStreamBytes content = MakeStreamPattern(70000);
    fFolder.mWriteFile("page.jpg", content);
    fFolder.mWriteFile("empty.txt", std::string());
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    // The 70000 pattern bytes must come back whole; the caller owns the array and frees it with
    // delete[].
    ASSERT_TRUE(tIOUtils::mReadInEntireFile(mPath("page.jpg"), data, size));
    EXPECT_TRUE(tStreamBytes(data, data + size) == content);
    delete[] data;
    // An empty file counts as a failure and leaves data null, so callers never receive a
    // zero-length array.
    EXPECT_FALSE(tIOUtils::mReadInEntireFile(mPath("empty.txt"), data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(tIOUtils::mReadInEntireFile(mPath("none.txt"), data, size));

    tStreamBytes five = {'a', 'b', 'c', 'd', 'e'};
    tIOBuffer stream(five.data(), five.size());
    // The stream has not been opened yet, so the read is refused.
    EXPECT_FALSE(tIOUtils::mReadInEntireFile(&stream, data, size, true));
    ASSERT_TRUE(stream.mOpenForRead());
    // With the last argument true a zero byte is added after the content: 5 bytes of text give
    // size 6 with data[5] equal to 0.
    ASSERT_TRUE(tIOUtils::mReadInEntireFile(&stream, data, size, true));
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(data[5], 0);
    EXPECT_EQ(std::memcmp(data, "abcde", 5), 0);
    delete[] data;
    // A null stream is refused.
    EXPECT_FALSE(tIOUtils::mReadInEntireFile(nullptr, data, size, false));
    // Not from the start: the rest is shorter than the size.
    ASSERT_TRUE(stream.mSetPosition(2));
    // From position 2 only 3 of the 5 bytes remain, fewer than the stream's size, so the read
    // fails and resets data to null and size to 0.
    EXPECT_FALSE(tIOUtils::mReadInEntireFile(&stream, data, size, false));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    // The archive hands out page.jpg forward only, and the whole-file read must still return all
    // 70000 bytes.
    tFakeArchive archive({{"page.jpg", content}});
    archive.mSetFileName(tString("page.jpg"));
    ASSERT_TRUE(archive.mOpenForRead());
    ASSERT_TRUE(tIOUtils::mReadInEntireFile(&archive, data, size, false));
    EXPECT_TRUE(tStreamBytes(data, data + size) == content);
    delete[] data;
}

// Reads text through an in-memory stream over a copy of the bytes, failing the current test if the
// read reports failure.
tString ReadText(const tStreamBytes& bytes)
{
    tStreamBytes copy = bytes;
    tIOBuffer stream(copy.data(), copy.size());
    stream.mOpenForRead();
    tString text;
    EXPECT_TRUE(tIOUtils::mReadAllTextFromFile(&stream, text));
    return text;
}

TEST_F(tIOUtilsTest, TextByByteOrderMark)
{
    struct tCase
    {
        const char* fWhat;
        tStreamBytes fBytes;
        std::string fText;
    };
    // Each row gives raw bytes and the UTF-8 the read must produce; the leading bytes act as the
    // byte-order mark that picks the decoding, bytes without one are taken as UTF-8, and a zero
    // unit ends the text.
    const tCase cases[] = {
        {"UTF-16 big-endian", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}, "AB"},
        {"UTF-16 little-endian", {0xFF, 0xFE, 0x41, 0x00, 0xAC, 0x20, 0x00}, "A\xE2\x82\xAC"},
        {"UTF-16 stops at a zero unit", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42}, "A"},
        {"UTF-8 with mark", {0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9}, "caf\xC3\xA9"},
        {"UTF-8 without mark", {'c', 'a', 'f', 0xC3, 0xA9}, "caf\xC3\xA9"},
        {"UTF-8 stops at a zero byte", {'a', 'b', 0, 'c'}, "ab"},
        {"UTF-32 little-endian",
         {0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0x00},
         "A\xF0\x9F\x98\x80"},
        {"UTF-32 big-endian", {0, 0, 0xFE, 0xFF, 0, 0, 0, 0x42, 0, 0, 0x20, 0xAC}, "B\xE2\x82\xAC"},
        {"empty", {}, ""},
        {"one byte", {'z'}, "z"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // The empty case has no bytes to point at, so it builds a buffer over null with a refill
        // callback instead of using ReadText.
        if (c.fBytes.empty())
        {
            tIOBuffer empty(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
            ASSERT_TRUE(empty.mOpenForRead());
            // Starts non-empty so the test proves the read clears the text instead of leaving it
            // as it was.
            tString text = T("x");
            EXPECT_TRUE(tIOUtils::mReadAllTextFromFile(&empty, text));
            EXPECT_TRUE(text.mIsEmpty());
            continue;
        }
        EXPECT_EQ(U(ReadText(c.fBytes)), c.fText);
    }
    // 8-bit and UTF-8 text is cut at kMaxTextFileLength bytes.
    const tString long8 = ReadText(tStreamBytes(200000, 'x'));
    // 200000 bytes of 'x' come back as 102400 characters.
    EXPECT_EQ(long8.mStrLen(), 102400);
    tString text;
    // A null stream is refused.
    EXPECT_FALSE(tIOUtils::mReadAllTextFromFile(nullptr, text));

    // A forward-only stream gives its mark and text too.
    tFakeArchive archive({{"Strings.txt", {0xFF, 0xFE, 'h', 0, 'i', 0}}});
    archive.mSetFileName(tString("Strings.txt"));
    ASSERT_TRUE(archive.mOpenForRead());
    ASSERT_TRUE(tIOUtils::mReadAllTextFromFile(&archive, text));
    EXPECT_EQ(U(text), "hi");
}

// Constructors that record how they were called.
int gPathCalls = 0;
// The test resets both counters before each case, so they count the calls of a single open.
int gStreamCalls = 0;
// Decides whether each archive the constructors make reports itself valid.
bool gMakeValid = true;

// Path constructor: counts the call and returns an archive whose validity follows gMakeValid.
tIOUnarchive* ByPath(const tString&)
{
    ++gPathCalls;
    return new tFakeArchive({}, gMakeValid);
}

// Stream constructor: it must receive a tIOFS that is still unopened, and it takes ownership, so
// it deletes the source before returning its own archive.
tIOUnarchive* ByStream(tIOInterface* source)
{
    ++gStreamCalls;
    EXPECT_NE(dynamic_cast<tIOFS*>(source), nullptr);
    EXPECT_FALSE(source->mIsOpen());
    delete source;
    return new tFakeArchive({}, gMakeValid);
}

TEST_F(tIOUtilsTest, ArchivesByExtension)
{
    // Default registration leaves the table empty here, so the cases below see only the two
    // extensions this test adds.
    tIOUtils::mRegisterDefaultFileExtensionsForIOUnarchive();
    EXPECT_TRUE(tIOUtils::fIOUnarchiveExtensions.empty());
    // Registered as "CBZ" but stored lower-cased, which the count of "cbz" below checks; matching
    // of paths ignores case too, as "Book.CBZ" shows.
    tIOUtils::mRegisterFileExtensionsForIOUnarchive(T("CBZ"), ByPath, false, ByStream);
    // cbr has no stream constructor, so every cbr case expects the path constructor.
    tIOUtils::mRegisterFileExtensionsForIOUnarchive(T("cbr"), ByPath, true, nullptr);
    ASSERT_EQ(tIOUtils::fIOUnarchiveExtensions.count(T("cbz")), 1u);
    gPathCalls = gStreamCalls = 0;
    gMakeValid = true;

    struct tCase
    {
        const char* fPath;
        bool fOpens;
        int fByPath;
        int fByStream;
    };
    // Each row gives a path, whether a reader results and how many times each constructor must
    // run; for cbz the first two names go by path and the third through a stream, the cbr with
    // that same name goes by path, and a pdf or a missing extension calls neither.
    const tCase cases[] = {
        {"/c/Book.CBZ", true, 1, 0},
        {"/c/caf\xC3\xA9.cbz", true, 1, 0},
        {"/c/\xE6\xBC\xAB\xE7\x94\xBB.cbz", true, 0, 1},
        {"/c/\xE6\xBC\xAB\xE7\x94\xBB.cbr", true, 1, 0},
        {"/c/book.pdf", false, 0, 0},
        {"/c/noextension", false, 0, 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fPath);
        gPathCalls = gStreamCalls = 0;
        tIOUnarchive* reader = tIOUtils::mOpenArchiveForRead(T(c.fPath));
        EXPECT_EQ(reader != nullptr, c.fOpens);
        EXPECT_EQ(gPathCalls, c.fByPath);
        EXPECT_EQ(gStreamCalls, c.fByStream);
        delete reader;
    }
    // A reader whose archive did not open is deleted, not handed out.
    gMakeValid = false;
    // With gMakeValid false the constructor still runs, but its archive is invalid, so null comes
    // back.
    EXPECT_EQ(tIOUtils::mOpenArchiveForRead(T("/c/damaged.cbz")), nullptr);
    gMakeValid = true;
    // The table is static and shared by every test in the process, so it is emptied here.
    tIOUtils::fIOUnarchiveExtensions.clear();
}

TEST_F(tIOUtilsTest, MakingFolders)
{
    std::filesystem::create_directories(fFolder.mPathOf("Users/x/Library"));
    // Only the folders above the last part are made: A and B appear, but file.dat is not created.
    EXPECT_TRUE(tIOUtils::mMakeSureDirectoriesExist(mPath("Users/x/Library/A/B/file.dat")));
    EXPECT_TRUE(std::filesystem::is_directory(fFolder.mPathOf("Users/x/Library/A/B")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("Users/x/Library/A/B/file.dat")));
    // Running again over folders that already exist still succeeds.
    EXPECT_TRUE(tIOUtils::mMakeSureDirectoriesExist(mPath("Users/x/Library/A/B/file.dat")));
    EXPECT_TRUE(tIOUtils::mMakeSureDirectoriesExist(mPath("caf\xC3\xA9 shelf/\xE6\xBC\xAB/x")));
    EXPECT_TRUE(std::filesystem::is_directory(fFolder.mPathOf("caf\xC3\xA9 shelf/\xE6\xBC\xAB")));
    // A bare name has no folder part, so there is nothing to make and the call succeeds.
    EXPECT_TRUE(tIOUtils::mMakeSureDirectoriesExist(T("file-only.txt")));
    // A folder that cannot be written stops the walk.
    EXPECT_FALSE(tIOUtils::mMakeSureDirectoriesExist(T("/proc/ostrel-test/a/b.txt")));
    fFolder.mWriteFile("plain", std::string("x"));
    // "plain" is a regular file, so no folder can be made under it and the call fails.
    EXPECT_FALSE(tIOUtils::mMakeSureDirectoriesExist(mPath("plain/sub/c.txt")));
}

TEST_F(tIOUtilsTest, ChangingThePathEnding)
{
    struct tCase
    {
        const char* fPath;
        const char* fEnding;
        bool fResult;
        const char* fAfter;
    };
    // Each row gives path, new ending, result and the path afterwards: only a dot in the last part
    // counts ("a.d/b" stays), a backslash also separates parts, a leading dot in the ending is
    // dropped, and only the suffix after the last dot changes ("b.tar.gz" becomes "b.tar.zip").
    const tCase cases[] = {
        {"a/b.txt", "jpg", true, "a/b.jpg"},    {"a/b.txt", ".jpg", true, "a/b.jpg"},
        {"a.d/b", "jpg", false, "a.d/b"},       {"nodot", "jpg", false, "nodot"},
        {"c:x.y\\z", "jpg", false, "c:x.y\\z"}, {"b.tar.gz", "zip", true, "b.tar.zip"},
    };
    for (const tCase& c : cases)
    {
        tString path = T(c.fPath);
        EXPECT_EQ(tIOUtils::mChangeFilePathEnding(path, T(c.fEnding)), c.fResult) << c.fPath;
        EXPECT_EQ(U(path), c.fAfter);
    }
}

TEST_F(tIOUtilsTest, CopyKeepsOrReplacesTheTarget)
{
    fFolder.mWriteFile("from.txt", std::string("new data"));
    fFolder.mWriteFile("to.txt", std::string("old data"));
    // Without overwrite an existing target makes the copy fail, and both files keep their data.
    EXPECT_FALSE(tIOUtils::mCopyFile(mPath("from.txt"), mPath("to.txt"), false));
    EXPECT_EQ(Text(fFolder.mReadFile("to.txt")), "old data");
    EXPECT_EQ(Text(fFolder.mReadFile("from.txt")), "new data");
    EXPECT_TRUE(tIOUtils::mCopyFile(mPath("from.txt"), mPath("to.txt"), true));
    EXPECT_EQ(Text(fFolder.mReadFile("to.txt")), "new data");
    // A missing source fails even with overwrite allowed.
    EXPECT_FALSE(tIOUtils::mCopyFile(mPath("none.txt"), mPath("x.txt"), true));

    const std::string odd = "caf\xC3\xA9 \xE6\xBC\xAB/Vol 1.cbz";
    fFolder.mWriteFile(odd, MakeStreamPattern(300000));
    // 300000 bytes are copied from a folder whose name holds multi-byte characters and must arrive
    // unchanged.
    EXPECT_TRUE(tIOUtils::mCopyFile(mPath(odd), mPath("copy of Vol 1.cbz"), false));
    EXPECT_TRUE(fFolder.mReadFile("copy of Vol 1.cbz") == MakeStreamPattern(300000));

    // Folders with everything in them, also over an existing folder.
    fFolder.mWriteFile("tree/a.txt", std::string("a"));
    fFolder.mWriteFile("tree/sub/b.txt", std::string("b"));
    fFolder.mWriteFile("other/stale.txt", std::string("s"));
    ::chmod(fFolder.mPathOf("tree").c_str(), 0750);
    // Copying a folder over an existing one replaces it whole: sub/b.txt arrives, stale.txt is
    // gone, and the copy keeps the source's mode 0750.
    EXPECT_TRUE(tIOUtils::mCopyFile(mPath("tree"), mPath("other"), true));
    EXPECT_EQ(Text(fFolder.mReadFile("other/sub/b.txt")), "b");
    struct stat copied;
    ASSERT_EQ(::stat(fFolder.mPathOf("other").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 07777, 0750u);
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("other/stale.txt")));
    // Nothing of the work is left beside the targets.
    for (const auto& entry : std::filesystem::directory_iterator(fFolder.mPath()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(tIOUtilsTest, FailedCopyLeavesTheTargetAsItWas)
{
    fFolder.mWriteFile("to.txt", std::string("precious"));
    // The source fails while it is read.
    EXPECT_FALSE(tIOUtils::mCopyFile(T("/proc/self/mem"), mPath("to.txt"), true));
    // The failed copy leaves the old target bytes in place.
    EXPECT_EQ(Text(fFolder.mReadFile("to.txt")), "precious");
    // The target's folder cannot take the new data.
    fFolder.mWriteFile("from.txt", std::string("new"));
    std::string target = "/proc/version";
    // Root can still write into a 0555 folder, so for root the target is a /proc file; otherwise a
    // folder locked to 0555 keeps anything new from being created there.
    if (::geteuid() != 0)
    {
        fFolder.mWriteFile("locked/to.txt", std::string("precious"));
        ::chmod(fFolder.mPathOf("locked").c_str(), 0555);
        target = fFolder.mPathOf("locked/to.txt");
    }
    // Keeps the target's bytes to show that neither the copy nor the move changes them.
    const tStreamBytes before = tTestTempFolder::mReadPath(target);
    EXPECT_FALSE(tIOUtils::mCopyFile(mPath("from.txt"), T(target), true));
    EXPECT_TRUE(tTestTempFolder::mReadPath(target) == before);
    EXPECT_FALSE(tIOUtils::mMoveFile(mPath("from.txt"), T(target), true));
    // A failed move leaves the source in place.
    EXPECT_TRUE(std::filesystem::exists(fFolder.mPathOf("from.txt")));
}

TEST_F(tIOUtilsTest, MovesAcrossFolders)
{
    fFolder.mWriteFile("in/Vol \xC3\xA9.cbr", std::string("book"));
    std::filesystem::create_directory(fFolder.mPathOf("out"));
    EXPECT_TRUE(
        tIOUtils::mMoveFile(mPath("in/Vol \xC3\xA9.cbr"), mPath("out/Vol \xC3\xA9.cbr"), false));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("in/Vol \xC3\xA9.cbr")));
    EXPECT_EQ(Text(fFolder.mReadFile("out/Vol \xC3\xA9.cbr")), "book");

    fFolder.mWriteFile("in/newer.cbr", std::string("newer"));
    // Without overwrite the move fails and the existing target keeps "book".
    EXPECT_FALSE(tIOUtils::mMoveFile(mPath("in/newer.cbr"), mPath("out/Vol \xC3\xA9.cbr"), false));
    EXPECT_EQ(Text(fFolder.mReadFile("out/Vol \xC3\xA9.cbr")), "book");
    EXPECT_TRUE(tIOUtils::mMoveFile(mPath("in/newer.cbr"), mPath("out/Vol \xC3\xA9.cbr"), true));
    EXPECT_EQ(Text(fFolder.mReadFile("out/Vol \xC3\xA9.cbr")), "newer");
    EXPECT_FALSE(tIOUtils::mMoveFile(mPath("in/none"), mPath("out/none"), true));

    // A folder over an existing folder.
    fFolder.mWriteFile("in/pages/1.jpg", std::string("1"));
    fFolder.mWriteFile("out/pages/old.jpg", std::string("old"));
    // Moving a folder over an existing one replaces it: the new page arrives, old.jpg is gone and
    // the source folder no longer exists.
    EXPECT_TRUE(tIOUtils::mMoveFile(mPath("in/pages"), mPath("out/pages"), true));
    EXPECT_EQ(Text(fFolder.mReadFile("out/pages/1.jpg")), "1");
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("out/pages/old.jpg")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("in/pages")));
}

TEST_F(tIOUtilsTest, MovesAcrossFileSystems)
{
    // The test is skipped unless /dev/shm is writable and on a different device from the temporary
    // folder, because only then must the move leave its own file system.
    struct stat here;
    struct stat shm;
    if (::stat(fFolder.mPath().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    tTestTempFolder other;
    const std::string pattern = "/dev/shm/ostrel-test-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable, zero-ended buffer instead of the
    // const string.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const std::string shmFolder = name.data();
    fFolder.mWriteFile("book.cbz", MakeStreamPattern(100000));
    fFolder.mWriteFile("tree/a/b.txt", std::string("b"));
    // Both a 100000-byte file and a nested folder must arrive whole and vanish from the source.
    EXPECT_TRUE(tIOUtils::mMoveFile(mPath("book.cbz"), T(shmFolder + "/book.cbz"), false));
    EXPECT_TRUE(tIOUtils::mMoveFile(mPath("tree"), T(shmFolder + "/tree"), false));
    EXPECT_TRUE(tTestTempFolder::mReadPath(shmFolder + "/book.cbz") == MakeStreamPattern(100000));
    EXPECT_EQ(Text(tTestTempFolder::mReadPath(shmFolder + "/tree/a/b.txt")), "b");
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("book.cbz")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("tree")));
    // The shm folder lies outside any tTestTempFolder, so it is removed here.
    std::filesystem::remove_all(shmFolder);
}

TEST_F(tIOUtilsTest, CopiesOnlyChangedFiles)
{
    fFolder.mWriteFile("src/same.txt", std::string("same"));
    fFolder.mWriteFile("src/changed.txt", std::string("new"));
    fFolder.mWriteFile("src/added.txt", std::string("added"));
    fFolder.mWriteFile("src/deep/more.txt", std::string("more"));
    fFolder.mWriteFile("src/skip.bak", std::string("bak"));
    fFolder.mWriteFile("ref/same.txt", std::string("same"));
    fFolder.mWriteFile("ref/changed.txt", std::string("old"));
    fFolder.mWriteFile("ref/deep/more.txt", std::string("more"));
    // Files ending in .bak and paths beginning with src/added are passed as exclusions.
    std::vector<tString> endings = {T(".bak")};
    std::vector<tString> prefixes = {mPath("src/added")};
    tIOUtils::mFindAndCopyChangedFiles(mPath("src"), mPath("ref"), mPath("dst"), &endings,
                                       &prefixes, true, true);
    std::vector<tString> copied;
    // Lists the names of the files that reached dst.
    FS_GetFiles(mPath("dst"), {}, {}, "frn", copied);
    EXPECT_EQ(Sorted(copied), (std::vector<std::string>{"changed.txt"}));
    EXPECT_EQ(Text(fFolder.mReadFile("dst/changed.txt")), "new");

    // Without exclusion lists added.txt and skip.bak join changed.txt, while files equal to ref
    // are still left out.
    tIOUtils::mFindAndCopyChangedFiles(mPath("src"), mPath("ref"), mPath("all"), nullptr, nullptr,
                                       true, false);
    FS_GetFiles(mPath("all"), {}, {}, "frn", copied);
    EXPECT_EQ(Sorted(copied), (std::vector<std::string>{"added.txt", "changed.txt", "skip.bak"}));
}

TEST(tIOUtilsWideTest, WideLength)
{
    // gWideLen counts units up to the first zero: 3 here, so the 'c' after the zero is not
    // counted.
    const unsigned short text[] = {'a', 0x20AC, 'b', 0, 'c'};
    EXPECT_EQ(gWideLen(text), 3);
    // A null string has length 0.
    EXPECT_EQ(gWideLen(nullptr), 0);
}

} // namespace
