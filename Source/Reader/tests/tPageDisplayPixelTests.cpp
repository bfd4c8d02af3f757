// The page display with its renderer in an 800 x 600 window of the virtual X
// server: a chapter of four solid-colour pages of different sizes, loaded
// from a CBZ, in one-page and two-page view and both orders. Every sampled
// pixel shows what the computed slot rectangles say: a centre page's colour,
// a side page's colour darkened by the side tint (100 of 255), or the
// background where no page lies. Each frame is also written to a PNG.

#include "tPageDisplayTestSupport.h"
#include "tUIRealDisplayFixture.h"

#include "Files/Archives/tests/tZipWriter.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "UserInterface/tests/support/tUITestInput.h"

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
    tPageDisplayPixels() : tUIRealDisplayFixture(kWidth, kHeight, "pages") {}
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
