/*
 * Builds a scroll bar as a small tree of controls. A dock layout holds two arrow buttons and a
 * shaft button; the shaft's content is a direct layout, the track, which carries the thumb. Arrow
 * clicks step the value by the small change, shaft clicks step it by the large change toward the
 * press point, and thumb drags turn pixel movement into a value. Each value change snaps the thumb
 * to the value's place on the track, except during a drag, where the thumb follows the pointer and
 * then snaps on release. The bar draws its tree itself in mOnRendered.
 */
#include "UserInterface/Controls/tScrollBar.h"

#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <cmath>

// Default image paths and sizes for the parts, read when the constructor builds them.
tString kDefaultBackArrowImagePath("res://default_back.png");
tString kDefaultForwardArrowImagePath("res://default_forward.png");
tString kDefaultShaftImagePath("res://default_shaft.png");
tString kDefaultThumbImagePath("res://default_thumb.png");
long kDefaultBackArrowImageWidth = 20;
long kDefaultBackArrowImageHeight = 20;
long kDefaultForwardArrowImageWidth = 20;
long kDefaultForwardArrowImageHeight = 20;
long kDefaultShaftImageWidth = 20;
long kDefaultShaftImageHeight = 20;
long kDefaultThumbImageWidth = 20;
long kDefaultThumbImageHeight = 20;

namespace
{

const tString& kLargeChange()
{
    static const tString name("LargeChange");
    return name;
}

const tString& kMouseWheelChange()
{
    static const tString name("MouseWheelChange");
    return name;
}

const tString& kSmallChange()
{
    static const tString name("SmallChange");
    return name;
}

const tString& kThumbSize()
{
    static const tString name("ThumbSize");
    return name;
}

bool Is(const tString& name, const tString& other)
{
    return tString::mStrCmp(name, other, -1) == 0;
}

// A part's image: one pixel of edge all round, body and edges stretched.
void LoadPartImage(tUIControl* part, const tString& path)
{
    // With no graphics interface or an empty path, the part gets no background image.
    if (tUIManager::mGetGraphicsInterface() == nullptr || path.mIsEmpty())
        return;
    tUIStretchyBitmapDesc desc;
    desc.fLeftEdgeWidth = 1;
    desc.fTopEdgeHeight = 1;
    desc.fRightEdgeWidth = 1;
    desc.fBottomEdgeHeight = 1;
    desc.fStretchFlags = 0x1F;
    part->mSetBackground(path, &desc);
}

unsigned long Size(long value)
{
    // Negative sizes become 0 for the unsigned size setters.
    return value < 0 ? 0ul : static_cast<unsigned long>(value);
}

tRepeatingButton* MakeArrow(const tString& image, long width, long height)
{
    auto* arrow = new tRepeatingButton();
    LoadPartImage(arrow, image);
    arrow->mSetClickOnPress(true);
    arrow->mSetHeight(Size(height));
    arrow->mSetWidth(Size(width));
    // Arrows repeat every 0.1 s once held past the button's delay. Click on press makes the first
    // step come at once.
    arrow->mSetInterval(0.1);
    arrow->mSetFocusOnClick(false);
    return arrow;
}

} // namespace

