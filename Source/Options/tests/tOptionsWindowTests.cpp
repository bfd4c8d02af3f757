/*
 * Drives the options window through a running shell and checks what lands in the user preferences
 * and in its controls. SetUp builds a "Midnight" skin from the shipped tab layouts, plus a shell
 * and a theme whose root colour shows which theme is applied. Each test starts the UI, shows or
 * hides the window through the shell, clicks buttons by calling mOnClick directly, and reads the
 * stores back through gUserPrefs. tOptionsSkinTest adds skin folders that can or cannot be used,
 * so live switches, restarts and refusals can be checked through the root colour, the stored keys,
 * the file finder and the modal manager.
 */
#include "tShellFixture.h"

#include "Files/tFindFile.h"
#include "Source/Options/tOptionsWindow.h"
#include "Source/Store/tKVDAccount.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Modals/tModalManager.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// These are the window's own layout followed by the eight tab layouts in eOptionsTabs order, from
// preferences to version.
const char* const kTabFiles[] = {
    "OptionsWindow.xml",          "OptionsWindow_KVDPrefs.xml",
    "OptionsWindow_UserInterface.xml", "OptionsWindow_KVDAccount.xml",
    "OptionsWindow_KVDPerformance.xml", "OptionsWindow_EnhancedContent.xml",
    "OptionsWindow_ContentArchives.xml", "OptionsWindow_KVDNetworkAndFriends.xml",
    "OptionsWindow_Version.xml"};

// A shell whose root takes its colour from the skin, as the shipped one does.
std::string ShellOf()
{
    std::string shell = kShellLayout;
    const std::string from = "<UserInterface>";
    // kShellLayout must contain both searched texts; a failed find yields npos, and
    // std::string::replace then throws std::out_of_range.
    shell.replace(shell.find(from), from.size(), "<UserInterface Theme=\"res://UIXML/Theme.xml\">");
    const std::string root = "<DirectLayout Name=\"Root\"";
    // Naming the root's skin lets each theme set the root colour, which mRootColour reads back to
    // tell which theme is live.
    shell.replace(shell.find(root), root.size(), root + " Skin=\"ShellRoot\"");
    return shell;
}

std::string ThemeOf(const char* colour)
{
    // A theme with the single skin the root uses, so two themes differ only in that colour.
    return std::string("<Theme><Skin Type=\"DirectLayout\" Name=\"ShellRoot\"><Color>") + colour +
           "</Color></Skin></Theme>";
}

} // namespace

class tOptionsWindowTest : public tShellTest
{
protected:
    void SetUp() override
    {
        tShellTest::SetUp();
        // Each tab layout is copied unchanged from the shipped skin, so these tests exercise the
        // real control names.
        for (const char* file : kTabFiles)
            mWrite(std::string("Skins/Midnight/UIXML/") + file,
                   ReadText(std::string(SHIPPED_SKIN_FOLDER) + "/UIXML/" + file));
        mWrite("Skins/Midnight/UIShellScreen.xml", ShellOf());
        mWrite("Skins/Midnight/UIXML/Theme.xml", ThemeOf("#0D1117"));
    }

