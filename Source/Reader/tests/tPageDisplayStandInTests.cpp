// A page display that does not wait for its pages, on a 400 x 300 display:
// a page not decoded yet is drawn by its stand-in at its fitted size, and by
// itself once the caching thread has decoded and resampled it, one page
// texture a frame; a request for a page the reader has left is not started.

#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "IOInterface/tIOBuffer.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <algorithm>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

namespace
{

using namespace ReaderTest;

// The pages fit 400 x 300 at 200 x 300; so are their textures made.
constexpr unsigned long kFittedWidth = 200, kFittedHeight = 300;

long PageUploads(const std::vector<std::string>& log)
{
    const std::string fitted =
        std::to_string(kFittedWidth) + "x" + std::to_string(kFittedHeight) + " in";
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& line) {
                             return line.rfind("upload", 0) == 0 && line.find(fitted) != line.npos;
                         });
}

// The size a slot draws its bitmap at.
std::pair<long, long> Drawn(const tPageDisplay::tDisplayInfo& slot)
{
    return {long(float(slot.bitmap->mGetWidth()) * slot.unitScale + 0.5f),
            long(float(slot.bitmap->mGetHeight()) * slot.unitScale + 0.5f)};
}

class tPageDisplayStandInTest : public tLaidOutDisplayTest
{
protected:
    tRecordingDisplay& mPlaceWithoutWaiting(unsigned long pages)
    {
        mMakePages(pages);
        tRecordingDisplay& display = mPlace();
        display.mSetWaitForPages(false);
        display.fSize = {100, 150};
        // Nothing decodes until the test says.
        display.fGate.mAllow(0);
        return display;
    }

    // Every page holds the bytes of the same JPEG, really decoded.
    void mLoadJpegPages(tRecordingDisplay& display, uint32_t width, uint32_t height)
    {
        display.fRealDecodes = true;
        const tBytes jpeg = ComicTest::JpegPage(width, height);
        for (const auto& page : fPages)
        {
            tIOBuffer stream(const_cast<unsigned char*>(jpeg.data()), jpeg.size());
            ASSERT_TRUE(stream.mOpenForRead());
            ASSERT_TRUE(page->mLoadMainImage(&stream, kImageSupported, kPageFormatSingle, 0));
        }
    }
};

TEST_F(tPageDisplayStandInTest, APageNotDecodedIsDrawnByItsStandInUntilItsResampledTextureComes)
{
    // Page 2 has a thumbnail; page 3 none: its place stays empty.
    const tBytes thumbnail = PngPage(20, 30);
    tIOBuffer stream(const_cast<unsigned char*>(thumbnail.data()), thumbnail.size());
    ASSERT_TRUE(stream.mOpenForRead());
    tRecordingDisplay& display = mPlaceWithoutWaiting(6);
    ASSERT_TRUE(fPages[2]->mLoadThumbnail(&stream, kImageSupported));
    mDeliver(display, mAll(), 2);
    display.mSetCurrentPage(2);

    const tPageDisplay::tDisplayInfo& center = display.displaySlots[tPageDisplay::kCenterPage];
    const tPageDisplay::tDisplayInfo& right = display.displaySlots[tPageDisplay::kRightSidePage];
    ASSERT_TRUE(display.mShowsStandIn(tPageDisplay::kCenterPage));
    EXPECT_EQ(center.bitmap->mGetWidth(), 20u);
    EXPECT_EQ(Drawn(center), std::make_pair(long(kFittedWidth), long(kFittedHeight)));
    // The empty place's shape is the page's within a pixel or two.
    ASSERT_TRUE(display.mShowsStandIn(tPageDisplay::kRightSidePage));
    EXPECT_EQ(Drawn(right).first, long(kFittedWidth));
    EXPECT_NEAR(Drawn(right).second, long(kFittedHeight), 2);
    EXPECT_EQ(display.mTextureOf(2), nullptr);

    // One decode: page 2's, resampled by the thread to twice its size.
    mGraphics().mTakeLog();
    display.fGate.mAllow(1);
    WaitUntil([&] { return display.mGetHeldDecodedBytes() >= kFittedWidth * kFittedHeight * 3; });
    mFrame();
    ASSERT_NE(display.mTextureOf(2), nullptr);
    EXPECT_EQ(center.bitmap, display.mTextureOf(2));
    EXPECT_EQ(center.unitScale, 1.0f);
    EXPECT_EQ(center.bitmap->mGetWidth(), kFittedWidth);
    EXPECT_EQ(PageUploads(mGraphics().mTakeLog()), 1);

    // The rest: one page texture a frame until no stand-in is left.
    display.fGate.mOpen();
    long frames = 0;
    WaitUntil(
        [&]
        {
            mFrame();
            ++frames;
            EXPECT_LE(PageUploads(mGraphics().mTakeLog()), 1) << "frame " << frames;
            return display.mCachedPages().size() == 6 &&
                   !display.mShowsStandIn(tPageDisplay::kLeftSidePage) &&
                   !display.mShowsStandIn(tPageDisplay::kRightSidePage);
        });
    EXPECT_EQ(right.bitmap, display.mTextureOf(3));
    EXPECT_EQ(Drawn(center), std::make_pair(long(kFittedWidth), long(kFittedHeight)));
}

