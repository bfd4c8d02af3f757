/*
 * Draws the parts of a control that most renderers share: render state, drop shadow, fill and
 * background bitmap, border lines and focus outline. Each part comes from the control's own
 * properties and goes into the given graphics interface. The calls are independent; a renderer
 * picks the ones it needs and their order, and each returns without drawing when its property
 * leaves nothing to show.
 */
#include "UserInterface/Core/tCommonControlRenderer.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tUIControl.h"

void tCommonControlRenderer::mApplyRenderState(const tUIControl* control,
                                               tUIGraphicsInterface* graphics)
{
    graphics->fRenderState = control->mGetAlphaBlendingEnabled() ? 1 : 0;
}

void tCommonControlRenderer::mRenderShadow(const tUIControl* control, tUIRect& rect,
                                           tUIGraphicsInterface* graphics)
{
    const long depth = control->mGetShadowDepth();
    if (depth <= 0)
        return;
    // The shadow keeps the rect's size and is moved by depth on both axes: for depth 4 and a rect
    // at (10, 10) it starts at (14, 14).
    graphics->mDrawRect(rect.fLeft + depth, rect.fTop + depth, rect.fWidth, rect.fHeight,
                        tColor(0, 0, 0, 127), true, nullptr);
}

void tCommonControlRenderer::mRenderBackground(const tUIControl* control, tUIRect& rect,
                                               float rotation, tUIGraphicsInterface* graphics)
{
    const tColor color = control->mGetColor();
    if (color.mGetAlpha() != 0)
        graphics->mDrawRect(rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight, color, true, nullptr);
    tUIBitmapData* bitmap = control->mGetBackground();
    if (!bitmap)
        return;
    long x = rect.fLeft;
    long y = rect.fTop;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    const long width = long(bitmap->mGetWidth());
    const long height = long(bitmap->mGetHeight());
    if (control->mIsBackgroundCentered())
    {
        // Centring uses the bitmap's own size: a rect 100 wide and a bitmap 60 wide give x += 20,
        // while a wider bitmap gives a negative offset that starts it left of the rect.
        x += (rect.fWidth - width) / 2;
        y += (rect.fHeight - height) / 2;
    }
    else
    {
        // An empty bitmap stays at scale 1 rather than dividing by zero.
        if (width > 0)
            scaleX = float(rect.fWidth) / float(width);
        if (height > 0)
            scaleY = float(rect.fHeight) / float(height);
    }
    // Stretching scales each axis to fill the rect, so 200 over 50 gives 4; the rotation is passed
    // in degrees, 57.29578 being 180 divided by pi.
    graphics->mDrawBitmap(bitmap, x, y, scaleX, scaleY, rotation * 57.29578f, nullptr, nullptr,
                          control->mGetDistortionPoints(), control->mGetFilterMode(), nullptr);
}

void tCommonControlRenderer::mRenderBorder(const tUIControl* control, tUIRect& rect,
                                           tUIGraphicsInterface* graphics)
{
    const tColor color = control->mGetBorderColor();
    const tUIThickness thickness = control->mGetBorderThickness();
    const struct
    {
        long fLeft, fTop, fRight, fBottom;
    } t{long(thickness.fLeft), long(thickness.fTop), long(thickness.fRight),
        long(thickness.fBottom)};
    // Lines are centred on their coordinate: each side covers its own pixels.
    if (t.fLeft != 0)
    {
        // Integer halving keeps an odd line inside: a left thickness of 3 puts the centre at fLeft
        // + 1, covering fLeft to fLeft + 2.
        const long x = rect.fLeft + t.fLeft / 2;
        graphics->mDrawLine(x, rect.fTop + t.fTop, x, rect.fHeight - t.fTop, color, t.fLeft,
                            nullptr);
    }
    if (t.fTop != 0)
    {
        const long y = rect.fTop + t.fTop / 2;
        graphics->mDrawLine(rect.fLeft, y, rect.fWidth, y, color, t.fTop, nullptr);
    }
    if (t.fRight != 0)
    {
        // Rounding up here mirrors the left side: a right thickness of 3 puts the centre 2 before
        // rect.fWidth.
        const long x = rect.fWidth - (t.fRight + 1) / 2;
        graphics->mDrawLine(x, rect.fTop + t.fBottom, x, rect.fHeight - t.fBottom, color, t.fRight,
                            nullptr);
    }
    if (t.fBottom != 0)
    {
        const long y = rect.fHeight - (t.fBottom + 1) / 2;
        graphics->mDrawLine(rect.fLeft, y, rect.fWidth, y, color, t.fBottom, nullptr);
    }
}

void tCommonControlRenderer::mRenderFocus(const tUIControl* control, tUIRect& rect,
                                          tUIGraphicsInterface* graphics)
{
    const tColor color = control->mGetFocusColor();
    if (color.mColorIsTransparent())
        return;
    graphics->mDrawRect(rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight, color, false, nullptr);
}
