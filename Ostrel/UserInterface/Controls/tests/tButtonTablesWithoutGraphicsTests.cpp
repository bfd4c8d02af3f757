// Class tables built while the UI manager has no graphics interface keep no
// default images for the rest of the run, even once one exists: a program of
// its own, so that no other test builds the tables first.

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

TEST(tButtonTablesWithoutGraphics, DefaultImagesStayAbsent)
{
    tUITestGraphicsInterface graphics;
    for (const tString* path :
         {&kDefaultButtonImagePath, &kDefaultCheckBoxImagePath, &kDefaultRadioButtonImagePath})
        graphics.mSetBitmapSize(*path, 16, 16);
    {
        tUIManager manager(nullptr, nullptr, nullptr);
        EXPECT_EQ(GetDefaultButtonImage(), nullptr);
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        tCheckBox box;
        EXPECT_EQ(box.mGetCheckBoxImage(), nullptr);
        tUIManager::mReleaseUIControlLibraries();
    }
    {
        tUIManager manager(&graphics, nullptr, nullptr);
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        tCheckBox box;
        tRadioButton radio;
        tButton button;
        EXPECT_EQ(box.mGetCheckBoxImage(), nullptr);
        EXPECT_EQ(radio.mGetRadioButtonImage(), nullptr);
        EXPECT_EQ(button.mGetBackground(), nullptr);
        // Buttons then draw the bevel; measured without an image.
        long width = 0, height = 0;
        button.mGetContentSize(width, height);
        EXPECT_EQ(width, 6);
        EXPECT_EQ(height, 6);
        box.mGetContentSize(width, height);
        EXPECT_EQ(width, 2);
        tUIManager::mReleaseUIControlLibraries();
    }
    EXPECT_TRUE(graphics.fBitmapLoads.empty());
}
