#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

std::atomic<uint64_t> tPageDisplay::fDecodedByteBudget = 20ull << 20;

namespace
{

constexpr auto kCachePause = std::chrono::microseconds(5000);
// At most this long without a pass while nothing is left to cache.
constexpr auto kIdlePause = std::chrono::milliseconds(100);
constexpr auto kWaitPoll = std::chrono::milliseconds(1);
// Around the current page, then the first pages.
constexpr long kCachedAroundCurrent = 4;
constexpr long kFirstPagesCached = 3;

uint64_t TextureBytes(const tUIBitmapData* texture)
{
    return texture != nullptr
               ? uint64_t(texture->mGetTextureWidth()) * texture->mGetTextureHeight() * 4
               : 0;
}

uint64_t DecodedBytes(tImage* image)
{
    if (image == nullptr)
        return 0;
    uint64_t bytes = uint64_t(image->mGetRowWidthInBytes()) * image->mGetHeight();
    if (image->mHasAlphaMask())
        bytes += uint64_t(image->mGetAlphaMaskRowWidthInBytes()) * image->mGetHeight();
    return bytes;
}

unsigned long Distance(unsigned long page, long current)
{
    return static_cast<unsigned long>(std::labs(static_cast<long>(page) - current));
}

} // namespace

tPageDisplay::~tPageDisplay()
{
    mWaitForCacheThread();
    while (fLiveThreads > 0)
        std::this_thread::sleep_for(kWaitPoll);
    for (tDisplayInfo& slot : displaySlots)
        slot.bitmap = nullptr;
    for (auto texture = pageTextures.rbegin(); texture != pageTextures.rend(); ++texture)
        delete *texture;
    pageTextures.clear();
    for (tUIBitmapData* standIn : fStandIns)
        delete standIn;
    fStandIns.clear();
    mDeleteRetired();
}

void tPageDisplay::mAddPage(tComicBookPage* page, unsigned long index)
{
    if (page == nullptr)
        return;
    // Without waiting, the fit is known from the first page on, so that even
    // that is decoded only as large as it is shown.
    const long partner = fWaitForPages ? kUnknownPartner : mPartnerOf(long(index));
    const tUISize size = mGetActualSize(false);
    mutex.mLock();
    if (!fWaitForPages && (fFitWidth == 0 || fFitHeight == 0))
    {
        const unsigned long width =
            maxPageWidth != 0 ? maxPageWidth : static_cast<unsigned long>(std::max(0L, long(size.fWidth)));
        if (width > 0 && size.fHeight > 0)
        {
            fFitWidth = width;
            fFitHeight = static_cast<unsigned long>(size.fHeight);
        }
    }
    const long chapterPages = tChapterLoadManager::fMaxPages;
    while (index >= pages.size() || long(pages.size()) < chapterPages)
    {
        pageTextures.push_back(nullptr);
        pageImages.emplace_back();
        pageCached.push_back(false);
        pages.push_back(nullptr);
        fDecodedSizes.push_back(0);
        fStandIns.push_back(nullptr);
        fKnownSizes.emplace_back(0, 0);
        fPrepared.emplace_back();
        fPrepareAt.push_back(0.0f);
        fPartnerHints.push_back(kUnknownPartner);
        fTextureOnly.push_back(false);
    }
    if (pages[index] != page)
    {
        mForgetSlotsShowing(pageTextures[index]);
        delete pageTextures[index];
        pageTextures[index] = nullptr;
        pageCached[index] = false;
        fTextureOnly[index] = false;
        // A stand-in made before the page came (its place) gives way to one
        // of its thumbnail.
        mDeleteStandIn(index);
        mForgetPrepared(index);
        // The old page's image stays until the new one is decoded.
        pages[index] = page;
        if (partner != kUnknownPartner && fPartnerHints[index] == kUnknownPartner)
            fPartnerHints[index] = partner >= 0 && partner < long(pages.size()) ? partner : -1;
        mWakeCachingThread();
        if (!cachingThreadRunning)
        {
            cachingThreadRunning = true;
            ++fLiveThreads;
            if (!qCreateThread(BeginPageDisplayCachingThread, this, nullptr))
            {
                cachingThreadRunning = false;
                --fLiveThreads;
            }
        }
    }
    mutex.mUnlock();
}

