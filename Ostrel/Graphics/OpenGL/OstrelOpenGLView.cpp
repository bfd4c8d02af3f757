/*
 * Implements the OpenGL view over the platform backend. mCreate makes the main window, sets the
 * fixed GL state and projection, and publishes the view in a file-level pointer and to the
 * controller; the destructor withdraws both. Every size change ends in mAnnounceSize, which
 * reshapes the projection and reports the size to the UI manager and the application. Full screen
 * uses the mode picked by mBestDisplayMode and is left through the backend. The free functions
 * forward to the shared view and do nothing while there is none.
 */
#include "Graphics/OpenGL/OstrelOpenGLView.h"

#include "Application/OstrelApplication.h"
#include "Application/OstrelController.h"
#include "Application/qApplicationShell.h"
#include "Application/qUIManagerServices.h"
#include "Platform/tPlatformBackend.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>

namespace
{

// Set only by mCreate and cleared by that view's destructor.
OstrelOpenGLView* gSharedOpenGLView = nullptr;

const char* ErrorText(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "invalid enumerant";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_STACK_OVERFLOW:
        return "stack overflow";
    case GL_STACK_UNDERFLOW:
        return "stack underflow";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}

// GL calls are skipped without a backend or context, so these functions can run before the window
// exists or after it is gone.
bool HasContext()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    return backend != nullptr && backend->mHasOpenGLContext();
}

uint64_t Pixels(const tPlatformDisplayMode& mode)
{
    // The product is taken in 64 bits so that large modes cannot overflow it.
    return uint64_t(mode.fWidth) * mode.fHeight;
}

} // namespace

unsigned glReportError()
{
    // Without a context, glGetError is not called and 0 is returned, which is GL_NO_ERROR.
    if (!HasContext())
        return 0;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        fprintf(stderr, "[Ostrel] OpenGL error: %s\n", ErrorText(error));
    return error;
}

OstrelOpenGLView* OstrelOpenGLView::mCreate(int width, int height, const char* title)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr || !backend->mCreateMainWindow(width, height, title))
    {
        fprintf(stderr, "[Ostrel] Unable to create the windowed OpenGL context.\n");
        glReportError();
        return nullptr;
    }
    OstrelOpenGLView* view = new OstrelOpenGLView;
    view->fViewWidth = float(width);
    view->fViewHeight = float(height);
    // When no desktop mode is reported, the full-screen size stays 0. mBestDisplayMode then treats
    // every mode as covering it and picks the one with the fewest pixels.
    tPlatformDisplayMode desktop;
    if (backend->mGetDesktopDisplayMode(desktop))
    {
        view->fFullScreenWidth = float(desktop.fWidth);
        view->fFullScreenHeight = float(desktop.fHeight);
    }
    // The view is published only once the window, the GL state and the first size are in place.
    view->mPrepareOpenGL();
    view->mReshape();
    OstrelApplication::mShared().mContentFrameSizeChanged(view->fViewWidth, view->fViewHeight);
    gSharedOpenGLView = view;
    OstrelController::mShared().mSetView(view);
    return view;
}

OstrelOpenGLView::~OstrelOpenGLView()
{
    // The registrations are cleared only if they still point at this view.
    if (gSharedOpenGLView == this)
        gSharedOpenGLView = nullptr;
    if (OstrelController::mShared().mGetView() == this)
        OstrelController::mShared().mSetView(nullptr);
    // Full screen is left before the window is destroyed.
    if (fFullScreen)
        mRestoreOriginalDisplayMode();
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mDestroyMainWindow();
}

OstrelOpenGLView* OstrelOpenGLView::mSharedView()
{
    return gSharedOpenGLView;
}

