/*
 * Keeps one class's property table and answers lookups by walking up to its parent table, so the
 * nearest table holding a name wins. The table owns each property object it holds and deletes them
 * all on destruction. It also lists the visible names and clears stored values, by object id or
 * screen-wide.
 */
#include "UserInterface/Core/tUIMetaData.h"

tUIMetaData::~tUIMetaData()
{
    for (auto& entry : fProperties)
        delete entry.second;
}

eUIObjectType tUIMetaData::mGetObjectType()
{
    // Recurses up the parent chain until a table without a parent answers kObjectTypePlain.
    tUIMetaData* parent = mGetParentMetaData();
    return parent != nullptr ? parent->mGetObjectType() : kObjectTypePlain;
}

tUIMetaData* tUIMetaData::mGetOwnerOfProperty(const tString&)
{
    // Because of this base answer, mOverridePropertyDefaultValue never treats this table as the
    // owner and always copies the inherited property.
    return nullptr;
}

void tUIMetaData::mGetProperties(tPropertyMap& out)
{
    // The parent's map is filled first, then own entries overwrite equal names, so an overriding
    // copy replaces the inherited property in the result.
    mGetParentProperties(out);
    for (const auto& entry : fProperties)
        out[entry.first] = entry.second;
}

void tUIMetaData::mGetParentProperties(tPropertyMap& out)
{
    // Whatever out held is discarded, even at the root.
    out.clear();
    if (tUIMetaData* parent = mGetParentMetaData())
        parent->mGetProperties(out);
}

tUIProperty* tUIMetaData::mGetPropertyByName(const tString& name)
{
    // The first table up the chain holding the name wins, so a class's own copy hides its base's.
    for (tUIMetaData* table = this; table != nullptr; table = table->mGetParentMetaData())
    {
        auto entry = table->fProperties.find(name);
        if (entry != table->fProperties.end())
            return entry->second;
    }
    return nullptr;
}

tUIProperty* tUIMetaData::mGetParentPropertyByName(const tString& name)
{
    tUIMetaData* parent = mGetParentMetaData();
    return parent != nullptr ? parent->mGetPropertyByName(name) : nullptr;
}

void tUIMetaData::mAddProperty(const tString& name, tUIProperty* property)
{
    if (property == nullptr)
        return;
    // emplace never replaces, so the first property under a name stays.
    auto [entry, added] = fProperties.emplace(name, property);
    // A second property under a held name would be lost otherwise.
    if (!added)
        delete property;
}

bool tUIMetaData::mIsPropertySet(const tUIObject* obj, tUIProperty* property) const
{
    return obj != nullptr && property != nullptr &&
           property->mGetValueSource(obj) != tUIProperty::kValueSourceUnset;
}

bool tUIMetaData::mIsPropertySet(const tUIObject* obj, const tString& name)
{
    return mIsPropertySet(obj, mGetPropertyByName(name));
}

tUIProperty* tUIMetaData::mGetDefaultProperty()
{
    // An empty default name means no default property, with no lookup.
    if (fDefaultPropertyName.mIsEmpty())
        return nullptr;
    return mGetPropertyByName(fDefaultPropertyName);
}

void tUIMetaData::mClearProperties(uint32_t id, bool withAncestors)
{
    // With withAncestors false the loop stops after this table.
    for (tUIMetaData* table = this; table != nullptr;
         table = withAncestors ? table->mGetParentMetaData() : nullptr)
    {
        for (auto& entry : table->fProperties)
            entry.second->mClearValue(id);
    }
}

void tUIMetaData::mClearScreenProperties()
{
    // Only this table's own properties; inherited ones are reached through their own tables.
    for (auto& entry : fProperties)
        entry.second->mClearScreenValues();
}
