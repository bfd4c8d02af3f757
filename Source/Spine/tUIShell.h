#pragma once

#include "Source/Spine/tKvdScreen.h"
#include "StringsAndText/tString.h"

#include <cstdint>

class tCheckoutWindow;
class tOptionsWindow;
class tUIScreen;

// The application frame that stays on screen: the shell layout, installed as
// the UI manager's screen, with the four area containers the current screen
// fills and the row of shell buttons. It owns the options and checkout
// windows and holds the featured-titles window, which the UI tree owns.
class tUIShell : public tKvdScreen
{
public:
    // Values of the shell buttons by control name; any other name is kNone.
    enum eShellButton : unsigned long
    {
        kHomeButton = 0,
        kLibraryButton = 1,
        kStoreButton = 2,
        kReaderButton = 3,
        kHelpButton = 4,
        kOptionsButton = 5,
        kFeaturedTitlesButton = 6,
        kWishlistButton = 7,
        kCheckoutButton = 8,
        kNone = 9,
        kShellButtonCount = 9,
    };

    static const char* const kShellLayoutFile;
    static const char* const kFeaturedTitlesLayoutFile;

    explicit tUIShell(tMainGameLoop* loop);
    ~tUIShell() override;

    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    void mButtonEventHandler(void* sender, tUINotifyEventArgs* args) override;
    // The shell is never attached like a screen.
    virtual void mOnAttachToUI() {}
    virtual void mOnDetachFromUI() {}

    bool mHandleShellButtons(unsigned long value);
    static unsigned long mGetButtonValue(const tString& name);
    void mSelectShellButtonByScreen(long id);
    void mSetFocusToShellButton(tUIControl* button);

    tOptionsWindow* mGetOptionsWindow();
    void mOptionsWindowVisible(bool show);
    bool mOptionsWindowIsVisible();
    void mHideOptionsWindow();
    void mSaveCurrentOptions();
    void mHideFeaturedTitlesWindow();
    void mHideCheckoutWindow();
    bool mIsAnyWindowVisible();
    tCheckoutWindow* mGetCheckoutWindow() const { return fCheckoutWindow; }
    tUIControl* mGetFeaturedTitlesWindow() const { return fFeaturedTitlesWindow; }

    bool mGoToCheckoutWindow();
    bool mGoToFeaturedTitles();
    bool mGoToWishlistTitles();
    void mGoToDownloadsTab();

    void mClearBottomControls();
    void mClearCenterControls();
    void mClearTopRightControls();
    void mClearAllNonShellControls();

    long mGetSelectedScreenId() const { return fSelectedScreenId; }
    tUIScreen* mGetShellScreen() const { return fShellScreen; }
    // The button of a value as the shell found it; null when the layout has
    // none or the shell never looks it up.
    tUIControl* mGetShellButton(unsigned long value) const;

    // The download manager's completion callback, on the main thread.
    static void mHandleCompletedDownloads(void* data);
    // Files dropped on the window: (unused, kind, a std::vector<tString>*).
    static void mHandleFilenamesDrop(long first, long kind, void* paths);

private:
    static void mClearArea(const char* name);

    int32_t fSelectedScreenId = -1;
    tOptionsWindow* fOptionsWindow = nullptr;
    tUIControl* fFeaturedTitlesWindow = nullptr;
    tCheckoutWindow* fCheckoutWindow = nullptr;
    tUIScreen* fShellScreen = nullptr;
    tUIControl* fShellButtons[kShellButtonCount] = {};
};
