/*
 * A list box whose items scroll vertically inside a clipped scroll container, with up and down
 * arrows stacked above and below it in a vertical stack layout. The arrows step by fItemsToScroll
 * item heights, and an auto-scroll mode glides the items container between fScrollMin and
 * fScrollMax, reversing after each arrival and pausing for fDelayTime between glides. Glides move
 * the items container itself through mSetLocation with arrival callbacks, and the scroll bar's
 * thumb is snapped to follow. Properties declared in mDeclareMetaData reach the fields and child
 * parts only through mOnPropertyChanged, and the setters write those properties too. The list must
 * be attached to the UI to be registered for the updates that drive the delay and the glides.
 */
#include "Source/Spine/tScrollingListBox.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <cstdlib>

// Used as the scroll container's margin, and included in mGetAvailableHeightForScrollBox through
// that margin.
const tUIThickness kDefaultScrollBoxMargin(0, 3);
const tUIThickness kDefaultItemsContainerPadding(3);

namespace
{

// Each property name is built once as a function-local static, so every comparison uses the same
// tString.
#define SCROLLING_LIST_PROPERTY_NAME(function, text)                                               \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

SCROLLING_LIST_PROPERTY_NAME(kAutoScroll, "AutoScroll")
SCROLLING_LIST_PROPERTY_NAME(kAutoScrollRate, "AutoScrollRate")
SCROLLING_LIST_PROPERTY_NAME(kUserScrollRate, "UserScrollRate")
SCROLLING_LIST_PROPERTY_NAME(kDelayTime, "DelayTime")
SCROLLING_LIST_PROPERTY_NAME(kNumOfItemsToScroll, "NumOfItemsToScroll")
SCROLLING_LIST_PROPERTY_NAME(kScrollBarWidth, "ScrollBarWidth")
SCROLLING_LIST_PROPERTY_NAME(kUpArrowImage, "UpArrowImage")
SCROLLING_LIST_PROPERTY_NAME(kDownArrowImage, "DownArrowImage")
SCROLLING_LIST_PROPERTY_NAME(kContainerImage, "ContainerImage")
SCROLLING_LIST_PROPERTY_NAME(kUpArrowImageStretchyOptions, "UpArrowImageStretchyOptions")
SCROLLING_LIST_PROPERTY_NAME(kDownArrowImageStretchyOptions, "DownArrowImageStretchyOptions")
SCROLLING_LIST_PROPERTY_NAME(kContainerImageStretchyOptions, "ContainerImageStretchyOptions")
SCROLLING_LIST_PROPERTY_NAME(kUpArrowSkin, "UpArrowSkin")
SCROLLING_LIST_PROPERTY_NAME(kDownArrowSkin, "DownArrowSkin")
SCROLLING_LIST_PROPERTY_NAME(kScrollableContainerSkin, "ScrollableContainerSkin")
SCROLLING_LIST_PROPERTY_NAME(kHighlightFont, "HighlightFont")

#undef SCROLLING_LIST_PROPERTY_NAME

bool Is(const tUIProperty* property, const tString& name)
{
    // Compares the whole name; -1 is passed as the length argument.
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

long VerticalExtent(const tUIControl* control)
{
    // A missing part takes no height.
    if (control == nullptr)
        return 0;
    const tUIThickness margin = control->mGetMargin();
    // Height plus top and bottom margin: 20 high with margins 2 and 2 gives 24.
    return control->mGetActualHeight(false) + long(margin.fTop) + long(margin.fBottom);
}

} // namespace

tScrollingListBox::tScrollingListBox()
{
    // The scroll container is taken out of the list and rebuilt into the stack below, between the
    // arrows.
    tScrollableContainerControl* scroll = mGetScrollContainer();
    tScrollBar* bar = mGetVerticalBar();
    if (scroll != nullptr)
    {
        mRemoveControl(scroll);
        scroll->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAlways);
        scroll->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
        scroll->mSetClippingEnabled(true);
        scroll->mSetVerticalAlignment(kVertAlignmentTop);
        scroll->mSetMargin(kDefaultScrollBoxMargin);
        // A mouse wheel over the items stops any glide through the same handler as the thumb.
        scroll->fPreviewMouseWheelEvent.mAddHandler<tScrollingListBox>(
            this, &tScrollingListBox::mThumbEventHandler);
        if (bar != nullptr)
        {
            // The arrows step by whole items themselves; the bar's own step
            // would move the list 10 pixels more beside the glide.
            bar->mSetSmallChange(0);
            if (tThumbButton* thumb = bar->mGetThumbButton())
            {
                fThumb = thumb;
                thumb->fMouseDragEvent.mAddHandler<tScrollingListBox>(
                    this, &tScrollingListBox::mThumbEventHandler);
                thumb->fMouseLeftButtonDownEvent.mAddHandler<tScrollingListBox>(
                    this, &tScrollingListBox::mThumbEventHandler);
                thumb->fMouseLeftButtonUpEvent.mAddHandler<tScrollingListBox>(
                    this, &tScrollingListBox::mThumbEventHandler);
            }
        }
        // The viewport's size decides the scroll range, so its changes refit the container.
        if (tUIControl* content = scroll->mGetContentContainer())
            content->fSizeChangedEvent.mAddHandler<tScrollingListBox>(
                this, &tScrollingListBox::mOnPartSizeChanged);
    }
    if (tUIControl* items = mGetItemsContainer())
    {
        items->mSetPadding(kDefaultItemsContainerPadding);
        items->mSetClippingEnabled(true);
        items->fSizeChangedEvent.mAddHandler<tScrollingListBox>(
            this, &tScrollingListBox::mOnPartSizeChanged);
    }
    if (bar != nullptr)
    {
        tRepeatingButton* up = bar->mGetBackArrow();
        tRepeatingButton* down = bar->mGetForwardArrow();
        for (tRepeatingButton* arrow : {up, down})
        {
            if (arrow == nullptr)
                continue;
            // The arrows fill the width and size their height to their content, and
            // mFitScrollContainer reads that height.
            arrow->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitContent);
            arrow->mSetHorizontalAlignment(kHorzAlignmentCenter);
            arrow->mSetClippingEnabled(false);
            arrow->fSizeChangedEvent.mAddHandler<tScrollingListBox>(
                this, &tScrollingListBox::mOnPartSizeChanged);
        }
        // After the bar's own handlers, which the arrows keep.
        if (up != nullptr)
            up->fClickEvent.mAddHandler<tScrollingListBox>(this,
                                                           &tScrollingListBox::mOnUpArrowClick);
        if (down != nullptr)
            down->fClickEvent.mAddHandler<tScrollingListBox>(this,
                                                             &tScrollingListBox::mOnDownArrowClick);
        fUpArrow = up;
        fDownArrow = down;
    }
    // Up arrow, scroll container and down arrow are stacked top to bottom in that order.
    fStack = new tStackLayout();
    fStack->mSetOrientation(kOrientationVertical);
    fStack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fStack->mSetHorizontalAlignment(kHorzAlignmentCenter);
    fStack->mSetVerticalAlignment(kVertAlignmentTop);
    if (fUpArrow != nullptr)
        fStack->mAddControl(fUpArrow);
    if (scroll != nullptr)
        fStack->mAddControl(scroll);
    if (fDownArrow != nullptr)
        fStack->mAddControl(fDownArrow);
    // Calls tUIControl's mAddControl directly, so the stack is added through the plain control
    // path.
    tUIControl::mAddControl(fStack);
}

