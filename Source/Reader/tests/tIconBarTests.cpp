// The shelf's parts, property table, icon sizes, magnification (bubble and
// plateau) with the icon label, the selection's skew, the icon order, the
// popup, and the icon label's one owner through clears and deletions.

#include "tShelfTestFixture.h"

#include "Source/Reader/tIconButtonRenderer.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <iterator>
#include <limits>
#include <memory>

namespace
{

std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

} // namespace

using tIconBarTest = tShelfTest;

// The tree runs from bar to dock layout to icon area to icon stack; the arrows sit in the side
// panels, the close button in the right panel, and the icon label has no parent until an icon is
// hovered.
TEST_F(tIconBarTest, PartsStandWhereTheShelfPutsThem)
{
    tIconBar* bar = mShelf();
    ASSERT_EQ(bar->mGetDockLayout()->mGetParent(), bar);
    EXPECT_EQ(bar->mGetIconArea()->mGetParent(), bar->mGetDockLayout());
    EXPECT_EQ(bar->mGetIconStack()->mGetParent(), bar->mGetIconArea());
    EXPECT_EQ(bar->mGetBackArrowButton()->mGetParent(), bar->mGetLeftPanel());
    EXPECT_EQ(bar->mGetForwardArrowButton()->mGetParent(), bar->mGetRightPanel());
    EXPECT_EQ(bar->mGetCloseButton()->mGetParent(), bar->mGetRightPanel());
    EXPECT_EQ(bar->mGetIconLabel()->mGetParent(), nullptr);
    // The panels take their arrows' width, the icon area the rest.
    EXPECT_EQ(Screen(bar->mGetLeftPanel()).fWidth, 16);
    // The icon area starts after the 16-pixel left panel, and 16 + 368 = 384 is where the right
    // panel begins, so the area fills the gap between the panels.
    EXPECT_EQ(Screen(bar->mGetIconArea()).fLeft, 16);
    EXPECT_EQ(Screen(bar->mGetIconArea()).fWidth, 368);
    EXPECT_EQ(Screen(bar->mGetRightPanel()).fLeft, 384);
    // Bottom-aligned icons, 20 pixels above the shelf's bottom edge.
    EXPECT_EQ(Screen(fIcons[0]).fTop + Screen(fIcons[0]).fHeight, 60 + 200 - 20);
    // Each icon begins 78 pixels after the previous one, after a leading 8, so ten icons give 8 +
    // 10 × 78 = 788.
    EXPECT_EQ(Screen(fIcons[0]).fLeft, 16 + 8);
    EXPECT_EQ(Screen(fIcons[1]).fLeft, 16 + 8 + 78);
    EXPECT_EQ(bar->mGetNumberOfIcons(), 10);
    // Ten icons of 70 with their spacing take 788 pixels of the 368.
    EXPECT_EQ(bar->mGetMax(), 788 - 368);
    EXPECT_EQ(bar->mGetScrollMax(), 788 - 368);
    // At position 0 there is nothing to go back to, while the 420-pixel overflow leaves the
    // forward arrow enabled.
    EXPECT_FALSE(bar->mGetBackArrowButton()->mGetOwnEnabled());
    EXPECT_TRUE(bar->mGetForwardArrowButton()->mGetOwnEnabled());
    // The same two strings are reused for the bar and then for an icon; the icon reports the plain
    // button tag and tButton's metadata, with its own renderer name.
    tString tag, renderer;
    bar->mGetTagNameImpl(tag);
    bar->mGetDefaultRendererName(renderer);
    EXPECT_EQ(Text(tag), "IconBar");
    EXPECT_EQ(Text(renderer), "DefaultIconBar");
    fIcons[0]->mGetTagNameImpl(tag);
    fIcons[0]->mGetDefaultRendererName(renderer);
    EXPECT_EQ(Text(tag), "Button");
    EXPECT_EQ(Text(renderer), "DefaultIconButton");
    EXPECT_EQ(fIcons[0]->mGetMetaData(), tButton::mStaticGetMetaData());
    // The icon carries no left padding and does not clip its children.
    EXPECT_EQ(fIcons[0]->mGetPadding().fLeft, 0u);
    EXPECT_FALSE(fIcons[0]->mIsClippingEnabled());
}

