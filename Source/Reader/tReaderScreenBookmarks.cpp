// The bookmarks panel, its list and the ribbon on a bookmarked page. These
// come with the bookmarks panel; until then nothing is marked, and without a
// panel none has the focus.

#include "Source/Reader/tReaderScreen.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"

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

void tReaderScreen::mLoadStoredBookmarks()
{
}
