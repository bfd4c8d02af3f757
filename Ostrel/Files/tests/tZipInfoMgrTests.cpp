/*
 * Tests tZipInfoMgr, which indexes the central directory of a ZIP resource archive, and
 * tIOFileInZip, which reads one member through that index. Archives are built with tQarWriter and
 * written into a temporary folder, so each test decides names, methods, comments and header bytes.
 * Damaged archives are made by patching bytes at fixed distances from the end, using the 22-byte
 * end record and the 46-byte central header of the ZIP format.
 */
#include "Files/tIOFileInZip.h"
#include "Files/tZipInfoMgr.h"

#include "IOInterface/tIOBuffer.h"
#include "tFilesTestSupport.h"
#include "tQarWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class tZipInfoMgrTest : public ::testing::Test
{
protected:
    // Writes the archive's bytes under the given name and returns its full path for mInit.
    std::string mWrite(const std::string& name, const tQarWriter& writer)
    {
        fFolder.mWriteFile(name, writer.mBytes());
        return fFolder.mPathOf(name);
    }

    // Resources in folders, two with the same file name, one deflated.
    std::string mResources()
    {
        // Ten members: one is the folder entry "Data/Fonts/", one uses backslashes, one is
        // deflated, and both Day and Night hold an icon.png.
        tQarWriter writer;
        writer.mAdd("Data/UI/Buttons/ok.png", "ok button");
        writer.mAdd("Data/Fonts/", "");
        writer.mAdd("Data/Fonts/Main.ttf", "main font");
        writer.mAdd("Data/Skins/Night/Fonts/Night.ttf", "night font");
        writer.mAdd("Other/Fonts/Readme.txt", "readme");
        writer.mAdd("Skins\\Night\\back.png", "backslashed");
        writer.mAdd("Data/packed.xml", std::string(300, 'p'), true);
        writer.mAdd("Day/icon.png", "day icon");
        writer.mAdd("Night/icon.png", "night icon");
        writer.mAdd("ten.bin", "0123456789");
        return mWrite("A0.qar", writer);
    }

    tTestTempFolder fFolder;
};

// Resolves a name to an archive path; "none" is preset so that a failed lookup shows as "none".
std::string Resolve(const tZipInfoMgr& manager, const char* name)
{
    tString out = T("none");
    manager.mGetPathWithFilename(out, T(name));
    return U(out);
}

TEST_F(tZipInfoMgrTest, IndexesTheCentralDirectory)
{
    tZipInfoMgr manager;
    ASSERT_TRUE(manager.mInit(mResources().c_str()));
    // 9 of the 10 members are indexed; the folder entry "Data/Fonts/" is not counted.
    EXPECT_EQ(manager.mGetNumFilesCached(), 9);
    // Lookup ignores case and treats backslashes and slashes alike.
    const tZipInfoMgr::tEntry* entry = manager.mFindEntry("data\\ui/BUTTONS/ok.PNG");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->fPath, "Data/UI/Buttons/ok.png");
    EXPECT_EQ(entry->fUncompressedSize, 9u);
    EXPECT_EQ(entry->fMethod, 0u);
    // The backslashed member is indexed with slashes.
    EXPECT_EQ(manager.mFindEntry("Skins/Night/back.png")->fPath, "Skins/Night/back.png");
    EXPECT_EQ(manager.mFindEntry("Data/packed.xml")->fMethod, 8u);
    EXPECT_EQ(manager.mFindEntry("Data/UI/ok.png"), nullptr);
    // A 300-character name finds nothing.
    EXPECT_EQ(manager.mFindEntry(std::string(300, 'a').c_str()), nullptr);
    // After mDone the index is empty, so earlier members are no longer found.
    manager.mDone();
    EXPECT_EQ(manager.mFindEntry("ten.bin"), nullptr);
}

