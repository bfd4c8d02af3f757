#include "Application/tGameLoopManager.h"

#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

namespace
{

// Params that log each pre-process as '<' and each post-process as '>' in fOrder, and set the
// given flag when destroyed, so tests can see whether the manager deleted them.
class tCountingParams : public tGameLoopParams
{
public:
    explicit tCountingParams(bool* deleted = nullptr) : fDeleted(deleted) {}
    ~tCountingParams() override
    {
        if (fDeleted != nullptr)
            *fDeleted = true;
    }
    void mPreProcess() override { fOrder.push_back('<'); }
    void mPostProcess() override { fOrder.push_back('>'); }

    bool* fDeleted;
    std::string fOrder;
};

// With no loop set, both the state and every tick answer 4.
TEST(GameLoopManager, WithoutALoopItAnswersFour)
{
    tGameLoopManager manager;
    EXPECT_EQ(manager.mGetState(), 4);
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 4);
}

// Each row: the loop's answers, the phases it then sees over the ticks, and
// the manager's results.
TEST(GameLoopManager, AnswersBecomeTheNextPhase)
{
    struct tCase
    {
        std::vector<int> fAnswers;
        std::vector<int> fPhases;
        std::vector<int> fResults;
    };
    // Trace of the first row: the loop starts in phase 0 and answers 1, sees phase 1 twice and
    // answers 1 then 2, then sees phase 2 and answers 3, which ends it, so the fifth tick has no
    // loop and returns 4.
    const tCase cases[] = {
        {{1, 1, 2, 3}, {0, 1, 1, 2}, {1, 1, 2, 3, 4}},
        {{0, 0, 1, 3}, {0, 0, 0, 1}, {0, 0, 1, 3, 4}},
        {{2, 1, 3}, {0, 2, 1}, {2, 1, 3, 4}},
        {{3}, {0}, {3, 4, 4}},
        {{1, 7, 3}, {0, 1, 7}, {1, 7, 3, 4}}, // any other answer is the next phase
    };
    for (const tCase& c : cases)
    {
        bool deleted = false;
        std::vector<int> phases;
        // Given without params, a loop that finishes is still deleted, as the checks after the
        // ticks show.
        auto* loop = new tScriptedLoop(c.fAnswers, &deleted);
        loop->fPhaseLog = &phases;
        tGameLoopManager manager;
        manager.mSetNextGameLoop(loop, nullptr);
        std::vector<int> results;
        // One tick more than the loop has answers, so the last tick runs with no loop.
        for (size_t i = 0; i < c.fResults.size(); ++i)
            results.push_back(manager.mProcessCurrentGameLoop(double(i)));
        EXPECT_EQ(phases, c.fPhases);
        EXPECT_EQ(results, c.fResults);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(manager.mGetCurrentLoop(), nullptr);
    }
}

TEST(GameLoopManager, TheLoopSeesItsPhaseAsTheInitialAnswerAndTheFrameTime)
{
    tCountingParams* params = new tCountingParams;
    std::string order;
    auto* loop = new tScriptedLoop({1, 1, 3});
    // Captures the params' log during the loop's call: pre-processing has already run,
    // post-processing not yet.
    loop->fOnCall = [&](tGameLoopParams*) { order = params->fOrder; };
    tGameLoopManager manager;
    manager.mSetNextGameLoop(loop, params);
    manager.mProcessCurrentGameLoop(0.25);
    EXPECT_EQ(order, "<");
    EXPECT_EQ(params->fOrder, "<>");
    manager.mProcessCurrentGameLoop(0.5);
    // Each tick's frame time reaches the loop unchanged.
    EXPECT_EQ(loop->fFrameTimes, (std::vector<double>{0.25, 0.5}));
    EXPECT_TRUE(loop->fSawNextEqualCurrent);
    // The third answer, 3, finishes the loop.
    manager.mProcessCurrentGameLoop(0.75);
}

TEST(GameLoopManager, ExitRequestsGiveOnePhaseTwoCallEvenFromPhaseZero)
{
    auto* loop = new tScriptedLoop({0, 1, 1});
    tGameLoopManager manager;
    manager.mSetNextGameLoop(loop, nullptr);
    manager.mProcessCurrentGameLoop(0);
    // Two requests in a row still give a single phase-2 call, although the loop answered 0 and is
    // still in phase 0.
    manager.mExitCurrentGameLoop();
    manager.mExitCurrentGameLoop();
    manager.mProcessCurrentGameLoop(0);
    manager.mProcessCurrentGameLoop(0);
    // Answering 1 in phase 2 declines the exit and goes on running.
    EXPECT_EQ(loop->fPhases, (std::vector<int>{0, 2, 1}));
}