tScrollBar::tScrollBar()
{
    // The back arrow is docked left for the default horizontal orientation; the Orientation branch
    // of mOnPropertyChanged redocks both arrows.
    fBackArrow = MakeArrow(kDefaultBackArrowImagePath, kDefaultBackArrowImageWidth,
                           kDefaultBackArrowImageHeight);
    tDockLayout::mSetDock(fBackArrow, kDockLeft);
    fBackArrow->fClickEvent.mAddHandler<tScrollBar>(this, &tScrollBar::mBackArrowClickHandler);

    fThumb = new tThumbButton();
    LoadPartImage(fThumb, kDefaultThumbImagePath);
    // The thumb's width fills the track and its height is fixed to the image height, until
    // ThumbSize sets both.
    fThumb->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeNone);
    fThumb->mSetHeight(Size(kDefaultThumbImageHeight));
    fThumb->mSetName(tString("ScrollThumb"));
    fThumb->mSetFocusOnClick(false);
    fThumb->fMouseDragEvent.mAddHandler<tScrollBar>(this, &tScrollBar::mThumbMouseDragHandler);
    fThumb->fMouseLeftButtonDownEvent.mAddHandler<tScrollBar>(
        this, &tScrollBar::mThumbMouseLeftButtonDownHandler);
    fThumb->fMouseLeftButtonUpEvent.mAddHandler<tScrollBar>(
        this, &tScrollBar::mThumbMouseLeftButtonUpHandler);

    fTrack = new tDirectLayout();
    fTrack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    // The thumb sits in a direct layout, so mPlaceThumb positions it by its left or top.
    fTrack->mAddControl(fThumb);

    fShaft = new tRepeatingButton();
    LoadPartImage(fShaft, kDefaultShaftImagePath);
    fShaft->mSetClickOnPress(true);
    fShaft->mSetContent(fTrack);
    fShaft->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    // The shaft repeats every 0.2 s while held. The press point recorded by its down handler
    // decides the direction of each step.
    fShaft->mSetInterval(0.2);
    fShaft->mSetFocusOnClick(false);
    fShaft->fClickEvent.mAddHandler<tScrollBar>(this, &tScrollBar::mShaftClickHandler);
    // Zero padding keeps the track from being inset within the shaft.
    fShaft->mSetPadding(tUIThickness(0));
    fShaft->fMouseLeftButtonDownEvent.mAddHandler<tScrollBar>(
        this, &tScrollBar::mShaftMouseLeftButtonDownHandler);
    fShaft->fMouseLeftButtonUpEvent.mAddHandler<tScrollBar>(
        this, &tScrollBar::mShaftMouseLeftButtonUpHandler);

    fForwardArrow = MakeArrow(kDefaultForwardArrowImagePath, kDefaultForwardArrowImageWidth,
                              kDefaultForwardArrowImageHeight);
    tDockLayout::mSetDock(fForwardArrow, kDockRight);
    fForwardArrow->fClickEvent.mAddHandler<tScrollBar>(this,
                                                       &tScrollBar::mForwardArrowClickHandler);

    fDockLayout = new tDockLayout();
    fDockLayout->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fDockLayout->mAddControl(fBackArrow);
    fDockLayout->mAddControl(fForwardArrow);
    fDockLayout->mAddControl(fShaft);
    fDockLayout->mSetFocusOnClick(false);
    // The dock layout is the bar's only direct child, and mOnRendered draws it.
    mAddControl(fDockLayout);
}

tScrollBar::~tScrollBar()
{
    fBackArrow = nullptr;
    fTrack = nullptr;
    fDockLayout = nullptr;
    fForwardArrow = nullptr;
    fShaft = nullptr;
    fThumb = nullptr;
}

tUIMetaData* tScrollBar::mStaticGetMetaData()
{
    return tObjectMetaData<tScrollBar>::mGetInstance();
}

tUIMetaData* tScrollBar::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tScrollBar::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kFlags = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<int32_t>(kLargeChange(), kFlags, 0);
    table.mDeclareProperty<int32_t>(kMouseWheelChange(), kFlags, 0);
    table.mDeclareProperty<int32_t>(kSmallChange(), kFlags, 0);
    table.mDeclareProperty<int32_t>(kThumbSize(), kFlags, 0);
    // The parts listed for the record: no text sets them and nothing reacts.
    table.mDeclareProperty<tRepeatingButton*>(tString("BackArrow"), kFlags, nullptr);
    table.mDeclareProperty<tRepeatingButton*>(tString("ForwardArrow"), kFlags, nullptr);
    table.mDeclareProperty<tRepeatingButton*>(tString("Shaft"), kFlags, nullptr);
    table.mDeclareProperty<tButton*>(tString("Thumb"), kFlags, nullptr);
}

void tScrollBar::mGetTagNameImpl(tString& out) const
{
    out = tString("ScrollBar");
}

