/*
 * Tests how controls mark layout and rendering invalid and how that spreads to parents, children
 * and siblings. It also covers how device changes, drawing groups and freed video memory reach a
 * whole subtree, and how the manager tracks focus, mouse capture, the control under the mouse and
 * update registrations. Each fixture test builds a small tree of recording controls that write
 * into one shared log. It puts the tree into a known state with mLaidOut or
 * mClearRenderingInvalid, then acts and checks flags, counts and log lines. The static tUIManager
 * calls read state that outlives any one control, so each fixture test deletes every tree it
 * built. The last test exercises tManagedList alone, without the fixture.
 */
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tRecordingControl.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using tLog = tRecordingControl::tLog;

// Children that all follow each other, as a stacking panel's do.
class tStackingControl : public tRecordingControl
{
public:
    using tRecordingControl::tRecordingControl;
    // Returning true makes a parent's invalidation reach every child and makes a child's
    // invalidation reach its siblings, as ChildrenThatDependOnTheParentFollowIt checks.
    bool mChildLayoutDependsOnSiblings() override { return true; }
};

// A bitmap that counts the times it gave its texture back.
class tCountingBitmap : public tUIBitmapData
{
public:
    // The counter belongs to the test and must outlive the bitmap, since every free writes through
    // this pointer.
    explicit tCountingBitmap(int* freed) : fFreed(freed) {}
    unsigned long mGetWidth() const override { return 4; }
    unsigned long mGetHeight() const override { return 3; }
    // Each free adds one to the counter, so a test can compare the total with the number of
    // backgrounds in the subtree it freed.
    void mFreeFromVRAM() override { ++*fFreed; }

private:
    int* fFreed;
};

class tUIControlInvalidationTest : public ::testing::Test
{
protected:
    tUITestGraphicsInterface fGraphics;
    // The manager is handed the address of fGraphics, which works only because members start in
    // declaration order and fGraphics is declared first.
    tUIManager fManager{&fGraphics, nullptr, nullptr};
    // Every control made through mMake appends lines such as "L.device" here, so one log shows the
    // order of events across the whole tree.
    tLog fLog;

    template <class T = tRecordingControl>
    T* mMake(const char* name)
    {
        // The caller owns the result and deletes it, either directly or by deleting a tree the
        // control was added to.
        return new T(name, &fLog);
    }

    // What the layout pass leaves: every layout of the tree valid, nothing queued.
    static void mLaidOut(tRecordingControl* control)
    {
        // The static_cast below assumes that every child in the tree is a tRecordingControl, which
        // holds because all of them come from mMake.
        control->mMarkLayoutValid();
        // Clearing the manager's flags as well as the control's own flag lets a later invalidation
        // queue the control again, instead of finding it already marked.
        tUIManager::mClearInvalidationFlags(control);
        for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator();
             ++it)
            mLaidOut(static_cast<tRecordingControl*>(*it));
    }
};

TEST_F(tUIControlInvalidationTest, AControlIsQueuedOnceUntilLaidOut)
{
    tRecordingControl* control = mMake("C");
    EXPECT_FALSE(control->mIsLayoutInvalid()); // a new control's layout is valid
    control->mInvalidateLayout(false);
    // The repeated call leaves the count at 1, because a control already invalid is not queued a
    // second time.
    control->mInvalidateLayout(false);
    EXPECT_TRUE(control->mIsLayoutInvalid());
    EXPECT_EQ(tUIManager::mGetInvalidLayoutCount(), 1u);
    EXPECT_TRUE(tUIManager::mHasInvalidLayouts());
    mLaidOut(control);
    // After mLaidOut the same control can be queued again, and the count is 1 rather than 2.
    control->mInvalidateLayout(false);
    EXPECT_EQ(tUIManager::mGetInvalidLayoutCount(), 1u);
    delete control;
    // Deleting a queued control takes it off the manager's list, so nothing is left pending for
    // the next test.
    EXPECT_FALSE(tUIManager::mHasInvalidLayouts());
}

