/*
 * Drives the application through mProcessGameLoop, which picks start-up, a frame or shut-down from
 * the state in params and answers through params->fNextState. A frame collects the unhandled
 * events, lets the UI and mHandleFrameEvents act on them, and updates the managers. It creates the
 * UI on the first frame that has a surface, then runs the loading passes, the log-in poll, the
 * shell and the current screen. At the end it marks all collected events handled. Shut-down
 * confirms the quit, saves state, waits out the workers and deletes the UI before the graphics
 * objects. The g-prefixed globals and the static fMainGameLoop are the state shared with callbacks
 * that come without an object.
 */
#include "Source/Spine/tMainGameLoop.h"

#include "Application/OstrelController.h"
#include "Application/qApplicationShell.h"
#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "Application/tGameLoopParams.h"
#include "Application/tKeyEvent.h"
#include "Application/tLinuxFileDlgMgr.h"
#include "Application/tOtherEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOUtils.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Sound/tSoundFileManager.h"
#include "Source/Spine/tFrameTrace.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/Spine/tKvdScreen.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tKvdLogin.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Modals/tModal.h"
#include "UserInterface/Modals/tModalManager.h"

#include <ctime>

tPreferences* gSettings = nullptr;
tPreferences* gUserPrefs = nullptr;
tSoundFileManager* gSoundFileManager = nullptr;
tModalManager* gModalManager = nullptr;
tDownloadManager* gDownloadManager = nullptr;
tUIManager* gUIManager = nullptr;

// Set by the constructor and cleared by the destructor, so static callbacks such as mSetQuitFlag
// find the live loop or nothing.
tMainGameLoop* tMainGameLoop::fMainGameLoop = nullptr;

namespace
{
// A function-local static is made on first use, so the override exists whenever a setter or getter
// runs; an empty string means no override.
tString& ApplicationFolderOverride()
{
    static tString folder;
    return folder;
}
} // namespace

tMainGameLoop::tMainGameLoop()
{
    // Seeded with the current second, so two runs started within the same second get the same rand
    // sequence.
    srand(static_cast<unsigned>(time(nullptr)));
    fMainGameLoop = this;
}

tMainGameLoop::~tMainGameLoop()
{
    // Cleared only while it still names this loop, so a loop made later is not unregistered by an
    // older one's destruction.
    if (fMainGameLoop == this)
        fMainGameLoop = nullptr;
    // Shut-down normally deletes and nulls the loading screen already; this covers a loop
    // destroyed without it.
    delete fLoadingScreen;
    fLoadingScreen = nullptr;
    fPreloadedTextures.clear();
    fFrameEvents.clear();
}

void tMainGameLoop::mSetApplicationFolder(const tString& folder)
{
    ApplicationFolderOverride() = folder;
}

tString tMainGameLoop::mGetApplicationFolder()
{
    // For example, after mSetApplicationFolder with "/opt/app" that folder is returned; after
    // setting "" FS_GetAppRootDir decides again.
    if (!ApplicationFolderOverride().mIsEmpty())
        return ApplicationFolderOverride();
    tString folder;
    FS_GetAppRootDir(folder);
    return folder;
}

void tMainGameLoop::mSetQuitFlag()
{
    // Only raises the flag; the end of the next mRunFrame turns it into the shut-down state.
    if (fMainGameLoop != nullptr)
        fMainGameLoop->fQuitConfirmed = true;
}

void tMainGameLoop::mKeyHandler(void*, tUIKeyEventArgs* args)
{
    if (args != nullptr)
        (void)args->mGetEventData();
}

