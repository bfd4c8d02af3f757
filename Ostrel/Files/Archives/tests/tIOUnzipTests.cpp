#include "Files/Archives/tIOUnzip.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "tArchiveTestSupport.h"
#include "tZipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

class tIOUnzipTest : public ::testing::Test
{
protected:
    std::string mZip(const std::string& name, const std::vector<tZipMember>& members)
    {
        const std::string path = fFolder.mPathOf(name);
        EXPECT_TRUE(WriteZip(path, members));
        return path;
    }

    // A comic: pages stored and deflated, names in mixed case, a folder entry.
    std::string mComic()
    {
        return mZip("comic.cbz",
                    {ZipMember("page01.jpg", "first page", 0),
                     ZipMember("Page02.JPG", std::string(5000, 'x')), ZipMember("credits/", ""),
                     ZipMember("credits/page03.jpg", "third member"), ZipMember("notes.txt", "n")});
    }

    tTestTempFolder fFolder;
};

TEST_F(tIOUnzipTest, MissingArchiveIsInvalidForItsWholeLife)
{
    tIOUnzip reader(T(fFolder.mPathOf("none.cbz")));
    EXPECT_FALSE(reader.mIsValid());
    reader.mSetFileName(T("page01.jpg"));
    EXPECT_FALSE(reader.mOpenForRead());
    EXPECT_FALSE(reader.mExists());
    std::vector<tString> list;
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
    EXPECT_TRUE(list.empty());
    tString name = T("kept");
    EXPECT_EQ(reader.mGoToFirstFile(&name), 0);
    EXPECT_EQ(U(name), "kept");
    EXPECT_EQ(U(reader.mGetFileName()), "page01.jpg");
    EXPECT_NE(reader.mOpenCurrentFile(), 0);
    char byte;
    EXPECT_EQ(reader.mRead(&byte, 1), 0u);
}

