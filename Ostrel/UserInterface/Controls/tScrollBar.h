#pragma once

#include "UserInterface/Controls/tRangedControl.h"

class tDirectLayout;
class tDockLayout;
class tRepeatingButton;
class tThumbButton;
class tUIRenderer;

// The parts' default images and sizes; the application may point them
// elsewhere before it builds any bar. Each bar reads them when it is built.
extern tString kDefaultBackArrowImagePath;
extern tString kDefaultForwardArrowImagePath;
extern tString kDefaultShaftImagePath;
extern tString kDefaultThumbImagePath;
extern long kDefaultBackArrowImageWidth;
extern long kDefaultBackArrowImageHeight;
extern long kDefaultForwardArrowImageWidth;
extern long kDefaultForwardArrowImageHeight;
extern long kDefaultShaftImageWidth;
extern long kDefaultShaftImageHeight;
extern long kDefaultThumbImageWidth;
extern long kDefaultThumbImageHeight;

// The scroll bar: a ranged control built of other controls. A dock layout
// holds the back arrow, the forward arrow and the shaft (which fills what the
// arrows leave); the shaft's content is a direct layout, the track, holding
// the thumb. Arrows step by "SmallChange", the shaft by "LargeChange" toward
// the press, the thumb is dragged. The parts belong to the control tree; the
// bar keeps plain pointers to them. Made in code only.
class tScrollBar : public tRangedControl
{
public:
    using tMetaDataParent = tRangedControl;
    static constexpr const char* kClassName = "tScrollBar";

    tScrollBar();
    ~tScrollBar() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The ranged control's handling (the event), then the thumb snaps.
    void mOnValueChanged(tUIRangeEventArgs* args) override;
    // Draws the dock layout clipped to the bar at (x, y); whether it drew.
    // The render pass draws the parts by itself; owners may call this.
    virtual bool mOnRendered(tUIRenderer* renderer, long x, long y) const;

    long mGetSmallChange() const { return fSmallChange; }
    long mGetLargeChange() const { return fLargeChange; }
    long mGetMouseWheelChange() const { return fMouseWheelChange; }
    long mGetThumbSize() const { return fThumbSize; }
    void mSetSmallChange(long change);
    void mSetLargeChange(long change);
    void mSetMouseWheelChange(long change);
    void mSetThumbSize(long size);

    tRepeatingButton* mGetBackArrow() const { return fBackArrow; }
    tRepeatingButton* mGetForwardArrow() const { return fForwardArrow; }
    tRepeatingButton* mGetShaft() const { return fShaft; }
    tThumbButton* mGetThumbButton() const { return fThumb; }
    tDirectLayout* mGetTrack() const { return fTrack; }
    tDockLayout* mGetDockLayout() const { return fDockLayout; }
    // The thumb's Left and Top in the track; -1 without a thumb.
    long mGetThumbX() const;
    long mGetThumbY() const;
    long mGetMouseDownX() const { return fMouseDownX; }
    long mGetMouseDownY() const { return fMouseDownY; }
    void mSetMouseDownX(long x) { fMouseDownX = x; }
    void mSetMouseDownY(long y) { fMouseDownY = y; }
    long mGetLastChange() const { return fLastChange; }
    void mSetLastChange(long change) { fLastChange = change; }
    void mSetStartX(long x) { fThumbStartX = x; }
    void mSetStartY(long y) { fThumbStartY = y; }

    // The track's length less the thumb's along the bar's axis (laid out
    // first); 0 without track or thumb.
    long mGetTrackLength() const;
    // The thumb where Value says. With Max <= Min or no room to move the
    // thumb stands at 0.
    void mSnapToValue();
    // A drag of offset pixels from where the thumb was at the press. With
    // Max <= Min or no room to move the thumb stands at 0 and Value stays.
    void mSetValueByPixelChange(long offset);

    void mBackArrowClickHandler(void* sender, tUINotifyEventArgs* args);
    void mForwardArrowClickHandler(void* sender, tUINotifyEventArgs* args);
    void mShaftClickHandler(void* sender, tUINotifyEventArgs* args);
    void mShaftMouseLeftButtonDownHandler(void* sender, tUIMouseEventArgs* args);
    void mShaftMouseLeftButtonUpHandler(void* sender, tUIMouseEventArgs* args);
    void mThumbMouseDragHandler(void* sender, tUIMouseEventArgs* args);
    void mThumbMouseLeftButtonDownHandler(void* sender, tUIMouseEventArgs* args);
    void mThumbMouseLeftButtonUpHandler(void* sender, tUIMouseEventArgs* args);

private:
    void mPlaceThumb(long offset);

    tRepeatingButton* fBackArrow = nullptr;
    tDirectLayout* fTrack = nullptr;
    tDockLayout* fDockLayout = nullptr;
    tRepeatingButton* fForwardArrow = nullptr;
    int32_t fLargeChange = 0;
    int32_t fLastChange = 0;
    int32_t fMouseDownX = 0;
    int32_t fMouseDownY = 0;
    int32_t fMouseWheelChange = 0;
    tRepeatingButton* fShaft = nullptr;
    int32_t fSmallChange = 0;
    int32_t fThumbStartX = 0;
    int32_t fThumbStartY = 0;
    tThumbButton* fThumb = nullptr;
    int32_t fThumbSize = 0;
};