tPlatformDisplayMode
OstrelOpenGLView::mBestDisplayMode(const std::vector<tPlatformDisplayMode>& modes, unsigned width,
                                   unsigned height, unsigned bitsPerPixel)
{
    // Candidates are the modes of the wanted depth, or all modes when none has it. An empty list
    // yields a default-constructed mode, and callers reject a result of zero width.
    std::vector<tPlatformDisplayMode> candidates;
    for (const tPlatformDisplayMode& mode : modes)
        if (mode.fBitsPerPixel == bitsPerPixel)
            candidates.push_back(mode);
    if (candidates.empty())
        candidates = modes;
    if (candidates.empty())
        return tPlatformDisplayMode();

    const tPlatformDisplayMode* best = nullptr;
    // Ranking rules. An exact size wins, and among exact sizes the higher refresh rate wins. Next,
    // a mode covering the size beats one that does not. Among covering modes fewer pixels win;
    // among the rest, more pixels win. Any remaining tie goes to the higher refresh rate. Because
    // the comparisons are strict, the earlier of two equal modes stays. Example: for 1024×768
    // among 800×600, 1280×1024 and 1920×1080, the last two cover it and 1280×1024 wins.
    auto better = [&](const tPlatformDisplayMode& mode)
    {
        if (best == nullptr)
            return true;
        const bool fits = mode.fWidth >= width && mode.fHeight >= height;
        const bool bestFits = best->fWidth >= width && best->fHeight >= height;
        const bool exact = mode.fWidth == width && mode.fHeight == height;
        const bool bestExact = best->fWidth == width && best->fHeight == height;
        if (exact != bestExact)
            return exact;
        if (exact)
            return mode.fRefreshRate > best->fRefreshRate;
        if (fits != bestFits)
            return fits;
        if (Pixels(mode) != Pixels(*best))
            return fits ? Pixels(mode) < Pixels(*best) : Pixels(mode) > Pixels(*best);
        return mode.fRefreshRate > best->fRefreshRate;
    };
    for (const tPlatformDisplayMode& mode : candidates)
        if (better(mode))
            best = &mode;
    // best cannot be null here, because the first candidate is always accepted.
    return *best;
}

void OstrelOpenGLView::mPrepareOpenGL()
{
    if (!HasContext())
        return;
    // Fixed 2D state: no depth test, standard alpha blending when enabled, and the scissor test
    // left on.
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Primitives switch blending on as they need it.
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void OstrelOpenGLView::mReshape()
{
    if (HasContext())
    {
        // The drawable's pixel size may differ from the view size. The projection uses view units
        // and the viewport uses pixels, so an 800×600 view on a 1600×1200 drawable maps one unit
        // to two pixels. A non-positive reading falls back to the view size.
        int pixelsWide = 0, pixelsHigh = 0;
        qGetPlatformBackend()->mGetDrawableSize(pixelsWide, pixelsHigh);
        if (pixelsWide <= 0 || pixelsHigh <= 0)
        {
            pixelsWide = int(fViewWidth);
            pixelsHigh = int(fViewHeight);
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Origin top-left, y growing downwards.
        glOrtho(0, fViewWidth, fViewHeight, 0, -1, 1);
        glViewport(0, 0, pixelsWide, pixelsHigh);
        glMatrixMode(GL_MODELVIEW);
    }
    // This is logged whether or not a context exists.
    fprintf(stderr, "[Ostrel] Reshaping OpenGL to %.0f, %.0f\n", double(fViewWidth),
            double(fViewHeight));
}

void OstrelOpenGLView::mDrawingAreaCaughtUp()
{
    if (!HasContext())
        return;
    mReshape();
    // The driver takes the window's new size for its buffers after a swap:
    // one empty frame now, so that the next one is drawn whole.
    glClear(GL_COLOR_BUFFER_BIT);
    qGetPlatformBackend()->mSwapBuffers();
}

void OstrelOpenGLView::mDrawRect()
{
    // Only presents the back buffer.
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mSwapBuffers();
}

void OstrelOpenGLView::mAnnounceSize()
{
    mReshape();
    // Negative sizes are clamped to 0 before the unsigned conversion.
    qUIManagerSetScreenSize(static_cast<unsigned long>(std::max(fViewWidth, 0.0f)),
                            static_cast<unsigned long>(std::max(fViewHeight, 0.0f)));
    OstrelApplication::mShared().mContentFrameSizeChanged(fViewWidth, fViewHeight);
}

void OstrelOpenGLView::mResizeToSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    tPlatformBackend* backend = qGetPlatformBackend();
    // The window is resized only when windowed, not borderless-topmost, and actually different in
    // size. The view size and the announcement follow for any positive size.
    if (backend != nullptr && !fFullScreen && !GetBorderlessTopmostState())
    {
        int w = 0, h = 0;
        backend->mGetWindowSize(w, h);
        if (w != width || h != height)
            backend->mSetWindowSize(width, height);
    }
    fViewWidth = float(width);
    fViewHeight = float(height);
    mAnnounceSize();
}

void OstrelOpenGLView::mPerformToggleFullScreen()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr || !backend->mHasMainWindow())
        return;
    // When leaving full screen, the view takes the window size that the backend reports
    // afterwards.
    if (fFullScreen)
    {
        backend->mLeaveFullScreen();
        fFullScreen = false;
        int w = 0, h = 0;
        backend->mGetWindowSize(w, h);
        fViewWidth = float(w);
        fViewHeight = float(h);
    }
    else
    {
        // When entering, the mode nearest the stored full-screen size at 32 bits is chosen and the
        // desktop mode is saved first. If there is no usable mode or the switch fails, the flag
        // and view size stay as they were and nothing is announced.
        std::vector<tPlatformDisplayMode> modes;
        backend->mGetDisplayModes(modes);
        const tPlatformDisplayMode mode =
            mBestDisplayMode(modes, unsigned(std::max(fFullScreenWidth, 0.0f)),
                             unsigned(std::max(fFullScreenHeight, 0.0f)), 32);
        if (mode.fWidth == 0 || mode.fHeight == 0)
            return;
        backend->mGetDesktopDisplayMode(fOriginalDisplayMode);
        if (!backend->mEnterFullScreen(mode))
            return;
        fFullScreen = true;
        fViewWidth = float(mode.fWidth);
        fViewHeight = float(mode.fHeight);
    }
    mAnnounceSize();
}

