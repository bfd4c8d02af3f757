/*
 * Tests the dock, stack and direct layout panels by building small trees and comparing each
 * control's actual rect, written as "left,top widthxheight", with the expected text. Roots come
 * from the fixture's mRoot, and children are freed with the tree they join. mLayOut invalidates a
 * whole tree and arranges it in a given area, much as a first layout does. Later checks use
 * tUIManager::mUpdateLayout to see how invalidation climbs the tree and how often children are
 * arranged. Further tests cover dock-side and orientation texts, what panels report as drawable,
 * and layouts with extreme values that must still finish.
 */
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "tUILayoutTestKit.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using tRects = std::vector<std::pair<const tUIControl*, const char*>>;

// A failing check is followed by the control's name, so the table row that failed can be found.
void ExpectRects(const tRects& rects)
{
    for (const auto& [control, rect] : rects)
        EXPECT_EQ(RectOf(control), rect) << control->mGetName().mCharStr();
}

// Makes a named control of any type on the heap. It is freed only with the tree it is added to, so
// each result must go into a tree.
template <class T>
T* Named(const char* name)
{
    auto* control = new T();
    control->mSetName(tString(name));
    return control;
}

// Makes a fixed-size box with a margin and a dock side. The side is stored on the child through
// tDockLayout's static setter, so it needs no dock yet.
tBox* Docked(const char* name, unsigned long width, unsigned long height, eDock dock,
             const tUIThickness& margin)
{
    auto* box = new tBox(name);
    box->mSetSize(width, height);
    box->mSetMargin(margin);
    tDockLayout::mSetDock(box, dock);
    return box;
}

using tPanelsTest = tUILayoutTest;

TEST_F(tPanelsTest, DockedChildrenTakeStripsAndTheLastUndockedOneFills)
{
    tDockLayout* dock = mRoot<tDockLayout>();
    dock->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    tBox* top = Docked("T", 50, 10, kDockTop, tUIThickness(0, 2, 0, 3));
    tBox* left = Docked("L", 30, 0, kDockLeft, tUIThickness(1, 0, 4, 0));
    left->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
    tBox* bottom = Docked("B", 40, 20, kDockBottom, tUIThickness(0, 5, 0, 1));
    tBox* right = Docked("R", 25, 0, kDockRight, tUIThickness(2, 0, 3, 0));
    right->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
    tBox* earlierFill = mBox("F1", 5, 5);
    tBox* collapsed = Docked("C", 10, 10, kDockTop, tUIThickness(0));
    // A collapsed docked child takes no strip: left and right still start at y 15, and its own
    // rect is 0x0.
    collapsed->mSetVisibility(kVisibilityCollapsed);
    auto* fill = new tBox("F2");
    fill->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    for (tUIControl* child :
         std::initializer_list<tUIControl*>{top, left, bottom, right, earlierFill, collapsed, fill})
        dock->mAddControl(child);

    mLayOut(dock, tUIRect(0, 0, 200, 100));
    // Strips come off in child order, each with its margins. Top uses 2+10+3 = 15 rows. Left
    // starts at y 15 and uses 1+30+4 = 35 columns. Bottom uses 5+20+1 rows and sits at 100-1-20 =
    // 79. Right sits at 200-3-25 = 172. The filler gets x 35 to 170 and y 15 to 74, so it is
    // 135x59.
    ExpectRects({{dock, "0,0 200x100"},
                 {top, "0,2 50x10"},
                 {left, "1,15 30x85"},
                 {bottom, "35,79 40x20"},
                 {right, "172,15 25x59"},
                 {earlierFill, "0,0 5x5"}, // replaced as the filler: in the client area
                 {collapsed, "0,0 0x0"},
                 {fill, "35,15 135x59"}});
    // Losing the filler role does not skip a child's arrangement: it is arranged exactly once.
    EXPECT_EQ(earlierFill->fArrangements, 1);
}

