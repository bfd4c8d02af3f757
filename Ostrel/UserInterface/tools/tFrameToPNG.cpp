/*
 * Helpers for the programs that draw the UI into a PNG file. mOpen installs the SDL backend as the
 * platform's and creates the GL view. tFrameCapturingGraphics renders as usual, but its mPresent
 * first copies the back buffer into fBGRA. gDrawScreenToPNG renders one frame through the UI
 * manager, and gWriteFramePNG then hands fBGRA to the PNG codec as a top-down 32-bit bitmap. fBGRA
 * is the only state shared between the renderer and the writer.
 */
#include "UserInterface/tools/tFrameToPNG.h"

#include "DrawText/tFontManagerBase.h"
#include "Files/tIOUtils.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "UserInterface/Core/tUIManager.h"

#include <GL/gl.h>
#include <dirent.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>

// The text must be a decimal width, then 'x' or 'X', then a decimal height with nothing after it.
// "640x480" gives 640 and 480. "12" fails at the missing separator, and "640x480px" fails at the
// trailing text. On failure, width and height are left untouched.
bool gParseWindowSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    // end == rest rejects "640x" with no height. The 1..8192 check comes before the int casts, so
    // both casts always fit.
    if (end == rest || *end != 0 || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

tString gStringFromUTF8(const std::string& text)
{
    return tString(reinterpret_cast<const unsigned char*>(text.c_str()));
}

// Returns 0 without reading anything when manager is null or the folder cannot be opened. An entry
// counts as a font only if its name is longer than four characters and ends in .ttf or .otf in any
// case, so a file named just ".ttf" is skipped. Only loads that report success are counted, and a
// failed font does not end the walk.
long gLoadFontFolder(tFontManagerBase* manager, const std::string& folder)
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
        if (font && manager->mLoadFont(gStringFromUTF8(folder + "/" + name), false))
            ++loaded;
    }
    closedir(dir);
    return loaded;
}

// The view goes first. The platform backend is cleared only if mOpen installed it, so the platform
// is not left pointing at fBackend once this object is gone.
tFrameWindow::~tFrameWindow()
{
    fView.reset();
    if (fInstalled)
        qSetPlatformBackend(nullptr);
}

// The backend is installed before the view is made, and it stays installed if view creation fails.
// fInstalled lets the destructor undo the install in either case.
bool tFrameWindow::mOpen(int width, int height, const char* title, const char*& failure)
{
    if (!fBackend.mIsVideoReady())
    {
        failure = "no video";
        return false;
    }
    qSetPlatformBackend(&fBackend);
    fInstalled = true;
    fView.reset(OstrelOpenGLView::mCreate(width, height, title));
    if (!fView)
    {
        failure = "no window";
        return false;
    }
    fBackend.mSetMainWindowVisible(true);
    return true;
}

// The back buffer is read before the base class presents, because OpenGL leaves its content
// undefined after a swap. A pack alignment of 1 keeps rows of any width unpadded, so the buffer is
// exactly width × height × 4 bytes.
void tFrameCapturingGraphics::mPresent()
{
    glFinish();
    std::vector<unsigned char> rgba(std::size_t(fWidth) * fHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fWidth, fHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    fBGRA.assign(rgba.size(), 0);
    // Output row y takes GL row fHeight - 1 - y; at a height of 240, output row 0 comes from GL
    // row 239.
    for (int y = 0; y < fHeight; ++y)
        for (int x = 0; x < fWidth; ++x)
        {
            // OpenGL's rows go bottom-up.
            const unsigned char* p = &rgba[(std::size_t(fHeight - 1 - y) * fWidth + x) * 4];
            unsigned char* q = &fBGRA[(std::size_t(y) * fWidth + x) * 4];
            // Red and blue swap places, and alpha is forced opaque: the RGBA bytes r, g, b, a
            // become b, g, r, 0xFF.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = 0xFF;
        }
    tOpenGLGraphicsInterface::mPresent();
}

// The shell path is first converted to the engine's neutral form, and a refused conversion fails
// the write. The bitmap is marked top-down to match the row order that mPresent produced.
bool gWriteFramePNG(const char* path, std::vector<unsigned char>& bgra, int width, int height)
{
    tString neutral;
    if (!tIOUtils::mNativeToNeutralFileName(gStringFromUTF8(path), neutral))
        return false;
    tBMPImage image(bgra.data(), unsigned(width), unsigned(height), 32);
    image.mSetTopDown(true);
    return tPNGImage::mWriteFile(&image, neutral);
}

// fBGRA is filled only by mPresent, so a buffer that is still empty after rendering is reported as
// nothing drawn. On success, the size is printed to standard output.
int gDrawScreenToPNG(tFrameCapturingGraphics& graphics, const char* tool, const char* output)
{
    tUIManager::mRender(true, true);
    if (graphics.fBGRA.empty())
    {
        std::fprintf(stderr, "%s: nothing was drawn\n", tool);
        return 1;
    }
    if (!gWriteFramePNG(output, graphics.fBGRA, graphics.mGetWidth(), graphics.mGetHeight()))
    {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, output);
        return 1;
    }
    std::printf("%s: %d x %d\n", output, graphics.mGetWidth(), graphics.mGetHeight());
    return 0;
}