tScrollingListBox::~tScrollingListBox()
{
    // The parts outlive this part of the list box by a little: they must not
    // call back into it.
    for (tUIControl* part : {fUpArrow, fDownArrow, mGetItemsContainer()})
        if (part != nullptr)
            part->fSizeChangedEvent.mRemoveHandler<tScrollingListBox>(
                this, &tScrollingListBox::mOnPartSizeChanged);
    // The viewport was hooked in the constructor and is unhooked here as well.
    if (tScrollableContainerControl* scroll = mGetScrollContainer())
        if (tUIControl* content = scroll->mGetContentContainer())
            content->fSizeChangedEvent.mRemoveHandler<tScrollingListBox>(
                this, &tScrollingListBox::mOnPartSizeChanged);
    // The items container may still be registered for a glide; it and the list are taken off the
    // update list.
    if (tUIControl* items = mGetItemsContainer())
        tUIManager::mUnregisterControlFromUpdates(items);
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tScrollingListBox::mStaticGetMetaData()
{
    return tObjectMetaData<tScrollingListBox>::mGetInstance();
}

tUIMetaData* tScrollingListBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tScrollingListBox::mDeclareMetaData(tUIMetaData& table)
{
    // These properties notify the list, so each change reaches mOnPropertyChanged, and they mark
    // rendering as affected; the stretchy options only notify.
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<bool>(kAutoScroll(), kRendering, true);
    table.mDeclareProperty<int32_t>(kAutoScrollRate(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kUserScrollRate(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kDelayTime(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kNumOfItemsToScroll(), kRendering, 0);
    // Bars default to 20 pixels wide.
    table.mDeclareProperty<int32_t>(kScrollBarWidth(), kRendering, 20);
    table.mDeclareProperty<tString>(kUpArrowImage(), kRendering, tString());
    table.mDeclareProperty<tString>(kDownArrowImage(), kRendering, tString());
    table.mDeclareProperty<tString>(kContainerImage(), kRendering, tString());
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kUpArrowImageStretchyOptions(),
                                                  kPropertyNotifyOwner, kUIEmptyStretchyDesc);
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kDownArrowImageStretchyOptions(),
                                                  kPropertyNotifyOwner, kUIEmptyStretchyDesc);
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kContainerImageStretchyOptions(),
                                                  kPropertyNotifyOwner, kUIEmptyStretchyDesc);
    table.mDeclareProperty<tString>(kUpArrowSkin(), kRendering, tString());
    table.mDeclareProperty<tString>(kDownArrowSkin(), kRendering, tString());
    table.mDeclareProperty<tString>(kScrollableContainerSkin(), kRendering, tString());
}

void tScrollingListBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tScrollingListBox::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tScrollingListBox::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles its own properties first; a null property then has nothing to
    // dispatch.
    tListBox::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    // Each lambda reads the property's current value from the table, falling back to 0, an empty
    // string or the empty stretchy description when nothing can be read.
    auto number = [&](const tString& name)
    {
        int32_t value = 0;
        table->mGetPropertyValue<int32_t>(this, name, value);
        return value;
    };
    auto text = [&](const tString& name)
    {
        tString value;
        table->mGetPropertyValue<tString>(this, name, value);
        return value;
    };
    auto desc = [&](const tString& name)
    {
        tUIStretchyBitmapDesc value = kUIEmptyStretchyDesc;
        table->mGetPropertyValue<tUIStretchyBitmapDesc>(this, name, value);
        return value;
    };
    tScrollableContainerControl* scroll = mGetScrollContainer();
    // Each property updates a field or a child part; names not listed here are left to the base
    // class.
    if (Is(property, kAutoScroll()))
    {
        bool on = true;
        table->mGetPropertyValue<bool>(this, kAutoScroll(), on);
        fAutoScroll = on;
    }
    else if (Is(property, kAutoScrollRate()))
        fAutoScrollRate = number(kAutoScrollRate());
    else if (Is(property, kUserScrollRate()))
        fUserScrollRate = number(kUserScrollRate());
    else if (Is(property, kDelayTime()))
        fDelayTime = number(kDelayTime());
    else if (Is(property, kNumOfItemsToScroll()))
        fItemsToScroll = number(kNumOfItemsToScroll());
    else if (Is(property, kScrollBarWidth()))
    {
        // A negative width is no width.
        const unsigned long width =
            static_cast<unsigned long>(std::max<int32_t>(0, number(kScrollBarWidth())));
        if (tScrollBar* bar = mGetVerticalBar())
        {
            // The thumb is resized with the bar so it spans the bar's full width.
            bar->mSetWidth(width);
            if (tThumbButton* thumb = bar->mGetThumbButton())
                thumb->mSetWidth(width);
        }
    }
    else if (Is(property, kScrollableContainerSkin()))
    {
        if (scroll != nullptr)
            scroll->mSetSkin(text(kScrollableContainerSkin()));
    }
    else if (Is(property, kUpArrowSkin()))
    {
        if (fUpArrow != nullptr)
            fUpArrow->mSetSkin(text(kUpArrowSkin()));
    }
    else if (Is(property, kDownArrowSkin()))
    {
        if (fDownArrow != nullptr)
            fDownArrow->mSetSkin(text(kDownArrowSkin()));
    }
    else if (Is(property, kUpArrowImage()))
    {
        // The path is kept so that stretchy options given later can reload the background with it.
        fUpArrowImage = text(kUpArrowImage());
        if (fUpArrow != nullptr)
            fUpArrow->mSetBackground(fUpArrowImage, nullptr);
    }
    else if (Is(property, kDownArrowImage()))
    {
        fDownArrowImage = text(kDownArrowImage());
        if (fDownArrow != nullptr)
            fDownArrow->mSetBackground(fDownArrowImage, nullptr);
    }
    else if (Is(property, kContainerImage()))
    {
        fContainerImage = text(kContainerImage());
        if (scroll != nullptr && scroll->mGetContentContainer() != nullptr)
            scroll->mGetContentContainer()->mSetBackground(fContainerImage, nullptr);
    }
    else if (Is(property, kUpArrowImageStretchyOptions()))
        mSetChildImageStretchyOptions(kScrollingListBoxUpArrow,
                                      desc(kUpArrowImageStretchyOptions()));
    else if (Is(property, kContainerImageStretchyOptions()))
        mSetChildImageStretchyOptions(kScrollingListBoxContainer,
                                      desc(kContainerImageStretchyOptions()));
    else if (Is(property, kDownArrowImageStretchyOptions()))
        mSetChildImageStretchyOptions(kScrollingListBoxDownArrow,
                                      desc(kDownArrowImageStretchyOptions()));
    else if (Is(property, kHighlightFont()))
        fHighlightFontGiven = true;
}

