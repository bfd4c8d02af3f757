#pragma once

#include <cstdint>

// The frame clock: seconds of frame time, advanced once per tick by the main
// loop from a clock reading. Frame time is the reading plus an offset, which
// pausing and the largest-step rule shift so that frame time stands still or
// advances at most a given step. Written and read by the main thread only.
class tFrameTimeManager
{
public:
    static constexpr double kNoTimeAvailable = -1.0;
    static constexpr int kFrameRingSize = 10;

    tFrameTimeManager() = default;

    // Makes the moment of this clock reading (seconds) frame time 0.
    void mSetCurrentTime(double reading);

    // Records a frame at this clock reading (seconds).
    void mAddNewFrame(double reading);
    // The same, but the frame advances frame time by at most maxStep seconds.
    void mAddNewFrameBelowMax(double reading, double maxStep);

    double mGetCurrentFrameTime() const { return fFrameTimes[0]; }
    int32_t mGetCurrentFrameCount() const { return fFrameCount; }

    void mSetPauseFlag(bool paused) { fPaused = paused; }
    bool mGetPauseFlag() const { return fPaused; }

    // The length of the last frame.
    double mGetDiffToMostRecentFrame() const;
    // Frame time elapsed since the frame whose count was frameNumber;
    // kNoTimeAvailable for a frame older than the ring or a future one.
    double mGetDiffToCurrentFrame(long frameNumber) const;

    double mGetFramesPerSecond() const;
    double mGetFramesPerSecondAveraged() const;
    void mClearFramesPerSecondAveraged();

private:
    double fFrameTimes[kFrameRingSize] = {};
    double fOffset = 0;
    int32_t fFrameCount = kFrameRingSize;
    int32_t fAverageCount = 0;
    double fAverageSum = 0;
    bool fPaused = false;
};

// The program's frame clock; null until the engine creates it.
extern tFrameTimeManager* gMainTime;
