/*
 * Shows one bitmap inside the control's border and padding, with an optional drop shadow drawn
 * under it. The Source and DropShadowSource properties load bitmaps through the UI manager's
 * graphics interface. The stretch mode chooses between a plain bitmap and a nine-slice one, and
 * property changes push new nine-slice options straight into the loaded bitmaps. mSetImage,
 * mStealImage and mSetDropShadowImage install bitmaps in code, with fOwnsImage recording whether
 * the shown bitmap is deleted by the control. tImageControlRenderer sizes the box, asks
 * mCalculateScaleFactors for the scale, places the result by the alignments, then draws the
 * shadow, background, border and bitmap in that order.
 */
#include "UserInterface/Controls/tImageControl.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <algorithm>
#include <cstdint>

namespace
{

// Each expansion defines an accessor returning a once-built static name, so all property lookups
// share one string per name.
#define IMAGE_PROPERTY_NAME(function, text)                                                        \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

IMAGE_PROPERTY_NAME(kSource, "Source")
IMAGE_PROPERTY_NAME(kStretchMode, "StretchMode")
IMAGE_PROPERTY_NAME(kStretchyOptions, "StretchyOptions")
IMAGE_PROPERTY_NAME(kDropShadowSource, "DropShadowSource")
IMAGE_PROPERTY_NAME(kDropShadowStretchMode, "DropShadowStretchMode")
IMAGE_PROPERTY_NAME(kDropShadowStretchyOptions, "DropShadowStretchyOptions")
IMAGE_PROPERTY_NAME(kSubregionLeft, "SubregionLeft")
IMAGE_PROPERTY_NAME(kSubregionWidth, "SubregionWidth")
IMAGE_PROPERTY_NAME(kSubregionTop, "SubregionTop")
IMAGE_PROPERTY_NAME(kSubregionHeight, "SubregionHeight")

#undef IMAGE_PROPERTY_NAME

bool Is(const tUIProperty* property, const tString& name)
{
    // The -1 length compares the whole strings.
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// The fallback is passed to the lookup and returned; it is what callers get when the lookup leaves
// it untouched.
template <class V>
V Read(const tImageControl* control, const tString& name, V fallback)
{
    control->mGetMetaData()->mGetPropertyValue<V>(control, name, fallback);
    return fallback;
}

template <class V>
void Write(tImageControl* control, const tString& name, const V& value)
{
    control->mGetMetaData()->mSetPropertyValue<V>(control, name, value);
}

// A factor whose divisor is 0 is 0.
float Ratio(unsigned long length, unsigned long divisor)
{
    // For example, a 200-wide box over a 50-wide bitmap gives 4. A bitmap of width 0 gives 0,
    // which the renderer reads as "draw nothing".
    return divisor == 0 ? 0.0f : static_cast<float>(length) / static_cast<float>(divisor);
}

unsigned char Alpha(unsigned long opacity)
{
    // Opacities above 255 clamp to 255, so 300 becomes 255 instead of wrapping.
    return static_cast<unsigned char>(std::min<unsigned long>(opacity, 255));
}

// A length of a side of the box: what is left of size after border and padding,
// never below 0.
unsigned long BoxSide(long size, long first, long second, long third, long fourth)
{
    // Computed in 64 bits before clamping. For example, a width of 100 with padding 5 + 5 and
    // border 2 + 2 leaves 86; a control narrower than its insets gives 0.
    const long long side = static_cast<long long>(size) - first - second - third - fourth;
    return side > 0 ? static_cast<unsigned long>(side) : 0;
}

// Where a length starts along one axis of the control by its alignment: 0
// first, 1 centred (the free room halved toward zero), 2 last.
long Place(int alignment, long size, long before, long after, long length)
{
    // Centred example: a size of 100, 7 before and after, and a length of 40 start at 7 + (100 -
    // 14 - 40) / 2 = 30. A length larger than the room gives a start before the inset.
    if (alignment == 1)
        return before + (size - before - after - length) / 2;
    if (alignment == 2)
        return size - after - length;
    return before;
}

// Truncated toward zero, saturating instead of overflowing for huge values.
long Truncated(double value)
{
    // Only NaN differs from itself, and it maps to 0 before clamping to the 32-bit signed range.
    if (value != value)
        return 0;
    return static_cast<long>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The product of a side and a factor (in float, as drawing computes it), truncated.
long Scaled(unsigned long side, float factor, float extra)
{
    // An extra of 0.5 makes the truncation round positive results to nearest. For example, 33 *
    // 1.5 + 0.5 = 50.0 gives 50 where 49.5 alone would give 49.
    return Truncated(static_cast<double>(static_cast<float>(side) * factor + extra));
}

} // namespace

tImageControl::tImageControl()
{
    // These match the defaults overridden in mDeclareMetaData, so fields and property table agree
    // from construction.
    fHorizontalAlignment = kHorzAlignmentCenter;
    fVerticalAlignment = kVertAlignmentMiddle;
    fWidthAutoSizeMode = kAutoSizeModeFitContent;
    fHeightAutoSizeMode = kAutoSizeModeFitContent;
}

tImageControl::~tImageControl()
{
    // A borrowed shown bitmap is left to its owner. The drop-shadow bitmap is deleted
    // unconditionally.
    if (fOwnsImage)
        delete fImage;
    delete fDropShadowImage;
}

tUIMetaData* tImageControl::mStaticGetMetaData()
{
    return tObjectMetaData<tImageControl>::mGetInstance();
}

tUIMetaData* tImageControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tImageControl::mDeclareMetaData(tUIMetaData& table)
{
    // Both source properties affect layout because content size comes from the loaded image. Mode,
    // options and subregion only change drawing.
    constexpr uint32_t kLayout = kPropertyNotifyOwner | kPropertyAffectsLayout;
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<tString>(kSource(), kLayout, tString());
    table.mDeclareProperty<eStretchMode>(kStretchMode(), kRendering, kStretchModeUniform);
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kStretchyOptions(), kRendering,
                                                  kUIEmptyStretchyDesc);
    table.mDeclareProperty<tString>(kDropShadowSource(), kLayout, tString());
    table.mDeclareProperty<eStretchMode>(kDropShadowStretchMode(), kRendering, kStretchModeUniform);
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kDropShadowStretchyOptions(), kRendering,
                                                  kUIEmptyStretchyDesc);
    table.mDeclareProperty<uint32_t>(kSubregionLeft(), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(kSubregionWidth(), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(kSubregionTop(), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(kSubregionHeight(), kRendering, 0u);
    // The inherited Color defaults to fully transparent here, so no background shows behind the
    // image unless one is set.
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalAlignment"),
                                                        kHorzAlignmentCenter);
    table.mOverridePropertyDefaultValue<eVertAlignment>(tString("VerticalAlignment"),
                                                        kVertAlignmentMiddle);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFitContent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFitContent);
}

void tImageControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tImageControl::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultImageControl");
}

