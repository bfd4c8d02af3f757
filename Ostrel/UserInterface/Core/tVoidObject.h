#pragma once

#include "UserInterface/Core/tUIMetaData.h"

// The root of every chain of class tables: declares nothing and owns every
// name no table below it holds.
class tVoidObjectMetaData : public tUIMetaData
{
public:
    tUIMetaData* mGetOwnerOfProperty(const tString& name) override;
};

class tVoidObject
{
public:
    static tUIMetaData* mStaticGetMetaData();
};
