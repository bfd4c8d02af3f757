// The reader at rest draws nothing: with a book open and no input, no frame
// is drawn or presented; whatever moves draws while it moves and stops
// drawing once it ends. Frames a hundredth of a second apart on the stepped
// clock, the presents of the recording renderer counted.

#include "tReaderNavigationTestFixture.h"

#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tIconBar.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tEditText.h"

#include <algorithm>
#include <functional>

namespace
{

class tReaderRestTest : public tReaderNavigationTest
{
protected:
    // Presents in frames over the seconds given.
    int mPresentsOver(double seconds)
    {
        auto* graphics = static_cast<tUITestGraphicsInterface*>(gGraphics);
        graphics->mTakeLog();
        int presents = 0;
        for (double end = fNow + seconds; fNow < end - 1e-9;)
        {
            mTick(fNow += 0.01);
            const std::vector<std::string> log = graphics->mTakeLog();
            presents += int(std::count(log.begin(), log.end(), "present"));
        }
        return presents;
    }
    // The mouse moved in steps to (x, y), a frame a step.
    void mMoveMouse(long x, long y, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i)
        {
            tUITestInput input(*gEventManager);
            input.mSetTime(fNow * 1000);
            input.mMouseMove(int32_t(fMouseX + (x - fMouseX) * i / steps),
                             int32_t(fMouseY + (y - fMouseY) * i / steps));
            mTick(fNow += 0.01);
        }
        fMouseX = x;
        fMouseY = y;
    }
    tUIRect mRect(const char* name)
    {
        tUIRect rect;
        if (tUIControl* control = tUIManager::mFindControlByName(tString(name)))
            control->mGetControlScreenRect(rect);
        return rect;
    }
    // Over the middle of the page area, away from the bars.
    void mMouseToThePage()
    {
        const tUIRect page = mRect("PageDisplay");
        mMoveMouse(page.fLeft + page.fWidth / 2, page.fTop + page.fHeight / 3);
    }

    long fMouseX = 0;
    long fMouseY = 0;
};

} // namespace

TEST_F(tReaderRestTest, NothingIsDrawnAtRestAndWhatMovesDrawsUntilItEnds)
{
    mOpen(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png"}));
    ASSERT_TRUE(ReaderTest::ShowsPage(mReader(), 0));
    mMouseToThePage();
    // The page settles: the textures of the next turns are made, then nothing.
    mPresentsOver(0.5);
    ASSERT_TRUE(mUntilThePagesAreIn());
    ASSERT_EQ(mPresentsOver(3.0), 0) << "300 frames at rest";

    struct tRow
    {
        const char* fWhat;
        std::function<void()> fStart;
        // Frames counted from the start on, while it moves.
        double fMoving;
        // What ends it, when it does not end by itself.
        std::function<void()> fEnd;
    };
    const tRow rows[] = {
        {"a key that changes nothing", [&] { mKey(kEngineKeyArrowUp); }, 0.1, nullptr},
        {"the mouse over a button",
         [&]
         {
             const tUIRect button = mRect("ForwardButton");
             mMoveMouse(button.fLeft + button.fWidth / 2, button.fTop + button.fHeight / 2);
         },
         0.2, [&] { mMouseToThePage(); }},
        {"a page turn", [&] { mKey(kEngineKeyArrowRight); }, 0.2, nullptr},
        {"an animated page turn",
         [&]
         {
             gUserPrefs->mSetPrefsInt32s(tString("ReaderPageEffect"), 1);
             mKey(kEngineKeyArrowRight);
             EXPECT_NE(mReader().mGetPageDisplay()->transition, 0);
         },
         1.5, nullptr},
        {"the hint fading", [&] { mPressHotKey('M'); }, 3.5, nullptr},
        {"a caret blinking in the bookmark's note",
         [&]
         {
             tDropDownList* list = mReader().mGetBookmarkPanel()->mGetBookmarkDropDown();
             ASSERT_NE(list, nullptr);
             // "Add bookmark", the last entry in this skin.
             list->mSelectItem(long(list->mGetItemCount()) - 1);
             ASSERT_TRUE(tUIManager::mHasFocus(mReader().mGetBookmarkPanel()->mGetNoteField()));
         },
         1.5, [&] { mClick("BookmarkCloseButton"); }},
        {"the shelf sliding in",
         [&]
         {
             // The bottom bar, away from its buttons.
             const tUIRect bar = mRect("Shell_Bottom");
             const tUIRect centre = mRect("Reader_BottomCenter");
             mMoveMouse((bar.fLeft + centre.fLeft) / 2 + 40, bar.fTop + bar.fHeight / 2);
             EXPECT_EQ(mReader().mGetShelf()->mGetShelfState(), tIconBar::kShelfMoving);
         },
         2.0, nullptr},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        auto* graphics = static_cast<tUITestGraphicsInterface*>(gGraphics);
        graphics->mTakeLog();
        row.fStart();
        const std::vector<std::string> started = graphics->mTakeLog();
        const int moving = int(std::count(started.begin(), started.end(), "present")) +
                           mPresentsOver(row.fMoving);
        EXPECT_GT(moving, 0);
        if (row.fEnd)
            row.fEnd();
        // Ended: a tool tip may come and go meanwhile, and the pages come in;
        // then nothing.
        mPresentsOver(1.5);
        EXPECT_TRUE(mUntilThePagesAreIn());
        EXPECT_EQ(mPresentsOver(3.0), 0) << "300 frames once it ended";
    }
    EXPECT_EQ(mReader().mGetShelf()->mGetShelfState(), tIconBar::kShelfShown) << "the shelf came in whole";
}
