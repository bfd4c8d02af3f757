#include "SystemInterface/tFrameTimeManager.h"

tFrameTimeManager* gMainTime = nullptr;

void tFrameTimeManager::mSetCurrentTime(double reading)
{
    fOffset = -reading;
}

void tFrameTimeManager::mAddNewFrame(double reading)
{
    if (fPaused)
        fOffset = fFrameTimes[0] - reading;

    for (int i = kFrameRingSize - 1; i > 0; --i)
        fFrameTimes[i] = fFrameTimes[i - 1];
    fFrameTimes[0] = reading + fOffset;

    // Every frame with a frame before it counts with its length, the first
    // after a clear included: else each clear would drop one frame's time but
    // keep the frame, and a steady 60 frames a second would read as 62.
    const bool hasPrevious = fFrameCount > kFrameRingSize;
    ++fFrameCount;
    if (hasPrevious)
    {
        fAverageSum += fFrameTimes[0] - fFrameTimes[1];
        ++fAverageCount;
    }
}

void tFrameTimeManager::mAddNewFrameBelowMax(double reading, double maxStep)
{
    const double excess = reading + fOffset - fFrameTimes[0] - maxStep;
    if (excess > 0)
        fOffset -= excess;
    mAddNewFrame(reading);
}

double tFrameTimeManager::mGetDiffToMostRecentFrame() const
{
    return fFrameTimes[0] - fFrameTimes[1];
}

double tFrameTimeManager::mGetDiffToCurrentFrame(long frameNumber) const
{
    const long age = fFrameCount - frameNumber;
    if (age < 0 || age >= kFrameRingSize)
        return kNoTimeAvailable;
    return fFrameTimes[0] - fFrameTimes[age];
}

double tFrameTimeManager::mGetFramesPerSecond() const
{
    // Ten frames over the nine intervals the ring spans: the displayed rate has
    // always been computed this way.
    const double span = fFrameTimes[0] - fFrameTimes[kFrameRingSize - 1];
    if (span > 0)
        return kFrameRingSize / span;
    return kNoTimeAvailable;
}

double tFrameTimeManager::mGetFramesPerSecondAveraged() const
{
    if (fAverageSum > 0)
        return fAverageCount / fAverageSum;
    return 0;
}

void tFrameTimeManager::mClearFramesPerSecondAveraged()
{
    fAverageCount = 0;
    fAverageSum = 0;
}
