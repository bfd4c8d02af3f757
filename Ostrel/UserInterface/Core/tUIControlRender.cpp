// The control's side of drawing: the rendering-invalid bit and how it
// spreads, drawing groups, textures, the background bitmap, the renderer,
// clipping, skins, opacity and the three animations.

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUISkin.h"

#include <algorithm>
#include <cmath>

// Marks this control, asks for a new frame only when the control is attached to the UI, then
// spreads the mark down the tree.
void tUIControl::mInvalidateRendering()
{
    fInvalidationFlags |= kRenderingInvalid;
    if (fAttachedToUI)
        tUIManager::mInvalidateFrame();
    // A child already invalid has its whole subtree invalid as well.
    for (std::size_t i = 0; i < fControls.size(); ++i)
        if (!fControls[i]->mIsRenderingInvalid())
            fControls[i]->mInvalidateRendering();
}

// Starts at 1 because 0 is the value mForgetDeviceCurrent and mClearRenderingInvalid write to mean
// "not told of the current device".
uint32_t tUIControl::sDeviceGeneration = 1;

void tUIControl::mNoteNewDevice()
{
    // Wraps from the top back to 1 rather than 0, so no generation ever equals that reserved mark.
    if (++sDeviceGeneration == 0)
        sDeviceGeneration = 1;
}

// A child told of this device and not drawn since has nothing of an older one
// to drop: a subtree added to a parent, level by level as a layout file builds
// it, is told once, not once per level.
void tUIControl::mDeviceChanged()
{
    fInvalidationFlags |= kRenderingInvalid;
    if (fAttachedToUI)
        tUIManager::mInvalidateFrame();
    for (std::size_t i = 0; i < fControls.size(); ++i)
        if (!fControls[i]->mIsDeviceCurrent())
            fControls[i]->mDeviceChanged();
    // Stamped after the children are done, so this control counts as told for the generation in
    // force at this call.
    fDeviceCurrentIn = sDeviceGeneration;
}

// Taken out of its parent: put back anywhere, the subtree is told again, as
// every control added is.
void tUIControl::mForgetDeviceCurrent()
{
    fDeviceCurrentIn = 0;
    for (tUIControl* child : fControls)
        child->mForgetDeviceCurrent();
}

// Drawn: the control and its ancestors are to be told of the device again.
// An ancestor not current has none current above it.
void tUIControl::mClearRenderingInvalid()
{
    // Clears the invalid bit, then walks up through the parents resetting each stamp to 0; the
    // walk stops at the root or at the first ancestor that is already not current.
    fInvalidationFlags &= ~kRenderingInvalid;
    for (tUIControl* control = this; control != nullptr && control->mIsDeviceCurrent();
         control = control->mGetParent())
        control->fDeviceCurrentIn = 0;
}

void tUIControl::mFreeFromVRAM()
{
    fInvalidationFlags |= kRenderingInvalid;
    if (fAttachedToUI)
        tUIManager::mInvalidateFrame();
    // Only the background bitmap is released here; the invalid bit makes the next draw rebuild
    // what was freed.
    if (tUIBitmapData* background = mGetBackground())
        background->mFreeFromVRAM();
    // Unlike mInvalidateRendering, every child is visited, whatever its own flags.
    for (std::size_t i = 0; i < fControls.size(); ++i)
        fControls[i]->mFreeFromVRAM();
}

void tUIControl::mRemovePrimitiveGroup(bool recursive)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // Without a graphics interface nothing happens: fHasPrimitiveGroup keeps its value and, even
    // with recursive set, no child is visited.
    if (!graphics)
        return;
    if (fHasPrimitiveGroup)
    {
        // The group is keyed by this object's id, cast to long.
        graphics->mRemoveGroup(long(gGetUIObjectId(this)));
        fHasPrimitiveGroup = false;
        tUIManager::mInvalidateFrame();
    }
    if (recursive)
        for (tUIControl* child : fControls)
            child->mRemovePrimitiveGroup(true);
}

void tUIControl::mSetBackground(tUIBitmapData* bitmap)
{
    mSetBackground(tAutoPtr<tUIBitmapData>(bitmap));
}

