/*
 * Commentary hot spot holding only the outline and text the base reads.
 */
#include "Source/ComicBook/tHSCommentaryText.h"

tHSCommentaryText::tHSCommentaryText(tIFFParser& block) : tHotSpot(block)
{
}

long tHSCommentaryText::mGetType() const
{
    return kCommentary;
}
