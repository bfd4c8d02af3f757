#pragma once

// The reader's page display. The sources are split by concern:
//   tPageDisplay.cpp            the page arrays and the caching thread
//   tPageDisplayLayout.cpp      laying out the slots, fit scales, hot spots
//   tPageDisplayTransition.cpp  the animated page turn, textures ahead of it
//   tPageDisplayStandIns.cpp    pages shown without waiting: stand-ins, the
//                               thread's resampling, a page texture a frame
//   tPageDisplayProperties.cpp  the property table and the control's hooks
//   tPageDisplayUnreadable.cpp  the place and picture of a page that does not decode

#include "GraphicsUtil/tColor.h"
#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/ePageFormatType.h"
#include "Source/ComicBook/tPageReceiver.h"
#include "SystemInterface/tMutex.h"
#include "UserInterface/Core/tUIControl.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class tComicBookPage;
class tHotSpot;
class tImage;
class tUIBitmapData;

// The page view of the reading screen: the current page, or the current pair,
// centred and fitted, with the neighbouring pages peeking in at the left and
// right edges, smaller and darker. It keeps, for every page of the open
// chapter, the page object, its decoded image and a texture at the scale last
// asked for; the chapter loader hands the pages in one by one. A caching
// thread of its own decodes the pages around the current one ahead of need,
// nearest first, one a pass:
//
//   a request (requestedPage) is served alone, once its page is delivered;
//   else the nearest uncached page of current ± 4, else of pages 0 to 2,
//   when its decoded size fits the budget with the pages as near or nearer
//   (farther ones are released); else the thread idles until currentPage
//   moves. The current page and a requested page are always cached.
//
// The thread picks a page and stores what it decoded under the mutex but
// decodes without it, so the interface thread never waits a decode for the
// lock; a page replaced meanwhile drops the result, and a request for a page
// that fell out of the pages kept (0 to 2, the last three, current ± 5) is
// dropped before it starts. Textures are made and deleted on the interface
// thread only.
//
// By default laying out and turning wait for the pages they show. A display
// that does not wait (mSetWaitForPages(false), as the reader's) shows a page
// whose texture is not ready by its stand-in, drawn at the page's fitted
// size: its thumbnail, else nothing (the page's place stays empty). The
// thread then also resamples the pages it decodes near the current one, and
// any the interface asks for, to the size they are shown at (the bytes held
// count these too); the interface thread makes at most one page texture a
// frame, from such a resampled page, and lays the page out again with it,
// so that the page replaces its stand-in in the frame after the thread
// delivered it. The pages nearest the current one go first. Once that
// texture is made the decoded image goes: the texture stands for the page
// (cached, of the size it decoded to) until one of another size is asked
// for, which decodes it again. The budget then counts the page textures with
// the images, and a layout deletes the textures farthest from the current
// page while the display holds more (never those the next turn shows).
// Once the layout has said how pages are fitted, the thread decodes a page
// only about as large as it is shown (a JPEG reduced by its decoder to the
// smallest eighth of its size still as high as the view), resamples it to
// its fitted size at once and keeps only that, with the page's own size,
// as it keeps a page standing as its texture.
//
// The six slots, drawn in this order (centre pages last, over the sides):
//
//   slot                   normal order              reversed order
//   0 left side page       current - 1               current + 1
//   1 right side page      current + 1 (+ 2 pair)    current - 1 (- 2 pair)
//   2 incoming partner     filled by a running turn
//   3 next side page       filled by a running turn
//   4 centre page          current                   current
//   5 centre partner       current + 1               current - 1
class tPageDisplay : public tUIControl, public tPageReceiver
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tPageDisplay";
    static constexpr const char* kTagName = "PageDisplay";

    using tPageNotCachedCallback = void (*)(void* user);
    // The other page of the pair that page belongs to; out of range: none.
    using tPartnerPageCallback = long (*)(void* user, long page);
    using tPageChangeFinishedCallback = void (*)(tUIControl* display, void* user);

    enum eDisplayPage : long
    {
        kLeftSidePage = 0,
        kRightSidePage = 1,
        kIncomingPartnerPage = 2,
        kNextSidePage = 3,
        kCenterPage = 4,
        kCenterPartnerPage = 5,
    };
    static constexpr long kDisplaySlots = 6;

    // What one slot draws and where, in control coordinates.
    struct tDisplayInfo
    {
        void mSet(long newTargetX, long newX, long newY, float newScale, tUIBitmapData* newBitmap)
        {
            targetX = float(newTargetX);
            x = float(newX);
            y = float(newY);
            scale = newScale;
            bitmap = newBitmap;
        }
        void mSetCurrentColorValue(float r, float g, float b, float a)
        {
            red = r;
            green = g;
            blue = b;
            alpha = a;
        }
        // Moves each channel by delta toward target's, never past it (a
        // channel on the far side jumps to it), and tints the bitmap with the
        // result; nothing without a bitmap.
        void mUpdateImageTintColor(const tColor& target, double delta);

        float x = 0.0f;
        float y = 0.0f;
        float scale = 1.0f;
        tUIBitmapData* bitmap = nullptr; // one of pageTextures, or a page's stand-in
        // The bitmap's size times scale, taken when a turn starts.
        unsigned long width = 0;
        unsigned long height = 0;
        // The tint while a turn runs, 0 to 255.
        float red = 255.0f;
        float green = 255.0f;
        float blue = 255.0f;
        float alpha = 255.0f;
        float targetX = 0.0f;
        float targetScale = 1.0f;
        // The scale that draws the bitmap at its page's full fitted size: 1
        // for a page texture, more for a stand-in.
        float unitScale = 1.0f;
    };

    // Centre pages are drawn untinted; side pages take SideImageTint.
    static const tColor kResetTintColor;
    static const tColor kPageDisplayDefaultTint;

    // The decoded images, what the thread resampled and the page textures
    // the display holds at most (settable for tests).
    static std::atomic<uint64_t> fDecodedByteBudget;

    // What a running turn has reached in each category of slot, pixels a
    // second; empty before the category's first step, so that a speed held at
    // the largest value is still a speed. Shared by every display.
    static std::optional<uint32_t> fCurrentIncomingPageSpeed;
    static std::optional<uint32_t> fCurrentOutgoingPageSpeed;
    static std::optional<uint32_t> fCurrentCenterPageSpeed;

    tPageDisplay();
    // Stops the caching thread, then deletes the textures, last to first.
    ~tPageDisplay() override;

    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);
    // source resampled to width by height: a new image with pixels (and a
    // palette) of its own; null when it cannot be made. source is only read.
    static tAutoPtr<tImage> mResampled(tImage* source, unsigned long width, unsigned long height);
    tUIMetaData* mGetMetaData() const override;
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    // The layout gives the control its size.
    void mGetContentSize(long& width, long& height) override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The textures go (the images stay) and the page is laid out again.
    void mDeviceChanged() override;
    // A running turn's step at now (seconds of frame time); otherwise the
    // textures of the next turn's pages, one a frame, from the second frame
    // after a layout on.
    void mOnUpdate(double now) override;

    // Takes a loaded page in at index (interface thread); the arrays grow to
    // the chapter's page count. The first page starts the caching thread.
    void mAddPage(tComicBookPage* page, unsigned long index) override;
    // Stops the caching thread: returns once it has ended, at once when none
    // runs (polling every 1 ms).
    void mWaitForCacheThread() override;
    // currentPage once laid out, else startPage.
    long mGetFocusPage(long startPage) const override;

    // The caching thread's entry (argument: the display); returns 0.
    static void* BeginPageDisplayCachingThread(void* display);
    void mCachePages();
    // Caches page index, called with the mutex held (it is let go during the
    // decode) and a page object at index.
    void mCachePage(unsigned long index);

    // The page's texture at scale, owned by the display; null when the page
    // does not come (outside the chapter, its load failed or ended without
    // it, or no caching thread runs). Waits until the page is cached. A page
    // whose decode gave no image is drawn as the unreadable-page picture
    // (qUnreadablePage.h) in its place: the size of the nearest page whose
    // size is known, else of the view (the fitted width, halved in two-page
    // view, by the height).
    tUIBitmapData* mGetPageBitmapData(unsigned long page, float scale);
    // The page's full image size, an unreadable page's its place's; false
    // when it does not come.
    bool mGetPageBitmapDimensions(unsigned long page, unsigned long& width, unsigned long& height);
    // Stops the caching thread, empties the slots and the four arrays and
    // forgets the layout.
    void mClearAllImages();
    // The bytes the budget counts now: the decoded images, resampled ones
    // included, and without waiting the page textures (any thread).
    uint64_t mGetHeldDecodedBytes();
    // The bytes of the textures held now: the pages' (which the budget
    // counts), then the stand-ins' and those retired (any thread).
    std::pair<uint64_t, uint64_t> mGetHeldTextureBytes();

    // Whether laying out and turning wait for the pages they show (true at
    // construction); see the class comment.
    void mSetWaitForPages(bool wait) { fWaitForPages = wait; }
    bool mWaitsForPages() const { return fWaitForPages; }
    // The slot draws its page's stand-in.
    bool mShowsStandIn(eDisplayPage slot) const;

    // Shows page at once: nothing when it is already laid out, and nothing
    // (the layout stays) when it is past the end.
    void mSetCurrentPage(unsigned long page);
    // Starts an animated turn, 1 forward or 2 back, ending in mode (1 one
    // page, 2 a pair); nothing for another direction or while the layout is
    // not valid. A turn still running ends at once first.
    void mSetCurrentPage(long turnDirection, ePageFormatType mode);
    // Flips the order of a pair, keeping the same two pages on screen; the
    // new current page.
    long mReverseTwoPageOrder();
    void mResetCurrentPage();

    // The scale that fits page (with its partner, when it has one) into
    // maxPageWidth by the actual height; 0 for a page without an image.
    float mCalculatePageImageScale(long page);
    static float mCalculateScaleValues(unsigned long width, unsigned long height,
                                       unsigned long maxWidth, unsigned long maxHeight);
    // The top-left corner that centres width by height inside the border and
    // padding.
    void mCalculateCenterPosition(long width, long height, long& x, long& y) const;
    float mCalculateCenteredTop(long height) const;

    // The page a slot shows; 0 while the layout is not valid.
    long mGetPageNumberGivenPosition(eDisplayPage slot) const;
    // False when the slot shows nothing.
    bool mGetOnScreenRect(eDisplayPage slot, rect2D<long>& rect) const;
    // The hot spot of a centre page under point, which is turned from screen
    // into control coordinates; null when none.
    tHotSpot* mGetHotSpotAtScreenPoint(tUIPoint& point);
    long mGetBookmarkLeftPosition() const;
    long mGetBookmarkTopPosition() const;

    // The page a running turn ends on; the current page when none runs; 0
    // while the layout is not valid.
    long mCalculateNewCurrentPage() const;
    // The page a turn of kind brings in at the far edge; 0 while the layout
    // is not valid.
    long mCalculateNextSidePage(long kind) const;
    // 0 one page to one, 1 one to a pair, 2 a pair to one, 3 a pair to a pair.
    long mGetPageModeTransition(long mode) const;
    // Ends a running turn at once, laying out the page it ends on; nothing
    // when none runs.
    void mFinishAnimatingPageTransition();

    // The turn's start: the incoming partner and the next side page fetched,
    // each slot's target, the kind, the tints; registered for updates.
    void mSetupPageTransition(long turnDirection, ePageFormatType mode);
    // Targets when the pages move right to left (kinds 3 and 6): the right
    // side page (and partner) to the centre, the centre pages to the left
    // edge; and the mirror image (kinds 4 and 5).
    void mSetupRightToLeftPageTransition();
    void mSetupLeftToRightPageTransition();
    // One step of the running turn at now; it ends when every moving slot
    // has arrived, or when time went on and none of them moved.
    void mUpdatePageTransition(double now);
    // The next speed of a slot's category in a turn of kind: Min at first,
    // then the last times the factor, held within Min and Max.
    uint32_t mCalculatePageSpeed(unsigned long slot, long kind);
    // Moves one slot by dx toward its target and its scale by dscale toward
    // its target scale; true when it has arrived (the partners 2 and 5
    // follow their neighbours and always have).
    bool mUpdateDisplayInfoInTransition(tDisplayInfo& slot, double dx, double dscale,
                                        long slotIndex);

    // Set by the reading screen: the width the page or pair is fitted into,
    // and the control's height; the actual size when 0.
    unsigned long maxPageWidth = 0;
    unsigned long maxPageHeight = 0;
    // The current page; the caching thread reads it. In reversed order the
    // higher-numbered page of a pair.
    std::atomic<long> currentPage = 0;
    uint32_t visibleSideImagePixels = 100;
    float sideImageScale = 0.9f;
    tColor sideImageTint = kPageDisplayDefaultTint;
    // The page the interface thread waits for; -1 none. Under the mutex, as
    // are the arrays and the two thread flags.
    long requestedPage = -1;
    tMutex mutex;
    std::vector<tUIBitmapData*> pageTextures;
    std::vector<tAutoPtr<tImage>> pageImages;
    std::vector<bool> pageCached;
    std::vector<tComicBookPage*> pages;
    tDisplayInfo displaySlots[kDisplaySlots];
    // Pairs and side pages laid out right to left.
    long reversedOrder = 0;
    // The page mode a running turn ends in; 0 once one has ended.
    long targetPageMode = kPageFormatSingle;
    // The running turn: 0 none, 3 to 6 its kind.
    long transition = 0;
    long direction = 0;
    double lastUpdateTime = 0.0;
    bool slotMoving[kDisplaySlots] = {};
    // The slots show currentPage.
    std::atomic<bool> layoutValid = false;
    bool twoPageView = false;
    uint32_t pageMoveSpeed = 700;
    float scaleChangeSpeed = 1.0f;
    float colorChangeSpeed = 250.0f;
    uint32_t sideToCenterOverlap = 0;
    uint32_t centerToSideOverlap = 0;
    uint32_t maxIncomingPageSpeed = 0;
    uint32_t minIncomingPageSpeed = 0;
    uint32_t maxOutgoingPageSpeed = 0;
    uint32_t minOutgoingPageSpeed = 0;
    uint32_t maxCenterPageSpeed = 0;
    uint32_t minCenterPageSpeed = 0;
    float incomingSpeedFactor = 0.0f;
    float outgoingSpeedFactor = 0.0f;
    float centerSpeedFactor = 0.0f;
    // Called on every poll while the interface thread waits for a page.
    tPageNotCachedCallback pageNotCachedCallback = nullptr;
    void* pageNotCachedUserData = nullptr;
    tPartnerPageCallback partnerPageCallback = nullptr;
    void* partnerPageUserData = nullptr;
    bool stopCaching = false;
    bool cachingThreadRunning = false;
    // Called when a turn ends and after a size change.
    tPageChangeFinishedCallback pageChangeFinishedCallback = nullptr;
    void* pageChangeFinishedUserData = nullptr;
    // Called when the same pages are laid out again because a stand-in gave
    // way to its page (their size may change within a pixel or so).
    tPageChangeFinishedCallback standInReplacedCallback = nullptr;
    void* standInReplacedUserData = nullptr;

    // What a decode of a page is asked for: at least fMinimumHeight rows
    // (0: the page whole); a decode that gives a smaller picture tells the
    // page's own size.
    struct tDecodeRequest
    {
        uint32_t fMinimumHeight = 0;
        uint32_t fPageWidth = 0;
        uint32_t fPageHeight = 0;
    };

