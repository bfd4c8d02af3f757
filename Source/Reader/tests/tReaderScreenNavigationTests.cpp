// Moving through a book in the reader, through the loop: the buttons and
// their values, the keys, the hot keys and the wheel, page turns in both
// pages modes and reading orders and across chapters, panel turns, the
// navigation buttons' states, and input that finds nothing to move.

#include "tReaderNavigationTestFixture.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Spine/tWorkerCount.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <map>

TEST(ReaderButtons, EachNameHasItsValueAndAnyOtherIs100)
{
    const std::map<std::string, unsigned long> values = {
        {"BookmarkButton", 0},
        {"NumOfPagesButton", 1},
        {"PageDirectionButton", 2},
        {"ZoomButton", 3},
        {"ZoomButtonMenu", 4},
        {"AudioButton", 5},
        {"TextNotationButton", 10},
        {"AudioNotationButton", 11},
        {"PageStagesButton", 12},
        {"Back2EndButton", 20},
        {"BackButton", 21},
        {"BigForwardButton", 22},
        {"ForwardButton", 23},
        {"Forward2EndButton", 24},
        {"LeftArrow", 25},
        {"RightArrow", 26},
        {"ShelfPopup_DownArrow", 30},
        {"ShelfPopup_UpArrow", 31},
        {"ShelfPopup_LibraryButton", 32},
        {"ShelfPopup_ChaptersButton", 33},
        {"ShelfPopup_PagesButton", 34},
        {"bookmarkbutton", 100},
        {"BookmarkButton ", 100},
        {"Forward", 100},
        {"", 100},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(tReaderScreen::mGetButtonValue(tString(name.c_str())), value) << name;
}

// The buttons that do nothing are handled and leave the page and the modes
// as they were; a name without a value is not handled.
TEST_F(tReaderNavigationTest, TheButtonsThatDoNothingAreHandledAndOtherNamesAreNot)
{
    mOpen(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"}));
    ASSERT_TRUE(mReader().mSetCurrentPage(2, 0));
    const struct
    {
        const char* fName;
        bool fHandled;
    } cases[] = {
        {"AudioButton", true},      {"TextNotationButton", true}, {"AudioNotationButton", true},
        {"PageStagesButton", true}, {"BigForwardButton", true},   {"ZoomButton", true},
        {"ZoomButtonMenu", true},   {"SomeOtherButton", false},   {"", false},
    };
    for (const auto& c : cases)
    {
        tButton sender;
        sender.mSetName(tString(c.fName));
        tUINotifyEventArgs args(&sender, eKeyModifiers(0));
        mReader().mButtonEventHandler(&sender, &args);
        mTick();
        EXPECT_EQ(args.mIsHandled(), c.fHandled) << c.fName;
        EXPECT_EQ(mReader().mGetCurrentPage(), 2) << c.fName;
        EXPECT_EQ(mReader().mGetPagesMode(), 1) << c.fName;
        EXPECT_EQ(mReader().mGetPageDirection(), 0) << c.fName;
    }
    mReader().mButtonEventHandler(nullptr, nullptr);
}

// Sequences of buttons, keys and wheel events from the first page, and the
// centre pages after each. Six pages of the default formats: a single cover,
// then ordinary pages that pair 1-2, 3-4 with 5 alone.
TEST_F(tReaderNavigationTest, ButtonsKeysAndTheWheelTurnInBothModesAndBothOrders)
{
    const struct
    {
        const char* fCase;
        long fPagesMode;
        long fDirection;
        std::vector<std::pair<std::string, tPages>> fSteps;
    } cases[] = {
        {"one page, buttons",
         1,
         0,
         {{"ForwardButton", {1, -1}},
          {"ForwardButton", {2, -1}},
          {"BackButton", {1, -1}},
          {"Forward2EndButton", {5, -1}},
          {"ForwardButton", {5, -1}},
          {"Back2EndButton", {0, -1}},
          {"BackButton", {0, -1}}}},
        {"one page, arrows and keys left to right",
         1,
         0,
         {{"RightArrow", {1, -1}},
          {kRight, {2, -1}},
          {kSpace, {3, -1}},
          {"LeftArrow", {2, -1}},
          {kLeft, {1, -1}},
          {kBackspace, {0, -1}}}},
        {"one page, arrows and keys right to left",
         1,
         1,
         {{"LeftArrow", {1, -1}},
          {kLeft, {2, -1}},
          {kBackspace, {3, -1}},
          {"RightArrow", {2, -1}},
          {kRight, {1, -1}},
          {kSpace, {0, -1}}}},
        {"one page, the wheel",
         1,
         0,
         {{"wheel:40", {1, -1}}, {"wheel:40", {2, -1}}, {"wheel:-40", {1, -1}}}},
        {"one page, the wheel right to left",
         1,
         1,
         {{"wheel:-40", {1, -1}}, {"wheel:-40", {2, -1}}, {"wheel:40", {1, -1}}}},
        {"two pages left to right",
         2,
         0,
         {{"ForwardButton", {1, 2}},
          {kSpace, {3, 4}},
          {"RightArrow", {5, -1}},
          {"ForwardButton", {5, -1}},
          {kBackspace, {3, 4}},
          {"Back2EndButton", {0, -1}},
          {"Forward2EndButton", {5, -1}}}},
        {"two pages right to left",
         2,
         1,
         {{"ForwardButton", {2, 1}},
          {"LeftArrow", {4, 3}},
          {kLeft, {5, -1}},
          {kLeft, {5, -1}},
          {kRight, {4, 3}},
          {"BackButton", {2, 1}},
          {kSpace, {0, -1}},
          {"Forward2EndButton", {5, -1}},
          {"Back2EndButton", {0, -1}}}},
    };
    const std::string book =
        mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fCase);
        mOpen(book);
        ASSERT_TRUE(mReader().mSetCurrentPage(0, 0));
        if (c.fPagesMode == 2)
            mUseTwoPages();
        if (c.fDirection == 1)
            mReadRightToLeft();
        ASSERT_EQ(mCentre(), tPages(0, -1));
        for (const auto& [input, expected] : c.fSteps)
        {
            mInput(input);
            EXPECT_EQ(Describe(mCentre()), Describe(expected)) << input;
            EXPECT_EQ(mReader().mGetCurrentPage(), expected.first) << input;
        }
        mEndRun();
    }
}

