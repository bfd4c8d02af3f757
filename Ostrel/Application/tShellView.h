#pragma once

// The drawing view as the application delegate sees it: the OpenGL view
// registers itself with OstrelController::mSetView when it is created, as an
// outlet is connected when the window is loaded.
class tShellView
{
public:
    virtual ~tShellView() = default;

    // The window's drawing area is to be, or has become, width x height:
    // resize the window around it (keeping its top-left corner), reshape, and
    // tell the UI manager and the application object.
    virtual void mResizeToSize(int width, int height) = 0;
    virtual void mGetViewSize(float& width, float& height) const = 0;
    // The window system reports a size the view already has (its own resize
    // coming back): only now may the drawing area have that size.
    virtual void mDrawingAreaCaughtUp() {}

    // Captured full screen of the view.
    virtual bool mIsFullScreen() const = 0;
    virtual void mSetFullScreenMode(int width, int height) = 0;
    virtual void mSetWindowedMode() = 0;
};
