// Pages shown without waiting for them. A page whose texture is not ready is
// drawn by its stand-in at the page's fitted size: a texture of its thumbnail,
// or, before the page has come, a transparent one of the page's shape (its
// place stays empty). The fit takes the sizes known so far: the decoded image,
// the size the page decoded to before, or a guess from the thumbnail's shape at
// the height of the pages decoded before.
//
// The caching thread resamples each page it decodes within three of the
// current one to the size the layout will show it at, and any page the
// interface asks for at another scale; the interface thread only uploads such
// an image, at most one a frame, and lays the page out again with it.

#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// An empty place's texture is only its shape: this high.
constexpr unsigned long kEmptyPlaceHeight = 64;
// A page of 2 by 3 when nothing is known of any page.
constexpr unsigned long kGuessedWidth = 256, kGuessedHeight = 384;

unsigned long Rounded(double value)
{
    return value > 0 ? static_cast<unsigned long>(value + 0.5) : 0;
}

} // namespace

bool tPageDisplay::mIsKept(long page) const
{
    const long n = long(pages.size());
    const long current = currentPage;
    return page >= 0 && page < n &&
           (page < kKeptAtEachEnd || page >= n - kKeptAtEachEnd ||
            std::labs(page - current) <= kKeptAroundCurrent);
}

bool tPageDisplay::mIsCachedNow(long page)
{
    tScopedLock lock(mutex);
    return page >= 0 && size_t(page) < pageCached.size() && pageCached[size_t(page)];
}

void tPageDisplay::mPageSizeNow(unsigned long page, bool fromThumbnail, unsigned long& width,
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
    if (fKnownSizes[page].first > 0 && fKnownSizes[page].second > 0)
    {
        width = fKnownSizes[page].first;
        height = fKnownSizes[page].second;
        return;
    }
    const auto [knownWidth, knownHeight] = fLastKnownSize;
    const tImage* thumbnail =
        fromThumbnail && pages[page] != nullptr ? pages[page]->mGetThumbnail() : nullptr;
    if (thumbnail != nullptr && thumbnail->mGetWidth() > 0 && thumbnail->mGetHeight() > 0)
    {
        width = thumbnail->mGetWidth();
        height = thumbnail->mGetHeight();
        if (knownHeight > 0)
        {
            width = std::max(1UL, Rounded(double(width) * knownHeight / double(height)));
            height = knownHeight;
        }
        return;
    }
    if (knownHeight > 0)
    {
        width = knownWidth;
        height = knownHeight;
    }
    else if (fromThumbnail)
    {
        width = kGuessedWidth;
        height = kGuessedHeight;
    }
}

float tPageDisplay::mFitScaleNow(long page)
{
    const long partner = mPartnerOf(page);
    const unsigned long actualHeight = static_cast<unsigned long>(mGetActualHeight(false));
    tScopedLock lock(mutex);
    const long n = long(pages.size());
    if (page < 0 || page >= n)
        return 0.0f;
    const size_t index = size_t(page);
    const bool paired = partner >= 0 && partner < n;
    fPartnerHints[index] = paired ? partner : -1;
    unsigned long width = 0, height = 0;
    // A page without an image fits in its place.
    if (!pageCached[index] || pageImages[index])
        mPageSizeNow(index, true, width, height);
    else
        mSourceSize(index, width, height);
    if (paired)
        mAddPartnerSize(partner, width, height);
    return mCalculateScaleValues(width, height, maxPageWidth, actualHeight);
}

float tPageDisplay::mThreadFitScale(unsigned long page) const
{
    const tImage* image = pageImages[page].mGetPtr();
    return image != nullptr ? mThreadFitScale(page, image->mGetWidth(), image->mGetHeight()) : 0.0f;
}

bool tPageDisplay::mFitKnown(unsigned long page) const
{
    return fFitWidth > 0 && fFitHeight > 0 && fPartnerHints[page] != kUnknownPartner;
}

