#pragma once

#include "Application/tGameLoopBase.h"

class tGameLoopParams;

// Runs the current game loop once per tick and moves between loops: a pending
// loop starts (phase 0) once no loop is current; a loop that answers 3 is
// removed. The manager owns the loops and params it is given, as the params'
// flags say (no params: it owns the loop).
class tGameLoopManager
{
public:
    tGameLoopManager() = default;
    ~tGameLoopManager();

    tGameLoopManager(const tGameLoopManager&) = delete;
    tGameLoopManager& operator=(const tGameLoopManager&) = delete;

    // Makes loop the pending loop; params may be null (defaults apply).
    void mSetNextGameLoop(tGameLoopBase* loop, tGameLoopParams* params);
    // The current loop is called with phase 2 on the next tick.
    void mExitCurrentGameLoop() { fState = kGameLoopShutDown; }
    // Runs the current loop once; its answer, or 4 when there is no loop.
    int mProcessCurrentGameLoop(double frameTime);

    int mGetState() const { return fState; }
    tGameLoopBase* mGetCurrentLoop() const { return fCurrentLoop; }
    tGameLoopBase* mGetNextLoop() const { return fNextLoop; }

private:
    int fState = kGameLoopNone;
    tGameLoopBase* fCurrentLoop = nullptr;
    tGameLoopParams* fCurrentParams = nullptr;
    tGameLoopBase* fNextLoop = nullptr;
    tGameLoopParams* fNextParams = nullptr;
};
