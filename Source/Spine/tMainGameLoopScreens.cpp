// Screens: the factory that makes them, switching, and opening a comic.

#include "Application/tKeyEvent.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tKvdScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKvdLogin.h"

namespace
{
// Holds the callbacks that create and drive the screens. Any member may be null, and every use
// below checks its callback first, so an unset callback makes that call do nothing.
tMainGameLoop::tScreenFactory gScreenFactory;
} // namespace

void tMainGameLoop::mSetScreenFactory(const tScreenFactory& factory)
{
    gScreenFactory = factory;
}

bool tMainGameLoop::mCanMakeScreens()
{
    return gScreenFactory.fCreate != nullptr;
}

void tMainGameLoop::mShowLibraryTab(tKvdScreen* library, long tab)
{
    if (library != nullptr && gScreenFactory.fShowLibraryTab != nullptr)
        gScreenFactory.fShowLibraryTab(library, tab);
}

void tMainGameLoop::mTellSupportedFilesChanged(tKvdScreen* library)
{
    if (library != nullptr && gScreenFactory.fSupportedFilesChanged != nullptr)
        gScreenFactory.fSupportedFilesChanged(library);
}

void tMainGameLoop::mUpdateDownloadsTab(tKvdScreen* library, bool withSpeed)
{
    if (library != nullptr && gScreenFactory.fUpdateDownloadsTab != nullptr)
        gScreenFactory.fUpdateDownloadsTab(library, withSpeed);
}

// Refreshes the library's downloads tab whichever button was pressed. Only Button1 goes on to send
// the shell to the downloads tab.
void tMainGameLoop::mHandleDownloadStartDialog(tModalDialog*, const tString& button, void*)
{
    tMainGameLoop* loop = fMainGameLoop;
    if (loop == nullptr)
        return;
    mUpdateDownloadsTab(loop->mGetExistingScreen(kLibraryScreen), false);
    if (tString::mStrCmp(button, "Button1") != 0 || loop->fShell == nullptr)
        return;
    loop->fShell->mGoToDownloadsTab();
    // The library already shown is not attached again, so it would not see
    // the request: its tab is switched here.
    if (gKvdGlobals.fGoToDownloads && loop->fCurrentScreenId == kLibraryScreen)
    {
        gKvdGlobals.fGoToDownloads = false;
        mShowLibraryTab(loop->mGetExistingScreen(kLibraryScreen), kDownloadsTab);
    }
}

tKvdScreen* tMainGameLoop::mGetExistingScreen(long id) const
{
    // Returns a screen only if it has already been made; ids out of range give null rather than
    // reading outside fScreens.
    return id >= 0 && id < kScreenCount ? fScreens[id] : nullptr;
}

// Makes the screen through the factory on first request and caches it in fScreens; later calls
// return the cached one. Gives null for a bad id or when the factory makes nothing.
tKvdScreen* tMainGameLoop::mGetScreen(long id)
{
    if (id < 0 || id >= kScreenCount)
        return nullptr;
    if (fScreens[id] == nullptr && gScreenFactory.fCreate != nullptr)
        if (tKvdScreen* screen = gScreenFactory.fCreate(this, id))
        {
            // Kept before it is built, so that what it builds finds it.
            fScreens[id] = screen;
            screen->mCreate();
            // The downloads of earlier runs come back into the library's tab.
            if (id == kLibraryScreen && gDownloadManager != nullptr)
                gDownloadManager->mLoadDownloadsListFromDatabase();
        }
    return fScreens[id];
}

