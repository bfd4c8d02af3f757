// Draws the reader's shelf, as authored in the Midnight skin and filled in
// code (tShelfPreview.h), through the real renderer into a PNG: a window of
// the given size on the SDL backend, the UI manager over the OpenGL graphics
// interface with the default and the application's control libraries and the
// application's fonts, one frame read back before it is presented.
//
//   RenderShelfToPNG [--size WxH] [--app FOLDER] OUTPUT.png
//
//   --size WxH     window and screen size (1024x600)
//   --app FOLDER   the built application folder (the build's own)

#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "DrawText/tFontManagerBase.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/tools/tShelfPreview.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/tools/tFrameToPNG.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The engine's entry points: this tool runs no game loop.
tGameLoopBase* DefineToStartProgram(tGameLoopBase*& loop, tGameLoopParams*& params)
{
    loop = nullptr;
    params = nullptr;
    return nullptr;
}

void DefineToEndProgram()
{
}

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: RenderShelfToPNG [--size WxH] [--app FOLDER] OUTPUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 1024;
    int height = 600;
    std::string app = COMIC_READER_APP_FOLDER;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue)
        {
            if (!gParseWindowSize(argv[++i], width, height))
                return Usage();
        }
        else if (arg == "--app" && hasValue)
            app = argv[++i];
        else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0)
            return Usage();
        else if (!output)
            output = argv[i];
        else
            return Usage();
    }
    if (!output)
        return Usage();
    std::error_code ignored;
    app = std::filesystem::absolute(app, ignored).string();

    tFrameWindow window;
    const char* failure = nullptr;
    if (!window.mOpen(width, height, "RenderShelfToPNG", failure))
    {
        std::fprintf(stderr, "RenderShelfToPNG: %s\n", failure);
        return 1;
    }
    int status = 0;
    {
        tFrameCapturingGraphics graphics(width, height);
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        if (gLoadFontFolder(graphics.mGetFontManager(), app + "/Assets/Fonts") == 0)
            std::fprintf(stderr, "RenderShelfToPNG: no fonts in %s/Assets/Fonts\n", app.c_str());
        {
            tUIManager manager(&graphics, nullptr, nullptr);
            tUIManager::mSetUIManager(&manager);
            tUIManager::mSetAssetsPath(gStringFromUTF8(app + "/Skins/Midnight"));
            tUIManager::mCreateAndAddDefaultUIControlLibrary();
            gAddApplicationControlLibrary();

            tEventManager events;
            tShelfPreviewScene scene;
            if (!gBuildShelfPreview(scene, unsigned(width), unsigned(height), events, 1.0))
                status = 1;
            else
                status = gDrawScreenToPNG(graphics, "RenderShelfToPNG", output);
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
    }
    return status;
}
