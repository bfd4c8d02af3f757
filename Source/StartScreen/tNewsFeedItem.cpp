/*
 * Returns the news image through the kept bitmap; an empty path returns null without loading.
 */
#include "Source/StartScreen/tNewsFeedItem.h"

tUIBitmapData* tNewsFeedItem::mGetImage()
{
    return fImagePath.mIsEmpty() ? nullptr : fBitmap.mLoad(fImagePath);
}
