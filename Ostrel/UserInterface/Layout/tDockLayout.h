#pragma once

#include "UserInterface/Core/tUIControl.h"

// A panel that docks its children, in child order, to the top, bottom, left
// or right of the room still free; the last child without a side fills the
// rest. The side is an attached property ("Dock") stored per child, so a
// control keeps it when it moves to another parent.
class tDockLayout : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tDockLayout";

    tDockLayout();
    ~tDockLayout() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;

    // Nothing for a null control; the parent's layout is redone.
    static void mSetDock(tUIControl* control, eDock dock);
    // Only a side stored for the control counts: false without one.
    static bool mGetDock(tUIControl* control, eDock& dock);
    bool mGetFillClientArea() const;
    void mSetFillClientArea(bool fill);

    void mArrangeChildren(tUIRect& rect) override;
    bool mLayoutDependsOnChildren() const override { return true; }
    bool mChildLayoutDependsOnSiblings() override { return true; }
    bool mHasSomethingToDraw() const override;
    void mGetDefaultRendererName(tString& name) const override;

    // The panels' rule: a visible colour, a background, or a visible border.
    static bool mPanelHasSomethingToDraw(const tUIControl* panel);
};
