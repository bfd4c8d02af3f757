#include "Application/OstrelController.h"

#include "Application/OstrelApplication.h"
#include "Application/qApplicationShell.h"
#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "Application/tGameLoopManager.h"
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "Application/tShellView.h"
#include "IOInterface/qNativePath.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "Platform/tests/support/qTinyBMP.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <thread>

namespace
{

// Runs the whole engine, start-up to termination, on the headless platform.
class EngineRun : public ::testing::Test
{
protected:
    // Both are reset here and again in TearDown, so no run sees another's hooks, loops or flags.
    // The headless backend is installed only while the test runs.
    void SetUp() override
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(&fBackend);
    }
    void TearDown() override
    {
        qSetPlatformBackend(nullptr);
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
    }

    // The loop the hook hands over; it finishes after at most `limit` calls,
    // whatever its script says, so that a broken run still ends.
    tScriptedLoop* mStartWith(std::vector<int> answers)
    {
        // The flag's address goes to the loop, and tests read fLoopDeleted to check that the
        // manager deleted it.
        auto* loop = new tScriptedLoop(std::move(answers), &fLoopDeleted);
        tEngineStandIns::mGet().fStartLoop = loop;
        return loop;
    }

    void mRun()
    {
        OstrelController& controller = OstrelController::mShared();
        // The program path given at launch becomes argument zero of the run.
        controller.mApplicationDidFinishLaunching("/opt/ostrel/ComicReader");
        controller.mRun();
    }

    static tPlatformEvent Platform(tPlatformEvent::eKind kind)
    {
        // All other fields keep their defaults, and tests fill only those they need.
        tPlatformEvent event;
        event.fKind = kind;
        return event;
    }

    tHeadlessPlatformBackend fBackend;
    bool fLoopDeleted = false;
};

TEST_F(EngineRun, TicksEveryTenMillisecondsUntilTheLoopFinishes)
{
    std::vector<int> phases;
    std::vector<double> frameTimes;
    auto* loop = mStartWith({0, 1, 1, 1, 2, 3});
    loop->fPhaseLog = &phases;
    loop->fOnCall = [&](tGameLoopParams* params) { frameTimes.push_back(params->fFrameTime); };
    mRun();

    // The first call sees phase 0, and each later call sees the answer before it, so answers
    // 0,1,1,1,2,3 give phases 0,0,1,1,1,2.
    EXPECT_EQ(phases, (std::vector<int>{0, 0, 1, 1, 1, 2}));
    ASSERT_EQ(frameTimes.size(), 6u);
    for (size_t i = 0; i < frameTimes.size(); ++i)
        EXPECT_NEAR(frameTimes[i], 0.01 * double(i), 1e-9);
    EXPECT_TRUE(fLoopDeleted);
    EXPECT_TRUE(OstrelController::mShared().mIsTerminated());
    // The tick after the last answer finds no loop and shuts the engine down.
    EXPECT_EQ(OstrelController::mShared().mGetTickCount(), 7);
    // Termination calls the end hook once and leaves no main event, game loop or frame time
    // manager behind.
    EXPECT_EQ(tEngineStandIns::mGet().fEndCalls, 1);
    EXPECT_EQ(qGetMainEventManager(), nullptr);
    EXPECT_EQ(qGetMainGameLoopManager(), nullptr);
    EXPECT_EQ(qGetMainFrameTimeManager(), nullptr);
}

TEST_F(EngineRun, AFinishedLoopGivesWayToTheNextOneAtItsPhaseZero)
{
    bool secondDeleted = false;
    std::vector<int> secondPhases;
    // Given without params, so the manager owns it and deletes it when it answers 3.
    auto* second = new tScriptedLoop({1, 3}, &secondDeleted);
    second->fPhaseLog = &secondPhases;
    auto* first = mStartWith({1, 3});
    first->fOnCall = [&](tGameLoopParams* params)
    {
        // This holds on the first loop's second call, after its script has answered 3. The second
        // loop becomes pending and starts at the next tick with phase 0.
        if (params->fNextState == 3)
            qGetMainGameLoopManager()->mSetNextGameLoop(second, nullptr);
    };
    mRun();
    EXPECT_TRUE(fLoopDeleted);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(secondPhases, (std::vector<int>{0, 1}));
    // Two calls each, then the tick that finds no loop left.
    EXPECT_EQ(OstrelController::mShared().mGetTickCount(), 5);
    EXPECT_TRUE(OstrelController::mShared().mIsTerminated());
}

