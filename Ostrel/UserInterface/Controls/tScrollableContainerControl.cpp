/*
 * Builds and runs a scrollable viewport: the constructor assembles dock and direct layouts that
 * hold two scroll bars, a corner square and a clipped viewport, and a per-frame update then sizes
 * the bars to the content. Each frame, mGetScrollMax and mGetContentSize measure the content
 * against the viewport and the container, and mUpdateAxis turns those numbers into each bar's Max,
 * visibility and enabled state. When a bar's value changes, its event handler climbs from the bar
 * to this container, and mScrollContent shifts the content by minus the bars' values. Updates run
 * only while the control is registered with the manager, from mOnAddedToParent until
 * mOnRemovedFromParent or destruction. Property changes coming through the metadata table send
 * image paths to the bars' parts or make an axis recompute.
 */
#include "UserInterface/Controls/tScrollableContainerControl.h"

#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

namespace
{

// A function-local static is built on its first call, so the declaration, the getter and the
// setter share one string whatever order the globals are initialized in.
const tString& kHorizontalVisibility()
{
    static const tString name("HorizontalScrollBarVisibility");
    return name;
}

const tString& kVerticalVisibility()
{
    static const tString name("VerticalScrollBarVisibility");
    return name;
}

// True when name matches the literal, by tString::mStrCmp; every property branch in
// mOnPropertyChanged is chosen through this.
bool Is(const tString& name, const char* literal)
{
    return tString::mStrCmp(name, literal, -1) == 0;
}

// Writes only what differs, so that an idle frame changes nothing.
void SetVisibility(tUIControl* control, eVisibility visibility)
{
    if (control != nullptr && control->mGetVisibility() != visibility)
        control->mSetVisibility(visibility);
}

// Compares against the control's own enabled flag rather than an inherited one, so a disabled
// ancestor does not cause a needless write.
void SetEnabled(tUIControl* control, bool enabled)
{
    if (control != nullptr && control->mGetOwnEnabled() != enabled)
        control->mSetEnabled(enabled);
}

// Null-safe, and it skips the write when Max already holds the value, so an unchanged range raises
// nothing on the bar.
void SetMax(tScrollBar* bar, long max)
{
    if (bar != nullptr && bar->mGetMax() != max)
        bar->mSetMax(max);
}

// Every bar starts with range 0..0 and value 0, so it cannot move until mUpdateAxis raises Max;
// the steps are 100 for the shaft and 10 for the arrows, and the thumb is 20.
tScrollBar* MakeBar(eOrientation orientation)
{
    auto* bar = new tScrollBar();
    bar->mSetOrientation(orientation);
    bar->mSetLargeChange(100);
    bar->mSetSmallChange(10);
    bar->mSetThumbSize(20);
    bar->mSetMin(0);
    bar->mSetMax(0);
    bar->mSetValue(0);
    return bar;
}

// A null part is ignored, so a bar built without one of its parts takes a style path without
// failing.
void LoadPlain(tUIControl* part, const tString& path)
{
    if (part != nullptr)
        part->mSetBackground(path, nullptr);
}

// Three parents up from either bar is this container: the horizontal bar sits in the bottom row,
// then the outer dock, then the container; the vertical bar sits in the inner dock, then the outer
// dock, then the container. If any parent is null, or the result is not a scrollable container,
// nothing scrolls.
void ScrollFromBar(void* sender)
{
    // The bars raise their event as ranged controls.
    tUIControl* up = static_cast<tRangedControl*>(sender);
    for (int i = 0; i < 3 && up != nullptr; ++i)
        up = up->mGetParent();
    if (auto* container = dynamic_cast<tScrollableContainerControl*>(up))
        container->mScrollContent();
}

} // namespace

// Both handlers do the same thing; they are kept separate so each bar has its own handler in the
// constructor.
void VerticalScrollBarValueChangedHandler(void* sender, tUIRangeEventArgs*)
{
    ScrollFromBar(sender);
}

void HorizontalScrollBarValueChangedHandler(void* sender, tUIRangeEventArgs*)
{
    ScrollFromBar(sender);
}

