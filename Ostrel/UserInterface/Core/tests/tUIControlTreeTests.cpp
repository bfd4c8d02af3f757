/*
 * Checks the parent/child tree of UI controls and how it talks to the UI manager. Each test builds
 * trees of tRecordingControl objects, which write a line to a shared tLog per notification and
 * count their destructions. The tests then compare child order, the logged notifications,
 * attachment to the installed screen, and the manager's references to controls. Most trees are
 * built and deleted inside one test. The static tUIManager calls act on whichever manager is
 * installed, and the last test swaps that manager out and puts fManager back.
 */
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tRecordingControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tLog = tRecordingControl::tLog;

// Joins the names of the direct children in iterator order with commas, so a parent holding A, B
// and C gives "A,B,C". A parent with no children gives the empty string, which the rows use as the
// expected value for an empty Q.
std::string Children(const tUIControl* parent)
{
    std::string out;
    for (auto it = parent->mGetControlIterator(); it != parent->mEndOfControlsIterator(); ++it)
    {
        if (!out.empty())
            out.push_back(',');
        out.append(tRecordingControl::Name(*it));
    }
    return out;
}

// Keeps, in their original order, the log lines that contain the given text anywhere. "attached"
// therefore also matches lines such as "R.attached" but not "detached".
tLog Only(const tLog& log, const std::string& what)
{
    tLog out;
    for (const std::string& line : log)
        if (line.find(what) != std::string::npos)
            out.push_back(line);
    return out;
}

// The parent-side notifications: added(…) and removed(…).
tLog TreeLog(const tLog& log)
{
    // The child-side lines ("X.parent=P", "X.addedTo(P)", layout, skin) are dropped so that the
    // rows compare only the notifications the parents received.
    tLog out;
    for (const std::string& line : log)
        if (line.find(".added(") != std::string::npos ||
            line.find(".removed(") != std::string::npos)
            out.push_back(line);
    return out;
}

// The tests that write to fLog and count in fDestroyed share this fixture. Each TEST_F gets a
// fresh fixture, so both start empty.
class tUIControlTreeTest : public ::testing::Test
{
protected:
    // The tests treat this as the manager the static calls reach. The manager-free test puts it
    // back through mSetUIManager when it is done.
    tUIManager fManager{nullptr, nullptr, nullptr};
    tLog fLog;
    int fDestroyed = 0;
    // Keeps a control so it can be found again after its parent no longer holds it, as the attach
    // test does with S2 after clearing.
    tUIControl* fLastMade = nullptr;

    // Hands out a raw owning pointer. The control is freed either by deleting it directly or by
    // deleting the ancestor that still holds it.
    tRecordingControl* mMake(const char* name)
    {
        return new tRecordingControl(name, &fLog, &fDestroyed);
    }
};

// P holds A, B and C; X stands alone or, for moves, under Q.
struct tTree
{
    // Counts destructions in the tree's own fDestroyed, not the fixture's, because the lambda
    // captures this. The test argument is not used.
    explicit tTree(tUIControlTreeTest& test, tLog& log, bool xUnderQ)
    {
        auto make = [&](const char* name)
        { return new tRecordingControl(name, &log, &fDestroyed); };
        P = make("P");
        Q = make("Q");
        A = make("A");
        B = make("B");
        C = make("C");
        X = make("X");
        // Adding in this order gives P the children A,B,C, which the row table takes as its
        // starting point.
        P->mAddControl(A);
        P->mAddControl(B);
        P->mAddControl(C);
        if (xUnderQ)
            Q->mAddControl(X);
        (void)test;
    }
    // A child still under P or Q is deleted along with that parent. Only the loose ones are
    // deleted here, so nothing is freed twice. X is loose unless it sits under Q. A removed child
    // such as B also ends up loose.
    ~tTree()
    {
        for (tRecordingControl* control : {A, B, C, X})
            if (!control->mGetParent())
                delete control;
        delete P;
        delete Q;
    }

    int fDestroyed = 0;
    tRecordingControl* P;
    tRecordingControl* Q;
    tRecordingControl* A;
    tRecordingControl* B;
    tRecordingControl* C;
    tRecordingControl* X;
};

// One scenario for the tree test: a name for SCOPED_TRACE, the starting shape, the operation and
// its return value, the expected children of P and Q, and the expected parent-side notifications.
struct tTreeRow
{
    const char* fName;
    bool fXUnderQ;
    // Returns what the tree call returned. Calls that return nothing end with true so the result
    // check still passes.
    std::function<bool(tTree&)> fOperation;
    bool fResult;
    const char* fChildrenOfP;
    const char* fChildrenOfQ;
    // An empty list means no added or removed notification may appear.
    tLog fLog;
};

