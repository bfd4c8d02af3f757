#pragma once

class tMainGameLoop;
class tUIControl;

// Stand-in for the options window: the shell asks it for the start screen and
// would show, hide and save it, but none is made yet.
class tOptionsWindow
{
public:
    tOptionsWindow(tUIControl* parent, tMainGameLoop* loop);
    virtual ~tOptionsWindow();

    void mCreate() {}
    bool mIsVisible() const { return false; }
    void mShowWindow() {}
    void mHideWindow() {}
    void mSaveUserOptions(bool) {}

    // The screen the application opens with: fStartScreen, the reader until
    // the start screen and its preferences exist.
    static long mGetStartScreen();
    static long fStartScreen;
};