TEST_F(tPanelsTest, OverfullDocksLeaveAnEmptyRoomNeverANegativeOne)
{
    tDockLayout* dock = mRoot<tDockLayout>();
    dock->mSetSize(100, 50);
    tBox* tall = Docked("T", 100, 80, kDockTop, tUIThickness(0));
    tBox* next = Docked("N", 10, 10, kDockTop, tUIThickness(0));
    tBox* wide = Docked("W", 150, 10, kDockLeft, tUIThickness(0));
    auto* fill = new tBox("F");
    fill->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    for (tUIControl* child : std::initializer_list<tUIControl*>{tall, next, wide, fill})
        dock->mAddControl(child);
    mLayOut(dock, tUIRect(0, 0, 640, 480));
    // Tall's 80 already overruns the 50-high dock, so next starts at 80 and wide at 90, still 150
    // wide though only 100 fits. The filler is left at the corner 150,90 with size 0x0 rather than
    // a negative size.
    ExpectRects(
        {{tall, "0,0 100x80"}, {next, "0,80 10x10"}, {wide, "0,90 150x10"}, {fill, "150,90 0x0"}});
}

TEST_F(tPanelsTest, ATopMostFillerCoversTheWholeDock)
{
    tDockLayout* dock = mRoot<tDockLayout>();
    dock->mSetSize(120, 80);
    dock->mSetBorderThickness(tUIThickness(2));
    dock->mSetPadding(tUIThickness(3));
    tBox* top = Docked("T", 50, 10, kDockTop, tUIThickness(0));
    auto* cover = new tBox("cover");
    cover->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    cover->mSetTopMost(true);
    dock->mAddControl(top);
    dock->mAddControl(cover);
    mLayOut(dock, tUIRect(0, 0, 640, 480));
    // Border 2 plus padding 3 put the docked child at 5,5. The top-most filler takes the dock's
    // whole 120x80, border and padding included.
    ExpectRects({{top, "5,5 50x10"}, {cover, "0,0 120x80"}});

    // Only docked children, or none: nothing fills.
    cover->mSetVisibility(kVisibilityCollapsed);
    mLayOut(dock, tUIRect(0, 0, 640, 480));
    // With the cover collapsed, the top strip keeps its place.
    EXPECT_EQ(RectOf(top), "5,5 50x10");
    tDockLayout* empty = mRoot<tDockLayout>();
    // An empty dock only has to lay out without failing; no rect is checked.
    mLayOut(empty, tUIRect(0, 0, 10, 10));
}

// The column list's header row: the corner docked right, the button row with
// side 4 filling the rest from the left edge.
TEST_F(tPanelsTest, ASideOutsideTheFourFillsTheHeaderRow)
{
    tDockLayout* header = mRoot<tDockLayout>();
    header->mSetName(tString("header"));
    header->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    auto* corner = Named<tDirectLayout>("corner");
    corner->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFillParent);
    corner->mSetBackground(new tSizedBitmap(16, 16));
    tDockLayout::mSetDock(corner, kDockRight);
    auto* buttons = Named<tStackLayout>("buttons");
    buttons->mSetOrientation(kOrientationHorizontal);
    buttons->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    tDockLayout::mSetDock(buttons, eDock(4));
    header->mAddControl(corner);
    header->mAddControl(buttons);
    tBox* name = mBox("Name", 120, 20);
    tBox* size = mBox("Size", 60, 20);
    buttons->mAddControl(name);
    buttons->mAddControl(size);

    // The header fits its children, so it takes the button row's 20 rows. The corner is 16 wide
    // from its background bitmap and fills that height. The buttons get 400 - 16 = 384 from the
    // left edge.
    mLayOut(header, tUIRect(0, 0, 400, 300));
    ExpectRects({{header, "0,0 400x20"},
                 {corner, "384,0 16x20"},
                 {buttons, "0,0 384x20"},
                 {name, "0,0 120x20"},
                 {size, "120,0 60x20"}});
    eDock side = kDockLeft;
    // A stored side outside the named four still counts as set and is written back unchanged.
    EXPECT_TRUE(tDockLayout::mGetDock(buttons, side));
    EXPECT_EQ(side, eDock(4));
}

