#pragma once

#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Core/tUIThickness.h"

#include <cstdint>

class tStackLayout;

// No margin at the sides, 3 pixels above and below the scroll container.
extern const tUIThickness kDefaultScrollBoxMargin;
// 3 pixels on every side of the items.
extern const tUIThickness kDefaultItemsContainerPadding;

// The parts whose images take nine-slice options.
enum eScrollingListBoxChild : int32_t
{
    kScrollingListBoxUpArrow = 0,
    kScrollingListBoxContainer = 1,
    kScrollingListBoxDownArrow = 2,
};

// A list box for showcase lists: its items glide by themselves down to the
// end and, after a pause, back up to the top, while an up arrow above and a
// down arrow below the list step through it a few items at a time. The arrows
// are the vertical scroll bar's own, taken out of it and stacked with the
// scroll container. Touching the thumb or turning the wheel stops a glide and
// restarts the pause.
//
// Scroll modes:
//   0 idle        -> 1 when the pause ends (auto scroll on)
//   1 auto glide  -> 3 on arrival (direction flipped, pause restarted)
//   2 user glide  -> 0 on arrival (pause restarted)
//   3 glide ended -> 1 when the pause ends
//   any           -> 0 by an arrow click (then 2), or by the thumb or wheel
//                    during a glide
class tScrollingListBox : public tListBox
{
public:
    using tMetaDataParent = tListBox;
    static constexpr const char* kClassName = "tScrollingListBox";
    static constexpr const char* kTagName = "ScrollingListBox";

    enum eScrollMode : int32_t
    {
        kScrollIdle = 0,
        kScrollAuto = 1,
        kScrollUser = 2,
        kScrollAutoEnded = 3,
    };

    tScrollingListBox();
    ~tScrollingListBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mOnUpdate(double now) override;
    void mOnAttachedToUI() override;
    void mOnDetachedFromUI() override;
    // Gives the list's own font to selected items unless a "HighlightFont"
    // was given.
    void mFinishedLoading() override;
    // The scroll container takes the height the arrows leave.
    void mOnSizeChanged(tUINotifyEventArgs* args) override;

    // Adds the item and follows the new content with the scroll maximum.
    void mAddItem(tUIControl* item);
    void mUpdateScrollMax();
    // The list's height less the arrows' and the scroll container's margins;
    // may be negative.
    long mGetAvailableHeightForScrollBox() const;
    long mGetListBoxItemHeight(long index) const;

    void mStopScrolling();
    void mUserScrollContent();
    void mAutoScrollContent();
    void mSnapThumbToValue();

    void mThumbEventHandler(void* sender, tUIMouseEventArgs* args);
    void mOnUpArrowClick(void* sender, tUINotifyEventArgs* args);
    void mOnDownArrowClick(void* sender, tUINotifyEventArgs* args);

    void mSetChildImageStretchyOptions(eScrollingListBoxChild child,
                                       const tUIStretchyBitmapDesc& desc);
    void mSetNumOfItemsToScroll(long count);
    void mSetDelayTime(long seconds);
    void mSetAutoScrollRate(long rate);

    bool mGetAutoScroll() const { return fAutoScroll; }
    eScrollMode mGetScrollMode() const { return eScrollMode(fScrollMode); }
    long mGetAutoScrollRate() const { return fAutoScrollRate; }
    long mGetUserScrollRate() const { return fUserScrollRate; }
    long mGetDelayTime() const { return fDelayTime; }
    double mGetDelayEnd() const { return fDelayEnd; }
    long mGetNumOfItemsToScroll() const { return fItemsToScroll; }
    long mGetScrollValue() const { return fScrollValue; }
    long mGetScrollMin() const { return fScrollMin; }
    long mGetScrollMax() const { return fScrollMax; }
    bool mIsScrollingDown() const { return fScrollingDown; }
    bool mWasHighlightFontGiven() const { return fHighlightFontGiven; }
    tUIControl* mGetUpArrow() const { return fUpArrow; }
    tUIControl* mGetDownArrow() const { return fDownArrow; }
    tUIControl* mGetThumb() const { return fThumb; }
    tStackLayout* mGetStackLayout() const { return fStack; }

private:
    // The scroll container's height from what the arrows leave, then the
    // maximum: on the list's, the arrows', the items' and the viewport's size
    // changes, so that neither lags behind a later layout.
    void mFitScrollContainer();
    void mOnPartSizeChanged(void* sender, tUINotifyEventArgs* args);
    static void mUserScrollArrived(tUIControl* control, void* data);
    static void mAutoScrollArrived(tUIControl* control, void* data);
    // The vertical bar of the scroll container, or null.
    tScrollBar* mGetVerticalBar() const;
    // The absolute value of the items container's top.
    long mItemsContainerOffset() const;
    void mArrowClicked(bool down);

    bool fAutoScroll = true;
    int32_t fScrollMode = kScrollIdle;
    int32_t fAutoScrollRate = 0; // pixels a second
    int32_t fUserScrollRate = 0; // pixels a second
    int32_t fDelayTime = 0;      // whole seconds
    double fDelayEnd = 0.0;      // 0: a pause starts at the next update
    double fLastUpdateTime = 0.0;
    int32_t fItemsToScroll = 0;
    int32_t fScrollValue = 0;
    int32_t fScrollMin = 0;
    int32_t fScrollMax = 0;
    tString fUpArrowImage;
    tString fDownArrowImage;
    tString fContainerImage;
    tUIControl* fUpArrow = nullptr;   // not owned
    tUIControl* fDownArrow = nullptr; // not owned
    tUIControl* fThumb = nullptr;     // not owned
    bool fHighlightFontGiven = false;
    bool fScrollingDown = true;
    tStackLayout* fStack = nullptr; // a child
};