TEST_F(tZipInfoMgrTest, ResolvesNamesByTheirEnd)
{
    tZipInfoMgr manager;
    ASSERT_TRUE(manager.mInit(mResources().c_str()));
    // Names are matched by their end and with case: "OK.png" fails, the shared ending icon.png
    // picks Day/icon.png, a leading "x/" absent from the archive still resolves, and the folder
    // "Fonts/" is not a file.
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {
        {"UI/Buttons/ok.png", "Data/UI/Buttons/ok.png"},
        {"Buttons/ok.png", "Data/UI/Buttons/ok.png"},
        {"ok.png", "Data/UI/Buttons/ok.png"},
        {"x/Data/UI/Buttons/ok.png", "Data/UI/Buttons/ok.png"},
        {"icon.png", "Day/icon.png"},
        {"Night/icon.png", "Night/icon.png"},
        {"back.png", "Skins/Night/back.png"},
        {"Night/back.png", "Skins/Night/back.png"},
        {"OK.png", "none"},
        {"Fonts/", "none"},
        {"missing.png", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(manager, c.name), c.path) << c.name;
}

TEST_F(tZipInfoMgrTest, ListsMembersByFolderAndEnding)
{
    tZipInfoMgr manager;
    ASSERT_TRUE(manager.mInit(mResources().c_str()));
    // out starts with a stale entry; flags without "a" replace the list.
    std::vector<tString> ttf = {T("ttf")};
    std::vector<tString> out = {T("old")};
    tString folder = T("Fonts");
    // "Fonts" matches a folder of that name anywhere, so the ttf under Data/Skins/Night is found
    // too; "n" gives names only.
    EXPECT_EQ(manager.mGetFiles(folder, &ttf, "n", out), 0);
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"Main.ttf", "Night.ttf"}));
    folder = T("Data/Fonts");
    // "rp" gives full archive paths.
    EXPECT_EQ(manager.mGetFiles(folder, &ttf, "rp", out), 0);
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"Data/Fonts/Main.ttf"}));
    folder = T("Fonts");
    EXPECT_EQ(manager.mGetFiles(folder, nullptr, "rp", out), 0);
    EXPECT_EQ(Sorted(out),
              (std::vector<std::string>{"Data/Fonts/Main.ttf", "Data/Skins/Night/Fonts/Night.ttf",
                                        "Other/Fonts/Readme.txt"}));
    folder = T("Night");
    // "a" appends to the three paths already there, 3 to 5, and repeating the call adds no
    // duplicates.
    EXPECT_EQ(manager.mGetFiles(folder, nullptr, "ac", out), 0);
    EXPECT_EQ(out.size(), 5u); // icon.png and back.png appended
    EXPECT_EQ(manager.mGetFiles(folder, nullptr, "ac", out), 0);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(manager.mGetFiles(folder, nullptr, "np", out), 15);
    tString all;
    // An empty folder and empty flags list every indexed file, 9 in all.
    EXPECT_EQ(manager.mGetFiles(all, nullptr, "", out), 0);
    EXPECT_EQ(out.size(), 9u);
    // The extension check is case-sensitive and needs a dot before the ending.
    EXPECT_TRUE(manager.mHasExtension(T("a.ttf"), T("ttf")));
    EXPECT_FALSE(manager.mHasExtension(T("a.TTF"), T("ttf")));
    EXPECT_FALSE(manager.mHasExtension(T("f"), T("ttf")));
}

TEST_F(tZipInfoMgrTest, RefusesArchivesItCannotIndex)
{
    tQarWriter base;
    base.mAdd("a.txt", "a");
    // Three variants of one small archive: a 260-byte comment, which must index, a 300-byte
    // comment, which must not, and a disk number of 1.
    tQarWriter comment260 = base;
    comment260.fComment = std::string(260, 'c');
    tQarWriter comment300 = base;
    comment300.fComment = std::string(300, 'c');
    tQarWriter spanned = base;
    spanned.fDiskNumber = 1;
    tZipInfoMgr manager;
    EXPECT_TRUE(manager.mInit(mWrite("c260.qar", comment260).c_str()));
    EXPECT_FALSE(manager.mInit(mWrite("c300.qar", comment300).c_str()));
    EXPECT_FALSE(manager.mInit(mWrite("span.qar", spanned).c_str()));
    EXPECT_FALSE(manager.mInit(fFolder.mPathOf("missing.qar").c_str()));
    EXPECT_FALSE(manager.mInit(nullptr));
    // Only the four signature bytes of an end record, far short of a whole record.
    fFolder.mWriteFile("short.qar", std::string("PK\5\6"));
    EXPECT_FALSE(manager.mInit(fFolder.mPathOf("short.qar").c_str()));
    // The directory must be there whole, and each header must begin with its mark.
    std::vector<unsigned char> bytes = base.mBytes();
    std::vector<unsigned char> broken = bytes;
    // The base archive has one 5-byte name and no comment, so its central header starts 22 + 46 +
    // 5 bytes before the end; flipping that byte spoils the header's mark.
    broken[broken.size() - 22 - 46 - 5] ^= 0xFF;
    fFolder.mWriteFile("mark.qar", broken);
    EXPECT_FALSE(manager.mInit(fFolder.mPathOf("mark.qar").c_str()));
    broken = bytes;
    // Raising both entry counts to 2 while only one header exists leaves the directory incomplete.
    broken[broken.size() - 22 + 10] = 2; // total entries
    broken[broken.size() - 22 + 8] = 2;
    fFolder.mWriteFile("count.qar", broken);
    EXPECT_FALSE(manager.mInit(fFolder.mPathOf("count.qar").c_str()));
    // A failed mInit leaves no index from the earlier successful call.
    EXPECT_EQ(manager.mFindEntry("a.txt"), nullptr);
    const std::string longPath = fFolder.mPathOf(std::string(250, 'l') + ".qar");
    // An archive path of more than 250 characters is refused.
    EXPECT_FALSE(manager.mInit(longPath.c_str()));
}

