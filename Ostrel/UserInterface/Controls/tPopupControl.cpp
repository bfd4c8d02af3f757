/*
 * Places a top-most popup against a target control, at the screen's corner or at the mouse, and
 * then keeps it on the screen. mPositionPopup picks a spot in the parent's coordinates, asking
 * mGetTargetRect for the target's rect; that call also switches which control's size is followed.
 * mAdjustForOverflow then moves the spot back onto the screen. The popup places itself again when
 * it turns visible, when a placement property changes while it is visible, and when its parent or
 * followed target resizes. Each control pointer a popup holds is recorded in a shared map, so that
 * destroying that control clears the pointer in every popup holding it.
 */
#include "UserInterface/Controls/tPopupControl.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{

// Each name is built on its first call and shared by all later calls, so it exists before any
// caller uses it, whatever the static initialisation order.
const tString& kPopupLocation()
{
    static const tString name("PopupLocation");
    return name;
}

const tString& kOverflow()
{
    static const tString name("Overflow");
    return name;
}

const tString& kTargetName()
{
    static const tString name("TargetName");
    return name;
}

const tString& kXOffset()
{
    static const tString name("XOffset");
    return name;
}

const tString& kYOffset()
{
    static const tString name("YOffset");
    return name;
}

const tString& kVisibility()
{
    static const tString name("Visibility");
    return name;
}

// Exact name match: equal only when mStrCmp returns 0.
bool Is(const tString& name, const tString& other)
{
    return tString::mStrCmp(name, other, -1) == 0;
}

// Control to the popups pointing at it, once per pointer they hold.
std::unordered_map<tUIControl*, std::vector<tPopupControl*>>& Watched()
{
    // Allocated and never freed, so the map stays usable for destructors that run while the
    // program exits.
    static auto* watched = new std::unordered_map<tUIControl*, std::vector<tPopupControl*>>();
    return *watched;
}

// Edges within 15 pixels of the screen's are kept clear by the placements
// that do not follow a target's side.
constexpr long kScreenMargin = 15;

} // namespace

tPopupControl::tPopupControl()
{
    // The same values that mDeclareMetaData gives these properties as defaults.
    fPadding = tUIThickness(1);
    fBorderThickness = tUIThickness(1);
    mSetTopMost(true);
}

tPopupControl::~tPopupControl()
{
    // The first two calls drop the size handlers and their watch entries, and the last drops
    // fTarget's entry, so the shared map keeps no pointer to this popup once it is gone.
    mUnfollowTarget();
    mUnfollowParent();
    mSetTarget(nullptr);
}

tUIMetaData* tPopupControl::mStaticGetMetaData()
{
    return tObjectMetaData<tPopupControl>::mGetInstance();
}

tUIMetaData* tPopupControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tPopupControl::mDeclareMetaData(tUIMetaData& table)
{
    // Every property declared here notifies its owner, so mOnPropertyChanged hears each change.
    table.mDeclareProperty<eLocation>(kPopupLocation(), kPropertyNotifyOwner, kLocationBottom);
    table.mDeclareProperty<eOverflowAdjustment>(kOverflow(), kPropertyNotifyOwner, kOverflowNudge);
    table.mDeclareProperty<tString>(kTargetName(), kPropertyNotifyOwner, tString());
    table.mDeclareProperty<int32_t>(kXOffset(), kPropertyNotifyOwner, 0);
    table.mDeclareProperty<int32_t>(kYOffset(), kPropertyNotifyOwner, 0);
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("BorderThickness"), tUIThickness(1));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("Padding"), tUIThickness(1));
    table.mOverridePropertyDefaultValue<bool>(tString("TopMost"), true);
}

void tPopupControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tPopupControl::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tPopupControl::mOnPropertyChanged(const tUIProperty* property)
{
    tUIContentControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    if (Is(name, kPopupLocation()) || Is(name, kOverflow()) || Is(name, kXOffset()) ||
        Is(name, kYOffset()))
    {
        // Placement changes on a hidden popup are only stored; they take effect when it next
        // becomes visible.
        if (fVisibility == kVisibilityVisible)
            mPositionPopup();
    }
    else if (Is(name, kVisibility()))
    {
        if (fVisibility == kVisibilityVisible)
            mPositionPopup();
    }
    else if (Is(name, kTargetName()))
    {
        tString target;
        mGetMetaData()->mGetPropertyValue<tString>(this, name, target);
        // The control found by name becomes fTarget, and the old one is unwatched first.
        mSetTarget(target.mIsEmpty() ? nullptr : tUIManager::mFindControlByName(target));
    }
}

void tPopupControl::mArrangeOverride(const tUIRect& area, tUIRect& result)
{
    // The base arranges the size; the position is then put back to the popup's own, which only
    // mPositionPopup moves.
    tUIContentControl::mArrangeOverride(area, result);
    result.fLeft = fLeft;
    result.fTop = fTop;
}

void tPopupControl::mOnAddedToParent(tUIControl* parent)
{
    // A popup taken out of a tree left the top-most layers; back in a tree it
    // joins them again, as its "TopMost" says.
    if (fTopMost)
        if (tUIManager* manager = tUIManager::mGetUIManager())
        {
            // The popup is added only when it is missing, so adding it to a tree again never lists
            // it twice.
            const std::vector<tUIControl*>& layers = manager->mGetTopMostControls();
            if (std::find(layers.begin(), layers.end(), this) == layers.end())
                tUIManager::mAddTopMostControl(this);
        }
    // Re-hooking only on a real parent change keeps exactly one size handler in the followed
    // parent.
    if (parent != fFollowedParent)
    {
        mUnfollowParent();
        if (parent != nullptr)
        {
            parent->fSizeChangedEvent.mAddHandler<tPopupControl>(
                this, &tPopupControl::mOtherControlSizeChanged);
            fFollowedParent = parent;
            mWatch(parent, this);
        }
    }
    tUIScreen* screen = tUIManager::mGetScreen();
    // mOnAttachedToUI runs only when the new parent is the screen or lies under it.
    if (screen != nullptr && parent != nullptr &&
        (parent == screen || parent->mIsDescendantOf(screen)))
        mOnAttachedToUI();
}

void tPopupControl::mOnRemovedFromParent(tUIControl* parent)
{
    tUIContentControl::mOnRemovedFromParent(parent);
    // This clears fFollowedParent, so the next mOnAddedToParent hooks the new parent even when it
    // is the same control.
    mUnfollowParent();
}

void tPopupControl::mSetTarget(tUIControl* target)
{
    if (target == fTarget)
        return;
    // The followed target may be a control found by name; it is dropped here, and the next
    // mGetTargetRect follows whatever control applies then.
    mUnfollowTarget();
    if (fTarget != nullptr)
        mUnwatch(fTarget, this);
    fTarget = target;
    if (fTarget != nullptr)
        mWatch(fTarget, this);
}

long tPopupControl::mGetXOffset() const
{
    int32_t offset = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kXOffset(), offset);
    return offset;
}

long tPopupControl::mGetYOffset() const
{
    int32_t offset = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kYOffset(), offset);
    return offset;
}

void tPopupControl::mSetXOffset(long offset)
{
    // Stored as int32_t, so the long is narrowed on the way in.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kXOffset(), int32_t(offset));
}

void tPopupControl::mSetYOffset(long offset)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kYOffset(), int32_t(offset));
}

eLocation tPopupControl::mGetPopupLocation() const
{
    // The starting value is returned unchanged when the property lookup fails.
    eLocation location = kLocationBottom;
    mGetMetaData()->mGetPropertyValue<eLocation>(this, kPopupLocation(), location);
    return location;
}

void tPopupControl::mSetPopupLocation(eLocation location)
{
    mGetMetaData()->mSetPropertyValue<eLocation>(this, kPopupLocation(), location);
}

eOverflowAdjustment tPopupControl::mGetOverflow() const
{
    eOverflowAdjustment overflow = kOverflowNudge;
    mGetMetaData()->mGetPropertyValue<eOverflowAdjustment>(this, kOverflow(), overflow);
    return overflow;
}

