/*
 * Checks tUIMulticastEventHandler with gtest. Free functions and tListener member functions append
 * entries to the shared gLog, and each test compares that log after mInvoke with the expected call
 * order. Raise clears gLog, invokes with fresh notify arguments and returns the log. Position
 * turns a find iterator into an index, or -1 at the end. The tests cover call order, the handled
 * flag, duplicate adds, virtual methods, find and remove, bad arguments, changes made during a
 * walk, re-entrant raises, and a handler that deletes the object owning the event.
 */
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIRangeEventArgs.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using tNotifyEvent = tUIMulticastEventHandler<tUINotifyEventArgs>;
using tLog = std::vector<std::string>;

// Every handler writes here, so a test must clear it before each invocation it checks; SetUp,
// Raise and mClick do this.
tLog gLog;

// Free-function handler; its function pointer is what the duplicate and find tests match on.
void First(void*, tUINotifyEventArgs*)
{
    gLog.push_back("first");
}

void Second(void*, tUINotifyEventArgs*)
{
    gLog.push_back("second");
}

// Member-function handlers that log "<name>.<method>" and then run the action
// the test gave that method, once.
class tListener
{
public:
    // fName prefixes every log entry, so "one.A" means mA ran on the listener named one.
    explicit tListener(std::string name) : fName(std::move(name)) {}
    virtual ~tListener() = default;

    void mA(void*, tUINotifyEventArgs* args) { mRun("A", fOnA, args); }
    void mB(void*, tUINotifyEventArgs* args) { mRun("B", fOnB, args); }
    void mC(void*, tUINotifyEventArgs* args) { mRun("C", fOnC, args); }
    void mD(void*, tUINotifyEventArgs* args) { mRun("D", fOnD, args); }
    // Virtual so that a handler stored as &tListener::mVirtual shows which override ran: ".base"
    // or ".derived".
    virtual void mVirtual(void*, tUINotifyEventArgs*) { gLog.push_back(fName + ".base"); }

    using tAction = std::function<void(tUINotifyEventArgs*)>;
    // Per-method actions. Empty by default, so the method only logs; mRun consumes an action the
    // first time it runs.
    tAction fOnA, fOnB, fOnC, fOnD;

protected:
    std::string fName;

private:
    // Logs first, then runs the action, so the entry for the method comes before anything the
    // action logs or triggers.
    void mRun(const char* method, tAction& action, tUINotifyEventArgs* args)
    {
        gLog.push_back(fName + "." + method);
        if (action)
        {
            // Swapping empties the stored action before it runs, so a nested raise reaching the
            // same method only logs. The callable also lives in a local, so an action that
            // reassigns its own slot does not destroy the running function.
            tAction once;
            once.swap(action);
            once(args);
        }
    }
};

// Inherits the constructor and overrides only mVirtual.
class tDerivedListener : public tListener
{
public:
    using tListener::tListener;
    void mVirtual(void*, tUINotifyEventArgs*) override { gLog.push_back(fName + ".derived"); }
};

// Uses a null sender and zero modifiers, and returns a copy of the log so later handlers cannot
// change the result.
tLog Raise(tNotifyEvent& event)
{
    gLog.clear();
    tUINotifyEventArgs args(nullptr, eKeyModifiers(0));
    event.mInvoke(nullptr, &args);
    return gLog;
}

// Example: with handlers First, one.A, two.A and Second, finding two.A gives 2; a failed find
// gives end, reported as -1.
std::ptrdiff_t Position(const tNotifyEvent& event, tNotifyEvent::tHandlerList::const_iterator it)
{
    return it == event.mHandlersEnd() ? -1 : std::distance(event.mHandlersBegin(), it);
}

class tUIMulticastEventHandlerTest : public ::testing::Test
{
protected:
    // Clears the log left by an earlier test; fEvent, fOne and fTwo are new for each test.
    void SetUp() override { gLog.clear(); }

    tNotifyEvent fEvent;
    tListener fOne{"one"};
    tListener fTwo{"two"};
};

