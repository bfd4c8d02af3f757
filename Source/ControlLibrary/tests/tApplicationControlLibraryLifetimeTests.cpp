// The application's control library on a UI manager of its own, as the
// program's first frame makes it: after the default library, and gone with
// the others at shut-down. A program of its own, since releasing the
// libraries hands back the class tables' default images.

#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Spine/tTickerControl.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

TEST(tApplicationLibraryLifetime, AddedAfterTheDefaultLibraryAndReleasedWithIt)
{
    // Without a manager there is nothing to add it to.
    ASSERT_EQ(tUIManager::mGetUIManager(), nullptr);
    EXPECT_EQ(gAddApplicationControlLibrary(), nullptr);

    tUITestGraphicsInterface graphics;
    {
        tUIManager manager(&graphics, nullptr, nullptr);
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        tUIControlLibrary* library = gAddApplicationControlLibrary();
        ASSERT_NE(library, nullptr);
        EXPECT_TRUE(library->mIsObjectTag(tString("Ticker")));
        EXPECT_TRUE(tUIManager::mIsControlTag(tString("Ticker")));
        EXPECT_TRUE(tUIManager::mIsControlTag(tString("CombinedButton")));
        // Asked after the default library, which answers "Button" itself.
        std::unique_ptr<tUIObject> button(tUIManager::mCreateObject(tString("Button")));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(typeid(*button), typeid(tButton));
        std::unique_ptr<tUIObject> ticker(tUIManager::mCreateObject(tString("Ticker")));
        EXPECT_NE(dynamic_cast<tTickerControl*>(ticker.get()), nullptr);
        EXPECT_NE(tUIManager::mGetRendererByName(tString("DefaultTickerControl")), nullptr);

        tUIManager::mReleaseUIControlLibraries();
        EXPECT_FALSE(tUIManager::mIsControlTag(tString("Ticker")));
        EXPECT_FALSE(tUIManager::mIsControlTag(tString("Button")));
        EXPECT_EQ(tUIManager::mCreateObject(tString("ScrollBox")), nullptr);
        // The renderers go with the manager's resources.
    }
    EXPECT_EQ(tUIManager::mGetUIManager(), nullptr);
}
