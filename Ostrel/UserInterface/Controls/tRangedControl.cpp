/*
 * Keeps a minimum, maximum, value and orientation as properties and mirrors each into a field when
 * the property system reports a change. The setters write through the property system, so every
 * change, from a setter or set on the property directly, reaches mOnPropertyChanged. That handler
 * updates the field and, for the value, raises the value-changed event. A new max or min that
 * leaves the value outside the range sets the value again, which re-enters the handler for
 * "Value".
 */
#include "UserInterface/Controls/tRangedControl.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>

namespace
{

// Each name is a function-local static, built on first use, so the order in which static
// initialisers run does not matter.
const tString& kMax()
{
    static const tString name("Max");
    return name;
}

const tString& kMin()
{
    static const tString name("Min");
    return name;
}

const tString& kValue()
{
    static const tString name("Value");
    return name;
}

const tString& kOrientation()
{
    static const tString name("Orientation");
    return name;
}

} // namespace

tRangedControl::tRangedControl() = default;

tRangedControl::~tRangedControl() = default;

tUIMetaData* tRangedControl::mStaticGetMetaData()
{
    return tObjectMetaData<tRangedControl>::mGetInstance();
}

tUIMetaData* tRangedControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tRangedControl::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<int32_t>(kMax(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kMin(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kValue(), kRendering, 0);
    table.mDeclareProperty<eOrientation>(kOrientation(), kRendering | kPropertyAffectsLayout,
                                         kOrientationHorizontal);
}

void tRangedControl::mOnPropertyChanged(const tUIProperty* property)
{
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    // The read starts from the field's current value, so a read that writes nothing yields that
    // value and the early returns below treat it as no change.
    auto read = [&](int32_t fallback)
    {
        mGetMetaData()->mGetPropertyValue<int32_t>(this, name, fallback);
        return fallback;
    };
    if (tString::mStrCmp(name, kMax(), -1) == 0)
    {
        const int32_t max = read(fMax);
        if (max == fMax)
            return;
        // Only a max lowered below the value moves the value. mSetValue clamps into min .. max and
        // sets "Value", which comes back through this handler.
        fMax = max;
        if (max < fValue)
            mSetValue(max);
    }
    else if (tString::mStrCmp(name, kMin(), -1) == 0)
    {
        const int32_t min = read(fMin);
        if (min == fMin)
            return;
        fMin = min;
        if (fValue < min)
            mSetValue(min);
    }
    else if (tString::mStrCmp(name, kOrientation(), -1) == 0)
        mGetMetaData()->mGetPropertyValue<eOrientation>(this, name, fOrientation);
    else if (tString::mStrCmp(name, kValue(), -1) == 0)
    {
        const int32_t value = read(fValue);
        if (value == fValue)
            return;
        fValue = value;
        // No modifier keys are reported for a change that came through the property system.
        tUIRangeEventArgs args(this, value, eKeyModifiers(0));
        mOnValueChanged(&args);
    }
}

long tRangedControl::mGetRange() const
{
    // Taken in 64 bits so that, for example, max 2147483647 and min -2147483648 do not overflow
    // int32 while subtracting.
    const long long range = static_cast<long long>(fMax) - fMin;
    return range < 0 ? 0 : static_cast<long>(range);
}

void tRangedControl::mSetValue(long value)
{
    // For min 10, max 5 and value 7, max(7, 10) is 10, then min(10, 5) is 5.
    const int32_t clamped = static_cast<int32_t>(std::min<long>(std::max<long>(value, fMin), fMax));
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kValue(), clamped);
}

void tRangedControl::mSetMin(long value)
{
    // With max 50, mSetMin(80) stores 50, so this setter never moves min past max. mSetMax keeps
    // max at least min in the same way.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMin(),
                                               static_cast<int32_t>(std::min<long>(value, fMax)));
}

void tRangedControl::mSetMax(long value)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMax(),
                                               static_cast<int32_t>(std::max<long>(value, fMin)));
}

void tRangedControl::mSetOrientation(eOrientation orientation)
{
    mGetMetaData()->mSetPropertyValue<eOrientation>(this, kOrientation(), orientation);
}

void tRangedControl::mOnValueChanged(tUIRangeEventArgs* args)
{
    fValueChangedEvent.mInvoke(this, args);
}