void tScrollingListBox::mSetChildImageStretchyOptions(eScrollingListBoxChild child,
                                                      const tUIStretchyBitmapDesc& desc)
{
    // The switch picks the child control and the image path stored for it.
    tUIControl* control = nullptr;
    const tString* path = nullptr;
    switch (child)
    {
    case kScrollingListBoxUpArrow:
        control = fUpArrow;
        path = &fUpArrowImage;
        break;
    case kScrollingListBoxContainer:
        if (tScrollableContainerControl* scroll = mGetScrollContainer())
            control = scroll->mGetContentContainer();
        path = &fContainerImage;
        break;
    case kScrollingListBoxDownArrow:
        control = fDownArrow;
        path = &fDownArrowImage;
        break;
    }
    if (control == nullptr)
        return;
    // Only a background that is already stretchy bitmap data takes the options; any other
    // background is left as it is.
    auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(control->mGetBackground());
    if (stretchy == nullptr)
        return;
    // The options are converted to their graphics form and stored on the present background before
    // any reload.
    tUIStretchyBitmapDesc graphicsDesc = gUIStretchyDescToGraphics(desc);
    stretchy->fStretchyDesc = graphicsDesc;
    // Options given before their image keep the picture there is.
    if (!path->mIsEmpty())
        control->mSetBackground(*path, &graphicsDesc);
}

