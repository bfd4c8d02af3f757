/*
 * Tests that tBookLoadManager opens a book, publishes each opening's outcome through
 * tChapterLoadManager's static load status, and hands every page of a loaded chapter to the
 * receiver. They also cover the chapter-icon thread: it swaps thumbnails while the main thread
 * reads them, and it may outlive both the manager and the book. Each case builds a fresh manager,
 * whose construction must reset the status to kNothingOpenedYet, so the status read afterwards
 * belongs to that opening alone.
 */
#include "tLoadingTestSupport.h"

#include <memory>
#include <thread>

namespace
{

using namespace ComicTest;

class tBookLoadTest : public tBookFolderTest
{
};

TEST_F(tBookLoadTest, EveryOpeningEndsInAPublishedStatus)
{
    ASSERT_TRUE(WriteComic(mPath("book.cbz"), PngMembers({"p1.png", "p2.png"})));
    // The archive's only member is text, so the opening finds no pages and reports
    // kNoImageMembers.
    ASSERT_TRUE(WriteComic(mPath("words.cbz"), {{"readme.txt", {'h', 'i'}}}));
    ASSERT_TRUE(WriteComic(mPath("book.cbr"), PngMembers({"p1.png"})));
    struct Case
    {
        std::string path;
        long status;
    };
    // missing.cbz, notes.txt and store.kvdi are never written. notes.txt and store.kvdi still give
    // kind-specific statuses rather than kChapterFileNotFound, so the kind is judged from the path
    // before the file is looked for.
    const Case cases[] = {
        {"book.cbz", kChapterLoadSuccess},     {"book.cbr", kChapterLoadSuccess},
        {"missing.cbz", kChapterFileNotFound}, {"words.cbz", kNoImageMembers},
        {"notes.txt", kChapterUnknownKind},    {"store.kvdi", kStoreBookUnusable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        tBookLoadManager manager(nullptr, nullptr, nullptr);
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kNothingOpenedYet);
        eChapterLoadStatus status = kNothingOpenedYet;
        // The test owns the returned book through the unique_ptr, while mGetBook must return the
        // same pointer, or null when the opening failed.
        std::unique_ptr<tComicBook> book(manager.mOpenBookForReading(T(mPath(c.path)), status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(book != nullptr, c.status == kChapterLoadSuccess);
        EXPECT_EQ(manager.mGetBook(), book.get());
        if (c.status == kChapterLoadSuccess)
        {
            EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterOpenedForLoading);
            continue;
        }
        // Published as the end of the load, and the load stays ended.
        EXPECT_TRUE(tChapterLoadManager::fIsDoneLoading);
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), c.status);
        // A second read must give the same value, so reading the status neither consumes nor
        // changes it.
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), c.status);
    }
}

TEST_F(tBookLoadTest, AChapterTheBookCannotGiveIsPublished)
{
    tTestBook book(mPath("three.cbz"), 3, 4);
    tTestManager first;
    // Opening through first puts the book into the open-for-reading state that the cases below
    // depend on; closed is never opened and so gives kBookNotOpenForReading.
    ASSERT_EQ(book.mOpenForReading(&first), kChapterLoadSuccess);
    struct Case
    {
        const char* what;
        long chapter;
        long result;
        long published;
    };
    const Case cases[] = {
        {"past the end", 3, -1, kNoChapterToLoad},
        {"before the start", -2, -1, kNoChapterToLoad},
        {"the second", 1, kChapterLoadSuccess, kChapterOpenedForLoading},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tTestManager manager;
        // An out-of-range chapter returns -1, yet what is published is kNoChapterToLoad, not -1.
        EXPECT_EQ(manager.mOpenForReading(&book, c.chapter, 0), c.result);
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), c.published);
    }
    tTestManager manager;
    // A null book is treated like a missing chapter.
    EXPECT_EQ(manager.mOpenForReading(static_cast<tComicBook*>(nullptr), 0, 0), -1);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kNoChapterToLoad);
    tTestBook closed(mPath("closed.cbz"), 2, 2);
    EXPECT_EQ(manager.mOpenForReading(&closed, 1, 0), kBookNotOpenForReading);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kBookNotOpenForReading);
}

