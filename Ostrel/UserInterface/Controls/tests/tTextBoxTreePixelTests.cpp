// A focused text box with a selection and a tree view with a selected node,
// drawn through the UI manager by the real renderer in a window of the
// virtual X server and read back.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "DrawText/tFontManagerBase.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Controls/tTreeView.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

void SetFontSize(tUIControl* control, double size)
{
    tFont font;
    control->mGetFont(font);
    font.fSize = size;
    control->mSetFont(font);
}

constexpr int kWidth = 240;
constexpr int kHeight = 160;

class tTextBoxTreePixels : public tUIRealDisplayFixture
{
protected:
    tTextBoxTreePixels() : tUIRealDisplayFixture(kWidth, kHeight, "textbox-tree") {}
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
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tTextBoxTreePixels-" + picture +
                                ".png");
    }

    tUITestInput fInput;
};

} // namespace

TEST_F(tTextBoxTreePixels, AFocusedTextBoxDrawsItsSelectionAndCaretInsideItself)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    auto* box = new tTextBox();
    box->mSetLeft(40);
    box->mSetTop(30);
    box->mSetSize(120, 24);
    SetFontSize(box, 14);
    screen->mAddControl(box);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    mFrame(0.5, "textbox-unfocused");
    tUIManager::mSetFocus(box);
    box->mSetText(tString("The quick brown fox jumps over the lazy dog"));
    // End, then three characters back with Shift: a selection at the right.
    fInput.mPressKey(kEngineKeyEnd);
    for (int i = 0; i < 3; ++i)
        fInput.mPressKey(kEngineKeyArrowLeft, kModifierLeftShift);
    mFrame(1.0, "textbox-settle");
    const tPixelImage& frame = mFrame(1.1, "textbox");
    ASSERT_TRUE(box->mDrawCaret());

    std::vector<tUIRect> rects;
    tColor highlight;
    box->mGetHighlightInfo(rects, highlight);
    ASSERT_EQ(rects.size(), 1u);
    const tUIRect selection = rects.front();
    // The highlight lies inside the box's inner rectangle (border 1).
    EXPECT_GE(selection.fLeft, 1);
    EXPECT_LE(selection.fLeft + selection.fWidth, 119);
    const uint32_t blue = gRGBA(0, 0, 255);
    int highlighted = 0;
    for (int y = 30 + selection.fTop; y < 30 + selection.fTop + selection.fHeight; ++y)
        for (int x = 40 + selection.fLeft; x < 40 + selection.fLeft + selection.fWidth; ++x)
            highlighted += frame.At(x, y) == blue ? 1 : 0;
    EXPECT_GT(highlighted, selection.fWidth * selection.fHeight / 3);
    // The caret: two black columns at its place.
    tUIRect caret;
    tColor caretColor;
    bool filled = false;
    box->mGetCaretInfo(caret, caretColor, filled);
    EXPECT_EQ(frame.At(40 + caret.fLeft, 30 + caret.fTop + caret.fHeight / 2), gRGBA(0, 0, 0));
    // The scrolled line is clipped: nothing beside the box but the screen.
    const uint32_t white = gRGBA(255, 255, 255);
    for (int y = 30; y < 54; ++y)
    {
        EXPECT_EQ(frame.At(38, y), white) << y;
        EXPECT_EQ(frame.At(162, y), white) << y;
    }
    // The border is black, the box white inside where no text is.
    EXPECT_EQ(frame.At(40, 40), gRGBA(0, 0, 0));
    EXPECT_EQ(frame.At(159, 52), white);
}

TEST_F(tTextBoxTreePixels, ASelectedTreeNodeHasATintedLabel)
{
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(255, 255, 255, 255));
    auto* view = new tTreeView();
    view->mSetLeft(10);
    view->mSetTop(10);
    view->mSetSize(200, 120);
    auto* first = new tTreeNode();
    first->mSetLabel(tString("alpha"));
    SetFontSize(first->mGetLabel(), 16);
    auto* second = new tTreeNode();
    second->mSetLabel(tString("beta"));
    SetFontSize(second->mGetLabel(), 16);
    view->mAddChild(first);
    view->mAddChild(second);
    screen->mAddControl(view);
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    view->mSelectChild(second, true, false);
    const tPixelImage& frame = mFrame(1.0, "treeview");
    // Blue at a quarter over white.
    const uint32_t tint = gRGBA(191, 191, 255);
    auto count = [&](tTreeNode* node)
    {
        tUIRect label;
        node->mGetLabelRect(label);
        int tinted = 0;
        for (int y = label.fTop; y < label.fTop + label.fHeight; ++y)
            for (int x = label.fLeft; x < label.fLeft + label.fWidth; ++x)
            {
                const uint32_t p = frame.At(x, y);
                const int r = int(p >> 24), g = int((p >> 16) & 255), b = int((p >> 8) & 255);
                tinted += std::abs(r - 191) <= 2 && std::abs(g - 191) <= 2 && b == 255 ? 1 : 0;
            }
        return std::make_pair(tinted, label.fWidth * label.fHeight);
    };
    (void)tint;
    const auto [selected, area] = count(second);
    EXPECT_GT(area, 0);
    EXPECT_GT(selected, area / 2);
    EXPECT_EQ(count(first).first, 0);
}
