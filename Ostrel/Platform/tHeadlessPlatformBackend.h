#pragma once

#include "Platform/tPlatformBackend.h"
#include "SystemInterface/tMutex.h"

#include <deque>
#include <string>
#include <vector>

// A platform without a window system, for tests. Its clock stands still until a
// wait moves it: mWaitForEvents advances it to the next scripted event or by the
// whole timeout, so a run of the engine's loop takes no real time and gives the
// same ticks every time. The window, the displays, the clipboard, the splash
// and the alerts are plain state that tests set and read (a splash must still
// decode).
class tHeadlessPlatformBackend : public tPlatformBackend
{
public:
    struct tMessageBox
    {
        std::string fTitle;
        std::string fMessage;
    };

    tHeadlessPlatformBackend();
    ~tHeadlessPlatformBackend() override;

    // Script: the event becomes pending when the clock reaches atMilliseconds
    // (at once for a time already passed). Events keep their order.
    void mPostEvent(const tPlatformEvent& event, double atMilliseconds = 0);
    void mSetClock(double milliseconds);
    void mSetModifierFlags(uint32_t flags) { fModifiers = flags; }
    void mSetCapsLock(bool on) { fCapsLock = on; }
    void mSetDisplayModes(const std::vector<tPlatformDisplayMode>& modes,
                          const tPlatformDisplayMode& desktop);
    void mSetUsableBounds(int x, int y, int width, int height);
    void mSetWindowBorders(int top, int left, int bottom, int right);
    // Whether the next mCreateMainWindow succeeds.
    void mSetWindowCreationFails(bool fails) { fCreationFails = fails; }

    // What happened.
    std::vector<tMessageBox> mGetMessageBoxes();
    int mGetSwapCount() const { return fSwapCount; }
    int mGetWaitCount() const { return fWaitCount; }
    bool mIsFullScreen() const { return fFullScreen; }
    bool mIsDesktopFullScreen() const { return fDesktopFullScreen; }
    const tPlatformDisplayMode& mGetCurrentDisplayMode() const { return fCurrentMode; }
    bool mIsMinimized() const { return fMinimized; }
    bool mAcceptsFileDrops() const { return fAcceptFiles; }
    bool mAcceptsTextDrops() const { return fAcceptText; }
    // The last splash shown: its byte count and decoded size; how many were shown.
    unsigned long mGetSplashLength() const { return fSplashLength; }
    int mGetSplashWidth() const { return fSplashWidth; }
    int mGetSplashHeight() const { return fSplashHeight; }
    int mGetSplashCount() const { return fSplashCount; }

    double mMilliseconds() override;
    void mWaitForEvents(double timeoutMs, std::vector<tPlatformEvent>& events) override;
    void mWakeUp() override {}
    uint32_t mGetModifierFlags() override { return fModifiers; }
    bool mIsCapsLockOn() override { return fCapsLock; }

    bool mCreateMainWindow(int width, int height, const char* title) override;
    void mDestroyMainWindow() override;
    bool mHasMainWindow() override { return fHasWindow; }
    bool mHasOpenGLContext() override { return false; }
    void mSetMainWindowVisible(bool visible) override { fVisible = visible; }
    bool mIsMainWindowVisible() override { return fVisible; }
    void mGetWindowSize(int& width, int& height) override;
    void mGetDrawableSize(int& width, int& height) override;
    void mGetWindowPosition(int& x, int& y) override;
    void mSetWindowSize(int width, int height) override;
    void mSetWindowPosition(int x, int y) override;
    void mGetWindowBorders(int& top, int& left, int& bottom, int& right) override;
    void mMinimizeMainWindow() override { fMinimized = true; }
    void mRaiseMainWindow() override { fMinimized = false; }
    void mSwapBuffers() override { ++fSwapCount; }

    int mGetDisplayCount() override { return 1; }
    bool mGetDisplayBounds(int display, int& x, int& y, int& width, int& height) override;
    bool mGetDisplayUsableBounds(int display, int& x, int& y, int& width, int& height) override;
    void mGetDisplayModes(std::vector<tPlatformDisplayMode>& modes) override;
    bool mGetDesktopDisplayMode(tPlatformDisplayMode& mode) override;

    bool mEnterFullScreen(const tPlatformDisplayMode& mode) override;
    bool mEnterDesktopFullScreen() override;
    bool mLeaveFullScreen() override;

    bool mShowSplashImage(const void* bytes, unsigned long length) override;
    void mDismissSplash() override { fSplashShown = false; }
    bool mIsSplashShown() override { return fSplashShown; }

    bool mHasClipboardText() override;
    bool mGetClipboardText(std::string& text) override;
    bool mSetClipboardText(const std::string& text) override;

    void mShowMessageBox(const std::string& title, const std::string& message) override;

    void mAcceptDrops(bool files, bool text) override;

private:
    struct tScripted
    {
        double fAt;
        tPlatformEvent fEvent;
    };

    // Guards the clock, the script, the clipboard and the alerts: workers read
    // the clock and may show alerts or use the clipboard.
    tMutex fLock;
    double fNow = 0;
    std::deque<tScripted> fScript;
    int fWaitCount = 0;

    uint32_t fModifiers = 0;
    bool fCapsLock = false;

    bool fCreationFails = false;
    bool fHasWindow = false;
    bool fVisible = false;
    bool fMinimized = false;
    int fX = 0, fY = 0, fWidth = 0, fHeight = 0;
    int fWindowedX = 0, fWindowedY = 0, fWindowedWidth = 0, fWindowedHeight = 0;
    int fBorderTop = 0, fBorderLeft = 0, fBorderBottom = 0, fBorderRight = 0;
    int fSwapCount = 0;

    std::vector<tPlatformDisplayMode> fModes;
    tPlatformDisplayMode fDesktopMode;
    tPlatformDisplayMode fCurrentMode;
    int fUsableX = 0, fUsableY = 0, fUsableWidth = 0, fUsableHeight = 0;
    bool fFullScreen = false;
    bool fDesktopFullScreen = false;

    bool fSplashShown = false;
    unsigned long fSplashLength = 0;
    int fSplashWidth = 0;
    int fSplashHeight = 0;
    int fSplashCount = 0;

    bool fHasClipboard = false;
    std::string fClipboard;
    std::vector<tMessageBox> fMessageBoxes;

    bool fAcceptFiles = false;
    bool fAcceptText = false;
};
