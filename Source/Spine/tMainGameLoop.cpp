#include "Source/Spine/tMainGameLoop.h"

#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "Application/tGameLoopParams.h"
#include "Application/tOtherEvent.h"
#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOUtils.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Sound/tSoundFileManager.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/StandIns/tDownloadManager.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/tModalManager.h"
#include "UserInterface/tUIKeyEventArgs.h"

#include <ctime>

tPreferences* gSettings = nullptr;
tPreferences* gUserPrefs = nullptr;
tSoundFileManager* gSoundFileManager = nullptr;
tModalManager* gModalManager = nullptr;
tDownloadManager* gDownloadManager = nullptr;

tMainGameLoop* tMainGameLoop::fMainGameLoop = nullptr;

namespace
{
tString& ApplicationFolderOverride()
{
    static tString folder;
    return folder;
}
} // namespace

tMainGameLoop::tMainGameLoop()
{
    srand(static_cast<unsigned>(time(nullptr)));
    fMainGameLoop = this;
}

tMainGameLoop::~tMainGameLoop()
{
    if (fMainGameLoop == this)
        fMainGameLoop = nullptr;
    delete fLoadingScreen;
    fLoadingScreen = nullptr;
    fFrameEvents.clear();
}

void tMainGameLoop::mSetApplicationFolder(const tString& folder)
{
    ApplicationFolderOverride() = folder;
}

tString tMainGameLoop::mGetApplicationFolder()
{
    if (!ApplicationFolderOverride().mIsEmpty())
        return ApplicationFolderOverride();
    tString folder;
    FS_GetAppRootDir(folder);
    return folder;
}

void tMainGameLoop::mSetQuitFlag()
{
    if (fMainGameLoop != nullptr)
        fMainGameLoop->fQuitConfirmed = true;
}

void tMainGameLoop::mKeyHandler(void*, tUIKeyEventArgs* args)
{
    if (args != nullptr)
        (void)args->mGetEventData();
}

// The platform menu's commands come with the menu.
void tMainGameLoop::mHandleCocoaMenuItem(int)
{
}

void tMainGameLoop::mProcessGameLoop(tGameLoopParams* params)
{
    if (params == nullptr)
        return;
    const double frameTime = params->fFrameTime;
    fElapsedTime = frameTime - fLastFrameTime;
    fLastFrameTime = frameTime;
    switch (params->fCurrentState)
    {
    case kGameLoopInitialize:
        mStartUp(params);
        break;
    case kGameLoopRun:
        mRunFrame(params);
        break;
    case kGameLoopShutDown:
        mShutDown(params);
        break;
    default:
        break;
    }
}

// Phase 1

void tMainGameLoop::mRunFrame(tGameLoopParams* params)
{
    const double frameTime = params->fFrameTime;
    if (gEventManager != nullptr)
    {
        gEventManager->mMergeInterruptMessages();
        fFrameEvents.clear();
        for (tEventBase* event = gEventManager->mScanEventsBegin(); event != nullptr;
             event = gEventManager->mScanEventsNext())
            if (!event->fHandled)
                fFrameEvents.push_back(event);
        for (tEventBase* event : fFrameEvents)
            if (event->fEventType == kEventTypeOther &&
                static_cast<tOtherEvent*>(event)->fType == kOtherEventQuit)
                params->fNextState = kGameLoopShutDown;
    }

    if (!fStartTimeSet)
    {
        fStartTime = frameTime;
        fStartTimeSet = true;
    }
    if (fLoadingScreen != nullptr)
        mLoadingPasses(frameTime);

    for (tEventBase* event : fFrameEvents)
        event->fHandled = true;
    fFrameEvents.clear();
    if (gEventManager != nullptr)
        gEventManager->mReleaseHandledAndOldEvents(0, 0);

    if (fQuitConfirmed)
        params->fNextState = kGameLoopShutDown;
}

void tMainGameLoop::mLoadingPasses(double frameTime)
{
    if (!fSplashTimeRead)
    {
        fSplashTimeRead = true;
        if (gSettings != nullptr)
            fStartupSplashVisibleTime =
                gSettings->mGetPrefsDouble(tString("StartupSplashVisibleTime"), 7.0);
    }
    if (frameTime >= fStartTime + fStartupSplashVisibleTime)
        fLoadingScreen->mClose();
    if (!fLoadingScreen->mIsRunning())
    {
        delete fLoadingScreen;
        fLoadingScreen = nullptr;
    }
}

// Phase 2

void tMainGameLoop::mShutDown(tGameLoopParams* params)
{
    delete fLoadingScreen;
    fLoadingScreen = nullptr;

    delete gFindFile;
    gFindFile = nullptr;
    delete gModalManager;
    gModalManager = nullptr;
    delete gDownloadManager;
    gDownloadManager = nullptr;

    delete gSoundFileManager;
    gSoundFileManager = nullptr;
    delete gGraphics;
    gGraphics = nullptr;
    delete gSurfaceManager;
    gSurfaceManager = nullptr;

    tIOUtils::mClearAllZipsToSearch();
    params->fNextState = kGameLoopFinished;
}
