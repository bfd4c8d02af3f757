#pragma once

#include "SystemInterface/tFrameTimeManager.h"

// The engine's frame clock as gMainTime while it lives, advanced only by the
// test: each step is one frame at the chosen reading (seconds). It starts at
// frame time 0.
class tUITestFrameClock
{
public:
    tUITestFrameClock();
    ~tUITestFrameClock();
    tUITestFrameClock(const tUITestFrameClock&) = delete;
    tUITestFrameClock& operator=(const tUITestFrameClock&) = delete;

    // One frame at this reading.
    void mStepTo(double seconds);
    // One frame this much after the last reading.
    void mStepBy(double seconds);

    double mGetReading() const { return fReading; }
    tFrameTimeManager& mGetFrameTimeManager() { return fTime; }

private:
    tFrameTimeManager fTime;
    tFrameTimeManager* fPrevious;
    double fReading = 0;
};
