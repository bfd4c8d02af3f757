/*
 * Implements the shell functions the engine calls, mostly by forwarding to OstrelController or to
 * the platform backend. Screen positions cross between the engine's bottom-up coordinates and the
 * backend's top-down ones by subtracting from the height of display 0, as MainDisplayHeight reads
 * it. Calls on the backend are skipped when none is installed. The remaining helpers find the
 * executable's folder, parse the kernel's release text, and fill the about box from a resource
 * file.
 */
#include "Application/qApplicationShell.h"

#include "Application/OstrelApplication.h"
#include "Application/OstrelController.h"
#include "Application/qUIManagerServices.h"
#include "Application/tShellView.h"
#include "Files/FileSystem.h"
#include "Platform/tPlatformBackend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{

// Height of display 0, against which the bottom-up coordinates are flipped.
int MainDisplayHeight(tPlatformBackend* backend)
{
    int x = 0, y = 0, width = 0, height = 0;
    backend->mGetDisplayBounds(0, x, y, width, height);
    return height;
}

void LeaveCapturedFullScreen()
{
    tShellView* view = OstrelController::mShared().mGetView();
    if (view != nullptr && view->mIsFullScreen())
    {
        // Recorded before switching to windowed mode, so the next activation restores full screen;
        // a view already windowed records nothing.
        gFullScreenOnActivate = true;
        view->mSetWindowedMode();
    }
}

std::string ExecutableFolder()
{
    const std::string program = FS_GetExecutablePath();
    if (program.empty())
        return ".";
    const size_t slash = program.rfind('/');
    // A program at "/prog" gives "/" (a slash at 0 keeps one character), "/opt/app/prog" gives
    // "/opt/app", and an empty path or one without a slash gives ".".
    return slash == std::string::npos ? "." : program.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

void SetHandleCocoaMenuItemCallbackFunction(void (*callback)(int tag))
{
    OstrelController::mShared().mSetMenuCallback(callback);
}

void SetSplashWindowImage(void* bytes, unsigned long length)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return;
    // Shown first, so that the splash lands in a mapped window.
    const bool wasVisible = backend->mIsMainWindowVisible();
    if (backend->mHasMainWindow())
        backend->mSetMainWindowVisible(true);
    // The window is hidden again only when the image could not be shown and it was hidden before;
    // after a shown image it stays visible.
    if (!backend->mShowSplashImage(bytes, length) && !wasVisible)
        backend->mSetMainWindowVisible(false);
}

void DismissSplashWindow()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return;
    const bool wasShown = backend->mIsSplashShown();
    backend->mDismissSplash();
    // Only a splash that was really up makes the window visible and raised; dismissing none leaves
    // visibility alone.
    if (wasShown && backend->mHasMainWindow())
    {
        backend->mSetMainWindowVisible(true);
        backend->mRaiseMainWindow();
    }
    // The splash was drawn over the window's contents.
    if (wasShown)
        qUIManagerInvalidateFrame();
}

void SetBorderlessTopmostState(bool on)
{
    OstrelController::mShared().mSetBorderlessTopmostState(on);
}

bool GetBorderlessTopmostState()
{
    return OstrelController::mShared().mGetBorderlessTopmostState();
}

void ToggleFullScreen()
{
    OstrelController::mShared().mFullScreen();
}

void GetUsableAreaOfDisplay(long& x, long& y, unsigned long& width, unsigned long& height,
                            unsigned long display)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    // A missing backend, a display index at or past the count, or failed bounds leave all four
    // outputs untouched.
    if (backend == nullptr || display >= static_cast<unsigned long>(backend->mGetDisplayCount()))
        return;
    int ux = 0, uy = 0, uw = 0, uh = 0;
    if (!backend->mGetDisplayUsableBounds(static_cast<int>(display), ux, uy, uw, uh))
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    backend->mGetWindowBorders(top, left, bottom, right);
    x = ux;
    // Flips to bottom-up: on a display 0 that is 1080 high, with usable uy 28 and uh 1052, y is
    // 1080 - 1080 = 0, the bottom of the area.
    y = MainDisplayHeight(backend) - (uy + uh);
    width = static_cast<unsigned long>(std::max(uw, 0));
    // Only the top border is taken off the height, clamped at 0; the width is the usable width
    // unchanged.
    height = static_cast<unsigned long>(std::max(uh - top, 0));
}

bool QuitWasSignalled()
{
    return OstrelController::mShared().mQuitWasSignalled();
}

void HideApplication()
{
    LeaveCapturedFullScreen();
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mMinimizeMainWindow();
}

void HideOtherApplications()
{
    LeaveCapturedFullScreen();
}

