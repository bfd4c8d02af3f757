#pragma once

#include "Graphics/OpenGL/tOpenGLPrimitive.h"
#include "Graphics/tDistortionPoints.h"
#include "UserInterface/Core/tUIRect.h"

#include <vector>

class tOpenGLBitmapData;

// One textured quad: corners top-left, top-right, bottom-right, bottom-left in
// the primitive's own coordinates (origin at its location), each with its
// texture coordinate.
struct tTexturedQuad
{
    float fX[4];
    float fY[4];
    float fU[4];
    float fV[4];
};

// A texture drawn over the primitive's rectangle: the source rectangle (image
// pixels, top-down) mapped onto it, turned about the rotation origin, tinted by
// the bitmap's tint colour, its corners moved by the distortion points; a
// bitmap with a nine-slice description in nine parts, each edge and the body
// stretched or tiled. The bitmap belongs to the caller.
class tBitmapPrimitive : public tOpenGLPrimitive
{
public:
    // The whole bitmap without a source rectangle.
    tBitmapPrimitive(tOpenGLBitmapData* bitmap, const tUIRect* source);

    void mCreate() override {}
    void mRelease() override {}
    void mSubmitPrimitive() override;
    // Copies the four offsets; null turns distortion off.
    virtual void mSetDistortionPoints(const tDistortionPoints* points);
    virtual bool mDistortBitmap() { return fDistort; }

    tOpenGLBitmapData* mGetBitmap() const { return fBitmap; }
    const tUIRect& mGetSourceRect() const { return fSource; }
    const tDistortionPoints& mGetDistortionPoints() const { return fPoints; }
    // The quads of the drawing, in the order they are emitted (appended).
    void mBuildQuads(std::vector<tTexturedQuad>& quads) const;

protected:
    tOpenGLBitmapData* fBitmap;
    tUIRect fSource;
    tDistortionPoints fPoints;
    bool fDistort = false;
};