TEST(GameLoopManager, APendingLoopWaitsForTheCurrentOneAndStartsAtPhaseZero)
{
    bool firstDeleted = false;
    auto* first = new tScriptedLoop({1, 1, 3}, &firstDeleted);
    auto* second = new tScriptedLoop({1, 1, 3});
    tGameLoopManager manager;
    manager.mSetNextGameLoop(first, nullptr);
    manager.mProcessCurrentGameLoop(0);
    // The second loop is only queued here; the first keeps running.
    manager.mSetNextGameLoop(second, nullptr);
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 1);
    // The first loop answers 3 and is deleted on this tick, but the queued loop does not run until
    // the next tick.
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 3);
    EXPECT_TRUE(firstDeleted);
    EXPECT_TRUE(second->fPhases.empty());
    // The second loop's first call is in phase 0.
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 1);
    EXPECT_EQ(second->fPhases, (std::vector<int>{0}));
}

TEST(GameLoopManager, FlagsDecideWhatAFinishedLoopTakesWithIt)
{
    bool loopDeleted = false;
    bool paramsDeleted = false;
    // A stack object, so fDeleteLoopOnExit is turned off below to keep the manager from deleting
    // it.
    tScriptedLoop kept({3}, &loopDeleted);
    tCountingParams* params = new tCountingParams(&paramsDeleted);
    params->fDeleteLoopOnExit = false;
    tGameLoopManager manager;
    manager.mSetNextGameLoop(&kept, params);
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 3);
    EXPECT_FALSE(loopDeleted);
    // The params are deleted with the finished loop even though the loop itself is kept.
    EXPECT_TRUE(paramsDeleted);
    EXPECT_EQ(manager.mGetCurrentLoop(), nullptr);

    // Stack params, so their deletion is switched off; the loop given with them is on the heap.
    tCountingParams keptParams;
    keptParams.fDeleteParamsOnExit = false;
    manager.mSetNextGameLoop(new tScriptedLoop({3}), &keptParams);
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 3);
    // The loop finished on the previous tick, so no loop remains and the answer is 4.
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 4);
}

TEST(GameLoopManager, ParamsThatAreAlsoPendingAreDeletedOnce)
{
    bool paramsDeleted = false;
    tCountingParams* params = new tCountingParams(&paramsDeleted);
    auto* loop = new tScriptedLoop({1, 3});
    tGameLoopManager manager;
    manager.mSetNextGameLoop(loop, params);
    manager.mProcessCurrentGameLoop(0);
    auto* next = new tScriptedLoop({1});
    // The same params object is handed over again for the pending loop.
    manager.mSetNextGameLoop(next, params);
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 3);
    EXPECT_TRUE(paramsDeleted);
    // The pending loop now runs on defaults.
    EXPECT_EQ(manager.mProcessCurrentGameLoop(0), 1);
}

TEST(GameLoopManager, ReplacingAPendingLoopDeletesItAsItsParamsSay)
{
    bool loopDeleted = false;
    bool paramsDeleted = false;
    tGameLoopManager manager;
    manager.mSetNextGameLoop(new tScriptedLoop({1}, &loopDeleted),
                             new tCountingParams(&paramsDeleted));
    // Queuing another loop while one is pending deletes the pending loop together with its params.
    manager.mSetNextGameLoop(new tScriptedLoop({1}), nullptr);
    EXPECT_TRUE(loopDeleted);
    EXPECT_TRUE(paramsDeleted);

    // Given without params, the owner keeps it.
    bool droppedDeleted = false;
    tScriptedLoop dropped({1}, &droppedDeleted);
    tGameLoopManager other;
    other.mSetNextGameLoop(&dropped, nullptr);
    // A null loop replaces the pending one without deleting it.
    other.mSetNextGameLoop(nullptr, nullptr);
    EXPECT_FALSE(droppedDeleted);
}

TEST(GameLoopManager, DestructorDeletesTheLoopsItOwns)
{
    bool currentDeleted = false;
    bool pendingDeleted = false;
    bool paramsDeleted = false;
    {
        tGameLoopManager manager;
        manager.mSetNextGameLoop(new tScriptedLoop({1}, &currentDeleted),
                                 new tCountingParams(&paramsDeleted));
        manager.mProcessCurrentGameLoop(0);
        // The current loop has run one tick and this pending one none. Destruction deletes both
        // and the current loop's params, and it deletes this pending loop even though it was given
        // without params.
        manager.mSetNextGameLoop(new tScriptedLoop({1}, &pendingDeleted), nullptr);
    }
    EXPECT_TRUE(currentDeleted);
    EXPECT_TRUE(pendingDeleted);
    EXPECT_TRUE(paramsDeleted);
}

} // namespace