TEST_F(tPanelsTest, DockSidesAreStoredPerChild)
{
    tDockLayout* dock = mRoot<tDockLayout>();
    tBox* child = mBox("c", 10, 10);
    eDock side = kDockBottom;
    EXPECT_FALSE(tDockLayout::mGetDock(child, side)); // the default is never reported
    EXPECT_EQ(side, kDockBottom);
    // For a null child, the getter reports nothing and leaves side as it was, and the setter does
    // nothing without failing.
    EXPECT_FALSE(tDockLayout::mGetDock(nullptr, side));
    tDockLayout::mSetDock(nullptr, kDockTop);
    dock->mAddControl(child);
    mLayOut(dock, tUIRect(0, 0, 100, 100));
    tDockLayout::mSetDock(child, kDockTop);
    // Changing a child's side after a layout marks its dock invalid.
    EXPECT_TRUE(dock->mIsLayoutInvalid());
    EXPECT_TRUE(tDockLayout::mGetDock(child, side));
    EXPECT_EQ(side, kDockTop);

    tUIProperty* property = tDockLayout::mStaticGetMetaData()->mGetPropertyByName(tString("Dock"));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->fFlags, 0x16u);
    // Side names are matched with their case: "left" is refused and "Right" is accepted, then read
    // back as kDockRight.
    EXPECT_FALSE(property->mSetFromString(child, tString("left")));
    EXPECT_TRUE(property->mSetFromString(child, tString("Right")));
    tDockLayout::mGetDock(child, side);
    EXPECT_EQ(side, kDockRight);
    tString text;
    EXPECT_TRUE(property->mGetAsString(child, text));
    EXPECT_STREQ(text.mCharStr(), "Right");
    tDockLayout::mSetDock(child, eDock(4));
    EXPECT_FALSE(property->mGetAsString(child, text)); // no text form

    // A stack ignores a side its child carries.
    tStackLayout* stack = mRoot<tStackLayout>();
    stack->mSetSize(100, 100);
    dock->mRemoveControl(child);
    // The child still carries side 4 when moved, yet the stack places it first and its sibling
    // straight below at y 10.
    stack->mAddControl(child);
    stack->mAddControl(mBox("d", 10, 10));
    mLayOut(stack, tUIRect(0, 0, 100, 100));
    EXPECT_EQ(RectOf(child), "0,0 10x10");
    EXPECT_EQ(RectOf(stack->mGetControlAt(1)), "0,10 10x10");

    // A dock fills its client area by default and takes no focus on click.
    EXPECT_TRUE(dock->mGetFillClientArea());
    dock->mSetFillClientArea(false);
    EXPECT_FALSE(dock->mGetFillClientArea());
    dock->mGetTagNameImpl(text);
    EXPECT_STREQ(text.mCharStr(), "DockLayout");
    EXPECT_FALSE(dock->mGetFocusOnClick());
}

// One case of two filler children: the trace label, the height scale both fillers get, and their
// expected rects.
struct tStackRow
{
    const char* fWhat;
    tFraction fFillScale;
    const char* fFirstFill;
    const char* fSecondFill;
};