void tImageControl::mOnPropertyChanged(const tUIProperty* property)
{
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    if (Is(property, kSource()))
    {
        // An owned image is freed before reloading. An empty Source only clears the image and
        // loads nothing.
        mInvalidateRendering();
        if (fOwnsImage)
        {
            delete fImage;
            fImage = nullptr;
            fOwnsImage = false;
            fContentSizeValid = false;
        }
        if (!mGetSource().mIsEmpty())
            mLoadImage(true);
    }
    else if (Is(property, kDropShadowSource()))
    {
        mInvalidateRendering();
        if (fDropShadowImage != nullptr)
        {
            delete fDropShadowImage;
            fDropShadowImage = nullptr;
            fContentSizeValid = false;
        }
        if (!mGetDropShadowSource().mIsEmpty())
            mLoadImage(false);
    }
    else if (Is(property, kStretchyOptions()))
    {
        // Only a nine-slice bitmap carries options. Its description is converted to the graphics
        // form and updated in place, so no reload is needed.
        if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(fImage))
            stretchy->fStretchyDesc = gUIStretchyDescToGraphics(mGetStretchyOptions());
    }
    else if (Is(property, kDropShadowStretchyOptions()))
    {
        if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(fDropShadowImage))
            stretchy->fStretchyDesc = gUIStretchyDescToGraphics(mGetDropShadowStretchyOptions());
    }
}

