/*
 * Tests the page display's background caching on the recording display from the support header:
 * the order in which its cache thread decodes pages, how a request for a page that has not been
 * delivered waits for it, how textures are made for each scale, how the decoded-image byte budget
 * limits what stays cached, and how stopping, clearing and resampling behave. Each test hands
 * chapterless pages in with mDeliver, then polls the recorder's decode log or the display's cache
 * flags, read under the recorder's lock or the display's own mutex. The fixture's tear-down puts
 * the loader statics and both budgets back after every test.
 */
#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

using namespace ReaderTest;
using tPages = std::vector<unsigned long>;

// Long enough for a thread that should be idle to show that it is not.
void GiveItTime()
{
    // Called after a WaitUntil has seen the expected number of decodes, so that any decode beyond
    // them has time to be logged before the exact comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

TEST_F(tPageDisplayTest, TheCacheThreadCachesTheNearestPagesFirstThenIdles)
{
    mMakePages(20);
    tRecordingDisplay display;
    mDeliver(display, mAll(), 10);
    // Page 10 first, then its neighbours alternating behind and ahead out to four away, then pages
    // 0, 1 and 2; the comparison is exact, so any change in how the thread picks its next page
    // shows here.
    const tPages expected = {10, 9, 11, 8, 12, 7, 13, 6, 14, 0, 1, 2};
    WaitUntil([&] { return display.mDecoded().size() >= expected.size(); });
    GiveItTime();
    EXPECT_EQ(display.mDecoded(), expected);
    tPages sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    // mCachedPages lists pages in index order, so the expected decodes are sorted before
    // comparing.
    EXPECT_EQ(display.mCachedPages(), sorted);
    // A move brings the new neighbours in.
    display.currentPage = 16;
    // From 16, pages 16, 15, 17, 18 and 19 are new, 14 and below are already cached, and no page
    // lies past 19 in a chapter of 20, so exactly five more decodes are expected, the current page
    // first.
    WaitUntil([&] { return display.mDecoded().size() >= expected.size() + 5; });
    GiveItTime();
    const tPages decoded = display.mDecoded();
    // Only the decodes after the first twelve are compared.
    EXPECT_EQ(tPages(decoded.begin() + long(expected.size()), decoded.end()),
              (tPages{16, 15, 17, 18, 19}));
}

// The state DeliverAfterFivePolls works on, passed to it as the not-cached callback's user data;
// in the test both pointers name the same display.
struct tDeliverLater
{
    tPageDisplay* fDisplay;
    tRecordingDisplay* fRecording;
    tComicBookPage* fPage;
    // How many times the callback has been called so far.
    int fPolls = 0;
    // Set at the delivering call: true if the decode log was still empty then.
    bool fNothingElseMeanwhile = true;
};

// Acts as the loader on the not-cached callback: the first four calls do nothing, so the display
// has to keep polling, and the fifth publishes the page as ready and adds it.
void DeliverAfterFivePolls(void* user)
{
    tDeliverLater& later = *static_cast<tDeliverLater*>(user);
    if (++later.fPolls != 5)
        return;
    // An empty log here means the cache thread decoded nothing while the request was waiting.
    later.fNothingElseMeanwhile = later.fRecording->mDecoded().empty();
    // The page is marked ready before it is added, in the order a load would publish it.
    tChapterLoadManager::mMarkAsReadyForUI(long(later.fPage->mGetIndex()));
    later.fDisplay->mAddPage(later.fPage, later.fPage->mGetIndex());
}

TEST_F(tPageDisplayTest, ARequestWaitsForItsPageAndIsCachedFirst)
{
    mMakePages(20);
    // A running load of 20 pages is published, so the missing page counts as still to come rather
    // than as never coming.
    mPublishLoading(20);
    tRecordingDisplay display;
    std::vector<tComicBookPage*> delivered = mAll();
    // Index 15 is removed, so page 15 is the only one not delivered.
    delivered.erase(delivered.begin() + 15);
    for (tComicBookPage* page : delivered)
        tChapterLoadManager::mMarkAsReadyForUI(long(page->mGetIndex()));
    // The request stands before the thread's first pass.
    display.mutex.mLock();
    mDeliver(display, delivered, 10);
    display.requestedPage = 15;
    display.mutex.mUnlock();
    // fPolls starts at 0 and fNothingElseMeanwhile at true.
    tDeliverLater later{&display, &display, fPages[15].get()};
    display.pageNotCachedCallback = DeliverAfterFivePolls;
    display.pageNotCachedUserData = &later;
    unsigned long width = 0, height = 0;
    // This call does not return until the fifth poll has delivered page 15; the 10 by 10 comes
    // from the recorder's default fSize.
    ASSERT_TRUE(display.mGetPageBitmapDimensions(15, width, height));
    EXPECT_EQ(width, 10u);
    EXPECT_EQ(height, 10u);
    EXPECT_TRUE(later.fNothingElseMeanwhile);
    ASSERT_FALSE(display.mDecoded().empty());
    EXPECT_EQ(display.mDecoded().front(), 15u);
    // The wait leaves the loader's fWaitingOnPage at the page it waited for.
    EXPECT_EQ(tChapterLoadManager::fWaitingOnPage, 15);
}

TEST_F(tPageDisplayTest, OneTextureIsMadeForEachScaleAskedFor)
{
    mMakePages(3);
    tRecordingDisplay display;
    // Page 0 decodes to 40 by 60, page 2 to nothing, and page 1 to the default 10 by 10.
    display.fSizes = {{0, {40, 60}}, {2, {0, 0}}};
    mDeliver(display, mAll(), 0);
    // Empties the graphics log so that only the uploads and deletes from here on are counted.
    mGraphics().mTakeLog();
    // A scale of 0.5 on 40 by 60 gives 20 by 30.
    tUIBitmapData* half = display.mGetPageBitmapData(0, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->mGetWidth(), 20u);
    EXPECT_EQ(half->mGetHeight(), 30u);
    // Asking again at the same scale returns the same texture without a new upload.
    EXPECT_EQ(display.mGetPageBitmapData(0, 0.5f), half);
    // 40 × 0.3 = 12 and 60 × 0.3 = 18.
    tUIBitmapData* smaller = display.mGetPageBitmapData(0, 0.3f);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->mGetWidth(), 12u);
    EXPECT_EQ(smaller->mGetHeight(), 18u);
    // Two uploads, and the first texture deleted when the scale changed.
    const std::vector<std::string> log = mGraphics().mTakeLog();
    // rfind with position 0 tests whether a log line starts with the word.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("upload", 0) == 0; }),
              2);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("delete", 0) == 0; }),
              1);
    unsigned long width = 0, height = 0;
    // The dimensions are those of the decoded picture, not of the last texture.
    ASSERT_TRUE(display.mGetPageBitmapDimensions(0, width, height));
    EXPECT_EQ(width, 40u);
    EXPECT_EQ(height, 60u);
    // A page that decodes to nothing is cached all the same and takes the
    // place of the page before it (10 by 10).
    tUIBitmapData* unreadable = display.mGetPageBitmapData(2, 2.0f);
    // Page 1's 10 by 10 at a scale of 2 gives the 20 by 20 checked here.
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->mGetWidth(), 20u);
    EXPECT_EQ(unreadable->mGetHeight(), 20u);
    ASSERT_TRUE(display.mGetPageBitmapDimensions(2, width, height));
    EXPECT_EQ(width, 10u);
    EXPECT_EQ(height, 10u);
    EXPECT_TRUE(display.mIsCached(2));
}

