#pragma once

#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIRenderer.h"

#include <cstdint>

class tUIBitmapData;

// How a bitmap is scaled into its box. The three "Normal" modes and the
// subregion mode draw a nine-slice bitmap as one stretched picture.
enum eStretchMode : int32_t
{
    kStretchModeNone = 0,
    kStretchModeFill = 1,
    kStretchModeUniform = 2,
    kStretchModeUniformFill = 3,
    kStretchModeFillNormal = 4,
    kStretchModeUniformFillNormal = 5,
    kStretchModeSubregionFillNormal = 6,
};

template <>
struct tUIValueTraits<eStretchMode>
{
    static constexpr const char* kTypeName = "eStretchMode";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eStretchMode> kNames[] = {
        {kStretchModeNone, "None"},
        {kStretchModeFill, "Fill"},
        {kStretchModeUniform, "Uniform"},
        {kStretchModeUniformFill, "UniformFill"},
        {kStretchModeFillNormal, "FillNormal"},
        {kStretchModeUniformFillNormal, "UniformFillNormal"},
        {kStretchModeUniformFillNormal, "UniformNormal"}, // read only
        {kStretchModeSubregionFillNormal, "SubregionFillNormal"},
    };
};

// One bitmap inside the control's border and padding, placed by the control's
// alignments and scaled by a stretch mode, optionally over a drop shadow. The
// shown bitmap is the control's own when it loaded it from "Source" or was
// handed it with ownership; the drop-shadow bitmap is always its own.
class tImageControl : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tImageControl";
    static constexpr const char* kTagName = "ImageControl";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    tImageControl();
    ~tImageControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The shown bitmap's size; 100 x 100 without one.
    void mGetContentSize(long& width, long& height) override;
    void mFreeFromVRAM() override;
    // The shown bitmap's tint takes the opacity at once, without the fade.
    void mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback = nullptr,
                     void* data = nullptr) override;

    tUIBitmapData* mGetImage() const { return fImage; }
    tUIBitmapData* mGetDropShadowImage() const { return fDropShadowImage; }
    bool mOwnsImage() const { return fOwnsImage; }

    tString mGetSource() const;
    tString mGetDropShadowSource() const;
    eStretchMode mGetStretchMode() const;
    eStretchMode mGetDropShadowStretchMode() const;
    tUIStretchyBitmapDesc mGetStretchyOptions() const;
    tUIStretchyBitmapDesc mGetDropShadowStretchyOptions() const;
    unsigned long mGetSubregionLeft() const;
    unsigned long mGetSubregionTop() const;
    unsigned long mGetSubregionWidth() const;
    unsigned long mGetSubregionHeight() const;

    void mSetSource(const tString& path);
    void mSetDropShadowSource(const tString& path);
    void mSetStretchMode(eStretchMode mode);
    void mSetDropShadowStretchMode(eStretchMode mode);
    void mSetStretchyOptions(tUIStretchyBitmapDesc& desc);
    void mSetDropShadowStretchyOptions(tUIStretchyBitmapDesc& desc);
    void mSetSubregionLeft(unsigned long value);
    void mSetSubregionTop(unsigned long value);
    void mSetSubregionWidth(unsigned long value);
    void mSetSubregionHeight(unsigned long value);

    // Shows a bitmap of code's; with own the control deletes it when done.
    void mSetImage(tUIBitmapData* bitmap, bool own);
    // The owned shown bitmap handed to the caller (null when it was borrowed);
    // either way the control then shows nothing.
    tUIBitmapData* mStealImage();
    // Replaces the drop-shadow bitmap; the control owns the new one.
    void mSetDropShadowImage(tUIBitmapData* bitmap);
    // The shown (true) or drop-shadow bitmap loaded from its source property.
    void mLoadImage(bool shown);
    // The control's size becomes the shown bitmap's (scaled to the screen
    // under the Scale auto-size mode).
    void mResizeControlToImageDimensions();

private:
    tUIBitmapData* fImage = nullptr;
    tUIBitmapData* fDropShadowImage = nullptr; // owned
    bool fOwnsImage = false;
};

class tImageControlRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;

    // The factors that fit bitmap into width x height by mode (the control's
    // subregion for SubregionFillNormal); a nine-slice bitmap's switch is set
    // as the mode wants. A null bitmap leaves both factors alone.
    static void mCalculateScaleFactors(float& sx, float& sy, unsigned long width,
                                       unsigned long height, tUIBitmapData* bitmap,
                                       eStretchMode mode, const tImageControl* control);
};
