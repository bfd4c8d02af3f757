#pragma once

#include "UserInterface/Core/tUIContentControl.h"

// The plain content control: a panel with one child, drawn by the panel
// renderer and transparent by default. Made in code, not from layouts.
class tContainerControl : public tUIContentControl
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tContainerControl";

    tContainerControl();
    ~tContainerControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);

    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
};