protected:
    // The decoded page for the cache: the page's own decode, reduced as the
    // request asks where the format allows, its bytes read back first when
    // it gave them back. Runs on the caching thread: a class
    // that overrides it stops the thread in its own destructor.
    virtual tAutoPtr<tImage> mDecodePage(tComicBookPage& page, tDecodeRequest& request);
    // A reduced decode resampled to the size the page is shown at, on the
    // caching thread without the mutex (mResampled).
    virtual tAutoPtr<tImage> mResamplePage(tImage* image, unsigned long width,
                                           unsigned long height);

private:
    // Pages 0 to 2, the last three and the eleven centred on the current one
    // keep their images and textures; a chapter of six pages or fewer keeps
    // all.
    static constexpr long kKeptAtEachEnd = 3;
    static constexpr long kKeptAroundCurrent = 5;
    // A partner hint not given yet.
    static constexpr long kUnknownPartner = -2;

    // What a slot draws for a page: the bitmap, the scale that draws it at
    // the page's fitted size, and that size.
    struct tSlotPicture
    {
        tUIBitmapData* fBitmap = nullptr;
        float fUnitScale = 1.0f;
        long fWidth = 0;
        long fHeight = 0;
    };
    // Page's texture at scale, waiting for the page; without waiting, at the
    // page's own fit, or its stand-in. Nothing for a page outside the chapter
    // or one without an image.
    tSlotPicture mSlotPicture(long page, float scale);
    // Without waiting (tPageDisplayStandIns.cpp).
    tSlotPicture mPictureNow(long page);
    // With the mutex held: page's full size as far as it is known (its image,
    // the size it decoded to before) or guessed (its thumbnail's shape at the
    // height of a page decoded before; else a page of 2 by 3). Without
    // fromThumbnail (a partner) only what is known: 0 by 0 when nothing is.
    void mPageSizeNow(unsigned long page, bool fromThumbnail, unsigned long& width,
                      unsigned long& height) const;
    // page's fit scale from those sizes, with its partner's; names the
    // partner for the caching thread.
    float mFitScaleNow(long page);
    // With the mutex held: width and height with partner's beside them.
    void mAddPartnerSize(long partner, unsigned long& width, unsigned long& height) const;
    // With the mutex held, page cached: its fit scale for the caching
    // thread; 0 while the layout has not said how pages are fitted.
    float mThreadFitScale(unsigned long page) const;
    // The same for a page of width by height.
    float mThreadFitScale(unsigned long page, unsigned long width, unsigned long height) const;
    // With the mutex held: the layout has said how page is fitted (its
    // partner included).
    bool mFitKnown(unsigned long page) const;
    // With the mutex held: page, cached now from image, which its decoder
    // reduced from width by height, is kept as image resampled to its
    // fitted size until that becomes its texture (like a page kept as its
    // texture). Lets the mutex go meanwhile.
    void mKeepReduced(unsigned long page, tAutoPtr<tImage>& image, unsigned long width,
                      unsigned long height);
    // With the mutex held: the stand-in of page, made when missing.
    tUIBitmapData* mStandInTexture(unsigned long page, unsigned long width, unsigned long height);
    // Whether a page texture may still be made in this frame, and that one
    // was made.
    bool mMayMakeTexture() const;
    void mMadeTexture();
    // The frame under way: the main loop's frame count, else this display's
    // update passes.
    long long mFrameNow() const;
    // With the mutex held: the texture of page from its resampled image,
    // which goes. Lets the mutex go.
    tUIBitmapData* mUploadPrepared(unsigned long page);
    // With the mutex held: resamples the cached image of index to scale for
    // its texture, letting the mutex go meanwhile.
    void mPrepareTexture(unsigned long index, float scale);
    // With the mutex held: the nearest page whose resampled image is asked
    // for, or -1.
    long mNextToPrepare() const;
    // A slot shows a stand-in whose page can now be shown as itself.
    bool mStandInReplaceable();
    bool mShowsAnyStandIn() const;
    // The caching thread has fetched page.
    bool mIsCachedNow(long page);
    // Whether page is among those kept: 0 to 2, the last three, current ± 5.
    bool mIsKept(long page) const;
    // Drops what the thread resampled and the stand-ins of page (mutex held).
    void mForgetPrepared(unsigned long page);
    void mDeleteStandIn(unsigned long page);
    // A texture that goes: at once, or, while a slot draws it (a turn runs
    // on), when the slots are next laid out.
    void mRetire(tUIBitmapData* texture);
    void mDeleteRetired();

    // With the mutex held: the nearest page worth caching now, or -1.
    long mNextCandidate();
    // The caching thread, between passes that found nothing to do: waits
    // without the mutex until woken (or a while at most, for what no one
    // wakes it for). Woken when pages arrive, a page is asked for, the
    // current page moves or the thread is to stop.
    void mIdleUntilWoken();
    void mWakeCachingThread();
    // With the mutex held: releases farther images so that index fits the
    // budget; false when pages as near or nearer leave no room (always true
    // for the current page and, with force, for a request).
    bool mMakeRoomFor(unsigned long index, bool force);
    // Releases the images of pages farther from current than index, farthest
    // first, while held (less what they free) passes the budget.
    void mReleaseFartherThan(unsigned long index, uint64_t held);
    // With the mutex held, without waiting (a layout, a texture made): the
    // textures (and images) of the pages farthest from the current one go
    // while the display holds more than its budget; those the next turn
    // either way shows stay.
    void mReleaseFarTextures();
    // With the mutex held, before a page texture of width by height is made:
    // the texture of that very size of the farthest page beyond the next
    // turn's reach, which a slot does not draw, taken from its page (released
    // as mReleaseFarTextures would) so that its storage takes the new pixels;
    // else null. Pages that far are the first to go for the budget anyway.
    tUIBitmapData* mTakeFarTexture(unsigned long width, unsigned long height);
    // The images held, what the thread resampled from them and, without
    // waiting, the page textures.
    uint64_t mHeldDecodedBytes() const;
    uint64_t mHeldBytesOf(unsigned long page) const;
    // With the mutex held: a page kept only as its texture whose texture is
    // not of width by height is to be decoded again (its texture stays until
    // then); true when that happened.
    bool mDecodeAgainUnless(unsigned long page, unsigned long width, unsigned long height);

    // Waits until page is cached: true with the mutex held, false (mutex let
    // go) when it does not come.
    bool mWaitForPage(unsigned long page);
    // With the mutex held and page cached: its texture at scale, made when
    // the one held has another size. Lets the mutex go.
    tUIBitmapData* mTextureAtScale(unsigned long page, float scale);
    // The size of a texture of a picture of sourceWidth by sourceHeight at
    // scale (rounded); 0 by 0 for an empty one.
    static void mScaledSize(unsigned long sourceWidth, unsigned long sourceHeight, float scale,
                            unsigned long& width, unsigned long& height);
    // The same for image; 0 by 0 without one.
    static void mScaledSize(const tImage* image, float scale, unsigned long& width,
                            unsigned long& height);
    // With the mutex held: the page is cached and its decode gave no image
    // (not one kept as its texture).
    bool mIsUnreadable(unsigned long page) const;
    // With the mutex held and page cached: an unreadable page first waits
    // for the pages beside it, whose size gives its place. True with the
    // mutex held, false (mutex let go) when the page no longer comes.
    bool mWaitForPlace(unsigned long page);
    // With the mutex held and page cached: what its texture is made from at
    // scale 1: its image's size, the size it decoded to when kept as its
    // texture, an unreadable page's place; else 0 by 0.
    void mSourceSize(unsigned long page, unsigned long& width, unsigned long& height) const;
    // The unreadable-page picture at width by height as a texture; null when
    // none is made. Without the mutex.
    static tUIBitmapData* mMakeUnreadableTexture(unsigned long width, unsigned long height);
    // Empties every slot that shows texture, about to be deleted.
    void mForgetSlotsShowing(const tUIBitmapData* texture);

    // The partner the callback names for page, or -1.
    long mPartnerOf(long page);
    long mPageCount();
    // A slot's page texture at its page's own fit scale, tinted as a side page.
    void mPlaceSidePage(eDisplayPage slot, long page, long left, long height);
    // The kind of turn a direction (1 forward, 2 back) makes in this order;
    // 0 for another direction.
    long mTurnKind(long turnDirection) const;
    bool mTurnRuns() const { return transition >= 3 && transition <= 6; }
    // The centre shows two pages.
    bool mShowsPair() const;
    // A running turn stops where it is; the next starts from the least speeds.
    void mDropTurn();
    // The targets both directions share: the side page that stays keeps its
    // scale, the centre pages shrink to side scale, the incoming page and its
    // partner grow to full size; centerX, where the two of them are centred.
    void mSetupScalesAndCentre(long incoming, long staying, long& centerX);
    // Slots that join the turn once the ones ahead of them have gone far
    // enough.
    void mStartMovingSlots();

    // Textures ahead: the pages the next turn either way brings in, in this
    // view; for each, whether its texture is there (or none is to be made),
    // missing while the page is not cached yet, or made now.
    enum eAhead
    {
        kAheadReady,
        kAheadWaiting,
        kAheadMade,
    };
    std::vector<long> mPagesAhead();
    // While a turn runs without waiting: the textures of the pages it brings
    // and of those the same turn again would bring, at most one made a frame,
    // so that a key cutting it short finds them made.
    void mMakeTexturesAheadOfTurn();
    eAhead mTextureAhead(long page, bool make);
    // Registered for updates exactly while a turn runs or a texture ahead is
    // missing.
    void mUpdateRegistration(bool aheadMissing);

    void mSizeChangedHandler(void* sender, tUINotifyEventArgs* args);
    void mLeftButtonDownHandler(void* sender, tUIMouseEventArgs* args);
    void mLeftButtonUpHandler(void* sender, tUIMouseEventArgs* args);

    // Per page: the decoded size once known.
    std::vector<uint64_t> fDecodedSizes;
    uint64_t fLargestDecoded = 0;
    // The budget held the next candidate back while this was the current page.
    long fIdleAtPage = -1;
    // Caching threads not yet returned; the destructor waits for none.
    std::atomic<int> fLiveThreads = 0;
    std::mutex fWakeLock;
    std::condition_variable fWake;
    bool fWakeRequested = false;
    // The frame of a layout makes no texture ahead: a turn's frame only draws.
    bool fHoldAheadOneFrame = false;
    // The frame trace was told that the textures ahead of this layout are all
    // there ("ahead").
    bool fAheadTraced = false;

    // Without waiting (under the mutex, as the page arrays): per page, its
    // stand-in (owned), its full size once decoded, its image resampled by
    // the thread for its texture, the scale the interface asked that for (0
    // none), and its partner as the layout last named it (-2 unknown).
    bool fWaitForPages = true;
    // mDeviceChanged is under way: every texture goes.
    bool fDeviceGone = false;
    std::vector<tUIBitmapData*> fStandIns;
    std::vector<tUIBitmapData*> fRetired;
    std::vector<std::pair<uint32_t, uint32_t>> fKnownSizes;
    std::vector<tAutoPtr<tImage>> fPrepared;
    std::vector<float> fPrepareAt;
    std::vector<long> fPartnerHints;
    // Per page: its image went once its texture at its fitted size was made;
    // it counts as cached, with the size it decoded to, until a texture of
    // another size is asked for.
    std::vector<bool> fTextureOnly;
    // The last page size decoded, for the guesses.
    std::pair<uint32_t, uint32_t> fLastKnownSize{0, 0};
    // How the layout fits pages: maxPageWidth and the actual height; and how
    // far from the current page the next turn either way reaches.
    unsigned long fFitWidth = 0;
    unsigned long fFitHeight = 0;
    long fAheadReach = 2;
    // The frame a page texture was last made in (mFrameNow), and the
    // display's update passes.
    long long fTextureFrame = -1;
    long long fUpdatePasses = 0;
};