TEST_F(EngineRun, WithoutALoopTheProgramEndsOnTheFirstTick)
{
    // The start hook gives no loop, so the first tick finds none and terminates.
    mRun();
    EXPECT_EQ(tEngineStandIns::mGet().fStartCalls, 1);
    EXPECT_EQ(OstrelController::mShared().mGetTickCount(), 1);
    EXPECT_TRUE(OstrelController::mShared().mIsTerminated());
}

TEST_F(EngineRun, TheLoopStoredInTheHooksOutputStartsWhenItReturnsNull)
{
    bool deleted = false;
    // The hook returns null but leaves this loop in its output argument, and the loop still runs:
    // its two calls plus the empty tick make 3 ticks.
    tEngineStandIns::mGet().fStartLoopOutput = new tScriptedLoop({1, 3}, &deleted);
    mRun();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(OstrelController::mShared().mGetTickCount(), 3);
}

TEST_F(EngineRun, TheArgumentsAreTheProgramAndTheFilesHandedOverBeforeLaunch)
{
    // 99 is never a real count here, so reading 0 shows that the hook ran while the list was still
    // empty.
    size_t argsSeenByHook = 99;
    tEngineStandIns::mGet().fOnStart = [&] { argsSeenByHook = gAppCommandLineArgs.size(); };
    gAppCommandLineArgs.clear();
    std::vector<std::string> args;
    auto* loop = mStartWith({3});
    loop->fOnCall = [&](tGameLoopParams*)
    {
        for (const tString& arg : gAppCommandLineArgs)
            args.push_back(qNativePathBytes(arg));
    };
    OstrelController& controller = OstrelController::mShared();
    // The last name is not UTF-8: its bytes come through as they are.
    controller.mOpenFiles({"/books/one.cbz", "/books/dos \xC3\xA9.cbr", "/books/Sch\xF6n.cbz"});
    controller.mApplicationDidFinishLaunching("/opt/ostrel/ComicReader");
    // This file is handed over after launch and must not appear among the arguments the loop
    // reads.
    controller.mOpenFiles({"/books/late.cbz"});
    controller.mRun();

    EXPECT_EQ(argsSeenByHook, 0u);
    EXPECT_EQ(args, (std::vector<std::string>{"/opt/ostrel/ComicReader", "/books/one.cbz",
                                              "/books/dos \xC3\xA9.cbr", "/books/Sch\xF6n.cbz"}));
    gAppCommandLineArgs.clear();
}

TEST_F(EngineRun, QuitRequestsAndTheCloseBoxBecomeTheShutDownPhase)
{
    for (auto kind : {tPlatformEvent::kQuit, tPlatformEvent::kWindowClose})
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        fBackend.mSetClock(0);
        std::vector<int> phases;
        // Declines the first exit (answers 1 in phase 2), accepts the second.
        auto* loop = mStartWith({1, 1, 1, 1, 1, 3});
        loop->fPhaseLog = &phases;
        loop->fOnCall = [&](tGameLoopParams* params)
        {
            // phases.size() > 3 first holds on the fifth call. So the third call, the first in
            // phase 2, keeps the scripted 1, and the fifth answers 3.
            if (params->fCurrentState == 2 && phases.size() > 3)
                params->fNextState = 3;
        };
        fBackend.mPostEvent(Platform(kind), 15);
        fBackend.mPostEvent(Platform(kind), 15); // twice before the tick: one phase 2
        fBackend.mPostEvent(Platform(kind), 35);
        mRun();
        // The events at 15 ms and at 35 ms each turn one tick into phase 2, and the declined exit
        // brings back phase 1 between them.
        EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 1, 2})) << kind;
        // Quit requests and close boxes are not signals, so the flag stays down.
        EXPECT_FALSE(QuitWasSignalled()) << kind;
    }
}

TEST_F(EngineRun, AQuitSignalBecomesTheShutDownPhaseAtTheNextTick)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        fBackend.mSetClock(0);
        OstrelController::mInstallQuitSignalHandlers();
        EXPECT_FALSE(QuitWasSignalled());
        std::vector<int> phases;
        auto* loop = mStartWith({1});
        loop->fPhaseLog = &phases;
        // The signal is raised on the second call, which sees phase 1. The third call then sees
        // phase 2 and answers 3, which gives phases 0,1,2.
        loop->fOnCall = [&](tGameLoopParams* params)
        {
            if (params->fCurrentState == 2)
                params->fNextState = 3;
            else if (phases.size() == 2)
            {
                // The handler only raises the flag; this tick goes on.
                std::raise(signal);
                EXPECT_TRUE(OstrelController::mQuitSignalPending());
            }
        };
        mRun();
        // The default handlers are put back, so this case's handlers do not outlast it.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        EXPECT_EQ(phases, (std::vector<int>{0, 1, 2})) << signal;
        EXPECT_FALSE(OstrelController::mQuitSignalPending());
        // The exit request is known to be the system's, until the next launch.
        EXPECT_TRUE(QuitWasSignalled());
        // mReset stands for the next launch and clears the signalled flag.
        OstrelController::mShared().mReset();
        EXPECT_FALSE(QuitWasSignalled());
    }
}

