// The shelf's contents and the bookmarks in the application's reader: the
// page shelf rebuilt when a book's start page arrives, library titles kept
// through it, the bookmarks panel on the page area with its list, marking a
// page and its icon, the ribbon over a bookmarked page, jumps from the list,
// the list's button, and the stored bookmarks listed again in the next run;
// the shelf's mode buttons and arrow keys, the bookmarks button and its hot
// key, the two-page view with the shelf and the ribbon, and an export whose
// dialog is still up at quit.

#include "tFakeReader.h"
#include "tReaderScreenTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tReaderShelf.h"
#include "Source/Spine/tWorkerCount.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <filesystem>

#include <set>

namespace
{

using ShelfTest::BookmarkEntries;

bool Visible(const tUIControl* control)
{
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

tUIRect ScreenRect(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

const std::vector<std::string> kSixPages = {"01.png", "02.png", "03.png",
                                            "04.png", "05.png", "06.png"};

class tReaderShelfInTheApp : public tReaderScreenTest
{
protected:
    tReaderShelf& mShelf() { return mReader().mGetShelfContents(); }
    tBookmark& mPanel() { return *mReader().mGetBookmarkPanel(); }
    tComicBookChapter& mChapter() { return *mReader().mGetBook()->mGetChapter(0); }
    // "c" for an icon showing the one shared cover, "t" for a picture of
    // its own, per icon.
    std::string mPictures()
    {
        std::map<const tUIBitmapData*, int> uses;
        for (const tUIControl* icon : mShelf().shelfIcons)
            ++uses[icon->mGetBackground()];
        std::string out;
        for (const tUIControl* icon : mShelf().shelfIcons)
            out += uses[icon->mGetBackground()] > 1 ? 'c' : 't';
        return out;
    }
    std::string mMarks()
    {
        std::string out;
        for (const tUIControl* icon : mShelf().shelfIcons)
            out += static_cast<const tIconButton*>(icon)->mIsBookmarked() ? 'B' : '-';
        return out;
    }
    void mShowPage(long page)
    {
        ASSERT_TRUE(mReader().mSetCurrentPage(static_cast<unsigned long>(page), 0));
        mTick();
    }
    std::string mName()
    {
        tString name;
        mPanel().mGetBookmarkName(name);
        return ReaderTest::Str(name);
    }
    std::string mNote()
    {
        tString note;
        mPanel().mGetBookmarkNote(note);
        return ReaderTest::Str(note);
    }
    // A click on the named button of the screen or the shelf's popup, as
    // the button gives it.
    void mClick(const char* name)
    {
        tUIControl* found = tUIManager::mFindControlByName(tString(name));
        if (found == nullptr)
            if (tPopupControl* popup = mReader().mGetShelf()->mGetPopup())
                found = popup->mFindControlByName(tString(name));
        auto* button = dynamic_cast<tButtonBase*>(found);
        ASSERT_NE(button, nullptr) << name;
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
        mTick();
    }
    std::vector<long> mSelectedTags()
    {
        std::vector<long> tags;
        for (const tUIControl* icon : mReader().mGetShelf()->mGetSelectedIcons())
            tags.push_back(icon->mGetTag());
        return tags;
    }
};

} // namespace

// The start page rebuilds the page shelf: an icon a page, the start page's
// selected and labelled, pages not read with the cover. Pages read in an
// earlier run show their pictures once the loader has handed them over (or
// has ended), so at the latest from the next rebuild.
TEST_F(tReaderShelfInTheApp, TheStartPageFillsThePageShelf)
{
    const std::string book = mWriteBook("Six.cbz", kSixPages);
    mStartReader({book});
    ASSERT_TRUE(mTickUntilSettled());
    for (long page : {1, 2})
        mShowPage(page);
    mEndRun();

    mStartReader({book});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    ASSERT_EQ(mReader().mGetCurrentPage(), 2);
    tReaderShelf& shelf = mShelf();
    EXPECT_EQ(shelf.shelfMode, tReaderShelf::kShelfModePages);
    ASSERT_EQ(shelf.shelfIcons.size(), 6u);
    EXPECT_EQ(mPictures().substr(2), "tccc");
    EXPECT_EQ(mReader().mGetShelf()->mGetSelectedIcons(),
              (std::vector<tUIControl*>{shelf.shelfIcons[2]}));
    ASSERT_NE(shelf.shelfLabel1, nullptr);
    EXPECT_EQ(shelf.shelfLabel1->mGetParent(), shelf.shelfIcons[2]);
    EXPECT_EQ(ReaderTest::Str(shelf.shelfLabel1->mGetText()), "PG 3");

    // With every page handed over, a rebuild shows all that was read.
    mReader().mClearShelf();
    mReader().mRepopulateShelf(3);
    EXPECT_EQ(mPictures(), "tttccc");
}

// Library titles stay on the shelf while a book opens; the title of the
// history's newest book, once chosen there, is the one selected.
TEST_F(tReaderShelfInTheApp, LibraryTitlesStayThroughAnOpen)
{
    mStartReader();
    const std::string book = mWriteBook("Second.cbz");
    // Titles named as the history names books.
    for (const std::string name : {"First", "Second", "Third"})
    {
        auto* title = new tTitleData(tString(fFolder.mPathOf(name + ".cbz").c_str()),
                                     tTitleData::kTitleTypeFromPath);
        gKvdGlobals.mGetLibrary()->mAddTitleToLibraryContents(title);
    }
    mReader().mRepopulateShelf(0);
    const std::vector<tUIControl*> titles = mShelf().shelfIcons;
    ASSERT_EQ(titles.size(), 3u);
    mDrop({book});
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_EQ(mShelf().shelfMode, tReaderShelf::kShelfModeLibrary);
    EXPECT_EQ(mShelf().shelfIcons, titles);
    EXPECT_EQ(mReader().mGetThumbnailIndexOfSelectedBook(), -1);
    mReader().mGetHistoryDropDown()->mSelectItem(0L);
    mTick();
    EXPECT_EQ(mReader().mGetThumbnailIndexOfSelectedBook(), 1);
}

// The panel on the page area with its list; a page's bookmark saved from the
// panel, shown as its ribbon and on its icon, left, jumped back to from the
// list, deleted; a bookmark kept in the book is listed in the next run.
TEST_F(tReaderShelfInTheApp, BookmarksFromThePanelTheirRibbonIconsAndList)
{
    const std::string book = mWriteBook("Marks.cbz", kSixPages);
    mStartReader({book});
    ASSERT_TRUE(mTickUntilSettled());
    ASSERT_NE(mReader().mGetBookmarkPanel(), nullptr);
    tDropDownList* list = mPanel().mGetBookmarkDropDown();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ReaderTest::Str(list->mGetName()), "BookmarksDropDown");
    // The skin asks for the Mac layout: the fixed entries last.
    EXPECT_EQ(BookmarkEntries(list),
              (std::vector<std::string>{"Export bookmarks...@-3", "Add bookmark@-2"}));
    EXPECT_FALSE(Visible(mPanel().mGetBaseControl()));

    mShowPage(1);
    mPanel().mSetBookmarkName(T("Splash"));
    mPanel().mSetBookmarkNote(T("The harbour at night"));
    mReader().mSaveBookmarkNote();
    EXPECT_TRUE(mChapter().mIsBookmarked(1));
    EXPECT_EQ(ReaderTest::Str(mChapter().mGetBookmarkName(1)), "Splash");
    EXPECT_EQ(ReaderTest::Str(mChapter().mGetBookmarkText(1)), "The harbour at night");
    EXPECT_EQ(BookmarkEntries(list),
              (std::vector<std::string>{"Splash@1", "divider@-1 off", "Export bookmarks...@-3",
                                        "Add bookmark@-2"}));
    EXPECT_EQ(mMarks(), "-B----");
    EXPECT_TRUE(Visible(mPanel().mGetBaseControl()));

    // Another page: the ribbon goes, the fields hold that page's (nothing).
    mShowPage(4);
    EXPECT_FALSE(Visible(mPanel().mGetBaseControl()));
    EXPECT_EQ(mName(), "");
    EXPECT_EQ(mNote(), "");

    // Chosen from the list: the page again, its ribbon, name and note.
    list->mSelectItem(0L);
    mTick();
    EXPECT_EQ(mReader().mGetCurrentPage(), 1);
    EXPECT_TRUE(Visible(mPanel().mGetBaseControl()));
    EXPECT_EQ(mName(), "Splash");
    EXPECT_EQ(mNote(), "The harbour at night");
    // A jump to a page or chapter the book lacks does nothing.
    mReader().mJumpToBookmarkAt(0, 6);
    mReader().mJumpToBookmarkAt(3, 0);
    EXPECT_EQ(mReader().mGetCurrentPage(), 1);

    mReader().mDeleteBookmark();
    EXPECT_FALSE(mChapter().mIsBookmarked(1));
    EXPECT_EQ(ReaderTest::Str(mChapter().mGetBookmarkName(1)), "");
    EXPECT_EQ(mMarks(), "------");
    EXPECT_FALSE(Visible(mPanel().mGetBaseControl()));
    EXPECT_EQ(BookmarkEntries(list).front(), "divider@-1 off");

    mShowPage(5);
    mPanel().mSetBookmarkName(T("Last"));
    mReader().mSaveBookmarkNote();
    mEndRun();

    mStartReader({book});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    EXPECT_EQ(BookmarkEntries(mPanel().mGetBookmarkDropDown()),
              (std::vector<std::string>{"Last@5", "divider@-1 off", "Export bookmarks...@-3",
                                        "Add bookmark@-2"}));
    EXPECT_EQ(mReader().mGetCurrentPage(), 5);
    EXPECT_TRUE(Visible(mPanel().mGetBaseControl()));
    EXPECT_EQ(mName(), "Last");
}

// The bookmarks button shows the list over itself (the Mac layout puts the
// bar at the bottom) and hides it again; the panel's fields hold the focus
// inside it.
TEST_F(tReaderShelfInTheApp, TheListComesAndGoesAtItsButton)
{
    mStartReader({mWriteBook("Button.cbz")});
    ASSERT_TRUE(mTickUntilSettled());
    tDropDownList* list = mPanel().mGetBookmarkDropDown();
    ASSERT_NE(list, nullptr);
    tUIControl* button = tUIManager::mFindControlByName(tString("BookmarkButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(Visible(list));
    mReader().mOnBookmarkButtonClick();
    mTick();
    EXPECT_TRUE(Visible(list));
    const tUIRect at = ScreenRect(button);
    const tUIRect shown = ScreenRect(list);
    EXPECT_EQ(shown.fLeft, at.fLeft);
    EXPECT_EQ(shown.fTop, at.fTop - at.fHeight);
    mReader().mOnBookmarkButtonClick();
    EXPECT_FALSE(Visible(list));
    // A shelf that is up goes down for the list, drawn under it.
    tIconBar* shelf = mReader().mGetShelf();
    shelf->mShowBar(0);
    mTick();
    mReader().mOnBookmarkButtonClick();
    EXPECT_TRUE(Visible(list));
    mTick();
    EXPECT_NE(shelf->mGetShelfState(), tIconBar::kShelfShown);
    EXPECT_FALSE(Visible(shelf->mGetPopup()));
    mReader().mOnBookmarkButtonClick();

    EXPECT_FALSE(mReader().mBookmarkHasFocus());
    tUIManager::mSetFocus(mPanel().mGetNoteField());
    EXPECT_TRUE(mReader().mBookmarkHasFocus());
    mReader().mRestoreFocusToPageArea();
    EXPECT_FALSE(mReader().mBookmarkHasFocus());
}

// The popup's arrows step through the three modes, wrapping, and its buttons
// pick one; the Up and Down keys step as its arrows do, but only while the
// popup shows. Each change rebuilds the shelf in the new mode, the current
// item selected.
TEST_F(tReaderShelfInTheApp, TheShelfsButtonsAndArrowKeysChangeItsMode)
{
    mStartReader();
    for (const std::string name : {"First", "Second"})
    {
        auto* title = new tTitleData();
        title->mAddData(tTitleData::Comic_Title, name.c_str());
        gKvdGlobals.mGetLibrary()->mAddTitleToLibraryContents(title);
    }
    mDrop({mWriteBook("Modes.cbz", kSixPages)});
    ASSERT_TRUE(mTickUntilSettled());
    mShowPage(3);
    ASSERT_EQ(mShelf().shelfMode, tReaderShelf::kShelfModePages);
    const struct
    {
        const char* fButton;
        long fMode;
        size_t fIcons;
        std::vector<long> fSelected;
    } clicks[] = {
        {"ShelfPopup_DownArrow", 0, 2, {}},     {"ShelfPopup_DownArrow", 1, 1, {0}},
        {"ShelfPopup_UpArrow", 0, 2, {}},       {"ShelfPopup_UpArrow", 2, 6, {3}},
        {"ShelfPopup_DownArrow", 0, 2, {}},     {"ShelfPopup_ChaptersButton", 1, 1, {0}},
        {"ShelfPopup_LibraryButton", 0, 2, {}}, {"ShelfPopup_PagesButton", 2, 6, {3}},
    };
    for (const auto& click : clicks)
    {
        mClick(click.fButton);
        EXPECT_EQ(mShelf().shelfMode, click.fMode) << click.fButton;
        EXPECT_EQ(mShelf().shelfIcons.size(), click.fIcons) << click.fButton;
        EXPECT_EQ(mSelectedTags(), click.fSelected) << click.fButton;
    }

    // The keys: nothing while the popup is hidden.
    tIconBar* shelf = mReader().mGetShelf();
    shelf->mHideBar(0);
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mShelf().shelfMode, tReaderShelf::kShelfModePages);
    shelf->mShowBar(0);
    ASSERT_TRUE(shelf->mGetPopup()->mIsVisible());
    const struct
    {
        uint32_t fKey;
        long fMode;
    } keys[] = {{kEngineKeyArrowDown, 0}, {kEngineKeyArrowDown, 1}, {kEngineKeyArrowDown, 2},
                {kEngineKeyArrowUp, 1},   {kEngineKeyArrowUp, 0},   {kEngineKeyArrowUp, 2}};
    for (const auto& key : keys)
    {
        mKey(key.fKey);
        EXPECT_EQ(mShelf().shelfMode, key.fMode) << key.fKey;
    }
    EXPECT_EQ(mSelectedTags(), (std::vector<long>{3}));
}

// The bookmarks button and Control+B show the list and hide it again; the
// hot key flashes the button.
TEST_F(tReaderShelfInTheApp, TheBookmarksButtonAndItsHotKeyToggleTheList)
{
    mStartReader({mWriteBook("Toggle.cbz")});
    ASSERT_TRUE(mTickUntilSettled());
    tDropDownList* list = mPanel().mGetBookmarkDropDown();
    ASSERT_NE(list, nullptr);
    auto* button =
        dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString("BookmarkButton")));
    ASSERT_NE(button, nullptr);
    for (bool shown : {true, false})
    {
        mClick("BookmarkButton");
        EXPECT_EQ(Visible(list), shown);
        EXPECT_FALSE(button->mIsFlashRequested());
    }
    for (uint32_t key : {uint32_t('B'), uint32_t('b')})
    {
        mPressHotKey(key);
        EXPECT_TRUE(Visible(list)) << key;
        EXPECT_TRUE(button->mIsFlashRequested()) << key;
        mPressHotKey(key, kModifierLeftCommand);
        EXPECT_FALSE(Visible(list)) << key;
        for (int i = 0; i < 30; ++i)
            mTick(fNow += 0.05);
    }
}