void tScrollBar::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tScrollBar::mOnPropertyChanged(const tUIProperty* property)
{
    tRangedControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    auto read = [&](int32_t fallback)
    {
        mGetMetaData()->mGetPropertyValue<int32_t>(this, name, fallback);
        return fallback;
    };
    // Each change amount is read back from its property, starting from the old field value.
    if (Is(name, kLargeChange()))
        fLargeChange = read(fLargeChange);
    else if (Is(name, kMouseWheelChange()))
        fMouseWheelChange = read(fMouseWheelChange);
    else if (Is(name, kSmallChange()))
        fSmallChange = read(fSmallChange);
    else if (Is(name, kThumbSize()))
    {
        // ThumbSize gives the thumb the same width and height, with a negative size taken as 0.
        fThumbSize = read(fThumbSize);
        if (fThumb != nullptr)
        {
            fThumb->mSetHeight(Size(fThumbSize));
            fThumb->mSetWidth(Size(fThumbSize));
        }
    }
    else if (Is(name, tString("Orientation")))
    {
        if (fBackArrow == nullptr || fForwardArrow == nullptr)
            return;
        // Orientations other than these two leave the docks as they are.
        if (fOrientation == kOrientationHorizontal)
        {
            tDockLayout::mSetDock(fBackArrow, kDockLeft);
            tDockLayout::mSetDock(fForwardArrow, kDockRight);
        }
        else if (fOrientation == kOrientationVertical)
        {
            tDockLayout::mSetDock(fBackArrow, kDockTop);
            tDockLayout::mSetDock(fForwardArrow, kDockBottom);
        }
    }
}

void tScrollBar::mOnValueChanged(tUIRangeEventArgs* args)
{
    // The event is raised first, then the thumb is moved to the new value.
    tRangedControl::mOnValueChanged(args);
    mSnapToValue();
}

bool tScrollBar::mOnRendered(tUIRenderer* renderer, long x, long y) const
{
    if (fDockLayout == nullptr)
        return false;
    long dx = 0;
    long dy = 0;
    // Without a renderer, the layout is drawn with no extra translation, clipped to the bar's
    // screen rect.
    if (renderer != nullptr)
        renderer->mGetChildControlTranslation(this, fDockLayout, dx, dy);
    tUIRect clip;
    mGetControlScreenRect(clip);
    tUIManager::mRenderControl(fDockLayout, clip, clip, x + dx, y + dy);
    return true;
}

void tScrollBar::mSetSmallChange(long change)
{
    // These setters store through the property, so the change handler sets the field. No clamping
    // applies.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kSmallChange(), int32_t(change));
}

void tScrollBar::mSetLargeChange(long change)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kLargeChange(), int32_t(change));
}

void tScrollBar::mSetMouseWheelChange(long change)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMouseWheelChange(), int32_t(change));
}

void tScrollBar::mSetThumbSize(long size)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kThumbSize(), int32_t(size));
}

long tScrollBar::mGetThumbX() const
{
    // Returns -1 when there is no thumb.
    return fThumb != nullptr ? fThumb->mGetLeft() : -1;
}

long tScrollBar::mGetThumbY() const
{
    return fThumb != nullptr ? fThumb->mGetTop() : -1;
}

long tScrollBar::mGetTrackLength() const
{
    if (fTrack == nullptr || fThumb == nullptr)
        return 0;
    // The distance the thumb's near edge can travel: a track 220 wide with a thumb 20 wide gives
    // 200.
    if (fOrientation == kOrientationHorizontal)
        return fTrack->mGetActualWidth(true) - fThumb->mGetActualWidth(true);
    if (fOrientation == kOrientationVertical)
        return fTrack->mGetActualHeight(true) - fThumb->mGetActualHeight(true);
    return 0;
}

void tScrollBar::mPlaceThumb(long offset)
{
    if (fOrientation == kOrientationHorizontal)
        fThumb->mSetLeft(offset);
    else if (fOrientation == kOrientationVertical)
        fThumb->mSetTop(offset);
}

