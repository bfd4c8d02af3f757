/*
 * Owns the engine's three process-wide managers and runs them in three phases. Start-up creates
 * the game loop, event and frame time managers, asks the application for its first game loop and
 * seeds the frame clock. Each tick advances frame time, drops stale events and runs the current
 * loop once. Shutdown lets the application end first, then deletes the managers and nulls the
 * globals, so the getters return null again. Every clock reading comes from
 * qGetEngineMilliClockTime: the frame clock gets seconds and the event manager gets milliseconds.
 */
#include "Application/qMain.h"

#include "Application/tEventManager.h"
#include "Application/tGameLoopManager.h"
#include "Platform/tPlatformBackend.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/tFrameTimeManager.h"

tGameLoopManager* gGameLoopManager = nullptr;
tEventManager* gEventManager = nullptr;
std::vector<tString> gAppCommandLineArgs;
bool gInterruptWindowClose = false;

namespace
{
// Events older than this are released at the next tick, handled or not.
constexpr double kMaxEventAgeMs = 1000;
} // namespace

double qGetEngineMilliClockTime()
{
    if (tPlatformBackend* backend = qGetPlatformBackend())
        return backend->mMilliseconds();
    return MilliClockTime();
}

void qMainInitialize(const std::vector<tString>& args)
{
    // Initialised before any clock reading in this file.
    MicroClockInit();
    gGameLoopManager = new tGameLoopManager;
    gEventManager = new tEventManager;
    gMainTime = new tFrameTimeManager;

    tGameLoopBase* loop = nullptr;
    tGameLoopParams* params = nullptr;
    tGameLoopBase* first = DefineToStartProgram(loop, params);
    // When the hook returns null, the loop it stored through its reference output is used instead;
    // params go on as the hook left them, possibly null.
    gGameLoopManager->mSetNextGameLoop(first != nullptr ? first : loop, params);

    // Milliseconds become seconds here: 1500 ms from the clock is stored as 1.5, the same unit
    // qSetFrameTime feeds on every tick.
    gMainTime->mSetCurrentTime(qGetEngineMilliClockTime() / 1000);
    // After the hook: the loop reads the arguments in its phase 0.
    gAppCommandLineArgs = args;
}

void qSetFrameTime()
{
    if (gMainTime != nullptr)
        gMainTime->mAddNewFrame(qGetEngineMilliClockTime() / 1000);
}

bool qMainLoop()
{
    // A tick before qMainInitialize or after qMainShutdown does nothing and reports that no loop
    // is left.
    if (gGameLoopManager == nullptr || gEventManager == nullptr || gMainTime == nullptr)
        return false;
    qSetFrameTime();
    // Event stamps and the age limit are both in milliseconds from this same clock.
    gEventManager->mReleaseHandledAndOldEvents(qGetEngineMilliClockTime(), kMaxEventAgeMs);
    const int state = gGameLoopManager->mProcessCurrentGameLoop(gMainTime->mGetCurrentFrameTime());
    // The loop manager reports kGameLoopNone once no game loop is left, which ends the shell's
    // ticking.
    return state != kGameLoopNone;
}

void qMainShutdown()
{
    // The application's hook runs while all three managers still exist, so it can still reach
    // them.
    DefineToEndProgram();
    delete gEventManager;
    gEventManager = nullptr;
    delete gGameLoopManager;
    gGameLoopManager = nullptr;
    delete gMainTime;
    gMainTime = nullptr;
}

tEventManager* qGetMainEventManager()
{
    return gEventManager;
}

tGameLoopManager* qGetMainGameLoopManager()
{
    return gGameLoopManager;
}

tFrameTimeManager* qGetMainFrameTimeManager()
{
    return gMainTime;
}
