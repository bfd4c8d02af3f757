#pragma once

#include "Graphics/tPrimitive.h"

class tColor;

// A primitive drawn with immediate-mode OpenGL in the view's 2D projection:
// its translation resets the model-view matrix; rotation in degrees about an
// origin in drawing coordinates, for the primitives that turn.
class tOpenGLPrimitive : public tPrimitive
{
public:
    void mSetTranslation(float x, float y) override;
    void mSetRotation(float degrees) override { fRotation = degrees; }
    void mSetRotationOrigin(float x, float y) override
    {
        fRotationOriginX = x;
        fRotationOriginY = y;
    }
    void mGetRotation(float& degrees) const { degrees = fRotation; }
    void mGetRotationOrigin(float& x, float& y) const
    {
        x = fRotationOriginX;
        y = fRotationOriginY;
    }

protected:
    // The colour for what follows, with blending when it is not opaque.
    static void mUseColor(const tColor& color);

    float fRotation = 0;
    float fRotationOriginX = 0;
    float fRotationOriginY = 0;
};