    tOptionsWindow& mWindow()
    {
        tOptionsWindow* window = mShell().mGetOptionsWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    template <class T>
    T* mIn(long tab, const char* name)
    {
        T* control = mWindow().mFind<T>(tab, tString(name));
        // A null result means either the tab's layout is missing or the named control is not of
        // class T, because mFind uses dynamic_cast.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // -77 cannot be a stored option value, so it shows a key that was never written; 0 and -1 are
    // real values here.
    long mInt(const char* key, long missing = -77) const
    {
        return gUserPrefs->mGetPrefsInt32s(tString(key), missing);
    }
    std::string mText(const char* key) const
    {
        // "(none)" plays the same role for string keys.
        return gStr(gUserPrefs->mGetPrefsString(tString(key), tString("(none)")));
    }
    void mPress(tUIControl* button)
    {
        // Clicking is simulated by calling mOnClick with no key modifiers, so the control's own
        // click handling and event notification run without any input events.
        auto* base = dynamic_cast<tButtonBase*>(button);
        ASSERT_NE(base, nullptr);
        tUINotifyEventArgs args(base, eKeyModifiers(0));
        base->mOnClick(&args);
    }
    // Ends the run (its preferences saved as at any shut-down) and starts again.
    void mRestart()
    {
        // Preferences are saved explicitly, as a shut-down would, before the stores are closed
        // without saving. Without that save, nothing written during the run would survive into the
        // next start.
        mFinish();
        if (gUserPrefs != nullptr)
            gPreferencesManager.mSavePrefs(gUserPrefs);
        // False keeps the user preferences file, so the new run reads what was just saved.
        mCloseStores(false);
        mStartUI();
    }
    void mCloseStores(bool removeFile = true)
    {
        // Both global stores are closed unsaved and nulled, so the next mStartUI opens them anew.
        // By default the user file is also removed, and the next run starts from a fresh store.
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            if (*store != nullptr)
                gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
        if (removeFile)
            std::filesystem::remove(fUserPrefsPath);
    }
    void mPressInWindow(const char* name)
    {
        // The search starts at the base control because Save and Reset sit outside the tab
        // layouts.
        mPress(mWindow().mGetBaseControl()->mFindControlByName(tString(name)));
    }
};

TEST_F(tOptionsWindowTest, TheStartScreenComesFromTheTwoKeysCountingOnlyTheFourScreens)
{
    mStartUI();
    const struct
    {
        long fStart, fLast, fExpected;
    } cases[] = {
        {2, 0, 2}, {4, 1, 1}, {4, 7, 0}, // the window's own cases
        {-1, -3, 0}, {-1, 2, 2}, {-1, 4, 0}, {3, -3, 3}, {3, 2, 3},
        {3, 4, 3},   {5, -3, 0}, {5, 2, 2},  {5, 4, 0},
    };
    for (const auto& c : cases)
    {
        gUserPrefs->mSetPrefsInt32s(tString("StartScreen"), c.fStart);
        gUserPrefs->mSetPrefsInt32s(tString("LastScreenAccessed"), c.fLast);
        EXPECT_EQ(tOptionsWindow::mGetStartScreen(), c.fExpected) << c.fStart << " " << c.fLast;
    }
}

TEST_F(tOptionsWindowTest, AFreshStoreGetsTheDefaultsAndStoredValuesLoadAndSave)
{
    mStartUI();
    std::filesystem::remove(fUserPrefsPath);
    // Showing the window loads every tab. The reads below find the defaults (mostly 0, with 1 and
    // -1 as listed), never -77, so loading a fresh store has written them.
    mShell().mOptionsWindowVisible(true);
    ASSERT_TRUE(mWindow().mIsVisible());
    EXPECT_EQ(mWindow().mGetCurrentTab(), 0);
    for (const char* key : {"ReaderUIModeOnStart", "StartApplicationMode",
                            "UserLogin", "EnhancedContent", "EnhancedContentVideo",
                            "ShowTop10", "AllowSubAccountsSelectSkins"})
        EXPECT_EQ(mInt(key), 0) << key;
    EXPECT_EQ(mInt("ReaderPageEffect"), 1);
    EXPECT_EQ(mInt("ShowSidePages"), 1);
    EXPECT_EQ(mInt("CurrentUserIcon"), -1);
    EXPECT_EQ(mIn<tLabel>(7, "VersionLabel")->mGetText().mIsEmpty(), false);

    // Stored values reach every control of their rows.
    const struct
    {
        const char* fKey;
        long fValue;
    } stored[] = {{"StartScreen", 4}, {"ReaderPageEffect", 0}, {"ReaderUIModeOnStart", 2},
                  {"StartApplicationMode", 0}, {"ShowSidePages", 0}, {"UserLogin", 1},
                  {"EnhancedContent", 1}, {"EnahncedContentTextOverlay", 1},
                  {"EnhancedContentStorefrontContent", 1}, {"AllowFriendsGiftTitles", 1},
                  {"AllowSubAccountsLoadSkins", 1}};
    // The keys are written behind the window's back, so the controls show them only after the
    // hide-then-show reload below.
    for (const auto& s : stored)
        gUserPrefs->mSetPrefsInt32s(tString(s.fKey), s.fValue);
    mShell().mOptionsWindowVisible(false);
    EXPECT_FALSE(mWindow().mIsVisible());
    mShell().mOptionsWindowVisible(true);
    // The dropdown shows the stored 4 even though mGetStartScreen would ignore that value.
    EXPECT_EQ(mIn<tDropDownList>(0, "StartScreenDropDown")->mGetIndexOfSelectedItem(), 4);
    EXPECT_EQ(mIn<tDropDownList>(0, "ReaderPageEffectDropDown")->mGetIndexOfSelectedItem(), 0);
    EXPECT_EQ(mIn<tDropDownList>(0, "ReaderUIModeDropDown")->mGetIndexOfSelectedItem(), 2);
    // Within a radio pair, the first button stands for 0 and the second for 1: ShowSidePages 0
    // checks RadioButton_1, and UserLogin 1 checks RadioButton_2.
    EXPECT_TRUE(mIn<tRadioButton>(0, "ReaderPages_RadioButton_1")->mIsChecked());
    EXPECT_TRUE(mIn<tRadioButton>(0, "UserLogin_RadioButton_2")->mIsChecked());
    EXPECT_TRUE(mIn<tRadioButton>(4, "EnhancedContent_Radio1")->mIsChecked());
    // "CheckBox_1" and "CheckBox_4" also exist in other tabs; mIn looks only inside the given
    // tab's layout, so rows 49 and 64 are meant here.
    EXPECT_TRUE(mIn<tCheckBox>(4, "CheckBox_1")->mIsChecked());
    EXPECT_FALSE(mIn<tCheckBox>(4, "CheckBox_0")->mIsChecked());
    EXPECT_TRUE(mIn<tCheckBox>(6, "CheckBox_4")->mIsChecked());
    EXPECT_TRUE(mIn<tCheckBox>(1, "SkinCheckBox_1")->mIsChecked());

    // Edited and saved, every key takes the controls' values.
    mIn<tDropDownList>(0, "StartScreenDropDown")->mSelectItem(long(2));
    mIn<tRadioButton>(0, "ReaderPages_RadioButton_2")->mCheck();
    mIn<tCheckBox>(4, "CheckBox_8")->mUnCheck();
    mIn<tCheckBox>(6, "CheckBox_7")->mCheck();
    mPressInWindow("OptionsWindow_SaveChanges");
    EXPECT_EQ(mInt("StartScreen"), 2);
    EXPECT_EQ(mInt("ShowSidePages"), 1);
    EXPECT_EQ(mInt("UserLogin"), 1);
    EXPECT_EQ(mInt("EnhancedContent"), 1);
    EXPECT_EQ(mInt("EnhancedContentStorefrontContent"), 0);
    EXPECT_EQ(mInt("EnahncedContentTextOverlay"), 1);
    EXPECT_EQ(mInt("ShowTop10"), 1);
    EXPECT_EQ(mInt("AllowSubAccountsLoadSkins"), 1);
    // Only Midnight exists in this fixture, so the single list entry, index 0, is the one saved.
    EXPECT_EQ(mInt("Skin"), 0); // the one skin listed, selected
}

TEST_F(tOptionsWindowTest, UnsavedTicksGoWithAHideAndResetSavesTheDefaults)
{
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    gUserPrefs->mSetPrefsInt32s(tString("ShowAchievements"), 0);
    // The tick is never saved, and the hide and show reload the tab from the store, which still
    // holds 0.
    mIn<tCheckBox>(6, "CheckBox_6")->mCheck();
    mShell().mOptionsWindowVisible(false);
    mShell().mOptionsWindowVisible(true);
    EXPECT_FALSE(mIn<tCheckBox>(6, "CheckBox_6")->mIsChecked());
    // The shell's save path writes what the controls now show, which is the reloaded 0.
    mShell().mSaveCurrentOptions();
    EXPECT_EQ(mInt("ShowAchievements"), 0);

    gUserPrefs->mSetPrefsInt32s(tString("StartScreen"), 3);
    gUserPrefs->mSetPrefsInt32s(tString("ReaderPageEffect"), 0);
    gUserPrefs->mSetPrefsInt32s(tString("ShowSidePages"), 1);
    mShell().mOptionsWindowVisible(false);
    mShell().mOptionsWindowVisible(true);
    // Reset writes the defaults to the store without a Save press; ShowSidePages resets to 0 here.
    mPressInWindow("OptionsWindow_ResetDefaults");
    EXPECT_EQ(mInt("StartScreen"), 0);
    EXPECT_EQ(mInt("ReaderPageEffect"), 1);
    EXPECT_EQ(mInt("ShowSidePages"), 0);
    EXPECT_EQ(mInt("StartApplicationMode"), 0);
}

TEST_F(tOptionsWindowTest, RadioPairsEnableTheirControlsAndOffClearsEnhancedContent)
{
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    const struct
    {
        long fTab;
        const char *fOn, *fOff, *fControl;
    } pairs[] = {
        {3, "ResolutionSettings_Radio1", "ResolutionSettings_Radio0", "ResolutionSettingsDropDown"},
        {3, "FilterSettings_Radio1", "FilterSettings_Radio0", "FilterSettingsDropDown"},
        {4, "EnhancedContent_Radio1", "EnhancedContent_Radio0", "EnhancedContentCheckBoxStack"},
        {5, "AutoArchive_Radio1", "AutoArchive_Radio0", "AutoArchiveOptionsStack"},
    };
    for (const auto& p : pairs)
    {
        SCOPED_TRACE(p.fControl);
        tUIControl* control = mIn<tUIControl>(p.fTab, p.fControl);
        // Pressing the radio, rather than just checking it, runs the window's handler, which
        // enables the linked control for tag 1 and disables it for tag 0.
        mPress(mIn<tRadioButton>(p.fTab, p.fOn));
        EXPECT_TRUE(control->mIsEnabled());
        mPress(mIn<tRadioButton>(p.fTab, p.fOff));
        EXPECT_FALSE(control->mIsEnabled());
    }
    mPress(mIn<tRadioButton>(4, "EnhancedContent_Radio1"));
    for (const char* box : {"CheckBox_0", "CheckBox_5", "CheckBox_8"})
        mIn<tCheckBox>(4, box)->mCheck();
    // Turning enhanced content off also unticks its boxes.
    mPress(mIn<tRadioButton>(4, "EnhancedContent_Radio0"));
    EXPECT_FALSE(mIn<tCheckBox>(4, "CheckBox_5")->mIsChecked());
    mIn<tCheckBox>(4, "CheckBox_2")->mCheck(); // whatever the boxes show
    mPressInWindow("OptionsWindow_SaveChanges");
    EXPECT_EQ(mInt("EnhancedContent"), 0);
    // With EnhancedContent at 0, the box ticked afterwards is still stored as 0.
    EXPECT_EQ(mInt("EnhancedContentAudioFiles"), 0);
}

TEST_F(tOptionsWindowTest, TabsSwitchByTheirButtonsAndAMissingLayoutDisablesItsTab)
{
    // Without the performance layout, tab 3 gets no layout; the tests below check that its button
    // stays but is disabled and ignored.
    std::filesystem::remove(mPath("Skins/Midnight/UIXML/OptionsWindow_KVDPerformance.xml"));
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    EXPECT_EQ(mWindow().mGetTabLayout(3), nullptr);
    ASSERT_NE(mWindow().mGetTabButton(3), nullptr);
    EXPECT_FALSE(mWindow().mGetTabButton(3)->mIsEnabled());
    mPress(mWindow().mGetTabButton(3));
    EXPECT_EQ(mWindow().mGetCurrentTab(), 0);
    mPress(mWindow().mGetTabButton(6));
    EXPECT_EQ(mWindow().mGetCurrentTab(), 6);
    EXPECT_EQ(mWindow().mGetCurrentLayout(), mWindow().mGetTabLayout(6));
    // The current tab's button is marked by forcing it into cell column 0; the other buttons keep
    // -1.
    EXPECT_EQ(mWindow().mGetTabButton(6)->mGetForcedCellColumn(), 0);
    EXPECT_EQ(mWindow().mGetTabButton(0)->mGetForcedCellColumn(), -1);
    // Shown again, the window opens its first tab.
    mShell().mOptionsWindowVisible(false);
    mShell().mOptionsWindowVisible(true);
    EXPECT_EQ(mWindow().mGetCurrentTab(), 0);
    // The other tabs still load and save.
    mPressInWindow("OptionsWindow_SaveChanges");
    EXPECT_EQ(mInt("ShowSidePages"), 1);
}

TEST_F(tOptionsWindowTest, TabStripsOfSevenOrNineButtonsGetNoTabHandlers)
{
    for (int count : {7, 9})
    {
        SCOPED_TRACE(count);
        std::string layout = ReadText(std::string(SHIPPED_SKIN_FOLDER) + "/UIXML/OptionsWindow.xml");
        // The strip is changed by removing the Version button for seven buttons, or by inserting a
        // copy before it for nine.
        const std::string button =
            "<Button Skin=\"OptionsTabButton\"><Label Skin=\"OptionsTabCaption\">Version</Label></Button>";
        const size_t at = layout.find(button);
        ASSERT_NE(at, std::string::npos);
        if (count == 7)
            layout.erase(at, button.size());
        else
            layout.insert(at, button);
        mWrite("Skins/Midnight/UIXML/OptionsWindow.xml", layout);
        mStartUI();
        mShell().mOptionsWindowVisible(true);
        EXPECT_EQ(mWindow().mGetCurrentTab(), 0);
        // With any count other than eight, no tab button is recorded and clicks on the strip leave
        // the current tab unchanged.
        EXPECT_EQ(mWindow().mGetTabButton(0), nullptr);
        tUIControl* tabs =
            mWindow().mGetBaseControl()->mFindControlByName(tString("OptionsWindow_Tabs"));
        mPress(tabs->mGetControlAt(5));
        EXPECT_EQ(mWindow().mGetCurrentTab(), 0);
        // Each round ends its run and deletes the preferences file, so the next count starts
        // fresh.
        mFinish();
        mCloseStores();
    }
}

TEST_F(tOptionsWindowTest, ASubAccountKeepsItsNameUnderTheMainAccount)
{
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    tKVDMainAccount* main = gKvdGlobals.mGetAccount();
    ASSERT_NE(main, nullptr);
    const size_t before = main->mGetSubAccountsVector().size();
    auto* ages = mIn<tDropDownList>(2, "NewAccount_Age");
    // The age list is filled by mInitializeAgeDropDownList when the tab loads.
    EXPECT_EQ(ages->mGetItemCount(), 12u);
    for (const char* name : {"Robin", "Ash"})
    {
        mIn<tEditText>(2, "NewAccount_Name")->mSetTextAsString(tString(name));
        ages->mSelectItem(long(3));
        mIn<tCheckBox>(2, "NewAccount_CheckBox_4")->mCheck();
        mPress(mIn<tButton>(2, "CreateAccountButton"));
    }
    // The new names are appended in creation order after any existing sub-accounts.
    const std::vector<tString> names = main->mGetSubAccountsVector();
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(gStr(names[before]), "Robin");
    EXPECT_EQ(gStr(names[before + 1]), "Ash");
    // The form is cleared on the next load, never stored.
    mShell().mOptionsWindowVisible(false);
    EXPECT_TRUE(mIn<tEditText>(2, "NewAccount_Name")->mGetTextAsString().mIsEmpty());
    EXPECT_FALSE(mIn<tCheckBox>(2, "NewAccount_CheckBox_4")->mIsChecked());
    // The form's checkboxes are used only to build the sub-account; their keys are never written.
    EXPECT_EQ(mInt("SubAccountAddToCart"), -77);
}

// Skins in a copy of the application folder: a live switch, a restart and
// each refusal.
class tOptionsSkinTest : public tOptionsWindowTest
{
protected:
    void SetUp() override
    {
        tOptionsWindowTest::SetUp();
        // Every skin written here gets the manifest name "x"; the assertions below still find
        // skins by folder name.
        const std::string mac = "<Manifest><Skin><Name>x</Name><Layout>mac</Layout></Skin></Manifest>";
        for (const char* skin : {"Daylight", "Broken"})
        {
            mWriteManifest(skin, mac);
            mWrite(std::string("Skins/") + skin + "/UIShellScreen.xml", ShellOf());
        }
        mWrite("Skins/Daylight/UIXML/Theme.xml", ThemeOf("#F4F1EA"));
        // Deliberately truncated theme XML, so Broken has a manifest and a shell but a theme that
        // cannot be parsed.
        mWrite("Skins/Broken/UIXML/Theme.xml", "<Theme><Skin Type=");
        // PCSkin declares another layout kind and has no shell or theme of its own.
        mWriteManifest("PCSkin", "<Manifest><Skin><Name>PC</Name><Layout>pc</Layout></Skin></Manifest>");
        mWrite("Skins/NoManifest/UIXML/Theme.xml", ThemeOf("#FF0000"));
        // The archive is listed but cannot be used as a skin.
        mWrite("Skins/Old.zip", "PK");
        mWrite("Data/Strings.txt",
               gUTF16File({"Dialog_OKButton=OK", "OptionsDialog_ErrorManifestMissing=Missing",
                           "OptionsDialog_ErrorManifestIncorrect=Wrong",
                           "OptionsDialog_LayoutRestart=Restart"}));
    }
    // Selects a skin in tab 1 and presses "UseSelectedSkinButton".
    void mUse(const char* skin)
    {
        mPress(mWindow().mGetTabButton(1));
        auto* list = mIn<tListBox>(1, "SkinsListBox");
        // Every label equal to the skin name is selected in turn; if none matches, the selection
        // stays as it was and the press acts on that selection.
        for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        {
            auto* label = dynamic_cast<tLabel*>(list->mGetListBoxItemAt(long(i))->mGetContent());
            if (label != nullptr && gStr(label->mGetText()) == skin)
                list->mSetSelectedItemIndex(long(i));
        }
        mPress(mIn<tButton>(1, "UseSelectedSkinButton"));
    }
    std::string mRootColour()
    {
        const tColor colour = tUIManager::mFindControlByName(tString("Root"))->mGetColor();
        char text[16];
        unsigned char r = 0, g = 0, b = 0;
        colour.mGetRGBInt8us(r, g, b);
        // Six hex digits and the terminator fit easily in sixteen bytes.
        std::snprintf(text, sizeof(text), "%02X%02X%02X", r, g, b);
        return text;
    }
    std::string mIndexed(const char* name)
    {
        tString path;
        // The path the file finder resolves for a name, or "" when it finds none; it shows which
        // skin folder is indexed.
        return gFindFile->mGetFilePath(tString(name), path) == kFindFileFound ? gStr(path) : "";
    }
    long mDialogs() { return gModalManager->mHasActiveModal() ? 1 : 0; }
};

TEST_F(tOptionsSkinTest, ListsFoldersAndArchivesAndPreviewsTheSelection)
{
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    mPress(mWindow().mGetTabButton(1));
    auto* list = mIn<tListBox>(1, "SkinsListBox");
    std::vector<std::string> names;
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        names.push_back(gStr(
            dynamic_cast<tLabel*>(list->mGetListBoxItemAt(long(i))->mGetContent())->mGetText()));
    // Folders are listed first and the archive last, so only the folders are sorted.
    std::sort(names.begin(), names.end() - 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Broken", "Daylight", "Midnight", "NoManifest",
                                               "PCSkin", "Old.zip"}));
    EXPECT_EQ(gStr(mIn<tLabel>(1, "SelectedSkin")->mGetText()), "Midnight");
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        if (gStr(dynamic_cast<tLabel*>(list->mGetListBoxItemAt(long(i))->mGetContent())
                     ->mGetText()) == "Daylight")
            list->mSetSelectedItemIndex(long(i));
    // The preview path follows the selection even though no Preview.png was written.
    const std::string source = gStr(mIn<tImageControl>(1, "SkinPreviewImage")->mGetSource());
    EXPECT_NE(source.find("Skins/Daylight/Preview.png"), std::string::npos) << source;
}