TEST_F(EngineRun, TheWindowShowsAfterTheFirstTickUnlessThatTickAskedToExit)
{
    struct tCase
    {
        std::vector<int> fAnswers;
        bool fShown;
    };
    // With 1,3 and 0,1,3 the first tick keeps running. With 2,3 the first tick asks to exit, so
    // the window is never shown.
    const tCase cases[] = {{{1, 3}, true}, {{2, 3}, false}, {{0, 1, 3}, true}};
    for (const tCase& c : cases)
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        // Each case creates its own window and destroys it after the run, so it starts from a
        // window not yet shown.
        ASSERT_TRUE(fBackend.mCreateMainWindow(320, 240, "test"));
        mStartWith(c.fAnswers);
        mRun();
        EXPECT_EQ(fBackend.mIsMainWindowVisible(), c.fShown) << c.fAnswers[0];
        fBackend.mDestroyMainWindow();
    }
}

TEST_F(EngineRun, ModifierKeysPostEventsOnTheNextTick)
{
    std::vector<std::pair<int, uint32_t>> keys; // type, code
    auto* loop = mStartWith({1});
    loop->fOnCall = [&](tGameLoopParams* params)
    {
        for (tEventBase* e = gEventManager->mScanEventsBegin(); e;
             e = gEventManager->mScanEventsNext())
        {
            if (e->fEventType == kEventTypeKey && !e->fHandled)
            {
                auto* key = static_cast<tKeyEvent*>(e);
                keys.emplace_back(key->fType, key->fValue);
                EXPECT_EQ(key->fTranslation, kKeyTranslationEngine);
                e->fHandled = true;
            }
        }
        // The modifiers change when fCalls is 1, 3 and 5, and the resulting events appear in later
        // scans; at 7 the loop answers 3.
        switch (loop->fCalls)
        {
        case 1:
            fBackend.mSetModifierFlags(kModifierShift);
            break;
        case 3:
            fBackend.mSetModifierFlags(kModifierShift | kModifierCommand | kModifierAlt);
            break;
        case 5:
            fBackend.mSetModifierFlags(0);
            break;
        case 7:
            params->fNextState = 3;
            break;
        }
    };
    mRun();
    // Four type-1 events come while the modifiers are set, and four type-2 events with the same
    // codes come when all are cleared. Marking each event handled keeps it from being counted
    // again.
    const std::vector<std::pair<int, uint32_t>> expected = {
        {1, 1040}, {1, 1041}, {1, 1047}, {1, 1047}, {2, 1040}, {2, 1041}, {2, 1047}, {2, 1047}};
    EXPECT_EQ(keys, expected);
}

