#pragma once

#include "Source/ComicBook/tHotSpot.h"

// A hot spot with a target, which its block must name (HNM): the panel texts
// and the links.
class tTargetedHotSpot : public tHotSpot
{
public:
    const tString& mGetTarget() const { return fTarget; }

protected:
    tTargetedHotSpot(const tString& target, tIFFParser& block);

    tString fTarget;
};
