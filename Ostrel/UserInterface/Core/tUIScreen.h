#pragma once

#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUITheme.h"

class tUISkin;

// The root of what is shown: the manager's current screen holds the tree that
// takes part in input, layout and drawing, and is where added controls find
// their skins. It fills the window and is never itself hit.
class tUIScreen : public tUIContentControl
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tUIScreen";

    tUIScreen();
    ~tUIScreen() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);

    tUIScreen* mGetScreen() override { return this; }
    // Skins applied while a child is added are found through this screen, even
    // before it is installed.
    bool mAddControl(tUIControl* child, tUIScreen* screen = nullptr) override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFillParent; }
    void mGetDefaultRendererName(tString& name) const override;

    // Skins, themes and the design size (tUIScreen.cpp).
    tUITheme* mGetTheme() const { return fTheme; }
    // Not owned; the whole tree is dressed again.
    void mSetTheme(tUITheme* theme);
    void mApplyTheme();
    // The set theme's answer first, then the screen's own default theme's.
    tUISkin* mGetDefaultSkinByType(const tString& type) const;
    tUISkin* mGetSkinByName(const tString& type, const tString& name) const;
    // Into the own default theme; false for null or a skin the theme refuses
    // (it stays the caller's).
    bool mAddSkinToDefaultTheme(tUISkin* skin);
    tUITheme& mGetDefaultTheme() { return fDefaultTheme; }
    // 0 or less: none, the window's size counts as designed.
    long mGetDesignWidth() const { return fDesignWidth; }
    long mGetDesignHeight() const { return fDesignHeight; }
    void mSetDesignSize(long width, long height);

private:
    tUITheme* fTheme = nullptr; // not owned
    tUITheme fDefaultTheme;
    int32_t fDesignWidth = 0;
    int32_t fDesignHeight = 0;
};
