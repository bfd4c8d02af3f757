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

    // The screen the application opens with: the preference "StartScreen" (0
    // to 3, else the start screen) while fStartScreen holds
    // kStartScreenFromPreferences, else fStartScreen as it is.
    static long mGetStartScreen();
    static constexpr long kStartScreenFromPreferences = -2;
    static long fStartScreen;
};
