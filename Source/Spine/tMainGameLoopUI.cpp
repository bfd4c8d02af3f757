// The first frame's UI: engine defaults, the UI manager and its libraries, the
// fonts, the library, the theme and the preloaded textures; then the shell and
// the first screen. Also the connection-error dialog.

#include "Application/qMain.h"
#include "DrawText/tFontManagerBase.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Spine/tFrameTrace.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Options/tOptionsWindow.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <cstdio>
#include <string>

namespace
{

// Optional function that mInitUI calls right after the default control library is added; null
// means none is called.
tMainGameLoop::tControlLibraryHook gControlLibraryHook = nullptr;

// The UI font family: one file per weight, upright then italic, lightest first.
const char* const kUIFontFiles[] = {
    "Roboto-Thin.ttf",   "Roboto-ThinItalic.ttf",   "Roboto-Light.ttf", "Roboto-LightItalic.ttf",
    "Roboto-Medium.ttf", "Roboto-MediumItalic.ttf", "Roboto-Bold.ttf",  "Roboto-BoldItalic.ttf",
    "Roboto-Black.ttf",  "Roboto-BlackItalic.ttf"};

tString Text(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

// Copies a tString's UTF-8 bytes, or gives an empty string when there are none, so the text can be
// printed.
std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

// Sets the engine-wide control and font defaults. mInitUI calls it first, before the UI manager is
// made.
void SetEngineDefaults()
{
    kDefaultCheckBoxImagePath = tString("res://DefaultUI/default_checkbox.png");
    kDefaultDropDownListButtonImagePath = tString("res://DefaultUI/default_dropdown.png");
    kDefaultRadioButtonImagePath = tString("res://DefaultUI/default_radiobutton.png");
    kDefaultBackArrowImagePath = tString("res://DefaultUI/default_back.png");
    kDefaultBackArrowImageWidth = 20;
    kDefaultBackArrowImageHeight = 20;
    kDefaultForwardArrowImagePath = tString("res://DefaultUI/default_forward.png");
    kDefaultForwardArrowImageWidth = 20;
    kDefaultForwardArrowImageHeight = 20;
    kDefaultShaftImagePath = tString("res://DefaultUI/default_shaft.png");
    kDefaultShaftImageWidth = 20;
    kDefaultShaftImageHeight = 20;
    kDefaultThumbImagePath = tString("res://DefaultUI/default_thumb.png");
    kDefaultThumbImageWidth = 20;
    kDefaultThumbImageHeight = 20;
    kDefaultButtonImagePath = tString();
    kDefaultFontName = tString(tMainGameLoop::kUIFontFamily);
    kDefaultFontSize = 12.0;
    kDefaultFontStyle = 0;
    kDefaultFontColor = tColor(0, 0, 0, 255);
    kDefaultFontShadowColor = tColor(0, 0, 0, 255);
    kDefaultFontStyleName = tString();
    kDefaultFontCase = eCase(0);
    kDefaultFontTracking.mSetComponents(0, 1);
    kDefaultFontLineSpacing.mSetComponents(5, 6);
}

tString Joined(const tString& folder, const char* relative)
{
    tString path;
    FS_JoinPaths(folder, tString(relative), path);
    return path;
}

// Loads the ten UI font files from Assets/Fonts, reporting each failure on stderr and going on.
// Then it loads every .apf file in the current skin's Fonts folder.
void LoadFonts(tFontManagerBase* fonts, const tString& folder)
{
    tString native;
    FS_GetNativePath(Joined(folder, "Assets/Fonts/"), native);
    for (const char* file : kUIFontFiles)
    {
        tString path;
        FS_JoinPaths(native, tString(file), path);
        if (!fonts->mLoadFont(path, false))
            std::fprintf(stderr, "ComicReader: cannot load the font %s\n", UTF8(path).c_str());
    }
    tString skin = gKvdGlobals.mGetDefaultSkinName();
    if (gUserPrefs != nullptr)
        skin = gUserPrefs->mGetPrefsString(tString("CurrentSkin"), skin);
    tString skinFonts = Joined(folder, "./Skins");
    FS_JoinPaths(skinFonts, skin, skinFonts);
    skinFonts = Joined(skinFonts, "./Fonts");
    std::vector<tString> files;
    // A nonzero result means the skin's font folder could not be listed, so the skin fonts are
    // skipped.
    if (FS_GetFiles(skinFonts, {}, {}, "apf", files) != 0)
        return;
    for (const tString& file : files)
        fonts->mLoadFont(file, false);
}

} // namespace

// A missing string comes back as the id itself; for example, an unknown "Dialog_OKButton" is shown
// as that text.
tString tMainGameLoop::mGetText(const tString& id)
{
    tString text;
    if (!gStringManager.mGetString(text, id))
        text = id;
    return text;
}

const char* const tMainGameLoop::kUIFontFamily = "Roboto";

void tMainGameLoop::mSetControlLibraryHook(tControlLibraryHook hook)
{
    gControlLibraryHook = hook;
}

void tMainGameLoop::mInitUI()
{
    SetEngineDefaults();
    // The UI manager is made over the graphics and the sound manager that mStartUp made.
    gUIManager = new tUIManager(gGraphics, nullptr, gSoundFileManager);
    tUIManager::mSetUIManager(gUIManager);
    const tString folder = mGetApplicationFolder();
    tUIManager::mSetAssetsPath(Joined(folder, "./Assets"));
    tUIControl::mSetDefaultFreeDetachedFromVRAM(true);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    // Runs after the default library, so the hook's controls are added on top of it.
    if (gControlLibraryHook != nullptr)
        gControlLibraryHook();
    if (gGraphics != nullptr)
        if (tFontManagerBase* fonts = gGraphics->mGetFontManager())
            LoadFonts(fonts, folder);
    gKvdGlobals.mCreateLibrary();
    // The theme is emptied at shut-down; a run after it starts from a new one.
    if (gKvdGlobals.mGetUITheme() == nullptr)
        gKvdGlobals.mCreateUITheme();
    gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));
    // The theme is named after the user's CurrentSkin, or the default skin name when there are no
    // user prefs or no such entry.
    tString skin = gKvdGlobals.mGetDefaultSkinName();
    if (gUserPrefs != nullptr)
        skin = gUserPrefs->mGetPrefsString(tString("CurrentSkin"), skin);
    gKvdGlobals.mSetUIThemeName(skin);
    mPreloadSomeTextures();
}

