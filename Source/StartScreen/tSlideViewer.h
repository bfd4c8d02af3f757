#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Core/tUIControl.h"

#include <utility>
#include <vector>

class tButton;
class tDirectLayout;
class tImageControl;
class tRichText;
class tStackLayout;
class tUIBitmapData;
class tUINotifyEventArgs;

// A row of pictures shown one at a time: the arrow buttons, or a timer, slide
// the next one in from the side while a caption banner with a left and a
// right text fades out, and fade it back in with the new slide's texts. Its
// properties drive all of it, so a layout, a skin or code set it up alike.
class tSlideViewer : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tSlideViewer";
    static constexpr const char* kTagName = "SlideViewer";

    tSlideViewer();
    ~tSlideViewer() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // Steps the slider only: the viewer's own animations are not run.
    void mOnUpdate(double now) override;
    void mOnAttachedToUI() override;
    void mOnDetachedFromUI() override;
    // Shares the banner's width between its texts; no size event is raised.
    void mOnSizeChanged(tUINotifyEventArgs* args) override;

    // Takes the bitmap. A negative position, or one at or past the end,
    // appends; any other inserts before that index.
    void mAddSlideData(tUIBitmapData* bitmap, const tString& left, const tString& right,
                       long position);
    void mClearSlideImages();
    void mClearBannerText();
    void mClearAllSlideData();
    void mUpdateBannerText(long index);

    void mSetShowBanner(bool on);
    void mSetAnimation(bool on);
    void mSetAutoSliding(bool on);
    void mSetSlideScrollRate(long rate);
    void mSetMaxBannerOpacity(long opacity);
    void mSetAutoSlideInterval(float seconds);
    void mSetBannerFadeTime(float in, float out);
    void mSetBannerTextScale(float left, float right);
    void mSetBannerVerticalAlignment(eVertAlignment alignment);
    // Parts: 2 frame, 3 banner, 4 left button, 5 right button, 6 left banner
    // text, 7 right banner text; any other part is ignored.
    void mSetSkin(const tString& skin, long part);

    // -1 the previous slide, 1 the next, anything else the same one.
    void mSetupSlides(long direction);
    void mMoveSlides(long direction);

    void mSlideButtonHandler(void* sender, tUINotifyEventArgs* args);
    static void mOnFinishedOutgoingSlideChange(tUIControl* control, void* viewer);
    static void mOnFinishedIncomingSlideChange(tUIControl* control, void* viewer);
    // Fades the banner in once it is faded out and no change is under way.
    void mOnFinishedFadeChange();
    static void mOnFinishedFadeChange(tUIControl* control, void* viewer);

    unsigned long mGetSlideCount() const { return fSlides.size(); }
    unsigned long mGetCurrentSlide() const { return fCurrentSlide; }
    double mGetNextSlideTime() const { return fNextSlideTime; }
    bool mIsChangeInProgress() const { return fChangeInProgress; }
    bool mIsShowingBanner() const { return fShowBanner; }
    bool mIsAnimated() const { return fAnimation; }
    bool mIsAutoSliding() const { return fAutoSliding; }
    long mGetSlideScrollRate() const { return fSlideScrollRate; }
    long mGetMaxBannerOpacity() const { return fMaxBannerOpacity; }
    float mGetAutoSlideInterval() const { return fAutoSlideInterval; }
    float mGetBannerFadeInTime() const { return fBannerFadeInTime; }
    float mGetBannerFadeOutTime() const { return fBannerFadeOutTime; }
    tImageControl* mGetOutgoingSlide() const { return fOutgoing; }
    tImageControl* mGetIncomingSlide() const { return fIncoming; }
    tImageControl* mGetFrame() const { return fFrame; }
    tButton* mGetLeftButton() const { return fLeftButton; }
    tButton* mGetRightButton() const { return fRightButton; }
    tStackLayout* mGetBanner() const { return fBanner; }
    tRichText* mGetLeftBannerText() const { return fLeftText; }
    tRichText* mGetRightBannerText() const { return fRightText; }

private:
    void mShowSlide(tImageControl* image, unsigned long index);
    void mApplyBannerWidths();

    std::vector<tUIBitmapData*> fSlides; // owned
    std::vector<std::pair<tString, tString>> fCaptions;
    unsigned long fCurrentSlide = 0;
    double fNextSlideTime = 0; // 0: not set

    bool fAnimation = true;
    bool fAutoSliding = true;
    bool fShowBanner = true;
    long fSlideScrollRate = 400;
    long fMaxBannerOpacity = 255;
    float fBannerFadeInTime = 0.5f;
    float fBannerFadeOutTime = 0.5f;
    float fAutoSlideInterval = 5.0f;
    float fLeftTextScale = 0.5f;
    float fRightTextScale = 0.5f;

    bool fOutgoingArrived = false;
    bool fIncomingArrived = false;
    bool fChangeInProgress = false;

    // Children, owned through the control tree.
    tDirectLayout* fContainer = nullptr;
    tImageControl* fOutgoing = nullptr;
    tImageControl* fIncoming = nullptr;
    tImageControl* fFrame = nullptr;
    tButton* fLeftButton = nullptr;
    tButton* fRightButton = nullptr;
    tStackLayout* fBanner = nullptr;
    tRichText* fLeftText = nullptr;
    tRichText* fRightText = nullptr;
};
