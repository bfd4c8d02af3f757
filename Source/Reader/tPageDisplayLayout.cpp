#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/Spine/tFrameTrace.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <cstdlib>

// Read under the lock, as every other access to the page arrays here.
long tPageDisplay::mPageCount()
{
    mutex.mLock();
    const long n = long(pages.size());
    mutex.mUnlock();
    return n;
}

// Without a callback every page is unpaired; callers treat any result outside 0 to count-1 as no
// partner.
long tPageDisplay::mPartnerOf(long page)
{
    return partnerPageCallback != nullptr ? partnerPageCallback(partnerPageUserData, page) : -1;
}

// Largest scale at which the box fits both limits. For example, 2000 by 3000 in 1000 by 1200 gives
// min(0.5, 0.4) = 0.4. Nothing to show gives 0, and a box of one zero side gives 1.
float tPageDisplay::mCalculateScaleValues(unsigned long width, unsigned long height,
                                          unsigned long maxWidth, unsigned long maxHeight)
{
    if (width == 0 && height == 0)
        return 0.0f;
    if (width == 0 || height == 0)
        return 1.0f;
    // In floating point: a page larger than the area fits at a scale below 1.
    return float(std::min(double(maxWidth) / double(width), double(maxHeight) / double(height)));
}

// With waiting, the page and its partner are fitted as one box side by side: widths add and the
// taller height counts. For example, 800 by 1200 beside 900 by 1100 is fitted as 1700 by 1200
// against maxPageWidth and the control's height.
float tPageDisplay::mCalculatePageImageScale(long page)
{
    if (!fWaitForPages)
        return mFitScaleNow(page);
    unsigned long width = 0, height = 0;
    // A negative page adds 0 by 0, so a pair then fits by its partner alone, and a page with
    // neither yields scale 0.
    if (page >= 0)
        mGetPageBitmapDimensions(static_cast<unsigned long>(page), width, height);
    const long partner = mPartnerOf(page);
    if (partner >= 0 && partner < mPageCount())
    {
        unsigned long partnerWidth = 0, partnerHeight = 0;
        if (mGetPageBitmapDimensions(static_cast<unsigned long>(partner), partnerWidth,
                                     partnerHeight))
        {
            width += partnerWidth;
            height = std::max(height, partnerHeight);
        }
    }
    return mCalculateScaleValues(width, height, maxPageWidth,
                                 static_cast<unsigned long>(mGetActualHeight(false)));
}

// Centres a width by height box inside border and padding. For example, with width 1000, 10 of
// border plus padding at each side and a 600 box, the leftover is 380 and x = 10 + 190 = 200. A
// box wider than the inner area gets a negative leftover and starts left of it; the results are
// truncated toward zero through int.
void tPageDisplay::mCalculateCenterPosition(long width, long height, long& x, long& y) const
{
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    const tUISize size = mGetActualSize(false);
    const double left = double(border.fLeft) + double(padding.fLeft);
    const double top = double(border.fTop) + double(padding.fTop);
    const double inner =
        double(size.fWidth) - left - double(border.fRight) - double(padding.fRight) - double(width);
    const double innerHeight = double(size.fHeight) - top - double(border.fBottom) -
                               double(padding.fBottom) - double(height);
    x = long(int(left + inner * 0.5));
    y = long(int(top + innerHeight * 0.5));
}

// The same vertical centring for one height, kept as a float without truncation, so each page of a
// pair is centred on its own height.
float tPageDisplay::mCalculateCenteredTop(long height) const
{
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    const double top = double(border.fTop) + double(padding.fTop);
    return float(top + (double(mGetActualHeight(false)) - top - double(border.fBottom) -
                        double(padding.fBottom) - double(height)) *
                           0.5);
}