TEST_F(tPageDisplayTest, WaitsForPagesThatWillNotComeEndAtOnce)
{
    struct Case
    {
        const char* what;
        unsigned long page;
        bool stopCache;
        bool loading;
        bool stopped;
    };
    // Page 8 is past the end of 8 pages; page 7 is delivered, yet with the thread stopped its
    // request is expected to fail at once too; page 6 is never delivered, with the load either
    // ended or stopped.
    const Case cases[] = {
        {"past the end", 8, false, true, false},
        {"with the cache thread stopped", 7, true, false, false},
        {"not delivered, the load ended", 6, false, false, false},
        {"not delivered, the load stopped", 6, false, true, true},
    };
    mMakePages(8);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tRecordingDisplay display;
        // Pages 0 to 5 only; 7 exists as the array's end.
        std::vector<tComicBookPage*> some = mAll();
        some.erase(some.begin() + 6);
        mDeliver(display, some, 0);
        // The thread is stopped before the request is made.
        if (c.stopCache)
            display.mWaitForCacheThread();
        if (c.loading)
            mPublishLoading(8);
        // Only the last case sets the stop flag.
        tChapterLoadManager::fStopLoadingComic = c.stopped;
        unsigned long width = 0, height = 0;
        EXPECT_EQ(display.mGetPageBitmapData(c.page, 1.0f), nullptr);
        EXPECT_FALSE(display.mGetPageBitmapDimensions(c.page, width, height));
        display.mutex.mLock();
        EXPECT_EQ(display.requestedPage, -1);
        display.mutex.mUnlock();
        // Reset inside the loop, since the fixture's tear-down runs only once, after every case.
        tChapterLoadManager::fIsDoneLoading = true;
        tChapterLoadManager::fStopLoadingComic = false;
    }
}

