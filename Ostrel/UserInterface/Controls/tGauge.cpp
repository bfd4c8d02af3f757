/*
 * Shows a ranged value as a partly drawn image. Setting "Source" releases the current bitmap and
 * loads a new one through the UI manager's graphics interface: a plain bitmap when FitToBitmap is
 * set, otherwise a nine-slice bitmap built with StretchyOptions. mSetImage instead installs a
 * caller's bitmap, and fImageOwned tells mReleaseImage whether to delete the bitmap or only drop
 * it. tGaugeRenderer takes the fraction from mGetValueAsPercentage and draws only that share of
 * the image, anchored at the left when horizontal and at the bottom when vertical.
 */
#include "UserInterface/Controls/tGauge.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// Each property name is built once as a function-local static and returned by reference, so every
// lookup compares against the same string.
const tString& kSource()
{
    static const tString name("Source");
    return name;
}

const tString& kStretchyOptions()
{
    static const tString name("StretchyOptions");
    return name;
}

const tString& kFitToBitmap()
{
    static const tString name("FitToBitmap");
    return name;
}

} // namespace

tGauge::tGauge() = default;

tGauge::~tGauge()
{
    mReleaseImage();
}

tUIMetaData* tGauge::mStaticGetMetaData()
{
    return tObjectMetaData<tGauge>::mGetInstance();
}

tUIMetaData* tGauge::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tGauge::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    // Source affects layout because mGetContentSize is taken from the loaded image's size.
    table.mDeclareProperty<tString>(kSource(), kPropertyNotifyOwner | kPropertyAffectsLayout,
                                    tString());
    tUIStretchyBitmapDesc none;
    none.fStretchFlags = 0;
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kStretchyOptions(), kRendering, none);
    table.mDeclareProperty<bool>(kFitToBitmap(), kRendering, false);
}

void tGauge::mGetTagNameImpl(tString& out) const
{
    out = tString("Gauge");
}

void tGauge::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultGauge");
}

// Deletes the bitmap only when the gauge loaded it itself. The pointer is always cleared, so a
// second call does nothing.
void tGauge::mReleaseImage()
{
    if (fImageOwned)
        delete fImage;
    fImage = nullptr;
}

void tGauge::mOnPropertyChanged(const tUIProperty* property)
{
    tRangedControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    // The order matters here: the old image is released and ownership is set before mLoadImage
    // runs, because mLoadImage releases again and then stores its own result.
    if (tString::mStrCmp(name, kSource(), -1) == 0)
    {
        mInvalidateRendering();
        mReleaseImage();
        fImageOwned = true;
        fContentSizeValid = false;
        mLoadImage();
    }
    else if (tString::mStrCmp(name, kStretchyOptions(), -1) == 0)
    {
        // Only a nine-slice bitmap carries options, so a plain bitmap loaded under FitToBitmap is
        // left alone.
        if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(fImage))
            stretchy->fStretchyDesc = mGetStretchyOptions();
    }
    else if (tString::mStrCmp(name, kFitToBitmap(), -1) == 0)
        mGetMetaData()->mGetPropertyValue<bool>(this, name, fFitToBitmap);
}

// Only the axis the gauge fills along is left at 0, so layout decides its length. For example, a
// horizontal gauge with a 300 x 20 image reports 0 x 20; under FitToBitmap it reports 300 x 20.
void tGauge::mGetContentSize(long& width, long& height)
{
    width = 0;
    height = 0;
    if (fImage == nullptr)
        return;
    const long imageWidth = static_cast<long>(fImage->mGetWidth());
    const long imageHeight = static_cast<long>(fImage->mGetHeight());
    if (fFitToBitmap)
    {
        width = imageWidth;
        height = imageHeight;
    }
    else if (fOrientation == kOrientationHorizontal)
        height = imageHeight;
    else if (fOrientation == kOrientationVertical)
        width = imageWidth;
}

void tGauge::mFreeFromVRAM()
{
    tRangedControl::mFreeFromVRAM();
    if (fImage != nullptr)
        fImage->mFreeFromVRAM();
}

void tGauge::mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback,
                         void* data)
{
    tRangedControl::mSetOpacity(opacity, seconds, callback, data);
    if (fImage != nullptr)
    {
        // The opacity is clamped before narrowing, so 300 becomes alpha 255 instead of wrapping.
        fImage->fTintColor.mSetAlpha(static_cast<unsigned char>(opacity > 255 ? 255 : opacity));
    }
}

// Markup sets Source before loading finishes, so the image is loaded again here once all
// properties are in place.
void tGauge::mFinishedLoading()
{
    mLoadImage();
}

