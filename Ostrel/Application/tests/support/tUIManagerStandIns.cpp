// The UI manager's screen calls, recorded for programs that do not link the UI
// library (which defines them over its manager).

#include "tEngineStandIns.h"

#include "Application/qUIManagerServices.h"

void qUIManagerSetScreenSize(unsigned long width, unsigned long height)
{
    tEngineStandIns::mGet().fScreenSizes.push_back({width, height});
}

bool qUIManagerReshapeScreen(unsigned long width, unsigned long height)
{
    tEngineStandIns& s = tEngineStandIns::mGet();
    if (!s.fHasScreen)
        return false;
    s.fReshapedScreens.push_back({width, height});
    return true;
}

void qUIManagerInvalidateFrame()
{
    ++tEngineStandIns::mGet().fFramesInvalidated;
}