void tMainGameLoop::mProcessGameLoop(tGameLoopParams* params)
{
    if (params == nullptr)
        return;
    const double frameTime = params->fFrameTime;
    // Computed before the phase runs, so every phase sees it: frames at 10.00 and 10.02 give 0.02.
    // The very first frame gets its whole time, since the last time starts at 0.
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
    // Any other state is left to the base loop; nothing happens here.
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
        // Interrupt messages are merged first, so they appear in this frame's scan.
        gEventManager->mMergeInterruptMessages();
        // Rebuilt every frame from events not yet handled; the same list is marked handled and
        // cleared at the end of the frame.
        fFrameEvents.clear();
        for (tEventBase* event = gEventManager->mScanEventsBegin(); event != nullptr;
             event = gEventManager->mScanEventsNext())
            if (!event->fHandled)
                fFrameEvents.push_back(event);
    }
    // The UI manager sees the events before mHandleFrameEvents, so a key it has marked handled is
    // skipped there.
    if (gUIManager != nullptr && gEventManager != nullptr)
        tUIManager::mProcessEvents(gEventManager);
    mHandleFrameEvents(params);

    if (gModalManager != nullptr)
        gModalManager->mUpdate(fElapsedTime);
    if (gDownloadManager != nullptr)
        gDownloadManager->mUpdate(frameTime);

    const bool surfaceReady =
        gSurfaceManager != nullptr && gSurfaceManager->mUpdateSurface(gEventManager);
    if (!fStartTimeSet)
    {
        // The start time is set once here, and reset below when the UI is created, so the splash
        // time counts from the first frame with a UI.
        fStartTime = frameTime;
        fStartTimeSet = true;
    }
    if (surfaceReady)
    {
        if (gUIManager == nullptr)
        {
            // The UI is created lazily on the first frame whose surface is ready; gUIManager is
            // checked again because creation may not produce it.
            mInitUI();
            fStartTime = frameTime;
        }
        if (gUIManager != nullptr)
        {
            // The "shell" trace mark is taken once, on the first frame with a shell screen and no
            // running loading screen.
            if (!fShellShownMarked && fShell != nullptr && fShell->mGetShellScreen() != nullptr &&
                (fLoadingScreen == nullptr || !fLoadingScreen->mIsRunning()))
            {
                fShellShownMarked = true;
                tFrameTrace::mMark("shell");
            }
            tUIManager::mUpdate(frameTime);
            // A frame in which nothing changed is neither drawn nor presented.
            if (tUIManager::mIsFrameDue())
                tUIManager::mRender(false, false);
        }
    }
    if (gSoundFileManager != nullptr)
        gSoundFileManager->mUpdateSounds();

    // mLoadingPasses deletes the loading screen when done, after which this step stops.
    if (fLoadingScreen != nullptr)
        mLoadingPasses(frameTime);
    mPollLogin();
    if (fShell != nullptr)
    {
        // The shell runs before the current screen. The screen is looked up without creating it,
        // so the start id 4 (no screen yet) runs nothing.
        fShell->mProcessGameLoop(params);
        if (tKvdScreen* screen = mGetExistingScreen(fCurrentScreenId))
            screen->mProcessGameLoop(params);
    }
    // Runs after the screens, so an error they report this frame shows now, not one frame later.
    mShowPendingConnectionError();

    // Every collected event counts as handled at frame end, used or not, so none is offered again.
    for (tEventBase* event : fFrameEvents)
        event->fHandled = true;
    fFrameEvents.clear();
    if (gEventManager != nullptr)
        gEventManager->mReleaseHandledAndOldEvents(0, 0);

    // A quit confirmed anywhere during the frame, in a handler or through mSetQuitFlag, ends the
    // loop here.
    if (fQuitConfirmed)
        params->fNextState = kGameLoopShutDown;
}

