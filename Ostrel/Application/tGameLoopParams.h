#pragma once

// What the loop manager passes to a game loop each tick. The application may
// derive from it to run work around every call.
class tGameLoopParams
{
public:
    virtual ~tGameLoopParams() = default;
    virtual void mPreProcess() {}
    virtual void mPostProcess() {}

    bool fDeleteLoopOnExit = true;   // the manager deletes the loop when it finishes
    bool fDeleteParamsOnExit = true; // ... and these params
    int fCurrentState = 0;           // the phase of this call
    int fNextState = 0;              // the loop's answer; the phase until it answers
    double fFrameTime = 0;           // seconds
};
