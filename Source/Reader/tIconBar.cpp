/*
 * Runs a scrolling bar of icon buttons. The bar holds a dock layout: its left and right panels
 * carry the back, forward and close buttons, and its clipped middle area holds a stack of the
 * icons. Properties declared in the metadata table come back through mOnPropertyChanged into
 * fields that the sizing, hover and selection code read. Mouse moves either drag the stack or
 * hover an icon, enlarging it alone or in a bubble around the pointer and moving the one name
 * label into it; a click selects one icon, enlarges it and centers it. A static list of live bars
 * and a watcher of destroyed controls clear each bar's pointers to icons and the label.
 */
#include "Source/Reader/tIconBar.h"

#include "Application/tMouseEvent.h"
#include "Source/Reader/tIconButton.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

const tColor tIconBar::kDefaultLabelFontColor(255, 255, 255, 150);
// Default-constructed; mEnlargeSelectedIcons gives it to selected icons so they are drawn without
// skew.
const tDistortionPoints tIconBar::kZeroDistortion;
// Width over height of the maximum icon size, shared by every bar because it is static.
// mOnPropertyChanged sets it, and it gives the icon heights in mGetModifiedIconSize and the bubble
// sizing.
float tIconBar::fIconAspectRatio = 1.0f;
long tIconBar::fOscillatingDir = 0;

namespace
{

// Each name is built on its function's first call and kept in a function-local static, so no name
// depends on the order in which globals are initialized.
#define ICON_BAR_PROPERTY_NAME(function, text)                                                     \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

ICON_BAR_PROPERTY_NAME(kStartIndex, "StartIndex")
ICON_BAR_PROPERTY_NAME(kMaxIconWidth, "MaxIconWidth")
ICON_BAR_PROPERTY_NAME(kMaxIconHeight, "MaxIconHeight")
ICON_BAR_PROPERTY_NAME(kScrollChange, "ScrollChange")
ICON_BAR_PROPERTY_NAME(kBackArrowImage, "BackArrowImage")
ICON_BAR_PROPERTY_NAME(kForwardArrowImage, "ForwardArrowImage")
ICON_BAR_PROPERTY_NAME(kCloseButtonImage, "CloseButtonImage")
ICON_BAR_PROPERTY_NAME(kOrientation, "Orientation")
ICON_BAR_PROPERTY_NAME(kIconSpacing, "IconSpacing")
ICON_BAR_PROPERTY_NAME(kIconPrefix, "IconPrefix")
ICON_BAR_PROPERTY_NAME(kMouseOverEffect, "MouseOverEffect")
ICON_BAR_PROPERTY_NAME(kBubbleRadius, "BubbleRadius")
ICON_BAR_PROPERTY_NAME(kBubbleFluidity, "BubbleFluidity")
ICON_BAR_PROPERTY_NAME(kMaxStoppingDistance, "MaxStoppingDistance")
ICON_BAR_PROPERTY_NAME(kStoppingDistanceFactor, "StoppingDistanceFactor")
ICON_BAR_PROPERTY_NAME(kBookmarkScaleSize, "BookmarkScaleSize")
ICON_BAR_PROPERTY_NAME(kBookmarkHorzAlignment, "BookmarkHorzAlignment")
ICON_BAR_PROPERTY_NAME(kBookmarkVertAlignment, "BookmarkVertAlignment")
ICON_BAR_PROPERTY_NAME(kFont, "Font")
ICON_BAR_PROPERTY_NAME(kTop, "Top")

#undef ICON_BAR_PROPERTY_NAME

bool Is(const tUIProperty* property, const tString& name)
{
    // Exact name match; the comparison returns zero for equal strings.
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// Whole pixels of a computed size: toward zero, within 32 bits, and 0 for a
// value that is not a number.
long Pixels(double value)
{
    // Only NaN compares unequal to itself, so a NaN size becomes 0 here instead of reaching the
    // clamp.
    if (!(value == value))
        return 0;
    // Clamped to the 32-bit range, then the conversion to long drops the fraction toward zero:
    // 104.99 gives 104, -3.7 gives -3 and 1e12 gives 2147483647.
    return long(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                           double(std::numeric_limits<int32_t>::max())));
}

// The bars alive, for the watcher of destroyed icons.
std::vector<tIconBar*>& LiveBars()
{
    // The constructor adds each bar and the destructor erases it, so mControlDestroyed only
    // reaches bars that still exist.
    static std::vector<tIconBar*> bars;
    return bars;
}

} // namespace

// Acts only while the stack glides. Zeroing the speed and dropping the callback before
// mAnimationEnded keeps the glide from going on or reporting an end it never reached.
void tIconBar::tIconStack::mStopMoving()
{
    if (!mIsPositionAnimating())
        return;
    mPositionAnimation().fSpeed = 0;
    mPositionAnimation().fCallback = nullptr;
    mAnimationEnded();
}

// Construction

