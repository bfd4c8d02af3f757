/*
 * Sets up the root control so that it fills its parent on both axes and lets hits through only to
 * its children. The constructor sets the same values on the instance that mDeclareMetaData makes
 * the class table's defaults, so a screen read from a layout and one built in code start alike. It
 * draws with whatever renderer is registered as "DefaultSimplePanel".
 */
#include "UserInterface/tUIScreen.h"

#include "UserInterface/tObjectMetaData.h"

tUIScreen::tUIScreen()
{
    mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    mSetHitMode(kHitModeChildren);
}

tUIMetaData* tUIScreen::mStaticGetMetaData()
{
    return tObjectMetaData<tUIScreen>::mGetInstance();
}

tUIMetaData* tUIScreen::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tUIScreen::mDeclareMetaData(tUIMetaData& table)
{
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eHitMode>(tString("HitMode"), kHitModeChildren);
}

tUIScreen::~tUIScreen() = default;

bool tUIScreen::mAddControl(tUIControl* child, tUIScreen* screen)
{
    // With no screen given, the child is added against this screen; a screen that is passed goes
    // through unchanged.
    return tUIControl::mAddControl(child, screen ? screen : this);
}

void tUIScreen::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
