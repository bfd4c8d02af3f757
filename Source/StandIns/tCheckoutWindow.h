#pragma once

class tStoreScreen;
class tUIControl;

// Stand-in for the cart and wish-list window; none is made yet.
class tCheckoutWindow
{
public:
    explicit tCheckoutWindow(tUIControl*) {}
    virtual ~tCheckoutWindow() = default;

    void mCreate() {}
    bool mIsVisible() const { return false; }
    void mShowWindow(bool) {}
    void mUpdate(double) {}
    void mInvalidateListBoxData(bool, bool) {}
    void mRemoveAllTitlesFromListBox() {}
    void mSetStoreScreen(tStoreScreen*) {}
};
