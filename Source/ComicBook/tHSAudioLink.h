#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A link to an audio; nothing of its own happens on a click.
class tHSAudioLink : public tTargetedHotSpot
{
public:
    tHSAudioLink(const tString& target, tIFFParser& block);

    long mGetType() const override;
};
