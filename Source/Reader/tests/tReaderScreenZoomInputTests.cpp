// The reader's zoom reached the way a person reaches it: the zoom buttons'
// clicks, Ctrl+Z and Ctrl+Shift+Z through the main loop, page turns that move
// the panel view from panel to panel, and the two-page view, whose joined
// image the bar zooms and whose second page's hot spots answer clicks.

#include "tReaderScreenTestFixture.h"

#include "Files/tests/tLaunchRecorder.h"
#include "Platform/qEngineKeys.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Reader/tZoomBar.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/TestKit/tUITestInput.h"

namespace
{

constexpr const char* kSecondPageLink = "https://example.org/second-page";

bool Shown(const tUIControl* control)
{
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

std::string Describe(const rect2D<long>& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class tReaderZoomInputTest : public tReaderScreenTest
{
protected:
    // The reader with the book open at its first page.
    void mOpen(const std::string& book)
    {
        mStartReader({book});
        ASSERT_TRUE(mTickUntil([&] { return mLoop().mGetLoadingScreen() == nullptr; }, 0.2));
        ASSERT_TRUE(mTurnTo(0));
        mTick();
    }
    // The sample store book (pages of 600 x 900, three panels each, the cover
    // single), with a link over the last panel of the first chapter's page 2.
    std::string mStoreBook()
    {
        StoreBook::tBookData book = StoreBook::SampleBook(10);
        book.fChapters[0].fPages[2].fHotSpots.push_back(
            {"HWB", {4, 303, 595, 303, 595, 895, 4, 895}, kSecondPageLink, {}});
        return StoreBook::WriteStoreBook(fFolder.mPathOf("store"), book);
    }
    tZoomBar& mBar() { return *mReader().mGetZoomBar(); }
    // The pointer over the named button's middle first, as a person's comes,
    // then a click there; the button's screen rectangle.
    tUIRect mPointAndClick(const char* name)
    {
        tUIRect area;
        if (tButtonBase* button = mButton(name))
            button->mGetControlScreenRect(area);
        const int32_t x = int32_t(area.fLeft + area.fWidth / 2);
        const int32_t y = int32_t(area.fTop + area.fHeight / 2);
        tUITestInput input(*gEventManager);
        input.mSetTime(qGetEngineMilliClockTime());
        input.mMouseMove(x, y);
        mTick();
        input.mClick(x, y);
        mTick();
        mTick();
        return area;
    }
    // The screen rectangle of the bar's content.
    tUIRect mContent()
    {
        tUIRect rect;
        mBar().mGetContent()->mGetControlScreenRect(rect);
        return rect;
    }
    // Frames at 60 a second until the pages are shown and their change is
    // over, however the turn is drawn.
    bool mTurnTo(long page)
    {
        return mTickUntil(
            [&]
            {
                mRunTo(fNow + 1.0 / 60);
                return ReaderTest::ShowsPage(mReader(), page) && mReader().mIsPageChangeDone();
            });
    }
    std::string mPanelPlace()
    {
        return std::to_string(mReader().mGetCurrentPanel()) + " on " +
               std::to_string(mReader().mGetPanelOnSecondPage());
    }
};

} // namespace

TEST_F(tReaderZoomInputTest, TheZoomButtonsOpenAndCloseTheBarAndItsMenu)
{
    mOpen(mStoreBook());
    tPopupControl* menu = mReader().mGetZoomMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(tReaderScreen::mGetButtonValue(tString("ZoomButton")), 3u);
    ASSERT_EQ(tReaderScreen::mGetButtonValue(tString("ZoomButtonMenu")), 4u);
    const struct
    {
        const char* fButton;
        bool fBar;
        bool fMenu;
    } clicks[] = {
        {"ZoomButton", true, false},    {"ZoomButton", false, false},
        {"ZoomButtonMenu", true, true}, {"ZoomButtonMenu", true, false},
        {"ZoomButtonMenu", true, true}, {"ZoomButton", false, false},
        {"ZoomButtonMenu", true, true},
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.fButton);
        tButtonBase* button = mButton(click.fButton);
        ASSERT_NE(button, nullptr);
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        mReader().mButtonEventHandler(button, &args);
        EXPECT_TRUE(args.mIsHandled());
        mTick();
        EXPECT_EQ(Shown(&mBar()), click.fBar);
        EXPECT_EQ(Shown(menu), click.fMenu);
        EXPECT_EQ(mButton("ZoomButton")->mGetForcedCellRow(), click.fBar ? 1 : 0);
    }
    // A click through the button itself takes the same way.
    mClick("ZoomButton");
    EXPECT_FALSE(Shown(&mBar()));
    EXPECT_FALSE(Shown(menu));

    // Clicks of the mouse on the buttons, the bar open in each mode.
    for (const long mode : {kZoomModeMagnifier, kZoomModePageWidth, kZoomModePanel})
    {
        SCOPED_TRACE(mode);
        mReader().mShowZoomBar(true, mode);
        ASSERT_TRUE(Shown(&mBar()));
        const tUIRect area = mPointAndClick("ZoomButtonMenu");
        EXPECT_TRUE(Shown(menu));
        // The menu lies on the screen, over or under its button.
        tUIRect shown;
        menu->mGetControlScreenRect(shown);
        EXPECT_GT(shown.fHeight, 0);
        EXPECT_GT(shown.fWidth, 0);
        EXPECT_GE(shown.fLeft, 0);
        EXPECT_LE(shown.fLeft + shown.fWidth, long(tUIManager::mGetScreenWidth()))
            << shown.fLeft << " button " << area.fLeft;
        EXPECT_GE(shown.fTop, 0);
        EXPECT_LE(shown.fTop + shown.fHeight, long(tUIManager::mGetScreenHeight()))
            << shown.fTop << " button " << area.fTop;
        mPointAndClick("ZoomButton");
        EXPECT_FALSE(Shown(&mBar()));
        EXPECT_FALSE(Shown(menu));
    }
}

TEST_F(tReaderZoomInputTest, CtrlZOpensAndClosesTheBarAndCtrlShiftZStepsItsModes)
{
    mOpen(mStoreBook());
    tButtonBase* zoom = mButton("ZoomButton");
    ASSERT_NE(zoom, nullptr);
    const uint32_t shift = kModifierLeftShift;
    const struct
    {
        const char* fName;
        uint32_t fKey;
        uint32_t fModifiers;
        bool fShown;
        eZoomMode fMode;
    } keys[] = {
        // With the bar closed Shift only flashes the button.
        {"Ctrl+Shift+Z, closed", 'Z', kModifierLeftControl | shift, false, kZoomModeMagnifier},
        {"Ctrl+Z", 'Z', kModifierLeftControl, true, kZoomModeMagnifier},
        {"Ctrl+Shift+Z", 'Z', kModifierLeftControl | shift, true, kZoomModePageWidth},
        {"Ctrl+Shift+z", 'z', kModifierRightControl | kModifierRightShift, true, kZoomModePanel},
        {"Super+Shift+Z", 'Z', kModifierLeftCommand | shift, true, kZoomModeMagnifier},
        {"Ctrl+z", 'z', kModifierLeftControl, false, kZoomModeMagnifier},
        {"Super+Z", 'Z', kModifierRightCommand, true, kZoomModeMagnifier},
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.fName);
        mPressHotKey(key.fKey, key.fModifiers);
        EXPECT_EQ(Shown(&mBar()), key.fShown);
        EXPECT_EQ(mBar().mGetZoomMode(), key.fMode);
        EXPECT_TRUE(zoom->mIsFlashRequested());
        mTick();
    }
    // Entering the panel view starts on the first panel of the first page.
    mPressHotKey('Z', kModifierLeftControl | shift);
    mPressHotKey('Z', kModifierLeftControl | shift);
    ASSERT_EQ(mBar().mGetZoomMode(), kZoomModePanel);
    EXPECT_TRUE(mReader().mIsPanelZoomActive());
    EXPECT_EQ(mPanelPlace(), "0 on 0");
    // Z without Ctrl is no hot key.
    mKey('Z');
    EXPECT_TRUE(Shown(&mBar()));
}