tIconBar::tIconBar()
{
    // Builds the tree: the bar holds the dock layout, which holds the icon area (with the icon
    // stack inside) and the two side panels carrying the three buttons.
    fDockLayout = new tDockLayout();
    fDockLayout->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);

    fIconArea = new tDirectLayout();
    fIconArea->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fIconArea->mSetHorizontalAlignment(kHorzAlignmentCenter);
    // Icons scrolled past either end go under the arrows' panels, not over them.
    fIconArea->mSetClippingEnabled(true);
    // The stack fits its icons, so its size along the axis grows with each icon and can exceed the
    // icon area; the area's clipping hides the rest.
    fIconStack = new tIconStack();
    fIconStack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    fIconStack->mSetOrientation(kOrientationHorizontal);
    fIconStack->mSetVerticalAlignment(kVertAlignmentBottom);
    fIconStack->mSetHorizontalAlignment(kHorzAlignmentLeft);
    fIconStack->mSetMargin(tUIThickness(0, 0, 0, 20));
    fIconArea->mAddControl(fIconStack);

    fLeftPanel = new tDirectLayout();
    fRightPanel = new tDirectLayout();
    fBackArrowButton = new tButton();
    fForwardArrowButton = new tButton();
    fCloseButton = new tButton();
    // The arrows and the close button take their size from their content, which is the image
    // mOnPropertyChanged sets as their background.
    for (tButton* button : {fBackArrowButton, fForwardArrowButton, fCloseButton})
        button->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    fBackArrowButton->mSetVerticalAlignment(kVertAlignmentMiddle);
    fBackArrowButton->mSetHorizontalAlignment(kHorzAlignmentRight);
    fForwardArrowButton->mSetVerticalAlignment(kVertAlignmentMiddle);
    fForwardArrowButton->mSetHorizontalAlignment(kHorzAlignmentLeft);
    fCloseButton->mSetHorizontalAlignment(kHorzAlignmentRight);
    fLeftPanel->mAddControl(fBackArrowButton);
    fRightPanel->mAddControl(fForwardArrowButton);
    fRightPanel->mAddControl(fCloseButton);

    // The icon area has no side: as the last such child it takes what the
    // panels leave.
    fDockLayout->mAddControl(fIconArea);
    fDockLayout->mAddControl(fLeftPanel);
    fDockLayout->mAddControl(fRightPanel);
    // Docks the panels for the orientation that stands now; a later Orientation change calls it
    // again.
    mSetUpArrowDocks();
    // The dock layout is the only child added through the base class here. mArrangeChildren
    // arranges it over the whole bar and every other child inside the client area.
    tUIControl::mAddControl(fDockLayout);

    // The label is given no parent here: mUpdateIconLabel puts it inside the hovered icon. The bar
    // owns it and deletes it in the destructor.
    fIconLabel = new tLabel();
    fIconLabel->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitContent);
    fIconLabel->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
    fIconLabel->mSetFont(tFont(tString(kDefaultLabelFontName), kDefaultLabelFontSize,
                               kDefaultLabelFontColor, kDefaultLabelFontStyle,
                               kDefaultFontShadowColor, kDefaultFontStyleName, kDefaultFontCase,
                               kDefaultFontTracking, kDefaultFontLineSpacing));
    // Watched, like each icon, so that if something else destroys the label, mForgetControl clears
    // fIconLabel instead of keeping a dangling pointer.
    fIconLabel->mMarkWatched();

    fMouseLeftButtonDownEvent.mAddHandler<tIconBar>(this, &tIconBar::mMouseLeftButtonDownHandler);
    fMouseLeftButtonUpEvent.mAddHandler<tIconBar>(this, &tIconBar::mMouseLeftButtonUpHandler);
    fMouseMoveEvent.mAddHandler<tIconBar>(this, &tIconBar::mMouseOverHandler);
    fMouseWheelEvent.mAddHandler<tIconBar>(this, &tIconBar::mMouseWheelHandler);
    fMouseDragEvent.mAddHandler<tIconBar>(this, &tIconBar::mMouseDragHandler);
    fBackArrowButton->fClickEvent.mAddHandler<tIconBar>(this, &tIconBar::mBackArrowClickHandler);
    fForwardArrowButton->fClickEvent.mAddHandler<tIconBar>(this,
                                                           &tIconBar::mForwardArrowClickHandler);
    fCloseButton->fClickEvent.mAddHandler<tIconBar>(this, &tIconBar::mCloseButtonClickHandler);

    // Default skew of 10 along and 5 across for the icons on either side of the selection.
    mSetIconSkew(10, 5);
    // Taken before any property is read, so this is the field's initial maximum stopping distance.
    fReleaseDistanceToGo = long(fMaxStoppingDistance);
    // Registration and watcher come last, once every pointer that mForgetControl compares against
    // exists.
    LiveBars().push_back(this);
    tUIControl::mAddDestroyedWatcher(&tIconBar::mControlDestroyed);
}

tIconBar::~tIconBar()
{
    // Erased first, so the icons and label destroyed below are not reported back to this
    // half-destroyed bar.
    std::erase(LiveBars(), this);
    fSelectedIcons.clear();
    fHoveredIcon = nullptr;
    // Whichever icon holds the label, it goes once, here.
    if (fIconLabel != nullptr)
    {
        // Detached before deletion, so the icon that held it keeps no pointer to a deleted child.
        mTakeLabelOutOfParent();
        delete fIconLabel;
        fIconLabel = nullptr;
    }
}

tUIMetaData* tIconBar::mStaticGetMetaData()
{
    return tObjectMetaData<tIconBar>::mGetInstance();
}

