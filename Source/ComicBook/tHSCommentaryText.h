#pragma once

#include "Source/ComicBook/tHotSpot.h"

// A commentary on an area of the page: its text only.
class tHSCommentaryText : public tHotSpot
{
public:
    explicit tHSCommentaryText(tIFFParser& block);

    long mGetType() const override;
};