// Each row gives a property's name, type name, flags and the text that mGetAsString returns on a
// freshly built bar.
TEST_F(tIconBarTest, ThePropertyTableDeclaresEachNameOnce)
{
    struct tRow
    {
        const char* fName;
        const char* fType;
        uint32_t fFlags;
        const char* fDefault;
    };
    const tRow rows[] = {
        {"StartIndex", "int32", 4, "0"},
        {"MaxIconWidth", "int32", 12, "0"},
        {"MaxIconHeight", "int32", 12, "0"},
        {"ScrollChange", "int32", 12, "0"},
        {"BackArrowImage", "tString", 12, ""},
        {"ForwardArrowImage", "tString", 12, ""},
        {"CloseButtonImage", "tString", 12, ""},
        // The ranged control's declaration stands, with its own flags.
        {"Orientation", "eOrientation", 28, "Horizontal"},
        {"IconSpacing", "int32", 20, "0"},
        {"IconPrefix", "tString", 4, ""},
        {"MouseOverEffect", "eMouseOverEffect", 12, "Plateau"},
        {"BubbleRadius", "int32", 20, "0"},
        {"BubbleFluidity", "float", 20, "1.000000"},
        {"MaxStoppingDistance", "int32u", 20, "0"},
        {"StoppingDistanceFactor", "float", 20, "1.000000"},
        {"BookmarkScaleSize", "float", 0, "1.000000"},
        {"BookmarkHorzAlignment", "eHorzAlignment", 0, "Left"},
        {"BookmarkVertAlignment", "eVertAlignment", 0, "Top"},
    };
    tUIMetaData* table = tIconBar::mStaticGetMetaData();
    EXPECT_EQ(table->mGetParentMetaData(), tRangedControl::mStaticGetMetaData());
    EXPECT_EQ(Text(table->mGetClassName()), "tIconBar");
    // A single default-constructed bar serves every row's string read.
    const tIconBar fresh;
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tUIProperty* property = table->mGetPropertyByName(tString(row.fName));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(Text(property->mGetTypeName()), row.fType);
        EXPECT_EQ(property->fFlags, row.fFlags);
        tString text;
        // For MaxIconWidth and BubbleFluidity the text read here ("0", "1.000000") differs from
        // the getters checked below (20 and 5.0).
        EXPECT_TRUE(property->mGetAsString(&fresh, text));
        EXPECT_EQ(Text(text), row.fDefault);
    }
    // Orientation is found through the table but owned by the ranged control's table.
    EXPECT_EQ(table->mGetOwnerOfProperty(tString("Orientation")),
              tRangedControl::mStaticGetMetaData());
    // Of the 18 rows, Orientation belongs to the parent, so the bar itself declares 17.
    EXPECT_EQ(table->mGetOwnProperties().size(), std::size(rows) - 1);
    // The fields start where the constructor puts them, not at the defaults.
    EXPECT_EQ(fresh.mGetBubbleFluidity(), 5.0f);
    EXPECT_EQ(fresh.mGetMaxIconWidth(), 20);
    EXPECT_EQ(fresh.mGetMaxIconHeight(), 20);
    EXPECT_EQ(fresh.mGetMaxScrollRate(), 0u);
    EXPECT_EQ(fresh.mGetMouseDragThreshold(), 30);
}

// Only the exact names "Bubble" and "Plateau" are accepted; a refused string returns false and
// leaves the current effect as it was.
TEST_F(tIconBarTest, MouseOverEffectTakesItsTwoNamesOnly)
{
    tIconBar bar;
    tUIProperty* property =
        tIconBar::mStaticGetMetaData()->mGetPropertyByName(tString("MouseOverEffect"));
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->mSetFromString(&bar, tString("Bubble")));
    EXPECT_EQ(bar.mGetMouseOverEffect(), kMouseOverEffectBubble);
    // Lower case, an unknown name, empty text and a number are all refused.
    for (const char* refused : {"bubble", "Wave", "", "1"})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(property->mSetFromString(&bar, tString(refused)));
        EXPECT_EQ(bar.mGetMouseOverEffect(), kMouseOverEffectBubble);
    }
    EXPECT_TRUE(property->mSetFromString(&bar, tString("Plateau")));
    EXPECT_EQ(bar.mGetMouseOverEffect(), kMouseOverEffectPlateau);
}

