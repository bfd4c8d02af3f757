#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIObjectWithParent.h"
#include "UserInterface/Core/tUIPropertyWithHandler.h"
#include "UserInterface/Core/tUITypedProperty.h"
#include "UserInterface/Core/tUITypedPropertyWithHandler.h"
#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>
#include <map>

// How the layout loader treats an element of a class (its children and text).
enum eUIObjectType : int32_t
{
    kObjectTypePlain = 0,   // children are child controls; text is an error
    kObjectTypeLeaf = 1,    // children are an error; text sets the default property
    kObjectTypeContent = 2, // children are child controls; the control takes the text
    kObjectTypeItems = 4,   // children are items; text is an error
    kObjectTypeDataWrapper = 5,
};

// The property table of one class: the properties it declares itself (and the
// copies of inherited ones whose default it overrides), and the way up to its
// base class's table. Lookups walk that chain; reads and writes by name reach
// the property objects, which hold every object's value.
class tUIMetaData
{
public:
    using tPropertyMap = std::map<tString, tUIProperty*>;

    tUIMetaData() = default;
    tUIMetaData(const tUIMetaData&) = delete;
    tUIMetaData& operator=(const tUIMetaData&) = delete;
    // Deletes every property it holds.
    virtual ~tUIMetaData();

    virtual tUIMetaData* mGetParentMetaData() { return nullptr; }
    virtual tString mGetClassName() const { return tString(); }
    // The parent table's answer; kObjectTypePlain at the root.
    virtual eUIObjectType mGetObjectType();
    // The table along the chain whose own map holds the name; null here.
    virtual tUIMetaData* mGetOwnerOfProperty(const tString& name);
    // Every visible name with the property a lookup would find.
    virtual void mGetProperties(tPropertyMap& out);

    tUIProperty* mGetPropertyByName(const tString& name);
    tUIProperty* mGetParentPropertyByName(const tString& name);
    bool mHasProperty(const tString& name) { return mGetPropertyByName(name) != nullptr; }
    // The table owns the property. Callers add only names it does not hold yet.
    void mAddProperty(const tString& name, tUIProperty* property);
    // Source code, layout or skin; an entry of source 0 is not set.
    bool mIsPropertySet(const tUIObject* obj, tUIProperty* property) const;
    bool mIsPropertySet(const tUIObject* obj, const tString& name);
    void mSetDefaultProperty(const tString& name) { fDefaultPropertyName = name; }
    // Only this table's own default-property name counts, not its parents'.
    tUIProperty* mGetDefaultProperty();
    void mGetParentProperties(tPropertyMap& out);
    // Drops an object's values from this table's own properties (and from its
    // ancestors' with withAncestors); or every object's.
    void mClearProperties(uint32_t id, bool withAncestors);
    void mClearScreenProperties();
    const tPropertyMap& mGetOwnProperties() const { return fProperties; }

    // Typed access by name, for declared value types only (tUIValueType): a
    // call with any other type does not compile. Names no table holds, and values of another type
    // than the property's, change nothing (reads return false, out unchanged).
    template <tUIValueType V>
    bool mGetPropertyValue(const tUIObject* obj, const tString& name, V& out);
    template <tUIValueType V>
    void mSetPropertyValue(tUIObject* obj, const tString& name, V value);
    template <tUIValueType V>
    void mOverridePropertyDefaultValue(const tString& name, V value);

    // Declarations of a class's table: skipped silently when the chain already
    // has the name, whose property then stands with its type, flags and default.
    template <tUIValueType V>
    void mDeclareProperty(const tString& name, uint32_t flags, const V& defaultValue);
    template <tUIValueType V, class H>
    void mDeclareHandlerProperty(const tString& name, uint32_t flags);

protected:
    tPropertyMap fProperties;
    tString fDefaultPropertyName;
};

template <tUIValueType V>
bool tUIMetaData::mGetPropertyValue(const tUIObject* obj, const tString& name, V& out)
{
    tUIProperty* property = mGetPropertyByName(name);
    if (property == nullptr || obj == nullptr)
        return false;
    if ((property->fFlags & kPropertyInherited) != 0 && !mIsPropertySet(obj, property))
    {
        auto* child = dynamic_cast<const tUIObjectWithParent*>(obj);
        const tUIObject* parent = child != nullptr ? child->mGetParent() : nullptr;
        if (parent != nullptr)
        {
            tUIMetaData* parentTable = parent->mGetMetaData();
            if (parentTable != nullptr && parentTable->mHasProperty(name) &&
                parentTable->mGetPropertyValue(parent, name, out))
                return true;
        }
    }
    if (auto* typed = dynamic_cast<tUITypedProperty<V>*>(property))
    {
        out = typed->mGetValue(obj);
        return true;
    }
    if (auto* handled = dynamic_cast<tUIPropertyWithHandler<V>*>(property))
    {
        out = handled->mGetValue(obj);
        return true;
    }
    return false;
}

template <tUIValueType V>
void tUIMetaData::mSetPropertyValue(tUIObject* obj, const tString& name, V value)
{
    tUIProperty* property = mGetPropertyByName(name);
    if (property == nullptr || obj == nullptr)
        return;
    if (auto* typed = dynamic_cast<tUITypedProperty<V>*>(property))
        typed->mSetValue(obj, value);
    else if (auto* handled = dynamic_cast<tUIPropertyWithHandler<V>*>(property))
        handled->mSetValue(obj, value);
}

template <tUIValueType V>
void tUIMetaData::mOverridePropertyDefaultValue(const tString& name, V value)
{
    if (mGetOwnerOfProperty(name) == this)
    {
        if (auto* typed = dynamic_cast<tUITypedProperty<V>*>(mGetPropertyByName(name)))
            typed->mSetDefaultValue(value);
        return;
    }
    tUIProperty* inherited = mGetPropertyByName(name);
    if (inherited == nullptr)
        return;
    tUIProperty* copy = inherited->mDuplicateProperty();
    auto* typed = dynamic_cast<tUITypedProperty<V>*>(copy);
    if (typed == nullptr)
    {
        delete copy;
        return;
    }
    typed->mSetDefaultValue(value);
    fProperties[name] = copy;
}

template <tUIValueType V>
void tUIMetaData::mDeclareProperty(const tString& name, uint32_t flags, const V& defaultValue)
{
    if (mHasProperty(name))
        return;
    mAddProperty(name, new tUITypedProperty<V>(name, flags, defaultValue, tString(),
                                               tString(tUIValueTraits<V>::kTypeName)));
}

template <tUIValueType V, class H>
void tUIMetaData::mDeclareHandlerProperty(const tString& name, uint32_t flags)
{
    if (mHasProperty(name))
        return;
    mAddProperty(name, new tUITypedPropertyWithHandler<V, H>(
                           name, flags, tString(), tString(tUIValueTraits<V>::kTypeName)));
}
