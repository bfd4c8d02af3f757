/*
 * Pins down, with table-driven cases and worked numbers, how a control's size settings and
 * alignment become its actual rect. Covered are scaling, minimums and maximums, the fill-parent,
 * uniform, fit-content, fit-children and scale modes, panel measurement, client-area shrinkage,
 * lazy re-layout in the accessors, offsets from the root with coordinate conversions, content
 * sizes and behaviour at the integer limits. Each case builds controls with the fixture's mRoot or
 * mBox and lays them out in an area with mLayOut. Rects are compared as text such as "10,0
 * 270x20", meaning left,top widthxheight.
 */
#include "tUILayoutTestKit.h"

#include <cstdint>

namespace
{

using tMeasureLayoutTest = tUILayoutTest;

// One sizing case: a name for the trace, a setup run on a 50x20 box, the area it is laid out in
// and the rect expected.
struct tSizingRow
{
    const char* fWhat;
    std::function<void(tBox*)> fSetUp;
    tUIRect fArea;
    const char* fRect;
};

TEST_F(tMeasureLayoutTest, DesiredSizesAndAlignmentsGiveTheseRects)
{
    const tUIRect wide(0, 0, 300, 200);
    const tUIRect area200(0, 0, 200, 100);
    const std::vector<tSizingRow> rows = {
        {"None at half scale",
         [](tBox* b)
         {
             // 100 times 1/2 gives 50; the height keeps the 20 set before the setup.
             b->mSetWidth(100);
             b->mSetWidthScale(tFraction(1, 2));
         },
         wide, "0,0 50x20"},
        {"the minimum wins over the scaled size",
         [](tBox* b)
         {
             b->mSetWidth(100);
             b->mSetWidthScale(tFraction(1, 2));
             // 80 beats the scaled 50.
             b->mSetWidthMin(80);
         },
         wide, "0,0 80x20"},
        {"a maximum below the minimum wins",
         [](tBox* b)
         {
             b->mSetWidth(100);
             b->mSetWidthScale(tFraction(1, 2));
             b->mSetWidthMin(80);
             // Applied after the minimum, the maximum of 60 has the last word.
             b->mSetWidthMax(60);
         },
         wide, "0,0 60x20"},
        {"FillParent less both margins",
         [](tBox* b)
         {
             b->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
             // 300 less 10 and 20 leaves 270, placed after the left margin of 10.
             b->mSetMargin(tUIThickness(10, 0, 20, 0));
         },
         wide, "10,0 270x20"},
        {"FillParent scales the area before the margins",
         [](tBox* b)
         {
             b->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
             b->mSetMargin(tUIThickness(10, 0, 20, 0));
             // 300 scaled to 100, less 30 of margin, gives 70.
             b->mSetWidthScale(tFraction(1, 3));
         },
         wide, "10,0 70x20"},
        {"Uniform width follows the height",
         [](tBox* b)
         {
             b->mSetHeight(40);
             b->mSetWidthAutoSizeMode(kAutoSizeModeUniform);
         },
         wide, "0,0 40x40"},
        {"both axes Uniform give the minimums",
         [](tBox* b) { b->mSetAutoSizeModes(kAutoSizeModeUniform, kAutoSizeModeUniform); }, wide,
         "0,0 0x0"},
        {"both axes Uniform with minimums",
         [](tBox* b)
         {
             // With each axis following the other, both come out at their minimums: 0 in the row
             // above, 7x9 here.
             b->mSetAutoSizeModes(kAutoSizeModeUniform, kAutoSizeModeUniform);
             b->mSetWidthMin(7);
             b->mSetHeightMin(9);
         },
         wide, "0,0 7x9"},
        {"FitContent without anything to measure",
         [](tBox* b) { b->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent); },
         wide, "0,0 0x0"},
        {"FitContent of a bitmap",
         [](tBox* b)
         {
             // The bitmap's 33x11 is the content size both axes fit.
             b->mSetBackground(new tSizedBitmap(33, 11));
             b->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
         },
         wide, "0,0 33x11"},
        {"Center halves what is left, truncating",
         [](tBox* b)
         {
             // Centred in the full 200: (200 - 101) / 2 = 49, then the left margin adds 5, giving
             // 54.
             b->mSetWidth(101);
             b->mSetHorizontalAlignment(kHorzAlignmentCenter);
             b->mSetMargin(tUIThickness(5, 0, 0, 0));
         },
         area200, "54,0 101x20"},
        {"Center of a control wider than the area truncates towards zero",
         [](tBox* b)
         {
             // (200 - 203) / 2 = -1.5, which truncates to -1.
             b->mSetWidth(203);
             b->mSetHorizontalAlignment(kHorzAlignmentCenter);
         },
         area200, "-1,0 203x20"},
        {"Right with an offset moves inwards",
         [](tBox* b)
         {
             b->mSetHorizontalAlignment(kHorzAlignmentRight);
             // 200 - 50 - 10 = 140.
             b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("HorzAlignmentOffset"), 10);
         },
         area200, "140,0 50x20"},
        {"Right with a margin, Bottom with an offset and a margin",
         [](tBox* b)
         {
             b->mSetHorizontalAlignment(kHorzAlignmentRight);
             b->mSetVerticalAlignment(kVertAlignmentBottom);
             // Width: 200 - 50 - 5 = 145; height: 100 - 20 - 5 of margin - 5 of offset = 70.
             b->mSetMargin(tUIThickness(0, 0, 5, 5));
             b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("VertAlignmentOffset"), 5);
         },
         area200, "145,70 50x20"},
        {"Middle", [](tBox* b) { b->mSetVerticalAlignment(kVertAlignmentMiddle); }, area200,
         "0,40 50x20"},
        {"Left and Top use the position, the margin and the offset",
         [](tBox* b)
         {
             // Left 7 + margin 2 + offset 3 = 12; top 4 + margin 1 = 5.
             b->mSetLeft(7);
             b->mSetTop(4);
             b->mSetMargin(tUIThickness(2, 1, 0, 0));
             b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("HorzAlignmentOffset"), 3);
         },
         area200, "12,5 50x20"},
        {"an alignment without a name stays at the area's corner",
         [](tBox* b)
         {
             b->mSetLeft(7);
             // Values outside the named alignments ignore Left and fall back to the area's corner
             // (30, 40).
             b->mSetHorizontalAlignment(eHorzAlignment(9));
             b->mSetVerticalAlignment(eVertAlignment(-4));
         },
         tUIRect(30, 40, 100, 100), "30,40 50x20"},
    };
    for (const tSizingRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        tBox* box = mRoot<tBox>();
        // Every row starts from 50x20, so each setup sets only what differs.
        box->mSetSize(50, 20);
        row.fSetUp(box);
        mLayOut(box, row.fArea);
        EXPECT_EQ(RectOf(box), row.fRect);
    }
}