// Builds the fixed tree described on the class. The bottom row and the vertical bar start
// collapsed, and the first update shows them when the content overflows.
tScrollableContainerControl::tScrollableContainerControl()
{
    fHitMode = kHitModeChildren;

    fOuterDockLayout = new tDockLayout();
    fOuterDockLayout->mSetHitMode(kHitModeChildren);
    fOuterDockLayout->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);

    // The bottom row is 20 high to match the horizontal bar and the corner, and it spans the full
    // width under the inner dock.
    fHorizontalRow = new tDockLayout();
    fHorizontalRow->mSetHeight(20);
    fHorizontalRow->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fHorizontalRow->mSetVisibility(kVisibilityCollapsed);
    tDockLayout::mSetDock(fHorizontalRow, kDockBottom);

    // The 20 x 20 corner sits at the right end of the bottom row under the 20-wide vertical bar,
    // and it is shown and hidden together with that bar.
    fCorner = new tDirectLayout();
    fCorner->mSetSize(20, 20);
    fCorner->mSetVisibility(kVisibilityCollapsed);
    tDockLayout::mSetDock(fCorner, kDockRight);

    fHorizontalBar = MakeBar(kOrientationHorizontal);
    fHorizontalBar->mSetHeight(20);
    fHorizontalBar->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    tDockLayout::mSetDock(fHorizontalBar, kDockLeft);
    fHorizontalBar->fValueChangedEvent.mAddHandler(&HorizontalScrollBarValueChangedHandler);

    fInnerDockLayout = new tDockLayout();
    fInnerDockLayout->mSetHitMode(kHitModeChildren);
    fInnerDockLayout->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    tDockLayout::mSetDock(fInnerDockLayout, kDockTop);

    fVerticalBar = MakeBar(kOrientationVertical);
    // Only the vertical bar gets a wheel step here (50 pixels); the horizontal bar keeps whatever
    // step the scroll bar gives itself.
    fVerticalBar->mSetMouseWheelChange(50);
    fVerticalBar->mSetWidth(20);
    fVerticalBar->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
    fVerticalBar->mSetVisibility(kVisibilityCollapsed);
    tDockLayout::mSetDock(fVerticalBar, kDockRight);
    fVerticalBar->fValueChangedEvent.mAddHandler(&VerticalScrollBarValueChangedHandler);

    // The viewport clips, so content moved to negative Left or Top by mScrollContent shows only
    // the part that lies inside it.
    fContentContainer = new tDirectLayout();
    fContentContainer->mSetHitMode(kHitModeChildren);
    fContentContainer->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fContentContainer->mSetClippingEnabled(true);
    tDockLayout::mSetDock(fContentContainer, kDockLeft);

    fHorizontalRow->mAddControl(fCorner);
    fHorizontalRow->mAddControl(fHorizontalBar);
    fInnerDockLayout->mAddControl(fVerticalBar);
    fInnerDockLayout->mAddControl(fContentContainer);
    fOuterDockLayout->mAddControl(fHorizontalRow);
    fOuterDockLayout->mAddControl(fInnerDockLayout);
    // Past this class's own add, which sends every control to the viewport.
    tUIControl::mAddControl(fOuterDockLayout, nullptr);
}

// The parts are not deleted here; the pointers are only cleared. Unregistering covers a container
// destroyed while still attached, so the update list keeps no pointer to it.
tScrollableContainerControl::~tScrollableContainerControl()
{
    fHorizontalRow = nullptr;
    fContentContainer = nullptr;
    fCorner = nullptr;
    fHorizontalBar = nullptr;
    fOuterDockLayout = nullptr;
    fInnerDockLayout = nullptr;
    fVerticalBar = nullptr;
    fLastVerticalRange = -1;
    fLastHorizontalRange = -1;
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tScrollableContainerControl::mStaticGetMetaData()
{
    return tObjectMetaData<tScrollableContainerControl>::mGetInstance();
}

tUIMetaData* tScrollableContainerControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

// Layout-affecting flags go on the two visibility modes and the eight image paths, and render-only
// flags go on the two thumb bitmaps. Each of these twelve names has a branch in
// mOnPropertyChanged, and both modes default to Always.
void tScrollableContainerControl::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kLayout =
        kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout;
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<eScrollBarVisibility>(kHorizontalVisibility(), kLayout,
                                                 kScrollBarVisibilityAlways);
    table.mDeclareProperty<eScrollBarVisibility>(kVerticalVisibility(), kLayout,
                                                 kScrollBarVisibilityAlways);
    table.mDeclareProperty<tString>(tString("VerticalButtonUpBackgroundSource"), kLayout,
                                    tString());
    table.mDeclareProperty<tString>(tString("VerticalButtonDownBackgroundSource"), kLayout,
                                    tString());
    table.mDeclareProperty<tString>(tString("VerticalThumbBackgroundSource"), kLayout, tString());
    table.mDeclareProperty<tString>(tString("VerticalShaftBackgroundSource"), kLayout, tString());
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(tString("VerticalThumbBackground"), kRendering,
                                                    tAutoPtr<tUIBitmapData>());
    table.mDeclareProperty<tString>(tString("HorizontalButtonRightBackgroundSource"), kLayout,
                                    tString());
    table.mDeclareProperty<tString>(tString("HorizontalButtonLeftBackgroundSource"), kLayout,
                                    tString());
    table.mDeclareProperty<tString>(tString("HorizontalThumbBackgroundSource"), kLayout, tString());
    table.mDeclareProperty<tString>(tString("HorizontalShaftBackgroundSource"), kLayout, tString());
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(tString("HorizontalThumbBackground"),
                                                    kRendering, tAutoPtr<tUIBitmapData>());
}

void tScrollableContainerControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

// The base class handles the property first. The lambdas read the current value under this
// property's name only when a branch calls them, so each branch reads just its own property.
void tScrollableContainerControl::mOnPropertyChanged(const tUIProperty* property)
{
    tContainerControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    tUIMetaData* table = mGetMetaData();
    auto text = [&]()
    {
        tString value;
        table->mGetPropertyValue<tString>(this, name, value);
        return value;
    };
    auto bitmap = [&]()
    {
        tAutoPtr<tUIBitmapData> value;
        table->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, name, value);
        return value;
    };
    // A changed mode applies at the next update, whether or not the range moved.
    if (Is(name, "HorizontalScrollBarVisibility"))
        fLastHorizontalRange = -1;
    else if (Is(name, "VerticalScrollBarVisibility"))
        fLastVerticalRange = -1;
    else if (Is(name, "VerticalButtonUpBackgroundSource"))
        mSetVerticalButtonUpBackgroundSource(text());
    else if (Is(name, "VerticalButtonDownBackgroundSource"))
        mSetVerticalButtonDownBackgroundSource(text());
    else if (Is(name, "VerticalThumbBackgroundSource"))
        mSetVerticalThumbBackgroundSource(text());
    else if (Is(name, "VerticalShaftBackgroundSource"))
        mSetVerticalShaftBackgroundSource(text());
    else if (Is(name, "HorizontalButtonRightBackgroundSource"))
        mSetHorizontalButtonRightBackgroundSource(text());
    else if (Is(name, "HorizontalButtonLeftBackgroundSource"))
        mSetHorizontalButtonLeftBackgroundSource(text());
    else if (Is(name, "HorizontalThumbBackgroundSource"))
        mSetHorizontalThumbBackgroundSource(text());
    else if (Is(name, "HorizontalShaftBackgroundSource"))
        mSetHorizontalShaftBackgroundSource(text());
    else if (Is(name, "VerticalThumbBackground"))
    {
        // A bitmap is applied only when the bar and its thumb both exist; otherwise the change is
        // dropped.
        if (fVerticalBar != nullptr && fVerticalBar->mGetThumbButton() != nullptr)
            fVerticalBar->mGetThumbButton()->mSetBackground(bitmap());
    }
    else if (Is(name, "HorizontalThumbBackground"))
    {
        if (fHorizontalBar != nullptr && fHorizontalBar->mGetThumbButton() != nullptr)
            fHorizontalBar->mGetThumbButton()->mSetBackground(bitmap());
    }
}

void tScrollableContainerControl::mGetContentSize(long& width, long& height)
{
    tUIControl* content = mGetContent();
    width = content != nullptr ? content->mGetActualWidth(true) : 0;
    height = content != nullptr ? content->mGetActualHeight(true) : 0;
}

// Registering here is what makes mOnUpdate run each frame, so the bars track the content only
// while the container is in a tree.
void tScrollableContainerControl::mOnAddedToParent(tUIControl* parent)
{
    tContainerControl::mOnAddedToParent(parent);
    tUIManager::mRegisterControlForUpdates(this);
}

void tScrollableContainerControl::mOnRemovedFromParent(tUIControl* parent)
{
    tContainerControl::mOnRemovedFromParent(parent);
    tUIManager::mUnregisterControlFromUpdates(this);
}

