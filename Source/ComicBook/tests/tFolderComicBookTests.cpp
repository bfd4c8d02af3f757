/*
 * Checks store books: a folder holding a book index that lists chapter archives, each archive a
 * ZIP with its own chapter index, plus optional enhanced-content files. Each test writes a book or
 * chapter from a tBookData or tChapterData description with the StoreBook writer, damaging files
 * where a case needs it. The book is then opened through tComicBook::mOpenComicBook and
 * mOpenForReading, or a tKVDFileComicChapter is opened directly. Making the book and opening it
 * for reading report separate statuses, and the fixture checks both. The cases cover page lists
 * and their defaults, hot spots and panels, thumbnails, book texts, failure statuses, enhanced
 * content, user-data names, names that leave the folder, and finding an index that was renamed.
 */
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "tComicBookTestSupport.h"
#include "tLoadingTestSupport.h"

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tFolderComicBook.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tKVDFileComicChapter.h"
#include "Source/Spine/tKvdGlobals.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{

using namespace ComicTest;
using StoreBook::tBookData;
using StoreBook::tChapterData;
using StoreBook::tIndexWriter;

// Three chapters of three small pages each, every page with one panel.
tBookData SmallBook()
{
    // The LXI text "B-1" becomes the store id that names the user-data file in the renamed-index
    // test.
    tBookData book;
    book.fTexts = {{"LXI", "B-1"}, {"BKN", "Small"}};
    for (const char* file : {"c1.kvd", "c2.kvd", "c3.kvd"})
        book.fChapters.push_back(StoreBook::PlainChapter(file, 3));
    return book;
}

// The name the user-data file is given for a book at folder/name keyed key.
std::string UserDataName(const std::string& baseName, const std::string& key)
{
    // The key is appended to the base name with no separator of its own. Book with SB-1001 gives
    // "BookSB-1001.dat", while a path key such as "-1a2b3c4d" brings its own dash.
    tString path;
    FS_JoinPaths(gKvdGlobals.mGetUserDataFolder(), T(baseName + key + ".dat"), path);
    return U(path);
}

std::string HexCRC(const std::string& text)
{
    char hex[16];
    // The mask keeps the low 32 bits, so an unsigned long of 64 bits still prints as eight hex
    // digits, zero-padded by %08lx.
    std::snprintf(hex, sizeof hex, "%08lx",
                  tIOUtils::mCalculateCRC(reinterpret_cast<const unsigned char*>(text.data()),
                                          static_cast<unsigned long>(text.size())) &
                      0xFFFFFFFFul);
    return hex;
}

class tStoreBookTest : public tBookFolderTest
{
protected:
    // The book written into a folder of its own; the index's path.
    std::string mWrite(const tBookData& book, const std::string& folder = "Book")
    {
        // Returns the path of the index written. An empty path means the writer failed, which the
        // EXPECT reports without stopping the test.
        const std::string index = StoreBook::WriteStoreBook(mPath(folder), book);
        EXPECT_FALSE(index.empty());
        return index;
    }

    // The book opened for reading; null when mOpenComicBook makes none.
    std::unique_ptr<tComicBook> mOpen(const std::string& path, long expected,
                                      eChapterLoadStatus made = kChapterLoadSuccess)
    {
        // The status is preset to kNothingOpenedYet, so a call that never sets it fails the
        // comparison with made.
        eChapterLoadStatus status = kNothingOpenedYet;
        std::unique_ptr<tComicBook> book(tComicBook::mOpenComicBook(T(path), status));
        EXPECT_EQ(status, made) << path;
        // When no book is made, the open-for-reading step is skipped and null is returned.
        if (book == nullptr)
            return nullptr;
        tTestManager manager;
        EXPECT_EQ(book->mOpenForReading(&manager), expected) << path;
        return book;
    }

    static tKVDFileComicChapter& mStoreChapter(tComicBook& book, unsigned long position)
    {
        // The reference dynamic_cast throws std::bad_cast when the chapter is of another type,
        // which fails the test rather than reading a wrong object.
        return dynamic_cast<tKVDFileComicChapter&>(*book.mGetChapter(position));
    }
};

// Gives each chapter's own index in the book's list, in position order. Missing chapters show up
// as gaps, such as {0, 2}.
std::vector<unsigned long> ChapterIndexes(const tComicBook& book)
{
    std::vector<unsigned long> indexes;
    for (unsigned long i = 0; i < book.mGetChapterCount(); ++i)
        indexes.push_back(book.mGetChapter(i)->mGetChapterIndex());
    return indexes;
}