TEST_F(tUIMulticastEventHandlerTest, CallsHandlersInTheOrderAddedWithSenderAndArguments)
{
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mB);
    fEvent.mAddHandler(&First);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler(&Second);
    // Handlers run in the order they were added, whether they are functions or methods.
    EXPECT_EQ(Raise(fEvent), (tLog{"one.B", "first", "one.A", "second"}));

    // Static so that a captureless lambda can write them; only a captureless lambda converts with
    // unary + into the plain function pointer mAddHandler takes.
    static void* gSender;
    static tUINotifyEventArgs* gArgs;
    tNotifyEvent event;
    event.mAddHandler(+[](void* sender, tUINotifyEventArgs* args)
                      {
                          gSender = sender;
                          gArgs = args;
                      });
    int sender = 0;
    tUINotifyEventArgs args(nullptr, kModifierAlt);
    // The sender and argument pointers reach the handler unchanged.
    event.mInvoke(&sender, &args);
    EXPECT_EQ(gSender, &sender);
    EXPECT_EQ(gArgs, &args);
}

// The flag is tested before every handler, the first one included, and
// invoking never changes it by itself.
TEST_F(tUIMulticastEventHandlerTest, HandledFlagStopsTheWalk)
{
    // fSetter indexes actions below: 0 is A, 1 is B, 2 is C.
    struct tCase
    {
        int fSetter; // the handler that sets handled; -1 none
        bool fHandledBefore;
        tLog fCalled;
    };
    // Trace of {1, false}: A logs, B logs and sets handled, and C is skipped. With fHandledBefore
    // true, not even A runs, and in {0, true} the setter never gets to run.
    const tCase cases[] = {
        {1, false, {"one.A", "one.B"}},
        {0, false, {"one.A"}},
        {2, false, {"one.A", "one.B", "one.C"}},
        {-1, false, {"one.A", "one.B", "one.C"}},
        {-1, true, {}},
        {0, true, {}},
    };
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mB);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mC);
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "setter " << c.fSetter << " before " << c.fHandledBefore);
        // Every case resets all three actions. An action is consumed only if its method runs, so
        // the unreached setter in {0, true} would otherwise carry into later cases.
        tListener::tAction* actions[] = {&fOne.fOnA, &fOne.fOnB, &fOne.fOnC};
        for (tListener::tAction* action : actions)
            *action = nullptr;
        if (c.fSetter >= 0)
            *actions[c.fSetter] = [](tUINotifyEventArgs* args) { args->mSetHandled(true); };

        gLog.clear();
        tUINotifyEventArgs args(nullptr, eKeyModifiers(0));
        args.mSetHandled(c.fHandledBefore);
        fEvent.mInvoke(nullptr, &args);
        EXPECT_EQ(gLog, c.fCalled);
        // The flag afterwards is the flag before, or set by a handler; invoking never clears it.
        EXPECT_EQ(args.mIsHandled(), c.fHandledBefore || c.fSetter >= 0);
    }
}

TEST_F(tUIMulticastEventHandlerTest, MouseHandlerSettingHandledMarksTheEngineEvent)
{
    tUIMulticastEventHandler<tUIMouseEventArgs> event;
    int calls = 0;
    // A static pointer lets the captureless lambda reach the local counter.
    static int* gCalls;
    gCalls = &calls;
    event.mAddHandler(+[](void*, tUIMouseEventArgs* args)
                      {
                          ++*gCalls;
                          args->mSetHandled(true);
                      });
    event.mAddHandler(+[](void*, tUIMouseEventArgs*) { ++*gCalls; });

    tMouseEvent mouse;
    tUIMouseEventArgs args(nullptr, mouse);
    event.mInvoke(nullptr, &args);
    EXPECT_EQ(calls, 1);
    // Setting handled on the args marks the wrapped tMouseEvent, and it also stops the second
    // handler.
    EXPECT_TRUE(mouse.fHandled);

    // An event the engine already consumed reaches nobody.
    tMouseEvent consumed;
    // Args built from an already handled mouse event count as handled, so neither handler runs and
    // calls stays 1.
    consumed.fHandled = true;
    tUIMouseEventArgs consumedArgs(nullptr, consumed);
    event.mInvoke(nullptr, &consumedArgs);
    EXPECT_EQ(calls, 1);
}