void tPageDisplay::mWaitForCacheThread()
{
    mutex.mLock();
    while (cachingThreadRunning)
    {
        stopCaching = true;
        mWakeCachingThread();
        mutex.mUnlock();
        std::this_thread::sleep_for(kWaitPoll);
        mutex.mLock();
    }
    mutex.mUnlock();
}

long tPageDisplay::mGetFocusPage(long startPage) const
{
    return layoutValid ? long(currentPage) : startPage;
}

void* tPageDisplay::BeginPageDisplayCachingThread(void* display)
{
    tPageDisplay* self = static_cast<tPageDisplay*>(display);
    self->mCachePages();
    // The last touch of the display: its destructor may run from here on.
    --self->fLiveThreads;
    return nullptr;
}

void tPageDisplay::mCachePages()
{
    mutex.mLock();
    cachingThreadRunning = true;
    while (!stopCaching)
    {
        // A request waits for its page in passes; nothing else to cache, for a wake.
        bool busy = true;
        const long request = requestedPage;
        // A request the reader has moved away from is not started (a caller
        // that waits keeps its own).
        if (!fWaitForPages && request >= 0 && !mIsKept(request))
        {
            requestedPage = -1;
            continue;
        }
        const long current = currentPage;
        const long preparing = fWaitForPages ? -1 : mNextToPrepare();
        const long candidate = request >= 0 && fWaitForPages ? -1 : mNextCandidate();
        const auto nearer = [&](long page, long than)
        {
            return than < 0 || Distance(static_cast<unsigned long>(page), current) <
                                   Distance(static_cast<unsigned long>(than), current);
        };
        // Without waiting, the pages nearest the current one go first,
        // whatever the request or the resampling is for; what is decoded is
        // resampled before a page as near is decoded.
        bool serveRequest = request >= 0 && static_cast<unsigned long>(request) < pages.size();
        if (serveRequest && candidate >= 0 && nearer(candidate, request))
            serveRequest = false;
        if (serveRequest && preparing >= 0 && !nearer(request, preparing))
            serveRequest = false;
        if (serveRequest)
        {
            // A request is served alone, once its page is there to decode.
            const unsigned long index = static_cast<unsigned long>(request);
            if (pages[index] != nullptr && !tChapterLoadManager::mCurrentlyLoading(request))
            {
                if (!pageCached[index] && mMakeRoomFor(index, true))
                    mCachePage(index);
                if (requestedPage == request)
                    requestedPage = -1;
            }
        }
        else if (preparing >= 0 && (candidate < 0 || !nearer(candidate, preparing)))
            mPrepareTexture(static_cast<unsigned long>(preparing),
                            fPrepareAt[static_cast<size_t>(preparing)]);
        else if (candidate >= 0 && mMakeRoomFor(static_cast<unsigned long>(candidate), false))
            mCachePage(static_cast<unsigned long>(candidate));
        else
            busy = false;
        mutex.mUnlock();
        if (busy)
            std::this_thread::sleep_for(kCachePause);
        else
            mIdleUntilWoken();
        mutex.mLock();
    }
    stopCaching = false;
    requestedPage = -1;
    cachingThreadRunning = false;
    mutex.mUnlock();
}

void tPageDisplay::mIdleUntilWoken()
{
    std::unique_lock<std::mutex> lock(fWakeLock);
    fWake.wait_for(lock, kIdlePause, [this] { return fWakeRequested; });
    fWakeRequested = false;
}

void tPageDisplay::mWakeCachingThread()
{
    {
        std::lock_guard<std::mutex> lock(fWakeLock);
        fWakeRequested = true;
    }
    fWake.notify_one();
}

long tPageDisplay::mNextCandidate()
{
    const long n = static_cast<long>(pages.size());
    const long current = currentPage;
    const auto worth = [&](long page)
    {
        return page >= 0 && page < n && !pageCached[static_cast<size_t>(page)] &&
               pages[static_cast<size_t>(page)] != nullptr &&
               !tChapterLoadManager::mCurrentlyLoading(page);
    };
    for (long i = 0; i <= kCachedAroundCurrent; ++i)
    {
        if (worth(current - i))
            return current - i;
        if (worth(current + i))
            return current + i;
    }
    for (long page = 0; page < kFirstPagesCached; ++page)
        if (worth(page))
            return page;
    return -1;
}

