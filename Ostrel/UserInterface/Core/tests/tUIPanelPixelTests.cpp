// A panel drawn through the UI manager by the real renderer, in a window of
// the virtual X server, read back before the frame is presented.

#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include <string>

namespace
{

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class tPanel : public tUIControl
{
public:
    tPanel(long left, long top, unsigned long width, unsigned long height)
    {
        mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        mSetLeft(left);
        mSetTop(top);
        mSetSize(width, height);
    }
    void mGetDefaultRendererName(tString& name) const override
    {
        name = tString("DefaultSimplePanel");
    }
};

class tUIPanelPixels : public tUIRealDisplayFixture
{
protected:
    tUIPanelPixels() : tUIRealDisplayFixture(kWidth, kHeight, "panel") {}
};

TEST_F(tUIPanelPixels, ABorderedShadowedClippingPanelCutsItsOverhangingChild)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    // At (20, 20), 80 x 60: a 2-pixel blue border, no fill, a shadow 6 pixels
    // down and right, its drawing and its children's kept inside its rect.
    auto* panel = new tPanel(20, 20, 80, 60);
    panel->mSetBorderThickness(tUIThickness(2));
    panel->mSetBorderColor(tColor(0, 0, 255, 255));
    panel->mSetColor(tColor(0, 0, 0, 0));
    panel->mGetMetaData()->mSetPropertyValue<bool>(panel, tString("HasShadow"), true);
    panel->mGetMetaData()->mSetPropertyValue<int32_t>(panel, tString("ShadowDepth"), 6);
    panel->mSetClippingEnabled(true);
    // Placed in the client area (inside the border), reaching 22 pixels past
    // the panel's right edge.
    auto* child = new tPanel(60, 30, 40, 20);
    child->mSetColor(tColor(255, 0, 0, 255));
    screen->mAddControl(panel);
    panel->mAddControl(child);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const tPixelImage& frame = fGraphics->fFrame;
    ASSERT_EQ(frame.fWidth, kWidth);
    frame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tUIPanelPixels-panel.png");

    const uint32_t white = gRGBA(255, 255, 255);
    const uint32_t blue = gRGBA(0, 0, 255);
    const uint32_t red = gRGBA(255, 0, 0);
    // Black at 127/255 over white.
    const uint32_t shadow = gRGBA(128, 128, 128);
    tPixelImage expected(kWidth, kHeight, white);
    expected.Fill(26, 26, 72, 52, shadow); // the shadow, cut at the panel's edge
    expected.Fill(20, 20, 80, 2, blue);
    expected.Fill(20, 78, 80, 2, blue);
    expected.Fill(20, 22, 2, 56, blue);
    expected.Fill(98, 22, 2, 56, blue);
    expected.Fill(82, 52, 18, 20, red); // the child, over the right border, cut at x 100
    EXPECT_TRUE(gSamePixels(frame, expected, 1, "panel"));
}

} // namespace