TEST_F(tUIControlTreeTest, TreeOperationsGiveTheseChildrenAndNotifications)
{
    // Moving rows start with X under Q. The log must then show Q's removal before P's addition,
    // and Q must be left empty. Rejected rows (null, self, a descendant as the new child, an
    // anchor that is not a child) must return false and leave both parents untouched.
    const std::vector<tTreeRow> rows = {
        {"add",
         false,
         [](tTree& t) { return t.P->mAddControl(t.X); },
         true,
         "A,B,C,X",
         "",
         {"P.added(X)"}},
        {"add moves from the old parent, removal first",
         true,
         [](tTree& t) { return t.P->mAddControl(t.X); },
         true,
         "A,B,C,X",
         "",
         {"Q.removed(X)", "P.added(X)"}},
        {"add of a present child",
         false,
         [](tTree& t) { return t.P->mAddControl(t.B); },
         false,
         "A,B,C",
         "",
         {}},
        {"add of null",
         false,
         [](tTree& t) { return t.P->mAddControl(nullptr); },
         false,
         "A,B,C",
         "",
         {}},
        {"add to itself",
         false,
         [](tTree& t) { return t.P->mAddControl(t.P); },
         false,
         "A,B,C",
         "",
         {}},
        {"add under its own descendant",
         false,
         [](tTree& t) { return t.A->mAddControl(t.P); },
         false,
         "A,B,C",
         "",
         {}},
        {"insert at 0",
         false,
         [](tTree& t) { return t.P->mInsertControlAt(t.X, 0); },
         true,
         "X,A,B,C",
         "",
         {"P.added(X)"}},
        {"insert at 1",
         false,
         [](tTree& t) { return t.P->mInsertControlAt(t.X, 1); },
         true,
         "A,X,B,C",
         "",
         {"P.added(X)"}},
        {"insert past the end appends",
         false,
         [](tTree& t) { return t.P->mInsertControlAt(t.X, 99); },
         true,
         "A,B,C,X",
         "",
         {"P.added(X)"}},
        {"insert at moves from the old parent",
         true,
         [](tTree& t) { return t.P->mInsertControlAt(t.X, 0); },
         true,
         "X,A,B,C",
         "",
         {"Q.removed(X)", "P.added(X)"}},
        {"insert at under its own descendant",
         false,
         [](tTree& t) { return t.B->mInsertControlAt(t.P, 0); },
         false,
         "A,B,C",
         "",
         {}},
        {"insert before the first",
         false,
         [](tTree& t) { return t.P->mInsertControlBefore(t.X, t.A); },
         true,
         "X,A,B,C",
         "",
         {"P.added(X)"}},
        {"insert before a middle child, moving",
         true,
         [](tTree& t) { return t.P->mInsertControlBefore(t.X, t.B); },
         true,
         "A,X,B,C",
         "",
         {"Q.removed(X)", "P.added(X)"}},
        {"insert before a control that is no child",
         false,
         [](tTree& t) { return t.P->mInsertControlBefore(t.X, t.Q); },
         false,
         "A,B,C",
         "",
         {}},
        {"insert before null",
         false,
         [](tTree& t) { return t.P->mInsertControlBefore(t.X, nullptr); },
         false,
         "A,B,C",
         "",
         {}},
        {"insert after the first",
         false,
         [](tTree& t) { return t.P->mInsertControlAfter(t.X, t.A); },
         true,
         "A,X,B,C",
         "",
         {"P.added(X)"}},
        {"insert after the last appends",
         false,
         [](tTree& t) { return t.P->mInsertControlAfter(t.X, t.C); },
         true,
         "A,B,C,X",
         "",
         {"P.added(X)"}},
        {"insert after a control that is no child",
         true,
         [](tTree& t) { return t.P->mInsertControlAfter(t.X, t.Q); },
         false,
         "A,B,C",
         "X",
         {}},
        {"insert after of a present child",
         false,
         [](tTree& t) { return t.P->mInsertControlAfter(t.A, t.C); },
         false,
         "A,B,C",
         "",
         {}},
        {"remove",
         false,
         [](tTree& t)
         {
             t.P->mRemoveControl(t.B);
             return true;
         },
         true,
         "A,C",
         "",
         {"P.removed(B)"}},
        {"remove of a control that is no child",
         true,
         [](tTree& t)
         {
             t.P->mRemoveControl(t.X);
             t.P->mRemoveControl(nullptr);
             // Null is passed to the internal removal as well, and it must also change nothing.
             t.P->mInternalRemoveControl(nullptr);
             return true;
         },
         true,
         "A,B,C",
         "X",
         {}},
        {"remove at 0",
         false,
         [](tTree& t)
         {
             t.P->mRemoveControlAt(0);
             return true;
         },
         true,
         "B,C",
         "",
         {"P.removed(A)"}},
        {"remove at the count is ignored",
         false,
         [](tTree& t)
         {
             t.P->mRemoveControlAt(t.P->mGetControlCount());
             // An index equal to the count, three here, is already one past the end. The huge
             // index must be ignored the same way rather than wrap or reach past the list.
             t.P->mRemoveControlAt(0xFFFFFFFFul);
             return true;
         },
         true,
         "A,B,C",
         "",
         {}},
        {"clear sends no notification",
         false,
         [](tTree& t)
         {
             t.P->mClearControls();
             // Clearing sends no removed() notifications but still unparents each child. The row
             // passes only if all three report no parent.
             return !t.A->mGetParent() && !t.B->mGetParent() && !t.C->mGetParent();
         },
         true,
         "",
         "",
         {}},
    };

    // Each row builds a fresh tree, so a failed row cannot leave changes behind for the next one.
    for (const tTreeRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tLog log;
        tTree tree(*this, log, row.fXUnderQ);
        // Drops the added() lines that building the tree wrote, so only the operation's own
        // notifications are compared.
        log.clear();
        EXPECT_EQ(row.fOperation(tree), row.fResult);
        EXPECT_EQ(Children(tree.P), row.fChildrenOfP);
        EXPECT_EQ(Children(tree.Q), row.fChildrenOfQ);
        EXPECT_EQ(TreeLog(log), row.fLog);
        // Checks both directions of every link: a control that names a parent must also be listed
        // among that parent's children.
        for (tUIControl* child : {tree.A, tree.B, tree.C, tree.X})
        {
            tUIControl* parent = child->mGetParent();
            EXPECT_TRUE(!parent || parent->mIsParentOf(child));
        }
    }
}

