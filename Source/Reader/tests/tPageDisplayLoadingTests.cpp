/*
 * Tests that load a comic archive into a page display through the load managers and then ask the
 * display for page bitmaps and sizes. Each test builds its input as either a zip written to a
 * temporary folder or a gated chapter. It then drives the load to its end and checks that a
 * failed, stopped or out-of-range page gives nothing at once instead of waiting. Every test clears
 * the display's images and lets the loader's thread finish before ending.
 */
#include "tPageDisplayTestSupport.h"

#include "Files/Archives/tests/tZipWriter.h"
#include "Graphics/tUIBitmapData.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

using namespace ReaderTest;

// A book loading into a display of its own, cleared when the load ends.
struct tBookInDisplay
{
    // The display field is declared before load, so it is built before load receives it; swapping
    // the two fields would hand load an unbuilt display.
    explicit tBookInDisplay(const std::string& path) : load(path, display) {}

    tPageDisplay display;
    tBookLoadedInto load;
    // These are aliases into load, so the tests reach the book and its manager without naming
    // load.
    std::unique_ptr<tComicBook>& book = load.book;
    tBookLoadManager& manager = load.manager;
};

class tPageDisplayLoadingTest : public tPageDisplayTest
{
protected:
    void SetUp() override
    {
        tPageDisplayTest::SetUp();
        RegisterBookArchiveReaders();
        ASSERT_TRUE(fFolder.mIsValid());
    }
    std::string mPath(const std::string& name) const { return fFolder.mPathOf(name); }

    tTestTempFolder fFolder;
};

TEST_F(tPageDisplayLoadingTest, ABookLoadsIntoTheDisplayAndItsPagesDecode)
{
    // Page 3 states more bytes than it holds: its load fails.
    std::vector<tZipMember> members;
    for (unsigned i = 0; i < 8; ++i)
        members.push_back(ZipMember("p" + std::to_string(i) + ".png", PngPage(40, 60, i + 1), 0));
    // Stating 100 bytes more than page 3 holds makes reading that member fail, while the other
    // seven pages load.
    members[3].fStatedSize = members[3].fData.size() + 100;
    ASSERT_TRUE(WriteZip(mPath("eight.cbz"), members));
    tBookInDisplay reading(mPath("eight.cbz"));
    ASSERT_NE(reading.book, nullptr);
    tPageDisplay& display = reading.display;
    tBookLoadManager& manager = reading.manager;
    HandOverUntilDone(manager);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
    display.layoutValid = true;
    tUIBitmapData* half = display.mGetPageBitmapData(0, 0.5f);
    ASSERT_NE(half, nullptr);
    // Asking at scale 0.5 halves the 40 x 60 page to 20 x 30.
    EXPECT_EQ(half->mGetWidth(), 20u);
    EXPECT_EQ(half->mGetHeight(), 30u);
    for (unsigned long page : {1ul, 7ul, 6ul})
    {
        unsigned long width = 0, height = 0;
        EXPECT_TRUE(display.mGetPageBitmapDimensions(page, width, height)) << page;
        EXPECT_EQ(width, 40u);
        EXPECT_EQ(height, 60u);
    }
    // The failed page never comes: the wait ends at once without it.
    EXPECT_EQ(display.mGetPageBitmapData(3, 1.0f), nullptr);
    unsigned long width = 0, height = 0;
    EXPECT_FALSE(display.mGetPageBitmapDimensions(3, width, height));
    display.mClearAllImages();
    // This waits until the icon thread has ended, so it no longer runs when reading goes out of
    // scope.
    WaitUntil([&] { return !manager.mIsIconThreadRunning(); });
}

