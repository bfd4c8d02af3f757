/*
 * A button whose Value property cycles through unchecked, checked and, when IsThreeState is set,
 * indeterminate. Value, IsSticky and IsThreeState live as metadata properties, so their getters
 * and setters go through the metadata table. A click picks the next value, and because Value
 * notifies its owner, mOnPropertyChanged then matches the pressed look and raises
 * fValueChangedEvent. The renderer draws one cell of a four-by-three background sheet, taking the
 * column from the enabled, hilited and focus states and the row from the value.
 */
#include "UserInterface/Controls/tToggleButton.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

const tString& kValue()
{
    static const tString name("Value");
    return name;
}

const tString& kIsSticky()
{
    static const tString name("IsSticky");
    return name;
}

const tString& kIsThreeState()
{
    static const tString name("IsThreeState");
    return name;
}

} // namespace

tToggleButton::tToggleButton()
{
    // Four columns by three rows, matching the declared background cell defaults and the division
    // in mGetContentSize.
    fPadding = tUIThickness(4);
    fCellCountX = 4;
    fCellCountY = 3;
}

tToggleButton::~tToggleButton() = default;

tUIMetaData* tToggleButton::mStaticGetMetaData()
{
    return tObjectMetaData<tToggleButton>::mGetInstance();
}

tUIMetaData* tToggleButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tToggleButton::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<bool>(kIsThreeState(), 0, false);
    table.mDeclareProperty<bool>(kIsSticky(), 0, false);
    // Value notifies the owner, so each change made through the table reaches mOnPropertyChanged.
    table.mDeclareProperty<eToggleState>(kValue(), kPropertyNotifyOwner | kPropertyAffectsRendering,
                                         kToggleStateUnchecked);
    tButtonBase::mOverrideButtonLookDefaults(table);
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountX"), 4u);
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountY"), 3u);
}

void tToggleButton::mGetTagNameImpl(tString& out) const
{
    out = tString("ToggleButton");
}

void tToggleButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultToggleButton");
}

void tToggleButton::mOnPropertyChanged(const tUIProperty* property)
{
    tButtonBase::mOnPropertyChanged(property);
    if (property == nullptr || tString::mStrCmp(property->mGetName(), kValue(), -1) != 0)
        return;
    const eToggleState value = mGetValue();
    // Indeterminate leaves the button state as it was; the event is raised for every value change,
    // with no modifiers.
    if (value == kToggleStateChecked)
        mSetButtonState(kButtonStatePressed);
    else if (value == kToggleStateUnchecked)
        mSetButtonState(kButtonStateReleased);
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fValueChangedEvent.mInvoke(this, &args);
}

void tToggleButton::mGetContentSize(long& width, long& height)
{
    // One cell of the background sheet: a 64 by 48 image gives 16 by 16. Without a background the
    // size is 6 by 6.
    if (tUIBitmapData* image = mGetBackground())
    {
        width = long(image->mGetWidth()) / 4;
        height = long(image->mGetHeight()) / 3;
        return;
    }
    width = 6;
    height = 6;
}

void tToggleButton::mOnClick(tUINotifyEventArgs* args)
{
    tButtonBase::mOnClick(args);
    // Checked goes to indeterminate or unchecked by IsThreeState, or stays put when sticky;
    // indeterminate goes back to unchecked.
    eToggleState next = kToggleStateUnchecked;
    switch (mGetValue())
    {
    case kToggleStateUnchecked:
        next = kToggleStateChecked;
        break;
    case kToggleStateIndeterminate:
        next = kToggleStateUnchecked;
        break;
    default:
        if (mIsSticky())
            return;
        next = mIsThreeState() ? kToggleStateIndeterminate : kToggleStateUnchecked;
        break;
    }
    mSetValue(next);
}

eToggleState tToggleButton::mGetValue() const
{
    eToggleState value = kToggleStateUnchecked;
    mGetMetaData()->mGetPropertyValue<eToggleState>(this, kValue(), value);
    return value;
}

void tToggleButton::mSetValue(eToggleState value)
{
    // Setting an unchanged value writes nothing, so no change notification starts from here.
    if (value == mGetValue())
        return;
    mGetMetaData()->mSetPropertyValue<eToggleState>(this, kValue(), value);
}

bool tToggleButton::mIsSticky() const
{
    bool on = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kIsSticky(), on);
    return on;
}

void tToggleButton::mSetIsSticky(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kIsSticky(), on);
}

bool tToggleButton::mIsThreeState() const
{
    bool on = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kIsThreeState(), on);
    return on;
}

void tToggleButton::mSetThreeState(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kIsThreeState(), on);
}

bool tToggleButtonRenderer::mIsButtonDown(const tUIControl* control) const
{
    if (tButtonRenderer::mIsButtonDown(control))
        return true;
    const auto* toggle = dynamic_cast<const tToggleButton*>(control);
    return toggle != nullptr && toggle->mIsChecked();
}

long tToggleButtonRenderer::mGetImageXIndex(const tButtonBase* button) const
{
    // Disabled wins over hilited, and hilited over focus: a disabled, focused button uses column
    // 2.
    if (!button->mIsEnabled())
        return 2;
    if (button->mIsHilited())
        return 1;
    if (button->mHasFocus())
        return 3;
    return 0;
}

long tToggleButtonRenderer::mGetImageYIndex(const tButtonBase* button) const
{
    // Rows are 0 for unchecked, 1 for checked and 2 for indeterminate; a button that is not a
    // toggle stays on row 0.
    const auto* toggle = dynamic_cast<const tToggleButton*>(button);
    if (toggle == nullptr)
        return 0;
    switch (toggle->mGetValue())
    {
    case kToggleStateChecked:
        return 1;
    case kToggleStateIndeterminate:
        return 2;
    default:
        return 0;
    }
}
