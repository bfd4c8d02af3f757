#pragma once

class tEventManager;
class tSurfacePlatformImplementation;

// The application's handle on its drawing surface: forwards to one platform
// implementation, which it owns. Without one, queries answer as if there were
// no surface (size -1, both full-screen states true, no window).
class tSurfaceManager
{
public:
    tSurfaceManager() = default;
    ~tSurfaceManager();

    tSurfaceManager(const tSurfaceManager&) = delete;
    tSurfaceManager& operator=(const tSurfaceManager&) = delete;

    // Takes ownership. An implementation set earlier is not deleted.
    void mSetSurfacePlatformImplementation(tSurfacePlatformImplementation* implementation)
    {
        fImplementation = implementation;
    }
    tSurfacePlatformImplementation* mGetSurfacePlatformImplementation() const
    {
        return fImplementation;
    }

    bool mUpdateSurface(tEventManager* events);
    bool mPresentedLastUpdate() const { return fPresentedLastUpdate; }
    void mSetDisplayPresentOnOff(bool on);
    void* mLock2DSurfacePointerForDrawing();
    void mUnlock2DSurface();
    long mGetSurfaceWidth();
    long mGetSurfaceHeight();
    bool mGetFullScreenState();
    bool mGetBorderlessTopmostState();
    void mResizeSurface(long width, long height);
    void mSetFullScreenState(bool on);
    void mSetBorderlessTopmostState(bool on);
    void* mGetWindowPtr();
    void mGetSurfaceToClientSizeRatio(float& x, float& y);
    void mSetDisplayIdleState(bool idle, double seconds);
    bool mGetDisplayIdleState();
    void mDisplayUpdateDuringIdle(long milliseconds);

    // Sets the outputs to 0, then to the usable area of the display.
    static void mGetUsableAreaOfDisplay(long& x, long& y, unsigned long& width,
                                        unsigned long& height, unsigned long display);

private:
    tSurfacePlatformImplementation* fImplementation = nullptr;
    bool fPresentedLastUpdate = false;
};

// The application's surface manager; null when there is none.
extern tSurfaceManager* gSurfaceManager;
