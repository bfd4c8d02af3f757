// The comic reader: hands over to the engine, which runs the main game loop.

#include "Application/OstrelController.h"
#include "Graphics/OpenGL/OstrelMain.h"
#include "IOInterface/Web/tIOCurlWebFile.h"

int main(int argc, char* argv[])
{
    // Before any thread: the web streams' library, and the signals that end
    // the program the way closing its window does.
    tIOCurlWebFile::mInitializeLibrary();
    OstrelController::mInstallQuitSignalHandlers();
    return OstrelApplicationMain(argc, argv);
}