// Adding must run these steps in this order: parent notified, parent pointer set, skin, addedTo,
// device, then the parent's layout followed by the child's layout taken from it.
TEST_F(tUIControlTreeTest, AddingRunsTheStepsInOrderAndRemovingUndoesThem)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("X");
    child->mSetHorizontalAlignment(kHorzAlignmentCenter); // its layout follows the parent
    parent->fLogLayout = true;
    child->fLogLayout = true;
    fLog.clear();

    parent->mAddControl(child);
    // The child's layout line comes after the parent's "P.layout" because the child's alignment
    // makes its layout depend on the parent.
    EXPECT_EQ(fLog, (tLog{"P.added(X)", "X.parent=P", "X.skin", "X.addedTo(P)", "X.device",
                          "P.layout", "X.layout(fromParent)", "X.layout"}));
    // The add must leave the parent's cached child size stale and its layout marked for
    // recalculation.
    EXPECT_FALSE(parent->mIsChildrenSizeValid());
    EXPECT_TRUE(parent->mIsLayoutInvalid());

    fLog.clear();
    parent->mRemoveControl(child);
    // Removal undoes the same steps in reverse sense: parent notified, pointer cleared,
    // removedFrom, then one parent layout. The child is not deleted, so the test frees it.
    EXPECT_EQ(fLog, (tLog{"P.removed(X)", "X.parent=null", "X.removedFrom(P)", "P.layout"}));
    delete child;
    delete parent;
}

