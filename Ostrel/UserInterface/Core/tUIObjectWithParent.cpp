/*
 * Gives the parent-holding object its own class table, which is empty, and raises its
 * parent-changed event on each parent assignment.
 */
#include "UserInterface/Core/tUIObjectWithParent.h"

#include "UserInterface/Core/tObjectMetaData.h"

tUIMetaData* tUIObjectWithParent::mGetMetaData() const
{
    return mStaticGetMetaData();
}

tUIMetaData* tUIObjectWithParent::mStaticGetMetaData()
{
    return tObjectMetaData<tUIObjectWithParent>::mGetInstance();
}

void tUIObjectWithParent::mDeclareMetaData(tUIMetaData&)
{
}

void tUIObjectWithParent::mSetParent(tUIObject* parent)
{
    fParent = parent;
    // A parent change has no modifier keys, so the arguments carry none.
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fParentChangedEvent.mInvoke(this, &args);
}
