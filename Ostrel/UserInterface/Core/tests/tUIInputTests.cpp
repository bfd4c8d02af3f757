// Input routing through a real event manager: hit tests, click counting, the
// order of preview, bubbling and listeners, capture, mouse-over, keys, focus
// and its chains, controls destroyed during delivery, and bad input.

#include "Application/tOtherEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using tLog = std::vector<std::string>;

// Gives the log name of an object. Anything that is not a tUIControl is "null", including nullptr,
// because dynamic_cast of a null pointer yields null. A control with an empty name is "?".
std::string NameOf(const tUIObject* object)
{
    const auto* control = dynamic_cast<const tUIControl*>(object);
    if (!control)
        return "null";
    const tString& name = control->mGetName();
    return name.mStrLen() ? std::string(name.mCharStr()) : std::string("?");
}

// A control (or screen) placed by hand, as a layout pass would arrange it,
// that logs every input operation as "<name>.<operation>" and may act on it.
template <class tBase>
class tInput : public tBase
{
public:
    using tAction = std::function<void(tUIEventArgs*)>;

    // A null log is allowed; the control then only runs its actions.
    tInput(const char* name, tLog* log) : fLog(log) { this->mSetName(tString(name)); }

    void mGetDefaultRendererName(tString& name) const override { name = tString("Input"); }

    // Laid out by the layout pass at exactly this rect.
    tInput* mPlace(long left, long top, unsigned long width, unsigned long height)
    {
        // Both auto-size modes are switched off so that the width and height given below are the
        // ones kept.
        this->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        this->mSetLeft(left);
        this->mSetTop(top);
        this->mSetSize(width, height);
        return this;
    }
    // Sets the handled flag in that operation.
    tInput* mHandles(const std::string& operation)
    {
        // fActions is keyed by the operation label, so a later mHandles or mOn for the same label
        // replaces the earlier action.
        fActions[operation] = [](tUIEventArgs* args) { args->mSetHandled(true); };
        return this;
    }
    tInput* mOn(const std::string& operation, tAction action)
    {
        fActions[operation] = std::move(action);
        return this;
    }

// Each generated override calls the base handler before mRecord, so the log line and any test
// action come after the control's own handling. The label is the key that mRecord looks up in
// fActions.
#define INPUT_OPERATION(method, Args, label)                                                       \
    void method(Args* args) override                                                               \
    {                                                                                              \
        tBase::method(args);                                                                       \
        mRecord(label, args);                                                                      \
    }
    INPUT_OPERATION(mOnKeyDown, tUIKeyEventArgs, "KeyDown")
    INPUT_OPERATION(mOnKeyUp, tUIKeyEventArgs, "KeyUp")
    INPUT_OPERATION(mOnPreviewKeyDown, tUIKeyEventArgs, "PreviewKeyDown")
    INPUT_OPERATION(mOnPreviewKeyUp, tUIKeyEventArgs, "PreviewKeyUp")
    INPUT_OPERATION(mOnMouseLeftButtonDown, tUIMouseEventArgs, "LeftDown")
    INPUT_OPERATION(mOnMouseLeftButtonUp, tUIMouseEventArgs, "LeftUp")
    INPUT_OPERATION(mOnMouseRightButtonDown, tUIMouseEventArgs, "RightDown")
    INPUT_OPERATION(mOnMouseRightButtonUp, tUIMouseEventArgs, "RightUp")
    INPUT_OPERATION(mOnMouseMove, tUIMouseEventArgs, "Move")
    INPUT_OPERATION(mOnMouseWheel, tUIMouseEventArgs, "Wheel")
    INPUT_OPERATION(mOnPreviewMouseLeftButtonDown, tUIMouseEventArgs, "PreviewLeftDown")
    INPUT_OPERATION(mOnPreviewMouseLeftButtonUp, tUIMouseEventArgs, "PreviewLeftUp")
    INPUT_OPERATION(mOnPreviewMouseRightButtonDown, tUIMouseEventArgs, "PreviewRightDown")
    INPUT_OPERATION(mOnPreviewMouseRightButtonUp, tUIMouseEventArgs, "PreviewRightUp")
    INPUT_OPERATION(mOnPreviewMouseMove, tUIMouseEventArgs, "PreviewMove")
    INPUT_OPERATION(mOnPreviewMouseWheel, tUIMouseEventArgs, "PreviewWheel")
#undef INPUT_OPERATION

    void mOnMouseOverChanged(tUINotifyEventArgs* args) override
    {
        // Only the pointer is kept, and only to compare whether two controls were given the same
        // record; it is never followed after delivery.
        tBase::mOnMouseOverChanged(args);
        fLastMouseOverArgs = args;
        // Mouse-over lines appear only for controls that opt in, so the logs of other tests stay
        // free of them.
        if (fLog && fLogMouseOver)
            fLog->push_back(NameOf(this) + ".Over(" + NameOf(args->mGetSource()) + ")");
    }
    void mRaiseFocusSetEvent() override
    {
        // The base raise runs first and the line is logged after it; mRouteAndLog drops these
        // lines unless a test asks for focus.
        tBase::mRaiseFocusSetEvent();
        if (fLog)
            fLog->push_back(NameOf(this) + ".FocusSet");
    }
    void mRaiseFocusUnsetEvent() override
    {
        tBase::mRaiseFocusUnsetEvent();
        if (fLog)
            fLog->push_back(NameOf(this) + ".FocusUnset");
    }

    bool fLogMouseOver = false;
    tUINotifyEventArgs* fLastMouseOverArgs = nullptr;

private:
    // The line is pushed before the action runs, so a control that its own action deletes still
    // shows up in the log.
    void mRecord(const char* operation, tUIEventArgs* args)
    {
        if (fLog)
            fLog->push_back(NameOf(this) + "." + operation);
        // An operation with no registered action is only logged.
        auto action = fActions.find(operation);
        // Last, and a copy: the action may destroy this control.
        if (action != fActions.end())
        {
            const tAction act = action->second;
            act(args);
        }
    }

    // Not owned. Every control of one test shares it, so the lines show the order of delivery
    // across controls.
    tLog* fLog;
    std::map<std::string, tAction> fActions;
};

using tInputControl = tInput<tUIControl>;
using tInputScreen = tInput<tUIScreen>;

// One manager, a 200 x 100 screen and a real event manager fed by the kit's
// injector; each step routes what was queued and then empties the queue.
class tUIInputTest : public ::testing::Test
{
protected:
    // Built with null pointers: these tests route input and never draw. SetUp installs the screen
    // on this manager.
    tUIManager fManager{nullptr, nullptr, nullptr};
    tUITestInput fInput;
    tLog fLog;
    tInputScreen* fScreen = nullptr;
    // Events routed by the previous mRoute. The next mRoute marks them handled so they are
    // released, whether or not a control handled them.
    std::set<tEventBase*> fRouted;