// Builds R with children M and a second L, and M with child L. Two controls share the name "L" so
// the search order can be seen.
TEST_F(tUIControlTreeTest, QueriesFollowTheParentChain)
{
    tRecordingControl* root = mMake("R");
    tRecordingControl* middle = mMake("M");
    tRecordingControl* leaf = mMake("L");
    tRecordingControl* twin = mMake("L");
    root->mAddControl(middle);
    middle->mAddControl(leaf);
    root->mAddControl(twin);

    // The root of the root is itself, and a control is never its own ancestor or descendant.
    EXPECT_EQ(leaf->mGetRootControl(), root);
    EXPECT_EQ(root->mGetRootControl(), root);
    EXPECT_TRUE(root->mIsAncestorOf(leaf));
    EXPECT_TRUE(root->mIsAncestorOf_SearchParentToChild(leaf));
    EXPECT_FALSE(leaf->mIsAncestorOf(root));
    EXPECT_FALSE(root->mIsAncestorOf(root));
    EXPECT_FALSE(root->mIsAncestorOf(nullptr));
    EXPECT_FALSE(root->mIsAncestorOf_SearchParentToChild(nullptr));
    EXPECT_TRUE(leaf->mIsDescendantOf(root));
    EXPECT_FALSE(leaf->mIsDescendantOf(leaf));
    EXPECT_FALSE(leaf->mIsDescendantOf(nullptr));
    EXPECT_TRUE(root->mIsParentOf(middle));
    EXPECT_FALSE(root->mIsParentOf(leaf));
    EXPECT_EQ(root->mGetControlAt(1), twin);
    // R has two children at this point, so index 1 is the twin and index 2 is past the end.
    EXPECT_EQ(root->mGetControlAt(2), nullptr);

    // Pre-order: the first "L" is the one under M.
    EXPECT_EQ(root->mFindControlByName(tString("L")), leaf);
    // Names match exactly, so "l" finds nothing even though two controls are named "L".
    EXPECT_EQ(root->mFindControlByName("M"), middle);
    EXPECT_EQ(root->mFindControlByName("l"), nullptr);
    EXPECT_EQ(root->mFindControlByName("nowhere"), nullptr);
    EXPECT_EQ(root->mFindControlByName(static_cast<const char*>(nullptr)), nullptr);
    tRecordingControl* unnamed = mMake("");
    root->mAddControl(unnamed);
    // An empty name never matches, even when a control with an empty name is in the tree. Deleting
    // the root at the end frees all five controls, including the unnamed one.
    EXPECT_EQ(root->mFindControlByName(""), nullptr);
    EXPECT_EQ(root->mFindControlByName(tString()), nullptr);
    delete root;
}

// Three children, each holding one grandchild, make six descendants.
TEST_F(tUIControlTreeTest, DeletingControlsDeletesEveryDescendant)
{
    tRecordingControl* parent = mMake("P");
    for (int i = 0; i < 3; ++i)
    {
        tRecordingControl* child = mMake("C");
        parent->mAddControl(child);
        child->mAddControl(mMake("G"));
    }
    fLog.clear();
    parent->mDeleteControls();
    // mDeleteControls destroys grandchildren with their parents (6), yet sends no added or removed
    // notification and leaves the parent alive.
    EXPECT_EQ(fDestroyed, 6);
    EXPECT_EQ(parent->mGetControlCount(), 0u);
    EXPECT_TRUE(TreeLog(fLog).empty());
    EXPECT_TRUE(parent->mIsLayoutInvalid());
    EXPECT_FALSE(parent->mIsChildrenSizeValid());
    delete parent;
    // The seventh destruction is the parent itself.
    EXPECT_EQ(fDestroyed, 7);
}

TEST_F(tUIControlTreeTest, DestroyingAControlTakesItOutOfItsParent)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* a = mMake("A");
    tRecordingControl* b = mMake("B");
    parent->mAddControl(a);
    parent->mAddControl(b);
    b->mAddControl(mMake("B1"));
    // The flags are set valid first, so the checks below show that deleting a child invalidates
    // them.
    parent->mMarkLayoutValid();
    parent->mSetChildrenSizeValid(true);
    // Deleting b destroys b and its child B1, so the count is two. The parent must drop b from its
    // list.
    delete b;
    EXPECT_EQ(fDestroyed, 2);
    EXPECT_EQ(Children(parent), "A");
    EXPECT_TRUE(parent->mIsLayoutInvalid());
    EXPECT_FALSE(parent->mIsChildrenSizeValid());

    // Tearing down a long list.
    for (int i = 0; i < 10000; ++i)
        parent->mAddControl(mMake("row"));
    delete parent;
    // The total is B and B1, then the 10000 rows, then A and P.
    EXPECT_EQ(fDestroyed, 2 + 10000 + 2);
}

namespace
{

// Watchers are plain function pointers with no context, so the calls are recorded in a global list
// that the test clears first.
std::vector<std::string> gWatcherCalls;

void FirstWatcher(tUIControl* control)
{
    gWatcherCalls.push_back(std::string("first ") + control->mGetName().mCharStr());
}

void SecondWatcher(tUIControl* control)
{
    gWatcherCalls.push_back(std::string("second ") + control->mGetName().mCharStr());
}

} // namespace

