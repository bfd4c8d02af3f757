/*
 * Handles the zoom bar's mouse and key input. Mouse moves set centre to the pointer and redraw;
 * with the command modifier held outside panel mode, they resize the bar around an anchor instead.
 * The resizing flag marks that state and is cleared by a move without the modifier or by a key
 * release once the modifier is no longer held. The wheel and arrow keys scroll page width mode by
 * scrollStep; the modified wheel and the plus and minus keys resize the bar, and clicks on the
 * content reach the click callback as image pixels.
 */
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Platform/qEngineKeys.h"
#include "Source/Reader/qZoomBarGeometry.h"
#include "Source/Reader/tZoomBar.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Layout/tStackLayout.h"

void tZoomBar::mSwallowMouseHandler(void*, tUIMouseEventArgs* args)
{
    if (args != nullptr)
        args->mSetHandled(true);
}

void tZoomBar::mBarClickHandler(void*, tUIMouseEventArgs* args)
{
    if (args == nullptr)
        return;
    // The click is marked handled before any check, so even a click that reaches no callback goes
    // no further.
    args->mSetHandled(true);
    const tMouseEvent* event = args->mGetEventData();
    if (event == nullptr || fContent == nullptr || clickCallback == nullptr ||
        fContent->mGetVisibility() != kVisibilityVisible)
        return;
    tUIPoint point;
    fContent->mScreenToClientPoint(tUIPoint(event->fX, event->fY), point);
    long x = 0, y = 0;
    // The content point is scaled into visibleRect; a 400 x 300 part in 200 x 150 content maps
    // (100, 75) to 200 and 150 image pixels past its corner, and points outside the content are
    // not reported.
    if (qZoomBarGeometry::mContentToImage(point.fX, point.fY, contentWidth, contentHeight,
                                          visibleRect, x, y))
        clickCallback(clickUserData, x, y);
}

void tZoomBar::mMouseMoveHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event == nullptr)
        return;
    // centre follows the pointer in client coordinates on every move, before either path uses it.
    mScreenToClientPoint(tUIPoint(event->fX, event->fY), centre);
    if (zoomMode != kZoomModePanel && mIsCommandHeld(event->fModifiers))
        mCtrlResizeZoomBar(centre);
    else
    {
        resizing = false;
        mPerformDraw();
    }
    args->mSetHandled(true);
}

void tZoomBar::mMouseWheelHandler(void*, tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    // A sideways wheel is the reader's page turn, not a scroll of the bar.
    if (event == nullptr || event->fType == kMouseHorizontalWheel ||
        (zoomMode != kZoomModeMagnifier && zoomMode != kZoomModePageWidth))
        return;
    const long amount = event->fWheelY;
    // Without the modifier only page width mode scrolls; the magnifier leaves the wheel unhandled.
    if (!mIsCommandHeld(event->fModifiers))
    {
        if (zoomMode != kZoomModePageWidth)
            return;
        // An amount of 60 is one scrollStep, and a positive amount moves toward the top: 120 gives
        // -2 steps; mViewToDraw clamps the result.
        scrollPosition += float(double(amount) / -60.0) * scrollStep;
        mPerformDraw();
        args->mSetHandled(true);
        return;
    }
    mScreenToClientPoint(tUIPoint(event->fX, event->fY), centre);
    const tUISize size = mGetCurrentBarSize();
    // Half the amount goes to the width and 0.6 of that, cut toward zero, to the height: 120 gives
    // +60 by +36, the ratio of the plus key's 10 by 6.
    const long half = amount / 2;
    mPerformResize(size.fWidth + half, size.fHeight + qZoomBarGeometry::mWhole(double(half) * 0.6));
    args->mSetHandled(true);
}

void tZoomBar::mKeyDownHandler(void*, tUIKeyEventArgs* args)
{
    const tKeyEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    // Only engine-translated keys are handled; any other key, and the arrows outside page width
    // mode, stay unhandled.
    if (event == nullptr || event->fTranslation != kKeyTranslationEngine)
        return;
    const tUISize size = mGetCurrentBarSize();
    switch (event->fValue)
    {
    case kEngineKeyArrowDown:
    case kEngineKeyArrowUp:
        if (zoomMode != kZoomModePageWidth)
            return;
        // Down adds one scrollStep and up takes one away; the position is clamped when the view is
        // drawn.
        scrollPosition += event->fValue == kEngineKeyArrowDown ? scrollStep : -scrollStep;
        mPerformDraw();
        break;
    case kEngineKeyMinus:
    case kEngineKeyNumpadMinus:
        mPerformResize(size.fWidth - 10, size.fHeight - 6);
        break;
    case kEngineKeyPlus:
    case kEngineKeyNumpadPlus:
        mPerformResize(size.fWidth + 10, size.fHeight + 6);
        break;
    default:
        return;
    }
    args->mSetHandled(true);
}

void tZoomBar::mOnKeyUp(tUIKeyEventArgs* args)
{
    const tKeyEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    // Releasing a key once the modifier is no longer held ends a resize and redraws; the base
    // handler runs in every case.
    if (event != nullptr && resizing && !mIsCommandHeld(event->fModifiers))
    {
        resizing = false;
        mRedraw();
        args->mSetHandled(true);
    }
    tUIControl::mOnKeyUp(args);
}

void tZoomBar::mCtrlResizeZoomBar(const tUIPoint& point)
{
    const tUISize size = mGetCurrentBarSize();
    // The first call of a resize records the pointer as the anchor and the bar size as the start,
    // and later calls measure from these until resizing is cleared.
    if (!resizing)
    {
        resizeAnchor = point;
        resizeStartWidth = size.fWidth;
        resizeStartHeight = size.fHeight;
        resizing = true;
    }
    long anchorX = resizeAnchor.fX, anchorY = resizeAnchor.fY;
    const long width =
        qZoomBarGeometry::mResizeSide(resizeEffect, resizeMouseIncrement, resizeBarIncrement,
                                      point.fX, anchorX, resizeStartWidth, size.fWidth);
    const long height =
        qZoomBarGeometry::mResizeSide(resizeEffect, resizeMouseIncrement, resizeBarIncrement,
                                      point.fY, anchorY, resizeStartHeight, size.fHeight);
    // mResizeSide may move the anchor, so the adjusted values are stored back and the bar is
    // centred on the anchor.
    resizeAnchor = tUIPoint(anchorX, anchorY);
    centre = resizeAnchor;
    mPerformResize(width, height);
}