TEST_F(tPageDisplayStandInTest, ARequestForAPageTheReaderHasLeftIsNotStarted)
{
    tRecordingDisplay& display = mPlaceWithoutWaiting(40);
    mDeliver(display, mAll(), 10);
    display.mSetCurrentPage(10);
    display.fGate.mWaitForArrivals(1);
    // While page 10 decodes the reader moves on; a request for page 12 is
    // left behind.
    display.mSetCurrentPage(30);
    display.mutex.mLock();
    display.requestedPage = 12;
    display.mutex.mUnlock();
    display.fGate.mOpen();
    WaitUntil([&]
              { return display.mIsCached(30) && display.mIsCached(34) && display.mIsCached(26); });
    const std::vector<unsigned long> decoded = display.mDecoded();
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 12ul), 0);
    EXPECT_EQ(long(display.requestedPage), -1);
}

TEST_F(tPageDisplayStandInTest, APagesImageGoesOnceItsTextureIsMadeAndAnotherSizeDecodesItAgain)
{
    tRecordingDisplay& display = mPlaceWithoutWaiting(6);
    display.fGate.mOpen();
    mDeliver(display, mAll(), 2);
    display.mSetCurrentPage(2);
    const auto shown = [&](unsigned long width)
    {
        WaitUntil(
            [&]
            {
                mFrame();
                for (unsigned long page : {1ul, 2ul, 3ul})
                    if (display.mTextureOf(page) == nullptr ||
                        display.mTextureOf(page)->mGetWidth() != width)
                        return false;
                return !display.mShowsStandIn(tPageDisplay::kCenterPage);
            });
    };
    shown(kFittedWidth);
    // The textures stand for the pages: cached, of known size, no image held.
    for (unsigned long page : {1ul, 2ul, 3ul})
    {
        SCOPED_TRACE(page);
        EXPECT_TRUE(display.mIsCached(long(page)));
        display.mutex.mLock();
        EXPECT_FALSE(display.pageImages[page]);
        display.mutex.mUnlock();
        unsigned long width = 0, height = 0;
        ASSERT_TRUE(display.mGetPageBitmapDimensions(page, width, height));
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(100ul, 150ul));
    }
    EXPECT_LE(display.mGetHeldDecodedBytes(), tPageDisplay::fDecodedByteBudget);
    const std::vector<unsigned long> before = display.mDecoded();

    // Half the height: the page on screen is decoded again for its new size.
    display.mSetSize(400, 150);
    tUIManager::mUpdateLayout(&display);
    shown(kFittedWidth / 2);
    const std::vector<unsigned long> after = display.mDecoded();
    EXPECT_GT(std::count(after.begin(), after.end(), 2ul),
              std::count(before.begin(), before.end(), 2ul));
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap, display.mTextureOf(2));
}

TEST_F(tPageDisplayStandInTest, APageIsDecodedOnlyAsLargeAsItIsShownAndKeepsItsOwnSize)
{
    // 800 x 1200 JPEG pages fit 400 x 300 at 200 x 300: a quarter of their
    // size, which the decoder gives by itself.
    tRecordingDisplay& display = mPlaceWithoutWaiting(3);
    mLoadJpegPages(display, 800, 1200);
    if (HasFatalFailure())
        return;
    mDeliver(display, mAll(), 0);
    // The first decode begins before the first layout.
    display.fGate.mWaitForArrivals(1);
    display.fGate.mOpen();
    display.mSetCurrentPage(0);
    size_t firstRequest = 0;
    const auto shown = [&](unsigned long width, unsigned long height)
    {
        WaitUntil(
            [&]
            {
                mFrame();
                const tUIBitmapData* texture = display.mTextureOf(0);
                return texture != nullptr && texture->mGetWidth() == width &&
                       texture->mGetHeight() == height &&
                       !display.mShowsStandIn(tPageDisplay::kCenterPage);
            });
        // No decode of the page's whole size, and none kept: the page's own
        // size is known all the same.
        const std::vector<tRecordingDisplay::tRequest> requests = display.mRequests();
        const tRecordingDisplay::tRequest* last = nullptr;
        for (size_t i = firstRequest; i < requests.size(); ++i)
            if (requests[i].fPage == 0)
                last = &requests[i];
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->fMinimumHeight, height);
        EXPECT_EQ(last->fHeight, height);
        display.mutex.mLock();
        EXPECT_FALSE(display.pageImages[0]);
        display.mutex.mUnlock();
        unsigned long pageWidth = 0, pageHeight = 0;
        ASSERT_TRUE(display.mGetPageBitmapDimensions(0, pageWidth, pageHeight));
        EXPECT_EQ(std::make_pair(pageWidth, pageHeight), std::make_pair(800ul, 1200ul));
        EXPECT_EQ(Drawn(display.displaySlots[tPageDisplay::kCenterPage]),
                  std::make_pair(long(width), long(height)));
    };
    shown(kFittedWidth, kFittedHeight);
    // The display had its size when the pages came: even the first decode,
    // begun before the first layout, knew how large they are shown.
    for (const tRecordingDisplay::tRequest& request : display.mRequests())
        EXPECT_EQ(request.fMinimumHeight, kFittedHeight) << "page " << request.fPage;

    // Twice the view, once the pages around have settled: decoded again, at
    // half its size now.
    WaitUntil(
        [&]
        {
            mFrame();
            return display.mCachedPages().size() == 3 &&
                   !display.mShowsStandIn(tPageDisplay::kRightSidePage);
        });
    firstRequest = display.mRequests().size();
    display.mSetSize(800, 600);
    tUIManager::mUpdateLayout(&display);
    shown(400, 600);
}