// Fixed F (40 x 10 at Left 5 with a margin), filling G (content 25 x 15),
// collapsed C, hidden H, top-most T, in a panel with border 2 and padding 3.
TEST_F(tMeasureLayoutTest, APanelFitsTheChildrenThatCount)
{
    tBox* panel = mRoot<tBox>("panel");
    panel->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    panel->mSetBorderThickness(tUIThickness(2));
    panel->mSetPadding(tUIThickness(3));
    tBox* fixed = mBox("F", 40, 10);
    fixed->mSetLeft(5);
    fixed->mSetMargin(tUIThickness(1, 2, 3, 4));
    auto* filling = new tBox("G");
    filling->mSetBackground(new tSizedBitmap(25, 15));
    filling->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    tBox* collapsed = mBox("C", 500, 500);
    collapsed->mSetVisibility(kVisibilityCollapsed);
    tBox* hidden = mBox("H", 30, 60);
    hidden->mSetVisibility(kVisibilityHidden);
    tBox* topMost = mBox("T", 900, 900);
    topMost->mSetTopMost(true);
    for (tUIControl* child : {static_cast<tUIControl*>(fixed), static_cast<tUIControl*>(filling),
                              static_cast<tUIControl*>(collapsed), static_cast<tUIControl*>(hidden),
                              static_cast<tUIControl*>(topMost)})
        panel->mAddControl(child);

    // The client area starts at 5 (border 2 + padding 3). F sits at 5 + Left 5 + margin 1 = 11 and
    // needs 5 + 1 + 40 + 3 = 49 of width. Hidden H's 60 sets the height, so the panel is 49 + 10 =
    // 59 by 60 + 10 = 70. Collapsed C and top-most T add nothing, and G fills the 49x60 client
    // area.
    mLayOut(panel, tUIRect(0, 0, 800, 600));
    const std::vector<std::pair<tUIControl*, const char*>> rects = {
        {panel, "0,0 59x70"},   {fixed, "11,7 40x10"}, {filling, "5,5 49x60"},
        {collapsed, "0,0 0x0"}, {hidden, "5,5 30x60"}, {topMost, "5,5 900x900"},
    };
    for (const auto& [control, rect] : rects)
        EXPECT_EQ(RectOf(control), rect) << control->mGetName().mCharStr();
    // Measured as a child with FitChildren, G offers its 25-wide content; with None it offers 0.
    EXPECT_EQ(filling->mGetDesiredWidthAsChild(0, 0, kAutoSizeModeFitChildren), 25);
    EXPECT_EQ(filling->mGetDesiredWidthAsChild(0, 0, kAutoSizeModeNone), 0);
}

