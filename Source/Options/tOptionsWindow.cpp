/*
 * Runs the options window: a modal dialog whose base layout holds a row of tab buttons and one
 * container, into which exactly one of eight separately loaded tab layouts is placed at a time.
 * mOnCreated loads every tab layout, wires handlers, then fills the controls from the user's
 * preferences. Every load and save path reaches its controls through the options map, which gives
 * a control name and a preference key per row. Saving writes preferences and also applies some of
 * them at once: reader mode, borderless window, side pages and the skin. Skin switches are tracked
 * by a skin generation number, so layouts not on show are re-dressed only when next shown.
 */
#include "Source/Options/tOptionsWindow.h"

#include "Files/FileSystem.h"
#include "Graphics/tSurfaceManager.h"
#include "Source/Reader/tReaderScreen.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tKvdScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/qReferenceTables.h"
#include "Source/Store/tKVDAccount.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern tSurfaceManager* gSurfaceManager;

const char* const tOptionsWindow::kLayoutFile = "res://UIXML/OptionsWindow.xml";
// Indexed by tab number: each entry's position must match the tab button at that position, because
// mAttachEventHandlers tags the buttons with their index and mHandleTabChange uses the tag to pick
// the layout.
const char* const tOptionsWindow::kTabLayoutFiles[kTabCount] = {
    "res://UIXML/OptionsWindow_KVDPrefs.xml",
    "res://UIXML/OptionsWindow_UserInterface.xml",
    "res://UIXML/OptionsWindow_KVDAccount.xml",
    "res://UIXML/OptionsWindow_KVDPerformance.xml",
    "res://UIXML/OptionsWindow_EnhancedContent.xml",
    "res://UIXML/OptionsWindow_ContentArchives.xml",
    "res://UIXML/OptionsWindow_KVDNetworkAndFriends.xml",
    "res://UIXML/OptionsWindow_Version.xml",
};