// Leaving the panel's note by saving it, folding it away or closing the panel:
// the next Right key turns the page instead of typing in the note.
TEST_F(tReaderShelfInTheApp, TheKeysTurnPagesAgainOnceTheNoteIsLeft)
{
    mStartReader({mWriteBook("Keys.cbz", kSixPages)});
    ASSERT_TRUE(mTickUntilSettled());
    tDropDownList* list = mPanel().mGetBookmarkDropDown();
    ASSERT_NE(list, nullptr);
    for (const char* button : {"SaveNoteButton", "HideNoteButton", "BookmarkCloseButton"})
    {
        SCOPED_TRACE(button);
        // "Add bookmark", the last entry in this skin.
        list->mSelectItem(long(list->mGetItemCount()) - 1);
        mTick();
        ASSERT_TRUE(tUIManager::mHasFocus(mPanel().mGetNoteField()));
        mClick(button);
        const long page = mReader().mGetCurrentPage();
        mKey(kEngineKeyArrowRight);
        ASSERT_TRUE(mTickUntilSettled());
        EXPECT_EQ(mReader().mGetCurrentPage(), page + 1);
        EXPECT_EQ(mNote(), "");
    }
}

// In two-page view the shelf selects and names both pages of the pair, a
// bookmark on either page shows the ribbon, from the left page's edge, and a
// pair without one hides it; one page again selects the one page.
TEST_F(tReaderShelfInTheApp, TheTwoPageViewWithTheShelfAndTheRibbon)
{
    mStartReader({mWriteBook("Pairs.cbz", kSixPages)});
    ASSERT_TRUE(mTickUntilSettled());
    mClick("NumOfPagesButton");
    ASSERT_EQ(mReader().mGetPagesMode(), 2);
    mShowPage(1);
    std::pair<long, long> centre;
    mReader().mGetPagesInCenter(centre);
    ASSERT_EQ(centre, (std::pair<long, long>{1, 2}));
    EXPECT_EQ(mSelectedTags(), (std::vector<long>{1, 2}));
    tReaderShelf& shelf = mShelf();
    ASSERT_NE(shelf.shelfLabel2, nullptr);
    EXPECT_EQ(ReaderTest::Str(shelf.shelfLabel1->mGetText()), "PG 2");
    EXPECT_EQ(ReaderTest::Str(shelf.shelfLabel2->mGetText()), "PG 3");
    EXPECT_TRUE(Visible(shelf.shelfLabel2));
    EXPECT_FALSE(Visible(mPanel().mGetBaseControl()));

    // The second page of the pair marked: its icon, and the ribbon over the
    // pair, from the left page.
    mReader().mBookmarkPage(2, true);
    mTick();
    EXPECT_EQ(mMarks(), "--B---");
    tUIControl* ribbon = mPanel().mGetBaseControl();
    EXPECT_TRUE(Visible(ribbon));
    tPageDisplay* display = mReader().mGetPageDisplay();
    EXPECT_EQ(ribbon->mGetLeft(), long(display->displaySlots[tPageDisplay::kCenterPartnerPage].x));
    EXPECT_EQ(ribbon->mGetTop(), display->mGetBookmarkTopPosition());

    mClick("ForwardButton");
    ASSERT_GE(mTickUntilPageChangeDone(), 0);
    mReader().mGetPagesInCenter(centre);
    EXPECT_EQ(centre, (std::pair<long, long>{3, 4}));
    EXPECT_EQ(mSelectedTags(), (std::vector<long>{3, 4}));
    EXPECT_FALSE(Visible(ribbon));

    mClick("NumOfPagesButton");
    ASSERT_EQ(mReader().mGetPagesMode(), 1);
    EXPECT_EQ(mSelectedTags(), (std::vector<long>{3}));
    EXPECT_FALSE(Visible(shelf.shelfLabel2));
}

// Quitting while the export's save dialog is up: the dialog program is ended,
// the export's thread is waited for among the workers and writes nothing,
// and the program ends.
TEST_F(tReaderShelfInTheApp, AnExportStillAskingAtQuitIsEndedAndWaitedFor)
{
    mStartReader({mWriteBook("Export.cbz")});
    ASSERT_TRUE(mTickUntilSettled());
    const std::string target = fFolder.mPathOf("late.txt");
    mAnswerFileDialog(target);
    mHoldFileDialog(true);
    const int before = mFileDialogsRun();
    tDropDownList* list = mPanel().mGetBookmarkDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(BookmarkEntries(list).front(), "Export bookmarks...@-3");
    list->mSelectItem(0L);
    ASSERT_TRUE(mTickUntil([&] { return mFileDialogsRun() == before + 1; }));
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 1);
    mEndRun();
    EXPECT_EQ(gGameLoopManager, nullptr);
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}
