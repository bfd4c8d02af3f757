// The page display with its renderer in an 800 x 600 window of the virtual X
// server: a chapter of four solid-colour pages of different sizes, loaded
// from a CBZ, in one-page and two-page view and both orders. Every sampled
// pixel shows what the computed slot rectangles say: a centre page's colour,
// a side page's colour darkened by the side tint (100 of 255), or the
// background where no page lies. Each frame is also written to a PNG.
//
// A turn in a 1024 x 768 window over drawn pages: its first frame is the page
// as it was laid out, a middle frame holds while the frame clock is paused,
// its last frame is close to the page it lands on; all three are PNGs.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"
#include "tPageDisplayTestSupport.h"

#include "Files/Archives/tests/tZipWriter.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"
#include "UserInterface/TestKit/tUITestInput.h"
#include "bench/tBenchDrawnPage.h"

#include <cstdlib>
#include <string>

namespace
{

using namespace ReaderTest;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The arrows beside the pages take their width and a margin each side.
constexpr unsigned long kPageWidth = kWidth - 2 * (40 + 10);

struct tPageColor
{
    uint32_t width, height;
    unsigned char red, green, blue;
};
const tPageColor kPages[] = {
    {500, 700, 200, 40, 40},
    {300, 480, 40, 170, 70},
    {360, 540, 50, 80, 220},
    {420, 560, 230, 200, 40},
};
const unsigned char kBackground[] = {24, 28, 32};

tBytes SolidPng(const tPageColor& page)
{
    tPNGImage picture;
    CodecTest::fill(picture, page.width, page.height, 24, 1);
    unsigned char* pixels = picture.mGetFullImage();
    for (uint32_t y = 0; y < page.height; ++y)
        for (uint32_t x = 0; x < page.width; ++x)
        {
            // The engine's own pictures hold blue, green, red.
            unsigned char* p = pixels + y * picture.mGetRowWidthInBytes() + x * 3;
            p[0] = page.blue;
            p[1] = page.green;
            p[2] = page.red;
        }
    return CodecTest::encode(picture);
}

class tPageDisplayPixels : public tUIRealDisplayFixture
{
protected:
    explicit tPageDisplayPixels(int width = kWidth, int height = kHeight)
        : tUIRealDisplayFixture(width, height, "pages")
    {
    }
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        auto* renderer = new tPageDisplayRenderer();
        tUIManager::mTrackResource(renderer);
        tUIManager::mRegisterRenderer(tString("DefaultPageDisplay"), renderer);
        RegisterBookArchiveReaders();
        ASSERT_TRUE(fFolder.mIsValid());
    }
    void TearDown() override
    {
        tChapterLoadManager::fMaxPages = 0;
        tUIRealDisplayFixture::TearDown();
    }

    // Which page covers (x, y), the last drawn slot winning; -1 for none, and
    // whether it is a side page. Pixels within 2 of an edge are left out.
    static bool mExpected(tPageDisplay& display, int x, int y, long& page, bool& side)
    {
        page = -1;
        side = false;
        for (long slot : {tPageDisplay::kLeftSidePage, tPageDisplay::kRightSidePage,
                          tPageDisplay::kCenterPage, tPageDisplay::kCenterPartnerPage})
        {
            rect2D<long> r;
            if (!display.mGetOnScreenRect(tPageDisplay::eDisplayPage(slot), r))
                continue;
            if (x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2 &&
                !(x >= r.left + 2 && x < r.right - 2 && y >= r.top + 2 && y < r.bottom - 2))
                return false;
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            {
                page = display.mGetPageNumberGivenPosition(tPageDisplay::eDisplayPage(slot));
                side = slot < tPageDisplay::kCenterPage;
            }
        }
        return true;
    }

    tTestTempFolder fFolder;
    tUITestInput fInput;
};

