/*
 * Stacks the children that are neither collapsed nor top-most one after another, along a vertical
 * or horizontal axis chosen by the Orientation property. When that property changes,
 * mOnPropertyChanged caches the orientation in fOrientation, marks child sizes stale and points
 * fArrange at the matching arrangement method. mArrangeChildren then calls that method on the
 * client area. Arrangement measures fixed children, then fill ones, then moves each taking part
 * into place, and runs once more if any child's layout is still invalid.
 */
#include "UserInterface/Layout/tStackLayout.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUILayoutMath.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <vector>

namespace
{

const tString& kOrientation()
{
    static const tString name("Orientation");
    return name;
}

// The same test decides membership for both sizing and arrangement, so a top-most or collapsed
// child is never measured, arranged or moved here.
bool TakesPart(const tUIControl* child)
{
    return child->mGetVisibility() != kVisibilityCollapsed && !child->mIsTopMost();
}

} // namespace

tStackLayout::tStackLayout()
{
    fFocusOnClick = false;
}

tStackLayout::~tStackLayout() = default;

tUIMetaData* tStackLayout::mStaticGetMetaData()
{
    return tObjectMetaData<tStackLayout>::mGetInstance();
}

tUIMetaData* tStackLayout::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tStackLayout::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<eOrientation>(
        kOrientation(), kPropertyNotifyOwner | kPropertyAffectsLayout, kOrientationVertical);
    // A fully transparent default colour leaves the panel nothing to draw by colour alone, under
    // the rule mHasSomethingToDraw applies.
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<bool>(tString("FocusOnClick"), false);
}

void tStackLayout::mGetTagNameImpl(tString& out) const
{
    out = tString("StackLayout");
}

void tStackLayout::mOnPropertyChanged(const tUIProperty* property)
{
    // The base handler runs for every property; only an Orientation change does more.
    tUIControl::mOnPropertyChanged(property);
    if (!property || tString::mStrCmp(property->fName, kOrientation(), -1) != 0)
        return;
    // The cache lets sizing and mGetRemainingHeightInStackForControl read the orientation without
    // a metadata lookup.
    mGetMetaData()->mGetPropertyValue<eOrientation>(this, kOrientation(), fOrientation);
    fChildrenSizeValid = false; // measured along the other axis now
    // Any value other than horizontal arranges vertically.
    fArrange = fOrientation == kOrientationHorizontal ? &tStackLayout::mArrangeChildrenHorizontally
                                                      : &tStackLayout::mArrangeChildrenVertically;
}

void tStackLayout::mSetOrientation(eOrientation orientation)
{
    mGetMetaData()->mSetPropertyValue<eOrientation>(this, kOrientation(), orientation);
}

void tStackLayout::mArrangeChildren(tUIRect& rect)
{
    tUIRect client;
    mGetClientArea(tUIRect(0, 0, rect.fWidth, rect.fHeight), client);
    // A false result means some child was still out of date after its move; the second pass starts
    // from the sizes the first settled, and its own result is not checked.
    if (!(this->*fArrange)(client))
        (this->*fArrange)(client); // twice at most
}

bool tStackLayout::mArrangeChildrenHorizontally(const tUIRect& rect)
{
    return mArrangeAlong(rect, false);
}

bool tStackLayout::mArrangeChildrenVertically(const tUIRect& rect)
{
    return mArrangeAlong(rect, true);
}

// Fixed children are measured first, in the free room that shrinks after
// each; fill children then share the rest; finally all are placed one after
// the other in child order.
bool tStackLayout::mArrangeAlong(const tUIRect& rect, bool vertical)
{
    // Walking a copy keeps the sequence fixed even if arranging a child alters fControls.
    const tControlList children(fControls);
    std::vector<int64_t> offsets(children.size(), 0);
    std::vector<int64_t> extents(children.size(), 0);
    // The walk over the fixed children notes the fill ones, and whether each
    // takes part: the later walks read no more of the children they pass over.
    std::vector<std::size_t> filling;
    std::vector<bool> takesPart(children.size(), false);
    tUIRect free = rect;
    // The first pass (fills false) walks every child in order; the second walks only the indices
    // collected in filling, in the room the fixed children left.
    for (const bool fills : {false, true})
        for (std::size_t k = 0; k < (fills ? filling.size() : children.size()); ++k)
        {
            const std::size_t i = fills ? filling[k] : k;
            tUIControl* child = children[i];
            if (!fills)
            {
                if (i + 1 < children.size())
                    children[i + 1]->mPrefetchForArrange(); // siblings lie apart in memory
                if (!TakesPart(child))
                    continue;
                takesPart[i] = true;
                const eAutoSizeMode mode =
                    vertical ? child->mGetHeightAutoSizeMode() : child->mGetWidthAutoSizeMode();
                // Fill children are deferred so they get only the room left after all fixed
                // children, wherever they sit in the order.
                if (mode == kAutoSizeModeFillParent)
                {
                    filling.push_back(i);
                    continue;
                }
            }
            child->mInvalidateLayout(true);
            child->mArrange(free);
            // Valid right after its arrangement: no layout on the way.
            const tUIRect& arranged = child->mGetActualRect();
            const tUIThickness margin = child->mGetMargin();
            if (vertical)
            {
                // The offset keeps any shift the child's arrangement gave it inside the room, such
                // as its margin or alignment, so the final move preserves it.
                offsets[i] = int64_t(arranged.fTop) - free.fTop;
                // The extent is what the child takes along the axis: margins 4 and 6 around a
                // height of 20 give 30.
                extents[i] =
                    qLayoutSigned(margin.fTop) + arranged.fHeight + qLayoutSigned(margin.fBottom);
            }
            else
            {
                offsets[i] = int64_t(arranged.fLeft) - free.fLeft;
                extents[i] =
                    qLayoutSigned(margin.fLeft) + arranged.fWidth + qLayoutSigned(margin.fRight);
            }
            // All fill children are arranged in the same leftover room; none shrinks it for the
            // next.
            if (fills)
                continue;
            int32_t& start = vertical ? free.fTop : free.fLeft;
            int32_t& length = vertical ? free.fHeight : free.fWidth;
            // Free top 10, height 100 and extent 30 leave top 40, height 70; an extent past the
            // length floors the length at 0 while the start still advances.
            start = qLayoutClamp(int64_t(start) + extents[i]);
            length = qLayoutClamp(std::max<int64_t>(0, int64_t(length) - extents[i]));
        }

    bool allValid = true;
    // Placement restarts at the client rect's start and follows child order, so a fill child lands
    // between its neighbours rather than after all fixed ones.
    int64_t position = vertical ? rect.fTop : rect.fLeft;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        if (!takesPart[i])
            continue;
        tUIControl* child = children[i];
        const tUIRect& arranged = child->mGetActualRect();
        // Position 40 with offset 4 puts the child at 44; position then grows by the child's
        // extent.
        const int32_t place = qLayoutClamp(position + offsets[i]);
        if (vertical)
            child->mMoveActualRectTo(arranged.fLeft, place);
        else
            child->mMoveActualRectTo(place, arranged.fTop);
        position = qLayoutClamp(position + extents[i]);
        // Read after the move, so any child still invalid makes mArrangeChildren repeat the
        // arrangement.
        if (child->mIsLayoutInvalid())
            allValid = false;
    }
    return allValid;
}

