#pragma once

#include "UserInterface/tUIContentControl.h"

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
};