TEST_F(tOptionsSkinTest, ALiveSwitchReskinsAtOnceAndIsStored)
{
    mStartUI();
    EXPECT_EQ(mRootColour(), "0D1117");
    mShell().mOptionsWindowVisible(true);
    mUse("Daylight");
    EXPECT_EQ(mRootColour(), "F4F1EA");
    EXPECT_EQ(gStr(gKvdGlobals.mGetUIThemeName()), "Daylight");
    EXPECT_EQ(mText("CurrentSkin"), "Daylight");
    // A live switch also re-indexes the skin's files, so later lookups resolve into Daylight.
    EXPECT_NE(mIndexed("UIXML/Theme.xml").find("Skins/Daylight/"), std::string::npos);
    EXPECT_EQ(gStr(mIn<tLabel>(1, "SelectedSkin")->mGetText()), "Daylight");
    EXPECT_EQ(mDialogs(), 0);
    // The same skin again does nothing; back to Midnight goes live too.
    mUse("Daylight");
    mUse("Midnight");
    EXPECT_EQ(mRootColour(), "0D1117");
    EXPECT_EQ(mText("CurrentSkin"), "Midnight");
    // A start after a live switch comes up in the stored skin.
    mUse("Daylight");
    // mRestart saves and reopens the stores, so the new run reads CurrentSkin from the file.
    mRestart();
    EXPECT_EQ(gStr(gKvdGlobals.mGetUIThemeName()), "Daylight");
    EXPECT_EQ(mRootColour(), "F4F1EA");
}

