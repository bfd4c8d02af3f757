// The bookmarks panel, its list and the ribbon on a bookmarked page. These
// come with the bookmarks panel; until then nothing is marked.

#include "Source/Reader/tReaderScreen.h"

bool tReaderScreen::mBookmarkHasFocus()
{
    return false;
}

void tReaderScreen::mOnBookmarkButtonClick()
{
}

void tReaderScreen::mPositionBookmark()
{
}

void tReaderScreen::mAutoShowOrHideBookmark()
{
}

void tReaderScreen::mHideBookmark(bool)
{
}

void tReaderScreen::mBookmarkPage(long, bool)
{
}

void tReaderScreen::mSaveBookmarkNote()
{
}

void tReaderScreen::mDeleteBookmark()
{
}

void tReaderScreen::mJumpToBookmarkAt(long, long)
{
}

void tReaderScreen::mLoadStoredBookmarks()
{
}