TEST_F(tPanelsTest, StacksMeasureFixedChildrenFirstAndPlaceAllInOrder)
{
    tStackLayout* stack = mRoot<tStackLayout>();
    stack->mSetSize(100, 100);
    tBox* first = mBox("A", 50, 20);
    auto* fill = new tBox("F");
    fill->mSetWidth(30);
    fill->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
    tBox* last = mBox("B", 40, 30);
    stack->mAddControl(first);
    stack->mAddControl(fill);
    stack->mAddControl(last);
    mLayOut(stack, tUIRect(0, 0, 640, 480));
    // Fixed children are measured first: 100 - 20 - 30 leaves 50 for the filler. Placement still
    // follows child order, so the last child starts at 20 + 50 = 70.
    ExpectRects({{first, "0,0 50x20"}, {fill, "0,20 30x50"}, {last, "0,70 40x30"}});

    // Two fillers each get the whole rest; their scale shares it.
    const std::vector<tStackRow> rows = {
        {"scale 1: they overlap the end", tFraction(1, 1), "0,50 10x50", "0,100 10x50"},
        {"scale 1/2: they share it", tFraction(1, 2), "0,50 10x25", "0,75 10x25"},
    };
    // After A's 50, each filler is offered the whole remaining 50. At scale 1 each keeps 50 and
    // the second ends at 150. At scale 1/2 each gets 25 and they end exactly at 100.
    for (const tStackRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        // A fresh root per row, so rows share no children.
        tStackLayout* two = mRoot<tStackLayout>();
        two->mSetSize(100, 100);
        two->mAddControl(mBox("A", 10, 50));
        for (int i = 0; i < 2; ++i)
        {
            auto* filler = new tBox("F");
            filler->mSetWidth(10);
            filler->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
            filler->mSetHeightScale(row.fFillScale);
            two->mAddControl(filler);
        }
        mLayOut(two, tUIRect(0, 0, 640, 480));
        EXPECT_EQ(RectOf(two->mGetControlAt(1)), row.fFirstFill);
        EXPECT_EQ(RectOf(two->mGetControlAt(2)), row.fSecondFill);
    }

    // Taller children than the stack: the free height stops at 0.
    tStackLayout* full = mRoot<tStackLayout>();
    full->mSetSize(100, 50);
    full->mSetPadding(tUIThickness(0, 5, 0, 0));
    for (const char* name : {"1", "2", "3"})
        full->mAddControl(mBox(name, 10, 40));
    mLayOut(full, tUIRect(0, 0, 640, 480));
    // The three 40-high children are stacked from the top padding at 5, 45 and 85, past the
    // stack's 50 rows.
    ExpectRects({{full->mGetControlAt(0), "0,5 10x40"},
                 {full->mGetControlAt(1), "0,45 10x40"},
                 {full->mGetControlAt(2), "0,85 10x40"}});
    // The remaining height for child 0 is 50 less the padding 5 and its two siblings' 80, which is
    // -35: the value is not clamped at zero.
    EXPECT_EQ(tStackLayout::mGetRemainingHeightInStackForControl(full->mGetControlAt(0)),
              50 - 5 - 80);
}

TEST_F(tPanelsTest, HorizontalStacksAndTheOrientationText)
{
    tStackLayout* stack = mRoot<tStackLayout>();
    stack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    stack->mSetBorderThickness(tUIThickness(1));
    tUIProperty* property = stack->mGetMetaData()->mGetPropertyByName(tString("Orientation"));
    ASSERT_NE(property, nullptr);
    // Orientation names are matched with their case, and a refused text leaves the orientation
    // unchanged.
    EXPECT_FALSE(property->mSetFromString(stack, tString("horizontal")));
    EXPECT_EQ(stack->mGetOrientation(), kOrientationVertical);
    EXPECT_TRUE(property->mSetFromString(stack, tString("Horizontal")));
    EXPECT_EQ(stack->mGetOrientation(), kOrientationHorizontal);
    EXPECT_FALSE(property->mSetFromString(stack, tString("vertical")));
    EXPECT_EQ(stack->mGetOrientation(), kOrientationHorizontal);
    tBox* a = mBox("a", 20, 10);
    a->mSetMargin(tUIThickness(2, 0, 3, 4));
    tBox* b = mBox("b", 30, 12);
    stack->mAddControl(a);
    stack->mAddControl(b);
    mLayOut(stack, tUIRect(0, 0, 640, 480));
    // 2 + 20 + 3 + 30 across, the taller of 10 + 4 and 12 down, and the border.
    ExpectRects({{stack, "0,0 57x16"}, {a, "3,1 20x10"}, {b, "26,1 30x12"}});
    // In this horizontal stack, a's remaining height is 16, the stack's whole height.
    EXPECT_EQ(tStackLayout::mGetRemainingHeightInStackForControl(a), 16);

    stack->mSetOrientation(kOrientationVertical);
    mLayOut(stack, tUIRect(0, 0, 640, 480));
    // Turned vertical, the width is the wider of 2+20+3 and 30, plus the 2 of the border, giving
    // 32. The height is 10+4+12+2 = 28, and b starts below a's bottom margin at 1+10+4 = 15.
    ExpectRects({{stack, "0,0 32x28"}, {a, "3,1 20x10"}, {b, "1,15 30x12"}});
    EXPECT_EQ(tStackLayout::mGetRemainingHeightInStackForControl(a), 0); // it fits its children
    EXPECT_EQ(tStackLayout::mGetRemainingHeightInStackForControl(stack), 0);
    // A null control, and the root stack itself, both give 0.
    EXPECT_EQ(tStackLayout::mGetRemainingHeightInStackForControl(nullptr), 0);
}