tUIMetaData* tIconBar::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tIconBar::mDeclareMetaData(tUIMetaData& table)
{
    // Owner-notify makes each change reach mOnPropertyChanged; the other two flags also mark
    // rendering or layout for update.
    constexpr uint32_t kNotify = kPropertyNotifyOwner;
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kLayout = kPropertyNotifyOwner | kPropertyAffectsLayout;
    table.mDeclareProperty<int32_t>(kStartIndex(), kNotify, 0);
    // Either maximum size left at 0 makes every size getter fall back on the default icon size.
    table.mDeclareProperty<int32_t>(kMaxIconWidth(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kMaxIconHeight(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kScrollChange(), kRendering, 0);
    table.mDeclareProperty<tString>(kBackArrowImage(), kRendering, tString());
    table.mDeclareProperty<tString>(kForwardArrowImage(), kRendering, tString());
    table.mDeclareProperty<tString>(kCloseButtonImage(), kRendering, tString());
    // The ranged control's "Orientation" already stands; this is skipped.
    table.mDeclareProperty<eOrientation>(kOrientation(), kLayout, kOrientationHorizontal);
    table.mDeclareProperty<int32_t>(kIconSpacing(), kLayout, 0);
    table.mDeclareProperty<tString>(kIconPrefix(), kNotify, tString());
    table.mDeclareProperty<eMouseOverEffect>(kMouseOverEffect(), kRendering,
                                             kMouseOverEffectPlateau);
    table.mDeclareProperty<int32_t>(kBubbleRadius(), kLayout, 0);
    table.mDeclareProperty<float>(kBubbleFluidity(), kLayout, 1.0f);
    table.mDeclareProperty<uint32_t>(kMaxStoppingDistance(), kLayout, 0u);
    table.mDeclareProperty<float>(kStoppingDistanceFactor(), kLayout, 1.0f);
    // These three declare no notification; mFinishedLoading reads them once through the getters at
    // the end of the file and copies them into tIconButton's statics.
    table.mDeclareProperty<float>(kBookmarkScaleSize(), 0, 1.0f);
    table.mDeclareProperty<eHorzAlignment>(kBookmarkHorzAlignment(), 0, kHorzAlignmentLeft);
    table.mDeclareProperty<eVertAlignment>(kBookmarkVertAlignment(), 0, kVertAlignmentTop);
}

void tIconBar::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tIconBar::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultIconBar");
}

// A horizontal bar docks the panels left and right, a vertical one top and bottom; the icon area
// fills what is left between them either way.
void tIconBar::mSetUpArrowDocks()
{
    const bool horizontal = mIsHorizontal();
    tDockLayout::mSetDock(fLeftPanel, horizontal ? kDockLeft : kDockTop);
    tDockLayout::mSetDock(fRightPanel, horizontal ? kDockRight : kDockBottom);
    // The panels stand across the bar's axis, as wide (or high) as their buttons.
    for (tDirectLayout* panel : {fLeftPanel, fRightPanel})
    {
        if (horizontal)
        {
            panel->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFillParent);
            panel->mSetVerticalAlignment(kVertAlignmentMiddle);
        }
        else
        {
            panel->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
            panel->mSetHorizontalAlignment(kHorzAlignmentCenter);
        }
    }
}

// The base handler runs first so its own properties are handled before this bar's. Each branch
// reads the new value back from the table into its field, and names that match no branch are
// ignored.
void tIconBar::mOnPropertyChanged(const tUIProperty* property)
{
    tRangedControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    const tString& name = property->mGetName();
    if (Is(property, kStartIndex()))
        table->mGetPropertyValue<int32_t>(this, name, fStartIndex);
    else if (Is(property, kScrollChange()))
        table->mGetPropertyValue<int32_t>(this, name, fScrollChange);
    else if (Is(property, kIconSpacing()))
        table->mGetPropertyValue<int32_t>(this, name, fIconSpacing);
    else if (Is(property, kIconPrefix()))
        table->mGetPropertyValue<tString>(this, name, fIconPrefix);
    else if (Is(property, kMouseOverEffect()))
        table->mGetPropertyValue<eMouseOverEffect>(this, name, fMouseOverEffect);
    else if (Is(property, kBubbleRadius()))
        table->mGetPropertyValue<int32_t>(this, name, fBubbleRadius);
    else if (Is(property, kBubbleFluidity()))
        table->mGetPropertyValue<float>(this, name, fBubbleFluidity);
    else if (Is(property, kMaxStoppingDistance()))
        table->mGetPropertyValue<uint32_t>(this, name, fMaxStoppingDistance);
    else if (Is(property, kStoppingDistanceFactor()))
        table->mGetPropertyValue<float>(this, name, fStoppingDistanceFactor);
    else if (Is(property, kMaxIconWidth()) || Is(property, kMaxIconHeight()))
    {
        // Reads into whichever of the two fields changed. Width 100 and height 150 give a ratio of
        // about 0.667; a 0 or negative side keeps the previous ratio.
        table->mGetPropertyValue<int32_t>(
            this, name, Is(property, kMaxIconWidth()) ? fMaxIconWidth : fMaxIconHeight);
        // Only a ratio of two real sizes: 0 or less falls back on 20 x 20.
        if (fMaxIconWidth > 0 && fMaxIconHeight > 0)
            fIconAspectRatio = float(fMaxIconWidth) / float(fMaxIconHeight);
    }
    else if (Is(property, kOrientation()))
    {
        // Re-docks the panels before the stack takes the new orientation, so both follow the same
        // axis.
        mSetUpArrowDocks();
        fIconStack->mSetOrientation(fOrientation);
    }
    else if (Is(property, kBackArrowImage()) || Is(property, kForwardArrowImage()) ||
             Is(property, kCloseButtonImage()))
    {
        tString path;
        table->mGetPropertyValue<tString>(this, name, path);
        // The close button is the fallback; the two tests below switch to an arrow and store the
        // path in that arrow's field.
        tButton* button = fCloseButton;
        if (Is(property, kBackArrowImage()))
        {
            fBackArrowImage = path;
            button = fBackArrowButton;
        }
        else if (Is(property, kForwardArrowImage()))
        {
            fForwardArrowImage = path;
            button = fForwardArrowButton;
        }
        else
            fCloseButtonImage = path;
        // The stored path also becomes the button's background, which its fit-content size
        // follows.
        button->mSetBackground(path, nullptr);
    }
    else if (Is(property, kFont()) && fIconLabel != nullptr)
    {
        // The label takes the bar's whole font, as mGetFont reports it after the change.
        tFont font;
        mGetFont(font);
        fIconLabel->mSetFont(font);
    }
}