TEST_F(tPageDisplayTest, StoppingAndClearing)
{
    // Nothing is delivered to this display, so no thread was ever started.
    tRecordingDisplay idle;
    // No thread runs: the stop returns at once.
    idle.mWaitForCacheThread();
    idle.mClearAllImages();

    mMakePages(4);
    tRecordingDisplay display;
    mDeliver(display, mAll(), 0);
    // Waits until all four pages are cached before the clear.
    WaitUntil([&] { return display.mCachedPages().size() == 4; });
    display.mClearAllImages();
    // The clear stops the thread and empties all four per-page arrays.
    EXPECT_FALSE(display.cachingThreadRunning);
    EXPECT_TRUE(display.pages.empty());
    EXPECT_TRUE(display.pageImages.empty());
    EXPECT_TRUE(display.pageTextures.empty());
    EXPECT_TRUE(display.pageCached.empty());
    // The next page in starts a new thread.
    display.mAddPage(fPages[3].get(), 3);
    WaitUntil([&] { return display.mIsCached(3); });
    // Only page 3 was added, yet the arrays grow to four because they are indexed by page.
    EXPECT_EQ(display.pages.size(), 4u);
}

TEST_F(tPageDisplayTest, DecodingHoldsNoLockAndAReplacedPageDropsItsResult)
{
    mMakePages(3);
    tRecordingDisplay display;
    // The gate lets no decode through, so the thread is held inside its first decode, which the
    // test waits to reach.
    display.fGate.mAllow(0);
    mDeliver(display, mAll(), 0);
    display.fGate.mWaitForArrivals(1);
    // The interface thread gets the lock and hands a page in meanwhile.
    ASSERT_TRUE(display.mutex.mTryToLock());
    display.mutex.mUnlock();
    tComicBookPage replacement(0);
    // Page 0 is replaced while its old decode is still running.
    display.mAddPage(&replacement, 0);
    display.fGate.mOpen();
    WaitUntil([&] { return display.mCachedPages().size() == 3; });
    const auto decodes = display.mDecodes();
    ASSERT_GE(decodes.size(), 2u);
    // The first decode is of the old page 0 and the second of the replacement: the old result is
    // dropped and the page decoded again.
    EXPECT_EQ(decodes[0].first, fPages[0].get());
    EXPECT_EQ(decodes[1].first, &replacement);
    // The replacement lives on the stack and is destroyed before the display, so the thread that
    // may still decode it is stopped here.
    display.mWaitForCacheThread();
}

TEST_F(tPageDisplayTest, TheDecodedImagesKeepWithinTheirBudget)
{
    mMakePages(20);
    tRecordingDisplay display;
    // 100 by 100 at 24 bits: 30,000 bytes a page; room for three.
    display.fSize = {100, 100};
    // Page 5 alone takes 400 × 400 × 3 = 480,000 bytes, far over the budget.
    display.fSizes = {{5, {400, 400}}};
    tPageDisplay::fDecodedByteBudget = 3 * 30000;
    // Sums row bytes times height of every held image, taken under the display's mutex.
    const auto held = [&]
    {
        uint64_t bytes = 0;
        display.mutex.mLock();
        for (const tAutoPtr<tImage>& image : display.pageImages)
            if (image)
                bytes += uint64_t(image->mGetRowWidthInBytes()) * image->mGetHeight();
        display.mutex.mUnlock();
        return bytes;
    };
    struct Step
    {
        long current;
        tPages cached;
    };
    const Step steps[] = {
        {10, {9, 10, 11}},
        // One on: 12 comes in, the farthest (9) goes.
        {11, {10, 11, 12}},
        // A page larger than the budget is cached when it is current, alone.
        {5, {5}},
    };
    mDeliver(display, mAll(), steps[0].current);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.current);
        // The thread picks up the new current page on its own; no request is made.
        display.currentPage = step.current;
        WaitUntil([&] { return display.mCachedPages() == step.cached; });
        // And nothing more after.
        GiveItTime();
        EXPECT_EQ(display.mCachedPages(), step.cached);
        // Page 5 alone is over the budget, so the limit is not checked for that step.
        if (step.current != 5)
        {
            EXPECT_LE(held(), tPageDisplay::fDecodedByteBudget);
        }
    }
    // A requested page is cached whatever the budget.
    unsigned long width = 0, height = 0;
    // Page 18 is far from the current page 5 and is requested through the blocking call.
    ASSERT_TRUE(display.mGetPageBitmapDimensions(18, width, height));
    EXPECT_TRUE(display.mIsCached(18));
}

