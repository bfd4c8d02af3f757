// The control's side of drawing: the rendering-invalid bit and how it
// spreads, drawing groups, textures and the background bitmap.

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/tUIControl.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIMetaData.h"

// Marks this control, then descends only into children not yet marked.
void tUIControl::mInvalidateRendering()
{
    fInvalidationFlags |= kRenderingInvalid;
    // A child already invalid has its whole subtree invalid as well.
    for (std::size_t i = 0; i < fControls.size(); ++i)
        if (!fControls[i]->mIsRenderingInvalid())
            fControls[i]->mInvalidateRendering();
}

// Unlike mInvalidateRendering, this visits every descendant even if it is already marked.
void tUIControl::mDeviceChanged()
{
    fInvalidationFlags |= kRenderingInvalid;
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mDeviceChanged();
}

// Marks each control in the subtree for redraw and frees its background bitmap from VRAM.
void tUIControl::mFreeFromVRAM()
{
    fInvalidationFlags |= kRenderingInvalid;
    if (tUIBitmapData* background = mGetBackground())
        background->mFreeFromVRAM();
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mFreeFromVRAM();
}

// Without a graphics interface nothing happens, not even the recursion. The group is keyed by the
// control's object id.
void tUIControl::mRemovePrimitiveGroup(bool recursive)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (!graphics)
        return;
    if (fHasPrimitiveGroup)
    {
        graphics->mRemoveGroup(long(gGetUIObjectId(this)));
        fHasPrimitiveGroup = false;
    }
    if (recursive)
        for (tUIControl* child : fControls)
            child->mRemovePrimitiveGroup(true);
}

void tUIControl::mSetBackground(tUIBitmapData* bitmap)
{
    // Wrapped in tAutoPtr and stored through the "Background" metadata property.
    mSetBackground(tAutoPtr<tUIBitmapData>(bitmap));
}

void tUIControl::mSetBackground(const tAutoPtr<tUIBitmapData>& bitmap)
{
    static const tString kName("Background");
    mGetMetaData()->mSetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kName, bitmap);
}

void tUIControl::mSetBackground(const tString& path, tUIStretchyBitmapDesc* desc)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (!graphics)
        return;
    tString resolved;
    // Resolved relative to the application root folder.
    tUIManager::mGetActualPath(path, resolved);
    // A stretchy bitmap when a descriptor is given, otherwise a plain bitmap.
    tUIBitmapData* bitmap = desc ? graphics->mLoadStretchyBitmap(resolved, *desc, false)
                                 : graphics->mLoadBitmap(resolved, false);
    mSetBackground(bitmap);
}

tUIBitmapData* tUIControl::mGetBackground() const
{
    static const tString kName("Background");
    tAutoPtr<tUIBitmapData> bitmap;
    // Null when the "Background" property has no value.
    if (!mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kName, bitmap))
        return nullptr;
    return bitmap.mGetPtr();
}

void tUIControl::mSetDefaultFreeDetachedFromVRAM(bool on)
{
    fByDefaultFreeDetachedFromVRAM = on;
}
