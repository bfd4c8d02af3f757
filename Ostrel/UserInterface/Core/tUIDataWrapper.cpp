/*
 * Ties tUIDataWrapper to its single shared metadata instance, which declares no properties of its
 * own.
 */
#include "UserInterface/Core/tUIDataWrapper.h"

#include "UserInterface/Core/tObjectMetaData.h"

tUIMetaData* tUIDataWrapper::mGetMetaData() const
{
    return mStaticGetMetaData();
}

tUIMetaData* tUIDataWrapper::mStaticGetMetaData()
{
    return tObjectMetaData<tUIDataWrapper>::mGetInstance();
}

void tUIDataWrapper::mDeclareMetaData(tUIMetaData&)
{
}