TEST_F(tMeasureLayoutTest, TheClientAreaLosesBorderAndPadding)
{
    // One client-area case: border, padding, outer rect and the expected client rect as text.
    struct tRow
    {
        tUIThickness fBorder;
        tUIThickness fPadding;
        tUIRect fRect;
        const char* fClient;
    };
    // Border and padding come off each side: 2 + 3 on a side of 10 leaves 0. Sides (1, 2, 3, 4)
    // move the origin to 11,22 and leave 100 - 4 = 96 by 50 - 6 = 44. A border of 6 would leave
    // -2, which is clamped to 0.
    const std::vector<tRow> rows = {
        {tUIThickness(2), tUIThickness(3), tUIRect(0, 0, 10, 10), "5,5 0x0"},
        {tUIThickness(1, 2, 3, 4), tUIThickness(0), tUIRect(10, 20, 100, 50), "11,22 96x44"},
        {tUIThickness(6), tUIThickness(0), tUIRect(0, 0, 10, 10), "6,6 0x0"},
        // Taken as -1 by the position, as a huge side by the size.
        {tUIThickness(4294967295u), tUIThickness(0), tUIRect(0, 0, 10, 10), "-1,-1 0x0"},
    };
    for (const tRow& row : rows)
    {
        tBox box;
        box.mSetBorderThickness(row.fBorder);
        box.mSetPadding(row.fPadding);
        tUIRect client;
        box.mGetClientArea(row.fRect, client);
        EXPECT_EQ(RectText(client), row.fClient);
    }
}

