/*
 * Radio buttons: toggle buttons where checking one unchecks the other members of its group. A
 * non-empty "GroupName" puts the button in a named group kept in a static map; with an empty name,
 * the group is the button's siblings that also have no name. The property hooks keep the map in
 * step: the button leaves its old group before a name change, joins the new one after it, and
 * leaves on destruction. The renderer draws one cell of an image split into 3 columns and 2 rows.
 */
#include "UserInterface/Controls/tRadioButton.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>

tString kDefaultRadioButtonImagePath("res://default_radiobutton.png");

// Allocated and never freed, so the map stays usable for destructors that run while the program
// exits.
tRadioButton::tGroupMap& tRadioButton::fRadioButtonGroups = *new tRadioButton::tGroupMap();

namespace
{

const tString& kGroupName()
{
    static const tString name("GroupName");
    return name;
}

const tString& kRadioButtonImage()
{
    static const tString name("RadioButtonImage");
    return name;
}

} // namespace

tUIBitmapData* GetDefaultRadioButtonImage()
{
    return GetCheckBoxImage(kDefaultRadioButtonImagePath);
}

tRadioButton::tRadioButton() = default;

tRadioButton::~tRadioButton()
{
    // Leaving the named group keeps the map free of a pointer to a destroyed button.
    const tString name = mGetGroupName();
    if (!name.mIsEmpty())
        mRemoveFromGroup(this, name);
}

tUIMetaData* tRadioButton::mStaticGetMetaData()
{
    return tObjectMetaData<tRadioButton>::mGetInstance();
}

tUIMetaData* tRadioButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tRadioButton::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<tString>(kGroupName(), kPropertyNotifyOwner, tString());
    // Changing the image affects layout because mGetContentSize derives the size from it.
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(
        kRadioButtonImage(), kPropertyNotifyOwner | kPropertyAffectsLayout,
        tAutoPtr<tUIBitmapData>(GetDefaultRadioButtonImage()));
    table.mOverridePropertyDefaultValue<tAutoPtr<tUIBitmapData>>(tString("Background"),
                                                                 tAutoPtr<tUIBitmapData>());
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalContentAlignment"),
                                                        kHorzAlignmentLeft);
    table.mOverridePropertyDefaultValue<bool>(tString("IsSticky"), true);
}

void tRadioButton::mGetTagNameImpl(tString& out) const
{
    out = tString("RadioButton");
}

void tRadioButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultRadioButton");
}

void tRadioButton::mOnPropertyChanging(const tUIProperty* property)
{
    tToggleButton::mOnPropertyChanging(property);
    if (property == nullptr || tString::mStrCmp(property->mGetName(), kGroupName(), -1) != 0)
        return;
    // Runs before the value changes, so this reads the old name; from "A" to "B", the button
    // leaves "A" here and mOnPropertyChanged adds it to "B".
    const tString name = mGetGroupName();
    if (!name.mIsEmpty())
        mRemoveFromGroup(this, name);
}

void tRadioButton::mOnPropertyChanged(const tUIProperty* property)
{
    tToggleButton::mOnPropertyChanged(property);
    if (property == nullptr || tString::mStrCmp(property->mGetName(), kGroupName(), -1) != 0)
        return;
    const tString name = mGetGroupName();
    if (!name.mIsEmpty())
        mAddToGroup(this, name);
}

void tRadioButton::mGetContentSize(long& width, long& height)
{
    if (tUIBitmapData* image = mGetRadioButtonImage())
    {
        // The image holds 3 columns and 2 rows of cells: 60 by 40 gives a 20 by 20 box. Integer
        // division drops any remainder.
        width = long(image->mGetWidth() / 3);
        height = long(image->mGetHeight() / 2);
        return;
    }
    width = 2;
    height = 2;
}

void tRadioButton::mFreeFromVRAM()
{
    tToggleButton::mFreeFromVRAM();
    if (tUIBitmapData* image = mGetRadioButtonImage())
        image->mFreeFromVRAM();
}

void tRadioButton::mOnClick(tUINotifyEventArgs* args)
{
    // Calls tButtonBase's handler rather than tToggleButton's, so clicking only checks through
    // mCheck, which leaves a checked button as it is.
    tButtonBase::mOnClick(args);
    mCheck();
}

tUIBitmapData* tRadioButton::mGetRadioButtonImage() const
{
    tAutoPtr<tUIBitmapData> image;
    // A failed property lookup gives null.
    if (!mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kRadioButtonImage(),
                                                                    image))
        return nullptr;
    return image.mGetPtr();
}

