#pragma once

#include "UserInterface/Controls/tButton.h"

// A push button that clicks again and again while held: the first repeat
// after delay + interval of holding, then every interval. Its table's parent
// is the button base's: the push button's own defaults do not reach it.
class tRepeatingButton : public tButton
{
public:
    using tMetaDataParent = tButtonBase;
    static constexpr const char* kClassName = "tRepeatingButton";
    static constexpr const char* kTagName = "RepeatingButton";

    tRepeatingButton();
    ~tRepeatingButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;

    double mGetInterval() const { return fInterval; }
    double mGetDelay() const { return fDelay; }
    // Seconds; the timing members only, not the millisecond properties.
    void mSetInterval(double seconds) { fInterval = seconds; }
    void mSetDelay(double seconds) { fDelay = seconds; }
    double mGetRepeatClock() const { return fRepeatClock; }

private:
    double fRepeatClock = -0.5;
    double fInterval = 0.5;
    double fDelay = 0.5;
    double fLastUpdateTime = -1.0;
    // Set by a press until the next update: the time before it is not held.
    bool fJustPressed = false;
};