namespace
{

// Returns a reference into the shared map, which stays valid because the map is built once and
// never changed.
const tString& Key(eOptionsStringMap row)
{
    return gOptionsRow(row).fPreferenceKey;
}

// With no preferences object the default comes back, so every load path still sets its controls to
// the default values.
long ReadInt(const tString& key, long defaultValue)
{
    return gUserPrefs != nullptr ? gUserPrefs->mGetPrefsInt32s(key, defaultValue) : defaultValue;
}

// Without a preferences object the write is dropped and nothing is reported.
void WriteInt(const tString& key, long value)
{
    if (gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsInt32s(key, value);
}

// The text of a list item made by mAddLabelItem.
tString ItemText(const tListBoxItem* item)
{
    // Items whose content is not a tLabel, and a null item, give an empty text, which never
    // matches a skin name in the lookups below.
    if (item == nullptr)
        return tString();
    if (const auto* label = dynamic_cast<const tLabel*>(item->mGetContent()))
        return label->mGetText();
    return tString();
}

tString Joined(const tString& base, const char* relative)
{
    tString out;
    FS_JoinPaths(base, tString(relative), out);
    return out;
}

// The application folder's native path joined with the relative skins folder; preview and listing
// paths both start here.
tString SkinsFolder()
{
    tString root;
    FS_GetNativePath(tMainGameLoop::mGetApplicationFolder(), root);
    return Joined(root, "./Skins/");
}

// The extension is lowercased first, so "Comic.ZIP" counts as an archive just as "comic.zip" does.
bool IsArchiveName(const tString& name)
{
    tString extension;
    FS_GetExtension(name, extension);
    extension.mAllAsciiLower();
    return tString::mStrCmp(extension, "zip") == 0 || tString::mStrCmp(extension, "rar") == 0;
}

// Only a reader that already exists is returned; a null loop or a missing reader gives null, and
// no screen is built here.
tReaderScreen* ExistingReader(tMainGameLoop* loop)
{
    return loop != nullptr
               ? dynamic_cast<tReaderScreen*>(loop->mGetExistingScreen(tMainGameLoop::kReaderScreen))
               : nullptr;
}

// A null UTF-8 buffer becomes an empty string, so callers can always take c_str().
std::string Utf8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

} // namespace

// Construction and the shell's calls

tOptionsWindow::tOptionsWindow(tUIControl* parent, tMainGameLoop* loop)
    : tModalDialog(parent, tString(kLayoutFile), &tOptionsWindow::mCloseButtonHandler, nullptr,
                   nullptr, nullptr),
      fLoop(loop)
{
    // The close button's name comes from the map's exit row; its handler is mCloseButtonHandler,
    // which hides the window rather than destroying it.
    mAddCloseButton(gOptionsRow(kOptionsWindowExit).fControlName, tString(), tString());
    // Escape closes it as its close button does.
    mSetAllowEscapeKey(true);
    // Index 0 makes Escape act as the first registered button, the exit button added just above.
    mSetEscapeCloseIndex(0);
}

tOptionsWindow::~tOptionsWindow()
{
    // The shown layout is one of fTabLayouts; it is unhooked from the container first so the loop
    // below deletes it only once and the base control's tree no longer holds it.
    if (fCurrentLayout != nullptr)
        if (tUIControl* parent = fCurrentLayout->mGetParent())
            parent->mRemoveControl(fCurrentLayout);
    fCurrentLayout = nullptr;
    fCurrentTab = kTabNone;
    for (tUIControl*& layout : fTabLayouts)
    {
        delete layout;
        layout = nullptr;
    }
    // The base control is removed from whatever parent holds it before deletion, so that parent
    // keeps no pointer to freed memory.
    if (fBaseControl != nullptr)
    {
        if (tUIControl* parent = fBaseControl->mGetParent())
            parent->mRemoveControl(fBaseControl);
        delete fBaseControl;
        fBaseControl = nullptr;
    }
}

void tOptionsWindow::mOnCreated()
{
    if (fBaseControl != nullptr)
    {
        fBaseControl->mSetEnabled(true);
        fBaseControl->mSetTopMost(false);
    }
    // A tab whose file fails to load leaves a null entry; mAttachEventHandlers then disables that
    // tab's button and mHandleTabChange refuses to switch to it.
    tUIXmlSerializer serializer;
    for (long tab = 0; tab < kTabCount; ++tab)
        fTabLayouts[tab] = serializer.mLoadControlFromFile(tString(kTabLayoutFiles[tab]));
    // Freshly loaded layouts are taken as already dressed in the current skin, so mDressIfSwitched
    // skips them until the skin generation changes.
    fBaseDressed = gKvdGlobals.mGetSkinGeneration();
    for (uint32_t& dressed : fTabDressed)
        dressed = fBaseDressed;
    // Handlers are attached only after all tab layouts exist, because the tab buttons are enabled
    // by whether their layout loaded.
    mAttachEventHandlers(fBaseControl);
    fCurrentTab = kTabPreferences;
    tUIControl* current = fBaseControl != nullptr
                              ? fBaseControl->mFindControlByName(
                                    gOptionsRow(kOptionsWindowCurrent).fControlName)
                              : nullptr;
    // The preferences tab is placed directly, without mHandleTabChange, so no tab button is marked
    // yet; mShowWindow does that.
    if (current != nullptr && fTabLayouts[fCurrentTab] != nullptr)
    {
        fCurrentLayout = fTabLayouts[fCurrentTab];
        current->mAddControl(fCurrentLayout, nullptr);
    }
    // The age list is filled before loading options so the account form has its items when
    // mLoadAccountSettings resets its selection.
    mInitializeAgeDropDownList();
    mLoadUserOptions();
}

void tOptionsWindow::mShowWindow()
{
    // A window whose base layout never loaded cannot be shown; the call does nothing.
    if (fBaseControl == nullptr)
        return;
    mSetIsDone(false);
    if (fParentLayout != nullptr && fBaseControl->mGetParent() != fParentLayout)
        fParentLayout->mAddControl(fBaseControl, nullptr);
    mDressIfSwitched(fBaseControl, fBaseDressed);
    fBaseControl->mSetVisibility(kVisibilityVisible);
    // Clearing the current tab makes the call below switch even if the first tab was already on
    // show, since mHandleTabChange ignores a click on the current tab.
    fCurrentTab = kTabNone;
    auto* tabs = dynamic_cast<tStackLayout*>(
        fBaseControl->mFindControlByName(gOptionsRow(kOptionsWindowTabs).fControlName));
    auto* first = tabs != nullptr ? dynamic_cast<tButton*>(tabs->mGetControlAt(0)) : nullptr;
    if (first == nullptr)
        return;
    // The first tab button stands in as the sender; its tag, set in mAttachEventHandlers, selects
    // tab 0.
    mHandleTabChange(first, nullptr);
    // Reloading from preferences discards edits left unsaved when the window was last closed.
    mLoadUserOptions();
}

void tOptionsWindow::mHideWindow()
{
    // Hiding also reloads the options, so controls always match the stored preferences when the
    // window is closed without saving.
    if (fBaseControl == nullptr || fParentLayout == nullptr)
        return;
    fParentLayout->mRemoveControl(fBaseControl);
    fBaseControl->mSetVisibility(kVisibilityCollapsed);
    mLoadUserOptions();
}

bool tOptionsWindow::mIsVisible() const
{
    return fBaseControl != nullptr && fBaseControl->mGetVisibility() == kVisibilityVisible;
}

// Registered as the dialog's close callback; the window is only hidden, so mShowWindow can show
// the same object again.
void tOptionsWindow::mCloseButtonHandler(tModalDialog* dialog, const tString&, void*)
{
    if (auto* window = dynamic_cast<tOptionsWindow*>(dialog))
        window->mHideWindow();
}

void tOptionsWindow::mSaveUserOptions(bool shuttingDown)
{
    // Each tab's save gets the shut-down flag; the preferences and user interface saves use it to
    // skip applying changes live.
    mSavePreferences(shuttingDown);
    mSaveUISettings(shuttingDown);
    mSaveEnhancedContentSettings(shuttingDown);
    mSaveNetworkAndFriendsSettings(shuttingDown);
}

// Only the preferences and user interface tabs are reset; the save that follows writes the reset
// values at once and can apply the selected skin.
void tOptionsWindow::mResetDefaultOptions()
{
    mResetDefaultPreferences();
    mResetDefaultUISettings();
    mSaveUserOptions(false);
}

void tOptionsWindow::mLoadUserOptions()
{
    mLoadPreferences();
    mLoadUISettings();
    mLoadAccountSettings();
    mLoadEnhancedContentSettings();
    mLoadNetworkAndFriendsSettings();
    mLoadVersionSettings();
}

long tOptionsWindow::mGetStartScreen()
{
    // Only the four screens count; anything else (a negative value too)
    // falls through to the next choice.
    const long start = ReadInt(Key(kOptionsStartScreenDropDown), 0);
    // With no stored value ReadInt yields 0, which passes this check whenever kReaderScreen is not
    // negative, so the last-screen value is read only when the stored start screen is out of
    // range.
    if (start >= 0 && start <= tMainGameLoop::kReaderScreen)
        return start;
    const long last = ReadInt(tString("LastScreenAccessed"), 0);
    if (last >= 0 && last <= tMainGameLoop::kReaderScreen)
        return last;
    return tMainGameLoop::kStartupScreen;
}

// Finding controls

tUIControl* tOptionsWindow::mGetTabLayout(long tab) const
{
    // Out-of-range tabs, kTabNone among them, give null rather than indexing the array.
    return tab >= 0 && tab < kTabCount ? fTabLayouts[tab] : nullptr;
}

tButton* tOptionsWindow::mGetTabButton(long tab) const
{
    return tab >= 0 && tab < kTabCount ? fTabButtons[tab] : nullptr;
}

tString tOptionsWindow::mAutoArchiveRadioName(long tag)
{
    char name[64];
    // The map's control name for the first auto-archive radio is used as a printf format taking
    // one int; the result is cut at 63 characters by the buffer size.
    std::snprintf(name, sizeof(name), Utf8(gOptionsRow(kOptionsAutoArchiveRadio0).fControlName).c_str(),
                  int(tag));
    return tString(name);
}

// Missing controls are skipped silently; a tab whose layout failed to load simply keeps no value.
void tOptionsWindow::mLoadCheckboxFromFile(eOptionsTabs tab, eOptionsStringMap row)
{
    // Unticked too: a tick the user made and did not save goes with a reload.
    if (auto* box = mFind<tCheckBox>(tab, row))
    {
        if (ReadInt(Key(row), 0) != 0)
            box->mCheck();
        else
            box->mUnCheck();
    }
}

// A checked box is stored as 1 and an unchecked one as 0, matching the nonzero test on load.
void tOptionsWindow::mWriteCheckboxToFile(eOptionsTabs tab, eOptionsStringMap row)
{
    if (auto* box = mFind<tCheckBox>(tab, row))
        WriteInt(Key(row), box->mIsChecked() ? 1 : 0);
}

// Only a group of exactly two radios is handled; the stored value picks which one: nonzero checks
// the other member, zero checks the row's own radio.
void tOptionsWindow::mLoadRadioPair(eOptionsStringMap first, const char* key, long defaultValue)
{
    auto* button = mFind<tRadioButton>(kTabPreferences, first);
    if (button == nullptr)
        return;
    std::vector<tRadioButton*> members;
    button->mGetGroupMembers(members);
    if (members.size() != 2)
        return;
    // Example: "ShowSidePages" absent from preferences reads as its default 1, so the partner
    // radio of the map's ReaderPagesRadio1 is checked.
    tRadioButton* second = members[0] == button ? members[1] : members[0];
    if (ReadInt(tString(key), defaultValue) != 0)
        second->mCheck();
    else
        button->mCheck();
}

// The inverse of mLoadRadioPair: the row's own radio checked writes 0, otherwise 1, so a save
// followed by a load restores the same radio.
void tOptionsWindow::mSaveRadioPair(eOptionsStringMap first, const char* key)
{
    if (auto* button = mFind<tRadioButton>(kTabPreferences, first))
        WriteInt(tString(key), button->mIsChecked() ? 0 : 1);
}

void tOptionsWindow::mSelectDropDown(eOptionsStringMap row, long index)
{
    if (auto* list = mFind<tDropDownList>(kTabPreferences, row))
        list->mSelectItem(index);
}

// Returns -1 when the drop-down is not found, which callers use to skip writing or applying.
long tOptionsWindow::mSelectedDropDown(eOptionsStringMap row) const
{
    auto* list = mFind<tDropDownList>(kTabPreferences, row);
    return list != nullptr ? list->mGetIndexOfSelectedItem() : -1;
}

// Tab 0, preferences

void tOptionsWindow::mLoadPreferences()
{
    if (mGetTabLayout(kTabPreferences) == nullptr)
        return;
    // These defaults (start screen 0, page effect 1, UI mode 0) must match
    // mResetDefaultPreferences, which sets the same indexes.
    mSelectDropDown(kOptionsStartScreenDropDown, ReadInt(Key(kOptionsStartScreenDropDown), 0));
    mSelectDropDown(kOptionsReaderPageEffectDropDown,
                    ReadInt(Key(kOptionsReaderPageEffectDropDown), 1));
    mSelectDropDown(kOptionsReaderUIModeDropDown, ReadInt(Key(kOptionsReaderUIModeDropDown), 0));
    mLoadRadioPair(kOptionsStartApplicationModeRadio1, "StartApplicationMode", 0);
    mLoadRadioPair(kOptionsReaderPagesRadio1, "ShowSidePages", 1);
    mLoadRadioPair(kOptionsUserLoginRadio1, "UserLogin", 0);
}

void tOptionsWindow::mSavePreferences(bool shuttingDown)
{
    if (mGetTabLayout(kTabPreferences) == nullptr)
        return;
    // A drop-down missing from the layout leaves its stored value untouched instead of writing -1.
    for (eOptionsStringMap row : {kOptionsStartScreenDropDown, kOptionsReaderPageEffectDropDown,
                                  kOptionsReaderUIModeDropDown})
        if (mFind<tDropDownList>(kTabPreferences, row) != nullptr)
            WriteInt(Key(row), mSelectedDropDown(row));
    // A preference never builds a screen: an existing reader takes the mode
    // now while it is on show (its bars are the shell's), else at its next
    // attach.
    tReaderScreen* reader = shuttingDown ? nullptr : ExistingReader(fLoop);
    // A negative mode means the drop-down is missing, in which case the reader is not changed.
    const long mode = mSelectedDropDown(kOptionsReaderUIModeDropDown);
    if (reader != nullptr && mode >= 0)
    {
        reader->mSetUIMode(mode);
        if (fLoop->mGetCurrentScreenId() == tMainGameLoop::kReaderScreen)
            reader->mChangeUIMode(mode);
    }
    if (auto* windowed = mFind<tRadioButton>(kTabPreferences, kOptionsStartApplicationModeRadio1))
    {
        // The row's radio checked means windowed; the other one means borderless, stored as 1.
        const bool borderless = !windowed->mIsChecked();
        WriteInt(tString("StartApplicationMode"), borderless ? 1 : 0);
        // The surface manager is changed only while running, so a shut-down save just records the
        // choice.
        if (!shuttingDown && gSurfaceManager != nullptr)
            gSurfaceManager->mSetBorderlessTopmostState(borderless);
    }
    if (auto* sides = mFind<tRadioButton>(kTabPreferences, kOptionsReaderPagesRadio1))
    {
        // As with the window mode, the row's own radio stands for hiding side pages and its
        // partner for showing them.
        const bool show = !sides->mIsChecked();
        WriteInt(tString("ShowSidePages"), show ? 1 : 0);
        if (reader != nullptr)
            reader->mShowSidePages(show);
    }
    mSaveRadioPair(kOptionsUserLoginRadio1, "UserLogin");
}

void tOptionsWindow::mResetDefaultPreferences()
{
    if (mGetTabLayout(kTabPreferences) == nullptr)
        return;
    mSelectDropDown(kOptionsStartScreenDropDown, 0);
    mSelectDropDown(kOptionsReaderPageEffectDropDown, 1);
    mSelectDropDown(kOptionsReaderUIModeDropDown, 0);
    // Checking each pair's own radio means the next save writes 0 for all three keys.
    for (eOptionsStringMap row : {kOptionsStartApplicationModeRadio1, kOptionsReaderPagesRadio1,
                                  kOptionsUserLoginRadio1})
        if (auto* button = mFind<tRadioButton>(kTabPreferences, row))
            button->mCheck();
}

// Tab 1, user interface

void tOptionsWindow::mLoadUISettings()
{
    if (mGetTabLayout(kTabUserInterface) == nullptr)
        return;
    // The label shows the stored skin name, falling back to the running theme's name, while the
    // list below selects the running theme; the two differ after a skin change that awaits a
    // restart.
    const tString current = gKvdGlobals.mGetUIThemeName();
    if (auto* label = mFind<tLabel>(kTabUserInterface, kOptionsSelectedSkin))
        label->mSetText(gUserPrefs != nullptr
                            ? gUserPrefs->mGetPrefsString(Key(kOptionsSelectedSkin), current)
                            : current);
    mLoadAvailableSkins();
    // The first item whose text equals the running theme's name is selected; no match leaves the
    // list's selection as it was.
    if (auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox))
        for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
            if (tString::mStrCmp(ItemText(list->mGetListBoxItemAt(long(i))), current) == 0)
            {
                list->mSetSelectedItemIndex(long(i));
                break;
            }
    for (eOptionsStringMap row :
         {kOptionsSkinCheckBox0, kOptionsSkinCheckBox1, kOptionsUserIconCheckBox0})
        mLoadCheckboxFromFile(kTabUserInterface, row);
    // An absent key reads as -1, an index with no item.
    if (auto* icons = mFind<tListBox>(kTabUserInterface, kOptionsUserIconListBox))
        icons->mSetSelectedItemIndex(ReadInt(Key(kOptionsUserIconListBox), -1));
}

