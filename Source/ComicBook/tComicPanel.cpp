/*
 * Panel hot spot: its block is read by tHotSpot, and it keeps the given number.
 */
#include "Source/ComicBook/tComicPanel.h"

tComicPanel::tComicPanel(long panelNumber, tIFFParser& block)
    : tHotSpot(block), fPanelNumber(panelNumber)
{
}

long tComicPanel::mGetType() const
{
    return kPanel;
}