TEST_F(tPageDisplayStandInTest, APageBeingResampledIsNotDecodedAgainByTheFramesMeanwhile)
{
    tRecordingDisplay& display = mPlaceWithoutWaiting(3);
    mLoadJpegPages(display, 800, 1200);
    if (HasFatalFailure())
        return;
    display.fResampleGate.mAllow(0);
    mDeliver(display, mAll(), 0);
    display.fGate.mOpen();
    display.mSetCurrentPage(0);
    // Page 0 decoded reduced and held in its resampling: frames come and go,
    // asking for its texture, and find it not there yet.
    display.fResampleGate.mWaitForArrivals(1);
    for (int frame = 0; frame < 20; ++frame)
        mFrame();
    EXPECT_TRUE(display.mShowsStandIn(tPageDisplay::kCenterPage));
    display.fResampleGate.mOpen();
    WaitUntil(
        [&]
        {
            mFrame();
            const tUIBitmapData* texture = display.mTextureOf(0);
            return texture != nullptr && texture->mGetWidth() == kFittedWidth &&
                   !display.mShowsStandIn(tPageDisplay::kCenterPage);
        });
    const std::vector<unsigned long> decoded = display.mDecoded();
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 0ul), 1);
}

TEST_F(tPageDisplayStandInTest, APageBeyondTheNextTurnsReachGivesItsTextureToTheNewOne)
{
    // A budget that would keep every page: the pages a turn cannot reach
    // still give up their textures for those it can.
    tPageDisplay::fDecodedByteBudget = uint64_t(1) << 40;
    tRecordingDisplay& display = mPlaceWithoutWaiting(14);
    display.fGate.mOpen();
    mDeliver(display, mAll(), 0);
    for (unsigned long page = 0; page <= 9; ++page)
    {
        display.mSetCurrentPage(page);
        WaitUntil(
            [&]
            {
                mFrame();
                return !tUIManager::mIsControlRegisteredForUpdates(&display);
            });
    }
    std::vector<unsigned long> textured;
    for (unsigned long page = 0; page < 14; ++page)
        if (display.mTextureOf(page) != nullptr)
            textured.push_back(page);
    EXPECT_EQ(textured, (std::vector<unsigned long>{7, 8, 9, 10, 11}));
}

TEST_F(tPageDisplayStandInTest, ARunningTurnMakesTheTexturesOfThePagesItBringsAndBeyond)
{
    tRecordingDisplay& display = mPlaceWithoutWaiting(12);
    // Nearest first: 4, 3, 5 and 2 are decoded; 6 waits at the gate.
    display.fGate.mAllow(4);
    mDeliver(display, mAll(), 4);
    display.fGate.mWaitForArrivals(5);
    display.mSetCurrentPage(4);
    WaitUntil(
        [&]
        {
            mFrame();
            return display.mTextureOf(2) != nullptr && display.mTextureOf(5) != nullptr;
        });
    // Forward: 5 comes, and the same turn again would bring 6.
    const auto runs = [&] { return display.transition >= 3 && display.transition <= 6; };
    display.mSetCurrentPage(1, kPageFormatSingle);
    ASSERT_TRUE(runs());
    display.fGate.mOpen();
    // Frames at one time: the turn stands where it is, as long as it takes.
    for (int frame = 0; frame < 500 && display.mTextureOf(6) == nullptr; ++frame)
    {
        tUIManager::mUpdate(fNow);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(runs());
    ASSERT_NE(display.mTextureOf(6), nullptr);
    EXPECT_EQ(display.mTextureOf(6)->mGetWidth(), kFittedWidth);
}

} // namespace
