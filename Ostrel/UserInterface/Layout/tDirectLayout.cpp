/*
 * Sets up the free-form panel's defaults and identity. The constructor sets both auto-size modes
 * to fill the parent and turns off focus on click. The metadata table declares those same values
 * as property defaults, plus a fully transparent colour. Drawing uses the panel rule shared with
 * the dock layout, and rendering uses the simple panel renderer.
 */
#include "UserInterface/Layout/tDirectLayout.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Layout/tDockLayout.h"

tDirectLayout::tDirectLayout()
{
    // These field values match the defaults overridden in mDeclareMetaData, so a change to one
    // belongs in the other.
    fWidthAutoSizeMode = kAutoSizeModeFillParent;
    fHeightAutoSizeMode = kAutoSizeModeFillParent;
    fFocusOnClick = false;
}

tDirectLayout::~tDirectLayout() = default;

tUIMetaData* tDirectLayout::mStaticGetMetaData()
{
    return tObjectMetaData<tDirectLayout>::mGetInstance();
}

tUIMetaData* tDirectLayout::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tDirectLayout::mDeclareMetaData(tUIMetaData& table)
{
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<bool>(tString("FocusOnClick"), false);
}

void tDirectLayout::mGetTagNameImpl(tString& out) const
{
    out = tString("DirectLayout");
}

bool tDirectLayout::mHasSomethingToDraw() const
{
    return tDockLayout::mPanelHasSomethingToDraw(this);
}

void tDirectLayout::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