// Precondition: bar is non-null, because the overflow branch calls it directly; mOnUpdate checks
// both bars first. A range equal to lastRange does nothing, which is why -1 forces a pass. For
// example, content 500 wide, a viewport 280 wide and a container 300 wide give range 220; since
// 300 < 500, the bar gets Max 220 and is shown and enabled.
void tScrollableContainerControl::mUpdateAxis(tScrollBar* bar, tUIControl* shown,
                                              tUIControl* alsoShown, eScrollBarVisibility mode,
                                              long range, long content, long own,
                                              int32_t& lastRange)
{
    if (range == lastRange)
        return;
    if (own < content)
    {
        SetEnabled(bar, true);
        SetMax(bar, range);
        SetVisibility(shown, kVisibilityVisible);
        SetVisibility(alsoShown, kVisibilityVisible);
        // A new Max moves where the current Value sits along the track, so the thumb is placed
        // again.
        bar->mSnapToValue();
    }
    else
    {
        // When the content fits, AsNeeded collapses the bar (and for the vertical axis its corner
        // too), while Always keeps it visible but disabled.
        SetMax(bar, 0);
        const eVisibility visibility =
            mode == kScrollBarVisibilityAsNeeded ? kVisibilityCollapsed : kVisibilityVisible;
        SetVisibility(shown, visibility);
        SetVisibility(alsoShown, visibility);
        if (mode != kScrollBarVisibilityAsNeeded)
            SetEnabled(bar, false);
    }
    lastRange = int32_t(range);
}

// The base update runs first. Without both bars there is nothing to size.
void tScrollableContainerControl::mOnUpdate(double now)
{
    tContainerControl::mOnUpdate(now);
    if (fHorizontalBar == nullptr || fVerticalBar == nullptr)
        return;
    long horizontal = 0;
    long vertical = 0;
    mGetScrollMax(horizontal, vertical);
    long width = 0;
    long height = 0;
    mGetContentSize(width, height);

    const eScrollBarVisibility horizontalMode = mGetHorizontalScrollBarVisibility();
    // Never mode acts only while the bar still reports Visible. It zeros Max and collapses the
    // horizontal row, so the next frames' writes are all skipped by the helpers.
    if (horizontalMode == kScrollBarVisibilityNever)
    {
        if (fHorizontalBar->mGetVisibility() == kVisibilityVisible)
        {
            SetMax(fHorizontalBar, 0);
            SetVisibility(fHorizontalRow, kVisibilityCollapsed);
        }
    }
    else
        mUpdateAxis(fHorizontalBar, fHorizontalRow, nullptr, horizontalMode, horizontal, width,
                    mGetActualWidth(true), fLastHorizontalRange);

    const eScrollBarVisibility verticalMode = mGetVerticalScrollBarVisibility();
    if (verticalMode == kScrollBarVisibilityNever)
    {
        if (fVerticalBar->mGetVisibility() == kVisibilityVisible)
        {
            SetMax(fVerticalBar, 0);
            SetVisibility(fVerticalBar, kVisibilityCollapsed);
            SetVisibility(fCorner, kVisibilityCollapsed);
        }
        return;
    }
    // The vertical axis shows the bar itself plus the corner, so the bottom row leaves a square
    // under the vertical bar only while that bar is shown.
    mUpdateAxis(fVerticalBar, fVerticalBar, fCorner, verticalMode, vertical, height,
                mGetActualHeight(true), fLastVerticalRange);
}

// Returns false for null, for a container with no viewport, and when control is already the sole
// content, so adding the same control twice changes nothing.
bool tScrollableContainerControl::mAddControl(tUIControl* control, tUIScreen* screen)
{
    if (control == nullptr || fContentContainer == nullptr)
        return false;
    // A tool tip belongs to the container itself, not in its viewport.
    if (tUIToolTipHook* hook = tUIToolTipHook::mGetHook();
        hook != nullptr && hook->mIsToolTip(control))
        return tUIControl::mAddControl(control, screen);
    if (control == fContentContainer->mGetControlAt(0) &&
        fContentContainer->mGetControlCount() == 1)
        return false;
    // Everything in the viewport is taken out, leaving room for the one new control.
    while (fContentContainer->mGetControlCount() != 0)
        fContentContainer->mRemoveControlAt(0);
    const bool added = fContentContainer->mAddControl(control, screen);
    // Once attached, the bars are resized right away instead of waiting for the next frame.
    if (mIsAttachedToUI())
        mOnUpdate(0.0);
    return added;
}

