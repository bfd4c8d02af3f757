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
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Platform/tSDLPlatformBackend.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIScreen.h"
#include "UserInterface/tUIXmlSerializer.h"

#include <GL/gl.h>
#include <dirent.h>
#include <filesystem>
#include <strings.h>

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

bool ParseSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != 0 || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

tString FromUTF8(const std::string& text)
{
    return tString(reinterpret_cast<const unsigned char*>(text.c_str()));
}

long LoadFonts(tFontManagerBase* manager, const std::string& folder)
{
    DIR* dir = manager != nullptr ? opendir(folder.c_str()) : nullptr;
    if (!dir)
        return 0;
    long loaded = 0;
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        const bool font =
            name.size() > 4 && (strcasecmp(name.c_str() + name.size() - 4, ".ttf") == 0 ||
                                strcasecmp(name.c_str() + name.size() - 4, ".otf") == 0);
        if (font && manager->mLoadFont(FromUTF8(folder + "/" + name), false))
            ++loaded;
    }
    closedir(dir);
    return loaded;
}

// Keeps the frame as top-down BGRA rows before it is shown.
class tCapturingGraphics : public tOpenGLGraphicsInterface
{
public:
    tCapturingGraphics(int width, int height) : fWidth(width), fHeight(height) {}
    std::vector<unsigned char> fBGRA;

protected:
    void mPresent() override
    {
        glFinish();
        std::vector<unsigned char> rgba(std::size_t(fWidth) * fHeight * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fWidth, fHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        fBGRA.assign(rgba.size(), 0);
        for (int y = 0; y < fHeight; ++y)
            for (int x = 0; x < fWidth; ++x)
            {
                // OpenGL's rows go bottom-up.
                const unsigned char* p = &rgba[(std::size_t(fHeight - 1 - y) * fWidth + x) * 4];
                unsigned char* q = &fBGRA[(std::size_t(y) * fWidth + x) * 4];
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = 0xFF;
            }
        tOpenGLGraphicsInterface::mPresent();
    }

private:
    int fWidth;
    int fHeight;
};

bool WritePNG(const char* path, std::vector<unsigned char>& bgra, int width, int height)
{
    tString neutral;
    if (!tIOUtils::mNativeToNeutralFileName(FromUTF8(path), neutral))
        return false;
    tBMPImage image(bgra.data(), unsigned(width), unsigned(height), 32);
    image.mSetTopDown(true);
    return tPNGImage::mWriteFile(&image, neutral);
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
            if (!ParseSize(argv[++i], width, height))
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

    tSDLPlatformBackend backend;
    if (!backend.mIsVideoReady())
    {
        std::fprintf(stderr, "RenderLayoutToPNG: no video\n");
        return 1;
    }
    qSetPlatformBackend(&backend);
    int status = 0;
    {
        std::unique_ptr<OstrelOpenGLView> view(
            OstrelOpenGLView::mCreate(width, height, "RenderLayoutToPNG"));
        if (!view)
        {
            std::fprintf(stderr, "RenderLayoutToPNG: no window\n");
            qSetPlatformBackend(nullptr);
            return 1;
        }
        backend.mSetMainWindowVisible(true);
        tCapturingGraphics graphics(width, height);
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        if (LoadFonts(graphics.mGetFontManager(), fonts) == 0)
            std::fprintf(stderr, "RenderLayoutToPNG: no fonts in %s\n", fonts.c_str());
        {
            tUIManager manager(&graphics, nullptr, nullptr);
            tUIManager::mSetUIManager(&manager);
            // The class tables load their default images when the library is made.
            tUIManager::mSetAssetsPath(FromUTF8(assets));
            tUIManager::mCreateAndAddDefaultUIControlLibrary();

            tUIXmlSerializer serializer;
            tUIScreen* screen = serializer.mLoadFromFile(FromUTF8(layoutPath.string()));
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
                tUIManager::mRender(true, true);
                if (graphics.fBGRA.empty())
                {
                    std::fprintf(stderr, "RenderLayoutToPNG: nothing was drawn\n");
                    status = 1;
                }
                else if (!WritePNG(output, graphics.fBGRA, width, height))
                {
                    std::fprintf(stderr, "RenderLayoutToPNG: cannot write %s\n", output);
                    status = 1;
                }
                else
                    std::printf("%s: %d x %d\n", output, width, height);
                tUIManager::mSetScreen(nullptr, 0, 0);
            }
            tUIManager::mReleaseUIControlLibraries();
        }
    }
    qSetPlatformBackend(nullptr);
    return status;
}
