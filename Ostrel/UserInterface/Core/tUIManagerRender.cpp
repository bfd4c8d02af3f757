// The render pass over retained drawing groups, and the screen's size with
// the scale factors derived from it.

#include "Application/tScreenResizedEvent.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Core/tUIScreen.h"

// Shared by every manager; checked by mRender only when it is not forced, and starts on so frames
// draw until it is turned off.
bool tUIManager::fRenderFlag = true;

// The flag changes only while an instance exists; otherwise the call is dropped.
void tUIManager::mSetRenderFlag(bool on)
{
    if (fInstance)
        fRenderFlag = on;
}

void tUIManager::mRender(bool force, bool render)
{
    tUIManager* manager = fInstance;
    // A frame with an unfinished layout is skipped: no drawing, no present.
    if (!manager || !manager->fInvalidLayouts.empty() || manager->mIsLayoutInvalid())
        return;
    // With force set, the render argument alone decides; otherwise fRenderFlag does. So
    // mRender(true, false) draws nothing even with the flag on.
    if (!(force ? render : fRenderFlag))
        return;
    // While this state holds, mInvalidateFrame does nothing; the state goes back to idle below
    // even when there is no graphics interface.
    manager->fPassState = kPassRender;
    tUIGraphicsInterface* graphics = manager->fGraphics;
    if (graphics)
    {
        graphics->mStartDraw();
        const tUIRect full(0, 0, long(manager->fScreenWidth), long(manager->fScreenHeight));
        // An exclusive control replaces the screen and every layer, drawn against the whole screen
        // with no offset.
        if (manager->fExclusiveControl)
            mRenderControl(manager->fExclusiveControl, full, full, 0, 0);
        else
        {
            tUIScreen* screen = manager->fScreen;
            if (screen && screen->mGetVisibility() == kVisibilityVisible)
                mRenderControl(screen, full, full, 0, 0);
            // A copy: drawing may not change the layers, but a renderer could.
            const std::vector<tUIControl*> layers = manager->fTopMostControls;
            for (tUIControl* layer : layers)
            {
                // A layer under a removed subtree is still listed but detached.
                if (!layer->mIsAttachedToUI())
                    continue;
                // A layer is positioned from its parent's screen rect but clipped only by the full
                // screen, so it can draw outside its parent.
                tUIRect parentRect = full;
                if (tUIControl* parent = layer->mGetParent())
                    parent->mGetControlScreenRect(parentRect);
                mRenderControl(layer, full, parentRect, 0, 0);
            }
        }
        graphics->mEndDraw();
        // The global clip is reset to the graphics interface's own reported size once the draw has
        // ended.
        graphics->mApplyGlobalClipRect(
            tUIRect(0, 0, graphics->mScreenWidth(), graphics->mScreenHeight()));
        // The bit is cleared only when something was drawn; with no graphics the frame stays due.
        manager->fManagerFlags &= ~kManagerRenderingInvalid;
    }
    manager->fPassState = kPassIdle;
}

bool tUIManager::mIsFrameDue()
{
    return fInstance && fInstance->mIsRenderingInvalid();
}

// Calls during the render pass are dropped; that pass clears the bit itself when it ends.
void tUIManager::mInvalidateFrame()
{
    if (fInstance && fInstance->fPassState != kPassRender)
        fInstance->fManagerFlags |= kManagerRenderingInvalid;
}

namespace
{

// Touching edges count.
bool Touches(const tUIRect& a, const tUIRect& b)
{
    // Inclusive comparisons: a=(0,0,10,10) and b=(10,0,5,5) give 0<=15, 0<=5, 10<=10, 0<=10, so
    // rects sharing only the edge x=10 still count as touching.
    return long(a.fLeft) <= long(b.fLeft) + b.fWidth && long(a.fTop) <= long(b.fTop) + b.fHeight &&
           long(b.fLeft) <= long(a.fLeft) + a.fWidth && long(b.fTop) <= long(a.fTop) + a.fHeight;
}

// Takes the larger left and top and the smaller right and bottom, clamping size at zero.
// a=(0,0,100,50), b=(80,20,40,40) gives right 100, bottom 50, so (80,20,20,30).
tUIRect Intersection(const tUIRect& a, const tUIRect& b)
{
    const long left = std::max<long>(a.fLeft, b.fLeft);
    const long top = std::max<long>(a.fTop, b.fTop);
    const long right = std::min<long>(long(a.fLeft) + a.fWidth, long(b.fLeft) + b.fWidth);
    const long bottom = std::min<long>(long(a.fTop) + a.fHeight, long(b.fTop) + b.fHeight);
    return tUIRect(left, top, std::max(0L, right - left), std::max(0L, bottom - top));
}

} // namespace

