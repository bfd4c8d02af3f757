/*
 * Sets the model-view matrix to a plain translation and sets the current colour, enabling blending
 * for translucent colours.
 */
#include "Graphics/OpenGL/tOpenGLPrimitive.h"

#include "GraphicsUtil/tColor.h"

#include <GL/gl.h>

void tOpenGLPrimitive::mSetTranslation(float x, float y)
{
    glLoadIdentity();
    glTranslatef(x, y, 0);
}

void tOpenGLPrimitive::mUseColor(const tColor& color)
{
    float r, g, b, a;
    color.mGetRGBAFloats(r, g, b, a);
    if (a < 1)
        glEnable(GL_BLEND);
    glColor4f(r, g, b, a);
}