uint64_t tPageDisplay::mGetHeldDecodedBytes()
{
    tScopedLock lock(mutex);
    return mHeldDecodedBytes();
}

std::pair<uint64_t, uint64_t> tPageDisplay::mGetHeldTextureBytes()
{
    tScopedLock lock(mutex);
    std::pair<uint64_t, uint64_t> held{0, 0};
    for (const tUIBitmapData* texture : pageTextures)
        held.first += TextureBytes(texture);
    for (const std::vector<tUIBitmapData*>* textures : {&fStandIns, &fRetired})
        for (const tUIBitmapData* texture : *textures)
            held.second += TextureBytes(texture);
    return held;
}

tUIBitmapData* tPageDisplay::mTakeFarTexture(unsigned long width, unsigned long height)
{
    if (fWaitForPages)
        return nullptr;
    const long reach = twoPageView ? 4 : 2;
    const long current = currentPage;
    long farthest = -1;
    for (long i = 0; i < long(pageTextures.size()); ++i)
    {
        const tUIBitmapData* texture = pageTextures[size_t(i)];
        if (texture == nullptr || std::labs(i - current) <= reach ||
            texture->mGetWidth() != width || texture->mGetHeight() != height ||
            (farthest >= 0 && std::labs(i - current) <= std::labs(farthest - current)))
            continue;
        bool drawn = false;
        for (const tDisplayInfo& slot : displaySlots)
            drawn = drawn || slot.bitmap == texture;
        if (!drawn)
            farthest = i;
    }
    if (farthest < 0)
        return nullptr;
    const size_t i = size_t(farthest);
    tUIBitmapData* const texture = pageTextures[i];
    pageTextures[i] = nullptr;
    pageImages[i].mSet(nullptr);
    pageCached[i] = false;
    fTextureOnly[i] = false;
    mForgetPrepared(i);
    return texture;
}

uint64_t tPageDisplay::mHeldDecodedBytes() const
{
    uint64_t held = 0;
    for (unsigned long i = 0; i < pageImages.size(); ++i)
        held += mHeldBytesOf(i);
    return held;
}

uint64_t tPageDisplay::mHeldBytesOf(unsigned long page) const
{
    // Waiting, the display keeps the images for textures at any scale, and
    // the textures go by the pages kept only.
    return DecodedBytes(pageImages[page].mGetPtr()) + DecodedBytes(fPrepared[page].mGetPtr()) +
           (fWaitForPages ? 0 : TextureBytes(pageTextures[page]));
}

bool tPageDisplay::mDecodeAgainUnless(unsigned long page, unsigned long width,
                                      unsigned long height)
{
    if (!fTextureOnly[page])
        return false;
    const tUIBitmapData* held = pageTextures[page];
    if (held != nullptr && held->mGetWidth() == width && held->mGetHeight() == height)
        return false;
    // Decoded reduced and resampled for that size: its texture is made next.
    const tImage* prepared = fPrepared[page].mGetPtr();
    if (prepared != nullptr && prepared->mGetWidth() == width && prepared->mGetHeight() == height)
        return false;
    fTextureOnly[page] = false;
    pageCached[page] = false;
    mWakeCachingThread();
    return true;
}


bool tPageDisplay::mMakeRoomFor(unsigned long index, bool force)
{
    const long current = currentPage;
    // Without waiting, what the next turn either way shows is decoded too.
    const bool always = force || static_cast<long>(index) == current ||
                        (!fWaitForPages && long(Distance(index, current)) <= fAheadReach);
    if (!always && fIdleAtPage == current)
        return false;
    const uint64_t budget = fDecodedByteBudget;
    const uint64_t expected = fDecodedSizes[index] > 0 ? fDecodedSizes[index] : fLargestDecoded;
    const unsigned long distance = Distance(index, current);
    uint64_t nearer = 0;
    for (unsigned long i = 0; i < pageImages.size(); ++i)
        if (i != index && Distance(i, current) <= distance)
            nearer += mHeldBytesOf(i);
    if (!always && nearer + expected > budget)
    {
        fIdleAtPage = current;
        return false;
    }
    fIdleAtPage = -1;
    mReleaseFartherThan(index, mHeldDecodedBytes() - mHeldBytesOf(index) + expected);
    return true;
}

