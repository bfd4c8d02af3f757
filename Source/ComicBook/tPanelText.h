#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A text shown over the page; the target is the text.
class tPanelText : public tTargetedHotSpot
{
public:
    tPanelText(const tString& target, tIFFParser& block);

    long mGetType() const override;
};