TEST_F(tStoreBookTest, TheSampleBookOpensWithItsChaptersPagesAndHotSpots)
{
    tBookData sample = StoreBook::SampleBook();
    // Thumbnails for chapters 0 and 2, 7 and 8 pixels high, so each can be told apart below.
    sample.fChapterThumbnails = {{0, PngPage(5, 7)}, {2, PngPage(5, 8)}};
    const std::string index = mWrite(sample);
    std::unique_ptr<tComicBook> book = mOpen(index, kChapterLoadSuccess);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->mIsOpenForReading());
    // The load status is a static of tChapterLoadManager, and a successful open leaves it at
    // kChapterOpenedForLoading.
    EXPECT_EQ(tChapterLoadManager::fChapterLoadStatus, kChapterOpenedForLoading);
    EXPECT_EQ(U(book->mGetUserDataPath()), UserDataName("Book", "SB-1001"));
    ASSERT_EQ(book->mGetChapterCount(), 3u);
    tComicBookChapter* chapter = book->mGetCurrentChapter();
    ASSERT_EQ(chapter, book->mGetChapter(0));
    EXPECT_EQ(U(chapter->mGetTitle()), "Chapter 1");
    EXPECT_EQ(U(book->mGetChapter(1)->mGetTitle()), "1") << "read when it is opened";
    EXPECT_EQ(PageNames(*chapter),
              (std::vector<std::string>{"pages/page1.png", "pages/page2.png", "pages/page3.png",
                                        "pages/page4.png"}));
    // A member that is no image still counts as a store page, going by the name alone.
    EXPECT_EQ(chapter->mDetermineImageType(T("readme.txt"), 0), kImageStorePage);
    LoadAllPages(*book);

    struct PageCase
    {
        ePageFormatType format;
        unsigned long side;
        size_t others;
    };
    // The expected format, side and count of other hot spots for each of the four sample pages, in
    // page order.
    const PageCase pages[] = {{kPageFormatSingle, 1, 1},
                              {kPageFormatNormal, 0, 6},
                              {kPageFormatNormal, 1, 1},
                              {kPageFormatNormal, 0, 1}};
    for (unsigned long i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        tComicBookPage* page = chapter->mGetPage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(U(page->mGetName()), "Page " + std::to_string(i + 1));
        EXPECT_EQ(page->mGetFormat(), pages[i].format);
        EXPECT_EQ(page->mGetSide(), pages[i].side);
        EXPECT_EQ(page->mGetImageType(), kImageStorePage);
        EXPECT_GT(page->mGetImageSize(), 0u);
        ASSERT_NE(page->mGetThumbnail(), nullptr);
        EXPECT_EQ(page->mGetThumbnail()->mGetHeight(), 256u);
        EXPECT_EQ(page->mGetNumPanels(), 4u);
        EXPECT_EQ(page->mGetPanelTexts().size(), 1u);
        EXPECT_EQ(page->mGetOtherHotSpots().size(), pages[i].others);
    }
    rect2D<long> rect;
    EXPECT_TRUE(chapter->mGetPanelRect(0, 1, rect));
    // The rectangle of panel 1 on page 0 as written by the sample book.
    EXPECT_EQ(rect, rect2D<long>(4, 4, 27, 27));
    EXPECT_TRUE(book->mSupportsPanels());

    // The chapter's own picture from its index; the others from the book
    // index's CDT blocks once asked.
    tImage* picture = book->mGetChapterThumbnail(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mGetWidth(), 30u);
    // Asking again returns the same pointer, so the first answer is kept on the chapter and not
    // reloaded.
    EXPECT_EQ(book->mGetChapterThumbnail(0), picture) << "kept as the chapter's thumbnail";
    // Chapter 2's thumbnail is not there until the book index is read for chapter info on the next
    // line.
    EXPECT_EQ(book->mGetChapterThumbnail(2), nullptr);
    static_cast<tFolderComicBook&>(*book).mLoadChapterInfoFromIndex();
    ASSERT_NE(book->mGetChapterThumbnail(2), nullptr);
    EXPECT_EQ(book->mGetChapterThumbnail(2)->mGetHeight(), 8u);
    // Chapter 0 still shows height 7, so reading the book index does not replace a thumbnail the
    // chapter already had.
    EXPECT_EQ(book->mGetChapterThumbnail(0)->mGetHeight(), 7u);
    EXPECT_EQ(book->mGetChapterThumbnail(1), nullptr);
}

TEST_F(tStoreBookTest, TheChapterIconThreadReadsTheThumbnailsFromTheBookIndex)
{
    tBookData sample = StoreBook::SampleBook();
    sample.fChapterThumbnails = {{0, PngPage(5, 7)}, {2, PngPage(5, 8)}};
    const std::string index = mWrite(sample);
    tBookLoadManager manager(nullptr, nullptr, nullptr);
    eChapterLoadStatus status = kNothingOpenedYet;
    std::unique_ptr<tComicBook> book(manager.mOpenBookForReading(T(index), status));
    ASSERT_NE(book, nullptr);
    manager.mStartChapterLoad();
    // Both manager threads must have finished before the thumbnails are checked, or the reads
    // would race their loading.
    WaitUntil([&] { return !manager.mIsIconThreadRunning() && !manager.mIsLoadThreadRunning(); });
    ASSERT_NE(book->mGetChapterThumbnail(2), nullptr);
    EXPECT_EQ(book->mGetChapterThumbnail(2)->mGetHeight(), 8u);
    ASSERT_NE(book->mGetChapterThumbnail(0), nullptr);
    EXPECT_EQ(book->mGetChapterThumbnail(0)->mGetHeight(), 7u);
    EXPECT_EQ(book->mGetChapterThumbnail(1), nullptr);
}

