/*
 * Builds a tree of expandable nodes inside a scrollable view and handles selection and
 * drag-and-drop with the mouse. Each node is a vertical stack holding a header (expand toggle and
 * label) and an indented column of child nodes. The view keeps its top-level nodes in a column
 * placed inside a scroll box. Expansion runs both ways: the toggle's value-changed event calls
 * mSetExpanded, and code calls it directly. Selection is a per-node flag. The pre-order walk gives
 * each node an index, used by shift-click to select a range. Pressing the left button over a node
 * captures the mouse. The first move then starts a drag, and releasing either offers the dragged
 * nodes as a drop or applies click selection.
 */
#include "UserInterface/Controls/tTreeView.h"

#include "Application/tMouseEvent.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Controls/qTextEntryKeys.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIDragDropEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"

#include <functional>

// Read when each node is constructed, so changing this path affects only nodes made afterwards.
tString kDefaultTreeNodeExpandImagePath("res://UI/default_checkbox.png");

namespace
{

// The left indent of a child column used when the expand image cannot be loaded.
constexpr long kIndentWithoutImage = 12;

tStackLayout* NewStack(eOrientation orientation)
{
    auto* stack = new tStackLayout();
    stack->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    stack->mSetOrientation(orientation);
    return stack;
}

bool Contains(const tUIRect& rect, int x, int y)
{
    // Edges count as inside: with left 10 and width 20, every x from 10 through 30 hits.
    return x >= rect.fLeft && x <= rect.fLeft + rect.fWidth && y >= rect.fTop &&
           y <= rect.fTop + rect.fHeight;
}

// The candidates of a column from the last to the first, as the hit test
// takes them.
tTreeNode* FindInColumn(const tStackLayout* column, int x, int y)
{
    if (column == nullptr)
        return nullptr;
    // Counts down with an unsigned index, and i-- > 0 stops after index 0 without wrapping.
    for (unsigned long i = column->mGetControlCount(); i-- > 0;)
    {
        auto* node = dynamic_cast<tTreeNode*>(column->mGetControlAt(i));
        // Nodes that are not visible are skipped, so the children of a collapsed node are never
        // hit.
        if (node == nullptr || node->mGetVisibility() != kVisibilityVisible)
            continue;
        tUIRect rect;
        node->mGetControlScreenRect(rect);
        if (!Contains(rect, x, y))
            continue;
        // A descendant under the point takes precedence over the node's own label. A point inside
        // the node but on neither falls through to the earlier siblings.
        if (tTreeNode* inner = node->mFindChildByCoordinates(x, y))
            return inner;
        tUIRect label;
        node->mGetLabelRect(label);
        if (Contains(label, x, y))
            return node;
    }
    return nullptr;
}

// Pre-order over the nodes of a column; the visitor returns false to stop.
bool WalkColumn(const tStackLayout* column, const std::function<bool(tTreeNode*)>& visit)
{
    if (column == nullptr)
        return true;
    for (unsigned long i = 0; i < column->mGetControlCount(); ++i)
    {
        auto* node = dynamic_cast<tTreeNode*>(column->mGetControlAt(i));
        if (node == nullptr)
            continue;
        // A false return at any depth ends the whole walk. Collapsed nodes are still visited, so
        // indices count hidden nodes too.
        if (!visit(node) || !WalkColumn(node->mGetChildrenColumn(), visit))
            return false;
    }
    return true;
}

// Visible here means visible all the way up: a node under a collapsed
// ancestor is not offered to a range.
bool IsShown(const tTreeNode* node)
{
    // A top-level node has no parent tree node, so only its own visibility is checked.
    for (const tTreeNode* at = node; at != nullptr; at = at->mGetParentTreeNode())
        if (at->mGetVisibility() != kVisibilityVisible)
            return false;
    return true;
}

} // namespace

// Nodes