void tUIControl::mSetBackground(const tAutoPtr<tUIBitmapData>& bitmap)
{
    static const tString kName("Background");
    // The bitmap is kept in the metadata property named "Background", not in a field of the
    // control.
    mGetMetaData()->mSetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kName, bitmap);
}

void tUIControl::mSetBackground(const tString& path, tUIStretchyBitmapDesc* desc)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (!graphics)
        return;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    // A non-null desc loads a stretchy bitmap described by it; otherwise a plain bitmap is loaded
    // from the resolved path.
    tUIBitmapData* bitmap = desc ? graphics->mLoadStretchyBitmap(resolved, *desc, false)
                                 : graphics->mLoadBitmap(resolved, false);
    mSetBackground(bitmap);
}

tUIBitmapData* tUIControl::mGetBackground() const
{
    static const tString kName("Background");
    tAutoPtr<tUIBitmapData> bitmap;
    // Returns null when the property lookup fails, as well as when no bitmap is stored.
    if (!mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kName, bitmap))
        return nullptr;
    return bitmap.mGetPtr();
}

namespace
{

// kPaintKnown marks the cache as filled, so a control with no paint at all stores 0x1 rather than
// 0 and is not recomputed.
constexpr uint8_t kPaintKnown = 0x1;
constexpr uint8_t kPaintColor = 0x2;
constexpr uint8_t kPaintBackground = 0x4;
constexpr uint8_t kPaintBorderColor = 0x8;

} // namespace

bool tUIControl::mHasPanelPaint() const
{
    // Color, background and border color are read once, while fPanelPaint is 0; the border
    // thickness is read on every call.
    if (fPanelPaint == 0)
    {
        uint8_t paint = kPaintKnown;
        if (mGetColor().mGetAlpha() != 0)
            paint |= kPaintColor;
        if (mGetBackground())
            paint |= kPaintBackground;
        if (mGetBorderColor().mGetAlpha() != 0)
            paint |= kPaintBorderColor;
        fPanelPaint = paint;
    }
    if (fPanelPaint & (kPaintColor | kPaintBackground))
        return true;
    // Example: transparent color, no background, opaque border color and all four thicknesses 0
    // gives false; a left thickness of 1 gives true.
    const tUIThickness& border = fBorderThickness;
    return (fPanelPaint & kPaintBorderColor) != 0 &&
           (border.fLeft != 0 || border.fTop != 0 || border.fRight != 0 || border.fBottom != 0);
}

void tUIControl::mSetDefaultFreeDetachedFromVRAM(bool on)
{
    fByDefaultFreeDetachedFromVRAM = on;
}

// Renderer and clipping

tUIRenderer* tUIControl::mGetRenderer()
{
    // The renderer is looked up by the default name on first use and cached; a null result is
    // looked up again on the next call.
    if (!fRenderer)
    {
        tString name;
        mGetDefaultRendererName(name);
        fRenderer = tUIManager::mGetRendererByName(name);
    }
    return fRenderer;
}

void tUIControl::mGetClipRect(tUIRect& out) const
{
    tUIRect own;
    // An override set by mOverrideClippingRect replaces the control's screen rect as its own clip.
    if (fClipRectOverridden)
        own = fOverrideClipRect;
    else
        mGetControlScreenRect(own);
    const tUIControl* parent = mGetParent();
    // A top-most control, or one without a parent, is not narrowed by any ancestor.
    if (fTopMost || !parent)
    {
        out = own;
        return;
    }
    tUIRect clip;
    parent->mGetClipRect(clip);
    // Intersects with the parent's clip: own (10,10,100,50) and clip (0,0,80,40) give right 80,
    // bottom 40, so (10,10,70,30); rects that do not overlap give width or height 0.
    const long left = std::max<long>(own.fLeft, clip.fLeft);
    const long top = std::max<long>(own.fTop, clip.fTop);
    const long right = std::min<long>(long(own.fLeft) + own.fWidth, long(clip.fLeft) + clip.fWidth);
    const long bottom =
        std::min<long>(long(own.fTop) + own.fHeight, long(clip.fTop) + clip.fHeight);
    out = tUIRect(left, top, std::max(0L, right - left), std::max(0L, bottom - top));
}

void tUIControl::mOverrideClippingRect(const tUIRect& rect)
{
    fOverrideClipRect = rect;
    fClipRectOverridden = true;
}

// Skins

