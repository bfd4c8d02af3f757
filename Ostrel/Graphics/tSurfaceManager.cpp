/*
 * Forwards each surface request to the owned platform implementation and answers with fixed
 * defaults when none is set. Only updating and unlocking touch state kept here: mUpdateSurface
 * hands fPresentedLastUpdate to the implementation by reference, and mUnlock2DSurface sets it. The
 * destructor deletes the implementation. The display's usable area comes from the application
 * shell and does not depend on any implementation.
 */
#include "Graphics/tSurfaceManager.h"

#include "Application/qApplicationShell.h"
#include "BasicEngine/qdelete.h"
#include "Graphics/tSurfacePlatformImplementation.h"

tSurfaceManager* gSurfaceManager = nullptr;

tSurfaceManager::~tSurfaceManager()
{
    qdelete(fImplementation);
}

bool tSurfaceManager::mUpdateSurface(tEventManager* events)
{
    if (fImplementation == nullptr)
        return false;
    // The implementation reports through the reference whether a frame was presented, and
    // mPresentedLastUpdate reads that value afterwards.
    return fImplementation->mUpdateSurface(events, fPresentedLastUpdate);
}

void tSurfaceManager::mSetDisplayPresentOnOff(bool on)
{
    // The second argument is always passed as 0.
    if (fImplementation != nullptr)
        fImplementation->mSetDisplayPresentOnOff(on, 0);
}

void* tSurfaceManager::mLock2DSurfacePointerForDrawing()
{
    return fImplementation != nullptr ? fImplementation->mLock2DSurfacePointerForDrawing()
                                      : nullptr;
}

void tSurfaceManager::mUnlock2DSurface()
{
    if (fImplementation == nullptr)
        return;
    fImplementation->mUnlock2DSurface();
    // After a 2D unlock, mPresentedLastUpdate reports true until an implementation's
    // mUpdateSurface writes the flag again.
    fPresentedLastUpdate = true;
}

long tSurfaceManager::mGetSurfaceWidth()
{
    // Returns -1 rather than 0, so callers can tell that there is no surface at all from a surface
    // of zero size.
    return fImplementation != nullptr ? fImplementation->mGetSurfaceWidth() : -1;
}

long tSurfaceManager::mGetSurfaceHeight()
{
    return fImplementation != nullptr ? fImplementation->mGetSurfaceHeight() : -1;
}

bool tSurfaceManager::mGetFullScreenState()
{
    return fImplementation != nullptr ? fImplementation->mGetFullScreenState() : true;
}

bool tSurfaceManager::mGetBorderlessTopmostState()
{
    return fImplementation != nullptr ? fImplementation->mGetBorderlessTopmostState() : true;
}

void tSurfaceManager::mResizeSurface(long width, long height)
{
    if (fImplementation != nullptr)
        fImplementation->mResizeSurface(width, height);
}

void tSurfaceManager::mSetFullScreenState(bool on)
{
    if (fImplementation != nullptr)
        fImplementation->mSetFullScreenState(on);
}

void tSurfaceManager::mSetBorderlessTopmostState(bool on)
{
    if (fImplementation != nullptr)
        fImplementation->mSetBorderlessTopmostState(on);
}

void* tSurfaceManager::mGetWindowPtr()
{
    return fImplementation != nullptr ? fImplementation->mGetWindowPtr() : nullptr;
}

void tSurfaceManager::mGetSurfaceToClientSizeRatio(float& x, float& y)
{
    // Starts at 1:1, which is the answer when there is no implementation, or when the
    // implementation leaves the values alone as the Linux one does.
    x = 1;
    y = 1;
    if (fImplementation != nullptr)
        fImplementation->mGetSurfaceToClientSizeRatio(x, y);
}

void tSurfaceManager::mSetDisplayIdleState(bool idle, double seconds)
{
    if (fImplementation != nullptr)
        fImplementation->mSetDisplayIdleState(idle, seconds);
}

bool tSurfaceManager::mGetDisplayIdleState()
{
    return fImplementation != nullptr ? fImplementation->mGetDisplayIdleState() : false;
}

void tSurfaceManager::mDisplayUpdateDuringIdle(long milliseconds)
{
    if (fImplementation != nullptr)
        fImplementation->mDisplayUpdateDuringIdle(milliseconds);
}

void tSurfaceManager::mGetUsableAreaOfDisplay(long& x, long& y, unsigned long& width,
                                              unsigned long& height, unsigned long display)
{
    // Zeroed first, so each output is defined even if the shell function does not write it.
    x = 0;
    y = 0;
    width = 0;
    height = 0;
    GetUsableAreaOfDisplay(x, y, width, height, display);
}