TEST_F(tUIControlTreeTest, EveryWatcherHearsOnceOfAWatchedControlsEnd)
{
    gWatcherCalls.clear();
    // Added twice, still told once; the watchers stay for the program.
    tUIControl::mAddDestroyedWatcher(&FirstWatcher);
    tUIControl::mAddDestroyedWatcher(&SecondWatcher);
    tUIControl::mAddDestroyedWatcher(&FirstWatcher);
    // A null watcher must be ignored and never called.
    tUIControl::mAddDestroyedWatcher(nullptr);
    tRecordingControl* watched = mMake("W");
    watched->mMarkWatched();
    // Only a control marked as watched triggers the watchers. Deleting this one must add no entry.
    delete mMake("plain");
    delete watched;
    // Each watcher is called once, in the order it was first added.
    EXPECT_EQ(gWatcherCalls, (std::vector<std::string>{"first W", "second W"}));
}

// Installs a screen, so controls added beneath it become attached to the UI while the manager
// holds it.
TEST_F(tUIControlTreeTest, ASubtreeIsAttachedAndDetachedOnceParentsFirst)
{
    auto* screen = new tUIScreen();
    tUIManager::mSetScreen(screen, 0, 0);
    EXPECT_EQ(tUIManager::mGetScreen(), screen);
    EXPECT_TRUE(screen->mIsAttachedToUI());

    tRecordingControl* root = mMake("R");
    tRecordingControl* first = mMake("S1");
    first->mAddControl(mMake("S11"));
    root->mAddControl(first);
    root->mAddControl(mMake("S2"));
    // This is S2, the root's second child, kept for deletion after the clear below.
    fLastMade = root->mGetControlAt(1);
    EXPECT_TRUE(Only(fLog, "attached").empty()); // not under the screen yet

    screen->mAddControl(root);
    // Attaching the subtree walks it parents first, in pre-order. Each control is attached exactly
    // once.
    EXPECT_EQ(Only(fLog, "attached"),
              (tLog{"R.attached", "S1.attached", "S11.attached", "S2.attached"}));
    EXPECT_EQ(root->mGetScreen(), screen);

    // Added below an attached control: attached at once.
    fLog.clear();
    // S12 joins an already attached S1, so only S12 is reported.
    first->mAddControl(mMake("S12"));
    EXPECT_EQ(Only(fLog, "attached"), (tLog{"S12.attached"}));

    fLog.clear();
    screen->mRemoveControl(root);
    // Detaching follows the same pre-order. It includes S12, which sits after S11 under S1.
    EXPECT_EQ(Only(fLog, "detached"),
              (tLog{"R.detached", "S1.detached", "S11.detached", "S12.detached", "S2.detached"}));
    EXPECT_FALSE(first->mIsAttachedToUI());

    // Clearing keeps the attachment of the former children.
    screen->mAddControl(root);
    fLog.clear();
    // After the clear, S1 and S2 have no parent and are no longer freed by the tree, so the test
    // deletes them itself.
    root->mClearControls();
    EXPECT_TRUE(Only(fLog, "detached").empty());
    EXPECT_TRUE(first->mIsAttachedToUI());
    EXPECT_EQ(first->mGetParent(), nullptr);
    tUIControl* second = fLastMade;
    delete first;
    delete second;

    // A new screen deletes the old one with its tree.
    const int before = fDestroyed;
    // Replacing the screen destroys the old screen's tree. Only R counts, since the screen is not
    // a recording control.
    tUIManager::mSetScreen(new tUIScreen(), 0, 0);
    EXPECT_EQ(fDestroyed, before + 1); // R: its former children left it
}

// The screen starts as a child of H. Installing it must detach it from H first.
TEST_F(tUIControlTreeTest, InstallingAScreenUnparentsAndAttachesIt)
{
    tRecordingControl* holder = mMake("H");
    auto* screen = new tUIScreen();
    holder->mAddControl(screen);
    tRecordingControl* inside = mMake("I");
    screen->mAddControl(inside);
    EXPECT_FALSE(inside->mIsAttachedToUI());

    tUIManager::mSetScreen(screen, 0, 0);
    EXPECT_EQ(screen->mGetParent(), nullptr);
    EXPECT_EQ(holder->mGetControlCount(), 0u);
    EXPECT_TRUE(inside->mIsAttachedToUI());
    EXPECT_TRUE(inside->mIsRenderingInvalid());
    // Installing the screen that is already current must neither delete nor replace it.
    tUIManager::mSetScreen(screen, 0, 0); // the same screen again: kept
    EXPECT_EQ(tUIManager::mGetScreen(), screen);
    // H no longer holds the screen, so deleting H destroys only H.
    delete holder;
    // Removing the screen deletes it along with I, which brings the count to two: H and I.
    tUIManager::mSetScreen(nullptr, 0, 0);
    EXPECT_EQ(fDestroyed, 2);
}

