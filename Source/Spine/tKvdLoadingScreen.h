#pragma once

#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The start-up image, shown in the platform's splash while the application
// loads, before any UI exists. One lives at a time: a second one waits in its
// constructor until the first is gone.
class tKvdLoadingScreen
{
public:
    enum eFadeState : int
    {
        kFadeNone = 0,
        kFadeIn = 1,
        kFadeOut = 2,
    };

    struct tImage
    {
        unsigned char* fBytes = nullptr; // owned by the loading screen
        uint32_t fByteCount = 0;
        uint32_t fReserved = 0;
        double fDisplayTime = 0; // seconds; kInvalidDouble for no limit
    };

    // Every bit set: a NaN that stands for "no value".
    static const double kInvalidDouble;
    static constexpr double kFadeInDuration = 2.0;
    static constexpr double kFadeOutDuration = 0.25;
    static constexpr double kFadeUpdateInterval = 0.02;

    tKvdLoadingScreen(double fadeIn, double fadeOut);
    virtual ~tKvdLoadingScreen();
    tKvdLoadingScreen(const tKvdLoadingScreen&) = delete;
    tKvdLoadingScreen& operator=(const tKvdLoadingScreen&) = delete;

    // Reads the file through the resource lookup; false when it is not found
    // or not read whole.
    bool mAddImage(const tString& path, double displayTime);
    void mOpen();
    void mClose();
    // An index past the images changes nothing.
    void mSetCurrentImageIndex(unsigned long index);
    unsigned long mGetCurrentImageIndex();
    bool mIsRunning();
    void mSetIsRunning(bool running);
    const tImage* mGetImage(unsigned long index) const;
    unsigned long mGetImageCount() const { return fImages.size(); }

    void mSetFadeState(eFadeState state);
    eFadeState mGetFadeState() const { return fFadeState; }
    void mSetOpacity(double opacity) { fOpacity = opacity; }
    double mGetOpacity() const { return fOpacity; }
    double mGetFadeInDuration() const { return fFadeInDuration; }
    double mGetFadeOutDuration() const { return fFadeOutDuration; }

    static tKvdLoadingScreen* mGetInstance() { return fInstance.load(); }

private:
    static std::atomic<tKvdLoadingScreen*> fInstance;

    tMutex fLock;
    bool fRunning = false;
    std::vector<tImage> fImages;
    uint32_t fCurrentImageIndex = 0;
    eFadeState fFadeState = kFadeNone;
    double fFadeInDuration;
    double fFadeOutDuration;
    double fFadeStartTime;
    double fOpacity;
};