void OstrelOpenGLView::mResizeFullScreen(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return;
    // The requested size is stored as both the view size and the full-screen size before the
    // switch is attempted.
    fFullScreenWidth = fViewWidth = float(width);
    fFullScreenHeight = fViewHeight = float(height);
    std::vector<tPlatformDisplayMode> modes;
    backend->mGetDisplayModes(modes);
    const tPlatformDisplayMode mode =
        mBestDisplayMode(modes, unsigned(width), unsigned(height), 32);
    if (mode.fWidth == 0 || !backend->mEnterFullScreen(mode))
        return;
    // One context serves both modes, so textures survive the switch.
    mPrepareOpenGL();
    mAnnounceSize();
}

void OstrelOpenGLView::mRestoreOriginalDisplayMode()
{
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mLeaveFullScreen();
    fFullScreen = false;
}

void OstrelOpenGLView::mGetViewSize(float& width, float& height) const
{
    width = fViewWidth;
    height = fViewHeight;
}

void OstrelOpenGLView::mSetFullScreenSize(float width, float height)
{
    fFullScreenWidth = width;
    fFullScreenHeight = height;
}

void OstrelOpenGLView::mSetFullScreenMode(int width, int height)
{
    // Does nothing when already full screen. A non-positive size keeps the stored full-screen
    // size.
    if (fFullScreen)
        return;
    if (width > 0 && height > 0)
        mSetFullScreenSize(float(width), float(height));
    mPerformToggleFullScreen();
}

void OstrelOpenGLView::mSetWindowedMode()
{
    // Toggles only when full screen, so calling it while windowed does nothing.
    if (fFullScreen)
        mPerformToggleFullScreen();
}

void RefreshOpenGLView()
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mDrawRect();
}

void ResizeOpenGLView(int width, int height)
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mResizeToSize(width, height);
}

void ResizeFullScreenOpenGLView(int width, int height)
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mResizeFullScreen(width, height);
}

unsigned long GetViewportWidth()
{
    float width = 0, height = 0;
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mGetViewSize(width, height);
    // A missing view or a negative size reads as 0, and the fraction is dropped; e.g. 799.9 gives
    // 799.
    return width > 0 ? static_cast<unsigned long>(width) : 0;
}

unsigned long GetViewportHeight()
{
    float width = 0, height = 0;
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mGetViewSize(width, height);
    return height > 0 ? static_cast<unsigned long>(height) : 0;
}

void SetFullScreenMode(int width, int height)
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mSetFullScreenMode(width, height);
}

void SetWindowedMode()
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mSetWindowedMode();
}

bool IsFullScreen()
{
    OstrelOpenGLView* view = OstrelOpenGLView::mSharedView();
    return view != nullptr && view->mIsFullScreen();
}

void RestoreOriginalDisplayMode()
{
    if (OstrelOpenGLView* view = OstrelOpenGLView::mSharedView())
        view->mRestoreOriginalDisplayMode();
}
