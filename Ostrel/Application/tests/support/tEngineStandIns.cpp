#include "tEngineStandIns.h"

#include "Application/qMain.h"
#include "Application/qUIManagerServices.h"

tEngineStandIns& tEngineStandIns::mGet()
{
    static tEngineStandIns standIns;
    return standIns;
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*& loop, tGameLoopParams*& params)
{
    tEngineStandIns& s = tEngineStandIns::mGet();
    ++s.fStartCalls;
    if (s.fOnStart)
        s.fOnStart();
    loop = s.fStartLoopOutput;
    params = s.fStartParams;
    return s.fStartLoop;
}

void DefineToEndProgram()
{
    ++tEngineStandIns::mGet().fEndCalls;
}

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
