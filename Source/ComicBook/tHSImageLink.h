#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A link to an image; nothing of its own happens on a click.
class tHSImageLink : public tTargetedHotSpot
{
public:
    tHSImageLink(const tString& target, tIFFParser& block);

    long mGetType() const override;
};
