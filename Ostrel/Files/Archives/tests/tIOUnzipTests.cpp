/*
 * Tests tIOUnzip on ZIP archives that WriteZip builds in a temporary folder, reading members by
 * name, by walking, and over tIOBuffer or tIOFS streams that the reader borrows or is given.
 * Lookup by name ignores ASCII case and takes the first match in archive order; members read
 * forward only; listings filter by extension as stored and append to the given vector. Further
 * cases cover missing, empty and truncated archives, bad CRCs, names in UTF-8 or code page 437,
 * very long names, encrypted members, and mExpandZipFile writing members to disk, skipping names
 * that leave the destination, setting permissions, and keeping heap use small when a member's data
 * runs short.
 */
#include "Files/Archives/tIOUnzip.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "tArchiveTestSupport.h"
#include "tZipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

class tIOUnzipTest : public ::testing::Test
{
protected:
    // The write is only expected to succeed, so a failure is reported and the test carries on to
    // fail at the open.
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

// With no archive, mGoToFirstFile still returns 0 but leaves the given name ("kept") and the set
// file name untouched; opening and reading give nothing.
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

// Case is ignored in both the folder and the file part; 333-byte pieces take the 5000-byte member
// in 15 full reads and one of 5 bytes.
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

// Both stored names match either query, and the first in archive order wins, so even the exact
// "page.JPG" gives "first".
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

// The 10-byte member gives 4 bytes, then the remaining 6 from a 64-byte request, then 0; seeking
// back or ahead and any writing are refused.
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

// The read after the name change returns nothing and the position reads 0 because the previous
// member was closed.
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

// The walk includes the folder entry credits/ and keeps mGetFileName in step; it ends with 1 and
// leaves the last name, notes.txt, set.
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

// Extensions match as stored: "jpg" misses Page02.JPG, and "JPG" adds only it, after the two names
// kept from the first call.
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
    // Two unfiltered listings into the same vector give 5 + 5 = 10 names, so the folder entry
    // appears at index 2 and again at 7.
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

// An empty archive is valid both over a stream and by path, and its walk ends at once with 1.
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
    // Cuts at 0, 10 and 30 bytes, at half, and all but the last 30 bytes; each loses the archive's
    // tail and must give an invalid reader whose listing succeeds empty.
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

// The bad CRC shows only when the member is read to its end: the data comes out whole, and then
// mClose returns false.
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

// A stored member with its general-purpose flag bits set as given.
tZipMember Flagged(const std::string& name, const std::string& text, uLong flags)
{
    tZipMember member = ZipMember(name, text, 0);
    member.fFlags = flags;
    return member;
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Every listed name, and the name as expected, open their own member.
void ExpectEachNameOpensItsMember(tIOUnzip& reader, const std::vector<tZipMember>& members,
                                  const std::vector<std::string>& expected)
{
    // members[i] must line up with expected[i]; both the listed tString and one built from the
    // expected text must find and open the same member.
    std::vector<tString> list;
    ASSERT_TRUE(reader.mGetFilesInArchive(list, {}));
    ASSERT_EQ(Names(list), expected);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].substr(0, 40));
        const std::string content(members[i].fData.begin(), members[i].fData.end());
        for (const tString& asked : {list[i], T(expected[i])})
        {
            reader.mSetFileName(asked);
            EXPECT_TRUE(reader.mExists());
            ASSERT_TRUE(reader.mOpenForRead());
            EXPECT_EQ(ReadMember(reader), content);
        }
    }
    tString walked;
    // The walk's first name must match the listing's first, so walking and listing decode names
    // alike.
    ASSERT_EQ(reader.mGoToFirstFile(&walked), 0);
    EXPECT_EQ(U(walked), expected[0]);
}

