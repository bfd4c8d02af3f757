/*
 * Draws the rectangle in immediate mode in its colour: a quad when filled, else a one-pixel line
 * loop.
 */
#include "Graphics/OpenGL/tRectanglePrimitive.h"

#include <GL/gl.h>

void tRectanglePrimitive::mSubmitPrimitive()
{
    mUseColor(fColor);
    glLineWidth(1);
    glBegin(fFilled ? GL_QUADS : GL_LINE_LOOP);
    glVertex2f(fX, fY);
    glVertex2f(fX + fWidth, fY);
    glVertex2f(fX + fWidth, fY + fHeight);
    glVertex2f(fX, fY + fHeight);
    glEnd();
    glDisable(GL_BLEND);
}