TEST_F(tIOUnzipTest, OpensMembersByNameWithoutRegardToCase)
{
    tIOUnzip reader(T(mComic()));
    ASSERT_TRUE(reader.mIsValid());
    const struct
    {
        const char* asked;
        std::string content;
    } cases[] = {
        {"PAGE01.JPG", "first page"},
        {"page02.jpg", std::string(5000, 'x')},
        {"CREDITS/Page03.jpg", "third member"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        reader.mSetFileName(T(c.asked));
        EXPECT_TRUE(reader.mExists());
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_TRUE(reader.mIsOpenForRead());
        EXPECT_EQ(reader.mGetSize(), c.content.size());
        EXPECT_EQ(reader.mGetPosition(), 0u);
        EXPECT_EQ(ReadMember(reader, 333), c.content);
        EXPECT_EQ(reader.mGetPosition(), c.content.size());
        EXPECT_TRUE(reader.mClose());
        EXPECT_FALSE(reader.mIsOpen());
    }
}

TEST_F(tIOUnzipTest, NameNotInArchiveKeepsTheArchiveOpen)
{
    tIOUnzip reader(T(mComic()));
    reader.mSetFileName(T("page99.jpg"));
    EXPECT_FALSE(reader.mExists());
    EXPECT_FALSE(reader.mOpenForRead());
    EXPECT_TRUE(reader.mIsValid());
    reader.mSetFileName(T("notes.txt"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "n");
}

TEST_F(tIOUnzipTest, FirstOfTwoNamesThatDifferOnlyInCaseWins)
{
    tIOUnzip reader(T(mZip("twice.cbz", {ZipMember("a.jpg", "one"), ZipMember("Page.jpg", "first"),
                                         ZipMember("page.JPG", "second")})));
    reader.mSetFileName(T("PAGE.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "first");
    reader.mSetFileName(T("page.JPG"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "first");
}

TEST_F(tIOUnzipTest, ReadsPastTheEndAndRefusesToSeekOrWrite)
{
    tIOUnzip reader(T(mComic()));
    reader.mSetFileName(T("page01.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    char buffer[64];
    EXPECT_EQ(reader.mRead(buffer, 4), 4u);
    EXPECT_EQ(reader.mGetPosition(), 4u);
    EXPECT_FALSE(reader.mSetPosition(0));
    EXPECT_FALSE(reader.mSetPositionFromCurrent(1));
    EXPECT_FALSE(reader.mOpenForWrite());
    EXPECT_EQ(reader.mWrite("x", 1), 0u);
    EXPECT_EQ(reader.mRead(buffer, sizeof buffer), 6u);
    EXPECT_EQ(reader.mRead(buffer, sizeof buffer), 0u);
    EXPECT_EQ(reader.mGetSize(), 10u);
}

TEST_F(tIOUnzipTest, SettingTheFileNameClosesTheOpenMember)
{
    tIOUnzip reader(T(mComic()));
    reader.mSetFileName(T("page01.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    reader.mSetFileName(T("notes.txt"));
    EXPECT_FALSE(reader.mIsOpen());
    char byte;
    EXPECT_EQ(reader.mRead(&byte, 1), 0u);
    EXPECT_EQ(reader.mGetPosition(), 0u);
}

TEST_F(tIOUnzipTest, WalkGivesEveryMemberThenOneAtTheEnd)
{
    tIOUnzip reader(T(mComic()));
    std::vector<std::string> walked;
    tString name;
    int result = reader.mGoToFirstFile(&name);
    while (result == 0)
    {
        walked.push_back(U(name));
        EXPECT_EQ(U(reader.mGetFileName()), U(name));
        tString current;
        EXPECT_EQ(reader.mGetCurrentFilename(&current), 0);
        EXPECT_EQ(U(current), U(name));
        result = reader.mGoToNextFile(&name);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(U(reader.mGetFileName()), "notes.txt");
    EXPECT_EQ(walked, (std::vector<std::string>{"page01.jpg", "Page02.JPG", "credits/",
                                                "credits/page03.jpg", "notes.txt"}));
    // The member the walk stands on opens as it is.
    ASSERT_EQ(reader.mGoToFirstFile(nullptr), 0);
    ASSERT_EQ(reader.mGoToNextFile(nullptr), 0);
    ASSERT_EQ(reader.mOpenCurrentFile(), 0);
    EXPECT_EQ(reader.mGetSize(), 5000u);
    EXPECT_EQ(ReadMember(reader), std::string(5000, 'x'));
}

TEST_F(tIOUnzipTest, ListingFiltersByExtensionAsStoredAndAppends)
{
    tIOUnzip reader(T(mComic()));
    std::vector<tString> list;
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {T("jpg")}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"page01.jpg", "credits/page03.jpg"}));
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {T("JPG"), T("txt")}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"page01.jpg", "credits/page03.jpg",
                                                     "Page02.JPG", "notes.txt"}));
    list.clear();
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(U(list[2]), "credits/");
    EXPECT_EQ(U(list[7]), "credits/");
    // Listing leaves no member current; opening by name positions again.
    reader.mSetFileName(T("notes.txt"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "n");
}

TEST_F(tIOUnzipTest, EmptyArchiveHasNoMembers)
{
    const std::string path = mZip("empty.cbz", {});
    std::vector<unsigned char> block = tTestTempFolder::mReadPath(path);
    tIOBuffer stream(block.data(), block.size());
    tIOUnzip overStream(&stream, false);
    EXPECT_TRUE(overStream.mIsValid());
    EXPECT_EQ(overStream.mGoToNextFile(nullptr), 1);
    tIOUnzip reader(T(path));
    ASSERT_TRUE(reader.mIsValid());
    EXPECT_EQ(reader.mGoToFirstFile(nullptr), 1);
    std::vector<tString> list;
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
    EXPECT_TRUE(list.empty());
    reader.mSetFileName(T("a.jpg"));
    EXPECT_FALSE(reader.mOpenForRead());
}

TEST_F(tIOUnzipTest, TruncatedArchivesAreInvalid)
{
    const std::string path = mComic();
    const std::vector<unsigned char> whole = tTestTempFolder::mReadPath(path);
    for (size_t keep : {size_t(0), size_t(10), size_t(30), whole.size() / 2, whole.size() - 30})
    {
        SCOPED_TRACE(keep);
        fFolder.mWriteFile("cut.cbz",
                           std::vector<unsigned char>(whole.begin(), whole.begin() + keep));
        tIOUnzip reader(T(fFolder.mPathOf("cut.cbz")));
        EXPECT_FALSE(reader.mIsValid());
        std::vector<tString> list;
        EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(tIOUnzipTest, MemberWithBadCrcReadsButClosesWithFalse)
{
    tZipMember bad = ZipMember("bad.jpg", "damaged bytes");
    bad.fBadCrc = true;
    tIOUnzip reader(T(mZip("crc.cbz", {bad, ZipMember("good.jpg", "fine")})));
    reader.mSetFileName(T("bad.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "damaged bytes");
    EXPECT_FALSE(reader.mClose());
    // Closed before the end, no check is made.
    ASSERT_TRUE(reader.mOpenForRead());
    char byte;
    EXPECT_EQ(reader.mRead(&byte, 1), 1u);
    EXPECT_TRUE(reader.mClose());
    reader.mSetFileName(T("good.jpg"));
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "fine");
    EXPECT_TRUE(reader.mClose());
}

// The system's minizip is built without decryption: encrypted members never give
// their bytes, with or without the password, and the others still open.
TEST_F(tIOUnzipTest, EncryptedMemberDoesNotGiveItsBytes)
{
    tZipMember secret = ZipMember("secret.jpg", "hidden page");
    secret.fPassword = "letmein";
    const std::string path = mZip("locked.cbz", {secret, ZipMember("open.jpg", "open page")});
    for (const char* password : {"", "wrong", "letmein"})
    {
        SCOPED_TRACE(password);
        tIOUnzip reader(T(path));
        reader.mSetPassword(T(password));
        reader.mSetFileName(T("secret.jpg"));
        if (reader.mOpenForRead())
        {
            EXPECT_NE(ReadMember(reader), "hidden page");
        }
        reader.mSetPassword(tString());
        reader.mSetFileName(T("open.jpg"));
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_EQ(ReadMember(reader), "open page");
    }
}

TEST_F(tIOUnzipTest, LongNamesAreCutTo254Bytes)
{
    const std::string n254(250, 'a');
    const std::string n300(296, 'b');
    tIOUnzip reader(
        T(mZip("long.cbz", {ZipMember(n254 + ".jpg", "short"), ZipMember(n300 + ".jpg", "long")})));
    std::vector<tString> list;
    ASSERT_TRUE(reader.mGetFilesInArchive(list, {}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(U(list[0]), n254 + ".jpg");
    EXPECT_EQ(U(list[1]), std::string(254, 'b'));
    // The listed names open their members.
    reader.mSetFileName(list[1]);
    ASSERT_TRUE(reader.mOpenForRead());
    EXPECT_EQ(ReadMember(reader), "long");
}

TEST_F(tIOUnzipTest, ReaderOverAStreamOwnedOrLent)
{
    const std::vector<unsigned char> bytes = tTestTempFolder::mReadPath(mComic());
    std::vector<unsigned char> block = bytes;
    tIOBuffer lent(block.data(), block.size());
    {
        tIOUnzip reader(&lent, false);
        ASSERT_TRUE(reader.mIsValid());
        reader.mSetFileName(T("credits/page03.jpg"));
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_EQ(ReadMember(reader), "third member");
    }
    EXPECT_TRUE(lent.mIsOpenForRead());

    tIOUnarchive* owned = gCreateIOUnzipInt(new tIOFS(T(fFolder.mPathOf("comic.cbz"))));
    ASSERT_TRUE(owned->mIsValid());
    owned->mSetFileName(T("page01.jpg"));
    ASSERT_TRUE(owned->mOpenForRead());
    EXPECT_EQ(ReadMember(*owned), "first page");
    delete owned;

    // A stream that does not open gives an invalid reader.
    tIOUnzip missing(new tIOFS(T(fFolder.mPathOf("none.cbz"))), true);
    EXPECT_FALSE(missing.mIsValid());
    tIOBuffer junk(block.data(), 100);
    tIOUnzip broken(&junk, false);
    EXPECT_FALSE(broken.mIsValid());
}

TEST_F(tIOUnzipTest, ExpandingWritesFilesAndRefusesNamesThatLeaveTheFolder)
{
    const std::string path =
        mZip("book.zip", {ZipMember("dir/", ""), ZipMember("dir/a.txt", "alpha"),
                          ZipMember("empty.txt", ""), ZipMember("../evil.txt", "no"),
                          ZipMember("/abs.txt", "no"), ZipMember("dir/../../up.txt", "no"),
                          ZipMember("..", "no"), ZipMember("b..c/d..txt", "dots")});
    const std::string out = fFolder.mPathOf("out");
    const tString destination = T(out);
    EXPECT_FALSE(tIOUnzip::mExpandZipFile(T(path), &destination, nullptr));
    EXPECT_EQ(tTestTempFolder::mReadPath(out + "/dir/a.txt"),
              (tStreamBytes{'a', 'l', 'p', 'h', 'a'}));
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/empty.txt"));
    EXPECT_EQ(std::filesystem::file_size(out + "/empty.txt"), 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/b..c/d..txt"));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("evil.txt")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("up.txt")));
    EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fFolder.mPath()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4u); // the ZIP and the three written

    // Without a destination next to the ZIP file; a clean archive gives true.
    std::filesystem::create_directory(fFolder.mPathOf("sub"));
    const std::string clean =
        mZip("sub/clean.zip",
             {ZipMember("dir/", ""), ZipMember("dir/a.txt", "alpha"), ZipMember("empty.txt", "")});
    EXPECT_TRUE(tIOUnzip::mExpandZipFile(T(clean), nullptr, nullptr));
    EXPECT_TRUE(std::filesystem::is_regular_file(fFolder.mPathOf("sub/dir/a.txt")));
    EXPECT_TRUE(std::filesystem::is_regular_file(fFolder.mPathOf("sub/empty.txt")));
    EXPECT_FALSE(tIOUnzip::mExpandZipFile(T(fFolder.mPathOf("none.zip")), nullptr, nullptr));
}

TEST_F(tIOUnzipTest, ExpandingAMemberWithBadCrcWritesItAndSaysFalse)
{
    tZipMember bad = ZipMember("bad.txt", "damaged");
    bad.fBadCrc = true;
    const std::string path = mZip("crc.zip", {bad, ZipMember("good.txt", "fine")});
    const tString destination = T(fFolder.mPathOf("out"));
    EXPECT_FALSE(tIOUnzip::mExpandZipFile(T(path), &destination, nullptr));
    EXPECT_TRUE(std::filesystem::is_regular_file(fFolder.mPathOf("out/bad.txt")));
    EXPECT_TRUE(std::filesystem::is_regular_file(fFolder.mPathOf("out/good.txt")));
}

} // namespace
