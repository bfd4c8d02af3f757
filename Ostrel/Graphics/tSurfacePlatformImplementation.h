/*
 * Declares the interface that every platform surface implements, which tSurfaceManager calls
 * through one owned pointer. Nearly every member is pure, so a platform must answer each query
 * even when it has nothing to do, as the Linux implementation does with empty bodies. Besides
 * construction and destruction, only present switching, mIsFullScreen and the current resolution
 * have defaults here.
 */
#pragma once

#include "Graphics/tScreenResolution.h"

#include <vector>

class tEventManager;

// The platform's side of a surface: the window or screen the engine draws to,
// its states and the display modes. Drawing itself goes through the graphics
// interface.
class tSurfacePlatformImplementation
{
public:
    tSurfacePlatformImplementation() = default;
    virtual ~tSurfacePlatformImplementation() = default;

    // presented is the manager's flag passed by reference, and the manager returns the result as
    // it is.
    virtual bool mUpdateSurface(tEventManager* events, bool& presented) = 0;
    virtual void mSetDisplayPresentOnOff(bool, long) {}
    virtual void* mLock2DSurfacePointerForDrawing() = 0;
    virtual void mUnlock2DSurface() = 0;
    virtual bool mBegin3DScene() = 0;
    virtual void mEnd3DScene() = 0;
    virtual long mGetSurfaceWidth() = 0;
    virtual long mGetSurfaceHeight() = 0;
    virtual bool mGetFullScreenState() = 0;
    virtual bool mGetBorderlessTopmostState() = 0;
    virtual void mResizeSurface(long width, long height) = 0;
    virtual void mSetFullScreenState(bool on) = 0;
    virtual void mSetBorderlessTopmostState(bool on) = 0;
    virtual int mCreateDebugDialogBox(char* format, ...) = 0;
    virtual void* mGetWindowPtr() = 0;
    virtual void* mGetDevicePtr() = 0;
    virtual void mGetSurfaceToClientSizeRatio(float& x, float& y) = 0;
    // Returns false unless it is overridden; tSurfaceManager forwards mGetFullScreenState, not
    // this.
    virtual bool mIsFullScreen() { return false; }
    virtual void mGetValidResolutions(std::vector<tScreenResolution>& list, unsigned long minWidth,
                                      unsigned long minHeight, unsigned long minRefresh,
                                      unsigned long maxWidth, unsigned long maxHeight,
                                      unsigned long maxRefresh, unsigned long bitsPerPixel) = 0;
    virtual void mSetResolution(const tScreenResolution& resolution) = 0;
    // Points at fCurrentResolution, so a caller reads and can change the stored mode directly; the
    // pointer is valid as long as the implementation lives.
    virtual tScreenResolution* mGetCurrentResolution() { return &fCurrentResolution; }
    virtual bool mResolutionIsAvailable(unsigned long width, unsigned long height,
                                        unsigned long) = 0;
    virtual void mSetDisplayIdleState(bool, double) = 0;
    virtual bool mGetDisplayIdleState() = 0;
    virtual void mDisplayUpdateDuringIdle(long) = 0;

protected:
    // All fields are 0 until a subclass fills them in, because of tScreenResolution's default
    // initialisers.
    tScreenResolution fCurrentResolution;
};