tTreeNode::tTreeNode()
{
    mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);

    fExpandButton = new tToggleButton();
    fExpandButton->fValueChangedEvent.mAddHandler<tTreeNode>(this,
                                                             &tTreeNode::mExpandButtonChanged);
    fExpandButton->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    // A plain two-state toggle: it is checked exactly while the node is expanded. It stays hidden
    // until the node gets its first child.
    fExpandButton->mSetIsSticky(false);
    fExpandButton->mSetThreeState(false);
    fExpandButton->mSetVerticalAlignment(kVertAlignmentMiddle);
    fExpandButton->mSetVisibility(kVisibilityHidden);
    long indent = kIndentWithoutImage;
    if (tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface())
    {
        tString path;
        tUIManager::mGetActualPath(kDefaultTreeNodeExpandImagePath, path);
        if (tUIBitmapData* bitmap = path.mIsEmpty() ? nullptr : graphics->mLoadBitmap(path, false))
        {
            fExpandButton->mSetBackground(bitmap);
            // One cell of the 4 x 3 sheet, known without laying out.
            indent = static_cast<long>(bitmap->mGetWidth() / 4);
        }
    }

    fLabel = new tLabel();
    fLabel->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    fLabel->mSetVerticalAlignment(kVertAlignmentMiddle);

    fHeader = NewStack(kOrientationHorizontal);
    fHeader->mAddControl(fExpandButton);
    fHeader->mAddControl(fLabel);

    fChildren = NewStack(kOrientationVertical);
    tUIThickness margin = fChildren->mGetMargin();
    // The children column's left margin is the indentation of each tree level.
    margin.fLeft = static_cast<int32_t>(indent);
    fChildren->mSetMargin(margin);

    fBody = NewStack(kOrientationVertical);
    fBody->mAddControl(fHeader);
    fBody->mAddControl(fChildren);
    // The base class's mAddControl is called by name because this class's override accepts only
    // tree nodes and places them in the children column.
    tUIControl::mAddControl(fBody);
}

tTreeNode::~tTreeNode()
{
    fExpandButton->fValueChangedEvent.mRemoveHandler<tTreeNode>(this,
                                                                &tTreeNode::mExpandButtonChanged);
}

tUIMetaData* tTreeNode::mStaticGetMetaData()
{
    return tObjectMetaData<tTreeNode>::mGetInstance();
}

tUIMetaData* tTreeNode::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tTreeNode::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tTreeNode::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

bool tTreeNode::mAddControl(tUIControl* control, tUIScreen*)
{
    auto* node = dynamic_cast<tTreeNode*>(control);
    if (node == nullptr)
        return false;
    // Controls that are not tree nodes are refused with false, and nothing is added.
    mAddChild(node);
    return true;
}

void tTreeNode::mAddChild(tTreeNode* child)
{
    if (child == nullptr)
        return;
    // A node never goes under itself: the tree would become a loop.
    for (tUIControl* at = this; at != nullptr; at = at->mGetParent())
        if (at == child)
            return;
    child->fParentNode = this;
    // A new child follows the toggle: visible when the node is expanded, collapsed otherwise.
    child->mSetVisibility(fExpandButton->mIsChecked() ? kVisibilityVisible : kVisibilityCollapsed);
    fChildren->mAddControl(child);
    fExpandButton->mSetVisibility(kVisibilityVisible);
    // Under recursive selection, a child added to a selected node starts selected.
    if (fSelected && fRecursiveSelection)
        child->mSetSelected(true);
}

void tTreeNode::mRemoveChild(int index)
{
    if (index < 0 || static_cast<unsigned long>(index) >= fChildren->mGetControlCount())
        return;
    // The parent link is cleared first, while the control at that index can still be reached.
    if (auto* node =
            dynamic_cast<tTreeNode*>(fChildren->mGetControlAt(static_cast<unsigned long>(index))))
        node->fParentNode = nullptr;
    fChildren->mRemoveControlAt(static_cast<unsigned long>(index));
    if (fChildren->mGetControlCount() == 0)
        fExpandButton->mSetVisibility(kVisibilityHidden);
}

void tTreeNode::mRemoveChild(tTreeNode* child)
{
    // Only direct children are accepted, meaning controls whose parent is this node's children
    // column.
    if (child == nullptr || child->mGetParent() != fChildren)
        return;
    child->fParentNode = nullptr;
    fChildren->mRemoveControl(child);
    if (fChildren->mGetControlCount() == 0)
        fExpandButton->mSetVisibility(kVisibilityHidden);
}

void tTreeNode::mDeleteAllChildren()
{
    while (fChildren->mGetControlCount() > 0)
    {
        tUIControl* child = fChildren->mGetControlAt(fChildren->mGetControlCount() - 1);
        // The child is removed before it is deleted, so the column never holds a freed control.
        // Removing from the end keeps the remaining indices stable.
        fChildren->mRemoveControl(child);
        delete child;
    }
    fChildren->mInvalidateLayout(false);
    fExpandButton->mSetVisibility(kVisibilityHidden);
    mInvalidateLayout(false);
    // The parent's column is laid out again because this node shrank inside it.
    if (fParentNode != nullptr)
        fParentNode->fChildren->mInvalidateLayout(false);
}

long tTreeNode::mGetChildCount() const
{
    return static_cast<long>(fChildren->mGetControlCount());
}

