/*
 * Gives tUIDataWrapper one shared metadata object through tObjectMetaData; it declares no
 * properties.
 */
#include "UserInterface/tUIDataWrapper.h"

#include "UserInterface/tObjectMetaData.h"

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