TEST_F(tMeasureLayoutTest, AccessorsLayOutFirstOnlyWhenAskedTo)
{
    tBox* parent = mRoot<tBox>("P");
    parent->mSetSize(300, 200);
    parent->mSetPadding(tUIThickness(10));
    tBox* child = mBox("C", 50, 20);
    child->mSetHorizontalAlignment(kHorzAlignmentRight);
    parent->mAddControl(child);
    mLayOut(parent, tUIRect(0, 0, 640, 480));
    EXPECT_EQ(RectOf(child), "240,10 50x20");

    // Changing the size marks the child invalid. Reads passing false return the stale 50 and 240,
    // while true lays out again: 300 - 10 - 80 = 210.
    child->mSetWidth(80);
    EXPECT_TRUE(child->mIsLayoutInvalid());
    EXPECT_EQ(child->mGetActualWidth(false), 50);
    EXPECT_EQ(child->mGetActualLeft(false), 240);
    // The parent is invalid too (a size change tells it): both are redone.
    EXPECT_EQ(child->mGetActualWidth(true), 80);
    EXPECT_FALSE(child->mIsLayoutInvalid());
    EXPECT_EQ(RectOf(child), "210,10 80x20");
    tUIRect rect;
    // The control rect is local, so its origin is 0,0.
    child->mGetControlRect(rect);
    EXPECT_EQ(RectText(rect), "0,0 80x20");

    // A root is laid out in the screen size the manager holds: none yet.
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 0u);
    EXPECT_EQ(tUIManager::mGetScreenHeight(), 0u);
    // With no screen size held, a FillParent root comes out 0 wide, and its layout is valid
    // afterwards.
    tBox* root = mRoot<tBox>("R");
    root->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    root->mInvalidateLayout(false);
    EXPECT_EQ(root->mGetActualSize(true).fWidth, 0);
    EXPECT_FALSE(root->mIsLayoutInvalid());
}

TEST_F(tMeasureLayoutTest, OffsetsFromTheRootAndConversions)
{
    tBox* root = mRoot<tBox>("R");
    root->mSetSize(400, 300);
    root->mSetBorderThickness(tUIThickness(1));
    tBox* middle = mBox("M", 200, 100);
    middle->mSetLeft(10);
    middle->mSetTop(20);
    tBox* leaf = mBox("L", 20, 10);
    leaf->mSetMargin(tUIThickness(3, 4, 0, 0));
    root->mAddControl(middle);
    middle->mAddControl(leaf);
    // The root sits at the area's origin (100, 50) and has a border of 1.
    mLayOut(root, tUIRect(100, 50, 800, 600));

    // Actual rects include the parent's border: (101 + 10, 51 + 20), then (+3, +4).
    EXPECT_EQ(RectOf(middle), "11,21 200x100");
    // The sum of the area origin, middle's rect and leaf's margin: 100 + 11 + 3 and 50 + 21 + 4.
    const tUIPoint offset = leaf->mGetOffsetFromRoot();
    EXPECT_EQ(offset.fX, 100 + 11 + 3);
    EXPECT_EQ(offset.fY, 50 + 21 + 4);
    long x = 1;
    long y = 2;
    // This overload adds the offset to what x and y already hold: 1 + 114 and 2 + 75.
    leaf->mGetOffsetFromRoot(x, y);
    EXPECT_EQ(x, 115);
    EXPECT_EQ(y, 77);

    tUIRect rect;
    leaf->mGetControlScreenRect(rect);
    EXPECT_EQ(RectText(rect), "114,75 20x10");
    // Screen to client subtracts the offset (120 - 114, 80 - 75), client to screen adds it back,
    // and the size is unchanged.
    leaf->mScreenToClientRect(tUIRect(120, 80, 5, 6), rect);
    EXPECT_EQ(RectText(rect), "6,5 5x6");
    leaf->mClientToScreenRect(tUIRect(6, 5, 5, 6), rect);
    EXPECT_EQ(RectText(rect), "120,80 5x6");
    tUIPoint point;
    leaf->mScreenToClientPoint(tUIPoint(114, 75), point);
    EXPECT_EQ(point.fX, 0);
    EXPECT_EQ(point.fY, 0);
    // -4 + 114 = 110 and 1 + 75 = 76.
    leaf->mClientToScreenPoint(tUIPoint(-4, 1), point);
    EXPECT_EQ(point.fX, 110);
    EXPECT_EQ(point.fY, 76);

    // Moving an ancestor drops the cached offsets below it.
    root->mInvalidateLayout(false);
    root->mArrange(tUIRect(0, 0, 800, 600));
    // Arranged at the origin, the offset drops by 100 and 50, to 14 and 25.
    EXPECT_EQ(leaf->mGetOffsetFromRoot().fX, 14);
    EXPECT_EQ(leaf->mGetOffsetFromRoot().fY, 25);

    // Moved again and again, read in between or not.
    const auto move = [root](long left, long top)
    {
        root->mInvalidateLayout(false);
        root->mArrange(tUIRect(left, top, 800, 600));
    };
    move(5, 5);
    move(7, 9);
    // Only the last move counts: 7 + 14 and 9 + 25.
    EXPECT_EQ(leaf->mGetOffsetFromRoot().fX, 21);
    EXPECT_EQ(leaf->mGetOffsetFromRoot().fY, 34);
    move(0, 0);
    EXPECT_EQ(leaf->mGetOffsetFromRoot().fX, 14);
    // A control whose offset was read, added where none was read since a move.
    tBox* loose = mBox("X", 5, 5);
    // A control in no tree reads an offset of 0.
    EXPECT_EQ(loose->mGetOffsetFromRoot().fX, 0);
    move(5, 5);
    middle->mAddControl(loose);
    move(0, 0);
    // Reparented between moves, loose gets middle's 11,21 with no stale offset.
    EXPECT_EQ(loose->mGetOffsetFromRoot().fX, 11);
    EXPECT_EQ(loose->mGetOffsetFromRoot().fY, 21);
}