namespace
{

void ApplySkinTo(tUIControl* control, const tUISkin* skin)
{
    // A null skin applies nothing.
    if (!skin)
        return;
    for (unsigned long i = 0; i < skin->mGetPropertyCount(); ++i)
        skin->mGetProperty(i)->mApplyToControl(control);
}

} // namespace

void tUIControl::mApplySkin(bool recursive, tUIScreen* screen)
{
    const tString skinName = mGetSkin();
    tString tag;
    mGetTagNameImpl(tag);
    // The screen argument, not the found one, is passed on to the children below; when it is null,
    // each child looks up its own screen.
    tUIScreen* found = screen ? screen : mGetScreen();
    if (found)
    {
        ApplySkinTo(this, found->mGetDefaultSkinByType(tag));
        // The named skin after the default one: its values win.
        if (!skinName.mIsEmpty())
            ApplySkinTo(this, found->mGetSkinByName(tag, skinName));
    }
    if (recursive)
        for (std::size_t i = 0; i < fControls.size(); ++i)
            fControls[i]->mApplySkin(true, screen);
}

// Opacity

void tUIControl::mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback,
                             void* data)
{
    // Values above 255 clamp: 300 becomes 255.
    opacity = std::min<unsigned long>(opacity, 255);
    // A negative duration would fade away from the target forever, and a NaN
    // one never arrive: both apply at once, as 0 does.
    if (!(seconds > 0.0f))
    {
        // The instant path writes the property and the field, then puts the alpha into both fonts,
        // the border color and the background tint.
        static const tString kOpacityName("Opacity");
        mGetMetaData()->mSetPropertyValue<uint32_t>(this, kOpacityName, uint32_t(opacity));
        fOpacity = uint32_t(opacity);
        const unsigned char alpha = static_cast<unsigned char>(opacity);
        tFont font;
        mGetFont(font);
        font.fColor.mSetAlpha(alpha);
        mSetFont(font);
        tFont disabled;
        mGetDisabledFont(disabled);
        disabled.fColor.mSetAlpha(alpha);
        mSetDisabledFont(disabled);
        tColor border = mGetBorderColor();
        border.mSetAlpha(alpha);
        mSetBorderColor(border);
        if (tUIBitmapData* background = mGetBackground())
            background->fTintColor.mSetAlpha(alpha);
        // Each child gets the same value, not one scaled by its own opacity.
        for (std::size_t i = 0; i < fControls.size(); ++i)
            fControls[i]->mSetOpacity(opacity, 0.0f, nullptr, nullptr);
        return;
    }
    // With a positive duration and an unchanged value, nothing starts and the callback is never
    // called.
    if (opacity == fOpacity)
        return;
    tOpacityAnimation& a = mOpacityAnimation();
    a.fTarget = uint32_t(opacity);
    a.fCurrent = float(fOpacity);
    // Step is in opacity units per second: 255 to 0 over 0.5 s gives -510.
    a.fStep = (float(opacity) - float(fOpacity)) / seconds;
    a.fLastTime = 0;
    a.fCallback = callback;
    a.fCallbackData = data;
    // True only when this call did the registering; mAnimationEnded reads it.
    a.fOwnsRegistration = mRegisterForAnimation();
}

void tUIControl::mChangeOpacity(double now)
{
    tOpacityAnimation& a = mOpacityAnimation();
    // fLastTime 0 means not yet ticked, so the first tick measures no elapsed time and moves
    // nothing.
    if (a.fLastTime == 0)
        a.fLastTime = now;
    if (a.fTarget != fOpacity)
    {
        // Example: current 255, step -510, 0.1 s elapsed gives 204; overshoot past the target is
        // clamped just below.
        a.fCurrent += float((now - a.fLastTime) * a.fStep);
        const float target = float(a.fTarget);
        if (a.fStep >= 0 ? a.fCurrent >= target : a.fCurrent <= target)
            a.fCurrent = target;
        // The float is truncated; a value below 0 becomes 0.
        const unsigned long value = a.fCurrent > 0 ? static_cast<unsigned long>(a.fCurrent) : 0;
        // Applied through the instant path, so fOpacity, fonts, colors and children follow each
        // tick.
        mSetOpacity(value, 0.0f, nullptr, nullptr);
        if (value == a.fTarget)
        {
            a.fStep = 0;
            mAnimationEnded();
            if (a.fCallback)
                a.fCallback(this, a.fCallbackData);
        }
    }
    a.fLastTime = now;
}