void tRadioButton::mSetRadioButtonImage(const tAutoPtr<tUIBitmapData>& image)
{
    mGetMetaData()->mSetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kRadioButtonImage(), image);
}

void tRadioButton::mSetRadioButtonImage(tUIBitmapData* image)
{
    mSetRadioButtonImage(tAutoPtr<tUIBitmapData>(image));
}

tString tRadioButton::mGetGroupName() const
{
    tString name;
    mGetMetaData()->mGetPropertyValue<tString>(this, kGroupName(), name);
    return name;
}

void tRadioButton::mSetGroupName(const tString& name)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kGroupName(), name);
}

void tRadioButton::mGetGroupMembers(std::vector<tRadioButton*>& members)
{
    members.clear();
    // For a named group, the list is replaced by the group's registered list; when no group is
    // registered under that name, only this button stays.
    members.push_back(this);
    const tString name = mGetGroupName();
    if (!name.mIsEmpty())
    {
        mGetGroupMembers(name, members);
        return;
    }
    tUIControl* parent = mGetParent();
    if (parent == nullptr)
        return;
    for (auto child = parent->mGetControlIterator(); child != parent->mEndOfControlsIterator();
         ++child)
    {
        // Non-radio siblings and named radio buttons are skipped, so an unnamed group never mixes
        // with named ones.
        auto* radio = dynamic_cast<tRadioButton*>(*child);
        if (radio != nullptr && radio != this && radio->mGetGroupName().mIsEmpty())
            members.push_back(radio);
    }
}

void tRadioButton::mCheck()
{
    if (mGetValue() == kToggleStateChecked)
        return;
    std::vector<tRadioButton*> members;
    mGetGroupMembers(members);
    for (tRadioButton* member : members)
        if (member != nullptr && member != this)
            member->mSetValue(kToggleStateUnchecked);
    mSetValue(kToggleStateChecked);
}

void tRadioButton::mAddToGroup(tRadioButton* button, const tString& name)
{
    if (button == nullptr)
        return;
    auto group = fRadioButtonGroups.find(name);
    if (group == fRadioButtonGroups.end())
    {
        // The first member creates the group, whatever its own state.
        fRadioButtonGroups[name].push_back(button);
        return;
    }
    std::vector<tRadioButton*>& members = group->second;
    // A button already in the group is not added twice.
    if (std::find(members.begin(), members.end(), button) != members.end())
        return;
    for (tRadioButton* member : members)
        if (member != button && member->mGetValue() == kToggleStateChecked)
        {
            // A joining button is unchecked when another member is already checked, so joining
            // cannot add a second checked button.
            button->mSetValue(kToggleStateUnchecked);
            break;
        }
    members.push_back(button);
}

void tRadioButton::mRemoveFromGroup(tRadioButton* button, const tString& name)
{
    auto group = fRadioButtonGroups.find(name);
    if (group == fRadioButtonGroups.end())
        return;
    std::vector<tRadioButton*>& members = group->second;
    auto member = std::find(members.begin(), members.end(), button);
    if (member == members.end())
        return;
    members.erase(member);
    // Empty groups are erased, so the map holds no key without members.
    if (members.empty())
        fRadioButtonGroups.erase(group);
}

bool tRadioButton::mGetGroupMembers(const tString& name, std::vector<tRadioButton*>& members)
{
    auto group = fRadioButtonGroups.find(name);
    if (group == fRadioButtonGroups.end())
        return false;
    // Copies the registered list; when the name is unknown, members is left as it was.
    members = group->second;
    return true;
}

tUIBitmapData* tRadioButtonRenderer::mGetImage(const tUIControl* control) const
{
    const auto* radio = dynamic_cast<const tRadioButton*>(control);
    return radio != nullptr ? radio->mGetRadioButtonImage() : nullptr;
}

void tRadioButtonRenderer::mRenderRadioButton(const tUIControl* control, tUIRect& rect,
                                              tUIGraphicsInterface* graphics) const
{
    const auto* radio = dynamic_cast<const tRadioButton*>(control);
    tUIBitmapData* image = mGetImage(control);
    if (radio == nullptr || image == nullptr)
        return;
    const eToggleState value = radio->mGetValue();
    // Checked draws from row 1 and every other state from row 0; column 1 is the highlighted look,
    // used only while unchecked.
    const unsigned long row = value == kToggleStateChecked ? 1 : 0;
    const unsigned long column = value == kToggleStateUnchecked && radio->mIsHilited() ? 1 : 0;
    mDrawCell(control, image, 3, 2, column, row, rect, graphics);
}
