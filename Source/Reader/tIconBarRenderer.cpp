/*
 * Draws the shelf with the plain panel renderer's drawing alone, and deletes the picture it owns
 * when destroyed.
 */
#include "Source/Reader/tIconBarRenderer.h"

#include "Graphics/tUIBitmapData.h"

tIconBarRenderer::~tIconBarRenderer()
{
    delete fImage;
}

void tIconBarRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    tSimplePanelRenderer::mOnRender(control, graphics);
}
