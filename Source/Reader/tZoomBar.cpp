/*
 * Builds the zoom bar from its XML template, declares its property table and copies property
 * changes into its fields, switches modes, shows and hides it, and sizes the bar within limits
 * using sizes stored per mode. The constructor finds the backdrop, bar and content parts, and
 * every later method checks fBar, so a template without the bar leaves the control inert.
 * Switching mode applies that mode's skin and then its stored size. Showing the bar re-applies the
 * stored size against the backdrop as it is now, and a resize saves the size the bar actually
 * took. Mouse and keyboard listening follow visibility and attachment through mUpdateListening.
 */
#include "Source/Reader/tZoomBar.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "Source/Reader/qZoomBarGeometry.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <string>

namespace
{

// Each name is a function returning a function-local static, so the tString is built on first call
// rather than during static initialisation, and later calls return the same object.
#define ZOOM_BAR_NAME(function, text)                                                              \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

ZOOM_BAR_NAME(kMinBarWidth, "MinBarWidth")
ZOOM_BAR_NAME(kMinBarHeight, "MinBarHeight")
ZOOM_BAR_NAME(kMaxBarWidth, "MaxBarWidth")
ZOOM_BAR_NAME(kMaxBarHeight, "MaxBarHeight")
ZOOM_BAR_NAME(kBarImage, "BarImage")
ZOOM_BAR_NAME(kBarImageStretchyOptions, "BarImageStretchyOptions")
ZOOM_BAR_NAME(kBarPadding, "BarPadding")
ZOOM_BAR_NAME(kResizeMouseIncrement, "ResizeMouseIncrement")
ZOOM_BAR_NAME(kResizeBarIncrement, "ResizeBarIncrement")
ZOOM_BAR_NAME(kResizeEffect, "ResizeEffect")
ZOOM_BAR_NAME(kVisibility, "Visibility")

#undef ZOOM_BAR_NAME

bool Is(const tUIProperty* property, const tString& name)
{
    // The caller must pass a non-null property; a name matches only when the comparison returns 0.
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

const char* SkinOfMode(eZoomMode mode)
{
    // Modes without a skin of their own return null, so mSetZoomMode keeps the current skin for
    // them and still applies the stored size.
    switch (mode)
    {
    case kZoomModeMagnifier:
        return "Reader_ZoomBar";
    case kZoomModePageWidth:
        return "Reader_ZoomBar_PageWidth";
    case kZoomModePanel:
        return "Reader_ZoomBar_Panel";
    default:
        return nullptr;
    }
}

// "ZoomBarWidth" and the mode as two digits: "ZoomBarWidth02".
tString ModeKey(const char* key, eZoomMode mode)
{
    // Example: ModeKey("ZoomBarHeight", kZoomModePanel), mode 4, gives "ZoomBarHeight04". The
    // clamp keeps the suffix at two digits, so a negative mode would read as 00 and 120 as 99.
    std::string text(key);
    const long value = std::clamp<long>(mode, 0, 99);
    text += char('0' + value / 10);
    text += char('0' + value % 10);
    return tString(text.c_str());
}

long ReadInt(tPreferences* store, const tString& key, long fallback)
{
    // Returning the fallback for a missing store lets calls nest: the user's value, else the
    // settings default, else a constant.
    return store != nullptr ? store->mGetPrefsInt32s(key, fallback) : fallback;
}

} // namespace

// Construction

tZoomBar::tZoomBar()
{
    tUIXmlSerializer loader;
    tUIControl* root = loader.mLoadControlFromFile(tString(kZoomBarXMLTemplate));
    gPrintLayoutLog(loader);
    auto* backdrop = dynamic_cast<tDirectLayout*>(root);
    auto* bar = backdrop != nullptr
                    ? dynamic_cast<tStackLayout*>(backdrop->mFindControlByName("ZoomBar_Layout"))
                    : nullptr;
    // Only a missing bar disables the control; a missing content container or content part just
    // stays null and is checked where it is used.
    if (bar == nullptr)
    {
        // Without the bar there is nothing to show: the control stays inert.
        delete root;
        mSetVisibility(kVisibilityCollapsed);
        return;
    }
    fBackdrop = backdrop;
    fBar = bar;
    fContentContainer =
        dynamic_cast<tDirectLayout*>(backdrop->mFindControlByName("ZoomBar_ContentContainer"));
    fContent = dynamic_cast<tImageControl*>(backdrop->mFindControlByName("ZoomBar_Content"));

    // Alpha 150 of 255 dims the pages behind the bar without hiding them.
    fBackdrop->mSetColor(0, 0, 0, 150);
    // Clicks beside the bar do nothing.
    fBackdrop->fMouseLeftButtonDownEvent.mAddHandler<tZoomBar>(this,
                                                               &tZoomBar::mSwallowMouseHandler);
    fBackdrop->fMouseLeftButtonUpEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mSwallowMouseHandler);
    fBar->fMouseLeftButtonDownEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mSwallowMouseHandler);
    fBar->fMouseRightButtonDownEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mSwallowMouseHandler);
    fBar->fMouseRightButtonUpEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mSwallowMouseHandler);
    // Only a left-button release on the bar reaches the click handler; the other button events on
    // the bar and the backdrop are swallowed so they do not fall through to the reader.
    fBar->fMouseLeftButtonUpEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mBarClickHandler);

    // The control itself is transparent and fills its parent, so it covers the whole page area and
    // the backdrop does the dimming.
    mSetColor(0, 0, 0, 0);
    mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    // Keys reach the bar as a listener; a focused part would get them twice.
    mSetFocusOnClick(false);
    if (fContent != nullptr)
        fContent->mSetFocusOnClick(false);
    tUIControl::mAddControl(fBackdrop);
    fMouseMoveEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mMouseMoveHandler);
    fMouseWheelEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mMouseWheelHandler);
    fKeyDownEvent.mAddHandler<tZoomBar>(this, &tZoomBar::mKeyDownHandler);
    // Shown only by the reader, with an image.
    mSetVisibility(kVisibilityCollapsed);
}