// Recursive: a control's rect is its actual rect shifted by the parent's origin, and children
// receive that rect as their parent rect, the clip it narrows to, and offsets summed from each
// renderer's child translations.
void tUIManager::mRenderControl(tUIControl* control, const tUIRect& clip, const tUIRect& parentRect,
                                long offsetX, long offsetY)
{
    tUIManager* manager = fInstance;
    if (!manager || !control)
        return;
    tUIGraphicsInterface* graphics = manager->fGraphics;
    const bool drawing = graphics && control->mHasSomethingToDraw();
    const bool visible = control->mIsVisible();
    const bool invalid = control->mIsRenderingInvalid();

    tUIRect area = clip;
    // Laid out first when needed, then read at once.
    if (control->mIsLayoutInvalid())
        control->mGetActualLeft(true);
    const tUIRect& actual = control->mGetActualRect();
    const tUIRect rect(long(parentRect.fLeft) + actual.fLeft, long(parentRect.fTop) + actual.fTop,
                       actual.fWidth, actual.fHeight);
    // A hidden control, or one outside the clip, loses its primitive group and its children are
    // not visited.
    if (visible && Touches(rect, area))
    {
        if (control->mIsClippingEnabled())
            area = Intersection(area, rect);
        // Saved and restored so a clipping control's clip applies only to its own subtree, never
        // to its later siblings.
        const tUIRect savedClip = fClipRect;
        tPrimitiveGroup* group = nullptr;
        bool newGroup = false;
        if (drawing)
            newGroup = graphics->mStartGroup(long(control->mGetId()), &group);
        if (control->mIsClippingEnabled())
        {
            // The control's clip rect is shifted only by the accumulated renderer offsets, not by
            // the control's position.
            control->mGetClipRect(fClipRect);
            fClipRect.fLeft += int32_t(offsetX);
            fClipRect.fTop += int32_t(offsetY);
        }
        if (drawing)
        {
            graphics->mSetClipRect(fClipRect, group);
            // Screen position plus accumulated offset: rect.fLeft 40 with offsetX 5 gives 45.
            graphics->mSetTranslation(rect.fLeft + offsetX, rect.fTop + offsetY, group);
        }
        // Without a renderer only the control and its subtree go undrawn: the
        // clip, the group and the invalid bit are dealt with all the same.
        const tUIRenderer* renderer = control->mGetRendererPointer();
        if (!renderer)
            renderer = control->mGetRenderer();
        if (renderer)
        {
            // A valid control with an existing group is not redrawn; otherwise the group is
            // emptied first so the new primitives replace the old ones.
            if ((invalid || newGroup) && drawing)
            {
                control->mSetHasPrimitiveGroup(true);
                if (group)
                    group->mClear();
                renderer->mOnRender(control, graphics);
            }
            const auto end = control->mEndOfControlsIterator();
            for (auto it = control->mGetControlIterator(); it != end; ++it)
            {
                tUIControl* child = *it;
                // Siblings lie apart in memory: the next one is fetched while this one draws.
                if (it + 1 != end)
                    (*(it + 1))->mPrefetch();
                // Top-most children are drawn by mRender from the layer list, after the screen.
                if (child->mIsTopMost())
                    continue;
                long dx = 0;
                long dy = 0;
                renderer->mGetChildControlTranslation(control, child, dx, dy);
                // Children get the narrowed area only when this control clips; otherwise they
                // share the clip it received.
                mRenderControl(child, area, rect, offsetX + dx, offsetY + dy);
            }
        }
        fClipRect = savedClip;
        if (drawing)
            graphics->mEndGroup();
    }
    else
        control->mRemovePrimitiveGroup(true);
    // Cleared in every case, so a control that was hidden or off-clip does not redraw until it is
    // invalidated again.
    control->mClearRenderingInvalid();
}

// Screen size

void tUIManager::mSetScreenSize(unsigned long width, unsigned long height)
{
    tUIManager* manager = fInstance;
    if (!manager || !manager->fScreen)
        return;
    // An unchanged size returns here, with no invalidation or relayout; nothing happens without a
    // screen.
    if (width == manager->fScreenWidth && height == manager->fScreenHeight)
        return;
    manager->mApplyScreenSize(width, height);
}

namespace
{

// Screen size over design size, e.g. 1920 over 1280; a design size of zero or less yields 1/1.
tFraction ScaleFactor(unsigned long size, long design)
{
    if (design <= 0)
        return tFraction(1, 1);
    return tFraction(long(size), design);
}

} // namespace

// Skips the equality check, so mSetScreen can size a new screen even when the dimensions are
// unchanged.
void tUIManager::mApplyScreenSize(unsigned long width, unsigned long height)
{
    if (!fScreen)
        return;
    fScreenWidth = uint32_t(width);
    fScreenHeight = uint32_t(height);
    fClipRect = tUIRect(0, 0, long(width), long(height));
    // Both bits are set: mRender skips frames while layout is invalid, so the next mUpdate must
    // lay out before anything draws.
    fManagerFlags |= kManagerRenderingInvalid | kManagerLayoutInvalid;
    fWidthScaleFactor = ScaleFactor(width, fScreen->mGetDesignWidth());
    fHeightScaleFactor = ScaleFactor(height, fScreen->mGetDesignHeight());
    fScreen->mSetSize(width, height);
}

void tUIManager::mProcessScreenResizeEvent(tScreenResizedEvent* event)
{
    if (!event)
        return;
    mSetScreenSize(event->fWidth, event->fHeight);
    // Marked handled even when the size did not change or there was no screen.
    event->fHandled = true;
}

void tUIManager::mGraphicsChangeCallbackFunction(tUIGraphicsInterface* graphics)
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    // A null interface is stored as given; mRender then skips drawing and leaves the frame due.
    manager->fGraphics = graphics;
    tUIControl::mNoteNewDevice();
    mInvalidateFrame();
    if (manager->fScreen)
        manager->fScreen->mDeviceChanged();
    for (tUIControl* layer : manager->fTopMostControls)
        layer->mDeviceChanged();
}

tUIControl* tUIManager::mFindControlByName(const tString& name)
{
    return fInstance && fInstance->fScreen ? fInstance->fScreen->mFindControlByName(name) : nullptr;
}

tUIControl* tUIManager::mFindControlByName(const char* name)
{
    return fInstance && fInstance->fScreen ? fInstance->fScreen->mFindControlByName(name) : nullptr;
}
