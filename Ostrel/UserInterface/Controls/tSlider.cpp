/*
 * Shows a ranged value as a thumb bitmap placed along the control and lets the user set that value
 * by pressing or dragging with the left button. The thumb comes either from the "Source" property,
 * loaded by mLoadImage when loading finishes, or from a caller's bitmap given to mSetImage.
 * fImageOwned records which of the two is held, so mReleaseImage deletes only loaded images. A
 * press takes mouse capture and maps the pointer to a value, each drag move with the left button
 * held does the same, and the release gives capture back. tSliderRenderer draws the background,
 * border and focus, then draws the thumb offset by the value's fraction of the range.
 */
#include "UserInterface/Controls/tSlider.h"

#include "Application/tMouseEvent.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>
#include <cmath>

namespace
{

const tString& kSource()
{
    // A function-local static is built on its first call, so the name exists before any caller
    // uses it, whatever the order in which globals are initialized.
    static const tString name("Source");
    return name;
}

// Thumb offset along a track: the fraction clamped to 0 .. 1, scaled,
// rounded half up; nothing for an empty or negative track.
long ThumbOffset(long length, long thumb, float fraction)
{
    // Example: a length of 100 and a thumb of 20 give a track of 80; a fraction of 0.5 gives 80 *
    // 0.5 + 0.5 = 40.5, which truncates to 40.
    const long track = length - thumb;
    if (track <= 0)
        return 0;
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    return static_cast<long>(static_cast<float>(track) * clamped + 0.5f);
}

} // namespace

tSlider::tSlider() = default;

tSlider::~tSlider()
{
    // Deletes the thumb only if it was loaded here; a caller's bitmap is left to the caller.
    mReleaseImage();
}

tUIMetaData* tSlider::mStaticGetMetaData()
{
    return tObjectMetaData<tSlider>::mGetInstance();
}

tUIMetaData* tSlider::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tSlider::mDeclareMetaData(tUIMetaData& table)
{
    // "Source" is a string that is empty by default; it is flagged to notify the owner and to
    // affect layout.
    table.mDeclareProperty<tString>(kSource(), kPropertyNotifyOwner | kPropertyAffectsLayout,
                                    tString());
}

void tSlider::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tSlider::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSlider");
}

void tSlider::mReleaseImage()
{
    // A borrowed image is only forgotten. The pointer is cleared in both cases, so a second call
    // does nothing.
    if (fImageOwned)
        delete fImage;
    fImage = nullptr;
}

void tSlider::mOnPropertyChanged(const tUIProperty* property)
{
    tRangedControl::mOnPropertyChanged(property);
    // The base class sees every change; only a change to "Source" goes further.
    if (property == nullptr || tString::mStrCmp(property->mGetName(), kSource(), -1) != 0)
        return;
    // The new source loads when the slider next finishes loading.
    mInvalidateRendering();
    mReleaseImage();
    // Whatever image mLoadImage loads later for the new source belongs to this slider. The content
    // size is marked stale so the size can be measured again.
    fImageOwned = true;
    fContentSizeValid = false;
}

void tSlider::mFreeFromVRAM()
{
    tRangedControl::mFreeFromVRAM();
    // The thumb's own video memory is freed along with the base class's.
    if (fImage != nullptr)
        fImage->mFreeFromVRAM();
}

void tSlider::mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback,
                          void* data)
{
    tRangedControl::mSetOpacity(opacity, seconds, callback, data);
    // Opacities above 255 are capped for the thumb's tint alpha; for example, 300 becomes 255.
    if (fImage != nullptr)
        fImage->fTintColor.mSetAlpha(static_cast<unsigned char>(std::min(opacity, 255UL)));
}

void tSlider::mFinishedLoading()
{
    mLoadImage();
}

tString tSlider::mGetSource() const
{
    tString source;
    mGetMetaData()->mGetPropertyValue<tString>(this, kSource(), source);
    return source;
}

void tSlider::mSetSource(const tString& source)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kSource(), source);
    // Only ownership is set here; the image itself is loaded by mLoadImage.
    fImageOwned = true;
}

void tSlider::mSetImage(tUIBitmapData* image)
{
    mInvalidateRendering();
    // Passing the pointer already held skips the release, so that bitmap is not deleted just
    // before it is stored again.
    if (image != fImage)
        mReleaseImage();
    fImage = image;
    fImageOwned = false;
    // The layout is invalidated because a slider sizes itself to fit its content.
    mInvalidateLayout(false);
    fContentSizeValid = false;
}