TEST_F(tStoreBookTest, TheBookDataAreTheEightTextsInTheirOrder)
{
    const std::string index = mWrite(StoreBook::SampleBook());
    std::unique_ptr<tComicBook> book = mOpen(index, kChapterLoadSuccess);
    ASSERT_NE(book, nullptr);
    // The stale entry is gone afterwards, so mGetBookData replaces the vector's contents rather
    // than appending.
    std::vector<tString> data = {T("stale")};
    book->mGetBookData(data);
    std::vector<std::string> texts;
    for (const tString& text : data)
        texts.push_back(U(text));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"SB-1001", "The Sample Book", "Ostrel Samples", "Adventure",
                                        "A. Artist", "W. Writer", "All ages", "2024-05-01"}));

    tBookData sparse = SmallBook();
    // Only two of the texts are present. The other six slots must still be filled, with empty
    // strings.
    sparse.fTexts = {{"BAU", "Only the writer"}, {"BKN", "Title"}};
    std::unique_ptr<tComicBook> other = mOpen(mWrite(sparse, "Sparse"), kChapterLoadSuccess);
    ASSERT_NE(other, nullptr);
    other->mGetBookData(data);
    texts.clear();
    for (const tString& text : data)
        texts.push_back(U(text));
    // Always eight entries in fixed slots: the BKN title lands second and the BAU text sixth,
    // whatever order they were written in.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"", "Title", "", "", "", "Only the writer", "", ""}));
    tString id("unchanged");
    // Without an LXI text the id is set to empty, overwriting "unchanged".
    other->mGetBookID(id);
    EXPECT_EQ(U(id), "");
}

TEST_F(tStoreBookTest, EachFailureOfTheBookGivesItsStatus)
{
    struct Case
    {
        const char* what;
        // Edits the book's description before it is written.
        std::function<void(tBookData&)> change;
        // Then files written over the book's, in its folder.
        std::vector<std::pair<std::string, tBytes>> files;
        // made is the status expected from making the book, and opened is the result expected from
        // opening it for reading.
        eChapterLoadStatus made;
        long opened;
    };
    for (const Case& c :
         {
             Case{"a usable book", [](tBookData&) {}, {}, kChapterLoadSuccess, 0},
             Case{"an empty index", [](tBookData&) {}, {{"Book.kvdi", {}}}, kStoreBookUnusable, 0},
             Case{"an index of a newer form",
                  [](tBookData&) {},
                  {{"Book.kvdi", tBytes{3, 'V', 'R', '1'}}},
                  kStoreBookUnusable,
                  0},
             Case{"a newer version",
                  [](tBookData& b) {
                      // A newer version still makes a book, but opening it for reading reports
                      // kIndexNewerFormat.
                      b.fVersion = tBytes{3, 0};
                  },
                  {},
                  kChapterLoadSuccess,
                  kIndexNewerFormat},
             Case{"an empty chapter list",
                  [](tBookData& b) { b.fChapterFiles = std::vector<std::string>{}; },
                  {},
                  kChapterLoadSuccess,
                  kIndexEmpty},
             Case{"a text list of short lines",
                  [](tBookData&) {},
                  {{"Book.kvdi", StoreBook::TextList({"ab", ""}, "\n")}},
                  kChapterLoadSuccess,
                  kIndexEmpty},
             Case{"a text list",
                  [](tBookData&) {},
                  {{"Book.kvdi", StoreBook::TextList({"c2.kvd", "c3.kvd"}, "\r\n")}},
                  kChapterLoadSuccess,
                  0},
             Case{"no chapter there",
                  [](tBookData& b) {
                      b.fChapterFiles = std::vector<std::string>{"none1.kvd", "none2.kvd"};
                  },
                  {},
                  kChapterLoadSuccess,
                  kChapterFileNotFound},
             Case{"the first chapter not a ZIP archive",
                  [](tBookData&) {},
                  {{"c1.kvd", StoreBook::Bytes("not an archive")}},
                  kChapterLoadSuccess,
                  kNoChapterIndex},
         })
    {
        SCOPED_TRACE(c.what);
        tBookData book = SmallBook();
        c.change(book);
        // Each case writes into a folder named after its description, so no case reads another
        // case's files.
        const std::string index = mWrite(book, c.what);
        for (const auto& [name, bytes] : c.files)
            fFolder.mWriteFile(std::string(c.what) + "/" + name, bytes);
        std::unique_ptr<tComicBook> opened = mOpen(index, c.opened, c.made);
        // A book object exists exactly when making it succeeded.
        EXPECT_EQ(opened != nullptr, c.made == kChapterLoadSuccess);
        if (opened == nullptr)
            continue;
        EXPECT_EQ(opened->mIsOpenForReading(), c.opened == kChapterLoadSuccess);
        // When no listed chapter file exists, no chapter is kept and there is no current chapter.
        if (c.opened == kChapterFileNotFound)
        {
            EXPECT_EQ(opened->mGetCurrentChapter(), nullptr);
            EXPECT_EQ(opened->mGetChapterCount(), 0u);
        }
    }
    // No index anywhere in the folder.
    std::filesystem::create_directories(mPath("NoIndex"));
    EXPECT_EQ(mOpen(mPath("NoIndex/Book.kvdi"), 0, kStoreBookUnusable), nullptr);
}

