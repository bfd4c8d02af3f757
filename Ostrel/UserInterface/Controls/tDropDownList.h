#pragma once

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabelBase.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"

// The image of a drop-down list's button, resolved as "res://" paths are.
extern tString kDefaultDropDownListButtonImagePath;

class tDirectLayout;
class tDockLayout;
class tDropDownList;
class tLabel;
class tPopupControl;
class tScrollableContainerControl;

// One entry of a drop-down list's popup: a button whose content is, as a
// rule, a label named "List Item".
class tDropDownListItem : public tButtonBase
{
public:
    using tMetaDataParent = tButtonBase;
    static constexpr const char* kClassName = "tDropDownListItem";
    static constexpr const char* kTagName = "DropDownListItem";

    tDropDownListItem();
    ~tDropDownListItem() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetContentSize(long& width, long& height) override;
    void mSetText(const tString& text) override;
    void mGetDefaultRendererName(tString& name) const override;
    bool mLoadUnhandledSerializeContent(const tString& text) override;

    void mSetDropDownList(tDropDownList* list) { fList = list; }
    tDropDownList* mGetDropDownList() const { return fList; }
    bool mIsSelected() const;
    void mSetSelected(bool selected);
    void mSelect() { mSetSelected(true); }
    void mUnSelect() { mSetSelected(false); }
    eHorzTextAlignment mGetHorizontalTextAlignment() const;
    long mGetHorizontalTextOffset() const;
    // The content when it is a label, else null.
    tLabel* mGetContentLabel() const;

    void mDropDownListItemClickHandler(void* sender, tUINotifyEventArgs* args);

private:
    tDropDownList* fList = nullptr; // not owned
};

// A closed box showing the selected item's text beside a square button, and a
// popup list of items that opens under (or over) it. Moving over the open list
// highlights, a click on an item selects it, a click elsewhere or the loss of
// the focus closes the list unchanged.
class tDropDownList : public tUIItemsControl
{
public:
    using tMetaDataParent = tUIItemsControl;
    static constexpr const char* kClassName = "tDropDownList";
    static constexpr const char* kTagName = "DropDownList";

    tDropDownList();
    ~tDropDownList() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mSetText(const tString& text) override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    void mGetDefaultRendererName(tString& name) const override;
    void mFinishedLoading() override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;
    void mOnMouseRightButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseWheel(tUIMouseEventArgs* args) override;
    void mOnSizeChanged(tUINotifyEventArgs* args) override;
    void mRaiseFocusSetEvent() override;
    void mRaiseFocusUnsetEvent() override;

    void mAddItemToContainer(tUIControl* container, tUIControl* item) override;
    void mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                  unsigned long index) override;
    void mRemoveItemFromContainer(tUIControl* container, tUIControl* item) override;
    void mAttachItemsContainer() override;
    void mDetachItemsContainer() override;
    void mClearItems() override;

    virtual void mOnClick(tUINotifyEventArgs* args);
    virtual void mOnSelectedItemChanged(tUINotifyEventArgs* args);
    virtual void mSelectItem(tDropDownListItem* item);

    using tUIItemsControl::mAddItem;
    using tUIItemsControl::mInsertItemAt;
    using tUIItemsControl::mRemoveItem;
    void mAddItem(const tString& text);
    void mInsertItemAt(const tString& text, unsigned long index);
    void mRemoveItem(const tString& text, bool destroy);
    void mRemoveItem(long index, bool destroy);

    void mSelectItem(long index);
    void mSelectItem(const tString& text);
    void mSelectItemWithName(const tString& name);
    tDropDownListItem* mGetSelectedItem() const { return fSelectedItem; }
    long mGetIndexOfSelectedItem() const;
    unsigned long mGetItemCount() const { return tUIItemsControl::mGetItemCount(); }
    const tString& mGetText() const { return fSelectedText; }
    tDropDownListItem* mGetItemGivenText(const tString& text) const;
    void mUpdateItemTagValues();

    void mOpenDropDown();
    void mCloseDropDown();
    void mCancelDropDown();
    void mSetPopupVisibility(bool visible);
    bool mGetPopupVisibility() const { return fPopupOpen; }

    void mHighlightItem(tDropDownListItem* item);
    tDropDownListItem* mGetHighlightedItem() const { return fHighlightedItem; }
    tDropDownListItem* mFindListItemByCoordinates(long x, long y);
    void mUpdatePopupSize();
    void mUpdateLabel(bool highlighted);
    void mSetMaxPopupHeight(long height);
    long mGetMaxPopupHeight() const { return fMaxPopupHeight; }
    void mSetHighlightColor(const tColor& color);
    void mSetHighlightFont(const tFont& font);
    tColor mGetHightlightColor() const;
    void mGetHighlightFont(tFont& out) const;
    eHorzTextAlignment mGetHorizontalTextAlignment() const;
    long mGetHorizontalTextOffset() const;
    tButton* mGetDropDownButton() const { return fDropDownButton; }
    tPopupControl* mGetPopup() const { return fPopup; }
    tScrollableContainerControl* mGetScrollContainer() const { return fScrollContainer; }
    tLabel* mGetLabel() const { return fLabel; }
    tDirectLayout* mGetTextBox() const { return fTextBox; }

    void mDropDownButtonMouseDownHandler(void* sender, tUIMouseEventArgs* args);

    tUIMulticastEventHandler<tUINotifyEventArgs> fClickEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fSelectedItemChangedEvent;

protected:
    // The item the list holds for a control: the control itself when it is an
    // item, else the wrapper made for it.
    tDropDownListItem* mPrepareItem(tUIControl* item, tUIControl* container);
    bool mIsInside(const tUIControl* control) const;

    tButton* fDropDownButton = nullptr;
    tColor fHighlightColor{64, 64, 255, 255};
    tFont fHighlightFont;
    tDropDownListItem* fHighlightedItem = nullptr; // not owned
    // The highlighted item's own colour, given back when the highlight leaves.
    tColor fHighlightedItemColor{255, 255, 255, 255};
    long fInitialSelection = -1;
    tLabel* fLabel = nullptr;
    tDirectLayout* fTextBox = nullptr;
    tDockLayout* fDockPanel = nullptr;
    tPopupControl* fPopup = nullptr;
    bool fPopupOpen = false;
    tDropDownListItem* fSelectedItem = nullptr; // not owned
    tString fSelectedText;
    long fMaxPopupHeight = -1;
    tScrollableContainerControl* fScrollContainer = nullptr;
};

class tDropDownListItemRenderer : public tButtonRenderer
{
public:
    // The background cells, or a fill (blue while selected); the list's focus
    // outline on its highlighted item.
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
