// A focused one-line edit field with a selection, drawn by the real renderer
// with the shipped fonts in a window of the virtual X server and read back
// before the frame is presented.

#include "DrawText/tFontManagerBase.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include <string>

namespace
{

constexpr int kWidth = 240;
constexpr int kHeight = 80;

class tEditTextPixels : public tUIRealDisplayFixture
{
protected:
    tEditTextPixels() : tUIRealDisplayFixture(kWidth, kHeight, "edit") {}
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped() || !fGraphics)
            return;
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSerif-Regular.ttf"})
            ASSERT_TRUE(fGraphics->mGetFontManager()->mLoadFont(
                tString((std::string(OSTREL_TEST_FONTS_DIR) + "/" + file).c_str()), false))
                << file;
    }
    void TearDown() override
    {
        if (fManager)
            tUIManager::mSetFocus(nullptr);
        tUIRealDisplayFixture::TearDown();
    }
};

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

bool IsSelectionBlue(uint32_t pixel)
{
    return Channel(pixel, 24) < 40 && Channel(pixel, 16) < 40 && Channel(pixel, 8) > 200;
}

bool IsWhite(uint32_t pixel)
{
    return Channel(pixel, 24) > 250 && Channel(pixel, 16) > 250 && Channel(pixel, 8) > 250;
}

TEST_F(tEditTextPixels, AFocusedFieldShowsItsSelectionInsideTheInnerRectangleOnly)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    auto* layout = new tDirectLayout();
    layout->mSetSize(kWidth, kHeight);
    screen->mAddControl(layout);
    // At (20, 20), 200 x 30: border 1, padding 2, so the inner rectangle is
    // (23, 23) 194 x 24. The text is wider than the field and the caret at its
    // end, so the field scrolls and the start of the text lies left of it.
    auto* edit = new tEditText();
    edit->mSetLeft(20);
    edit->mSetTop(20);
    edit->mSetSize(200, 30);
    tFont font;
    edit->mGetFont(font);
    font.fFamilyName = tString("Arial");
    font.fSize = 16;
    edit->mGetMetaData()->mSetPropertyValue<tFont>(edit, tString("Font"), font);
    edit->mSetSelectedBackgroundColorPropertyValue(tColor(0, 0, 255, 255));
    edit->mSetSelectedTextColorPropertyValue(tColor(255, 255, 255, 255));
    layout->mAddControl(edit);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    edit->mSetTextAsString(tString("Many words typed into a field too narrow for them all"));
    const long last = edit->mGetContentText().mGetLastCursorPos();
    edit->mSetSelection(last - 8, last); // "them all"
    tUIManager::mSetFocus(edit);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const tPixelImage& frame = fGraphics->fFrame;
    ASSERT_EQ(frame.fWidth, kWidth);
    frame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tEditTextPixels.png");

    long left, top, right, bottom;
    edit->mGetView(left, top, right, bottom);
    EXPECT_GT(left, 0) << "scrolled to the caret";
    EXPECT_EQ(right - left, 194);

    // The selection colour: inside the inner rectangle, towards its right end.
    int blue = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (IsSelectionBlue(frame.At(x, y)))
            {
                ++blue;
                EXPECT_TRUE(x >= 23 && x < 217 && y >= 23 && y < 47) << x << "," << y;
            }
    EXPECT_GT(blue, 200);
    // Nothing of the text outside the inner rectangle: the padding ring and
    // everything outside the border are white.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const bool inner = x >= 23 && x < 217 && y >= 23 && y < 47;
            const bool border = x >= 20 && x < 220 && y >= 20 && y < 50 &&
                                !(x >= 21 && x < 219 && y >= 21 && y < 49);
            if (!inner && !border)
            {
                EXPECT_TRUE(IsWhite(frame.At(x, y)))
                    << x << "," << y << " " << std::hex << frame.At(x, y);
            }
        }
    // Some ink of the unselected words inside.
    int ink = 0;
    for (int y = 23; y < 47; ++y)
        for (int x = 23; x < 120; ++x)
            if (!IsWhite(frame.At(x, y)) && !IsSelectionBlue(frame.At(x, y)))
                ++ink;
    EXPECT_GT(ink, 50);
}

} // namespace
