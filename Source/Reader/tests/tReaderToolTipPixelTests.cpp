// A tooltip over the reader's bottom bar, drawn by the real renderer in a
// window of the virtual X server with the built skin: the mouse rests on a
// button until its tip shows, and the tip is in the skin's colours with its
// text legible against them.

#include "tShelfPixelFixture.h"

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

constexpr int kWidth = 900;
constexpr int kHeight = 300;

// The shell's bottom bar under a stretch of the reader's backdrop, as the
// shell frames the reader.
const char kLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface Theme="res://UIXML/Theme.xml">
  <DockLayout Name="Area" Width="FillParent" Height="FillParent" Color="#0D1117">
    <DockLayout Name="Shell_Bottom" DockLayout.Dock="Bottom" Width="FillParent" Height="48"
                Skin="ShellBottomBar"/>
    <DirectLayout Name="Shell_Center" Width="FillParent" Height="FillParent"/>
  </DockLayout>
</UserInterface>)";

using ShelfPixels::Channels;
using ShelfPixels::Text;
using tRGB = ShelfPixels::tRGBValue;

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double Luminance(const tRGB& c)
{
    const auto linear = [](int channel)
    {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const tRGB& a, const tRGB& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class tReaderToolTipPixels : public tUIRealDisplayFixture
{
protected:
    tReaderToolTipPixels() : tUIRealDisplayFixture(kWidth, kHeight, "reader tooltip") {}
    void SetUp() override
    {
        // The application's text default, before the UI's tables are made.
        fPreviousFont = kDefaultFontName;
        kDefaultFontName = tString(tMainGameLoop::kUIFontFamily);
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        fPreviousPrefs = gUserPrefs;
        fPreviousSettings = gSettings;
        gUserPrefs = &fPrefs;
        gSettings = &fSettings;
        const std::string app = COMIC_READER_APP_FOLDER;
        for (const char* font : {"Roboto-Medium.ttf", "Roboto-Bold.ttf"})
            mLoadFontFile(app + "/Assets/Fonts/" + font);
        tUIManager::mSetAssetsPath(tString((app + "/Skins/Midnight").c_str()));
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
        std::string layout = kLayout;
        tUIXmlSerializer serializer;
        tUIScreen* screen = serializer.mLoadFromBuffer(
            reinterpret_cast<unsigned char*>(layout.data()), layout.size());
        ASSERT_NE(screen, nullptr);
        // As the reader fills the shell's area: its layout loaded while the
        // shell's screen, with the theme, is on show.
        tUIManager::mSetScreen(screen, kWidth, kHeight);
        tUIControl* bar = screen->mFindControlByName("Shell_Bottom");
        ASSERT_NE(bar, nullptr);
        tUIControl* bottom =
            serializer.mLoadControlFromFile(tString("res://UIXML/ReaderScreen_Bottom.xml"));
        ASSERT_NE(bottom, nullptr);
        bar->mAddControl(bottom);
        tUIManager::mUpdate(fNow);
    }
    void TearDown() override
    {
        tUIRealDisplayFixture::TearDown();
        kDefaultFontName = fPreviousFont;
        gUserPrefs = fPreviousPrefs;
        gSettings = fPreviousSettings;
    }

    tPreferences fPrefs{static_cast<const char*>(nullptr)};
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tPreferences* fPreviousPrefs = nullptr;
    tPreferences* fPreviousSettings = nullptr;
    tString fPreviousFont;
    tEventManager fEvents;
    double fNow = 1.0;
};

} // namespace

TEST_F(tReaderToolTipPixels, ATipOverTheBottomBarIsInTheSkinsColoursAndLegible)
{
    tUIControl* button = tUIManager::mFindControlByName(tString("ForwardButton"));
    ASSERT_NE(button, nullptr);
    tUIRect area;
    button->mGetControlScreenRect(area);
    auto* move = new tMouseEvent;
    move->fType = kMouseMove;
    move->fX = int32_t(area.fLeft + area.fWidth / 2);
    move->fY = int32_t(area.fTop + area.fHeight / 2);
    move->fTime = fNow * 1000;
    fEvents.mAddMessage(move);
    tUIManager::mProcessEvents(&fEvents);
    fEvents.mReleaseHandledAndOldEvents(-1e300, 0);
    // The mouse rests past the tip's delay.
    for (int step = 0; step < 15; ++step)
        tUIManager::mUpdate(fNow += 0.1);
    tToolTipControl* tip = tToolTipControl::mGetActiveToolTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->mGetVisibility(), kVisibilityVisible);
    const tPixelImage& frame =
        mRoutedFrame(fEvents, fNow += 0.1,
                     std::string(OSTREL_TEST_OUTPUT_DIR) + "/tReaderToolTipPixels-bottom-bar.png");

    tUIRect rect;
    tip->mGetControlScreenRect(rect);
    SCOPED_TRACE("tip at " + std::to_string(rect.fLeft) + "," + std::to_string(rect.fTop) + " " +
                 std::to_string(rect.fWidth) + "x" + std::to_string(rect.fHeight));
    ASSERT_GT(rect.fWidth, 20);
    ASSERT_GT(rect.fHeight, 10);
    ASSERT_GE(rect.fLeft, 0);
    ASSERT_GE(rect.fTop, 0);
    ASSERT_LE(rect.fLeft + rect.fWidth, kWidth);
    ASSERT_LE(rect.fTop + rect.fHeight, kHeight);
    // The skin's dialog panel inside the border.
    const uint32_t panelPixel = frame.At(int(rect.fLeft + 2), int(rect.fTop + 2));
    const tRGB panel = Channels(panelPixel);
    EXPECT_LE(std::abs(panel.r - 0x1C) + std::abs(panel.g - 0x22) + std::abs(panel.b - 0x30), 6)
        << Text(panelPixel);
    // The text: the pixel inside that stands out most from the panel.
    uint32_t inkPixel = panelPixel;
    for (long y = rect.fTop + 2; y < rect.fTop + rect.fHeight - 2; ++y)
        for (long x = rect.fLeft + 2; x < rect.fLeft + rect.fWidth - 2; ++x)
        {
            const uint32_t seen = frame.At(int(x), int(y));
            if (Contrast(Channels(seen), panel) > Contrast(Channels(inkPixel), panel))
                inkPixel = seen;
        }
    EXPECT_GE(Contrast(Channels(inkPixel), panel), 4.5)
        << Text(inkPixel) << " on " << Text(panelPixel);
}
