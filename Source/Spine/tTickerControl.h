#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIControl.h"

#include <cstdint>
#include <vector>

class tUIBitmapData;

// A news ticker: a one-line strip through which its texts scroll from right to
// left, one at a time. Each text is rendered once into a bitmap in the
// control's font; the bitmap moves left at "ScrollRate" pixels a second and,
// once it has left the strip, the next text enters at the right edge after
// "DelayTime" seconds. Text changes while stopped only mark the bitmaps as out
// of date; they are rebuilt when scrolling starts.
class tTickerControl : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tTickerControl";
    static constexpr const char* kTagName = "Ticker";

    tTickerControl();
    ~tTickerControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // Width 0 (the layout gives it); the height of one line of the font.
    void mGetContentSize(long& width, long& height) override;
    void mSetText(const tString& text) override;
    void mOnUpdate(double now) override;
    void mOnAttachedToUI() override;
    void mOnDetachedFromUI() override;
    void mDeviceChanged() override;
    // A loaded "Opacity" is not applied: the strip draws its own way.
    void mFinishedLoading() override;

    void mAddText(const tString& text);
    void mClearText();
    void mScrollText();
    // The text stays where it stands.
    void mStopScrolling();

    void mSetScrollRate(long rate);
    void mSetDelayTime(long seconds);
    void mSetLoopFlag(bool loop);

    // The bitmap of the current text, or null without bitmaps.
    tUIBitmapData* mGetTextImage() const;

    bool mIsScrolling() const { return fScrollState == 1; }
    long mGetScrollRate() const { return fScrollRate; }
    long mGetDelayTime() const { return fDelayTime; }
    bool mGetLoopFlag() const { return fLoop; }
    float mGetPosition() const { return fPosition; }
    double mGetScrollStartTime() const { return fScrollStartTime; }
    unsigned long mGetCurrentIndex() const { return fCurrentIndex; }
    unsigned long mGetTextCount() const { return fTexts.size(); }
    unsigned long mGetTextImageCount() const { return fTextImages.size(); }
    bool mAreImagesOutOfDate() const { return fImagesOutOfDate; }

private:
    // Rebuilds the bitmaps while scrolling; otherwise marks them out of date.
    void mTextUpdated();
    void mDeleteTextImages();

    int32_t fScrollState = 0;      // 0 stopped, 1 scrolling
    int32_t fScrollRate = 0;       // pixels a second
    int32_t fDelayTime = 0;        // whole seconds at the right edge
    bool fLoop = true;             // kept only: the ticker always cycles
    float fPosition = 0.0f;        // the current bitmap's left edge in the control
    double fScrollStartTime = 0.0; // 0: not set yet
    double fLastUpdateTime = 0.0;
    // Until the first update after construction or attachment there is no
    // previous update to measure a step from (a frame clock may start at 0).
    bool fHasLastUpdate = false;
    std::vector<tString> fTexts;
    uint32_t fCurrentIndex = 0;
    std::vector<tUIBitmapData*> fTextImages; // owned
    bool fImagesOutOfDate = true;
};
