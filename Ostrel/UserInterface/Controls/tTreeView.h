/*
 * Declares two controls for showing a hierarchy. The first is a tree node: one row made of an
 * expand toggle button and a label, above an indented column of child nodes. The second is a tree
 * view, which owns a scrollable container and a stack layout of nodes. Each node keeps a pointer
 * to its parent node and its own selected and expanded flags. Both classes offer child counts,
 * indexed access and removal by index or by pointer. The view's three mouse overrides share its
 * dragging flag, its dragged-node list and its drag popup with that popup's list, so state set at
 * a button press is still there for later moves and for the release.
 */
#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <vector>

class tLabel;
class tPopupControl;
class tScrollableContainerControl;
class tToggleButton;

// The expand button's sprite sheet (4 x 3 cells); one cell is the indentation.
extern tString kDefaultTreeNodeExpandImagePath;

// One row of a tree view (an expand button and a label) above an indented
// column of child nodes. Its only direct child is the body holding both.
class tTreeNode : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tTreeNode";
    static constexpr const char* kTagName = "TreeNode";

    tTreeNode();
    ~tTreeNode() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    // Adds no properties of its own to the metadata table.
    static void mDeclareMetaData(tUIMetaData& table) { (void)table; }
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    // Nodes become children; any other control is ignored.
    bool mAddControl(tUIControl* control, tUIScreen* screen = nullptr) override;

    // The node itself or one of its ancestors changes nothing.
    void mAddChild(tTreeNode* child);
    void mRemoveChild(int index);
    void mRemoveChild(tTreeNode* child);
    void mDeleteAllChildren();
    long mGetChildCount() const;
    tTreeNode* mGetChildAt(long index) const;
    tTreeNode* mGetParentTreeNode() const { return fParentNode; }

    void mSetLabel(const tString& text);
    void mSetLabel(tLabel* label);
    tLabel* mGetLabel() const { return fLabel; }
    void mGetLabelRect(tUIRect& rect) const;
    tToggleButton* mGetExpandButton() const { return fExpandButton; }
    tStackLayout* mGetChildrenColumn() const { return fChildren; }
    void mSetChildOffset(long offset);

    bool mIsExpanded() const { return fExpanded; }
    void mSetExpanded(bool expand, bool fromButton);
    bool mIsSelected() const { return fSelected; }
    void mSetSelected(bool selected);
    bool mGetRecursiveSelection() const { return fRecursiveSelection; }
    // A plain flag: the inline setter only stores it and starts no update by itself.
    void mSetRecursiveSelection(bool on) { fRecursiveSelection = on; }
    void mSetChildrenVisibility(eVisibility visibility);
    void mGetSelectedNodes(std::vector<tTreeNode*>& out) const;
    tTreeNode* mFindChildByCoordinates(int x, int y) const;

    tUIMulticastEventHandler<tUINotifyEventArgs> fExpandedEvent;

private:
    // Private, so only the node itself can hook this handler to its expand button.
    void mExpandButtonChanged(void* sender, tUINotifyEventArgs* args);

    // The stack layout that holds the child nodes; the getter hands it out for layout code.
    tStackLayout* fChildren = nullptr;
    tToggleButton* fExpandButton = nullptr;
    tLabel* fLabel = nullptr;
    // The node's only direct child, which holds both the row and the child column.
    tStackLayout* fBody = nullptr;
    tStackLayout* fHeader = nullptr;
    bool fSelected = false;
    tTreeNode* fParentNode = nullptr;
    bool fRecursiveSelection = false;
    bool fExpanded = false;
};

// A scrollable hierarchy of tree nodes with single, range and toggled
// selection, and dragging of the selection onto other controls.
class tTreeView : public tUIControl
{
public:
    using tMetaDataParent = tStackLayout;
    static constexpr const char* kClassName = "tTreeView";
    static constexpr const char* kTagName = "TreeView";

    tTreeView();
    ~tTreeView() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    // Like the node, the view declares no properties of its own.
    static void mDeclareMetaData(tUIMetaData& table) { (void)table; }
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    bool mAddControl(tUIControl* control, tUIScreen* screen = nullptr) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;

    void mAddChild(tTreeNode* node);
    void mRemoveChild(int index);
    void mRemoveChild(tTreeNode* node);
    void mDeleteAllChildren();
    long mGetChildCount() const;
    tTreeNode* mGetChildAt(long index) const;
    tScrollableContainerControl* mGetScrollBox() const { return fScrollBox; }
    tPopupControl* mGetDragPopup() const { return fDragPopup; }
    tStackLayout* mGetDragList() const { return fDragList; }
    bool mIsDragging() const { return fDragging; }
    const std::vector<tTreeNode*>& mGetDraggedNodes() const { return fDraggedNodes; }

    static tTreeNode* mGetFirstAncestorTreeNodeOf(tUIControl* control);
    void mSelectChild(tTreeNode* node, bool clearOthers, bool reveal);
    void mGetSelectedNodes(std::vector<tTreeNode*>& out) const;
    bool mGetMultipleSelectionsEnabled() const { return fMultipleSelections; }
    void mSetMultipleSelectionsEnabled(bool on);
    long mGetNodeIndex(tTreeNode* node) const;
    // Both bounds are long, the same type as mGetNodeIndex returns and the child count uses.
    void mSelectNodesInRange(long first, long last);
    tTreeNode* mFindChildByCoordinates(int x, int y) const;

    tUIMulticastEventHandler<tUINotifyEventArgs> fMouseUpEvent;

private:
    tScrollableContainerControl* fScrollBox = nullptr;
    tStackLayout* fNodes = nullptr;
    // Drag state is kept in members so that it lives from one mouse override call to the next.
    bool fDragging = false;
    std::vector<tTreeNode*> fDraggedNodes;
    tPopupControl* fDragPopup = nullptr;
    tStackLayout* fDragList = nullptr;
    // Multiple selections start enabled; mSetMultipleSelectionsEnabled is the only declared
    // setter.
    bool fMultipleSelections = true;
};