TEST_F(tPageDisplayPixels, PagesSidesAndBackgroundWhereTheSlotsSay)
{
    std::vector<tZipMember> members;
    for (size_t i = 0; i < std::size(kPages); ++i)
        members.push_back(ZipMember("p" + std::to_string(i) + ".png", SolidPng(kPages[i]), 0));
    ASSERT_TRUE(WriteZip(fFolder.mPathOf("colours.cbz"), members));

    tUIScreen* screen = new tUIScreen();
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    auto* layout = new tDirectLayout();
    layout->mSetColor(kBackground[0], kBackground[1], kBackground[2], 255);
    screen->mAddControl(layout);
    auto* display = new tPageDisplay();
    display->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    display->mSetSize(kWidth, kHeight);
    display->maxPageWidth = kPageWidth;
    layout->mAddControl(display);
    tUIManager::mUpdateLayout(display);
    tBookLoadedInto load(fFolder.mPathOf("colours.cbz"), *display);
    ASSERT_NE(load.book, nullptr);
    HandOverUntilDone(load.manager);
    ASSERT_EQ(display->pages.size(), std::size(kPages));

    struct Case
    {
        const char* name;
        bool twoPages;
        bool reversed;
        unsigned long current;
        // The pages of slots 0, 1, 4 and 5.
        long left, right, center, partner;
    };
    const Case cases[] = {
        {"one-page", false, false, 1, 0, 2, 1, -1},
        {"one-page-reversed", false, true, 2, 3, 1, 2, -1},
        {"two-page", true, false, 1, 0, 3, 1, 2},
        {"two-page-reversed", true, true, 2, 3, 0, 2, 1},
    };
    double now = 1.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        display->twoPageView = c.twoPages;
        display->reversedOrder = c.reversed ? 1 : 0;
        display->partnerPageCallback = c.twoPages ? PairAfterTheFirstPage : nullptr;
        display->layoutValid = false;
        display->mSetCurrentPage(c.current);
        const std::pair<long, long> slots[] = {{tPageDisplay::kLeftSidePage, c.left},
                                               {tPageDisplay::kRightSidePage, c.right},
                                               {tPageDisplay::kCenterPage, c.center},
                                               {tPageDisplay::kCenterPartnerPage, c.partner}};
        for (const auto& [slot, page] : slots)
        {
            rect2D<long> rect;
            ASSERT_EQ(display->mGetOnScreenRect(tPageDisplay::eDisplayPage(slot), rect), page >= 0)
                << slot;
            if (page >= 0)
            {
                EXPECT_EQ(display->mGetPageNumberGivenPosition(tPageDisplay::eDisplayPage(slot)),
                          page);
            }
        }
        now += 1.0;
        const tPixelImage& frame = mRoutedFrame(fInput.mGetEventManager(), now,
                                                std::string(OSTREL_TEST_OUTPUT_DIR) +
                                                    "/tPageDisplayPixels-" + c.name + ".png");
        int checked[3] = {0, 0, 0}; // centre, side, background
        int wrong = 0;
        for (int y = 1; y < kHeight; y += 7)
            for (int x = 1; x < kWidth; x += 7)
            {
                long page = -1;
                bool side = false;
                if (!mExpected(*display, x, y, page, side))
                    continue;
                unsigned char expected[3] = {kBackground[0], kBackground[1], kBackground[2]};
                if (page >= 0)
                {
                    const tPageColor& color = kPages[page];
                    const unsigned char full[3] = {color.red, color.green, color.blue};
                    for (int i = 0; i < 3; ++i)
                        expected[i] = side ? (unsigned char)(full[i] * 100 / 255) : full[i];
                }
                ++checked[page < 0 ? 2 : side ? 1 : 0];
                const uint32_t pixel = frame.At(x, y);
                const int got[3] = {int(pixel >> 24), int((pixel >> 16) & 0xFF),
                                    int((pixel >> 8) & 0xFF)};
                bool near = true;
                for (int i = 0; i < 3; ++i)
                    near = near && std::abs(got[i] - int(expected[i])) <= 1;
                if (!near && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << " (page " << page
                                  << (side ? ", side" : "") << "): " << got[0] << " " << got[1]
                                  << " " << got[2] << ", expected " << int(expected[0]) << " "
                                  << int(expected[1]) << " " << int(expected[2]);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked[0], 1000);
        EXPECT_GT(checked[1], 100);
        EXPECT_GT(checked[2], 100);
    }
}

} // namespace

namespace
{

// The reader's page display in a 1024 x 768 window: pages fitted into the
// width between the arrows, turning with the values of its layout.
class tPageTurnPixels : public tPageDisplayPixels
{
protected:
    tPageTurnPixels() : tPageDisplayPixels(1024, 768) {}

