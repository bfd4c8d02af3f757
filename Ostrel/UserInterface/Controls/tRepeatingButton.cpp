/*
 * Turns a held press into repeated clicks timed by the update loop. The button is registered for
 * updates while it has a parent, and mOnUpdate adds the held time to a repeat clock, firing a
 * click each time the clock reaches the interval. Presses and releases reset the timing. The
 * "Interval" and "Delay" properties are in milliseconds and set the fields, which are in seconds.
 */
#include "UserInterface/Controls/tRepeatingButton.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

const tString& kInterval()
{
    static const tString name("Interval");
    return name;
}

const tString& kDelay()
{
    static const tString name("Delay");
    return name;
}

} // namespace

tRepeatingButton::tRepeatingButton()
{
    fPadding = tUIThickness(4);
    // The table's parent is the button base's: caches as its defaults say.
    fCellCountX = 1;
    fCellCountY = 1;
    fClippingEnabled = false;
}

tRepeatingButton::~tRepeatingButton()
{
    // Unregisters here as well, for a button destroyed while still registered.
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tRepeatingButton::mStaticGetMetaData()
{
    return tObjectMetaData<tRepeatingButton>::mGetInstance();
}

tUIMetaData* tRepeatingButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tRepeatingButton::mDeclareMetaData(tUIMetaData& table)
{
    // Interval and Delay are milliseconds, which mOnPropertyChanged divides by 1000. ClickOnPress
    // makes the first click come on the press itself, before any repeat.
    table.mDeclareProperty<uint32_t>(kInterval(), kPropertyNotifyOwner, 500u);
    table.mDeclareProperty<uint32_t>(kDelay(), kPropertyNotifyOwner, 0u);
    table.mOverridePropertyDefaultValue<bool>(tString("ClickOnPress"), true);
    tButtonBase::mOverrideButtonLookDefaults(table);
}

void tRepeatingButton::mGetTagNameImpl(tString& out) const
{
    out = tString("RepeatingButton");
}

void tRepeatingButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultButton");
}

void tRepeatingButton::mOnPropertyChanged(const tUIProperty* property)
{
    tButton::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    uint32_t milliseconds = 0;
    if (tString::mStrCmp(name, kInterval(), -1) == 0)
    {
        if (mGetMetaData()->mGetPropertyValue<uint32_t>(this, name, milliseconds))
            fInterval = milliseconds / 1000.0;
    }
    else if (tString::mStrCmp(name, kDelay(), -1) == 0)
    {
        if (mGetMetaData()->mGetPropertyValue<uint32_t>(this, name, milliseconds))
        {
            fDelay = milliseconds / 1000.0;
            // A new delay also restarts the clock, so the next repeat waits the full delay plus
            // interval.
            fRepeatClock = -fDelay;
        }
    }
}

void tRepeatingButton::mOnAddedToParent(tUIControl* parent)
{
    // The base still runs: without it the button never joins the UI.
    tButton::mOnAddedToParent(parent);
    tUIManager::mRegisterControlForUpdates(this);
}

void tRepeatingButton::mOnRemovedFromParent(tUIControl* parent)
{
    tButton::mOnRemovedFromParent(parent);
    tUIManager::mUnregisterControlFromUpdates(this);
}

void tRepeatingButton::mOnUpdate(double now)
{
    tButton::mOnUpdate(now);
    // On the first update ever, or the first after a press, elapsed time counts from now, so time
    // before the press is not added to the clock.
    if (fLastUpdateTime < 0.0 || fJustPressed)
        fLastUpdateTime = now;
    fJustPressed = false;
    if (mIsPressed())
    {
        // Example with delay 0.5 s and interval 0.5 s: the clock starts at -0.5 and reaches 0.5
        // after one second held. It fires and drops to 0, and the next click follows 0.5 s later.
        // At most one click fires per update; any excess stays in the clock for the next update.
        fRepeatClock += now - fLastUpdateTime;
        if (fRepeatClock >= fInterval)
        {
            fRepeatClock -= fInterval;
            tUINotifyEventArgs click(this, eKeyModifiers(0));
            mOnClick(&click);
        }
    }
    fLastUpdateTime = now;
}

void tRepeatingButton::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tButton::mOnMouseLeftButtonDown(args);
    fJustPressed = true;
}

void tRepeatingButton::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tButton::mOnMouseLeftButtonUp(args);
    // A release rearms the delay for the next hold.
    fRepeatClock = -fDelay;
}
