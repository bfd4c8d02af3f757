/*
 * Keeps each object's value source, keyed by object id, and forwards change notifications to the
 * object itself.
 */
#include "UserInterface/Core/tUIProperty.h"

#include "UserInterface/Core/tUIObject.h"

tUIProperty::tUIProperty(const tString& name, uint32_t flags, const tString& documentation,
                         const tString& typeName)
    : fFlags(flags), fName(name), fDocumentation(documentation), fTypeName(typeName)
{
}

tUIProperty::~tUIProperty() = default;

void tUIProperty::mChangeValueSource(tUIObject* obj, eValueSource source)
{
    // Only an existing entry is updated, so an object with no value never gains a source here.
    auto entry = fValueSources.find(gGetUIObjectId(obj));
    if (entry != fValueSources.end())
        entry->second = source;
}

tUIProperty::eValueSource tUIProperty::mGetValueSource(const tUIObject* obj) const
{
    // A null object maps to id 0, which is never handed out, so it reads as unset.
    auto entry = fValueSources.find(gGetUIObjectId(obj));
    return entry != fValueSources.end() ? entry->second : kValueSourceUnset;
}

bool tUIProperty::mHasValue(const tUIObject* obj) const
{
    return fValueSources.count(gGetUIObjectId(obj)) != 0;
}

void tUIProperty::mOnInstancePropertyChanging(tUIObject* obj) const
{
    obj->mOnPropertyChanging(this);
}

void tUIProperty::mOnInstancePropertyChanged(tUIObject* obj) const
{
    obj->mOnPropertyChanged(this);
}
