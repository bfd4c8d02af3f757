/*
 * Deletes the bitmap on destruction only when the primitive owns it.
 */
#include "Graphics/OpenGL/tImageBitmapPrimitive.h"

#include "BasicEngine/qdelete.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"

tImageBitmapPrimitive::~tImageBitmapPrimitive()
{
    if (fOwnsBitmap)
        qdelete(fBitmap);
}