void tMainGameLoop::mHandleFrameEvents(tGameLoopParams* params)
{
    for (tEventBase* event : fFrameEvents)
        switch (event->fEventType)
        {
        case kEventTypeOther:
        {
            const auto* other = static_cast<tOtherEvent*>(event);
            // A quit event goes to the shut-down state, where mShutDown still asks the user unless
            // the quit is already confirmed.
            if (other->fType == kOtherEventQuit)
                params->fNextState = kGameLoopShutDown;
            else if (other->fType == 4)
            {
                // For this other type the quit dialog is queued; if none can be shown, the quit is
                // confirmed at once.
                event->fHandled = true;
                if (!mDisplayQuitAppDialog())
                    fQuitConfirmed = true;
            }
            break;
        }
        case kEventTypeScreenResized:
        {
            const auto* resized = static_cast<tScreenResizedEvent*>(event);
            // The new size is stored in the globals only; nothing here relayouts.
            gScreenWidth = static_cast<int32_t>(resized->fWidth);
            gScreenHeight = static_cast<int32_t>(resized->fHeight);
            event->fHandled = true;
            break;
        }
        case kEventTypeKey:
        {
            auto* key = static_cast<tKeyEvent*>(event);
            // A key the UI already took is not treated as a shortcut or a splash dismissal.
            if (event->fHandled)
                break;
            if (key->fType == kKeyEventDown && key->fTranslation == kKeyTranslationEngine)
            {
                // Engine key-downs are tried as shortcuts first; Escape applies only when it is
                // not one.
                event->fHandled = mHandleHotKeyCombination(key);
                if (!event->fHandled && key->fValue == kEngineKeyEscape)
                {
                    event->fHandled = true;
                    mApplyEscapeRules();
                }
                break;
            }
            // A key-up or a typed character dismisses the start-up splash dialog.
            if (gModalManager != nullptr)
                if (tModal* modal = gModalManager->mGetActiveModal())
                    if (tUIControl* base = modal->mGetBaseControl())
                        if (base->mFindControlByName(kSplashDialogBaseControlName) != nullptr)
                            modal->mSetIsDone(true);
            break;
        }
        default:
            break;
        }
}

// Escape closes the top-most thing open, else goes back one screen.
void tMainGameLoop::mApplyEscapeRules()
{
    // The order sets what Escape closes first: an open drop-down, then the log-in, the options
    // window, the checkout, a modal, and only then the screen.
    if (tDropDownList::mCancelOpenDropDown())
        return;
    if (fLoginRequested && fLogin != nullptr)
    {
        fLogin->mCloseAllDialogs();
        fLoginRequested = false;
        // Closing the log-in also leaves the store screen; on any other screen Escape stops here.
        if (fCurrentScreenId != kStoreScreen)
            return;
    }
    else
    {
        if (fShell != nullptr && fShell->mOptionsWindowIsVisible())
        {
            fShell->mOptionsWindowVisible(false);
            return;
        }
        if (fShell != nullptr && fShell->mGetCheckoutWindow() != nullptr &&
            fShell->mGetCheckoutWindow()->mIsVisible())
        {
            fShell->mHideCheckoutWindow();
            return;
        }
        if (gModalManager != nullptr && gModalManager->mHasActiveModal())
        {
            gModalManager->mGetActiveModal()->mSetIsDone(true);
            return;
        }
    }
    if (fShell == nullptr)
        return;
    switch (fCurrentScreenId)
    {
    case kStoreScreen:
        // A visible store window closes first. Otherwise an earlier screen id is returned to:
        // previous 1 goes to the library, while 4 (none) goes to the start screen.
        if (tStoreScreen::fInstance == nullptr || tStoreScreen::fInstance->mCloseVisibleWindow())
            return;
        mChangeScreens(fPreviousScreenId > kReaderScreen ? kStartupScreen : fPreviousScreenId);
        return;
    case kReaderScreen:
        mChangeScreens(kLibraryScreen);
        return;
    case kLibraryScreen:
        mChangeScreens(kStartupScreen);
        return;
    default:
        // On the start screen Escape asks to quit; when no dialog can be shown, the quit is
        // confirmed directly.
        if (!mDisplayQuitAppDialog())
            fQuitConfirmed = true;
        return;
    }
}