TEST_F(tOptionsSkinTest, AnotherLayoutKindIsStoredForARestartAndTheRunKeepsItsSkin)
{
    mStartUI();
    mShell().mOptionsWindowVisible(true);
    mUse("PCSkin");
    EXPECT_EQ(mText("UseLayout"), "PC");
    EXPECT_EQ(mText("CurrentSkin"), "PCSkin");
    EXPECT_EQ(gStr(gKvdGlobals.mGetUIThemeName()), "Midnight");
    // The running layout kind stays mac until a restart; the modal below is the restart message.
    EXPECT_TRUE(gKvdGlobals.mIsMacLayout());
    EXPECT_EQ(mRootColour(), "0D1117");
    EXPECT_NE(mIndexed("UIXML/Theme.xml").find("Skins/Midnight/"), std::string::npos);
    EXPECT_EQ(mDialogs(), 1);
    // Shut down with the window shown: the stored skin stays.
    mShell().mSaveCurrentOptions();
    EXPECT_EQ(mText("CurrentSkin"), "PCSkin");
    mRestart();
    EXPECT_EQ(gStr(gKvdGlobals.mGetUIThemeName()), "PCSkin");
    EXPECT_FALSE(gKvdGlobals.mIsMacLayout());
}

TEST_F(tOptionsSkinTest, ASkinThatCannotBeUsedChangesNothing)
{
    for (const char* skin : {"NoManifest", "Old.zip", "Broken", "Vanished"})
    {
        SCOPED_TRACE(skin);
        mStartUI();
        mShell().mOptionsWindowVisible(true);
        mPress(mWindow().mGetTabButton(1));
        // Vanished is added only after the first list load, the list is reloaded so it appears,
        // and the folder is deleted before the press.
        if (std::string(skin) == "Vanished")
        {
            // Listed, then gone.
            std::filesystem::create_directories(mPath("Skins/Vanished"));
            mWindow().mLoadAvailableSkins();
            std::filesystem::remove_all(mPath("Skins/Vanished"));
        }
        // Each refused skin must leave the stored key, the theme, the layout kind, the root colour
        // and the file index as they were.
        mUse(skin);
        EXPECT_EQ(mText("CurrentSkin"), "Midnight");
        EXPECT_EQ(gStr(gKvdGlobals.mGetUIThemeName()), "Midnight");
        EXPECT_TRUE(gKvdGlobals.mIsMacLayout());
        EXPECT_EQ(mRootColour(), "0D1117");
        EXPECT_NE(mIndexed("UIXML/Theme.xml").find("Skins/Midnight/"), std::string::npos);
        mFinish();
        mCloseStores();
    }
}

