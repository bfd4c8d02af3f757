#pragma once

#include "Platform/tPlatformDisplayMode.h"
#include "Platform/tPlatformEvent.h"

#include <cstdint>
#include <string>
#include <vector>

// The operating system as the engine's shell sees it: a clock, input, one main
// window with an OpenGL context, the displays and their modes, a splash image,
// the clipboard and message boxes. tSDLPlatformBackend is the real one;
// tHeadlessPlatformBackend has no window, a fixed clock and scripted input, so
// that tests drive the engine deterministically.
//
// Unless a comment says otherwise, every operation is for the main thread.
// Screen coordinates have their origin at the top-left corner of display 0.
class tPlatformBackend
{
public:
    virtual ~tPlatformBackend();

    // Milliseconds of the engine clock (any thread).
    virtual double mMilliseconds() = 0;

    // Waits until input arrives or timeoutMs passes, then appends everything
    // that is pending. A timeout of 0 only collects what is there.
    virtual void mWaitForEvents(double timeoutMs, std::vector<tPlatformEvent>& events) = 0;
    // Ends a running mWaitForEvents early (any thread).
    virtual void mWakeUp() = 0;

    // The current modifier state as eKeyModifiers bits (never the keypad bit).
    virtual uint32_t mGetModifierFlags() = 0;
    virtual bool mIsCapsLockOn() = 0;

    // The main window: a drawing area of width x height with an OpenGL
    // compatibility context, made current. It stays hidden until shown.
    virtual bool mCreateMainWindow(int width, int height, const char* title) = 0;
    virtual void mDestroyMainWindow() = 0;
    virtual bool mHasMainWindow() = 0;
    virtual bool mHasOpenGLContext() = 0;
    virtual void mSetMainWindowVisible(bool visible) = 0;
    virtual bool mIsMainWindowVisible() = 0;
    // The drawing area's size in window units and in pixels, and its position.
    virtual void mGetWindowSize(int& width, int& height) = 0;
    virtual void mGetDrawableSize(int& width, int& height) = 0;
    virtual void mGetWindowPosition(int& x, int& y) = 0;
    // Resizes the drawing area; its top-left corner stays where it is.
    virtual void mSetWindowSize(int width, int height) = 0;
    virtual void mSetWindowPosition(int x, int y) = 0;
    // The frame the window system draws around the drawing area.
    virtual void mGetWindowBorders(int& top, int& left, int& bottom, int& right) = 0;
    virtual void mMinimizeMainWindow() = 0;
    virtual void mRaiseMainWindow() = 0;
    // Presents the frame drawn into the OpenGL context.
    virtual void mSwapBuffers() = 0;

    // Displays: the usable area leaves out panels and docks.
    virtual int mGetDisplayCount() = 0;
    virtual bool mGetDisplayBounds(int display, int& x, int& y, int& width, int& height) = 0;
    virtual bool mGetDisplayUsableBounds(int display, int& x, int& y, int& width, int& height) = 0;
    // Modes of display 0, and the mode its desktop runs in.
    virtual void mGetDisplayModes(std::vector<tPlatformDisplayMode>& modes) = 0;
    virtual bool mGetDesktopDisplayMode(tPlatformDisplayMode& mode) = 0;

    // Full screen: the window covers display 0 in the given mode; the desktop
    // form keeps the desktop's mode (a borderless top-most window). Leaving
    // restores the desktop mode and the window's earlier frame.
    virtual bool mEnterFullScreen(const tPlatformDisplayMode& mode) = 0;
    virtual bool mEnterDesktopFullScreen() = 0;
    virtual bool mLeaveFullScreen() = 0;

    // The encoded image (PNG, JPEG, BMP, ...) drawn in the main window, centred
    // on black and scaled down to fit, over every frame until dismissed; false
    // when the bytes do not decode.
    virtual bool mShowSplashImage(const void* bytes, unsigned long length) = 0;
    virtual void mDismissSplash() = 0;
    virtual bool mIsSplashShown() = 0;

    // Text on the system clipboard, UTF-8.
    virtual bool mHasClipboardText() = 0;
    virtual bool mGetClipboardText(std::string& text) = 0;
    virtual bool mSetClipboardText(const std::string& text) = 0;

    // A modal alert with one button; returns when the user dismissed it.
    virtual void mShowMessageBox(const std::string& title, const std::string& message) = 0;

    // Which drops the window accepts: file names, text.
    virtual void mAcceptDrops(bool files, bool text) = 0;
};

// The backend in use; null until the shell or a test installs one. The caller
// keeps ownership.
tPlatformBackend* qGetPlatformBackend();
void qSetPlatformBackend(tPlatformBackend* backend);
