// The zoom bar drawn by the real renderer in a window of the virtual X server
// with the built skin's pictures, over a white page: the backdrop dims what
// lies outside the bar, the frame is drawn around the content, and at full
// size every pixel of the content is the source's own, the one under the
// mouse the source pixel the mouse points at.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <cstdlib>
#include <string>

namespace
{

constexpr int kWidth = 1280;
constexpr int kHeight = 900;
constexpr long kImageWidth = 2000;
constexpr long kImageHeight = 3000;

// The page lies at (340, 0), 600 by 900: the 2000 x 3000 source at 0.3.
const char kLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface Theme="res://UIXML/Theme.xml">
  <DirectLayout Name="Area" Width="FillParent" Height="FillParent" Color="#0D1117">
    <DirectLayout Name="Page" Left="340" Top="0" Width="600" Height="900" Color="#FFFFFF"/>
    <ZoomBar Name="ZoomBar" ResizeEffect="Smooth" ResizeMouseIncrement="20"
             ResizeBarIncrement="20"/>
  </DirectLayout>
</UserInterface>)";

struct tRGB
{
    int r, g, b;
};

tRGB Channels(uint32_t pixel)
{
    return {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF)};
}

std::string Text(const tRGB& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Red counts x and green y within bands of 256; blue marks a grid line every
// 100 source pixels.
tRGB SourceAt(long x, long y)
{
    const bool line = x % 100 < 2 || y % 100 < 2;
    return {int(x & 255), int(y & 255), line ? 255 : 64};
}

tAutoPtr<tImage> Source(bool topDown)
{
    auto* image = new tImage(kImageWidth, kImageHeight, 24);
    const unsigned long rowBytes = gImageRowBytes(kImageWidth, 24);
    unsigned char* pixels = gNewImageBuffer(kImageHeight, rowBytes);
    for (long row = 0; row < kImageHeight; ++row)
    {
        const long y = topDown ? row : kImageHeight - 1 - row;
        for (long x = 0; x < kImageWidth; ++x)
        {
            const tRGB c = SourceAt(x, y);
            unsigned char* at = pixels + row * long(rowBytes) + x * 3;
            at[0] = uint8_t(c.b);
            at[1] = uint8_t(c.g);
            at[2] = uint8_t(c.r);
        }
    }
    image->mSetRowWidthInBytes(rowBytes);
    image->mSetTopDown(topDown);
    image->mSetFullImage(pixels);
    image->mSetDeleteFullImageDataOnExit(true);
    return tAutoPtr<tImage>(image);
}

bool PageRect(void*, rect2D<long>& rect)
{
    rect = rect2D<long>(340, 0, 940, 900);
    return true;
}

class tZoomBarPixels : public tUIRealDisplayFixture
{
protected:
    tZoomBarPixels() : tUIRealDisplayFixture(kWidth, kHeight, "zoom bar") {}
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        fPreviousPrefs = gUserPrefs;
        fPreviousSettings = gSettings;
        gUserPrefs = &fPrefs;
        gSettings = &fSettings;
        const std::string app = COMIC_READER_APP_FOLDER;
        mLoadFontFile(app + "/Assets/Fonts/Roboto-Medium.ttf");
        tUIManager::mSetAssetsPath(tString((app + "/Skins/Midnight").c_str()));
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
        std::string layout = kLayout;
        tUIXmlSerializer serializer;
        tUIScreen* screen = serializer.mLoadFromBuffer(
            reinterpret_cast<unsigned char*>(layout.data()), layout.size());
        ASSERT_NE(screen, nullptr);
        tUIManager::mSetScreen(screen, kWidth, kHeight);
        fBar = dynamic_cast<tZoomBar*>(screen->mFindControlByName("ZoomBar"));
        ASSERT_NE(fBar, nullptr);
        fBar->imageRectCallback = &PageRect;
        tUIManager::mUpdate(1.0);
    }
    void TearDown() override
    {
        tUIRealDisplayFixture::TearDown();
        gUserPrefs = fPreviousPrefs;
        gSettings = fPreviousSettings;
    }
    const tPixelImage& mDraw(long mouseX, long mouseY, const char* name)
    {
        auto* event = new tMouseEvent;
        event->fType = kMouseMove;
        event->fX = int32_t(mouseX);
        event->fY = int32_t(mouseY);
        event->fTime = fNow;
        fEvents.mAddMessage(event);
        fNow += 1.0;
        return mRoutedFrame(fEvents, fNow,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tZoomBarPixels-" + name +
                                ".png");
    }
    tUIRect mContent() const
    {
        tUIRect rect;
        fBar->mGetContent()->mGetControlScreenRect(rect);
        return rect;
    }
    // Every probe of the content shows the source pixel at the visible
    // part's corner plus the probe's offset.
    void mExpectFullSize(const tPixelImage& frame)
    {
        const tUIRect content = mContent();
        const long offsets[][2] = {{0, 0},
                                   {1, 0},
                                   {0, 1},
                                   {101, 57},
                                   {content.fWidth - 1, 0},
                                   {0, content.fHeight - 1},
                                   {content.fWidth - 1, content.fHeight - 1},
                                   {content.fWidth / 2, content.fHeight / 2}};
        for (const auto& offset : offsets)
        {
            const long x = content.fLeft + offset[0], y = content.fTop + offset[1];
            const tRGB wanted =
                SourceAt(fBar->visibleRect.left + offset[0], fBar->visibleRect.top + offset[1]);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " wants " + Text(wanted));
            const tRGB seen = Channels(frame.At(int(x), int(y)));
            EXPECT_LE(std::abs(seen.r - wanted.r), 1) << Text(seen);
            EXPECT_LE(std::abs(seen.g - wanted.g), 1) << Text(seen);
            EXPECT_LE(std::abs(seen.b - wanted.b), 1) << Text(seen);
        }
    }

    tPreferences fPrefs{static_cast<const char*>(nullptr)};
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tPreferences* fPreviousPrefs = nullptr;
    tPreferences* fPreviousSettings = nullptr;
    tEventManager fEvents;
    tZoomBar* fBar = nullptr;
    double fNow = 1.0;
};

} // namespace

