/*
 * Owns the shelf icon's shadow and bookmark pictures, loaded once when the renderer is built, and
 * draws them around the ordinary button. Each render applies the common state, then draws the
 * shadow, then the button, then the ribbon. The shadow is drawn with the icon's own bottom-right
 * distortion point only if the control has distortion points.
 */
#include "Source/Reader/tIconButtonRenderer.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Reader/tIconButton.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tUIManager.h"

namespace
{

// Loaded without stretching, then given back to video memory until drawn.
tUIBitmapData* LoadPicture(const char* path)
{
    // Without a graphics interface the picture is null, and mOnRender then skips drawing it.
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return nullptr;
    tString resolved;
    tUIManager::mGetActualPath(tString(path), resolved);
    tUIBitmapData* bitmap = graphics->mLoadBitmap(resolved, false);
    if (bitmap != nullptr)
        bitmap->mFreeFromVRAM();
    return bitmap;
}

// A zero picture size gives 0 instead of dividing by zero; for example, 135 drawn pixels from a
// 270-pixel picture gives 0.5.
float Scale(long drawn, unsigned long picture)
{
    return picture == 0 ? 0.0f : float(drawn) / float(picture);
}

} // namespace

tIconButtonRenderer::tIconButtonRenderer()
    : fShadowImage(LoadPicture(kShadowImagePath)), fBookmarkImage(LoadPicture(kBookmarkImagePath))
{
}

tIconButtonRenderer::~tIconButtonRenderer()
{
    delete fShadowImage;
    delete fBookmarkImage;
}

void tIconButtonRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    // The cast comes before the null check; a control that is not a tIconButton still gets the
    // plain button but no shadow or ribbon.
    const auto* icon = dynamic_cast<const tIconButton*>(control);
    if (graphics == nullptr || control == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    if (icon != nullptr && icon->mGetShowShadow() && fShadowImage != nullptr)
    {
        // It reaches 35 % beyond the icon's left edge and covers its lower third.
        const long width = control->mGetActualWidth(false);
        const long height = control->mGetActualHeight(false);
        // For example, a 100x90 icon gives a 135x29 shadow drawn at (-35, 61). With distortion on,
        // the offsets are top-left y 8, top-right x -67 and bottom-left x 35.
        const long shadowWidth = long(double(width) * 1.35);
        const long shadowHeight = long(double(height) * 0.33);
        tDistortionPoints offsets;
        // Without the control's own points, the default-constructed offsets are passed unchanged.
        if (const tDistortionPoints* own = control->mGetDistortionPoints())
        {
            offsets.mSet(tDistortionPoints::kTopLeft, 0, int(double(shadowHeight) * 0.3));
            offsets.mSet(tDistortionPoints::kTopRight, int(-(shadowWidth / 2)), 0);
            offsets.mSet(tDistortionPoints::kBottomLeft, int(shadowWidth - width), 0);
            offsets.fPoints[tDistortionPoints::kBottomRight] =
                own->fPoints[tDistortionPoints::kBottomRight];
        }
        graphics->mDrawBitmap(fShadowImage, width - shadowWidth, height - shadowHeight,
                              Scale(shadowWidth, fShadowImage->mGetWidth()),
                              Scale(shadowHeight, fShadowImage->mGetHeight()), 0.0f, nullptr,
                              nullptr, &offsets, kFilterModePoint, nullptr);
    }
    tButtonRenderer::mOnRender(control, graphics);
    if (icon != nullptr && icon->mIsBookmarked() && fBookmarkImage != nullptr)
    {
        // The static alignment fields are not read here, so the ribbon is always drawn at the
        // top-left corner.
        const float scale = tIconButton::fBookmarkScaleSize;
        graphics->mDrawBitmap(fBookmarkImage, 0, 0, scale, scale, 0.0f, nullptr, nullptr, nullptr,
                              kFilterModePoint, nullptr);
    }
}
