/*
 * Tests of tFSFileObject and tFSDirectory against files in a temporary folder. They cover open
 * modes and their result codes, reads and writes at explicit offsets, end-of-file reporting,
 * deletion, and creating and counting folders. They also check the dates and read-only state taken
 * from the file system. tFSFileSystemObject::mGetFileObject is checked to choose the class from
 * what is on disk at the path.
 */
#include "Files/tFSDirectory.h"
#include "Files/tFSFileObject.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

class tFSFileObjectTest : public ::testing::Test
{
protected:
    tString mPath(const std::string& relative) const { return T(fFolder.mPathOf(relative)); }
    tTestTempFolder fFolder;
};

TEST_F(tFSFileObjectTest, OpeningMissingFiles)
{
    {
        tFSFileObject file(mPath("missing.bin"));
        EXPECT_FALSE(file.mExists());
        // Read mode on a missing file gives kFSNotFound, and so does "we", which creates nothing.
        EXPECT_EQ(file.mOpen("rb"), kFSNotFound);
        EXPECT_FALSE(file.mIsOpen());
        EXPECT_EQ(file.mOpen("we"), kFSNotFound);
        EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("missing.bin")));
    }
    {
        tFSFileObject file(mPath("created.bin"));
        // Plain "wb" creates the file; closing it a second time reports kFSNotOpen.
        EXPECT_EQ(file.mOpen("wb"), kFSNoErr);
        EXPECT_TRUE(file.mIsOpen());
        EXPECT_EQ(file.mClose(), kFSNoErr);
        EXPECT_EQ(file.mClose(), kFSNotOpen);
        EXPECT_TRUE(std::filesystem::exists(fFolder.mPathOf("created.bin")));
    }
    {
        tFSFileObject file(mPath("appended.bin"));
        // Appending to a new file starts at position 0 with size 0.
        EXPECT_EQ(file.mOpen("ab"), kFSNoErr);
        EXPECT_EQ(file.mGetFileLoc(), 0);
        EXPECT_EQ(file.mGetSize(), 0);
    }
}

TEST_F(tFSFileObjectTest, ModesOnAnExistingFile)
{
    fFolder.mWriteFile("ten.bin", std::string("0123456789"));
    {
        tFSFileObject file(mPath("ten.bin"));
        // Append mode on the ten-byte file starts at 10, and writing "abc" grows it to 13. A
        // second open on an open object fails with kFSAlreadyOpen.
        ASSERT_EQ(file.mOpen("ab"), kFSNoErr);
        EXPECT_EQ(file.mGetFileLoc(), 10);
        EXPECT_EQ(file.mGetSize(), 10);
        EXPECT_EQ(file.mWrite(3, "abc"), kFSNoErr);
        EXPECT_EQ(file.mGetSize(), 13);
        EXPECT_EQ(file.mOpen("rb"), kFSAlreadyOpen);
    }
    {
        tFSFileObject file(mPath("ten.bin"));
        // With "wbn" an existing file is refused, and "x" is not a valid mode.
        EXPECT_EQ(file.mOpen("wbn"), kFSAlreadyExists);
        EXPECT_EQ(file.mOpen("x"), kFSBadArgument);
        ASSERT_EQ(file.mOpen("rw"), kFSNoErr);
        char text[4] = {};
        long got = 0;
        // Reading 3 bytes at offset 10 gets the "abc" appended earlier; the zeroed 4-byte buffer
        // keeps the text terminated.
        EXPECT_EQ(file.mRead(3, text, 10, &got), kFSNoErr);
        EXPECT_STREQ(text, "abc");
        EXPECT_EQ(file.mWrite(2, "XY", 0), kFSNoErr);
        EXPECT_EQ(file.mSetFileLoc(0), 0);
        char all[32] = {};
        // After "XY" is written at offset 0 and the position is rewound, a 100-byte read hits the
        // end and gets all 13 bytes.
        EXPECT_EQ(file.mRead(100, all, got), kFSEndOfFile);
        EXPECT_EQ(got, 13);
        EXPECT_STREQ(all, "XY23456789abc");
        EXPECT_EQ(file.mRead(0, all, &got), kFSNotOpen);
        // A negative offset is refused with kFSBadArgument and sets got to 0.
        EXPECT_EQ(file.mRead(1, all, -1, &got), kFSBadArgument);
        EXPECT_EQ(got, 0);
    }
    {
        tFSFileObject file(mPath("ten.bin"));
        ASSERT_EQ(file.mOpen("wb"), kFSNoErr);
        file.mClose();
        // Opening with "wb" empties the file even when nothing is written.
        EXPECT_EQ(file.mGetSize(), 0);
    }
}

