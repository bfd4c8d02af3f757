#include "Source/StartScreen/tNewsFeedItem.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/StartScreen/qStartupFeedSupport.h"

tNewsFeedItem::~tNewsFeedItem()
{
    mReleaseBitmap();
}

tUIBitmapData* tNewsFeedItem::mGetImage()
{
    if (fImagePath.mIsEmpty())
        return nullptr;
    if (fBitmap == nullptr)
        fBitmap = qLoadFeedBitmap(fImagePath);
    return fBitmap != nullptr ? qLoadFeedBitmap(fImagePath) : nullptr;
}

void tNewsFeedItem::mReleaseBitmap()
{
    delete fBitmap;
    fBitmap = nullptr;
}
