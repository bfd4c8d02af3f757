#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"

// A control with one content child, its first child: buttons, list items,
// scroll containers and the screen build on it. Abstract: subclasses name
// their renderer.
class tUIContentControl : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tUIContentControl";
    static constexpr eUIObjectType kObjectType = kObjectTypeContent;

    tUIContentControl();
    ~tUIContentControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);

    // The first child; null without children.
    virtual tUIControl* mGetContent() const;
    // A single child is taken out (not deleted) and content appended; null
    // only takes it out. With several children nothing is taken out.
    virtual void mSetContent(tUIControl* content);
    // Offered the text of the control's layout element; whether it used it.
    virtual bool mLoadUnhandledSerializeContent(const tString& text);

    eHorzAlignment mGetHorizontalContentAlignment() const;
    void mSetHorizontalContentAlignment(eHorzAlignment alignment);
    eVertAlignment mGetVerticalContentAlignment() const;
    void mSetVerticalContentAlignment(eVertAlignment alignment);
    eAutoSizeMode mGetContentWidthAutoSizeMode() const;
    void mSetContentWidthAutoSizeMode(eAutoSizeMode mode);
    eAutoSizeMode mGetContentHeightAutoSizeMode() const;
    void mSetContentHeightAutoSizeMode(eAutoSizeMode mode);
};
