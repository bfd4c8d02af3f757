/*
 * Passes every call that the shelf's contents and the bookmarks panel make through
 * tReaderShelfHost and tBookmarkHost on to the tReaderScreen it was built with, keeping no state
 * but that reference. Most calls go to the screen's own methods and return their result unchanged;
 * the page direction and the library are read straight from the screen's fields. Only a reference
 * is held, so the screen must outlive the link.
 */
#include "Source/Reader/tReaderScreenLink.h"

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/Reader/tReaderScreen.h"

tIconBar* tReaderScreenLink::mGetShelf() const
{
    return fScreen.mGetShelf();
}

tComicBook* tReaderScreenLink::mGetBook() const
{
    return fScreen.mGetBook();
}

long tReaderScreenLink::mGetCurrentChapter() const
{
    return fScreen.mGetCurrentChapter();
}

long tReaderScreenLink::mGetCurrentPage() const
{
    return fScreen.mGetCurrentPage();
}

long tReaderScreenLink::mGetPageDirection() const
{
    return fScreen.fPageDirection;
}

void tReaderScreenLink::mGetPagesInCenter(std::pair<long, long>& pages)
{
    fScreen.mGetPagesInCenter(pages);
}

tPageDisplay* tReaderScreenLink::mGetPageDisplay() const
{
    return fScreen.mGetPageDisplay();
}

tComicBookLibrary* tReaderScreenLink::mGetLibrary() const
{
    return fScreen.fLibrary;
}

tDropDownList* tReaderScreenLink::mGetHistoryDropDown() const
{
    return fScreen.mGetHistoryDropDown();
}

// Pages count as loading only while the screen has a load manager and the manager's status, asked
// through a static call, is kPagesStillLoading; with no manager this is false whatever that status
// says.
bool tReaderScreenLink::mIsLoadingPages() const
{
    return fScreen.mGetLoadManager() != nullptr &&
           tChapterLoadManager::mLoadStatus() == kPagesStillLoading;
}

void tReaderScreenLink::mAttachShelfButtonEvents(tUIControl* control)
{
    fScreen.mAttachButtonEvents(control);
}

bool tReaderScreenLink::mSetCurrentPage(unsigned long page, long direction)
{
    return fScreen.mSetCurrentPage(page, direction);
}

void tReaderScreenLink::mWaitForNextPageToFinishLoading()
{
    fScreen.mWaitForNextPageToFinishLoading();
}

bool tReaderScreenLink::mLoadChapter(long chapter, long startPage)
{
    return fScreen.mLoadChapter(chapter, startPage);
}

bool tReaderScreenLink::mLoadComicBook(const tString& path, bool force)
{
    return fScreen.mLoadComicBook(path, force);
}

void tReaderScreenLink::mJumpToBookmarkAt(long chapter, long page)
{
    fScreen.mJumpToBookmarkAt(chapter, page);
}

void tReaderScreenLink::mDeleteBookmark()
{
    fScreen.mDeleteBookmark();
}

void tReaderScreenLink::mSaveBookmarkNote()
{
    fScreen.mSaveBookmarkNote();
}

void tReaderScreenLink::mRestoreFocusToPageArea()
{
    fScreen.mRestoreFocusToPageArea();
}