// A page is resampled for its texture straight from its decoded pixels: the
// result owns its pixels and palette, so it outlives the page's image, which
// is left as it was.
TEST(tPageDisplayResampling, TheCopyOwnsItsPixelsAndTheSourceStaysAsItWas)
{
    struct Case
    {
        const char* name;
        unsigned long depth;
        unsigned long width, height; // asked for
    };
    // Each case resamples an 8 by 4 source: smaller, to the same size, larger, and with a palette.
    const Case cases[] = {
        {"colour, smaller", 24, 4, 2},
        {"colour, the same size", 24, 8, 4},
        {"with alpha, larger", 32, 16, 8},
        {"palette, smaller", 8, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<tImage>(8, 4, c.depth);
        // The row stride for 8 pixels at the case's depth; the buffer holds 4 such rows, owned by
        // the source.
        const unsigned long rowBytes = gImageRowBytes(8, uint32_t(c.depth));
        source->mSetRowWidthInBytes(rowBytes);
        source->mSetFullImage(gNewImageBuffer(4, rowBytes));
        source->mSetDeleteFullImageDataOnExit(true);
        for (unsigned long i = 0; i < rowBytes * 4; ++i)
            source->mGetFullImage()[i] = static_cast<unsigned char>(c.depth == 8 ? i % 2 : 200);
        if (c.depth == 32)
            source->m32BitImageContainsAlphaMask(true);
        if (c.depth == 8)
        {
            // Two palette entries of four bytes each; entry 1 starts at byte 4 with 40.
            unsigned char* palette = new unsigned char[2 * 4]{10, 20, 30, 0, 40, 50, 60, 0};
            source->mSetColorData(palette, 2);
            source->mSetDeleteColorDataDataOnExit(true);
        }
        // A copy of the source pixels, to show afterwards that resampling left them unchanged.
        const std::vector<unsigned char> before(source->mGetFullImage(),
                                                source->mGetFullImage() + rowBytes * 4);

        tAutoPtr<tImage> scaled = tPageDisplay::mResampled(source.get(), c.width, c.height);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->mGetWidth(), c.width);
        EXPECT_EQ(scaled->mGetHeight(), c.height);
        EXPECT_EQ(scaled->mGetBitDepth(), c.depth);
        EXPECT_NE(scaled->mGetFullImage(), source->mGetFullImage());
        EXPECT_TRUE(scaled->mDeleteFullImageDataOnExit());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), source->mGetFullImage()));
        if (c.depth == 8)
        {
            ASSERT_NE(scaled->mGetColorData(), nullptr);
            EXPECT_NE(scaled->mGetColorData(), source->mGetColorData());
        }
        // The page's image goes first; what was resampled still reads.
        source.reset();
        const unsigned long scaledRow = scaled->mGetRowWidthInBytes();
        // Only the bytes of real pixels in each row are checked, not any padding up to the row
        // stride.
        const unsigned long pixelBytes = gImageRowBytes(c.width, uint32_t(c.depth));
        for (unsigned long y = 0; y < c.height; ++y)
            for (unsigned long x = 0; x < pixelBytes; ++x)
            {
                const unsigned char value = scaled->mGetFullImage()[y * scaledRow + x];
                if (c.depth != 8)
                {
                    EXPECT_EQ(value, 200) << x << "," << y;
                }
                else
                {
                    EXPECT_LE(value, 1) << x << "," << y;
                }
            }
        if (c.depth == 8)
        {
            // Byte 4 is the first byte of palette entry 1, so the palette was copied whole.
            EXPECT_EQ(scaled->mGetColorData()[4], 40);
        }
    }
    // Nothing to resample, or nothing to resample to.
    EXPECT_FALSE(tPageDisplay::mResampled(nullptr, 4, 4));
    tImage empty;
    EXPECT_FALSE(tPageDisplay::mResampled(&empty, 4, 4));
}

} // namespace