TEST_F(tIOUnzipTest, NamesReadAsUTF8WhenFlaggedOrWellFormedElseAsCodePage437)
{
    // Bit 11 is the ZIP flag for names in UTF-8.
    const uLong kUTF8 = 1u << 11;
    const std::vector<tZipMember> members = {
        Flagged("页/第01页.png", "flagged", kUTF8),
        Flagged("封面/😀.jpg", "unflagged", 0),
        // 0x81 0x82 0xE1: ü é ß
        Flagged("\201ber/Caf\202\341.jpg", "code page", 0),
        // Flagged but not UTF-8: read as code page 437 rather than cut.
        Flagged("bad\xC3(.jpg", "mislabelled", kUTF8),
        Flagged("plain.jpg", "ascii", kUTF8),
    };
    // The unflagged name is well-formed UTF-8 and reads as such; the mislabelled one falls back to
    // code page 437 for every byte.
    const std::vector<std::string> expected = {"页/第01页.png", "封面/😀.jpg", "über/Caféß.jpg",
                                               "bad├(.jpg", "plain.jpg"};
    const std::string path = mZip("names.cbz", members);
    tIOUnzip reader(T(path));
    ExpectEachNameOpensItsMember(reader, members, expected);
    // Letters outside ASCII keep their case in lookups, as the names' bytes do.
    reader.mSetFileName(T("üBER/CAFéß.JPG"));
    EXPECT_TRUE(reader.mOpenForRead());
    // É and é differ in their bytes, so this lookup fails while the one above, differing only in
    // ASCII letters, succeeds.
    reader.mSetFileName(T("über/CAFÉß.JPG"));
    EXPECT_FALSE(reader.mOpenForRead());

    // Expansion writes each member under the decoded name the listing gave.
    const std::string out = fFolder.mPathOf("out");
    const tString destination = T(out);
    EXPECT_TRUE(tIOUnzip::mExpandZipFile(T(path), &destination, nullptr));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tTestTempFolder::mReadPath(out + "/" + expected[i]), members[i].fData)
            << expected[i];
}

TEST_F(tIOUnzipTest, LongNamesAreReadWhole)
{
    // Cut at 254 bytes the second would end in "/" and the third mid-character.
    const std::vector<tZipMember> members = {
        ZipMember(std::string(296, 'b') + ".jpg", "long"),
        ZipMember(std::string(253, 'd') + "/page.png", "after the cut"),
        ZipMember(Repeat("页", 50) + "/" + Repeat("页", 50) + ".png", "wide"),
        ZipMember(std::string(251, 'f') + ".png", "as long as a file name can be"),
        ZipMember(std::string(65531, 'm') + ".jpg", "longest"),
        // Either side of the first read's 256 bytes.
        ZipMember(std::string(252, 'g') + ".jpg", "fills the first read"),
        ZipMember(std::string(253, 'h') + ".jpg", "a byte beyond it"),
    };
    std::vector<std::string> expected;
    for (const tZipMember& m : members)
        expected.push_back(m.fName);
    const std::string path = mZip("long.cbz", members);
    tIOUnzip reader(T(path));
    ExpectEachNameOpensItsMember(reader, members, expected);
    std::vector<tString> pages;
    ASSERT_TRUE(reader.mGetFilesInArchive(pages, {T("png")}));
    // The three .png names are the second, third and fourth members.
    EXPECT_EQ(pages.size(), 3u);

    // The names that fit the file system are written exactly.
    const std::vector<tZipMember> fit(members.begin() + 1, members.begin() + 4);
    const std::string out = fFolder.mPathOf("out");
    const tString destination = T(out);
    EXPECT_TRUE(tIOUnzip::mExpandZipFile(T(mZip("fit.zip", fit)), &destination, nullptr));
    for (const tZipMember& m : fit)
        EXPECT_EQ(tTestTempFolder::mReadPath(out + "/" + m.fName), m.fData);
}

