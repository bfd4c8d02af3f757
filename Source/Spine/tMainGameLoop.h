#pragma once

#include "Application/tGameLoopBase.h"
#include "Graphics/tUIBitmapData.h"
#include "MemoryAndData/tAutoPtr.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <vector>

class tDownloadManager;
class tEventBase;
class tGameLoopParams;
class tKvdLoadingScreen;
class tKvdLogin;
class tKvdScreen;
class tModal;
class tModalDialog;
class tModalManager;
class tPreferences;
struct tScreenResolution;
class tSoundFileManager;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUIManager;
class tUIShell;
class tWorkerCount;
struct tKeyEvent;

// Made by the start-up and deleted at shut-down. The settings are the
// application folder's and never written; the preferences are the user's.
extern tPreferences* gSettings;
extern tPreferences* gUserPrefs;
extern tSoundFileManager* gSoundFileManager;
extern tModalManager* gModalManager;
extern tDownloadManager* gDownloadManager;
// Made by the first frame that has a surface.
extern tUIManager* gUIManager;

// The application's one game loop: phase 0 starts the application, phase 1
// runs a frame, phase 2 shuts down.
class tMainGameLoop : public tGameLoopBase
{
public:
    tMainGameLoop();
    ~tMainGameLoop() override;
    tMainGameLoop(const tMainGameLoop&) = delete;
    tMainGameLoop& operator=(const tMainGameLoop&) = delete;

    void mProcessGameLoop(tGameLoopParams* params) override;

    // Screen ids. As a switch request kOpenComic opens a comic through the
    // file dialog; as the current id it means no screen yet.
    enum eScreens : int
    {
        kStartupScreen = 0,
        kLibraryScreen = 1,
        kStoreScreen = 2,
        kReaderScreen = 3,
        kOpenComic = 4,
        kScreenCount = 4,
    };

    // The screens come from here: fCreate makes the screen of an id (0-3),
    // not yet built, or null for none; fLoadComicBook loads a book into the
    // reader screen it made, and fOpenFileForReading starts its file dialog;
    // fShowPreviousTab switches the library screen back to the tab it showed
    // before, fShowLibraryTab to a tab; fSupportedFilesChanged tells it, from
    // any thread, that an import has finished; fUpdateDownloadsTab refreshes
    // its downloads tab (with the speeds when asked). The program installs
    // the one that knows the screens; tests install theirs.
    struct tScreenFactory
    {
        tKvdScreen* (*fCreate)(tMainGameLoop* loop, long id) = nullptr;
        void (*fLoadComicBook)(tKvdScreen* reader, const tString& path) = nullptr;
        bool (*fOpenFileForReading)(tKvdScreen* reader) = nullptr;
        void (*fShowPreviousTab)(tKvdScreen* library) = nullptr;
        void (*fShowLibraryTab)(tKvdScreen* library, long tab) = nullptr;
        void (*fSupportedFilesChanged)(tKvdScreen* library) = nullptr;
        void (*fUpdateDownloadsTab)(tKvdScreen* library, bool withSpeed) = nullptr;
    };
    static void mSetScreenFactory(const tScreenFactory& factory);
    // Whether a factory is installed: without one no screen ever comes.
    static bool mCanMakeScreens();
    // The factory's library hooks; nothing for a null screen or hook.
    static void mShowLibraryTab(tKvdScreen* library, long tab);
    static void mTellSupportedFilesChanged(tKvdScreen* library);
    static void mUpdateDownloadsTab(tKvdScreen* library, bool withSpeed);
    // The library's import tab: the tab that shows the imported files.
    static constexpr long kImportedFilesTab = 1;
    // The library's downloads tab.
    static constexpr long kDownloadsTab = 2;
    // Adds the application's control library after the default one.
    using tControlLibraryHook = void (*)();
    static void mSetControlLibraryHook(tControlLibraryHook hook);

    // The one loop, for callbacks that come without an object.
    static tMainGameLoop* fMainGameLoop;

