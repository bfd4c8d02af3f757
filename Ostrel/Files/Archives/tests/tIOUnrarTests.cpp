/*
 * Tests tIOUnrar on RAR 4 archives that tRar4Writer builds in a temporary folder and, when
 * present, on shared fixture archives made by the RAR program. Members are reached either by name,
 * through mSetFileName and mOpenForRead, or by a walk of mGoToFirstFile, mGoToNextFile and
 * mOpenCurrentFile, and are read forward to their end with ReadMember. The cases cover missing and
 * foreign files, exact name matching, what closing does to the archive, the codes that end a walk,
 * extension filtering, reading many members in one forward pass, stated sizes beyond 32 bits,
 * members that fail to open, and a missing next volume.
 */
#include "Files/Archives/tIOUnrar.h"

#include "tArchiveTestSupport.h"
#include "tRar4Writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Copies the characters as unsigned bytes, the form tRar4Writer takes for member data.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

class tIOUnrarTest : public ::testing::Test
{
protected:
    // A failed write is reported through EXPECT_TRUE, but the path is still returned so the test
    // goes on and fails at the open.
    std::string mRar(const std::string& name, const tRar4Writer& writer)
    {
        const std::string path = fFolder.mPathOf(name);
        EXPECT_TRUE(writer.mWrite(path));
        return path;
    }

    // Five members in a fixed order; Page01.jpg is mixed case for the exact-name test, and
    // page02.jpg holds 70000 bytes so one 100-byte read cannot reach its end.
    std::string mComic()
    {
        tRar4Writer writer;
        writer.mAdd("cover.png", Bytes("cover"));
        writer.mAdd("Page01.jpg", Bytes("first page"));
        writer.mAdd("page02.jpg", Bytes(std::string(70000, 'y')));
        writer.mAdd("extra.png", Bytes("more"));
        writer.mAdd("credits.txt", Bytes("c"));
        return mRar("comic.cbr", writer);
    }

    tTestTempFolder fFolder;
};

// A missing file and a text file behave alike: invalid, a listing that succeeds but stays empty,
// no member opening, a nonzero first step and a zero next step.
TEST_F(tIOUnrarTest, MissingOrForeignFileIsInvalid)
{
    fFolder.mWriteFile("text.cbr", std::string("not an archive at all"));
    for (const char* name : {"none.cbr", "text.cbr"})
    {
        SCOPED_TRACE(name);
        tIOUnrar reader(T(fFolder.mPathOf(name)));
        EXPECT_FALSE(reader.mIsValid());
        std::vector<tString> list;
        EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
        EXPECT_TRUE(list.empty());
        reader.mSetFileName(T("a.jpg"));
        EXPECT_FALSE(reader.mOpenForRead());
        EXPECT_FALSE(reader.mExists());
        EXPECT_NE(reader.mGoToFirstFile(nullptr), 0);
        EXPECT_EQ(reader.mGoToNextFile(nullptr), 0);
    }
    // mOpenRarFile tells the two apart: kRarOpenError when the file is missing, kRarUnknownFormat
    // when it is there but not a RAR archive.
    tIOUnrar missing(T(fFolder.mPathOf("none.cbr")));
    EXPECT_EQ(missing.mOpenRarFile(T(fFolder.mPathOf("none.cbr")), tIOUnrar::kOpenList),
              kRarOpenError);
    EXPECT_EQ(missing.mOpenRarFile(T(fFolder.mPathOf("text.cbr")), tIOUnrar::kOpenList),
              kRarUnknownFormat);
}

