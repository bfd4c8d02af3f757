// The engine's start and end hooks for the program; tests link their own. The
// start hook tells the main game loop where its screens and the application's
// control library come from.

#include "Application/qMain.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Reader/tReaderScreen.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/StartScreen/tStartupScreen.h"

namespace
{

// The library and store screens come with their subsystems.
tKvdScreen* CreateScreen(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kStartupScreen)
        return new tStartupScreen(loop);
    if (id == tMainGameLoop::kReaderScreen)
        return new tReaderScreen(loop);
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
    tMainGameLoop::mSetScreenFactory(factory);
    tMainGameLoop::mSetControlLibraryHook(AddControlLibrary);
    return new tMainGameLoop;
}

void DefineToEndProgram()
{
}
