/*
 * Checks that a comic book's reading position, read marks and bookmarks are saved to a user-data
 * file of its own and come back when the book is opened again. Helpers build that file by hand as
 * tagged blocks, so a test can write an exact layout, put blocks in another order or damage them.
 * The fixture opens test books with the page objects of every chapter made, so saving and loading
 * see every page. The tests cover the file's name and layout, block order, notes not in UTF-8,
 * damaged files, indexes past 255, chapters never opened, books sharing a base name, paths that
 * cannot be written, and exporting bookmarks as text.
 */
#include "tComicBookTestSupport.h"

#include "IOInterface/tIOBuffer.h"
#include "Source/Spine/tKvdGlobals.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace
{

using namespace ComicTest;

// A block of the user-data file written by hand: tag, 4-byte big-endian
// length, payload.
tBytes Block(const char* tag, const tBytes& payload)
{
    // Exactly four tag bytes are copied, so the tag must have at least four characters. For
    // example, Block("READ", {1}) gives the 9 bytes R, E, A, D, 0, 0, 0, 1, 1.
    tBytes out(tag, tag + 4);
    const uint32_t n = uint32_t(payload.size());
    // Shifts of 24, 16, 8 and 0 put the highest byte first. A payload of 300 bytes gets the length
    // bytes 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(n >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Holds the characters of the string with no terminating null, as a note or name is stored in a
// block.
tBytes Text(const std::string& text)
{
    return tBytes(text.begin(), text.end());
}

// Joins two byte runs. The left side is taken by value, so the caller's copy is left as it was.
tBytes operator+(tBytes a, const tBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class tComicBookUserDataTest : public tBookFolderTest
{
protected:
    // A test book opened for reading, with every page object of every chapter.
    std::unique_ptr<tTestBook> mOpenTestBook(const std::string& name, unsigned long chapters,
                                             unsigned long pages)
    {
        // EXPECT_EQ is used rather than ASSERT_EQ because gtest's ASSERT macros can only return
        // from a void function. The book is returned even when opening fails.
        auto book = std::make_unique<tTestBook>(mPath(name), chapters, pages);
        tTestManager manager;
        EXPECT_EQ(book->mOpenForReading(&manager), kChapterLoadSuccess);
        // Pages are made in every chapter, not only the current one, so marks set on any page have
        // a page object to live on and to be saved from.
        for (unsigned long i = 0; i < chapters; ++i)
            book->mTestChapter(i)->mMakeAllPages();
        return book;
    }

    static void mWriteBytes(const tString& path, const tBytes& bytes)
    {
        // The user-data folder may not exist yet, and fopen does not create folders.
        std::filesystem::create_directories(std::filesystem::path(U(path)).parent_path());
        FILE* file = std::fopen(U(path).c_str(), "wb");
        // This ASSERT stops only this helper. The test goes on and fails later on the missing
        // file.
        ASSERT_NE(file, nullptr);
        // With no bytes, the file is still created with length zero. The "empty" case of the
        // damaged-file test relies on this.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
};

TEST_F(tComicBookUserDataTest, PositionReadMarksAndBookmarksComeBack)
{
    ASSERT_TRUE(WriteComic(mPath("saved.cbz"), PngMembers({"p1.png", "p2.png", "p3.png"})));
    {
        std::unique_ptr<tComicBook> book(OpenBook(mPath("saved.cbz")));
        ASSERT_NE(book, nullptr);
        LoadAllPages(*book);
        // Visiting page 0 and then page 2 marks both as read and skips page 1. The checks after
        // reopening expect exactly that pattern.
        book->mSetCurrentContext(0, 0);
        book->mSetCurrentContext(0, 2);
        book->mSetBookmark(1, true);
        book->mSetBookmarkName(1, T("Cover"));
        book->mSetBookmarkText(1, T("Start here"));
        // A bookmark with neither name nor note is still one.
        book->mSetBookmark(2, true);
        book->mDoneReading();
        // Nothing left to save: the file keeps the marks.
        book->mDoneReading();
    }
    std::unique_ptr<tComicBook> book(OpenBook(mPath("saved.cbz")));
    ASSERT_NE(book, nullptr);
    // The position is checked before any page is loaded, so it must come from the user-data file
    // read at open time.
    EXPECT_EQ(book->mGetCurrentChapterIndex(), 0u);
    EXPECT_EQ(book->mGetCurrentPageIndex(), 2u);
    // A page index of -1 asks about the chapter itself, which counts as read once any of its pages
    // was visited here.
    EXPECT_TRUE(book->mCheckReadStatus(0, -1));
    EXPECT_TRUE(book->mCheckReadStatus(0, 0));
    EXPECT_FALSE(book->mCheckReadStatus(0, 1));
    EXPECT_TRUE(book->mCheckReadStatus(0, 2));
    std::vector<tBookMarkData> bookmarks;
    book->mGetBookMarkList(bookmarks);
    // Bookmarks come back in page order: the named and noted one on page 1, then the bare one on
    // page 2.
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0].fPageIndex, 1u);
    EXPECT_EQ(U(bookmarks[0].fBookmarkName), "Cover");
    EXPECT_EQ(U(bookmarks[0].fBookmarkNote), "Start here");
    EXPECT_EQ(bookmarks[1].fPageIndex, 2u);
    EXPECT_TRUE(bookmarks[1].fBookmarkName.mIsEmpty());
    EXPECT_TRUE(bookmarks[1].fBookmarkNote.mIsEmpty());
    // The marks were there before any page was read again.
    LoadAllPages(*book);
    EXPECT_TRUE(book->mGetCurrentChapter()->mIsBookmarked(1));
}

TEST_F(tComicBookUserDataTest, TheFileIsNamedByBaseNameAndPathAndLaidOutAsDescribed)
{
    auto book = mOpenTestBook("Layout.cbz", 1, 2);
    book->mSetCurrentContext(0, 1);
    book->mSetBookmark(1, true);
    book->mSetBookmarkText(1, T("n"));
    book->mSetBookmarkName(1, T("m"));

    // The expected name is the book's base name without extension, a dash, and the CRC-32 of the
    // absolute path as eight lowercase hex digits, then ".dat" in the user-data folder.
    const std::string absolute = mPath("Layout.cbz");
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08lx",
                  crc32(0, reinterpret_cast<const Bytef*>(absolute.data()), uInt(absolute.size())));
    EXPECT_EQ(U(book->mGetUserDataPath()),
              U(gKvdGlobals.mGetUserDataFolder()) + "Layout-" + crc + ".dat");
    // Within a page block, the note (BMRK) comes before the name (BMKN), although the test set the
    // name last. The saver fixes the order, not the order of calls. Page 0 was never visited and
    // has no marks, so it gets no PAGE block.
    const tBytes page = Block("PIDX", {0, 1}) + Block("READ", {1}) + Block("BMRK", Text("n")) +
                        Block("BMKN", Text("m"));
    const tBytes chapter =
        Block("CIDX", {0, 0}) + Block("NPAG", {0, 2}) + Block("READ", {1}) + Block("PAGE", page);
    // Layout: a one-byte version 1, then CLOC with two bytes of chapter and two of page (0, 1),
    // then one CHAP block holding the chapter index, the page count 2, the chapter's read flag and
    // its PAGE blocks.
    const tBytes expected =
        Block("UDVR", {1}) + Block("CLOC", {0, 0, 0, 1}) + Block("CHAP", chapter);
    EXPECT_EQ(tTestTempFolder::mReadPath(U(book->mGetUserDataPath())), expected);
}

TEST_F(tComicBookUserDataTest, BlocksAreFoundInAnyOrderAndNamesNeedANote)
{
    // The probe book only supplies the user-data path. It is gone before the file is written by
    // hand.
    auto probe = mOpenTestBook("hand.cbz", 2, 4);
    const tString path = probe->mGetUserDataPath();
    probe.reset();
    // This page has a name but no note. The reload below shows that page 1 is then not bookmarked
    // and its name is dropped.
    const tBytes namedOnly = Block("PAGE", Block("BMKN", Text("lost")) + Block("PIDX", {0, 1}));
    const tBytes noted =
        Block("PAGE", Block("BMRK", Text("kept")) + Block("READ", {1}) + Block("PIDX", {0, 2}));
    const tBytes chapter1 = Block("CHAP", noted + namedOnly + Block("NPAG", {0, 4}) +
                                              Block("CIDX", {0, 1}) + Block("READ", {1}));
    // Every level is written in reverse: the version comes last and CLOC after the chapter, and
    // inside each block the index comes last. Reading must find blocks by tag, not by position.
    mWriteBytes(path, chapter1 + Block("CLOC", {0, 1, 0, 3}) + Block("UDVR", {1}));

    auto book = mOpenTestBook("hand.cbz", 2, 4);
    EXPECT_EQ(book->mGetCurrentChapterIndex(), 1u);
    EXPECT_EQ(book->mGetCurrentPageIndex(), 3u);
    // The current chapter pointer follows the restored chapter index 1, not just the stored
    // number.
    EXPECT_EQ(book->mGetCurrentChapter(), book->mGetChapter(1));
    tComicBookChapter* chapter = book->mGetChapter(1);
    EXPECT_TRUE(chapter->mIsRead());
    EXPECT_FALSE(chapter->mIsBookmarked(1));
    EXPECT_TRUE(chapter->mGetBookmarkName(1).mIsEmpty());
    EXPECT_TRUE(chapter->mIsBookmarked(2));
    EXPECT_TRUE(chapter->mCheckReadStatus(2));
    EXPECT_EQ(U(chapter->mGetBookmarkText(2)), "kept");
    // Chapter 0 has no CHAP block, so it keeps the unread default.
    EXPECT_FALSE(book->mGetChapter(0)->mIsRead());
}

// Notes and names written under another encoding keep their text: a byte of
// no UTF-8 character reads as its Latin-1 character, and the next save writes
// the text in UTF-8 rather than an empty note.
TEST_F(tComicBookUserDataTest, NotesThatAreNotUTF8AreKept)
{
    // Each fRead is fStored with every byte that starts no valid UTF-8 character replaced by its
    // Latin-1 character, encoded in UTF-8. Valid sequences, as in the second case, pass through
    // unchanged.
    const struct
    {
        std::string fStored, fRead;
    } cases[] = {
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"Caf\xC3\xA9 \xE0 la", "Caf\xC3\xA9 \xC3\xA0 la"},
        {"cut \xE2\x82", "cut \xC3\xA2\xC2\x82"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
    };
    auto probe = mOpenTestBook("notes.cbz", 1, 2);
    const tString path = probe->mGetUserDataPath();
    probe.reset();
    for (const auto& c : cases)
    {
        const tBytes page = Block("PIDX", {0, 1}) + Block("BMRK", Text(c.fStored)) +
                            Block("BMKN", Text(c.fStored));
        // Each case overwrites the file before a fresh book is opened, so no case sees another
        // case's note.
        mWriteBytes(path, Block("UDVR", {1}) +
                              Block("CHAP", Block("CIDX", {0, 0}) + Block("NPAG", {0, 2}) +
                                                Block("PAGE", page)));
        auto book = mOpenTestBook("notes.cbz", 1, 2);
        tComicBookChapter* chapter = book->mGetChapter(0);
        EXPECT_EQ(U(chapter->mGetBookmarkText(1)), c.fRead) << c.fStored;
        EXPECT_EQ(U(chapter->mGetBookmarkName(1)), c.fRead) << c.fStored;
        // Saving again rewrites the whole file. The search below requires the note block to hold
        // the UTF-8 form, not the stored bytes.
        book->mSaveUserData();
        const tBytes saved = tTestTempFolder::mReadPath(U(path));
        const tBytes note = Block("BMRK", Text(c.fRead));
        EXPECT_NE(std::search(saved.begin(), saved.end(), note.begin(), note.end()), saved.end())
            << c.fStored;
    }
}

TEST_F(tComicBookUserDataTest, DamagedFilesGiveTheDefaults)
{
    auto book = mOpenTestBook("damaged.cbz", 2, 3);
    book->mSetCurrentContext(1, 2);
    book->mTestChapter(1)->mSetBookmark(2, true);
    // This first save yields a file known to be good, which the cases below are cut from.
    book->mSaveUserData();
    const tString path = book->mGetUserDataPath();
    const tBytes good = tTestTempFolder::mReadPath(U(path));
    // At least 21 bytes are needed for the offsets 8, 9 and 21 used below.
    ASSERT_GT(good.size(), 20u);
    book.reset();

    tBytes version2 = good;
    // Offset 8 is the version payload: 4 tag bytes plus 4 length bytes come before it.
    version2[8] = 2;
    tBytes noise(300);
    std::mt19937 random(5);
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>(random());
    // Skipping 9 bytes drops the whole UDVR block (4 + 4 + 1).
    const tBytes afterHeader(good.begin() + 9, good.end());
    // Skipping 21 bytes drops UDVR (9) and the CLOC block (4 + 4 + 4 = 12), leaving only the
    // chapter data.
    const tBytes afterPosition(good.begin() + 21, good.end());
    struct Case
    {
        const char* what;
        tBytes file;
        bool marksKept;
    };
    // A bad or missing version, bad framing, random bytes or an empty file lose everything. A bad
    // position only resets the position to the start and keeps the marks.
    const Case cases[] = {
        {"version 2", version2, false},
        {"no version", afterHeader, false},
        {"version of two bytes", Block("UDVR", {1, 0}) + afterHeader, false},
        {"truncated", tBytes(good.begin(), good.end() - 5), false},
        {"random bytes", noise, false},
        {"empty", tBytes{}, false},
        {"position past the last chapter",
         Block("UDVR", {1}) + Block("CLOC", {0, 7, 0, 1}) + afterPosition, true},
        {"position of three bytes", Block("UDVR", {1}) + Block("CLOC", {0, 1, 0}) + afterPosition,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWriteBytes(path, c.file);
        auto reopened = mOpenTestBook("damaged.cbz", 2, 3);
        EXPECT_EQ(reopened->mGetCurrentChapterIndex(), 0u);
        EXPECT_EQ(reopened->mGetCurrentPageIndex(), 0u);
        EXPECT_EQ(reopened->mGetCurrentChapter(), reopened->mGetChapter(0));
        // Page 2 of chapter 1 was read and bookmarked in the good file, so both checks follow
        // marksKept.
        EXPECT_EQ(reopened->mCheckReadStatus(1, 2), c.marksKept);
        EXPECT_EQ(reopened->mGetChapter(1)->mIsBookmarked(2), c.marksKept);
    }
}

TEST_F(tComicBookUserDataTest, PagesAndChaptersPast255KeepApart)
{
    // 256 and 287 differ from 0 and 31 only above the low byte. The test shows indexes are stored
    // in two bytes, not one.
    const unsigned long kPlaces[] = {0, 1, 255, 256, 287, 299};
    {
        auto book = mOpenTestBook("many.cbz", 300, 300);
        for (unsigned long i : kPlaces)
        {
            tString note;
            // Chapter 0 gets a bookmark on each listed page, with the page number as its note.
            book->mGetChapter(0)->mSetBookmark(i, true);
            book->mGetChapter(0)->mSetBookmarkText(i, note.mSetInt64u(i));
            // The chapter at index i gets page 1 read and bookmarked with a name such as "c255".
            // For i of 0 and 1 this overlaps chapter 0's own page 1.
            book->mGetChapter(i)->mSetCurrentContext(1);
            book->mGetChapter(i)->mSetBookmark(1, true);
            book->mGetChapter(i)->mSetBookmarkName(1, tString("c").mAppendInt64u(i));
        }
        book->mSaveUserData();
    }
    auto book = mOpenTestBook("many.cbz", 300, 300);
    std::vector<tBookMarkData> bookmarks;
    book->mGetBookMarkList(bookmarks);
    std::vector<std::pair<unsigned long, unsigned long>> where;
    for (const tBookMarkData& b : bookmarks)
        where.push_back({b.fChapterIndex, b.fPageIndex});
    std::vector<std::pair<unsigned long, unsigned long>> expected;
    for (unsigned long i : kPlaces)
        expected.push_back({0, i});
    // Pages 0 and 1 are skipped here. Chapter 0's page 1 is already in the list, and chapter 1 is
    // inserted just below.
    for (unsigned long i : kPlaces)
        if (i != 0 && i != 1)
            expected.push_back({i, 1});
    // The bookmark list is ordered by chapter, then page. The entry for chapter 1 goes right after
    // chapter 0's six entries.
    expected.insert(expected.begin() + long(std::size(kPlaces)), {1, 1});
    EXPECT_EQ(where, expected);
    for (unsigned long i : kPlaces)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(U(book->mGetChapter(0)->mGetBookmarkText(i)), std::to_string(i));
        EXPECT_EQ(U(book->mGetChapter(i)->mGetBookmarkName(1)), "c" + std::to_string(i));
        EXPECT_TRUE(book->mGetChapter(i)->mIsRead());
        EXPECT_TRUE(book->mGetChapter(i)->mCheckReadStatus(1));
    }
    // Chapter 2 was never touched, so it shows that read marks did not spread to neighbouring
    // chapters.
    EXPECT_FALSE(book->mGetChapter(2)->mIsRead());
    EXPECT_FALSE(book->mGetChapter(0)->mIsBookmarked(257));
}

TEST_F(tComicBookUserDataTest, ChaptersNotOpenedKeepTheirMarks)
{
    tTestManager manager;
    {
        auto book = mOpenTestBook("runs.cbz", 3, 2);
        // This bookmark goes on page 0 of chapter 0, the current chapter, before chapter 1 is
        // loaded.
        book->mSetBookmark(0, true);
        ASSERT_EQ(book->mLoadChapter(1, &manager), kChapterLoadSuccess);
        book->mSetCurrentContext(1, 1);
        book->mSetBookmark(1, true);
        book->mDoneReading();
    }
    {
        // Back in chapter 1; chapter 0 is never opened in this run.
        auto book = std::make_unique<tTestBook>(mPath("runs.cbz"), 3, 2);
        ASSERT_EQ(book->mOpenForReading(&manager), kChapterLoadSuccess);
        EXPECT_EQ(book->mGetCurrentChapter(), book->mGetChapter(1));
        ASSERT_EQ(book->mLoadChapter(2, &manager), kChapterLoadSuccess);
        book->mTestChapter(2)->mMakeAllPages();
        book->mSetBookmark(1, true);
        book->mDoneReading();
    }
    auto book = mOpenTestBook("runs.cbz", 3, 2);
    std::vector<tBookMarkData> bookmarks;
    book->mGetBookMarkList(bookmarks);
    // One bookmark per chapter, in chapter order 0, 1, 2.
    ASSERT_EQ(bookmarks.size(), 3u);
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_EQ(bookmarks[i].fChapterIndex, i);
}

TEST_F(tComicBookUserDataTest, BooksOfOneBaseNameKeepFilesOfTheirOwn)
{
    // Both books have the base name Vol1 but live in different folders. Their path CRCs differ, so
    // their user-data files must differ.
    std::filesystem::create_directories(mPath("a"));
    std::filesystem::create_directories(mPath("b"));
    ASSERT_TRUE(WriteComic(mPath("a/Vol1.cbz"), PngMembers({"p1.png", "p2.png"})));
    ASSERT_TRUE(WriteComic(mPath("b/Vol1.cbr"), PngMembers({"p1.png", "p2.png"})));
    tString paths[2];
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<tComicBook> book(OpenBook(mPath(i == 0 ? "a/Vol1.cbz" : "b/Vol1.cbr")));
        ASSERT_NE(book, nullptr);
        LoadAllPages(*book);
        // Book 0 marks page 0 and book 1 marks page 1, so a shared file would show up as a wrong
        // page below.
        book->mSetBookmark(unsigned(i), true);
        paths[i] = book->mGetUserDataPath();
        book->mDoneReading();
    }
    EXPECT_NE(U(paths[0]), U(paths[1]));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(std::filesystem::exists(U(paths[i])));
        std::unique_ptr<tComicBook> book(OpenBook(mPath(i == 0 ? "a/Vol1.cbz" : "b/Vol1.cbr")));
        ASSERT_NE(book, nullptr);
        std::vector<tBookMarkData> bookmarks;
        book->mGetBookMarkList(bookmarks);
        ASSERT_EQ(bookmarks.size(), 1u);
        EXPECT_EQ(bookmarks[0].fPageIndex, unsigned(i));
    }
}

