// The application's controls from the showcase layout, loaded once their
// library is registered and drawn by the real renderer in a window of the
// virtual X server: the ticker's text moves between frames, and the combined
// button looks pressed while its partner is held.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Spine/tCombinedButton.h"
#include "Source/Spine/tTickerControl.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <string>

namespace
{

// Window size for both the real display and the screen, so control rectangles and frame pixels
// share one coordinate space.
constexpr int kWidth = 640;
constexpr int kHeight = 300;

// Screen coordinates, the same space in which the frame's pixels are read.
tUIRect Screen(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

// The leftmost column of the rectangle holding a dark pixel; -1 for none.
long LeftmostDark(const tPixelImage& frame, const tUIRect& rect)
{
    // Scanning column by column means the first hit is the leftmost dark column; a pixel counts as
    // dark when its top byte is below 96.
    for (long x = rect.fLeft; x < rect.fLeft + rect.fWidth; ++x)
        for (long y = rect.fTop; y < rect.fTop + rect.fHeight; ++y)
            if ((frame.At(int(x), int(y)) >> 24) < 96)
                return x;
    return -1;
}

// The pixels of the rectangle, row after row.
std::vector<uint32_t> Pixels(const tPixelImage& frame, const tUIRect& rect)
{
    // Row-major order, so two vectors are equal only when every pixel matches at the same place.
    std::vector<uint32_t> pixels;
    for (long y = rect.fTop; y < rect.fTop + rect.fHeight; ++y)
        for (long x = rect.fLeft; x < rect.fLeft + rect.fWidth; ++x)
            pixels.push_back(frame.At(int(x), int(y)));
    return pixels;
}

class tApplicationControlsPixels : public tUIRealDisplayFixture
{
protected:
    tApplicationControlsPixels() : tUIRealDisplayFixture(kWidth, kHeight, "controls") {}
    void SetUp() override
    {
        // A skipped fixture has no display; returning here keeps fonts and the library from
        // loading.
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* font : {"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf"})
            mLoadFontFile(std::string(OSTREL_TEST_FONTS_DIR) + "/" + font);
        // The library must be registered before the showcase loads, or the serializer cannot build
        // the application's control types.
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
    }
    // Routes pending input through fInput's event manager at time now, draws, saves the frame as a
    // PNG named after picture and returns it.
    const tPixelImage& mFrame(double now, const char* picture)
    {
        return mRoutedFrame(fInput.mGetEventManager(), now,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tApplicationControlsPixels-" +
                                picture + ".png");
    }

    // Simulated mouse whose event manager mFrame passes on, so presses take effect on the next
    // frame.
    tUITestInput fInput;
};

} // namespace

TEST_F(tApplicationControlsPixels, TheShowcaseDrawsAndMoves)
{
    tUIXmlSerializer serializer;
    tUIScreen* screen = serializer.mLoadFromFile(tString(APP_CONTROLS_SHOWCASE));
    ASSERT_NE(screen, nullptr);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    // dynamic_cast yields null for a missing name or a control of another type; the asserts below
    // stop the test in either case.
    auto* ticker = dynamic_cast<tTickerControl*>(tUIManager::mFindControlByName("ticker"));
    auto* icon = dynamic_cast<tCombinedButton*>(tUIManager::mFindControlByName("icon"));
    auto* caption = dynamic_cast<tButton*>(tUIManager::mFindControlByName("caption"));
    auto* table = dynamic_cast<tColumnListBox*>(tUIManager::mFindControlByName("table"));
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(table, nullptr);
    for (const char* title : {"Moonrise", "The Long Road", "Harbour Lights", "Iron Kite",
                              "Glass City", "Northern Line", "Paper Moons", "Last Orbit"})
    {
        auto* row = new tColumnListBoxRow();
        for (const char* cell : {title, "A. Writer", "1998"})
        {
            auto* label = new tLabel();
            label->mSetText(tString(cell));
            row->mAddCell(label);
        }
        table->mAddRow(row, false, true);
    }
    ticker->mAddText(tString("New comics every week"));
    ticker->mScrollText();

    // Entering at the right edge, then 120 pixels a second to the left.
    mFrame(1.0, "start");
    // From 2.0 to 2.5 s the text moves 0.5 × 120 = 60 pixels left, so the leftmost dark column
    // drops by about 60, with ±3 allowed.
    mFrame(2.0, "ticker-1");
    const tUIRect strip = Screen(ticker);
    // fGraphics->fFrame is the frame just drawn at 2.0.
    const long first = LeftmostDark(fGraphics->fFrame, strip);
    const tPixelImage& later = mFrame(2.5, "ticker-2");
    const long second = LeftmostDark(later, strip);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_NEAR(double(first - second), 60.0, 3.0);

    // Pressed while its partner is held, as when held itself.
    const tUIRect iconRect = Screen(icon);
    // Baseline picture of the released icon, compared against each later state.
    const std::vector<uint32_t> up = Pixels(mFrame(3.0, "released"), iconRect);
    const tUIRect captionRect = Screen(caption);
    fInput.mLeftDown(int32_t(captionRect.fLeft + captionRect.fWidth / 2),
                     int32_t(captionRect.fTop + captionRect.fHeight / 2));
    const std::vector<uint32_t> throughPartner = Pixels(mFrame(3.1, "partner-held"), iconRect);
    // Asserted so that a press that missed the caption does not show up as a failure of the icon.
    ASSERT_TRUE(caption->mIsPressed());
    EXPECT_TRUE(icon->mIsPressed());
    EXPECT_NE(throughPartner, up);
    fInput.mLeftUp(int32_t(captionRect.fLeft + captionRect.fWidth / 2),
                   int32_t(captionRect.fTop + captionRect.fHeight / 2));
    // After release the icon must match the baseline pixel for pixel.
    EXPECT_EQ(Pixels(mFrame(3.2, "partner-released"), iconRect), up);

    fInput.mLeftDown(int32_t(iconRect.fLeft + iconRect.fWidth / 2),
                     int32_t(iconRect.fTop + iconRect.fHeight / 2));
    const std::vector<uint32_t> itself = Pixels(mFrame(3.3, "held"), iconRect);
    // Holding the icon directly must look exactly like holding it through its partner.
    EXPECT_EQ(itself, throughPartner);
    fInput.mLeftUp(int32_t(iconRect.fLeft + iconRect.fWidth / 2),
                   int32_t(iconRect.fTop + iconRect.fHeight / 2));
    mFrame(3.4, "end");
}
