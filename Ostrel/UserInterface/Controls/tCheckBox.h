#pragma once

#include "UserInterface/Controls/tToggleButton.h"

extern tString kDefaultCheckBoxImagePath;
// A plain bitmap of "res://" + name resolved; null without a UI manager or
// graphics interface.
tUIBitmapData* GetCheckBoxImage(const tString& path);
tUIBitmapData* GetDefaultCheckBoxImage();

// A toggle button drawn as a small box image (4 x 3 cells: state across, value
// down) beside its caption.
class tCheckBox : public tToggleButton
{
public:
    using tMetaDataParent = tToggleButton;
    static constexpr const char* kClassName = "tCheckBox";
    static constexpr const char* kTagName = "CheckBox";

    tCheckBox();
    ~tCheckBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // One cell of the box image; 2 x 2 without one.
    void mGetContentSize(long& width, long& height) override;
    void mFreeFromVRAM() override;
    void mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback = nullptr,
                     void* data = nullptr) override;

    tUIBitmapData* mGetCheckBoxImage() const;
    void mSetCheckBoxImage(const tAutoPtr<tUIBitmapData>& image);
    void mSetCheckBoxImage(tUIBitmapData* image);
    // Loads "res://" followed by name.
    void mSetCheckBoxImage(const tString& name);
};

// The look the check box and the radio button share: the state cell of an
// image grid at the control's top-left corner, unscaled, beside the caption.
class tStateImageRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
    // The caption starts a third of the image width to the right.
    void mGetChildControlTranslation(const tUIControl* control, const tUIControl* child, long& dx,
                                     long& dy) const override;
    long mMeasurePart(const tUIControl* control, const tString& part) const override;
    virtual void mRenderBackground(const tUIControl* control, tUIRect& rect,
                                   tUIGraphicsInterface* graphics) const;

protected:
    virtual tUIBitmapData* mGetImage(const tUIControl* control) const = 0;
    virtual const char* mGetPartName() const = 0;
    virtual void mRenderState(const tUIControl* control, tUIRect& rect,
                              tUIGraphicsInterface* graphics) const = 0;
    // Cell (column, row) of a columns x rows grid; nothing for an empty cell.
    void mDrawCell(const tUIControl* control, tUIBitmapData* image, unsigned long columns,
                   unsigned long rows, unsigned long column, unsigned long row, const tUIRect& rect,
                   tUIGraphicsInterface* graphics) const;
};

class tCheckBoxRenderer : public tStateImageRenderer
{
public:
    virtual void mRenderCheckBox(const tUIControl* control, tUIRect& rect,
                                 tUIGraphicsInterface* graphics) const;

protected:
    tUIBitmapData* mGetImage(const tUIControl* control) const override;
    const char* mGetPartName() const override { return "CheckBoxWidth"; }
    void mRenderState(const tUIControl* control, tUIRect& rect,
                      tUIGraphicsInterface* graphics) const override
    {
        mRenderCheckBox(control, rect, graphics);
    }
};