// Horizontal wheel events on one frame after another turn one page, and the
// first 5 frames later turns again; vertical ones never turn.
TEST_F(tReaderNavigationTest, TheWheelTurnsAtMostOnceIn5Frames)
{
    mOpen(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"}));
    for (int i = 0; i < 6; ++i)
        mTick();
    mWheel(0, 30);
    EXPECT_EQ(mReader().mGetCurrentPage(), 1);
    const long turned = tReaderScreen::fLastWheelFrameCount;
    for (int i = 1; i < 5; ++i)
    {
        mWheel(0, 30);
        EXPECT_EQ(mReader().mGetCurrentPage(), 1) << i;
    }
    mWheel(0, 30);
    EXPECT_EQ(mReader().mGetCurrentPage(), 2);
    EXPECT_EQ(tReaderScreen::fLastWheelFrameCount, turned + 5);
    for (int i = 0; i < 12; ++i)
        mWheel(i % 2 == 0 ? 30 : -30, i % 2 == 0 ? 10 : -10);
    EXPECT_EQ(mReader().mGetCurrentPage(), 2);
}

// Keys outside Backspace to the Down arrow, and Up and Down without the
// shelf's popup, are left alone; the turning keys are handled.
TEST_F(tReaderNavigationTest, KeysOutsideTheTurningOnesAreLeftAlone)
{
    mOpen(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"}));
    ASSERT_TRUE(mReader().mSetCurrentPage(1, 0));
    const long shelfMode = mReader().mGetShelfMode();
    const struct
    {
        uint32_t fCode;
        bool fHandled;
        long fPage;
    } cases[] = {
        {kEngineKeyBackSpace - 1, false, 1},
        {kEngineKeyArrowDown + 1, false, 1},
        {'A', false, 1},
        {' ', false, 1},
        {kEngineKeyArrowUp, false, 1},
        {kEngineKeyArrowDown, false, 1},
        {kEngineKeyEscape, false, 1},
        {kEngineKeyArrowRight, true, 2},
        {kEngineKeyBackSpace, true, 1},
    };
    for (const auto& c : cases)
    {
        tKeyEvent key;
        key.fType = kKeyEventDown;
        key.fTranslation = kKeyTranslationEngine;
        key.fValue = c.fCode;
        tUIKeyEventArgs args(nullptr, key);
        mReader().mKeyDownEventHandler(nullptr, &args);
        mTick();
        EXPECT_EQ(args.mIsHandled(), c.fHandled) << c.fCode;
        EXPECT_EQ(mReader().mGetCurrentPage(), c.fPage) << c.fCode;
        EXPECT_EQ(mReader().mGetShelfMode(), shelfMode) << c.fCode;
    }
    // Already handled, or without a key: nothing.
    tKeyEvent key;
    key.fValue = kEngineKeyArrowRight;
    tUIKeyEventArgs handled(nullptr, key);
    handled.mSetHandled(true);
    mReader().mKeyDownEventHandler(nullptr, &handled);
    mReader().mKeyDownEventHandler(nullptr, nullptr);
    EXPECT_EQ(mReader().mGetCurrentPage(), 1);
}

// Control (or Super) with "B" is taken and flashes the bookmark button; with
// "M" the UI mode steps on without a flash
// and the key goes on; "Z" is no hot key without a zoom bar.
TEST_F(tReaderNavigationTest, TheReadersHotKeys)
{
    mOpen(mWriteBook("Book.cbz"));
    auto flashing = [&]
    {
        std::string names;
        for (const char* name : {"BookmarkButton", "ZoomButton", "NumOfPagesButton",
                                 "PageDirectionButton", "ForwardButton"})
            if (tButtonBase* button = mButton(name);
                button != nullptr && button->mIsFlashRequested())
                names += name;
        return names;
    };
    const struct
    {
        uint32_t fKey;
        bool fTaken;
        long fUIMode;
        std::string fFlashing;
    } cases[] = {
        {'M', false, 1, ""},
        {'m', false, 2, ""},
        {'M', false, 0, ""},
        {'Z', true, 0, "ZoomButton"},
        {'z', true, 0, "ZoomButton"},
        {'B', true, 0, "BookmarkButton"},
        {'b', true, 0, "BookmarkButton"},
        {'X', false, 0, ""},
    };
    for (const auto& c : cases)
    {
        tKeyEvent key;
        key.fType = kKeyEventDown;
        key.fValue = c.fKey;
        key.fModifiers = kModifierLeftControl;
        EXPECT_EQ(mReader().mHandleHotKey(&key), c.fTaken) << c.fKey;
        EXPECT_EQ(mReader().mGetUIMode(), c.fUIMode) << c.fKey;
        EXPECT_EQ(flashing(), c.fFlashing) << c.fKey;
        for (int i = 0; i < 30; ++i)
            mTick(fNow += 0.05);
    }
    EXPECT_FALSE(mReader().mHandleHotKey(nullptr));
    // Through the loop, with Control and with Super.
    mPressHotKey('M');
    EXPECT_EQ(mReader().mGetUIMode(), 1);
    mPressHotKey('M', kModifierLeftCommand);
    EXPECT_EQ(mReader().mGetUIMode(), 2);
    mPressHotKey('B', kModifierRightCommand);
    EXPECT_EQ(mReader().mGetUIMode(), 2);
    EXPECT_EQ(flashing(), "BookmarkButton");
}

// Forward past the last page of a chapter opens the next one on its first
// page; back from the first opens the previous one on its last. In two-page
// view right to left the last page shows first; the ends of the book stay.
TEST_F(tReaderNavigationTest, TurnsPastAChaptersEndsOpenTheNeighbouringChapter)
{
    mOpen(mWriteStoreBook({3, 4, 2}));
    auto where = [&]
    { return std::to_string(mReader().mGetCurrentChapter()) + ":" + Describe(mCentre()); };
    const struct
    {
        const char* fInput;
        const char* fWhere;
    } oneByOne[] = {
        {"BackButton", "0:0,-1"},    {"Forward2EndButton", "0:2,-1"},
        {"ForwardButton", "1:0,-1"}, {"BackButton", "0:2,-1"},
        {"ForwardButton", "1:0,-1"}, {"Forward2EndButton", "1:3,-1"},
        {"ForwardButton", "2:0,-1"}, {"ForwardButton", "2:1,-1"},
        {"ForwardButton", "2:1,-1"}, {"Back2EndButton", "2:0,-1"},
        {"BackButton", "1:3,-1"},
    };
    for (const auto& step : oneByOne)
    {
        mClick(step.fInput);
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        EXPECT_EQ(where(), step.fWhere) << step.fInput;
    }
    // Two pages right to left in chapter 1 (a cover, then 2-1 and 3 alone):
    // from the pair the turn lands on page 3 first.
    mUseTwoPages();
    mReadRightToLeft();
    ASSERT_TRUE(mReader().mSetCurrentPage(1, 0));
    const struct
    {
        const char* fInput;
        const char* fWhere;
    } pairs[] = {
        {"ForwardButton", "1:3,-1"},
        {"ForwardButton", "2:0,-1"},
        {"BackButton", "1:3,-1"},
        {"BackButton", "1:2,1"},
    };
    EXPECT_EQ(where(), "1:2,1");
    for (const auto& step : pairs)
    {
        mClick(step.fInput);
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        EXPECT_EQ(where(), step.fWhere) << step.fInput;
    }
}

// The six buttons by where the reader is: at the start, between, at the end
// and on the last pair; the two jumps off while panel by panel; the arrows
// shown with a book only.
TEST_F(tReaderNavigationTest, TheNavigationButtonsFollowThePage)
{
    mStartReader();
    EXPECT_EQ(mEnabledStates(), "000000");
    EXPECT_FALSE(mArrowsVisible());
    mDrop({mWriteStoreBook({5, 5})});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    // Back2End, Back, Forward, Forward2End, LeftArrow, RightArrow.
    const struct
    {
        const char* fCase;
        long fPagesMode;
        long fDirection;
        long fChapter;
        long fPage;
        bool fPanels;
        const char* fStates;
    } cases[] = {
        {"start", 1, 0, 0, 0, false, "001101"},
        {"start right to left", 1, 1, 0, 0, false, "001110"},
        {"between", 1, 0, 0, 4, false, "111111"},
        {"chapter 2's start", 1, 0, 1, 0, false, "111111"},
        {"end", 1, 0, 1, 4, false, "110010"},
        {"end right to left", 1, 1, 1, 4, false, "110001"},
        {"last pair", 2, 0, 1, 3, false, "110010"},
        {"the pair before", 2, 0, 1, 1, false, "111111"},
        {"last pair right to left", 2, 1, 1, 4, false, "110001"},
        {"panel by panel", 1, 0, 0, 2, true, "011011"},
        {"panel by panel at the start", 1, 0, 0, 0, true, "001001"},
    };
    for (const auto& c : cases)
    {
        if (mReader().mGetPagesMode() != c.fPagesMode)
            mClick("NumOfPagesButton");
        if (mReader().mGetPageDirection() != c.fDirection)
            mClick("PageDirectionButton");
        if (mReader().mGetCurrentChapter() != c.fChapter)
        {
            ASSERT_FALSE(mReader().mLoadChapter(c.fChapter, 0)) << c.fCase;
            ASSERT_TRUE(mTickUntilSettled());
            mTick();
        }
        mReader().mSetPanelZoomActive(c.fPanels);
        ASSERT_TRUE(mReader().mSetCurrentPage(static_cast<unsigned long>(c.fPage), 0)) << c.fCase;
        mTick();
        EXPECT_EQ(mEnabledStates(), c.fStates) << c.fCase;
        EXPECT_TRUE(mArrowsVisible()) << c.fCase;
    }
}

// Panel by panel in two-page view: every page has two panels (the whole page
// and one frame). Forward steps go panel by panel over the pair, then turn the
// page with the next zoom on its first panel; back steps run back likewise
// with the zoom on the last panel. The panel's rectangle is the page's.
TEST_F(tReaderNavigationTest, PanelTurnsGoOverThePairBeforeThePageTurns)
{
    mOpen(mWriteStoreBook({6}));
    mUseTwoPages();
    ASSERT_TRUE(mReader().mSetCurrentPage(1, 0));
    rect2D<long> rect;
    EXPECT_FALSE(mReader().mGetCurrentPanelRect(rect));
    mReader().mSetPanelZoomActive(true);
    auto place = [&]
    {
        return Describe(mCentre()) + " panel " + std::to_string(mReader().mGetCurrentPanel()) +
               " on " + std::to_string(mReader().mGetPanelOnSecondPage()) + " pending " +
               std::to_string(mReader().mGetPendingPanelAction());
    };
    const struct
    {
        const char* fInput;
        const char* fPlace;
    } steps[] = {
        {"ForwardButton", "1,2 panel 1 on 0 pending 0"},
        {"ForwardButton", "1,2 panel 0 on 1 pending 0"},
        {"ForwardButton", "1,2 panel 1 on 1 pending 0"},
        {"ForwardButton", "3,4 panel 1 on 1 pending 1"},
        {"BackButton", "3,4 panel 0 on 1 pending 1"},
        {"BackButton", "3,4 panel 1 on 0 pending 1"},
        {"BackButton", "3,4 panel 0 on 0 pending 1"},
        {"BackButton", "1,2 panel 0 on 0 pending 2"},
    };
    EXPECT_EQ(place(), "1,2 panel 0 on 0 pending 0");
    EXPECT_TRUE(mReader().mGetCurrentPanelRect(rect));
    EXPECT_EQ(rect, rect2D<long>(0, 0, 12, 16));
    for (const auto& step : steps)
    {
        mClick(step.fInput);
        EXPECT_EQ(place(), step.fPlace) << step.fInput;
    }
    // Panel 1 is the page's frame; on the second page it is that page's.
    mClick("ForwardButton");
    mClick("ForwardButton");
    ASSERT_EQ(place(), "1,2 panel 0 on 1 pending 2");
    mClick("ForwardButton");
    EXPECT_TRUE(mReader().mGetCurrentPanelRect(rect));
    EXPECT_EQ(rect, rect2D<long>(1, 1, 10, 14));
    // Without panels a turn turns the page.
    mReader().mSetPanelZoomActive(false);
    EXPECT_FALSE(mReader().mGetCurrentPanelRect(rect));
    mClick("ForwardButton");
    EXPECT_EQ(Describe(mCentre()), "3,4");
}

// Every turn, at once or animated, ends in the view the page's format asks
// for: a spread half reached in one-page view shows with its partner, a
// single page alone in two-page view.
TEST_F(tReaderNavigationTest, TurnsEndInTheViewOfThePagesFormat)
{
    for (const char* effect : {"0", "1"})
    {
        SCOPED_TRACE(effect);
        mWriteUserPrefs({std::string("ReaderPageEffect=") + effect});
        // A single cover, two ordinary pages, a spread, a single page.
        mOpen(mWriteStoreBook({6}, "100221", "RLRLRL"));
        const struct
        {
            const char* fInput;
            const char* fCentre;
            bool fTwoPageView;
        } steps[] = {
            {"ForwardButton", "1,-1", false}, {"ForwardButton", "2,-1", false},
            {"ForwardButton", "3,4", true},   {"ForwardButton", "5,-1", false},
            {"BackButton", "3,4", true},      {"NumOfPagesButton", "3,4", true},
            {"BackButton", "1,2", true},      {"BackButton", "0,-1", false},
        };
        for (const auto& step : steps)
        {
            mClick(step.fInput);
            if (*effect == '1')
            {
                ASSERT_GE(mTickUntilPageChangeDone(), 0) << step.fInput;
            }
            EXPECT_TRUE(mReader().mIsPageChangeDone()) << step.fInput;
            EXPECT_EQ(mReader().mGetPageDisplay()->transition, 0) << step.fInput;
            EXPECT_EQ(Describe(mCentre()), step.fCentre) << step.fInput;
            EXPECT_EQ(mReader().mGetPageDisplay()->twoPageView, step.fTwoPageView) << step.fInput;
        }
        mEndRun();
    }
}

// Keys, the wheel, hot keys and every button with no book, while a book
// opens, and on a chapter whose pages all failed: nothing moves, nothing
// breaks.
TEST_F(tReaderNavigationTest, InputWithNothingToMoveDoesNothing)
{
    const std::vector<std::string> inputs = {
        "ForwardButton",
        "BackButton",
        "Forward2EndButton",
        "Back2EndButton",
        "LeftArrow",
        "RightArrow",
        "NumOfPagesButton",
        "PageDirectionButton",
        "BookmarkButton",
        "AudioButton",
        kSpace,
        kBackspace,
        kLeft,
        kRight,
        "wheel:40",
        "wheel:-40",
        "key:" + std::to_string(kEngineKeyArrowUp),
    };
    auto everything = [&]
    {
        for (const std::string& input : inputs)
            if (input.rfind("key:", 0) == 0 || input.rfind("wheel:", 0) == 0 ||
                mButton(input.c_str()))
                mInput(input);
        for (uint32_t key : {'B', 'M', 'Z'})
            mPressHotKey(key);
    };
    mStartReader();
    everything();
    EXPECT_EQ(mReader().mGetBook(), nullptr);
    EXPECT_EQ(mReader().mGetCurrentPage(), 0);

    // While a store book opens and its pages arrive: the book opens, on a
    // page of its chapter.
    mDrop({mWriteStoreBook({40, 3})});
    everything();
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    ASSERT_NE(mReader().mGetBook(), nullptr);
    const tComicBookChapter* chapter = mReader().mGetBook()->mGetChapter(
        static_cast<unsigned long>(mReader().mGetCurrentChapter()));
    ASSERT_NE(chapter, nullptr);
    EXPECT_LT(mReader().mGetCurrentPage(), long(chapter->mGetNumberOfPages()));

    // Pages that are no pictures.
    const std::string broken = fFolder.mPathOf("Broken.cbz");
    ASSERT_TRUE(ComicTest::WriteComic(
        broken, {{"1.png", {'n', 'o'}}, {"2.png", {'n', 'o'}}, {"3.png", {'n', 'o'}}}));
    mDrop({broken});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    mCloseDialogs();
    everything();
    mCloseDialogs();
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_GE(mReader().mGetCurrentPage(), 0);
    EXPECT_LT(mReader().mGetCurrentPage(), 3);
}

// The page turned to by keys is where the book opens after the quit dialog's
// Yes, in the next run.
TEST_F(tReaderNavigationTest, ABookReopenedAfterQuittingShowsThePageItWasOn)
{
    const std::string book = mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"});
    mOpen(book);
    mKey(kEngineKeyArrowRight);
    mKey(kEngineKeySpace);
    ASSERT_EQ(mReader().mGetCurrentPage(), 2);
    mPressHotKey('Q');
    auto* dialog = dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal());
    ASSERT_NE(dialog, nullptr);
    auto* yes = dynamic_cast<tButtonBase*>(
        dialog->mGetBaseControl()->mFindControlByName(tString("Button0")));
    ASSERT_NE(yes, nullptr);
    tUINotifyEventArgs args(yes, eKeyModifiers(0));
    yes->mOnClick(&args);
    mTickToTheEnd();
    mEndRun();

    mStartReader({book});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    EXPECT_EQ(mReader().mGetCurrentPage(), 2);
    EXPECT_EQ(Describe(mCentre()), "2,-1");
}

// Quitting while the file dialog is still up: the dialog program is ended,
// its thread is waited for, and the program ends.
TEST_F(tReaderNavigationTest, AFileDialogStillOpenAtQuitIsEndedAndWaitedFor)
{
    mStartReader();
    mHoldFileDialog(true);
    mPressHotKey('O');
    ASSERT_TRUE(mTickUntil([&] { return mFileDialogsRun() == 1; }));
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 1);
    mEndRun();
    EXPECT_EQ(gGameLoopManager, nullptr);
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 0);
}