TEST_F(tUIControlInvalidationTest, InvalidationClimbsWhileParentsFitTheirChildren)
{
    tRecordingControl* top = mMake("T");
    tRecordingControl* outer = mMake("O");
    tRecordingControl* inner = mMake("I");
    tRecordingControl* leaf = mMake("L");
    tRecordingControl* sibling = mMake("S");
    top->mAddControl(outer);
    outer->mAddControl(inner);
    inner->mAddControl(leaf);
    inner->mAddControl(sibling);
    outer->mSetWidthAutoSizeMode(kAutoSizeModeFitChildren);
    inner->mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    mLaidOut(top);
    // These flags are set after mLaidOut so that the checks below can show the climb clearing them
    // on inner and outer.
    inner->mSetChildrenSizeValid(true);
    outer->mSetChildrenSizeValid(true);

    // The climb goes leaf, then inner (which fits its children by height), then outer (which fits
    // them by width), and stops at top. That is three queued layouts, and sibling is never
    // touched.
    leaf->mInvalidateLayout(false);
    EXPECT_TRUE(leaf->mIsLayoutInvalid());
    EXPECT_TRUE(inner->mIsLayoutInvalid());
    EXPECT_TRUE(outer->mIsLayoutInvalid());
    EXPECT_FALSE(top->mIsLayoutInvalid()); // does not fit its children
    EXPECT_FALSE(sibling->mIsLayoutInvalid());
    EXPECT_FALSE(inner->mIsChildrenSizeValid());
    EXPECT_FALSE(outer->mIsChildrenSizeValid());
    EXPECT_EQ(tUIManager::mGetInvalidLayoutCount(), 3u);
    delete top;
}

TEST_F(tUIControlInvalidationTest, ChildrenThatDependOnTheParentFollowIt)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* fixed = mMake("F");
    tRecordingControl* filling = mMake("G");
    parent->mAddControl(fixed);
    parent->mAddControl(filling);
    // Filling the parent's width makes this child depend on the parent, so the parent's
    // invalidation reaches it and leaves the fixed child alone.
    filling->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    mLaidOut(parent);
    parent->mInvalidateLayout(false);
    EXPECT_FALSE(fixed->mIsLayoutInvalid());
    EXPECT_TRUE(filling->mIsLayoutInvalid());

    // Under a stacking parent one dependent child takes all of them along.
    auto* stack = mMake<tStackingControl>("St");
    tRecordingControl* first = mMake("1");
    tRecordingControl* middle = mMake("2");
    tRecordingControl* last = mMake("3");
    stack->mAddControl(first);
    stack->mAddControl(middle);
    stack->mAddControl(last);
    // Only the middle child depends on the stack, yet all three are invalidated, because the
    // stack's children depend on their siblings.
    middle->mSetVerticalAlignment(kVertAlignmentMiddle);
    mLaidOut(stack);
    stack->mInvalidateLayout(false);
    EXPECT_TRUE(first->mIsLayoutInvalid());
    EXPECT_TRUE(middle->mIsLayoutInvalid());
    EXPECT_TRUE(last->mIsLayoutInvalid());

    // A child invalidated there invalidates its siblings.
    mLaidOut(stack);
    first->mInvalidateLayout(false);
    EXPECT_TRUE(middle->mIsLayoutInvalid());
    EXPECT_TRUE(last->mIsLayoutInvalid());
    EXPECT_FALSE(stack->mIsLayoutInvalid());

    mLaidOut(stack);
    // The whole tree is invalidated whatever each child's dependence on the parent, so the stack
    // itself is marked as well.
    stack->mInvalidateEntireControlTree();
    EXPECT_TRUE(stack->mIsLayoutInvalid());
    EXPECT_TRUE(first->mIsLayoutInvalid());
    delete parent;
    delete stack;
}