void tOptionsWindow::mLoadAvailableSkins()
{
    auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox);
    if (list == nullptr)
        return;
    // The selection is kept by index, so after the rebuild the same position is reselected even if
    // the folder contents changed and it now names another skin.
    const long selected = list->mGetSelectedItemIndex();
    list->mClearItems();
    const tString folder = SkinsFolder();
    std::vector<tString> names;
    std::vector<unsigned long> sizes;
    // FS_GetFiles leaves out names beginning with '.', '-' or '~', and "CVS".
    if (FS_GetFiles(folder, {}, sizes, "d", names) == 0)
        for (const tString& name : names)
            list->mAddLabelItem(name);
    names.clear();
    if (FS_GetFiles(folder, {tString("zip"), tString("rar")}, sizes, "n", names) == 0)
        for (const tString& name : names)
            list->mAddLabelItem(name);
    // A remembered index beyond the new item count is dropped and the list is left without a
    // selection.
    if (selected >= 0 && selected < long(list->mGetItemCount()))
        list->mSetSelectedItemIndex(selected);
}

void tOptionsWindow::mHandleSelectionChange(void* sender)
{
    // The sender is the skins list, as routed by mOptionsWindowEventHandler for the list's row.
    auto* list = static_cast<tListBox*>(sender);
    if (list == nullptr)
        return;
    tListBoxItem* item = list->mGetCurrentItem();
    if (item == nullptr)
        return;
    // A click that cleared the selection still leaves a current item, which is selected again.
    if (list->mGetSelectedItemIndex() < 0)
    {
        // One skin stays selected.
        list->mSetSelectedItem(item);
        return;
    }
    // Example: item "Dark" gives the skins folder joined with "Dark" and then "Preview.png".
    tString preview = Joined(SkinsFolder(), "");
    FS_JoinPaths(preview, ItemText(item), preview);
    FS_JoinPaths(preview, tString("./Preview.png"), preview);
    if (auto* image = mFind<tImageControl>(kTabUserInterface, kOptionsSkinPreviewImage))
        image->mSetSource(preview);
}

