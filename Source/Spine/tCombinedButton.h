#pragma once

#include "UserInterface/Controls/tButton.h"

// A push button paired by name with a partner button: it looks pressed while
// the partner is pressed ("OnPartnerDown") and lights up while the mouse is
// over the partner ("HighlightPartner"), so that two buttons, an icon and its
// caption say, behave as one. The partner is looked up by name until it
// exists; a partner destroyed first is forgotten and looked up again.
class tCombinedButton : public tButton
{
public:
    using tMetaDataParent = tButton;
    static constexpr const char* kClassName = "tCombinedButton";
    static constexpr const char* kTagName = "CombinedButton";

    tCombinedButton();
    ~tCombinedButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mOnUpdate(double now) override;
    // Pressed as a button, or through the partner while "OnPartnerDown".
    bool mIsPressed() const override;

    // The control of the partner name when it is a button, else null.
    virtual tButtonBase* mFindPartnerButton();
    // This button's own press, without the partner's.
    virtual bool mIsPressedAsButton() const;

    tButtonBase* mGetPartner() const { return fPartner; }
    const tString& mGetPartnerName() const { return fPartnerName; }
    bool mGetHighlightPartner() const { return fHighlightPartner; }
    bool mGetOnPartnerDown() const { return fOnPartnerDown; }

private:
    void mSetPartner(tButtonBase* partner);
    static void mControlDestroyed(tUIControl* control);

    tButtonBase* fPartner = nullptr; // not owned
    tString fPartnerName;
    bool fHighlightPartner = true;
    bool fOnPartnerDown = true;
    // The pressed look last drawn: the partner's press redraws this button.
    bool fDrawnPressed = false;
};