TEST_F(EngineRun, InputBecomesEventsThatLiveUntilHandledOrASecondOld)
{
    tPlatformEvent key = Platform(tPlatformEvent::kKey);
    key.fType = kKeyEventDown;
    key.fValue = 'Q';
    key.fModifiers = kModifierShift;
    // The key's character arrives as a separate text event, so a scan that finds key events finds
    // two. The engine-translated press converts to no character, and the text event converts to
    // 'Q'.
    key.fCharacterComesAsText = true;
    fBackend.mPostEvent(key, 25);
    tPlatformEvent typed = Platform(tPlatformEvent::kText);
    typed.fValue = 'Q';
    fBackend.mPostEvent(typed, 25);
    tPlatformEvent click = Platform(tPlatformEvent::kMouse);
    click.fType = kMouseLeftButtonDown;
    click.fButtons = kMouseButtonLeft;
    click.fX = 12;
    click.fY = 34;
    fBackend.mPostEvent(click, 25);

    std::vector<double> keySeen;
    int clickFrames = 0;
    auto* loop = mStartWith({1});
    loop->fOnCall = [&](tGameLoopParams* params)
    {
        const double now = fBackend.mMilliseconds();
        int keyEvents = 0;
        for (tEventBase* e = gEventManager->mScanEventsBegin(); e;
             e = gEventManager->mScanEventsNext())
        {
            if (e->fEventType == kEventTypeKey)
            {
                auto* k = static_cast<tKeyEvent*>(e);
                ++keyEvents;
                EXPECT_EQ(k->fTime, 25);
                const bool engine = k->fTranslation == kKeyTranslationEngine;
                EXPECT_EQ(gEventManager->mConvertKeyEventToCharacter(k), engine ? 0 : 'Q');
                if (engine)
                {
                    EXPECT_EQ(k->fValue, 'Q');
                    EXPECT_EQ(k->fModifiers, 0x30u);
                    keySeen.push_back(now);
                }
            }
            else if (e->fEventType == kEventTypeMouse)
            {
                auto* m = static_cast<tMouseEvent*>(e);
                EXPECT_EQ(m->fX, 12);
                EXPECT_EQ(m->fY, 34);
                EXPECT_EQ(m->fButtons, 1);
                ++clickFrames;
                m->fHandled = true; // released at the next tick
            }
        }
        // Both key events stay unhandled and carry the same time, so they are found together or
        // not at all.
        EXPECT_TRUE(keyEvents == 0 || keyEvents == 2);
        // Running to 1100 ms covers the key's last tick at 1025 and the ticks after it that no
        // longer find it.
        if (now >= 1100)
            params->fNextState = 3;
    };
    mRun();
    // The click is marked handled on its first frame, so it is counted once.
    EXPECT_EQ(clickFrames, 1);
    // Ticks fall at 25, 35, and so on, so 1025 is the last tick at which the key from 25 ms is at
    // most 1000 ms old. At 1035 it is 1010 ms old and gone.
    ASSERT_FALSE(keySeen.empty());
    // The press brings its tick forward; the ticks go on from there.
    EXPECT_EQ(keySeen.front(), 25);
    EXPECT_EQ(keySeen.back(), 1025); // released once more than 1000 ms old
}

TEST_F(EngineRun, AKeyOrAButtonPressedIsAnsweredAtOnceAndTheTicksGoOnFromThere)
{
    struct tCase
    {
        tPlatformEvent::eKind fKind;
        int32_t fType;
        std::vector<double> fTicks; // from 20 ms on, the event coming at 25
    };
    // Key down, button down and wheel bring the tick forward to the event at 25, and ticks follow
    // 10 ms apart from there. Key up and mouse move wait for the regular tick at 30.
    const tCase cases[] = {
        {tPlatformEvent::kKey, kKeyEventDown, {20, 25, 35, 45}},
        {tPlatformEvent::kMouse, kMouseLeftButtonDown, {20, 25, 35, 45}},
        {tPlatformEvent::kMouse, kMouseWheel, {20, 25, 35, 45}},
        {tPlatformEvent::kKey, kKeyEventUp, {20, 30, 40, 50}},
        {tPlatformEvent::kMouse, kMouseMove, {20, 30, 40, 50}},
    };
    for (const tCase& c : cases)
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        fBackend.mSetClock(0);
        tPlatformEvent event = Platform(c.fKind);
        event.fType = c.fType;
        fBackend.mPostEvent(event, 25);
        std::vector<double> ticks;
        auto* loop = mStartWith({1});
        loop->fOnCall = [&](tGameLoopParams* params)
        {
            const double now = fBackend.mMilliseconds();
            if (now >= 20)
                ticks.push_back(now);
            // The run stops once as many ticks from 20 ms on have been logged as the case expects.
            if (ticks.size() == c.fTicks.size())
                params->fNextState = 3;
        };
        mRun();
        EXPECT_EQ(ticks, c.fTicks) << c.fKind << " " << c.fType;
    }
}

