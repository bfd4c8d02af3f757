#include "UserInterface/Core/tVoidObject.h"

tUIMetaData* tVoidObjectMetaData::mGetOwnerOfProperty(const tString&)
{
    return this;
}

tUIMetaData* tVoidObject::mStaticGetMetaData()
{
    // Left alive at exit, as every class table is.
    static tVoidObjectMetaData* table = new tVoidObjectMetaData();
    return table;
}