tTreeNode* tTreeNode::mGetChildAt(long index) const
{
    if (index < 0 || static_cast<unsigned long>(index) >= fChildren->mGetControlCount())
        return nullptr;
    return dynamic_cast<tTreeNode*>(fChildren->mGetControlAt(static_cast<unsigned long>(index)));
}

void tTreeNode::mSetLabel(const tString& text)
{
    fLabel->mSetText(text);
}

void tTreeNode::mSetLabel(tLabel* label)
{
    // A null label or the current one changes nothing. Otherwise the old label is deleted and the
    // new one is fitted and placed in the header.
    if (label == nullptr || label == fLabel)
        return;
    fHeader->mRemoveControl(fLabel);
    delete fLabel;
    fLabel = label;
    fLabel->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    fLabel->mSetVerticalAlignment(kVertAlignmentMiddle);
    fHeader->mAddControl(fLabel);
}

void tTreeNode::mGetLabelRect(tUIRect& rect) const
{
    fLabel->mGetControlScreenRect(rect);
}

void tTreeNode::mSetChildOffset(long offset)
{
    tUIThickness margin = fChildren->mGetMargin();
    margin.fLeft = static_cast<int32_t>(offset);
    fChildren->mSetMargin(margin);
}

void tTreeNode::mSetChildrenVisibility(eVisibility visibility)
{
    for (unsigned long i = 0; i < fChildren->mGetControlCount(); ++i)
        fChildren->mGetControlAt(i)->mSetVisibility(visibility);
}

void tTreeNode::mSetExpanded(bool expand, bool fromButton)
{
    // Returning early on an unchanged state means the expanded event fires only on a real change.
    if (fExpanded == expand)
        return;
    fExpanded = expand;
    mSetChildrenVisibility(expand ? kVisibilityVisible : kVisibilityCollapsed);
    // A call from the toggle skips writing the value back, so the toggle's own value is not set
    // again from inside its handler.
    if (!fromButton)
        fExpandButton->mSetValue(expand ? kToggleStateChecked : kToggleStateUnchecked);
    if (expand)
    {
        // Only expansion raises the event; collapsing is silent.
        tUINotifyEventArgs args(this, eKeyModifiers(0));
        fExpandedEvent.mInvoke(this, &args);
    }
}

void tTreeNode::mExpandButtonChanged(void*, tUINotifyEventArgs*)
{
    mSetExpanded(fExpandButton->mIsChecked(), true);
}

void tTreeNode::mSetSelected(bool selected)
{
    fSelected = selected;
    fLabel->mSetColor(selected ? tColor(0, 0, 255, 64) : tColor(255, 255, 255, 0));
    // Selecting spreads to descendants only under recursive selection, but deselecting always
    // clears every descendant.
    if (selected && !fRecursiveSelection)
        return;
    for (long i = mGetChildCount(); i-- > 0;)
        if (tTreeNode* child = mGetChildAt(i))
            child->mSetSelected(selected);
}

void tTreeNode::mGetSelectedNodes(std::vector<tTreeNode*>& out) const
{
    // Collects the node's descendants in pre-order, not the node itself.
    WalkColumn(fChildren,
               [&out](tTreeNode* node)
               {
                   if (node->mIsSelected())
                       out.push_back(node);
                   return true;
               });
}

tTreeNode* tTreeNode::mFindChildByCoordinates(int x, int y) const
{
    return FindInColumn(fChildren, x, y);
}

// The view

tTreeView::tTreeView()
{
    fScrollBox = new tScrollableContainerControl();
    fScrollBox->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fScrollBox->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityAsNeeded);
    fScrollBox->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    fNodes = NewStack(kOrientationVertical);
    fScrollBox->mSetContent(fNodes);

    fDragPopup = new tPopupControl();
    fDragPopup->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    // The drag popup follows the mouse and takes no hits. It starts collapsed and holds one label
    // per dragged node.
    fDragPopup->mSetHitMode(kHitModeNone);
    fDragPopup->mSetTarget(this);
    fDragPopup->mSetPopupLocation(kLocationMousePos);
    fDragPopup->mSetVisibility(kVisibilityCollapsed);
    fDragList = NewStack(kOrientationVertical);
    fDragPopup->mSetContent(fDragList);

    tUIControl::mAddControl(fScrollBox);
    tUIControl::mAddControl(fDragPopup);
}

tTreeView::~tTreeView() = default;

tUIMetaData* tTreeView::mStaticGetMetaData()
{
    return tObjectMetaData<tTreeView>::mGetInstance();
}

tUIMetaData* tTreeView::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tTreeView::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tTreeView::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

