// The engine's start and end hooks for the program; tests link their own. The
// start hook tells the main game loop where its screens and the application's
// control library come from.

#include "Application/qMain.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Library/tLibraryScreen.h"
#include "Source/Reader/tReaderScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "Source/Store/tStoreScreen.h"

namespace
{

tKvdScreen* CreateScreen(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kStartupScreen)
        return new tStartupScreen(loop);
    if (id == tMainGameLoop::kReaderScreen)
        return new tReaderScreen(loop);
    if (id == tMainGameLoop::kLibraryScreen)
        return new tLibraryScreen(loop);
    if (id == tMainGameLoop::kStoreScreen)
        return new tStoreScreen(loop);
    return nullptr;
}

void LoadComicBook(tKvdScreen* reader, const tString& path)
{
    if (auto* screen = dynamic_cast<tReaderScreen*>(reader))
        screen->mLoadComicBook(path, false);
}

bool OpenFileForReading(tKvdScreen* reader)
{
    auto* screen = dynamic_cast<tReaderScreen*>(reader);
    return screen != nullptr && screen->mOpenFileForReading();
}

void ShowPreviousTab(tKvdScreen* library)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mShowPreviousTab();
}

void ShowLibraryTab(tKvdScreen* library, long tab)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mSwitchToNewTab((unsigned long)tab);
}

// From the import's worker: the flag is all it touches.
void SupportedFilesChanged(tKvdScreen* library)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mRaiseSupportedFilesChanged();
}

void UpdateDownloadsTab(tKvdScreen* library, bool withSpeed)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mUpdateDownloadsTab(withSpeed);
}

void AddControlLibrary()
{
    gAddApplicationControlLibrary();
}

} // namespace

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    tMainGameLoop::tScreenFactory factory;
    factory.fCreate = CreateScreen;
    factory.fLoadComicBook = LoadComicBook;
    factory.fOpenFileForReading = OpenFileForReading;
    factory.fShowPreviousTab = ShowPreviousTab;
    factory.fShowLibraryTab = ShowLibraryTab;
    factory.fSupportedFilesChanged = SupportedFilesChanged;
    factory.fUpdateDownloadsTab = UpdateDownloadsTab;
    tMainGameLoop::mSetScreenFactory(factory);
    tMainGameLoop::mSetControlLibraryHook(AddControlLibrary);
    return new tMainGameLoop;
}

void DefineToEndProgram()
{
}
