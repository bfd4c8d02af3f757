#pragma once

#include "Graphics/OpenGL/tOpenGLPrimitive.h"
#include "GraphicsUtil/tColor.h"

// A line from the location by the size, in the from colour (the to colour is
// kept but not drawn). Rightward and downward lines are filled quads of the
// width; every other direction is a smoothed line segment.
class tLinePrimitive : public tOpenGLPrimitive
{
public:
    tLinePrimitive(const tColor& from, const tColor& to, long width)
        : fFromColor(from), fToColor(to), fLineWidth(width)
    {
    }

    void mCreate() override {}
    void mRelease() override {}
    void mSubmitPrimitive() override;

    // The filled quad (top-left, top-right, bottom-right, bottom-left) of a
    // rightward or downward line; false for a segment.
    bool mGetQuad(float x[4], float y[4]) const;

    const tColor& mGetFromColor() const { return fFromColor; }
    const tColor& mGetToColor() const { return fToColor; }
    long mGetLineWidth() const { return fLineWidth; }

private:
    tColor fFromColor;
    tColor fToColor;
    long fLineWidth;
};
