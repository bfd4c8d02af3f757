/*
 * Image-link hot spot; the base class reads its target and outline.
 */
#include "Source/ComicBook/tHSImageLink.h"

tHSImageLink::tHSImageLink(const tString& target, tIFFParser& block)
    : tTargetedHotSpot(target, block)
{
}

long tHSImageLink::mGetType() const
{
    return kImageLink;
}
