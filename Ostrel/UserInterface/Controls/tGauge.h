#pragma once

#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Controls/tRangedControl.h"
#include "UserInterface/Core/tUIRenderer.h"

class tUIBitmapData;

// A read-only progress bar: its image covers the part of the control that
// the value stands for, from the left when horizontal, from the bottom when
// vertical.
class tGauge : public tRangedControl
{
public:
    using tMetaDataParent = tRangedControl;
    static constexpr const char* kClassName = "tGauge";
    static constexpr const char* kTagName = "Gauge";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    tGauge();
    ~tGauge() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetContentSize(long& width, long& height) override;
    void mFreeFromVRAM() override;
    void mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback = nullptr,
                     void* data = nullptr) override;
    void mFinishedLoading() override;

    tUIBitmapData* mGetImage() const { return fImage; }
    bool mOwnsImage() const { return fImageOwned; }
    bool mGetFitToBitmap() const { return fFitToBitmap; }
    // (value - min) / (max - min); 0 when the range is empty or negative.
    float mGetValueAsPercentage() const;
    tString mGetSource() const;
    void mSetSource(const tString& source);
    tUIStretchyBitmapDesc mGetStretchyOptions() const;
    void mSetStretchyOptions(const tUIStretchyBitmapDesc& options);
    // A bitmap of the caller's, never deleted here.
    void mSetImage(tUIBitmapData* image);
    // Loads "Source"; an owned image it replaces is released.
    void mLoadImage();

private:
    void mReleaseImage();

    tUIBitmapData* fImage = nullptr;
    bool fImageOwned = false;
    bool fFitToBitmap = false;
};

class tGaugeRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
