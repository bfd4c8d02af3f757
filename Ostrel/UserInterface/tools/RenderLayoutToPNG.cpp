// Renders a layout file, with its theme, into a PNG: a window of the given size
// on the SDL backend, the UI manager over the OpenGL graphics interface with
// the default control library and the shipped fonts, the layout loaded as a
// screen and installed, one update and one render; the frame is read back
// before it is presented and written by the engine's PNG codec.
//
//   RenderLayoutToPNG [--size WxH] [--assets FOLDER] OUTPUT.png LAYOUT
//
//   --size WxH       window and screen size (640x480)
//   --assets FOLDER  the folder "res://" paths lead into (the layout's folder)
//   --fonts FOLDER   folder of .ttf/.otf files to load (the build's copy)
//
// The layout loader's error log goes to standard error; a layout that gives no
// screen ends the program with a non-zero status.

#include "Application/qMain.h"
#include "DrawText/tFontManagerBase.h"
#include "Graphics/tPrimitiveGroup.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/tools/tFrameToPNG.h"

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The program's entry points of the engine's main: this tool runs no game loop.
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
    std::fprintf(stderr, "usage: RenderLayoutToPNG [--size WxH] [--assets FOLDER] "
                         "[--fonts FOLDER] OUTPUT.png LAYOUT\n");
    return 2;
}

void PrintLog(const tUIXmlSerializer& serializer)
{
    for (const tString& line : serializer.mGetErrorLog())
    {
        const unsigned char* text = line.mUTF8Str();
        const std::string printed = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        std::fprintf(stderr, "%s%s", printed.c_str(),
                     !printed.empty() && printed.back() == '\n' ? "" : "\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    int width = 640;
    int height = 480;
    std::string assets;
    std::string fonts = OSTREL_RENDER_LAYOUT_FONTS_DIR;
    const char* output = nullptr;
    const char* layout = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue)
        {
            if (!gParseWindowSize(argv[++i], width, height))
                return Usage();
        }
        else if (arg == "--assets" && hasValue)
            assets = argv[++i];
        else if (arg == "--fonts" && hasValue)
            fonts = argv[++i];
        else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0)
            return Usage();
        else if (!output)
            output = argv[i];
        else if (!layout)
            layout = argv[i];
        else
            return Usage();
    }
    if (!output || !layout)
        return Usage();
    // Paths from the command line are the shell's: relative to the working folder.
    std::error_code ignored;
    const std::filesystem::path layoutPath = std::filesystem::absolute(layout, ignored);
    if (assets.empty())
        assets = layoutPath.parent_path().string();
    assets = std::filesystem::absolute(assets, ignored).string();

    tFrameWindow window;
    const char* failure = nullptr;
    if (!window.mOpen(width, height, "RenderLayoutToPNG", failure))
    {
        std::fprintf(stderr, "RenderLayoutToPNG: %s\n", failure);
        return 1;
    }
    int status = 0;
    {
        tFrameCapturingGraphics graphics(width, height);
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        if (gLoadFontFolder(graphics.mGetFontManager(), fonts) == 0)
            std::fprintf(stderr, "RenderLayoutToPNG: no fonts in %s\n", fonts.c_str());
        {
            tUIManager manager(&graphics, nullptr, nullptr);
            tUIManager::mSetUIManager(&manager);
            // The class tables load their default images when the library is made.
            tUIManager::mSetAssetsPath(gStringFromUTF8(assets));
            tUIManager::mCreateAndAddDefaultUIControlLibrary();

            tUIXmlSerializer serializer;
            tUIScreen* screen = serializer.mLoadFromFile(gStringFromUTF8(layoutPath.string()));
            PrintLog(serializer);
            if (!screen)
            {
                std::fprintf(stderr, "RenderLayoutToPNG: %s gives no screen\n", layout);
                status = 1;
            }
            else
            {
                tUIManager::mSetScreen(screen, unsigned(width), unsigned(height));
                tUIManager::mUpdate(0.0);
                status = gDrawScreenToPNG(graphics, "RenderLayoutToPNG", output);
                tUIManager::mSetScreen(nullptr, 0, 0);
            }
            tUIManager::mReleaseUIControlLibraries();
        }
    }
    return status;
}