    void SetUp() override
    {
        // The screen is placed at the same 200 x 100 that the manager is given, so screen and
        // manager coordinates agree.
        fScreen = new tInputScreen("screen", &fLog);
        fScreen->mPlace(0, 0, 200, 100);
        tUIManager::mSetScreen(fScreen, 200, 100);
    }

    // With a null parent the control stays detached, to be attached or registered by the caller.
    tInputControl* mMake(tUIControl* parent, const char* name, long left, long top,
                         unsigned long width, unsigned long height)
    {
        auto* control = new tInputControl(name, &fLog);
        control->mPlace(left, top, width, height);
        if (parent)
            parent->mAddControl(control);
        return control;
    }

    // Routes the queue; the events stay readable until the next step.
    void mRoute()
    {
        // Only what the previous step routed goes, as the engine's tick would
        // drop it; unhandled keys would otherwise be routed again.
        for (tEventBase* event : fInput.mGetQueued())
            if (fRouted.count(event))
                event->fHandled = true;
        // With a cutoff of -1e300 no event is old enough to go by age, so only events marked
        // handled are released.
        fInput.mGetEventManager().mReleaseHandledAndOldEvents(-1e300, 0);
        // Both are cleared before processing, so fLog and fRouted describe only this step.
        fRouted.clear();
        fLog.clear();
        tUIManager::mProcessEvents(&fInput.mGetEventManager());
        // Every event still queued was routed in this step, handled or not. Remembering them lets
        // the next step drop them while the test can still read their fHandled now.
        for (tEventBase* event : fInput.mGetQueued())
            fRouted.insert(event);
    }
    // Focus lines only where a test asks for them.
    tLog mRouteAndLog(bool withFocus = false)
    {
        mRoute();
        tLog log = fLog;
        // Focus lines come from focus changes that clicks cause as a side effect; most tests
        // compare only delivery, so they are removed.
        if (!withFocus)
            std::erase_if(log, [](const std::string& line)
                          { return line.find(".Focus") != std::string::npos; });
        return log;
    }
};

// Hit testing

TEST_F(tUIInputTest, HitTestsFollowModesEdgesOrderEnabledStateAndRotation)
{
    // panel: A and B overlap, D is disabled; rotated: R with degenerate
    // corners, S turned a quarter by mSetRotation, N with a NaN angle.
    tInputControl* panel = mMake(fScreen, "panel", 10, 10, 100, 50);
    // A covers screen x 10..50 and y 10..50. B covers x 30..70 and y 30..50, so the two overlap in
    // x 30..50 and y 30..50.
    mMake(panel, "A", 0, 0, 40, 40);
    mMake(panel, "B", 20, 20, 40, 20);
    mMake(panel, "D", 70, 0, 20, 20)->mSetEnabled(false);
    tInputControl* rotated = mMake(fScreen, "rotated", 120, 0, 70, 40);
    // Children mode keeps rotated itself from being hit; only S and N can answer inside it.
    rotated->mSetHitMode(kHitModeChildren);
    tInputControl* turned = mMake(rotated, "S", 0, 0, 0, 0);
    turned->mSetSize(20, 10);
    turned->mSetRotation(90.0f);
    turned->mPlace(0, 0, 20, 10);
    tInputControl* nan = mMake(rotated, "N", 40, 0, 20, 20);
    nan->mSetSize(20, 20);
    nan->mSetRotation(std::numeric_limits<float>::quiet_NaN());
    tInputControl* lower = mMake(fScreen, "lower", 0, 70, 100, 30);
    tInputControl* degenerate = mMake(lower, "R", 0, 10, 10, 10);
    // Written through metadata rather than mSetRotation, which the case names call degenerate
    // corners. R, whose plain rect is x 0..10 and y 80..90 on screen, is then hit at (50,75)
    // anywhere inside lower, while (150,95) outside lower hits nothing.
    degenerate->mGetMetaData()->mSetPropertyValue<float>(degenerate, tString("Rotation"), 30.0f);

    // fInputOnly goes straight to mHitTest. fPanelMode is applied to panel before each case. fHit
    // is the expected NameOf result.
    struct tCase
    {
        const char* fWhat;
        long fX, fY;
        bool fInputOnly;
        eHitMode fPanelMode;
        const char* fHit;
    };
    // Edges are half-open. For example, A spans x 10..50, so x = 50 misses A and lands on panel.
    // Panel spans y 10..60, so y = 60 finds nothing at all. For S, the point (130,12) is (10,12)
    // inside rotated: below S's unturned 10-pixel height, yet hit once S is turned. The point
    // (122,5) is the reverse.
    const tCase cases[] = {
        {"top-left corner hits", 10, 10, true, kHitModeAll, "A"},
        {"right edge of A misses it", 50, 15, true, kHitModeAll, "panel"},
        {"bottom edge of the panel misses it", 15, 60, true, kHitModeAll, "null"},
        {"last overlapping child wins", 35, 35, true, kHitModeAll, "B"},
        {"Children: no child there", 55, 15, true, kHitModeChildren, "null"},
        {"Children: a child there", 15, 15, true, kHitModeChildren, "A"},
        {"Self: children untested", 15, 15, true, kHitModeSelf, "panel"},
        {"None: never", 15, 15, true, kHitModeNone, "null"},
        {"disabled skipped for input", 85, 15, true, kHitModeAll, "panel"},
        {"disabled found otherwise", 85, 15, false, kHitModeAll, "D"},
        {"inside the turned rect only", 130, 12, true, kHitModeAll, "S"},
        {"inside the unturned rect only", 122, 5, true, kHitModeAll, "null"},
        {"a NaN angle hits nothing", 165, 10, true, kHitModeAll, "null"},
        {"degenerate corners: outside the parent", 150, 95, true, kHitModeAll, "null"},
        {"degenerate corners: anywhere inside it", 50, 75, true, kHitModeAll, "R"},
    };
    for (const tCase& c : cases)
    {
        // The hit mode stays set after each case, so it is set again for every case.
        panel->mSetHitMode(c.fPanelMode);
        EXPECT_EQ(NameOf(tUIManager::mHitTest(c.fX, c.fY, c.fInputOnly)), c.fHit) << c.fWhat;
    }
    // The control's own form, in its coordinates.
    EXPECT_EQ(degenerate->mHitTest(-1000, 1000, true), degenerate);
    // The tUIPoint overload works in panel coordinates: (0,0) is A's top-left corner, so A is hit.
    EXPECT_EQ(NameOf(panel->mHitTest(tUIPoint(0, 0), true)), "A");
}