// After 10 of 70000 bytes the position is 10 and both seeks fail; asking for 80000 gives the
// remaining 69990, the next read gives 0, and the position stays at 70000.
TEST_F(tIOUnrarTest, OpensTheThirdMemberAndReadsPastItsEnd)
{
    tIOUnrar reader(T(mComic()));
    ASSERT_TRUE(reader.mIsValid());
    reader.mSetFileName(T("page02.jpg"));
    EXPECT_TRUE(reader.mExists());
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(reader.mGetSize(), 70000u);
    char buffer[100];
    EXPECT_EQ(reader.mRead(buffer, 10), 10u);
    EXPECT_EQ(reader.mGetPosition(), 10u);
    EXPECT_FALSE(reader.mSetPosition(0));
    EXPECT_FALSE(reader.mSetPositionFromCurrent(1));
    std::vector<char> rest(80000);
    EXPECT_EQ(reader.mRead(rest.data(), rest.size()), 69990u);
    EXPECT_EQ(reader.mRead(rest.data(), rest.size()), 0u);
    EXPECT_EQ(reader.mGetPosition(), 70000u);
}

// Lookup is exact: a different case or a trailing space fails. After each failed lookup the reader
// stands on credits.txt, the last member, so the search ran to the end while the archive stayed
// valid, and Page01.jpg then opens from the start.
TEST_F(tIOUnrarTest, NamesAreExactAndMissingNamesKeepTheArchiveOpen)
{
    tIOUnrar reader(T(mComic()));
    for (const char* name : {"page01.jpg", "PAGE01.JPG", "Page01.jpg ", "nothing.jpg"})
    {
        SCOPED_TRACE(name);
        reader.mSetFileName(T(name));
        EXPECT_FALSE(reader.mExists());
        EXPECT_FALSE(reader.mOpenForRead());
        EXPECT_TRUE(reader.mIsValid());
        EXPECT_EQ(U(reader.mGetFileName()), "credits.txt");
    }
    reader.mSetFileName(T("Page01.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "first page");
}

// Closing a member also makes mIsValid false while the set name stays cover.png; a second close
// still returns true, and the next mOpenForRead makes the reader valid again.
TEST_F(tIOUnrarTest, ClosingAMemberHidesTheArchiveUntilTheNextOpen)
{
    tIOUnrar reader(T(mComic()));
    reader.mSetFileName(T("cover.png"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_TRUE(reader.mIsValid());
    EXPECT_TRUE(reader.mClose());
    EXPECT_FALSE(reader.mIsValid());
    EXPECT_EQ(reader.mGoToNextFile(nullptr), 0);
    EXPECT_EQ(U(reader.mGetFileName()), "cover.png");
    // Closing with nothing open leaves things as they are.
    EXPECT_TRUE(reader.mClose());
    EXPECT_FALSE(reader.mIsValid());
    reader.mSetFileName(T("extra.png"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_TRUE(reader.mIsValid());
    EXPECT_EQ(ReadMember(reader), "more");
    // mSetFileName closes the open member first.
    reader.mSetFileName(T("cover.png"));
    EXPECT_FALSE(reader.mIsOpen());
    EXPECT_FALSE(reader.mIsValid());
    EXPECT_EQ(reader.mGoToFirstFile(nullptr), 0);
    EXPECT_TRUE(reader.mIsValid());
}

// An empty archive ends the walk at once with kRarEndArchive, while a walk over members ends with
// 1 after the last one, so callers must treat both as the end.
TEST_F(tIOUnrarTest, WalkEndsWithTenOrOne)
{
    tIOUnrar empty(T(mRar("empty.cbr", tRar4Writer())));
    ASSERT_TRUE(empty.mIsValid());
    EXPECT_EQ(empty.mGoToFirstFile(nullptr), kRarEndArchive);
    std::vector<tString> list;
    EXPECT_TRUE(empty.mGetFilesInArchive(list, {}));
    EXPECT_TRUE(list.empty());

    tIOUnrar reader(T(mComic()));
    std::vector<std::string> walked;
    tString name;
    int result = reader.mGoToFirstFile(&name);
    while (result == 0)
    {
        walked.push_back(U(name));
        tString current;
        // mGetCurrentFilename must agree with the name each step reported.
        EXPECT_EQ(reader.mGetCurrentFilename(&current), 0);
        EXPECT_EQ(U(current), U(name));
        result = reader.mGoToNextFile(&name);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(walked, (std::vector<std::string>{"cover.png", "Page01.jpg", "page02.jpg",
                                                "extra.png", "credits.txt"}));
    EXPECT_EQ(U(reader.mGetFileName()), "credits.txt");
    // The walk's member opens as it is; the walk then goes on past it.
    ASSERT_EQ(reader.mGoToFirstFile(nullptr), 0);
    ASSERT_EQ(reader.mGoToNextFile(nullptr), 0);
    ASSERT_EQ(reader.mOpenCurrentFile(), 0);
    EXPECT_EQ(ReadMember(reader), "first page");
    EXPECT_NE(reader.mOpenCurrentFile(), 0);
    ASSERT_EQ(reader.mGoToNextFile(&name), 0);
    EXPECT_EQ(U(name), "page02.jpg");
}

// Extensions match case-sensitively and results are appended: "JPG" finds neither .jpg member, so
// the second call adds only credits.txt after the two .png names kept from the first.
TEST_F(tIOUnrarTest, ListingFiltersByExtensionInArchiveOrder)
{
    tIOUnrar reader(T(mComic()));
    std::vector<tString> list;
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {T("png")}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"cover.png", "extra.png"}));
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {T("JPG"), T("txt")}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"cover.png", "extra.png", "credits.txt"}));
}

// Twenty members p100.jpg to p119.jpg hold "page 0" to "page 19". Once the first member is open
// the file is unlinked; on POSIX the open handle still reads, so only a reader that continues
// forward from where it stands can reach the rest.
TEST_F(tIOUnrarTest, ReadingInArchiveOrderIsOnePass)
{
    tRar4Writer writer;
    for (int i = 0; i < 20; ++i)
        writer.mAdd(std::string("p").append(std::to_string(100 + i)).append(".jpg"),
                    Bytes(std::string("page ").append(std::to_string(i))));
    const std::string path = mRar("pages.cbr", writer);
    tIOUnrar reader(T(path));
    std::vector<tString> list;
    ASSERT_TRUE(reader.mGetFilesInArchive(list, {T("jpg")}));
    ASSERT_EQ(list.size(), 20u);
    reader.mSetFileName(list[0]);
    ASSERT_TRUE(reader.mOpenForRead());
    // With the file gone, only a reader that goes on where it stands finds the rest.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // i runs 1, 2, 3, 4, then jumps to 7 and goes on to 19, so skipping members ahead must also
    // continue the same pass.
    for (size_t i = 1; i < list.size(); i += (i == 4 ? 3 : 1))
    {
        SCOPED_TRACE(i);
        reader.mSetFileName(list[i]);
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_EQ(ReadMember(reader), "page " + std::to_string(i));
    }
    EXPECT_TRUE(reader.mClose());
    // After the close, list[3] lies behind and would need the removed file again, so the open
    // fails.
    reader.mSetFileName(list[3]);
    EXPECT_FALSE(reader.mOpenForRead());
}

TEST_F(tIOUnrarTest, MembersStatingMoreThanFourGibibytesKeepTheirWholeSize)
{
    // Wrapped to 32 bits this member would state 5 bytes and pass every cap.
    tRar4Writer writer;
    tRar4Writer::tMember huge;
    huge.fName = "huge.jpg";
    huge.fData = Bytes("tiny!");
    // The stated size is 2^32 + 5 = 4294967301 bytes while the data holds 5.
    huge.fStatedSize = (1ll << 32) + 5;
    writer.mAdd(huge);
    writer.mAdd("next.jpg", Bytes("next"));
    tIOUnrar reader(T(mRar("large.cbr", writer)));
    reader.mSetFileName(T("huge.jpg"));
    EXPECT_TRUE(reader.mExists());
    EXPECT_FALSE(reader.mOpenForRead());
    // mGetSize reports the whole stated size even though the open was refused, and the next member
    // still opens.
    EXPECT_EQ(reader.mGetSize(), (1ull << 32) + 5);
    reader.mSetFileName(T("next.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "next");
}

// Opening a member that lies before the current one, or the same one again, must start over from
// the archive's beginning; every name here must still open and give bytes.
TEST_F(tIOUnrarTest, GoingBackStartsOver)
{
    tIOUnrar reader(T(mComic()));
    for (const char* name : {"extra.png", "cover.png", "extra.png", "extra.png", "Page01.jpg"})
    {
        SCOPED_TRACE(name);
        reader.mSetFileName(T(name));
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_FALSE(ReadMember(reader).empty());
    }
}

// Builds one member of each awkward kind: a 200 MiB stated size (200 << 20 = 209715200 bytes) over
// 14 real bytes, an encrypted member, data shorter and longer than stated, an empty member, and a
// plain last member.
TEST_F(tIOUnrarTest, MembersThatDoNotOpenLetTheOthersOpen)
{
    tRar4Writer writer;
    tRar4Writer::tMember huge;
    huge.fName = "huge.jpg";
    huge.fData = Bytes("small in truth");
    huge.fStatedSize = 200ll << 20;
    writer.mAdd(huge);
    tRar4Writer::tMember locked;
    locked.fName = "locked.jpg";
    locked.fData = Bytes("noise");
    locked.fEncrypted = true;
    writer.mAdd(locked);
    tRar4Writer::tMember shorter;
    shorter.fName = "shorter.jpg";
    shorter.fData = Bytes(std::string(5000, 's'));
    shorter.fStatedSize = 6000;
    writer.mAdd(shorter);
    tRar4Writer::tMember longer;
    longer.fName = "longer.jpg";
    longer.fData = Bytes(std::string(5000, 'l'));
    longer.fStatedSize = 4000;
    writer.mAdd(longer);
    tRar4Writer::tMember empty;
    empty.fName = "empty.jpg";
    writer.mAdd(empty);
    writer.mAdd("last.jpg", Bytes("last"));
    const std::string path = mRar("odd.cbr", writer);

    tIOUnrar reader(T(path));
    reader.mSetFileName(T("huge.jpg"));
    EXPECT_TRUE(reader.mExists());
    EXPECT_FALSE(reader.mOpenForRead());
    reader.mSetFileName(T("locked.jpg"));
    EXPECT_FALSE(reader.mOpenForRead());
    reader.mSetPassword(T("guess"));
    EXPECT_FALSE(reader.mOpenForRead());
    // The walk's second member is locked.jpg: with the wrong password the open gives
    // kRarBadPassword, with an empty one kRarMissingPassword; the first member, huge.jpg, gives
    // kRarNoMemory.
    ASSERT_EQ(reader.mGoToFirstFile(nullptr), 0);
    ASSERT_EQ(reader.mGoToNextFile(nullptr), 0);
    EXPECT_EQ(reader.mOpenCurrentFile(), kRarBadPassword);
    reader.mSetPassword(tString());
    EXPECT_EQ(reader.mOpenCurrentFile(), kRarMissingPassword);
    ASSERT_EQ(reader.mGoToFirstFile(nullptr), 0);
    EXPECT_EQ(reader.mOpenCurrentFile(), kRarNoMemory);

    // Fewer bytes than stated: what came; more: cut at the stated size.
    reader.mSetFileName(T("shorter.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    // The size reports the stated 6000 while the read yields only the 5000 bytes present.
    EXPECT_EQ(reader.mGetSize(), 6000u);
    EXPECT_EQ(ReadMember(reader), std::string(5000, 's'));
    reader.mSetFileName(T("longer.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    // Read in 3000-byte pieces, 3000 then 1000, the 5000 bytes stop at the stated 4000.
    EXPECT_EQ(ReadMember(reader, 3000), std::string(4000, 'l'));
    reader.mSetFileName(T("empty.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(reader.mGetSize(), 0u);
    EXPECT_EQ(ReadMember(reader), "");
    reader.mSetFileName(T("last.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "last");
}

// Writes only the first volume of a set; a.jpg lies whole in it, while c.jpg needs the part that
// is not there.
TEST_F(tIOUnrarTest, MissingNextVolumeEndsWithAnError)
{
    tRar4Writer writer;
    writer.fFirstVolumeOnly = true;
    writer.mAdd("a.jpg", Bytes("whole"));
    writer.mAdd("b.jpg", Bytes(std::string(3000, 'b')));
    writer.mAdd("c.jpg", Bytes(std::string(3000, 'c')));
    const std::string path = mRar("set.part1.rar", writer);
    const auto start = std::chrono::steady_clock::now();
    tIOUnrar reader(T(path));
    reader.mSetFileName(T("a.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "whole");
    reader.mSetFileName(T("c.jpg"));
    EXPECT_FALSE(reader.mOpenForRead());
    std::vector<tString> list;
    reader.mGetFilesInArchive(list, {});
    // The listing's result is not checked; the time bound checks that the missing volume ends the
    // work within 20 seconds rather than stalling it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Real archives made by the RAR program, when the shared fixtures are there.
class tRarFixtureTest : public ::testing::Test
{
protected:
    // The fixture folder is optional, so every test in this fixture skips when it is absent.
    void SetUp() override
    {
        fFolder = std::string(OSTREL_SHARED_FIXTURES_DIR) + "/rar/";
        if (!std::filesystem::is_directory(fFolder))
            GTEST_SKIP() << "no RAR fixtures at " << fFolder;
    }
    tString mPath(const char* name) const { return T(fFolder + name); }

    std::string fFolder;
};

// Unfiltered listings include folder entries such as testdir and testemptydir, in archive order.
TEST_F(tRarFixtureTest, EveryMemberOfTheGoodArchivesReads)
{
    const struct
    {
        const char* archive;
        std::vector<std::string> names;
    } cases[] = {
        {"test_read_format_rar.rar",
         {"test.txt", "testlink", "testdir/test.txt", "testdir", "testemptydir"}},
        {"test_read_format_rar5_stored.rar", {"helloworld.txt"}},
        {"test_read_format_rar5_stored_manyfiles.rar", {"make_uue.tcl", "cebula.txt", "test.bin"}},
        {"test_read_format_rar5_compressed.rar", {"test.bin"}},
        {"test_read_format_rar5_multiple_files.rar",
         {"test1.bin", "test2.bin", "test3.bin", "test4.bin"}},
        {"test_read_format_rar5_multiple_files_solid.rar",
         {"test1.bin", "test2.bin", "test3.bin", "test4.bin"}},
        {"test_read_format_rar_unicode.rar",
         {"表だよ/新しいフォルダ/新規テキスト ドキュメント.txt",
          "表だよ/漢字長いファイル名long-filename-in-漢字.txt", "表だよ/新しいフォルダ", "表だよ",
          "表だよ/ファイル", "abcdefghijklmnopqrsテスト.txt"}},
        {"test_read_format_rar5_unicode.rar", {"👋🌎.txt", "Ⓗⓐⓡⓓ Ⓛⓘⓝⓚ.txt", "𝒮𝓎𝓂𝒷𝑜𝓁𝒾𝒸 𝐿𝒾𝓃𝓀.txt"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.archive);
        tIOUnrar reader(mPath(c.archive));
        ASSERT_TRUE(reader.mIsValid());
        std::vector<tString> list;
        ASSERT_TRUE(reader.mGetFilesInArchive(list, {}));
        ASSERT_EQ(Names(list), c.names);
        // In order and then backwards: every member gives its stated size.
        std::vector<size_t> order(list.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (int pass = 0; pass < 2; ++pass)
        {
            for (size_t i : order)
            {
                SCOPED_TRACE(U(list[i]));
                reader.mSetFileName(list[i]);
                ASSERT_TRUE(reader.mOpenForRead());
                // Each member is read in 777-byte pieces and must give exactly mGetSize bytes; on
                // the reversed pass every open after the first goes backwards and must start over.
                EXPECT_EQ(ReadMember(reader, 777).size(), reader.mGetSize());
            }
            std::reverse(order.begin(), order.end());
        }
        EXPECT_TRUE(reader.mClose());
    }
}

TEST_F(tRarFixtureTest, ContentsAreTheStoredBytes)
{
    tIOUnrar rar4(mPath("test_read_format_rar.rar"));
    rar4.mSetFileName(T("testdir/test.txt"));
    ASSERT_TRUE(rar4.mOpenForRead());
    EXPECT_EQ(ReadMember(rar4), "test text document\r\n");
    tIOUnrar rar5(mPath("test_read_format_rar5_stored.rar"));
    rar5.mSetFileName(T("helloworld.txt"));
    ASSERT_TRUE(rar5.mOpenForRead());
    EXPECT_EQ(ReadMember(rar5), "hello libarchive test suite!\n");

    // A solid archive gives the same members as its plain twin, in any order.
    tIOUnrar plain(mPath("test_read_format_rar5_multiple_files.rar"));
    tIOUnrar solid(mPath("test_read_format_rar5_multiple_files_solid.rar"));
    // The mixed order makes the solid archive go back and restart, yet its 4096 bytes must match
    // the plain archive's.
    for (const char* name : {"test3.bin", "test1.bin", "test4.bin", "test2.bin"})
    {
        SCOPED_TRACE(name);
        plain.mSetFileName(T(name));
        solid.mSetFileName(T(name));
        ASSERT_TRUE(plain.mOpenForRead());
        ASSERT_TRUE(solid.mOpenForRead());
        const std::string bytes = ReadMember(plain);
        EXPECT_EQ(bytes.size(), 4096u);
        EXPECT_EQ(ReadMember(solid), bytes);
    }
}

TEST_F(tRarFixtureTest, EncryptedMembersFailCleanly)
{
    // In both versions b.txt and d.txt are encrypted and must refuse to open while the listing
    // still names all four.
    for (const char* archive :
         {"test_read_format_rar4_encrypted.rar", "test_read_format_rar5_encrypted.rar"})
    {
        SCOPED_TRACE(archive);
        tIOUnrar reader(mPath(archive));
        std::vector<tString> list;
        ASSERT_TRUE(reader.mGetFilesInArchive(list, {}));
        EXPECT_EQ(Names(list), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
        for (const char* name : {"b.txt", "d.txt"})
        {
            reader.mSetFileName(T(name));
            EXPECT_FALSE(reader.mOpenForRead()) << name;
        }
    }
    // The RAR 4 archive stores a and c in the clear.
    tIOUnrar reader(mPath("test_read_format_rar4_encrypted.rar"));
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
        reader.mSetFileName(T(name));
        // In the RAR 4 archive only b.txt may fail here; each member that opens gives 18 bytes.
        if (reader.mOpenForRead())
        {
            EXPECT_EQ(ReadMember(reader).size(), 18u);
        }
        else
        {
            EXPECT_STREQ(name, "b.txt");
        }
    }
}

// Damaged Huffman tables fail at open; a truncated table fails earlier, at listing and at the
// first step of the walk.
TEST_F(tRarFixtureTest, DamagedArchivesFailCleanly)
{
    tIOUnrar tables(mPath("test_read_format_rar5_bad_tables.rar"));
    tables.mSetFileName(T("bad_tables.txt"));
    EXPECT_FALSE(tables.mOpenForRead());
    tIOUnrar huff(mPath("test_read_format_rar5_truncated_huff.rar"));
    std::vector<tString> list;
    EXPECT_FALSE(huff.mGetFilesInArchive(list, {}));
    EXPECT_NE(huff.mGoToFirstFile(nullptr), 0);
}

// The member states 241647978 bytes and is refused at open even though it exists and the archive
// stays valid.
TEST_F(tRarFixtureTest, MemberFarLargerThanAnyPageIsRefused)
{
    tIOUnrar reader(mPath("test_read_format_rar_ppmd_lzss_conversion.rar"));
    std::vector<tString> list;
    ASSERT_TRUE(reader.mGetFilesInArchive(list, {T("txt")}));
    ASSERT_EQ(Names(list), (std::vector<std::string>{"ppmd_lzss_conversion_test.txt"}));
    reader.mSetFileName(list[0]);
    EXPECT_TRUE(reader.mExists());
    EXPECT_FALSE(reader.mOpenForRead());
    EXPECT_EQ(reader.mGetSize(), 241647978u);
    EXPECT_TRUE(reader.mIsValid());
}

} // namespace
