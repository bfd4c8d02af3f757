/*
 * Each object takes the next id from a shared counter. Its name lives in the class table like any
 * property value, declared with kPropertyNotifyOwner, and mOnPropertyChanged copies it into fName
 * so mGetName needs no table lookup. On destruction the id goes to the UI manager, which clears
 * the values stored under it.
 */
#include "UserInterface/Core/tUIObject.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUITypedProperty.h"

uint32_t tUIObject::fNextUIObjectId = 1;

namespace
{

const tString& NameProperty()
{
    static const tString name("Name");
    return name;
}

} // namespace

// Ids count up from 1, which leaves 0 for gGetUIObjectId's null case.
tUIObject::tUIObject() : fId(fNextUIObjectId++)
{
}

tUIObject::~tUIObject()
{
    tUIManager::mClearProperties(fId, false);
}

void tUIObject::mGetTagNameImpl(tString& out) const
{
    out = tString();
}

tUIMetaData* tUIObject::mGetMetaData() const
{
    return mStaticGetMetaData();
}

tUIMetaData* tUIObject::mStaticGetMetaData()
{
    return tObjectMetaData<tUIObject>::mGetInstance();
}

void tUIObject::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<tString>(NameProperty(), kPropertyNotifyOwner, tString());
}

void tUIObject::mOnPropertyChanged(const tUIProperty* property)
{
    // Properties other than the name pass through untouched; the name is compared by value, not by
    // address.
    if (property == nullptr || !qUIValuesEqual(property->fName, NameProperty()))
        return;
    if (auto* name = dynamic_cast<const tUITypedProperty<tString>*>(property))
        fName = name->mGetValue(this);
}

void tUIObject::mOnPropertyChanging(const tUIProperty*)
{
}

void tUIObject::mSetName(const tString& name)
{
    mGetMetaData()->mSetPropertyValue(this, NameProperty(), name);
}

uint32_t gGetUIObjectId(const tUIObject* object)
{
    return object != nullptr ? object->mGetId() : 0;
}