void tStackLayout::mGetSizeContainingChildren(long& width, long& height)
{
    int64_t w = 0;
    int64_t h = 0;
    // As in arrangement, any orientation other than horizontal counts as vertical.
    const bool vertical = fOrientation != kOrientationHorizontal;
    for (std::size_t i = 0; i < fControls.size(); ++i)
    {
        tUIControl* child = fControls[i];
        if (!TakesPart(child))
            continue;
        long childWidth = 0;
        long childHeight = 0;
        // A uniform width follows the height, which is asked first.
        if (child->mGetWidthAutoSizeMode() == kAutoSizeModeUniform)
        {
            // The running totals w and h are passed as the available size, together with this
            // stack's own auto-size modes.
            childHeight = child->mGetDesiredHeightAsChild(long(w), long(h), fHeightAutoSizeMode);
            childWidth = child->mGetDesiredWidthAsChild(long(w), long(h), fWidthAutoSizeMode);
        }
        else
        {
            childWidth = child->mGetDesiredWidthAsChild(long(w), long(h), fWidthAutoSizeMode);
            childHeight = child->mGetDesiredHeightAsChild(long(w), long(h), fHeightAutoSizeMode);
        }
        const tUIThickness margin = child->mGetMargin();
        const int64_t across =
            qLayoutSigned(margin.fLeft) + childWidth + qLayoutSigned(margin.fRight);
        const int64_t down =
            qLayoutSigned(margin.fTop) + childHeight + qLayoutSigned(margin.fBottom);
        if (vertical)
        {
            // Heights add up and the width is the widest child with margins: children 30 and 50
            // high, 80 and 60 wide, give 80 by 80.
            h = qLayoutClamp(h + down);
            w = std::max(w, int64_t(qLayoutClamp(across)));
        }
        else
        {
            w = qLayoutClamp(w + across);
            h = std::max(h, int64_t(qLayoutClamp(down)));
        }
    }
    // Border and padding on both sides are added last, so an empty stack measures just its frame.
    width = qLayoutClamp(w + qLayoutSigned(fBorderThickness.fLeft) + qLayoutSigned(fPadding.fLeft) +
                         qLayoutSigned(fPadding.fRight) + qLayoutSigned(fBorderThickness.fRight));
    height =
        qLayoutClamp(h + qLayoutSigned(fBorderThickness.fTop) + qLayoutSigned(fPadding.fTop) +
                     qLayoutSigned(fPadding.fBottom) + qLayoutSigned(fBorderThickness.fBottom));
}

long tStackLayout::mGetRemainingHeightInStackForControl(tUIControl* control)
{
    // Only a direct parent that is a stack counts; a null control or any other parent gives 0.
    tStackLayout* stack = control ? dynamic_cast<tStackLayout*>(control->mGetParent()) : nullptr;
    if (!stack)
        return 0;
    const int64_t height = stack->mGetActualHeight(false);
    // A fit-children stack or a non-vertical one reports no leftover: a horizontal stack gives its
    // full actual height, every other such case gives 0.
    if (stack->mGetHeightAutoSizeMode() == kAutoSizeModeFitChildren ||
        stack->fOrientation != kOrientationVertical)
        return stack->fOrientation == kOrientationHorizontal ? long(height) : 0;
    const tUIThickness padding = stack->mGetPadding();
    // Height 200 with padding 5 and 5, two children with margins 2 and 2 each, and a sibling 60
    // high leaves 200 - 10 - 8 - 60 = 122.
    int64_t rest = height - qLayoutSigned(padding.fTop) - qLayoutSigned(padding.fBottom);
    // Collapsed children count as well.
    for (tUIControl* child : stack->fControls)
    {
        const tUIThickness margin = child->mGetMargin();
        rest -= qLayoutSigned(margin.fTop) + qLayoutSigned(margin.fBottom);
        if (child != control)
            rest -= child->mGetActualHeight(false);
    }
    return qLayoutClamp(rest);
}

bool tStackLayout::mHasSomethingToDraw() const
{
    // Uses the panel rule shared with the dock and direct layouts.
    return tDockLayout::mPanelHasSomethingToDraw(this);
}

void tStackLayout::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}
