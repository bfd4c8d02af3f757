/*
 * Handles the shelf icon's mouse input and its display flags. A left press records the pointer's x
 * in the source control's coordinates. A move with the left button held marks a drag once the
 * pointer has travelled the shelf's threshold from that x, and a release clears the press. Every
 * handler runs the base button first, then passes the event to the owner bar if there is one, and
 * marks it handled.
 */
#include "Source/Reader/tIconButton.h"

#include "Application/tMouseEvent.h"
#include "Source/Reader/tIconBar.h"
#include "UserInterface/Core/tUIProperty.h"

#include <cstdlib>

// Shared by every icon; the renderer uses this value as the ribbon's horizontal and vertical
// scale, so 1.0 draws the picture at its own size.
float tIconButton::fBookmarkScaleSize = 1.0f;
eHorzAlignment tIconButton::fBookmarkHorzAlignment = kHorzAlignmentLeft;
eVertAlignment tIconButton::fBookmarkVertAlignment = kVertAlignmentTop;

tIconButton::tIconButton()
{
    mSetPadding(tUIThickness(0));
}

tIconButton::~tIconButton() = default;

void tIconButton::mOnPropertyChanged(const tUIProperty* property)
{
    tButton::mOnPropertyChanged(property);
    // Only a ShowShadow change is read here; a null property or any other name stops after the
    // base handler.
    if (property == nullptr ||
        tString::mStrCmp(property->mGetName(), tString("ShowShadow"), -1) != 0)
        return;
    bool show = fShowShadow;
    // The current value is the fallback, so fShowShadow changes only if the metadata yields a
    // value.
    if (mGetMetaData()->mGetPropertyValue<bool>(this, property->mGetName(), show))
        fShowShadow = show;
}

void tIconButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultIconButton");
}

void tIconButton::mSetBookmarked(bool bookmarked)
{
    // A repeated value returns early and does not repaint.
    if (bookmarked == fBookmarked)
        return;
    fBookmarked = bookmarked;
    mInvalidateRendering();
}

void tIconButton::mSetDistortion(const tDistortionPoints& points)
{
    // Unlike the flag setters, this always repaints, even for identical points.
    fDistortionPoints = points;
    mInvalidateRendering();
}

void tIconButton::mSetDistortionEnabled(bool enabled)
{
    if (enabled == fHasDistortionPoints)
        return;
    fHasDistortionPoints = enabled;
    mInvalidateRendering();
}

// Returns false and leaves x untouched if args, its event data or a tUIControl source is missing.
bool tIconButton::mSourceX(const tUIMouseEventArgs* args, long& x)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    auto* source = args != nullptr ? dynamic_cast<tUIControl*>(args->mGetSource()) : nullptr;
    if (event == nullptr || source == nullptr)
        return false;
    tUIPoint local;
    source->mScreenToClientPoint(tUIPoint(event->fX, event->fY), local);
    x = local.fX;
    return true;
}

void tIconButton::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tButton::mOnMouseLeftButtonDown(args);
    // If no x is found, fPressX keeps its old value, so after a release it stays -1 and moves
    // cannot start a drag.
    mSourceX(args, fPressX);
    fDragged = false;
    if (fOwnerBar != nullptr)
        fOwnerBar->mMouseLeftButtonDownHandler(fOwnerBar, args);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tIconButton::mOnMouseMove(tUIMouseEventArgs* args)
{
    tButton::mOnMouseMove(args);
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    long x = 0;
    // For example, a press at x=40 with a threshold of 8 makes a move to x=49 a drag, because
    // |40-49| is 9. fButtons must be exactly the left button, and fDragged stays set until the
    // next press or release.
    if (event != nullptr && event->fButtons == kMouseButtonLeft && fPressX != -1 &&
        fOwnerBar != nullptr && mSourceX(args, x) &&
        std::labs(fPressX - x) >= fOwnerBar->mGetMouseDragThreshold())
        fDragged = true;
    // The shelf's own mouse-move handling: its drag and its magnification.
    if (fOwnerBar != nullptr)
        fOwnerBar->mOnMouseMove(args);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tIconButton::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    // Clicks first, so that the shelf's click handler still sees the drag.
    tButton::mOnMouseLeftButtonUp(args);
    // -1 turns off drag detection in mOnMouseMove until the next press records an x.
    fPressX = -1;
    fDragged = false;
    if (fOwnerBar != nullptr)
        fOwnerBar->mMouseLeftButtonUpHandler(fOwnerBar, args);
    if (args != nullptr)
        args->mSetHandled(true);
}
