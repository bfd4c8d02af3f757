// The control's side of input: hit tests, the operations the UI manager calls
// and the events they raise, Tab, focus and its chain, mouse capture and the
// rotated hit-test corners.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>
#include <limits>
#include <vector>

// Builds the args on the stack with this control as the source and no key modifiers, then raises
// the focus-set event; the unset event below is built the same way.
void tUIControl::mRaiseFocusSetEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fFocusSetEvent.mInvoke(this, &args);
}

void tUIControl::mRaiseFocusUnsetEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fFocusUnsetEvent.mInvoke(this, &args);
}

void tUIControl::mOnMouseOverChanged(tUINotifyEventArgs* args)
{
    fMouseOverChangedEvent.mInvoke(this, args);
}

// Focus is recorded by the UI manager, not by the control, so this asks the manager whether this
// control is the one it holds.
bool tUIControl::mHasFocus() const
{
    return tUIManager::mHasFocus(this);
}

// Without a UI manager the call does nothing; otherwise the manager's capture is set to this
// control, replacing whichever control held it.
void tUIControl::mCaptureMouse()
{
    if (mGetUIManager())
        tUIManager::mSetControlWithMouseCapture(this);
}

void tUIControl::mReleaseMouse()
{
    // Capture is cleared only while this control still holds it, so a control that already lost
    // capture cannot take it away from the one that has it now.
    if (mGetUIManager() && tUIManager::mGetControlWithMouseCapture() == this)
        tUIManager::mSetControlWithMouseCapture(nullptr);
}

void tUIControl::mSetRotation(float degrees)
{
    static const tString kName("Rotation");
    // The angle is stored as the Rotation property first; the hit-test corners below are then
    // derived from it and from fWidth and fHeight as they are at this moment.
    mGetMetaData()->mSetPropertyValue<float>(this, kName, degrees);

    // Corners of the requested size rotated about its centre, in the control's
    // own coordinates.
    const float halfWidth = float(fWidth) / 2.0f;
    const float halfHeight = float(fHeight) / 2.0f;
    // Degrees are converted to radians in double precision, so 90 degrees gives about 1.5708.
    const float radians = float(double(degrees) * 0.017453292519943295);
    const tVector3D centre(halfWidth, halfHeight, 0.0f);
    // The corners run top-left, top-right, bottom-left, bottom-right, which the hit test splits
    // along the 0-3 diagonal. For 100 by 50, adding the centre (50, 25) to the unrotated corners
    // gives (0,0), (100,0), (0,50) and (100,50).
    const tVector3D corners[4] = {
        tVector3D(-halfWidth, -halfHeight, 0.0f), tVector3D(halfWidth, -halfHeight, 0.0f),
        tVector3D(-halfWidth, halfHeight, 0.0f), tVector3D(halfWidth, halfHeight, 0.0f)};
    for (int i = 0; i < 4; ++i)
        fCorners[i] = corners[i].mRotate2D(radians) + centre;
}

// Hit testing