void tIconBar::mDeviceChanged()
{
    // Rendering is invalidated before the base class handles the device change.
    mInvalidateRendering();
    tRangedControl::mDeviceChanged();
}

void tIconBar::mFinishedLoading()
{
    tRangedControl::mFinishedLoading();
    // A Top of 0 counts as unset, and the position the bar actually has is kept as the shown top.
    int32_t top = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kTop(), top);
    fShownTop = top != 0 ? long(top) : mGetActualTop(false);
    // The shelf starts shown only for a visible bar; hidden and collapsed both start hidden.
    fShelfState = fVisibility == kVisibilityVisible ? kShelfShown : kShelfHidden;
    mResetMouseFields();
    mResetReleaseDistanceToGo();
    // These are statics of tIconButton shared by all icon buttons, so the bar that finishes
    // loading last sets them for every icon.
    tIconButton::fBookmarkScaleSize = mGetBookmarkScaleSize();
    tIconButton::fBookmarkHorzAlignment = mGetBookmarkHorizontalAlignment();
    tIconButton::fBookmarkVertAlignment = mGetBookmarkVerticalAlignment();
}

// Non-collapsed children other than the dock layout are placed in the client area; the dock layout
// then gets the bar's full width and height from the origin.
void tIconBar::mArrangeChildren(tUIRect& rect)
{
    tUIRect client;
    mGetClientArea(tUIRect(0, 0, rect.fWidth, rect.fHeight), client);
    for (tUIControl* child : fControls)
    {
        if (child == fDockLayout || child->mGetVisibility() == kVisibilityCollapsed)
            continue;
        child->mArrange(client);
    }
    tUISize taken;
    mArrangeChildrenWithinControl(tUISize(rect.fWidth, rect.fHeight), taken);
    // The icons were just arranged: the range costs nothing to read now.
    if (fRangeStale)
        mRefreshStaleRange();
}

// A collapsed dock layout is not arranged, but its last actual size is still reported.
void tIconBar::mArrangeChildrenWithinControl(const tUISize& size, tUISize& out)
{
    if (fDockLayout->mGetVisibility() != kVisibilityCollapsed)
        fDockLayout->mArrange(tUIRect(0, 0, size.fWidth, size.fHeight));
    out = fDockLayout->mGetActualSize(false);
}

// Starts at the control itself, so an icon bar passed in is returned; null when no ancestor is a
// bar.
tIconBar* tIconBar::mGetParentIconBar(tUIControl* control)
{
    for (tUIControl* at = control; at != nullptr; at = at->mGetParent())
        if (auto* bar = dynamic_cast<tIconBar*>(at))
            return bar;
    return nullptr;
}

// Destroyed icons and the label

void tIconBar::mControlDestroyed(tUIControl* control)
{
    for (tIconBar* bar : LiveBars())
        bar->mForgetControl(control);
}

// The label is neither hovered nor selected, so forgetting it ends the work. For an icon, the
// hovered pointer and any selection entry go, and the label is rescued if it was inside.
void tIconBar::mForgetControl(tUIControl* control)
{
    if (control == fIconLabel)
    {
        fIconLabel = nullptr;
        return;
    }
    if (control == fHoveredIcon)
        fHoveredIcon = nullptr;
    std::erase(fSelectedIcons, control);
    // An icon deleted while it shows the label would take the label with it.
    if (fIconLabel != nullptr && fIconLabel->mGetParent() == control)
        control->mRemoveControl(fIconLabel);
}

// Detaches the label from whatever holds it without deleting it; nothing happens when there is no
// label or no parent.
void tIconBar::mTakeLabelOutOfParent()
{
    if (fIconLabel == nullptr)
        return;
    if (tUIControl* parent = fIconLabel->mGetParent())
        parent->mRemoveControl(fIconLabel);
}

// Unlike mTakeLabelOutOfParent, this only detaches the label from the hovered icon, leaving it
// wherever else it is.
void tIconBar::mTakeLabelOutOfHoveredIcon()
{
    if (fIconLabel != nullptr && fHoveredIcon != nullptr &&
        fIconLabel->mGetParent() == fHoveredIcon)
        fHoveredIcon->mRemoveControl(fIconLabel);
}