void tPopupControl::mSetOverflow(eOverflowAdjustment overflow)
{
    mGetMetaData()->mSetPropertyValue<eOverflowAdjustment>(this, kOverflow(), overflow);
}

void tPopupControl::mGetTargetRect(tUIRect& rect)
{
    tString name;
    mGetMetaData()->mGetPropertyValue<tString>(this, kTargetName(), name);
    // A non-empty "TargetName" wins over fTarget and is looked up again on every call.
    tUIControl* control = name.mIsEmpty() ? fTarget : tUIManager::mFindControlByName(name);
    if (control == this)
        control = nullptr;
    if (control != fFollowedTarget)
        mUnfollowTarget();
    // With no target, the popup is placed against its parent, whose size mOnAddedToParent already
    // follows.
    if (control != nullptr)
        mFollowTarget(control);
    else
        control = mGetParent();
    if (control == nullptr)
        return;
    tUIRect target;
    control->mGetControlScreenRect(target);
    tUIRect origin;
    if (tUIControl* parent = mGetParent())
        parent->mGetControlScreenRect(origin);
    else if (tUIScreen* screen = tUIManager::mGetScreen())
        screen->mGetControlScreenRect(origin);
    // The target's screen rect is shifted by the parent's screen origin: a target at screen (300,
    // 200) under a parent at (100, 50) gives (200, 150).
    rect = tUIRect(target.fLeft - origin.fLeft, target.fTop - origin.fTop, target.fWidth,
                   target.fHeight);
}

void tPopupControl::mPositionPopup()
{
    const eLocation location = mGetPopupLocation();
    const eOverflowAdjustment overflow = mGetOverflow();
    // Starting from the current spot lets TargetPos, and a missing parent, keep the position and
    // add only the offsets.
    long x = fLeft;
    long y = fTop;
    tUIControl* parent = mGetParent();
    tUIRect origin;
    if (parent != nullptr)
        parent->mGetControlScreenRect(origin);
    if (location == kLocationScreenPos)
    {
        if (parent != nullptr)
        {
            // Negating the parent's screen origin puts the popup at the screen's (0, 0); a parent
            // at (100, 50) gives (-100, -50).
            x = -origin.fLeft;
            y = -origin.fTop;
        }
    }
    else if (location == kLocationMousePos)
    {
        if (parent != nullptr)
        {
            tUIPoint mouse;
            tUIManager::mGetMousePosition(mouse);
            // The mouse's screen position is converted into the parent's coordinates.
            x = mouse.fX - origin.fLeft;
            y = mouse.fY - origin.fTop;
        }
    }
    else if (location != kLocationTargetPos)
    {
        tUIRect target;
        mGetTargetRect(target);
        const long width = mGetActualWidth(true);
        const long height = mGetActualHeight(true);
        switch (location)
        {
        case kLocationBottom:
            // With target (200, 150, 80, 20), Bottom gives (200, 170), Right gives (280, 150), and
            // Top puts the popup's bottom edge at y 150.
            x = target.fLeft;
            y = target.fTop + target.fHeight;
            break;
        case kLocationRight:
            x = target.fLeft + target.fWidth;
            y = target.fTop;
            break;
        case kLocationTop:
            x = target.fLeft;
            y = target.fTop - height;
            break;
        case kLocationLeft:
            x = target.fLeft - width;
            y = target.fTop;
            break;
        case kLocationCenter:
            // A popup wider than its target gets a negative half-difference, so it overhangs both
            // sides equally.
            x = target.fLeft + (target.fWidth - width) / 2;
            y = target.fTop + (target.fHeight - height) / 2;
            break;
        // Any value outside the enum keeps the current spot.
        default:
            break;
        }
    }
    // Offsets are added before the overflow pass, so that pass sees the final spot.
    x += mGetXOffset();
    y += mGetYOffset();
    mAdjustForOverflow(x, y, location, overflow);
    mSetLocation(x, y, 0);
    mInvalidateLayout(false);
    mInvalidateRendering();
    // The parent's layout is invalidated too, because it arranges the popup.
    if (tUIControl* above = mGetParent())
        above->mInvalidateLayout(false);
}