// Each row leaves the manager pointing at the control; deleting the control
// (under a parent, to show the parent side too) clears it.
struct tManagerRow
{
    // fSetUp makes the manager refer to the control. fHeld reports whether it still does, and it
    // must work both before and after the control is destroyed.
    const char* fName;
    std::function<void(tUIControl*)> fSetUp;
    std::function<bool(tUIControl*)> fHeld;
};

// Every kind of manager reference must be dropped when the control is destroyed through its
// parent's deletion.
TEST_F(tUIControlTreeTest, ADestroyedControlLeavesNothingInTheManager)
{
    const std::vector<tManagerRow> rows = {
        {"focus", [](tUIControl* c) { tUIManager::mSetFocus(c); },
         [](tUIControl* c) { return tUIManager::mGetControlWithFocus() == c; }},
        {"capture", [](tUIControl* c) { c->mCaptureMouse(); },
         [](tUIControl* c) { return tUIManager::mGetControlWithMouseCapture() == c; }},
        {"control under the mouse", [](tUIControl* c) { tUIManager::mSetControlUnderMouse(c); },
         [](tUIControl* c) { return tUIManager::mGetControlUnderMouse() == c; }},
        {"top-most entry", [](tUIControl* c) { c->mSetTopMost(true); },
         [](tUIControl* c)
         {
             const auto& list = tUIManager::mGetUIManager()->mGetTopMostControls();
             return std::find(list.begin(), list.end(), c) != list.end();
         }},
        {"update registration", [](tUIControl* c) { tUIManager::mRegisterControlForUpdates(c); },
         [](tUIControl* c)
         {
             // This row syncs before asking, so the registration is checked after it has taken
             // effect. A non-empty update list also counts as held.
             tUIManager::mGetUIManager()->mSyncControlUpdateRegistration();
             return tUIManager::mIsControlRegisteredForUpdates(c) ||
                    !tUIManager::mGetUIManager()->mGetUpdateControls().empty();
         }},
        {"pending update registration",
         [](tUIControl* c) { tUIManager::mRegisterControlForUpdates(c); },
         [](tUIControl* c)
         {
             // This row reads the registration before syncing, which covers a registration that is
             // still pending at the time of deletion.
             const bool registered = tUIManager::mIsControlRegisteredForUpdates(c);
             tUIManager::mGetUIManager()->mSyncControlUpdateRegistration();
             return registered || !tUIManager::mGetUIManager()->mGetUpdateControls().empty();
         }},
        {"mouse listener", [](tUIControl* c) { tUIManager::mAddMouseListener(c); },
         [](tUIControl* c) { return tUIManager::mIsMouseListener(c); }},
        {"keyboard listener", [](tUIControl* c) { tUIManager::mAddKeyboardListener(c); },
         [](tUIControl* c) { return tUIManager::mIsKeyboardListener(c); }},
        {"invalid layout", [](tUIControl* c) { c->mInvalidateLayout(false); },
         [](tUIControl*) { return tUIManager::mGetInvalidLayoutCount() != 0; }},
    };
    for (const tManagerRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tRecordingControl* parent = mMake("P");
        tRecordingControl* control = mMake("C");
        parent->mAddControl(control);
        // Both controls start with no recorded invalidation, so the layout row sees only its own
        // entry and the count can return to zero.
        tUIManager::mClearInvalidationFlags(parent);
        control->mMarkLayoutValid();
        tUIManager::mClearInvalidationFlags(control);
        row.fSetUp(control);
        ASSERT_TRUE(row.fHeld(control));
        delete parent;                    // deletes the control as well
        EXPECT_FALSE(row.fHeld(control)); // compares the address, never reads it
        EXPECT_EQ(tUIManager::mGetInvalidLayoutCount(), 0u);
    }
}

// Removing the panel from the screen must clear the control under the mouse even though it is the
// panel's child, not the panel. The panel stays loose, so the test deletes it.
TEST_F(tUIControlTreeTest, DetachingForgetsTheControlUnderTheMouse)
{
    tUIManager::mSetScreen(new tUIScreen(), 0, 0);
    tRecordingControl* panel = mMake("P");
    tRecordingControl* button = mMake("B");
    panel->mAddControl(button);
    tUIManager::mGetScreen()->mAddControl(panel);
    tUIManager::mSetControlUnderMouse(button);
    tUIManager::mGetScreen()->mRemoveControl(panel);
    EXPECT_EQ(tUIManager::mGetControlUnderMouse(), nullptr);
    delete panel;
}