TEST_F(tFSFileObjectTest, ShortReadReportsTheEnd)
{
    fFolder.mWriteFile("forty.bin", std::string(40, 'x'));
    tFSFileObject file(mPath("forty.bin"));
    ASSERT_EQ(file.mOpen("rb"), kFSNoErr);
    char buffer[100];
    long got = 0;
    // A read past the end returns kFSEndOfFile along with the count actually read, 40 of 100.
    // Writing to a file opened "rb" fails.
    EXPECT_EQ(file.mRead(100, buffer, &got), kFSEndOfFile);
    EXPECT_EQ(got, 40);
    EXPECT_EQ(file.mWrite(1, "x"), kFSOtherError);
    // The open file can be deleted, and a second delete, with nothing left to delete, gives
    // kFSOtherError.
    EXPECT_EQ(file.mDeleteFromDisk(false), kFSNoErr);
    EXPECT_EQ(file.mDeleteFromDisk(false), kFSOtherError);
}

TEST_F(tFSFileObjectTest, FoldersAreCreatedCountedAndDeleted)
{
    tFSDirectory folder(mPath("box"));
    // Deleting before the folder exists gives kFSNotFound, and creating it twice gives
    // kFSAlreadyExists.
    EXPECT_EQ(folder.mDeleteFromDisk(false), kFSNotFound);
    EXPECT_EQ(folder.mCreate(), kFSNoErr);
    EXPECT_EQ(folder.mCreate(), kFSAlreadyExists);
    fFolder.mWriteFile("box/one.txt", std::string("1"));
    EXPECT_EQ(folder.mGetFileCount(), 1);
    // For a folder mGetSize gives -2. A non-recursive delete of a folder with a file inside
    // returns kFSBusy, while true removes it with its contents.
    EXPECT_EQ(folder.mGetSize(), -2);
    EXPECT_EQ(folder.mDeleteFromDisk(false), kFSBusy);
    EXPECT_EQ(folder.mDeleteFromDisk(true), kFSNoErr);
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("box")));

    std::unique_ptr<tFSFileSystemObject> object(
        tFSFileSystemObject::mGetFileObject(T(fFolder.mPath())));
    // For an existing folder mGetFileObject returns a tFSDirectory, whose file operations report
    // kFSIsAFolder or kFSNotForFolders.
    ASSERT_NE(dynamic_cast<tFSDirectory*>(object.get()), nullptr);
    EXPECT_EQ(object->mOpen("rb"), kFSIsAFolder);
    EXPECT_EQ(object->mClose(), kFSNotOpen);
    long got = 5;
    char byte;
    EXPECT_EQ(object->mRead(1, &byte, &got), kFSIsAFolder);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(object->mWrite(1, "x"), kFSIsAFolder);
    EXPECT_EQ(object->mSetFileType(nullptr), kFSNotForFolders);
    EXPECT_EQ(object->mGetFileLoc(), -1);
    // An empty path gives null, while a path that does not exist still gives a tFSFileObject.
    EXPECT_EQ(tFSFileSystemObject::mGetFileObject(T("")), nullptr);
    std::unique_ptr<tFSFileSystemObject> missing(
        tFSFileSystemObject::mGetFileObject(mPath("nothing")));
    EXPECT_NE(dynamic_cast<tFSFileObject*>(missing.get()), nullptr);
}

TEST_F(tFSFileObjectTest, AttributesAndDates)
{
    fFolder.mWriteFile("dated.txt", std::string("12345"));
    tFSFileObject file(mPath("dated.txt"));
    EXPECT_EQ(file.mGetSize(), 5);
    EXPECT_EQ(file.mGetFileType(), 0u);
    EXPECT_EQ(file.mGetCreateCode(), 0u);
    // Times are tUTM tick values. The modification time must be no more than ten minutes before
    // now and at most one second after. Creation must be no later than one second after
    // modification.
    const unsigned long long now = tUTM(tUTM::kUTMCurrentTime, 0).mGetValue();
    const unsigned long long modified = file.mGetModificationDate().mGetValue();
    EXPECT_LT(modified, now + tUTM::kTicksPerSecond);
    EXPECT_GT(modified + 600 * tUTM::kTicksPerSecond, now);
    EXPECT_LE(file.mGetCreationDate().mGetValue(), modified + tUTM::kTicksPerSecond);
    EXPECT_EQ(file.mSetModificationDate(), kFSNoErr);
    EXPECT_EQ(file.mSetFileType(nullptr), kFSNoErr);
    // The superuser is not held back by permission bits, so only other users expect read-only and
    // a write open refused with kFSNoAccess.
    if (::geteuid() != 0)
    {
        ::chmod(fFolder.mPathOf("dated.txt").c_str(), 0444);
        EXPECT_TRUE(file.mIsReadOnly());
        tFSFileObject again(mPath("dated.txt"));
        EXPECT_EQ(again.mOpen("wb"), kFSNoAccess);
        EXPECT_FALSE(again.mIsOpen());
    }
    else
    {
        EXPECT_FALSE(file.mIsReadOnly());
    }
}

} // namespace