    // One frame as the main loop runs it: the clock, the update pass, the
    // drawing; written to a PNG when named.
    const tPixelImage& mFrame(const char* name = nullptr)
    {
        fClock.mStepBy(0.01);
        tUIManager::mUpdate(gMainTime->mGetCurrentFrameTime());
        tUIManager::mRender(false, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (name != nullptr)
            fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tPageTurnPixels-" +
                                   name + ".png");
        return fGraphics->fFrame;
    }
    // The mean difference of the colour channels of two frames, in levels.
    static double mDifference(const tPixelImage& a, const tPixelImage& b)
    {
        double sum = 0;
        for (size_t i = 0; i < a.fPixels.size(); ++i)
            for (int shift : {8, 16, 24})
                sum += std::abs(int((a.fPixels[i] >> shift) & 0xFF) -
                                int((b.fPixels[i] >> shift) & 0xFF));
        return sum / double(a.fPixels.size() * 3);
    }

    tUITestFrameClock fClock;
};

TEST_F(tPageTurnPixels, AFirstAMiddleAndALastFrameOfATurn)
{
    std::vector<tZipMember> members;
    for (int i = 0; i < 6; ++i)
    {
        const std::vector<unsigned char> jpeg = gDrawnPageJpeg(6, unsigned(i + 1), 600, i);
        members.push_back(
            ZipMember("p" + std::to_string(i) + ".jpg", tBytes(jpeg.begin(), jpeg.end()), 0));
    }
    ASSERT_TRUE(WriteZip(fFolder.mPathOf("drawn.cbz"), members));

    tUIScreen* screen = new tUIScreen();
    tUIManager::mSetScreen(screen, 1024, 768);
    auto* layout = new tDirectLayout();
    layout->mSetColor(kBackground[0], kBackground[1], kBackground[2], 255);
    screen->mAddControl(layout);
    auto* display = new tPageDisplay();
    display->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    display->mSetSize(1024, 768);
    display->maxPageWidth = 1024 - 2 * (40 + 10);
    SetTurnValues(*display, kAuthoredTurnValues);
    layout->mAddControl(display);
    tUIManager::mUpdateLayout(display);
    tBookLoadedInto load(fFolder.mPathOf("drawn.cbz"), *display);
    ASSERT_NE(load.book, nullptr);
    HandOverUntilDone(load.manager);
    display->mSetCurrentPage(2);
    // The textures ahead are made, one a frame.
    for (int i = 0; i < 10; ++i)
        mFrame();
    const tPixelImage before = mFrame("before");

    // Forward to page 3: the first frame moves nothing yet.
    display->mSetCurrentPage(1, kPageFormatSingle);
    tPixelImage last = mFrame("first");
    EXPECT_EQ(mDifference(last, before), 0.0);
    int frames = 1;
    while (display->transition != 0 && frames < 100)
    {
        const tPixelImage& frame = mFrame();
        if (display->transition != 0)
            last = frame;
        ++frames;
    }
    ASSERT_EQ(display->transition, 0);
    EXPECT_EQ(display->currentPage, 3);
    EXPECT_LE(frames, 45);
    last.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tPageTurnPixels-last.png");
    const tPixelImage landed = mFrame("landed");
    EXPECT_LT(mDifference(last, landed), 4.0) << "the last frame is close to where it lands";
    EXPECT_GT(mDifference(before, landed), 10.0);

    // Forward to page 4, held about halfway: frames drawn while the clock is
    // paused stay the same.
    for (int i = 0; i < 10; ++i)
        mFrame();
    display->mSetCurrentPage(1, kPageFormatSingle);
    for (int i = 0; i < frames / 2; ++i)
        mFrame();
    gMainTime->mSetPauseFlag(true);
    const tPixelImage middle = mFrame("middle");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mDifference(mFrame(), middle), 0.0);
    EXPECT_NE(display->transition, 0);
    EXPECT_GT(mDifference(middle, landed), 10.0);
    gMainTime->mSetPauseFlag(false);
    for (int i = 0; i < 100 && display->transition != 0; ++i)
        mFrame();
    EXPECT_EQ(display->currentPage, 4);
}

} // namespace