void tPageDisplay::mSetCurrentPage(unsigned long page)
{
    // A valid layout of the same page is kept; callers clear layoutValid to force a new one.
    if (layoutValid && page == static_cast<unsigned long>(long(currentPage)))
        return;
    mutex.mLock();
    const long n = long(pages.size());
    // An out-of-range page changes nothing and leaves the previous layout on screen.
    if (page >= static_cast<unsigned long>(n))
    {
        mutex.mUnlock();
        return;
    }
    const long current = long(page);
    currentPage = current;
    layoutValid = true;
    // The thread is woken so that it caches around the new current page.
    mWakeCachingThread();
    for (long i = kKeptAtEachEnd; i < n - kKeptAtEachEnd; ++i)
        if (std::labs(i - current) > kKeptAroundCurrent)
        {
            delete pageTextures[size_t(i)];
            pageTextures[size_t(i)] = nullptr;
            pageCached[size_t(i)] = false;
            fTextureOnly[size_t(i)] = false;
            pageImages[size_t(i)].mSet(nullptr);
            mForgetPrepared(static_cast<unsigned long>(i));
            mDeleteStandIn(static_cast<unsigned long>(i));
        }
    // Without waiting, the decoded-byte budget is enforced here as well, still under the lock
    // mReleaseFarTextures expects.
    if (!fWaitForPages)
        mReleaseFarTextures();
    mutex.mUnlock();

    // Every slot is refilled: a turn that ran has nothing left to move.
    mDropTurn();
    for (tDisplayInfo& slot : displaySlots)
        slot = tDisplayInfo();
    mutex.mLock();
    // Textures retired while a slot still showed them can go now that every slot has been emptied.
    mDeleteRetired();
    mutex.mUnlock();
    // The last arranged size: a layout asked for from inside an arrangement
    // must not arrange again, and a new size lays the page out anew.
    const tUISize size = mGetActualSize(false);
    // Zero means no limit was set: the control's size is taken, and it then stays as the limit.
    if (maxPageWidth == 0)
        maxPageWidth = static_cast<unsigned long>(size.fWidth);
    if (maxPageHeight == 0)
        maxPageHeight = static_cast<unsigned long>(size.fHeight);

    if (!fWaitForPages)
    {
        // The partners of the pages the thread may decode next, so that it
        // knows their fit (the callback runs here, without the lock).
        std::vector<std::pair<long, long>> partners;
        for (long i = current - kKeptAroundCurrent; i <= current + kKeptAroundCurrent; ++i)
            if (i >= 0 && i < n)
                partners.push_back({i, mPartnerOf(i)});
        mutex.mLock();
        // fFitWidth, fFitHeight and the partner hints are what mThreadFitScale on the caching
        // thread fits with; an out-of-range partner is stored as -1, not kUnknownPartner, so its
        // fit counts as known.
        fFitWidth = maxPageWidth;
        fFitHeight = static_cast<unsigned long>(std::max(0L, long(size.fHeight)));
        fAheadReach = twoPageView ? 4 : 2;
        const long count = long(pages.size());
        for (const auto& [i, partner] : partners)
            if (i < count)
                fPartnerHints[size_t(i)] = partner >= 0 && partner < count ? partner : -1;
        mutex.mUnlock();
    }
    // One scale for the whole pair, from the current page fitted with its partner.
    const float scale = mCalculatePageImageScale(current);
    long pairWidth = 0, pairHeight = 0;
    for (long i = 0; i < (twoPageView ? 2 : 1); ++i)
    {
        // The second page shown is the next one, or the previous one in reversed order; a negative
        // page leaves its slot empty.
        const long shown = reversedOrder != 0 ? current - i : current + i;
        if (shown < 0)
            continue;
        const tSlotPicture picture = mSlotPicture(shown, scale);
        if (picture.fBitmap == nullptr)
            continue;
        // Centre pages are drawn untinted; only side pages take sideImageTint.
        picture.fBitmap->fTintColor = kResetTintColor;
        tDisplayInfo& slot = displaySlots[kCenterPage + i];
        slot.bitmap = picture.fBitmap;
        slot.scale = slot.unitScale = picture.fUnitScale;
        pairWidth += picture.fWidth;
        pairHeight = std::max(pairHeight, picture.fHeight);
    }
    // The pair is centred as one box: widths summed, the tallest height.
    long centerX = 0, centerY = 0;
    mCalculateCenterPosition(pairWidth, pairHeight, centerX, centerY);
    long placed = 0;
    // Each filled slot starts where the previous one ended; an empty slot takes no width.
    for (long i = kCenterPage; i <= kCenterPartnerPage; ++i)
    {
        tDisplayInfo& slot = displaySlots[i];
        if (slot.bitmap == nullptr)
            continue;
        // Rounded: a stand-in's scale gives its page's size within a fraction.
        const long width = long(float(slot.bitmap->mGetWidth()) * slot.scale + 0.5f);
        const long height = long(float(slot.bitmap->mGetHeight()) * slot.scale + 0.5f);
        // x and targetX agree, so nothing is left to move.
        slot.x = slot.targetX = float(centerX + placed);
        slot.y = mCalculateCenteredTop(height);
        placed += width;
    }

    // The right side page skips the partner in two-page view. For example, with current 6: not
    // reversed, left is 5 and right 8; reversed, left is 7 and right 4.
    const long step = twoPageView ? 2 : 1;
    const long left = reversedOrder != 0 ? current + 1 : current - 1;
    const long right = reversedOrder != 0 ? current - step : current + step;
    if (left >= 0 && left < n)
        mPlaceSidePage(kLeftSidePage, left, size.fWidth, size.fHeight);
    if (right >= 0 && right < n)
        mPlaceSidePage(kRightSidePage, right, size.fWidth, size.fHeight);
    mInvalidateRendering();

    // Cleared so that mUpdateRegistration notes "ahead" once for this layout.
    fHoldAheadOneFrame = true;
    fAheadTraced = false;
    bool missing = false;
    for (long ahead : mPagesAhead())
        missing = missing || mTextureAhead(ahead, false) != kAheadReady;
    mUpdateRegistration(missing);
}

