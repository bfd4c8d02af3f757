#pragma once

#include "Graphics/tSurfacePlatformImplementation.h"

#include <cstdint>
#include <vector>

// The surface of this platform: the main window's OpenGL view and the shell's
// window functions. The software pixel buffer is handed out but nothing draws
// into it; it is released with the surface.
class tLinuxSurfaceImplementation : public tSurfacePlatformImplementation
{
public:
    tLinuxSurfaceImplementation();
    ~tLinuxSurfaceImplementation() override;

    tLinuxSurfaceImplementation(const tLinuxSurfaceImplementation&) = delete;
    tLinuxSurfaceImplementation& operator=(const tLinuxSurfaceImplementation&) = delete;

    // A zero-filled buffer of width x height pixels of bitsPerPixel.
    void mInitializeSurface(long width, long height, long bitsPerPixel);
    uint32_t mGetBitsPerPixel() const { return fBitsPerPixel; }
    uint32_t mGetBytesPerRow() const { return fBytesPerRow; }

    // The display-mode filter: modes within the bounds and of exactly that
    // depth (a refresh rate of 0 passes any range), one entry per size with
    // the highest refresh rate, smallest pixel count first.
    static void mFilterResolutions(const std::vector<tScreenResolution>& modes,
                                   std::vector<tScreenResolution>& list, unsigned long minWidth,
                                   unsigned long minHeight, unsigned long minRefresh,
                                   unsigned long maxWidth, unsigned long maxHeight,
                                   unsigned long maxRefresh, unsigned long bitsPerPixel);

    bool mUpdateSurface(tEventManager* events, bool& presented) override;
    void mSetDisplayPresentOnOff(bool, long) override {}
    void* mLock2DSurfacePointerForDrawing() override;
    void mUnlock2DSurface() override { fLocked = false; }
    bool mBegin3DScene() override { return false; }
    void mEnd3DScene() override {}
    long mGetSurfaceWidth() override { return fWidth; }
    long mGetSurfaceHeight() override { return fHeight; }
    bool mGetFullScreenState() override;
    bool mGetBorderlessTopmostState() override;
    void mResizeSurface(long width, long height) override;
    void mSetFullScreenState(bool on) override;
    void mSetBorderlessTopmostState(bool on) override;
    int mCreateDebugDialogBox(char*, ...) override { return 0; }
    void* mGetWindowPtr() override { return nullptr; }
    void* mGetDevicePtr() override { return nullptr; }
    void mGetSurfaceToClientSizeRatio(float&, float&) override {}
    void mGetValidResolutions(std::vector<tScreenResolution>& list, unsigned long minWidth,
                              unsigned long minHeight, unsigned long minRefresh,
                              unsigned long maxWidth, unsigned long maxHeight,
                              unsigned long maxRefresh, unsigned long bitsPerPixel) override;
    void mSetResolution(const tScreenResolution& resolution) override;
    bool mResolutionIsAvailable(unsigned long width, unsigned long height, unsigned long) override;
    void mSetDisplayIdleState(bool, double) override {}
    bool mGetDisplayIdleState() override { return false; }
    void mDisplayUpdateDuringIdle(long) override {}

private:
    static std::vector<tScreenResolution> mDisplayModes();

    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fBytesPerRow = 0;
    uint32_t fBitsPerPixel = 0;
    unsigned char* fBuffer = nullptr;
    bool fLocked = false;
};