void tMainGameLoop::mLoadingPasses(double frameTime)
{
    if (!fSplashTimeRead)
    {
        fSplashTimeRead = true;
        // The splash time is read from the settings once, defaulting to 7 seconds.
        if (gSettings != nullptr)
            fStartupSplashVisibleTime =
                gSettings->mGetPrefsDouble(tString("StartupSplashVisibleTime"), 7.0);
    }
    // The loading screen waits for the start screen, when one can come; a
    // book named at launch opens in the reader instead.
    const bool startScreenExisted = fScreens[kStartupScreen] != nullptr || !mCanMakeScreens();
    // The state goes 0 to 1 in the first pass (shell loaded) and 1 to 2 once the start screen
    // exists or a launch book opened.
    if (fStartedLoadingUI == 0)
    {
        mLoadScreenUI();
        fStartedLoadingUI = 1;
    }
    if ((startScreenExisted || fLaunchFileOpened) && fStartedLoadingUI == 1)
    {
        // The start screen is attached only if it is the current one; a launch book takes the
        // reader instead.
        if (fCurrentScreenId == kStartupScreen && fScreens[kStartupScreen] != nullptr)
            fScreens[kStartupScreen]->mOnAttachToUI();
        fStartedLoadingUI = 2;
    }
    // The launch book's first page is not kept behind the splash.
    if (frameTime >= fStartTime + fStartupSplashVisibleTime ||
        (fLaunchFileOpened && fBookShownInReader))
        fLoadingScreen->mClose();
    // Deletion waits for state 2, so the start screen is attached before the loading screen goes
    // away.
    if (fStartedLoadingUI == 2 && !fLoadingScreen->mIsRunning())
    {
        delete fLoadingScreen;
        fLoadingScreen = nullptr;
    }
}

void tMainGameLoop::mPollLogin()
{
    // Polling runs only while a log-in is requested and not yet done.
    if (fLoggedIn || fLogin == nullptr || !fLoginRequested)
        return;
    fLogin->mDisplayLoginDialog(false);
    fLoggedIn = fLogin->mIsLoginDone();
    if (!fLoggedIn)
        return;
    // The password stays out of every file of the application: the desktop's
    // credential store keeps it, while the user asks for that.
    if (gUserPrefs != nullptr)
        if (tKVDAccount* account = gKvdGlobals.mGetAccount())
        {
            const tString key("LastValidUsername");
            const tString user = account->mGetUserName();
            // The previous name is read before it is overwritten, so mRememberLogin gets both the
            // old and the new one.
            const tString previous = gUserPrefs->mGetPrefsString(key, tString());
            gUserPrefs->mSetPrefsString(key, user);
            fLogin->mRememberLogin(user, account->mGetPassword(), previous);
        }
    fLogin->mCloseAllDialogs();
    fLoginRequested = false;
    if (gKvdGlobals.fShowCheckoutAfterLogin && fShell != nullptr)
    {
        if (tCheckoutWindow* checkout = fShell->mGetCheckoutWindow())
            checkout->mShowWindow(true);
        // The flag is cleared even when no checkout window exists, so it does not carry over to
        // the next log-in.
        gKvdGlobals.fShowCheckoutAfterLogin = false;
    }
}

void tMainGameLoop::mShowPendingConnectionError()
{
    unsigned long code = 0;
    tString shortMsg;
    tString longMsg;
    gGetErrorConnectionMsg(code, shortMsg, longMsg);
    // Nothing is pending when the code is 0 and both texts are empty.
    if (code == 0 && shortMsg.mIsEmpty() && longMsg.mIsEmpty())
        return;
    mShowConnectionErrorDialog(code, shortMsg, longMsg);
    // Cleared after showing, so each error is shown once.
    gSetErrorConnectionMsg(0, tString(), tString());
}

// Phase 2

