#pragma once

#include "Application/tShellView.h"
#include "Platform/tPlatformDisplayMode.h"

#include <vector>

// The view everything is drawn in: the main window's OpenGL context with the
// fixed state and the top-left-origin 2D projection the renderer relies on. It
// presents frames, resizes the window around itself, switches display 0 into
// and out of a full-screen mode, and tells the UI manager and the application
// object every new size. There are no display fades on this platform.
class OstrelOpenGLView : public tShellView
{
public:
    // initWithFrame: the main window with its context; null (with the reason
    // on standard error) when it cannot be made. The view registers itself
    // with the application delegate.
    static OstrelOpenGLView* mCreate(int width, int height, const char* title);
    ~OstrelOpenGLView() override;

    static OstrelOpenGLView* mSharedView();

    // The display mode best matching the size: that size at the depth (the
    // highest refresh rate among them), else the smallest larger mode, else the
    // largest; modes of the depth first, others only when none has it.
    static tPlatformDisplayMode mBestDisplayMode(const std::vector<tPlatformDisplayMode>& modes,
                                                 unsigned width, unsigned height,
                                                 unsigned bitsPerPixel);

    void mPrepareOpenGL();
    void mReshape();
    void mDrawRect();

    void mResizeToSize(int width, int height) override;
    void mResizeFullScreen(int width, int height);
    void mPerformToggleFullScreen();
    void mRestoreOriginalDisplayMode();

    void mGetViewSize(float& width, float& height) const override;
    void mDrawingAreaCaughtUp() override;
    void mSetFullScreenSize(float width, float height);
    bool mIsFullScreen() const override { return fFullScreen; }
    void mSetFullScreenMode(int width, int height) override;
    void mSetWindowedMode() override;

private:
    OstrelOpenGLView() = default;
    void mAnnounceSize();

    float fViewWidth = 0;
    float fViewHeight = 0;
    float fFullScreenWidth = 0;
    float fFullScreenHeight = 0;
    bool fFullScreen = false;
    tPlatformDisplayMode fOriginalDisplayMode;
};

// The view's functions for the engine and the surface.
void RefreshOpenGLView();
void ResizeOpenGLView(int width, int height);
void ResizeFullScreenOpenGLView(int width, int height);
unsigned long GetViewportWidth();
unsigned long GetViewportHeight();
// When windowed: with both positive, the full-screen size becomes (width,
// height); then into full screen.
void SetFullScreenMode(int width, int height);
void SetWindowedMode();
bool IsFullScreen();
void RestoreOriginalDisplayMode();
// Reads the OpenGL error; logs one to standard error and returns it.
unsigned glReportError();
