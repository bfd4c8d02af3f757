/*
 * Works out the body size of a nine-slice bitmap from its full size and its edge sizes, clamped at
 * zero.
 */
#include "Graphics/tUIStretchyBitmapData.h"

#include <cstdint>

namespace
{

unsigned long Remainder(unsigned long size, uint32_t first, uint32_t second)
{
    // Summed in 64 bits so two large edges cannot wrap round; for example size 10 with edges 6 and
    // 6 gives 12, which is more than 10, so the result is 0.
    const uint64_t edges = uint64_t(first) + second;
    return size > edges ? size - edges : 0;
}

} // namespace

unsigned long tUIStretchyBitmapData::mGetTileWidth() const
{
    return Remainder(mGetWidth(), fStretchyDesc.fLeftEdgeWidth, fStretchyDesc.fRightEdgeWidth);
}

unsigned long tUIStretchyBitmapData::mGetTileHeight() const
{
    return Remainder(mGetHeight(), fStretchyDesc.fTopEdgeHeight, fStretchyDesc.fBottomEdgeHeight);
}
