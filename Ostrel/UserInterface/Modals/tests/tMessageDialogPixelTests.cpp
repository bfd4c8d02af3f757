// A message box queued over a screen and drawn by the real renderer with the
// shipped fonts, in a window of the virtual X server, read back before the
// frame is presented: the veil over the screen, and the message in lines.

#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tests/support/tOpenGLReadBack.h"
#include "Graphics/tests/support/tRealDisplayTest.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "UserInterface/Text/tUIWrappedText.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// The window, the renderer and the dialog's parent layout all share this size.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

class tMessageDialogPixels : public tRealDisplayTest
{
protected:
    void SetUp() override
    {
        tRealDisplayTest::SetUp();
        // Without a display the base marks the test skipped and no view is made; TearDown still
        // runs and copes with the empty pointers.
        if (IsSkipped())
            return;
        fView.reset(OstrelOpenGLView::mCreate(kWidth, kHeight, "message"));
        ASSERT_NE(fView, nullptr);
        fBackend->mSetMainWindowVisible(true);
        gPinOpenGLDriver();
        fGraphics = std::make_unique<tCapturingRenderer>(kWidth, kHeight);
        // Each failed font load names its file in the failure message.
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"})
            ASSERT_TRUE(fGraphics->mGetFontManager()->mLoadFont(
                tString((std::string(OSTREL_TEST_FONTS_DIR) + "/" + file).c_str()), false))
                << file;
        // A static clip rect; reset so a rect left by an earlier test cannot clip this frame.
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        fManager = std::make_unique<tUIManager>(fGraphics.get(), nullptr, nullptr);
        tUIManager::mSetUIManager(fManager.get());
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
    }
    void TearDown() override
    {
        // Modals go first, while the UI manager and renderer still exist, since their base
        // controls are deleted out of the layout tree.
        fModals.mClearQueue();
        if (fManager)
        {
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
        // Torn down in the reverse of the order of creation.
        fManager.reset();
        fGraphics.reset();
        fView.reset();
        tRealDisplayTest::TearDown();
    }

    tModalManager fModals;
    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tCapturingRenderer> fGraphics;
    std::unique_ptr<tUIManager> fManager;
};

bool Near(uint32_t pixel, int red, int green, int blue)
{
    // A tolerance of 2 per channel allows for rounding in the blend.
    auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    // Red sits in the top byte, then green and blue; the lowest byte is not compared.
    return close(int(pixel >> 24), red) && close(int((pixel >> 16) & 0xFF), green) &&
           close(int((pixel >> 8) & 0xFF), blue);
}

TEST_F(tMessageDialogPixels, TheVeilBlendsTheScreenWithWhiteAndTheMessageShowsInLines)
{
    auto* screen = new tUIScreen();
    // The colour the veil is blended over.
    screen->mSetColor(tColor(0, 100, 200, 255));
    auto* layout = new tDirectLayout();
    layout->mSetSize(kWidth, kHeight);
    screen->mAddControl(layout);
    tUIManager::mSetScreen(screen, kWidth, kHeight);

    const tString ok("OK");
    const std::string path = std::string(OSTREL_TEST_DATA_DIR) + "/dialogs/message.xml";
    // Only the first button gets a label; the three last strings are the button names.
    fModals.mAddToQueue(new tMessageDialog(
        layout, tString(path.c_str()),
        tString("The download could not be started. Check the connection and try again in a "
                "few minutes."),
        &ok, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, tString("Button0"),
        tString("Button1"), tString("Button2")));
    // Four frames, at 1.0, 1.1, 1.2 and about 1.3; the modal queue is updated before the UI in
    // each.
    for (double now = 1.0; now < 1.35; now += 0.1)
    {
        fModals.mUpdate(now);
        tUIManager::mUpdate(now);
        tUIManager::mRender(false, false);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const tPixelImage& frame = fGraphics->fFrame;
    ASSERT_EQ(frame.fWidth, kWidth);
    // The frame is kept as a PNG for inspecting a failure by eye.
    frame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tMessageDialogPixels.png");

    // White at alpha 128 over (0, 100, 200), in a corner outside the panel.
    EXPECT_TRUE(Near(frame.At(10, 10), 128, 178, 228)) << std::hex << frame.At(10, 10);
    // The opposite corner must match too: 0 + 255 × 128/255 = 128, 100 + 155 × 128/255 ≈ 178, 200
    // + 55 × 128/255 ≈ 228.
    EXPECT_TRUE(Near(frame.At(390, 290), 128, 178, 228)) << std::hex << frame.At(390, 290);
    // The panel itself is opaque.
    EXPECT_TRUE(Near(frame.At(345, 45), 232, 232, 232)) << std::hex << frame.At(345, 45);

    auto* message = dynamic_cast<tRichText*>(tUIManager::mFindControlByName("Message"));
    ASSERT_NE(message, nullptr);
    // The long message must have been broken into at least two lines by the wrapper itself.
    EXPECT_GE(message->mGetWrappedText()->mGetWrappedLines(), 2);
    // Bands of rows with ink in the message column, above the buttons.
    int bands = 0;
    bool inked = false;
    // Rows 50 to 189 and columns 60 to 339; a row is inked when any pixel differs from the panel
    // grey.
    for (int y = 50; y < 190; ++y)
    {
        bool row = false;
        for (int x = 60; x < 340 && !row; ++x)
            row = !Near(frame.At(x, y), 232, 232, 232);
        // A band counts where ink starts after a blank row, so two lines with a gap between them
        // give 2.
        if (row && !inked)
            ++bands;
        inked = row;
    }
    EXPECT_GE(bands, 2);
    // Nothing of the message outside its 280-pixel column.
    for (int y = 50; y < 190; ++y)
        EXPECT_TRUE(Near(frame.At(341, y), 232, 232, 232)) << "row " << y;
}

} // namespace