float tGauge::mGetValueAsPercentage() const
{
    // The bounds are widened before subtracting. For example, min 10, max 60 and value 35 give 25
    // / 50 = 0.5. A value outside the range yields a fraction below 0 or above 1.
    const long long range = static_cast<long long>(fMax) - fMin;
    if (range <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<long long>(fValue) - fMin) / static_cast<float>(range);
}

tString tGauge::mGetSource() const
{
    tString source;
    mGetMetaData()->mGetPropertyValue<tString>(this, kSource(), source);
    return source;
}

void tGauge::mSetSource(const tString& source)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kSource(), source);
}

tUIStretchyBitmapDesc tGauge::mGetStretchyOptions() const
{
    tUIStretchyBitmapDesc options;
    options.fStretchFlags = 0;
    mGetMetaData()->mGetPropertyValue<tUIStretchyBitmapDesc>(this, kStretchyOptions(), options);
    return options;
}

void tGauge::mSetStretchyOptions(const tUIStretchyBitmapDesc& options)
{
    mGetMetaData()->mSetPropertyValue<tUIStretchyBitmapDesc>(this, kStretchyOptions(), options);
}

void tGauge::mSetImage(tUIBitmapData* image)
{
    mSetSource(tString());
    // An empty "Source" written the first time still loads (and owns) nothing
    // or a failed path; either way what stands now is released.
    mReleaseImage();
    fImage = image;
    fImageOwned = false;
    mInvalidateRendering();
    mInvalidateLayout(false);
    fContentSizeValid = false;
}

void tGauge::mLoadImage()
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // Without a graphics interface the current image is kept and nothing is invalidated.
    if (graphics == nullptr)
        return;
    tString path;
    tUIManager::mGetActualPath(mGetSource(), path);
    tUIBitmapData* image = nullptr;
    // An empty resolved path loads nothing, so the gauge ends with a null image after the old one
    // is released.
    if (!path.mIsEmpty())
        image = fFitToBitmap ? graphics->mLoadBitmap(path, false)
                             : graphics->mLoadStretchyBitmap(path, mGetStretchyOptions(), false);
    // The image replaced was loaded here too when it is owned; a caller's
    // bitmap is only let go.
    mReleaseImage();
    fImage = image;
    fImageOwned = true;
    mInvalidateRendering();
    fContentSizeValid = false;
}

void tGaugeRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    // Only tGauge controls are drawn. Background and border are rendered even when there is no
    // image.
    const auto* gauge = dynamic_cast<const tGauge*>(control);
    if (gauge == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    tUIBitmapData* image = gauge->mGetImage();
    if (image == nullptr)
        return;
    const float fraction = gauge->mGetValueAsPercentage();
    // The fill starts at the control's local origin at full size. Only the axis of the orientation
    // is shortened.
    tUIRect fill(0, 0, rect.fWidth, rect.fHeight);
    // For example, a width of 200 at fraction 0.25 gives a fill 50 wide.
    if (gauge->mGetOrientation() == kOrientationHorizontal)
        fill.fWidth = static_cast<int32_t>(static_cast<float>(rect.fWidth) * fraction);
    else if (gauge->mGetOrientation() == kOrientationVertical)
    {
        fill.fHeight = static_cast<int32_t>(static_cast<float>(rect.fHeight) * fraction);
        // The vertical fill is pinned to the bottom. A height of 100 at fraction 0.3 gives a fill
        // 30 high whose top is at 70.
        fill.fTop = rect.fHeight - fill.fHeight;
    }
    // A fraction of 0 or below, such as a value under min, leaves an empty fill and draws nothing.
    if (fill.fWidth <= 0 || fill.fHeight <= 0)
        return;
    // With FitToBitmap the fill rectangle is passed as the source region at scale 1, so only the
    // matching part of the bitmap appears and it is not stretched.
    if (gauge->mGetFitToBitmap())
        graphics->mDrawBitmap(image, fill.fLeft, fill.fTop, 1.0f, 1.0f, 0.0f, &fill, nullptr,
                              nullptr, control->mGetFilterMode(), nullptr);
    else if (auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(image))
    {
        // The nine-slice bitmap is given the fill's size from 0,0, so the whole image is fitted
        // into the filled part.
        tUIRect size(0, 0, fill.fWidth, fill.fHeight);
        graphics->mDrawStretchyBitmap(stretchy, fill.fLeft, fill.fTop, 1.0f, 1.0f, 0.0f, &size,
                                      nullptr, control->mGetFilterMode(), nullptr);
    }
}