// Walks the gSettings keys made from PL and n, for n from 1, and stops at the first empty value or
// after n = 9999. Each bitmap that loads is kept in fPreloadedTextures until
// mReleasePreloadedTextures.
void tMainGameLoop::mPreloadSomeTextures()
{
    if (gSettings == nullptr)
        return;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    for (int n = 1; n < 10000; ++n)
    {
        tString key("PL");
        key.mAppendInt32s(n, 4);
        const tString value = gSettings->mGetPrefsString(key, tString());
        if (value.mIsEmpty())
            break;
        // Without a graphics interface the keys are still walked, but nothing is loaded.
        if (graphics == nullptr)
            continue;
        tString path;
        tUIManager::mGetActualPath(value, path);
        if (tUIBitmapData* bitmap = graphics->mLoadBitmap(path, false))
            fPreloadedTextures.emplace_back(bitmap);
    }
}

// Drops every bitmap that mPreloadSomeTextures kept.
void tMainGameLoop::mReleasePreloadedTextures()
{
    fPreloadedTextures.clear();
}

// For a path that contains ".kvd" but not ".kvdi", returns the .kvdi file cut at the last ".kvd"
// if it exists, and empty otherwise. For example, "/x/Book.kvd" gives "/x/Book.kvdi". Any other
// argument comes back unchanged.
tString tMainGameLoop::mLaunchFileToOpen(const tString& argument)
{
    const std::string path = UTF8(argument);
    const std::size_t chapter = path.rfind(".kvd");
    if (chapter == std::string::npos || path.find(".kvdi") != std::string::npos)
        return argument;
    const std::string index = path.substr(0, chapter) + ".kvdi";
    const tString book(reinterpret_cast<const unsigned char*>(index.c_str()));
    return tIOUtils::mFileExists(book) ? book : tString();
}

// Makes a new shell, then shows either the book named by the first command-line argument in the
// reader or the start screen from the options. The shell button is selected for whichever was
// shown.
void tMainGameLoop::mLoadScreenUI()
{
    delete fShell;
    fShell = new tUIShell(this);
    fShell->mCreate();

    long id = tOptionsWindow::mGetStartScreen();
    tString file;
    if (gAppCommandLineArgs.size() > 1)
        file = mLaunchFileToOpen(gAppCommandLineArgs[1]);
    if (file.mIsEmpty())
        mChangeScreens(id);
    else
    {
        fLaunchFileOpened = true;
        mOpenComicInReader(file);
        id = kReaderScreen;
    }
    fShell->mSelectShellButtonByScreen(id);
}

// The first argument is not used. The long message is preferred, then the short one, then the
// string-table fallback. With no screen that has controls, nothing is shown.
void tMainGameLoop::mShowConnectionErrorDialog(unsigned long, const tString& shortMsg,
                                               const tString& longMsg)
{
    const tString message = !longMsg.mIsEmpty()    ? longMsg
                            : !shortMsg.mIsEmpty() ? shortMsg
                                                   : Text("Error_ConnUnknown");
    tUIScreen* screen = tUIManager::mGetScreen();
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return;
    const tString ok = Text("Dialog_OKButton");
    gModalManager->mAddToQueue(new tMessageDialog(
        screen->mGetControlAt(0), gMessageDialogLayoutFile, message, &ok, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, tString("Button0"), tString("Button1"), tString("Button2")));
}
