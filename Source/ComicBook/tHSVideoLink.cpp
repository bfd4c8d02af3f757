/*
 * Video-link hot spot; the base class reads its target and outline.
 */
#include "Source/ComicBook/tHSVideoLink.h"

tHSVideoLink::tHSVideoLink(const tString& target, tIFFParser& block)
    : tTargetedHotSpot(target, block)
{
}

long tHSVideoLink::mGetType() const
{
    return kVideoLink;
}