TEST_F(tUIInputTest, TopMostLayersAreTestedNewestFirstBeforeTheScreen)
{
    mMake(fScreen, "under", 0, 0, 200, 100);
    tInputControl* holder = mMake(fScreen, "holder", 50, 20, 100, 60);
    auto* first = new tInputControl("first", &fLog);
    first->mSetTopMost(true);
    first->mPlace(10, 10, 40, 40); // screen 60..100, 30..70
    holder->mAddControl(first);
    auto* second = new tInputControl("second", &fLog);
    second->mSetTopMost(true);
    second->mPlace(20, 0, 40, 40); // screen 70..110, 20..60
    holder->mAddControl(second);
    auto* detached = new tInputControl("detached", &fLog);
    detached->mSetTopMost(true);
    detached->mPlace(0, 0, 200, 100);
    tUIManager::mAddTopMostControl(detached); // registered, never attached

    // (80,40) lies in both first (60..100, 30..70) and second (70..110, 20..60). Second, added
    // later, wins. Detached is never returned, although it is registered last and covers the
    // screen.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(80, 40, true)), "second");
    // (65,65) lies only in first.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(65, 65, true)), "first");
    // Outside the layers the holder skips its top-most children.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(140, 70, true)), "holder");
    // Outside every layer and the holder, the plain child under the point is found.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(5, 5, true)), "under");
    // An exclusive control decides alone, in the coordinates given.
    tInputControl* exclusive = mMake(fScreen, "exclusive", 150, 80, 50, 20);
    tUIManager::mSetExclusiveControl(exclusive);
    // (80,40) lies outside exclusive's screen rect, but (5,5) falls inside its 50 x 20 when read
    // as its own local coordinates.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(80, 40, true)), "null");
    EXPECT_EQ(NameOf(tUIManager::mHitTest(5, 5, true)), "exclusive");
    delete exclusive; // no longer exclusive
    // Deleting the exclusive control clears the manager's exclusive slot, and routing of (80,40)
    // returns to the layers.
    EXPECT_EQ(tUIManager::mGetExclusiveControl(), nullptr);
    EXPECT_EQ(NameOf(tUIManager::mHitTest(80, 40, true)), "second");

    // A screen that is not Visible hides its layers too.
    fScreen->mSetVisibility(kVisibilityHidden);
    // Layers are attached under the screen or never attached, and hiding the screen makes both
    // points miss.
    EXPECT_EQ(NameOf(tUIManager::mHitTest(5, 5, true)), "null");
    EXPECT_EQ(NameOf(tUIManager::mHitTest(80, 40, true)), "null");
    // Detached was never added to a parent, so the test deletes it itself.
    delete detached;
}

// Clicks

TEST_F(tUIInputTest, ClicksAreCountedWithinTwoPixelsOfTheFirstPressAndHalfASecondOfTheLast)
{
    mMake(fScreen, "A", 0, 0, 200, 100);
    struct tStep
    {
        // fType is passed to mMouse as it stands; which types are presses can be read from the
        // case names. fTime is in milliseconds, as the names count it. fCount is the click count
        // expected after that step.
        int32_t fType;
        int32_t fX, fY;
        double fTime;
        long fCount;
    };
    struct tCase
    {
        const char* fWhat;
        std::vector<tStep> fSteps;
    };
    // The distance is measured from the first press and the delay from the last press. In "3 px
    // from the first press", x 12 is 2 px from 10 and counts 2, but x 13 is 3 px from the first
    // press, though only 1 px from the last, so the count goes back to 1. In "one, two, three",
    // 900 ms is exactly 500 ms after 400 ms and still counts 3.
    const tCase cases[] = {
        {"one, two, three", {{1, 10, 10, 0, 1}, {1, 11, 12, 400, 2}, {1, 12, 8, 900, 3}}},
        {"3 px from the first press",
         {{1, 10, 10, 0, 1}, {1, 12, 10, 100, 2}, {1, 13, 10, 200, 1}}},
        {"501 ms after the last", {{1, 10, 10, 0, 1}, {1, 10, 10, 501, 1}}},
        {"right after left", {{1, 10, 10, 0, 1}, {5, 10, 10, 100, 1}, {5, 10, 10, 200, 2}}},
        {"middle presses count too", {{3, 10, 10, 0, 1}, {3, 10, 10, 100, 2}}},
        {"releases, moves and wheels leave the count",
         {{1, 10, 10, 0, 1},
          {2, 10, 10, 50, 1},
          {12, 90, 90, 60, 1},
          {11, 90, 90, 70, 1},
          {13, 90, 90, 80, 1},
          {6, 10, 10, 90, 1},
          {1, 10, 10, 100, 2}}},
    };
    double base = 0;
    // Each case starts 100000 ms after the last one, so its first press can never extend the
    // previous case's count.
    for (const tCase& c : cases)
    {
        // Far from the previous case in time.
        base += 100000;
        for (const tStep& step : c.fSteps)
        {
            fInput.mSetTime(base + step.fTime);
            fInput.mMouse(step.fType, step.fX, step.fY);
            mRoute();
            EXPECT_EQ(tUIManager::mGetNumMouseClicks(), step.fCount)
                << c.fWhat << " at " << step.fTime;
        }
    }
}

TEST_F(tUIInputTest, MultiClickSettingsAndAPressOnAnotherControl)
{
    // The defaults match the test name: 2 px and half a second.
    EXPECT_EQ(tUIManager::mGetMouseMultiClickDistance(), 2u);
    EXPECT_DOUBLE_EQ(tUIManager::mGetMouseMultiClickDelay(), 0.5);
    tUIManager::mSetMouseMultiClickDistance(10);
    tUIManager::mSetMouseMultiClickDelay(1.5);
    EXPECT_EQ(tUIManager::mGetMouseMultiClickDistance(), 10u);
    EXPECT_DOUBLE_EQ(tUIManager::mGetMouseMultiClickDelay(), 1.5);

    mMake(fScreen, "A", 0, 0, 10, 100);
    mMake(fScreen, "B", 10, 0, 10, 100);
    fInput.mLeftDown(5, 5);
    mRoute();
    fInput.mSetTime(1400);
    // (14,5) is 9 px from (5,5) and 1400 ms later, inside the new limits, yet it hits B, not A.
    fInput.mLeftDown(14, 5); // within 10 px and 1.5 s
    mRoute();
    EXPECT_EQ(tUIManager::mGetNumMouseClicks(), 1); // but another control
    fInput.mSetTime(2800);
    // This press is 1400 ms after the press on B and back on A, and the count stays 1, because the
    // previous press was on another control.
    fInput.mLeftDown(5, 5);
    mRoute();
    EXPECT_EQ(tUIManager::mGetNumMouseClicks(), 1);

    tUIPoint position(-1, -1);
    // mGetMousePosition gives the newest press at x = 5, and mGetLastMousePosition the one before
    // it at x = 14.
    tUIManager::mGetMousePosition(position);
    EXPECT_EQ(position.fX, 5);
    tUIManager::mGetLastMousePosition(position);
    EXPECT_EQ(position.fX, 14);
}

