#pragma once

// Stand-in for what the frame, the shell and the log-in ask of the store
// screen; there is no store screen yet, so its instance stays null.
class tStoreScreen
{
public:
    static tStoreScreen* fInstance;

    // Closes the store's top-most window; false when none was open.
    bool mCloseVisibleWindow() { return false; }
    static void ShowWishlistTab() {}
    // From the log-in worker once logged in: title blocks that wait for an
    // account may be asked for. Nothing waits yet.
    static void mSetLoadTitlesFromDatabase() {}
};
