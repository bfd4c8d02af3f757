/*
 * Draws a line primitive in its from colour. A purely rightward or downward line is a filled quad
 * across the line width; any other line is a smoothed GL line segment.
 */
#include "Graphics/OpenGL/tLinePrimitive.h"

#include <GL/gl.h>

bool tLinePrimitive::mGetQuad(float x[4], float y[4]) const
{
    // Half the width above (left), the rest below (right).
    const float before = float(fLineWidth / 2), after = float((fLineWidth + 1) / 2);
    // Integer halves: width 3 gives before = 1 and after = 2, so a horizontal line at y 10 covers
    // 9 to 12.
    if (fWidth > 0 && fHeight == 0)
    {
        x[0] = x[3] = fX;
        x[1] = x[2] = fX + fWidth;
        y[0] = y[1] = fY - before;
        y[2] = y[3] = fY + after;
        return true;
    }
    if (fHeight > 0 && fWidth == 0)
    {
        x[0] = x[1] = fX - before;
        x[2] = x[3] = fX + after;
        y[0] = y[3] = fY;
        y[1] = y[2] = fY + fHeight;
        return true;
    }
    return false;
}

void tLinePrimitive::mSubmitPrimitive()
{
    mUseColor(fFromColor);
    float x[4], y[4];
    if (mGetQuad(x, y))
    {
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i)
            glVertex2f(x[i], y[i]);
        glEnd();
    }
    else
    {
        // Smoothing and the GL line width apply only to segments, and smoothing is switched off
        // again afterwards.
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(float(fLineWidth));
        glBegin(GL_LINES);
        glVertex2f(fX, fY);
        glVertex2f(fX + fWidth, fY + fHeight);
        glEnd();
        glDisable(GL_LINE_SMOOTH);
    }
    // Blending ends up off after either kind of line.
    glDisable(GL_BLEND);
}
