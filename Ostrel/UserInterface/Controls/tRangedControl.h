#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIRangeEventArgs.h"

#include <cstdint>

// The base of every control that shows or edits one integer inside a range
// (gauge, scroll bar, slider). Its own setters clamp; a "Value" set through
// the property system is taken as given. Abstract: subclasses name their
// renderer.
class tRangedControl : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tRangedControl";

    tRangedControl();
    ~tRangedControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mOnPropertyChanged(const tUIProperty* property) override;

    long mGetMin() const { return fMin; }
    long mGetMax() const { return fMax; }
    long mGetValue() const { return fValue; }
    eOrientation mGetOrientation() const { return fOrientation; }
    // max - min, 0 when that is negative.
    long mGetRange() const;
    // Clamped to min .. max; max wins when min exceeds it.
    void mSetValue(long value);
    // At most the current max / at least the current min.
    void mSetMin(long value);
    void mSetMax(long value);
    void mSetOrientation(eOrientation orientation);

    // Raises fValueChangedEvent with this control as the sender.
    virtual void mOnValueChanged(tUIRangeEventArgs* args);

    tUIMulticastEventHandler<tUIRangeEventArgs> fValueChangedEvent;

protected:
    int32_t fMax = 0;
    int32_t fMin = 0;
    eOrientation fOrientation = kOrientationHorizontal;
    int32_t fValue = 0;
};