void tSlider::mLoadImage()
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // Without a graphics interface the current thumb is kept as it is.
    if (graphics == nullptr)
        return;
    tString path;
    tUIManager::mGetActualPath(mGetSource(), path);
    // An empty resolved path yields no image, so the slider ends up with no thumb. The new bitmap
    // is loaded before the old one is released.
    tUIBitmapData* image = path.mIsEmpty() ? nullptr : graphics->mLoadBitmap(path, false);
    mReleaseImage();
    fImage = image;
    fImageOwned = true;
    mInvalidateRendering();
    fContentSizeValid = false;
}

float tSlider::mGetValueAsPercentage() const
{
    // The range is computed in long long so that max - min cannot overflow. Example: min -5, max
    // 15 and value 0 give 5 / 20 = 0.25.
    const long long range = static_cast<long long>(fMax) - fMin;
    if (range <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<long long>(fValue) - fMin) / static_cast<float>(range);
}

void tSlider::mSetValueFromMouseEvent(const tMouseEvent* event)
{
    if (event == nullptr)
        return;
    // Without a thumb image the thumb counts as zero size, so the track is the whole width or
    // height.
    const long thumbWidth = fImage != nullptr ? static_cast<long>(fImage->mGetWidth()) : 0;
    const long thumbHeight = fImage != nullptr ? static_cast<long>(fImage->mGetHeight()) : 0;
    tUIPoint point;
    mScreenToClientPoint(tUIPoint(event->fX, event->fY), point);
    double fraction = 0.0;
    // Any other orientation leaves the fraction at 0, which sets the value to the minimum.
    if (fOrientation == kOrientationHorizontal || fOrientation == kOrientationVertical)
    {
        const bool horizontal = fOrientation == kOrientationHorizontal;
        const long track = horizontal ? mGetActualWidth(false) - thumbWidth
                                      : mGetActualHeight(false) - thumbHeight;
        if (track <= 0)
            return;
        fraction =
            static_cast<double>(horizontal ? point.fX : point.fY) / static_cast<double>(track);
    }
    // Clamped before scaling so that a far pointer cannot overflow the sum.
    fraction = std::clamp(fraction, 0.0, 1.0);
    const double range = static_cast<double>(fMax) - static_cast<double>(fMin);
    // Rounds half up. Example: min 0, max 10 and a fraction of 0.46 give trunc(4.6 + 0.5) = 5.
    const double value = static_cast<double>(fMin) + std::trunc(fraction * range + 0.5);
    // The upper bound is max(fMin, fMax), so it is never below the lower bound as std::clamp
    // requires, even when max is under min.
    mSetValue(static_cast<long>(
        std::clamp(value, static_cast<double>(fMin), static_cast<double>(std::max(fMin, fMax)))));
}

void tSlider::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tRangedControl::mOnMouseLeftButtonDown(args);
    // Capture is taken before args is checked, so a press always routes later mouse events to this
    // slider until the button is released.
    tUIManager::mSetControlWithMouseCapture(this);
    if (args == nullptr)
        return;
    mSetValueFromMouseEvent(args->mGetEventData());
    args->mSetHandled(true);
}

void tSlider::mOnMouseMove(tUIMouseEventArgs* args)
{
    tRangedControl::mOnMouseMove(args);
    // A move only changes the value while the left button is held, which makes it a drag.
    if (args == nullptr || args->mGetEventData() == nullptr ||
        (args->mGetEventData()->fButtons & kMouseButtonLeft) == 0)
        return;
    mSetValueFromMouseEvent(args->mGetEventData());
    args->mSetHandled(true);
}

void tSlider::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tRangedControl::mOnMouseLeftButtonUp(args);
    // Capture is released only if this slider still holds it, so another control's capture is left
    // alone.
    if (tUIManager::mGetControlWithMouseCapture() == this)
        tUIManager::mSetControlWithMouseCapture(nullptr);
}

void tSliderRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    // Controls that are not sliders, and calls without graphics, draw nothing.
    const auto* slider = dynamic_cast<const tSlider*>(control);
    if (slider == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    // The focus is drawn before the thumb, so the thumb appears on top of it.
    if (control->mHasFocus())
        tCommonControlRenderer::mRenderFocus(control, rect, graphics);
    tUIBitmapData* image = slider->mGetImage();
    if (image == nullptr)
        return;
    const float p = slider->mGetValueAsPercentage();
    long x = rect.fLeft;
    long y = rect.fTop;
    // For any other orientation the thumb stays at the rectangle's top-left corner.
    if (slider->mGetOrientation() == kOrientationHorizontal)
        x += ThumbOffset(rect.fWidth, static_cast<long>(image->mGetWidth()), p);
    else if (slider->mGetOrientation() == kOrientationVertical)
        y += ThumbOffset(rect.fHeight, static_cast<long>(image->mGetHeight()), p);
    graphics->mDrawBitmap(image, x, y, 1.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr,
                          control->mGetFilterMode(), nullptr);
}
