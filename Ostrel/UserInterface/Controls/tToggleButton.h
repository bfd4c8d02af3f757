#pragma once

#include "UserInterface/Controls/tButton.h"

enum eToggleState : int32_t
{
    kToggleStateUnchecked = 0,
    kToggleStateChecked = 1,
    kToggleStateIndeterminate = 2,
};

template <>
struct tUIValueTraits<eToggleState>
{
    static constexpr const char* kTypeName = "eToggleState";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eToggleState> kNames[] = {
        {kToggleStateUnchecked, "Unchecked"},
        {kToggleStateChecked, "Checked"},
        {kToggleStateIndeterminate, "Indeterminate"},
    };
};

// A button that keeps "Unchecked", "Checked" or (three-state) "Indeterminate"
// between clicks; the base of the check box and the radio button. Its state
// lives in its properties alone.
class tToggleButton : public tButtonBase
{
public:
    using tMetaDataParent = tButtonBase;
    static constexpr const char* kClassName = "tToggleButton";
    static constexpr const char* kTagName = "ToggleButton";

    tToggleButton();
    ~tToggleButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // A background cell; 6 x 6 without a background.
    void mGetContentSize(long& width, long& height) override;
    unsigned long mGetBackgroundCellCountX() const override { return 4; }
    unsigned long mGetBackgroundCellCountY() const override { return 3; }
    // The click event, then the next value of the cycle.
    void mOnClick(tUINotifyEventArgs* args) override;

    eToggleState mGetValue() const;
    // An equal value changes nothing and notifies nobody.
    void mSetValue(eToggleState value);
    bool mIsChecked() const { return mGetValue() == kToggleStateChecked; }
    void mCheck() { mSetValue(kToggleStateChecked); }
    void mUnCheck() { mSetValue(kToggleStateUnchecked); }
    bool mIsSticky() const;
    void mSetIsSticky(bool on);
    bool mIsThreeState() const;
    void mSetThreeState(bool on);

    tUIMulticastEventHandler<tUINotifyEventArgs> fValueChangedEvent;
};

// Draws a toggle button as a button whose row is its value; a forced cell is
// not used.
class tToggleButtonRenderer : public tButtonRenderer
{
public:
    bool mIsButtonDown(const tUIControl* control) const override;
    long mGetImageXIndex(const tButtonBase* button) const override;
    long mGetImageYIndex(const tButtonBase* button) const override;
};
