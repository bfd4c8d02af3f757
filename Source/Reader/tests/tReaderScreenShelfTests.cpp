// The shelf's contents and the bookmarks in the application's reader: the
// page shelf rebuilt when a book's start page arrives, library titles kept
// through it, the bookmarks panel on the page area with its list, marking a
// page and its icon, the ribbon over a bookmarked page, jumps from the list,
// the list's button, and the stored bookmarks listed again in the next run.

#include "tFakeReader.h"
#include "tReaderScreenTestFixture.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tReaderShelf.h"
#include "Source/StandIns/tComicBookLibrary.h"
#include "Source/StandIns/tTitleData.h"
#include "UserInterface/tEditText.h"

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
        auto* title = new tTitleData();
        title->mSetData(tTitleData::Comic_Title, tString(name.c_str()));
        title->mSetData(tTitleData::LOCAL_PATH, tString(fFolder.mPathOf(name + ".cbz").c_str()));
        title->mSetLocalCopyPresent(true);
        gKvdGlobals.mGetLibrary()->mAddTitle(title);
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

    EXPECT_FALSE(mReader().mBookmarkHasFocus());
    tUIManager::mSetFocus(mPanel().mGetNoteField());
    EXPECT_TRUE(mReader().mBookmarkHasFocus());
    mReader().mRestoreFocusToPageArea();
    EXPECT_FALSE(mReader().mBookmarkHasFocus());
}
