#pragma once

#include "UserInterface/Core/tUIControl.h"

// The free-form panel: it fills its parent and places its children by their
// own position, size and alignment.
class tDirectLayout : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tDirectLayout";

    tDirectLayout();
    ~tDirectLayout() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;

    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFillParent; }
    bool mHasSomethingToDraw() const override;
    void mGetDefaultRendererName(tString& name) const override;
};
