#pragma once

#include "UserInterface/Controls/tLabel.h"

// A label that rewrites itself twice a second with the mean frame rate and, in
// parentheses, the rate of the slowest frame of that half second.
class tFPSLabel : public tLabel
{
public:
    using tMetaDataParent = tLabel;
    static constexpr const char* kClassName = "tFPSLabel";
    static constexpr const char* kTagName = "FPSLabel";

    tFPSLabel();
    ~tFPSLabel() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;

private:
    double fNextUpdateTime = 0.0;
    double fSlowestFrame = 0.001;
};
