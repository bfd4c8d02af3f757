/*
 * Draws a page button exactly as tButtonRenderer draws any button and adds nothing.
 */
#include "Source/StandIns/tPageNumberButtonRenderer.h"

void tPageNumberButtonRenderer::mOnRender(const tUIControl* control,
                                          tUIGraphicsInterface* graphics) const
{
    tButtonRenderer::mOnRender(control, graphics);
}
