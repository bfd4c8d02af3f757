/*
 * Applies the group's clip rectangle directly as the OpenGL scissor box.
 */
#include "Graphics/OpenGL/tOpenGLPrimitiveGroup.h"

#include <GL/gl.h>

void tOpenGLPrimitiveGroup::mPerformClipRect()
{
    glScissor(fClipRect.fLeft, fClipRect.fTop, fClipRect.fWidth, fClipRect.fHeight);
}