TEST_F(tStoreBookTest, AMissingChapterLeavesAGapInTheChapterIndexes)
{
    tBookData book = SmallBook();
    // missing.kvd does not exist and notes.txt is no chapter archive. Only c1 and c3 become
    // chapters, keeping their list indexes 0 and 2.
    book.fChapterFiles = std::vector<std::string>{"c1.kvd", "missing.kvd", "c3.kvd", "notes.txt"};
    fFolder.mWriteFile("Book/notes.txt", "a file of another kind");
    // The first open reports kStoreChapterNotMade and leaves the book not open for reading, but
    // the chapters that could be made are there.
    std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), kStoreChapterNotMade);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->mIsOpenForReading());
    EXPECT_EQ(ChapterIndexes(*opened), (std::vector<unsigned long>{0, 2}));
    EXPECT_EQ(opened->mGetCurrentChapter(), opened->mGetChapter(0));
    EXPECT_EQ(opened->mGetCurrentChapterIndex(), 0u);
    // The chapters are made once: the next opening reads the book.
    tTestManager manager;
    // The chapters are made once, so the second call reads the two existing chapters and succeeds.
    EXPECT_EQ(opened->mOpenForReading(&manager), kChapterLoadSuccess);
    EXPECT_EQ(opened->mGetChapterCount(), 2u);
}

TEST_F(tStoreBookTest, EachFailureOfAChapterGivesItsStatus)
{
    struct Case
    {
        const char* what;
        std::function<void(tChapterData&)> change;
        // The index member's bytes from the chapter; none: its own index.
        std::function<std::optional<tBytes>(const tChapterData&)> index;
        long info;
        long reading;
    };
    // The info step returns 0 in every case, so only the read step tells the failures apart.
    const auto ownIndex = [](const tChapterData&) { return std::optional<tBytes>(); };
    const auto noChange = [](tChapterData&) {};
    for (const Case& c :
         {
             Case{"a usable chapter", noChange, ownIndex, 0, 0},
             Case{"no index member", [](tChapterData& ch) { ch.fIndexMember.clear(); }, ownIndex, 0,
                  kNoChapterIndex},
             Case{"two index members",
                  [](tChapterData& ch) {
                      // A second index member, even in a subfolder, leaves the chapter with no
                      // index it will use.
                      ch.fExtraMembers = {{"more/other.kvdi", {0}}};
                  },
                  ownIndex, 0, kNoChapterIndex},
             Case{"an index member named in capitals",
                  [](tChapterData& ch) { ch.fIndexMember = "CHAPTER.KVDI"; }, ownIndex, 0,
                  kNoChapterIndex},
             Case{"a newer version",
                  [](tChapterData& ch) {
                      ch.fVersion = tBytes{0, 3};
                  },
                  ownIndex, 0, kIndexNewerFormat},
             Case{"an empty page list", [](tChapterData& ch) { ch.fPages.clear(); }, ownIndex, 0,
                  kNoPageList},
             Case{"an empty index member", noChange,
                  [](const tChapterData&) { return std::optional<tBytes>(tBytes{}); }, 0,
                  kNoPageList},
             Case{"a newer form byte", noChange,
                  [](const tChapterData& ch)
                  { return std::optional<tBytes>(StoreBook::ChapterIndex(ch).mFile(9)); },
                  0, 0},
         })
    {
        SCOPED_TRACE(c.what);
        tChapterData chapter = StoreBook::PlainChapter("c.kvd", 2);
        c.change(chapter);
        ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), chapter, c.index(chapter)));
        tKVDFileComicChapter opened(T(mPath("c.kvd")), 0);
        EXPECT_EQ(opened.mOpenForInfo(), c.info);
        EXPECT_EQ(opened.mOpenForReading(nullptr), c.reading);
        // The chapter stays open only when reading succeeded.
        EXPECT_EQ(opened.mIsOpen(), c.reading == kChapterLoadSuccess);
    }
}