void tPopupControl::mAdjustForOverflow(long& x, long& y, eLocation location,
                                       eOverflowAdjustment adjustment)
{
    mInvalidateLayout(false);
    tUIScreen* screen = tUIManager::mGetScreen();
    tUIControl* parent = mGetParent();
    // Without a screen or a parent the spot is left exactly as given.
    if (screen == nullptr || parent == nullptr)
        return;
    const long screenWidth = long(screen->mGetWidth());
    const long screenHeight = long(screen->mGetHeight());
    const long width = mGetActualWidth(true);
    const long height = mGetActualHeight(true);
    tUIRect target;
    // Only the four side placements use the target rect; for the others it stays
    // default-constructed and is not read.
    if (location <= kLocationLeft)
        mGetTargetRect(target);
    tUIRect targetOnScreen;
    parent->mClientToScreenRect(target, targetOnScreen);
    tUIRect popup;
    parent->mClientToScreenRect(tUIRect(x, y, width, height), popup);
    tUIRect origin;
    parent->mGetControlScreenRect(origin);
    // The screen's top-left corner in the parent's coordinates; the tests below take the screen to
    // span 0 to width and 0 to height in screen coordinates.
    const long screenLeft = -origin.fLeft;
    const long screenTop = -origin.fTop;
    const bool flip = adjustment == kOverflowFlip;
    bool pushedUp = false;
    switch (location)
    {
    case kLocationBottom:
        if (popup.fTop + height <= screenHeight)
            break;
        if (!flip)
            y -= popup.fTop + height - screenHeight;
        else
            y = targetOnScreen.fTop - height >= 0 ? target.fTop - height : screenTop;
        break;
    case kLocationRight:
        if (popup.fLeft + width <= screenWidth)
            break;
        if (!flip)
            x -= popup.fLeft + width - screenWidth;
        else
            x = targetOnScreen.fLeft - width >= 0 ? target.fLeft - width : screenLeft;
        break;
    case kLocationTop:
        if (popup.fTop >= 0)
            break;
        if (!flip)
            y = screenTop;
        else
        {
            // Flip goes below the target, then is pulled up by whatever would hang past the
            // bottom.
            y = target.fTop + target.fHeight;
            const long excess =
                targetOnScreen.fTop + targetOnScreen.fHeight + height - screenHeight;
            if (excess > 0)
                y -= excess;
        }
        break;
    case kLocationLeft:
        if (popup.fLeft >= 0)
            break;
        if (!flip)
            x = screenLeft;
        else
        {
            x = target.fLeft + target.fWidth;
            const long excess = targetOnScreen.fLeft + targetOnScreen.fWidth + width - screenWidth;
            if (excess > 0)
                x -= excess;
        }
        break;
    case kLocationCenter:
    case kLocationScreenPos:
    case kLocationMousePos:
        // Each test reads the unadjusted popup rect; a right overflow of 900 past a limit of 785
        // (width 800 less the margin) moves x left by 115.
        if (popup.fLeft < kScreenMargin)
            x = screenLeft + kScreenMargin;
        if (popup.fLeft + width > screenWidth - kScreenMargin)
            x -= popup.fLeft + width - (screenWidth - kScreenMargin);
        if (popup.fTop < kScreenMargin)
            y = screenTop + kScreenMargin;
        if (popup.fTop + height > screenHeight - kScreenMargin)
        {
            y -= popup.fTop + height - (screenHeight - kScreenMargin);
            // Records the push up from the bottom, which decides which side of the mouse the popup
            // takes below.
            pushedUp = true;
        }
        break;
    default:
        break;
    }
    if (location != kLocationMousePos)
        return;
    // Off the mouse: above it when pushed up from the bottom, else below it.
    tUIPoint mouse;
    tUIManager::mGetMousePosition(mouse);
    // The adjusted top, converted back to screen coordinates to compare with the mouse.
    const long top = y + origin.fTop;
    // The popup moves only when the mouse's y lies between 15 above its top and its bottom edge.
    if (top - kScreenMargin > mouse.fY || mouse.fY > top + height)
        return;
    if (pushedUp)
    {
        // With the mouse at y 500 and a height of 100, the new top is 385; the move is skipped
        // when that would enter the top margin.
        const long newTop = mouse.fY - height - kScreenMargin;
        if (newTop >= kScreenMargin)
            y = newTop - origin.fTop;
    }
    else
    {
        const long newTop = mouse.fY + kScreenMargin;
        // With the mouse at y 500, the new top is 515, which is kept only when the bottom edge at
        // 615 stays inside the bottom margin.
        if (newTop + height <= screenHeight - kScreenMargin)
            y = newTop - origin.fTop;
    }
}