TEST_F(tBookLoadTest, ABookLoadsAndItsPagesReachTheDisplay)
{
    ASSERT_TRUE(WriteComic(mPath("seven.cbz"), PngMembers({"a.png", "b.png", "c.png", "d.png",
                                                           "e.png", "f.png", "g.png"})));
    // The manager goes first: its threads use the book.
    std::unique_ptr<tComicBook> book;
    tRecordingReceiver receiver;
    tBookLoadManager manager(nullptr, &receiver, nullptr);
    eChapterLoadStatus status = kNothingOpenedYet;
    book.reset(manager.mOpenBookForReading(T(mPath("seven.cbz")), status));
    ASSERT_NE(book, nullptr);
    manager.mStartChapterLoad();
    // As the reader does each frame until the status is 0.
    while (tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
    {
        manager.mRebuildPageDisplay();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more pass hands over pages that became ready after the loop's last pass saw the status
    // change.
    manager.mRebuildPageDisplay();
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
    const std::vector<unsigned long> expected = tChapterLoadManager::mMakeLoadOrder(7, 0);
    EXPECT_EQ(receiver.mAddedIndexes(), expected);
    for (const auto& [page, index] : receiver.fAdded)
    {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, book->mGetCurrentChapter()->mGetPage(index));
        EXPECT_GT(page->mGetImageSize(), 0u);
        EXPECT_NE(page->mGetThumbnail(), nullptr);
    }
    // The icon thread must finish before the book and manager are destroyed at the end of the
    // scope.
    WaitUntil([&] { return !manager.mIsIconThreadRunning(); });
}

// A book load manager holding a book the test made, as an opening would.
class tHoldingManager : public tBookLoadManager
{
public:
    explicit tHoldingManager(tComicBook* book) : tBookLoadManager(nullptr, nullptr, nullptr)
    {
        // fBook is set directly so the manager holds a book the test owns and deletes itself.
        fBook = book;
        EXPECT_EQ(mOpenForReading(book, 0, 0), kChapterLoadSuccess);
    }
};

TEST_F(tBookLoadTest, ThumbnailsSwappedByTheIconThreadStayReadable)
{
    tGatedBook book(mPath("store.cbz"), 4, 3);
    // After 300 rounds the last thumbnail is 2 + (299 % 5) = 6 wide, which the check below
    // expects.
    book.fIcons->fRounds = 300;
    tTestManager opener;
    ASSERT_EQ(book.mOpenForReading(&opener), kChapterLoadSuccess);
    tHoldingManager manager(&book);
    manager.mStartChapterLoad();
    // The main thread draws the shelf meanwhile: every pointer it gets stays
    // a whole picture.
    unsigned long seen = 0;
    // The reads are counted only so that they cannot be dropped; any torn picture would show up
    // here as a crash or a zero size.
    while (manager.mIsIconThreadRunning())
        for (unsigned long i = 0; i < 4; ++i)
            if (const tImage* thumbnail = book.mGetChapterThumbnail(i))
                seen += thumbnail->mGetWidth() * thumbnail->mGetHeight() > 0 ? 1 : 0;
    EXPECT_TRUE(book.fIcons->fDone);
    for (unsigned long i = 0; i < 4; ++i)
    {
        const tImage* last = book.mGetChapterThumbnail(i);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->mGetWidth(), 2u + (299 % 5));
    }
    (void)seen;
    WaitUntil([&] { return !manager.mIsLoadThreadRunning(); });
}

// The reader deletes the manager once the pages are in and the book when
// another opens: neither waits for the chapter-icon thread, whose
// thumbnails for a book that went are dropped.
TEST_F(tBookLoadTest, NothingWaitsForTheChapterIconThread)
{
    // Raw new lets the test delete the book, while the shared fIcons keeps the icon work alive
    // afterwards.
    auto* book = new tGatedBook(mPath("store.cbz"), 2, 1);
    const std::shared_ptr<tIconWork> icons = book->fIcons;
    icons->fRounds = 3;
    // No arrival is allowed through, so the icon thread blocks at its first arrival and is still
    // running when the manager and the book are deleted.
    icons->fGate.mAllow(0);
    tTestManager opener;
    ASSERT_EQ(book->mOpenForReading(&opener), kChapterLoadSuccess);
    auto* manager = new tHoldingManager(book);
    manager->mStartChapterLoad();
    icons->fGate.mWaitForArrivals(1);
    WaitUntil([&] { return !manager->mIsLoadThreadRunning(); });
    EXPECT_TRUE(manager->mIsIconThreadRunning());
    delete manager;
    delete book;
    icons->fGate.mOpen();
    WaitUntil([&] { return bool(icons->fDone); });
    // Once released, the thread finds its book gone and refuses its thumbnails instead of storing
    // them.
    EXPECT_TRUE(icons->fRefused);
}

} // namespace
