/*
 * Declares the display's skin properties and mirrors them into its fields. One table lists each
 * unsigned or float property with its flags, the member it mirrors and its default.
 * mDeclareMetaData declares from that table, adding SideImageTint, two bookmark values and a
 * FilterMode default. mOnPropertyChanged copies a changed value back into its member and lays the
 * page out again when the property affects rendering or layout. A size or device change drops
 * textures and redoes the layout, and a left-button release invokes the hot spot under the
 * pointer.
 */
#include "Source/Reader/tPageDisplay.h"

#include "Graphics/tUIBitmapData.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tHotSpot.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

#include <vector>

namespace
{

// Properties with these flags make mOnPropertyChanged lay the page out again; kNotify alone only
// refreshes the member.
constexpr uint32_t kLayoutAndRendering =
    kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout;
constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
constexpr uint32_t kNotify = kPropertyNotifyOwner;

// The unsigned and float properties, each mirrored in its field, in the
// order of the table; SideImageTint follows SideImageScale.
struct tMirrored
{
    tString fName;
    uint32_t fFlags;
    // Exactly one of fUnsigned and fFloat is set by the two builders below; fUnsigned being
    // non-null tells the kind.
    uint32_t tPageDisplay::*fUnsigned;
    uint32_t fUnsignedDefault;
    float tPageDisplay::*fFloat;
    float fFloatDefault;
};

tMirrored Unsigned(const char* name, uint32_t flags, uint32_t tPageDisplay::*field, uint32_t value)
{
    return {tString(name), flags, field, value, nullptr, 0.0f};
}

tMirrored Float(const char* name, uint32_t flags, float tPageDisplay::*field, float value)
{
    return {tString(name), flags, nullptr, 0, field, value};
}

const std::vector<tMirrored>& Mirrored()
{
    using D = tPageDisplay;
    // Built once on first use; its order is the order of declaration.
    static const std::vector<tMirrored> table = {
        Unsigned("VisibleSideImagePixels", kLayoutAndRendering, &D::visibleSideImagePixels, 100),
        Float("SideImageScale", kRendering, &D::sideImageScale, 0.9f),
        Unsigned("PageMoveSpeed", kNotify, &D::pageMoveSpeed, 700),
        Float("ScaleChangeSpeed", kNotify, &D::scaleChangeSpeed, 1.0f),
        Float("ColorChangeSpeed", kNotify, &D::colorChangeSpeed, 250.0f),
        Unsigned("SideToCenterOverlap", kNotify, &D::sideToCenterOverlap, 0),
        Unsigned("CenterToSideOverlap", kNotify, &D::centerToSideOverlap, 0),
        Unsigned("MaxIncomingPageSpeed", kNotify, &D::maxIncomingPageSpeed, 0),
        Unsigned("MinIncomingPageSpeed", kNotify, &D::minIncomingPageSpeed, 0),
        Unsigned("MaxOutgoingPageSpeed", kNotify, &D::maxOutgoingPageSpeed, 0),
        Unsigned("MinOutgoingPageSpeed", kNotify, &D::minOutgoingPageSpeed, 0),
        Unsigned("MaxCenterPageSpeed", kNotify, &D::maxCenterPageSpeed, 0),
        Unsigned("MinCenterPageSpeed", kNotify, &D::minCenterPageSpeed, 0),
        Float("IncomingSpeedFactor", kNotify, &D::incomingSpeedFactor, 0.0f),
        Float("OutgoingSpeedFactor", kNotify, &D::outgoingSpeedFactor, 0.0f),
        Float("CenterSpeedFactor", kNotify, &D::centerSpeedFactor, 0.0f),
    };
    return table;
}

const tString& kSideImageTint()
{
    static const tString name("SideImageTint");
    return name;
}

const tString& kBookmarkLeft()
{
    static const tString name("BookmarkLeft");
    return name;
}

const tString& kBookmarkTop()
{
    static const tString name("BookmarkTop");
    return name;
}

bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

} // namespace

// Opaque white draws a texture unchanged; the default tint greys the side pages.
const tColor tPageDisplay::kResetTintColor(255, 255, 255, 255);
const tColor tPageDisplay::kPageDisplayDefaultTint(100, 100, 100, 255);

tPageDisplay::tPageDisplay()
{
    // The table's values, so that a control made in code works before any
    // layout sets them; as fields, so that skins may still give their own.
    sideImageTint = kPageDisplayDefaultTint;
    // Matches the FilterMode default overridden in mDeclareMetaData.
    fFilterMode = kFilterModeAnisotropic;
    fSizeChangedEvent.mAddHandler<tPageDisplay>(this, &tPageDisplay::mSizeChangedHandler);
    fMouseLeftButtonDownEvent.mAddHandler<tPageDisplay>(this,
                                                        &tPageDisplay::mLeftButtonDownHandler);
    fMouseLeftButtonUpEvent.mAddHandler<tPageDisplay>(this, &tPageDisplay::mLeftButtonUpHandler);
}

