#pragma once

#include "UserInterface/Controls/tRangedControl.h"
#include "UserInterface/Core/tUIRenderer.h"

class tUIBitmapData;
struct tMouseEvent;

// A ranged control set by pressing and dragging anywhere on it; one image, the
// thumb, stands at the place of the value.
class tSlider : public tRangedControl
{
public:
    using tMetaDataParent = tRangedControl;
    static constexpr const char* kClassName = "tSlider";
    static constexpr const char* kTagName = "Slider";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    tSlider();
    ~tSlider() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mFreeFromVRAM() override;
    void mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback = nullptr,
                     void* data = nullptr) override;
    void mFinishedLoading() override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;

    tString mGetSource() const;
    void mSetSource(const tString& source);
    tUIBitmapData* mGetImage() const { return fImage; }
    bool mOwnsImage() const { return fImageOwned; }
    // A bitmap of the caller's, never deleted here; an image loaded from
    // "Source" that it replaces is released.
    void mSetImage(tUIBitmapData* image);
    // (value - min) / (max - min); 0 when the range is empty.
    float mGetValueAsPercentage() const;
    // A track (length less thumb) of 0 or less leaves the value alone.
    void mSetValueFromMouseEvent(const tMouseEvent* event);
    // Loads "Source"; an owned image it replaces is released.
    void mLoadImage();

private:
    void mReleaseImage();

    tUIBitmapData* fImage = nullptr;
    bool fImageOwned = false;
};

class tSliderRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
