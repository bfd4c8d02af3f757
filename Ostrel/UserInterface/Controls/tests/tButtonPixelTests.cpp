// A push button without an image drawn through the UI manager by the real
// renderer, in a window of the virtual X server, read back before the frame
// is presented: its bevel, released and then pressed.

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include <string>

namespace
{

constexpr int kWidth = 100;
constexpr int kHeight = 70;

class tButtonPixels : public tUIRealDisplayFixture
{
protected:
    tButtonPixels() : tUIRealDisplayFixture(kWidth, kHeight, "button") {}
};

// The face 60 x 30 at (20, 20) in the button's colour, then its four lines in
// the order drawn: a line from x1 to x2 covers x1 .. x2 - 1.
tPixelImage Bevel(uint32_t topLeft, uint32_t bottomRight)
{
    tPixelImage expected(kWidth, kHeight, gRGBA(255, 255, 255));
    expected.Fill(20, 20, 60, 30, gRGBA(224, 224, 224));
    expected.Fill(21, 21, 58, 1, topLeft);     // (21, 21) to (79, 21)
    expected.Fill(21, 21, 1, 28, topLeft);     // (21, 21) to (21, 49)
    expected.Fill(21, 49, 58, 1, bottomRight); // (21, 49) to (79, 49)
    expected.Fill(79, 21, 1, 28, bottomRight); // (79, 21) to (79, 49)
    return expected;
}

TEST_F(tButtonPixels, TheBevelsLightAndShadeSwapWhenPressed)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    auto* button = new tButton();
    button->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    button->mSetLeft(20);
    button->mSetTop(20);
    button->mSetSize(60, 30);
    screen->mAddControl(button);
    tUIManager::mSetScreen(screen, kWidth, kHeight);

    const uint32_t light = gRGBA(255, 255, 255), shade = gRGBA(128, 128, 128);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tButtonPixels-released.png");
    EXPECT_TRUE(gSamePixels(fGraphics->fFrame, Bevel(light, shade), 0, "released"));

    button->mSetButtonState(tButtonBase::kButtonStatePressed);
    tUIManager::mUpdate(1.1);
    tUIManager::mRender(false, false);
    fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tButtonPixels-pressed.png");
    EXPECT_TRUE(gSamePixels(fGraphics->fFrame, Bevel(shade, light), 0, "pressed"));
}

} // namespace