TEST_F(tMeasureLayoutTest, ContentSizesAndScales)
{
    tBox* box = mRoot<tBox>();
    box->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    // FitContent with nothing to measure gives 0.
    EXPECT_EQ(box->mGetContentWidth(), 0);
    EXPECT_EQ(box->mGetContentHeight(), 0);
    box->mSetBackground(new tSizedBitmap(4, 3));
    EXPECT_EQ(box->mGetContentWidth(), 4);
    // A bitmap taken away leaves the size it had.
    box->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    EXPECT_FALSE(box->mIsContentSizeValid());
    EXPECT_EQ(box->mGetContentWidth(), 4);
    EXPECT_EQ(box->mGetContentHeight(), 3);

    box->mSetWidthScale(tFraction(2, 3));
    box->mSetHeightScale(tFraction(-1, 2));
    // Products truncate toward zero: 100 * 2/3 = 66.6 gives 66, 7 * -1/2 = -3.5 gives -3, and
    // INT32_MAX * -1/2 gives -1073741823.
    EXPECT_EQ(box->mScaleWidth(100), 66);
    EXPECT_EQ(box->mScaleWidth(-100), -66);
    EXPECT_EQ(box->mScaleHeight(7), -3);
    EXPECT_EQ(box->mScaleHeight(2147483647), -1073741823);
    box->mSetWidthScale(tFraction(1, 0)); // no value: scales nothing
    EXPECT_EQ(box->mScaleWidth(41), 41);
}

