#pragma once

#include "UserInterface/Core/tUIDataWrapper.h"

// The value object of "Font" elements: one property per attribute, each with
// the engine's default font value. Its "Name" is an override in its own table,
// so that it is cleared and defaulted with the other attributes.
class tUIFontDataWrapper : public tUIDataWrapper
{
public:
    using tMetaDataParent = tUIDataWrapper;
    static constexpr const char* kClassName = "tUIFontDataWrapper";

    tUIFontDataWrapper();

    void mGetTagNameImpl(tString& out) const override;
    tUIMetaData* mGetMetaData() const override;
    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);
};
