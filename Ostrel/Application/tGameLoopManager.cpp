#include "Application/tGameLoopManager.h"

#include "Application/tGameLoopParams.h"
#include "BasicEngine/qdelete.h"

namespace
{
// Whether the manager owns a loop given with these params.
bool OwnsLoop(const tGameLoopParams* params)
{
    return params == nullptr || params->fDeleteLoopOnExit;
}

bool OwnsParams(const tGameLoopParams* params)
{
    return params != nullptr && params->fDeleteParamsOnExit;
}
} // namespace

tGameLoopManager::~tGameLoopManager()
{
    // What the manager owns goes with it; loops and params that the flags leave
    // to their owner stay theirs.
    if (OwnsLoop(fCurrentParams))
        qdelete(fCurrentLoop);
    if (fNextLoop != fCurrentLoop && OwnsLoop(fNextParams))
        qdelete(fNextLoop);
    const bool ownsCurrentParams = OwnsParams(fCurrentParams);
    if (OwnsParams(fNextParams) && fNextParams != fCurrentParams)
        qdelete(fNextParams);
    if (ownsCurrentParams)
        qdelete(fCurrentParams);
}

void tGameLoopManager::mSetNextGameLoop(tGameLoopBase* loop, tGameLoopParams* params)
{
    if (fNextParams != nullptr)
    {
        if (fNextLoop != nullptr && fNextParams->fDeleteLoopOnExit)
            qdelete(fNextLoop);
        if (fNextParams->fDeleteParamsOnExit)
            qdelete(fNextParams);
    }
    // A pending loop given without params is dropped, not deleted: its owner
    // keeps it.
    fNextLoop = loop;
    fNextParams = params;
}

int tGameLoopManager::mProcessCurrentGameLoop(double frameTime)
{
    if (fNextLoop != nullptr && fCurrentLoop == nullptr)
    {
        fCurrentLoop = fNextLoop;
        fCurrentParams = fNextParams;
        fNextLoop = nullptr;
        fNextParams = nullptr;
        fState = kGameLoopInitialize;
    }
    if (fCurrentLoop == nullptr)
        return kGameLoopNone;

    // No params: defaults on the stack, so a tick allocates nothing.
    tGameLoopParams defaults;
    tGameLoopParams* params = fCurrentParams != nullptr ? fCurrentParams : &defaults;
    params->fCurrentState = fState;
    params->fNextState = fState;
    params->fFrameTime = frameTime;

    params->mPreProcess();
    fCurrentLoop->mProcessGameLoop(params);
    params->mPostProcess();

    const int answer = params->fNextState;
    if (answer != kGameLoopFinished)
    {
        fState = answer;
        return answer;
    }

    if (params->fDeleteLoopOnExit)
        qdelete(fCurrentLoop);
    fCurrentLoop = nullptr;
    if (params == &defaults || !params->fDeleteParamsOnExit)
    {
        fCurrentParams = nullptr;
        return kGameLoopFinished;
    }
    if (fNextParams == fCurrentParams)
        fNextParams = nullptr;
    qdelete(fCurrentParams);
    fCurrentParams = nullptr;
    return kGameLoopFinished;
}