TEST_F(tUIControlInvalidationTest, ASizeChangeInvalidatesTheParentAndRaisesTheEvent)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);
    parent->mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    mLaidOut(parent);
    parent->mSetChildrenSizeValid(true);
    // Clearing the child's rendering flag first lets the check after mSetWidth show that the size
    // change set it again.
    child->mClearRenderingInvalid();

    // The counter is static so that a captureless lambda can reach it, and it is reset because its
    // value lasts between runs.
    static int raised;
    raised = 0;
    child->fSizeChangedEvent.mAddHandler([](void*, tUINotifyEventArgs*) { ++raised; });
    // Width 40 raises the event once and invalidates the child's layout and rendering. Because the
    // parent fits its height to its children, the parent's layout and children-size flag follow.
    child->mSetWidth(40);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(child->mIsLayoutInvalid());
    EXPECT_TRUE(child->mIsRenderingInvalid());
    EXPECT_TRUE(parent->mIsLayoutInvalid());
    EXPECT_FALSE(parent->mIsChildrenSizeValid());
    // Changing the minimum width also counts as a size change, which brings the count to 2.
    child->mSetWidthMin(5);
    EXPECT_EQ(raised, 2);
    delete parent;
}

TEST_F(tUIControlInvalidationTest, RenderingSkipsInvalidSubtreesAndDeviceChangesReachAll)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* a = mMake("A");
    tRecordingControl* a1 = mMake("A1");
    tRecordingControl* b = mMake("B");
    tRecordingControl* b1 = mMake("B1");
    parent->mAddControl(a);
    a->mAddControl(a1);
    parent->mAddControl(b);
    b->mAddControl(b1);
    // Every control except a is cleared, so a is left as the one subtree that is already invalid.
    for (tUIControl* c : {static_cast<tUIControl*>(parent), static_cast<tUIControl*>(b),
                          static_cast<tUIControl*>(a1), static_cast<tUIControl*>(b1)})
        c->mClearRenderingInvalid();
    ASSERT_TRUE(a->mIsRenderingInvalid());

    // The invalidation walks down from parent but does not enter a, which is already invalid, so
    // a1 keeps its cleared flag.
    parent->mInvalidateRendering();
    EXPECT_TRUE(parent->mIsRenderingInvalid());
    EXPECT_TRUE(b->mIsRenderingInvalid());
    EXPECT_TRUE(b1->mIsRenderingInvalid());
    EXPECT_FALSE(a1->mIsRenderingInvalid()); // under a child already invalid

    // A device change is not held back by that stop and reaches a1 under the invalid a.
    parent->mDeviceChanged();
    EXPECT_TRUE(a1->mIsRenderingInvalid());
    delete parent;
}