// Clearing with null also runs an update, so the ranges drop to 0 while the control is attached.
void tScrollableContainerControl::mSetContent(tUIControl* content)
{
    if (content != nullptr)
    {
        mAddControl(content, nullptr);
        return;
    }
    if (fContentContainer == nullptr)
        return;
    while (fContentContainer->mGetControlCount() != 0)
        fContentContainer->mRemoveControlAt(0);
    if (mIsAttachedToUI())
        mOnUpdate(0.0);
}

// A horizontal-wheel event drives the horizontal bar; any other wheel event drives the vertical
// bar.
void tScrollableContainerControl::mOnMouseWheel(tUIMouseEventArgs* args)
{
    tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    const bool horizontal = event->fType == kMouseHorizontalWheel;
    tScrollBar* bar = horizontal ? fHorizontalBar : fVerticalBar;
    const long delta = horizontal ? event->fWheelX : event->fWheelY;
    // Only the sign counts; a touchpad's step that truncates to 0 moves nothing.
    if (bar != nullptr && delta != 0)
    {
        const long step = bar->mGetMouseWheelChange();
        // A negative delta adds the step and a positive one subtracts it: with value 100, step 50
        // and wheel Y -1, the value becomes 150.
        bar->mSetValue(delta < 0 ? long(bar->mGetValue()) + step : long(bar->mGetValue()) - step);
    }
    // The event is marked handled even with no bar or a zero delta, so the wheel never passes on
    // to ancestors of this container.
    args->mSetHandled(true);
}

tUIControl* tScrollableContainerControl::mGetContent() const
{
    return fContentContainer != nullptr ? fContentContainer->mGetControlAt(0) : nullptr;
}

// For example, a vertical value of 40 sets the content's Top to -40, so the clipped viewport shows
// the content from 40 pixels down. A missing bar leaves that axis at 0.
void tScrollableContainerControl::mScrollContent()
{
    tUIControl* content = mGetContent();
    if (content == nullptr)
        return;
    content->mSetLeft(fHorizontalBar != nullptr ? -long(fHorizontalBar->mGetValue()) : 0);
    content->mSetTop(fVerticalBar != nullptr ? -long(fVerticalBar->mGetValue()) : 0);
}

void tScrollableContainerControl::mGetScrollMax(long& horizontal, long& vertical)
{
    tUIControl* content = mGetContent();
    if (content == nullptr || fContentContainer == nullptr)
    {
        horizontal = 0;
        vertical = 0;
        return;
    }
    const long contentWidth = content->mGetActualWidth(true);
    const long contentHeight = content->mGetActualHeight(true);
    const long viewWidth = fContentContainer->mGetActualWidth(true);
    const long viewHeight = fContentContainer->mGetActualHeight(true);
    // The absolute difference of content and viewport: content 200 in a 300 viewport gives 100,
    // the same as content 400 in a 300 viewport.
    horizontal = contentWidth > viewWidth ? contentWidth - viewWidth : viewWidth - contentWidth;
    vertical = contentHeight > viewHeight ? contentHeight - viewHeight : viewHeight - contentHeight;
}

// mScrollContent is called directly so the content is placed even when no value-changed event
// reaches the handlers.
void tScrollableContainerControl::mScrollToVeryTop()
{
    if (fVerticalBar != nullptr)
        fVerticalBar->mSetValue(0);
    mScrollContent();
}

void tScrollableContainerControl::mScrollToVeryLeft()
{
    if (fHorizontalBar != nullptr)
        fHorizontalBar->mSetValue(0);
    mScrollContent();
}

// Value jumps to the bar's current Max, which tracks the content only as of the last update.
void tScrollableContainerControl::mScrollToVeryBottom()
{
    if (fVerticalBar == nullptr)
        return;
    fVerticalBar->mSetValue(fVerticalBar->mGetMax());
    mScrollContent();
}

void tScrollableContainerControl::mScrollToVeryRight()
{
    if (fHorizontalBar == nullptr)
        return;
    fHorizontalBar->mSetValue(fHorizontalBar->mGetMax());
    mScrollContent();
}

