// The shelf's contents: library titles, chapters or pages as icons, its popup
// and its two labels. These come with the shelf's contents; until then the
// shelf stays empty.

#include "Source/Reader/tReaderScreen.h"

void tReaderScreen::mCreateShelfPopup()
{
}

void tReaderScreen::mClearShelf()
{
}

void tReaderScreen::mRepopulateShelf(long)
{
}

void tReaderScreen::mUpdateSelectedThumbnails()
{
}

long tReaderScreen::mGetThumbnailIndexOfSelectedBook()
{
    return -1;
}