// Icons

void tIconBar::mSizeIcon(tUIControl* icon, const tUISize& size)
{
    // Negative sizes become 0 before the conversion to unsigned, so -5 gives 0 rather than a huge
    // width.
    icon->mSetSize(static_cast<unsigned long>(std::max<long>(size.fWidth, 0)),
                   static_cast<unsigned long>(std::max<long>(size.fHeight, 0)));
}

void tIconBar::mAddIcon(tUIControl* icon)
{
    if (icon == nullptr)
        return;
    // A negative spacing counts as 0.
    const auto spacing = static_cast<unsigned long>(std::max<int32_t>(fIconSpacing, 0));
    // Only the first icon gets the leading spacing and every icon the trailing one, so spacing 8
    // with three icons gives 8 before the first, 8 between each pair and 8 after the last.
    const unsigned long before = fIconStack->mGetControlCount() == 0 ? spacing : 0;
    icon->mSetMargin(tUIThickness(before, 0, spacing, 0));
    // Not clipped, so a child such as the label that mUpdateIconLabel adds can show beyond the
    // icon's own bounds.
    icon->mSetClippingEnabled(false);
    // New icons start at the normal, unhovered size.
    mSizeIcon(icon, mGetModifiedIconSize(true));
    icon->mMarkWatched();
    fIconStack->mAddControl(icon);
    // Max and the arrows follow at the bar's next arrangement.
    fRangeStale = true;
    mInvalidateLayout(false);
}

long tIconBar::mGetNumberOfIcons() const
{
    return long(fIconStack->mGetControlCount());
}

void tIconBar::mClearAllIcons()
{
    // The label goes first: deleting the icons below would otherwise delete it inside whichever
    // icon holds it.
    mTakeLabelOutOfParent();
    // A glide toward a place in the old icons would never report its end.
    if (fIconStack->mIsPositionAnimating())
    {
        fIconStack->mStopMoving();
        // The shelf counts as moving while the stack glides; when the bar itself is not animating,
        // stopping the glide leaves the shelf shown.
        if (fShelfState == kShelfMoving && !mIsPositionAnimating())
            fShelfState = kShelfShown;
    }
    fIconStack->mDeleteControls();
    fSelectedIcons.clear();
    fHoveredIcon = nullptr;
    // With no icons the value returns to 0 and the stack to the range minimum along the bar's
    // axis.
    mSetValueDirectly(0);
    if (mIsHorizontal())
        fIconStack->mSetLeft(fMin);
    else
        fIconStack->mSetTop(fMin);
    // Reset without reversing anything, since there are no icons left to reorder.
    fIconOrder = kDefaultIconOrder;
    fRangeStale = true;
    mInvalidateLayout(false);
}

// Reverses only on a real change, so alternating the two orders flips the icons each time and
// repeating one does nothing.
void tIconBar::mSetIconOrder(eIconOrder order)
{
    if (order == fIconOrder)
        return;
    fIconOrder = order;
    mReverseIconOrder();
}

void tIconBar::mReverseIconOrder()
{
    // The icons are copied out, the stack is cleared without deleting them, and they are added
    // back last to first.
    std::vector<tUIControl*> icons(fIconStack->mGetControlIterator(),
                                   fIconStack->mEndOfControlsIterator());
    fIconStack->mClearControls();
    for (auto it = icons.rbegin(); it != icons.rend(); ++it)
        fIconStack->mAddControl(*it);
}

// Sizes

tUISize tIconBar::mGetModifiedIconSize(bool normal) const
{
    // Either maximum side at 0 or below gives the default size, so the ratio is never used without
    // real sizes.
    if (fMaxIconWidth <= 0 || fMaxIconHeight <= 0)
        return tUISize(kDefaultIconWidth, kDefaultIconHeight);
    // Normal icons are 0.7 of the maximum width and hovered ones 0.85: with 100 x 150, normal is
    // 70 x 105 and hovered 85 x 127.
    const long width = Pixels(double(fMaxIconWidth) * (normal ? 0.7 : 0.85));
    // In float, as the ratio is: 70 / (100 / 150) gives 105, not 104.
    return tUISize(width, Pixels(double(float(width) / fIconAspectRatio)));
}

// A selected icon takes the full maximum size, or the default size when either maximum is unset.
tUISize tIconBar::mGetSelectedIconSize() const
{
    if (fMaxIconWidth <= 0 || fMaxIconHeight <= 0)
        return tUISize(kDefaultIconWidth, kDefaultIconHeight);
    return tUISize(fMaxIconWidth, fMaxIconHeight);
}

long tIconBar::mGetMidpointOfIcon(const tUIControl* icon)
{
    tUIRect rect;
    icon->mGetControlScreenRect(rect);
    // Screen x of the icon's middle, rounded half up: left 10 and width 25 give 10 + 12.5 + 0.5,
    // so 23.
    return long(double(rect.fLeft) + double(rect.fWidth) * 0.5 + 0.5);
}

