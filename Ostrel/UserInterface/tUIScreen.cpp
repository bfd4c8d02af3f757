#include "UserInterface/tUIScreen.h"

tUIScreen::tUIScreen()
{
    fWidthAutoSizeMode = kAutoSizeModeFillParent;
    fHeightAutoSizeMode = kAutoSizeModeFillParent;
    fHitMode = kHitModeChildren;
}

tUIScreen::~tUIScreen() = default;

bool tUIScreen::mAddControl(tUIControl* child, tUIScreen* screen)
{
    return tUIControl::mAddControl(child, screen ? screen : this);
}

void tUIScreen::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