// The system's minizip cannot decrypt, so a member flagged encrypted would hand
// out its stored bytes as the page: it is refused, with or without a password,
// and a password set does not keep the plain members from opening.
TEST_F(tIOUnzipTest, EncryptedMembersAreRefusedAtOpenAndTheirNeighboursRead)
{
    // locked.jpg is encrypted with a password, while secret.jpg only carries flag bit 0 over plain
    // data; both must be refused.
    tZipMember locked = ZipMember("locked.jpg", "hidden page");
    locked.fPassword = "letmein";
    const std::vector<tZipMember> members = {ZipMember("a.jpg", "first"),
                                             Flagged("secret.jpg", "hidden page", 1), locked,
                                             ZipMember("b.jpg", "last")};
    const std::string path = mZip("locked.cbz", members);
    for (const char* password : {"", "letmein"})
    {
        SCOPED_TRACE(password);
        tIOUnzip reader(T(path));
        reader.mSetPassword(T(password));
        std::vector<tString> list;
        ASSERT_TRUE(reader.mGetFilesInArchive(list, {}));
        EXPECT_EQ(list.size(), 4u);
        for (const char* name : {"secret.jpg", "locked.jpg"})
        {
            // Opening a.jpg first shows that a refused open also leaves no member open and nothing
            // to read.
            reader.mSetFileName(T("a.jpg"));
            ASSERT_TRUE(reader.mOpenForRead());
            reader.mSetFileName(T(name));
            EXPECT_TRUE(reader.mExists());
            EXPECT_FALSE(reader.mOpenForRead()) << name;
            EXPECT_FALSE(reader.mIsOpen());
            char byte;
            EXPECT_EQ(reader.mRead(&byte, 1), 0u);
        }
        // The walk's second member is secret.jpg, and opening it reports kEncryptedMember.
        ASSERT_EQ(reader.mGoToFirstFile(nullptr), 0);
        ASSERT_EQ(reader.mGoToNextFile(nullptr), 0);
        EXPECT_EQ(reader.mOpenCurrentFile(), tIOUnzip::kEncryptedMember);
        reader.mSetFileName(T("b.jpg"));
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_EQ(ReadMember(reader), "last");
    }
    const tString password = T("letmein");
    // With no password or the right one, expansion returns false, writes the two plain members and
    // leaves out both encrypted ones.
    for (const tString* given : {static_cast<const tString*>(nullptr), &password})
    {
        const std::string out = fFolder.mPathOf(given != nullptr ? "with" : "without");
        const tString destination = T(out);
        EXPECT_FALSE(tIOUnzip::mExpandZipFile(T(path), &destination, given));
        EXPECT_EQ(tTestTempFolder::mReadPath(out + "/a.jpg"), members[0].fData);
        EXPECT_EQ(tTestTempFolder::mReadPath(out + "/b.jpg"), members[3].fData);
        EXPECT_FALSE(std::filesystem::exists(out + "/secret.jpg"));
        EXPECT_FALSE(std::filesystem::exists(out + "/locked.jpg"));
    }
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
    // The lent buffer is still open after the reader that borrowed it is gone.
    EXPECT_TRUE(lent.mIsOpenForRead());

    // The tIOFS made here is passed in with new and not deleted by the test, only through deleting
    // the reader.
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

// Names with "..", an absolute path and a climb out through dir/../.. are skipped and make the
// result false; dots inside names, as in "b..c/d..txt", are written.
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

// New files get the permissions of any file the user makes; a replaced file keeps its own.
TEST_F(tIOUnzipTest, ExpandedFilesGetTheUsersPermissions)
{
    namespace fs = std::filesystem;
    // With umask 027 a new file gets 0666 & ~027 = 0640, owner read-write and group read, while
    // old.txt keeps the 0604 set below; the old mask is restored before checking.
    const mode_t mask = ::umask(027);
    const std::string path = mZip("p.zip", {ZipMember("new.txt", "n"), ZipMember("old.txt", "o")});
    const std::string out = fFolder.mPathOf("out");
    fFolder.mWriteFile("out/old.txt", "x");
    fs::permissions(out + "/old.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const tString destination = T(out);
    EXPECT_TRUE(tIOUnzip::mExpandZipFile(T(path), &destination, nullptr));
    ::umask(mask);
    EXPECT_EQ(fs::status(out + "/new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(out + "/old.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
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

// A member that states 4 GiB and holds a few bytes: extraction copies what there
// is through one small buffer, finds the data short and keeps the file it would
// have replaced; the members around it are written.
TEST_F(tIOUnzipTest, ExpandingAMemberWhoseDataRunsOutStaysSmallAndSaysFalse)
{
    // The stored case states 0xFFFFFFFF bytes, the deflated one 2^32, each over the 4 bytes of
    // "tiny".
    const struct
    {
        const char* kind;
        int method;
        unsigned long long stated;
    } cases[] = {
        {"stored", 0, 0xFFFFFFFFull},
        {"deflated", Z_DEFLATED, 1ull << 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The deflated member is given data already compressed with RawDeflate, so WriteZip stores
        // it as is under Z_DEFLATED.
        tZipMember huge = c.method == 0 ? ZipMember("huge.png", "tiny", 0)
                                        : ZipMember("huge.png", RawDeflate("tiny"), Z_DEFLATED);
        huge.fStatedSize = c.stated;
        const std::string path =
            mZip(std::string(c.kind) + ".zip",
                 {ZipMember("before.txt", "b"), huge, ZipMember("after.txt", "a")});
        const std::string out = fFolder.mPathOf(std::string("out-") + c.kind);
        std::filesystem::create_directory(out);
        fFolder.mWriteFile(std::string("out-") + c.kind + "/huge.png", std::string("old"));
        const tString destination = T(out);
        bool expanded = true;
        // HeapPeakOf gives -1 without AddressSanitizer, so the 4 MiB bound (4 << 20 = 4194304
        // bytes) is checked only where the peak is measured.
        const long long peak = HeapPeakOf(
            [&] { expanded = tIOUnzip::mExpandZipFile(T(path), &destination, nullptr); });
        EXPECT_FALSE(expanded);
        if (peak >= 0)
        {
            EXPECT_LT(peak, 4ll << 20);
        }
        // The file expansion would have replaced keeps its old three bytes, and only the three
        // expected files are in the folder.
        EXPECT_EQ(tTestTempFolder::mReadPath(out + "/huge.png"), (tStreamBytes{'o', 'l', 'd'}));
        EXPECT_TRUE(std::filesystem::is_regular_file(out + "/before.txt"));
        EXPECT_TRUE(std::filesystem::is_regular_file(out + "/after.txt"));
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            entries += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(entries, 3u);

        // Read as a page, the member gives its few bytes and then ends.
        tIOUnzip reader(T(path));
        reader.mSetFileName(T("huge.png"));
        ASSERT_TRUE(reader.mOpenForRead());
        EXPECT_EQ(ReadMember(reader), "tiny");
    }
}

TEST_F(tIOUnzipTest, MembersStatingFourGibibytesOrMoreNeverReadAsSmall)
{
    // The system's minizip reads a zip64 size only from the 32-bit field it
    // replaces (0xFFFFFFFF), so a member stating more than 4 GiB reads as at least
    // that and no bound checked against its size lets it through.
    for (const unsigned long long stated : {(1ull << 32) + 5, 0xFFFFFFFFull, 1ull << 33})
    {
        SCOPED_TRACE(stated);
        tZipMember huge = ZipMember("huge.jpg", RawDeflate("tiny"), Z_DEFLATED);
        huge.fStatedSize = stated;
        tIOUnzip reader(T(mZip("zip64.cbz", {huge})));
        reader.mSetFileName(T("huge.jpg"));
        ASSERT_TRUE(reader.mOpenForRead());
        // Each stated size, 2^32 + 5, 0xFFFFFFFF and 2^33, must read back as at least 0xFFFFFFFF.
        EXPECT_GE(reader.mGetSize(), 0xFFFFFFFFull);
    }
}

} // namespace
