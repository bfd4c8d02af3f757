#pragma once

// The options window: eight tabs, each a layout of its own, whose controls are
// loaded from and saved to the user's preferences through the options map.
// The window keeps no model: edits live in the controls until they are saved
// (its buttons, or the shell at shut-down) and are dropped by a hide or show,
// which reload every tab. The shell owns the one window.

#include "Source/Options/tOptionsStringInfo.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Modals/tModalDialog.h"

#include <cstdint>

class tButton;
class tMainGameLoop;
class tUIControl;
class tUINotifyEventArgs;

class tOptionsWindow : public tModalDialog
{
public:
    enum eOptionsTabs : int32_t
    {
        kTabNone = -1,
        kTabPreferences = 0,
        kTabUserInterface = 1,
        kTabAccount = 2,
        kTabPerformance = 3,
        kTabEnhancedContent = 4,
        kTabContentArchives = 5,
        kTabNetworkAndFriends = 6,
        kTabVersion = 7,
        kTabCount = 8,
    };

    static const char* const kLayoutFile;
    static const char* const kTabLayoutFiles[kTabCount];

    tOptionsWindow(tUIControl* parent, tMainGameLoop* loop);
    ~tOptionsWindow() override;

    // Builds the tabs and loads them once.
    void mOnCreated() override;

    void mShowWindow();
    void mHideWindow();
    bool mIsVisible() const;
    static void mCloseButtonHandler(tModalDialog* dialog, const tString& buttonName, void* data);

    // Every tab saved. At shut-down (true) nothing is applied: the skin stays
    // as it is stored, no screen is made and the window mode stays.
    void mSaveUserOptions(bool shuttingDown);
    void mResetDefaultOptions();
    void mLoadUserOptions();
    // The screen to open at start (0 start, 1 library, 2 store, 3 reader):
    // "StartScreen" when it names one, else "LastScreenAccessed" when that
    // does, else the start screen.
    static long mGetStartScreen();

    // Tab 0, preferences.
    void mLoadPreferences();
    void mSavePreferences(bool shuttingDown);
    void mResetDefaultPreferences();
    // Tab 1, user interface: skins and user icons.
    void mLoadUISettings();
    void mSaveUISettings(bool shuttingDown);
    void mResetDefaultUISettings();
    void mLoadAvailableSkins();
    void mHandleSelectionChange(void* sender);
    // Applies the skin selected in the list: live when its layout kind is the
    // running one, else stored for the next start with the restart message.
    void mUseSelectedSkin();
    void mOpenSkinDialogBox() {}
    static void mHandleAppRestartDialog(tModalDialog*, const tString&, void*) {}
    // Tab 2, account: a family sub-account.
    void mInitializeAgeDropDownList();
    void mLoadAccountSettings();
    void mCreateAccount();
    // Tabs 3 to 5: a radio of a pair disables (tag 0) or enables (tag 1) its
    // control.
    void mEnableAssociatedControl(eOptionsStringMap row, long tag);
    void mEnhancedContentSetDefaults();
    // Tab 4, enhanced content.
    void mLoadEnhancedContentSettings();
    void mSaveEnhancedContentSettings(bool shuttingDown);
    // Tab 6, network and friends.
    void mLoadNetworkAndFriendsSettings();
    void mSaveNetworkAndFriendsSettings(bool shuttingDown);
    // Tab 7, version.
    void mLoadVersionSettings();

    void mAttachEventHandlers(tUIControl* base);
    void mOptionsWindowEventHandler(void* sender, tUINotifyEventArgs* args);
    void mHandleTabChange(void* sender, tUINotifyEventArgs* args);
    void mLoadCheckboxFromFile(eOptionsTabs tab, eOptionsStringMap row);
    void mWriteCheckboxToFile(eOptionsTabs tab, eOptionsStringMap row);

    tUIControl* mGetTabLayout(long tab) const;
    tButton* mGetTabButton(long tab) const;
    long mGetCurrentTab() const { return fCurrentTab; }
    tUIControl* mGetCurrentLayout() const { return fCurrentLayout; }
    // The control of a row in a tab's layout, when it is of the class.
    template <class tControl>
    tControl* mFind(long tab, eOptionsStringMap row) const;
    template <class tControl>
    tControl* mFind(long tab, const tString& name) const;

    // The control names of tab 5's two radio buttons: the map's literal name
    // formatted with the tag.
    static tString mAutoArchiveRadioName(long tag);

private:
    void mLoadRadioPair(eOptionsStringMap first, const char* key, long defaultValue);
    void mSaveRadioPair(eOptionsStringMap first, const char* key);
    void mSelectDropDown(eOptionsStringMap row, long index);
    long mSelectedDropDown(eOptionsStringMap row) const;
    void mMarkTabButtons();
    // Dressed again from the theme when a skin switch came since it last was.
    void mDressIfSwitched(tUIControl* control, uint32_t& dressed);
    void mShowRestartMessage();

    tMainGameLoop* fLoop;
    tUIControl* fTabLayouts[kTabCount] = {};
    tButton* fTabButtons[kTabCount] = {};
    tUIControl* fCurrentLayout = nullptr;
    int32_t fCurrentTab = kTabPreferences;
    // The skin switch the base control and each tab were last dressed for.
    uint32_t fBaseDressed = 0;
    uint32_t fTabDressed[kTabCount] = {};
};

template <class tControl>
tControl* tOptionsWindow::mFind(long tab, const tString& name) const
{
    tUIControl* layout = mGetTabLayout(tab);
    return layout != nullptr ? dynamic_cast<tControl*>(layout->mFindControlByName(name)) : nullptr;
}

template <class tControl>
tControl* tOptionsWindow::mFind(long tab, eOptionsStringMap row) const
{
    return mFind<tControl>(tab, gOptionsRow(row).fControlName);
}
