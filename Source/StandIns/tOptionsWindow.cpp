#include "Source/StandIns/tOptionsWindow.h"

tOptionsWindow::tOptionsWindow(tUIControl*, tMainGameLoop*)
{
}

tOptionsWindow::~tOptionsWindow() = default;

long tOptionsWindow::fStartScreen = 3;

long tOptionsWindow::mGetStartScreen()
{
    return fStartScreen;
}