void tOptionsWindow::mSaveUISettings(bool shuttingDown)
{
    if (mGetTabLayout(kTabUserInterface) == nullptr)
        return;
    // At shut-down the stored skin is what the live or the restart path
    // wrote; nothing is applied while shutting down.
    if (!shuttingDown)
        mUseSelectedSkin();
    // Stored as a list index, so its meaning depends on the order mLoadAvailableSkins builds.
    if (auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox))
        WriteInt(Key(kOptionsSkinsListBox), list->mGetSelectedItemIndex());
    for (eOptionsStringMap row :
         {kOptionsSkinCheckBox0, kOptionsSkinCheckBox1, kOptionsUserIconCheckBox0})
        mWriteCheckboxToFile(kTabUserInterface, row);
    if (auto* icons = mFind<tListBox>(kTabUserInterface, kOptionsUserIconListBox))
        WriteInt(Key(kOptionsUserIconListBox), icons->mGetSelectedItemIndex());
}

void tOptionsWindow::mResetDefaultUISettings()
{
    auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox);
    if (list == nullptr)
        return;
    // Every item equal to the default skin name is selected in turn, so with repeats the last one
    // ends selected; nothing is applied here, only on the next save.
    const tString& fallback = gKvdGlobals.mGetDefaultSkinName();
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        if (tString::mStrCmp(ItemText(list->mGetListBoxItemAt(long(i))), fallback) == 0)
            list->mSetSelectedItemIndex(long(i));
}

