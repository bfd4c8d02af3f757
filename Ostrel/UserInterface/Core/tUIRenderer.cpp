/*
 * Renderer defaults: no named part has a size, and children get no extra translation.
 */
#include "UserInterface/Core/tUIRenderer.h"

long tUIRenderer::mMeasurePart(const tUIControl*, const tString&) const
{
    return 0;
}

void tUIRenderer::mGetChildControlTranslation(const tUIControl*, const tUIControl*, long& dx,
                                              long& dy) const
{
    dx = 0;
    dy = 0;
}
