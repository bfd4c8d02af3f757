#pragma once

#include "Graphics/OpenGL/tOpenGLPrimitive.h"
#include "GraphicsUtil/tColor.h"

// A rectangle over the location and size: one filled quad, or a one-pixel
// closed outline through its corners.
class tRectanglePrimitive : public tOpenGLPrimitive
{
public:
    tRectanglePrimitive(const tColor& color, bool filled) : fColor(color), fFilled(filled) {}

    void mCreate() override {}
    void mRelease() override {}
    void mSubmitPrimitive() override;

    const tColor& mGetColor() const { return fColor; }
    bool mIsFilled() const { return fFilled; }

private:
    tColor fColor;
    bool fFilled;
};
