// The reader's magnifier over a 2000 x 3000 page in a 1280 x 900 window, drawn
// by the real renderer with the skin's frame: the page lies at (340, 0), 600
// by 900, and the mouse moves 200 times over it, each move to a place that
// shows another part of the source, so each makes the 730 x 430 texture of
// the visible part again.
//
// A step is timed from queuing the move to the end of its frame (event
// routing, updates, drawing and glFinish; no wait for the next tick). Between
// steps a bare upload of a 730 x 430 texture from the same source rows
// (glTexImage2D, glFinish, delete) and an unchanged frame with the bar are
// timed; what a step adds to the unchanged frame after it, median, may be at
// most twice the bare upload's. (The whole step against the bare upload is
// printed too: with a software renderer a frame with the bar's dimmed backdrop
// alone costs several uploads.) For reference, in the same run: the same part
// through the engine's texture device, a move handled without drawing, and
// the window's frame without the bar.
// Needs a display: xvfb-run build/release/bench/ZoomBarBench

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Graphics/OpenGL/tTextureDevice.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "tBenchUIWindow.h"
#include "tBenchVerdict.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

namespace
{

using tClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 900;
constexpr long kImageWidth = 2000, kImageHeight = 3000;
constexpr long kVisibleWidth = 730, kVisibleHeight = 430;
constexpr int kSteps = 200;

double gNow = 1.0;

double Seconds(tClock::time_point start)
{
    return std::chrono::duration<double>(tClock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

tImage* Page()
{
    auto* image = new tImage(kImageWidth, kImageHeight, 24);
    const unsigned long rowBytes = gImageRowBytes(kImageWidth, 24);
    unsigned char* pixels = gNewImageBuffer(kImageHeight, rowBytes);
    for (long y = 0; y < kImageHeight; ++y)
        for (long x = 0; x < kImageWidth; ++x)
        {
            unsigned char* at = pixels + y * long(rowBytes) + x * 3;
            at[0] = uint8_t(x ^ y);
            at[1] = uint8_t(y);
            at[2] = uint8_t(x);
        }
    image->mSetRowWidthInBytes(rowBytes);
    image->mSetFullImage(pixels);
    image->mSetDeleteFullImageDataOnExit(true);
    return image;
}

bool PageRect(void*, rect2D<long>& rect)
{
    rect = rect2D<long>(340, 0, 940, 900);
    return true;
}

// One move as the main loop handles it and the frame it draws.
double Step(tEventManager& events, long x, long y, bool draw = true)
{
    const tClock::time_point start = tClock::now();
    auto* event = new tMouseEvent;
    event->fType = kMouseMove;
    event->fX = int32_t(x);
    event->fY = int32_t(y);
    event->fTime = gNow;
    events.mAddMessage(event);
    tUIManager::mProcessEvents(&events);
    events.mReleaseHandledAndOldEvents(-1e300, 0);
    gNow += 0.01;
    tUIManager::mUpdate(gNow);
    if (draw)
        tUIManager::mRender(false, false);
    glFinish();
    return Seconds(start);
}

double Unchanged()
{
    const tClock::time_point start = tClock::now();
    gNow += 0.01;
    tUIManager::mUpdate(gNow);
    tUIManager::mRender(false, false);
    glFinish();
    return Seconds(start);
}

// The visible part's size uploaded from the source's rows, nothing else.
double BareUpload(tImage& page, long left, long top)
{
    const tClock::time_point start = tClock::now();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(kImageWidth));
    const unsigned char* first =
        page.mGetFullImage() + top * long(page.mGetRowWidthInBytes()) + left * 3;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(kVisibleWidth), GLsizei(kVisibleHeight), 0,
                 GL_BGR, GL_UNSIGNED_BYTE, first);
    glFinish();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDeleteTextures(1, &name);
    return Seconds(start);
}

// The same part through the engine's texture device: a power-of-two texture
// with the part in its corner and its edges repeated.
double DeviceUpload(tImage& page, long left, long top)
{
    const tClock::time_point start = tClock::now();
    const unsigned char* first =
        page.mGetFullImage() + top * long(page.mGetRowWidthInBytes()) + left * 3;
    uint32_t name = 0;
    tTextureDevice::mGet()->mCreateTexture(name, first, uint32_t(kVisibleWidth),
                                           uint32_t(kVisibleHeight), page.mGetRowWidthInBytes(),
                                           gTextureFormatForDepth(24, false));
    glFinish();
    tTextureDevice::mGet()->mDeleteTexture(name);
    return Seconds(start);
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    tBenchUIWindow window;
    if (!window.mOpen(kWidth, kHeight, "ZoomBar"))
    {
        std::printf("needs a display (run under xvfb-run)\n");
        verdict.mFailed("a window");
        return verdict.mFinish();
    }
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    auto* library = new tUIControlLibrary();
    library->mRegisterObject<tZoomBar>();
    tUIManager::mAddControlLibrary(library);
    tPreferences prefs(static_cast<const char*>(nullptr));
    tPreferences settings(static_cast<const char*>(nullptr));
    gUserPrefs = &prefs;
    gSettings = &settings;
    const std::string skin = std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight";
    tUIManager::mSetAssetsPath(tString(skin.c_str()));

    auto* screen = new tUIScreen();
    tUIManager::mSetScreen(screen, kWidth, kHeight);
    tUIXmlSerializer loader;
    if (!loader.mLoadThemeFile(tString("res://UIXML/Theme.xml"), screen))
        verdict.mFailed("the skin's theme");
    auto* area = new tDirectLayout();
    area->mSetSize(kWidth, kHeight);
    screen->mAddControl(area);
    auto* bar = new tZoomBar();
    bar->imageRectCallback = &PageRect;
    area->mAddControl(bar);
    bar->mFinishedLoading();
    tUIManager::mUpdate(gNow);

    tImage* page = Page();
    bar->mSetImage(tAutoPtr<tImage>(page), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    tEventManager events;
    Step(events, 640, 450);
    Step(events, 641, 451);

    std::vector<double> steps, uploads, unchanged, handled, device, added;
    int remade = 0;
    for (int i = 0; i < kSteps; ++i)
    {
        // Over the page, never twice at one place.
        const long x = 360 + (i * 37) % 560;
        const long y = 20 + (i * 53) % 860;
        const tUIBitmapData* before = bar->texture;
        const rect2D<long> beforeRect = bar->textureRect;
        steps.push_back(Step(events, x, y));
        if (bar->texture != before || bar->textureRect.left != beforeRect.left ||
            bar->textureRect.top != beforeRect.top)
            ++remade;
        uploads.push_back(BareUpload(*page, bar->visibleRect.left, bar->visibleRect.top));
        device.push_back(DeviceUpload(*page, bar->visibleRect.left, bar->visibleRect.top));
        unchanged.push_back(Unchanged());
        added.push_back(steps.back() - unchanged.back());
        handled.push_back(Step(events, x + 1, y + 1, false));
    }
    // The same window without the bar: what any frame costs here.
    bar->mHideBar();
    std::vector<double> empty;
    for (int i = 0; i < 50; ++i)
        empty.push_back(Unchanged());
    const bool full = bar->mGetContent() != nullptr && bar->contentWidth == kVisibleWidth &&
                      bar->contentHeight == kVisibleHeight;

    std::printf("\nSummary (2000 x 3000 page, 730 x 430 visible, %d moves, medians)\n", kSteps);
    if (!full)
        verdict.mFailed("a 730 x 430 magnifier");
    if (remade < kSteps * 9 / 10)
        verdict.mFailed("a new visible part at each move");
    verdict.mShow("moves that made the texture again", remade, "");
    verdict.mShow("bare 730 x 430 upload", Median(uploads) * 1e3, "ms");
    verdict.mShow("magnifier step", Median(steps) * 1e3, "ms");
    verdict.mShow("unchanged frame", Median(unchanged) * 1e3, "ms");
    verdict.mShow("frame without the bar", Median(empty) * 1e3, "ms");
    verdict.mShow("the texture device's upload", Median(device) * 1e3, "ms");
    verdict.mShow("a move handled, not drawn", Median(handled) * 1e3, "ms");
    verdict.mShow("step / bare upload", tBenchVerdict::mRatio(Median(steps), Median(uploads)), "");
    verdict.mShow("what a step adds to an unchanged frame", Median(added) * 1e3, "ms");
    verdict.mAtMost("that / bare upload", tBenchVerdict::mRatio(Median(added), Median(uploads)),
                    2.0);
    const int result = verdict.mFinish();
    bar->mReleaseImage();
    tUIManager::mSetScreen(nullptr, kWidth, kHeight);
    gUserPrefs = nullptr;
    gSettings = nullptr;
    tUIManager::mReleaseUIControlLibraries();
    return result;
}