TEST_F(tUIControlInvalidationTest, ASubtreeIsToldOfTheDeviceOnceUntilDrawnTakenOutOrNew)
{
    // Built from the leaf up, as a layout file builds a deep tree.
    tRecordingControl* leaf = mMake("L");
    // chain[level] becomes the parent of chain[level - 1], so after the loop chain[6] (named "C6")
    // is the top and the leaf lies six levels under it.
    std::vector<tRecordingControl*> chain{leaf};
    for (int level = 1; level <= 6; ++level)
    {
        chain.push_back(mMake(std::string("C").append(std::to_string(level)).c_str()));
        chain[level]->mAddControl(chain[level - 1]);
    }
    tRecordingControl* top = chain.back();
    tRecordingControl* root = mMake("R");
    tRecordingControl* other = mMake("O");
    // The lambda counts the leaf's device lines, then empties the log so that each step sees only
    // its own notices.
    const auto told = [this]
    {
        const long count = std::count(fLog.begin(), fLog.end(), "L.device");
        fLog.clear();
        return count;
    };
    tUITestGraphicsInterface otherGraphics;
    struct tStep
    {
        const char* what;
        std::function<void()> action;
        long told;
    };
    // Each step names an action and how many device notices the leaf should get from it. Notices
    // repeat only after the leaf is drawn, is taken out or moved, or is called directly.
    const std::vector<tStep> steps = {
        {"six levels added above it", [] {}, 1},
        {"the top added to a root", [&] { root->mAddControl(top); }, 0},
        {"drawn, then the root told",
         [&]
         {
             leaf->mClearRenderingInvalid();
             // The leaf counts as drawn once its rendering flag is cleared, so the root's notice
             // gets through. In the row after that, nothing is drawn and the next notice is held
             // back.
             root->mDeviceChanged();
         },
         1},
        {"the root told again, nothing drawn", [&] { root->mDeviceChanged(); }, 0},
        {"the top moved to another root", [&] { other->mAddControl(top); }, 1},
        {"taken out and put back, not drawn",
         [&]
         {
             other->mRemoveControl(top);
             other->mAddControl(top);
         },
         1},
        {"a new device", [&] { tUIManager::mGraphicsChangeCallbackFunction(&otherGraphics); }, 0},
        {"then told from the root", [&] { other->mDeviceChanged(); }, 1},
        {"told again, nothing drawn", [&] { other->mDeviceChanged(); }, 0},
        {"the leaf itself told", [&] { leaf->mDeviceChanged(); }, 1},
    };
    for (const tStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.action();
        EXPECT_EQ(told(), step.told);
        // Every notice leaves the leaf's rendering invalid, including after the step that cleared
        // it.
        EXPECT_TRUE(leaf->mIsRenderingInvalid());
    }
    // Restoring the fixture's device keeps later code from seeing otherGraphics, which is
    // destroyed when this test ends.
    tUIManager::mGraphicsChangeCallbackFunction(&fGraphics);
    // The chain now hangs under other, so deleting root frees only root, and deleting other frees
    // the chain.
    delete root;
    delete other;
}

TEST_F(tUIControlInvalidationTest, DrawingGroupsAreReleasedWithTheSubtree)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    tRecordingControl* grandchild = mMake("G");
    parent->mAddControl(child);
    child->mAddControl(grandchild);
    fGraphics.mStartDraw();
    for (tUIControl* c : {static_cast<tUIControl*>(child), static_cast<tUIControl*>(grandchild)})
    {
        tPrimitiveGroup* group = nullptr;
        // Groups are keyed by each control's UI object id. The flag set just below records on the
        // control that its group exists.
        fGraphics.mStartGroup(long(gGetUIObjectId(c)), &group);
        fGraphics.mEndGroup();
        c->mSetHasPrimitiveGroup(true);
    }
    fGraphics.mEndDraw();
    ASSERT_NE(fGraphics.mFindGroup(long(gGetUIObjectId(grandchild))), nullptr);

    // Removing child releases the groups of child and grandchild from the graphics interface and
    // clears the grandchild's group flag.
    parent->mRemoveControl(child);
    EXPECT_EQ(fGraphics.mFindGroup(long(gGetUIObjectId(child))), nullptr);
    EXPECT_EQ(fGraphics.mFindGroup(long(gGetUIObjectId(grandchild))), nullptr);
    EXPECT_FALSE(grandchild->mHasPrimitiveGroup());
    // Once removed, child is no longer in the parent's tree, so it must be deleted on its own.
    delete child;
    delete parent;
}

