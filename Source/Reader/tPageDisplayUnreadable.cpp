/*
 * Handles pages whose caching finished without producing an image: it recognises them, waits for
 * them and their neighbours under the display's mutex, picks a size to draw them at, and builds a
 * texture for them. mIsUnreadable is the shared test. mWaitForPlace and the size fallbacks in
 * mSourceSize act only when that test holds. mSourceSize tries the nearest known page size first
 * and then the view's own size.
 */
#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/tImage.h"
#include "Source/Reader/qUnreadablePage.h"
#include "UserInterface/Core/tUIManager.h"

#include <memory>

bool tPageDisplay::mIsUnreadable(unsigned long page) const
{
    // True only for an in-range page that has a page object and is marked cached yet holds no
    // image, so a page that is still loading does not count.
    return page < pages.size() && pages[page] != nullptr && pageCached[page] &&
           pageImages[page].mGetPtr() == nullptr;
}

bool tPageDisplay::mWaitForPlace(unsigned long page)
{
    if (!mIsUnreadable(page))
        return true;
    // The neighbours are waited for as well. Each neighbour wait that returns true is followed by
    // an unlock, so only the final wait, for page itself, decides what the caller gets back and
    // the lock it holds.
    mutex.mUnlock();
    // The layout asks for them next in any case.
    for (const long other : {long(page) - 1, long(page) + 1})
        if (other >= 0 && mWaitForPage(static_cast<unsigned long>(other)))
            mutex.mUnlock();
    return mWaitForPage(page);
}

void tPageDisplay::mSourceSize(unsigned long page, unsigned long& width,
                               unsigned long& height) const
{
    width = height = 0;
    if (page >= pages.size())
        return;
    if (const tImage* image = pageImages[page].mGetPtr())
    {
        width = image->mGetWidth();
        height = image->mGetHeight();
        return;
    }
    if (!mIsUnreadable(page))
        return;
    // The nearest page whose size is known, the one before first.
    const unsigned long n = static_cast<unsigned long>(fKnownSizes.size());
    // Example with five known sizes and page 2: distance 1 tries 1 then 3, and distance 2 tries 0
    // then 4. A zero width or height counts as unknown and the search goes on.
    for (unsigned long distance = 1; distance < n; ++distance)
        for (const long other : {long(page) - long(distance), long(page) + long(distance)})
        {
            if (other < 0 || static_cast<unsigned long>(other) >= n)
                continue;
            const auto& [knownWidth, knownHeight] = fKnownSizes[size_t(other)];
            if (knownWidth > 0 && knownHeight > 0)
            {
                width = knownWidth;
                height = knownHeight;
                return;
            }
        }
    // Else the view: the fitted width (half of it for a pair) by the height.
    const unsigned long viewWidth =
        maxPageWidth > 0 ? maxPageWidth : static_cast<unsigned long>(mGetActualWidth(false));
    // Example: a fitted width of 1200 in the two-page view gives 600. When either side comes out
    // 0, both are reported as 0.
    width = twoPageView ? viewWidth / 2 : viewWidth;
    height = static_cast<unsigned long>(mGetActualHeight(false));
    if (width == 0 || height == 0)
        width = height = 0;
}

tUIBitmapData* tPageDisplay::mMakeUnreadableTexture(unsigned long width, unsigned long height)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return nullptr;
    // The picture is only needed to build the texture and is deleted on return. With no graphics
    // interface or no picture the result is nullptr.
    const std::unique_ptr<tImage> picture(qMakeUnreadablePageImage(width, height));
    return picture != nullptr ? graphics->mCreateTexture(picture.get(), false) : nullptr;
}
