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
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Platform/tSDLPlatformBackend.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/tools/tShelfPreview.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIScreen.h"

#include <GL/gl.h>
#include <dirent.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

bool ParseSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != 0 || w < 64 || h < 64 || w > 8192 || h > 8192)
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
            if (!ParseSize(argv[++i], width, height))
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

    tSDLPlatformBackend backend;
    if (!backend.mIsVideoReady())
    {
        std::fprintf(stderr, "RenderShelfToPNG: no video\n");
        return 1;
    }
    qSetPlatformBackend(&backend);
    int status = 0;
    {
        std::unique_ptr<OstrelOpenGLView> view(
            OstrelOpenGLView::mCreate(width, height, "RenderShelfToPNG"));
        if (!view)
        {
            std::fprintf(stderr, "RenderShelfToPNG: no window\n");
            qSetPlatformBackend(nullptr);
            return 1;
        }
        backend.mSetMainWindowVisible(true);
        tCapturingGraphics graphics(width, height);
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        if (LoadFonts(graphics.mGetFontManager(), app + "/Assets/Fonts") == 0)
            std::fprintf(stderr, "RenderShelfToPNG: no fonts in %s/Assets/Fonts\n", app.c_str());
        {
            tUIManager manager(&graphics, nullptr, nullptr);
            tUIManager::mSetUIManager(&manager);
            tUIManager::mSetAssetsPath(FromUTF8(app + "/Skins/Midnight"));
            tUIManager::mCreateAndAddDefaultUIControlLibrary();
            gAddApplicationControlLibrary();

            tEventManager events;
            tShelfPreviewScene scene;
            if (!gBuildShelfPreview(scene, unsigned(width), unsigned(height), events, 1.0))
                status = 1;
            else
            {
                tUIManager::mRender(true, true);
                if (graphics.fBGRA.empty())
                {
                    std::fprintf(stderr, "RenderShelfToPNG: nothing was drawn\n");
                    status = 1;
                }
                else if (!WritePNG(output, graphics.fBGRA, width, height))
                {
                    std::fprintf(stderr, "RenderShelfToPNG: cannot write %s\n", output);
                    status = 1;
                }
                else
                    std::printf("%s: %d x %d\n", output, width, height);
            }
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
    }
    qSetPlatformBackend(nullptr);
    return status;
}
