/*
 * Runs the program once from start to end. It installs an SDL backend only when none is set and
 * gives the command-line files to the controller. It then creates the view, titled with the
 * program's file name, and launches and runs the controller until it returns. Finally it deletes
 * the view and uninstalls any backend it installed.
 */
#include "Graphics/OpenGL/OstrelMain.h"

#include "Application/OstrelController.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Platform/tSDLPlatformBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The window's first size; the application sizes it during its start-up.
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 600;
} // namespace

int OstrelApplicationMain(int argc, char* argv[])
{
    // The backend is owned here only when this function installed it. It is uninstalled on every
    // return, so the global never points at the freed object.
    std::unique_ptr<tSDLPlatformBackend> ownBackend;
    if (qGetPlatformBackend() == nullptr)
    {
        ownBackend = std::make_unique<tSDLPlatformBackend>();
        qSetPlatformBackend(ownBackend.get());
    }

    OstrelController& controller = OstrelController::mShared();
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr)
            files.emplace_back(argv[i]);
    // Files are handed over before the view exists. An argv entry that is null is skipped.
    controller.mOpenFiles(files);

    const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    // This takes the text after the last slash. With no slash, rfind gives npos and npos + 1 wraps
    // to 0, so the whole name is used. For example, "/opt/app/game" gives "game".
    const std::string title = program.substr(program.rfind('/') + 1);
    OstrelOpenGLView* view =
        OstrelOpenGLView::mCreate(kInitialWidth, kInitialHeight, title.c_str());
    if (view == nullptr)
    {
        if (ownBackend)
            qSetPlatformBackend(nullptr);
        return 1;
    }

    controller.mApplicationDidFinishLaunching(program.c_str());
    controller.mRun();

    delete view;
    if (ownBackend)
        qSetPlatformBackend(nullptr);
    return 0;
}