// Only the vertical bar moves. Both rectangles are in screen coordinates and are read before the
// update, which refreshes the bar's Max so the new value lands in the current range.
void tScrollableContainerControl::mScrollToViewControl(tUIControl* control)
{
    if (control == nullptr || fContentContainer == nullptr || fVerticalBar == nullptr)
        return;
    tUIRect view;
    fContentContainer->mGetControlScreenRect(view);
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    mOnUpdate(0.0);
    const long value = fVerticalBar->mGetValue();
    const long top = view.fTop;
    const long height = view.fHeight;
    const long y = rect.fTop;
    const long h = rect.fHeight;
    // A control taller than the view counts as visible while it overlaps the band inside 10
    // percent margins. With view top 100 and height 200 the band is 120..280, so a control at y
    // 300 scrolls by 200, bringing its top to the view's top.
    if (height < h)
    {
        if (y + h >= top + height / 10 && y <= top + height - height / 10)
            return;
        fVerticalBar->mSetValue(value + (y - top));
    }
    else if (y >= top)
    {
        if (y + h <= top + height)
            return;
        fVerticalBar->mSetValue(value + (y + h) - (top + height));
    }
    else
        fVerticalBar->mSetValue(value + (y - top));
}

// Starts at Always, the same default the declaration gives. The value is held in the property
// table, not in a field.
eScrollBarVisibility tScrollableContainerControl::mGetHorizontalScrollBarVisibility() const
{
    eScrollBarVisibility mode = kScrollBarVisibilityAlways;
    mGetMetaData()->mGetPropertyValue<eScrollBarVisibility>(this, kHorizontalVisibility(), mode);
    return mode;
}

eScrollBarVisibility tScrollableContainerControl::mGetVerticalScrollBarVisibility() const
{
    eScrollBarVisibility mode = kScrollBarVisibilityAlways;
    mGetMetaData()->mGetPropertyValue<eScrollBarVisibility>(this, kVerticalVisibility(), mode);
    return mode;
}

// The mode is written through the property table, the path whose changes reach mOnPropertyChanged
// and reset that axis's last range.
void tScrollableContainerControl::mSetHorizontalScrollBarVisibility(eScrollBarVisibility visibility)
{
    mGetMetaData()->mSetPropertyValue<eScrollBarVisibility>(this, kHorizontalVisibility(),
                                                            visibility);
}

void tScrollableContainerControl::mSetVerticalSrollBarVisibility(eScrollBarVisibility visibility)
{
    mGetMetaData()->mSetPropertyValue<eScrollBarVisibility>(this, kVerticalVisibility(),
                                                            visibility);
}

// On the vertical bar, the back arrow is the up button and the forward arrow is the down button.
void tScrollableContainerControl::mSetVerticalButtonUpBackgroundSource(const tString& path)
{
    if (fVerticalBar != nullptr)
        LoadPlain(fVerticalBar->mGetBackArrow(), path);
}

void tScrollableContainerControl::mSetVerticalButtonDownBackgroundSource(const tString& path)
{
    if (fVerticalBar != nullptr)
        LoadPlain(fVerticalBar->mGetForwardArrow(), path);
}

void tScrollableContainerControl::mSetVerticalThumbBackgroundSource(const tString& path)
{
    if (fVerticalBar != nullptr)
        LoadPlain(fVerticalBar->mGetThumbButton(), path);
}

void tScrollableContainerControl::mSetVerticalShaftBackgroundSource(const tString& path)
{
    if (fVerticalBar != nullptr)
        LoadPlain(fVerticalBar->mGetShaft(), path);
}

// On the horizontal bar, the back arrow is the left button and the forward arrow is the right
// button.
void tScrollableContainerControl::mSetHorizontalButtonLeftBackgroundSource(const tString& path)
{
    if (fHorizontalBar != nullptr)
        LoadPlain(fHorizontalBar->mGetBackArrow(), path);
}

void tScrollableContainerControl::mSetHorizontalButtonRightBackgroundSource(const tString& path)
{
    if (fHorizontalBar != nullptr)
        LoadPlain(fHorizontalBar->mGetForwardArrow(), path);
}

void tScrollableContainerControl::mSetHorizontalThumbBackgroundSource(const tString& path)
{
    if (fHorizontalBar != nullptr)
        LoadPlain(fHorizontalBar->mGetThumbButton(), path);
}

void tScrollableContainerControl::mSetHorizontalShaftBackgroundSource(const tString& path)
{
    if (fHorizontalBar != nullptr)
        LoadPlain(fHorizontalBar->mGetShaft(), path);
}