TEST_F(tUIMulticastEventHandlerTest, OneHandlerPerFunctionAndPerObjectAndMethod)
{
    struct tCase
    {
        const char* fName;
        std::function<void(tNotifyEvent&, tListener&, tListener&)> fAdd;
        std::size_t fCount;
        tLog fCalled;
    };
    // A function is identified by its pointer, and a method by its object and method together.
    // Adding one that is already present leaves the count and order unchanged: in the last case
    // First stays first and the count is 2.
    const tCase cases[] = {
        {"same function twice",
         [](tNotifyEvent& e, tListener&, tListener&)
         {
             e.mAddHandler(&First);
             e.mAddHandler(&First);
         },
         1,
         {"first"}},
        {"two functions",
         [](tNotifyEvent& e, tListener&, tListener&)
         {
             e.mAddHandler(&First);
             e.mAddHandler(&Second);
         },
         2,
         {"first", "second"}},
        {"same method on the same object twice",
         [](tNotifyEvent& e, tListener& one, tListener&)
         {
             e.mAddHandler<tListener>(&one, &tListener::mA);
             e.mAddHandler<tListener>(&one, &tListener::mA);
         },
         1,
         {"one.A"}},
        {"same method on two objects",
         [](tNotifyEvent& e, tListener& one, tListener& two)
         {
             e.mAddHandler<tListener>(&one, &tListener::mA);
             e.mAddHandler<tListener>(&two, &tListener::mA);
         },
         2,
         {"one.A", "two.A"}},
        {"two methods on one object",
         [](tNotifyEvent& e, tListener& one, tListener&)
         {
             e.mAddHandler<tListener>(&one, &tListener::mA);
             e.mAddHandler<tListener>(&one, &tListener::mB);
         },
         2,
         {"one.A", "one.B"}},
        {"a function and a method",
         [](tNotifyEvent& e, tListener& one, tListener&)
         {
             e.mAddHandler(&First);
             e.mAddHandler<tListener>(&one, &tListener::mA);
             e.mAddHandler(&First);
         },
         2,
         {"first", "one.A"}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // Each case gets a new event, so its count starts at zero.
        tNotifyEvent event;
        c.fAdd(event, fOne, fTwo);
        EXPECT_EQ(event.mGetHandlerCount(), c.fCount);
        EXPECT_EQ(Raise(event), c.fCalled);
    }
}

TEST_F(tUIMulticastEventHandlerTest, VirtualAndInheritedMemberFunctions)
{
    tDerivedListener derived("derived");

    // Through the base class's member function: virtual dispatch as usual, and
    // still one handler for the pair.
    fEvent.mAddHandler<tListener>(&derived, &tListener::mVirtual);
    fEvent.mAddHandler<tListener>(&derived, &tListener::mVirtual);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 1u);
    EXPECT_EQ(Raise(fEvent), (tLog{"derived.derived"}));

    // The derived class's own member function makes a handler of another class,
    // so it is a second handler for the same object.
    fEvent.mAddHandler<tDerivedListener>(&derived, &tDerivedListener::mVirtual);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 2u);
    // The base-class handler keeps position 0, and the tDerivedListener one was appended at 1.
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&derived, &tListener::mVirtual)),
              0);
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tDerivedListener>(
                                   &derived, &tDerivedListener::mVirtual)),
              1);

    // An inherited non-virtual member function added for a derived object.
    fEvent.mAddHandler<tListener>(&derived, &tListener::mA);
    // A duplicate add of the same object and inherited method is ignored, so the count stays 3.
    fEvent.mAddHandler<tListener>(&derived, &tListener::mA);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 3u);
    fEvent.mRemoveHandler<tListener>(&derived, &tListener::mA);
    fEvent.mRemoveHandler<tListener>(&derived, &tListener::mVirtual);
    // Only the tDerivedListener::mVirtual handler is left, and it still logs "derived.derived".
    EXPECT_EQ(Raise(fEvent), (tLog{"derived.derived"}));
}

TEST_F(tUIMulticastEventHandlerTest, FindGivesThePositionOfTheMatchingKindAndTarget)
{
    fEvent.mAddHandler(&First);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fTwo, &tListener::mA);
    fEvent.mAddHandler(&Second);

    // Positions follow the add order: First 0, one.A 1, two.A 2, Second 3.
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler(&First)), 0);
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler(&Second)), 3);
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&fTwo, &tListener::mA)), 2);
    // A match needs both the object and the method: a wrong method, a null method or an object
    // never added gives -1.
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&fTwo, &tListener::mB)), -1);
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&fOne, nullptr)), -1);
    tListener stranger("stranger");
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&stranger, &tListener::mA)), -1);
}