// Order of delivery

TEST_F(tUIInputTest, PreviewFromTheScreenDepthFirstThenBubblingThenListeners)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* a = mMake(panel, "A", 0, 0, 50, 50);
    mMake(panel, "B", 50, 0, 50, 50);
    tInputControl* q = mMake(fScreen, "Q", 100, 0, 100, 100);
    tInputControl* r = mMake(q, "R", 0, 0, 10, 10);
    mMake(q, "off", 0, 0, 10, 10)->mSetEnabled(false);
    tInputControl* listener = mMake(fScreen, "L", 150, 90, 5, 5);
    tUIManager::mAddMouseListener(listener);
    // Added twice, yet L appears once per event in every expected log, so a repeated add does not
    // duplicate the listener.
    tUIManager::mAddMouseListener(listener);
    // A is also a listener, but after bubbling reaches it, it is not called a second time in the
    // listener walk.
    tUIManager::mAddMouseListener(a); // reached by bubbling first

    struct tCase
    {
        const char* fWhat;
        std::function<void()> fSetUp;
        tLog fExpected;
    };
    // The preview walks every enabled child depth-first from the screen, including B, Q and R,
    // which are not under (10,10), but not "off". The cases build on each other: panel keeps its
    // LeftDown handler in the third case. Once P handles the preview, the children of P and of the
    // later Q are skipped. A still gets LeftDown, bubbling stops there, and the listener still
    // runs.
    const tCase cases[] = {
        {"nobody handles",
         [] {},
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown", "B.PreviewLeftDown",
          "Q.PreviewLeftDown", "R.PreviewLeftDown", "L.PreviewLeftDown", "A.LeftDown", "P.LeftDown",
          "screen.LeftDown", "L.LeftDown"}},
        {"handled while bubbling",
         [&] { panel->mHandles("LeftDown"); },
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown", "B.PreviewLeftDown",
          "Q.PreviewLeftDown", "R.PreviewLeftDown", "L.PreviewLeftDown", "A.LeftDown", "P.LeftDown",
          "L.LeftDown"}},
        {"handled in the preview: later controls' children skipped",
         [&] { panel->mHandles("PreviewLeftDown"); },
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "Q.PreviewLeftDown", "L.PreviewLeftDown",
          "A.LeftDown", "L.LeftDown"}},
    };
    for (const tCase& c : cases)
    {
        c.fSetUp();
        fInput.mLeftDown(10, 10);
        EXPECT_EQ(mRouteAndLog(), c.fExpected) << c.fWhat;
        // mRoute released the previous step's events, so the front of the queue is this step's
        // press.
        EXPECT_TRUE(fInput.mGetQueued().front()->fHandled) << c.fWhat;
    }
    (void)r;
}

TEST_F(tUIInputTest, AFullScreenLayerTakesTheClickButTheScreenStillPreviews)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    mMake(panel, "A", 0, 0, 50, 50);
    auto* layer = new tInputControl("layer", &fLog);
    layer->mSetTopMost(true);
    layer->mPlace(0, 0, 200, 100);
    fScreen->mAddControl(layer);

    fInput.mLeftDown(10, 10);
    // The layer is not previewed. As the target, it bubbles straight to its parent, the screen,
    // passing over P.
    const tLog expected = {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown",
                           "layer.LeftDown", "screen.LeftDown"};
    EXPECT_EQ(mRouteAndLog(), expected);
}

TEST_F(tUIInputTest, ListenersGetEveryEventOnceAndJoinFromTheNextEvent)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 50, 50);
    tInputControl* first = mMake(fScreen, "L1", 100, 0, 5, 5);
    tInputControl* late = mMake(fScreen, "L2", 110, 0, 5, 5);
    tInputControl* hidden = mMake(fScreen, "hidden", 120, 0, 5, 5);
    hidden->mSetVisibility(kVisibilityHidden);
    tUIManager::mAddMouseListener(first);
    tUIManager::mAddMouseListener(hidden);
    // Late is added while L1 is handling an event; the next lines show it is not called for that
    // event but is called for the next one.
    first->mOn("LeftDown",
               [&](tUIEventArgs* args)
               {
                   tUIManager::mAddMouseListener(late);
                   args->mSetHandled(true);
               });

    // Nothing hit: no preview and no control but the listeners, handled.
    fInput.mLeftDown(500, 500);
    EXPECT_EQ(mRouteAndLog(), tLog({"L1.LeftDown"}));
    // No control was hit, and L1's action marked the event handled.
    EXPECT_TRUE(fInput.mGetQueued().front()->fHandled);
    EXPECT_TRUE(tUIManager::mIsMouseListener(late));

    fInput.mLeftDown(10, 10);
    // The hidden listener is previewed (whatever its Visibility) but never called.
    const tLog next = {"screen.PreviewLeftDown",
                       "A.PreviewLeftDown",
                       "L1.PreviewLeftDown",
                       "L2.PreviewLeftDown",
                       "hidden.PreviewLeftDown",
                       "A.LeftDown",
                       "screen.LeftDown",
                       "L1.LeftDown",
                       "L2.LeftDown"};
    EXPECT_EQ(mRouteAndLog(), next);
    (void)a;
}

TEST_F(tUIInputTest, AResizeSizesTheScreenAndOtherKindsAndHandledEventsAreLeftAlone)
{
    mMake(fScreen, "A", 0, 0, 50, 50);
    // A kind the UI does not route stays unhandled. The resize is handled and resizes both the
    // manager and the screen. The mouse event marked handled beforehand reaches no control, so the
    // log stays empty.
    auto* other = new tOtherEvent;
    fInput.mGetEventManager().mAddMessage(other);
    auto* resized = new tScreenResizedEvent;
    resized->fWidth = 320;
    resized->fHeight = 240;
    fInput.mGetEventManager().mAddMessage(resized);
    tMouseEvent* done = fInput.mLeftDown(10, 10);
    done->fHandled = true;
    // Called directly, without mRoute, so fLog still holds nothing from SetUp and any line would
    // come from this call.
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    EXPECT_FALSE(other->fHandled);
    EXPECT_TRUE(resized->fHandled);
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 320u);
    EXPECT_EQ(tUIManager::mGetScreenHeight(), 240u);
    EXPECT_EQ(fScreen->mGetActualWidth(true), 320);
    EXPECT_TRUE(fLog.empty());
}

// Capture