TEST_F(tPanelsTest, CollapsedAndTopMostChildrenTakeNoPartInAStack)
{
    // The top-most child is older than its stack: its queue entry comes first.
    tBox* topMost = mBox("T", 10, 10);
    topMost->mSetTopMost(true);
    tStackLayout* stack = mRoot<tStackLayout>();
    stack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    tBox* a = mBox("A", 10, 10);
    tBox* collapsed = mBox("C", 10, 10);
    collapsed->mSetVisibility(kVisibilityCollapsed);
    tBox* b = mBox("B", 10, 10);
    stack->mAddControl(a);
    stack->mAddControl(topMost);
    stack->mAddControl(collapsed);
    stack->mAddControl(b);
    // The top-most box was made first, so its id is smaller than the stack's.
    ASSERT_LT(gGetUIObjectId(topMost), gGetUIObjectId(stack));
    EXPECT_TRUE(topMost->mIsLayoutInvalid());

    // The pass visits controls by id: the top-most child, then the stack.
    tUIManager::mUpdateLayout(topMost);
    tUIManager::mUpdateLayout(stack);
    EXPECT_FALSE(topMost->mIsLayoutInvalid());
    EXPECT_FALSE(stack->mIsLayoutInvalid());
    // Neither the collapsed nor the top-most child takes room: the stack is 10x20 from A and B
    // alone, with B right under A. The top-most child is still arranged once at 0,0, and the
    // collapsed one is never arranged.
    ExpectRects({{stack, "0,0 10x20"},
                 {a, "0,0 10x10"},
                 {topMost, "0,0 10x10"},
                 {collapsed, "0,0 0x0"},
                 {b, "0,10 10x10"}});
    EXPECT_EQ(topMost->fArrangements, 1);
    EXPECT_EQ(collapsed->fArrangements, 0);
}

TEST_F(tPanelsTest, AStackLeftWithAnInvalidChildArrangesTwiceNoMore)
{
    tStackLayout* stack = mRoot<tStackLayout>();
    stack->mSetSize(100, 100);
    tBox* first = mBox("1", 10, 10);
    tBox* restless = mBox("2", 10, 10);
    // Each arrangement of the second child leaves the first one invalid.
    restless->fAfterArrange = [first] { first->mInvalidateLayout(false); };
    stack->mAddControl(first);
    stack->mAddControl(restless);
    mLayOut(stack, tUIRect(0, 0, 640, 480));
    // A child left invalid after the pass makes the stack arrange once more and then stop: both
    // children are arranged twice, and the first stays invalid.
    EXPECT_EQ(restless->fArrangements, 2);
    EXPECT_EQ(first->fArrangements, 2);
    EXPECT_FALSE(stack->mIsLayoutInvalid());
    EXPECT_TRUE(first->mIsLayoutInvalid());
    ExpectRects({{first, "0,0 10x10"}, {restless, "0,10 10x10"}});
    // A further layout of the invalid child alone settles it.
    tUIManager::mUpdateLayout(first);
    EXPECT_FALSE(first->mIsLayoutInvalid());
}

// A run of sibling invalidations walks the children once, not once each.
TEST_F(tPanelsTest, InvalidatingEveryChildOfAStackStaysLinear)
{
    // Counts each mInvalidateLayout call through the shared counter, then passes the call on to
    // tBox.
    class tCountingBox : public tBox
    {
    public:
        explicit tCountingBox(long* calls) : fCalls(calls) {}
        void mInvalidateLayout(bool fromParent) override
        {
            ++*fCalls;
            tBox::mInvalidateLayout(fromParent);
        }

    private:
        long* fCalls;
    };
    long calls = 0;
    constexpr long kChildren = 400;
    tStackLayout* stack = mRoot<tStackLayout>();
    for (long i = 0; i < kChildren; ++i)
    {
        auto* child = new tCountingBox(&calls);
        child->mSetSize(10, 10);
        stack->mAddControl(child);
    }
    mLayOut(stack, tUIRect(0, 0, 640, 480));
    // Reset after the first layout, so only invalidations caused by the height changes count.
    calls = 0;
    for (long i = 0; i < kChildren; ++i)
        stack->mGetControlAt(std::size_t(i))->mSetHeight(11);
    // Fewer than 4 × 400 calls in all; one walk over all siblings for each change would need far
    // more.
    EXPECT_LT(calls, 4 * kChildren);
    tUIManager::mUpdateLayout(stack);
    // The 399 children above the last, each 11 high, put its top at 399 × 11 = 4389.
    EXPECT_EQ(RectOf(stack->mGetControlAt(kChildren - 1)), "0,4389 10x11");
}

