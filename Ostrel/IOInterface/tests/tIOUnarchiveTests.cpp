/*
 * Tests the archive member stream through a fake archive with four members of known sizes,
 * counting its closes. Naming a member closes the one that is open, and the next open reads the
 * new member. A member stream reads but refuses every write, move, delete and flush. Listing
 * appends matching member names to the caller's vector in archive order; 02.JPG is left out of the
 * "jpg" listing, so the match is case-sensitive.
 */
#include "tFakeArchive.h"

#include <gtest/gtest.h>

namespace
{

// Four members in this order, of 300, 20, 400 and 500 bytes, each made with a different second
// argument so their contents differ.
tFakeArchive Comic()
{
    return tFakeArchive({{"01.jpg", MakeStreamPattern(300, 1)},
                         {"notes.txt", MakeStreamPattern(20, 2)},
                         {"02.JPG", MakeStreamPattern(400, 3)},
                         {"03.jpg", MakeStreamPattern(500, 4)}});
}

std::vector<std::string> Names(const std::vector<tString>& names)
{
    std::vector<std::string> out;
    for (const tString& name : names)
        out.push_back(reinterpret_cast<const char*>(tString(name).mUTF8Str()));
    return out;
}

TEST(tIOUnarchiveTest, NamingAMemberClosesTheOpenOne)
{
    tFakeArchive archive = Comic();
    archive.mSetFileName(tString("01.jpg"));
    ASSERT_TRUE(archive.mOpenForRead());
    EXPECT_EQ(archive.mGetSize(), 300u);
    // The close count is taken just before renaming, so the test sees exactly one close caused by
    // the new name.
    const int closes = archive.fCloses;
    archive.mSetFileName(tString("03.jpg"));
    EXPECT_EQ(archive.fCloses, closes + 1);
    EXPECT_FALSE(archive.mIsOpen());
    ASSERT_TRUE(archive.mOpenForRead());
    EXPECT_EQ(archive.mGetSize(), 500u);
}

TEST(tIOUnarchiveTest, ArchiveStreamsNeitherWriteNorMove)
{
    tFakeArchive archive = Comic();
    archive.mSetFileName(tString("01.jpg"));
    ASSERT_TRUE(archive.mOpenForRead());
    // While open for reading, every write, move, delete and flush is refused, and the stream stays
    // open for reading.
    EXPECT_EQ(archive.mWrite("x", 1), 0u);
    EXPECT_FALSE(archive.mOpenForWrite());
    EXPECT_FALSE(archive.mSetPosition(0));
    EXPECT_FALSE(archive.mSetPositionFromCurrent(0));
    EXPECT_FALSE(archive.mIsOpenForWrite());
    EXPECT_FALSE(archive.mDelete());
    EXPECT_FALSE(archive.mFlush());
    EXPECT_TRUE(archive.mIsOpenForRead());
}

TEST(tIOUnarchiveTest, ListingAppendsMatchingMembersInArchiveOrder)
{
    tFakeArchive archive = Comic();
    // The vector starts with "kept" to show that listing appends after existing entries instead of
    // clearing them.
    std::vector<tString> names = {tString("kept")};
    EXPECT_TRUE(archive.mGetFilesInArchive(names, {tString("jpg")}));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"kept", "01.jpg", "03.jpg"}));
    names.clear();
    // An empty filter list keeps all four members.
    EXPECT_TRUE(archive.mGetFilesInArchive(names, {}));
    EXPECT_EQ(names.size(), 4u);
    // The password is stored and returned as given.
    archive.mSetPassword(tString("secret"));
    EXPECT_EQ(tString::mStrCmp(archive.mGetPassword(), "secret"), 0);
}

} // namespace