TEST_F(tUIInputTest, TheCaptureHolderAloneGetsMouseEventsUntilItCannotReceiveInput)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* a = mMake(panel, "A", 0, 0, 50, 50);
    tInputControl* holder = mMake(panel, "H", 50, 0, 50, 50);
    tInputControl* listener = mMake(fScreen, "L", 150, 0, 5, 5);
    tUIManager::mAddMouseListener(listener);

    holder->mCaptureMouse();
    // Only the holder can release the capture; a call from another control changes nothing.
    a->mReleaseMouse(); // not the holder: no change
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), holder);

    fInput.mLeftDown(10, 10);
    // The press is over A, yet only H gets it: there is no preview, no bubbling and no listener.
    // The event is still marked handled and the click still counts.
    EXPECT_EQ(mRouteAndLog(), tLog({"H.LeftDown"}));
    EXPECT_TRUE(fInput.mGetQueued().front()->fHandled);
    EXPECT_EQ(tUIManager::mGetNumMouseClicks(), 1);

    struct tCase
    {
        const char* fWhat;
        std::function<void()> fBreak;
    };
    const tCase cases[] = {
        {"disabled mid-drag", [&] { holder->mSetEnabled(false); }},
        {"hidden mid-drag", [&] { holder->mSetVisibility(kVisibilityHidden); }},
        {"an ancestor disabled", [&] { panel->mSetEnabled(false); }},
        {"taken off the screen", [&] { panel->mRemoveControl(holder); }},
    };
    for (const tCase& c : cases)
    {
        // The capture is taken again at the start of each case because the previous case lost it.
        holder->mCaptureMouse();
        c.fBreak();
        fInput.mMouseMove(10, 10, 1);
        // Once the holder can no longer receive input, the move goes to nobody, is marked handled,
        // and the capture is dropped.
        EXPECT_TRUE(mRouteAndLog().empty()) << c.fWhat;
        EXPECT_TRUE(fInput.mGetQueued().front()->fHandled) << c.fWhat;
        EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr) << c.fWhat;

        // Routing is back to normal for the next event.
        holder->mSetEnabled(true);
        holder->mSetVisibility(kVisibilityVisible);
        panel->mSetEnabled(true);
        // Only the "taken off the screen" case left H without a parent.
        if (!holder->mGetParent())
            panel->mAddControl(holder);
        fInput.mMouseMove(10, 10, 1);
        // H is previewed although (10,10) is over A, because the preview walks every enabled
        // child; A is the target and bubbles through P.
        const tLog normal = {"screen.PreviewMove",
                             "P.PreviewMove",
                             "A.PreviewMove",
                             "H.PreviewMove",
                             "L.PreviewMove",
                             "A.Move",
                             "P.Move",
                             "screen.Move",
                             "L.Move"};
        EXPECT_EQ(mRouteAndLog(), normal) << c.fWhat;
    }
}

// Mouse-over

TEST_F(tUIInputTest, MouseOverTellsTheOldThenTheNewControlWithTheSameArguments)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 50, 50);
    tInputControl* b = mMake(fScreen, "B", 50, 0, 50, 50);
    b->mSetEnabled(false); // still counts
    for (tInputControl* control : {a, b})
        control->fLogMouseOver = true;

    struct tCase
    {
        int32_t fX, fY;
        tLog fExpected;
        const char* fUnder;
    };
    // In the first case, the over line comes after the move's delivery, and only A logs it. In the
    // second, B gets no preview or move because it is disabled; A is told first and B second, both
    // naming B as the source. Leaving the screen tells B with a null source.
    const tCase cases[] = {
        {10,
         10,
         {"screen.PreviewMove", "A.PreviewMove", "A.Move", "screen.Move", "A.Over(A)"},
         "A"},
        // A disabled control is no target, but it is under the mouse.
        {60, 10, {"A.Over(B)", "B.Over(B)"}, "B"},
        {500, 10, {"B.Over(null)"}, "null"},
    };
    for (const tCase& c : cases)
    {
        fInput.mMouseMove(c.fX, c.fY);
        EXPECT_EQ(mRouteAndLog(), c.fExpected) << c.fX;
        EXPECT_EQ(NameOf(tUIManager::mGetControlUnderMouse()), c.fUnder) << c.fX;
        if (c.fX == 60)
        {
            // Compared only at the step where the mouse moves from A to B, the step where both
            // controls are told.
            EXPECT_EQ(a->fLastMouseOverArgs, b->fLastMouseOverArgs); // one record for both
        }
    }
}

TEST_F(tUIInputTest, TheControlUnderAStillMouseIsRefreshedAfterALayoutPass)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 50, 50);
    tInputControl* b = mMake(fScreen, "B", 100, 0, 50, 50);
    fInput.mMouseMove(10, 10);
    mRoute();
    ASSERT_EQ(tUIManager::mGetControlUnderMouse(), a);
    // The two controls swap places while the mouse stays at (10,10); only the update's layout pass
    // can refresh which control is under it.
    a->mSetLeft(100);
    b->mSetLeft(0);
    tUIManager::mUpdate(1.0);
    EXPECT_EQ(tUIManager::mGetControlUnderMouse(), b);
}

// Keys

TEST_F(tUIInputTest, KeysArePreviewedFromTheRootThenBubbledThenGivenToListeners)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* field = mMake(panel, "F", 0, 0, 50, 50);
    tInputControl* listener = mMake(fScreen, "L", 150, 0, 5, 5);
    tUIManager::mAddKeyboardListener(listener);
    field->mSetFocus();
    // P's action sets handledBy to 1 first; the listener then overwrites it with the id the record
    // reports.
    uint32_t handledBy = 0;
    panel->mOn("KeyDown",
               [&](tUIEventArgs* args)
               {
                   args->mSetHandled(true);
                   handledBy = 1;
               });
    listener->mOn("KeyDown", [&](tUIEventArgs* args)
                  { handledBy = static_cast<tUIKeyEventArgs*>(args)->mGetHandledById(); });

    fInput.mKeyDown('A');
    // A listener's send bubbles from the listener itself.
    const tLog down = {"screen.PreviewKeyDown",
                       "P.PreviewKeyDown",
                       "F.PreviewKeyDown",
                       "F.KeyDown",
                       "P.KeyDown",
                       "L.KeyDown",
                       "screen.KeyDown"};
    // The preview runs from the screen to F, and bubbling runs from F to P, where P handles the
    // key, so the screen is not reached from F. L still gets the key, and its own send bubbles to
    // the screen.
    EXPECT_EQ(mRouteAndLog(), down);
    // The listener read P's id from the record, so the record names the control that handled the
    // key.
    EXPECT_EQ(handledBy, gGetUIObjectId(panel)); // seen by the listener
    EXPECT_TRUE(fInput.mGetQueued().front()->fHandled);

    fInput.mKeyUp('A');
    const tLog up = {
        "screen.PreviewKeyUp", "P.PreviewKeyUp", "F.PreviewKeyUp", "F.KeyUp", "P.KeyUp",
        "screen.KeyUp",        "L.KeyUp",        "screen.KeyUp"};
    // Nobody handles the key-up, so the screen gets it twice: once at the end of F's bubbling and
    // once from L's send.
    EXPECT_EQ(mRouteAndLog(), up);
    EXPECT_FALSE(fInput.mGetQueued().front()->fHandled); // left for the application

    fInput.mKey(eKeyEventTypes(3), 'A');
    // Events of this type value are previewed down to the focused field but are neither bubbled
    // nor given to listeners.
    const tLog other = {"screen.PreviewKeyDown", "P.PreviewKeyDown", "F.PreviewKeyDown"};
    EXPECT_EQ(mRouteAndLog(), other);
}

