/*
 * Audio-link hot spot; the base class reads its target and outline.
 */
#include "Source/ComicBook/tHSAudioLink.h"

tHSAudioLink::tHSAudioLink(const tString& target, tIFFParser& block)
    : tTargetedHotSpot(target, block)
{
}

long tHSAudioLink::mGetType() const
{
    return kAudioLink;
}
