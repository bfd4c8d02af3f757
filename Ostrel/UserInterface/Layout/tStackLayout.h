#pragma once

#include "UserInterface/Core/tUIControl.h"

// A panel that stacks its children one after the other, top to bottom or left
// to right, in child order. Children that fill along the stack share the room
// the others leave; collapsed and top-most children take no part.
class tStackLayout : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tStackLayout";

    tStackLayout();
    ~tStackLayout() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;

    void mSetOrientation(eOrientation orientation);
    eOrientation mGetOrientation() const { return fOrientation; }

    // The current arrangement, done once more when it leaves a child invalid.
    void mArrangeChildren(tUIRect& rect) override;
    void mGetSizeContainingChildren(long& width, long& height) override;
    bool mLayoutDependsOnChildren() const override { return true; }
    bool mChildLayoutDependsOnSiblings() override { return true; }
    bool mHasSomethingToDraw() const override;
    void mGetDefaultRendererName(tString& name) const override;

    // Each false when some child is still invalid afterwards.
    virtual bool mArrangeChildrenHorizontally(const tUIRect& rect);
    virtual bool mArrangeChildrenVertically(const tUIRect& rect);

    // The height left for control in its vertical stack; may be negative.
    static long mGetRemainingHeightInStackForControl(tUIControl* control);

private:
    bool mArrangeAlong(const tUIRect& rect, bool vertical);

    eOrientation fOrientation = kOrientationVertical;
    bool (tStackLayout::*fArrange)(const tUIRect&) = &tStackLayout::mArrangeChildrenVertically;
};