TEST_F(tUIControlInvalidationTest, BackgroundsLoadByPathAndGiveTheirTexturesBack)
{
    // The test graphics interface reports 30 by 20 for this path, and the width check below reads
    // that value back.
    fGraphics.mSetBitmapSize(tString("/assets/back.png"), 30, 20);
    tRecordingControl* control = mMake("C");
    control->mSetContentSizeValid(true);
    // Loading a background by path clears the control's valid content size.
    control->mSetBackground(tString("/assets/back.png"), nullptr);
    ASSERT_NE(control->mGetBackground(), nullptr);
    EXPECT_EQ(control->mGetBackground()->mGetWidth(), 30u);
    EXPECT_FALSE(control->mIsContentSizeValid());

    const tUIStretchyBitmapDesc desc{1, 2, 3, 4, 0};
    // The descriptor's four numbers and its flags appear in the second load record. The const_cast
    // is there because the call takes a non-const pointer.
    control->mSetBackground(tString("/assets/back.png"), const_cast<tUIStretchyBitmapDesc*>(&desc));
    EXPECT_EQ(fGraphics.fBitmapLoads, (std::vector<std::string>{
                                          "bitmap /assets/back.png",
                                          "stretchy /assets/back.png 1 2 3 4 flags 0",
                                      }));
    // A path that the test graphics interface does not know leaves the control with no background.
    control->mSetBackground(tString("/assets/missing.png"), nullptr);
    EXPECT_EQ(control->mGetBackground(), nullptr);

    // Freeing video memory reaches every background of the subtree.
    int freed = 0;
    tRecordingControl* child = mMake("D");
    control->mAddControl(child);
    control->mSetBackground(new tCountingBitmap(&freed));
    tAutoPtr<tUIBitmapData> shared(new tCountingBitmap(&freed));
    child->mSetBackground(shared);
    // The child holds the same bitmap object as the tAutoPtr that the test still keeps.
    EXPECT_EQ(child->mGetBackground(), shared.mGetPtr());
    child->mClearRenderingInvalid();
    // Freeing the parent's video memory frees the parent's bitmap and the child's bitmap, for a
    // count of 2, and marks the child's rendering invalid.
    control->mFreeFromVRAM();
    EXPECT_EQ(freed, 2);
    EXPECT_TRUE(child->mIsRenderingInvalid());

    // Detaching frees them only when asked to.
    tUIManager::mSetScreen(new tUIScreen(), 0, 0);
    tUIManager::mGetScreen()->mAddControl(control);
    tUIManager::mGetScreen()->mRemoveControl(control);
    // With the default off, one attach and detach frees nothing, and the count stays at 2.
    EXPECT_EQ(freed, 2);
    tUIControl::mSetDefaultFreeDetachedFromVRAM(true);
    tUIManager::mGetScreen()->mAddControl(control);
    tUIManager::mGetScreen()->mRemoveControl(control);
    // Turning the default back off keeps the next tests from freeing on every detach.
    tUIControl::mSetDefaultFreeDetachedFromVRAM(false);
    // The check allows more than 4 because the child may be freed again on its own detachment.
    EXPECT_GE(freed, 4); // both again (the child's once more on its own detachment)
    delete control;
}

