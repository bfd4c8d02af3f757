#include "Source/Reader/tReaderScreen.h"

tReaderScreen::tReaderScreen(tMainGameLoop* loop) : tKvdScreen(loop)
{
}

tReaderScreen::~tReaderScreen() = default;

void tReaderScreen::mCreate()
{
}

void tReaderScreen::mProcessGameLoop(tGameLoopParams*)
{
}

void tReaderScreen::mLoadComicBook(const tString&, bool)
{
}