// Each row: (parent enabled, visibility) before the child is added, the
// child's own settings, the parent's settings afterwards, and what the child
// and its own child then report.
struct tFlowRow
{
    // Each row runs twice: once before the child is added and once after, to show the same results
    // either way.
    const char* fName;
    std::function<void(tUIControl* parent, tUIControl* child)> fSteps;
    bool fChildEnabled;
    bool fGrandchildEnabled;
    bool fChildVisible;
    bool fGrandchildVisible;
    // The text the child's "Enabled" property reports. It follows the child's own flag, not the
    // flag it inherits from its parent.
    const char* fChildEnabledText;
};

// The enabled and visible states a child and grandchild report combine their own settings with
// those of every ancestor.
TEST_F(tUIControlTreeTest, EnabledAndVisibleFlowDownTheTree)
{
    const std::vector<tFlowRow> rows = {
        {"defaults", [](tUIControl*, tUIControl*) {}, true, true, true, true, "True"},
        {"added to a disabled parent", [](tUIControl* p, tUIControl*) { p->mSetEnabled(false); },
         false, false, true, true, "True"},
        {"parent disabled, then enabled",
         [](tUIControl* p, tUIControl*)
         {
             p->mSetEnabled(false);
             p->mSetEnabled(true);
         },
         true, true, true, true, "True"},
        {"own flag set false", [](tUIControl*, tUIControl* c) { c->mSetEnabled(false); }, false,
         false, true, true, "False"},
        // The own flag is kept as set, whatever the parent.
        {"enabled under a disabled parent, then the parent enabled",
         [](tUIControl* p, tUIControl* c)
         {
             c->mSetEnabled(false);
             p->mSetEnabled(false);
             c->mSetEnabled(true);
             p->mSetEnabled(true);
         },
         true, true, true, true, "True"},
        {"enabled by text under a disabled parent",
         [](tUIControl* p, tUIControl* c)
         {
             // Setting "True" through the property restores the child's own flag, yet the child
             // stays disabled because its parent remains disabled.
             c->mSetEnabled(false);
             p->mSetEnabled(false);
             c->mGetMetaData()
                 ->mGetPropertyByName(tString("Enabled"))
                 ->mSetFromString(c, tString("True"));
         },
         false, false, true, true, "True"},
        {"parent hidden", [](tUIControl* p, tUIControl*) { p->mSetVisibility(kVisibilityHidden); },
         true, true, false, false, "True"},
        {"parent collapsed, then visible",
         [](tUIControl* p, tUIControl*)
         {
             p->mSetVisibility(kVisibilityCollapsed);
             p->mSetVisibility(kVisibilityVisible);
         },
         true, true, true, true, "True"},
        {"child hidden", [](tUIControl*, tUIControl* c) { c->mSetVisibility(kVisibilityHidden); },
         true, true, false, false, "True"},
    };
    // Each row gets its own two trees. Deleting both parents frees all six controls.
    for (const tFlowRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tRecordingControl* parent = mMake("P");
        tRecordingControl* child = mMake("C");
        tRecordingControl* grandchild = mMake("G");
        child->mAddControl(grandchild);
        // Settings before the add where the row starts with the parent.
        row.fSteps(parent, child);
        // The first tree applies the row's settings before this add, which tests inheritance at
        // the moment of attaching.
        parent->mAddControl(child);
        // Again after the add, so the flags flow through the tree both ways.
        tRecordingControl* parent2 = mMake("P2");
        tRecordingControl* child2 = mMake("C2");
        tRecordingControl* grandchild2 = mMake("G2");
        parent2->mAddControl(child2);
        child2->mAddControl(grandchild2);
        // The second tree applies the settings after its links exist, which tests flags being
        // pushed down to existing children.
        row.fSteps(parent2, child2);

        // The same expectations are checked on both trees.
        for (auto [c, g] : {std::pair{child, grandchild}, std::pair{child2, grandchild2}})
        {
            EXPECT_EQ(c->mIsEnabled(), row.fChildEnabled);
            EXPECT_EQ(g->mIsEnabled(), row.fGrandchildEnabled);
            EXPECT_EQ(c->mIsVisible(), row.fChildVisible);
            EXPECT_EQ(g->mIsVisible(), row.fGrandchildVisible);
            tString text;
            c->mGetMetaData()->mGetPropertyByName(tString("Enabled"))->mGetAsString(c, text);
            EXPECT_STREQ(text.mCharStr(), row.fChildEnabledText);
        }
        delete parent;
        delete parent2;
    }
}

