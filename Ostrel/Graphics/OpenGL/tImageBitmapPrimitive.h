#pragma once

#include "Graphics/OpenGL/tBitmapPrimitive.h"

// A whole bitmap over the primitive's rectangle, optionally owning the bitmap
// (text bitmaps), which it then deletes with itself.
class tImageBitmapPrimitive : public tBitmapPrimitive
{
public:
    tImageBitmapPrimitive(tOpenGLBitmapData* bitmap, bool ownsBitmap)
        : tBitmapPrimitive(bitmap, nullptr), fOwnsBitmap(ownsBitmap)
    {
    }
    ~tImageBitmapPrimitive() override;

    bool mOwnsBitmap() const { return fOwnsBitmap; }

private:
    bool fOwnsBitmap;
};