TEST_F(tZoomBarPixels, TheMagnifierShowsTheSourceUnderTheMouseAtFullSizeOverADimmedPage)
{
    for (bool topDown : {false, true})
    {
        SCOPED_TRACE(topDown ? "top-down source" : "bottom-up source");
        fBar->mSetImage(Source(topDown), nullptr);
        fBar->mShowBar(kZoomModeMagnifier, nullptr);
        const tPixelImage& frame = mDraw(640, 450, topDown ? "magnifier-topdown" : "magnifier");
        // The bar centred on the mouse, the mouse over the page's middle.
        const tUIRect content = mContent();
        ASSERT_EQ(content.fWidth, 730);
        ASSERT_EQ(content.fHeight, 430);
        EXPECT_EQ(content.fLeft, 275);
        EXPECT_EQ(content.fTop, 235);
        EXPECT_EQ(fBar->visibleRect.left, 635);
        EXPECT_EQ(fBar->visibleRect.top, 1285);
        mExpectFullSize(frame);
        // Under the mouse: the page's middle pixel.
        EXPECT_EQ(Text(Channels(frame.At(640, 450))), Text(SourceAt(1000, 1500)));

        // The backdrop dims the page and the area beside it by the same share.
        const tRGB page = Channels(frame.At(600, 800));
        EXPECT_NEAR(page.r, 105, 3) << Text(page);
        EXPECT_EQ(page.r, page.g);
        const tRGB beside = Channels(frame.At(100, 800));
        EXPECT_LT(beside.r + beside.g + beside.b, 30) << Text(beside);
        // The frame: its light outer line just outside the content.
        const tRGB edge = Channels(frame.At(int(content.fLeft - 9), int(content.fTop + 200)));
        EXPECT_GT(edge.r + edge.g + edge.b, 450) << Text(edge);
        const tRGB inner = Channels(frame.At(int(content.fLeft - 5), int(content.fTop + 200)));
        EXPECT_LT(inner.r + inner.g + inner.b, 120) << Text(inner);
        fBar->mHideBar();
    }
}

TEST_F(tZoomBarPixels, ThePanelAtFullSizeAndThePageWidthScaledDown)
{
    // A 400 x 300 panel: a bar of its size over the panel's place on the
    // page, the panel's pixels unchanged.
    rect2D<long> panel(400, 600, 800, 900);
    fBar->mSetImage(Source(false), &panel);
    fBar->mShowBar(kZoomModePanel, &panel);
    const tPixelImage& panelFrame = mDraw(640, 450, "panel");
    const tUIRect content = mContent();
    EXPECT_EQ(content.fWidth, 400);
    EXPECT_EQ(content.fHeight, 300);
    EXPECT_EQ(fBar->visibleRect.left, 400);
    EXPECT_EQ(fBar->visibleRect.top, 600);
    mExpectFullSize(panelFrame);

    // The page's width: 730 pixels across for the source's 2000, so the grid
    // lines come every 36 or 37 pixels, and the bar is centred.
    fBar->mShowBar(kZoomModePageWidth, nullptr);
    const tPixelImage& widthFrame = mDraw(640, 450, "pagewidth");
    const tUIRect scaled = mContent();
    EXPECT_EQ(scaled.fWidth, 730);
    EXPECT_EQ(scaled.fLeft + scaled.fWidth / 2, kWidth / 2);
    int lines = 0;
    for (long x = scaled.fLeft; x < scaled.fLeft + scaled.fWidth; ++x)
        if (Channels(widthFrame.At(int(x), int(scaled.fTop + 7))).b > 150)
            ++lines;
    // 20 lines of two source pixels, each left about one pixel wide.
    EXPECT_GE(lines, 18);
    EXPECT_LE(lines, 45);
}