void tPageDisplay::mReleaseFartherThan(unsigned long index, uint64_t held)
{
    const uint64_t budget = fDecodedByteBudget;
    if (held <= budget)
        return;
    const long current = currentPage;
    const unsigned long distance = Distance(index, current);
    std::vector<unsigned long> farther;
    // Textures count toward held but are the interface thread's to delete
    // (mReleaseFarTextures): only the images and what was resampled go here.
    const auto releasable = [&](unsigned long i)
    { return DecodedBytes(pageImages[i].mGetPtr()) + DecodedBytes(fPrepared[i].mGetPtr()); };
    for (unsigned long i = 0; i < pageImages.size(); ++i)
        if (Distance(i, current) > distance && releasable(i) > 0)
            farther.push_back(i);
    std::sort(farther.begin(), farther.end(),
              [&](unsigned long a, unsigned long b)
              {
                  const unsigned long da = Distance(a, current), db = Distance(b, current);
                  return da != db ? da > db : a > b;
              });
    for (unsigned long i : farther)
    {
        if (held <= budget)
            break;
        held -= releasable(i);
        pageImages[i].mSet(nullptr);
        pageCached[i] = false;
        fTextureOnly[i] = false;
        mForgetPrepared(i);
    }
}

void tPageDisplay::mCachePage(unsigned long index)
{
    tComicBookPage* const page = index < pages.size() ? pages[index] : nullptr;
    if (page == nullptr)
        return;
    // Without waiting, a page whose fit is known is decoded only about as
    // large as it is shown: its texture is all that is kept of it.
    tDecodeRequest request;
    if (!fWaitForPages && mFitKnown(index))
        request.fMinimumHeight = uint32_t(std::min<unsigned long>(fFitHeight, UINT32_MAX));
    mutex.mUnlock();
    tAutoPtr<tImage> image = mDecodePage(*page, request);
    mutex.mLock();
    const bool reduced = image && request.fPageWidth > 0 && request.fPageHeight > 0 &&
                         (image->mGetWidth() != request.fPageWidth ||
                          image->mGetHeight() != request.fPageHeight);
    // Replaced or cleared meanwhile: what was decoded is not this page's.
    if (reduced && index < pages.size() && pages[index] == page)
        mKeepReduced(index, image, request.fPageWidth, request.fPageHeight);
    else if (index < pages.size() && pages[index] == page)
    {
        pageImages[index] = image;
        pageCached[index] = true;
        fTextureOnly[index] = false;
        mForgetPrepared(index);
        const uint64_t size = DecodedBytes(image.mGetPtr());
        if (size > 0)
        {
            fDecodedSizes[index] = size;
            fLargestDecoded = std::max(fLargestDecoded, size);
            fKnownSizes[index] = {uint32_t(image->mGetWidth()), uint32_t(image->mGetHeight())};
            fLastKnownSize = fKnownSizes[index];
        }
        mReleaseFartherThan(index, mHeldDecodedBytes());
        // A page about to be shown is resampled at once for the size the
        // layout will show it at; the bytes held count it.
        if (!fWaitForPages && size > 0 && !stopCaching && Distance(index, currentPage) <= 3)
            if (const float scale = mThreadFitScale(index); scale > 0)
                mPrepareTexture(index, scale);
    }
    // The count is shared with the array's entry: changed under the mutex.
    image.mSet(nullptr);
}

tAutoPtr<tImage> tPageDisplay::mDecodePage(tComicBookPage& page, tDecodeRequest& request)
{
    // Bytes read back are kept nearest the page on screen.
    if (tComicBookChapter* chapter = page.mGetOwner(); chapter != nullptr && layoutValid)
        chapter->mSetBudgetFocus(currentPage);
    if (request.fMinimumHeight == 0)
        return page.mGetImage();
    return page.mGetImage(request.fMinimumHeight, request.fPageWidth, request.fPageHeight);
}