void tImageControl::mGetContentSize(long& width, long& height)
{
    if (fImage == nullptr)
    {
        width = 100;
        height = 100;
        return;
    }
    // Sides are clamped to 2147483647 so that the conversion to long cannot turn negative where
    // long is 32 bits.
    width = static_cast<long>(std::min<unsigned long>(fImage->mGetWidth(), 2147483647));
    height = static_cast<long>(std::min<unsigned long>(fImage->mGetHeight(), 2147483647));
}

void tImageControl::mFreeFromVRAM()
{
    tUIControl::mFreeFromVRAM();
    if (fImage != nullptr)
        fImage->mFreeFromVRAM();
    if (fDropShadowImage != nullptr)
        fDropShadowImage->mFreeFromVRAM();
}

void tImageControl::mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback,
                                void* data)
{
    tUIControl::mSetOpacity(opacity, seconds, callback, data);
    // The base call receives the fade time, while the tint alpha is written at once through
    // Alpha's clamp.
    if (fImage != nullptr)
        fImage->fTintColor.mSetAlpha(Alpha(opacity));
}

tString tImageControl::mGetSource() const
{
    // Each getter's fallback equals the default declared in mDeclareMetaData.
    return Read<tString>(this, kSource(), tString());
}

tString tImageControl::mGetDropShadowSource() const
{
    return Read<tString>(this, kDropShadowSource(), tString());
}

eStretchMode tImageControl::mGetStretchMode() const
{
    return Read<eStretchMode>(this, kStretchMode(), kStretchModeUniform);
}

eStretchMode tImageControl::mGetDropShadowStretchMode() const
{
    return Read<eStretchMode>(this, kDropShadowStretchMode(), kStretchModeUniform);
}

tUIStretchyBitmapDesc tImageControl::mGetStretchyOptions() const
{
    return Read<tUIStretchyBitmapDesc>(this, kStretchyOptions(), kUIEmptyStretchyDesc);
}

tUIStretchyBitmapDesc tImageControl::mGetDropShadowStretchyOptions() const
{
    return Read<tUIStretchyBitmapDesc>(this, kDropShadowStretchyOptions(), kUIEmptyStretchyDesc);
}

unsigned long tImageControl::mGetSubregionLeft() const
{
    return Read<uint32_t>(this, kSubregionLeft(), 0u);
}

unsigned long tImageControl::mGetSubregionTop() const
{
    return Read<uint32_t>(this, kSubregionTop(), 0u);
}

unsigned long tImageControl::mGetSubregionWidth() const
{
    return Read<uint32_t>(this, kSubregionWidth(), 0u);
}

unsigned long tImageControl::mGetSubregionHeight() const
{
    return Read<uint32_t>(this, kSubregionHeight(), 0u);
}

void tImageControl::mSetSource(const tString& path)
{
    Write<tString>(this, kSource(), path);
}

void tImageControl::mSetDropShadowSource(const tString& path)
{
    Write<tString>(this, kDropShadowSource(), path);
}

void tImageControl::mSetStretchMode(eStretchMode mode)
{
    Write<eStretchMode>(this, kStretchMode(), mode);
}

void tImageControl::mSetDropShadowStretchMode(eStretchMode mode)
{
    Write<eStretchMode>(this, kDropShadowStretchMode(), mode);
}

// Besides storing the property, the loaded shown bitmap gets the converted description directly.
void tImageControl::mSetStretchyOptions(tUIStretchyBitmapDesc& desc)
{
    Write<tUIStretchyBitmapDesc>(this, kStretchyOptions(), desc);
    if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(fImage))
        stretchy->fStretchyDesc = gUIStretchyDescToGraphics(desc);
}

void tImageControl::mSetDropShadowStretchyOptions(tUIStretchyBitmapDesc& desc)
{
    Write<tUIStretchyBitmapDesc>(this, kDropShadowStretchyOptions(), desc);
    if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(fDropShadowImage))
        stretchy->fStretchyDesc = gUIStretchyDescToGraphics(desc);
}

void tImageControl::mSetSubregionLeft(unsigned long value)
{
    // The property is 32-bit, so a larger unsigned long is reduced modulo 2^32 here.
    Write<uint32_t>(this, kSubregionLeft(), static_cast<uint32_t>(value));
}

