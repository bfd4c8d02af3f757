#pragma once

class tMainGameLoop;

// Stand-in for the log-in controller; none is made yet.
class tKvdLogin
{
public:
    explicit tKvdLogin(tMainGameLoop*) {}
    virtual ~tKvdLogin() = default;

    void mCloseAllDialogs() {}
    void mDisplayLoginDialog(bool) {}
    bool mIsLoginDone() const { return false; }
};
