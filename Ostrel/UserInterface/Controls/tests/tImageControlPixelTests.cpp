// An image control drawn through the UI manager by the real renderer, in a
// window of the virtual X server, read back before the frame is presented.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIScreen.h"

#include <string>

namespace
{

std::string gRectText(const tUIRect& rect)
{
    return std::to_string(rect.fLeft) + "," + std::to_string(rect.fTop) + " " +
           std::to_string(rect.fWidth) + "x" + std::to_string(rect.fHeight);
}

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class tImageControlPixels : public tUIRealDisplayFixture
{
protected:
    tImageControlPixels() : tUIRealDisplayFixture(kWidth, kHeight, "image") {}
};

TEST_F(tImageControlPixels, AUniformCentredBitmapOverItsHalfBlackShadow)
{
    const uint32_t white = gRGBA(255, 255, 255);
    const uint32_t red = gRGBA(255, 0, 0);
    const uint32_t green = gRGBA(0, 160, 0);
    // Black at 127/255 over white.
    const uint32_t shadow = gRGBA(128, 128, 128);
    // A 40 x 20 picture: red left half, green right half.
    tPixelImage picture(40, 20, red);
    picture.Fill(20, 0, 20, 20, green);
    const std::string path =
        std::string(OSTREL_TEST_OUTPUT_DIR) + "/tImageControlPixels-source.png";
    ASSERT_TRUE(picture.Save(path));

    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    // 100 x 80: Uniform scales by 2.5 to 100 x 50, centred 15
    // pixels down; the shadow lies 4 pixels right of and below it.
    auto* image = new tImageControl();
    image->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    image->mSetSize(100, 80);
    image->mSetStretchMode(kStretchModeUniform);
    image->mGetMetaData()->mSetPropertyValue<bool>(image, tString("HasShadow"), true);
    image->mGetMetaData()->mSetPropertyValue<int32_t>(image, tString("ShadowDepth"), 4);
    image->mSetSource(tString(path.c_str()));
    ASSERT_NE(image->mGetImage(), nullptr);
    screen->mAddControl(image);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const tPixelImage& frame = fGraphics->fFrame;
    ASSERT_EQ(frame.fWidth, kWidth);
    frame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tImageControlPixels-image.png");

    // The control's own alignment (centred) places it in the screen too.
    tUIRect placed;
    image->mGetControlScreenRect(placed);
    EXPECT_EQ(gRectText(placed), "30,20 100x80");
    const int x = placed.fLeft, y = placed.fTop + 15;
    tPixelImage expected(kWidth, kHeight, white);
    expected.Fill(x + 4, y + 4, 100, 50, shadow);
    expected.Fill(x, y, 50, 50, red);
    expected.Fill(x + 50, y, 50, 50, green);
    // Where the two halves meet the texture's filtering may blend them.
    for (int row = y; row < y + 50; ++row)
        for (int column = x + 49; column <= x + 50; ++column)
            expected.Set(column, row, frame.At(column, row));
    EXPECT_TRUE(gSamePixels(frame, expected, 1, "image"));
}

} // namespace
