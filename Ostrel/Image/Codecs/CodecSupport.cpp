/*
 * Gives the decoded row width, or 0 when gImagePixelsFit rejects the size.
 */
#include "Image/Codecs/CodecSupport.h"

#include "Image/ImageBuffers.h"

uint32_t gDecodedRowBytes(uint64_t width, uint64_t height, uint32_t depth)
{
    if (!gImagePixelsFit(width, height))
        return 0;
    return gImageRowBytes(width, depth);
}
