/*
 * Draws a ticker through the common control steps, then blits the current text bitmap at the
 * ticker's position.
 */
#include "Source/Spine/tTickerControlRenderer.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Spine/tTickerControl.h"
#include "UserInterface/Core/tCommonControlRenderer.h"

void tTickerControlRenderer::mOnRender(const tUIControl* control,
                                       tUIGraphicsInterface* graphics) const
{
    // Any control that is not a ticker draws nothing here.
    const auto* ticker = dynamic_cast<const tTickerControl*>(control);
    if (ticker == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    if (tUIBitmapData* image = ticker->mGetTextImage())
        graphics->mDrawBitmap(image, long(ticker->mGetPosition()), rect.fTop, 1.0f, 1.0f, 0.0f,
                              nullptr, nullptr, nullptr, kFilterModePoint, nullptr);
}