// Forward turns in the panel view move the view to each panel of the pair in
// turn, over the animation's half second; past the last panel the page turns
// and the bar opens again on the new pair's first panel.
TEST_F(tReaderZoomInputTest, PanelTurnsMoveTheViewFromPanelToPanelAcrossThePair)
{
    mOpen(mStoreBook());
    mClick("NumOfPagesButton");
    mKey(kEngineKeyArrowRight);
    ASSERT_TRUE(mTurnTo(1));
    // Both pages of the pair read, so that the bar joins them.
    ASSERT_TRUE(mTickUntilSettled());
    std::pair<long, long> centre;
    mReader().mGetPagesInCenter(centre);
    ASSERT_EQ(centre, std::make_pair(1L, 2L));
    mReader().mShowZoomBar(true, kZoomModePanel);
    ASSERT_TRUE(Shown(&mBar()));
    ASSERT_EQ(mBar().mGetZoomMode(), kZoomModePanel);
    mTick(fNow);

    // The panels in the joined image, the whole page first; the second
    // page's start at 600. The forward button and the Right key alike.
    EXPECT_EQ(mPanelPlace(), "0 on 0");
    const struct
    {
        bool fKey;
        const char* fPlace;
        rect2D<long> fPanel;
    } steps[] = {
        {false, "1 on 0", {4, 4, 297, 297}},      {true, "2 on 0", {303, 4, 595, 297}},
        {false, "3 on 0", {4, 303, 595, 895}},    {true, "0 on 1", {600, 0, 1200, 900}},
        {false, "1 on 1", {604, 4, 897, 297}},    {true, "2 on 1", {903, 4, 1195, 297}},
        {false, "3 on 1", {604, 303, 1195, 895}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fPlace);
        const rect2D<long> before = mBar().visibleRect;
        if (step.fKey)
            mKey(kEngineKeyArrowRight);
        else
            mClick("ForwardButton");
        EXPECT_EQ(mPanelPlace(), step.fPlace);
        ASSERT_TRUE(mBar().animating);
        EXPECT_EQ(Describe(mBar().animStartRect), Describe(before));
        EXPECT_EQ(Describe(mBar().animTargetRect), Describe(step.fPanel));
        // A quarter of the way in time the view is between the two panels.
        const double start = mBar().animStartTime;
        mRunTo(start + 0.125);
        const rect2D<long> midway = mBar().visibleRect;
        mRunTo(start + 0.6);
        EXPECT_FALSE(mBar().animating);
        const rect2D<long> view = mBar().visibleRect;
        EXPECT_NE(Describe(midway), Describe(before));
        EXPECT_NE(Describe(midway), Describe(view));
        // The view holds the whole panel.
        EXPECT_LE(view.left, step.fPanel.left);
        EXPECT_LE(view.top, step.fPanel.top);
        EXPECT_GE(view.right, step.fPanel.right);
        EXPECT_GE(view.bottom, step.fPanel.bottom);
    }

    // Past the last panel: pages 3 and 4, the view on page 3's first panel.
    mClick("ForwardButton");
    ASSERT_TRUE(mTurnTo(3));
    mTick();
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_EQ(mBar().mGetZoomMode(), kZoomModePanel);
    EXPECT_EQ(mPanelPlace(), "0 on 0");
    rect2D<long> panel;
    ASSERT_TRUE(mReader().mGetCurrentPanelRect(panel));
    EXPECT_EQ(Describe(panel), "0,0,600,900");
    EXPECT_FALSE(mBar().animating);
}