void tIconBar::mSizeIconsWithinBubble(long x)
{
    // A radius or fluidity of 0 or below counts as 1, so the divisions below never divide by zero.
    const double radius = fBubbleRadius > 0 ? double(fBubbleRadius) : 1.0;
    const double fluidity = fBubbleFluidity > 0.0f ? double(fBubbleFluidity) : 1.0;
    const tUISize normal = mGetModifiedIconSize(true);
    const tUISize magnified = mGetModifiedIconSize(false);
    // Every midpoint from the layout as it stands, before any icon changes:
    // measured one by one after each change, the stack would be laid out
    // again for every icon.
    fIconStack->mGetActualWidth(true);
    std::vector<long> midpoints;
    midpoints.reserve(fIconStack->mGetControlCount());
    for (auto it = fIconStack->mGetControlIterator(); it != fIconStack->mEndOfControlsIterator();
         ++it)
        midpoints.push_back(mGetMidpointOfIcon(*it));
    // Walks the icons in the same order as midpoints, so index picks each icon's measured
    // midpoint. Only screen x is compared, whatever the orientation.
    std::size_t index = 0;
    for (auto it = fIconStack->mGetControlIterator(); it != fIconStack->mEndOfControlsIterator();
         ++it, ++index)
    {
        tUIControl* icon = *it;
        if (mIsSelectedIcon(icon))
            continue;
        const double distance = std::fabs(double(midpoints[index]) - double(x));
        tUISize size = normal;
        if (distance <= radius)
        {
            // Shrinks linearly from the magnified width at the pointer. Radius 100, fluidity 1 and
            // magnified width 85: distance 10 gives 76.5, so 76 x 114; distance 40 gives 51, below
            // normal 70, so the icon stays normal.
            const double width = (radius - distance / fluidity) / radius * double(magnified.fWidth);
            const tUISize bubble(Pixels(width), Pixels(double(float(width) / fIconAspectRatio)));
            // A bubble size only replaces the normal one when it is larger on both sides, so icons
            // never shrink below normal near the rim.
            if (bubble.fWidth > normal.fWidth && bubble.fHeight > normal.fHeight)
                size = bubble;
        }
        mSizeIcon(icon, size);
    }
}

// Hovering

void tIconBar::mUpdateIconLabel(tUIControl* button)
{
    // The text is the icon prefix followed by the icon's name.
    if (fIconLabel == nullptr || button == nullptr)
        return;
    tString text(fIconPrefix);
    text.mAppendString(button->mGetName());
    fIconLabel->mSetText(text);
    fIconLabel->mSetTop(kDefaultLabelTop);
    fIconLabel->mSetVisibility(kVisibilityVisible);
    // Moving to another icon first pulls the label out of the previously hovered one, so only one
    // icon ever holds it.
    if (fHoveredIcon != button)
        mTakeLabelOutOfHoveredIcon();
    // Selected icons get the label text but are never given the label itself.
    if (!mIsSelectedIcon(button) && fHoveredIcon != button)
        button->mAddControl(fIconLabel);
}

void tIconBar::mMouseOverHandler(void* sender, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    // Every move with event data is consumed, whether it drags, hovers or hits nothing.
    args->mSetHandled(true);
    // A drag while the button is held; a release outside the window leaves no
    // held bit, and the move is a hover again.
    if (fMouseButtonDown && (event->fButtons & kMouseButtonLeft) != 0)
    {
        // fMousePosition only moves on a drag or release, so small moves add up: with threshold 5,
        // moves of 2 give deltas 2, 4, then 6, which drags.
        const long position = mAxisPosition(args);
        const long delta = position - fMousePosition;
        fMouseDelta = delta;
        if (std::labs(delta) >= fMouseDragThreshold)
        {
            mOnMouseDrag(args);
            fMousePosition = position;
        }
        else if (std::labs(delta) < kDefaultMouseDragMax)
        {
            // Onto a button outside the icons (an arrow, the close button): let go.
            auto* under =
                dynamic_cast<tButtonBase*>(tUIManager::mHitTest(event->fX, event->fY, true));
            // A small move that lands on a button outside the icon stack ends the press as a
            // button-up would.
            if (under != nullptr && !under->mIsDescendantOf(fIconStack))
                mMouseLeftButtonUpHandler(sender, args);
        }
        else
        {
            // Reached only when fMouseDragThreshold is above kDefaultMouseDragMax and the move
            // falls between the two; the press is released at the new position.
            mMouseLeftButtonUpHandler(sender, args);
            fMousePosition = position;
        }
        return;
    }
    // The hover path: a move over nothing hit keeps the current hover state.
    tUIControl* under = tUIManager::mHitTest(event->fX, event->fY, true);
    if (under == nullptr)
        return;
    // Only buttons count as icons, and only those inside the icon stack; arrows and the close
    // button do not.
    tUIControl* button = dynamic_cast<tButtonBase*>(under) != nullptr ? under : nullptr;
    const bool onIcon = button != nullptr && button->mIsDescendantOf(fIconStack);
    // In bubble mode every icon is resized around the pointer's x. Leaving the icons only takes
    // the label away and keeps the sizes the last move gave.
    if (fMouseOverEffect == kMouseOverEffectBubble)
    {
        if (onIcon)
        {
            mSizeIconsWithinBubble(event->fX);
            mUpdateIconLabel(button);
            fHoveredIcon = button;
        }
        else if (fHoveredIcon != nullptr && !mIsSelectedIcon(fHoveredIcon))
        {
            mTakeLabelOutOfHoveredIcon();
            fHoveredIcon = nullptr;
        }
        return;
    }
    if (onIcon)
    {
        // In plateau mode, moving from one icon to another first returns the old one to normal
        // size unless it is selected.
        if (fHoveredIcon != nullptr && fHoveredIcon != button && !mIsSelectedIcon(fHoveredIcon))
            mSizeIcon(fHoveredIcon, mGetModifiedIconSize(true));
        if (!mIsSelectedIcon(button))
        {
            mSizeIcon(button, mGetModifiedIconSize(false));
            mUpdateIconLabel(button);
            fHoveredIcon = button;
        }
    }
    else if (fHoveredIcon != nullptr && !mIsSelectedIcon(fHoveredIcon) && under != fHoveredIcon &&
             !under->mIsDescendantOf(fHoveredIcon))
    {
        mSizeIcon(fHoveredIcon, mGetModifiedIconSize(true));
        mTakeLabelOutOfHoveredIcon();
        fHoveredIcon = nullptr;
    }
}

