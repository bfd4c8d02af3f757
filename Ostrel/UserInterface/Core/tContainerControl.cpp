/*
 * Declares the container's class table, tag name and default renderer name; its table differs from
 * the parent's only in the Color default.
 */
#include "UserInterface/Core/tContainerControl.h"

#include "UserInterface/Core/tObjectMetaData.h"

tContainerControl::tContainerControl() = default;

tContainerControl::~tContainerControl() = default;

tUIMetaData* tContainerControl::mStaticGetMetaData()
{
    return tObjectMetaData<tContainerControl>::mGetInstance();
}

tUIMetaData* tContainerControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tContainerControl::mDeclareMetaData(tUIMetaData& table)
{
    // Alpha 0 makes the background step skip the colour fill unless a Color is set.
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
}

void tContainerControl::mGetTagNameImpl(tString& out) const
{
    out = tString("Container");
}

void tContainerControl::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