void tPageDisplay::mKeepReduced(unsigned long page, tAutoPtr<tImage>& image, unsigned long width,
                                unsigned long height)
{
    tComicBookPage* const object = pages[page];
    unsigned long fittedWidth = 0, fittedHeight = 0;
    mScaledSize(width, height, mThreadFitScale(page, width, height), fittedWidth, fittedHeight);
    // Decoded for a smaller view than the layout's now: decoded again, never
    // enlarged.
    if (fittedHeight == 0 || image->mGetHeight() < fittedHeight)
    {
        image.mSet(nullptr);
        return;
    }
    mutex.mUnlock();
    tAutoPtr<tImage> fitted = mResamplePage(image.mGetPtr(), fittedWidth, fittedHeight);
    mutex.mLock();
    // The reduced picture goes here, on this thread, which made it.
    const uint64_t size = DecodedBytes(image.mGetPtr());
    image.mSet(nullptr);
    // Replaced meanwhile, or nothing made: decoded again when next asked for.
    if (page >= pages.size() || pages[page] != object || !fitted)
    {
        fitted.mSet(nullptr);
        return;
    }
    // Published whole, with its resampled picture: a page cached and kept as
    // its texture without one would be taken by the interface for a texture
    // of another size and decoded again, and this work thrown away.
    pageImages[page].mSet(nullptr);
    mForgetPrepared(page);
    pageCached[page] = true;
    fTextureOnly[page] = true;
    fKnownSizes[page] = {uint32_t(width), uint32_t(height)};
    fLastKnownSize = fKnownSizes[page];
    // A decode again holds about as much as this one.
    fDecodedSizes[page] = size;
    fLargestDecoded = std::max(fLargestDecoded, size);
    fPrepared[page] = fitted;
    fitted.mSet(nullptr);
    mReleaseFartherThan(page, mHeldDecodedBytes());
}

tAutoPtr<tImage> tPageDisplay::mResamplePage(tImage* image, unsigned long width,
                                             unsigned long height)
{
    return mResampled(image, width, height);
}

bool tPageDisplay::mWaitForPage(unsigned long page)
{
    mutex.mLock();
    for (bool first = true;; first = false)
    {
        if (page >= pages.size())
        {
            mutex.mUnlock();
            return false;
        }
        if (pageCached[page])
            return true;
        if (first)
        {
            requestedPage = long(page);
            tChapterLoadManager::fWaitingOnPage = long(page);
            mWakeCachingThread();
        }
        // Nothing would ever cache it: no thread, or no page object to come.
        else if (!cachingThreadRunning ||
                 (pages[page] == nullptr && !tChapterLoadManager::mMayStillDeliver(long(page))))
        {
            if (requestedPage == long(page))
                requestedPage = -1;
            mutex.mUnlock();
            return false;
        }
        mutex.mUnlock();
        if (!first && pageNotCachedCallback != nullptr)
            pageNotCachedCallback(pageNotCachedUserData);
        std::this_thread::sleep_for(kWaitPoll);
        mutex.mLock();
    }
}

tUIBitmapData* tPageDisplay::mGetPageBitmapData(unsigned long page, float scale)
{
    if (!mWaitForPage(page) || !mWaitForPlace(page))
        return nullptr;
    return mTextureAtScale(page, scale);
}

tUIBitmapData* tPageDisplay::mTextureAtScale(unsigned long page, float scale)
{
    tImage* const source = pageImages[page].mGetPtr();
    unsigned long sourceWidth = 0, sourceHeight = 0, width = 0, height = 0;
    mSourceSize(page, sourceWidth, sourceHeight);
    mScaledSize(sourceWidth, sourceHeight, scale, width, height);
    tUIBitmapData* const held = pageTextures[page];
    if (held != nullptr && held->mGetWidth() == width && held->mGetHeight() == height)
    {
        mutex.mUnlock();
        return held;
    }
    const bool unreadable = mIsUnreadable(page);
    // The image is held (the caching thread may replace it in the arrays)
    // and resampled from without the mutex; it stays as it was decoded.
    tAutoPtr<tImage> image;
    if (source != nullptr && width > 0 && height > 0)
        image = pageImages[page];
    mutex.mUnlock();
    tUIBitmapData* texture = nullptr;
    if (unreadable)
        texture = mMakeUnreadableTexture(width, height);
    else if (image)
    {
        tAutoPtr<tImage> scaled = mResampled(image.mGetPtr(), width, height);
        // Nothing to draw makes no texture.
        tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
        texture = scaled && graphics != nullptr ? graphics->mCreateTexture(scaled.mGetPtr(), true)
                                                : nullptr;
    }
    mutex.mLock();
    // The count is shared with the array's entry: changed under the mutex.
    image.mSet(nullptr);
    if (page < pageTextures.size())
    {
        mForgetSlotsShowing(pageTextures[page]);
        delete pageTextures[page];
        pageTextures[page] = texture;
    }
    else
    {
        delete texture;
        texture = nullptr;
    }
    mutex.mUnlock();
    return texture;
}

