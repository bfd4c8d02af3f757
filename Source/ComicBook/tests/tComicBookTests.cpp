/*
 * Checks how a comic book opens a file: which names and extensions give a book, which status each
 * unreadable file reports through the static fields of tChapterLoadManager, and how the chapter
 * factory reacts to each kind of path. Tests on real archives write them with WriteComic and open
 * them with OpenBook, while tTestBook supplies books of fileless tTestChapter chapters. Those
 * chapters show how loading and switching chapters, the reading position, bookmarks, panels and
 * mDoneReading act on the current chapter.
 */
#include "tComicBookTestSupport.h"

#include <filesystem>
#include <memory>

namespace
{

using namespace ComicTest;

using tComicBookTest = tBookFolderTest;

TEST_F(tComicBookTest, ArchivesOpenByTheirExtensionInAnyCase)
{
    // The extension is matched in any case, and ".zip" and ".rar" count as well as ".cbz" and
    // ".cbr"; WriteComic picks the matching writer from the lowercased extension.
    for (const char* name : {"book.CBZ", "book.Cbr", "book.zip", "book.rar"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteComic(mPath(name), PngMembers({"p1.png", "p2.png"})));
        std::unique_ptr<tComicBook> book(OpenBook(mPath(name)));
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(book->mIsValid());
        EXPECT_TRUE(book->mIsOpenForReading());
        ASSERT_EQ(book->mGetChapterCount(), 1u);
        EXPECT_EQ(book->mGetCurrentChapter(), book->mGetChapter(0));
        EXPECT_EQ(book->mGetCurrentChapter()->mGetNumberOfPages(), 2u);
        // The load status is a static shared by every manager, so it is read from the class rather
        // than from an instance.
        EXPECT_EQ(tChapterLoadManager::fChapterLoadStatus, kChapterOpenedForLoading);
    }
}

TEST_F(tComicBookTest, OtherExtensionsMakeNoBook)
{
    struct Case
    {
        const char* name;
        eChapterLoadStatus status;
    };
    // A file without a known comic extension gives no book; the ones without a store extension
    // still report success, while both spellings of ".kvdi" report kStoreBookUnusable.
    for (const Case& c :
         {Case{"book.pdf", kChapterLoadSuccess}, Case{"book", kChapterLoadSuccess},
          Case{"Title.kvdi", kStoreBookUnusable}, Case{"Title.KVDI", kStoreBookUnusable}})
    {
        SCOPED_TRACE(c.name);
        fFolder.mWriteFile(c.name, "text");
        eChapterLoadStatus status = kNothingOpenedYet;
        EXPECT_EQ(tComicBook::mOpenComicBook(T(mPath(c.name)), status), nullptr);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(tComicBookTest, BooksThatCannotBeReadGiveTheirStatus)
{
    fFolder.mWriteFile("text.cbz", "not an archive");
    fFolder.mWriteFile("text.cbr", "not an archive either");
    // A folder named like an archive checks that a directory is not taken for a comic.
    std::filesystem::create_directories(mPath("folder.cbz"));
    const tMembers noPages = {{"readme.txt", tBytes{'h', 'i'}},
                              {".DS_Store", PngPage(4, 4)},
                              {"._p1.jpg", JpegPage(4, 4)}};
    ASSERT_TRUE(WriteComic(mPath("nopages.cbz"), noPages));
    ASSERT_TRUE(WriteComic(mPath("nopages.cbr"), noPages));
    struct Case
    {
        const char* name;
        long status;
    };
    // Each of these files still gives a book object, but its opening reports the status listed and
    // the book does not open for reading.
    for (const Case& c :
         {Case{"missing.cbz", kChapterFileNotFound}, Case{"folder.cbz", kChapterNotAComic},
          Case{"text.cbz", kChapterNotAComic}, Case{"text.cbr", kChapterNotAComic},
          Case{"nopages.cbz", kNoImageMembers}, Case{"nopages.cbr", kNoImageMembers}})
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tComicBook> book(OpenBook(mPath(c.name), c.status));
        ASSERT_NE(book, nullptr);
        EXPECT_FALSE(book->mIsOpenForReading());
        // Published at once as the end of the load.
        EXPECT_EQ(tChapterLoadManager::fChapterLoadStatus, c.status);
        EXPECT_TRUE(tChapterLoadManager::fIsDoneLoading);
    }
}

TEST_F(tComicBookTest, TheChapterFactoryWantsAFileOfAKnownKind)
{
    fFolder.mWriteFile("a.pdf", "x");
    fFolder.mWriteFile("a.kvd", "x");
    ASSERT_TRUE(WriteComic(mPath("a.CBR"), PngMembers({"p.png"})));
    std::filesystem::create_directories(mPath("folder.cbz"));
    struct Case
    {
        const char* name;
        bool made;
        eChapterLoadStatus status;
    };
    // Only a missing path, a folder and an unknown extension leave no chapter; a made chapter
    // leaves the status at kNothingOpenedYet, since it is only created here and not opened.
    for (const Case& c :
         {Case{"missing.cbz", false, kChapterFileNotFound},
          Case{"folder.cbz", false, kChapterFileNotFound},
          Case{"a.pdf", false, kChapterUnknownKind}, Case{"a.kvd", true, kNothingOpenedYet},
          Case{"a.CBR", true, kNothingOpenedYet}})
    {
        SCOPED_TRACE(c.name);
        eChapterLoadStatus status = kNothingOpenedYet;
        std::unique_ptr<tComicBookChapter> chapter(
            tComicBookChapter::mChapterFactory(T(mPath(c.name)), 4, status));
        EXPECT_EQ(chapter != nullptr, c.made);
        EXPECT_EQ(status, c.status);
        if (chapter != nullptr)
        {
            // The chapter's title is the index passed to the factory, 4, written as a decimal
            // number.
            EXPECT_EQ(U(chapter->mGetTitle()), "4");
        }
    }
}

// The RAR 5 archives of the shared fixtures hold no pictures: they open as
// archives without pages, and one that cannot be listed fails cleanly.
TEST_F(tComicBookTest, RarFiveArchivesOpenOrFailCleanly)
{
    const std::string folder = std::string(OSTREL_SHARED_FIXTURES_DIR) + "/rar";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no shared fixtures at " << folder;
    struct Case
    {
        const char* name;
        long status;
    };
    // Every fixture lists without pictures except the one with a truncated Huffman table, which
    // cannot be listed at all; the encrypted archive and the one with bad tables still list their
    // members.
    for (const Case& c : {Case{"test_read_format_rar5_stored.rar", kNoImageMembers},
                          Case{"test_read_format_rar5_compressed.rar", kNoImageMembers},
                          Case{"test_read_format_rar5_multiple_files_solid.rar", kNoImageMembers},
                          Case{"test_read_format_rar5_unicode.rar", kNoImageMembers},
                          Case{"test_read_format_rar5_encrypted.rar", kNoImageMembers},
                          Case{"test_read_format_rar5_truncated_huff.rar", kArchiveUnreadable},
                          Case{"test_read_format_rar5_bad_tables.rar", kNoImageMembers}})
    {
        SCOPED_TRACE(c.name);
        // OpenBook checks the status expected; the book is only released when the iteration ends.
        std::unique_ptr<tComicBook> book(OpenBook(folder + "/" + c.name, c.status));
    }
}

TEST_F(tComicBookTest, LoadingTheCurrentChapterAgainKeepsItOpen)
{
    ASSERT_TRUE(WriteComic(mPath("one.cbz"), PngMembers({"p1.png", "p2.png"})));
    std::unique_ptr<tComicBook> book(OpenBook(mPath("one.cbz")));
    ASSERT_NE(book, nullptr);
    LoadAllPages(*book);
    tComicBookChapter* chapter = book->mGetCurrentChapter();
    tTestManager manager;
    // Loading the chapter that is already current must not close it, so its page bytes stay
    // loaded.
    EXPECT_EQ(book->mLoadChapter(0, &manager), kChapterLoadSuccess);
    EXPECT_EQ(book->mGetCurrentChapter(), chapter);
    EXPECT_TRUE(chapter->mIsOpen());
    EXPECT_GT(chapter->mGetPage(0)->mGetImageSize(), 0u);
    // The book has one chapter, so index 1 is out of range and gives -1.
    EXPECT_EQ(book->mLoadChapter(1, &manager), -1);
}

TEST_F(tComicBookTest, SwitchingChaptersLeavesTheOldOne)
{
    tTestBook book(mPath("three.cbz"), 3, 4);
    tTestManager manager;
    // Before the book is opened for reading, loading any chapter is refused.
    EXPECT_EQ(book.mLoadChapter(1, &manager), kBookNotOpenForReading);
    ASSERT_EQ(book.mOpenForReading(&manager), kChapterLoadSuccess);
    EXPECT_EQ(book.mLoadChapter(3, &manager), -1);

    EXPECT_EQ(book.mLoadChapter(2, &manager), kChapterLoadSuccess);
    EXPECT_EQ(book.mGetCurrentChapter(), book.mGetChapter(2));
    EXPECT_EQ(book.mGetCurrentChapterIndex(), 2u);
    // Switching to chapter 2 calls mDoneReading exactly once on chapter 0, the chapter that was
    // current, and hands chapter 2 to the manager.
    EXPECT_EQ(book.mTestChapter(0)->fDoneReadingCalls, 1);
    EXPECT_FALSE(book.mTestChapter(0)->mIsOpen());
    EXPECT_EQ(manager.mGetChapter(), book.mGetChapter(2));

    // A chapter that does not open leaves everything as it was.
    book.mTestChapter(1)->fFailOpening = true;
    EXPECT_EQ(book.mLoadChapter(1, &manager), kChapterFileNotFound);
    EXPECT_EQ(book.mGetCurrentChapter(), book.mGetChapter(2));
    EXPECT_EQ(book.mGetCurrentChapterIndex(), 2u);
    // Chapter 2 stays current and is not told to stop reading, because the chapter that failed to
    // open never replaced it.
    EXPECT_EQ(book.mTestChapter(2)->fDoneReadingCalls, 0);
}

TEST_F(tComicBookTest, TheReadingPositionMarksWhatWasRead)
{
    tTestBook book(mPath("marks.cbz"), 2, 3);
    tTestManager manager;
    ASSERT_EQ(book.mOpenForReading(&manager), kChapterLoadSuccess);
    book.mTestChapter(0)->mMakeAllPages();

    // Chapter 5 does not exist in a book of two, so the position stays at chapter 0, page 0, and
    // nothing is marked as read.
    book.mSetCurrentContext(5, 1);
    EXPECT_EQ(book.mGetCurrentChapterIndex(), 0u);
    EXPECT_EQ(book.mGetCurrentPageIndex(), 0u);
    EXPECT_FALSE(book.mCheckReadStatus(0, -1));

    // Only the page set is marked: page 2 reads as read while page 1, before it, does not.
    book.mSetCurrentContext(0, 2);
    EXPECT_EQ(book.mGetCurrentPageIndex(), 2u);
    EXPECT_TRUE(book.mCheckReadStatus(0, -1));
    EXPECT_TRUE(book.mCheckReadStatus(0, 2));
    EXPECT_FALSE(book.mCheckReadStatus(0, 1));

    // A page the chapter does not have still marks the chapter.
    book.mSetCurrentContext(1, 40);
    EXPECT_EQ(book.mGetCurrentChapterIndex(), 1u);
    EXPECT_EQ(book.mGetCurrentPageIndex(), 40u);
    // Setting the position changes only the indices and does not load chapter 1, so the current
    // chapter object stays chapter 0.
    EXPECT_EQ(book.mGetCurrentChapter(), book.mGetChapter(0));
    EXPECT_TRUE(book.mCheckReadStatus(1, -1));
    EXPECT_FALSE(book.mCheckReadStatus(1, 40));
    EXPECT_FALSE(book.mCheckReadStatus(2, -1));
}

TEST_F(tComicBookTest, ChapterQuestionsGoToTheChapterAsked)
{
    tTestBook book(mPath("audio.cbz"), 2, 1);
    book.mTestChapter(0)->fAudioURL = T("http://example.invalid/0");
    tString url;
    // Index -1 asks the current chapter, which is chapter 0 in a book not yet opened.
    EXPECT_TRUE(book.mGetAssociatedAudioURL(-1, url));
    EXPECT_EQ(U(url), "http://example.invalid/0");
    // Chapter 1 has no URL and chapter 2 does not exist; both answer false.
    EXPECT_FALSE(book.mGetAssociatedAudioURL(1, url));
    EXPECT_FALSE(book.mGetAssociatedAudioURL(2, url));
    EXPECT_EQ(book.mGetEnhancedContentTypes(-1), 0);
    EXPECT_EQ(book.mGetEnhancedContentTypes(9), 0);
    EXPECT_EQ(book.mGetChapterThumbnail(2), nullptr);
    tString id("x");
    book.mGetBookID(id);
    // The ID is cleared to empty, while the book data below is left as it was, one entry long.
    EXPECT_TRUE(id.mIsEmpty());
    std::vector<tString> data(1);
    book.mGetBookData(data);
    EXPECT_EQ(data.size(), 1u);
}

TEST_F(tComicBookTest, PagesWithoutPanelsOfferNoPanelReading)
{
    ASSERT_TRUE(WriteComic(mPath("panels.cbz"), PngMembers({"p1.png", "p2.png"})));
    std::unique_ptr<tComicBook> book(OpenBook(mPath("panels.cbz")));
    ASSERT_NE(book, nullptr);
    LoadAllPages(*book);
    // Pages that carry only the whole-page panel do not count as panel pages.
    EXPECT_FALSE(book->mSupportsPanels());
    // A chapter without pages counts as having them.
    tTestBook empty(mPath("empty.cbz"), 1, 0);
    EXPECT_TRUE(empty.mSupportsPanels());
}

TEST_F(tComicBookTest, DoneReadingLeavesNoChapter)
{
    tTestBook book(mPath("done.cbz"), 2, 2);
    tTestManager manager;
    ASSERT_EQ(book.mOpenForReading(&manager), kChapterLoadSuccess);
    book.mDoneReading();
    EXPECT_FALSE(book.mIsOpenForReading());
    // Finishing reading drops every chapter, not just the current one, so index 0 no longer
    // exists.
    EXPECT_EQ(book.mGetChapterCount(), 0u);
    EXPECT_EQ(book.mGetCurrentChapter(), nullptr);
    EXPECT_EQ(book.mGetChapter(0), nullptr);
    EXPECT_EQ(book.mLoadChapter(0, &manager), -1);
    // Everything that acts on the current chapter now does nothing.
    book.mSetBookmark(0, true);
    book.mCloseChapter(-1);
    EXPECT_FALSE(book.mSupportsPanels());
    std::vector<tBookMarkData> bookmarks(2);
    book.mGetBookMarkList(bookmarks);
    // The book's list is cleared before filling, so with no chapters both entries passed in are
    // gone.
    EXPECT_TRUE(bookmarks.empty());
}

} // namespace