TEST_F(tIconBarTest, IconSizesFollowTheLargestSizeAndItsRatio)
{
    // A sentinel that no case uses as a real size, marking a dimension left untouched.
    constexpr long kUnset = -999;
    struct tCase
    {
        long fWidth; // kUnset: left as the shelf starts
        long fHeight;
        const char* fNormal;
        const char* fMagnified;
        const char* fSelected;
    };
    // The normal size is 70 % of the largest and the magnified one 85 %, truncated: 100×150 gives
    // 70×105 and 85×127 (127.5 cut down); 80×120 gives 56×84 and 68×102.
    const tCase cases[] = {
        {100, 150, "70x105", "85x127", "100x150"},
        {80, 120, "56x84", "68x102", "80x120"},
        {0, 150, "20x20", "20x20", "20x20"},
        {100, -10, "20x20", "20x20", "20x20"},
        {-5, -5, "20x20", "20x20", "20x20"},
        // Only one set: the other keeps the 20 the shelf starts with.
        {100, kUnset, "70x14", "85x17", "100x20"},
    };
    // A zero or negative value in either dimension makes all three sizes 20×20.
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fWidth) + " x " + std::to_string(c.fHeight));
        tIconBar bar;
        if (c.fWidth != kUnset)
            bar.mSetMaxIconWidth(c.fWidth);
        if (c.fHeight != kUnset)
            bar.mSetMaxIconHeight(c.fHeight);
        // mGetModifiedIconSize(true) is the normal size, and false gives the magnified one.
        EXPECT_EQ(SizeText(bar.mGetModifiedIconSize(true)), c.fNormal);
        EXPECT_EQ(SizeText(bar.mGetModifiedIconSize(false)), c.fMagnified);
        EXPECT_EQ(SizeText(bar.mGetSelectedIconSize()), c.fSelected);
        // A newly added icon takes the normal size at once.
        auto* icon = new tIconButton();
        bar.mAddIcon(icon);
        EXPECT_EQ(icon->mGetWidth(),
                  static_cast<unsigned long>(bar.mGetModifiedIconSize(true).fWidth));
        EXPECT_EQ(icon->mGetHeight(),
                  static_cast<unsigned long>(bar.mGetModifiedIconSize(true).fHeight));
    }
}

