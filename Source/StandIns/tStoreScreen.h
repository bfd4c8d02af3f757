#pragma once

#include <vector>

class tString;
class tTitleData;

// Stand-in for what the frame, the shell, the log-in and the downloads ask of
// the store screen; there is no store screen yet, so its instance stays null.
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
    // The store's titles of that name and book id: none without a store.
    static void GetTitleDataGivenName(std::vector<tTitleData*>&, const tString&, const tString&) {}
};
