#pragma once

#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUIRenderer.h"

// Draws a button: one cell of its background image stretched over the
// control, or a bevelled rectangle without an image.
class tButtonRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
    // The caption moves one pixel right and down while the button is down.
    void mGetChildControlTranslation(const tUIControl* control, const tUIControl* child, long& dx,
                                     long& dy) const override;
    virtual bool mIsButtonDown(const tUIControl* control) const;
    virtual long mGetImageXIndex(const tButtonBase* button) const;
    // 1 while down, else 0; a forced column brings its forced row.
    virtual long mGetImageYIndex(const tButtonBase* button) const;
    // Counts below 1 count as 1.
    virtual void mGetButtonImageSize(const tButtonBase* button, tUIBitmapData* image,
                                     unsigned long& cellWidth, unsigned long& cellHeight) const;

protected:
    void mRenderFace(const tButtonBase* button, const tUIRect& rect,
                     tUIGraphicsInterface* graphics) const;
};

// The push button.
class tButton : public tButtonBase
{
public:
    using tMetaDataParent = tButtonBase;
    static constexpr const char* kClassName = "tButton";
    static constexpr const char* kTagName = "Button";

    tButton();
    ~tButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    // One cell of the background image; 6 x 6 without one.
    void mGetContentSize(long& width, long& height) override;
};