void tImageControl::mSetSubregionTop(unsigned long value)
{
    Write<uint32_t>(this, kSubregionTop(), static_cast<uint32_t>(value));
}

void tImageControl::mSetSubregionWidth(unsigned long value)
{
    Write<uint32_t>(this, kSubregionWidth(), static_cast<uint32_t>(value));
}

void tImageControl::mSetSubregionHeight(unsigned long value)
{
    Write<uint32_t>(this, kSubregionHeight(), static_cast<uint32_t>(value));
}

void tImageControl::mSetImage(tUIBitmapData* bitmap, bool own)
{
    // The old bitmap is deleted only when owned and different from the new one, so setting the
    // same pointer again does not free what is about to be stored.
    if (fOwnsImage && fImage != bitmap)
    {
        delete fImage;
        fContentSizeValid = false;
    }
    mInvalidateRendering();
    fImage = bitmap;
    // Ownership is recorded only for a non-null bitmap.
    fOwnsImage = own && bitmap != nullptr;
    // For a nine-slice bitmap, the StretchyOptions property is rewritten from the bitmap's own
    // description, so the property reflects what is shown.
    if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(bitmap))
        Write<tUIStretchyBitmapDesc>(this, kStretchyOptions(),
                                     gUIStretchyDescFromGraphics(stretchy->fStretchyDesc));
    if (fImage != nullptr)
        fImage->fTintColor.mSetAlpha(Alpha(mGetOpacity()));
    fContentSizeValid = false;
    mInvalidateLayout(false);
}

tUIBitmapData* tImageControl::mStealImage()
{
    // A borrowed bitmap yields null. fOwnsImage is cleared before mSetImage runs so that mSetImage
    // does not delete the bitmap being returned.
    tUIBitmapData* stolen = fOwnsImage ? fImage : nullptr;
    fOwnsImage = false;
    mSetImage(nullptr, false);
    return stolen;
}

void tImageControl::mSetDropShadowImage(tUIBitmapData* bitmap)
{
    // The old shadow bitmap is deleted unless it is the one being set again; the new one becomes
    // the control's to delete.
    if (fDropShadowImage != bitmap)
        delete fDropShadowImage;
    mInvalidateRendering();
    fDropShadowImage = bitmap;
    if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(bitmap))
        Write<tUIStretchyBitmapDesc>(this, kDropShadowStretchyOptions(),
                                     gUIStretchyDescFromGraphics(stretchy->fStretchyDesc));
    if (bitmap != nullptr)
        bitmap->fTintColor.mSetAlpha(Alpha(mGetOpacity()));
    fContentSizeValid = false;
    mInvalidateLayout(false);
}

void tImageControl::mLoadImage(bool shown)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return;
    tString path;
    tUIManager::mGetActualPath(shown ? mGetSource() : mGetDropShadowSource(), path);
    const tUIStretchyBitmapDesc desc =
        shown ? mGetStretchyOptions() : mGetDropShadowStretchyOptions();
    const eStretchMode mode = shown ? mGetStretchMode() : mGetDropShadowStretchMode();
    tUIBitmapData* bitmap = nullptr;
    // The three Normal modes load a plain bitmap. All others load a nine-slice bitmap with the
    // matching options converted to the graphics form.
    if (mode == kStretchModeFillNormal || mode == kStretchModeUniformFillNormal ||
        mode == kStretchModeSubregionFillNormal)
        bitmap = graphics->mLoadBitmap(path, false);
    else
        bitmap = graphics->mLoadStretchyBitmap(path, gUIStretchyDescToGraphics(desc), false);
    if (shown)
    {
        fImage = bitmap;
        // A failed load leaves a null image that is not marked owned.
        fOwnsImage = bitmap != nullptr;
    }
    else
        fDropShadowImage = bitmap;
    mInvalidateRendering();
    fContentSizeValid = false;
}