TEST_F(tZipInfoMgrTest, MemberStreamsReadStoredMembersInPlace)
{
    tZipInfoMgr manager;
    ASSERT_TRUE(manager.mInit(mResources().c_str()));
    tIOFileInZip stream(T("ten.bin"), &manager);
    EXPECT_TRUE(stream.mExists());
    // The size reads 0 until the stream is opened, then the member's 10 bytes.
    EXPECT_EQ(stream.mGetSize(), 0u);
    ASSERT_TRUE(stream.mOpenForRead());
    EXPECT_EQ(stream.mGetSize(), 10u);
    char buffer[8];
    EXPECT_EQ(stream.mRead(buffer, 4), 4u);
    EXPECT_EQ(stream.mRead(buffer, 4), 4u);
    // Reads stop at the member's end: 4 + 4 + 2 bytes, then 0.
    EXPECT_EQ(stream.mRead(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(stream.mRead(buffer, 4), 0u);
    // Seeking to 10, exactly the size, is allowed; one past it is not.
    EXPECT_TRUE(stream.mSetPosition(10));
    EXPECT_FALSE(stream.mSetPosition(11));
    EXPECT_TRUE(stream.mSetPosition(3));
    // From 3, -4 would go below 0; +7 reaches exactly 10, and a further +1 would pass the end.
    EXPECT_FALSE(stream.mSetPositionFromCurrent(-4));
    EXPECT_TRUE(stream.mSetPositionFromCurrent(7));
    EXPECT_FALSE(stream.mSetPositionFromCurrent(1));
    // Member streams are read-only: opening for write, writing and deleting all fail.
    EXPECT_FALSE(stream.mOpenForWrite());
    EXPECT_EQ(stream.mWrite("x", 1), 0u);
    EXPECT_FALSE(stream.mDelete());

    // Two streams of one archive at once, each with its own file.
    tIOFileInZip other(T("Buttons/ok.png"), &manager);
    ASSERT_TRUE(other.mOpenForRead());
    // Reopening puts stream back at 0, and reading other in between does not move it, so it reads
    // "01".
    ASSERT_TRUE(stream.mOpenForRead());
    char ok[16] = {};
    EXPECT_EQ(other.mRead(ok, sizeof ok), 9u);
    EXPECT_EQ(std::string(ok, 9), "ok button");
    EXPECT_EQ(stream.mRead(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");

    tIOFileInZip packed(T("packed.xml"), &manager);
    EXPECT_TRUE(packed.mExists());
    // The deflated member exists but does not open; only stored members are read.
    EXPECT_FALSE(packed.mOpenForRead());
    tIOFileInZip missing(T("none.png"), &manager);
    EXPECT_FALSE(missing.mExists());
    EXPECT_FALSE(missing.mOpenForRead());
    // Without a manager nothing exists or opens.
    tIOFileInZip orphan(T("ten.bin"), nullptr);
    EXPECT_FALSE(orphan.mExists());
    EXPECT_FALSE(orphan.mOpenForRead());
}

TEST_F(tZipInfoMgrTest, MemberPastTheEndOfTheFileDoesNotOpen)
{
    tQarWriter writer;
    writer.mAdd("a.bin", std::string(1000, 'a'));
    std::vector<unsigned char> bytes = writer.mBytes();
    // The directory claims more bytes than the file holds.
    const size_t sizes = bytes.size() - 22 - 46 - 5 + 20;
    for (size_t i : {sizes, sizes + 4})
        bytes[i + 2] = 0x10;
    fFolder.mWriteFile("big.qar", bytes);
    tZipInfoMgr manager;
    // The index still builds; the oversized member is refused only when opened.
    ASSERT_TRUE(manager.mInit(fFolder.mPathOf("big.qar").c_str()));
    tIOFileInZip stream(T("a.bin"), &manager);
    EXPECT_FALSE(stream.mOpenForRead());
}

// Paths that differ only in case are two members: each name opens its own bytes.
TEST_F(tZipInfoMgrTest, MembersDifferingOnlyInCaseOpenTheirOwnBytes)
{
    tQarWriter writer;
    writer.mAdd("Pics/img.png", "lower");
    writer.mAdd("Pics/Img.png", "upper");
    writer.mAdd("Pics/IMG.png", "capitals");
    tZipInfoMgr manager;
    ASSERT_TRUE(manager.mInit(mWrite("case.qar", writer).c_str()));
    const struct
    {
        const char* name;
        const char* bytes;
    } cases[] = {{"img.png", "lower"}, {"Img.png", "upper"}, {"Pics/IMG.png", "capitals"}};
    for (const auto& c : cases)
    {
        tIOFileInZip stream(T(c.name), &manager);
        ASSERT_TRUE(stream.mOpenForRead()) << c.name;
        char buffer[16] = {};
        const unsigned long long n = stream.mRead(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, n), c.bytes) << c.name;
    }
    // A spelling of none of them finds the first in directory order.
    ASSERT_NE(manager.mFindEntry("pics/iMG.png"), nullptr);
    // "pics/iMG.png" matches all three members once case is ignored, and Pics/img.png comes first.
    EXPECT_EQ(manager.mFindEntry("pics/iMG.png")->fPath, "Pics/img.png");
}

} // namespace
