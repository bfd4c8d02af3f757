/*
 * Book-link hot spot; the base class reads its target and outline.
 */
#include "Source/ComicBook/tHSBookLink.h"

tHSBookLink::tHSBookLink(const tString& target, tIFFParser& block) : tTargetedHotSpot(target, block)
{
}

long tHSBookLink::mGetType() const
{
    return kBookLink;
}