void tUIControl::mFinishedLoading()
{
    // Re-applies a stored opacity below 255 so fonts, colors and children set up during loading
    // take its alpha.
    if (fOpacity < 255)
        mSetOpacity(fOpacity, 0.0f, nullptr, nullptr);
}

// Moves

void tUIControl::mSetLocation(long left, long top, unsigned long speed, tAnimationCallback callback,
                              void* data)
{
    // Speed 0 moves at once with no callback.
    if (speed == 0)
    {
        mSetLeft(left);
        mSetTop(top);
        return;
    }
    tPositionAnimation& a = mPositionAnimation();
    a.fSpeed = uint32_t(speed);
    a.fTargetLeft = int32_t(left);
    a.fTargetTop = int32_t(top);
    a.fCurrentLeft = float(fLeft);
    a.fCurrentTop = float(fTop);
    a.fLastTime = 0;
    a.fCallback = callback;
    a.fCallbackData = data;
    // Slope is dy/dx: (0,0) to (100,50) gives 0.5; a purely vertical move uses 1, so y moves at
    // the full speed.
    a.fSlope = left != fLeft ? float(top - fTop) / float(left - fLeft) : 1.0f;
    a.fOwnsRegistration = mRegisterForAnimation();
}

void tUIControl::mAnimatePositionChange(double now)
{
    tPositionAnimation& a = mPositionAnimation();
    if (a.fLastTime == 0)
        a.fLastTime = now;
    const double dx = double(a.fSpeed) * (now - a.fLastTime);
    // Speed is pixels per second along x; with speed 200, slope 0.5 and 0.1 s, dx is 20 and dy is
    // 10.
    const double dy = std::fabs(double(a.fSlope)) * dx;
    if (fLeft != a.fTargetLeft)
    {
        if (fLeft < a.fTargetLeft)
            a.fCurrentLeft = float(std::min(double(a.fCurrentLeft) + dx, double(a.fTargetLeft)));
        else
            a.fCurrentLeft = float(std::max(double(a.fCurrentLeft) - dx, double(a.fTargetLeft)));
        mSetLeft(long(a.fCurrentLeft));
    }
    if (fTop != a.fTargetTop)
    {
        if (fTop < a.fTargetTop)
            a.fCurrentTop = float(std::min(double(a.fCurrentTop) + dy, double(a.fTargetTop)));
        else
            a.fCurrentTop = float(std::max(double(a.fCurrentTop) - dy, double(a.fTargetTop)));
        mSetTop(long(a.fCurrentTop));
    }
    a.fLastTime = now;
    // Ends only when both axes have reached their targets; each axis stops on its own when it
    // arrives.
    if (fLeft == a.fTargetLeft && fTop == a.fTargetTop)
    {
        a.fSpeed = 0;
        mAnimationEnded();
        if (a.fCallback)
            a.fCallback(this, a.fCallbackData);
    }
}

// Resizes

void tUIControl::mSetSizeOverTime(const tUIRect& target, float seconds, tAnimationCallback callback,
                                  void* data)
{
    tSizeAnimation& a = mSizeAnimation();
    // The start rect is taken from the actual values at the moment of the call.
    a.fStart = tUIRect(mGetActualLeft(true), mGetActualTop(true), mGetActualWidth(true),
                       mGetActualHeight(true));
    a.fCurrent.fWidth = a.fStart.fWidth;
    a.fCurrent.fHeight = a.fStart.fHeight;
    a.fWidthSpeed = 0;
    a.fHeightSpeed = 0;
    if (seconds > 0)
    {
        // Speeds are in pixels per second, rounded: width 100 to 300 over 2 s gives 100.
        a.fWidthSpeed =
            uint32_t(std::fabs(float(a.fStart.fWidth) - float(target.fWidth)) / seconds + 0.5f);
        a.fHeightSpeed =
            uint32_t(std::fabs(float(a.fStart.fHeight) - float(target.fHeight)) / seconds + 0.5f);
    }
    // A duration of 0 or less, or an unchanged size, resizes at once with no callback.
    if (a.fWidthSpeed == 0 && a.fHeightSpeed == 0)
    {
        mSetSize(target.fWidth, target.fHeight);
        return;
    }
    a.fTarget = target;
    a.fDuration = seconds;
    a.fCallback = callback;
    a.fCallbackData = data;
    a.fLastTime = 0;
    a.fOwnsRegistration = mRegisterForAnimation();
}

