#pragma once

#include "Source/Spine/tKvdScreen.h"

class tString;

// The screen a comic is read on. For now it shows nothing in its areas and
// opens no book.
class tReaderScreen : public tKvdScreen
{
public:
    explicit tReaderScreen(tMainGameLoop* loop);
    ~tReaderScreen() override;

    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    void mLoadComicBook(const tString& path, bool fromLibrary);
};