void tImageControl::mResizeControlToImageDimensions()
{
    if (fImage == nullptr)
        return;
    // Scales a side by the screen factor as a numerator over a denominator, clamped to the 32-bit
    // unsigned range. For example, 200 at 3/2 gives 300. A zero denominator leaves the side
    // unchanged.
    const auto scaled = [](unsigned long side, const tFraction& factor)
    {
        if (factor.mGetDenominator() == 0)
            return side;
        const double value = static_cast<double>(side) * factor.mGetNumerator() /
                             static_cast<double>(factor.mGetDenominator());
        return static_cast<unsigned long>(std::clamp(value, 0.0, 4294967295.0));
    };
    // Only the Scale auto-size mode applies the screen factor, and it writes that mode again after
    // setting the width. Other modes take the bitmap's pixel size as it is.
    if (fWidthAutoSizeMode == kAutoSizeModeScale)
    {
        mSetWidth(scaled(fImage->mGetWidth(), tUIManager::mGetScreenWidthScaleFactor()));
        mSetWidthAutoSizeMode(kAutoSizeModeScale);
    }
    else
        mSetWidth(fImage->mGetWidth());
    if (fHeightAutoSizeMode == kAutoSizeModeScale)
    {
        mSetHeight(scaled(fImage->mGetHeight(), tUIManager::mGetScreenHeightScaleFactor()));
        mSetHeightAutoSizeMode(kAutoSizeModeScale);
    }
    else
        mSetHeight(fImage->mGetHeight());
    mInvalidateLayout(false);
}

void tImageControlRenderer::mCalculateScaleFactors(float& sx, float& sy, unsigned long width,
                                                   unsigned long height, tUIBitmapData* bitmap,
                                                   eStretchMode mode, const tImageControl* control)
{
    if (bitmap == nullptr)
        return;
    const unsigned long bw = bitmap->mGetWidth();
    const unsigned long bh = bitmap->mGetHeight();
    // The nine-slice switch stays on for Fill, Uniform, UniformFill, None and unknown modes. The
    // Normal and subregion modes turn it off so the bitmap stretches as one picture.
    bool nineSlice = true;
    switch (mode)
    {
    case kStretchModeFill:
    case kStretchModeFillNormal:
        // Fill example: a 200 x 100 box over a 50 x 50 bitmap gives 4 and 2. Uniform takes the
        // smaller factor (2 and 2), and UniformFill takes the larger (4 and 4).
        sx = Ratio(width, bw);
        sy = Ratio(height, bh);
        nineSlice = mode == kStretchModeFill;
        break;
    case kStretchModeUniform:
    case kStretchModeUniformFillNormal:
        sx = sy = std::min(Ratio(width, bw), Ratio(height, bh));
        nineSlice = mode == kStretchModeUniform;
        break;
    case kStretchModeUniformFill:
        sx = sy = std::max(Ratio(width, bw), Ratio(height, bh));
        break;
    case kStretchModeSubregionFillNormal:
        if (control != nullptr)
        {
            // The subregion's size, not the bitmap's, is fitted to the box. A subregion side of 0
            // gives a factor of 0.
            sx = Ratio(width, control->mGetSubregionWidth());
            sy = Ratio(height, control->mGetSubregionHeight());
        }
        else
            sx = sy = 1.0f;
        nineSlice = false;
        break;
    default: // None, and values outside the modes
        sx = sy = 1.0f;
        break;
    }
    if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(bitmap))
        stretchy->fStretchyEnabled = nineSlice;
}