TEST_F(tStoreBookTest, AChapterArchiveThatIsNoArchiveCannotBeRead)
{
    fFolder.mWriteFile("text.kvd", "not an archive");
    // A file that is no archive and a file that is not there give the same three statuses.
    for (const char* name : {"text.kvd", "missing.kvd"})
    {
        tKVDFileComicChapter chapter(T(mPath(name)), 0);
        EXPECT_EQ(chapter.mOpenForInfo(), kArchiveUnreadable) << name;
        EXPECT_EQ(chapter.mOpenForReading(nullptr), kNoChapterIndex) << name;
        // Loading a page of a chapter that never opened reports the file as not found.
        EXPECT_EQ(chapter.mLoadPage(0), kChapterFileNotFound) << name;
    }
}

TEST_F(tStoreBookTest, AnIndexMemberStatingAHugeSizeIsReadAsAnEmptyOne)
{
    tChapterData chapter = StoreBook::PlainChapter("c.kvd", 2);
    std::vector<tZipMember> members;
    for (const StoreBook::tPageData& page : chapter.fPages)
        members.push_back(ZipMember(page.fMember, page.fImage));
    tZipMember index = ZipMember("Chapter.kvdi", StoreBook::ChapterIndex(chapter).mFile(), 0);
    // The member states a size of almost 4 GiB. It is read as an empty index, giving no page list.
    index.fStatedSize = 0xFFFFFFF0ull;
    members.push_back(index);
    ASSERT_TRUE(WriteZip(mPath("c.kvd"), members));
    tKVDFileComicChapter opened(T(mPath("c.kvd")), 0);
    EXPECT_EQ(opened.mOpenForReading(nullptr), kNoPageList);
}

TEST_F(tStoreBookTest, APageMemberThatCannotBeOpenedStaysWithoutImage)
{
    tChapterData chapter = StoreBook::PlainChapter("c.kvd", 3);
    // The index is made while three pages exist, so it still lists the page whose member is
    // removed next.
    tBytes index = StoreBook::ChapterIndex(chapter).mFile();
    chapter.fPages.erase(chapter.fPages.begin() + 1);
    ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), chapter, index));
    tKVDFileComicChapter opened(T(mPath("c.kvd")), 0);
    ASSERT_EQ(opened.mOpenForReading(nullptr), kChapterLoadSuccess);
    EXPECT_EQ(opened.mLoadPage(0), kChapterLoadSuccess);
    // Page 1's member is gone from the archive, so that page alone fails and keeps an image size
    // of 0. Its neighbours load.
    EXPECT_EQ(opened.mLoadPage(1), kArchiveUnreadable);
    EXPECT_EQ(opened.mLoadPage(2), kChapterLoadSuccess);
    EXPECT_EQ(opened.mLoadPage(3), kArchiveUnreadable) << "past the page list";
    EXPECT_EQ(opened.mGetPage(1)->mGetImageSize(), 0u);
    EXPECT_GT(opened.mGetPage(2)->mGetImageSize(), 0u);
}

TEST_F(tStoreBookTest, AChapterOpenedAgainAfterItsArchiveWentCannotBeRead)
{
    ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), StoreBook::PlainChapter("c.kvd", 2)));
    tKVDFileComicChapter chapter(T(mPath("c.kvd")), 0);
    ASSERT_EQ(chapter.mOpenForReading(nullptr), kChapterLoadSuccess);
    // The chapter is closed before its archive is removed. The next open must go back to the file
    // and fail.
    chapter.mDoneReading();
    std::filesystem::remove(mPath("c.kvd"));
    EXPECT_EQ(chapter.mOpenForInfo(), kArchiveUnreadable);
    EXPECT_EQ(chapter.mOpenForReading(nullptr), kArchiveUnreadable);
    EXPECT_FALSE(chapter.mIsOpen());
}

TEST_F(tStoreBookTest, TheChapterTakesItsTitleFromItsIndex)
{
    for (const auto& [title, shown] :
         {std::pair<std::optional<std::string>, std::string>{"The Beginning", "The Beginning"},
          {std::string(""), "7"},
          {std::nullopt, "7"}})
    {
        tChapterData data = StoreBook::PlainChapter("c.kvd", 1);
        data.fTitle = title;
        ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), data));
        tKVDFileComicChapter chapter(T(mPath("c.kvd")), 7);
        EXPECT_EQ(chapter.mOpenForInfo(), kChapterLoadSuccess);
        EXPECT_EQ(U(chapter.mGetTitle()), shown);
    }
}