TEST_F(tUIInputTest, APrintableKeyAndItsTypedCharacterBothArriveUnchanged)
{
    tInputControl* field = mMake(fScreen, "F", 0, 0, 50, 50);
    field->mSetFocus();
    std::vector<std::pair<int, uint32_t>> seen;
    field->mOn("KeyDown",
               [&](tUIEventArgs* args)
               {
                   const tKeyEvent* key = static_cast<tUIKeyEventArgs*>(args)->mGetEventData();
                   seen.emplace_back(key->fTranslation, key->fValue);
               });
    // As the platform layer queues them: the key, whose character comes as
    // text, then the character; a Cyrillic capital is text, not a key code.
    fInput.mKeyDown('A', kModifierLeftShift)->fCharacterComesAsText = true;
    fInput.mTypeCharacter('A');
    fInput.mTypeCharacter(0x0416);
    fInput.mTypeCharacter(kEngineKeyReturn);
    mRoute();
    // All four reach KeyDown in queue order with their values as queued; only the key itself
    // carries the engine translation.
    const std::vector<std::pair<int, uint32_t>> expected = {{kKeyTranslationEngine, 'A'},
                                                            {kKeyTranslationOS, 'A'},
                                                            {kKeyTranslationOS, 0x0416},
                                                            {kKeyTranslationOS, 1003}};
    EXPECT_EQ(seen, expected);
}

TEST_F(tUIInputTest, AFocusedControlThatCannotTakeKeysLeavesThemToTheListeners)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* field = mMake(panel, "F", 0, 0, 50, 50);
    tInputControl* listener = mMake(fScreen, "L", 150, 0, 5, 5);
    tUIManager::mAddKeyboardListener(listener);

    struct tCase
    {
        const char* fWhat;
        std::function<void()> fBreak;
        std::function<void()> fMend;
    };
    const tCase cases[] = {
        {"disabled", [&] { field->mSetEnabled(false); }, [&] { field->mSetEnabled(true); }},
        {"hidden", [&] { field->mSetVisibility(kVisibilityHidden); },
         [&] { field->mSetVisibility(kVisibilityVisible); }},
        {"its panel hidden", [&] { panel->mSetVisibility(kVisibilityHidden); },
         [&] { panel->mSetVisibility(kVisibilityVisible); }},
        {"its panel disabled", [&] { panel->mSetEnabled(false); },
         [&] { panel->mSetEnabled(true); }},
    };
    for (const tCase& c : cases)
    {
        // Focus is set to F before each break, so F keeps the focus while it cannot take keys.
        tUIManager::mSetFocus(field);
        c.fBreak();
        fInput.mKeyDown('A');
        // In every case the screen's preview and F's chain are skipped; only L gets the key, and
        // its send bubbles to the screen.
        EXPECT_EQ(mRouteAndLog(), tLog({"L.KeyDown", "screen.KeyDown"})) << c.fWhat;
        c.fMend();
    }
}

// Focus

TEST_F(tUIInputTest, TabAndShiftTabFollowTheChainPastControlsThatCannotTakeTheFocus)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 10, 10);
    tInputControl* b = mMake(fScreen, "B", 10, 0, 10, 10);
    tInputControl* c = mMake(fScreen, "C", 20, 0, 10, 10);
    a->mSetNextControlWithFocus(tString("B"));
    b->mSetNextControlWithFocus(tString("C"));
    c->mSetNextControlWithFocus(tString("A"));
    // B is disabled, so Tab from A skips B to C, and Shift+Tab from C walks back past B to A.
    b->mSetEnabled(false);

    struct tCase
    {
        const char* fWhat;
        tUIControl* fFrom;
        uint32_t fTranslation;
        uint32_t fCode;
        uint32_t fModifiers;
        tUIControl* fTo;
        bool fHandled;
    };
    // Tab from C follows C's next, A, which makes the chain wrap. Control, Alt and Command with
    // Tab leave the focus alone and the key unhandled. So does a Tab code that carries the OS
    // translation.
    const tCase cases[] = {
        {"Tab", a, kKeyTranslationEngine, kEngineKeyTab, 0, c, true},
        {"Shift+Tab", c, kKeyTranslationEngine, kEngineKeyTab, kModifierLeftShift, a, true},
        {"Tab wraps", c, kKeyTranslationEngine, kEngineKeyTab, 0, a, true},
        {"Ctrl+Tab", a, kKeyTranslationEngine, kEngineKeyTab, kModifierRightControl, a, false},
        {"Alt+Tab", a, kKeyTranslationEngine, kEngineKeyTab, kModifierAlt, a, false},
        {"Command+Tab", a, kKeyTranslationEngine, kEngineKeyTab, kModifierLeftCommand, a, false},
        {"an OS character 1002 is text", a, kKeyTranslationOS, kEngineKeyTab, 0, a, false},
    };
    for (const tCase& k : cases)
    {
        tUIManager::mSetFocus(k.fFrom);
        tKeyEvent* key = fInput.mKeyDown(k.fCode, k.fModifiers);
        // The translation is changed on the queued event before routing, so the same code is seen
        // as a key or as text.
        key->fTranslation = int(k.fTranslation);
        mRoute();
        EXPECT_EQ(tUIManager::mGetControlWithFocus(), k.fTo) << k.fWhat;
        EXPECT_EQ(key->fHandled, k.fHandled) << k.fWhat;
    }

    // Shift+Tab with B enabled again lands on B.
    b->mSetEnabled(true);
    tUIManager::mSetFocus(c);
    // Right shift works as left shift does, and with B enabled the backward walk stops at B.
    fInput.mKeyDown(kEngineKeyTab, kModifierRightShift);
    mRoute();
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), b);
}