void tOptionsWindow::mShowRestartMessage()
{
    tUIScreen* screen = tUIManager::mGetScreen();
    // The dialog needs the modal manager and a screen with at least one control, its first control
    // serving as parent; otherwise no message is shown.
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return;
    const tString ok = tMainGameLoop::mGetText(tString("Dialog_OKButton"));
    auto* dialog = new tMessageDialog(
        screen->mGetControlAt(0), gMessageDialogLayoutFile,
        tMainGameLoop::mGetText(tString("OptionsDialog_LayoutRestart")), &ok, nullptr, nullptr,
        &tOptionsWindow::mHandleAppRestartDialog, this, nullptr, nullptr, tString("Button0"),
        tString("Button1"), tString("Button2"));
    dialog->mSetAllowEscapeKey(true);
    // Escape answers with the second button index; the dialog's answer reaches
    // mHandleAppRestartDialog with this window as its data.
    dialog->mSetEscapeCloseIndex(1);
    gModalManager->mAddToQueue(dialog);
}

void tOptionsWindow::mUseSelectedSkin()
{
    auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox);
    if (list == nullptr || fLoop == nullptr)
        return;
    // The current item, not the selected index, names the skin; an empty name or the running skin
    // ends the call with nothing changed.
    const tString name = ItemText(list->mGetCurrentItem());
    const tString current = gKvdGlobals.mGetUIThemeName();
    if (name.mIsEmpty() || tString::mStrCmp(name, current) == 0)
        return;
    // Only skin folders can be indexed: an archive, or a folder gone since it
    // was listed, has no manifest to read.
    if (IsArchiveName(name) || !fLoop->mReplaceSkinFolder(current, name))
    {
        fLoop->mCreateErrorModal(tString("OptionsDialog_ErrorManifestMissing"));
        return;
    }
    const bool mac = gKvdGlobals.mIsMacLayout();
    // Undoes the folder swap and restores the layout kind, since reading the new manifest may
    // change it; used on every path that does not switch live.
    auto putBack = [&]
    {
        fLoop->mReplaceSkinFolder(name, current);
        gKvdGlobals.mSetMacLayout(mac);
    };
    // If the manifest cannot be read, the swap is undone and no message is shown.
    if (!fLoop->mLoadLayoutFromSkinManifest(tMainGameLoop::mGetSkinFolder(name)))
    {
        putBack();
        return;
    }
    if (gKvdGlobals.mIsMacLayout() != mac)
    {
        // The other layout kind takes a restart; this run keeps its skin.
        if (gUserPrefs != nullptr)
        {
            // The new layout kind and skin are stored for the next run; this run swaps back to its
            // current skin right after.
            gUserPrefs->mSetPrefsString(tString("UseLayout"),
                                        tString(gKvdGlobals.mIsMacLayout() ? "Mac" : "PC"));
            gUserPrefs->mSetPrefsString(Key(kOptionsSelectedSkin), name);
        }
        mShowRestartMessage();
        putBack();
        return;
    }

    // Live: the new theme and shell screen load before anything changes.
    tUIScreen* uiScreen = tUIManager::mGetScreen();
    // Both objects are owned by unique_ptr, so an early return below deletes them and leaves the
    // running theme untouched.
    std::unique_ptr<tUITheme> theme;
    std::unique_ptr<tUIScreen> shellScreen;
    if (uiScreen != nullptr)
    {
        theme = std::make_unique<tUITheme>();
        tUIXmlSerializer themeLoader;
        // The theme comes from the fixed resource path, while the shell screen comes from the new
        // skin's folder.
        const bool themeLoaded =
            themeLoader.mLoadThemeFromFile(tString("res://UIXML/Theme.xml"), *theme);
        tUIXmlSerializer shellLoader;
        tString shellPath = tMainGameLoop::mGetSkinFolder(name);
        FS_JoinPaths(shellPath, tString("./UIShellScreen.xml"), shellPath);
        shellScreen.reset(shellLoader.mLoadFromFile(shellPath));
        // Any load failure is reported on stderr and the folder swap is undone, so the running
        // skin stays whole.
        if (!themeLoaded || shellScreen == nullptr)
        {
            std::fprintf(stderr, "ComicReader: the skin %s does not load; %s stays\n",
                         Utf8(name).c_str(), Utf8(current).c_str());
            putBack();
            return;
        }
    }
    if (auto* label = mFind<tLabel>(kTabUserInterface, kOptionsSelectedSkin))
        label->mSetText(name);
    // From here on the switch is committed: the label, the global theme name and the stored
    // preference all take the new name.
    gKvdGlobals.mSetUIThemeName(name);
    if (gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsString(Key(kOptionsSelectedSkin), name);
    // Without a UI screen only the name is recorded; the theme and shell screen loaded above are
    // not used.
    if (uiScreen == nullptr)
        return;

    gKvdGlobals.mNoteSkinSwitched();
    tUIShell* shell = fLoop->mGetShell();
    const long id = fLoop->mGetCurrentScreenId();
    tKvdScreen* screen = fLoop->mGetExistingScreen(id);
    tReaderScreen* reader =
        id == tMainGameLoop::kReaderScreen ? dynamic_cast<tReaderScreen*>(screen) : nullptr;
    // The open book's path is taken before the screen detaches, so the same book can be reloaded
    // after it reattaches.
    const tString book = reader != nullptr ? reader->mGetBookPath() : tString();
    // The current screen is detached before the theme changes and reattached after, so it rebuilds
    // against the new theme.
    if (screen != nullptr && shell != nullptr)
        screen->mOnDetachFromUI();
    // After release the unique_ptr no longer deletes the theme; the same pointer goes to the UI
    // screen and to the globals.
    tUITheme* installed = theme.release();
    uiScreen->mSetTheme(installed);
    gKvdGlobals.mReplaceUITheme(installed);
    if (screen != nullptr && shell != nullptr)
    {
        // A reader with an open book drops it before reattaching and loads it again afterwards, so
        // the book is shown in the new skin.
        if (reader != nullptr && !book.mIsEmpty())
            reader->mTearDownPreviousComicBook();
        screen->mOnAttachToUI();
        if (reader != nullptr && !book.mIsEmpty())
            reader->mLoadComicBook(book, true);
    }
    // The shell screen remains owned by its unique_ptr and is deleted when this function returns.
    uiScreen->mApplySkin(true, shellScreen.get());
    // A frame at rest is not drawn; the new colours must be.
    tUIManager::mInvalidateFrame();
    // The window is on show: its tree is dressed now, the other tabs when
    // they are next shown.
    if (mIsVisible())
    {
        // Recording the generation stops mDressIfSwitched from applying the skin again to the base
        // and the shown tab; other tabs keep an older value and are dressed in mHandleTabChange.
        fBaseDressed = gKvdGlobals.mGetSkinGeneration();
        if (fCurrentTab >= 0 && fCurrentTab < kTabCount)
            fTabDressed[fCurrentTab] = fBaseDressed;
    }
}

