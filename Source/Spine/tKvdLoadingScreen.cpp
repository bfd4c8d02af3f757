/*
 * Owns the start-up splash images, read whole into memory, and hands the current one to the
 * platform splash window. A single instance is claimed atomically in the constructor and released
 * in the destructor, and mGetInstance exposes it to other threads. fLock guards the running flag
 * and the current index, which other threads poll; the image list itself is not locked, so images
 * are added before mOpen. The fade state, opacity and start time are plain fields, with
 * kInvalidDouble marking an unset time or opacity.
 */
#include "Source/Spine/tKvdLoadingScreen.h"

#include "Application/qApplicationShell.h"
#include "Files/tIOUtils.h"
#include "SystemInterface/tScopedLock.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace
{
double AllBitsSet()
{
    // An all-ones bit pattern is a NaN, and a NaN compares unequal to everything, itself included,
    // so test for it with isnan, not ==.
    const uint64_t bits = ~uint64_t(0);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

const double tKvdLoadingScreen::kInvalidDouble = AllBitsSet();
std::atomic<tKvdLoadingScreen*> tKvdLoadingScreen::fInstance{nullptr};

tKvdLoadingScreen::tKvdLoadingScreen(double fadeIn, double fadeOut)
    : fFadeInDuration(fadeIn), fFadeOutDuration(fadeOut), fFadeStartTime(kInvalidDouble),
      fOpacity(kInvalidDouble)
{
    // Claimed in one step, so that two waiting screens cannot both take it.
    tKvdLoadingScreen* none = nullptr;
    // On failure compare_exchange_weak writes the current holder into none, so it is reset to null
    // before each retry; usleep(0) gives up the CPU while the other screen lives.
    while (!fInstance.compare_exchange_weak(none, this))
    {
        none = nullptr;
        usleep(0);
    }
}

tKvdLoadingScreen::~tKvdLoadingScreen()
{
    // The splash goes before the next screen may show its own.
    mClose();
    // The byte buffers were allocated by the file reader and are owned here, so they are freed
    // with delete[].
    for (tImage& image : fImages)
        delete[] image.fBytes;
    fImages.clear();
    // Cleared last, after the splash is dismissed, so a waiting constructor cannot claim the slot
    // before this screen is fully closed.
    fInstance.store(nullptr);
}

bool tKvdLoadingScreen::mAddImage(const tString& path, double displayTime)
{
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return false;
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    const bool read = tIOUtils::mReadInEntireFile(stream, bytes, size, false);
    tIOUtils::mDeleteIOInterface(stream);
    // fByteCount is 32 bits, so larger files are refused, and a partial buffer is freed.
    if (!read || size > UINT32_MAX)
    {
        delete[] bytes;
        return false;
    }
    tImage image;
    image.fBytes = bytes;
    image.fByteCount = static_cast<uint32_t>(size);
    image.fDisplayTime = displayTime;
    fImages.push_back(image);
    return true;
}

void tKvdLoadingScreen::mOpen()
{
    mSetCurrentImageIndex(0);
    mSetIsRunning(true);
}

void tKvdLoadingScreen::mClose()
{
    DismissSplashWindow();
    mSetIsRunning(false);
}

void tKvdLoadingScreen::mSetCurrentImageIndex(unsigned long index)
{
    if (index >= fImages.size())
        return;
    {
        // The lock covers only the index; the splash window is updated outside it.
        tScopedLock lock(fLock);
        fCurrentImageIndex = static_cast<uint32_t>(index);
    }
    const tImage& image = fImages[index];
    SetSplashWindowImage(image.fBytes, image.fByteCount);
}

unsigned long tKvdLoadingScreen::mGetCurrentImageIndex()
{
    tScopedLock lock(fLock);
    return fCurrentImageIndex;
}

bool tKvdLoadingScreen::mIsRunning()
{
    tScopedLock lock(fLock);
    return fRunning;
}

void tKvdLoadingScreen::mSetIsRunning(bool running)
{
    tScopedLock lock(fLock);
    fRunning = running;
}

const tKvdLoadingScreen::tImage* tKvdLoadingScreen::mGetImage(unsigned long index) const
{
    return index < fImages.size() ? &fImages[index] : nullptr;
}

void tKvdLoadingScreen::mSetFadeState(eFadeState state)
{
    if (state == fFadeState)
        return;
    fFadeState = state;
    // Entering a fade marks its start time as unset; returning to kFadeNone keeps the old value.
    if (state != kFadeNone)
        fFadeStartTime = kInvalidDouble;
}