void tPopupControl::mOtherControlSizeChanged(void*, tUINotifyEventArgs*)
{
    // The sender and the args are not read; a hidden popup is left where it is.
    if (fVisibility == kVisibilityVisible)
        mPositionPopup();
}

void tPopupControl::mTargetSizeChanged(void* sender, tUINotifyEventArgs* args)
{
    // The parent's own handler already places it.
    if (fFollowedTarget == fFollowedParent)
        return;
    mOtherControlSizeChanged(sender, args);
}

void tPopupControl::mFollowTarget(tUIControl* control)
{
    if (control == fFollowedTarget)
        return;
    // Unhooking the old control first leaves at most one target handler hooked at a time.
    mUnfollowTarget();
    control->fSizeChangedEvent.mAddHandler<tPopupControl>(this, &tPopupControl::mTargetSizeChanged);
    fFollowedTarget = control;
    mWatch(control, this);
}

void tPopupControl::mUnfollowTarget()
{
    if (fFollowedTarget == nullptr)
        return;
    // Removal names the same handler that mFollowTarget added, so the parent's handler on the same
    // control stays.
    fFollowedTarget->fSizeChangedEvent.mRemoveHandler<tPopupControl>(
        this, &tPopupControl::mTargetSizeChanged);
    mUnwatch(fFollowedTarget, this);
    fFollowedTarget = nullptr;
}

void tPopupControl::mUnfollowParent()
{
    if (fFollowedParent == nullptr)
        return;
    fFollowedParent->fSizeChangedEvent.mRemoveHandler<tPopupControl>(
        this, &tPopupControl::mOtherControlSizeChanged);
    mUnwatch(fFollowedParent, this);
    fFollowedParent = nullptr;
}

void tPopupControl::mWatch(tUIControl* control, tPopupControl* popup)
{
    // mControlDestroyed is registered again on every watch.
    tUIControl::mAddDestroyedWatcher(&tPopupControl::mControlDestroyed);
    control->mMarkWatched();
    // Duplicates are kept, so one popup appears once for each role it holds on the control.
    Watched()[control].push_back(popup);
}

void tPopupControl::mUnwatch(tUIControl* control, tPopupControl* popup)
{
    auto it = Watched().find(control);
    if (it == Watched().end())
        return;
    std::vector<tPopupControl*>& popups = it->second;
    // Only one entry is removed, matching the single push of the role being dropped.
    auto entry = std::find(popups.begin(), popups.end(), popup);
    if (entry != popups.end())
        popups.erase(entry);
    // Empty lists are erased, so a control with no watchers has no key in the map.
    if (popups.empty())
        Watched().erase(it);
}

void tPopupControl::mControlDestroyed(tUIControl* control)
{
    auto it = Watched().find(control);
    if (it == Watched().end())
        return;
    // The list is moved out and its key erased before any popup is told, so the loop never walks a
    // vector held inside the map.
    const std::vector<tPopupControl*> popups = std::move(it->second);
    Watched().erase(it);
    // A popup listed twice is told twice; the second call finds nothing left to clear.
    for (tPopupControl* popup : popups)
        popup->mForget(control);
}

// Its handlers die with the control's events; only the pointers go.
void tPopupControl::mForget(tUIControl* control)
{
    // Each pointer is checked on its own, since one control can fill all three roles.
    if (fTarget == control)
        fTarget = nullptr;
    if (fFollowedTarget == control)
        fFollowedTarget = nullptr;
    if (fFollowedParent == control)
        fFollowedParent = nullptr;
}
