// The animated page turn. The side page in the direction of reading slides to
// the centre and grows to full size, the centre page (or pair) shrinks to side
// size and slides to the opposite edge, the side page there slides out, and a
// further page slides in from the far edge to become the new side page.
// Leaving pages darken to the side tint, arriving ones lighten.
//
// Each slot moves at the speed of its category (incoming, outgoing, centre),
// which starts at Min and is multiplied by the category's factor at every
// computation, held within Min and Max. Steps take their time from the frame
// clock the update pass is given, so a paused clock holds the turn.

#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <cmath>

std::optional<uint32_t> tPageDisplay::fCurrentIncomingPageSpeed;
std::optional<uint32_t> tPageDisplay::fCurrentOutgoingPageSpeed;
std::optional<uint32_t> tPageDisplay::fCurrentCenterPageSpeed;

namespace
{

// Where a turn ends and what it brings in at the far edge, by its kind (3 to
// 6) and the page-mode change m (0 one page to one, 1 one to a pair, 2 a pair
// to one, 3 a pair to a pair), as steps from the current page:
//
//   new current page       next side page
//   kind  m=0 m=1 m=2 m=3  m=0 m=1 m=2 m=3
//   3      +1  +1  +2  +2   +2  +3  +3  +4   forward, normal order
//   4      -1  -2  -1  -2   -2  -3  -2  -3   back, normal order
//   5      +1  +2  +1  +2   +2  +3  +2  +3   forward, reversed order
//   6      -1  -1  -2  -2   -2  -3  -3  -4   back, reversed order
constexpr long kNewCurrentStep[4][4] = {
    {1, 1, 2, 2}, {-1, -2, -1, -2}, {1, 2, 1, 2}, {-1, -1, -2, -2}};
constexpr long kNextSideStep[4][4] = {
    {2, 3, 3, 4}, {-2, -3, -2, -3}, {2, 3, 2, 3}, {-2, -3, -3, -4}};

bool IsTurnKind(long kind)
{
    return kind >= 3 && kind <= 6;
}

bool RightToLeft(long kind)
{
    return kind == 3 || kind == 6;
}

long Step(const long (&table)[4][4], long kind, long m)
{
    return IsTurnKind(kind) && m >= 0 && m <= 3 ? table[kind - 3][m] : 0;
}

long TextureWidth(const tPageDisplay::tDisplayInfo& slot)
{
    return slot.bitmap != nullptr ? long(slot.bitmap->mGetWidth()) : 0;
}

long TextureHeight(const tPageDisplay::tDisplayInfo& slot)
{
    return slot.bitmap != nullptr ? long(slot.bitmap->mGetHeight()) : 0;
}

// A texture side times a scale, truncated; what falls below 0 counts as 0.
unsigned long Scaled(long size, float scale)
{
    const double product = double(size) * double(scale);
    return product > 0 ? static_cast<unsigned long>(product) : 0;
}

// The size the slot's page has at full size: its texture's, or what its
// stand-in is drawn at in the page's place (rounded: its scale gives the
// page's size within a fraction).
long FullSize(long textureSize, float unitScale)
{
    if (unitScale == 1.0f)
        return textureSize;
    return std::max(0L, std::lround(double(textureSize) * double(unitScale)));
}

long FullWidth(const tPageDisplay::tDisplayInfo& slot)
{
    return FullSize(TextureWidth(slot), slot.unitScale);
}

long FullHeight(const tPageDisplay::tDisplayInfo& slot)
{
    return FullSize(TextureHeight(slot), slot.unitScale);
}

// A rate times the step's time; a rate that is not a number moves nothing.
double Finite(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

uint32_t NextSpeed(std::optional<uint32_t>& current, uint32_t least, uint32_t most, float factor)
{
    uint32_t speed = least;
    if (current.has_value())
    {
        const double product = double(*current) * double(factor);
        if (!(product > 0))
            speed = 0;
        else if (product >= 4294967296.0)
            speed = UINT32_MAX;
        else
            speed = static_cast<uint32_t>(product);
    }
    // Min first, then Max: with Min above Max every speed is Max.
    speed = std::min(std::max(speed, least), most);
    current = speed;
    return speed;
}

void ResetSpeeds()
{
    tPageDisplay::fCurrentIncomingPageSpeed.reset();
    tPageDisplay::fCurrentOutgoingPageSpeed.reset();
    tPageDisplay::fCurrentCenterPageSpeed.reset();
}

void SetTint(tPageDisplay::tDisplayInfo& slot, const tColor& color)
{
    unsigned char r = 0, g = 0, b = 0, a = 0;
    color.mGetRGBAInt8us(r, g, b, a);
    slot.mSetCurrentColorValue(r, g, b, a);
}

} // namespace

void tPageDisplay::tDisplayInfo::mUpdateImageTintColor(const tColor& target, double delta)
{
    if (bitmap == nullptr || std::isnan(delta))
        return;
    unsigned char goal[4] = {};
    target.mGetRGBAInt8us(goal[0], goal[1], goal[2], goal[3]);
    float* const channels[4] = {&red, &green, &blue, &alpha};
    for (int i = 0; i < 4; ++i)
    {
        float& channel = *channels[i];
        if ((static_cast<unsigned>(static_cast<int>(channel)) & 0xFFu) == goal[i])
            continue;
        double moved = double(channel) + delta;
        if (delta < 0 && moved < goal[i])
            moved = goal[i];
        else if (delta > 0 && moved > goal[i])
            moved = goal[i];
        channel = float(moved);
    }
    bitmap->fTintColor =
        tColor(static_cast<unsigned char>(int(red)), static_cast<unsigned char>(int(green)),
               static_cast<unsigned char>(int(blue)), static_cast<unsigned char>(int(alpha)));
}

long tPageDisplay::mTurnKind(long turnDirection) const
{
    if (turnDirection == 1)
        return reversedOrder != 0 ? 5 : 3;
    if (turnDirection == 2)
        return reversedOrder != 0 ? 6 : 4;
    return 0;
}

bool tPageDisplay::mShowsPair() const
{
    // A two-page view of a page without a partner shows one page.
    return twoPageView && displaySlots[kCenterPartnerPage].bitmap != nullptr;
}

long tPageDisplay::mGetPageModeTransition(long mode) const
{
    return (twoPageView ? 2 : 0) + (mode != kPageFormatSingle ? 1 : 0);
}

long tPageDisplay::mCalculateNewCurrentPage() const
{
    if (!layoutValid)
        return 0;
    if (!IsTurnKind(transition))
        return currentPage;
    return currentPage + Step(kNewCurrentStep, transition, mGetPageModeTransition(targetPageMode));
}

long tPageDisplay::mCalculateNextSidePage(long kind) const
{
    if (!layoutValid)
        return 0;
    return currentPage + Step(kNextSideStep, kind, mGetPageModeTransition(targetPageMode));
}

void tPageDisplay::mSetCurrentPage(long turnDirection, ePageFormatType mode)
{
    if (mTurnKind(turnDirection) == 0 || !layoutValid)
        return;
    mFinishAnimatingPageTransition();
    mSetupPageTransition(turnDirection, mode);
}

void tPageDisplay::mSetupPageTransition(long turnDirection, ePageFormatType mode)
{
    const long kind = mTurnKind(turnDirection);
    if (!layoutValid || kind == 0)
        return;
    targetPageMode = mode;
    const long current = currentPage;
    const long n = mPageCount();
    const bool reversed = reversedOrder != 0;
    const bool forward = turnDirection == 1;
    const auto fetch = [&](long page) -> tSlotPicture
    {
        if (page < 0 || page >= n)
            return tSlotPicture();
        const tSlotPicture picture = mSlotPicture(page, mCalculatePageImageScale(page));
        if (picture.fBitmap != nullptr)
            picture.fBitmap->fTintColor = sideImageTint;
        return picture;
    };

    // A turn that ends on a pair brings the pair's second page in beside the
    // side page.
    if (mode != kPageFormatSingle)
    {
        long second = current;
        if (forward)
            second = reversed ? current + 2 : current + (twoPageView ? 3 : 2);
        else
            second = !reversed ? current - 2 : current - (twoPageView ? 3 : 2);
        if (const tSlotPicture picture = fetch(second); picture.fBitmap != nullptr)
        {
            tDisplayInfo& partner = displaySlots[kIncomingPartnerPage];
            partner.bitmap = picture.fBitmap;
            partner.unitScale = picture.fUnitScale;
            partner.scale = sideImageScale * picture.fUnitScale;
        }
    }

    for (long i = 0; i < kDisplaySlots; ++i)
    {
        tDisplayInfo& slot = displaySlots[i];
        slotMoving[i] = false;
        slot.width = Scaled(TextureWidth(slot), slot.scale);
        slot.height = Scaled(TextureHeight(slot), slot.scale);
    }

    const bool rightToLeft = RightToLeft(kind);
    if (rightToLeft)
        mSetupRightToLeftPageTransition();
    else
        mSetupLeftToRightPageTransition();
    direction = rightToLeft ? -1 : 1;
    slotMoving[rightToLeft ? kRightSidePage : kLeftSidePage] = true;
    slotMoving[kIncomingPartnerPage] = true;

    // The page that becomes the new side page enters from beyond the edge
    // the pages move away from. x in control coordinates, as the side pages'.
    if (const tSlotPicture picture = fetch(mCalculateNextSidePage(kind));
        picture.fBitmap != nullptr)
    {
        tDisplayInfo& next = displaySlots[kNextSidePage];
        const long shownWidth = long(Scaled(picture.fWidth, sideImageScale));
        const long shownHeight = long(Scaled(picture.fHeight, sideImageScale));
        const long width = mGetActualWidth(false);
        const long visible = long(visibleSideImagePixels);
        const long targetX = rightToLeft ? width - visible : visible - shownWidth;
        const long x = rightToLeft ? targetX + shownWidth : targetX - shownWidth;
        next.mSet(targetX, x, 0, sideImageScale * picture.fUnitScale, picture.fBitmap);
        next.unitScale = picture.fUnitScale;
        next.y = mCalculateCenteredTop(shownHeight);
        next.targetScale = next.scale;
        next.width = static_cast<unsigned long>(shownWidth);
        next.height = static_cast<unsigned long>(shownHeight);
    }

    SetTint(displaySlots[kCenterPage], kResetTintColor);
    SetTint(displaySlots[kCenterPartnerPage], kResetTintColor);
    for (long i = kLeftSidePage; i <= kNextSidePage; ++i)
        SetTint(displaySlots[i], sideImageTint);

    // Whatever an earlier turn left: this one starts from the least speeds.
    ResetSpeeds();
    lastUpdateTime = 0.0;
    transition = kind;
    tUIManager::mRegisterControlForUpdates(this);
    mInvalidateRendering();
}

void tPageDisplay::mSetupScalesAndCentre(long incoming, long staying, long& centerX)
{
    tDisplayInfo& in = displaySlots[incoming];
    tDisplayInfo& partner = displaySlots[kIncomingPartnerPage];
    displaySlots[staying].targetScale = displaySlots[staying].scale;
    for (long i : {kCenterPage, kCenterPartnerPage})
        displaySlots[i].targetScale = sideImageScale * displaySlots[i].scale;
    long width = FullWidth(in), height = FullHeight(in);
    in.targetScale = in.unitScale;
    if (partner.bitmap != nullptr)
    {
        width += FullWidth(partner);
        height = std::max(height, FullHeight(partner));
        partner.targetScale = partner.unitScale;
    }
    long centerY = 0;
    mCalculateCenterPosition(width, height, centerX, centerY);
}

void tPageDisplay::mSetupRightToLeftPageTransition()
{
    tDisplayInfo& left = displaySlots[kLeftSidePage];
    tDisplayInfo& right = displaySlots[kRightSidePage];
    tDisplayInfo& partner = displaySlots[kIncomingPartnerPage];
    tDisplayInfo& center = displaySlots[kCenterPage];
    tDisplayInfo& centerPartner = displaySlots[kCenterPartnerPage];
    long centerX = 0;
    mSetupScalesAndCentre(kRightSidePage, kLeftSidePage, centerX);
    right.targetX = float(centerX);
    // The left side page leaves at the left edge.
    left.targetX = -float(left.width);
    if (partner.bitmap != nullptr)
    {
        partner.x = right.x + float(FullWidth(right));
        partner.y = float((mGetActualHeight(false) - long(partner.height)) / 2);
        partner.targetX = float(centerX + FullWidth(right));
    }

    // The old centre pages end as the new left side page(s).
    const long visible = long(visibleSideImagePixels);
    const long centerWidth = long(Scaled(TextureWidth(center), center.targetScale));
    if (mShowsPair())
    {
        const long partnerWidth =
            long(Scaled(TextureWidth(centerPartner), centerPartner.targetScale));
        centerPartner.targetX = float(visible - partnerWidth);
        center.targetX = float(visible - partnerWidth - centerWidth);
    }
    else
        center.targetX = float(visible - centerWidth);
}

void tPageDisplay::mSetupLeftToRightPageTransition()
{
    tDisplayInfo& left = displaySlots[kLeftSidePage];
    tDisplayInfo& right = displaySlots[kRightSidePage];
    tDisplayInfo& partner = displaySlots[kIncomingPartnerPage];
    tDisplayInfo& center = displaySlots[kCenterPage];
    tDisplayInfo& centerPartner = displaySlots[kCenterPartnerPage];
    long centerX = 0;
    mSetupScalesAndCentre(kLeftSidePage, kRightSidePage, centerX);
    left.targetX = float(centerX + FullWidth(partner));
    // The right side page leaves at the right edge.
    const long actualWidth = mGetActualWidth(false);
    right.targetX = float(actualWidth);
    if (partner.bitmap != nullptr)
    {
        partner.x = left.x - float(long(Scaled(TextureWidth(partner), partner.targetScale)));
        partner.y = float((mGetActualHeight(false) - long(partner.height)) / 2);
        partner.targetX = float(centerX);
    }

    // The old centre pages end as the new right side page(s).
    center.targetX = float(actualWidth - long(visibleSideImagePixels));
    if (mShowsPair())
        centerPartner.targetX =
            center.targetX + float(long(Scaled(TextureWidth(center), center.targetScale)));
}

uint32_t tPageDisplay::mCalculatePageSpeed(unsigned long slot, long kind)
{
    enum
    {
        kIncoming,
        kOutgoing,
        kCenter,
    } category = kOutgoing;
    if (slot == kCenterPage || slot == kCenterPartnerPage)
        category = kCenter;
    else if (slot == kIncomingPartnerPage)
        category = kIncoming;
    else if (slot == kLeftSidePage && (kind == 4 || kind == 5))
        category = kIncoming;
    else if (slot == kRightSidePage && (kind == 3 || kind == 6))
        category = kIncoming;
    switch (category)
    {
    case kIncoming:
        return NextSpeed(fCurrentIncomingPageSpeed, minIncomingPageSpeed, maxIncomingPageSpeed,
                         incomingSpeedFactor);
    case kCenter:
        return NextSpeed(fCurrentCenterPageSpeed, minCenterPageSpeed, maxCenterPageSpeed,
                         centerSpeedFactor);
    case kOutgoing:
        break;
    }
    return NextSpeed(fCurrentOutgoingPageSpeed, minOutgoingPageSpeed, maxOutgoingPageSpeed,
                     outgoingSpeedFactor);
}

void tPageDisplay::mStartMovingSlots()
{
    const tDisplayInfo* const slots = displaySlots;
    const auto right = [slots](long i) { return slots[i].x + float(slots[i].width); };
    const float toCenter = float(sideToCenterOverlap);
    const float toSide = float(centerToSideOverlap);
    const bool pair = mShowsPair();
    if (RightToLeft(transition))
    {
        // The incoming page overlaps the centre by more than toCenter.
        if (slots[kRightSidePage].x >= right(pair ? kCenterPartnerPage : kCenterPage) - toCenter)
            return;
        slotMoving[kCenterPage] = slotMoving[kCenterPartnerPage] = true;
        const bool centerNearSide = slots[kCenterPage].x < right(kLeftSidePage) - toSide;
        if (centerNearSide)
            slotMoving[kLeftSidePage] = true;
        if (pair ? slots[kRightSidePage].targetX >= slots[kRightSidePage].x : centerNearSide)
            slotMoving[kNextSidePage] = true;
        return;
    }
    if (right(kLeftSidePage) <= slots[kCenterPage].x + toCenter)
        return;
    slotMoving[kCenterPage] = slotMoving[kCenterPartnerPage] = true;
    if (pair)
    {
        if (right(kCenterPartnerPage) > slots[kRightSidePage].x + toSide)
            slotMoving[kRightSidePage] = true;
        if (slots[kIncomingPartnerPage].x >= slots[kIncomingPartnerPage].targetX)
            slotMoving[kNextSidePage] = true;
    }
    else if (right(kCenterPage) > slots[kRightSidePage].x + toSide)
        slotMoving[kRightSidePage] = slotMoving[kNextSidePage] = true;
}

bool tPageDisplay::mUpdateDisplayInfoInTransition(tDisplayInfo& slot, double dx, double dscale,
                                                  long slotIndex)
{
    if (slot.bitmap == nullptr)
        return true;
    if (slot.x != slot.targetX)
    {
        const auto rightOf = [](const tDisplayInfo& other)
        { return other.x + float(long(Scaled(TextureWidth(other), other.scale))); };
        if (slotIndex == kCenterPartnerPage)
            slot.x = rightOf(displaySlots[kCenterPage]);
        else if (slotIndex == kIncomingPartnerPage)
            slot.x = slot.x > slot.targetX
                         ? rightOf(displaySlots[kRightSidePage])
                         : displaySlots[kLeftSidePage].x -
                               float(long(Scaled(TextureWidth(slot), slot.scale)));
        else
            slot.x = float(double(slot.x) + dx);
        if (dx < 0)
            slot.x = std::max(slot.x, slot.targetX);
        else if (dx > 0)
            slot.x = std::min(slot.x, slot.targetX);
    }
    if (slot.scale != slot.targetScale)
    {
        const float step = float(std::max(0.0, dscale));
        slot.scale = slot.scale < slot.targetScale ? std::min(slot.scale + step, slot.targetScale)
                                                   : std::max(slot.scale - step, slot.targetScale);
        slot.y = float(
            (double(mGetActualHeight(false)) - double(TextureHeight(slot)) * double(slot.scale)) *
            0.5);
    }
    if (slotIndex == kIncomingPartnerPage || slotIndex == kCenterPartnerPage)
        return true;
    return slot.x == slot.targetX;
}

void tPageDisplay::mUpdatePageTransition(double now)
{
    if (!layoutValid)
    {
        mDropTurn();
        return;
    }
    if (lastUpdateTime == 0.0)
        lastUpdateTime = now;
    // A paused frame clock drifts by rounding: less than this is no time.
    constexpr double kLeastStep = 1e-6;
    const double dt = now - lastUpdateTime >= kLeastStep ? now - lastUpdateTime : 0.0;
    const double dscale = Finite(double(scaleChangeSpeed) * dt);
    const double dtint = Finite(double(colorChangeSpeed) * dt);

    mStartMovingSlots();
    for (long i : {kCenterPage, kCenterPartnerPage})
        if (slotMoving[i])
            displaySlots[i].mUpdateImageTintColor(sideImageTint, -dtint);
    for (long i : {kRightSidePage, kLeftSidePage, kIncomingPartnerPage})
        if (slotMoving[i])
            displaySlots[i].mUpdateImageTintColor(kResetTintColor, dtint);

    bool arrived = true;
    bool waiting = false;
    bool moved = false;
    for (long i = 0; i < kDisplaySlots; ++i)
    {
        // A slot without a page neither moves nor takes a speed.
        tDisplayInfo& slot = displaySlots[i];
        if (!slotMoving[i] || slot.bitmap == nullptr)
            continue;
        const double dx = dt *
                          double(mCalculatePageSpeed(static_cast<unsigned long>(i), transition)) *
                          double(direction);
        const bool leads = i != kIncomingPartnerPage && i != kCenterPartnerPage;
        const bool wasWaiting = leads && slot.x != slot.targetX;
        const float before = slot.x;
        arrived = mUpdateDisplayInfoInTransition(slot, dx, dscale, i) && arrived;
        waiting = waiting || wasWaiting;
        moved = moved || (wasWaiting && slot.x != before);
    }
    lastUpdateTime = now;
    // Time went on and nothing that has still to arrive moved: with speeds
    // of 0 it never would, so the turn ends here rather than never.
    if (arrived || (dt > 0 && waiting && !moved))
        mFinishAnimatingPageTransition();
    mInvalidateRendering();
}

void tPageDisplay::mDropTurn()
{
    transition = 0;
    ResetSpeeds();
}

void tPageDisplay::mFinishAnimatingPageTransition()
{
    if (!mTurnRuns())
        return;
    if (!layoutValid)
    {
        mDropTurn();
        return;
    }
    const long page = mCalculateNewCurrentPage();
    // Every slot has moved: the page is laid out anew even where it stays.
    layoutValid = false;
    if (page >= 0 && page < mPageCount())
    {
        twoPageView = targetPageMode != kPageFormatSingle;
        mSetCurrentPage(static_cast<unsigned long>(page));
    }
    else
    {
        // Toward a page that is not there: the current page stays, as it was.
        mSetCurrentPage(static_cast<unsigned long>(long(currentPage)));
    }
    targetPageMode = 0;
    mDropTurn();
    bool missing = false;
    for (long ahead : mPagesAhead())
        missing = missing || mTextureAhead(ahead, false) != kAheadReady;
    mUpdateRegistration(missing);
    if (pageChangeFinishedCallback != nullptr)
        pageChangeFinishedCallback(this, pageChangeFinishedUserData);
}

std::vector<long> tPageDisplay::mPagesAhead()
{
    std::vector<long> ahead;
    if (!layoutValid)
        return ahead;
    const long current = currentPage;
    const long n = mPageCount();
    const long m = mGetPageModeTransition(twoPageView ? kPageFormatSpreadHalf : kPageFormatSingle);
    const auto add = [&](long page)
    {
        if (page < 0 || page >= n || std::find(ahead.begin(), ahead.end(), page) != ahead.end())
            return;
        // A page on screen keeps the texture it is drawn with.
        mutex.mLock();
        const tUIBitmapData* texture = pageTextures[size_t(page)];
        mutex.mUnlock();
        for (const tDisplayInfo& slot : displaySlots)
            if (texture != nullptr && slot.bitmap == texture)
                return;
        ahead.push_back(page);
    };
    for (long turnDirection : {1L, 2L})
    {
        const long kind = mTurnKind(turnDirection);
        const long next = current + Step(kNewCurrentStep, kind, m);
        add(next);
        if (twoPageView)
            add(reversedOrder != 0 ? next - 1 : next + 1);
        add(current + Step(kNextSideStep, kind, m));
    }
    return ahead;
}

void tPageDisplay::mMakeTexturesAheadOfTurn()
{
    const long current = currentPage;
    const long target = mCalculateNewCurrentPage();
    const long n = mPageCount();
    if (target < 0 || target >= n || target == current)
        return;
    std::vector<long> wanted;
    for (const long page : {target, 2 * target - current})
    {
        if (page < 0 || page >= n)
            continue;
        wanted.push_back(page);
        if (const long partner = mPartnerOf(page); partner >= 0 && partner < n)
            wanted.push_back(partner);
    }
    for (const long page : wanted)
        if (mTextureAhead(page, true) == kAheadMade)
            return;
}

void tPageDisplay::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    // A frame ends with this pass: the next may make a page texture again.
    struct tPassEnd
    {
        long long& fPasses;
        ~tPassEnd() { ++fPasses; }
    } passEnd{fUpdatePasses};
    if (mTurnRuns())
    {
        mUpdatePageTransition(now);
        if (!fWaitForPages && mTurnRuns())
            mMakeTexturesAheadOfTurn();
        return;
    }
    // A page that came for a stand-in on screen is shown first: laid out
    // again, at most one page texture made.
    if (!fWaitForPages && mStandInReplaceable())
    {
        layoutValid = false;
        mSetCurrentPage(static_cast<unsigned long>(long(currentPage)));
        if (standInReplacedCallback != nullptr)
            standInReplacedCallback(this, standInReplacedUserData);
        return;
    }
    if (fHoldAheadOneFrame)
    {
        fHoldAheadOneFrame = false;
        return;
    }
    bool made = false, missing = false;
    for (long page : mPagesAhead())
    {
        const eAhead state = mTextureAhead(page, !made);
        made = made || state == kAheadMade;
        missing = missing || state == kAheadWaiting;
    }
    mUpdateRegistration(missing);
}
