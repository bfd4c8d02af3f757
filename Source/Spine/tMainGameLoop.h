#pragma once

#include "Application/tGameLoopBase.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <vector>

class tDownloadManager;
class tEventBase;
class tGameLoopParams;
class tKvdLoadingScreen;
class tModalManager;
class tPreferences;
struct tScreenResolution;
class tSoundFileManager;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUIShell;

// Made by the start-up and deleted at shut-down. The settings are the
// application folder's and never written; the preferences are the user's.
extern tPreferences* gSettings;
extern tPreferences* gUserPrefs;
extern tSoundFileManager* gSoundFileManager;
extern tModalManager* gModalManager;
extern tDownloadManager* gDownloadManager;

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

    // The one loop, for callbacks that come without an object.
    static tMainGameLoop* fMainGameLoop;

    // The folder that holds the program and its resources (FS_GetAppRootDir
    // unless one is set; an empty one goes back to it).
    static void mSetApplicationFolder(const tString& folder);
    static tString mGetApplicationFolder();

    static bool mAllowInstance() { return true; }
    static bool mCheckForShutdownInstance() { return false; }
    static void mCreateShutdownInstance() {}
    static void mSetQuitFlag();
    static void mOtherHandler(void*, tUIMouseEventArgs*) {}
    static void mKeyHandler(void*, tUIKeyEventArgs* args);
    static void mHandleCocoaMenuItem(int tag);

    // True when the command line chose a developer tool, which has then run.
    bool mCheckCommandLine();
    // Indexes the skin's folder and reads its manifest.
    bool mInitializeFindFile(const tString& skin);
    bool mLoadLayoutFromSkinManifest(const tString& skinFolder);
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

    void mReadSettings(const tString& folder);
    void mChooseFullScreenMode();
    void mRegisterArchiveHandlers();
    void mOpenLoadingScreen();
    void mLoadingPasses(double frameTime);
    void mRunAssetPackaging();
    void mWriteChecksumManifest();

    double fLastFrameTime = 0;
    double fElapsedTime = 0;
    tUIShell* fShell = nullptr;
    int32_t fCurrentScreenId = 4;
    int32_t fPreviousScreenId = 0;
    bool fQuitConfirmed = false;
    bool fLoggedIn = false;
    bool fLoginRequested = false;
    tKvdLoadingScreen* fLoadingScreen = nullptr;
    std::vector<tEventBase*> fFrameEvents;

    // Kept across frames.
    double fStartTime = 0;
    bool fStartTimeSet = false;
    double fStartupSplashVisibleTime = 7.0;
    bool fSplashTimeRead = false;
    const tString kSplashDialogBaseControlName{"StartupSplash"};
};
