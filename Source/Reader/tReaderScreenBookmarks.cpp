// The reader's side of the bookmarks: the panel made on the page area with
// the area's list, the ribbon shown over a bookmarked page, the list shown
// from its button, and marking, naming and removing the bookmark of the page
// on screen.

#include "Source/Reader/tReaderScreen.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tReaderScreenLink.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Core/tUIManager.h"

#include <vector>

namespace
{

// The control's screen rectangle, or a default-constructed rectangle when control is null, so
// callers can subtract offsets without checking for null.
tUIRect ScreenRectOf(const tUIControl* control)
{
    tUIRect rect;
    if (control != nullptr)
        control->mGetControlScreenRect(rect);
    return rect;
}

} // namespace

// Does nothing when layout is null or has no "PageArea". The panel starts collapsed. It gets the
// area's list only when "BookmarksDropDown" is a tDropDownList.
void tReaderScreen::mCreateBookmarkPanel(tUIControl* layout)
{
    tUIControl* area =
        layout != nullptr ? layout->mFindControlByName(tString("PageArea")) : nullptr;
    if (area == nullptr)
        return;
    // A second call replaces the panel: the old one is deleted first, so the screen owns one panel
    // at a time.
    delete fBookmarkPanel;
    fBookmarkPanel = new tBookmark(fLink.get(), area);
    fBookmarkPanel->mCreate();
    if (tUIControl* root = fBookmarkPanel->mGetBaseControl())
        root->mSetVisibility(kVisibilityCollapsed);
    if (auto* list =
            dynamic_cast<tDropDownList*>(area->mFindControlByName(tString("BookmarksDropDown"))))
        fBookmarkPanel->mSetBookmarkDropDown(list);
}

// Moves the list under the bookmark button, in the coordinates of the list's parent. For example,
// a button at screen top 500 and height 30 with the parent at top 100 gives a list top of 430 (500
// + 30 - 100). The Mac layout puts it above the button instead, at 370 (500 - 30 - 100).
void tReaderScreen::mPlaceBookmarkList()
{
    tDropDownList* list =
        fBookmarkPanel != nullptr ? fBookmarkPanel->mGetBookmarkDropDown() : nullptr;
    tUIControl* button = tUIManager::mFindControlByName(tString("BookmarkButton"));
    if (list == nullptr || button == nullptr)
        return;
    const tUIRect at = ScreenRectOf(button);
    const tUIRect parent = ScreenRectOf(list->mGetParent());
    const long top = gKvdGlobals.mIsMacLayout() ? at.fTop - at.fHeight : at.fTop + at.fHeight;
    list->mSetLeft(at.fLeft - parent.fLeft);
    list->mSetTop(top - parent.fTop);
}

// Walks up from the focused control through its parents. The result is true when the panel's root
// is the focused control or one of its ancestors.
bool tReaderScreen::mBookmarkHasFocus()
{
    const tUIControl* root =
        fBookmarkPanel != nullptr ? fBookmarkPanel->mGetBaseControl() : nullptr;
    if (root == nullptr)
        return false;
    for (const tUIControl* control = tUIManager::mGetControlWithFocus(); control != nullptr;
         control = control->mGetParent())
        if (control == root)
            return true;
    return false;
}

// Toggles the list. A visible list collapses; otherwise the ribbon is placed again and the list is
// shown. Does nothing without a panel or a list.
void tReaderScreen::mOnBookmarkButtonClick()
{
    tDropDownList* list =
        fBookmarkPanel != nullptr ? fBookmarkPanel->mGetBookmarkDropDown() : nullptr;
    if (list == nullptr)
        return;
    if (list->mGetVisibility() == kVisibilityVisible)
    {
        list->mSetVisibility(kVisibilityCollapsed);
        return;
    }
    mPositionBookmark();
    // The shelf and its popup are drawn over the page area, where the list
    // is: a shelf that is up goes down for it.
    if (fShelf != nullptr && fShelf->mGetShelfState() != tIconBar::kShelfHidden)
        fShelfHideRequest = true;
    list->mSetVisibility(kVisibilityVisible);
}

// The ribbon follows the left page of the spread. When the partner slot holds a bitmap, the ribbon
// sits at the partner's x. Otherwise it sits at the centre page's x plus the display's bookmark
// offset.
void tReaderScreen::mPositionBookmark()
{
    tUIControl* root = fBookmarkPanel != nullptr ? fBookmarkPanel->mGetBaseControl() : nullptr;
    if (root == nullptr || fPageDisplay == nullptr)
        return;
    const tPageDisplay::tDisplayInfo& partner =
        fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage];
    const tPageDisplay::tDisplayInfo& centre =
        fPageDisplay->displaySlots[tPageDisplay::kCenterPage];
    if (partner.bitmap != nullptr)
        root->mSetLeft(long(partner.x));
    else
        root->mSetLeft(long(centre.x) + fPageDisplay->mGetBookmarkLeftPosition());
}