float tPageDisplay::mThreadFitScale(unsigned long page, unsigned long width,
                                    unsigned long height) const
{
    const long partner = fPartnerHints[page];
    if (!mFitKnown(page) || width == 0 || height == 0)
        return 0.0f;
    if (partner >= 0 && static_cast<size_t>(partner) < pages.size())
        mAddPartnerSize(partner, width, height);
    return mCalculateScaleValues(width, height, fFitWidth, fFitHeight);
}

void tPageDisplay::mAddPartnerSize(long partner, unsigned long& width, unsigned long& height) const
{
    // A partner without an image takes its place; one of no known size is
    // taken as the page's own.
    unsigned long partnerWidth = 0, partnerHeight = 0;
    if (pageCached[size_t(partner)] && !pageImages[size_t(partner)])
        mSourceSize(static_cast<unsigned long>(partner), partnerWidth, partnerHeight);
    else
        mPageSizeNow(static_cast<unsigned long>(partner), false, partnerWidth, partnerHeight);
    if (partnerWidth == 0 || partnerHeight == 0)
    {
        partnerWidth = width;
        partnerHeight = height;
    }
    width += partnerWidth;
    height = std::max(height, partnerHeight);
}

tPageDisplay::tSlotPicture tPageDisplay::mPictureNow(long page)
{
    tSlotPicture picture;
    const float scale = mFitScaleNow(page);
    mutex.mLock();
    if (page < 0 || page >= long(pages.size()))
    {
        mutex.mUnlock();
        return picture;
    }
    const size_t index = size_t(page);
    unsigned long width = 0, height = 0;
    if (!mIsUnreadable(index))
        mPageSizeNow(index, true, width, height);
    else
        mSourceSize(index, width, height);
    const unsigned long drawnWidth = Rounded(double(width) * scale);
    const unsigned long drawnHeight = Rounded(double(height) * scale);
    // Kept only as a texture of another size: decoded again, drawn meanwhile
    // with the texture it has.
    const bool again = mDecodeAgainUnless(index, drawnWidth, drawnHeight);
    // Nothing to draw, as when waiting for the page.
    if (drawnWidth == 0 || drawnHeight == 0)
    {
        mutex.mUnlock();
        return picture;
    }
    picture.fWidth = long(drawnWidth);
    picture.fHeight = long(drawnHeight);
    tUIBitmapData* const held = pageTextures[index];
    if (pageCached[index])
    {
        if (held != nullptr && held->mGetWidth() == drawnWidth && held->mGetHeight() == drawnHeight)
        {
            picture.fBitmap = held;
            mutex.mUnlock();
            return picture;
        }
        const tImage* prepared = fPrepared[index].mGetPtr();
        if (mIsUnreadable(index))
        {
            // Its picture, made here as a texture of a page would be uploaded.
            if (mMayMakeTexture())
            {
                picture.fBitmap = mTextureAtScale(index, scale);
                if (picture.fBitmap != nullptr)
                {
                    mMadeTexture();
                    return picture;
                }
                mutex.mLock();
            }
        }
        else if (prepared == nullptr || prepared->mGetWidth() != drawnWidth ||
                 prepared->mGetHeight() != drawnHeight)
        {
            fPrepareAt[index] = scale;
            mWakeCachingThread();
        }
        else if (mMayMakeTexture())
        {
            if (tUIBitmapData* made = mUploadPrepared(index))
            {
                picture.fBitmap = made;
                return picture;
            }
            mutex.mLock();
        }
    }
    else if (pages[index] == nullptr)
        // The loader reads it next.
        tChapterLoadManager::fWaitingOnPage = page;
    // The texture of another size, while its page's is made, else the
    // thumbnail's or the empty place's.
    picture.fBitmap = held != nullptr && (pageCached[index] || again)
                          ? held
                          : mStandInTexture(index, width, height);
    if (picture.fBitmap != nullptr && picture.fBitmap->mGetWidth() > 0)
        picture.fUnitScale = float(double(drawnWidth) / double(picture.fBitmap->mGetWidth()));
    mutex.mUnlock();
    return picture;
}