// The pages button with the bar open: the bar zooms the pair side by side
// and a click in it on the second page reaches that page's hot spot; back to
// one page it zooms the one page again.
TEST_F(tReaderZoomInputTest, TheTwoPageViewZoomsThePairAndClicksReachTheSecondPage)
{
    tLaunchRecorder recorder;
    mOpen(mStoreBook());
    mKey(kEngineKeyArrowRight);
    ASSERT_TRUE(mTurnTo(1));
    mClick("ZoomButton");
    ASSERT_TRUE(Shown(&mBar()));
    ASSERT_EQ(mBar().sourceImage->mGetWidth(), 600u);

    mClick("NumOfPagesButton");
    ASSERT_EQ(mReader().mGetPagesMode(), 2);
    mTick();
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_EQ(mBar().mGetZoomMode(), kZoomModeMagnifier);
    ASSERT_NE(mBar().sourceImage.mGetPtr(), nullptr);
    EXPECT_EQ(mBar().sourceImage->mGetWidth(), 1200u);
    EXPECT_EQ(mBar().sourceImage->mGetHeight(), 900u);
    EXPECT_EQ(mReader().mGetFirstPageWidth(), 600);

    // The panel view on the second page's last panel, the link's; a click
    // in the middle of the content.
    mPressHotKey('Z', kModifierLeftControl | kModifierLeftShift);
    mPressHotKey('Z', kModifierLeftControl | kModifierLeftShift);
    ASSERT_EQ(mBar().mGetZoomMode(), kZoomModePanel);
    for (int i = 0; i < 7; ++i)
        mClick("ForwardButton");
    ASSERT_EQ(mPanelPlace(), "3 on 1");
    mRunTo(fNow + 0.6);
    const tUIRect content = mContent();
    tUITestInput input(*gEventManager);
    input.mSetTime(qGetEngineMilliClockTime());
    input.mClick(int32_t(content.fLeft + content.fWidth / 2),
                 int32_t(content.fTop + content.fHeight / 2));
    mTick();
    EXPECT_EQ(recorder.mHandedOver(), std::string("1\n") + kSecondPageLink + "\n");

    // On the first page's matching panel nothing is linked.
    for (int i = 0; i < 4; ++i)
        mClick("BackButton");
    ASSERT_EQ(mPanelPlace(), "3 on 0");
    mRunTo(fNow + 0.6);
    input.mSetTime(qGetEngineMilliClockTime());
    input.mClick(int32_t(content.fLeft + content.fWidth / 2),
                 int32_t(content.fTop + content.fHeight / 2));
    mTick();
    EXPECT_FALSE(recorder.mHasRecord());

    // One page again: the bar zooms page 1 alone.
    mClick("NumOfPagesButton");
    ASSERT_EQ(mReader().mGetPagesMode(), 1);
    mTick();
    EXPECT_TRUE(Shown(&mBar()));
    ASSERT_NE(mBar().sourceImage.mGetPtr(), nullptr);
    EXPECT_EQ(mBar().sourceImage->mGetWidth(), 600u);
}