TEST_F(tUIMulticastEventHandlerTest, RemovingDeletesTheHandlerAndIgnoresAbsentOnes)
{
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fTwo, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mB);

    // Removing an absent pair or a null method is a no-op.
    fEvent.mRemoveHandler<tListener>(&fTwo, &tListener::mB); // not there
    fEvent.mRemoveHandler<tListener>(&fOne, nullptr);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 3u);

    fEvent.mRemoveHandler<tListener>(&fOne, &tListener::mA);
    // A second removal of the same pair finds nothing and changes nothing.
    fEvent.mRemoveHandler<tListener>(&fOne, &tListener::mA);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 2u);
    EXPECT_EQ(Raise(fEvent), (tLog{"two.A", "one.B"}));

    // Removed handlers can come back, at the end.
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    // A re-added handler goes to the end, not back to its old position.
    EXPECT_EQ(Raise(fEvent), (tLog{"two.A", "one.B", "one.A"}));
}

TEST_F(tUIMulticastEventHandlerTest, BadCallsChangeNothing)
{
    // A null function, null object or null method is rejected, and nothing is added.
    fEvent.mAddHandler(nullptr);
    fEvent.mAddHandler<tListener>(nullptr, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fOne, nullptr);
    EXPECT_EQ(fEvent.mGetHandlerCount(), 0u);

    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    gLog.clear();
    // Invoking with null args calls no handler and keeps the list, as the Raise that follows
    // shows.
    fEvent.mInvoke(nullptr, nullptr);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(Raise(fEvent), (tLog{"one.A"}));
}

// Each invocation walks the handlers present when it began, less those removed
// since; added ones wait for the next invocation.
TEST_F(tUIMulticastEventHandlerTest, HandlersChangedDuringTheWalk)
{
    // fArrange installs actions on the listener. fFirst is the log of the first Raise; fSecond is
    // the log of the second Raise and also the handler count expected between the two.
    struct tCase
    {
        const char* fName;
        std::function<void(tNotifyEvent&, tListener&)> fArrange;
        tLog fFirst;
        tLog fSecond;
    };
    const auto remove =
        [](tNotifyEvent& e, tListener& l, void (tListener::*m)(void*, tUINotifyEventArgs*))
    { e.mRemoveHandler<tListener>(&l, m); };
    // Traces: when A removes B, the first walk skips B. A handler removing itself still finishes,
    // and only the second walk lacks it. A handler added or re-added during a walk goes to the end
    // and is first called in the next walk.
    const tCase cases[] = {
        {"a later handler removed",
         [&](tNotifyEvent& e, tListener& l)
         { l.fOnA = [&](tUINotifyEventArgs*) { remove(e, l, &tListener::mB); }; },
         {"one.A", "one.C"},
         {"one.A", "one.C"}},
        {"a handler removing itself",
         [&](tNotifyEvent& e, tListener& l)
         { l.fOnB = [&](tUINotifyEventArgs*) { remove(e, l, &tListener::mB); }; },
         {"one.A", "one.B", "one.C"},
         {"one.A", "one.C"}},
        {"an earlier handler removed",
         [&](tNotifyEvent& e, tListener& l)
         { l.fOnC = [&](tUINotifyEventArgs*) { remove(e, l, &tListener::mA); }; },
         {"one.A", "one.B", "one.C"},
         {"one.B", "one.C"}},
        {"every handler removed by the first",
         [&](tNotifyEvent& e, tListener& l)
         {
             l.fOnA = [&](tUINotifyEventArgs*)
             {
                 remove(e, l, &tListener::mA);
                 remove(e, l, &tListener::mB);
                 remove(e, l, &tListener::mC);
             };
         },
         {"one.A"},
         {}},
        {"a handler added",
         [&](tNotifyEvent& e, tListener& l)
         { l.fOnA = [&](tUINotifyEventArgs*) { e.mAddHandler<tListener>(&l, &tListener::mD); }; },
         {"one.A", "one.B", "one.C"},
         {"one.A", "one.B", "one.C", "one.D"}},
        {"a later handler removed and added again",
         [&](tNotifyEvent& e, tListener& l)
         {
             l.fOnA = [&](tUINotifyEventArgs*)
             {
                 remove(e, l, &tListener::mB);
                 e.mAddHandler<tListener>(&l, &tListener::mB);
             };
         },
         {"one.A", "one.C"},
         {"one.A", "one.C", "one.B"}},
        {"a handler removing itself and adding itself again",
         [&](tNotifyEvent& e, tListener& l)
         {
             l.fOnA = [&](tUINotifyEventArgs*)
             {
                 remove(e, l, &tListener::mA);
                 e.mAddHandler<tListener>(&l, &tListener::mA);
             };
         },
         {"one.A", "one.B", "one.C"},
         {"one.B", "one.C", "one.A"}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tNotifyEvent event;
        // A new listener per case, so an action left unconsumed in one case cannot fire in
        // another.
        tListener listener("one");
        event.mAddHandler<tListener>(&listener, &tListener::mA);
        event.mAddHandler<tListener>(&listener, &tListener::mB);
        event.mAddHandler<tListener>(&listener, &tListener::mC);
        c.fArrange(event, listener);
        EXPECT_EQ(Raise(event), c.fFirst);
        // Each remaining handler logs exactly once per walk, so the count equals the size of the
        // second log.
        EXPECT_EQ(event.mGetHandlerCount(), c.fSecond.size());
        EXPECT_EQ(Raise(event), c.fSecond);
    }
}

TEST_F(tUIMulticastEventHandlerTest, EventRaisedFromItsOwnHandler)
{
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mB);
    fOne.fOnA = [&](tUINotifyEventArgs*)
    {
        gLog.push_back("(");
        tUINotifyEventArgs inner(nullptr, eKeyModifiers(0));
        fEvent.mInvoke(nullptr, &inner);
        gLog.push_back(")");
    };
    // A's action was consumed before the inner raise, so the inner A only logs. The second Raise
    // has no actions left, so A no longer nests.
    EXPECT_EQ(Raise(fEvent), (tLog{"one.A", "(", "one.A", "one.B", ")", "one.B"}));
    EXPECT_EQ(Raise(fEvent), (tLog{"one.A", "one.B"}));
}

