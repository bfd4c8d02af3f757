#pragma once

#include "Application/tGameLoopBase.h"
#include "Application/tGameLoopParams.h"

#include <algorithm>
#include <functional>
#include <vector>

// Stand-ins for what the application and the UI framework give the engine,
// linked into test programs only: the start and end hooks hand over the loop a
// test prepared, and the UI manager's screen calls are recorded.
struct tEngineStandIns
{
    tGameLoopBase* fStartLoop = nullptr;       // returned by DefineToStartProgram
    tGameLoopBase* fStartLoopOutput = nullptr; // stored in its loop output
    tGameLoopParams* fStartParams = nullptr;
    int fStartCalls = 0;
    int fEndCalls = 0;
    // Called from DefineToStartProgram, to see what the hook can see.
    std::function<void()> fOnStart;

    struct tSize
    {
        unsigned long fWidth, fHeight;
    };
    std::vector<tSize> fScreenSizes;     // qUIManagerSetScreenSize
    std::vector<tSize> fReshapedScreens; // qUIManagerReshapeScreen with a screen
    bool fHasScreen = false;
    int fFramesInvalidated = 0; // qUIManagerInvalidateFrame

    static tEngineStandIns& mGet();
    void mReset() { *this = tEngineStandIns(); }
};

// A game loop that answers from a script (the last answer repeats), lets a test
// hook see each call and change the answer, and records what it was called with.
class tScriptedLoop : public tGameLoopBase
{
public:
    explicit tScriptedLoop(std::vector<int> answers, bool* deleted = nullptr)
        : fAnswers(std::move(answers)), fDeleted(deleted)
    {
    }
    ~tScriptedLoop() override
    {
        if (fDeleted != nullptr)
            *fDeleted = true;
    }

    void mProcessGameLoop(tGameLoopParams* params) override
    {
        fPhases.push_back(params->fCurrentState);
        if (fPhaseLog != nullptr)
            fPhaseLog->push_back(params->fCurrentState);
        fFrameTimes.push_back(params->fFrameTime);
        fSawNextEqualCurrent = fSawNextEqualCurrent && params->fNextState == params->fCurrentState;
        const size_t i = std::min(fCalls, fAnswers.size() - 1);
        ++fCalls;
        params->fNextState = fAnswers[i];
        // The hook may change the answer.
        if (fOnCall)
            fOnCall(params);
    }

    std::vector<int> fAnswers;
    bool* fDeleted;
    size_t fCalls = 0;
    std::vector<int> fPhases;
    std::vector<int>* fPhaseLog = nullptr; // outlives the loop
    std::vector<double> fFrameTimes;
    bool fSawNextEqualCurrent = true;
    std::function<void(tGameLoopParams*)> fOnCall;
};