tUIMetaData* tPageDisplay::mStaticGetMetaData()
{
    return tObjectMetaData<tPageDisplay>::mGetInstance();
}

tUIMetaData* tPageDisplay::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tPageDisplay::mDeclareMetaData(tUIMetaData& table)
{
    for (const tMirrored& entry : Mirrored())
    {
        if (entry.fUnsigned != nullptr)
            table.mDeclareProperty<uint32_t>(entry.fName, entry.fFlags, entry.fUnsignedDefault);
        else
            table.mDeclareProperty<float>(entry.fName, entry.fFlags, entry.fFloatDefault);
        // SideImageTint is declared right after SideImageScale, found by its member pointer.
        if (entry.fFloat == &tPageDisplay::sideImageScale)
            table.mDeclareProperty<tColor>(kSideImageTint(), kRendering, kPageDisplayDefaultTint);
    }
    table.mDeclareProperty<int32_t>(kBookmarkLeft(), 0, 0);
    table.mDeclareProperty<int32_t>(kBookmarkTop(), 0, 0);
    table.mOverridePropertyDefaultValue<eFilterMode>(tString("FilterMode"), kFilterModeAnisotropic);
}

void tPageDisplay::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tPageDisplay::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultPageDisplay");
}

void tPageDisplay::mGetContentSize(long& width, long& height)
{
    // The display reports 0 by 0 as its content size.
    width = 0;
    height = 0;
}

void tPageDisplay::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles the change first; a null property ends here.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    for (const tMirrored& entry : Mirrored())
        if (Is(property, entry.fName))
        {
            if (entry.fUnsigned != nullptr)
                table->mGetPropertyValue<uint32_t>(this, entry.fName, this->*entry.fUnsigned);
            else
                table->mGetPropertyValue<float>(this, entry.fName, this->*entry.fFloat);
        }
    if (Is(property, kSideImageTint()))
        table->mGetPropertyValue<tColor>(this, kSideImageTint(), sideImageTint);
    // The side pages' three properties among them: what changes the look
    // lays the page out again at once.
    const uint32_t flags = property->fFlags;
    // Speed and overlap properties (kNotify only) update their members without a new layout.
    if ((flags & kPropertyNotifyOwner) != 0 &&
        (flags & (kPropertyAffectsRendering | kPropertyAffectsLayout)) != 0)
        mResetCurrentPage();
}

void tPageDisplay::mDeviceChanged()
{
    // The textures belong to the device that went: stand-ins too.
    mutex.mLock();
    for (unsigned long page = 0; page < fStandIns.size(); ++page)
        mDeleteStandIn(page);
    mutex.mUnlock();
    // Forces mSizeChangedHandler to delete every page texture, even without waiting, then goes
    // back to normal.
    fDeviceGone = true;
    mSizeChangedHandler(this, nullptr);
    fDeviceGone = false;
    tUIControl::mDeviceChanged();
}

void tPageDisplay::mSizeChangedHandler(void*, tUINotifyEventArgs*)
{
    // The decoded images do not depend on the size: only the textures go, so
    // that dragging a window edge does not decode every page again. Without
    // waiting they stay, drawn at the new size until the thread has resampled
    // their pages for it.
    for (tDisplayInfo& slot : displaySlots)
        slot.bitmap = nullptr;
    mutex.mLock();
    if (fWaitForPages || fDeviceGone)
        for (tUIBitmapData*& texture : pageTextures)
        {
            delete texture;
            texture = nullptr;
        }
    // A page kept only as its texture is decoded again when that went.
    for (unsigned long page = 0; page < fTextureOnly.size(); ++page)
        if (fTextureOnly[page] && pageTextures[page] == nullptr)
        {
            fTextureOnly[page] = false;
            pageCached[page] = false;
        }
    // Prepared images were resampled for the old size.
    for (unsigned long page = 0; page < fPrepared.size(); ++page)
        mForgetPrepared(page);
    mutex.mUnlock();
    layoutValid = false;
    mDropTurn();
    mSetCurrentPage(static_cast<unsigned long>(long(currentPage)));
    mInvalidateRendering();
    // The owner hears that the page change finished, since the layout was redone.
    if (pageChangeFinishedCallback != nullptr)
        pageChangeFinishedCallback(this, pageChangeFinishedUserData);
}

// Hot spots act on release only.
void tPageDisplay::mLeftButtonDownHandler(void*, tUIMouseEventArgs*)
{
}

void tPageDisplay::mLeftButtonUpHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    tUIPoint point(event->fX, event->fY);
    // mGetHotSpotAtScreenPoint converts the point to client coordinates before hit testing.
    if (tHotSpot* spot = mGetHotSpotAtScreenPoint(point))
        spot->mInvoke();
}

long tPageDisplay::mGetBookmarkLeftPosition() const
{
    int32_t value = 0;
    // Read from the property on each call, 0 unless set; it is not mirrored in a field.
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kBookmarkLeft(), value);
    return value;
}

long tPageDisplay::mGetBookmarkTopPosition() const
{
    int32_t value = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kBookmarkTop(), value);
    return value;
}
