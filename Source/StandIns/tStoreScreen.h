#pragma once

// Stand-in for what the frame and the shell ask of the store screen; there is
// no store screen yet, so its instance stays null.
class tStoreScreen
{
public:
    static tStoreScreen* fInstance;

    // Closes the store's top-most window; false when none was open.
    bool mCloseVisibleWindow() { return false; }
    static void ShowWishlistTab() {}
};
