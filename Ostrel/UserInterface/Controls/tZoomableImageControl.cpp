/*
 * Shows one image inside a direct layout and scales it by a whole-number zoom level. The
 * constructor builds the layout with the image control inside, adds the layout as its child and
 * tries to load the default image. A Width or Height property change stores the base size and
 * gives it to both the image and the layout. A ZoomLevel change stores the level. Both then call
 * mMapZoomLevel_Set, which sizes only the image to level times base, so the layout keeps the base
 * size. Left and right button presses and the wheel step the level up or down by one and rescale
 * the same way.
 */
#include "UserInterface/Controls/tZoomableImageControl.h"

#include "Application/tMouseEvent.h"
#include "Files/FileSystem.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <algorithm>
#include <cstdint>

tString kDefaultZoomableImagePath("res://default_zoomable_image.png");

namespace
{

// The cap for a scaled size, the largest signed 32-bit value; the level never climbs past it
// either.
constexpr long long kMaxSize = INT32_MAX;

// A zero result from mStrCmp means the property name equals the text.
bool Is(const tString& name, const char* text)
{
    return tString::mStrCmp(name, text, -1) == 0;
}

} // namespace

tZoomableImageControl::tZoomableImageControl()
{
    fLayout = new tDirectLayout();
    fImage = new tImageControl();
    fLayout->mAddControl(fImage);
    tUIControl::mAddControl(fLayout);
    mInvalidateLayout(false);
    // Nothing to load with before the UI exists; a missing file leaves the
    // image control empty.
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (tUIManager::mGetUIManager() != nullptr && graphics != nullptr &&
        !kDefaultZoomableImagePath.mIsEmpty())
    {
        tString resolved;
        tUIManager::mGetActualPath(kDefaultZoomableImagePath, resolved);
        tString native;
        // An empty native path skips the load.
        FS_GetNativePath(resolved, native);
        // Loaded here, so owned by the image control: nobody else frees it.
        if (tUIBitmapData* bitmap =
                native.mIsEmpty() ? nullptr : graphics->mLoadBitmap(native, false))
            fImage->mSetImage(bitmap, true);
    }
    // Base size and level start at 0 after the load; with base 0, any later mMapZoomLevel_Set
    // sizes the image 0 x 0 until Width or Height is set.
    fBaseWidth = 0;
    fBaseHeight = 0;
    fZoomLevel = 0;
}

tZoomableImageControl::~tZoomableImageControl() = default;

tUIMetaData* tZoomableImageControl::mStaticGetMetaData()
{
    return tObjectMetaData<tZoomableImageControl>::mGetInstance();
}

tUIMetaData* tZoomableImageControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tZoomableImageControl::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<tString>(tString("FileName"), kRendering, tString());
    table.mDeclareProperty<uint32_t>(tString("ZoomLevel"), kRendering, 100u);
    table.mDeclareProperty<uint32_t>(tString("LowerLeftLongitude"), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(tString("LowerLeftLatitude"), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(tString("DeltaLongitude"), kRendering, 0u);
    table.mDeclareProperty<uint32_t>(tString("DeltaLatitude"), kRendering, 0u);
}

void tZoomableImageControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tZoomableImageControl::mOnPropertyChanged(const tUIProperty* property)
{
    // The container's handling runs first, then the size and zoom cases.
    tContainerControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    if (Is(name, "Width") || Is(name, "Height"))
    {
        uint32_t size = 0;
        // Reads the value now stored under the changed name, Width or Height.
        mGetMetaData()->mGetPropertyValue<uint32_t>(this, name, size);
        const bool width = Is(name, "Width");
        (width ? fBaseWidth : fBaseHeight) = static_cast<long>(size);
        if (width)
        {
            // The image gets the base size here, but mMapZoomLevel_Set right after replaces it
            // with the scaled size; only the layout keeps the base size.
            fImage->mSetWidth(size);
            fLayout->mSetWidth(size);
        }
        else
        {
            fImage->mSetHeight(size);
            fLayout->mSetHeight(size);
        }
        mMapZoomLevel_Set();
    }
    else if (Is(name, "ZoomLevel"))
    {
        uint32_t level = 0;
        mGetMetaData()->mGetPropertyValue<uint32_t>(this, name, level);
        // The level comes from an unsigned 32-bit property, so it is never negative here.
        fZoomLevel = level;
        mMapZoomLevel_Set();
    }
}

void tZoomableImageControl::mMapZoomLevel_Set()
{
    const long long k = fZoomLevel == 0 ? 1 : fZoomLevel;
    // A huge level stops at the largest size a control can hold.
    auto scaled = [k](long base)
    {
        // A zero or negative base gives a zero size.
        if (base <= 0)
            return 0LL;
        // Comparing k with kMaxSize / base avoids forming an overflowing product: with base 1000
        // the limit is 2147483, so level 3000000 gives 2147483647 instead of 3000000000.
        return k > kMaxSize / base ? kMaxSize : k * base;
    };
    // After the cap each size is at most 2147483647, which an unsigned long holds.
    fImage->mSetWidth(static_cast<unsigned long>(scaled(fBaseWidth)));
    fImage->mSetHeight(static_cast<unsigned long>(scaled(fBaseHeight)));
    fImage->mSetLeft(-100);
}

void tZoomableImageControl::mMapZoomLevel_Increase()
{
    // At kMaxSize the level stays where it is, but the image is still rescaled.
    if (fZoomLevel < kMaxSize)
        ++fZoomLevel;
    mMapZoomLevel_Set();
}

void tZoomableImageControl::mMapZoomLevel_Decrease()
{
    // From level 0 or 1 the result is 1: max(1, -1) and max(1, 0) both give 1.
    fZoomLevel = std::max(1LL, fZoomLevel - 1);
    mMapZoomLevel_Set();
}

tUIControl* tZoomableImageControl::mHitTest(long x, long y, bool inputOnly)
{
    // Calls tUIControl's hit test directly, skipping tContainerControl's.
    return tUIControl::mHitTest(x, y, inputOnly);
}

void tZoomableImageControl::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    // The press is marked handled before zooming; a null args still zooms.
    if (args != nullptr)
        args->mSetHandled(true);
    mMapZoomLevel_Increase();
}

void tZoomableImageControl::mOnMouseRightButtonDown(tUIMouseEventArgs* args)
{
    if (args != nullptr)
        args->mSetHandled(true);
    mMapZoomLevel_Decrease();
}

void tZoomableImageControl::mOnMouseWheel(tUIMouseEventArgs* args)
{
    // Without args or without event data nothing happens.
    const tMouseEvent* mouse = args != nullptr ? args->mGetEventData() : nullptr;
    if (mouse == nullptr)
        return;
    // Only the sign counts: one step per event whatever the wheel amount, and zero changes
    // nothing.
    if (mouse->fWheelY > 0)
        mMapZoomLevel_Increase();
    else if (mouse->fWheelY < 0)
        mMapZoomLevel_Decrease();
    // The level may change for an event of another type; only a kMouseWheel event is marked
    // handled.
    if (mouse->fType == kMouseWheel)
        args->mSetHandled(true);
}