TEST_F(tPanelsTest, ADirectLayoutFillsItsParentAndPlacesItsChildrenFreely)
{
    tDirectLayout* direct = mRoot<tDirectLayout>();
    EXPECT_EQ(direct->mGetWidthAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(direct->mGetDefaultAutoSizeMode(), kAutoSizeModeFillParent);
    tBox* centred = mBox("c", 100, 50);
    centred->mSetHorizontalAlignment(kHorzAlignmentCenter);
    centred->mSetVerticalAlignment(kVertAlignmentMiddle);
    tBox* placed = mBox("p", 10, 10);
    placed->mSetLeft(7);
    placed->mSetTop(9);
    direct->mAddControl(centred);
    direct->mAddControl(placed);
    mLayOut(direct, tUIRect(0, 0, 300, 200));
    // The centred child sits at (300-100)/2 = 100 and (200-50)/2 = 75. The placed one keeps its
    // own left and top.
    ExpectRects({{direct, "0,0 300x200"}, {centred, "100,75 100x50"}, {placed, "7,9 10x10"}});
}

TEST_F(tPanelsTest, PanelsDrawOnlyWhatCanBeSeen)
{
    // A setup applied to every panel type, and whether each panel must then report something to
    // draw.
    struct tRow
    {
        const char* fWhat;
        std::function<void(tUIControl*)> fSetUp;
        bool fDraws;
    };
    const std::vector<tRow> rows = {
        {"by default", [](tUIControl*) {}, false},
        {"a colour", [](tUIControl* p) { p->mSetColor(0, 0, 0, 1); }, true},
        {"a background", [](tUIControl* p) { p->mSetBackground(new tSizedBitmap(1, 1)); }, true},
        {"a border without thickness",
         [](tUIControl* p) { p->mSetBorderColor(tColor(255, 0, 0, 255)); }, false},
        {"a border one pixel thick",
         [](tUIControl* p) { p->mSetBorderThickness(tUIThickness(0, 0, 0, 1)); }, true},
        {"a transparent border",
         [](tUIControl* p)
         {
             p->mSetBorderColor(tColor(255, 0, 0, 0));
             p->mSetBorderThickness(tUIThickness(3));
         },
         false},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        // Panels are made on the stack for each row, so every row starts from their defaults.
        tDockLayout dock;
        tStackLayout stack;
        tDirectLayout direct;
        for (tUIControl* panel : std::initializer_list<tUIControl*>{&dock, &stack, &direct})
        {
            row.fSetUp(panel);
            // A border counts only with both thickness and non-zero alpha, and a colour with alpha
            // 1 already counts.
            EXPECT_EQ(panel->mHasSomethingToDraw(), row.fDraws);
            tString name;
            panel->mGetDefaultRendererName(name);
            EXPECT_STREQ(name.mCharStr(), "DefaultSimplePanel");
        }
    }
}

// The answer is kept between frames: each later change of what it reads counts.
TEST_F(tPanelsTest, PanelsFollowChangesOfWhatTheyDraw)
{
    tStackLayout stack;
    EXPECT_FALSE(stack.mHasSomethingToDraw());
    stack.mSetColor(0, 0, 0, 1);
    EXPECT_TRUE(stack.mHasSomethingToDraw());
    stack.mSetColor(0, 0, 0, 0);
    EXPECT_FALSE(stack.mHasSomethingToDraw());
    stack.mSetBackground(new tSizedBitmap(1, 1));
    EXPECT_TRUE(stack.mHasSomethingToDraw());
    stack.mSetBackground(nullptr);
    EXPECT_FALSE(stack.mHasSomethingToDraw());
    stack.mSetBorderThickness(tUIThickness(1));
    EXPECT_TRUE(stack.mHasSomethingToDraw()); // the default border colour is opaque
    stack.mSetBorderColor(tColor(0, 0, 0, 0));
    EXPECT_FALSE(stack.mHasSomethingToDraw());
    stack.mSetBorderColor(tColor(0, 0, 0, 255));
    stack.mSetBorderThickness(tUIThickness(0));
    EXPECT_FALSE(stack.mHasSomethingToDraw());
}

// A dock with a top bar, a left stack of fixed rows and a filling direct
// layout with aligned children, on a screen of two sizes.
TEST_F(tPanelsTest, OneSmallScreenInTwoSizes)
{
    tUIScreen* screen = mRoot<tUIScreen>();
    auto* dock = Named<tDockLayout>("dock");
    dock->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    screen->mSetContent(dock);
    auto* bar = Named<tDirectLayout>("bar");
    bar->mSetHeight(40);
    tDockLayout::mSetDock(bar, kDockTop);
    auto* rows = Named<tStackLayout>("rows");
    rows->mSetWidth(200);
    rows->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
    tDockLayout::mSetDock(rows, kDockLeft);
    auto* area = Named<tDirectLayout>("area");
    dock->mAddControl(bar);
    dock->mAddControl(rows);
    dock->mAddControl(area);
    std::vector<tBox*> row;
    for (const char* name : {"r1", "r2", "r3"})
    {
        row.push_back(mBox(name, 200, 30));
        row.back()->mSetMargin(tUIThickness(0, 0, 0, 2));
        rows->mAddControl(row.back());
    }
    tBox* centred = mBox("centred", 100, 50);
    centred->mSetHorizontalAlignment(kHorzAlignmentCenter);
    centred->mSetVerticalAlignment(kVertAlignmentMiddle);
    tBox* corner = mBox("corner", 80, 20);
    corner->mSetHorizontalAlignment(kHorzAlignmentRight);
    corner->mSetVerticalAlignment(kVertAlignmentBottom);
    corner->mSetMargin(tUIThickness(10));
    tBox* placed = mBox("placed", 40, 40);
    placed->mSetLeft(5);
    placed->mSetTop(5);
    for (tBox* child : {centred, corner, placed})
        area->mAddControl(child);

    mLayOut(screen, tUIRect(0, 0, 800, 600));
    // Rects are relative to the parent. At 800x600 the bar takes 40 rows, rows takes 200 columns
    // from y 40, and area fills 600x560. The rows' 2-row bottom margins put them at 0, 32 and 64.
    // Centred sits at (600-100)/2 = 250, (560-50)/2 = 255, and corner at 600-10-80 = 510,
    // 560-10-20 = 530.
    ExpectRects({{screen, "0,0 800x600"},
                 {dock, "0,0 800x600"},
                 {bar, "0,0 800x40"},
                 {rows, "0,40 200x560"},
                 {row[0], "0,0 200x30"},
                 {row[1], "0,32 200x30"},
                 {row[2], "0,64 200x30"},
                 {area, "200,40 600x560"},
                 {centred, "250,255 100x50"},
                 {corner, "510,530 80x20"},
                 {placed, "5,5 40x40"}});

    mLayOut(screen, tUIRect(0, 0, 1024, 768));
    ExpectRects({{screen, "0,0 1024x768"},
                 {dock, "0,0 1024x768"},
                 {bar, "0,0 1024x40"},
                 {rows, "0,40 200x728"},
                 {row[0], "0,0 200x30"},
                 {row[1], "0,32 200x30"},
                 {row[2], "0,64 200x30"},
                 {area, "200,40 824x728"},
                 {centred, "362,339 100x50"},
                 {corner, "734,698 80x20"},
                 {placed, "5,5 40x40"}});
    tUIPoint offset = centred->mGetOffsetFromRoot();
    // The offset from the root adds the area's 200,40 to centred's 362,339.
    EXPECT_EQ(offset.fX, 562);
    EXPECT_EQ(offset.fY, 379);

    // One row grows: the layout climbs to the dock, below the screen.
    row[1]->mSetHeight(50);
    EXPECT_FALSE(screen->mIsLayoutInvalid());
    EXPECT_TRUE(dock->mIsLayoutInvalid());
    // Updating from the grown row moves row[2] to 32+50+2 = 84, while the dock, rows and area keep
    // their rects.
    tUIManager::mUpdateLayout(row[1]);
    ExpectRects({{dock, "0,0 1024x768"},
                 {rows, "0,40 200x728"},
                 {row[0], "0,0 200x30"},
                 {row[1], "0,32 200x50"},
                 {row[2], "0,84 200x30"},
                 {area, "200,40 824x728"},
                 {centred, "362,339 100x50"}});
    // After that update, no control in the dock's tree is left invalid.
    for (const tUIControl* control :
         std::initializer_list<const tUIControl*>{dock, bar, rows, row[0], row[2], area, corner})
        EXPECT_FALSE(control->mIsLayoutInvalid()) << control->mGetName().mCharStr();
}

// Layouts that make no sense finish and give some rects.
TEST_F(tPanelsTest, BadLayoutsFinish)
{
    // A panel fitting children that fill it.
    tStackLayout* stack = mRoot<tStackLayout>();
    // A fit-children panel holding fill-parent direct layouts sizes each from the other; the test
    // only needs the layout to finish.
    stack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    tDockLayout* dock = mRoot<tDockLayout>();
    dock->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    for (tUIControl* panel : std::initializer_list<tUIControl*>{stack, dock})
        for (int i = 0; i < 3; ++i)
        {
            auto* child = new tDirectLayout();
            child->mAddControl(mBox("inner", 7, 3));
            if (i == 1)
                child->mSetAutoSizeModes(kAutoSizeModeUniform, kAutoSizeModeUniform);
            if (i == 2)
            {
                // 4294967295u is the largest 32-bit unsigned value. 2147483647 and INT32_MIN are
                // the largest and smallest 32-bit signed values.
                child->mSetMargin(tUIThickness(4294967295u));
                child->mSetWidthMax(4294967295u);
                tDockLayout::mSetDock(child, kDockBottom);
            }
            panel->mAddControl(child);
        }
    mLayOut(stack, tUIRect(-2147483647, 0, 2147483647, 2147483647));
    mLayOut(dock, tUIRect(0, -2147483647, 2147483647, 10));
    EXPECT_EQ(RectOf(stack->mGetControlAt(0)), "0,0 7x4"); // fills the size it gave
    EXPECT_FALSE(stack->mIsLayoutInvalid());
    EXPECT_FALSE(dock->mIsLayoutInvalid());

    // Huge sizes and sides in every panel.
    for (tUIControl* panel : std::initializer_list<tUIControl*>{
             mRoot<tStackLayout>(), mRoot<tDockLayout>(), mRoot<tDirectLayout>()})
    {
        panel->mSetPadding(tUIThickness(2147483647u));
        // eDock(7) lies outside the named sides; each panel also gets a child docked to each named
        // side.
        for (eDock side : {kDockLeft, kDockTop, kDockRight, kDockBottom, eDock(7)})
        {
            tBox* child = Docked("huge", 4294967295u, 2147483647u, side,
                                 tUIThickness(2147483647u, 4294967295u, 2147483647u, 1));
            child->mGetMetaData()->mSetPropertyValue<int32_t>(child, tString("VertAlignmentOffset"),
                                                              INT32_MIN);
            child->mSetVerticalAlignment(kVertAlignmentBottom);
            panel->mAddControl(child);
        }
        // Every panel must finish with its tree valid and a remaining height of at most 0 for its
        // first child.
        mLayOut(panel, tUIRect(INT32_MIN, INT32_MIN, 2147483647, 2147483647));
        EXPECT_FALSE(panel->mIsLayoutInvalid());
        EXPECT_LE(tStackLayout::mGetRemainingHeightInStackForControl(panel->mGetControlAt(0)), 0);
    }
}

} // namespace