void tScrollBar::mSnapToValue()
{
    if (fTrack == nullptr || fThumb == nullptr)
        return;
    const long length = mGetTrackLength();
    // An empty or inverted range, or no room to travel, parks the thumb at 0.
    if (fMax <= fMin || length <= 0)
    {
        mPlaceThumb(0);
        return;
    }
    // Example: min 0, max 100, value 25 and length 200 give 25 * 200 / 100 + 0.5 = 50.5, truncated
    // to 50. The + 0.5 rounds non-negative offsets to the nearest pixel.
    const float offset = float(fValue - fMin) * float(length) / float(fMax - fMin) + 0.5f;
    mPlaceThumb(long(std::trunc(offset)));
}

void tScrollBar::mSetValueByPixelChange(long offset)
{
    if (fTrack == nullptr || fThumb == nullptr)
        return;
    if (fOrientation != kOrientationHorizontal && fOrientation != kOrientationVertical)
        return;
    const long length = mGetTrackLength();
    if (fMax <= fMin || length <= 0)
    {
        mPlaceThumb(0);
        return;
    }
    // The drag offset is measured from where the thumb stood at the press, as recorded by the
    // thumb's down handler.
    const long start = fOrientation == kOrientationHorizontal ? fThumbStartX : fThumbStartY;
    long position = start + offset;
    if (position < 0)
        position = 0;
    if (position > length)
        position = length;
    // Example: start 40, offset 30, length 200 and range 0 .. 100 give position 70, then 70 * 100
    // / 200 + 0.5 = 35.5, so the value is 35.
    const float quotient = float(position) * float(fMax - fMin) / float(length) + 0.5f;
    mSetValue(fMin + long(std::trunc(quotient)));
    // The value's change snapped the thumb; during a drag it follows the pointer.
    mPlaceThumb(position);
}

void tScrollBar::mBackArrowClickHandler(void*, tUINotifyEventArgs*)
{
    // mSetValue clamps, so stepping past either end stops at that end.
    mSetValue(long(fValue) - fSmallChange);
}

void tScrollBar::mForwardArrowClickHandler(void*, tUINotifyEventArgs*)
{
    mSetValue(long(fValue) + fSmallChange);
}

void tScrollBar::mShaftClickHandler(void*, tUINotifyEventArgs*)
{
    // Example: thumb left at 50 and press at x 30. The thumb lies past the press, so the step goes
    // back by the large change.
    long step = fLargeChange;
    if (fOrientation == kOrientationHorizontal && mGetThumbX() > fMouseDownX)
        step = -step;
    else if (fOrientation == kOrientationVertical && mGetThumbY() > fMouseDownY)
        step = -step;
    // Once the thumb has passed the press point the press stops, instead of
    // stepping back and forth around it.
    if (fLastChange != 0 && fLastChange != step)
        return;
    // fLastChange keeps the direction of the first step of this press until the release handler
    // clears it.
    mSetValue(long(fValue) + step);
    fLastChange = int32_t(step);
}

void tScrollBar::mShaftMouseLeftButtonDownHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    tUIPoint point;
    // The press point is kept in the bar's client coordinates, for comparison with the thumb's
    // position on each shaft click.
    mScreenToClientPoint(tUIPoint(event->fX, event->fY), point);
    fMouseDownX = point.fX;
    fMouseDownY = point.fY;
}

void tScrollBar::mShaftMouseLeftButtonUpHandler(void*, tUIMouseEventArgs*)
{
    fLastChange = 0;
}

void tScrollBar::mThumbMouseDragHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    if (fOrientation == kOrientationHorizontal)
        mSetValueByPixelChange(event->fX);
    else if (fOrientation == kOrientationVertical)
        mSetValueByPixelChange(event->fY);
}

void tScrollBar::mThumbMouseLeftButtonDownHandler(void*, tUIMouseEventArgs*)
{
    // Both coordinates are recorded whatever the orientation; mSetValueByPixelChange picks the one
    // it needs.
    fThumbStartX = int32_t(mGetThumbX());
    fThumbStartY = int32_t(mGetThumbY());
}

void tScrollBar::mThumbMouseLeftButtonUpHandler(void*, tUIMouseEventArgs*)
{
    // On release the thumb moves from the pointer to the place its value maps to. In the drag
    // example, value 35 maps to 35 * 200 / 100 + 0.5 = 70.5, so the thumb is placed at 70.
    mSnapToValue();
}