TEST_F(tIconBarTest, TheBubbleGrowsIconsByTheirScreenDistanceFromThePointer)
{
    struct tCase
    {
        long fLeft;
        long fRadius;
        float fFluidity;
        long fOffset; // pointer's distance to the right of icon 2's middle
        const char* fIcon2;
    };
    // With radius 100 and fluidity 5, icon 2 goes from 85×127 at its middle through 83×124 at 10
    // and 76×114 at 50, back to normal at exactly the radius and beyond.
    const tCase cases[] = {
        {0, 100, 5, 0, "85x127"},
        {0, 100, 5, 10, "83x124"},
        {0, 100, 5, 50, "76x114"},
        {0, 100, 5, 100, "70x105"},
        {0, 100, 5, 101, "70x105"},
        // The screen's x, wherever the shelf stands.
        {50, 100, 5, 50, "76x114"},
        {50, 100, 5, 101, "70x105"},
        // A radius or fluidity of 0 or less counts as 1.
        {0, 0, 5, 0, "85x127"},
        {0, -5, 5, 10, "70x105"},
        {0, 100, 0, 50, "70x105"},
        {0, 100, -2, 10, "76x114"},
        {0, 100, std::numeric_limits<float>::quiet_NaN(), 10, "76x114"},
        {0, 100, std::numeric_limits<float>::infinity(), 50, "85x127"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fLeft) + " R " + std::to_string(c.fRadius) + " F " +
                     std::to_string(c.fFluidity) + " at +" + std::to_string(c.fOffset));
        tShelfSetup setup;
        setup.fLeft = c.fLeft;
        tIconBar* bar = mShelf(setup);
        bar->mSetMouseOverEffect(kMouseOverEffectBubble);
        bar->mSetBubbleRadius(c.fRadius);
        bar->mSetBubbleFluidity(c.fFluidity);
        // The pointer is placed offset pixels right of the icon's midpoint and 50 pixels below its
        // top, so it stays over the icon.
        const long middle = tIconBar::mGetMidpointOfIcon(fIcons[2]);
        mMove(tUIPoint(middle + c.fOffset, Screen(fIcons[2]).fTop + 50));
        EXPECT_EQ(SizeText(fIcons[2]), c.fIcon2);
        // Far from the pointer: the normal size.
        EXPECT_EQ(SizeText(fIcons[7]), "70x105");
        // In every case the pointer is over an icon, which then holds the label.
        ASSERT_NE(bar->mGetHoveredIcon(), nullptr);
        EXPECT_EQ(bar->mGetIconLabel()->mGetParent(), bar->mGetHoveredIcon());
        // Each case builds its own shelf, so it is taken out of the layout before deletion.
        fLayout->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tIconBarTest, TheBubbleLeavesTheSelectionAndKeepsSizesOffTheIcons)
{
    tIconBar* bar = mShelf();
    bar->mSetMouseOverEffect(kMouseOverEffectBubble);
    bar->mSetBubbleRadius(100);
    bar->mSetBubbleFluidity(5);
    bar->mAddSelectedIcon(fIcons[2]);
    // Enlarging gives the selected icon the full 100×150 size, and the frame lays it out before
    // the pointer moves.
    bar->mEnlargeSelectedIcons();
    mFrame();
    // The bubble does not shrink or grow the selected icon, although it still counts as hovered.
    mMove(tUIPoint(tIconBar::mGetMidpointOfIcon(fIcons[2]), Screen(fIcons[2]).fTop + 60));
    EXPECT_EQ(SizeText(fIcons[2]), "100x150");
    // Over the selected icon the label stays out of it.
    EXPECT_EQ(bar->mGetHoveredIcon(), fIcons[2]);
    EXPECT_EQ(bar->mGetIconLabel()->mGetParent(), nullptr);
    // Icon 3, next to the selection, reaches the full magnified size at its own midpoint and takes
    // the label.
    mMove(tUIPoint(tIconBar::mGetMidpointOfIcon(fIcons[3]), Screen(fIcons[3]).fTop + 60));
    const std::string grown = SizeText(fIcons[3]);
    EXPECT_EQ(grown, "85x127");
    EXPECT_EQ(bar->mGetIconLabel()->mGetParent(), fIcons[3]);
    // Off the icons, inside the shelf: the label goes, the sizes stay.
    mMove(tUIPoint(200, 70));
    EXPECT_EQ(bar->mGetHoveredIcon(), nullptr);
    EXPECT_EQ(bar->mGetIconLabel()->mGetParent(), nullptr);
    // Unlike the plateau, the bubble leaves the grown size in place after the pointer leaves.
    EXPECT_EQ(SizeText(fIcons[3]), grown);
}

TEST_F(tIconBarTest, ThePlateauMagnifiesTheIconUnderTheMouseAlone)
{
    tIconBar* bar = mShelf();
    ASSERT_EQ(bar->mGetMouseOverEffect(), kMouseOverEffectPlateau);
    tLabel* label = bar->mGetIconLabel();
    // Only the icon under the pointer reaches 85×127, while its neighbour stays at the normal
    // 70×105.
    mMove(At(fIcons[1], 30, 60));
    EXPECT_EQ(SizeText(fIcons[1]), "85x127");
    EXPECT_EQ(SizeText(fIcons[0]), "70x105");
    EXPECT_EQ(bar->mGetHoveredIcon(), fIcons[1]);
    EXPECT_EQ(label->mGetParent(), fIcons[1]);
    EXPECT_EQ(Text(label->mGetText()), "PG 1");
    // The label sits 20 pixels above the hovered icon, and its width follows that icon's magnified
    // 85.
    EXPECT_EQ(label->mGetTop(), -20);
    EXPECT_EQ(label->mGetVisibility(), kVisibilityVisible);
    // Above the icon, its width, and drawn in the shelf's label font.
    EXPECT_EQ(Screen(label).fWidth, 85);
    EXPECT_EQ(Screen(label).fTop, Screen(fIcons[1]).fTop - 20);
    tFont font;
    label->mGetFont(font);
    EXPECT_EQ(Text(font.fFamilyName), "Roboto");
    EXPECT_EQ(font.fSize, 10.0);
    EXPECT_EQ(font.fStyleBits, 2u);
    EXPECT_EQ(font.fColor, tColor(255, 255, 255, 150));

    // Moving to the next icon returns the previous one to normal size and moves the label over.
    mMove(At(fIcons[2], 30, 60));
    EXPECT_EQ(SizeText(fIcons[1]), "70x105");
    EXPECT_EQ(SizeText(fIcons[2]), "85x127");
    EXPECT_EQ(label->mGetParent(), fIcons[2]);
    EXPECT_EQ(Text(label->mGetText()), "PG 2");

    // Out of the stack: back to the normal size, without the label.
    mMove(tUIPoint(200, 70));
    EXPECT_EQ(SizeText(fIcons[2]), "70x105");
    EXPECT_EQ(bar->mGetHoveredIcon(), nullptr);
    EXPECT_EQ(label->mGetParent(), nullptr);

    // A selected icon keeps its size and gets no label.
    bar->mAddSelectedIcon(fIcons[4]);
    bar->mEnlargeSelectedIcons();
    mFrame();
    // The selected icon's 100×150 is not replaced by the 85×127 magnification.
    mMove(At(fIcons[4], 30, 60));
    EXPECT_EQ(SizeText(fIcons[4]), "100x150");
    EXPECT_EQ(label->mGetParent(), nullptr);
}