    // The folder that holds the program and its resources (FS_GetAppRootDir
    // unless one is set; an empty one goes back to it).
    static void mSetApplicationFolder(const tString& folder);
    static tString mGetApplicationFolder();
    // The string table's text for the id, or the id itself when the table has
    // none, so that a message never comes up empty.
    static tString mGetText(const tString& id);

    static bool mAllowInstance() { return true; }
    static bool mCheckForShutdownInstance() { return false; }
    static void mCreateShutdownInstance() {}
    static void mSetQuitFlag();
    static void mOtherHandler(void*, tUIMouseEventArgs*) {}
    static void mKeyHandler(void*, tUIKeyEventArgs* args);
    // The commands by menu tag (1 options, 2 open a comic, 3 import a folder,
    // 4-7 the screens, 8 help, 9 hide, 10 hide the others, 11 the full-screen
    // window), on the one loop; other tags and no loop do nothing.
    static void mHandleCocoaMenuItem(int tag);

    // True when the command line chose a developer tool, which has then run.
    bool mCheckCommandLine();
    // Indexes the skin's folder and reads its manifest.
    bool mInitializeFindFile(const tString& skin);
    bool mLoadLayoutFromSkinManifest(const tString& skinFolder);
    // The folder of a skin under "./Skins" of the application folder.
    static tString mGetSkinFolder(const tString& skin);
    // The asset index moved from one skin's folder to another's in one step;
    // false, the index unchanged, when the new one is no folder.
    bool mReplaceSkinFolder(const tString& from, const tString& to);
    void mCreateErrorModal(const tString& stringId);
    void mDisplayOSErrorDialog(const tString& titleId, const tString& textId);

    // The full-screen mode to change to: none (width 0) when the current size
    // is listed; otherwise 1024 x 768 when listed, else the largest width x
    // height x refresh, the earlier of equals.
    static tScreenResolution mChooseDisplayMode(const std::vector<tScreenResolution>& modes,
                                                long currentWidth, long currentHeight);

    // The resource archives present, relative to the folder: "Resources/A"
    // from 0 and "Resources/D" from 1, each series up to its first gap.
    static std::vector<tString> mFindResourceArchives(const tString& folder);

    // Screens: switching, creation on first use, opening a comic.
    bool mChangeScreens(long id);
    tKvdScreen* mGetScreen(long id);
    // The screen of an id as it is, created or not; null for other ids.
    tKvdScreen* mGetExistingScreen(long id) const;
    void mOpenComicInReader(const tString& path);
    // The reader has laid out the first page of a book or ended its load: a
    // book named at launch no longer waits behind the loading screen.
    void mOnBookShownInReader() { fBookShownInReader = true; }

    // The family of the UI font, the engine's default font from the first frame.
    static const char* const kUIFontFamily;

    // The UI, made by the first frame with a surface.
    void mInitUI();
    void mLoadScreenUI();
    void mPreloadSomeTextures();
    void mReleasePreloadedTextures();
    void mShowConnectionErrorDialog(unsigned long code, const tString& shortMsg,
                                    const tString& longMsg);
    // The launch file as the reader opens it: a store chapter archive ".kvd"
    // becomes its book index ".kvdi" when that exists, else nothing.
    static tString mLaunchFileToOpen(const tString& argument);

