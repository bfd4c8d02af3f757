/*
 * Installs its own frame clock as gMainTime at time zero and restores the previous clock when
 * destroyed.
 */
#include "UserInterface/TestKit/tUITestFrameClock.h"

tUITestFrameClock::tUITestFrameClock() : fPrevious(gMainTime)
{
    fTime.mSetCurrentTime(0);
    fTime.mAddNewFrame(0);
    gMainTime = &fTime;
}

tUITestFrameClock::~tUITestFrameClock()
{
    gMainTime = fPrevious;
}

void tUITestFrameClock::mStepTo(double seconds)
{
    fReading = seconds;
    fTime.mAddNewFrame(seconds);
}

void tUITestFrameClock::mStepBy(double seconds)
{
    mStepTo(fReading + seconds);
}
