// The zoom bar and its menu. These come with the zoom bar; until then there
// is none to show or hide.

#include "Source/Reader/tReaderScreen.h"

void tReaderScreen::mShowZoomBar(bool, long)
{
}

void tReaderScreen::mHideZoomBar(bool)
{
}

void tReaderScreen::mUpdateZoomMenu()
{
}