// Returns true when the target screen is shown or already current. Returns false for kOpenComic,
// for unknown ids and for screens that could not be made.
bool tMainGameLoop::mChangeScreens(long id)
{
    if (id == fCurrentScreenId)
        return true;
    // Leaving for any screen but the store while logged out closes the log-in dialogs and drops
    // the pending log-in request.
    if (!fLoggedIn && id != kStoreScreen)
    {
        if (fLogin != nullptr)
            fLogin->mCloseAllDialogs();
        fLoginRequested = false;
    }
    // An out-of-range current id is recorded as screen 0 for the back step.
    fPreviousScreenId =
        fCurrentScreenId >= 0 && fCurrentScreenId < kScreenCount ? fCurrentScreenId : 0;
    switch (id)
    {
    case kStartupScreen:
    case kReaderScreen:
        mGetScreen(id);
        break;
    case kLibraryScreen:
        mGetScreen(id);
        // The library's title lookups reach the store's titles.
        if (fScreens[kStoreScreen] == nullptr)
            mGetScreen(kStoreScreen);
        break;
    case kStoreScreen:
        mGetScreen(id);
        if (!fLoggedIn)
            mCreateLoginScreen();
        break;
    // mOpenFileForReading switches to the reader itself, so this path reports false.
    case kOpenComic:
        mOpenFileForReading();
        return false;
    default:
        return false;
    }
    tKvdScreen* target = mGetExistingScreen(id);
    if (target == nullptr)
        return false;
    // The old screen is detached before the id changes and the new one attached after it.
    if (tKvdScreen* current = mGetExistingScreen(fCurrentScreenId))
        current->mOnDetachFromUI();
    fCurrentScreenId = static_cast<int32_t>(id);
    target->mOnAttachToUI();
    if (fShell != nullptr)
        fShell->mSelectShellButtonByScreen(id);
    return true;
}

// Shows the reader directly rather than through mChangeScreens. It therefore attaches the reader
// again even when it is already current, and skips detaching when the current screen is the
// reader.
void tMainGameLoop::mOpenComicInReader(const tString& path)
{
    tKvdScreen* reader = mGetScreen(kReaderScreen);
    // An empty path still has the reader screen made, but nothing else changes.
    if (reader == nullptr || path.mIsEmpty())
        return;
    if (gScreenFactory.fLoadComicBook != nullptr)
        gScreenFactory.fLoadComicBook(reader, path);
    if (tKvdScreen* current = mGetExistingScreen(fCurrentScreenId))
        if (current != reader)
            current->mOnDetachFromUI();
    fCurrentScreenId = kReaderScreen;
    reader->mOnAttachToUI();
    if (fShell != nullptr)
        fShell->mSelectShellButtonByScreen(kReaderScreen);
}

void tMainGameLoop::mOpenFileForReading()
{
    tKvdScreen* reader = mGetScreen(kReaderScreen);
    if (reader != nullptr && gScreenFactory.fOpenFileForReading != nullptr)
        gScreenFactory.fOpenFileForReading(reader);
    // The switch goes through the global loop rather than through this object.
    if (fMainGameLoop != nullptr)
        fMainGameLoop->mChangeScreens(kReaderScreen);
}

// The log-in

void tMainGameLoop::mCreateLoginScreen()
{
    // The log-in object is made once and kept; each later call only raises fLoginRequested again.
    if (fLogin == nullptr)
        fLogin = new tKvdLogin(this);
    fLoginRequested = true;
}

void tMainGameLoop::mDismissLoginScreen()
{
    if (fLogin != nullptr)
        fLogin->mCloseAllDialogs();
    fLoginRequested = false;
}

// Closes the log-in and checkout windows; only the library and store screens then take a back
// step.
void tMainGameLoop::mGoToPreviousScreen()
{
    if (fShell == nullptr)
        return;
    mDismissLoginScreen();
    fShell->mHideCheckoutWindow();
    switch (fCurrentScreenId)
    {
    case kLibraryScreen:
        if (gScreenFactory.fShowPreviousTab != nullptr && fScreens[kLibraryScreen] != nullptr)
            gScreenFactory.fShowPreviousTab(fScreens[kLibraryScreen]);
        return;
    case kStoreScreen:
        // The store goes back to the previous screen, but a previous id above kReaderScreen
        // becomes the startup screen.
        mChangeScreens(fPreviousScreenId > kReaderScreen ? kStartupScreen : fPreviousScreenId);
        return;
    default:
        return;
    }
}