tUIBitmapData* tPageDisplay::mStandInTexture(unsigned long page, unsigned long width,
                                             unsigned long height)
{
    if (fStandIns[page] != nullptr)
        return fStandIns[page];
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || width == 0 || height == 0)
        return nullptr;
    tImage picture;
    tImage* thumbnail = pages[page] != nullptr ? pages[page]->mGetThumbnail() : nullptr;
    if (thumbnail != nullptr && thumbnail->mGetFullImage() != nullptr)
        // A copy: the renderer may convert what it is given, and the shelf
        // draws the thumbnail too. Thumbnails come in the image library's order.
        picture.mSetImage(thumbnail, true);
    else
    {
        const unsigned long placeWidth =
            std::max(1UL, Rounded(double(width) * kEmptyPlaceHeight / double(height)));
        tImage empty(placeWidth, kEmptyPlaceHeight, 32);
        const unsigned long rowBytes = gImageRowBytes(placeWidth, 32);
        empty.mSetRowWidthInBytes(rowBytes);
        empty.mSetFullImage(gNewImageBuffer(kEmptyPlaceHeight, rowBytes));
        empty.mSetDeleteFullImageDataOnExit(true);
        // Every pixel transparent, whatever tint it is drawn with.
        empty.m32BitImageContainsAlphaMask(true);
        picture.mSetImage(&empty, true);
        picture.m32BitImageContainsAlphaMask(true);
    }
    fStandIns[page] =
        picture.mGetFullImage() != nullptr ? graphics->mCreateTexture(&picture, true) : nullptr;
    return fStandIns[page];
}

long long tPageDisplay::mFrameNow() const
{
    // Without the main loop's clock (the display on its own), each update
    // pass is a frame.
    return gMainTime != nullptr ? (long long)(gMainTime->mGetCurrentFrameCount())
                                : -2 - fUpdatePasses;
}

bool tPageDisplay::mMayMakeTexture() const
{
    return fWaitForPages || mFrameNow() != fTextureFrame;
}

void tPageDisplay::mMadeTexture()
{
    fTextureFrame = mFrameNow();
}

tUIBitmapData* tPageDisplay::mUploadPrepared(unsigned long page)
{
    tAutoPtr<tImage> prepared = fPrepared[page];
    fPrepared[page].mSet(nullptr);
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // A page leaving the window gives its storage: new pixels in a texture
    // of the same size cost a fraction of making one.
    tUIBitmapData* reused = graphics != nullptr && prepared
                                ? mTakeFarTexture(prepared->mGetWidth(), prepared->mGetHeight())
                                : nullptr;
    mutex.mUnlock();
    tUIBitmapData* texture = nullptr;
    if (reused != nullptr)
        texture = graphics->mSetTexture(prepared.mGetPtr(), reused, true);
    else if (graphics != nullptr && prepared)
        texture = graphics->mCreateTexture(prepared.mGetPtr(), true);
    if (texture != nullptr)
        mMadeTexture();
    mutex.mLock();
    if (texture != nullptr && page < pageTextures.size())
    {
        mRetire(pageTextures[page]);
        pageTextures[page] = texture;
        // The image was resampled for the page's fitted size: the texture
        // now stands for it, and a texture of another size decodes it again.
        if (pageImages[page] && prepared)
        {
            pageImages[page].mSet(nullptr);
            fTextureOnly[page] = true;
        }
        // Within the budget with the new texture.
        mReleaseFarTextures();
    }
    else
    {
        delete texture;
        texture = nullptr;
    }
    prepared.mSet(nullptr);
    mutex.mUnlock();
    return texture;
}

void tPageDisplay::mPrepareTexture(unsigned long index, float scale)
{
    fPrepareAt[index] = 0.0f;
    tAutoPtr<tImage> source = pageImages[index];
    tComicBookPage* const page = pages[index];
    unsigned long width = 0, height = 0;
    mScaledSize(source.mGetPtr(), scale, width, height);
    const tImage* held = fPrepared[index].mGetPtr();
    if (width == 0 || height == 0 ||
        (held != nullptr && held->mGetWidth() == width && held->mGetHeight() == height))
    {
        source.mSet(nullptr);
        return;
    }
    mutex.mUnlock();
    // As the interface thread would make it: the image itself is shared with
    // the page arrays and stays as it was decoded.
    tAutoPtr<tImage> scaled = mResampled(source.mGetPtr(), width, height);
    const bool made = bool(scaled);
    mutex.mLock();
    // Replaced or released meanwhile: what was made is not for this image.
    if (made && index < pages.size() && pages[index] == page &&
        pageImages[index].mGetPtr() == source.mGetPtr())
    {
        fPrepared[index] = scaled;
        // Within the budget with the images.
        mReleaseFartherThan(index, mHeldDecodedBytes());
    }
    scaled.mSet(nullptr);
    source.mSet(nullptr);
}

