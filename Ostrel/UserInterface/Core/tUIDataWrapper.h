#pragma once

#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIObject.h"

// The base of the value objects that "Font" and "Image" elements fill.
class tUIDataWrapper : public tUIObject
{
public:
    using tMetaDataParent = tUIObject;
    static constexpr const char* kClassName = "tUIDataWrapper";
    static constexpr eUIObjectType kObjectType = kObjectTypeDataWrapper;

    tUIMetaData* mGetMetaData() const override;
    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);
};