TEST_F(tUIMulticastEventHandlerTest, ChangesInANestedWalkReachTheOuterOne)
{
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mB);
    fEvent.mAddHandler<tListener>(&fOne, &tListener::mC);
    // A raises again; inside, B takes out A and C (while A still runs outside)
    // and adds D, which neither walk calls.
    fOne.fOnA = [&](tUINotifyEventArgs*)
    {
        tUINotifyEventArgs inner(nullptr, eKeyModifiers(0));
        fEvent.mInvoke(nullptr, &inner);
    };
    fOne.fOnB = [&](tUINotifyEventArgs*)
    {
        fEvent.mRemoveHandler<tListener>(&fOne, &tListener::mA);
        fEvent.mRemoveHandler<tListener>(&fOne, &tListener::mC);
        fEvent.mAddHandler<tListener>(&fOne, &tListener::mD);
    };
    // Trace: outer A raises again; the inner A only logs; the inner B removes A and C and adds D.
    // The inner walk then skips C and D, and the outer walk goes on to B, skips the removed C and
    // does not call the newly added D.
    EXPECT_EQ(Raise(fEvent), (tLog{"one.A", "one.A", "one.B", "one.B"}));
    EXPECT_EQ(fEvent.mGetHandlerCount(), 2u);
    // B and D remain, with D at the end.
    EXPECT_EQ(Position(fEvent, fEvent.mFindEventHandler<tListener>(&fOne, &tListener::mD)), 1);
    EXPECT_EQ(Raise(fEvent), (tLog{"one.B", "one.D"}));
}

// A dialog whose close button's handler deletes the dialog, and the event with it.
struct tDialog
{
    // Owns the event, so deleting the dialog destroys the event while its own mInvoke may still be
    // running.
    tNotifyEvent fClickEvent;
};

// SetUp registers one.A, one.B, one.C and First on a new dialog for each test.
class tUIMulticastEventHandlerOwnerTest : public tUIMulticastEventHandlerTest
{
protected:
    void SetUp() override
    {
        tUIMulticastEventHandlerTest::SetUp();
        fDialog = new tDialog;
        fDialog->fClickEvent.mAddHandler<tListener>(&fOne, &tListener::mA);
        fDialog->fClickEvent.mAddHandler<tListener>(&fOne, &tListener::mB);
        fDialog->fClickEvent.mAddHandler<tListener>(&fOne, &tListener::mC);
        fDialog->fClickEvent.mAddHandler(&First);
    }
    // mClose nulls fDialog, so after a handler closes the dialog this delete is on nullptr and
    // does nothing.
    void TearDown() override { delete fDialog; }

    void mClose()
    {
        delete fDialog;
        fDialog = nullptr;
    }

