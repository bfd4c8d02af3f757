/*
 * Builds the hot spot from its block, then keeps the target text given.
 */
#include "Source/ComicBook/tTargetedHotSpot.h"

tTargetedHotSpot::tTargetedHotSpot(const tString& target, tIFFParser& block)
    : tHotSpot(block), fTarget(target)
{
}