TEST_F(tUIInputTest, ChainWalksEndWithoutAChangeWhenNothingCanTakeTheFocus)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 10, 10);
    tInputControl* b = mMake(fScreen, "B", 10, 0, 10, 10);
    tInputControl* c = mMake(fScreen, "C", 20, 0, 10, 10);
    tInputControl* other = mMake(fScreen, "other", 30, 0, 10, 10);
    a->mSetNextControlWithFocus(tString("B"));
    b->mSetNextControlWithFocus(tString("C"));
    // C points back to B, so the chain A, B, C never returns to A.
    c->mSetNextControlWithFocus(tString("B"));
    for (tInputControl* control : {a, b, c})
        control->mSetEnabled(false);
    tUIManager::mSetFocus(other);

    struct tCase
    {
        const char* fWhat;
        const char* fStart;
    };
    const tCase cases[] = {
        {"all disabled in a cycle", "A"}, {"no such name", "missing"}, {"empty name", ""}};
    for (const tCase& k : cases)
    {
        // Starting from A, the walk would cycle through B and C forever if it did not end. The
        // missing and empty names find nothing, and the focus stays on other in all three cases.
        other->mSetFocusRecursive(tString(k.fStart));
        EXPECT_EQ(tUIManager::mGetControlWithFocus(), other) << k.fWhat;
    }
    // The backward walk: a chain that does not return to its start has no
    // predecessor; one that does gives the nearest that qualifies.
    EXPECT_EQ(other->mGetPrevControlWithFocus(a, false), nullptr);
    EXPECT_EQ(other->mGetPrevControlWithFocus(b, true), c); // none enabled: the predecessor
    // A and C both name B as their next control; the walk returns c for either value of the flag.
    EXPECT_EQ(other->mGetPrevControlWithFocus(b, false), c);
    EXPECT_EQ(other->mGetPrevControlWithFocus(nullptr, false), nullptr);
}

TEST_F(tUIInputTest, FirstFocusOnAttachingTheDeepestContainerWins)
{
    auto* outer = new tInputControl("outer", &fLog);
    auto* inner = new tInputControl("inner", &fLog);
    auto* x = new tInputControl("X", &fLog);
    auto* y = new tInputControl("Y", &fLog);
    outer->mAddControl(x);
    outer->mAddControl(inner);
    inner->mAddControl(y);
    outer->mSetChildWithFirstFocus(tString("X"));
    inner->mSetChildWithFirstFocus(tString("Y"));
    // Attaching outer applies both first-focus names; Y, named by the deeper inner, gets the
    // focus.
    fScreen->mAddControl(outer);
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), y);

    EXPECT_EQ(y->mFindFirstControlWithFocusUpTree(), y); // from inner
    // Each control reports the first-focus name found in its own container: Y from inner and X
    // from outer. The screen names none.
    EXPECT_EQ(x->mFindFirstControlWithFocusUpTree(), x); // from outer
    EXPECT_EQ(fScreen->mFindFirstControlWithFocusUpTree(), nullptr);
    EXPECT_EQ(inner->mFindChildWithFocus(), y);
    // Outer returns null although its grandchild Y holds the focus.
    EXPECT_EQ(outer->mFindChildWithFocus(), nullptr);
    x->mSetNextControlWithFocus(tString("Y"));
    y->mSetNextControlWithFocus(tString("X"));
    // X is the control whose next is "Y".
    EXPECT_EQ(outer->mFindControlWithNextFocus(tString("Y")), x);
    EXPECT_EQ(outer->mGetLastControlWithFocus(true), y);
}

TEST_F(tUIInputTest, FocusOnClickTakesTheFocusOnlyForTheHitControl)
{
    tInputControl* parent = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* child = mMake(parent, "C", 0, 0, 50, 50);
    tInputControl* other = mMake(fScreen, "O", 100, 0, 50, 50);
    // C does not take the focus when clicked.
    child->mSetFocusOnClick(false);

    struct tCase
    {
        int32_t fType;
        int32_t fX;
        tUIControl* fFocus;
    };
    // A press at x 60 hits P itself. A right press at x 110 hits O. A release over C leaves the
    // focus on O, so releases do not move the focus.
    const tCase cases[] = {
        {kMouseLeftButtonDown, 10, nullptr}, // bubbling reaches P, which was not hit
        {kMouseLeftButtonDown, 60, parent},
        {kMouseRightButtonDown, 110, other},
        {kMouseLeftButtonUp, 10, other},
    };
    for (const tCase& c : cases)
    {
        fInput.mMouse(c.fType, c.fX, 10);
        mRoute();
        EXPECT_EQ(tUIManager::mGetControlWithFocus(), c.fFocus) << c.fX;
    }
}

TEST_F(tUIInputTest, AFocusChangeUnsetsTheOldControlThenSetsTheNewOne)
{
    tInputControl* a = mMake(fScreen, "A", 0, 0, 50, 50);
    tInputControl* b = mMake(fScreen, "B", 50, 0, 50, 50);
    a->mSetFocus();
    // The flags are cleared first, so the checks below see only what the focus change sets.
    a->mClearRenderingInvalid();
    b->mClearRenderingInvalid();
    fLog.clear();
    fInput.mLeftDown(60, 10);
    tLog log = mRouteAndLog(true);
    // This keeps only the focus lines, the reverse of mRouteAndLog's default filter.
    std::erase_if(log,
                  [](const std::string& line) { return line.find(".Focus") == std::string::npos; });
    EXPECT_EQ(log, tLog({"A.FocusUnset", "B.FocusSet"}));
    EXPECT_TRUE(a->mIsRenderingInvalid());
    EXPECT_TRUE(b->mIsRenderingInvalid());
    EXPECT_TRUE(b->mHasFocus());
}

// Controls destroyed during delivery

