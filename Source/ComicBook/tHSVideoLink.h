#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A link to a video; nothing of its own happens on a click.
class tHSVideoLink : public tTargetedHotSpot
{
public:
    tHSVideoLink(const tString& target, tIFFParser& block);

    long mGetType() const override;
};
