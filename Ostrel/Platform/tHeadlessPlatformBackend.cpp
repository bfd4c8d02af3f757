/*
 * Simulates a platform in memory for tests. Scripted events sit in a deque sorted by time, and
 * mWaitForEvents moves the virtual clock forward to release them; window, display, splash,
 * clipboard and alert calls only read and write fields. The clock, the script, the clipboard and
 * the message boxes are guarded by fLock, and the rest is unguarded. Entering full screen saves
 * the windowed frame and leaving restores it, and the display bounds follow the current mode.
 */
#include "Platform/tHeadlessPlatformBackend.h"

#include "Platform/tSDLPlatformBackend.h"
#include "SystemInterface/tScopedLock.h"

#include <algorithm>

// Four modes ending with the desktop mode, which is also the current mode. The usable area starts
// as the whole 1280 x 1024 display at the origin.
tHeadlessPlatformBackend::tHeadlessPlatformBackend()
{
    // A plain desktop of one display, unless a test sets another.
    fDesktopMode = {1280, 1024, 60, 32};
    fCurrentMode = fDesktopMode;
    fModes = {{640, 480, 60, 32}, {800, 600, 60, 32}, {1024, 768, 60, 32}, fDesktopMode};
    fUsableWidth = 1280;
    fUsableHeight = 1024;
}

tHeadlessPlatformBackend::~tHeadlessPlatformBackend() = default;

void tHeadlessPlatformBackend::mPostEvent(const tPlatformEvent& event, double atMilliseconds)
{
    tScopedLock locked(fLock);
    // Keep the script sorted by time; equal times keep their posting order.
    auto at = std::upper_bound(fScript.begin(), fScript.end(), atMilliseconds,
                               [](double time, const tScripted& s) { return time < s.fAt; });
    // upper_bound finds the first entry strictly later, so a new event goes after all those with
    // the same time. Example: with a script at 10, 20, 20, posting at 20 inserts fourth and
    // posting at 15 inserts second.
    fScript.insert(at, tScripted{atMilliseconds, event});
}

void tHeadlessPlatformBackend::mSetClock(double milliseconds)
{
    tScopedLock locked(fLock);
    fNow = milliseconds;
}

double tHeadlessPlatformBackend::mMilliseconds()
{
    tScopedLock locked(fLock);
    return fNow;
}

void tHeadlessPlatformBackend::mWaitForEvents(double timeoutMs, std::vector<tPlatformEvent>& events)
{
    tScopedLock locked(fLock);
    // Counted on every call, even one that returns nothing; mGetWaitCount reports it.
    ++fWaitCount;
    // A negative timeout acts as 0, so the clock never moves back.
    const double until = fNow + std::max(timeoutMs, 0.0);
    // The clock jumps to the next event or by the timeout, whichever is sooner, and stays put when
    // the next event is already due. Example: at fNow 0 with an event at 50 and a timeout of 100,
    // fNow becomes 50 and the event is delivered; with the event at 200, fNow becomes 100 and
    // nothing is.
    if (!fScript.empty() && fScript.front().fAt > fNow)
        fNow = std::min(until, fScript.front().fAt);
    else if (fScript.empty())
        fNow = until;
    // Releases every event due by the new time in script order, so events posted for the same time
    // come out together.
    while (!fScript.empty() && fScript.front().fAt <= fNow)
    {
        events.push_back(fScript.front().fEvent);
        fScript.pop_front();
    }
}

bool tHeadlessPlatformBackend::mCreateMainWindow(int width, int height, const char*)
{
    // Non-positive sizes fail just as the creation-failure flag does. On success the window starts
    // hidden at (100, 100).
    if (fCreationFails || width <= 0 || height <= 0)
        return false;
    fHasWindow = true;
    fVisible = false;
    fWidth = width;
    fHeight = height;
    fX = 100;
    fY = 100;
    return true;
}

void tHeadlessPlatformBackend::mDestroyMainWindow()
{
    fHasWindow = false;
    fVisible = false;
}

void tHeadlessPlatformBackend::mGetWindowSize(int& width, int& height)
{
    width = fWidth;
    height = fHeight;
}

void tHeadlessPlatformBackend::mGetDrawableSize(int& width, int& height)
{
    mGetWindowSize(width, height);
}

void tHeadlessPlatformBackend::mGetWindowPosition(int& x, int& y)
{
    x = fX;
    y = fY;
}

void tHeadlessPlatformBackend::mSetWindowSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    fWidth = width;
    fHeight = height;
}

void tHeadlessPlatformBackend::mSetWindowPosition(int x, int y)
{
    fX = x;
    fY = y;
}

void tHeadlessPlatformBackend::mSetWindowBorders(int top, int left, int bottom, int right)
{
    fBorderTop = top;
    fBorderLeft = left;
    fBorderBottom = bottom;
    fBorderRight = right;
}

void tHeadlessPlatformBackend::mGetWindowBorders(int& top, int& left, int& bottom, int& right)
{
    top = fBorderTop;
    left = fBorderLeft;
    bottom = fBorderBottom;
    right = fBorderRight;
}

