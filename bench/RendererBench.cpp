// A 2000 x 3000 page decoded by the FreeImage adapter (from a JPEG made here)
// becomes a texture through the renderer's texture path, which pads it to 2048 x 4096
// and fills the padding; against it, one bare glTexImage2D of the same pixels
// already laid out in a 2048 x 4096 buffer, in the same format. The texture
// path may cost at most 1.5 times the bare upload.
// Needs a display: xvfb-run build/release/bench/RendererBench

#include "Application/qMain.h"
#include "Application/qUIManagerServices.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/tUIBitmapData.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/tImage.h"
#include "Platform/tSDLPlatformBackend.h"
#include "Source/tFreeImageLibImage.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <FreeImage.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// 2048 and 4096 are the nearest powers of two at or above 2000 and 3000, the size the texture path
// is checked to produce at 301.
constexpr unsigned kPageWidth = 2000, kPageHeight = 3000;
constexpr unsigned kTextureWidth = 2048, kTextureHeight = 4096;

// A JPEG page decoded by the image adapter, which holds FreeImage's own
// bottom-up rows.
struct tDecodedPage
{
    // Draws a gradient page with noise from a fixed seed, so every run encodes the same picture.
    // It encodes it as a JPEG in memory and decodes it back through the adapter. fDecoded holds
    // only if the load succeeded at 2000 x 3000 and 24 bits.
    tDecodedPage()
    {
        FIBITMAP* drawn = FreeImage_Allocate(kPageWidth, kPageHeight, 24);
        std::mt19937 random(7);
        for (unsigned y = 0; y < kPageHeight; ++y)
        {
            BYTE* row = FreeImage_GetScanLine(drawn, int(y));
            for (unsigned x = 0; x < kPageWidth; ++x)
            {
                // The noise runs 0 to 47, added to each channel. For x = 800, y = 0 and noise 5,
                // the first byte is (100 + 5) & 255 = 105.
                const unsigned noise = random() % 48;
                row[x * 3 + 0] = BYTE((x / 8 + noise) & 255);
                row[x * 3 + 1] = BYTE((y / 12 + noise) & 255);
                row[x * 3 + 2] = BYTE(((x + y) / 20 + noise) & 255);
            }
        }
        FIMEMORY* jpeg = FreeImage_OpenMemory();
        FreeImage_SaveToMemory(FIF_JPEG, drawn, jpeg, JPEG_QUALITYGOOD);
        FreeImage_Unload(drawn);
        BYTE* bytes = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(jpeg, &bytes, &size);
        // The bytes are copied out because the buffer AcquireMemory hands back belongs to the
        // memory stream and goes away at CloseMemory.
        std::vector<unsigned char> file(bytes, bytes + size);
        FreeImage_CloseMemory(jpeg);
        tIOBuffer in(file.data(), file.size());
        in.mOpenForRead();
        fDecoded = fImage.mLoadImageFromOpenFile(&in) && fImage.mGetWidth() == kPageWidth &&
                   fImage.mGetHeight() == kPageHeight && fImage.mGetBitDepth() == 24;
    }

    tFreeImageLibImage fImage;
    bool fDecoded = false;
};

// A function-local static, so the page is built once, on the first call. Both benchmarks call it
// before their timed loops, so encoding and decoding are never timed.
tDecodedPage& Page()
{
    static tDecodedPage page;
    return page;
}

struct tWindow
{
    tSDLPlatformBackend fBackend;
    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tOpenGLGraphicsInterface> fGraphics;
};
// Set by main before any benchmark runs. Its fView stays null without a display, which Ready turns
// into a skipped benchmark.
tWindow* gWindow = nullptr;

bool Ready(benchmark::State& state)
{
    if (gWindow == nullptr || !gWindow->fView)
    {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return false;
    }
    return true;
}

void TexturePath(benchmark::State& state)
{
    if (!Ready(state))
        return;
    if (!Page().fDecoded)
    {
        state.SkipWithError("the adapter did not decode the page");
        return;
    }
    tImage& page = Page().fImage;
    for (auto _ : state)
    {
        std::unique_ptr<tUIBitmapData> texture(gWindow->fGraphics->mCreateTexture(&page, true));
        // glFinish makes the driver's upload finish inside the timed iteration. The one after the
        // reset does the same for the deletion, so no work spills into the next iteration.
        glFinish();
        // Checked on every iteration, so a texture of another size stops the run instead of timing
        // a different upload.
        if (texture == nullptr || texture->mGetTextureWidth() != kTextureWidth ||
            texture->mGetTextureHeight() != kTextureHeight)
        {
            state.SkipWithError("the page did not become a 2048 x 4096 texture");
            return;
        }
        texture.reset();
        glFinish();
    }
}
BENCHMARK(TexturePath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareUpload(benchmark::State& state)
{
    if (!Ready(state))
        return;
    // The same rows, already in a buffer of the texture's size.
    tImage& page = Page().fImage;
    // 2048 x 4096 x 3 = 25,165,824 zeroed bytes. Only the first 3000 rows and 6000 bytes of each
    // row are filled; the rest stays zero.
    std::vector<unsigned char> padded(size_t(kTextureWidth) * kTextureHeight * 3);
    for (unsigned y = 0; y < kPageHeight; ++y)
        std::memcpy(&padded[size_t(y) * kTextureWidth * 3],
                    page.mGetFullImage() + size_t(y) * page.mGetRowWidthInBytes(),
                    size_t(kPageWidth) * 3);
    // Byte alignment for the loop's uploads. It is set back to 4, GL's default, at 341.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureWidth, kTextureHeight, 0, GL_BGR,
                     GL_UNSIGNED_BYTE, padded.data());
        glFinish();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
        glFinish();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
BENCHMARK(BareUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}

void qUIManagerSetScreenSize(unsigned long, unsigned long)
{
}

bool qUIManagerReshapeScreen(unsigned long, unsigned long)
{
    return false;
}

void qUIManagerInvalidateFrame()
{
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tWindow window;
    // The window is made only when DISPLAY is set and the backend reports video ready. Otherwise
    // fView stays null and both benchmarks skip with an error.
    if (std::getenv("DISPLAY") != nullptr && window.fBackend.mIsVideoReady())
    {
        qSetPlatformBackend(&window.fBackend);
        window.fView.reset(OstrelOpenGLView::mCreate(320, 240, "RendererBench"));
        if (window.fView)
            window.fGraphics = std::make_unique<tOpenGLGraphicsInterface>();
    }
    gWindow = &window;
    tTimeReporter reporter(tTimeReporter::kRealTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // UseRealTime gives each benchmark's name the "/real_time" suffix these lookups use.
    const double path = reporter.seconds("TexturePath/real_time");
    const double bare = reporter.seconds("BareUpload/real_time");
    tBenchVerdict verdict;
    std::printf(
        "\nSummary (2000 x 3000 page decoded by the FreeImage adapter, texture 2048 x 4096)\n");
    verdict.mShow("texture path", path * 1e3, "ms");
    verdict.mShow("bare upload", bare * 1e3, "ms");
    verdict.mAtMost("texture path / bare upload", tBenchVerdict::mRatio(path, bare), 1.5);
    const int result = verdict.mFinish();
    // Torn down in reverse order of creation: the graphics interface, then the view, then the
    // backend registration.
    window.fGraphics.reset();
    window.fView.reset();
    qSetPlatformBackend(nullptr);
    gWindow = nullptr;
    return result;
}