tAutoPtr<tImage> tPageDisplay::mResampled(tImage* source, unsigned long width, unsigned long height)
{
    if (source == nullptr || source->mGetFullImage() == nullptr || width == 0 || height == 0)
        return tAutoPtr<tImage>();
    tAutoPtr<tImage> scaled(new tImage());
    // At the same size a copy; else the resampler reads the source's pixels
    // through a view and writes pixels (and a mask, when the source has one
    // apart from its pixels) of the new image's own, so a page's full-size
    // pixels are never copied first.
    const bool sameSize = source->mGetWidth() == width && source->mGetHeight() == height;
    scaled->mSetImage(source, sameSize);
    if (sameSize)
        return scaled->mGetFullImage() != nullptr ? scaled : tAutoPtr<tImage>();
    if (!scaled->mStretchImage(long(width), long(height), 0) ||
        scaled->mGetFullImage() == source->mGetFullImage())
        return tAutoPtr<tImage>();
    // The palette is still the source's: the copy gets its own.
    if (scaled->mGetColorData() != nullptr && !scaled->mDeleteColorDataDataOnExit())
    {
        unsigned char* palette = source->mMakeDuplicateOfColorData();
        scaled->mSetColorData(nullptr, 0);
        scaled->mSetColorData(palette, palette != nullptr ? source->mGetNumColors() : 0);
        scaled->mSetDeleteColorDataDataOnExit(palette != nullptr);
    }
    return scaled;
}

void tPageDisplay::mScaledSize(unsigned long sourceWidth, unsigned long sourceHeight, float scale,
                               unsigned long& width, unsigned long& height)
{
    width = height = 0;
    if (sourceWidth == 0 || sourceHeight == 0)
        return;
    width = static_cast<unsigned long>(double(sourceWidth) * scale + 0.5);
    height = static_cast<unsigned long>(double(sourceHeight) * scale + 0.5);
}

void tPageDisplay::mScaledSize(const tImage* image, float scale, unsigned long& width,
                               unsigned long& height)
{
    mScaledSize(image != nullptr ? image->mGetWidth() : 0,
                image != nullptr ? image->mGetHeight() : 0, scale, width, height);
}

void tPageDisplay::mForgetSlotsShowing(const tUIBitmapData* texture)
{
    if (texture == nullptr)
        return;
    for (tDisplayInfo& slot : displaySlots)
        if (slot.bitmap == texture)
        {
            slot.bitmap = nullptr;
            mInvalidateRendering();
        }
}

bool tPageDisplay::mGetPageBitmapDimensions(unsigned long page, unsigned long& width,
                                            unsigned long& height)
{
    if (!mWaitForPage(page) || !mWaitForPlace(page))
        return false;
    unsigned long sourceWidth = 0, sourceHeight = 0;
    mSourceSize(page, sourceWidth, sourceHeight);
    const bool known = sourceWidth > 0 && sourceHeight > 0;
    if (known)
    {
        width = sourceWidth;
        height = sourceHeight;
    }
    mutex.mUnlock();
    return known;
}

void tPageDisplay::mClearAllImages()
{
    mWaitForCacheThread();
    for (tDisplayInfo& slot : displaySlots)
        slot.bitmap = nullptr;
    mutex.mLock();
    for (tUIBitmapData* texture : pageTextures)
        delete texture;
    pageTextures.clear();
    pageImages.clear();
    pageCached.clear();
    pages.clear();
    fDecodedSizes.clear();
    for (tUIBitmapData* standIn : fStandIns)
        delete standIn;
    fStandIns.clear();
    mDeleteRetired();
    fKnownSizes.clear();
    fPrepared.clear();
    fPrepareAt.clear();
    fPartnerHints.clear();
    fTextureOnly.clear();
    fLastKnownSize = {0, 0};
    fIdleAtPage = -1;
    requestedPage = -1;
    mutex.mUnlock();
    currentPage = 0;
    layoutValid = false;
    mDropTurn();
    mInvalidateRendering();
    mUpdateRegistration(false);
}