// Every frame runs longer than a tick, as on a busy machine: a press and its
// release still reach the frames, one after the other, never held back.
TEST_F(EngineRun, InputReachesFramesThatRunLongerThanATick)
{
    tPlatformEvent press = Platform(tPlatformEvent::kMouse);
    press.fType = kMouseLeftButtonDown;
    fBackend.mPostEvent(press, 30);
    tPlatformEvent release = press;
    release.fType = kMouseLeftButtonUp;
    fBackend.mPostEvent(release, 60);

    std::vector<std::pair<int32_t, double>> seen;
    auto* loop = mStartWith({1, 1, 1, 1, 1, 1, 3});
    loop->fOnCall = [&](tGameLoopParams*)
    {
        const double now = fBackend.mMilliseconds();
        for (tEventBase* e = gEventManager->mScanEventsBegin(); e;
             e = gEventManager->mScanEventsNext())
            if (e->fEventType == kEventTypeMouse && !e->fHandled)
            {
                seen.push_back({static_cast<tMouseEvent*>(e)->fType, now});
                e->fHandled = true;
            }
        // Each frame moves the clock 25 ms past its start, which is longer than a 10 ms tick.
        fBackend.mSetClock(now + 25);
    };
    mRun();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, kMouseLeftButtonDown);
    EXPECT_EQ(seen[1].first, kMouseLeftButtonUp);
    EXPECT_LT(seen[0].second, seen[1].second);
    // The release at 60 must reach the first frame that starts after it, and that frame starts
    // within 25 ms.
    EXPECT_LE(seen[1].second, 60 + 25);
}

TEST_F(EngineRun, NoEventsWhileConversionIsOff)
{
    tPlatformEvent click = Platform(tPlatformEvent::kMouse);
    click.fType = kMouseMove;
    fBackend.mPostEvent(click, 5);
    int events = 0;
    // Conversion is turned off before the run and back on after it, because the application object
    // is shared with the tests that follow.
    OstrelApplication::mShared().mSetConvertEvents(false);
    auto* loop = mStartWith({1, 1, 1, 3});
    loop->fOnCall = [&](tGameLoopParams*)
    {
        for (tEventBase* e = gEventManager->mScanEventsBegin(); e;
             e = gEventManager->mScanEventsNext())
            ++events;
    };
    mRun();
    OstrelApplication::mShared().mSetConvertEvents(true);
    EXPECT_EQ(events, 0);
}

class tRecordingView : public tShellView
{
public:
    void mResizeToSize(int width, int height) override
    {
        fResizes.emplace_back(width, height);
        fWidth = float(width);
        fHeight = float(height);
        // Like the real view, it passes the new size on to the application object.
        OstrelApplication::mShared().mContentFrameSizeChanged(fWidth, fHeight);
    }
    void mGetViewSize(float& width, float& height) const override
    {
        width = fWidth;
        height = fHeight;
    }
    void mDrawingAreaCaughtUp() override { ++fCaughtUp; }
    bool mIsFullScreen() const override { return fFullScreen; }
    void mSetFullScreenMode(int, int) override { fFullScreen = true; }
    void mSetWindowedMode() override { fFullScreen = false; }

    std::vector<std::pair<int, int>> fResizes;
    int fCaughtUp = 0;
    float fWidth = 800, fHeight = 600;
    bool fFullScreen = false;
};

TEST_F(EngineRun, AWindowResizeReachesTheViewTheUIAndTheEventQueue)
{
    tRecordingView view;
    OstrelController::mShared().mSetView(&view);
    tEngineStandIns::mGet().fHasScreen = true;
    tPlatformEvent resized = Platform(tPlatformEvent::kWindowResized);
    resized.fWidth = 1024;
    resized.fHeight = 700;
    fBackend.mPostEvent(resized, 15);
    fBackend.mPostEvent(resized, 16); // the same size again changes nothing
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    auto* loop = mStartWith({1, 1, 1, 3});
    loop->fOnCall = [&](tGameLoopParams*)
    {
        for (tEventBase* e = gEventManager->mScanEventsBegin(); e;
             e = gEventManager->mScanEventsNext())
        {
            if (e->fEventType == kEventTypeScreenResized && !e->fHandled)
            {
                auto* r = static_cast<tScreenResizedEvent*>(e);
                sizes.emplace_back(r->fWidth, r->fHeight);
                e->fHandled = true;
            }
        }
    };
    mRun();
    // Only the first post changes the size. So there is one view resize, one resize event and one
    // reshape, and the screen width follows.
    EXPECT_EQ(view.fResizes, (std::vector<std::pair<int, int>>{{1024, 700}}));
    EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{{1024, 700}}));
    ASSERT_EQ(tEngineStandIns::mGet().fReshapedScreens.size(), 1u);
    EXPECT_EQ(tEngineStandIns::mGet().fReshapedScreens[0].fWidth, 1024u);
    EXPECT_EQ(OstrelApplication::mShared().mGetScreenWidth(), 1024);
}

