/*
 * Implements the Linux drawing surface, passing display state through to the OpenGL view and the
 * platform backend. A zeroed CPU buffer serves the 2-D drawing lock, and presenting the frame is
 * left to the renderer. Resolutions come from the backend's display modes; they are filtered,
 * merged by size and sorted by pixel count. Full screen and borderless state are read and set
 * through the view's free functions, while a requested resolution is only recorded.
 */
#include "Graphics/tLinuxSurfaceImplementation.h"

#include "Application/qApplicationShell.h"
#include "BasicEngine/qdelete.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Platform/tPlatformBackend.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Copies a backend display mode into the engine's resolution type, field by field.
tScreenResolution FromPlatform(const tPlatformDisplayMode& mode)
{
    return {mode.fWidth, mode.fHeight, mode.fRefreshRate, mode.fBitsPerPixel};
}
} // namespace

tLinuxSurfaceImplementation::tLinuxSurfaceImplementation()
{
    // Starts from the desktop's mode when the backend can report it; otherwise fCurrentResolution
    // keeps its default.
    tPlatformDisplayMode desktop;
    if (tPlatformBackend* backend = qGetPlatformBackend())
        if (backend->mGetDesktopDisplayMode(desktop))
            fCurrentResolution = FromPlatform(desktop);
}

tLinuxSurfaceImplementation::~tLinuxSurfaceImplementation()
{
    // Leaving full screen at destruction puts the display mode back.
    if (IsFullScreen())
        RestoreOriginalDisplayMode();
    qdelete(fBuffer, true);
}

void tLinuxSurfaceImplementation::mInitializeSurface(long width, long height, long bitsPerPixel)
{
    // The old buffer is freed first, so an empty initialisation leaves no buffer.
    qdelete(fBuffer, true);
    fBuffer = nullptr;
    const long bytesPerPixel = bitsPerPixel / 8;
    // Sizes of zero or less, or a depth below 8 bits, leave an empty surface; a negative depth is
    // recorded as 0.
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
    {
        fWidth = fHeight = fBytesPerRow = 0;
        fBitsPerPixel = static_cast<uint32_t>(std::max(bitsPerPixel, 0L));
        return;
    }
    const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    // Zero-filled. For example 640 by 480 at 32 bits takes 640 * 480 * 4 = 1228800 bytes, with
    // rows of 2560 bytes. If the allocation fails, fBuffer stays null while the sizes are still
    // set.
    fBuffer = new (std::nothrow) unsigned char[bytes]();
    fWidth = static_cast<uint32_t>(width);
    fHeight = static_cast<uint32_t>(height);
    fBytesPerRow = static_cast<uint32_t>(width * bytesPerPixel);
    fBitsPerPixel = static_cast<uint32_t>(bitsPerPixel);
}

bool tLinuxSurfaceImplementation::mUpdateSurface(tEventManager*, bool& presented)
{
    // The renderer presents the frame.
    presented = true;
    return true;
}

void* tLinuxSurfaceImplementation::mLock2DSurfacePointerForDrawing()
{
    // While fLocked is set, every further lock gets null.
    if (fLocked)
        return nullptr;
    fLocked = true;
    return fBuffer;
}

bool tLinuxSurfaceImplementation::mGetFullScreenState()
{
    return IsFullScreen();
}

bool tLinuxSurfaceImplementation::mGetBorderlessTopmostState()
{
    return GetBorderlessTopmostState();
}

void tLinuxSurfaceImplementation::mResizeSurface(long width, long height)
{
    // Full-screen and windowed views are resized through different calls.
    if (IsFullScreen())
        ResizeFullScreenOpenGLView(static_cast<int>(width), static_cast<int>(height));
    else
        ResizeOpenGLView(static_cast<int>(width), static_cast<int>(height));
}

void tLinuxSurfaceImplementation::mSetFullScreenState(bool on)
{
    if (on)
        SetFullScreenMode(static_cast<int>(fWidth), static_cast<int>(fHeight));
    else
        SetWindowedMode();
}

void tLinuxSurfaceImplementation::mSetBorderlessTopmostState(bool on)
{
    SetBorderlessTopmostState(on);
}

void tLinuxSurfaceImplementation::mFilterResolutions(
    const std::vector<tScreenResolution>& modes, std::vector<tScreenResolution>& list,
    unsigned long minWidth, unsigned long minHeight, unsigned long minRefresh,
    unsigned long maxWidth, unsigned long maxHeight, unsigned long maxRefresh,
    unsigned long bitsPerPixel)
{
    list.clear();
    for (const tScreenResolution& mode : modes)
    {
        // The mode's depth must match bitsPerPixel exactly.
        if (mode.fWidth < minWidth || mode.fHeight < minHeight || mode.fWidth > maxWidth ||
            mode.fHeight > maxHeight || mode.fBitsPerPixel != bitsPerPixel)
            continue;
        // A refresh rate of 0 is not checked against the refresh bounds.
        if (mode.fRefreshRate != 0 &&
            (mode.fRefreshRate < minRefresh || mode.fRefreshRate > maxRefresh))
            continue;
        // Modes of the same size merge into one entry that keeps the highest refresh rate: for
        // example 1920x1080 at 60 and at 144 give a single entry at 144.
        auto same =
            std::find_if(list.begin(), list.end(),
                         [&](const tScreenResolution& entry)
                         { return entry.fWidth == mode.fWidth && entry.fHeight == mode.fHeight; });
        if (same != list.end())
            same->fRefreshRate = std::max(same->fRefreshRate, mode.fRefreshRate);
        else
            list.push_back(mode);
    }
    // Sorts ascending by area, computed in 64 bits; stable_sort keeps first-seen order among equal
    // areas, such as 1600x900 and 1440x1000 (both 1440000).
    std::stable_sort(list.begin(), list.end(),
                     [](const tScreenResolution& a, const tScreenResolution& b)
                     { return uint64_t(a.fWidth) * a.fHeight < uint64_t(b.fWidth) * b.fHeight; });
}

std::vector<tScreenResolution> tLinuxSurfaceImplementation::mDisplayModes()
{
    std::vector<tScreenResolution> modes;
    if (tPlatformBackend* backend = qGetPlatformBackend())
    {
        std::vector<tPlatformDisplayMode> platform;
        backend->mGetDisplayModes(platform);
        for (const tPlatformDisplayMode& mode : platform)
            modes.push_back(FromPlatform(mode));
    }
    return modes;
}

void tLinuxSurfaceImplementation::mGetValidResolutions(
    std::vector<tScreenResolution>& list, unsigned long minWidth, unsigned long minHeight,
    unsigned long minRefresh, unsigned long maxWidth, unsigned long maxHeight,
    unsigned long maxRefresh, unsigned long bitsPerPixel)
{
    mFilterResolutions(mDisplayModes(), list, minWidth, minHeight, minRefresh, maxWidth, maxHeight,
                       maxRefresh, bitsPerPixel);
}

void tLinuxSurfaceImplementation::mSetResolution(const tScreenResolution& resolution)
{
    // The display mode changes only through captured full screen (the view);
    // this surface never reports itself in full screen here.
    fCurrentResolution = resolution;
}

// Depth and refresh are ignored; any mode with that width and height counts.
bool tLinuxSurfaceImplementation::mResolutionIsAvailable(unsigned long width, unsigned long height,
                                                         unsigned long)
{
    for (const tScreenResolution& mode : mDisplayModes())
        if (mode.fWidth == width && mode.fHeight == height)
            return true;
    return false;
}
