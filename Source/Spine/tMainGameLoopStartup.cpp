// Phase 0: everything the application needs before its first frame.

#include "Application/qApplicationShell.h"
#include "Application/qMain.h"
#include "Application/qXMLData/tXMLDataManager.h"
#include "Application/tGameLoopParams.h"
#include "Application/tOSDialog.h"
#include "Files/Archives/tIOUnrar.h"
#include "Files/Archives/tIOUnzip.h"
#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOUtils.h"
#include "Graphics/tScreenResolution.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tSurfacePlatformImplementation.h"
#include "Sound/tSoundFileManager.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/tFreeImageLibImage.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tPrefsManager.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

namespace
{

// The string table's text for the id, or the id itself.
tString Text(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

tString Text(const tString& id)
{
    return tMainGameLoop::mGetText(id);
}

// Joins a relative path onto a folder with FS_JoinPaths and returns the joined path.
tString Joined(const tString& folder, const char* relative)
{
    tString path;
    FS_JoinPaths(folder, tString(relative), path);
    return path;
}

// Shows a native OS dialog and frees it once mShowDialog returns; does nothing if no dialog can be
// made.
void ShowAlert(const tString& title, const tString& body)
{
    tOSDialog* dialog = tOSDialog::mGetNewDialog();
    if (dialog == nullptr)
        return;
    dialog->mSetMessageTitle(title);
    dialog->mAddMessageBodyText(body);
    dialog->mShowDialog();
    delete dialog;
}

// The globals are made before the platform can show anything: a user-data
// folder they could not make is reported here.
void ReportUserDataFolder()
{
    if (gKvdGlobals.mUserDataFolderWasMade())
        return;
    tString message("Warning: Unable to create the path ");
    message.mAppendString(gKvdGlobals.mGetUserDataFolder());
    // Long messages are cut to 512 characters; for example, a 600-character message keeps its
    // first 512.
    if (message.mStrLen() > 512)
        message.mEndStrAt(512L);
    ShowAlert(tString(), message);
}

} // namespace

// Each step uses what an earlier one made. Settings come first, then user prefs, search paths and
// strings, then the command-line tools, the skin, the window and the managers. The skin needs
// gUserPrefs and gFindFile, and its error alerts need the strings. Ends with kGameLoopRun, or
// kGameLoopShutDown when a tool ran or the skin failed.
void tMainGameLoop::mStartUp(tGameLoopParams* params)
{
    ReportUserDataFolder();

    tString folder;
    // Every file lookup below starts from the native form of the application folder.
    FS_GetNativePath(mGetApplicationFolder(), folder);
    mReadSettings(folder);
    gKvdGlobals.mLoadIPAddresses();
    gKvdGlobals.mSetDefaultSkinName(
        gSettings->mGetPrefsString(tString("UITheme"), tString("Midnight")));

    // The user prefs live in the user-data folder and are saved on exit, unlike gSettings.
    tString prefsPath = gKvdGlobals.mGetUserDataFolder();
    prefsPath.mAppendString("UserPrefs.ini");
    gUserPrefs = gPreferencesManager.mGetPrefs(prefsPath);
    gUserPrefs->mSetSaveOnExit(true);

    // Any earlier finder is replaced. The Assets and Data folders are added first, then each
    // resource archive in the order found.
    delete gFindFile;
    gFindFile = new tFindFile;
    gFindFile->mAddFilePathsOnly(Joined(folder, "./Assets"), -1, true);
    gFindFile->mAddFilePathsOnly(Joined(folder, "./Data"), -1, true);
    for (const tString& archive : mFindResourceArchives(folder))
    {
        tString path;
        FS_JoinPaths(folder, archive, path);
        tIOUtils::mAddZipToSearch(path);
    }
    gStringManager.mLoadStrings(tString("Data/Strings.txt"));

    // A developer tool named on the command line runs instead of the normal start, and the loop
    // goes straight to shut-down.
    if (mCheckCommandLine())
    {
        fQuitConfirmed = true;
        params->fNextState = kGameLoopShutDown;
        return;
    }

    fQuitConfirmed = false;
    const tString skin =
        gUserPrefs->mGetPrefsString(tString("CurrentSkin"), gKvdGlobals.mGetDefaultSkinName());
    // A skin whose manifest cannot be read or has no layout ends the start-up.
    if (!mInitializeFindFile(skin))
    {
        params->fNextState = kGameLoopShutDown;
        return;
    }

    long x = 0;
    long y = 0;
    unsigned long width = 0;
    unsigned long height = 0;
    // The usable area of display 0 sets both the global screen size and the first surface.
    tSurfaceManager::mGetUsableAreaOfDisplay(x, y, width, height, 0);
    gScreenWidth = static_cast<int32_t>(width);
    gScreenHeight = static_cast<int32_t>(height);
    gInitializeSurface(static_cast<unsigned long>(x), static_cast<unsigned long>(y), width, height);
    // The window is moved to the usable area's corner only while the preference is unset or true.
    // The flag is then cleared, so later starts keep the window system's placement.
    if (gUserPrefs->mGetPrefsITruth(tString("RepositionWindow"), true))
    {
        gUserPrefs->mSetPrefsITruth(tString("RepositionWindow"), false);
        PositionWindowAtPoint(x, y);
    }
    // Wherever the window system put it on a later start, it is seen whole.
    KeepWindowInsideUsableArea();
    if (gSurfaceManager != nullptr && gSurfaceManager->mGetFullScreenState())
        mChooseFullScreenMode();

    delete gSoundFileManager;
    gSoundFileManager = new tSoundFileManager(true);
    gSoundFileManager->mInitialize(nullptr);
    // Volume is kept as 0 to 100; for example, the default 50 gives a master volume of 0.5.
    gSoundFileManager->mSetMasterVolume(
        static_cast<float>(gSettings->mGetPrefsInt32s(tString("Volume"), 50)) / 100.0f);
    delete gModalManager;
    gModalManager = new tModalManager;
    delete gDownloadManager;
    // Finished downloads are handed to tUIShell::mHandleCompletedDownloads.
    gDownloadManager = new tDownloadManager(tUIShell::mHandleCompletedDownloads);
    tFreeImageLibImage::mSetRescaleFilter(
        static_cast<int>(gSettings->mGetPrefsInt32s(tString("FIRescaleFilter"), 0)));
    mRegisterArchiveHandlers();
    // From here on, menu commands from the platform arrive at mHandleCocoaMenuItem.
    SetHandleCocoaMenuItemCallbackFunction(tMainGameLoop::mHandleCocoaMenuItem);
    mOpenLoadingScreen();
    params->fNextState = kGameLoopRun;
}

// Builds gSettings from Settings.ini in the folder, then loads each listed extra file that exists.
// gSettings is not saved on exit.
void tMainGameLoop::mReadSettings(const tString& folder)
{
    gSettings = gPreferencesManager.mGetPrefs(Joined(folder, "Settings.ini"));
    gSettings->mSetSaveOnExit(false);
    // Later files add to and override earlier ones.
    for (const char* name :
         {"Settings_MacOSX.ini", "Settings2.ini", "Settings3.ini", "Version.ini"})
    {
        const tString path = Joined(folder, name);
        if (tIOUtils::mFileExists(path))
            gSettings->mLoad(path);
    }
}

// Lists Resources/A0.qar, A1.qar and so on, then D1.qar, D2.qar and so on; each series stops at
// its first missing number and D0 is never looked for. For example, with A0, A1 and D1 present but
// not A2 or D2, the list is A0, A1, D1, as paths relative to the folder.
std::vector<tString> tMainGameLoop::mFindResourceArchives(const tString& folder)
{
    std::vector<tString> archives;
    const struct
    {
        const char* fPrefix;
        int fFirst;
    } series[] = {{"Resources/A", 0}, {"Resources/D", 1}};
    for (const auto& s : series)
        for (int index = s.fFirst;; ++index)
        {
            tString relative(s.fPrefix);
            relative.mAppendInt32s(index);
            relative.mAppendString(".qar");
            tString path;
            FS_JoinPaths(folder, relative, path);
            if (!tIOUtils::mFileExists(path))
                break;
            archives.push_back(relative);
        }
    return archives;
}

// Picks a full-screen mode from those the surface offers and remakes the surface at it, saving the
// size in the user prefs. Nothing changes when the current size is offered or no mode is chosen.
void tMainGameLoop::mChooseFullScreenMode()
{
    tSurfacePlatformImplementation* surface = gSurfaceManager->mGetSurfacePlatformImplementation();
    if (surface == nullptr)
        return;
    std::vector<tScreenResolution> modes;
    surface->mGetValidResolutions(modes, 1024, 768, 15, 2048, 2048, 1000, 32);
    const tScreenResolution mode = mChooseDisplayMode(modes, gScreenWidth, gScreenHeight);
    if (mode.fWidth == 0)
        return;
    gScreenWidth = static_cast<int32_t>(mode.fWidth);
    gScreenHeight = static_cast<int32_t>(mode.fHeight);
    gUserPrefs->mSetPrefsInt32s(tString("ResolutionWidth"), gScreenWidth);
    gUserPrefs->mSetPrefsInt32s(tString("ResolutionHeight"), gScreenHeight);
    gInitializeSurface(0, 0, mode.fWidth, mode.fHeight);
}

// Returns an all-zero mode, which mChooseFullScreenMode reads as keeping the size, when the list
// is empty or any mode matches the current size. Otherwise returns the mode with the highest width
// times height times refresh rate; for example, 1152 x 720 at 75 (62,208,000) beats 1280 x 800 at
// 60 (61,440,000).
tScreenResolution tMainGameLoop::mChooseDisplayMode(const std::vector<tScreenResolution>& modes,
                                                    long currentWidth, long currentHeight)
{
    tScreenResolution chosen{};
    double best = 0;
    for (const tScreenResolution& mode : modes)
    {
        if (static_cast<long>(mode.fWidth) == currentWidth &&
            static_cast<long>(mode.fHeight) == currentHeight)
            return tScreenResolution{};
        // Out of every other mode's reach: 1024 x 768 wins whenever listed.
        const double score =
            mode.fWidth == 1024 && mode.fHeight == 768
                ? 9000000000.0
                : double(mode.fWidth) * double(mode.fHeight) * double(mode.fRefreshRate);
        if (score > best)
        {
            best = score;
            chosen = mode;
        }
    }
    return chosen;
}

// The extensions kvd, zip and cbz open through the unzip creators, and cbr and rar through the
// unrar creator.
void tMainGameLoop::mRegisterArchiveHandlers()
{
    for (const char* zip : {"kvd", "zip", "cbz"})
        tIOUtils::mRegisterFileExtensionsForIOUnarchive(tString(zip), gCreateIOUnzip, false,
                                                        gCreateIOUnzipInt);
    for (const char* rar : {"cbr", "rar"})
        tIOUtils::mRegisterFileExtensionsForIOUnarchive(tString(rar), gCreateIOUnrar, true,
                                                        nullptr);
}

// Replaces any earlier loading screen with a new one and opens it.
void tMainGameLoop::mOpenLoadingScreen()
{
    const tString image = gSettings->mGetPrefsString(tString("StartupLoadingImage"),
                                                     tString("StartupSplashImage.png"));
    delete fLoadingScreen;
    fLoadingScreen = new tKvdLoadingScreen(tKvdLoadingScreen::kFadeInDuration,
                                           tKvdLoadingScreen::kFadeOutDuration);
    // A book named at launch closes the splash as soon as its first page
    // shows: decoding and presenting the picture (again on every expose of the
    // window) would only put that page off.
    const bool launchBook =
        gAppCommandLineArgs.size() > 1 && !mLaunchFileToOpen(gAppCommandLineArgs[1]).mIsEmpty();
    if (!launchBook)
        fLoadingScreen->mAddImage(image, tKvdLoadingScreen::kInvalidDouble);
    fLoadingScreen->mOpen();
}

// Skin

bool tMainGameLoop::mInitializeFindFile(const tString& skin)
{
    tString folder;
    FS_GetNativePath(mGetApplicationFolder(), folder);
    const tString skins = Joined(folder, "./Skins");
    tString skinFolder;
    FS_JoinPaths(skins, skin, skinFolder);
    // Made here if mStartUp has not yet made it, so this method can also run on its own.
    if (gFindFile == nullptr)
        gFindFile = new tFindFile;
    // If the chosen skin folder yields nothing, the default skin is tried and saved as the user's
    // skin. If that also fails, an OS error is shown and fQuitConfirmed is set, but the default
    // folder's manifest is still read.
    if (gFindFile->mAddFilePathsOnly(skinFolder, -1, true) != kFindFileFound)
    {
        const tString& fallback = gKvdGlobals.mGetDefaultSkinName();
        if (gUserPrefs != nullptr)
            gUserPrefs->mSetPrefsString(tString("CurrentSkin"), fallback);
        FS_JoinPaths(skins, fallback, skinFolder);
        if (gFindFile->mAddFilePathsOnly(skinFolder, -1, true) != kFindFileFound)
            mDisplayOSErrorDialog(tString("StartupError_TitleSkinDirectoryEmpty"),
                                  tString("StartupError_SkinDirectoryEmpty"));
    }
    // The result rests on the manifest of whichever folder was tried last.
    return mLoadLayoutFromSkinManifest(skinFolder);
}

// Gives the skin's folder under the Skins folder of the native application folder.
tString tMainGameLoop::mGetSkinFolder(const tString& skin)
{
    tString folder;
    FS_GetNativePath(mGetApplicationFolder(), folder);
    tString skinFolder;
    FS_JoinPaths(Joined(folder, "./Skins"), skin, skinFolder);
    return skinFolder;
}

// Swaps the search path of skin from for that of skin to. Returns false with no change when there
// is no finder, when to is empty, or when its folder fails the FS_IsAFile check.
bool tMainGameLoop::mReplaceSkinFolder(const tString& from, const tString& to)
{
    const tString folder = mGetSkinFolder(to);
    if (gFindFile == nullptr || to.mIsEmpty() || FS_IsAFile(folder) != 7)
        return false;
    return gFindFile->mReplaceFilePaths(mGetSkinFolder(from), folder) == kFindFileFound;
}

// Reads Manifest.xml in the skin folder and looks for Layout under the first child of Skin. A
// missing file or a missing Layout queues an error modal and returns false.
bool tMainGameLoop::mLoadLayoutFromSkinManifest(const tString& skinFolder)
{
    tString path;
    FS_JoinPaths(skinFolder, tString("./Manifest.xml"), path);
    tXMLDataManager manifest;
    tXMLDataDocument* document = manifest.mAddDocFromFile(tString("Manifest"), path);
    if (document == nullptr)
    {
        mCreateErrorModal(tString("OptionsDialog_ErrorManifestMissing"));
        return false;
    }
    TiXmlElement* skin = manifest.mFindElement(tString("Skin"), nullptr, document);
    TiXmlElement* first = manifest.mGetFirstChildElement(skin);
    TiXmlElement* layout =
        first != nullptr ? manifest.mFindElement(tString("Layout"), first, document) : nullptr;
    if (layout == nullptr)
    {
        mCreateErrorModal(tString("OptionsDialog_ErrorManifestIncorrect"));
        return false;
    }
    // Lowering the text first makes "Mac" or "MAC" select the mac layout. Any other text, empty
    // included, does not.
    tString text = manifest.mGetElementTextString(layout, tString());
    text.mAllAsciiLower();
    gKvdGlobals.mSetMacLayout(tString::mStrCmp(text, "mac") == 0);
    return true;
}

// Alerts

void tMainGameLoop::mCreateErrorModal(const tString& stringId)
{
    // Queues an error dialog when a UI screen with controls exists. Otherwise it falls back to a
    // native alert and marks the application to quit.
    const tString ok = Text("Dialog_OKButton");
    const tString message = Text(stringId);
    tUIScreen* screen = tUIManager::mGetScreen();
    if (gModalManager != nullptr && screen != nullptr && screen->mGetControlCount() > 0)
    {
        gModalManager->mAddToQueue(
            new tMessageDialog(screen->mGetControlAt(0), gErrorDialogLayoutFile, message, &ok,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               tString("Button0"), tString("Button1"), tString("Button2")));
        return;
    }
    ShowAlert(Text("StartupError_SkinManifestFileMissing"), message);
    fQuitConfirmed = true;
}

// Both ids go through the string table, falling back to the ids themselves, and the alert always
// sets fQuitConfirmed.
void tMainGameLoop::mDisplayOSErrorDialog(const tString& titleId, const tString& textId)
{
    ShowAlert(Text(titleId), Text(textId));
    fQuitConfirmed = true;
}