TEST_F(tIconBarTest, IconsBeforeAndAfterTheSelectionAreSkewedAndItIsPlain)
{
    tIconBar* bar = mShelf();
    // Icon 3 is selected, so icons 0–2 come before it and 4–9 after it.
    bar->mAddSelectedIcon(fIcons[3]);
    bar->mEnlargeSelectedIcons();
    mFrame();
    EXPECT_EQ(gCornersText(bar->mGetBeforeSelectionDistortion()), "0,0 -10,5 0,0 -10,-5");
    EXPECT_EQ(gCornersText(bar->mGetAfterSelectionDistortion()), "10,0 0,-5 10,0 0,5");
    tIconButtonRenderer renderer;
    for (std::size_t i = 0; i < fIcons.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Each icon draws one cell, and each carries a distortion; the selected one's is all
        // zeros.
        const std::vector<tDrawCall> calls = mRenderWith(renderer, fIcons[i]);
        ASSERT_EQ(calls.size(), 1u); // the thumbnail's cell; no shadow picture here
        ASSERT_TRUE(calls[0].fHasDistortion);
        const char* expected = i < 3    ? "0,0 -10,5 0,0 -10,-5"
                               : i == 3 ? "0,0 0,0 0,0 0,0"
                                        : "10,0 0,-5 10,0 0,5";
        EXPECT_EQ(gCornersText(calls[0].fDistortion), expected);
        // Skewing changes only the drawing, not the icons' sizes.
        EXPECT_EQ(SizeText(fIcons[i]), i == 3 ? "100x150" : "70x105");
    }
    // Another skew takes effect at the next enlargement.
    bar->mSetIconSkew(4, 2);
    bar->mEnlargeSelectedIcons();
    // The icon may hold no distortion points, so an empty set stands in; the offsets change from
    // 10 and 5 to 4 and 2 under mSetIconSkew(4, 2).
    EXPECT_EQ(gCornersText(fIcons[0]->mGetDistortionPoints() ? *fIcons[0]->mGetDistortionPoints()
                                                             : tDistortionPoints()),
              "0,0 -4,2 0,0 -4,-2");
}

TEST_F(tIconBarTest, ANewOrderReversesTheIconsOnceAndAClearForgetsIt)
{
    tIconBar* bar = mShelf();
    // Reversing reorders the stack's children, so the last icon added comes first.
    bar->mSetIconOrder(kIconOrderReversed);
    ASSERT_EQ(bar->mGetIconStack()->mGetControlCount(), fIcons.size());
    for (std::size_t i = 0; i < fIcons.size(); ++i)
        EXPECT_EQ(bar->mGetIconStack()->mGetControlAt(i), fIcons[fIcons.size() - 1 - i]);
    // Setting the same order again does not flip the stack back.
    bar->mSetIconOrder(kIconOrderReversed);
    EXPECT_EQ(bar->mGetIconStack()->mGetControlAt(0), fIcons.back());
    bar->mSetIconOrder(kIconOrderAsAdded);
    EXPECT_EQ(bar->mGetIconStack()->mGetControlAt(0), fIcons.front());
    bar->mSetIconOrder(kIconOrderReversed);
    // Clearing empties the bar and resets the order to as-added.
    bar->mClearAllIcons();
    EXPECT_EQ(bar->mGetIconOrder(), kIconOrderAsAdded);
    EXPECT_EQ(bar->mGetNumberOfIcons(), 0);
}