// The panel's name and note always come from the current page. The ribbon shows when either centre
// page is bookmarked. Its top comes from the display, and is 0 without one.
void tReaderScreen::mAutoShowOrHideBookmark()
{
    if (fBook == nullptr || fBookmarkPanel == nullptr || fCurrentChapter < 0)
        return;
    const tComicBookChapter* chapter =
        fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter));
    if (chapter == nullptr)
        return;
    if (fCurrentPage >= 0)
    {
        const auto page = static_cast<unsigned long>(fCurrentPage);
        fBookmarkPanel->mSetBookmarkName(chapter->mGetBookmarkName(page));
        fBookmarkPanel->mSetBookmarkNote(chapter->mGetBookmarkText(page));
    }
    std::pair<long, long> centre{-1, -1};
    mGetPagesInCenter(centre);
    bool marked = false;
    // Entries of -1 mean no page in that slot and are skipped; the test stops at the first marked
    // page.
    for (long page : {centre.first, centre.second})
        marked = marked || (page >= 0 && chapter->mIsBookmarked(static_cast<unsigned long>(page)));
    if (!marked)
    {
        mHideBookmark(false);
        return;
    }
    fBookmarkPanel->mShowBookmark(true);
    mPositionBookmark();
    if (tUIControl* root = fBookmarkPanel->mGetBaseControl())
        root->mSetTop(fPageDisplay != nullptr ? fPageDisplay->mGetBookmarkTopPosition() : 0);
}

// Always hides the ribbon through the panel with false; without a panel nothing happens.
void tReaderScreen::mHideBookmark(bool)
{
    if (fBookmarkPanel != nullptr)
        fBookmarkPanel->mHideBookmark(false);
}

// Page must lie within the current chapter's page count. Marking stores the panel's name and note
// in the book and adds a list entry. Unmarking removes the entry and clears the name and text. The
// ribbon is refreshed at the end.
void tReaderScreen::mBookmarkPage(long page, bool on)
{
    if (fBook == nullptr || fBookmarkPanel == nullptr || fCurrentChapter < 0 || page < 0)
        return;
    tComicBookChapter* chapter = fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter));
    if (chapter == nullptr || static_cast<unsigned long>(page) >= chapter->mGetNumberOfPages())
        return;
    const auto index = static_cast<unsigned long>(page);
    fBook->mSetBookmark(index, on);
    if (on)
    {
        tString name, note;
        fBookmarkPanel->mGetBookmarkName(name);
        fBookmarkPanel->mGetBookmarkNote(note);
        fBook->mSetBookmarkName(index, name);
        fBook->mSetBookmarkText(index, note);
        fBookmarkPanel->mAddNewBookmark(fCurrentChapter, page, name);
    }
    else
    {
        fBookmarkPanel->mDeleteBookmark(fCurrentChapter, page);
        fBook->mSetBookmarkName(index, tString());
        fBook->mSetBookmarkText(index, tString());
    }
    // Only the pages shelf shows bookmark state on its icons. The icon takes the chapter's state
    // as read back, not the on flag.
    const tReaderShelf& shelf = *fShelfContents;
    if (shelf.shelfMode == tReaderShelf::kShelfModePages)
        if (auto* icon = dynamic_cast<tIconButton*>(shelf.mIconOf(page)))
            icon->mSetBookmarked(chapter->mIsBookmarked(index));
    mAutoShowOrHideBookmark();
}

// Acts on the current page only, using the name and note now in the panel.
void tReaderScreen::mSaveBookmarkNote()
{
    mBookmarkPage(fCurrentPage, true);
}

// Removes the current page's bookmark and clears its name and note.
void tReaderScreen::mDeleteBookmark()
{
    mBookmarkPage(fCurrentPage, false);
}

// Chapter must exist in the book. A different chapter is loaded with page as its start page. In
// the same chapter, a page within range is shown with direction 0.
void tReaderScreen::mJumpToBookmarkAt(long chapter, long page)
{
    if (fBook == nullptr || chapter < 0 ||
        static_cast<unsigned long>(chapter) >= fBook->mGetChapterCount())
        return;
    if (chapter != fCurrentChapter)
    {
        mLoadChapter(chapter, page);
        return;
    }
    const tComicBookChapter* current = mGetCurrentChapterObject();
    if (current != nullptr && page >= 0 &&
        static_cast<unsigned long>(page) < current->mGetNumberOfPages())
        mSetCurrentPage(static_cast<unsigned long>(page), 0);
}

// The panel's list is emptied first, so a repeated call does not duplicate entries. The entries
// are then added in the order the book returns them.
void tReaderScreen::mLoadStoredBookmarks()
{
    if (fBook == nullptr || fBookmarkPanel == nullptr)
        return;
    fBookmarkPanel->mDeleteAllBookmarks();
    std::vector<tBookMarkData> bookmarks;
    fBook->mGetBookMarkList(bookmarks);
    for (const tBookMarkData& bookmark : bookmarks)
        fBookmarkPanel->mAddNewBookmark(long(bookmark.fChapterIndex), long(bookmark.fPageIndex),
                                        bookmark.fBookmarkName);
}
