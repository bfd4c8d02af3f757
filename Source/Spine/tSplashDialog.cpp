/*
 * Counts frame deltas from each activation and marks the dialog done once their sum passes the
 * duration, given in whole seconds.
 */
#include "Source/Spine/tSplashDialog.h"

tSplashDialog::tSplashDialog(tUIControl* parent, const tString& layoutFile, long seconds)
    : tModalDialog(parent, layoutFile, nullptr, nullptr, nullptr, nullptr),
      fDuration(static_cast<double>(seconds))
{
}

tSplashDialog::~tSplashDialog() = default;

void tSplashDialog::mOnCreated()
{
    tModal::mOnCreated();
}

void tSplashDialog::mOnActivated()
{
    tModalDialog::mOnActivated();
    // Each activation restarts the count.
    fElapsedTime = 0;
}

void tSplashDialog::mUpdate(double delta)
{
    tModal::mUpdate(delta);
    fElapsedTime += delta;
    // The test is strictly greater, so a 2-second splash ends on the first frame past 2.0 seconds.
    if (fElapsedTime > fDuration)
        mSetIsDone(true);
}