TEST_F(tStoreBookTest, PagesBeyondTheListsTakeTheDefaults)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> formats, sides;
        std::optional<size_t> blocksUpTo;
        std::vector<ePageFormatType> pageFormats;
        std::vector<unsigned long> pageSides;
        std::string names;
    };
    // N, S and H are short names for the page formats in the case table.
    const auto N = kPageFormatNormal, S = kPageFormatSingle, H = kPageFormatSpreadHalf;
    // Names: one character a page, the page's own or its number.
    for (const Case& c : {
             // A missing list gives defaults from the cases: the first page single on side 1, the
             // rest normal, with sides 1, 0, 1, 0. A formats list without a sides list is not
             // used.
             Case{"both lists", "1000", "RLRL", {}, {S, N, N, N}, {1, 0, 1, 0}, "abcd"},
             Case{"formats, no sides", "1222", {}, {}, {S, N, N, N}, {1, 0, 1, 0}, "abcd"},
             Case{"neither", {}, {}, {}, {S, N, N, N}, {1, 0, 1, 0}, "abcd"},
             Case{"short lists", "2", "LL", {}, {H, N, N, N}, {0, 0, 1, 0}, "abcd"},
             Case{"long lists", "222222", "LLLLLL", {}, {H, H, H, H}, {0, 0, 0, 0}, "abcd"},
             Case{"a short page data block", "0000", "LLLL", 2, {N, N, N, N}, {0, 0, 0, 0}, "ab34"},
         })
    {
        SCOPED_TRACE(c.what);
        tChapterData data = StoreBook::PlainChapter("c.kvd", 4);
        data.fFormats = c.formats;
        data.fSides = c.sides;
        data.fBlocksUpTo = c.blocksUpTo;
        for (size_t i = 0; i < 4; ++i)
            data.fPages[i].fName = std::string(1, char('a' + i));
        ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), data));
        tKVDFileComicChapter chapter(T(mPath("c.kvd")), 0);
        ASSERT_EQ(chapter.mOpenForReading(nullptr), kChapterLoadSuccess);
        std::vector<ePageFormatType> formats;
        std::vector<unsigned long> sides;
        std::string names;
        for (unsigned long i = 0; i < 4; ++i)
        {
            ASSERT_EQ(chapter.mLoadPage(i), kChapterLoadSuccess);
            formats.push_back(chapter.mGetPage(i)->mGetFormat());
            sides.push_back(chapter.mGetPage(i)->mGetSide());
            names += U(chapter.mGetPage(i)->mGetName());
            // When blocksUpTo is not set, every page of the four has its block.
            EXPECT_EQ(chapter.mGetNumPanels(i), i < c.blocksUpTo.value_or(4) ? 2u : 1u);
        }
        EXPECT_EQ(formats, c.pageFormats);
        EXPECT_EQ(sides, c.pageSides);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(tStoreBookTest, APageLoadedAgainKeepsTheHotSpotsOfItsBlockOnce)
{
    tChapterData data = StoreBook::PlainChapter("c.kvd", 2);
    // Two more hot spots on page 1. The counts below show they are kept once, however often the
    // page is loaded.
    data.fPages[1].fHotSpots.push_back({"TOV", {1, 1, 2, 2}, "text", {}});
    data.fPages[1].fHotSpots.push_back({"HBK", {1, 1, 2, 2}, "book", {}});
    ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), data));
    tKVDFileComicChapter chapter(T(mPath("c.kvd")), 0);
    // Two rounds of open, double load and close, so neither loading again nor reopening may add
    // the block's hot spots a second time.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(chapter.mOpenForReading(nullptr), kChapterLoadSuccess);
        for (int time = 0; time < 2; ++time)
            ASSERT_EQ(chapter.mLoadPage(1), kChapterLoadSuccess);
        EXPECT_EQ(chapter.mGetNumPanels(1), 2u);
        EXPECT_EQ(chapter.mGetPage(1)->mGetPanelTexts().size(), 1u);
        EXPECT_EQ(chapter.mGetPage(1)->mGetOtherHotSpots().size(), 1u);
        chapter.mDoneReading();
    }
}

TEST_F(tStoreBookTest, PanelReadingWantsPanelsOnEveryPageOrOnlySome)
{
    struct Case
    {
        std::vector<bool> panels; // by page
        bool supported;
    };
    // Panel reading is supported when at least one page has panels, and not when none has.
    for (const Case& c : {Case{{true, true}, true}, Case{{true, false}, true},
                          Case{{false, true, false}, true}, Case{{false, false}, false}})
    {
        SCOPED_TRACE(testing::PrintToString(c.panels));
        tBookData book = SmallBook();
        book.fChapters = {StoreBook::PlainChapter("c1.kvd", unsigned(c.panels.size()))};
        for (size_t i = 0; i < c.panels.size(); ++i)
            if (!c.panels[i])
                book.fChapters[0].fPages[i].fHotSpots.clear();
        std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), kChapterLoadSuccess);
        ASSERT_NE(opened, nullptr);
        LoadAllPages(*opened);
        EXPECT_EQ(opened->mSupportsPanels(), c.supported);
    }
}