namespace
{

// a - b, held at the ends of long's range.
long SaturatingSub(long a, long b)
{
    long out;
    // On overflow the true difference lies past one end of the range: a positive b pushes it below
    // the minimum, otherwise above the maximum. Subtracting 1 from the minimum long stays at the
    // minimum instead of wrapping round to the maximum.
    if (__builtin_sub_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    return out;
}

bool CanBeHitAsChild(const tUIControl* child, bool inputOnly)
{
    // Topmost children, children under a hidden ancestor and children that are not visible are
    // never hit through their parent; disabled children are skipped only when inputOnly is set.
    if (child->mIsTopMost() || !child->mGetAllAncestorsVisible() ||
        child->mGetVisibility() != kVisibilityVisible)
        return false;
    return !inputOnly || child->mIsEnabled();
}

} // namespace

// x and y are in this control's own coordinates. Self mode returns this without looking at
// children; Children mode returns only a hit child, or null when none is hit; any other mode
// returns the deepest hit child or else this control.
tUIControl* tUIControl::mHitTest(long x, long y, bool inputOnly)
{
    if (fHitMode == kHitModeNone || !fAllAncestorsVisible || fVisibility != kVisibilityVisible)
        return nullptr;
    bool inside;
    // Passing true updates the layout first if it is invalid, so the bounds are current; 0 and -0
    // both take the unrotated path.
    if (fRotation == 0.0f)
        inside = x >= 0 && y >= 0 && x < mGetActualWidth(true) && y < mGetActualHeight(true);
    else
    {
        // A NaN angle lands here too; corners never computed are all (0, 0),
        // which every point passes.
        const tVector3D point(float(x), float(y), 0.0f);
        // The triangles 0-1-3 and 3-2-0 share the diagonal and together cover the rotated quad.
        inside = IsPointInTriangle(point, fCorners[0], fCorners[1], fCorners[3]) ||
                 IsPointInTriangle(point, fCorners[3], fCorners[2], fCorners[0]);
    }
    if (!inside)
        return nullptr;
    if (fHitMode == kHitModeSelf)
        return this;

    tUIControl* result = this;
    // The loop does not stop at a hit; each later hit overwrites result, so the last child hit
    // wins.
    for (tUIControl* child : fControls)
    {
        // Subtracting the child's actual position moves the point into the child's coordinates,
        // and saturation keeps extreme points from wrapping round to the other side.
        if (!CanBeHitAsChild(child, inputOnly))
            continue;
        // Later children lie on top.
        if (tUIControl* hit =
                child->mHitTest(SaturatingSub(x, child->mGetActualLeft(true)),
                                SaturatingSub(y, child->mGetActualTop(true)), inputOnly))
            result = hit;
    }
    if (result == this && fHitMode == kHitModeChildren)
        return nullptr;
    return result;
}

tUIControl* tUIControl::mHitTest(const tUIPoint& point, bool inputOnly)
{
    return mHitTest(long(point.fX), long(point.fY), inputOnly);
}

// Input operations: each raises its event.

void tUIControl::mOnDrop(tUIDragDropEventArgs* args)
{
    fDropEvent.mInvoke(this, args);
}

void tUIControl::mOnKeyDown(tUIKeyEventArgs* args)
{
    // Handlers attached to key down run before Tab navigation, and a handler that marks the args
    // handled stops it.
    fKeyDownEvent.mInvoke(this, args);
    if (!args || args->mIsHandled())
        return;
    const tKeyEvent* key = args->mGetEventData();
    // Only the engine's Tab key: an OS character of the same value is text.
    if (!key || key->fTranslation != kKeyTranslationEngine || key->fValue != kEngineKeyTab)
        return;
    // Tab chorded with Alt, Control or Command is left unhandled; Shift alone reverses the
    // direction.
    if (key->fModifiers & (kModifierAlt | kModifierControl | kModifierCommand))
        return;
    if (key->fModifiers & kModifierShift)
        mOnShiftTab();
    else
        mOnTab();
    // Marking the args handled tells the caller that focus movement consumed this Tab.
    args->mSetHandled(true);
}

void tUIControl::mOnKeyUp(tUIKeyEventArgs* args)
{
    fKeyUpEvent.mInvoke(this, args);
}

// Focus moves before the handlers run, so they already see this control focused; a null args never
// moves focus.
void tUIControl::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    // Only the control that was hit, not an ancestor reached by bubbling.
    if (fFocusOnClick && args && args->mGetSource() == this)
        mSetFocus();
    fMouseLeftButtonDownEvent.mInvoke(this, args);
}

void tUIControl::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    fMouseLeftButtonUpEvent.mInvoke(this, args);
}

void tUIControl::mOnMouseMove(tUIMouseEventArgs* args)
{
    fMouseMoveEvent.mInvoke(this, args);
}

void tUIControl::mOnMouseRightButtonDown(tUIMouseEventArgs* args)
{
    // As with the left button, focus moves only when this control is the source, and before the
    // right-button handlers run.
    if (fFocusOnClick && args && args->mGetSource() == this)
        mSetFocus();
    fMouseRightButtonDownEvent.mInvoke(this, args);
}

void tUIControl::mOnMouseRightButtonUp(tUIMouseEventArgs* args)
{
    fMouseRightButtonUpEvent.mInvoke(this, args);
}

void tUIControl::mOnMouseWheel(tUIMouseEventArgs* args)
{
    fMouseWheelEvent.mInvoke(this, args);
}