TEST_F(tMeasureLayoutTest, ScaleWritesTheSizeMirrorFromTheContent)
{
    // The manager's screen scale factors start at 1/1, so only the box's own scales apply.
    EXPECT_EQ(tUIManager::mGetScreenWidthScaleFactor().mGetNumerator(), 1);
    EXPECT_EQ(tUIManager::mGetScreenHeightScaleFactor().mGetDenominator(), 1);
    tBox* box = mRoot<tBox>();
    box->mSetBackground(new tSizedBitmap(25, 12));
    box->mSetAutoSizeModes(kAutoSizeModeScale, kAutoSizeModeScale);
    box->mSetHeightScale(tFraction(2, 1));
    mLayOut(box, tUIRect(0, 0, 300, 300));
    // Width 25 * 1 = 25; height 12 * 2 = 24.
    EXPECT_EQ(RectOf(box), "0,0 25x24");
    // The size fields hold the unscaled content size, 25 and 12.
    EXPECT_EQ(box->mGetWidth(), 25u);
    EXPECT_EQ(box->mGetHeight(), 12u);
    // Outside a layout the mirror is the answer, whatever the content.
    box->mSetBackground(new tSizedBitmap(70, 70));
    EXPECT_FALSE(box->mIsLayoutInvalid());
    EXPECT_EQ(box->mScaleContentWidthToScreen(), 25);

    tUIManager* manager = tUIManager::mGetUIManager();
    // With no manager, the scale factor reads as kOneOverOne and the screen width as 0; the
    // manager is put back afterwards.
    tUIManager::mSetUIManager(nullptr);
    EXPECT_EQ(tUIManager::mGetScreenWidthScaleFactor().mGetNumerator(),
              tUIManager::kOneOverOne.mGetNumerator());
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 0u);
    tUIManager::mSetUIManager(manager);
}

// Extreme values give extreme rects, never an overflow (UBSan watches).
TEST_F(tMeasureLayoutTest, ExtremeValuesNeverOverflow)
{
    // Four setups: every thickness and size at the unsigned maximum; positions and offsets at
    // INT32_MIN; a right-aligned, middle-aligned box of INT32_MAX size scaled up further; and
    // FillParent with huge margins and a large negative scale.
    const std::vector<std::function<void(tBox*)>> setUps = {
        [](tBox* b)
        {
            b->mSetMargin(tUIThickness(4294967295u));
            b->mSetPadding(tUIThickness(4294967295u));
            b->mSetBorderThickness(tUIThickness(4294967295u));
            b->mSetSize(4294967295u, 4294967295u);
            b->mSetWidthMin(4294967295u);
            b->mSetHeightMax(4294967295u);
        },
        [](tBox* b)
        {
            b->mSetLeft(INT32_MIN);
            b->mSetTop(INT32_MIN);
            b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("HorzAlignmentOffset"),
                                                          INT32_MIN);
            b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("VertAlignmentOffset"),
                                                          INT32_MIN);
        },
        [](tBox* b)
        {
            b->mSetHorizontalAlignment(kHorzAlignmentRight);
            b->mSetVerticalAlignment(kVertAlignmentMiddle);
            b->mGetMetaData()->mSetPropertyValue<int32_t>(b, tString("HorzAlignmentOffset"),
                                                          INT32_MIN);
            b->mSetSize(2147483647u, 2147483647u);
            b->mSetWidthScale(tFraction(2147483647, 1));
        },
        [](tBox* b)
        {
            b->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
            b->mSetMargin(tUIThickness(2147483647u, 0, 2147483647u, 0));
            b->mSetWidthScale(tFraction(-2147483647, 1));
        },
    };
    // Each setup runs in an area at the bottom and at the top of the int range, inside a
    // FitChildren parent with a sibling S, so the parent measures more than one child.
    for (const tUIRect& area : {tUIRect(INT32_MIN, INT32_MIN, 2147483647, 2147483647),
                                tUIRect(2147483647, 2147483647, 2147483647, 2147483647)})
        for (const auto& setUp : setUps)
        {
            tBox* parent = mRoot<tBox>("P");
            parent->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
            tBox* box = mBox("B", 10, 10);
            parent->mAddControl(box);
            parent->mAddControl(mBox("S", 10, 10));
            setUp(box);
            mLayOut(parent, area);
            const tUIRect& rect = box->mGetActualRect();
            // Sizes must never come out negative and layout must finish valid; the offset and
            // screen-rect calls only have to run.
            EXPECT_GE(rect.fWidth, 0);
            EXPECT_GE(rect.fHeight, 0);
            EXPECT_FALSE(box->mIsLayoutInvalid());
            box->mGetOffsetFromRoot();
            tUIRect screen;
            box->mGetControlScreenRect(screen);
        }
}

} // namespace