// The window system reporting the size the program gave its window may have
// resized the drawing area only now: whatever was drawn before is drawn again
// (the layout stays as it is).
TEST_F(EngineRun, TheWindowsOwnSizeComingBackAsksForAFrameAtTheDrawingAreasSize)
{
    tRecordingView view;
    OstrelController::mShared().mSetView(&view);
    tEngineStandIns::mGet().fHasScreen = true;
    tPlatformEvent resized = Platform(tPlatformEvent::kWindowResized);
    resized.fWidth = 800;
    resized.fHeight = 600;
    // 800 x 600 is the size tRecordingView starts with, so this is the window's own size coming
    // back.
    fBackend.mPostEvent(resized, 15);
    mStartWith({1, 1, 1, 3});
    mRun();
    EXPECT_TRUE(view.fResizes.empty());
    EXPECT_TRUE(tEngineStandIns::mGet().fReshapedScreens.empty());
    EXPECT_EQ(view.fCaughtUp, 1);
    EXPECT_EQ(tEngineStandIns::mGet().fFramesInvalidated, 1);
}

// The window's contents lost, to the platform or under the splash: the UI
// draws a frame again.
TEST_F(EngineRun, AnExposedWindowAndADismissedSplashAskForAFrame)
{
    fBackend.mPostEvent(Platform(tPlatformEvent::kWindowExposed), 15);
    mStartWith({1, 1, 1, 3});
    mRun();
    EXPECT_EQ(tEngineStandIns::mGet().fFramesInvalidated, 1);

    ASSERT_TRUE(fBackend.mCreateMainWindow(320, 240, "test"));
    const std::vector<unsigned char> bmp = gTwoPixelBMP();
    // With a splash image set, dismissing the splash counts one more invalidated frame; the second
    // dismiss finds no splash.
    SetSplashWindowImage(const_cast<unsigned char*>(bmp.data()), bmp.size());
    DismissSplashWindow();
    EXPECT_EQ(tEngineStandIns::mGet().fFramesInvalidated, 2);
    DismissSplashWindow();
    EXPECT_EQ(tEngineStandIns::mGet().fFramesInvalidated, 2) << "no splash, nothing lost";
}

TEST_F(EngineRun, ReactivationReturnsToCapturedFullScreen)
{
    tRecordingView view;
    OstrelController::mShared().mSetView(&view);
    // The flag asks for full screen at the next activation and is cleared once it has been used.
    gFullScreenOnActivate = true;
    fBackend.mPostEvent(Platform(tPlatformEvent::kActivated), 15);
    mStartWith({1, 1, 1, 3});
    mRun();
    EXPECT_TRUE(view.fFullScreen);
    EXPECT_FALSE(gFullScreenOnActivate);
}

TEST_F(EngineRun, WorkHandedOverByAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    bool ranOnMain = false;
    std::thread worker;
    auto* loop = mStartWith({1});
    loop->fOnCall = [&](tGameLoopParams* params)
    {
        // exchange starts the worker on the first call only, and later calls just poll finished.
        if (!started.exchange(true))
            worker = std::thread(
                [&]
                {
                    // The worker blocks until the main thread has run the work during a tick, so
                    // ranOnMain is set before finished.
                    OstrelController::mShared().mPerformOnMainThread(
                        [&] { ranOnMain = OstrelController::mIsMainThread(); });
                    finished = true;
                });
        if (finished)
            params->fNextState = 3;
    };
    mRun();
    // By the time the run ends, the worker has already set finished and is returning, so the join
    // does not wait on the tick loop.
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(EngineRun, MenuItemsReachTheCallbackByTag)
{
    // The vector is static so the capture-free lambda can reach it, and it is cleared so a repeat
    // run starts empty.
    static std::vector<int> tags;
    tags.clear();
    OstrelController& controller = OstrelController::mShared();
    // No callback is set yet, so this tag is dropped.
    controller.mHandleMenuItem(4); // nothing registered yet
    controller.mSetMenuCallback([](int tag) { tags.push_back(tag); });
    controller.mHandleMenuItem(2);
    controller.mHandleMenuItem(11);
    EXPECT_EQ(tags, (std::vector<int>{2, 11}));
}

TEST_F(EngineRun, TerminationWithoutALoopManagerIsImmediate)
{
    OstrelController& controller = OstrelController::mShared();
    // With no game loop manager there is no loop to ask for a shutdown phase, so termination is
    // granted and done at once. Closing the window is refused, while closing the last window ends
    // the program.
    EXPECT_TRUE(controller.mApplicationShouldTerminate());
    EXPECT_FALSE(controller.mWindowShouldClose());
    EXPECT_TRUE(controller.mIsTerminated());
    EXPECT_TRUE(controller.mApplicationShouldTerminateAfterLastWindowClosed());
}

} // namespace