// Null pointers, unknown anchors and out-of-range indices must return false or null, or do
// nothing, and leave P with its one child C.
TEST_F(tUIControlTreeTest, BadCallsChangeNothing)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);
    EXPECT_FALSE(parent->mInsertControlAt(nullptr, 0));
    EXPECT_FALSE(parent->mInsertControlBefore(nullptr, child));
    EXPECT_FALSE(parent->mInsertControlAfter(nullptr, child));
    // A null anchor must be rejected even though the control being inserted is valid.
    EXPECT_FALSE(child->mInsertControlBefore(parent, nullptr));
    EXPECT_FALSE(parent->mIsParentOf(nullptr));
    EXPECT_FALSE(parent->mIsDescendantOf(nullptr));
    EXPECT_EQ(parent->mGetControlAt(1), nullptr);
    EXPECT_EQ(Children(parent), "C");

    tUIManager::mSetFocus(nullptr);
    tUIManager::mSetControlWithMouseCapture(nullptr);
    tUIManager::mClearControlUnderMouse();
    tUIManager::mAddTopMostControl(nullptr);
    tUIManager::mRemoveTopMostControl(nullptr);
    tUIManager::mInvalidateLayout(nullptr);
    tUIManager::mClearInvalidationFlags(nullptr);
    tUIManager::mAddMouseListener(nullptr);
    tUIManager::mAddKeyboardListener(nullptr);
    tUIManager::mRemoveKeyboardListener(nullptr);
    tUIManager::mUnregisterControlFromUpdates(nullptr);
    EXPECT_FALSE(tUIManager::mHasFocus(nullptr));
    EXPECT_FALSE(tUIManager::mIsKeyboardListener(nullptr));
    EXPECT_FALSE(tUIManager::mIsLayoutRecorded(nullptr));
    EXPECT_TRUE(fManager.mGetTopMostControls().empty());

    // A screen deleted behind the manager's back is forgotten, not deleted twice.
    auto* screen = new tUIScreen();
    // Deleting the current screen directly makes the manager report no screen instead of keeping a
    // pointer to it.
    tUIManager::mSetScreen(screen, 0, 0);
    delete screen;
    EXPECT_EQ(tUIManager::mGetScreen(), nullptr);

    // A new screen from inside the current one survives the old one's deletion.
    auto* outer = new tUIScreen();
    auto* inner = new tUIScreen();
    outer->mAddControl(inner);
    tUIManager::mSetScreen(outer, 0, 0);
    // inner is a child of the current screen. Installing it unparents it before outer is deleted,
    // so inner survives and stays attached.
    tUIManager::mSetScreen(inner, 0, 0);
    EXPECT_EQ(tUIManager::mGetScreen(), inner);
    EXPECT_EQ(inner->mGetParent(), nullptr);
    EXPECT_TRUE(inner->mIsAttachedToUI());
    delete parent;
}

// With no manager installed, tree links still work. Calls that need the manager do nothing and
// report null or false.
TEST_F(tUIControlTreeTest, WithoutAManagerTheTreeStillWorks)
{
    tUIManager::mSetUIManager(nullptr);
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    child->mSetTopMost(true);
    EXPECT_TRUE(parent->mAddControl(child));
    EXPECT_EQ(child->mGetScreen(), nullptr);
    EXPECT_EQ(child->mGetUIManager(), nullptr);
    child->mCaptureMouse();
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr);
    child->mReleaseMouse();
    tUIManager::mSetFocus(child);
    tUIManager::mSetControlUnderMouse(child);
    tUIManager::mAddMouseListener(child);
    tUIManager::mRegisterControlForUpdates(child);
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), nullptr);
    EXPECT_EQ(tUIManager::mGetControlUnderMouse(), nullptr);
    EXPECT_FALSE(tUIManager::mIsMouseListener(child));
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(child));
    EXPECT_EQ(tUIManager::mGetScreen(), nullptr);
    EXPECT_FALSE(tUIManager::mHasInvalidLayouts());
    delete parent;
    // Puts the fixture's manager back so the static calls reach a manager again.
    tUIManager::mSetUIManager(&fManager);
}

} // namespace
