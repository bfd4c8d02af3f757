/*
 * Tests the file stream against real files in a temporary folder, opening, reading, writing,
 * appending, closing and deleting them and checking the stream's state after each step. Path turns
 * a std::string's bytes into the tString name the stream takes. Some tests check the result on
 * disk through std::filesystem or the folder helper rather than through the stream. Names include
 * spaces, non-ASCII bytes and bytes that are not UTF-8, and places that cannot hold a file. One
 * test checks that closing and reopening keeps the same cache.
 */
#include "IOInterface/tIOFS.h"

#include "IOInterface/qNativePath.h"
#include "tStreamTestBytes.h"
#include "tTestTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Copies the string's bytes unchanged into a tString, with the length taken from size() rather
// than from a terminator.
tString Path(const std::string& text)
{
    tString path;
    path.mSetString(reinterpret_cast<const unsigned char*>(text.c_str()),
                    static_cast<long>(text.size()));
    return path;
}

TEST(tIOFSTest, MissingFileOpensOnlyForWriting)
{
    tTestTempFolder folder;
    tIOFS stream(Path(folder.mPathOf("new.bin")));
    // Reading a name with no file fails and does not create the file, so mExists stays false until
    // an open for writing makes it.
    EXPECT_FALSE(stream.mOpenForRead());
    EXPECT_FALSE(stream.mExists());
    ASSERT_TRUE(stream.mOpenForWrite());
    EXPECT_TRUE(stream.mClose());
    EXPECT_TRUE(std::filesystem::exists(folder.mPathOf("new.bin")));
    EXPECT_TRUE(stream.mExists());
    EXPECT_TRUE(stream.mIsOpenForRead());
    EXPECT_EQ(stream.mGetSize(), 0u);
    // Deleting removes the file from disk.
    EXPECT_TRUE(stream.mDelete());
    EXPECT_FALSE(std::filesystem::exists(folder.mPathOf("new.bin")));
    // Deleting again, when no file is left behind the name, still reports success.
    EXPECT_TRUE(stream.mDelete());
}

TEST(tIOFSTest, NamingAnotherFileClosesFirst)
{
    tTestTempFolder folder;
    folder.mWriteFile("a.txt", std::string("first"));
    folder.mWriteFile("b.txt", std::string("second"));
    tIOFS stream(Path(folder.mPathOf("a.txt")));
    ASSERT_TRUE(stream.mOpenForRead());
    // Giving a new name closes the open file, so the next open for reading starts at the beginning
    // of b.txt.
    stream.mSetFileName(Path(folder.mPathOf("b.txt")));
    EXPECT_FALSE(stream.mIsOpen());
    ASSERT_TRUE(stream.mOpenForRead());
    // The buffer is zeroed, so the 6 bytes read from the 16 asked for end in a terminator for the
    // string comparison.
    char text[16] = {};
    EXPECT_EQ(stream.mRead(text, sizeof text), 6u);
    EXPECT_STREQ(text, "second");
}

TEST(tIOFSTest, AppendWritesAfterTheExistingBytes)
{
    tTestTempFolder folder;
    folder.mWriteFile("log.txt", std::string("0123456789"));
    tIOFS stream(Path(folder.mPathOf("log.txt")));
    ASSERT_TRUE(stream.mOpenForAppend());
    // Opening for append puts the position after the 10 existing bytes; writing 5 more gives a
    // size of 15 and a file that keeps the old bytes first.
    EXPECT_EQ(stream.mGetPosition(), 10u);
    EXPECT_EQ(stream.mGetSize(), 10u);
    ASSERT_EQ(stream.mWrite("abcde", 5), 5u);
    EXPECT_EQ(stream.mGetSize(), 15u);
    EXPECT_TRUE(stream.mClose());
    const tStreamBytes stored = folder.mReadFile("log.txt");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "0123456789abcde");

    // Appending to a name with no file creates the file and starts at position 0.
    tIOFS created(Path(folder.mPathOf("fresh.txt")));
    ASSERT_TRUE(created.mOpenForAppend());
    EXPECT_EQ(created.mGetPosition(), 0u);
}

TEST(tIOFSTest, NamesWithSpacesAndNonAsciiCharacters)
{
    tTestTempFolder folder;
    const std::string name = "Caf\xC3\xA9 \xE6\xBC\xAB\xE7\x94\xBB \xF0\x9F\x93\x9A.cbz";
    const tStreamBytes content = MakeStreamPattern(12345);
    {
        tIOFS stream(Path(folder.mPathOf(name)));
        ASSERT_TRUE(stream.mOpenForWrite());
        ASSERT_EQ(stream.mWrite(content.data(), content.size()), content.size());
        // Deleting the stream closes it.
    }
    // The file is found on disk under the same bytes the name was built from, so the name reached
    // the file system unchanged.
    EXPECT_TRUE(folder.mReadFile(name) == content);
}