TEST_F(tStoreBookTest, EnhancedContentGoesByTheChaptersIndexInTheBook)
{
    tBookData book = SmallBook();
    book.fBookContent = "book.kvdec";
    book.fChapterContents = {"e1.kvdec", "e2.kvdec", "e3.kvdec"};
    // e2.kvdec is never written, so chapter 1 gets content only through its own index's audio.
    book.fContentFiles = {{"book.kvdec", std::nullopt},
                          {"e1.kvdec", std::string("https://a/1.ogg")},
                          {"e3.kvdec", std::string("https://a/3.ogg")}};
    book.fChapters[1].fAudio = "https://a/own.ogg";
    std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), kChapterLoadSuccess);
    ASSERT_NE(opened, nullptr);
    tTestManager manager;
    // The first chapter's content counts for whichever chapter is current.
    for (unsigned long current = 0; current < 3; ++current)
    {
        ASSERT_EQ(opened->mLoadChapter(current, &manager), kChapterLoadSuccess);
        EXPECT_EQ(opened->mGetEnhancedContentTypes(-1), 1) << current;
    }
    EXPECT_EQ(opened->mGetEnhancedContentTypes(0), 1);
    EXPECT_EQ(opened->mGetEnhancedContentTypes(1), 1) << "its own index's audio";
    EXPECT_EQ(opened->mGetEnhancedContentTypes(2), 1);
    // Position 3 is past the three chapters and has no content.
    EXPECT_EQ(opened->mGetEnhancedContentTypes(3), 0);
    tString url;
    EXPECT_TRUE(opened->mGetAssociatedAudioURL(1, url));
    EXPECT_EQ(U(url), "https://a/own.ogg");

    // Without its chapter 2 the book's list holds chapters 1 and 3, and the
    // second of them keeps the third chapter's content.
    tBookData gap = book;
    // Chapter content follows the chapter's index in the book's list, not its position. Position 1
    // here is chapter index 2, which uses e3.kvdec.
    gap.fChapters[1].fAudio.reset();
    gap.fChapterFiles = std::vector<std::string>{"c1.kvd", "missing.kvd", "c3.kvd"};
    gap.fContentFiles = {{"book.kvdec", std::nullopt}, {"e3.kvdec", std::string("u")}};
    std::unique_ptr<tComicBook> withGap = mOpen(mWrite(gap, "Gap"), kStoreChapterNotMade);
    ASSERT_NE(withGap, nullptr);
    // Position 0 is chapter index 0, whose e1.kvdec is not written in this book.
    EXPECT_EQ(withGap->mGetEnhancedContentTypes(0), 0);
    EXPECT_EQ(withGap->mGetEnhancedContentTypes(1), 1);
    EXPECT_EQ(withGap->mGetEnhancedContentTypes(-1), 0);
}

TEST_F(tStoreBookTest, NoEnhancedContentWithoutTheBooksIndex)
{
    tBookData book = SmallBook();
    book.fChapterContents = {"e1.kvdec"};
    book.fContentFiles = {{"e1.kvdec", std::string("https://a/1.ogg")}};
    // Both no book content file named and one named but absent leave the book with no enhanced
    // content, though e1.kvdec exists.
    for (const std::optional<std::string>& bep :
         {std::optional<std::string>(), std::optional<std::string>("missing.kvdec")})
    {
        book.fBookContent = bep;
        std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), kChapterLoadSuccess);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->mGetEnhancedContentTypes(-1), 0) << bep.value_or("no BEP");
        EXPECT_EQ(opened->mGetEnhancedContentTypes(0), 0) << bep.value_or("no BEP");
    }
}

TEST_F(tStoreBookTest, TheStoreIdNamesTheUserDataOnlyAsPlainText)
{
    struct Case
    {
        std::optional<std::string> id;
        std::string key;
    };
    const std::string sixtyFour(64, 'a'), sixtyFive(65, 'a'), long300(300, 'x');
    // For an empty or missing id, the key is a dash and the CRC of the index's absolute,
    // normalised path.
    const std::string bookKey = [&]
    {
        std::error_code ignored;
        const std::string folder =
            std::filesystem::absolute(mPath("Book/Book.kvdi"), ignored).lexically_normal().string();
        return "-" + HexCRC(folder);
    }();
    for (const Case& c : {
             // An id of up to 64 letters, digits, dashes and underscores is used as the key as it
             // stands. 65 characters, a slash, "..", a space or non-ASCII bytes give the CRC of
             // the id instead.
             Case{"SB-1001_x", "SB-1001_x"},
             Case{sixtyFour, sixtyFour},
             Case{sixtyFive, HexCRC(sixtyFive)},
             Case{long300, HexCRC(long300)},
             Case{"../x", HexCRC("../x")},
             Case{"a/b", HexCRC("a/b")},
             Case{"a b", HexCRC("a b")},
             Case{"\xC3\xA9t\xC3\xA9", HexCRC("\xC3\xA9t\xC3\xA9")},
             Case{"", bookKey},
             Case{std::nullopt, bookKey},
         })
    {
        SCOPED_TRACE(c.id.value_or("no LXI"));
        tBookData book = SmallBook();
        book.fTexts.clear();
        if (c.id)
            book.fTexts = {{"LXI", *c.id}};
        std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), kChapterLoadSuccess);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(U(opened->mGetUserDataPath()), UserDataName("Book", c.key));
        tString id("unchanged");
        opened->mGetBookID(id);
        // The id reads back as stored even when its CRC named the file.
        EXPECT_EQ(U(id), c.id.value_or("")) << "the id as stored";
    }
}

