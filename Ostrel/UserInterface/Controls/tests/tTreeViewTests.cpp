// Tree nodes and the tree view: expanding, selecting (single, range,
// toggled), hit tests, dragging and dropping.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Controls/tTreeView.h"
#include "UserInterface/Core/tUIDragDropEventArgs.h"

#include <string>

namespace
{

// The labels of nodes, for comparing selections.
std::string Names(const std::vector<tTreeNode*>& nodes)
{
    // Joins the labels with single spaces in the vector's order and gives "" for an empty vector,
    // so a selection of a, b and e reads "a b e".
    std::string out;
    for (tTreeNode* node : nodes)
        out += (out.empty() ? "" : " ") + std::string(node->mGetLabel()->mGetText().mCharStr());
    return out;
}

// Returns a new node carrying the label. The tests delete nodes they leave outside the view
// themselves, as with lone, child and f below.
tTreeNode* Node(const char* label)
{
    auto* node = new tTreeNode();
    node->mSetLabel(tString(label));
    return node;
}

} // namespace

class tTreeViewTest : public tButtonTest
{
protected:
    // The checkbox image is sized before any node is built. The indentation test expects a 16
    // pixel margin with this 64 by 48 image and 12 with no image.
    void SetUp() override
    {
        tButtonTest::SetUp();
        mSetImageSize("res://UI/default_checkbox.png", 64, 48);
        // a (b (c, d), e), f
        fView = new tTreeView();
        fA = Node("a");
        fB = Node("b");
        fC = Node("c");
        fD = Node("d");
        fE = Node("e");
        fF = Node("f");
        fB->mAddChild(fC);
        fB->mAddChild(fD);
        fA->mAddChild(fB);
        fA->mAddChild(fE);
        fView->mAddChild(fA);
        fView->mAddChild(fF);
        mAdd(fView, 0, 0, 300, 200);
    }
    // Reads the view's selected nodes and joins their labels, giving "" when nothing is selected.
    std::string mSelected() const
    {
        std::vector<tTreeNode*> nodes;
        fView->mGetSelectedNodes(nodes);
        return Names(nodes);
    }
    // The centre of a node's label on screen, after a frame.
    tUIPoint mLabelCentre(tTreeNode* node)
    {
        mFrame();
        tUIRect rect;
        node->mGetLabelRect(rect);
        return tUIPoint(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    }
    // The frame after the click lets the view apply the selection before the caller checks it.
    void mClickNode(tTreeNode* node, uint32_t modifiers = 0)
    {
        const tUIPoint at = mLabelCentre(node);
        fInput.mClick(at.fX, at.fY, modifiers);
        mFrame();
    }

    // The shape is a (b (c, d), e), f, and in pre-order the indexes are a 0, b 1, c 2, d 3, e 4, f
    // 5.
    tTreeView* fView = nullptr;
    tTreeNode *fA, *fB, *fC, *fD, *fE, *fF;
};

TEST_F(tTreeViewTest, ExpandButtonsChildrenAndTheExpandedEvent)
{
    tTreeNode* lone = Node("lone");
    EXPECT_EQ(lone->mGetExpandButton()->mGetVisibility(), kVisibilityHidden);
    tTreeNode* child = Node("child");
    lone->mAddChild(child);
    EXPECT_EQ(lone->mGetExpandButton()->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(child->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(child->mGetParentTreeNode(), lone);

    tEventCounter expanded;
    lone->fExpandedEvent.mAddHandler<tEventCounter>(&expanded, &tEventCounter::mOnEvent);
    // The expanded event is counted for a real change only. Expanding twice or collapsing leaves
    // the count at 1.
    lone->mSetExpanded(true, false);
    EXPECT_EQ(child->mGetVisibility(), kVisibilityVisible);
    EXPECT_TRUE(lone->mGetExpandButton()->mIsChecked());
    EXPECT_EQ(expanded.fCount, 1);
    // Setting the same state again raises nothing, and collapsing does not count as an expanded
    // event.
    lone->mSetExpanded(true, false);
    lone->mSetExpanded(false, false);
    EXPECT_EQ(expanded.fCount, 1);
    EXPECT_EQ(child->mGetVisibility(), kVisibilityCollapsed);
    // The button's own toggle expands too.
    lone->mGetExpandButton()->mSetValue(kToggleStateChecked);
    EXPECT_TRUE(lone->mIsExpanded());
    EXPECT_EQ(expanded.fCount, 2);

    // The node itself or an ancestor is never taken as a child.
    child->mAddChild(lone);
    child->mAddChild(child);
    EXPECT_EQ(child->mGetChildCount(), 0);
    EXPECT_EQ(lone->mGetParentTreeNode(), nullptr);

    // Removing the last child hides the expand button again.
    lone->mRemoveChild(child);
    EXPECT_EQ(child->mGetParentTreeNode(), nullptr);
    EXPECT_EQ(lone->mGetExpandButton()->mGetVisibility(), kVisibilityHidden);
    lone->mAddChild(child);
    lone->mAddChild(Node("second"));
    // Removal by index takes the first child, which is child, so "second" stays and child loses
    // its parent.
    lone->mRemoveChild(0);
    EXPECT_EQ(lone->mGetChildCount(), 1);
    EXPECT_EQ(child->mGetParentTreeNode(), nullptr);
    lone->mDeleteAllChildren();
    EXPECT_EQ(lone->mGetChildCount(), 0);
    EXPECT_EQ(lone->mGetExpandButton()->mGetVisibility(), kVisibilityHidden);
    delete child;
    delete lone;
}

TEST_F(tTreeViewTest, IndentationIsOneCellOfTheExpandImage)
{
    tTreeNode withImage;
    EXPECT_EQ(withImage.mGetChildrenColumn()->mGetMargin().fLeft, 16);
    ASSERT_NE(withImage.mGetExpandButton()->mGetBackground(), nullptr);
    EXPECT_EQ(withImage.mGetExpandButton()->mGetBackground()->mGetWidth(), 64u);
    // The default path is swapped before `without` is constructed and restored afterwards, so the
    // tests that follow get the default image again.
    const tString saved = kDefaultTreeNodeExpandImagePath;
    kDefaultTreeNodeExpandImagePath = tString("res://UI/missing.png");
    tTreeNode without;
    EXPECT_EQ(without.mGetChildrenColumn()->mGetMargin().fLeft, 12);
    kDefaultTreeNodeExpandImagePath = saved;
    // An explicit child offset replaces the indentation taken from the image.
    without.mSetChildOffset(30);
    EXPECT_EQ(without.mGetChildrenColumn()->mGetMargin().fLeft, 30);
}

TEST_F(tTreeViewTest, SelectionRecursiveAndRanges)
{
    // Pre-order: a 0, b 1, c 2, d 3, e 4, f 5.
    EXPECT_EQ(fView->mGetNodeIndex(fD), 3);
    EXPECT_EQ(fView->mGetNodeIndex(fF), 5);
    tTreeNode outside;
    EXPECT_EQ(fView->mGetNodeIndex(&outside), -1);

    // Only a is recursive here, so the selection spreads to b and e but stops at b's children.
    fA->mSetRecursiveSelection(true);
    fA->mSetSelected(true);
    EXPECT_EQ(mSelected(), "a b e");
    fB->mSetRecursiveSelection(true);
    // With b recursive too, selecting a reaches c and d through b.
    fA->mSetSelected(true);
    EXPECT_EQ(mSelected(), "a b c d e");
    // Deselecting the recursive b also drops c and d, while a and e stay selected.
    fB->mSetSelected(false);
    EXPECT_EQ(mSelected(), "a e");
    // Unselected labels are transparent white, and selected ones are (0, 0, 255, 64).
    EXPECT_EQ(fB->mGetLabel()->mGetColor(), tColor(255, 255, 255, 0));
    EXPECT_EQ(fA->mGetLabel()->mGetColor(), tColor(0, 0, 255, 64));
    // Selecting null with the replacing flag clears the whole selection.
    fView->mSelectChild(nullptr, true, false);
    EXPECT_EQ(mSelected(), "");
    fA->mSetRecursiveSelection(false);
    fB->mSetRecursiveSelection(false);

    // Expanded a shows b and e; b stays collapsed: c and d are skipped.
    fA->mSetExpanded(true, false);
    // Indexes 1 to 5 count only shown nodes. b is 1, its hidden children are skipped, e is 4 and f
    // is 5.
    fView->mSelectNodesInRange(1, 5);
    EXPECT_EQ(mSelected(), "b e f");
    fView->mSelectChild(nullptr, true, false);
    // Collapsed a hides its children, and with them b's grandchildren
    // although they are Visible themselves.
    fB->mSetExpanded(true, false);
    fA->mSetExpanded(false, false);
    fView->mSelectNodesInRange(0, 5);
    EXPECT_EQ(mSelected(), "a f");

    // Selecting with reveal opens the collapsed ancestors up to the first
    // expanded one, and the node itself.
    fB->mSetExpanded(false, false);
    // d sits under both a and b while both are collapsed, so reveal opens a, b and d itself.
    fView->mSelectChild(fD, true, true);
    EXPECT_TRUE(fA->mIsExpanded());
    EXPECT_TRUE(fB->mIsExpanded());
    EXPECT_TRUE(fD->mIsExpanded());
    EXPECT_EQ(mSelected(), "d");
    fA->mSetExpanded(false, false);
    // b is still expanded, so reveal stops there and the collapsed a stays closed.
    fView->mSelectChild(fC, true, true);
    EXPECT_FALSE(fA->mIsExpanded());
    // A false second argument adds to the selection: f is added, then c is selected again last.
    fView->mSelectChild(fF, false, false);
    fView->mSelectChild(fC, false, false);
    // Turning multiple selection off keeps only c, the node selected most recently.
    fView->mSetMultipleSelectionsEnabled(false);
    EXPECT_EQ(mSelected(), "c");
}

TEST_F(tTreeViewTest, ClicksSelectSingleRangesAndToggles)
{
    fView->mSelectChild(fD, true, true); // everything open
    mClickNode(fB);
    EXPECT_EQ(mSelected(), "b");
    // Shift selects the pre-order range from the anchor b to e, taking c and d with it.
    mClickNode(fE, kModifierLeftShift);
    EXPECT_EQ(mSelected(), "b c d e");
    // Control toggles c out of the selection.
    mClickNode(fC, kModifierLeftControl);
    EXPECT_EQ(mSelected(), "b d e");
    // Command adds f the same way Control would.
    mClickNode(fF, kModifierLeftCommand);
    EXPECT_EQ(mSelected(), "b d e f");
    // A click with no modifier replaces the whole selection.
    mClickNode(fA);
    EXPECT_EQ(mSelected(), "a");
    // Only the label is hit, not the expand button.
    mFrame();
    tUIRect button;
    fB->mGetExpandButton()->mGetControlScreenRect(button);
    // The hit test finds no node at the expand button, so clicking there leaves the selection as
    // it was.
    EXPECT_EQ(fView->mFindChildByCoordinates(button.fLeft + 2, button.fTop + 2), nullptr);
    fInput.mClick(button.fLeft + 2, button.fTop + 2);
    mFrame();
    EXPECT_EQ(mSelected(), "a");
    tEventCounter ups;
    fView->fMouseUpEvent.mAddHandler<tEventCounter>(&ups, &tEventCounter::mOnEvent);
    mClickNode(fA);
    // Each click raises exactly one mouse-up event on the view.
    EXPECT_EQ(ups.fCount, 1);
    // With single selection, Control-click replaces.
    fView->mSetMultipleSelectionsEnabled(false);
    mClickNode(fE, kModifierLeftControl);
    EXPECT_EQ(mSelected(), "e");
    // Alt-click selects nothing.
    mClickNode(fF, kModifierAlt);
    EXPECT_EQ(mSelected(), "e");
}

TEST_F(tTreeViewTest, DragsDropOnTheFirstAncestorThatHandlesThem)
{
    // outer (handles drops) > middle > target (leaves them unhandled).
    auto* outer = new tDirectLayout();
    auto* middle = new tDirectLayout();
    auto* target = new tDirectLayout();
    target->mSetColor(tColor(1, 1, 1, 255));
    target->mSetWidth(50);
    target->mSetHeight(50);
    middle->mAddControl(target);
    middle->mSetWidth(50);
    middle->mSetHeight(50);
    outer->mAddControl(middle);
    mAdd(outer, 320, 200, 60, 60);
    // The handlers are captureless lambdas, so the log they share is static. It is cleared first
    // so each run starts empty.
    static std::vector<std::string> drops;
    drops.clear();
    // target logs but leaves the event unhandled, so it goes on to outer. outer logs the dragged
    // labels and marks the event handled.
    target->fDropEvent.mAddHandler([](void*, tUIDragDropEventArgs*) { drops.push_back("target"); });
    outer->fDropEvent.mAddHandler(
        [](void*, tUIDragDropEventArgs* args)
        {
            std::string names;
            for (tUIObject* object : args->mGetDraggedObjects())
                names += static_cast<tTreeNode*>(object)->mGetLabel()->mGetText().mCharStr();
            drops.push_back("outer " + names);
            args->mSetHandled(true);
        });
    // d is selected with reveal and f is added, so the drag carries both.
    fView->mSelectChild(fD, true, true);
    fView->mSelectChild(fF, false, false);
    const tUIPoint from = mLabelCentre(fD);
    fInput.mLeftDown(from.fX, from.fY);
    mFrame();
    // The first move with the button held starts the drag from the node
    // under it.
    fInput.mMouseMove(from.fX + 1, from.fY, kMouseButtonLeft);
    mFrame();
    EXPECT_TRUE(fView->mIsDragging());
    EXPECT_EQ(Names(fView->mGetDraggedNodes()), "d f");
    EXPECT_EQ(fView->mGetDragPopup()->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(fView->mGetDragList()->mGetControlCount(), 2u);
    // The release point lies inside the 60 by 60 area given to outer at 320, 200.
    fInput.mMouseMove(330, 210, kMouseButtonLeft);
    mFrame();
    fInput.mLeftUp(330, 210);
    mFrame();
    EXPECT_FALSE(fView->mIsDragging());
    EXPECT_EQ(fView->mGetDragPopup()->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(drops, (std::vector<std::string>{"target", "outer df"}));
    EXPECT_TRUE(fView->mGetDraggedNodes().empty());

    // A drag that starts off every node drops nothing.
    drops.clear();
    fInput.mLeftDown(250, 190);
    mFrame();
    fInput.mMouseMove(330, 210, kMouseButtonLeft);
    mFrame();
    fInput.mLeftUp(330, 210);
    mFrame();
    EXPECT_TRUE(drops.empty());
    // A failed drag leaves the selection as it was.
    EXPECT_EQ(mSelected(), "d f");

    // Deleting every child also empties the selection.
    fView->mDeleteAllChildren();
    EXPECT_EQ(fView->mGetChildCount(), 0);
    EXPECT_EQ(mSelected(), "");
}

TEST_F(tTreeViewTest, TablesTagsAndTheViewsParts)
{
    EXPECT_EQ(fView->mGetMetaData()->mGetParentMetaData(), tStackLayout::mStaticGetMetaData());
    EXPECT_TRUE(fView->mGetMetaData()->mGetOwnProperties().empty());
    EXPECT_EQ(fA->mGetMetaData()->mGetParentMetaData(), tUIControl::mStaticGetMetaData());
    EXPECT_TRUE(fA->mGetMetaData()->mGetOwnProperties().empty());
    tString name;
    fA->mGetTagNameImpl(name);
    EXPECT_STREQ(name.mCharStr(), "TreeNode");
    fA->mGetDefaultRendererName(name);
    EXPECT_STREQ(name.mCharStr(), "DefaultSimplePanel");
    fView->mGetTagNameImpl(name);
    EXPECT_STREQ(name.mCharStr(), "TreeView");
    ASSERT_EQ(fView->mGetControlCount(), 2u);
    // The scroll box and the drag popup are the view's own two controls, in that order.
    EXPECT_EQ(fView->mGetControlAt(0), static_cast<tUIControl*>(fView->mGetScrollBox()));
    EXPECT_EQ(fView->mGetControlAt(1), static_cast<tUIControl*>(fView->mGetDragPopup()));
    EXPECT_EQ(fView->mGetDragPopup()->mGetPopupLocation(), kLocationMousePos);
    // Hit mode none keeps the popup, which follows the mouse, from being hit.
    EXPECT_EQ(fView->mGetDragPopup()->mGetHitMode(), kHitModeNone);
    // Other controls are ignored.
    auto* label = new tLabel();
    // Controls that are not tree nodes are refused by both the view and a node, and the child
    // count stays 2.
    EXPECT_FALSE(fView->mAddControl(label));
    EXPECT_FALSE(fA->mAddControl(label));
    delete label;
    EXPECT_EQ(fView->mGetChildCount(), 2);
    // The search walks up from the label to its enclosing node. The view has no node above it, so
    // it gets null.
    EXPECT_EQ(tTreeView::mGetFirstAncestorTreeNodeOf(fC->mGetLabel()), fC);
    EXPECT_EQ(tTreeView::mGetFirstAncestorTreeNodeOf(fView), nullptr);
    // f is removed from the view and no longer belongs to it, so the test deletes it.
    fView->mRemoveChild(fF);
    EXPECT_EQ(fView->mGetChildCount(), 1);
    delete fF;
}
