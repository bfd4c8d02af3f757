// A scrollable container over a tall stack of labels, scrolled by injected
// wheel events and drawn through the UI manager by the real renderer in a
// window of the virtual X server, read back before the frame is presented.

#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tests/support/tOpenGLReadBack.h"
#include "Graphics/tests/support/tRealDisplayTest.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <memory>
#include <string>

namespace
{

// The window, the capture buffer and the screen all share this size.
constexpr int kWidth = 200;
constexpr int kHeight = 240;

struct tRowColor
{
    unsigned char fRed, fGreen, fBlue;
};
// Rows cycle through these colours by their index modulo 3.
const tRowColor kRowColors[] = {{220, 40, 40}, {40, 180, 40}, {40, 40, 220}};

uint32_t Pixel(const tRowColor& color)
{
    return gRGBA(color.fRed, color.fGreen, color.fBlue);
}

class tScrollPixels : public tRealDisplayTest
{
protected:
    void SetUp() override
    {
        tRealDisplayTest::SetUp();
        // The display may be unavailable; the test is then skipped and nothing else is set up.
        if (IsSkipped())
            return;
        fView.reset(OstrelOpenGLView::mCreate(kWidth, kHeight, "scroll"));
        ASSERT_NE(fView, nullptr);
        fBackend->mSetMainWindowVisible(true);
        gPinOpenGLDriver();
        fGraphics = std::make_unique<tCapturingRenderer>(kWidth, kHeight);
        // The shared static clip rectangle is reset so that no clip left from earlier drawing
        // applies to this frame.
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        fManager = std::make_unique<tUIManager>(fGraphics.get(), nullptr, nullptr);
        tUIManager::mSetUIManager(fManager.get());
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        fGraphics->mGetFontManager()->mLoadFont(
            tString((std::string(OSTREL_TEST_FONTS_DIR) + "/LiberationSerif-Regular.ttf").c_str()),
            false);
    }
    void TearDown() override
    {
        // The screen and the control libraries are only released when SetUp got as far as making
        // the manager; teardown then frees things in the reverse order they were made.
        if (fManager)
        {
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
        fManager.reset();
        fGraphics.reset();
        fView.reset();
        tRealDisplayTest::TearDown();
    }

    // Routed input, updates, layout and one drawn frame.
    const tPixelImage& mFrame(double now, const char* picture)
    {
        tUIManager::mProcessEvents(&fInput.mGetEventManager());
        fInput.mGetEventManager().mReleaseHandledAndOldEvents(-1e300, 0);
        tUIManager::mUpdate(now);
        tUIManager::mUpdate(now + 0.01);
        tUIManager::mRender(false, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The returned reference is the renderer's single frame, so the next call overwrites it;
        // all checks on one frame must come before the next mFrame.
        fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tScrollPixels-" + picture +
                               ".png");
        return fGraphics->fFrame;
    }

    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tCapturingRenderer> fGraphics;
    std::unique_ptr<tUIManager> fManager;
    tUITestInput fInput;
};

TEST_F(tScrollPixels, WheelScrolledContentIsClippedAtTheViewportAndTheThumbMoves)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    // At (20, 20), 150 x 200: a 130 x 200 viewport and the vertical bar.
    auto* container = new tScrollableContainerControl();
    container->mSetLeft(20);
    container->mSetTop(20);
    container->mSetSize(150, 200);
    container->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
    container->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    tScrollBar* bar = container->mGetVerticalScrollBar();
    // With no background bitmap the thumb fills with its plain colour, so its pixels can be
    // compared exactly.
    bar->mGetThumbButton()->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    bar->mGetThumbButton()->mSetColor(tColor(40, 40, 40, 255));
    // Twenty rows of 30 pixels: 600 high, 400 to scroll.
    auto* stack = new tStackLayout();
    stack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    for (int i = 0; i < 20; ++i)
    {
        auto* label = new tLabel();
        label->mSetText(tString(("Row " + std::to_string(i)).c_str()));
        label->mSetSize(130, 30);
        label->mSetColor(
            tColor(kRowColors[i % 3].fRed, kRowColors[i % 3].fGreen, kRowColors[i % 3].fBlue, 255));
        label->mSetTextColor(tColor(255, 255, 255, 255));
        stack->mAddControl(label);
    }
    container->mAddControl(stack);
    screen->mAddControl(container);
    tUIManager::mSetScreen(screen, kWidth, kHeight);

    const uint32_t white = gRGBA(255, 255, 255);
    const uint32_t thumb = gRGBA(40, 40, 40);
    const tPixelImage& before = mFrame(1.0, "top");
    // Content of 600 in a 200-pixel viewport leaves 400 to scroll.
    ASSERT_EQ(bar->mGetMax(), 400);
    // Screen y 25 is content y 5, inside row 0.
    EXPECT_EQ(before.At(120, 25), Pixel(kRowColors[0]));
    // Screen y 215 is content y 195, inside row 6 (180 .. 210).
    EXPECT_EQ(before.At(120, 215), Pixel(kRowColors[6 % 3]));
    // The container ends at screen y 220, so y 225 shows the white screen.
    EXPECT_EQ(before.At(120, 225), white);
    EXPECT_EQ(before.At(160, 50), thumb); // thumb at 40 .. 60

    // Two notches down: Value 100, the content 100 pixels up.
    fInput.mMouseMove(60, 100);
    // Each notch moves by 50 in the wheel's direction, so two notches give 100.
    fInput.mWheel(60, 100, -10);
    fInput.mWheel(60, 100, -10);
    const tPixelImage& after = mFrame(2.0, "scrolled");
    ASSERT_EQ(bar->mGetValue(), 100);
    EXPECT_EQ(stack->mGetTop(), -100);
    // The viewport shows content rows 100 .. 300: row 3 (90 .. 120) at its top
    // edge, row 9 (270 .. 300) at its bottom edge; rows 2 and 10 are cut off.
    EXPECT_EQ(after.At(120, 20), Pixel(kRowColors[3 % 3]));
    EXPECT_EQ(after.At(120, 25), Pixel(kRowColors[3 % 3]));
    EXPECT_EQ(after.At(120, 45), Pixel(kRowColors[4 % 3]));
    EXPECT_EQ(after.At(120, 219), Pixel(kRowColors[9 % 3]));
    EXPECT_EQ(after.At(120, 19), white);
    EXPECT_EQ(after.At(120, 220), white);
    EXPECT_EQ(after.At(120, 230), white);
    EXPECT_EQ(after.At(10, 100), white);
    // The thumb: 100 x 140 / 400 + 0.5 = 35 into the track, at 75 .. 95.
    EXPECT_EQ(bar->mGetThumbY(), 35);
    // y 85 lies inside the thumb's new span 75 .. 95, and y 50 is now outside it.
    EXPECT_EQ(after.At(160, 85), thumb);
    EXPECT_NE(after.At(160, 50), thumb);
}

} // namespace
