#pragma once

#include "UserInterface/Core/tUIDataWrapper.h"

// The value object of "Image" elements: the picture's path and, when given,
// its nine-slice description.
class tAutoUIBitmapDataWrapper : public tUIDataWrapper
{
public:
    using tMetaDataParent = tUIDataWrapper;
    static constexpr const char* kClassName = "tAutoUIBitmapDataWrapper";

    tAutoUIBitmapDataWrapper();

    void mGetTagNameImpl(tString& out) const override;
    tUIMetaData* mGetMetaData() const override;
    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);
};