bool tTreeView::mAddControl(tUIControl* control, tUIScreen*)
{
    auto* node = dynamic_cast<tTreeNode*>(control);
    if (node == nullptr)
        return false;
    mAddChild(node);
    return true;
}

void tTreeView::mAddChild(tTreeNode* node)
{
    if (node == nullptr)
        return;
    // Top-level nodes are always visible, since no parent can collapse them.
    node->mSetVisibility(kVisibilityVisible);
    fNodes->mAddControl(node);
}

void tTreeView::mRemoveChild(int index)
{
    if (index >= 0 && static_cast<unsigned long>(index) < fNodes->mGetControlCount())
        fNodes->mRemoveControlAt(static_cast<unsigned long>(index));
}

void tTreeView::mRemoveChild(tTreeNode* node)
{
    fNodes->mRemoveControl(node);
}

void tTreeView::mDeleteAllChildren()
{
    while (fNodes->mGetControlCount() > 0)
    {
        tUIControl* child = fNodes->mGetControlAt(fNodes->mGetControlCount() - 1);
        fNodes->mRemoveControl(child);
        delete child;
    }
    // The drag state is cleared because the nodes it pointed to were just deleted.
    fDraggedNodes.clear();
    fDragging = false;
}

long tTreeView::mGetChildCount() const
{
    return static_cast<long>(fNodes->mGetControlCount());
}

tTreeNode* tTreeView::mGetChildAt(long index) const
{
    if (index < 0 || static_cast<unsigned long>(index) >= fNodes->mGetControlCount())
        return nullptr;
    return dynamic_cast<tTreeNode*>(fNodes->mGetControlAt(static_cast<unsigned long>(index)));
}

tTreeNode* tTreeView::mGetFirstAncestorTreeNodeOf(tUIControl* control)
{
    for (tUIControl* at = control; at != nullptr; at = at->mGetParent())
        if (auto* node = dynamic_cast<tTreeNode*>(at))
            return node;
    return nullptr;
}

void tTreeView::mSelectChild(tTreeNode* node, bool clearOthers, bool reveal)
{
    // Deselecting the top-level nodes clears the whole tree, because deselecting always recurses.
    if (clearOthers)
        for (long i = 0; i < mGetChildCount(); ++i)
            if (tTreeNode* top = mGetChildAt(i))
                top->mSetSelected(false);
    if (node == nullptr)
        return;
    node->mSetSelected(true);
    if (!reveal)
        return;
    // Expands collapsed ancestors from the nearest upward and stops at the first expanded one.
    // Ancestors above it are left as they are. Then the node itself is expanded and scrolled into
    // view.
    for (tTreeNode* at = node->mGetParentTreeNode(); at != nullptr && !at->mIsExpanded();
         at = at->mGetParentTreeNode())
        at->mSetExpanded(true, false);
    if (!node->mIsExpanded())
        node->mSetExpanded(true, false);
    fScrollBox->mScrollToViewControl(node);
}

void tTreeView::mGetSelectedNodes(std::vector<tTreeNode*>& out) const
{
    WalkColumn(fNodes,
               [&out](tTreeNode* node)
               {
                   if (node->mIsSelected())
                       out.push_back(node);
                   return true;
               });
}

void tTreeView::mSetMultipleSelectionsEnabled(bool on)
{
    fMultipleSelections = on;
    if (on)
        return;
    std::vector<tTreeNode*> selected;
    mGetSelectedNodes(selected);
    // When several nodes remain selected, only the first in pre-order is kept, and it is revealed.
    if (selected.size() > 1)
        mSelectChild(selected.front(), true, true);
}

long tTreeView::mGetNodeIndex(tTreeNode* node) const
{
    long index = 0;
    long found = -1;
    // The index counts every node in pre-order, including hidden ones. With top node A holding A1
    // and A2, followed by B, the indices are A=0, A1=1, A2=2 and B=3. The result is -1 when the
    // node is absent.
    WalkColumn(fNodes,
               [&](tTreeNode* at)
               {
                   if (at == node)
                   {
                       found = index;
                       return false;
                   }
                   ++index;
                   return true;
               });
    return found;
}

void tTreeView::mSelectNodesInRange(long first, long last)
{
    long index = 0;
    WalkColumn(fNodes,
               [&](tTreeNode* node)
               {
                   // The walk stops past last. Nodes in range under a collapsed ancestor are
                   // counted but not selected.
                   if (index > last)
                       return false;
                   if (index >= first && IsShown(node))
                       node->mSetSelected(true);
                   ++index;
                   return true;
               });
}

tTreeNode* tTreeView::mFindChildByCoordinates(int x, int y) const
{
    return FindInColumn(fNodes, x, y);
}

