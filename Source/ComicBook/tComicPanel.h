#pragma once

#include "Source/ComicBook/tHotSpot.h"

// A panel of a page, which the reader zooms to one by one in page-block order.
// Its number comes from its tag and does not set that order.
class tComicPanel : public tHotSpot
{
public:
    tComicPanel(long panelNumber, tIFFParser& block);

    long mGetType() const override;
    long mGetPanelNumber() const { return fPanelNumber; }

private:
    long fPanelNumber;
};
