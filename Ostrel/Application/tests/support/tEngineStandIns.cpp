#include "tEngineStandIns.h"

#include "Application/qMain.h"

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