// A live switch re-applies skins by name, so a shipped skin must carry every
// skin Midnight's theme names, and the same layout kind.
TEST(tShippedSkins, DaylightCarriesEverySkinOfMidnight)
{
    auto skins = [](const char* skin)
    {
        const std::string theme =
            ReadText(std::string(SHIPPED_SKINS_FOLDER) + "/" + skin + "/UIXML/Theme.xml");
        // Captures each Skin tag's Type and optional Name; a tag without a Name is stored as
        // "Type/".
        const std::regex tag(R"re(<Skin\s+Type="([^"]+)"(\s+Name="([^"]*)")?)re");
        std::set<std::string> names;
        for (auto it = std::sregex_iterator(theme.begin(), theme.end(), tag);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str() + "/" + (*it)[3].str());
        return names;
    };
    const std::set<std::string> dark = skins("Midnight");
    const std::set<std::string> light = skins("Daylight");
    // A floor on the count guards against a regex that matches nothing, which would make the
    // subset check pass vacuously.
    EXPECT_GT(dark.size(), 40u);
    for (const std::string& name : dark)
        EXPECT_EQ(light.count(name), 1u) << name;
    for (const char* skin : {"Midnight", "Daylight"})
    {
        const std::string manifest =
            ReadText(std::string(SHIPPED_SKINS_FOLDER) + "/" + skin + "/Manifest.xml");
        // Each shipped manifest must name its own folder and declare the mac layout, so both can
        // be switched live.
        EXPECT_NE(manifest.find(std::string("<Name>") + skin + "</Name>"), std::string::npos);
        EXPECT_NE(manifest.find("<Layout>mac</Layout>"), std::string::npos) << skin;
    }
}