// Tab 2, account

void tOptionsWindow::mInitializeAgeDropDownList()
{
    auto* ages = mFind<tDropDownList>(kTabAccount, kOptionsNewAccountAge);
    if (ages == nullptr)
        return;
    // Items are added in the age table's iteration order; mCreateAccount maps the chosen text back
    // to its category through the same table.
    ages->mClearItems();
    for (const auto& row : gAgeCategoryInfo())
        ages->mAddItem(row.second);
}

void tOptionsWindow::mLoadAccountSettings()
{
    if (auto* name = mFind<tEditText>(kTabAccount, kOptionsNewAccountName))
        name->mClearText();
    // Selecting a null item leaves the age drop-down with no selection, so the form starts empty.
    if (auto* ages = mFind<tDropDownList>(kTabAccount, kOptionsNewAccountAge))
        ages->mSelectItem(static_cast<tDropDownListItem*>(nullptr));
    // Runs over ids 32 to 38, the account form's checkbox rows.
    for (int row = kOptionsNewAccountCheckBox0; row <= kOptionsNewAccountCheckBox6; ++row)
        if (auto* box = mFind<tCheckBox>(kTabAccount, eOptionsStringMap(row)))
            box->mUnCheck();
}

void tOptionsWindow::mCreateAccount()
{
    auto* nameField = mFind<tEditText>(kTabAccount, kOptionsNewAccountName);
    const tString name = nameField != nullptr ? nameField->mGetTextAsString() : tString();
    eAgeCategory age = kAgeCategoryNone;
    if (auto* ages = mFind<tDropDownList>(kTabAccount, kOptionsNewAccountAge))
    {
        const auto& table = gAgeCategoryInfo();
        const auto found = std::find_if(
            table.begin(), table.end(),
            tAgeCategoryInfoInfo::mCompare(ages->mGetText(), kComparisonEqual));
        // An empty text or one not in the table leaves the age as kAgeCategoryNone.
        if (!ages->mGetText().mIsEmpty() && found != table.end())
            age = found->first;
    }
    bool flags[6] = {};
    // Six flags are read from checkbox rows starting at CheckBox0 and passed to the sub-account in
    // that order.
    for (int i = 0; i < 6; ++i)
        if (auto* box = mFind<tCheckBox>(kTabAccount, eOptionsStringMap(kOptionsNewAccountCheckBox0 + i)))
            flags[i] = box->mIsChecked();
    auto* main = dynamic_cast<tKVDMainAccount*>(gKvdGlobals.mGetAccount());
    // If the account is not a main account the form's values are dropped with no message.
    if (main == nullptr)
        return;
    // The main account keeps only the name.
    tKVDSubAccount sub(name, age, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    main->mAddSubAccount(&sub);
}

// Tabs 3 to 5

void tOptionsWindow::mEnableAssociatedControl(eOptionsStringMap row, long tag)
{
    long tab = kTabNone;
    tUIControl* control = nullptr;
    switch (row)
    {
    case kOptionsResolutionRadio0:
    case kOptionsResolutionRadio1:
        tab = kTabPerformance;
        control = mFind<tUIControl>(tab, kOptionsResolutionDropDown);
        break;
    case kOptionsFilterRadio0:
    case kOptionsFilterRadio1:
        tab = kTabPerformance;
        control = mFind<tUIControl>(tab, kOptionsFilterDropDown);
        break;
    case kOptionsEnhancedContentRadio0:
    case kOptionsEnhancedContentRadio1:
        tab = kTabEnhancedContent;
        control = mFind<tUIControl>(tab, kOptionsEnhancedContentCheckBoxStack);
        // Switching enhanced content off (tag 0) also unticks its boxes, so a later save stores
        // them off.
        if (tag == 0)
            mEnhancedContentSetDefaults();
        break;
    case kOptionsAutoArchiveRadio0:
    case kOptionsAutoArchiveRadio1:
        tab = kTabContentArchives;
        control = mFind<tUIControl>(tab, kOptionsAutoArchiveOptionsStack);
        break;
    default:
        return;
    }
    // A tag of 1 (the second radio) enables the associated control, 0 disables it.
    if (control != nullptr)
        control->mSetEnabled(tag != 0);
}

void tOptionsWindow::mEnhancedContentSetDefaults()
{
    auto* stack = mFind<tUIControl>(kTabEnhancedContent, kOptionsEnhancedContentCheckBoxStack);
    if (stack == nullptr)
        return;
    // Each child that is a stack layout with a checkbox first is unticked; children of another
    // shape are skipped.
    for (unsigned long i = 0; i < stack->mGetControlCount(); ++i)
        if (auto* row = dynamic_cast<tStackLayout*>(stack->mGetControlAt(long(i))))
            if (auto* box = dynamic_cast<tCheckBox*>(row->mGetControlAt(0)))
                box->mUnCheck();
}

// Tab 4, enhanced content

void tOptionsWindow::mLoadEnhancedContentSettings()
{
    if (auto* off = mFind<tRadioButton>(kTabEnhancedContent, kOptionsEnhancedContentRadio0))
    {
        std::vector<tRadioButton*> members;
        off->mGetGroupMembers(members);
        if (members.size() == 2)
        {
            // Nonzero means on: the partner of Radio0 is checked and the checkbox stack is
            // enabled; zero checks Radio0.
            if (ReadInt(Key(kOptionsEnhancedContentRadio0), 0) != 0)
            {
                (members[0] == off ? members[1] : members[0])->mCheck();
                if (auto* stack =
                        mFind<tUIControl>(kTabEnhancedContent, kOptionsEnhancedContentCheckBoxStack))
                    stack->mSetEnabled(true);
            }
            else
                off->mCheck();
        }
    }
    // Runs over every id from CheckBox0 to CheckBox8.
    for (int row = kOptionsEnhancedContentCheckBox0; row <= kOptionsEnhancedContentCheckBox8; ++row)
        mLoadCheckboxFromFile(kTabEnhancedContent, eOptionsStringMap(row));
}

void tOptionsWindow::mSaveEnhancedContentSettings(bool)
{
    auto* off = mFind<tRadioButton>(kTabEnhancedContent, kOptionsEnhancedContentRadio0);
    if (mGetTabLayout(kTabEnhancedContent) == nullptr)
        return;
    // With Radio0 checked, every checkbox key is stored as 0 whatever the boxes show.
    if (off != nullptr && off->mIsChecked())
    {
        WriteInt(Key(kOptionsEnhancedContentRadio0), 0);
        for (int row = kOptionsEnhancedContentCheckBox0; row <= kOptionsEnhancedContentCheckBox8;
             ++row)
            WriteInt(Key(eOptionsStringMap(row)), 0);
        return;
    }
    // Otherwise 1 is stored and each box writes its own state.
    WriteInt(Key(kOptionsEnhancedContentRadio0), 1);
    for (int row = kOptionsEnhancedContentCheckBox0; row <= kOptionsEnhancedContentCheckBox8; ++row)
        mWriteCheckboxToFile(kTabEnhancedContent, eOptionsStringMap(row));
}

// Tab 6, network and friends; tab 7, version

void tOptionsWindow::mLoadNetworkAndFriendsSettings()
{
    // Runs over ids 60 to 67, the network tab's checkbox rows.
    for (int row = kOptionsNetworkCheckBox0; row <= kOptionsNetworkCheckBox7; ++row)
        mLoadCheckboxFromFile(kTabNetworkAndFriends, eOptionsStringMap(row));
}

void tOptionsWindow::mSaveNetworkAndFriendsSettings(bool)
{
    for (int row = kOptionsNetworkCheckBox0; row <= kOptionsNetworkCheckBox7; ++row)
        mWriteCheckboxToFile(kTabNetworkAndFriends, eOptionsStringMap(row));
}

void tOptionsWindow::mLoadVersionSettings()
{
    if (auto* label = mFind<tLabel>(kTabVersion, kOptionsVersionLabel))
        label->mSetText(gKvdGlobals.mGetVersionText());
}

// Events

void tOptionsWindow::mAttachEventHandlers(tUIControl* base)
{
    if (base == nullptr)
        return;
    for (eOptionsStringMap row : {kOptionsWindowSaveChanges, kOptionsWindowResetDefaults})
        if (auto* button = dynamic_cast<tButton*>(base->mFindControlByName(gOptionsRow(row).fControlName)))
            button->fClickEvent.mAddHandler<tOptionsWindow>(
                this, &tOptionsWindow::mOptionsWindowEventHandler);
    tUIControl* tabs = base->mFindControlByName(gOptionsRow(kOptionsWindowTabs).fControlName);
    // Tab buttons are wired only when the container holds exactly one child per tab, so the
    // tag-to-layout mapping cannot go out of step.
    if (tabs != nullptr && tabs->mGetControlCount() == kTabCount)
        for (long tab = 0; tab < kTabCount; ++tab)
            if (auto* button = dynamic_cast<tButton*>(tabs->mGetControlAt(tab)))
            {
                button->mSetTag(tab);
                button->fClickEvent.mAddHandler<tOptionsWindow>(this,
                                                                &tOptionsWindow::mHandleTabChange);
                fTabButtons[tab] = button;
                // A tab whose layout failed to load cannot be selected.
                button->mSetEnabled(fTabLayouts[tab] != nullptr);
            }
    // The tag given here is what mEnableAssociatedControl reads: 0 for the first radio of each
    // pair, 1 for the second.
    auto radio = [&](long tab, const tString& name, long tag)
    {
        if (auto* button = mFind<tRadioButton>(tab, name))
        {
            button->mSetTag(tag);
            button->fClickEvent.mAddHandler<tOptionsWindow>(
                this, &tOptionsWindow::mOptionsWindowEventHandler);
        }
    };
    for (eOptionsStringMap row : {kOptionsResolutionRadio0, kOptionsResolutionRadio1,
                                  kOptionsFilterRadio0, kOptionsFilterRadio1})
        radio(kTabPerformance, gOptionsRow(row).fControlName,
              row == kOptionsResolutionRadio1 || row == kOptionsFilterRadio1 ? 1 : 0);
    radio(kTabEnhancedContent, gOptionsRow(kOptionsEnhancedContentRadio0).fControlName, 0);
    radio(kTabEnhancedContent, gOptionsRow(kOptionsEnhancedContentRadio1).fControlName, 1);
    // These radios' names come from formatting the map's name with the tag, so the same formatting
    // must identify them in the event handler.
    radio(kTabContentArchives, mAutoArchiveRadioName(0), 0);
    radio(kTabContentArchives, mAutoArchiveRadioName(1), 1);
    for (eOptionsStringMap row :
         {kOptionsUseSelectedSkinButton, kOptionsUseSelectedUserIconButton, kOptionsLoadSkinButton})
        if (auto* button = mFind<tButton>(kTabUserInterface, row))
            button->fClickEvent.mAddHandler<tOptionsWindow>(
                this, &tOptionsWindow::mOptionsWindowEventHandler);
    if (auto* list = mFind<tListBox>(kTabUserInterface, kOptionsSkinsListBox))
        list->fSelectionChangedEvent.mAddHandler<tOptionsWindow>(
            this, &tOptionsWindow::mOptionsWindowEventHandler);
    if (auto* button = mFind<tButton>(kTabAccount, kOptionsCreateAccountButton))
        button->fClickEvent.mAddHandler<tOptionsWindow>(this,
                                                        &tOptionsWindow::mOptionsWindowEventHandler);
}

void tOptionsWindow::mOptionsWindowEventHandler(void* sender, tUINotifyEventArgs*)
{
    auto* control = static_cast<tUIControl*>(sender);
    if (control == nullptr)
        return;
    const tString& name = control->mGetName();
    // Control names repeat across tabs, so the lowest id with that name is taken; every row routed
    // below must be the lowest id for its name.
    eOptionsStringMap row = gOptionsRowByControlName(name);
    // Tab 5's radios carry the map's literal name formatted with their tag.
    for (long tag = 0; tag < 2 && row == kOptionsInvalid; ++tag)
        if (tString::mStrCmp(name, mAutoArchiveRadioName(tag)) == 0)
            row = eOptionsStringMap(kOptionsAutoArchiveRadio0 + tag);
    switch (row)
    {
    case kOptionsWindowResetDefaults:
        mResetDefaultOptions();
        break;
    case kOptionsWindowSaveChanges:
        mSaveUserOptions(false);
        break;
    case kOptionsSkinsListBox:
        mHandleSelectionChange(sender);
        break;
    case kOptionsUseSelectedSkinButton:
        mUseSelectedSkin();
        break;
    case kOptionsLoadSkinButton:
        mOpenSkinDialogBox();
        break;
    case kOptionsCreateAccountButton:
        mCreateAccount();
        break;
    case kOptionsResolutionRadio0:
    case kOptionsResolutionRadio1:
    case kOptionsFilterRadio0:
    case kOptionsFilterRadio1:
    case kOptionsEnhancedContentRadio0:
    case kOptionsEnhancedContentRadio1:
    case kOptionsAutoArchiveRadio0:
    case kOptionsAutoArchiveRadio1:
        // The sender's tag is the 0 or 1 set in mAttachEventHandlers.
        mEnableAssociatedControl(row, control->mGetTag());
        break;
    default:
        break;
    }
}

void tOptionsWindow::mHandleTabChange(void* sender, tUINotifyEventArgs*)
{
    auto* button = static_cast<tUIControl*>(sender);
    if (button == nullptr)
        return;
    // The tag set in mAttachEventHandlers is the tab index; invalid tags, the current tab and tabs
    // with no layout are ignored.
    const long tab = button->mGetTag();
    if (tab < 0 || tab >= kTabCount || tab == fCurrentTab || fTabLayouts[tab] == nullptr)
        return;
    // The old layout is only unhooked, not deleted; fTabLayouts keeps it for the next switch.
    if (fCurrentLayout != nullptr)
        if (tUIControl* parent = fCurrentLayout->mGetParent())
            parent->mRemoveControl(fCurrentLayout);
    fCurrentTab = int32_t(tab);
    fCurrentLayout = fTabLayouts[tab];
    // If the container is not found the layout stays unattached, though fCurrentTab and
    // fCurrentLayout still change.
    if (fBaseControl != nullptr)
        if (tUIControl* current = fBaseControl->mFindControlByName(
                gOptionsRow(kOptionsWindowCurrent).fControlName))
            current->mAddControl(fCurrentLayout, nullptr);
    // A tab not shown since the last skin switch is dressed now.
    mDressIfSwitched(fCurrentLayout, fTabDressed[tab]);
    // The skin list is rebuilt each time its tab is shown, so skins added on disk since appear.
    if (tab == kTabUserInterface)
        mLoadAvailableSkins();
    mMarkTabButtons();
}

void tOptionsWindow::mDressIfSwitched(tUIControl* control, uint32_t& dressed)
{
    // Nothing happens when the recorded generation matches the current one; otherwise the
    // generation is recorded before the skin is applied.
    if (control == nullptr || dressed == gKvdGlobals.mGetSkinGeneration())
        return;
    dressed = gKvdGlobals.mGetSkinGeneration();
    control->mApplySkin(true, nullptr);
}

void tOptionsWindow::mMarkTabButtons()
{
    // The current tab's button gets one image override pair and every other button another; each
    // button is then redrawn.
    for (long tab = 0; tab < kTabCount; ++tab)
        if (fTabButtons[tab] != nullptr)
        {
            if (tab == fCurrentTab)
                fTabButtons[tab]->mSetImageIndexOverride(0, 1);
            else
                fTabButtons[tab]->mSetImageIndexOverride(-1, 0);
            fTabButtons[tab]->mInvalidateRendering();
        }
}
