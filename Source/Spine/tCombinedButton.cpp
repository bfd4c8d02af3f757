/*
 * Pairs this button with a partner found by name, so that it looks pressed and lit along with it.
 * A change to "PartnerButtonName" stores the name and looks the control up at once, and mOnUpdate
 * retries the lookup each frame while the name is set but no partner is held. mSetPartner records
 * each button under its partner in one map shared by all combined buttons. When a watched partner
 * is destroyed, mControlDestroyed clears every button that pointed at it. The destructor takes the
 * button off that map.
 */
#include "Source/Spine/tCombinedButton.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{

// Function-local statics, built on first use and then shared by every call.
const tString& kPartnerButtonName()
{
    static const tString name("PartnerButtonName");
    return name;
}

const tString& kHighlightPartner()
{
    static const tString name("HighlightPartner");
    return name;
}

const tString& kOnPartnerDown()
{
    static const tString name("OnPartnerDown");
    return name;
}

// The -1 is passed as it stands; a zero result means the names match.
bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// The combined buttons that point at each partner.
std::map<const tUIControl*, std::vector<tCombinedButton*>>& Partners()
{
    // Keyed by partner, it lets a destroyed control find every button still holding it.
    static std::map<const tUIControl*, std::vector<tCombinedButton*>> partners;
    return partners;
}

// Takes button off partner's list and drops the entry once the list is empty, so the map keeps
// only partners still in use. An unknown partner is a no-op.
void Forget(const tUIControl* partner, tCombinedButton* button)
{
    auto it = Partners().find(partner);
    if (it == Partners().end())
        return;
    std::erase(it->second, button);
    if (it->second.empty())
        Partners().erase(it);
}

} // namespace

tCombinedButton::tCombinedButton() = default;

tCombinedButton::~tCombinedButton()
{
    // Taking the button off the map first means mControlDestroyed never reaches a destroyed
    // button.
    mSetPartner(nullptr);
}

tUIMetaData* tCombinedButton::mStaticGetMetaData()
{
    return tObjectMetaData<tCombinedButton>::mGetInstance();
}

tUIMetaData* tCombinedButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tCombinedButton::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    // Defaults match the fields: an empty name, with both flags on.
    table.mDeclareProperty<tString>(kPartnerButtonName(), kRendering, tString());
    table.mDeclareProperty<bool>(kHighlightPartner(), kRendering, true);
    table.mDeclareProperty<bool>(kOnPartnerDown(), kRendering, true);
}

void tCombinedButton::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tCombinedButton::mOnPropertyChanged(const tUIProperty* property)
{
    tButtonBase::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    if (Is(property, kPartnerButtonName()))
    {
        tString name;
        table->mGetPropertyValue<tString>(this, kPartnerButtonName(), name);
        fPartnerName = name;
        // The lookup runs at once, so an empty name, or the name of a control that is not a
        // button, clears the partner.
        mFindPartnerButton();
    }
    else if (Is(property, kHighlightPartner()))
    {
        bool on = true;
        table->mGetPropertyValue<bool>(this, kHighlightPartner(), on);
        fHighlightPartner = on;
    }
    else if (Is(property, kOnPartnerDown()))
    {
        bool on = true;
        table->mGetPropertyValue<bool>(this, kOnPartnerDown(), on);
        fOnPartnerDown = on;
    }
}

tButtonBase* tCombinedButton::mFindPartnerButton()
{
    tUIControl* control =
        fPartnerName.mIsEmpty() ? nullptr : tUIManager::mFindControlByName(fPartnerName);
    mSetPartner(dynamic_cast<tButtonBase*>(control));
    return fPartner;
}

void tCombinedButton::mSetPartner(tButtonBase* partner)
{
    // Setting the same partner again changes nothing and adds no second map entry for this button.
    if (partner == fPartner)
        return;
    if (fPartner != nullptr)
        Forget(fPartner, this);
    fPartner = partner;
    if (partner != nullptr)
    {
        // Told when the partner goes first, so that no pointer to it stays.
        tUIControl::mAddDestroyedWatcher(&tCombinedButton::mControlDestroyed);
        partner->mMarkWatched();
        Partners()[partner].push_back(this);
    }
}

void tCombinedButton::mControlDestroyed(tUIControl* control)
{
    auto it = Partners().find(control);
    if (it == Partners().end())
        return;
    // The list is moved out and its entry erased before the loop, so nothing left in the map
    // points at the dying control.
    const std::vector<tCombinedButton*> buttons = std::move(it->second);
    Partners().erase(it);
    for (tCombinedButton* button : buttons)
        if (button->fPartner == control)
            button->fPartner = nullptr;
}

bool tCombinedButton::mIsPressedAsButton() const
{
    return tButtonBase::mIsPressed();
}

bool tCombinedButton::mIsPressed() const
{
    if (mIsPressedAsButton())
        return true;
    if (!fOnPartnerDown || fPartner == nullptr)
        return false;
    // A combined partner answers for its own press only, never for its partner's.
    if (const auto* combined = dynamic_cast<const tCombinedButton*>(fPartner))
        return combined->mIsPressedAsButton();
    return fPartner->mIsPressed();
}

void tCombinedButton::mOnUpdate(double now)
{
    tButton::mOnUpdate(now);
    // The partner may not exist yet, or may have been destroyed and forgotten; the name stays set,
    // so it is looked up again.
    if (fPartner == nullptr && !fPartnerName.mIsEmpty())
        mFindPartnerButton();
    // The button lights only while the mouse is over the partner itself, not just while the
    // partner is lit.
    if (fPartner != nullptr && fPartner->mIsHilited() && !mIsHilited() && fHighlightPartner &&
        tUIManager::mGetControlUnderMouse() == fPartner)
        mHilite(true);
    const bool pressed = mIsPressed();
    // The base button does not see the partner's press, so this compares against the last drawn
    // look and redraws only when it changes.
    if (pressed != fDrawnPressed)
    {
        fDrawnPressed = pressed;
        mInvalidateRendering();
    }
}
