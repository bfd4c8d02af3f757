/*
 * Maintains the control tree. Each control owns its children in fControls and points to its
 * parent. Adds and removals go through mOnControlAdded and mOnControlRemoved, which set the parent
 * pointer, push the enabled and visible state down, mark the child-size cache stale and invalidate
 * layout. Attachment to the screen spreads down a subtree through mOnAttachedToUI and
 * mOnDetachedFromUI. The destructor runs the process-wide destroyed watchers for a marked control,
 * deletes its children and unlinks it from its parent. It then clears the focus, mouse and
 * top-most references the UI manager holds to it.
 */
#include "UserInterface/Core/tUIControl.h"

#include "BasicEngine/qCheck.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>

// Read by mOnDetachedFromUI: while true, every control detached from the UI frees its video
// memory.
bool tUIControl::fByDefaultFreeDetachedFromVRAM = false;

namespace
{

// A function-local static, so the list is built on first use whatever the order of static
// initialisation.
std::vector<tUIControl::tDestroyedWatcher>& DestroyedWatchers()
{
    static std::vector<tUIControl::tDestroyedWatcher> watchers;
    return watchers;
}

} // namespace

tUIControl::tUIControl() = default;

void tUIControl::mAddDestroyedWatcher(tDestroyedWatcher watcher)
{
    std::vector<tDestroyedWatcher>& watchers = DestroyedWatchers();
    // Null and duplicate watchers are ignored, so each function runs at most once per destroyed
    // control.
    if (watcher != nullptr &&
        std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
        watchers.push_back(watcher);
}

tUIControl::~tUIControl()
{
    // Watchers run first, while the control and its children are still intact.
    if (fWatched)
        for (tDestroyedWatcher watcher : DestroyedWatchers())
            watcher(this);
    // Children first, each told beforehand that it has no parent any more, so
    // that it does not search this list: deleting a long list stays linear.
    tControlList children;
    children.swap(fControls);
    for (tUIControl* child : children)
    {
        child->mSetParent(nullptr);
        delete child;
    }

    // Reached only for a control deleted while still in a list. It is erased directly, not through
    // mRemoveControl, but the parent's size cache and layout are still invalidated.
    if (tUIControl* parent = mGetParent())
    {
        auto it = std::find(parent->fControls.begin(), parent->fControls.end(), this);
        if (it != parent->fControls.end())
            parent->fControls.erase(it);
        parent->fChildrenSizeValid = false;
        parent->mInvalidateLayout(false);
    }

    mRemovePrimitiveGroup(false);
    mReleaseMouse();
    // The manager's references are cleared only while a manager exists.
    if (tUIManager::mGetUIManager())
    {
        if (tUIManager::mGetControlWithFocus() == this)
            tUIManager::mSetFocus(nullptr);
        if (tUIManager::mGetControlUnderMouse() == this)
            tUIManager::mClearControlUnderMouse();
        tUIManager::mClearInvalidationFlags(this);
        tUIManager::mRemoveTopMostControl(this);
        tUIManager::mForgetControl(this);
    }
}

// Tree queries

void tUIControl::mSetParent(tUIControl* parent)
{
    tUIObjectWithParent::mSetParent(parent);
}

// Follows parent pointers to the top; a parentless control is its own root.
tUIControl* tUIControl::mGetRootControl()
{
    tUIControl* root = this;
    while (root->mGetParent())
        root = root->mGetParent();
    return root;
}

// An index out of range returns null instead of failing.
tUIControl* tUIControl::mGetControlAt(unsigned long index) const
{
    return index < fControls.size() ? fControls[index] : nullptr;
}

// A child's parent pointer names the control whose list holds it.
bool tUIControl::mIsParentOf(tUIControl* control) const
{
    return control && control->mGetParent() == this;
}

// Starts at control's parent, so a control is never its own ancestor; the cost is control's depth.
bool tUIControl::mIsAncestorOf(tUIControl* control) const
{
    if (!control)
        return false;
    for (const tUIControl* up = control->mGetParent(); up; up = up->mGetParent())
        if (up == this)
            return true;
    return false;
}

bool tUIControl::mIsDescendantOf(tUIControl* control) const
{
    // Reuses the upward walk with the roles swapped.
    return control && control->mIsAncestorOf(const_cast<tUIControl*>(this));
}

// Gives the same answer as mIsAncestorOf, found by a depth-first search of this subtree; the cost
// is the subtree's size, not the depth.
bool tUIControl::mIsAncestorOf_SearchParentToChild(tUIControl* control) const
{
    if (!control)
        return false;
    for (const tUIControl* child : fControls)
        if (child == control || child->mIsAncestorOf_SearchParentToChild(control))
            return true;
    return false;
}

tUIControl* tUIControl::mFindControlByName(const tString& name)
{
    // An empty name matches nothing, so unnamed controls are never returned. Otherwise the search
    // is pre-order: this control, then each child's subtree in list order, and the first match
    // wins.
    if (name.mStrLen() == 0)
        return nullptr;
    if (tString::mStrCmp(mGetName(), name, -1) == 0)
        return this;
    for (tUIControl* child : fControls)
        if (tUIControl* found = child->mFindControlByName(name))
            return found;
    return nullptr;
}

tUIControl* tUIControl::mFindControlByName(const char* name)
{
    // A null or empty C string returns null before any tString is built.
    if (!name || !*name)
        return nullptr;
    return mFindControlByName(tString(name));
}

tUIManager* tUIControl::mGetUIManager() const
{
    return tUIManager::mGetUIManager();
}

tUIScreen* tUIControl::mGetScreen()
{
    // Null while no UI manager exists.
    return mGetUIManager() ? tUIManager::mGetScreen() : nullptr;
}

// Changing the tree

bool tUIControl::mCanAdopt(tUIControl* child) const
{
    Q_CHECK_RETURN(child != nullptr, false);
    // A control under itself would make the tree a cycle.
    Q_CHECK_RETURN(child != this && !child->mIsAncestorOf(const_cast<tUIControl*>(this)), false);
    // A child already present fails here with a plain false, outside the checks above.
    return !mIsParentOf(child);
}

// An index past the end is clamped to an append. Example: with 3 children, index 7 inserts at 3.
bool tUIControl::mInsertChecked(tUIControl* child, std::size_t index)
{
    tUIControl* oldParent = child->mGetParent();
    fControls.insert(fControls.begin() + std::ptrdiff_t(std::min(index, fControls.size())), child);
    // The old parent's removal sets the child's parent to null, so it must run before
    // mOnControlAdded sets it to this. mCanAdopt has ruled out oldParent being this.
    if (oldParent)
        oldParent->mRemoveControl(child);
    mOnControlAdded(child, nullptr);
    return true;
}

bool tUIControl::mAddControl(tUIControl* child, tUIScreen* screen)
{
    if (!mCanAdopt(child))
        return false;
    // Detaching first lets mOnControlRemoved clear the parent and detach the child from the UI
    // before mOnControlAdded re-parents it here.
    if (tUIControl* oldParent = child->mGetParent())
        oldParent->mRemoveControl(child);
    fControls.push_back(child);
    // screen reaches the child's mApplySkin; the inserts always pass null.
    mOnControlAdded(child, screen);
    return true;
}

bool tUIControl::mInsertControlAt(tUIControl* child, unsigned long index)
{
    if (!mCanAdopt(child))
        return false;
    return mInsertChecked(child, index);
}

bool tUIControl::mInsertNextTo(tUIControl* child, tUIControl* reference, std::size_t after)
{
    if (!mCanAdopt(child))
        return false;
    auto it = std::find(fControls.begin(), fControls.end(), reference);
    // A null or absent reference returns false after mCanAdopt passed, leaving the child where it
    // was.
    if (!reference || it == fControls.end())
        return false;
    // The position is the reference's index plus after. Example: a reference at 2 inserts at 2
    // before it and at 3 after it.
    return mInsertChecked(child, std::size_t(it - fControls.begin()) + after);
}

bool tUIControl::mInsertControlBefore(tUIControl* child, tUIControl* reference)
{
    return mInsertNextTo(child, reference, 0);
}

bool tUIControl::mInsertControlAfter(tUIControl* child, tUIControl* reference)
{
    return mInsertNextTo(child, reference, 1);
}

void tUIControl::mRemoveControl(tUIControl* child)
{
    auto it = std::find(fControls.begin(), fControls.end(), child);
    // A null or absent child changes nothing and sends no notification.
    if (!child || it == fControls.end())
        return;
    fControls.erase(it);
    mOnControlRemoved(child);
}

void tUIControl::mRemoveControlAt(unsigned long index)
{
    // An index out of range changes nothing.
    if (index >= fControls.size())
        return;
    tUIControl* child = fControls[index];
    fControls.erase(fControls.begin() + std::ptrdiff_t(index));
    mOnControlRemoved(child);
}

void tUIControl::mInternalRemoveControl(tUIControl* child)
{
    if (child)
        mRemoveControl(child);
}

// Children are orphaned without mOnControlRemoved and without being deleted. They are neither
// notified nor detached from the UI, and their primitive groups are kept.
void tUIControl::mClearControls()
{
    tControlList children;
    children.swap(fControls);
    for (tUIControl* child : children)
        child->mSetParent(nullptr);
    fChildrenSizeValid = false;
    mInvalidateLayout(false);
}

void tUIControl::mDeleteControls()
{
    // Uses the same swap as the destructor, so each child's destructor finds no parent and skips
    // searching this list.
    tControlList children;
    children.swap(fControls);
    for (tUIControl* child : children)
    {
        child->mSetParent(nullptr);
        delete child;
    }
    mInvalidateLayout(false);
    fChildrenSizeValid = false;
}

// Notifications

void tUIControl::mOnControlAdded(tUIControl* child, tUIScreen* screen)
{
    // The parent pointer is set before the other steps, so they see the child in place.
    child->mSetParent(this);
    // A child with offsets computed below a parent marked as having none.
    if (!child->fSubtreeOffsetsForgotten)
        for (tUIControl* above = this; above != nullptr && above->fSubtreeOffsetsForgotten;
             above = above->mGetParent())
            above->fSubtreeOffsetsForgotten = false;
    child->mApplySkin(false, screen);
    child->mOnAddedToParent(this);
    if (!child->mIsDeviceCurrent())
        child->mDeviceChanged();
    // The child gets true only when this control and all its ancestors are enabled; one false
    // disables the whole subtree through mIsEnabled.
    child->mSetAllAncestorsEnabled(fAllAncestorsEnabled && fEnabled);
    child->mSetAllAncestorsVisible(fAllAncestorsVisible && fVisibility == kVisibilityVisible);
    fChildrenSizeValid = false;
    // fAllChildrenLayoutInvalid stays true only if the newcomer's layout is also invalid.
    if (!child->mIsLayoutInvalid())
        fAllChildrenLayoutInvalid = false;
    mInvalidateLayout(false);
    if (child->mLayoutDependsOnParent())
        child->mInvalidateLayout(false);
}

void tUIControl::mOnControlRemoved(tUIControl* child)
{
    // The parent is cleared first; mOnRemovedFromParent receives the old parent as its argument
    // instead.
    child->mSetParent(nullptr);
    child->mOnRemovedFromParent(this);
    child->mRemovePrimitiveGroup(true);
    // The next add tells the child of the device again, since mIsDeviceCurrent no longer holds.
    child->mForgetDeviceCurrent();
    fChildrenSizeValid = false;
    mInvalidateLayout(false);
}

void tUIControl::mOnAddedToParent(tUIControl* parent)
{
    if (fTopMost)
        tUIManager::mAddTopMostControl(this);
    tUIScreen* screen = tUIManager::mGetScreen();
    if (!screen || !parent)
        return;
    // Attaches only when the new parent is the screen or lies under it, so a subtree built
    // off-screen attaches once, when it joins the screen.
    if (parent == screen || parent->mIsDescendantOf(screen))
        mOnAttachedToUI();
}

void tUIControl::mOnRemovedFromParent(tUIControl* parent)
{
    if (fTopMost)
        tUIManager::mRemoveTopMostControl(this);
    // Detaches only when the old parent was attached, mirroring the check in mOnAddedToParent.
    if (parent && parent->fAttachedToUI)
        mOnDetachedFromUI();
}

void tUIControl::mOnAttachedToUI()
{
    // The flag is set before the children are visited, so attachment spreads top down.
    fAttachedToUI = true;
    mSetFirstFocus();
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mOnAttachedToUI();
}

void tUIControl::mOnDetachedFromUI()
{
    fAttachedToUI = false;
    if (tUIManager::mGetControlUnderMouse() == this)
        tUIManager::mClearControlUnderMouse();
    if (fByDefaultFreeDetachedFromVRAM)
        mFreeFromVRAM();
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mOnDetachedFromUI();
}

// Every child's flag already follows its parent's, so a child whose flag
// stays as it is has a subtree that needs nothing either: a control added
// with a large subtree, or deep in one, costs what changes.
void tUIControl::mSetAllAncestorsEnabled(bool enabled)
{
    fAllAncestorsEnabled = enabled;
    const bool passed = enabled && fEnabled;
    for (tUIControl* child : fControls)
        if (child->fAllAncestorsEnabled != passed)
            child->mSetAllAncestorsEnabled(passed);
}

// Only kVisibilityVisible passes visibility on; any other value hides the whole subtree through
// mIsVisible.
void tUIControl::mSetAllAncestorsVisible(bool visible)
{
    fAllAncestorsVisible = visible;
    const bool passed = visible && fVisibility == kVisibilityVisible;
    for (tUIControl* child : fControls)
        if (child->fAllAncestorsVisible != passed)
            child->mSetAllAncestorsVisible(passed);
}

// Hooks

void tUIControl::mSetText(const tString&)
{
}

void tUIControl::mHilite(bool)
{
}