TEST_F(tComicBookUserDataTest, SavingSkipsWhatCannotBeWritten)
{
    auto probe = mOpenTestBook("blocked.cbz", 1, 2);
    const std::string path = U(probe->mGetUserDataPath());
    probe.reset();
    // A directory now sits where the user-data file would go.
    std::filesystem::create_directories(path);
    auto book = mOpenTestBook("blocked.cbz", 1, 2);
    book->mSetBookmark(1, true);
    book->mDoneReading();
    // Saving leaves the directory in place rather than replacing it, and mDoneReading returns
    // normally.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove(path);

    // A book never opened for reading is never saved.
    tTestBook unopened(mPath("unopened.cbz"), 1, 2);
    unopened.mTestChapter(0)->mMakeAllPages();
    unopened.mSetBookmark(0, true);
    unopened.mDoneReading();
    // Without opening for reading the book has no user-data path, so there is nothing to save to.
    EXPECT_TRUE(unopened.mGetUserDataPath().mIsEmpty());
}

TEST_F(tComicBookUserDataTest, BookmarksExportAsUTF8Lines)
{
    auto book = mOpenTestBook("export.cbz", 2, 4);
    book->mGetChapter(0)->mSetBookmark(1, true);
    book->mGetChapter(0)->mSetBookmarkText(1, T("caf\xc3\xa9"));
    book->mGetChapter(0)->mSetBookmark(3, true);
    book->mGetChapter(0)->mSetBookmarkText(3, T("plain"));
    book->mGetChapter(1)->mSetBookmark(0, true);
    book->mGetChapter(1)->mSetBookmarkText(0, T("\xe2\x82\xac 5"));

    // A buffer that starts with no memory and grows through the default write-refill callback.
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    ASSERT_TRUE(out.mOpenForWrite());
    book->mExportBookmarkText(&out);
    out.mClose();
    unsigned long length = 0;
    // The test takes the returned memory into a unique_ptr<unsigned char[]>, so it is freed with
    // delete[].
    std::unique_ptr<unsigned char[]> bytes(out.mGetBuffer(&length));
    // Each line is four tab-separated fields: two that both hold the chapter number here, then the
    // page, then the note as UTF-8, ending in a newline.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length),
              "0\t0\t1\tcaf\xc3\xa9\n0\t0\t3\tplain\n1\t1\t0\t\xe2\x82\xac 5\n");

    // Nothing goes to a stream that is not open for writing.
    unsigned char block[16] = {};
    tIOBuffer reading(block, sizeof block);
    ASSERT_TRUE(reading.mOpenForRead());
    book->mExportBookmarkText(&reading);
    book->mExportBookmarkText(nullptr);
    // The 16-byte block is still all zero, so neither the read-only stream nor the null one got
    // any bytes.
    EXPECT_EQ(tBytes(block, block + 16), tBytes(16, 0));
}

} // namespace
