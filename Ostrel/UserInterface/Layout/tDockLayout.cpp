#include "UserInterface/Layout/tDockLayout.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUILayoutMath.h"

namespace
{

const tString& kDock()
{
    static const tString name("Dock");
    return name;
}

const tString& kFillClientArea()
{
    static const tString name("FillClientArea");
    return name;
}

// What is left of a length once a strip of the given extent is taken off.
int32_t Less(int32_t length, int64_t extent)
{
    return qLayoutClamp(std::max<int64_t>(0, int64_t(length) - extent));
}

} // namespace

tDockLayout::tDockLayout()
{
    fFocusOnClick = false;
}

tDockLayout::~tDockLayout() = default;

tUIMetaData* tDockLayout::mStaticGetMetaData()
{
    return tObjectMetaData<tDockLayout>::mGetInstance();
}

tUIMetaData* tDockLayout::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tDockLayout::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<bool>(kFillClientArea(), kPropertyNotifyOwner | kPropertyAffectsLayout,
                                 true);
    table.mDeclareProperty<eDock>(
        kDock(), kPropertyAttached | kPropertyNotifyOwner | kPropertyAffectsLayout, kDockLeft);
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<bool>(tString("FocusOnClick"), false);
}

void tDockLayout::mGetTagNameImpl(tString& out) const
{
    out = tString("DockLayout");
}

void tDockLayout::mSetDock(tUIControl* control, eDock dock)
{
    if (!control)
        return;
    mStaticGetMetaData()->mSetPropertyValue<eDock>(control, kDock(), dock);
    if (tUIControl* parent = control->mGetParent())
        parent->mInvalidateLayout(false);
}

bool tDockLayout::mGetDock(tUIControl* control, eDock& dock)
{
    tUIProperty* property = mStaticGetMetaData()->mGetPropertyByName(kDock());
    if (!control || !property || !property->mHasValue(control))
        return false;
    return mStaticGetMetaData()->mGetPropertyValue<eDock>(control, kDock(), dock);
}

bool tDockLayout::mGetFillClientArea() const
{
    bool fill = true;
    mGetMetaData()->mGetPropertyValue<bool>(this, kFillClientArea(), fill);
    return fill;
}

void tDockLayout::mSetFillClientArea(bool fill)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kFillClientArea(), fill);
}

// Top and left children are arranged in the whole free room and take what
// they used; bottom and right ones are measured first and arranged in a strip
// of that size. A side outside the four counts as none.
//
// Of the children without a side only the last fills. The others are no part
// of the docking; one whose layout is out of date would be laid out by the
// next layout pass in the panel's client area, and its new size would make the
// panel arrange all of its children again, once for each such child. They are
// arranged there now instead, while the panel is out of date itself.
void tDockLayout::mArrangeChildren(tUIRect& rect)
{
    tUIRect client;
    mGetClientArea(tUIRect(0, 0, rect.fWidth, rect.fHeight), client);
    tUIRect free = client;
    tUIControl* fill = nullptr;
    tControlList passedOver;
    const tControlList children(fControls);
    for (tUIControl* child : children)
    {
        if (child->mGetVisibility() == kVisibilityCollapsed)
            continue;
        eDock side = kDockLeft;
        if (!mGetDock(child, side) || side < kDockLeft || side > kDockBottom)
        {
            if (fill != nullptr && fill->mIsLayoutInvalid())
                passedOver.push_back(fill);
            fill = child;
            continue;
        }
        const tUIThickness margin = child->mGetMargin();
        const int64_t across = qLayoutSigned(margin.fLeft) + qLayoutSigned(margin.fRight);
        const int64_t down = qLayoutSigned(margin.fTop) + qLayoutSigned(margin.fBottom);
        switch (side)
        {
        case kDockTop:
        {
            child->mArrange(free);
            const int64_t extent = down + child->mGetActualHeight(false);
            free.fTop = qLayoutClamp(int64_t(free.fTop) + extent);
            free.fHeight = Less(free.fHeight, extent);
            break;
        }
        case kDockLeft:
        {
            child->mArrange(free);
            const int64_t extent = across + child->mGetActualWidth(false);
            free.fLeft = qLayoutClamp(int64_t(free.fLeft) + extent);
            free.fWidth = Less(free.fWidth, extent);
            break;
        }
        case kDockBottom:
        {
            const int64_t strip = down + child->mGetDesiredHeight(free.fWidth, free.fHeight);
            child->mArrange(tUIRect(free.fLeft,
                                    qLayoutClamp(int64_t(free.fTop) + free.fHeight - strip),
                                    free.fWidth, qLayoutClamp(strip)));
            free.fHeight = Less(free.fHeight, down + child->mGetActualHeight(false));
            break;
        }
        case kDockRight:
        {
            const int64_t strip = across + child->mGetDesiredWidth(free.fWidth, free.fHeight);
            child->mArrange(tUIRect(qLayoutClamp(int64_t(free.fLeft) + free.fWidth - strip),
                                    free.fTop, qLayoutClamp(strip), free.fHeight));
            free.fWidth = Less(free.fWidth, across + child->mGetActualWidth(false));
            break;
        }
        }
    }
    if (fill)
    {
        // A top-most filler covers the whole panel, border and docked strips
        // included.
        if (fill->mIsTopMost())
            free = tUIRect(0, 0, rect.fWidth, rect.fHeight);
        fill->mArrange(free);
    }
    for (tUIControl* child : passedOver)
        child->mArrange(client);
}

bool tDockLayout::mPanelHasSomethingToDraw(const tUIControl* panel)
{
    return panel && panel->mHasPanelPaint();
}

bool tDockLayout::mHasSomethingToDraw() const
{
    return mPanelHasSomethingToDraw(this);
}

void tDockLayout::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