void tPageDisplay::mPlaceSidePage(eDisplayPage slot, long page, long width, long height)
{
    // The side page is fitted as it would be at the centre, then drawn at sideImageScale of that
    // size.
    const tSlotPicture picture = mSlotPicture(page, mCalculatePageImageScale(page));
    if (picture.fBitmap == nullptr)
        return;
    picture.fBitmap->fTintColor = sideImageTint;
    const long shownWidth = long(float(picture.fWidth) * sideImageScale);
    // Only visibleSideImagePixels of it show at its edge; x in control
    // coordinates, wherever the control sits in its parent.
    const long x = slot == kLeftSidePage ? long(visibleSideImagePixels) - shownWidth
                                         : width - long(visibleSideImagePixels);
    // The height difference is truncated to long before the halving, so the result is an integer
    // division.
    const long y = long(float(height) - float(picture.fHeight) * sideImageScale) / 2;
    displaySlots[slot].mSet(x, x, y, sideImageScale * picture.fUnitScale, picture.fBitmap);
    displaySlots[slot].unitScale = picture.fUnitScale;
}

tPageDisplay::tSlotPicture tPageDisplay::mSlotPicture(long page, float scale)
{
    // With waiting, the bitmap already comes at the fit scale, so its own size is the drawn size
    // and fUnitScale stays as tSlotPicture gives it.
    if (!fWaitForPages)
        return mPictureNow(page);
    tSlotPicture picture;
    if (page < 0)
        return picture;
    picture.fBitmap = mGetPageBitmapData(static_cast<unsigned long>(page), scale);
    if (picture.fBitmap != nullptr)
    {
        picture.fWidth = long(picture.fBitmap->mGetWidth());
        picture.fHeight = long(picture.fBitmap->mGetHeight());
    }
    return picture;
}

void tPageDisplay::mResetCurrentPage()
{
    // Forces a new layout of the same page, as after a size or property change.
    layoutValid = false;
    mSetCurrentPage(static_cast<unsigned long>(long(currentPage)));
}

long tPageDisplay::mReverseTwoPageOrder()
{
    // Without a layout nothing changes and the current page is returned as is.
    if (!layoutValid)
        return currentPage;
    layoutValid = false;
    reversedOrder = reversedOrder != 0 ? 0 : 1;
    mDropTurn();
    mutex.mLock();
    const long n = long(pages.size());
    // The partner becomes current, so the same two pages stay shown, swapped. For example, 4 and 5
    // with current 4 become current 5 showing 5 then 4. Here the callback runs under the lock.
    if (currentPage < n && partnerPageCallback != nullptr)
    {
        // The same pair stays on screen, the other way round.
        const long partner = partnerPageCallback(partnerPageUserData, currentPage);
        if (partner >= 0 && partner < n)
            currentPage = partner;
    }
    mutex.mUnlock();
    mSetCurrentPage(static_cast<unsigned long>(long(currentPage)));
    return currentPage;
}

// Mirrors the placement in mSetCurrentPage, for example current 6, reversed, two-page: left 7,
// right 4, partner 5. The result may lie outside the pages; callers check it.
long tPageDisplay::mGetPageNumberGivenPosition(eDisplayPage slot) const
{
    if (!layoutValid)
        return 0;
    const long current = currentPage;
    const long sign = reversedOrder != 0 ? -1 : 1;
    switch (slot)
    {
    case kLeftSidePage:
        return current - sign;
    case kRightSidePage:
        return current + sign * (twoPageView ? 2 : 1);
    case kCenterPartnerPage:
        return current + sign;
    default:
        return current;
    }
}