TEST_F(tUIInputTest, AControlDestroyedDuringDeliveryIsNotTouchedAgain)
{
    struct tCase
    {
        const char* fWhat;
        const char* fVictim;    // deleted by the handler
        const char* fDeleter;   // whose operation deletes it
        const char* fOperation; // which one
        tLog fExpected;
    };
    // In each case the victim gets nothing after it is deleted, while the rest of the walk goes
    // on. When A deletes P, P's and the screen's bubbling are gone but the listeners run. When P
    // deletes itself in the preview, A is neither previewed nor bubbled. When L1 deletes L2, L2 is
    // skipped. When L1 deletes itself, L2 still runs.
    const tCase cases[] = {
        {"its own panel while bubbling",
         "P",
         "A",
         "LeftDown",
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown", "Q.PreviewLeftDown",
          "A.LeftDown", "L1.LeftDown", "L2.LeftDown"}},
        {"itself in the preview",
         "P",
         "P",
         "PreviewLeftDown",
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "Q.PreviewLeftDown", "L1.LeftDown",
          "L2.LeftDown"}},
        {"a later listener in the listener walk",
         "L2",
         "L1",
         "LeftDown",
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown", "Q.PreviewLeftDown",
          "A.LeftDown", "P.LeftDown", "screen.LeftDown", "L1.LeftDown"}},
        {"itself in the listener walk",
         "L1",
         "L1",
         "LeftDown",
         {"screen.PreviewLeftDown", "P.PreviewLeftDown", "A.PreviewLeftDown", "Q.PreviewLeftDown",
          "A.LeftDown", "P.LeftDown", "screen.LeftDown", "L1.LeftDown", "L2.LeftDown"}},
    };
    for (const tCase& c : cases)
    {
        // This removes the previous case's controls, so each case builds a fresh tree.
        fScreen->mDeleteControls();
        std::map<std::string, tInputControl*> made;
        made["P"] = mMake(fScreen, "P", 0, 0, 100, 100);
        made["A"] = mMake(made["P"], "A", 0, 0, 50, 50);
        made["Q"] = mMake(fScreen, "Q", 100, 0, 100, 100);
        // Listeners live outside the screen so that only the walk reaches them.
        made["L1"] = mMake(nullptr, "L1", 0, 0, 0, 0);
        made["L2"] = mMake(nullptr, "L2", 0, 0, 0, 0);
        fScreen->mAddControl(made["L1"]);
        fScreen->mAddControl(made["L2"]);
        // The listeners are never hit targets, so they receive only the listener walk.
        made["L1"]->mSetHitMode(kHitModeNone);
        made["L2"]->mSetHitMode(kHitModeNone);
        tUIManager::mAddMouseListener(made["L1"]);
        tUIManager::mAddMouseListener(made["L2"]);
        tInputControl* victim = made[c.fVictim];
        // The pointer is captured by value because the lambda runs after made has no use for it;
        // the deleter's own mRecord copies the action before calling it.
        made[c.fDeleter]->mOn(c.fOperation, [victim](tUIEventArgs*) { delete victim; });

        fInput.mLeftDown(10, 10);
        tLog log = mRouteAndLog();
        // Preview of the listeners themselves is not what this is about.
        std::erase_if(
            log, [](const std::string& line)
            { return line.rfind("L1.Preview", 0) == 0 || line.rfind("L2.Preview", 0) == 0; });
        EXPECT_EQ(log, c.fExpected) << c.fWhat;
        // The victim pointer is only compared. For the listener victims, this shows that deletion
        // also ends the registration.
        EXPECT_FALSE(tUIManager::mIsMouseListener(victim)) << c.fWhat;
    }
}

TEST_F(tUIInputTest, AKeyHandlerDeletingThePanelOfTheFocusedFieldEndsTheWalk)
{
    tInputControl* panel = mMake(fScreen, "P", 0, 0, 100, 100);
    tInputControl* field = mMake(panel, "F", 0, 0, 50, 50);
    tInputControl* listener = mMake(fScreen, "L", 150, 0, 5, 5);
    tUIManager::mAddKeyboardListener(listener);
    field->mSetFocus();
    // P deletes itself in its preview. F is then neither previewed nor given the key, the focus is
    // left on nothing, and L still gets the key and bubbles it to the screen.
    panel->mOn("PreviewKeyDown", [panel](tUIEventArgs*) { delete panel; });
    fInput.mKeyDown('A');
    const tLog expected = {"screen.PreviewKeyDown", "P.PreviewKeyDown", "L.KeyDown",
                           "screen.KeyDown"};
    EXPECT_EQ(mRouteAndLog(), expected);
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), nullptr);

    // A field that deletes itself after handling still names itself.
    tInputControl* self = mMake(fScreen, "S", 0, 0, 10, 10);
    // The id is read before the control can delete itself.
    const uint32_t id = gGetUIObjectId(self);
    uint32_t handledBy = 0;
    self->mOn("KeyDown",
              [self](tUIEventArgs* args)
              {
                  args->mSetHandled(true);
                  delete self;
              });
    listener->mOn("KeyDown", [&](tUIEventArgs* args)
                  { handledBy = static_cast<tUIKeyEventArgs*>(args)->mGetHandledById(); });
    self->mSetFocus();
    fInput.mKeyDown('B');
    EXPECT_EQ(mRouteAndLog(), tLog({"screen.PreviewKeyDown", "S.PreviewKeyDown", "S.KeyDown",
                                    "L.KeyDown", "screen.KeyDown"}));
    // The record keeps the id of the handler even though S was deleted after handling the key.
    EXPECT_EQ(handledBy, id);
}

// Bad input

TEST_F(tUIInputTest, BadInputRoutesWithoutEffectOrOverflow)
{
    // Nothing without an event manager or a UI manager.
    tUIManager::mProcessEvents(nullptr);
    // Without a UI manager the event is not routed and stays unhandled.
    tUIManager::mSetUIManager(nullptr);
    fInput.mLeftDown(10, 10);
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    EXPECT_FALSE(fInput.mGetQueued().front()->fHandled);
    // Marked by hand because this event was never in fRouted; the next mRoute then releases it.
    fInput.mGetQueued().front()->fHandled = true;
    tUIManager::mSetUIManager(&fManager);

    // Kinds without an operation reach no control; position and mouse-over
    // still follow.
    tInputControl* a = mMake(fScreen, "A", 0, 0, 50, 50);
    // For each of these type values no control logs anything, yet the mouse position and the
    // control under the mouse still follow the event. The event sent to (500,500), outside A,
    // takes the mouse off A before the next round.
    for (int32_t type : {3, 4, 7, 8, 9, 10, 0, 99, -1})
    {
        fInput.mMouse(type, 20, 20);
        EXPECT_TRUE(mRouteAndLog().empty()) << type;
        tUIPoint position;
        tUIManager::mGetMousePosition(position);
        EXPECT_EQ(position.fX, 20);
        EXPECT_EQ(tUIManager::mGetControlUnderMouse(), a);
        fInput.mMouse(12, 500, 500);
        mRoute();
    }

    // The far ends of the coordinate range, with layers and children placed
    // at the far ends too.
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    // Far and its descendants sit at the int32 extremes, where an edge plus a size passes the
    // type's range; the test only requires routing through them to finish.
    tInputControl* far = mMake(a, "far", hi, lo, hi, hi);
    mMake(far, "farther", hi, hi, 10, 10);
    auto* layer = new tInputControl("layer", &fLog);
    layer->mSetTopMost(true);
    layer->mPlace(lo, hi, hi, hi);
    far->mAddControl(layer);
    // With the largest distance, any two presses on the same control are close enough to keep
    // counting.
    tUIManager::mSetMouseMultiClickDistance(~0ul);
    for (int32_t x : {lo, hi, 0})
        for (int32_t y : {lo, hi, 0})
        {
            fInput.mLeftDown(x, y);
            fInput.mWheel(x, y, hi, -hi);
            mRoute();
        }
    // At least the first press counts as a click.
    EXPECT_GE(tUIManager::mGetNumMouseClicks(), 1);
    // A's own hit test at the extremes of long finds nothing.
    EXPECT_EQ(a->mHitTest(std::numeric_limits<long>::min(), std::numeric_limits<long>::max(), true),
              nullptr);
}

} // namespace
