#pragma once

#include "Platform/tPlatformBackend.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Surface;

// The platform on SDL2: one resizable window with an OpenGL 2.1 compatibility
// context (the renderer draws with the fixed-function pipeline), waiting on
// SDL's event queue between ticks, SDL's clipboard and message boxes. The
// splash image is drawn into the main window itself, over every frame presented
// while it shows.
class tSDLPlatformBackend : public tPlatformBackend
{
public:
    tSDLPlatformBackend();
    ~tSDLPlatformBackend() override;

    tSDLPlatformBackend(const tSDLPlatformBackend&) = delete;
    tSDLPlatformBackend& operator=(const tSDLPlatformBackend&) = delete;

    // Whether SDL's video subsystem started (no display: false). Message boxes
    // are tried without it too.
    bool mIsVideoReady() const { return fVideoReady; }

    // Synthetic window-system news, through SDL's own queue as the window
    // system would deliver it: a quit request, and files dropped on the window.
    bool mPushQuitRequest();

    // A message box without a backend (before the program's window system is
    // up); on the main thread.
    static void mShowStandaloneMessageBox(const std::string& title, const std::string& message);
    bool mPushFileDrop(const std::vector<std::string>& paths);

    // The size of an encoded image (PNG, JPEG, BMP, ...); false when the bytes
    // do not decode. Needs no display.
    static bool mMeasureImage(const void* bytes, unsigned long length, int& width, int& height);

    double mMilliseconds() override;
    void mWaitForEvents(double timeoutMs, std::vector<tPlatformEvent>& events) override;
    void mWakeUp() override;
    uint32_t mGetModifierFlags() override;
    bool mIsCapsLockOn() override;

    bool mCreateMainWindow(int width, int height, const char* title) override;
    void mDestroyMainWindow() override;
    bool mHasMainWindow() override { return fWindow != nullptr; }
    bool mHasOpenGLContext() override { return fContext != nullptr; }
    void mSetMainWindowVisible(bool visible) override;
    bool mIsMainWindowVisible() override;
    void mGetWindowSize(int& width, int& height) override;
    void mGetDrawableSize(int& width, int& height) override;
    void mGetWindowPosition(int& x, int& y) override;
    void mSetWindowSize(int width, int height) override;
    void mSetWindowPosition(int x, int y) override;
    void mGetWindowBorders(int& top, int& left, int& bottom, int& right) override;
    void mMinimizeMainWindow() override;
    void mRaiseMainWindow() override;
    void mSwapBuffers() override;

    int mGetDisplayCount() override;
    bool mGetDisplayBounds(int display, int& x, int& y, int& width, int& height) override;
    bool mGetDisplayUsableBounds(int display, int& x, int& y, int& width, int& height) override;
    void mGetDisplayModes(std::vector<tPlatformDisplayMode>& modes) override;
    bool mGetDesktopDisplayMode(tPlatformDisplayMode& mode) override;

    bool mEnterFullScreen(const tPlatformDisplayMode& mode) override;
    bool mEnterDesktopFullScreen() override;
    bool mLeaveFullScreen() override;

    bool mShowSplashImage(const void* bytes, unsigned long length) override;
    void mDismissSplash() override;
    bool mIsSplashShown() override { return fSplashImage != nullptr; }

    bool mHasClipboardText() override;
    bool mGetClipboardText(std::string& text) override;
    bool mSetClipboardText(const std::string& text) override;

    void mShowMessageBox(const std::string& title, const std::string& message) override;

    void mAcceptDrops(bool files, bool text) override;

private:
    void mCollect(const void* sdlEvent, std::vector<tPlatformEvent>& events);
    // Black, with the splash image centred on it, scaled down when it does not
    // fit; the renderer's state is kept as it was.
    void mDrawSplash();
    // The splash drawn and presented on its own (shown, exposed, resized).
    void mPresentSplash();
    void mReleaseSplashTexture();

    bool fVideoReady = false;
    uint32_t fWakeEvent = 0;
    uint16_t fModState = 0; // as of the last key event collected
    SDL_Window* fWindow = nullptr;
    void* fContext = nullptr;
    uint32_t fWindowID = 0;
    SDL_Surface* fSplashImage = nullptr; // RGBA bytes in memory order
    unsigned fSplashTexture = 0;
};