void tScrollingListBox::mSetNumOfItemsToScroll(long count)
{
    // Goes through the property table, so mOnPropertyChanged updates fItemsToScroll just as it
    // would for a value given by the layout.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kNumOfItemsToScroll(), int32_t(count));
}

void tScrollingListBox::mSetDelayTime(long seconds)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kDelayTime(), int32_t(seconds));
}

void tScrollingListBox::mSetAutoScrollRate(long rate)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kAutoScrollRate(), int32_t(rate));
}

void tScrollingListBox::mFinishedLoading()
{
    // A highlight font that the layout gave is kept.
    if (fHighlightFontGiven)
        return;
    tFont font;
    // Otherwise the highlight uses the list's own font.
    mGetFont(font);
    // Written by the list itself: not a font the layout gave.
    mSetHighlightFont(font);
    // Cleared in case setting the font marked it as given, so only a layout-given font counts.
    fHighlightFontGiven = false;
}

void tScrollingListBox::mOnSizeChanged(tUINotifyEventArgs*)
{
    mFitScrollContainer();
}

void tScrollingListBox::mOnPartSizeChanged(void*, tUINotifyEventArgs*)
{
    mFitScrollContainer();
}

void tScrollingListBox::mFitScrollContainer()
{
    tScrollableContainerControl* scroll = mGetScrollContainer();
    if (scroll == nullptr)
        return;
    // A list shorter than its arrows leaves the items no room, not 4 GB of it.
    scroll->mSetHeight(static_cast<unsigned long>(std::max(0L, mGetAvailableHeightForScrollBox())));
    // A new viewport height changes how far the items can scroll.
    mUpdateScrollMax();
}

