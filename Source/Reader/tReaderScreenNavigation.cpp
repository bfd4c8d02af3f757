// Moving through a book: button values and their handlers, keys, hot keys,
// the wheel, page and panel turns, and the navigation buttons' states. These
// come with the page turns; until then they do nothing.

#include "Source/Reader/tReaderScreen.h"

unsigned long tReaderScreen::mGetButtonValue(const tString&)
{
    return 100;
}

void tReaderScreen::mButtonEventHandler(void*, tUINotifyEventArgs*)
{
}

bool tReaderScreen::mHandleHotKey(tKeyEvent*)
{
    return false;
}

void tReaderScreen::mKeyDownEventHandler(void*, tUIKeyEventArgs*)
{
}

void tReaderScreen::mMouseWheelHandler(void*, tUIMouseEventArgs*)
{
}

bool tReaderScreen::mHandleTopRightButtons(unsigned long)
{
    return false;
}

void tReaderScreen::mHandleNavigationButtons(unsigned long)
{
}

void tReaderScreen::mHandlePageTurn(bool, bool)
{
}

bool tReaderScreen::mHandlePanelTurn(bool, bool)
{
    return false;
}

bool tReaderScreen::mGetCurrentPanelRect(rect2D<long>&)
{
    return false;
}

void tReaderScreen::mEnableNavigationButtons()
{
}

void tReaderScreen::mTogglePageDirectionButton()
{
}

void tReaderScreen::mPlayMovieFile(const tString&)
{
}