void tMainGameLoop::mShutDown(tGameLoopParams* params)
{
    // An exit request the user has not confirmed asks first, unless it is the
    // system's (a termination signal), which no one is there to answer.
    if (!fQuitConfirmed && !QuitWasSignalled())
    {
        // If the dialog is queued, the loop goes back to running frames; if none can be shown, the
        // quit counts as confirmed. Either way this pass ends before any teardown.
        if (mDisplayQuitAppDialog())
            params->fNextState = kGameLoopRun;
        else
            fQuitConfirmed = true;
        return;
    }
    fQuitConfirmed = true;

    // The last screen and the options are saved while the shell still exists.
    mSaveLastScreen();
    if (fShell != nullptr)
        fShell->mSaveCurrentOptions();
    // No store request waits out its deadline.
    tStoreRequest::mCancelAll();
    // Workers are ended before anything they may use is deleted below.
    mEndWorkers();
    delete fLoadingScreen;
    fLoadingScreen = nullptr;
    // The UI goes before the managers it uses; graphics and the surface are deleted last.
    mTakeDownUI();

    delete gFindFile;
    gFindFile = nullptr;
    delete gModalManager;
    gModalManager = nullptr;
    delete gDownloadManager;
    gDownloadManager = nullptr;
    mReleasePreloadedTextures();
    gKvdGlobals.mClearLibrary();
    gKvdGlobals.mClearUITheme();
    if (gUIManager != nullptr)
    {
        // The shell layout's pictures go back to the texture cache while the
        // context lives.
        tUIManager::mSetScreen(nullptr, 0, 0);
        tUIManager::mReleaseUIControlLibraries();
        delete gUIManager;
        gUIManager = nullptr;
    }

    delete gSoundFileManager;
    gSoundFileManager = nullptr;
    delete gGraphics;
    gGraphics = nullptr;
    delete gSurfaceManager;
    gSurfaceManager = nullptr;

    tIOUtils::mClearAllZipsToSearch();
    // Only now does the loop report that it has finished.
    params->fNextState = kGameLoopFinished;
}

void tMainGameLoop::mSaveLastScreen()
{
    // Only ids 0-3 are saved; 4 (no screen yet) is not written.
    if (gUserPrefs != nullptr && fCurrentScreenId >= 0 && fCurrentScreenId < kScreenCount)
        gUserPrefs->mSetPrefsInt32s(tString("LastScreenAccessed"), fCurrentScreenId);
}

// Dialog programs still open are ended, so that the threads waiting on them
// return with nothing; a worker past its dialog (an import under way) ends
// first. A worker's alert waits for the main thread, so what workers hand
// over still runs here. Then nothing deleted below is still in use.
void tMainGameLoop::mEndWorkers()
{
    // Each round waits up to 0.05 s for the workers to finish, then ends open dialogs and runs the
    // work they handed over, so a worker blocked on the main thread can finish. Two blocked rounds
    // cost about 0.1 s.
    while (!mGetWorkers().mWaitForNone(0.05))
    {
        tLinuxFileDlgMgr::mEndRunningDialogs();
        OstrelController::mShared().mRunHandedOverWork();
    }
}

// The screens, the shell and the log-in, in the order they go.
void tMainGameLoop::mTakeDownUI()
{
    // The current screen is detached before any screen is deleted, so its controls leave the shell
    // containers before the screen's destructor deletes them.
    if (tKvdScreen* screen = mGetExistingScreen(fCurrentScreenId))
        screen->mOnDetachFromUI();
    for (tKvdScreen*& screen : fScreens)
    {
        delete screen;
        screen = nullptr;
    }
    // The cart and wishlist are emptied before the shell is deleted.
    gKvdGlobals.mRemoveAllTitlesFromCart();
    gKvdGlobals.mRemoveAllTitlesFromWishlist();
    delete fShell;
    fShell = nullptr;
    delete fLogin;
    fLogin = nullptr;
}
