// The shelf's contents: library titles, chapters or pages as icons, its popup
// and its two labels, kept by the screen's tReaderShelf, which sees the screen
// through its link.

#include "Source/Reader/tReaderScreen.h"

void tReaderScreen::mCreateShelfPopup()
{
    fShelfContents->mCreateShelfPopup();
}

void tReaderScreen::mClearShelf()
{
    fShelfContents->mClearShelf();
}

void tReaderScreen::mRepopulateShelf(long mode)
{
    fShelfContents->mRepopulateShelf(mode);
}

void tReaderScreen::mUpdateSelectedThumbnails()
{
    fShelfContents->mUpdateSelectedThumbnails();
}

long tReaderScreen::mGetThumbnailIndexOfSelectedBook()
{
    return fShelfContents->mGetThumbnailIndexOfSelectedBook();
}
