// The in-memory model of skins and themes, and how one skin property dresses
// a control.

#include "UserInterface/Core/tUISkin.h"

#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tSkinValue.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIPropertyReader.h"
#include "UserInterface/Core/tUITheme.h"

#include <memory>

// Property lists

tSkinPropertyList::~tSkinPropertyList()
{
    // Every property in the list is owned here, since mAdd marks it as listed; deleting it also
    // deletes its value.
    for (tSkinProperty* property : fProperties)
        delete property;
}

void tSkinPropertyList::mAdd(tSkinProperty* property)
{
    // Skins from files can hold any number of properties: the property knows
    // whether a list owns it already, so nothing is searched.
    if (property == nullptr || property->fListed)
        return;
    property->fListed = true;
    fProperties.push_back(property);
}

// An index past the end gives null, not a failure.
tSkinProperty* tSkinPropertyList::mGetAt(unsigned long index) const
{
    return index < fProperties.size() ? fProperties[index] : nullptr;
}

// Properties

tSkinProperty::tSkinProperty(const tString& name, const tString& text)
    : fName(name), fValue(new tSkinValue(text))
{
}

tSkinProperty::~tSkinProperty()
{
    delete fValue;
}

// Takes ownership of the new value; the same object is kept as it is, because deleting it first
// would leave fValue pointing at freed memory.
void tSkinProperty::mSetValue(tSkinValue* value)
{
    if (value == fValue)
        return;
    delete fValue;
    fValue = value;
}

// Dresses the control's property of the same name, unless code or a layout file set it. A plain
// text goes through mSetFromString. A value with sub-properties has the property's reader build an
// object, sets each named field from text and hands the result to the control. Either way the
// source becomes the skin's, so a later skin may replace it.
void tSkinProperty::mApplyToControl(tUIControl* control) const
{
    if (!control || !fValue)
        return;
    tUIMetaData* table = control->mGetMetaData();
    tUIProperty* property = table ? table->mGetPropertyByName(fName) : nullptr;
    if (!property)
        return;
    const tUIProperty::eValueSource source = property->mGetValueSource(control);
    if (source == tUIProperty::kValueSourceCode || source == tUIProperty::kValueSourceLayout)
        return;

    if (fValue->mGetPropertyCount() == 0)
    {
        // A text the property refuses leaves its value as it was; the source
        // becomes the skin's all the same (only a stored value has one).
        property->mSetFromString(control, fValue->mGetValue());
        property->mChangeValueSource(control, tUIProperty::kValueSourceSkin);
        return;
    }

    // The reader is owned here and freed on every return below.
    const std::unique_ptr<tUIPropertyReader> reader(property->mCreateReader());
    if (!reader || !reader->mIsTypeSupported(fValue->mGetValue()))
        return;
    tUIObject* object = reader->mCreateObjectFromTag(fValue->mGetValue());
    if (!object)
        return;
    tUIMetaData* objectTable = object->mGetMetaData();
    // Sub-properties without a value or without a matching field are skipped; a field that refuses
    // its text keeps its value.
    for (unsigned long i = 0; i < fValue->mGetPropertyCount(); ++i)
    {
        const tSkinProperty* sub = fValue->mGetProperty(i);
        tUIProperty* field = objectTable && sub->mGetValue()
                                 ? objectTable->mGetPropertyByName(sub->mGetName())
                                 : nullptr;
        if (field)
            field->mSetFromString(object, sub->mGetValue()->mGetValue());
    }
    reader->mSetProperty(control);
    property->mChangeValueSource(control, tUIProperty::kValueSourceSkin);
}

// Themes

tUITheme::~tUITheme()
{
    for (auto& entry : fSkins)
        delete entry.second;
}

// A default skin is refused when its type already has one, and a named skin when one of the same
// type and name is here; different types may share a name.
bool tUITheme::mAddSkin(tUISkin* skin)
{
    if (!skin)
        return false;
    if (skin->mIsDefaultSkin())
    {
        if (fDefaultSkins.count(skin->mGetType()) != 0)
            return false;
    }
    else if (mGetSkinByName(skin->mGetType(), skin->mGetName()))
        return false;
    // Default skins also go into fSkins under the empty name; fSkins owns every skin, while
    // fDefaultSkins is only an index.
    fSkins.emplace(skin->mGetName(), skin);
    if (skin->mIsDefaultSkin())
        fDefaultSkins[skin->mGetType()] = skin;
    return true;
}

tUISkin* tUITheme::mGetSkinByName(const tString& type, const tString& name) const
{
    if (name.mIsEmpty())
        return nullptr;
    // Several types may share a name, so each skin of that name is checked for the type.
    auto range = fSkins.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (tString::mStrCmp(it->second->mGetType(), type) == 0)
            return it->second;
    return nullptr;
}

tUISkin* tUITheme::mGetDefaultSkinByType(const tString& type) const
{
    auto it = fDefaultSkins.find(type);
    return it != fDefaultSkins.end() ? it->second : nullptr;
}

tUISkin* tUITheme::mGetSkinAt(unsigned long index) const
{
    if (index >= fSkins.size())
        return nullptr;
    // The multimap is walked from its start, so the cost grows with the index; skins of one name
    // stay in the order they were added.
    auto it = fSkins.begin();
    std::advance(it, index);
    return it->second;
}