void tScrollingListBox::mAddItem(tUIControl* item)
{
    tUIItemsControl::mAddItem(item);
    // Each added item can lengthen the items container, so the range is recomputed.
    mUpdateScrollMax();
}

void tScrollingListBox::mUpdateScrollMax()
{
    tScrollableContainerControl* scroll = mGetScrollContainer();
    tUIControl* items = mGetItemsContainer();
    if (scroll == nullptr || items == nullptr || scroll->mGetContentContainer() == nullptr)
        return;
    // The scroll range is how much taller the items are than the viewport: 500 against 138 gives
    // 362, and items shorter than the viewport give 0.
    const long max =
        items->mGetActualHeight(false) - scroll->mGetContentContainer()->mGetActualHeight(false);
    fScrollMax = int32_t(std::max(0L, max));
}

long tScrollingListBox::mGetAvailableHeightForScrollBox() const
{
    // The stack fills the client area: inside the list's border and padding.
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    long height = mGetActualHeight(false) - long(border.fTop) - long(border.fBottom) -
                  long(padding.fTop) - long(padding.fBottom);
    // With a list 200 high, borders of 1, padding of 3 and arrows of 24 each, 144 is left; a
    // scroll margin of 3 above and below brings it to 138.
    height -= VerticalExtent(fUpArrow) + VerticalExtent(fDownArrow);
    if (tScrollableContainerControl* scroll = mGetScrollContainer())
    {
        const tUIThickness margin = scroll->mGetMargin();
        height -= long(margin.fTop) + long(margin.fBottom);
    }
    return height;
}

long tScrollingListBox::mGetListBoxItemHeight(long index) const
{
    // An empty list has no item height, so an arrow step is 0.
    if (mGetItemCount() == 0)
        return 0;
    tUIControl* item = mGetListBoxItemAt(index);
    return item != nullptr ? item->mGetActualHeight(true) : 0;
}

tScrollBar* tScrollingListBox::mGetVerticalBar() const
{
    tScrollableContainerControl* scroll = mGetScrollContainer();
    return scroll != nullptr ? scroll->mGetVerticalScrollBar() : nullptr;
}

long tScrollingListBox::mItemsContainerOffset() const
{
    tUIControl* items = mGetItemsContainer();
    // Glides place the items container at a negative top, so its absolute value is the scrolled
    // distance: a top of -40 is an offset of 40.
    return items != nullptr ? std::labs(items->mGetActualTop(true)) : 0;
}

void tScrollingListBox::mStopScrolling()
{
    // A delay end of 0 makes the next update start a fresh delay before auto-scrolling again.
    fScrollMode = kScrollIdle;
    fDelayEnd = 0.0;
    if (tUIControl* items = mGetItemsContainer())
    {
        // The items container leaves the update list and is placed where it already is with a rate
        // of 0, so it stops in place.
        tUIManager::mUnregisterControlFromUpdates(items);
        items->mSetLocation(items->mGetLeft(), items->mGetTop(), 0);
    }
}

void tScrollingListBox::mUserScrollArrived(tUIControl*, void* data)
{
    // The list passed itself as the callback data when it started the glide.
    auto* list = static_cast<tScrollingListBox*>(data);
    // The thumb was last placed a step short of the arrival.
    list->mSnapThumbToValue();
    list->fScrollMode = kScrollIdle;
    list->fDelayEnd = 0.0;
}

void tScrollingListBox::mAutoScrollArrived(tUIControl*, void* data)
{
    auto* list = static_cast<tScrollingListBox*>(data);
    list->mSnapThumbToValue();
    // Each automatic glide ends by reversing direction, so the list moves back and forth between
    // the ends.
    list->fScrollingDown = !list->fScrollingDown;
    // kScrollAutoEnded is neither auto nor user mode, so the next update after the delay starts
    // the glide back.
    list->fScrollMode = kScrollAutoEnded;
    list->fDelayEnd = 0.0;
}