    // What a shortcut asks for: a menu tag (1-11), or one of these.
    enum eHotKeyAction : int
    {
        kHotKeyNone = 0,    // not a shortcut
        kHotKeyQuit = -1,   // the quit dialog
        kHotKeyScreen = -2, // offered to the current screen
    };
    // The shortcut of an engine key code with the key modifier bits. Ctrl and
    // Super (Command) count alike; "?" is the slash key, with or without Shift.
    static int mGetHotKeyAction(uint32_t key, uint32_t modifiers);
    // A key-down's shortcut carried out; whether the key was one.
    bool mHandleHotKeyCombination(tKeyEvent* event);
    void mOpenFileForReading();
    // The import thread: asks for a folder and imports it into the library,
    // then tells the library screen (may be null) that it has.
    static void* mImportFiles(void* library);
    // Hands the help page to the system's opener; whether the page exists.
    static bool mOpenHelpFile();
    // Queues the quit confirmation; false when there is nothing to show it on.
    bool mDisplayQuitAppDialog();
    static void mHandleExitAppDialog(tModalDialog* dialog, const tString& button, void* loop);
    // The close callback of the dialog that says downloads have begun: the
    // library's downloads tab refreshed and, for "Button1", shown.
    static void mHandleDownloadStartDialog(tModalDialog* dialog, const tString& button, void* data);
    static void mExitAppDialogNotify(tModal* modal, void* context);
    // The workers that the shut-down waits for before it deletes what they use.
    static tWorkerCount& mGetWorkers();
    // The log-in: made on first use, its flag raised, so that the frames show
    // its dialog until the user has logged in or left.
    void mCreateLoginScreen();
    void mDismissLoginScreen();
    // Leaving the log-in: its dialogs closed, its flag lowered, the checkout
    // hidden; the library goes back to its previous tab, the store to the
    // previous screen. Nothing without a shell.
    void mGoToPreviousScreen();
    tKvdLogin* mGetLogin() const { return fLogin; }

    tUIShell* mGetShell() const { return fShell; }
    const std::vector<tAutoPtr<tUIBitmapData>>& mGetPreloadedTextures() const
    {
        return fPreloadedTextures;
    }
    double mGetLastFrameTime() const { return fLastFrameTime; }
    bool mIsLoggedIn() const { return fLoggedIn; }
    // What the log-in poll does on success; for a world that starts logged in.
    void mMarkLoggedIn() { fLoggedIn = true; }
    bool mIsLoginRequested() const { return fLoginRequested; }
    bool mGetQuitConfirmed() const { return fQuitConfirmed; }
    void mSetQuitConfirmed(bool confirmed) { fQuitConfirmed = confirmed; }
    tKvdLoadingScreen* mGetLoadingScreen() const { return fLoadingScreen; }
    long mGetCurrentScreenId() const { return fCurrentScreenId; }
    long mGetPreviousScreenId() const { return fPreviousScreenId; }

private:
    // Phases; each answers in params.
    void mStartUp(tGameLoopParams* params);
    void mRunFrame(tGameLoopParams* params);
    void mShutDown(tGameLoopParams* params);
    void mSaveLastScreen();
    void mEndWorkers();

    void mReadSettings(const tString& folder);
    void mChooseFullScreenMode();
    void mRegisterArchiveHandlers();
    void mOpenLoadingScreen();
    void mLoadingPasses(double frameTime);
    void mHandleFrameEvents(tGameLoopParams* params);
    void mApplyEscapeRules();
    void mPollLogin();
    void mShowPendingConnectionError();
    void mTakeDownUI();
    void mRunAssetPackaging();
    void mWriteChecksumManifest();

    double fLastFrameTime = 0;
    double fElapsedTime = 0;
    tUIShell* fShell = nullptr;
    tKvdScreen* fScreens[kScreenCount] = {};
    tKvdLogin* fLogin = nullptr;
    int32_t fCurrentScreenId = 4;
    int32_t fPreviousScreenId = 0;
    bool fQuitConfirmed = false;
    bool fLoggedIn = false;
    bool fLoginRequested = false;
    tKvdLoadingScreen* fLoadingScreen = nullptr;
    std::vector<tAutoPtr<tUIBitmapData>> fPreloadedTextures;
    std::vector<tEventBase*> fFrameEvents;

    // Kept across frames.
    double fStartTime = 0;
    bool fStartTimeSet = false;
    double fStartupSplashVisibleTime = 7.0;
    bool fSplashTimeRead = false;
    // 0 before the shell is loaded, 1 after, 2 once the start-up passes are done.
    uint8_t fStartedLoadingUI = 0;
    bool fShellShownMarked = false;
    // A book was named at launch; the reader has shown it or failed it.
    bool fLaunchFileOpened = false;
    bool fBookShownInReader = false;
    const tString kSplashDialogBaseControlName{"StartupSplash"};
};