TEST_F(tStoreBookTest, NamesThatWouldLeaveTheBookFolderCountAsMissing)
{
    ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), StoreBook::PlainChapter("other.kvd", 1)));
    // A content file outside the book folder, carrying an audio URL, so using it would show up as
    // content.
    fFolder.mWriteFile("outside.kvdec", tIndexWriter().mText("AUR", "u").mFile());
    struct Case
    {
        std::vector<std::string> chapters;
        std::optional<std::string> bookContent;
        std::vector<std::string> chapterContents;
        long status;
        std::vector<unsigned long> made;
        // The expected content type for each chapter that was made, by position.
        std::vector<long> content; // by chapter position
    };
    const std::string outside = mPath("other.kvd");
    for (const Case& c : {
             // A name that climbs out with "..", or an absolute path to a chapter outside, counts
             // as missing.
             Case{{"../other.kvd", "c1.kvd"}, {}, {}, kStoreChapterNotMade, {1}, {0}},
             Case{{outside, "c1.kvd"}, {}, {}, kStoreChapterNotMade, {1}, {0}},
             Case{{"sub/../c1.kvd", "./c2.kvd", "sub/c3.kvd"},
                  {},
                  {},
                  kStoreChapterNotMade,
                  {1, 2},
                  {0, 0}},
             Case{{"c1.kvd", "c2.kvd"},
                  mPath("outside.kvdec"),
                  {"e1.kvdec", "e1.kvdec"},
                  kChapterLoadSuccess,
                  {0, 1},
                  {0, 0}},
             Case{{"c1.kvd", "c2.kvd"},
                  "../outside.kvdec",
                  {"e1.kvdec", "e1.kvdec"},
                  kChapterLoadSuccess,
                  {0, 1},
                  {0, 0}},
             Case{{"c1.kvd", "c2.kvd"},
                  "book.kvdec",
                  {"../outside.kvdec", "e1.kvdec"},
                  kChapterLoadSuccess,
                  {0, 1},
                  {0, 1}},
         })
    {
        SCOPED_TRACE(testing::PrintToString(c.chapters) + " " + c.bookContent.value_or("") + " " +
                     testing::PrintToString(c.chapterContents));
        tBookData book = SmallBook();
        StoreBook::tChapterData third = book.fChapters[2];
        third.fFile = "sub/c3.kvd";
        // The subfolder must exist before the writer puts the fourth chapter, sub/c3.kvd, in it.
        std::filesystem::create_directories(mPath("Book/sub"));
        book.fChapters.push_back(third);
        book.fChapterFiles = c.chapters;
        book.fBookContent = c.bookContent;
        book.fChapterContents = c.chapterContents;
        book.fContentFiles = {{"book.kvdec", std::nullopt}, {"e1.kvdec", std::string("u")}};
        std::unique_ptr<tComicBook> opened = mOpen(mWrite(book), c.status);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(ChapterIndexes(*opened), c.made);
        std::vector<long> content;
        for (unsigned long i = 0; i < opened->mGetChapterCount(); ++i)
            content.push_back(opened->mGetEnhancedContentTypes(long(i)));
        EXPECT_EQ(content, c.content);
        // The book folder is removed so the next case writes its book fresh.
        std::filesystem::remove_all(mPath("Book"));
    }
}

TEST_F(tStoreBookTest, AMissingIndexIsLookedForInTheFolder)
{
    const std::string index = mWrite(SmallBook(), "Title");
    // The index is renamed, so the path opened below names a file that does not exist.
    std::filesystem::rename(index, mPath("Title/Title.kvdi"));
    std::unique_ptr<tComicBook> book = mOpen(mPath("Title/Book.kvdi"), kChapterLoadSuccess);
    ASSERT_NE(book, nullptr);
    // The missing index is found by searching its folder, and the book's path becomes that folder
    // rather than the index file.
    EXPECT_EQ(U(book->mGetPath()), mPath("Title")) << "the book's path is the folder searched";
    EXPECT_EQ(U(static_cast<tFolderComicBook&>(*book).mGetBookFolder()), mPath("Title"));
    EXPECT_EQ(book->mGetChapterCount(), 3u);
    // The store id B-1 still names the user-data file after the index has been found under another
    // name.
    EXPECT_EQ(U(book->mGetUserDataPath()), UserDataName("Title", "B-1"));

    // The index is found whatever it is named, not only when it matches the folder's name.
    std::filesystem::rename(mPath("Title/Title.kvdi"), mPath("Title/Another.kvdi"));
    book = mOpen(mPath("Title/Book.kvdi"), kChapterLoadSuccess);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->mGetChapterCount(), 3u);
}

} // namespace