long tPageDisplay::mNextToPrepare() const
{
    const long current = currentPage;
    long best = -1;
    for (size_t i = 0; i < fPrepareAt.size(); ++i)
        if (fPrepareAt[i] > 0.0f && pageCached[i] && pageImages[i] && mIsKept(long(i)) &&
            (best < 0 || std::labs(long(i) - current) < std::labs(best - current)))
            best = long(i);
    return best;
}

bool tPageDisplay::mShowsStandIn(eDisplayPage slot) const
{
    if (slot < 0 || slot >= kDisplaySlots)
        return false;
    const tDisplayInfo& info = displaySlots[slot];
    if (info.bitmap == nullptr)
        return false;
    // Main thread: the stand-ins change only there.
    return info.unitScale != 1.0f ||
           std::find(fStandIns.begin(), fStandIns.end(), info.bitmap) != fStandIns.end();
}

bool tPageDisplay::mShowsAnyStandIn() const
{
    for (long slot = 0; slot < kDisplaySlots; ++slot)
        if (mShowsStandIn(eDisplayPage(slot)))
            return true;
    return false;
}

bool tPageDisplay::mStandInReplaceable()
{
    if (!layoutValid)
        return false;
    for (eDisplayPage slot : {kCenterPage, kCenterPartnerPage, kLeftSidePage, kRightSidePage})
    {
        if (!mShowsStandIn(slot))
            continue;
        const long page = mGetPageNumberGivenPosition(slot);
        const float scale = mFitScaleNow(page);
        tScopedLock lock(mutex);
        if (page < 0 || page >= long(pages.size()) || !pageCached[size_t(page)])
            continue;
        // Without an image its picture takes the place, once one texture
        // may be made.
        if (mIsUnreadable(size_t(page)))
        {
            if (mMayMakeTexture())
                return true;
            continue;
        }
        unsigned long fullWidth = 0, fullHeight = 0, width = 0, height = 0;
        mSourceSize(size_t(page), fullWidth, fullHeight);
        mScaledSize(fullWidth, fullHeight, scale, width, height);
        if (mDecodeAgainUnless(size_t(page), width, height))
            continue;
        const tUIBitmapData* held = pageTextures[size_t(page)];
        if (held != nullptr && held->mGetWidth() == width && held->mGetHeight() == height)
            return true;
        const tImage* prepared = fPrepared[size_t(page)].mGetPtr();
        if (prepared == nullptr || prepared->mGetWidth() != width ||
            prepared->mGetHeight() != height)
        {
            fPrepareAt[size_t(page)] = scale;
            mWakeCachingThread();
        }
        else if (mMayMakeTexture())
            return true;
    }
    return false;
}

void tPageDisplay::mForgetPrepared(unsigned long page)
{
    if (page >= fPrepared.size())
        return;
    fPrepared[page].mSet(nullptr);
    fPrepareAt[page] = 0.0f;
}

void tPageDisplay::mDeleteStandIn(unsigned long page)
{
    if (page >= fStandIns.size() || fStandIns[page] == nullptr)
        return;
    mRetire(fStandIns[page]);
    fStandIns[page] = nullptr;
}

void tPageDisplay::mRetire(tUIBitmapData* texture)
{
    if (texture == nullptr)
        return;
    for (const tDisplayInfo& slot : displaySlots)
        if (slot.bitmap == texture)
        {
            fRetired.push_back(texture);
            return;
        }
    delete texture;
}

void tPageDisplay::mDeleteRetired()
{
    for (tUIBitmapData* texture : fRetired)
        delete texture;
    fRetired.clear();
}