// Selection

void tIconBar::mClearSelectedIcons()
{
    // Only the list is emptied; the icons keep their current sizes and skew.
    fSelectedIcons.clear();
}

void tIconBar::mAddSelectedIcon(tUIControl* icon)
{
    // Only direct children of the icon stack can be selected, and each at most once.
    if (icon == nullptr || icon->mGetParent() != fIconStack)
        return;
    if (std::find(fSelectedIcons.begin(), fSelectedIcons.end(), icon) == fSelectedIcons.end())
        fSelectedIcons.push_back(icon);
}

bool tIconBar::mIsSelectedIcon(tUIControl* control) const
{
    // The control must still be a button inside the stack as well as listed, so a control moved
    // out of the stack stops counting as selected.
    return control != nullptr && dynamic_cast<tButtonBase*>(control) != nullptr &&
           control->mIsDescendantOf(fIconStack) &&
           std::find(fSelectedIcons.begin(), fSelectedIcons.end(), control) != fSelectedIcons.end();
}

void tIconBar::mMouseClickEventHandler(void* sender, tUINotifyEventArgs* args)
{
    // The sender is the clicked icon; anything outside this bar's stack is ignored.
    auto* icon = static_cast<tUIControl*>(sender);
    if (icon == nullptr || !icon->mIsDescendantOf(fIconStack))
        return;
    auto* iconButton = dynamic_cast<tIconButton*>(icon);
    // A click that ends a drag of the icon is consumed and changes no selection.
    if (iconButton != nullptr && iconButton->mWasDragged())
    {
        if (args != nullptr)
            args->mSetHandled(true);
    }
    else
    {
        // A click replaces any selection with this one icon, enlarges it, drops the hover label
        // and glides it to the center.
        fSelectedIcons.assign(1, icon);
        mSizeIcon(icon, mGetSelectedIconSize());
        mTakeLabelOutOfHoveredIcon();
        mCenterSelectedIcons(true);
    }
    mResetMouseFields();
}

void tIconBar::mEnlargeSelectedIcons()
{
    const tUISize normal = mGetModifiedIconSize(true);
    const tUISize selected = mGetSelectedIconSize();
    // Becomes true at the first selected icon: with A, B, C and B selected, A takes the before
    // skew, B none and C the after skew.
    bool passed = false;
    for (auto it = fIconStack->mGetControlIterator(); it != fIconStack->mEndOfControlsIterator();
         ++it)
    {
        tUIControl* icon = *it;
        auto* iconButton = dynamic_cast<tIconButton*>(icon);
        if (mIsSelectedIcon(icon))
        {
            passed = true;
            mSizeIcon(icon, selected);
            if (iconButton != nullptr)
                iconButton->mSetDistortion(kZeroDistortion);
        }
        else
        {
            mSizeIcon(icon, normal);
            if (iconButton != nullptr)
                iconButton->mSetDistortion(passed ? fAfterSelectionDistortion
                                                  : fBeforeSelectionDistortion);
        }
        if (iconButton != nullptr)
            iconButton->mSetDistortionEnabled(true);
    }
    // The arrows are re-enabled only when icons were added or cleared since the range was last
    // read; the maximum is recomputed every time.
    const bool stale = fRangeStale;
    mSetMax(mGetScrollMax());
    fRangeStale = false;
    if (stale)
        mEnableArrowButtons();
}

void tIconBar::mCenterSelectedIcons(bool animate)
{
    if (fSelectedIcons.empty())
        return;
    // Only an animated centering stops a mouse-driven glide first; an immediate one is set
    // directly.
    if (animate)
        mStopMouseAnimation();
    // The icon's middle and the stack's left in the icon area's coordinates,
    // wherever the area stands in the bar and the bar on the screen.
    const long width = fIconArea->mGetActualWidth(true);
    tUIRect area;
    fIconArea->mGetControlScreenRect(area);
    const long middle = mGetMidpointOfIcon(fSelectedIcons.front()) - long(area.fLeft);
    const long left = fIconStack->mGetActualLeft(true);
    // Puts the icon's middle at the area's middle: area width 400, stack left -100 and icon middle
    // 250 give 200 - 100 - 250 = -150, which moves the icon's middle to 200.
    mSetIconStackPosition(width / 2 + left - middle, animate);
}

// Skew, popup, label and the property setters