namespace
{

// One axis of a resize step: towards the target by at least a pixel, never
// past it. Returns the progress from start to target, 1 when the axis is done.
double StepAxis(long actual, long start, long target, double step, int32_t& current)
{
    // A target of 300 from start 100 with current at 200 returns 1 - 100/200 = 0.5.
    if (actual == target)
    {
        // Arrived by other means (a layout): the animation still ends.
        current = int32_t(target);
        return 1.0;
    }
    double value = current;
    if (actual < target)
        value = std::min(value + step, double(target));
    else
        value = std::max(value - step, double(target));
    current = int32_t(value + 0.5);
    // A target equal to the start counts as done, which also avoids dividing by zero.
    if (target == start)
        return 1.0;
    return 1.0 - double(target - current) / double(target - start);
}

} // namespace

void tUIControl::mAnimateSizeChange(double now)
{
    tSizeAnimation& a = mSizeAnimation();
    if (a.fLastTime == 0)
        a.fLastTime = now;
    const double dt = now - a.fLastTime;
    tUIRect r;
    mGetControlRect(r);

    // Each step is at least 1 pixel, so slow speeds or short ticks still make progress.
    const double fw = StepAxis(r.fWidth, a.fStart.fWidth, a.fTarget.fWidth,
                               std::max(1.0, dt * a.fWidthSpeed), a.fCurrent.fWidth);
    if (r.fWidth != a.fTarget.fWidth)
        mSetWidth(static_cast<unsigned long>(std::max<int32_t>(0, a.fCurrent.fWidth)));
    const double fh = StepAxis(r.fHeight, a.fStart.fHeight, a.fTarget.fHeight,
                               std::max(1.0, dt * a.fHeightSpeed), a.fCurrent.fHeight);
    if (r.fHeight != a.fTarget.fHeight)
        mSetHeight(static_cast<unsigned long>(std::max<int32_t>(0, a.fCurrent.fHeight)));

    // The position follows the progress of the size on each axis.
    a.fCurrent.fLeft =
        a.fStart.fLeft + int32_t(fw * double(a.fTarget.fLeft - a.fStart.fLeft) + 0.5);
    a.fCurrent.fTop = a.fStart.fTop + int32_t(fh * double(a.fTarget.fTop - a.fStart.fTop) + 0.5);
    // Example: start left 0, target left 50, width progress 0.5 gives left 25.
    mSetLeft(a.fCurrent.fLeft);
    mSetTop(a.fCurrent.fTop);

    // Done when both current sizes equal the targets, whether stepped or reached by a layout.
    if (a.fCurrent.fWidth == a.fTarget.fWidth && a.fCurrent.fHeight == a.fTarget.fHeight)
    {
        a.fWidthSpeed = 0;
        a.fHeightSpeed = 0;
        mAnimationEnded();
        if (a.fCallback)
            a.fCallback(this, a.fCallbackData);
    }
    a.fLastTime = now;
}

// Updates

void tUIControl::mOnUpdate(double now)
{
    // Each of the three animations advances on its own, in this order, within one update.
    if (mIsPositionAnimating())
        mAnimatePositionChange(now);
    // A NaN step counts as running.
    if (mIsOpacityAnimating())
        mChangeOpacity(now);
    if (mIsSizeAnimating())
        mAnimateSizeChange(now);
}

bool tUIControl::mRegisterForAnimation()
{
    // Already registered: returns false so this animation does not claim the registration.
    if (tUIManager::mIsControlRegisteredForUpdates(this))
        return false;
    tUIManager::mRegisterControlForUpdates(this);
    return true;
}

void tUIControl::mAnimationEnded()
{
    const tAnimations& a = mAnimations();
    // The control is unregistered only when all three animations have claimed the registration.
    if (a.fPosition.fOwnsRegistration && a.fOpacity.fOwnsRegistration && a.fSize.fOwnsRegistration)
        tUIManager::mUnregisterControlFromUpdates(this);
}