TEST_F(tIconBarTest, APopupStandsAgainstTheDockLayoutAndAReplacedOneIsReturned)
{
    tIconBar* bar = mShelf();
    const long areaWidth = Screen(bar->mGetIconArea()).fWidth;
    auto* first = new tPopupControl();
    auto* second = new tPopupControl();
    // mSetPopup returns the popup it replaced, which is nullptr the first time.
    EXPECT_EQ(bar->mSetPopup(first), nullptr);
    // The popup is parented to the dock layout and targets it.
    EXPECT_EQ(first->mGetParent(), bar->mGetDockLayout());
    EXPECT_EQ(first->mGetTarget(), bar->mGetDockLayout());
    mFrame();
    // The icon area still fills what the arrows leave.
    EXPECT_EQ(Screen(bar->mGetIconArea()).fWidth, areaWidth);
    // The bar forwards this visibility to its current popup.
    bar->mSetPopupVisibility(kVisibilityCollapsed);
    EXPECT_EQ(first->mGetVisibility(), kVisibilityCollapsed);

    // The replaced popup is detached from both its parent and its target, and returned for the
    // caller to delete.
    EXPECT_EQ(bar->mSetPopup(second), first);
    EXPECT_EQ(first->mGetParent(), nullptr);
    EXPECT_EQ(first->mGetTarget(), nullptr);
    EXPECT_EQ(second->mGetParent(), bar->mGetDockLayout());
    // The same one again changes nothing and hands nothing back.
    EXPECT_EQ(bar->mSetPopup(second), nullptr);
    EXPECT_EQ(bar->mGetPopup(), second);
    // The caller deletes the returned popup, while the bar still holds the second one.
    delete first;
    mFrame();
    // The one still set goes with the shelf.
    fLayout->mRemoveControl(bar);
    delete bar;
    mFrame();
}

TEST_F(tIconBarTest, TheIconLabelHasOneOwnerThroughClearsAndDeletions)
{
    tIconBar* bar = mShelf();
    tLabel* label = bar->mGetIconLabel();
    // Hovering parents the label to icon 2, and icon 5 is then selected, so the clear has both to
    // drop.
    mMove(At(fIcons[2], 30, 60));
    ASSERT_EQ(label->mGetParent(), fIcons[2]);
    bar->mAddSelectedIcon(fIcons[5]);

    // Clearing keeps the same label object but unparents it, and resets the hover, the selection,
    // the value and the stack position.
    bar->mClearAllIcons();
    EXPECT_EQ(bar->mGetIconLabel(), label);
    EXPECT_EQ(label->mGetParent(), nullptr);
    EXPECT_EQ(bar->mGetHoveredIcon(), nullptr);
    EXPECT_TRUE(bar->mGetSelectedIcons().empty());
    EXPECT_EQ(bar->mGetValue(), 0);
    EXPECT_EQ(bar->mGetStackPosition(), 0);
    mFrame();
    // After a frame the range has no overflow, so the forward arrow is disabled.
    EXPECT_EQ(bar->mGetMax(), 0);
    EXPECT_FALSE(bar->mGetForwardArrowButton()->mGetOwnEnabled());

    // An icon deleted while it shows the label, and one that is selected.
    fIcons.clear();
    for (int i = 0; i < 6; ++i)
        fIcons.push_back(mIcon(bar, i));
    mFrame();
    mMove(At(fIcons[3], 30, 60));
    ASSERT_EQ(label->mGetParent(), fIcons[3]);
    bar->mAddSelectedIcon(fIcons[4]);
    // Deleting the icon that holds the label and the selected icon makes the bar drop both
    // references, while the label survives.
    delete fIcons[3];
    delete fIcons[4];
    EXPECT_EQ(bar->mGetIconLabel(), label);
    EXPECT_EQ(label->mGetParent(), nullptr);
    EXPECT_EQ(bar->mGetHoveredIcon(), nullptr);
    EXPECT_TRUE(bar->mGetSelectedIcons().empty());
    mFrame();
    // The surviving label can be given to another icon afterwards.
    mMove(At(fIcons[1], 30, 60));
    EXPECT_EQ(label->mGetParent(), fIcons[1]);

    // Destroyed with the label in an icon: deleted once, by the shelf.
    fLayout->mRemoveControl(bar);
    // Here the label is parented to icon 1 when the bar is destroyed.
    delete bar;
    mFrame();
}
