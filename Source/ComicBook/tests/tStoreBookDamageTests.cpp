/*
 * Tests that a damaged store book, or a damaged chapter index, either opens or fails with a known
 * status, and that every reading call then survives. DamageBook builds a small book that fills
 * every kind of block. Damaged turns an index file into each truncation and each single-byte flip.
 * Each variant is written over the real file and opened, and if it opens, ReadEveryPage runs every
 * page query on it. Each test also requires at least one variant to open, so the loop is not
 * passed by failures alone.
 */
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "tComicBookTestSupport.h"

#include "Source/ComicBook/tFolderComicBook.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tKVDFileComicChapter.h"

#include <memory>
#include <set>

namespace
{

using namespace ComicTest;
using StoreBook::tBookData;
using StoreBook::tChapterData;

// Small, but with a block of every kind: two chapters of two pages with a
// panel, a text and a link each, thumbnails, and enhanced content.
tBookData DamageBook()
{
    tBookData book;
    book.fVersion = tBytes{1, 1};
    book.fTexts = {{"LXI", "D-1"}, {"BKN", "Damaged"}, {"BAU", "W"}};
    // Two chapter files built the same way, so the book index lists more than one chapter.
    for (const char* file : {"c1.kvd", "c2.kvd"})
    {
        tChapterData chapter = StoreBook::PlainChapter(file, 2, 4, 4);
        chapter.fTitle = "T";
        chapter.fVersion = tBytes{1, 1};
        chapter.fFormats = "10";
        chapter.fSides = "RL";
        chapter.fAudio = "https://a/";
        chapter.fThumbnail = PngPage(2, 2);
        for (StoreBook::tPageData& page : chapter.fPages)
        {
            page.fName = "n";
            page.fHotSpots.push_back({"TOV", {0, 0, 2, 2}, "t", "r"});
            page.fHotSpots.push_back({"HWB", {1, 1, 3, 3}, "https://b/", {}});
        }
        book.fChapters.push_back(chapter);
    }
    book.fChapterThumbnails = {{1, PngPage(2, 2)}};
    book.fBookContent = "b.kvdec";
    book.fChapterContents = {"e.kvdec"};
    book.fContentFiles = {{"b.kvdec", std::nullopt}, {"e.kvdec", std::string("u")}};
    return book;
}

// The bytes cut at every length, then with each byte flipped in turn.
std::vector<tBytes> Damaged(const tBytes& bytes)
{
    // For n bytes, n truncations (lengths 0 to n-1; the full length is left out) plus n flips, 2n
    // variants in all; 3 bytes give lengths 0, 1, 2 and three flipped copies.
    std::vector<tBytes> variants;
    for (size_t length = 0; length < bytes.size(); ++length)
        variants.emplace_back(bytes.begin(), bytes.begin() + long(length));
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        variants.push_back(bytes);
        // XOR with 0xFF inverts every bit, so the flipped byte always differs from the original.
        variants.back()[i] ^= 0xFF;
    }
    return variants;
}

// Any status from opening a damaged book or chapter must be one of these.
const std::set<long> kKnownStatuses = {
    kChapterLoadSuccess,  kChapterUnknownKind, kIndexMissing,   kIndexEmpty, kIndexNewerFormat,
    kChapterFileNotFound, kArchiveUnreadable,  kNoChapterIndex, kNoPageList, kStoreChapterNotMade};

// Everything the reader asks of a chapter's pages once they are loaded.
void ReadEveryPage(tComicBookChapter& chapter)
{
    // A page may fail to load with kArchiveUnreadable, or be missing altogether; the remaining
    // queries are only checked for returning.
    for (unsigned long i = 0; i < chapter.mGetNumberOfPages(); ++i)
    {
        const long status = chapter.mLoadPage(i);
        EXPECT_TRUE(status == kChapterLoadSuccess || status == kArchiveUnreadable) << status;
        tComicBookPage* page = chapter.mGetPage(i);
        if (page == nullptr)
            continue;
        // Inclusive bound, so each page is also asked for one panel index past its last.
        for (unsigned long panel = 0; panel <= page->mGetNumPanels(); ++panel)
        {
            rect2D<long> rect;
            std::vector<point2D<unsigned long>> points;
            page->mGetPanelRect(panel, rect);
            page->mGetPanelPolygonPoints(panel, points);
        }
        page->mGetHotSpot(1, 1);
        for (const tHotSpot* spot : page->mGetPanelTexts())
        {
            std::vector<unsigned long> xs, ys;
            spot->mGetPanelBounds(xs, ys);
        }
    }
    chapter.mGetChapterThumbnail();
    tString url;
    chapter.mGetAssociatedAudioURL(url);
}

using tDamagedStoreBookTest = tBookFolderTest;

TEST_F(tDamagedStoreBookTest, ABookIndexCutOrFlippedOpensOrFailsWithAStatus)
{
    const tBookData book = DamageBook();
    const std::string index = StoreBook::WriteStoreBook(mPath("Book"), book);
    ASSERT_FALSE(index.empty());
    size_t opened = 0;
    // Damages only the book index; the chapter files stay intact.
    for (const tBytes& bytes : Damaged(StoreBook::BookIndex(book).mFile()))
    {
        ASSERT_TRUE(StoreBook::WriteFile(index, bytes));
        eChapterLoadStatus made = kNothingOpenedYet;
        std::unique_ptr<tComicBook> damaged(tComicBook::mOpenComicBook(T(index), made));
        // Making the book either succeeds or reports kStoreBookUnusable; a null book is skipped.
        ASSERT_TRUE(made == kChapterLoadSuccess || made == kStoreBookUnusable) << made;
        if (damaged == nullptr)
            continue;
        tTestManager manager;
        const long status = damaged->mOpenForReading(&manager);
        EXPECT_EQ(kKnownStatuses.count(status), 1u) << status;
        std::vector<tString> data;
        damaged->mGetBookData(data);
        // A book opened from this index is taken to be a tFolderComicBook.
        static_cast<tFolderComicBook&>(*damaged).mLoadChapterInfoFromIndex();
        // Runs from -1 through the chapter count inclusive, one index below and one above the
        // valid range.
        for (long chapter = -1; chapter <= long(damaged->mGetChapterCount()); ++chapter)
            damaged->mGetEnhancedContentTypes(chapter);
        if (status == kChapterLoadSuccess)
        {
            ++opened;
            ReadEveryPage(*damaged->mGetCurrentChapter());
        }
    }
    // At least one damaged variant must still open.
    EXPECT_GT(opened, 0u);
}

TEST_F(tDamagedStoreBookTest, AChapterIndexCutOrFlippedOpensOrFailsWithAStatus)
{
    const tChapterData chapter = DamageBook().fChapters[0];
    size_t opened = 0;
    for (const tBytes& bytes : Damaged(StoreBook::ChapterIndex(chapter).mFile()))
    {
        // Writes the chapter with the damaged index bytes into the test folder.
        ASSERT_TRUE(StoreBook::WriteChapter(fFolder.mPath(), chapter, bytes));
        tKVDFileComicChapter damaged(T(mPath(chapter.fFile)), 0);
        // Opened without a load manager.
        const long status = damaged.mOpenForReading(nullptr);
        EXPECT_EQ(kKnownStatuses.count(status), 1u) << status;
        if (status != kChapterLoadSuccess)
            continue;
        ++opened;
        ReadEveryPage(damaged);
        // Pages past the page list, as a damaged list leaves them.
        damaged.mAddNewPage(damaged.mGetNumberOfPages() + 2, nullptr, kImageStorePage);
    }
    EXPECT_GT(opened, 0u);
}

} // namespace
