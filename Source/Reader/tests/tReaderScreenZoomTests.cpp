// The reader's zoom: the bar of the page layout in the stored mode, the menu
// under the zoom button whose entries choose the modes and whose panel entry
// follows the book, the zoom buttons and keys, a page change that hides the
// bar and opens it again in its mode, and a bar closed for good that lets its
// image go.

#include "tReaderScreenTestFixture.h"

#include "Application/tMouseEvent.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Reader/tZoomBar.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Layout/tStackLayout.h"

namespace
{

using ReaderTest::ShowsPage;
using ReaderTest::Str;

bool Shown(const tUIControl* control)
{
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

} // namespace

class tReaderZoomTest : public tReaderScreenTest
{
protected:
    // The reader with book open at its first page.
    void mOpen(const std::string& book)
    {
        mStartReader({book});
        ASSERT_TRUE(mTickUntil([&] { return mLoop().mGetLoadingScreen() == nullptr; }, 0.2));
        ASSERT_TRUE(
            mTickUntil([&] { return ShowsPage(mReader(), 0) && mReader().mIsPageChangeDone(); }));
        mTick();
    }
    // A store book of three chapters, pages of 600 x 900 with three panels.
    std::string mStoreBook()
    {
        return StoreBook::WriteStoreBook(fFolder.mPathOf("store"), StoreBook::SampleBook(10));
    }
    tZoomBar& mBar() { return *mReader().mGetZoomBar(); }
    tStackLayout* mEntry(int index)
    {
        tPopupControl* menu = mReader().mGetZoomMenu();
        return menu != nullptr ? dynamic_cast<tStackLayout*>(menu->mFindControlByName(
                                     tReaderScreen::kZoomMenuLayoutNames[index]))
                               : nullptr;
    }
    tButtonBase* mZoomButton()
    {
        return dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString("ZoomButton")));
    }
    // A left button down on the entry, as the manager routes it.
    void mPress(tStackLayout* entry)
    {
        tMouseEvent event;
        event.fType = kMouseLeftButtonDown;
        tUIMouseEventArgs args(entry, event);
        entry->fMouseLeftButtonDownEvent.mInvoke(entry, &args);
        mTick();
    }
};

TEST_F(tReaderZoomTest, TheBarStartsCollapsedInTheStoredModeAndStoresItsMode)
{
    for (const char* stored : {"", "3", "4"})
    {
        SCOPED_TRACE(stored);
        if (*stored != 0)
            mWriteUserPrefs({std::string("ZoomMode=") + stored});
        else
            std::filesystem::remove(fUserPrefsPath);
        mStartReader();
        tZoomBar* bar = mReader().mGetZoomBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->mGetZoomMode(),
                  *stored != 0 ? eZoomMode(std::stol(stored)) : kZoomModeMagnifier);
        EXPECT_EQ(bar->mGetVisibility(), kVisibilityCollapsed);
        EXPECT_NE(bar->clickCallback, nullptr);
        EXPECT_EQ(bar->clickUserData, &mReader());
        EXPECT_NE(bar->imageRectCallback, nullptr);
        EXPECT_EQ(bar->resizeEffect, kResizeEffectSmooth);
        EXPECT_EQ(bar->resizeMouseIncrement, 20);
        EXPECT_EQ(bar->resizeBarIncrement, 20);
        // Without a book there is nothing to zoom.
        mReader().mShowZoomBar(false, kZoomModeMagnifier);
        EXPECT_FALSE(Shown(bar));
        rect2D<long> rect;
        EXPECT_FALSE(tReaderScreen::mGetImageOnScreenRect(&mReader(), rect));
        EXPECT_FALSE(tReaderScreen::mGetImageOnScreenRect(nullptr, rect));
        tReaderScreen::mZoomImageClickedCallback(nullptr, 1, 1);
        mReader().mZoomImageClicked(1, 1);
        EXPECT_FALSE(mReader().mHandleZoomKey(false) && Shown(bar));
        // The mode is what the preferences keep.
        bar->mSetZoomMode(kZoomModePageWidth);
        mReader().mSaveUserPrefs();
        EXPECT_EQ(gUserPrefs->mGetPrefsInt32s(tString("ZoomMode"), 0), 3);
        mEndRun();
    }
}