bool tPageDisplay::mGetOnScreenRect(eDisplayPage slot, rect2D<long>& rect) const
{
    // Out-of-range or empty slots report no rect.
    if (slot < 0 || slot >= kDisplaySlots || displaySlots[slot].bitmap == nullptr)
        return false;
    const tDisplayInfo& info = displaySlots[slot];
    const long x = long(int(info.x)), y = long(int(info.y));
    rect = rect2D<long>(x, y, x + long(int(float(info.bitmap->mGetWidth()) * info.scale)),
                        y + long(int(float(info.bitmap->mGetHeight()) * info.scale)));
    return true;
}

tHotSpot* tPageDisplay::mGetHotSpotAtScreenPoint(tUIPoint& point)
{
    const tUIPoint screen = point;
    // The caller's point is turned into client coordinates in place, even when no hot spot is
    // found.
    mScreenToClientPoint(screen, point);
    // No hit tests while a transition runs or before a layout.
    if (transition != 0 || !layoutValid)
        return nullptr;
    const long current = currentPage;
    const auto pageObject = [this](long page) -> tComicBookPage*
    {
        mutex.mLock();
        tComicBookPage* object =
            page >= 0 && page < long(pages.size()) ? pages[size_t(page)] : nullptr;
        mutex.mUnlock();
        return object;
    };
    if (pageObject(current) == nullptr)
        return nullptr;
    const long x = point.fX, y = point.fY;
    const auto holds = [x, y](const rect2D<long>& r)
    { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; };
    rect2D<long> rect;
    long page = -1;
    // Only the two centre slots are hit-tested; side pages never give a hot spot. The partner's
    // number comes from the callback.
    if (mGetOnScreenRect(kCenterPage, rect) && holds(rect))
        page = current;
    else if (mGetOnScreenRect(kCenterPartnerPage, rect) && holds(rect) &&
             partnerPageCallback != nullptr)
        page = mPartnerOf(current);
    tComicBookPage* const object = pageObject(page);
    unsigned long width = 0, height = 0;
    // A page shown by its stand-in has no hot spots yet.
    if (object == nullptr || (!fWaitForPages && !mIsCachedNow(page)) ||
        !mGetPageBitmapDimensions(static_cast<unsigned long>(page), width, height))
        return nullptr;
    // The point on the page's full image; the rect holds it, so it is not empty.
    const double spanX = double(std::max(0L, rect.right - rect.left));
    const double spanY = double(std::max(0L, rect.bottom - rect.top));
    // For example, a rect from 100 to 600 across a page 2000 wide maps x = 350 to 2000 × 250 / 500
    // = 1000.
    const long imageX = long(int(double(width) * double(x - rect.left) / spanX + 0.5));
    const long imageY = long(int(double(height) * double(y - rect.top) / spanY + 0.5));
    return object->mGetHotSpot(imageX, imageY);
}

// Called with the mutex held. Evicts the page farthest from the current one, outside reach, that
// still holds bytes, until the budget holds or no page is left to evict; a page equally far on the
// other side loses to the lower one found first. Textures go through mRetire because a slot may
// still show them, and the page is marked uncached so the thread decodes it again.
void tPageDisplay::mReleaseFarTextures()
{
    // What the next turn either way shows stays.
    const long reach = twoPageView ? 4 : 2;
    const long current = currentPage;
    const uint64_t budget = fDecodedByteBudget;
    for (uint64_t held = mHeldDecodedBytes(); held > budget;)
    {
        long farthest = -1;
        for (long i = 0; i < long(pages.size()); ++i)
            if (std::labs(i - current) > reach && mHeldBytesOf(size_t(i)) > 0 &&
                (farthest < 0 || std::labs(i - current) > std::labs(farthest - current)))
                farthest = i;
        if (farthest < 0)
            return;
        const size_t i = size_t(farthest);
        held -= mHeldBytesOf(i);
        mRetire(pageTextures[i]);
        pageTextures[i] = nullptr;
        pageImages[i].mSet(nullptr);
        pageCached[i] = false;
        fTextureOnly[i] = false;
        mForgetPrepared(i);
    }
}

