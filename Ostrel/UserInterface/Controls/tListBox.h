#pragma once

#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIRenderer.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// How clicks and keys select the items of a list box.
enum eSelectionMode : int32_t
{
    kSelectionModeSingle = 0,   // at most one item
    kSelectionModeExtended = 1, // Ctrl adds or removes one, Shift a range from the anchor
    kSelectionModeMultiple = 2, // every click or Space toggles one item
};

template <>
struct tUIValueTraits<eSelectionMode>
{
    static constexpr const char* kTypeName = "eSelectionMode";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eSelectionMode> kNames[] = {
        {kSelectionModeSingle, "Single"},
        {kSelectionModeExtended, "Extended"},
        {kSelectionModeMultiple, "Multiple"},
    };
};

class tListBox;

// One entry of a list box: any control as its content (most often a label),
// hit as a whole so that a click on its content is a click on the item.
class tListBoxItem : public tUIContentControl
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tListBoxItem";
    static constexpr const char* kTagName = "ListBoxItem";

    tListBoxItem();
    ~tListBoxItem() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnTab() override;
    void mOnShiftTab() override;
    void mOnKeyDown(tUIKeyEventArgs* args) override;
    // The list box takes the focus in the item's place.
    void mRaiseFocusSetEvent() override;
    // The element's text becomes a label as the content.
    bool mLoadUnhandledSerializeContent(const tString& text) override;

    bool mIsSelected() const { return fSelected; }
    void mSetSelected(bool selected);
    void mSelect() { mSetSelected(true); }
    void mUnSelect() { mSetSelected(false); }
    // The nearest ancestor that is a list box, or null.
    tUIControl* mGetListBox() const;

    tUIMulticastEventHandler<tUINotifyEventArgs> fSelectEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fUnselectEvent;

private:
    bool fSelected = false;
};

// A vertical, scrolling list of items selected with the mouse and the keys.
// Items live in a stack layout inside a scrollable container; an added control
// that is no list box item is wrapped in one, while the items list keeps the
// control itself. An index is one place in both.
class tListBox : public tUIItemsControl
{
public:
    using tMetaDataParent = tUIItemsControl;
    static constexpr const char* kClassName = "tListBox";
    static constexpr const char* kTagName = "ListBox";

    tListBox();
    ~tListBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mOnKeyDown(tUIKeyEventArgs* args) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;

    void mAddItemToContainer(tUIControl* container, tUIControl* item) override;
    void mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                  unsigned long index) override;
    void mRemoveItemFromContainer(tUIControl* container, tUIControl* item) override;
    void mAttachItemsContainer() override;
    void mDetachItemsContainer() override;
    void mClearItems() override;

    virtual void mHandleItemSelectEvent(void* sender, tUINotifyEventArgs* args);
    virtual void mHandleItemUnselectEvent(void* sender, tUINotifyEventArgs* args);

    eSelectionMode mGetSelectionMode() const;
    void mSetSelectionMode(eSelectionMode mode);
    const tColor& mGetHighlightColor() const { return fHighlightColor; }
    void mSetHighlightColor(const tColor& color);
    void mGetHighlightFont(tFont& out) const { out = fHighlightFont; }
    void mSetHighlightFont(const tFont& font);

    tListBoxItem* mAddLabelItem(const tString& text);
    tListBoxItem* mInsertLabelItemAt(const tString& text, unsigned long index);

    void mSelectItem(long index, tListBoxItem* item);
    void mSelectItem(tListBoxItem* item);
    void mSelectItem(long index);
    void mSelectItems(std::vector<tListBoxItem*>& items);
    void mSelectItems(const std::vector<long>& indexes);
    void mSelectAll();
    void mUnselectItem(tListBoxItem* item);
    void mUnSelectAll();
    void mUnselectAndRemoveItemIndex(tListBoxItem* item, long index);
    void mUnselectAndRemoveItemIndex(tListBoxItem* item);
    void mClearSelectedItems();
    void mSetSelectedItem(tListBoxItem* item);
    void mSetSelectedItemIndex(long index);

    long mGetSelectedItemIndex() const;
    void mGetSelectedItemIndices(std::vector<long>& out) const;
    void mGetSelectedItems(std::vector<tUIControl*>& out) const;
    void mRemoveSelectedItemIndex(long index);
    void mRefreshSelectedIndexes();

    bool mProcessSelection(tListBoxItem* target, bool ctrl, bool command, bool shift);
    tUIControl* mGetItemContainingControl(tUIControl* control) const;
    bool mIsItemAtIndexVisible(long index) const;
    long mGetNextVisibleItemIndex(long index) const;
    long mGetPreviousVisibleItemIndex(long index) const;

    tListBoxItem* mGetCurrentItem() const { return fCurrentItem; }
    tListBoxItem* mGetAnchorItem() const { return fAnchorItem; }
    tListBoxItem* mGetLastProcessedItem() const { return fLastProcessedItem; }
    tScrollableContainerControl* mGetScrollContainer() const { return fScrollContainer; }
    // The list box item at index in the container (an item or a wrapper).
    tListBoxItem* mGetListBoxItemAt(long index) const;
    // Where item (or its wrapper) is in the container; -1 when it is not there.
    long mGetListBoxItemIndex(const tUIControl* item) const;

    tUIMulticastEventHandler<tUINotifyEventArgs> fSelectionChangedEvent;

private:
    // The item made ready for the container: wrapped when it is no list box
    // item, hooked, transparent, not focused on click.
    tListBoxItem* mPrepareItem(tUIControl* item);
    // The hooks of an item leaving the list.
    void mUnhook(tListBoxItem* item);
    void mRaiseSelectionChanged(eKeyModifiers modifiers);
    // mUnselectItem with the list box's font read once by the caller.
    void mUnselectItem(tListBoxItem* item, const tFont& font);
    // Inside a walk that suppresses item events; the one selection-changed
    // event and the scroll to the last item selected come after it.
    void mBeginBatch();
    void mEndBatch(bool raise);
    void mScrollIntoView(tListBoxItem* item);

    // The selected indexes in the order selected, each once. Taking one out
    // leaves a hole, so that neither taking out nor moving an index to the end
    // walks the list; holes are squeezed out once they are the most.
    class tSelectedIndexes
    {
    public:
        void mAppend(long index);
        void mRemove(long index);
        void mClear();
        bool mIsEmpty() const { return fPositions.empty(); }
        long mLast() const { return fOrder.empty() ? -1 : fOrder.back(); }
        void mAppendTo(std::vector<long>& out) const;

    private:
        std::vector<long> fOrder; // -1: a hole
        std::unordered_map<long, std::size_t> fPositions;
        std::size_t fHoles = 0;
    };
    tSelectedIndexes fSelectedIndexes;
    tListBoxItem* fAnchorItem = nullptr;
    tListBoxItem* fLastProcessedItem = nullptr;
    tListBoxItem* fCurrentItem = nullptr;
    tColor fHighlightColor{0, 0, 255, 255};
    tFont fHighlightFont;
    tScrollableContainerControl* fScrollContainer = nullptr; // a child
    bool fSuppressItemEvents = false;
    // While a batch runs: the scroll is put off to its end.
    int fBatchDepth = 0;
    tListBoxItem* fScrollTarget = nullptr;
};

class tListBoxItemRenderer : public tUIRenderer
{
public:
    // The item's fill; the list box's focus frame on its current item while
    // it has the focus.
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