void tIconBar::mSetIconSkew(long x, long y)
{
    // Clamped to the 16-bit range before narrowing to int, so a large long cannot wrap to a
    // different skew.
    const int dx = int(std::clamp<long>(x, -32768, 32767));
    const int dy = int(std::clamp<long>(y, -32768, 32767));
    // Icons before the selection keep their left corners; with the default 10, 5 the top-right
    // corner moves by (-10, 5) and the bottom-right by (-10, -5).
    fBeforeSelectionDistortion.mSet(tDistortionPoints::kTopLeft, 0, 0);
    fBeforeSelectionDistortion.mSet(tDistortionPoints::kTopRight, -dx, dy);
    fBeforeSelectionDistortion.mSet(tDistortionPoints::kBottomLeft, 0, 0);
    fBeforeSelectionDistortion.mSet(tDistortionPoints::kBottomRight, -dx, -dy);
    // Icons after the selection move their left corners by (10, 0); the top-right corner moves by
    // (0, -5) and the bottom-right by (0, 5).
    fAfterSelectionDistortion.mSet(tDistortionPoints::kTopLeft, dx, 0);
    fAfterSelectionDistortion.mSet(tDistortionPoints::kTopRight, 0, -dy);
    fAfterSelectionDistortion.mSet(tDistortionPoints::kBottomLeft, dx, 0);
    fAfterSelectionDistortion.mSet(tDistortionPoints::kBottomRight, 0, dy);
}

tPopupControl* tIconBar::mSetPopup(tPopupControl* popup)
{
    // Setting the popup already installed returns null and changes nothing; otherwise the previous
    // popup, detached and untargeted, is handed back to the caller.
    tPopupControl* previous = fPopup;
    if (previous == popup)
        return nullptr;
    if (previous != nullptr)
    {
        fDockLayout->mRemoveControl(previous);
        previous->mSetTarget(nullptr);
    }
    fPopup = popup;
    if (popup != nullptr)
    {
        // Ahead of the icon area, which must stay the last child without a
        // side to fill what the panels leave.
        fDockLayout->mInsertControlAt(popup, 0);
        popup->mSetTarget(fDockLayout);
    }
    return previous;
}

void tIconBar::mSetPopupVisibility(eVisibility visibility)
{
    if (fPopup != nullptr)
        fPopup->mSetVisibility(visibility);
}

void tIconBar::mSetIconLabelVisibility(eVisibility visibility)
{
    if (fIconLabel != nullptr)
        fIconLabel->mSetVisibility(visibility);
}

// Each setter writes the metadata property; the owner-notify flag brings the value back through
// mOnPropertyChanged into its field. Long values are narrowed to the 32-bit property types.
void tIconBar::mSetIconPrefix(const tString& prefix)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kIconPrefix(), prefix);
}

void tIconBar::mSetMouseOverEffect(eMouseOverEffect effect)
{
    mGetMetaData()->mSetPropertyValue<eMouseOverEffect>(this, kMouseOverEffect(), effect);
}

void tIconBar::mSetBubbleFluidity(float fluidity)
{
    mGetMetaData()->mSetPropertyValue<float>(this, kBubbleFluidity(), fluidity);
}

void tIconBar::mSetStoppingDistanceFactor(float factor)
{
    mGetMetaData()->mSetPropertyValue<float>(this, kStoppingDistanceFactor(), factor);
}

void tIconBar::mSetBubbleRadius(long radius)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kBubbleRadius(), int32_t(radius));
}

void tIconBar::mSetMaxStoppingDistance(unsigned long distance)
{
    mGetMetaData()->mSetPropertyValue<uint32_t>(this, kMaxStoppingDistance(), uint32_t(distance));
}

void tIconBar::mSetIconSpacing(long spacing)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kIconSpacing(), int32_t(spacing));
}

void tIconBar::mSetScrollChange(long change)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kScrollChange(), int32_t(change));
}

void tIconBar::mSetMaxIconHeight(long height)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMaxIconHeight(), int32_t(height));
}

void tIconBar::mSetMaxIconWidth(long width)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMaxIconWidth(), int32_t(width));
}

void tIconBar::mSetCloseButtonImage(const tString& path)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kCloseButtonImage(), path);
}

void tIconBar::mSetForwardArrowImage(const tString& path)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kForwardArrowImage(), path);
}

void tIconBar::mSetBackArrowImage(const tString& path)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kBackArrowImage(), path);
}

float tIconBar::mGetBookmarkScaleSize() const
{
    // The local starts at the declared default, which is what the getter returns if the property
    // read leaves it unchanged; the two getters below follow the same pattern.
    float scale = 1.0f;
    mGetMetaData()->mGetPropertyValue<float>(this, kBookmarkScaleSize(), scale);
    return scale;
}

eHorzAlignment tIconBar::mGetBookmarkHorizontalAlignment() const
{
    eHorzAlignment alignment = kHorzAlignmentLeft;
    mGetMetaData()->mGetPropertyValue<eHorzAlignment>(this, kBookmarkHorzAlignment(), alignment);
    return alignment;
}

eVertAlignment tIconBar::mGetBookmarkVerticalAlignment() const
{
    eVertAlignment alignment = kVertAlignmentTop;
    mGetMetaData()->mGetPropertyValue<eVertAlignment>(this, kBookmarkVertAlignment(), alignment);
    return alignment;
}