void tImageControlRenderer::mOnRender(const tUIControl* control,
                                      tUIGraphicsInterface* graphics) const
{
    const auto* image = dynamic_cast<const tImageControl*>(control);
    if (image == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    // Sizes are taken before layout adjustments (false) and the drawing rectangle starts at the
    // local origin.
    const long width = control->mGetActualWidth(false);
    const long height = control->mGetActualHeight(false);
    tUIRect rect(0, 0, width, height);
    const tUIThickness border = control->mGetBorderThickness();
    const tUIThickness padding = control->mGetPadding();
    const float rotation = control->mGetRotation();
    tUIBitmapData* bitmap = image->mGetImage();
    long x = 0, y = 0;
    float sx = 0.0f, sy = 0.0f;
    if (bitmap != nullptr)
    {
        const unsigned long boxWidth =
            BoxSide(width, padding.fLeft, padding.fRight, border.fLeft, border.fRight);
        const unsigned long boxHeight =
            BoxSide(height, padding.fTop, padding.fBottom, border.fTop, border.fBottom);
        // The factors are fitted to the box inside border and padding. The placement then adds the
        // border and padding back as offsets from the control's edges.
        mCalculateScaleFactors(sx, sy, boxWidth, boxHeight, bitmap, image->mGetStretchMode(),
                               image);
        const long drawnWidth = Scaled(bitmap->mGetWidth(), sx, 0.0f);
        const long drawnHeight = Scaled(bitmap->mGetHeight(), sy, 0.0f);
        x = Place(control->mGetHorizontalAlignment(), width, long(border.fLeft) + padding.fLeft,
                  long(border.fRight) + padding.fRight, drawnWidth);
        y = Place(control->mGetVerticalAlignment(), height, long(border.fTop) + padding.fTop,
                  long(border.fBottom) + padding.fBottom, drawnHeight);
        const long depth = control->mGetShadowDepth();
        // A factor of 0 draws nothing of the bitmap, shadow included.
        if (sx != 0.0f && sy != 0.0f && control->mHasShadow() && depth > 0)
        {
            // The shadow's size is rounded rather than truncated by Scaled's 0.5.
            const long shadowWidth = Scaled(bitmap->mGetWidth(), sx, 0.5f);
            const long shadowHeight = Scaled(bitmap->mGetHeight(), sy, 0.5f);
            if (tUIBitmapData* shadow = image->mGetDropShadowImage())
            {
                float dsx = 1.0f, dsy = 1.0f;
                // The drop-shadow bitmap is fitted to the shadow's size using its own stretch
                // mode, then drawn offset by the depth on both axes.
                mCalculateScaleFactors(dsx, dsy, static_cast<unsigned long>(shadowWidth),
                                       static_cast<unsigned long>(shadowHeight), shadow,
                                       image->mGetDropShadowStretchMode(), image);
                graphics->mDrawBitmap(shadow, x + depth, y + depth, dsx, dsy, rotation, nullptr,
                                      nullptr, nullptr, control->mGetFilterMode(), nullptr);
            }
            else
                graphics->mDrawRect(x + depth, y + depth, shadowWidth, shadowHeight,
                                    tColor(0, 0, 0, 127), true, nullptr);
        }
    }
    // The rotation is held in degrees; the background takes radians, hence the factor pi / 180.
    tCommonControlRenderer::mRenderBackground(control, rect, rotation * 0.017453292f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    // A missing bitmap or a zero factor, for example from an empty box or a zero-sized bitmap,
    // stops after the background and border.
    if (bitmap == nullptr || sx == 0.0f || sy == 0.0f)
        return;
    tUIRect source;
    const tUIRect* sourcePointer = nullptr;
    const eStretchMode mode = image->mGetStretchMode();
    const tUIControl* parent = control->mGetParent();
    // Under UniformFill inside a clipping parent, only the part of the bitmap that fits the clip
    // at this scale is drawn. For example, a 100 x 80 clip at a factor of 2 gives a source of 50 x
    // 40 from the bitmap's origin.
    if (mode == kStretchModeUniformFill && parent != nullptr && parent->mIsClippingEnabled())
    {
        tUIRect clip;
        parent->mGetClipRect(clip);
        source = tUIRect(0, 0, Truncated(static_cast<float>(clip.fWidth) / sx),
                         Truncated(static_cast<float>(clip.fHeight) / sy));
        sourcePointer = &source;
    }
    else if (mode == kStretchModeSubregionFillNormal)
    {
        // The subregion properties give the source rectangle in bitmap pixels. In other modes a
        // null source draws the whole bitmap.
        source = tUIRect(static_cast<long>(image->mGetSubregionLeft()),
                         static_cast<long>(image->mGetSubregionTop()),
                         static_cast<long>(image->mGetSubregionWidth()),
                         static_cast<long>(image->mGetSubregionHeight()));
        sourcePointer = &source;
    }
    graphics->mDrawBitmap(bitmap, x, y, sx, sy, rotation, sourcePointer, nullptr, nullptr,
                          control->mGetFilterMode(), nullptr);
}