    tLog mClick()
    {
        gLog.clear();
        tUINotifyEventArgs args(nullptr, eKeyModifiers(0));
        // The dialog is passed as sender.
        fDialog->fClickEvent.mInvoke(fDialog, &args);
        return gLog;
    }

    tDialog* fDialog = nullptr;
};

TEST_F(tUIMulticastEventHandlerOwnerTest, HandlerDeletingTheOwnerEndsTheWalk)
{
    fOne.fOnB = [&](tUINotifyEventArgs*) { mClose(); };
    // C and First are never called once B has deleted the dialog; the walk ends without touching
    // the destroyed event.
    EXPECT_EQ(mClick(), (tLog{"one.A", "one.B"}));
    EXPECT_EQ(fDialog, nullptr);
}

TEST_F(tUIMulticastEventHandlerOwnerTest, LastHandlerDeletingTheOwner)
{
    fDialog->fClickEvent.mAddHandler<tListener>(&fOne, &tListener::mD);
    fOne.fOnD = [&](tUINotifyEventArgs*) { mClose(); };
    // When the last handler deletes the owner, every handler has already run.
    EXPECT_EQ(mClick(), (tLog{"one.A", "one.B", "one.C", "first", "one.D"}));
    EXPECT_EQ(fDialog, nullptr);
}

TEST_F(tUIMulticastEventHandlerOwnerTest, OwnerDeletedAfterHandlersWereRemovedAndAdded)
{
    fOne.fOnB = [&](tUINotifyEventArgs*)
    {
        fDialog->fClickEvent.mRemoveHandler<tListener>(&fOne, &tListener::mA);
        fDialog->fClickEvent.mRemoveHandler<tListener>(&fOne, &tListener::mB);
        fDialog->fClickEvent.mAddHandler<tListener>(&fOne, &tListener::mD);
        mClose();
    };
    // Changes to the list made just before the deletion do not extend the walk: nothing after B
    // runs.
    EXPECT_EQ(mClick(), (tLog{"one.A", "one.B"}));
    EXPECT_EQ(fDialog, nullptr);
}

TEST_F(tUIMulticastEventHandlerOwnerTest, OwnerDeletedInANestedWalkEndsBothWalks)
{
    fOne.fOnA = [&](tUINotifyEventArgs*)
    {
        tUINotifyEventArgs inner(nullptr, eKeyModifiers(0));
        fDialog->fClickEvent.mInvoke(fDialog, &inner);
        gLog.push_back("inner walk returned");
    };
    fOne.fOnB = [&](tUINotifyEventArgs*) { mClose(); };
    // The inner walk ends at B's deletion and returns into A's action, which logs. The outer walk
    // then stops without calling B a second time.
    EXPECT_EQ(mClick(), (tLog{"one.A", "one.A", "one.B", "inner walk returned"}));
    EXPECT_EQ(fDialog, nullptr);
}

TEST_F(tUIMulticastEventHandlerOwnerTest, AnotherOwnersEventRaisedFromTheDyingOnesHandler)
{
    // The handler deletes its dialog and opens a new one, whose event it raises
    // straight away: the new event's walk is its own.
    tDialog* next = nullptr;
    fOne.fOnB = [&](tUINotifyEventArgs*)
    {
        mClose();
        next = new tDialog;
        next->fClickEvent.mAddHandler(&Second);
        tUINotifyEventArgs args(nullptr, eKeyModifiers(0));
        next->fClickEvent.mInvoke(next, &args);
    };
    // The new dialog's walk runs Second in full, while the walk of the deleted dialog still ends
    // after one.B.
    EXPECT_EQ(mClick(), (tLog{"one.A", "one.B", "second"}));
    // Handing next to fDialog lets mClick raise it and TearDown delete it.
    fDialog = next;
    EXPECT_EQ(mClick(), (tLog{"second"}));
}

TEST(tUIMulticastEventHandler, RangeEventsCarryTheirValueToFunctionHandlers)
{
    // Static so that the captureless lambda can store the value it sees.
    static int32_t gSeen;
    tUIMulticastEventHandler<tUIRangeEventArgs> event;
    event.mAddHandler(+[](void*, tUIRangeEventArgs* args) { gSeen = args->mGetValue(); });
    tUIRangeEventArgs args(nullptr, 250, eKeyModifiers(0));
    event.mInvoke(nullptr, &args);
    EXPECT_EQ(gSeen, 250);
    // A handler that never sets handled leaves the flag false.
    EXPECT_FALSE(args.mIsHandled());
}

} // namespace