bool tHeadlessPlatformBackend::mGetDisplayBounds(int display, int& x, int& y, int& width,
                                                 int& height)
{
    // Only display 0 exists. Its bounds follow the current mode, so entering a 640 x 480
    // full-screen mode makes them 640 x 480.
    if (display != 0)
        return false;
    x = 0;
    y = 0;
    width = static_cast<int>(fCurrentMode.fWidth);
    height = static_cast<int>(fCurrentMode.fHeight);
    return true;
}

bool tHeadlessPlatformBackend::mGetDisplayUsableBounds(int display, int& x, int& y, int& width,
                                                       int& height)
{
    if (display != 0)
        return false;
    x = fUsableX;
    y = fUsableY;
    width = fUsableWidth;
    height = fUsableHeight;
    return true;
}

void tHeadlessPlatformBackend::mSetDisplayModes(const std::vector<tPlatformDisplayMode>& modes,
                                                const tPlatformDisplayMode& desktop)
{
    // The current mode resets to the new desktop mode, even while full screen is on.
    fModes = modes;
    fDesktopMode = desktop;
    fCurrentMode = desktop;
}

void tHeadlessPlatformBackend::mSetUsableBounds(int x, int y, int width, int height)
{
    fUsableX = x;
    fUsableY = y;
    fUsableWidth = width;
    fUsableHeight = height;
}

void tHeadlessPlatformBackend::mGetDisplayModes(std::vector<tPlatformDisplayMode>& modes)
{
    modes = fModes;
}

bool tHeadlessPlatformBackend::mGetDesktopDisplayMode(tPlatformDisplayMode& mode)
{
    mode = fDesktopMode;
    return true;
}

bool tHeadlessPlatformBackend::mEnterFullScreen(const tPlatformDisplayMode& mode)
{
    if (!fHasWindow)
        return false;
    // The windowed frame is saved only when coming from a window, so switching between the two
    // full-screen forms still restores the original frame.
    if (!fFullScreen && !fDesktopFullScreen)
    {
        fWindowedX = fX;
        fWindowedY = fY;
        fWindowedWidth = fWidth;
        fWindowedHeight = fHeight;
    }
    fCurrentMode = mode;
    fFullScreen = true;
    fDesktopFullScreen = false;
    fX = 0;
    fY = 0;
    fWidth = static_cast<int>(mode.fWidth);
    fHeight = static_cast<int>(mode.fHeight);
    return true;
}

bool tHeadlessPlatformBackend::mEnterDesktopFullScreen()
{
    if (!fHasWindow)
        return false;
    if (!fFullScreen && !fDesktopFullScreen)
    {
        fWindowedX = fX;
        fWindowedY = fY;
        fWindowedWidth = fWidth;
        fWindowedHeight = fHeight;
    }
    fCurrentMode = fDesktopMode;
    fFullScreen = false;
    fDesktopFullScreen = true;
    fX = 0;
    fY = 0;
    fWidth = static_cast<int>(fDesktopMode.fWidth);
    fHeight = static_cast<int>(fDesktopMode.fHeight);
    return true;
}

bool tHeadlessPlatformBackend::mLeaveFullScreen()
{
    // Leaving while already windowed changes nothing and still succeeds.
    if (!fFullScreen && !fDesktopFullScreen)
        return true;
    fFullScreen = false;
    fDesktopFullScreen = false;
    fCurrentMode = fDesktopMode;
    fX = fWindowedX;
    fY = fWindowedY;
    fWidth = fWindowedWidth;
    fHeight = fWindowedHeight;
    return true;
}

bool tHeadlessPlatformBackend::mShowSplashImage(const void* bytes, unsigned long length)
{
    // The bytes must decode, as for the real window.
    int width = 0, height = 0;
    // On a decode failure, the previous splash state and count stay untouched.
    if (!tSDLPlatformBackend::mMeasureImage(bytes, length, width, height))
        return false;
    fSplashShown = true;
    fSplashLength = length;
    fSplashWidth = width;
    fSplashHeight = height;
    ++fSplashCount;
    return true;
}

bool tHeadlessPlatformBackend::mHasClipboardText()
{
    tScopedLock locked(fLock);
    // An empty clipboard string counts as no text, for both the check and the read.
    return fHasClipboard && !fClipboard.empty();
}

bool tHeadlessPlatformBackend::mGetClipboardText(std::string& text)
{
    tScopedLock locked(fLock);
    if (!fHasClipboard || fClipboard.empty())
        return false;
    text = fClipboard;
    return true;
}

bool tHeadlessPlatformBackend::mSetClipboardText(const std::string& text)
{
    tScopedLock locked(fLock);
    fHasClipboard = true;
    fClipboard = text;
    return true;
}

void tHeadlessPlatformBackend::mShowMessageBox(const std::string& title, const std::string& message)
{
    tScopedLock locked(fLock);
    fMessageBoxes.push_back({title, message});
}

std::vector<tHeadlessPlatformBackend::tMessageBox> tHeadlessPlatformBackend::mGetMessageBoxes()
{
    tScopedLock locked(fLock);
    // Returns a copy taken under the lock, so the caller can read it while workers add more.
    return fMessageBoxes;
}

void tHeadlessPlatformBackend::mAcceptDrops(bool files, bool text)
{
    // Only recorded; drops arrive only as events that a test posts.
    fAcceptFiles = files;
    fAcceptText = text;
}