// Mouse

void tTreeView::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseLeftButtonDown(args);
    fDragging = false;
    const tMouseEvent* mouse = args != nullptr ? args->mGetEventData() : nullptr;
    // The mouse is captured only when the press lands on a node, so drags and the later move
    // handling start only there.
    if (mouse != nullptr && mFindChildByCoordinates(mouse->fX, mouse->fY) != nullptr)
        tUIManager::mSetControlWithMouseCapture(this);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tTreeView::mOnMouseMove(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseMove(args);
    if (tUIManager::mGetControlWithMouseCapture() != this || args == nullptr)
        return;
    const tMouseEvent* mouse = args->mGetEventData();
    if (mouse == nullptr)
        return;
    // Any move with capture starts a drag; there is no distance threshold. fDragging is set even
    // when no node lies under the mouse, in which case the release offers nothing.
    if (!fDragging)
    {
        fDragging = true;
        if (tTreeNode* node = mFindChildByCoordinates(mouse->fX, mouse->fY))
        {
            // Other selections survive with Ctrl or Command held, or when dragging a node that is
            // already selected, so an existing multi-selection can be dragged whole.
            const bool keep = fMultipleSelections &&
                              (qIsControlOrCommand(mouse->fModifiers) || node->mIsSelected());
            mSelectChild(node, !keep, true);
            fDraggedNodes.clear();
            mGetSelectedNodes(fDraggedNodes);
            // Labels from the previous drag are deleted before the new list is built.
            while (fDragList->mGetControlCount() > 0)
            {
                tUIControl* label = fDragList->mGetControlAt(fDragList->mGetControlCount() - 1);
                fDragList->mRemoveControl(label);
                delete label;
            }
            for (tTreeNode* dragged : fDraggedNodes)
            {
                auto* label = new tLabel();
                label->mSetText(dragged->mGetLabel()->mGetText());
                fDragList->mAddControl(label);
            }
            fDragPopup->mSetVisibility(kVisibilityVisible);
        }
    }
    // The popup is placed at the mouse on every captured move.
    fDragPopup->mPositionPopup();
    args->mSetHandled(true);
}

void tTreeView::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseLeftButtonUp(args);
    if (tUIManager::mGetControlWithMouseCapture() == this)
        tUIManager::mSetControlWithMouseCapture(nullptr);
    const tMouseEvent* mouse = args != nullptr ? args->mGetEventData() : nullptr;
    if (fDragging)
    {
        fDragPopup->mSetVisibility(kVisibilityCollapsed);
        tUIControl* under =
            mouse != nullptr ? tUIManager::mHitTest(mouse->fX, mouse->fY, false) : nullptr;
        if (under != nullptr && !fDraggedNodes.empty())
        {
            tUIDragDropEventArgs drop(this);
            for (tTreeNode* node : fDraggedNodes)
                drop.mGetDraggedObjects().push_back(node);
            for (tUIControl* at = under; at != nullptr && !drop.mIsHandled(); at = at->mGetParent())
                at->mOnDrop(&drop);
        }
    }
    else if (mouse != nullptr && (mouse->fModifiers & kModifierAlt) == 0)
    {
        if (tTreeNode* node = mFindChildByCoordinates(mouse->fX, mouse->fY))
        {
            const bool command = qIsControlOrCommand(mouse->fModifiers);
            // Shift selects a range between the clicked node and the first selected node in
            // pre-order. For example, with index 1 selected and index 4 clicked, all shown nodes
            // from 1 through 4 end up selected.
            if ((mouse->fModifiers & kModifierShift) != 0 && fMultipleSelections)
            {
                std::vector<tTreeNode*> selected;
                mGetSelectedNodes(selected);
                if (selected.empty())
                    mSelectChild(node, false, true);
                else
                {
                    const long a = mGetNodeIndex(node);
                    const long b = mGetNodeIndex(selected.front());
                    mSelectChild(nullptr, true, false);
                    mSelectNodesInRange(std::min(a, b), std::max(a, b));
                }
            }
            else if (!command || !fMultipleSelections)
                mSelectChild(node, true, true);
            else if (node->mIsSelected())
                node->mSetSelected(false);
            else
                mSelectChild(node, false, true);
            args->mSetHandled(true);
        }
    }
    // Each drag offers only what it collected itself.
    fDraggedNodes.clear();
    // fMouseUpEvent fires on every release, whether it ended a drag or a click.
    tUINotifyEventArgs up(this, eKeyModifiers(0));
    fMouseUpEvent.mInvoke(this, &up);
    fDragging = false;
}
