/*
 * Draws a panel in a fixed order: render state, optional shadow beneath, border, the fill and
 * bitmap inside the border, then the focus outline on top, so each later step paints over the
 * earlier ones.
 */
#include "UserInterface/Core/tSimplePanelRenderer.h"

#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tUIControl.h"

void tSimplePanelRenderer::mOnRender(const tUIControl* control,
                                     tUIGraphicsInterface* graphics) const
{
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    if (control->mHasShadow())
        tCommonControlRenderer::mRenderShadow(control, rect, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    const tUIThickness t = control->mGetBorderThickness();
    const long width = long(rect.fWidth) - long(t.fLeft) - long(t.fRight);
    const long height = long(rect.fHeight) - long(t.fTop) - long(t.fBottom);
    // Borders wider than the rect clamp the inner size at 0: a width of 10 with borders of 6 and 6
    // gives -2, which is drawn as 0.
    tUIRect inner(rect.fLeft + long(t.fLeft), rect.fTop + long(t.fTop), width < 1 ? 0 : width,
                  height < 1 ? 0 : height);
    tCommonControlRenderer::mRenderBackground(control, inner, 0.0f, graphics);
    if (control->mHasFocus())
        tCommonControlRenderer::mRenderFocus(control, rect, graphics);
}
