#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A link to another book; nothing of its own happens on a click.
class tHSBookLink : public tTargetedHotSpot
{
public:
    tHSBookLink(const tString& target, tIFFParser& block);

    long mGetType() const override;
};