TEST_F(tPageDisplayLoadingTest, WaitsEndForAFailedPageAndAfterAStopWhileTheLoadRuns)
{
    tGatedChapter chapter(12);
    // The load of page 3 is made to fail.
    chapter.fFailing = {3};
    tPageDisplay display;
    tChapterLoadManager manager(nullptr, &display, nullptr, 0);
    display.pageNotCachedCallback = HandOverNextPage;
    display.pageNotCachedUserData = &manager;
    ASSERT_EQ(manager.mOpenForReading(&chapter, 0, 0), kChapterLoadSuccess);
    chapter.fGate.mAllow(6);
    manager.mStartChapterLoad();
    // Six loads may pass, so waiting for a seventh arrival leaves one request held at the gate
    // while the earlier pages, including the failing page 3, are done.
    chapter.fGate.mWaitForArrivals(7);
    manager.mRebuildPageDisplay();
    unsigned long width = 0, height = 0;
    EXPECT_TRUE(display.mGetPageBitmapDimensions(5, width, height));
    EXPECT_FALSE(display.mGetPageBitmapDimensions(3, width, height));
    // Stopped, page 9 will not come; past the end nothing ever does.
    tChapterLoadManager::fStopLoadingComic = true;
    EXPECT_EQ(display.mGetPageBitmapData(9, 1.0f), nullptr);
    EXPECT_EQ(display.mGetPageBitmapData(12, 1.0f), nullptr);
    // Opening the gate releases the held load so the thread can notice the stop and end.
    chapter.fGate.mOpen();
    WaitUntil([&] { return !manager.mIsLoadThreadRunning(); });
    EXPECT_FALSE(display.mGetPageBitmapDimensions(9, width, height));
    display.mClearAllImages();
}

TEST_F(tPageDisplayLoadingTest, AGivenBackPageIsReadBackWhenTheCurrentPageNearsIt)
{
    std::vector<tZipMember> members;
    const tBytes picture = PngPage(16, 24);
    for (unsigned i = 0; i < 30; ++i)
        members.push_back(ZipMember("p" + std::to_string(i) + ".png", picture, 0));
    ASSERT_TRUE(WriteZip(mPath("thirty.cbz"), members));
    // The budget holds the bytes of ten of the thirty identical pictures and is set before the
    // book loads, so far pages give theirs back.
    tComicBookChapter::fImageByteBudget = picture.size() * 10;
    tBookInDisplay reading(mPath("thirty.cbz"));
    ASSERT_NE(reading.book, nullptr);
    tPageDisplay& display = reading.display;
    tBookLoadManager& manager = reading.manager;
    HandOverUntilDone(manager);
    tComicBookChapter& chapter = *reading.book->mGetCurrentChapter();
    // Before any layout the bytes stay nearest the start page.
    tComicBookPage* far = chapter.mGetPage(25);
    ASSERT_TRUE(far->mHasGivenBackBytes());
    // The thumbnail and panel count are kept to check that reading the bytes back leaves them as
    // they were.
    const tImage* thumbnail = far->mGetThumbnail();
    const unsigned long panels = far->mGetNumPanels();
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);

    // Making page 25 current and the layout valid moves the caching toward it, so its bytes are
    // read back.
    display.currentPage = 25;
    display.layoutValid = true;
    WaitUntil([&] { return display.mGetPageBitmapData(25, 1.0f) != nullptr; });
    unsigned long width = 0, height = 0;
    ASSERT_TRUE(display.mGetPageBitmapDimensions(25, width, height));
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 24u);
    EXPECT_GT(far->mGetImageSize(), 0u);
    EXPECT_EQ(far->mGetThumbnail(), thumbnail);
    EXPECT_EQ(far->mGetNumPanels(), panels);
    // The cache thread goes on through 21 to 29; the bytes follow it there.
    WaitUntil(
        [&]
        {
            for (unsigned long page = 21; page < 30; ++page)
                if (chapter.mGetPage(page)->mGetImageSize() == 0)
                    return false;
            return true;
        });
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    // Page 0 is now the farthest from the current page, so it is the one to have given up its
    // bytes.
    EXPECT_TRUE(chapter.mGetPage(0)->mHasGivenBackBytes());
    display.mClearAllImages();
    WaitUntil([&] { return !manager.mIsIconThreadRunning(); });
}

} // namespace
