/*
 * Sets up the root screen: it fills its parent, passes hits to its children, and its meta data
 * gives the matching property defaults so they agree with what the constructor sets. Skin lookups
 * ask the set theme first and fall back to the screen's own default theme. Setting a theme dresses
 * the content again through this screen, and mAddControl makes this screen the one a child's skins
 * come from unless another is given.
 */
#include "UserInterface/Core/tUIScreen.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUISkin.h"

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
    // A screen's default colour has all four components 0.
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eHitMode>(tString("HitMode"), kHitModeChildren);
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

// Skins and themes

void tUIScreen::mSetTheme(tUITheme* theme)
{
    fTheme = theme;
    mApplyTheme();
}

void tUIScreen::mApplyTheme()
{
    // Dressed from this screen's theme even while another screen is on show.
    if (tUIControl* content = mGetContent())
        content->mApplySkin(true, this);
}

tUISkin* tUIScreen::mGetDefaultSkinByType(const tString& type) const
{
    if (fTheme)
        if (tUISkin* skin = fTheme->mGetDefaultSkinByType(type))
            return skin;
    return fDefaultTheme.mGetDefaultSkinByType(type);
}

tUISkin* tUIScreen::mGetSkinByName(const tString& type, const tString& name) const
{
    if (fTheme)
        if (tUISkin* skin = fTheme->mGetSkinByName(type, name))
            return skin;
    return fDefaultTheme.mGetSkinByName(type, name);
}

bool tUIScreen::mAddSkinToDefaultTheme(tUISkin* skin)
{
    // Null is refused here, so the theme never sees it.
    return skin && fDefaultTheme.mAddSkin(skin);
}

void tUIScreen::mSetDesignSize(long width, long height)
{
    // Kept as given, without clamping, so 0 or less stays and means no design size.
    fDesignWidth = int32_t(width);
    fDesignHeight = int32_t(height);
}