// Names on disk that are not UTF-8 come into a string and go back out as the
// same bytes, so such a file opens; a name holding one of the characters that
// carry such bytes comes back as well.
TEST(tIOFSTest, NamesThatAreNotUTF8OpenByTheirBytes)
{
    tTestTempFolder folder;
    for (const std::string name : {
             "Sch\xF6n.cbz",               // Latin-1
             "a\x80\xBF" "b.cbz",           // stray continuation bytes
             "\xC0\xAF\xED\xA0\x80.cbz",   // an overlong slash, a surrogate
             "cut \xE6\xBC.cbz",            // a sequence cut short
             "pua \xEF\x9E\x80\xEF\x9F\xBF.cbz", // U+F780 and U+F7FF themselves
             "Caf\xC3\xA9.cbz",             // UTF-8 as it is
         })
    {
        const std::string native = folder.mPathOf(name);
        // Each name must go from its native bytes to a tString and back to exactly the same bytes
        // before the stream is asked to open it.
        const tString path = qPathFromNativeBytes(native.data(), long(native.size()));
        EXPECT_EQ(qNativePathBytes(path), native);
        // The file holds the name itself, so the size check below knows the expected length.
        folder.mWriteFile(name, name);
        tIOFS stream(path);
        // Streaming the name into the assertion shows which case failed.
        ASSERT_TRUE(stream.mOpenForRead()) << name;
        EXPECT_EQ(stream.mGetSize(), name.size());
    }
    // A valid name reads as its characters.
    EXPECT_STREQ(reinterpret_cast<const char*>(qPathFromNativeBytes("Caf\xC3\xA9").mUTF8Str()),
                 "Caf\xC3\xA9");
}

TEST(tIOFSTest, FoldersAndUnwritablePlacesDoNotOpen)
{
    tTestTempFolder folder;
    folder.mWriteFile("plain.txt", std::string("x"));
    // The folder's own path opens neither for reading nor for writing.
    tIOFS onFolder(Path(folder.mPath()));
    EXPECT_FALSE(onFolder.mOpenForRead());
    EXPECT_FALSE(onFolder.mOpenForWrite());
    // A file where a folder should be.
    tIOFS underFile(Path(folder.mPathOf("plain.txt/inside.txt")));
    EXPECT_FALSE(underFile.mOpenForWrite());
    // A stream made without a name opens neither way.
    tIOFS unnamed;
    EXPECT_FALSE(unnamed.mOpenForRead());
    EXPECT_FALSE(unnamed.mOpenForWrite());
}

TEST(tIOFSTest, FolderThatCannotBeWrittenRefusesNewFiles)
{
    tTestTempFolder folder;
    // Permissions do not bind the superuser; the process folder refuses it too.
    std::string locked = "/proc";
    // Without superuser rights, a new folder with mode 0555 (read and execute, no write) refuses
    // new files; under root the process folder is used instead.
    if (::geteuid() != 0)
    {
        locked = folder.mPathOf("locked");
        std::filesystem::create_directory(locked);
        ::chmod(locked.c_str(), 0555);
    }
    tIOFS stream(Path(locked + "/file.txt"));
    EXPECT_FALSE(stream.mOpenForWrite());
    EXPECT_FALSE(stream.mOpenForAppend());
    // Failed opens for writing and for appending leave the stream closed.
    EXPECT_FALSE(stream.mIsOpen());
}

TEST(tIOFSTest, ReusedStreamKeepsItsCache)
{
    tTestTempFolder folder;
    folder.mWriteFile("a.bin", MakeStreamPattern(100));
    tIOFS stream(Path(folder.mPathOf("a.bin")));
    unsigned char buffer[10];
    ASSERT_TRUE(stream.mOpenForRead());
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    // The cache pointer is taken after the first read and must be the same after closing and
    // opening again, so closing does not replace the cache.
    unsigned char* cache = stream.mGetCache();
    ASSERT_TRUE(stream.mClose());
    ASSERT_TRUE(stream.mOpenForRead());
    ASSERT_EQ(stream.mRead(buffer, 10), 10u);
    EXPECT_EQ(stream.mGetCache(), cache);
}

} // namespace