TEST_F(tReaderZoomTest, TheMenuEntriesChooseTheModesAndThePanelEntryFollowsTheBook)
{
    const struct
    {
        const char* fName;
        bool fStore;
        bool fPanels;
    } books[] = {
        {"a ZIP book without panels", false, false},
        {"a store book with panels", true, true},
    };
    for (const auto& book : books)
    {
        SCOPED_TRACE(book.fName);
        mOpen(book.fStore ? mStoreBook() : mWriteBook("Plain.cbz"));
        tPopupControl* menu = mReader().mGetZoomMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->mGetTarget(), mZoomButton());
        EXPECT_EQ(menu->mGetParent(), mZoomButton());
        EXPECT_FALSE(Shown(menu));
        const char* labels[] = {"Magnifier", "Fit width", "Panel by panel"};
        for (int i = 0; i < 3; ++i)
        {
            auto* label = dynamic_cast<tLabel*>(
                menu->mFindControlByName(tReaderScreen::kZoomMenuButtonNames[i]));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(Str(label->mGetText()), labels[i]);
        }
        EXPECT_EQ(mEntry(2)->mIsEnabled(), book.fPanels);
        EXPECT_EQ(menu->mFindControlByName(tReaderScreen::kZoomMenuButtonNames[2])->mIsEnabled(),
                  book.fPanels);
        EXPECT_TRUE(mEntry(0)->mIsEnabled());

        // The panel entry only where it can be chosen.
        const eZoomMode modes[] = {kZoomModeMagnifier, kZoomModePageWidth, kZoomModePanel};
        for (int i = 0; i < (book.fPanels ? 3 : 2); ++i)
        {
            SCOPED_TRACE(i);
            menu->mSetVisibility(kVisibilityVisible);
            mPress(mEntry(i));
            EXPECT_FALSE(Shown(menu));
            EXPECT_TRUE(Shown(&mBar()));
            EXPECT_EQ(mBar().mGetZoomMode(), modes[i]);
            EXPECT_EQ(mReader().mIsPanelZoomActive(), i == 2);
            EXPECT_EQ(mZoomButton()->mGetForcedCellColumn(), 0);
            EXPECT_EQ(mZoomButton()->mGetForcedCellRow(), 1);
        }
        // The first page's width for the clicks; the page on its place on
        // the screen, in the bar's coordinates.
        EXPECT_EQ(mReader().mGetFirstPageWidth(), long(mBar().sourceImage->mGetWidth()));
        rect2D<long> page, slot;
        ASSERT_TRUE(mReader().mGetImageOnScreenRect(page));
        ASSERT_TRUE(mReader().mGetPageDisplay()->mGetOnScreenRect(tPageDisplay::kCenterPage, slot));
        tUIPoint display, bar;
        mReader().mGetPageDisplay()->mClientToScreenPoint(tUIPoint(slot.left, slot.top), display);
        mBar().mClientToScreenPoint(tUIPoint(page.left, page.top), bar);
        EXPECT_EQ(display.fX, bar.fX);
        EXPECT_EQ(display.fY, bar.fY);
        EXPECT_EQ(page.right - page.left, slot.right - slot.left);
        mEndRun();
    }
}

