// What the user asks of the application as a whole: the menu commands by tag,
// the shortcuts that stand for them, importing a folder, the help page and
// the quit confirmation.

#include "Application/qApplicationShell.h"
#include "Application/tKeyEvent.h"
#include "Files/FileSystem.h"
#include "Files/tFileDlgMgr.h"
#include "Files/tIOUtils.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tSurfacePlatformImplementation.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tKvdScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/StandIns/tDownloadManager.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/qThread.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

namespace
{

// Looks the id up through mGetText, which falls back to the id itself, so a missing entry shows
// its id rather than empty text.
tString Text(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

} // namespace

tWorkerCount& tMainGameLoop::mGetWorkers()
{
    // Never destroyed: a worker's last act is to leave the count, and the
    // process may end while it is still doing so.
    static tWorkerCount* const workers = new tWorkerCount();
    return *workers;
}

// Runs a menu command by tag on the global loop and does nothing while fMainGameLoop is null.
// mGetHotKeyAction returns these same tags for shortcuts, so menus and keys both end here.
void tMainGameLoop::mHandleCocoaMenuItem(int tag)
{
    tMainGameLoop* loop = fMainGameLoop;
    if (loop == nullptr)
        return;
    // Tag 1 is the options window, 2 opens a file, 3 imports a folder, 4 to 7 pick screens, 8 is
    // help, 9 and 10 hide applications, and 11 toggles the borderless topmost window; any other
    // tag is ignored.
    switch (tag)
    {
    case 1:
        if (loop->fShell != nullptr)
            loop->fShell->mOptionsWindowVisible(true);
        break;
    case 2:
        loop->mOpenFileForReading();
        break;
    case 3:
        // The worker is counted before its thread exists, so the count cannot miss it. If the
        // thread cannot be made, the count is given back at once; otherwise mImportFiles gives it
        // back when done.
        mGetWorkers().mStarted();
        if (!qCreateThread(mImportFiles, loop, nullptr))
            mGetWorkers().mEnded();
        // The library's import tab comes with the library screen.
        loop->mChangeScreens(kLibraryScreen);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        // Tags 4 to 7 become screen ids 0 to 3; for example, tag 6 asks mChangeScreens for screen
        // 2.
        loop->mChangeScreens(tag - 4);
        break;
    case 8:
        mOpenHelpFile();
        break;
    case 9:
        HideApplication();
        break;
    case 10:
        HideOtherApplications();
        break;
    case 11:
        // Sets the opposite of the manager's current borderless topmost state, and is skipped when
        // the manager or its platform surface is missing.
        if (gSurfaceManager != nullptr)
            if (tSurfacePlatformImplementation* surface =
                    gSurfaceManager->mGetSurfacePlatformImplementation())
                surface->mSetBorderlessTopmostState(!gSurfaceManager->mGetBorderlessTopmostState());
        break;
    default:
        break;
    }
}

// Returns kHotKeyNone when neither Control nor Command is held, kHotKeyQuit, kHotKeyScreen for
// keys the current screen should handle, or a menu tag for mHandleCocoaMenuItem.
int tMainGameLoop::mGetHotKeyAction(uint32_t key, uint32_t modifiers)
{
    if ((modifiers & (kModifierControl | kModifierCommand)) == 0)
        return kHotKeyNone;
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool option = (modifiers & kModifierAlt) != 0;
    // Lower-case letters are folded to upper case, so 'o' and 'O' both give tag 2.
    if (key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';
    // "?" is Shift and the slash key, which the rows below would refuse for
    // the Shift.
    if (!option && (key == kEngineKeySlash || key == '?'))
        return 8;
    // Except for help above, every Shift combination is left to the screen.
    if (shift)
        return kHotKeyScreen;
    // With Option held, only H is global. Command+Option+H gives 10, while Command+Option+O goes
    // to the screen.
    if (option)
        return key == 'H' ? 10 : kHotKeyScreen;
    switch (key)
    {
    case 'O':
        return 2;
    case 'F':
        return 11;
    case '1':
    case '2':
    case '3':
    case '4':
        // Digit keys 1 to 4 give tags 4 to 7; for example, '3' gives 6, which becomes screen 2.
        return static_cast<int>(key - '1') + 4;
    case 'Q':
        return kHotKeyQuit;
    case kEngineKeyComma:
        return 1;
    case 'I':
        return 3;
    case 'H':
        return 9;
    default:
        return kHotKeyScreen;
    }
}

// Returns whether the key was used. kHotKeyNone lets it pass, screen actions depend on the current
// screen's own handling, and every other action counts as handled.
bool tMainGameLoop::mHandleHotKeyCombination(tKeyEvent* event)
{
    if (event == nullptr)
        return false;
    const int action = mGetHotKeyAction(event->fValue, event->fModifiers);
    switch (action)
    {
    case kHotKeyNone:
        return false;
    case kHotKeyScreen:
    {
        tKvdScreen* screen = mGetExistingScreen(fCurrentScreenId);
        return screen != nullptr && screen->mHandleHotKey(event);
    }
    case kHotKeyQuit:
        // When the confirmation cannot be shown because there is no modal manager or no usable
        // screen, the quit goes ahead without asking.
        if (!mDisplayQuitAppDialog())
            fQuitConfirmed = true;
        return true;
    default:
        mHandleCocoaMenuItem(action);
        return true;
    }
}

// Thread started by menu tag 3: it asks for a folder, imports it into the library and saves the
// supported files data. Every path must end at mEnded, to balance the mStarted done before the
// thread was created.
void* tMainGameLoop::mImportFiles(void* argument)
{
    auto* loop = static_cast<tMainGameLoop*>(argument);
    tString folder;
    {
        tFileDlgMgr* dialogs = tFileDlgMgr::mGetNewFileDlgMgr(
            gSurfaceManager != nullptr ? gSurfaceManager->mGetWindowPtr() : nullptr);
        if (dialogs != nullptr)
        {
            const tString prompt("Choose a folder with supported files to import");
            dialogs->mGetFolderPathForRead(folder, &prompt, nullptr);
            // The dialog manager is freed right after the choice. A cancelled choice leaves folder
            // empty, so nothing is imported.
            delete dialogs;
        }
    }
    if (!folder.mIsEmpty() && loop != nullptr)
        if (tComicBookLibrary* library = gKvdGlobals.mGetLibrary())
        {
            library->mImportFolder(folder);
            library->mExportSupportedFilesData();
            // The library screen's refresh flag comes with the library screen.
        }
    mGetWorkers().mEnded();
    return nullptr;
}

// Resolves the page named by the HelpFilePath string to an actual path, then to a native one, and
// hands it to gLaunchURL. The result is whether the resolved file exists.
bool tMainGameLoop::mOpenHelpFile()
{
    tString page;
    if (!gStringManager.mGetString(page, tString("HelpFilePath")) || page.mIsEmpty())
        return false;
    tString resolved;
    tUIManager::mGetActualPath(page, resolved);
    tString native;
    FS_GetNativePath(resolved, native);
    gLaunchURL(native, false);
    return tIOUtils::mFileExists(resolved);
}

// Queues a Yes/No quit confirmation and returns true. It returns false without showing anything
// when there is no modal manager or screen, or the screen has no controls. The text depends on the
// active downloads; for example, 3 picks QuitStrDownloads.
bool tMainGameLoop::mDisplayQuitAppDialog()
{
    const tString yes = Text("Dialog_YesButton");
    const tString no = Text("Dialog_NoButton");
    const long downloads =
        gDownloadManager != nullptr ? gDownloadManager->mGetNumOfConcurrentDownloads() : 0;
    const tString message = Text(downloads <= 0   ? "QuitStr"
                                 : downloads == 1 ? "QuitStrDownload"
                                                  : "QuitStrDownloads");
    tUIScreen* screen = gUIManager != nullptr ? tUIManager::mGetScreen() : nullptr;
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return false;
    // The dialog is attached to the screen's first control, and mHandleExitAppDialog gets this
    // loop as its context when a button is chosen.
    auto* dialog =
        new tMessageDialog(screen->mGetControlAt(0), gMessageDialogLayoutFile, message, &yes, &no,
                           nullptr, mHandleExitAppDialog, this, mExitAppDialogNotify, nullptr,
                           tString("Button0"), tString("Button1"), tString("Button2"));
    gModalManager->mAddToQueue(dialog);
    // Escape is No.
    dialog->mSetEscapeCloseIndex(1);
    dialog->mSetAllowEscapeKey(true);
    return true;
}

// Only Button0, the Yes button, sets fQuitConfirmed. No and Escape (close index 1) leave the
// application running.
void tMainGameLoop::mHandleExitAppDialog(tModalDialog*, const tString& button, void* loop)
{
    if (loop != nullptr && tString::mStrCmp(button, "Button0") == 0)
        static_cast<tMainGameLoop*>(loop)->fQuitConfirmed = true;
}

// Nothing is done on notification; the choice itself is handled in mHandleExitAppDialog.
void tMainGameLoop::mExitAppDialogNotify(tModal*, void*)
{
}
