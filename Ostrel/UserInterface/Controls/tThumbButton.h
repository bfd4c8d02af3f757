#pragma once

#include "UserInterface/Controls/tButton.h"

// The scroll bar's thumb: a push button that turns a held left button and
// mouse movement into drag events whose x and y are the pointer's offset from
// where the press began. Made in code only.
class tThumbButton : public tButton
{
public:
    using tMetaDataParent = tButton;
    static constexpr const char* kClassName = "tThumbButton";

    tThumbButton();
    ~tThumbButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;

    // Raises fMouseDragEvent with the thumb as the sender.
    virtual void mOnMouseDrag(tUIMouseEventArgs* args);

    bool mIsDragging() const { return fDragging; }
    long mGetDragOffsetX() const { return fDragOffsetX; }
    long mGetDragOffsetY() const { return fDragOffsetY; }

    // A mouse-move event (kMouseMove) whose position is the drag offset.
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseDragEvent;

private:
    long fDragOffsetX = 0;
    long fDragOffsetY = 0;
    bool fDragging = false;
    long fPressX = 0; // screen coordinates of the press
    long fPressY = 0;
};
