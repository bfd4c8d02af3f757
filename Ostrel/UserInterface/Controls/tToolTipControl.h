#pragma once

#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tRichText.h"

#include <cstdint>

// A control's tool-tip text in a small panel below the mouse: it opens once
// the mouse has rested over the control (or a descendant without a tip of its
// own) for "AppearanceDelay" milliseconds within "MaxMouseMotion" pixels, and
// closes after "DisappearDelay" milliseconds (0: never), when the mouse moves
// further or when it reaches a control this tip does not cover. One tip shows
// at a time. Usually made by the control base for a non-empty "ToolTipText".
class tToolTipControl : public tPopupControl
{
public:
    using tMetaDataParent = tPopupControl;
    static constexpr const char* kClassName = "tToolTipControl";
    static constexpr const char* kTagName = "ToolTip";

    tToolTipControl();
    ~tToolTipControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    bool mLayoutDependsOnChildren() const override { return true; }
    void mSetText(const tString& text) override;
    void mOnUpdate(double now) override;
    void mOnAttachedToUI() override;
    void mOnDetachedFromUI() override;

    // Hooks for subclasses: the tip decided to appear, or hid.
    virtual void mOnShow();
    virtual void mOnHide();

    long mGetMaxWidth() const { return fMaxWidth; }
    void mSetMaxWidth(long width);
    long mGetAppearanceDelay() const;
    void mSetAppearanceDelay(long milliseconds);
    long mGetDisappearDelay() const;
    void mSetDisappearanceDelay(long milliseconds);
    long mGetMaxMouseMotion() const;
    // The control showing the text; null until a text is first set.
    tRichText* mGetTextChild() const { return fTextChild; }
    bool mIsPending() const { return fPending; }

    // The first child of control that is a tip; null when none.
    static tToolTipControl* mGetToolTipChild(tUIControl* control);
    // The nearest tip from control up through its parents becomes the active one.
    static void mUpdateActiveToolTip(tUIControl* control);
    static tToolTipControl* mGetActiveToolTip() { return fActiveToolTip; }
    // Whether control is the one remembered as last under the mouse.
    static bool mIsLastControlUnderMouse(const tUIControl* control);

    void mResizeToFitText();

    // Makes the control base give controls tips of this class.
    static void mInstallToolTipHook();

    // The only tip allowed to show; null when none.
    static tToolTipControl* fActiveToolTip;
    // The control under the mouse at the previous update, with its id: a new
    // control at a freed address is not taken for it.
    static tUIControl* fLastControlUnderMouse;
    static uint32_t fLastControlUnderMouseId;

private:
    void mCollapse();
    void mForgetActive();

    bool fPending = false;
    double fElapsed = 0.0; // seconds toward the current delay
    long fRecordedX = -1;
    long fRecordedY = -1;
    double fLastUpdateTime = -1.0;
    long fMaxWidth = 300;
    tRichText* fTextChild = nullptr; // the content, owned by the tree
    bool fNeedsResize = false;
};
