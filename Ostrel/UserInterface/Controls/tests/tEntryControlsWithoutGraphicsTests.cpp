// The default library without a UI manager, and the slider, text box, tree
// node and zoomable image under a manager without a graphics interface.

#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tSlider.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Controls/tTreeView.h"
#include "UserInterface/Controls/tZoomableImageControl.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"

#include <gtest/gtest.h>

// Without a manager, creating the default library registers nothing: the Slider tag is unknown and
// no font data wrapper is set.
TEST(tEntryControlsWithoutGraphics, NoManagerNoLibrary)
{
    ASSERT_EQ(tUIManager::mGetUIManager(), nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("Slider")));
    EXPECT_EQ(tUIPropertyReaderHelper<tFont>::fDataWrapper, nullptr);
}

TEST(tEntryControlsWithoutGraphics, ControlsStillWorkWithoutAGraphicsInterface)
{
    // A manager with no graphics interface; the default library is still created and its tags
    // known.
    tUIManager manager(nullptr, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("TextBox")));

    tZoomableImageControl zoom;
    EXPECT_EQ(zoom.mGetImageControl()->mGetImage(), nullptr);

    tTreeNode node;
    // The child column of a tree node comes with a left margin of 12.
    EXPECT_EQ(node.mGetChildrenColumn()->mGetMargin().fLeft, 12);

    tSlider slider;
    slider.mSetSource(tString("thumb.png"));
    // The source is set and loading finished, but with no graphics interface no image is made.
    slider.mFinishedLoading();
    EXPECT_EQ(slider.mGetImage(), nullptr);

    tTextBox box;
    box.mSetWidth(40);
    box.mSetHeight(20);
    box.mSetText(tString("abcdef"));
    // With nothing to measure text with, the caret stays at 0, 0 and a click at x 30 still finds
    // index 0.
    EXPECT_EQ(box.mGetCaretX(), 0);
    EXPECT_EQ(box.mGetCaretY(), 0);
    box.mFindMousePositionInText(30, 5);
    EXPECT_EQ(box.mGetCaretIndex(), 0u);
    tUIRect caret(1, 2, 3, 4);
    tColor color;
    bool filled = false;
    // The given rectangle is left as it was, with its left still 1, while filled is reported as
    // true.
    box.mGetCaretInfo(caret, color, filled);
    EXPECT_EQ(caret.fLeft, 1);
    EXPECT_TRUE(filled);
    // A new font keeps the size: there is nothing to measure it with.
    tFont font;
    box.mGetFont(font);
    box.mSetFont(font);
    uint32_t height = 0;
    box.mGetMetaData()->mGetPropertyValue<uint32_t>(&box, tString("Height"), height);
    EXPECT_EQ(height, 20u);
    // The libraries are released while the manager on the stack still exists.
    tUIManager::mReleaseUIControlLibraries();
}
