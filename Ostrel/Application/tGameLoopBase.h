#pragma once

class tGameLoopParams;

// Game-loop states: the phase a loop is called with and the answer it gives.
enum eGameLoopStates
{
    kGameLoopInitialize = 0, // phase: first call; answer: initialise again
    kGameLoopRun = 1,        // phase: one frame; answer: run frames
    kGameLoopShutDown = 2,   // phase: an exit was asked; answer: exit
    kGameLoopFinished = 3,   // answer only: remove the loop
    kGameLoopNone = 4,       // the manager has no loop
};

// One mode of the program, run once per tick by the loop manager.
class tGameLoopBase
{
public:
    virtual ~tGameLoopBase() = default;
    // Reads the phase in fCurrentState and answers in fNextState.
    virtual void mProcessGameLoop(tGameLoopParams* params) = 0;
};
