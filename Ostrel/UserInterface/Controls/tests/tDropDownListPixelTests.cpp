// An open drop-down list with the pointer on its second item, opened and
// highlighted by injected input and drawn through the UI manager by the real
// renderer in a window of the virtual X server.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "DrawText/tFontManagerBase.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <string>

namespace
{

constexpr int kWidth = 200;
constexpr int kHeight = 160;

class tDropDownListPixels : public tUIRealDisplayFixture
{
protected:
    tDropDownListPixels() : tUIRealDisplayFixture(kWidth, kHeight, "dropdown") {}
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        mLoadFontFile(std::string(OSTREL_TEST_FONTS_DIR) + "/LiberationSerif-Regular.ttf");
    }
    // Routed input, updates, layout and one drawn frame.
    const tPixelImage& mFrame(double now, const char* picture)
    {
        return mRoutedFrame(fInput.mGetEventManager(), now,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tDropDownListPixels-" +
                                picture + ".png");
    }

    tUITestInput fInput;
};

TEST_F(tDropDownListPixels, TheOpenListUnderTheBoxWithTheSecondItemHighlighted)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    // At (20, 20), 120 x 20, three items of 20 pixels.
    auto* list = new tDropDownList();
    list->mSetLeft(20);
    list->mSetTop(20);
    list->mSetSize(120, 20);
    for (const char* text : {"One", "Two", "Three"})
        list->mAddItem(tString(text));
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        list->mGetItemAt(long(i))->mSetHeight(20);
    screen->mAddControl(list);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    mFrame(1.0, "closed");

    fInput.mClick(40, 30);
    mFrame(2.0, "open");
    ASSERT_TRUE(list->mGetPopupVisibility());
    tUIRect second;
    list->mGetItemAt(1)->mGetControlScreenRect(second);
    fInput.mMouseMove(second.fLeft + 20, second.fTop + 10);
    const tPixelImage& frame = mFrame(3.0, "highlighted");
    ASSERT_EQ(list->mGetHighlightedItem(), list->mGetItemAt(1));

    // The popup under the box: its black top border on the box's bottom edge,
    // a border and padding of 1 around three items.
    tUIRect popup;
    list->mGetPopup()->mGetControlScreenRect(popup);
    EXPECT_EQ(popup.fLeft, 20);
    EXPECT_EQ(popup.fTop, 40);
    EXPECT_EQ(popup.fHeight, 64);
    EXPECT_EQ(second.fTop, 62);
    const uint32_t black = gRGBA(0, 0, 0);
    const uint32_t white = gRGBA(255, 255, 255);
    const uint32_t highlight = gRGBA(64, 64, 255);
    EXPECT_EQ(frame.At(100, 40), black);
    EXPECT_EQ(frame.At(100, 103), black);
    // The second item in the highlight colour, right of its text; the others
    // white.
    EXPECT_EQ(frame.At(120, 64), highlight);
    EXPECT_EQ(frame.At(120, 80), highlight);
    EXPECT_EQ(frame.At(120, 52), white);
    EXPECT_EQ(frame.At(120, 92), white);
    // The shadow: 5 pixels right of and below the popup, half-transparent
    // black over white; nothing beyond.
    auto grey = [](uint32_t pixel) { return pixel != 0xFFFFFFFF && pixel != 0x000000FF; };
    for (int x = 140; x < 145; ++x)
        EXPECT_TRUE(grey(frame.At(x, 70))) << x;
    for (int y = 104; y < 109; ++y)
        EXPECT_TRUE(grey(frame.At(80, y))) << y;
    EXPECT_EQ(frame.At(145, 70), white);
    EXPECT_EQ(frame.At(80, 109), white);
    EXPECT_EQ(frame.At(142, 42), white); // the shadow starts 5 pixels down
}

} // namespace
