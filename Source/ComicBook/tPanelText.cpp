/*
 * Makes a panel-text hot spot from its block and target; its type is kPanelText.
 */
#include "Source/ComicBook/tPanelText.h"

tPanelText::tPanelText(const tString& target, tIFFParser& block) : tTargetedHotSpot(target, block)
{
}

long tPanelText::mGetType() const
{
    return kPanelText;
}