// The preview operations only raise their events; nothing here acts on them.
void tUIControl::mOnPreviewKeyDown(tUIKeyEventArgs* args)
{
    fPreviewKeyDownEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewKeyUp(tUIKeyEventArgs* args)
{
    fPreviewKeyUpEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    fPreviewMouseLeftButtonDownEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    fPreviewMouseLeftButtonUpEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseRightButtonDown(tUIMouseEventArgs* args)
{
    fPreviewMouseRightButtonDownEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseRightButtonUp(tUIMouseEventArgs* args)
{
    fPreviewMouseRightButtonUpEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseMove(tUIMouseEventArgs* args)
{
    fPreviewMouseMoveEvent.mInvoke(this, args);
}

void tUIControl::mOnPreviewMouseWheel(tUIMouseEventArgs* args)
{
    fPreviewMouseWheelEvent.mInvoke(this, args);
}

// Focus and its chain

namespace
{

bool CanTakeFocus(const tUIControl* control)
{
    // Both enabled and visible are required; the forward focus walk skips any control that fails
    // either test.
    return control->mIsEnabled() && control->mIsVisible();
}

bool Contains(const std::vector<tString>& names, const tString& name)
{
    // This is a linear scan, so checking a chain of n names costs about n squared comparisons in
    // all.
    for (const tString& seen : names)
        if (tString::mStrCmp(seen, name, -1) == 0)
            return true;
    return false;
}

} // namespace

void tUIControl::mSetFocus()
{
    // Without a UI manager, focus is left where it is.
    if (mGetUIManager())
        tUIManager::mSetFocus(this);
}

tUIControl* tUIControl::mFindChildWithFocus() const
{
    // Only direct children are checked, so a focused grandchild is not found; the first focused
    // child in order is returned.
    for (tUIControl* child : fControls)
        if (child->mHasFocus())
            return child;
    return nullptr;
}

void tUIControl::mOnTab()
{
    // The walk starts at the control this one names as its next, so this control itself is never
    // the first candidate.
    mSetFocusRecursive(mGetNextControlWithFocus());
}

void tUIControl::mOnShiftTab()
{
    // The walk back starts from the control that holds focus, not from this one, and only an
    // enabled control is picked; when there is no result, focus stays where it is.
    tUIControl* previous = mGetPrevControlWithFocus(tUIManager::mGetControlWithFocus(), true);
    if (previous)
        tUIManager::mSetFocus(previous);
}

void tUIControl::mSetFirstFocus()
{
    // The forward walk starts at the child named as the first to take focus.
    mSetFocusRecursive(mGetChildWithFirstFocus());
}

void tUIControl::mSetFocusRecursive(const tString& start)
{
    if (!mGetUIManager())
        return;
    // Every name is visited once, so a chain that never reaches a control
    // able to take the focus ends where it repeats.
    std::vector<tString> visited;
    tString name(start);
    // Example: A names B and B names A, and both are disabled. A and B are visited, A's name
    // repeats and the walk ends with focus unchanged. An empty name ends the walk at once.
    while (name.mStrLen() != 0 && !Contains(visited, name))
    {
        tUIControl* control = tUIManager::mFindControlByName(name);
        // A name the manager cannot resolve ends the walk without moving focus.
        if (!control)
            return;
        if (CanTakeFocus(control))
        {
            tUIManager::mSetFocus(control);
            return;
        }
        visited.push_back(name);
        name = control->mGetNextControlWithFocus();
    }
}

// Example: S names A, A names B and B names S. If B is hidden and A is visible, A is returned. If
// neither qualifies, B, the bare predecessor, is returned even though it fails the test. When
// start names itself the list stays empty and start is returned.
tUIControl* tUIControl::mGetPrevControlWithFocus(tUIControl* start, bool enabledOnly)
{
    if (!start)
        return nullptr;
    std::vector<tUIControl*> order; // after start, in the order of the chain
    tUIControl* current = start;
    // Following the next links from start collects the loop in chain order; a broken link, or a
    // loop that never comes back to start, yields null.
    for (;;)
    {
        tUIControl* next = tUIManager::mFindControlByName(current->mGetNextControlWithFocus());
        if (!next)
            return nullptr;
        if (next == start)
            break;
        if (std::find(order.begin(), order.end(), next) != order.end())
            return nullptr;
        order.push_back(next);
        current = next;
    }
    // current links back to start: it is the predecessor. The nearest one
    // before start that qualifies wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->mIsVisible() && (!enabledOnly || (*it)->mIsEnabled()))
            return *it;
    return current;
}

tUIControl* tUIControl::mGetLastControlWithFocus(bool enabledOnly)
{
    // Unlike the walks above, this resolves the first name through this control's own lookup
    // rather than the manager's. The last control is the predecessor of the first; when the chain
    // is not a closed loop, the first is returned.
    tUIControl* first = mFindControlByName(mGetChildWithFirstFocus());
    if (!first)
        return nullptr;
    tUIControl* previous = mGetPrevControlWithFocus(first, enabledOnly);
    return previous ? previous : first;
}

tUIControl* tUIControl::mFindFirstControlWithFocusUpTree()
{
    // Climbs one parent at a time until some ancestor names a first-focus child it can resolve; it
    // returns null once the root has none.
    const tString name = mGetChildWithFirstFocus();
    if (name.mStrLen() != 0)
        if (tUIControl* found = mFindControlByName(name))
            return found;
    tUIControl* parent = mGetParent();
    return parent ? parent->mFindFirstControlWithFocusUpTree() : nullptr;
}

tUIControl* tUIControl::mFindControlWithNextFocus(const tString& name) const
{
    // Returns the first direct child whose next-focus name equals name, that is, a child that
    // leads to name in the chain.
    for (tUIControl* child : fControls)
        if (tString::mStrCmp(child->mGetNextControlWithFocus(), name, -1) == 0)
            return child;
    return nullptr;
}