TEST_F(tReaderZoomTest, TheZoomButtonsAndKeysOpenCloseAndStepThroughTheModes)
{
    mOpen(mStoreBook());
    tReaderScreen& reader = mReader();
    tPopupControl* menu = reader.mGetZoomMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(reader.mHandleZoomButton(2));

    EXPECT_TRUE(reader.mHandleZoomButton(3));
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_EQ(mBar().mGetZoomMode(), kZoomModeMagnifier);
    menu->mSetVisibility(kVisibilityVisible);
    EXPECT_TRUE(reader.mHandleZoomButton(3));
    EXPECT_FALSE(Shown(&mBar()));
    EXPECT_FALSE(Shown(menu));
    EXPECT_EQ(mZoomButton()->mGetForcedCellColumn(), -1);
    EXPECT_EQ(mZoomButton()->mGetForcedCellRow(), 0);
    // Button 4 opens the bar when it is closed and toggles the menu.
    EXPECT_TRUE(reader.mHandleZoomButton(4));
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_TRUE(Shown(menu));
    EXPECT_TRUE(reader.mHandleZoomButton(4));
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_FALSE(Shown(menu));

    // Shift+Z: 2 -> 3 -> 4 (the book has panels) -> 2; Z closes and opens
    // in the mode it was in.
    const struct
    {
        bool fShift;
        bool fShown;
        eZoomMode fMode;
    } keys[] = {
        {true, true, kZoomModePageWidth},   {true, true, kZoomModePanel},
        {true, true, kZoomModeMagnifier},   {true, true, kZoomModePageWidth},
        {false, false, kZoomModePageWidth}, {true, false, kZoomModePageWidth},
        {false, true, kZoomModePageWidth},
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE(std::string(key.fShift ? "Shift+Z to " : "Z to ") + std::to_string(key.fMode));
        EXPECT_TRUE(reader.mHandleZoomKey(key.fShift));
        EXPECT_EQ(Shown(&mBar()), key.fShown);
        EXPECT_EQ(mBar().mGetZoomMode(), key.fMode);
        EXPECT_TRUE(mZoomButton()->mIsFlashRequested());
        mTick();
    }
}

TEST_F(tReaderZoomTest, APageChangeHidesTheBarAndOpensItAgainInItsModeOverTheNewPage)
{
    mOpen(mWriteBook("Three.cbz"));
    tReaderScreen& reader = mReader();
    reader.mShowZoomBar(false, kZoomModePageWidth);
    ASSERT_TRUE(Shown(&mBar()));
    // While a turn runs the bar is closed, to open when the turn ends.
    reader.mHideZoomBar(true);
    EXPECT_FALSE(Shown(&mBar()));
    EXPECT_NE(mBar().sourceImage.mGetPtr(), nullptr);
    reader.mOnFinishedPageChange();
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_EQ(mBar().mGetZoomMode(), kZoomModePageWidth);
    // A turn at once: the bar over the new page, its view at the page's top.
    const tImage* before = mBar().sourceImage.mGetPtr();
    mBar().scrollPosition = 0.8f;
    ASSERT_TRUE(reader.mSetCurrentPage(1, 0));
    ASSERT_TRUE(mTickUntil([&] { return ShowsPage(reader, 1) && reader.mIsPageChangeDone(); }));
    mTick();
    EXPECT_TRUE(Shown(&mBar()));
    EXPECT_EQ(mBar().mGetZoomMode(), kZoomModePageWidth);
    ASSERT_NE(mBar().sourceImage.mGetPtr(), nullptr);
    EXPECT_NE(mBar().sourceImage.mGetPtr(), before);
    EXPECT_EQ(mBar().visibleRect.top, 0);
}

TEST_F(tReaderZoomTest, ABarClosedForGoodLetsItsImageAndTextureGo)
{
    mOpen(mWriteBook("Plain.cbz"));
    tReaderScreen& reader = mReader();
    reader.mShowZoomBar(false, kZoomModeMagnifier);
    mTick();
    ASSERT_NE(mBar().sourceImage.mGetPtr(), nullptr);
    reader.mHideZoomBar(true);
    EXPECT_NE(mBar().sourceImage.mGetPtr(), nullptr) << "kept for the reopening";
    reader.mShowZoomBar(false, kZoomModeKeep);
    reader.mHideZoomBar(false);
    EXPECT_FALSE(Shown(&mBar()));
    EXPECT_EQ(mBar().sourceImage.mGetPtr(), nullptr);
    EXPECT_EQ(mBar().texture, nullptr);
    EXPECT_FALSE(reader.mIsPanelZoomActive());
    // Closing the book closes the bar for good too.
    reader.mShowZoomBar(false, kZoomModeKeep);
    ASSERT_TRUE(Shown(&mBar()));
    // As the program closes a book: once its load is over and its thread gone.
    ASSERT_TRUE(mTickUntilSettled());
    reader.mTearDownPreviousComicBook();
    EXPECT_FALSE(Shown(&mBar()));
    EXPECT_EQ(mBar().sourceImage.mGetPtr(), nullptr);
}