const char* PathToResourceDirectory()
{
    // Computed on the first call only; the static keeps the returned pointer valid for the rest of
    // the program.
    static const std::string folder = ExecutableFolder();
    return folder.c_str();
}

bool qParseSystemVersion(const char* release, unsigned& major, unsigned& minor, unsigned& bugFix)
{
    if (release == nullptr)
        return false;
    unsigned parts[3] = {0, 0, 0};
    const char* at = release;
    int count = 0;
    // Each part must start with a digit: "6.1.0-9-amd64" reads 6, 1, 0 and stops at '-'; "5" gives
    // 5, 0, 0; "v5" reads nothing, so the result is false and the outputs are untouched.
    while (count < 3 && *at >= '0' && *at <= '9')
    {
        char* end = nullptr;
        const unsigned long value = strtoul(at, &end, 10);
        // Values beyond the range of unsigned are clamped to UINT_MAX rather than wrapped.
        parts[count++] = value > UINT_MAX ? UINT_MAX : static_cast<unsigned>(value);
        at = end;
        if (*at != '.')
            break;
        ++at;
    }
    if (count == 0)
        return false;
    major = parts[0];
    minor = parts[1];
    bugFix = parts[2];
    return true;
}

void GetSystemVersion(unsigned* major, unsigned* minor, unsigned* bugFix)
{
    // 10.0.0 is the answer whenever uname fails or its release text has no leading number.
    unsigned ma = 10, mi = 0, bf = 0;
    utsname names;
    if (uname(&names) != 0)
        fprintf(stderr, "Unable to obtain system version: %ld\n", long(errno));
    else if (!qParseSystemVersion(names.release, ma, mi, bf))
    {
        fprintf(stderr, "Unable to obtain system version: %ld\n", 0L);
        ma = 10, mi = 0, bf = 0;
    }
    if (major != nullptr)
        *major = ma;
    if (minor != nullptr)
        *minor = mi;
    if (bugFix != nullptr)
        *bugFix = bf;
}

void PositionWindowAtPoint(long x, long y)
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr || !backend->mHasMainWindow())
        return;
    int width = 0, height = 0;
    backend->mGetWindowSize(width, height);
    // The drawing area's top edge, top-down, for a frame whose bottom-left
    // corner is at (x, y) bottom-up.
    const long top = MainDisplayHeight(backend) - y - height;
    // With display 0 1080 high, y 100 and a drawing area 600 high, the top edge goes to 1080 - 100
    // - 600 = 380.
    backend->mSetWindowPosition(static_cast<int>(x), static_cast<int>(top));
}

void KeepWindowInsideUsableArea()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    int ux = 0, uy = 0, uw = 0, uh = 0;
    if (backend == nullptr || !backend->mHasMainWindow() ||
        !backend->mGetDisplayUsableBounds(0, ux, uy, uw, uh) || uw <= 0 || uh <= 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    backend->mGetWindowBorders(top, left, bottom, right);
    int width = 0, height = 0, x = 0, y = 0;
    backend->mGetWindowSize(width, height);
    backend->mGetWindowPosition(x, y);
    // The size is capped at the usable area minus the side borders, and never below 1, so an
    // oversized window shrinks before it is placed.
    const int fitWidth = std::max(std::min(width, uw - left - right), 1);
    const int fitHeight = std::max(std::min(height, uh - top - bottom), 1);
    if (fitWidth != width || fitHeight != height)
        backend->mSetWindowSize(fitWidth, fitHeight);
    // Min then max pulls the far edge in first; if the frame still does not fit, the near edge
    // wins. With ux 0, uw 1920, no borders, width 800 and x 1500, fitX is max(min(1500, 1120), 0)
    // = 1120.
    const int fitX = std::max(std::min(x, ux + uw - right - fitWidth), ux + left);
    const int fitY = std::max(std::min(y, uy + uh - bottom - fitHeight), uy + top);
    if (fitX != x || fitY != y)
        backend->mSetWindowPosition(fitX, fitY);
}

void OpenAboutPanel()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return;
    std::string version;
    const std::string path = std::string(PathToResourceDirectory()) + "/builddate.txt";
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[256];
        // At most 256 bytes are read and trailing line breaks trimmed; a missing file leaves the
        // text empty, giving just "Version ".
        const size_t n = fread(buffer, 1, sizeof(buffer), file);
        fclose(file);
        version.assign(buffer, n);
        while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
            version.pop_back();
    }
    std::string name = FS_GetExecutablePath();
    // rfind's npos plus one wraps to 0, so a path without a slash is used whole.
    name = name.substr(name.rfind('/') + 1);
    backend->mShowMessageBox(name, "Version " + version);
}
