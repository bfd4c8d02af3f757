#pragma once

#include "StringsAndText/tString.h"

#include <vector>

class tEventManager;
class tFrameTimeManager;
class tGameLoopBase;
class tGameLoopManager;
class tGameLoopParams;

// The engine's start, tick and end. The platform shell calls qMainInitialize
// once, then qMainLoop every 0.01 seconds until it returns false, then
// qMainShutdown.

void qMainInitialize(const std::vector<tString>& args);
// One tick: frame time, release of handled and stale events, one call of the
// current game loop. False once no game loop is left.
bool qMainLoop();
void qSetFrameTime();
void qMainShutdown();

// Null before start-up and after shut-down.
tEventManager* qGetMainEventManager();
tGameLoopManager* qGetMainGameLoopManager();
tFrameTimeManager* qGetMainFrameTimeManager();

// Milliseconds of the clock that stamps events and drives the frame clock: the
// platform backend's when one is installed (a test backend's clock is fixed),
// else MilliClockTime.
double qGetEngineMilliClockTime();

extern tGameLoopManager* gGameLoopManager;
extern tEventManager* gEventManager;
// The program path, then the documents handed over at launch.
extern std::vector<tString> gAppCommandLineArgs;
// Set by the application when its globals exist.
extern bool gInterruptWindowClose;

// Defined by the application. DefineToStartProgram is called once during
// qMainInitialize with both outputs null and returns the first game loop (or
// null, and stores it in loop); params may stay null. DefineToEndProgram is
// called first in qMainShutdown.
tGameLoopBase* DefineToStartProgram(tGameLoopBase*& loop, tGameLoopParams*& params);
void DefineToEndProgram();