TEST_F(tUIControlInvalidationTest, FocusAndCaptureGoThroughTheManager)
{
    tRecordingControl* first = mMake("A");
    tRecordingControl* second = mMake("B");
    // The lists are static so that lambdas without captures can reach them, after being converted
    // with unary plus to plain function pointers.
    static tLog events;
    events.clear();
    auto log = [](void* sender, tUINotifyEventArgs*)
    { events.push_back(tRecordingControl::Name(static_cast<tUIControl*>(sender))); };
    first->fFocusSetEvent.mAddHandler(+log);
    first->fFocusUnsetEvent.mAddHandler(+[](void*, tUINotifyEventArgs*)
                                        { events.push_back("-A"); });
    second->fFocusSetEvent.mAddHandler(+log);

    first->mClearRenderingInvalid();
    tUIManager::mSetFocus(first);
    EXPECT_TRUE(first->mHasFocus());
    // Taking focus marks the control's rendering invalid.
    EXPECT_TRUE(first->mIsRenderingInvalid());
    tUIManager::mSetFocus(first); // no change: nothing raised
    tUIManager::mSetFocus(second);
    EXPECT_EQ(events, (tLog{"A", "-A", "B"}));
    EXPECT_FALSE(first->mHasFocus());

    first->mCaptureMouse();
    // A release from a control that does not hold the capture leaves the capture with first.
    second->mReleaseMouse(); // not its capture
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), first);
    first->mReleaseMouse();
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr);

    // Under the mouse: the old control, then the new, with one record.
    static std::vector<const tUIObject*> sources;
    sources.clear();
    auto over = [](void*, tUINotifyEventArgs* args) { sources.push_back(args->mGetSource()); };
    first->fMouseOverChangedEvent.mAddHandler(+over);
    second->fMouseOverChangedEvent.mAddHandler(+over);
    tUIManager::mSetControlUnderMouse(first);
    tUIManager::mSetControlUnderMouse(second);
    tUIManager::mClearControlUnderMouse();
    // The first set records first. Moving to second records second twice, once from each control's
    // event, because both see second as the source. Clearing records nullptr.
    EXPECT_EQ(sources, (std::vector<const tUIObject*>{first, second, second, nullptr}));
    delete first;
    delete second;
}

TEST_F(tUIControlInvalidationTest, UpdateRegistrationWaitsForTheNextSynchronisation)
{
    tRecordingControl* control = mMake("C");
    // The second registration of the same control adds nothing, so one sync later brings the list
    // to exactly 1.
    tUIManager::mRegisterControlForUpdates(control);
    tUIManager::mRegisterControlForUpdates(control);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(control));
    // Registration stays pending until mSyncControlUpdateRegistration, so the list is still empty
    // here.
    EXPECT_TRUE(fManager.mGetUpdateControls().empty());
    fManager.mSyncControlUpdateRegistration();
    EXPECT_EQ(fManager.mGetUpdateControls().size(), 1u);
    tUIManager::mUnregisterControlFromUpdates(control);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(control));
    // An unregistration also waits for the sync, so the control stays in the list until the call
    // below.
    EXPECT_EQ(fManager.mGetUpdateControls().size(), 1u);
    fManager.mSyncControlUpdateRegistration();
    EXPECT_TRUE(fManager.mGetUpdateControls().empty());
    // Registering a null control is ignored, and null never reports as registered.
    tUIManager::mRegisterControlForUpdates(nullptr);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(nullptr));
    delete control;
}

TEST(tManagedList, ChangesDuringAWalkWaitForTheResynchronisation)
{
    tManagedList<int> list;
    list.mAddElement(1);
    // A duplicate add is ignored, so the elements are 1 and 2.
    list.mAddElement(1);
    list.mAddElement(2);
    EXPECT_EQ(list.mGetElements(), (std::vector<int>{1, 2}));
    // While walking, adds and removals wait in pending lists, and even an explicit resync leaves
    // the elements unchanged.
    list.mSetWalking(true);
    list.mAddElement(3);
    list.mRemoveElement(1);
    list.mResyncElementList(); // nothing while walking
    EXPECT_EQ(list.mGetElements(), (std::vector<int>{1, 2}));
    // mWillBeInList answers for the state after the pending changes: 3 is coming and 1 is going.
    EXPECT_TRUE(list.mWillBeInList(3));
    EXPECT_FALSE(list.mWillBeInList(1));
    // Adding 1 again cancels its pending removal, so after the resync 1 stays first and 3 joins at
    // the end.
    list.mAddElement(1); // taken back before the walk ends
    list.mSetWalking(false);
    list.mResyncElementList();
    EXPECT_EQ(list.mGetElements(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.mGetPendingAdditions().empty());
    EXPECT_TRUE(list.mGetPendingRemovals().empty());
    // Outside a walk, a removal applies at once without a resync.
    list.mRemoveElement(2);
    EXPECT_EQ(list.mGetElements(), (std::vector<int>{1, 3}));
}

} // namespace