void tScrollingListBox::mUserScrollContent()
{
    fScrollMode = kScrollUser;
    // The container's top goes to -fScrollValue at the user rate, and mUserScrollArrived runs when
    // it arrives.
    if (tUIControl* items = mGetItemsContainer())
        items->mSetLocation(items->mGetLeft(), -long(fScrollValue),
                            static_cast<unsigned long>(long(fUserScrollRate)),
                            &tScrollingListBox::mUserScrollArrived, this);
}

void tScrollingListBox::mAutoScrollContent()
{
    fScrollMode = kScrollAuto;
    // Auto glides always run to an end: down to fScrollMax, up to fScrollMin.
    const long target = fScrollingDown ? fScrollMax : fScrollMin;
    if (tUIControl* items = mGetItemsContainer())
        items->mSetLocation(items->mGetLeft(), -target,
                            static_cast<unsigned long>(long(fAutoScrollRate)),
                            &tScrollingListBox::mAutoScrollArrived, this);
}

void tScrollingListBox::mSnapThumbToValue()
{
    tScrollBar* bar = mGetVerticalBar();
    if (bar == nullptr)
        return;
    // The value comes from where the items really are, not from the target, so the thumb matches
    // the glide's present position.
    fScrollValue = int32_t(mItemsContainerOffset());
    bar->mSetValue(fScrollValue);
    bar->mSnapToValue();
}

void tScrollingListBox::mThumbEventHandler(void*, tUIMouseEventArgs*)
{
    // Pressing, dragging or wheeling interrupts a glide; fDelayEnd reset restarts the pause before
    // any auto-scroll.
    if (fScrollMode == kScrollAuto || fScrollMode == kScrollUser)
        mStopScrolling();
    fDelayEnd = 0.0;
}

void tScrollingListBox::mOnUpArrowClick(void*, tUINotifyEventArgs* args)
{
    mArrowClicked(false);
    // Marked handled after the list's own step.
    if (args != nullptr)
        args->mSetHandled(true);
}

void tScrollingListBox::mOnDownArrowClick(void*, tUINotifyEventArgs* args)
{
    mArrowClicked(true);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tScrollingListBox::mArrowClicked(bool down)
{
    // Steps from where the items are now, so a glide that is cut short does not add to its old
    // target.
    mStopScrolling();
    const long value = mItemsContainerOffset();
    // A negative count from the layout is no step.
    const long step = std::max(0L, long(fItemsToScroll)) * mGetListBoxItemHeight(0);
    long next = 0;
    if (down)
        next = value + step < fScrollMax ? value + step : fScrollMax;
    else
        next = fScrollMin < value - step ? value - step : fScrollMin;
    // Within the ends even when the maximum shrank under the list.
    fScrollValue = int32_t(std::clamp(next, long(fScrollMin), long(fScrollMax)));
    mUserScrollContent();
}

void tScrollingListBox::mOnUpdate(double now)
{
    tListBox::mOnUpdate(now);
    // A delay end of 0 means no pause is running, so one starts now and lasts fDelayTime.
    if (fDelayEnd == 0.0)
        fDelayEnd = now + double(fDelayTime);
    // During the pause an arrow's glide still moves the thumb, but no auto glide starts.
    if (now < fDelayEnd)
    {
        fLastUpdateTime = now;
        if (fScrollMode == kScrollUser)
            mSnapThumbToValue();
        return;
    }
    // After the pause, a running auto glide is followed by the thumb; otherwise, with auto-scroll
    // on, a new glide starts toward the current end.
    if (fScrollMode == kScrollAuto)
        mSnapThumbToValue();
    else if (fAutoScroll)
        mAutoScrollContent();
    else if (fScrollMode == kScrollUser)
        // Without automatic glides the thumb still follows an arrow's glide.
        mSnapThumbToValue();
    fLastUpdateTime = now;
}

void tScrollingListBox::mOnAttachedToUI()
{
    tListBox::mOnAttachedToUI();
    // Registration is checked first, so attaching again does not register twice.
    if (!tUIManager::mIsControlRegisteredForUpdates(this))
        tUIManager::mRegisterControlForUpdates(this);
}

void tScrollingListBox::mOnDetachedFromUI()
{
    tListBox::mOnDetachedFromUI();
    // Detached lists get no more updates, so their delay and glides stop advancing.
    if (tUIManager::mIsControlRegisteredForUpdates(this))
        tUIManager::mUnregisterControlFromUpdates(this);
}