tZoomBar::~tZoomBar()
{
    // Unregistering from updates first stops the panel move from calling back into an object that
    // is being destroyed.
    mStopAnimating();
    mDeleteTexture();
    sourceImage = tAutoPtr<tImage>();
    // Listeners are removed whatever the visibility, because the control may be destroyed while it
    // is shown.
    tUIManager::mRemoveMouseListener(this);
    tUIManager::mRemoveKeyboardListener(this);
}

tUIMetaData* tZoomBar::mStaticGetMetaData()
{
    return tObjectMetaData<tZoomBar>::mGetInstance();
}

tUIMetaData* tZoomBar::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tZoomBar::mDeclareMetaData(tUIMetaData& table)
{
    // Bar limits, image and increments redraw; padding changes layout; the stretchy options only
    // notify, since mOnPropertyChanged decides whether to reload the image.
    constexpr uint32_t kNotify = kPropertyNotifyOwner;
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kLayout = kPropertyNotifyOwner | kPropertyAffectsLayout;
    table.mDeclareProperty<int32_t>(kMinBarWidth(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kMinBarHeight(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kMaxBarWidth(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kMaxBarHeight(), kRendering, 0);
    table.mDeclareProperty<tString>(kBarImage(), kRendering, tString());
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kBarImageStretchyOptions(), kNotify,
                                                  kUIEmptyStretchyDesc);
    table.mDeclareProperty<tUIThickness>(kBarPadding(), kLayout, tUIThickness(0));
    // Both resize increments default to 20.
    table.mDeclareProperty<int32_t>(kResizeMouseIncrement(), kRendering, 20);
    table.mDeclareProperty<int32_t>(kResizeBarIncrement(), kRendering, 20);
    table.mDeclareProperty<eResizeEffect>(kResizeEffect(), kRendering, kResizeEffectSmooth);
}

void tZoomBar::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tZoomBar::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tZoomBar::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles the property first; a null property then ends here.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    const tString& name = property->mGetName();
    // The field changes only when the table yields a value, so a failed read keeps the old
    // setting, such as the -1 "unset" of the minimums.
    const auto readLong = [&](long& field)
    {
        int32_t value = 0;
        if (table->mGetPropertyValue<int32_t>(this, name, value))
            field = value;
    };
    // Visibility set through the property table must also start or stop listening, just as
    // mShowBar and mHideBar do.
    if (Is(property, kVisibility()))
        mUpdateListening();
    else if (Is(property, kMinBarWidth()))
        readLong(minBarWidth);
    else if (Is(property, kMinBarHeight()))
        readLong(minBarHeight);
    else if (Is(property, kMaxBarWidth()))
        readLong(maxBarWidth);
    else if (Is(property, kMaxBarHeight()))
        readLong(maxBarHeight);
    else if (Is(property, kResizeMouseIncrement()))
        readLong(resizeMouseIncrement);
    else if (Is(property, kResizeBarIncrement()))
        readLong(resizeBarIncrement);
    else if (Is(property, kResizeEffect()))
        table->mGetPropertyValue<eResizeEffect>(this, name, resizeEffect);
    else if (Is(property, kBarPadding()))
    {
        tUIThickness padding(0);
        table->mGetPropertyValue<tUIThickness>(this, name, padding);
        if (fBar != nullptr)
            fBar->mSetPadding(padding);
    }
    else if (Is(property, kBarImage()) || Is(property, kBarImageStretchyOptions()))
    {
        // A new image path always reloads. New options reload only when the bar already has a
        // stretchy background, so options alone never load an image that was never set.
        const bool image = Is(property, kBarImage());
        if (image)
            table->mGetPropertyValue<tString>(this, name, barImagePath);
        tUIStretchyBitmapDesc options = kUIEmptyStretchyDesc;
        // The options are read from the table even when the image changed, so a new image gets the
        // current options.
        table->mGetPropertyValue<tUIStretchyBitmapDesc>(this, kBarImageStretchyOptions(), options);
        // New options only dress a stretchy background the bar already has.
        const bool stretchy = fBar != nullptr && dynamic_cast<tUIStretchyBitmapData*>(
                                                     fBar->mGetBackground()) != nullptr;
        if (image || stretchy)
            mLoadBarImage(options);
    }
}

void tZoomBar::mLoadBarImage(const tUIStretchyBitmapDesc& options)
{
    if (fBar == nullptr)
        return;
    if (barImagePath.mIsEmpty())
    {
        // An empty path clears the background rather than loading nothing.
        fBar->mSetBackground(tAutoPtr<tUIBitmapData>());
        return;
    }
    tUIStretchyBitmapDesc desc = gUIStretchyDescToGraphics(options);
    fBar->mSetBackground(barImagePath, &desc);
}

void tZoomBar::mOnAttachedToUI()
{
    tUIControl::mOnAttachedToUI();
    mUpdateListening();
}

void tZoomBar::mOnDetachedFromUI()
{
    tUIControl::mOnDetachedFromUI();
    mUpdateListening();
}

void tZoomBar::mUpdateListening()
{
    // The bar listens only while it has a bar, is attached and is visible; every other combination
    // removes both listeners.
    if (fBar != nullptr && mIsAttachedToUI() && mGetVisibility() == kVisibilityVisible)
    {
        tUIManager::mAddMouseListener(this);
        tUIManager::mAddKeyboardListener(this);
        return;
    }
    tUIManager::mRemoveMouseListener(this);
    tUIManager::mRemoveKeyboardListener(this);
}

void tZoomBar::mFinishedLoading()
{
    tUIControl::mFinishedLoading();
    // -1 marks a minimum the template did not set; it becomes 50. The maximums keep their -1 and
    // go to the geometry as they are.
    if (minBarWidth == -1)
        minBarWidth = kMinimumBarSide;
    if (minBarHeight == -1)
        minBarHeight = kMinimumBarSide;
    // A template that sets no mode opens in page-width mode, with that mode's skin and size.
    if (zoomMode == kZoomModeNone)
        mSetZoomMode(kZoomModePageWidth);
}

// Modes, showing and hiding

void tZoomBar::mSetZoomMode(eZoomMode mode)
{
    // kZoomModeKeep leaves everything as it is.
    if (mode == kZoomModeKeep)
        return;
    // Only a real mode change stops the panel move; setting the same mode again still re-applies
    // its skin and stored size.
    if (mode != zoomMode)
        mStopAnimating();
    zoomMode = mode;
    if (const char* skin = SkinOfMode(mode))
        mSetSkin(tString(skin));
    mSetBarToUserPrefSize();
}

void tZoomBar::mShowBar(eZoomMode mode, rect2D<long>* rect)
{
    if (fBar == nullptr)
        return;
    // A different mode is applied even if the bar is already visible and then continues to show
    // it; the same mode or Keep on a visible bar returns early.
    if (mode != kZoomModeKeep && mode != zoomMode)
        mSetZoomMode(mode);
    else if (mGetVisibility() == kVisibilityVisible)
        return;
    mSetVisibility(kVisibilityVisible);
    mInvalidateRendering();
    mInvalidateLayout(false);
    mUpdateListening();
    // The stored size again, against the backdrop as it is now shown: one
    // taken while the bar was collapsed (or before the page area had a size)
    // would be measured against nothing, and a bar an earlier image narrowed
    // would stay narrow.
    mSetBarToUserPrefSize();
    // The rect is taken only in panel mode; other modes ignore it.
    if (zoomMode == kZoomModePanel && rect != nullptr)
        visibleRect = *rect;
    mPerformDraw();
}

void tZoomBar::mHideBar()
{
    if (mGetVisibility() != kVisibilityVisible)
        return;
    // Clearing resizing means a resize cut off by hiding does not carry on when the bar opens
    // again.
    resizing = false;
    mSetVisibility(kVisibilityCollapsed);
    mInvalidateRendering();
    mInvalidateLayout(false);
    mUpdateListening();
}

void tZoomBar::mSetImage(tAutoPtr<tImage> image, rect2D<long>* rect)
{
    tImage* source = image.mGetPtr();
    if (fContent == nullptr || source == nullptr || source->mGetWidth() == 0 ||
        source->mGetHeight() == 0 || source->mGetFullImage() == nullptr)
        return;
    // Views of the source become textures as they are: rows of 24 bits, or of
    // 32 with alpha in them.
    const unsigned long depth = source->mGetBitDepth();
    // Example: a 32-bit image without an alpha mask is converted to 24 bits, and an 8-bit image
    // with a mask to 32. A failed conversion leaves the current image in place.
    bool usable = depth == 24 || (depth == 32 && source->mHasAlphaMask());
    if (!usable)
        usable = source->mHasAlphaMask() ? source->mConvertImageTo32Bits()
                                         : source->mConvertImageTo24Bits();
    if (!usable || source->mGetFullImage() == nullptr)
        return;
    // A 32-bit result is marked as having alpha, so the view and texture made from it keep that
    // channel.
    if (source->mGetBitDepth() == 32)
        source->m32BitImageContainsAlphaMask(true);
    // The scroll restarts at the top, and an empty textureRect makes the next drawing build the
    // texture anew for this image.
    scrollPosition = 0.0f;
    scrollStep = 0.0f;
    sourceImage = image;
    textureRect = rect2D<long>();
    if (zoomMode == kZoomModePanel && rect != nullptr)
        visibleRect = *rect;
    // mRedraw recentres on the mouse before drawing, so the magnifier starts where the pointer is.
    mRedraw();
    mInvalidateRendering();
    mInvalidateLayout(false);
}

void tZoomBar::mReleaseImage()
{
    mDeleteTexture();
    sourceImage = tAutoPtr<tImage>();
    textureRect = rect2D<long>();
    // Clearing softwareScaled makes the next image decide again how its texture is made.
    softwareScaled = false;
}

void tZoomBar::mAnimateToPanelRect(rect2D<long> rect)
{
    if (zoomMode != kZoomModePanel)
        return;
    // The move starts from the panel shown now, not from any earlier target. Without a frame clock
    // it starts from time 0; mOnUpdate runs the move while the control is registered.
    animStartRect = visibleRect;
    animTargetRect = rect;
    animStartTime = gMainTime != nullptr ? gMainTime->mGetCurrentFrameTime() : 0.0;
    animating = true;
    tUIManager::mRegisterControlForUpdates(this);
}

void tZoomBar::mStopAnimating()
{
    if (!animating)
        return;
    animating = false;
    tUIManager::mUnregisterControlFromUpdates(this);
}

void tZoomBar::mRedraw()
{
    // The centre is the mouse position in the zoom bar's own coordinates, from which the drawing
    // picks the part shown.
    centre = mMouseInZoomBar();
    mPerformDraw();
}

tUIPoint tZoomBar::mMouseInZoomBar() const
{
    tUIPoint screen, local;
    tUIManager::mGetMousePosition(screen);
    mScreenToClientPoint(screen, local);
    return local;
}

tUISize tZoomBar::mGetCurrentBarSize() const
{
    if (fBar == nullptr)
        return tUISize(0, 0);
    return tUISize(long(fBar->mGetWidth()), long(fBar->mGetHeight()));
}

// Sizes

long tZoomBar::mGetHorizontalFrame() const
{
    // The frame is what the bar's border and padding take from its size, as qZoomBarGeometry sums
    // them; it is 0 without a bar.
    return fBar != nullptr ? qZoomBarGeometry::mHorizontalFrame(fBar->mGetBorderThickness(),
                                                                fBar->mGetPadding())
                           : 0;
}

long tZoomBar::mGetVerticalFrame() const
{
    return fBar != nullptr
               ? qZoomBarGeometry::mVerticalFrame(fBar->mGetBorderThickness(), fBar->mGetPadding())
               : 0;
}

long tZoomBar::mGetLargestBarWidth() const
{
    tImage* image = sourceImage.mGetPtr();
    const long backdrop = fBackdrop != nullptr ? fBackdrop->mGetActualWidth(true) : 0;
    // The largest side comes from the property maximum, the backdrop's current size, whether there
    // is an image and its size, and the frame; the rule itself is in qZoomBarGeometry.
    return qZoomBarGeometry::mLargestSide(maxBarWidth, backdrop, image != nullptr,
                                          image != nullptr ? long(image->mGetWidth()) : 0,
                                          mGetHorizontalFrame());
}

long tZoomBar::mGetLargestBarHeight() const
{
    tImage* image = sourceImage.mGetPtr();
    const long backdrop = fBackdrop != nullptr ? fBackdrop->mGetActualHeight(true) : 0;
    return qZoomBarGeometry::mLargestSide(maxBarHeight, backdrop, image != nullptr,
                                          image != nullptr ? long(image->mGetHeight()) : 0,
                                          mGetVerticalFrame());
}

void tZoomBar::mSetBarToUserPrefSize()
{
    // Example: in mode 4 with nothing stored, the width comes from "ZoomBarDefaultWidth04" in
    // gSettings, else 750; the height likewise, else 450.
    const long width =
        ReadInt(gUserPrefs, ModeKey("ZoomBarWidth", zoomMode),
                ReadInt(gSettings, ModeKey("ZoomBarDefaultWidth", zoomMode), kDefaultBarWidth));
    const long height =
        ReadInt(gUserPrefs, ModeKey("ZoomBarHeight", zoomMode),
                ReadInt(gSettings, ModeKey("ZoomBarDefaultHeight", zoomMode), kDefaultBarHeight));
    mSetBarSize(width, height);
}

void tZoomBar::mSetBarSize(long width, long height)
{
    if (fBar == nullptr)
        return;
    // qZoomBarGeometry::mBarSide bounds each asked side by the largest side allowed now and the
    // minimum.
    width = qZoomBarGeometry::mBarSide(width, mGetLargestBarWidth(), minBarWidth);
    height = qZoomBarGeometry::mBarSide(height, mGetLargestBarHeight(), minBarHeight);
    // Negative results become 0 before the unsigned cast, so they cannot wrap to a huge size.
    fBar->mSetSize(static_cast<unsigned long>(std::max(0L, width)),
                   static_cast<unsigned long>(std::max(0L, height)));
}

void tZoomBar::mPerformResize(long width, long height)
{
    mSetBarSize(width, height);
    mPerformDraw();
    // The size is saved after mSetBarSize, so the stored size is the clamped one the bar took, not
    // the one asked for.
    mSaveUserPrefSize();
}

void tZoomBar::mSaveUserPrefSize()
{
    if (gUserPrefs == nullptr || fBar == nullptr)
        return;
    const tUISize size = mGetCurrentBarSize();
    gUserPrefs->mSetPrefsInt32s(ModeKey("ZoomBarWidth", zoomMode), size.fWidth);
    gUserPrefs->mSetPrefsInt32s(ModeKey("ZoomBarHeight", zoomMode), size.fHeight);
}

bool tZoomBar::mIsCommandHeld(uint32_t modifiers)
{
    // Either modifier alone counts as Command.
    return (modifiers & (kModifierCommand | kModifierControl)) != 0;
}
