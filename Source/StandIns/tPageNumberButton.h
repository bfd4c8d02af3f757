#pragma once

#include "UserInterface/Controls/tButton.h"

// The title browser's page button, so far only a push button under its own
// tag, table and renderer name; its page number and digit strip come with the
// title browser.
class tPageNumberButton : public tButton
{
public:
    using tMetaDataParent = tButton;
    static constexpr const char* kClassName = "tPageNumberButton";
    static constexpr const char* kTagName = "PageNumberButton";

    tPageNumberButton();
    ~tPageNumberButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
};