tPageDisplay::eAhead tPageDisplay::mTextureAhead(long page, bool make)
{
    // The partner is looked up before the lock, as the callback runs unlocked here.
    const long partner = mPartnerOf(page);
    mutex.mLock();
    const long n = long(pages.size());
    if (page >= 0 && page < n)
        fPartnerHints[size_t(page)] = partner >= 0 && partner < n ? partner : -1;
    const bool hasPartner = partner >= 0 && partner < n;
    // Returns kAheadReady when the page's texture is at its fitted size, kAheadWaiting when
    // something is still to come, and kAheadMade when a texture was made now.
    if (page < 0 || page >= n || !pageCached[size_t(page)] ||
        (hasPartner && !pageCached[size_t(partner)]))
    {
        // A page fitted with its partner needs both; the partner of the next
        // side page lies beyond what the thread caches on its own. Asked for,
        // never waited for, and only once there is something to decode.
        const long missing = page >= 0 && page < n && !pageCached[size_t(page)] ? page : partner;
        // Only one request is outstanding at a time, and none for a page whose object is absent or
        // still loading.
        if (requestedPage < 0 && missing >= 0 && missing < n && pages[size_t(missing)] != nullptr &&
            !tChapterLoadManager::mCurrentlyLoading(missing))
        {
            requestedPage = missing;
            mWakeCachingThread();
        }
        mutex.mUnlock();
        return kAheadWaiting;
    }
    // Its own fit scale, as the layout that shows it will ask for.
    unsigned long pageWidth = 0, pageHeight = 0;
    mSourceSize(static_cast<unsigned long>(page), pageWidth, pageHeight);
    unsigned long width = pageWidth, height = pageHeight;
    if (hasPartner)
    {
        unsigned long otherWidth = 0, otherHeight = 0;
        mSourceSize(static_cast<unsigned long>(partner), otherWidth, otherHeight);
        // Unlike mAddPartnerSize, a partner of no known size is left out of the fit.
        if (otherWidth > 0 && otherHeight > 0)
        {
            width += otherWidth;
            height = std::max(height, otherHeight);
        }
    }
    const float scale = mCalculateScaleValues(width, height, maxPageWidth,
                                              static_cast<unsigned long>(mGetActualHeight(false)));
    unsigned long wantedWidth = 0, wantedHeight = 0;
    mScaledSize(pageWidth, pageHeight, scale, wantedWidth, wantedHeight);
    // Kept only as a texture of another size: decoded again first.
    if (mDecodeAgainUnless(size_t(page), wantedWidth, wantedHeight))
    {
        mutex.mUnlock();
        return kAheadWaiting;
    }
    const tUIBitmapData* held = pageTextures[size_t(page)];
    // A wanted size of zero has nothing to make and counts as ready.
    if (wantedWidth == 0 || wantedHeight == 0 ||
        (held != nullptr && held->mGetWidth() == wantedWidth && held->mGetHeight() == wantedHeight))
    {
        mutex.mUnlock();
        return kAheadReady;
    }
    if (!make)
    {
        mutex.mUnlock();
        return kAheadWaiting;
    }
    // An unreadable page is drawn from its picture, made at most once a frame.
    if (!fWaitForPages && mIsUnreadable(static_cast<unsigned long>(page)))
    {
        // Its picture, one texture a frame as the uploads.
        if (!mMayMakeTexture())
        {
            mutex.mUnlock();
            return kAheadWaiting;
        }
        mTextureAtScale(static_cast<unsigned long>(page), scale);
        // The kAheadMade paths leave without unlocking: mUploadPrepared releases the mutex before
        // it returns.
        mMadeTexture();
        return kAheadMade;
    }
    if (!fWaitForPages)
    {
        // Only from what the thread resampled: the interface resamples nothing.
        const tImage* prepared = fPrepared[size_t(page)].mGetPtr();
        if (prepared == nullptr || prepared->mGetWidth() != wantedWidth ||
            prepared->mGetHeight() != wantedHeight || !mMayMakeTexture())
        {
            if (prepared == nullptr || prepared->mGetWidth() != wantedWidth ||
                prepared->mGetHeight() != wantedHeight)
            {
                // The thread is asked to resample at this scale; the page waits until that image
                // is there and a frame allows an upload.
                fPrepareAt[size_t(page)] = scale;
                mWakeCachingThread();
            }
            mutex.mUnlock();
            return kAheadWaiting;
        }
        mUploadPrepared(static_cast<unsigned long>(page));
        return kAheadMade;
    }
    mTextureAtScale(static_cast<unsigned long>(page), scale);
    return kAheadMade;
}

void tPageDisplay::mUpdateRegistration(bool aheadMissing)
{
    // Stand-ins wait for their pages as textures ahead do.
    aheadMissing = aheadMissing || mShowsAnyStandIn();
    // Once per layout: every texture the next turn either way needs is there.
    if (!aheadMissing && layoutValid && !mTurnRuns() && !fAheadTraced)
    {
        fAheadTraced = true;
        tFrameTrace::mNote("ahead");
    }
    if (mTurnRuns() || aheadMissing)
        tUIManager::mRegisterControlForUpdates(this);
    else if (!mIsOpacityAnimating() && !mIsPositionAnimating() && !mIsSizeAnimating())
        tUIManager::mUnregisterControlFromUpdates(this);
}
