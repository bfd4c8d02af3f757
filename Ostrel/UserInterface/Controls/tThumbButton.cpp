/*
 * Turns a held left button on the thumb into a stream of drag events. A press records where the
 * pointer was and starts dragging. Each move while dragging works out the offset from that point
 * and sends a copy of the move event, with the offset as its position, through mOnMouseDrag to
 * fMouseDragEvent. Release clears all of it.
 */
#include "UserInterface/Controls/tThumbButton.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"

tThumbButton::tThumbButton() = default;

tThumbButton::~tThumbButton() = default;

tUIMetaData* tThumbButton::mStaticGetMetaData()
{
    return tObjectMetaData<tThumbButton>::mGetInstance();
}

tUIMetaData* tThumbButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tThumbButton::mDeclareMetaData(tUIMetaData&)
{
}

void tThumbButton::mGetTagNameImpl(tString& out) const
{
    out = tString("ThumbButton");
}

void tThumbButton::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tButton::mOnMouseLeftButtonDown(args);
    fDragging = true;
    fDragOffsetX = 0;
    fDragOffsetY = 0;
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    fPressX = event != nullptr ? event->fX : 0;
    fPressY = event != nullptr ? event->fY : 0;
}

void tThumbButton::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tButton::mOnMouseLeftButtonUp(args);
    fDragOffsetX = 0;
    fDragOffsetY = 0;
    fDragging = false;
    fPressX = 0;
    fPressY = 0;
}

// While the thumb holds the mouse capture it is kept pressed, even with the pointer outside it.
void tThumbButton::mOnMouseMove(tUIMouseEventArgs* args)
{
    // Held, the thumb stays pressed wherever the pointer goes.
    if (tUIManager::mGetUIManager() != nullptr &&
        tUIManager::mGetControlWithMouseCapture() == this && !mIsPressed())
        mSetButtonState(kButtonStatePressed);
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (!fDragging || event == nullptr)
        return;
    // Offsets are relative to the press: pressed at (100, 40) and now at (130, 35) gives (30, -5).
    fDragOffsetX = long(event->fX) - fPressX;
    fDragOffsetY = long(event->fY) - fPressY;
    tMouseEvent drag;
    drag.fType = kMouseMove;
    drag.fTime = event->fTime;
    drag.fButtons = event->fButtons;
    drag.fWheelX = event->fWheelX;
    drag.fWheelY = event->fWheelY;
    drag.fModifiers = event->fModifiers;
    drag.fX = int32_t(fDragOffsetX);
    drag.fY = int32_t(fDragOffsetY);
    tUIMouseEventArgs dragArgs(this, drag);
    mOnMouseDrag(&dragArgs);
}

void tThumbButton::mOnMouseDrag(tUIMouseEventArgs* args)
{
    fMouseDragEvent.mInvoke(this, args);
}
