/*
 * A list box whose items are tListBoxItem wrappers in a stack layout inside a scrollable
 * container. Selection lives in two places: on each item (its "Selected" property, highlight
 * colour and content font) and in fSelectedIndexes, an ordered set of indexes. Mouse clicks and
 * keys go through mProcessSelection, which applies the single, extended or multiple rules relative
 * to an anchor item. mBeginBatch and mEndBatch nest. While a batch is open, the items' select
 * events are ignored and scrolling waits, and the outermost end performs the last requested scroll
 * and at most one selection-changed event. Outside a batch, each item's select or unselect event
 * makes the list rebuild its indexes and raise selection-changed.
 */
#include "UserInterface/Controls/tListBox.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>

namespace
{

// Each use defines a function returning a function-local static name, built on first call.
#define LIST_PROPERTY_NAME(function, text)                                                         \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

LIST_PROPERTY_NAME(kSelected, "Selected")
LIST_PROPERTY_NAME(kSelectionMode, "SelectionMode")
LIST_PROPERTY_NAME(kSelectedItemIndex, "SelectedItemIndex")
LIST_PROPERTY_NAME(kHighlightColor, "HighlightColor")
LIST_PROPERTY_NAME(kHighlightFont, "HighlightFont")
LIST_PROPERTY_NAME(kHorizontalScrollBarVisibility, "HorizontalScrollBarVisibility")
LIST_PROPERTY_NAME(kVerticalScrollBarVisibility, "VerticalScrollBarVisibility")

#undef LIST_PROPERTY_NAME

const tColor kTransparent(0, 0, 0, 0);

// The default font in white.
tFont WhiteFont()
{
    // Used both as the member's initial value and as the declared default of "HighlightFont", so
    // the two agree before the property is read.
    tFont font;
    font.fColor = tColor(255, 255, 255, 255);
    return font;
}

// The property must be non-null; callers check it first.
bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

eKeyModifiers Modifiers(uint32_t bits)
{
    return static_cast<eKeyModifiers>(bits);
}

} // namespace

// tListBoxItem

tListBoxItem::tListBoxItem()
{
    // Items span the list's width, take their height from their content and clip it; the metadata
    // defaults below say the same.
    fWidthAutoSizeMode = kAutoSizeModeFillParent;
    fHeightAutoSizeMode = kAutoSizeModeFitChildren;
    fClippingEnabled = true;
    fHitMode = kHitModeSelf;
}

tListBoxItem::~tListBoxItem() = default;

tUIMetaData* tListBoxItem::mStaticGetMetaData()
{
    return tObjectMetaData<tListBoxItem>::mGetInstance();
}

tUIMetaData* tListBoxItem::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tListBoxItem::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<bool>(kSelected(), kPropertyNotifyOwner | kPropertyAffectsRendering,
                                 false);
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFitChildren);
}

void tListBoxItem::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tListBoxItem::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultListBoxItem");
}

void tListBoxItem::mOnTab()
{
    // Tab handling is handed to the enclosing list box.
    if (tUIControl* list = mGetListBox())
        list->mOnTab();
}

void tListBoxItem::mOnShiftTab()
{
    if (tUIControl* list = mGetListBox())
        list->mOnShiftTab();
}

void tListBoxItem::mOnKeyDown(tUIKeyEventArgs* args)
{
    tUIContentControl::mOnKeyDown(args);
    // Only an unhandled key with event data goes to the list, and it is marked handled afterwards.
    if (args == nullptr || args->mIsHandled() || args->mGetEventData() == nullptr)
        return;
    if (tUIControl* list = mGetListBox())
    {
        list->mOnKeyDown(args);
        args->mSetHandled(true);
    }
}

void tListBoxItem::mRaiseFocusSetEvent()
{
    tUIContentControl::mRaiseFocusSetEvent();
    // Focus moves from the item to its list box, which takes the keys and draws the focus around
    // the current item.
    if (tUIControl* list = mGetListBox())
        tUIManager::mSetFocus(list);
}

bool tListBoxItem::mLoadUnhandledSerializeContent(const tString& text)
{
    // Plain serialized text becomes the item's content as a label.
    auto* label = new tLabel();
    label->mSetText(text);
    tUIControl* old = mGetContent();
    mSetContent(label);
    // A content taken out for the label is no one's any more.
    if (old != nullptr && old->mGetParent() == nullptr)
        delete old;
    return true;
}

void tListBoxItem::mSetSelected(bool selected)
{
    // Unchanged state does nothing, so no event is raised twice.
    if (selected == fSelected)
        return;
    fSelected = selected;
    mGetMetaData()->mSetPropertyValue<bool>(this, kSelected(), selected);
    tUINotifyEventArgs args(this, Modifiers(0));
    // The select or unselect event reaches the list's handlers, which rebuild the indexes unless a
    // batch is open.
    if (selected)
        fSelectEvent.mInvoke(this, &args);
    else
        fUnselectEvent.mInvoke(this, &args);
}

tUIControl* tListBoxItem::mGetListBox() const
{
    // Walks up through every ancestor and returns the nearest list box; the item sits several
    // levels below it, under the stack and the scroll container.
    for (tUIControl* parent = mGetParent(); parent != nullptr; parent = parent->mGetParent())
        if (dynamic_cast<tListBox*>(parent) != nullptr)
            return parent;
    return nullptr;
}

// tListBox

tListBox::tListBox() : fHighlightFont(WhiteFont())
{
    // Border and clipping here match the metadata overrides below.
    fBorderThickness = tUIThickness(1);
    fClippingEnabled = true;
    fScrollContainer = new tScrollableContainerControl();
    fScrollContainer->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    // Same visibilities as the declared defaults of the two scroll-bar properties.
    fScrollContainer->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
    fScrollContainer->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    // The base tUIControl version is called by name, bypassing any override in the items-control
    // classes.
    tUIControl::mAddControl(fScrollContainer);
    auto* stack = new tStackLayout();
    stack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    mSetItemsContainer(stack);
}

tListBox::~tListBox()
{
    // The items die with the base; none of them calls back into a half-gone list.
    fSuppressItemEvents = true;
}

tUIMetaData* tListBox::mStaticGetMetaData()
{
    return tObjectMetaData<tListBox>::mGetInstance();
}

tUIMetaData* tListBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tListBox::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kLayout = kRendering | kPropertyAffectsLayout;
    // "SelectionMode" only notifies; its handler redraws through the selection calls it makes.
    table.mDeclareProperty<eSelectionMode>(kSelectionMode(), kPropertyNotifyOwner,
                                           kSelectionModeSingle);
    table.mDeclareProperty<int32_t>(kSelectedItemIndex(), kRendering, -1);
    table.mDeclareProperty<tColor>(kHighlightColor(), kRendering, tColor(0, 0, 255, 255));
    // "HighlightFont" affects layout because a different font can change item heights.
    table.mDeclareProperty<tFont>(kHighlightFont(), kLayout, WhiteFont());
    table.mDeclareProperty<eScrollBarVisibility>(kHorizontalScrollBarVisibility(), kLayout,
                                                 kScrollBarVisibilityNever);
    table.mDeclareProperty<eScrollBarVisibility>(kVerticalScrollBarVisibility(), kLayout,
                                                 kScrollBarVisibilityAsNeeded);
    table.mOverridePropertyDefaultValue<tColor>(tString("BorderColor"), tColor(0, 0, 0, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("BorderThickness"), tUIThickness(1));
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(255, 255, 255, 255));
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
}

void tListBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tListBox::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tListBox::mOnPropertyChanged(const tUIProperty* property)
{
    tUIItemsControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    if (Is(property, kSelectionMode()))
    {
        // The selection collapses to the current item, which becomes the anchor.
        mBeginBatch();
        // The indexes are rebuilt from scratch: the current item is selected again and every other
        // selected item is unselected. changed is true if the current item was not selected or any
        // other was. With no current item, all are unselected.
        fSelectedIndexes.mClear();
        bool changed = false;
        long index = 0;
        if (fItemsContainer != nullptr)
            for (auto it = fItemsContainer->mGetControlIterator();
                 it != fItemsContainer->mEndOfControlsIterator(); ++it, ++index)
            {
                auto* item = dynamic_cast<tListBoxItem*>(*it);
                if (item == nullptr)
                    continue;
                if (item == fCurrentItem)
                {
                    changed |= !item->mIsSelected();
                    mSelectItem(index, item);
                }
                else if (item->mIsSelected())
                {
                    changed = true;
                    mUnselectAndRemoveItemIndex(item, index);
                }
            }
        fAnchorItem = fCurrentItem;
        // Selection-changed is raised only when something changed.
        mEndBatch(changed);
    }
    else if (Is(property, kHighlightColor()))
        mGetMetaData()->mGetPropertyValue<tColor>(this, kHighlightColor(), fHighlightColor);
    else if (Is(property, kHighlightFont()))
        mGetMetaData()->mGetPropertyValue<tFont>(this, kHighlightFont(), fHighlightFont);
    else if (Is(property, kHorizontalScrollBarVisibility()))
    {
        eScrollBarVisibility visibility = kScrollBarVisibilityNever;
        mGetMetaData()->mGetPropertyValue<eScrollBarVisibility>(
            this, kHorizontalScrollBarVisibility(), visibility);
        // Forwarded to the inner scroll container, which does the work.
        fScrollContainer->mSetHorizontalScrollBarVisibility(visibility);
    }
    else if (Is(property, kVerticalScrollBarVisibility()))
    {
        eScrollBarVisibility visibility = kScrollBarVisibilityAsNeeded;
        mGetMetaData()->mGetPropertyValue<eScrollBarVisibility>(
            this, kVerticalScrollBarVisibility(), visibility);
        fScrollContainer->mSetVerticalSrollBarVisibility(visibility);
    }
}

// Items in the container

tListBoxItem* tListBox::mPrepareItem(tUIControl* item)
{
    // Anything that is not a tListBoxItem is wrapped in a new one; null gives an empty item.
    auto* prepared = dynamic_cast<tListBoxItem*>(item);
    if (prepared == nullptr)
    {
        prepared = new tListBoxItem();
        if (item != nullptr)
            prepared->mSetContent(item);
    }
    // The hooks send the item's select and unselect events to the list; mUnhook removes them when
    // an item leaves intact.
    prepared->fSelectEvent.mAddHandler<tListBox>(this, &tListBox::mHandleItemSelectEvent);
    prepared->fUnselectEvent.mAddHandler<tListBox>(this, &tListBox::mHandleItemUnselectEvent);
    // Transparent is the unselected look; items never take focus on click, as the list box takes
    // it on mouse down.
    prepared->mSetColor(kTransparent);
    prepared->mSetFocusOnClick(false);
    // The first item added becomes the current item.
    if (fCurrentItem == nullptr)
    {
        fCurrentItem = prepared;
        mInvalidateRendering();
    }
    return prepared;
}

void tListBox::mUnhook(tListBoxItem* item)
{
    item->fSelectEvent.mRemoveHandler<tListBox>(this, &tListBox::mHandleItemSelectEvent);
    item->fUnselectEvent.mRemoveHandler<tListBox>(this, &tListBox::mHandleItemUnselectEvent);
}

void tListBox::mAddItemToContainer(tUIControl* container, tUIControl* item)
{
    tUIItemsControl::mAddItemToContainer(container, mPrepareItem(item));
}

void tListBox::mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                        unsigned long index)
{
    tUIItemsControl::mInsertItemInContainerAt(container, mPrepareItem(item), index);
}

void tListBox::mRemoveItemFromContainer(tUIControl* container, tUIControl* item)
{
    if (container == nullptr || item == nullptr)
        return;
    tUIControl* holder = item;
    // A direct child is removed and unhooked but not deleted, so the caller still owns it.
    if (item->mGetParent() == container)
    {
        container->mRemoveControl(item);
        // It lives on outside the list, without the list's hooks.
        if (auto* own = dynamic_cast<tListBoxItem*>(item))
            mUnhook(own);
    }
    else if (tUIControl* wrapper = item->mGetParent();
             wrapper && wrapper->mGetParent() == container)
    {
        // Here item is the content of a wrapper: the content is detached so it survives, and only
        // the wrapper is deleted.
        holder = wrapper;
        container->mRemoveControl(wrapper);
        if (auto* content = dynamic_cast<tUIContentControl*>(wrapper))
            content->mSetContent(nullptr);
        delete wrapper;
    }
    else
        return;
    // Pointers to the removed holder are cleared so none dangles.
    if (holder == fAnchorItem)
        fAnchorItem = nullptr;
    if (holder == fLastProcessedItem)
        fLastProcessedItem = nullptr;
    if (holder == fScrollTarget)
        fScrollTarget = nullptr;
    // Rebuilt from the items, because every later item's index has moved down by one.
    mRefreshSelectedIndexes();
    if (holder == fCurrentItem)
    {
        // The current item falls back to the first item, or null when none is left.
        fCurrentItem = mGetListBoxItemAt(0);
        mInvalidateRendering();
    }
    // Raised for every removal that finds the item, whether or not it was selected.
    mRaiseSelectionChanged(Modifiers(0));
}

void tListBox::mAttachItemsContainer()
{
    if (fItemsContainer != nullptr && fScrollContainer != nullptr)
        fScrollContainer->mAddControl(fItemsContainer);
}

void tListBox::mDetachItemsContainer()
{
    if (fItemsContainer == nullptr || fScrollContainer == nullptr)
        return;
    tUIControl* content = fScrollContainer->mGetContentContainer();
    // Detaching looks for the container under the scroll container's content container, and does
    // nothing if it is elsewhere.
    if (content != nullptr && fItemsContainer->mGetParent() == content)
        content->mRemoveControl(fItemsContainer);
}

void tListBox::mClearItems()
{
    // The selection is cleared while the items still exist to be unselected; the -1 selects
    // nothing and raises one selection-changed.
    mSetSelectedItemIndex(-1);
    tUIItemsControl::mClearItems();
    fAnchorItem = nullptr;
    fLastProcessedItem = nullptr;
    fCurrentItem = nullptr;
    fScrollTarget = nullptr;
    fSelectedIndexes.mClear();
}

tListBoxItem* tListBox::mGetListBoxItemAt(long index) const
{
    if (fItemsContainer == nullptr || index < 0 ||
        static_cast<unsigned long>(index) >= fItemsContainer->mGetControlCount())
        return nullptr;
    // A child that is not a tListBoxItem gives null.
    return dynamic_cast<tListBoxItem*>(fItemsContainer->mGetControlAt(index));
}

long tListBox::mGetListBoxItemIndex(const tUIControl* item) const
{
    if (fItemsContainer == nullptr || item == nullptr)
        return -1;
    // Accepts an item or its content, one level down; anything deeper gives -1.
    const tUIControl* holder = item->mGetParent() == fItemsContainer ? item : item->mGetParent();
    if (holder == nullptr || holder->mGetParent() != fItemsContainer)
        return -1;
    const auto begin = fItemsContainer->mGetControlIterator();
    const auto end = fItemsContainer->mEndOfControlsIterator();
    const auto found = std::find(begin, end, holder);
    // Linear search for the holder's position.
    return found == end ? -1 : static_cast<long>(found - begin);
}

tUIControl* tListBox::mGetItemContainingControl(tUIControl* control) const
{
    if (fItemsContainer == nullptr)
        return nullptr;
    // Returns the ancestor that is a direct child of the items container, i.e. the holder of a
    // clicked control.
    for (tUIControl* at = control; at != nullptr; at = at->mGetParent())
        if (at->mGetParent() == fItemsContainer)
            return at;
    return nullptr;
}

bool tListBox::mIsItemAtIndexVisible(long index) const
{
    if (fItemsContainer == nullptr || index < 0 ||
        static_cast<unsigned long>(index) >= fItemsContainer->mGetControlCount())
        return false;
    return fItemsContainer->mGetControlAt(index)->mGetVisibility() == kVisibilityVisible;
}

long tListBox::mGetNextVisibleItemIndex(long index) const
{
    if (fItemsContainer == nullptr)
        return -1;
    const long count = static_cast<long>(fItemsContainer->mGetControlCount());
    // The start is clamped to 0 going forwards, and to the last index going backwards below; -1
    // means no visible item.
    for (long at = std::max(index, 0L); at < count; ++at)
        if (mIsItemAtIndexVisible(at))
            return at;
    return -1;
}

long tListBox::mGetPreviousVisibleItemIndex(long index) const
{
    if (fItemsContainer == nullptr)
        return -1;
    const long count = static_cast<long>(fItemsContainer->mGetControlCount());
    for (long at = std::min(index, count - 1); at >= 0; --at)
        if (mIsItemAtIndexVisible(at))
            return at;
    return -1;
}

// Selection

eSelectionMode tListBox::mGetSelectionMode() const
{
    eSelectionMode mode = kSelectionModeSingle;
    mGetMetaData()->mGetPropertyValue<eSelectionMode>(this, kSelectionMode(), mode);
    return mode;
}

void tListBox::mSetSelectionMode(eSelectionMode mode)
{
    mGetMetaData()->mSetPropertyValue<eSelectionMode>(this, kSelectionMode(), mode);
}

void tListBox::mSetHighlightColor(const tColor& color)
{
    mGetMetaData()->mSetPropertyValue<tColor>(this, kHighlightColor(), color);
}

void tListBox::mSetHighlightFont(const tFont& font)
{
    mGetMetaData()->mSetPropertyValue<tFont>(this, kHighlightFont(), font);
}

tListBoxItem* tListBox::mAddLabelItem(const tString& text)
{
    auto* item = new tListBoxItem();
    auto* label = new tLabel();
    label->mSetText(text);
    item->mSetContent(label);
    // Returned so the caller can keep using the item.
    mAddItem(item);
    return item;
}

tListBoxItem* tListBox::mInsertLabelItemAt(const tString& text, unsigned long index)
{
    auto* item = new tListBoxItem();
    auto* label = new tLabel();
    label->mSetText(text);
    item->mSetContent(label);
    mInsertItemAt(item, index);
    return item;
}

void tListBox::mBeginBatch()
{
    // Only the outermost begin drops a pending scroll; every begin, nested or not, suppresses item
    // events.
    if (fBatchDepth++ == 0)
        fScrollTarget = nullptr;
    fSuppressItemEvents = true;
}

void tListBox::mEndBatch(bool raise)
{
    // Inner ends return here. Example: mSetSelectedItemIndex opens depth 1, mClearSelectedItems
    // goes to 2 and back to 1, and its selection scroll waits until the outer end, which scrolls
    // once and raises once.
    if (--fBatchDepth > 0)
        return;
    fSuppressItemEvents = false;
    if (tListBoxItem* target = fScrollTarget)
    {
        fScrollTarget = nullptr;
        fScrollContainer->mScrollToViewControl(target);
    }
    if (raise)
        mRaiseSelectionChanged(Modifiers(0));
}

void tListBox::mScrollIntoView(tListBoxItem* item)
{
    // Inside a batch only the latest request is kept.
    if (fBatchDepth > 0)
        fScrollTarget = item;
    else
        fScrollContainer->mScrollToViewControl(item);
}

void tListBox::mRaiseSelectionChanged(eKeyModifiers modifiers)
{
    tUINotifyEventArgs args(this, modifiers);
    fSelectionChangedEvent.mInvoke(this, &args);
}

void tListBox::mSelectItem(long index, tListBoxItem* item)
{
    // Out-of-range indexes and null items are ignored.
    if (index < 0 || item == nullptr || static_cast<unsigned long>(index) >= mGetItemCount())
        return;
    // Outside a batch, the select event rebuilds the indexes; the append below then moves this
    // index to the end.
    item->mSetSelected(true);
    item->mSetColor(fHighlightColor);
    // The highlight font goes to the item's first child, its content.
    if (item->mGetControlCount() != 0)
        item->mGetControlAt(0)->mSetFont(fHighlightFont);
    mScrollIntoView(item);
    // Each index once: selecting it again moves it to the end.
    fSelectedIndexes.mAppend(index);
    fCurrentItem = item;
    mInvalidateRendering();
}

void tListBox::mSelectItem(tListBoxItem* item)
{
    mSelectItem(mGetListBoxItemIndex(item), item);
}

void tListBox::mSelectItem(long index)
{
    mSelectItem(index, mGetListBoxItemAt(index));
}

void tListBox::mSelectItems(std::vector<tListBoxItem*>& items)
{
    mBeginBatch();
    // Adds to the current selection without clearing it, whatever the mode; the last one added
    // becomes the selected index. The index overload below works the same way.
    for (tListBoxItem* item : items)
        mSelectItem(item);
    mEndBatch(true);
}

void tListBox::mSelectItems(const std::vector<long>& indexes)
{
    mBeginBatch();
    for (long index : indexes)
        mSelectItem(index);
    mEndBatch(true);
}

void tListBox::mSelectAll()
{
    mBeginBatch();
    if (fItemsContainer != nullptr)
    {
        long index = 0;
        for (auto it = fItemsContainer->mGetControlIterator();
             it != fItemsContainer->mEndOfControlsIterator(); ++it, ++index)
            mSelectItem(index, dynamic_cast<tListBoxItem*>(*it));
    }
    mEndBatch(true);
}

void tListBox::mUnselectItem(tListBoxItem* item)
{
    if (item == nullptr || !item->mIsSelected())
        return;
    tFont font;
    // Unselected items get back the list's own font.
    mGetFont(font);
    mUnselectItem(item, font);
}

// Takes the font so that loops read it once; the index is not removed here, callers do that.
void tListBox::mUnselectItem(tListBoxItem* item, const tFont& font)
{
    if (item == nullptr || !item->mIsSelected())
        return;
    item->mSetSelected(false);
    item->mSetColor(kTransparent);
    if (item->mGetControlCount() != 0)
        item->mGetControlAt(0)->mSetFont(font);
}

void tListBox::mUnSelectAll()
{
    // The indexes go as well: no item is left selected to stand for them.
    mBeginBatch();
    mClearSelectedItems();
    mEndBatch(true);
}

void tListBox::mUnselectAndRemoveItemIndex(tListBoxItem* item, long index)
{
    // Unselect first, then drop the index; an index of -1 is in no set and removes nothing.
    mUnselectItem(item);
    mRemoveSelectedItemIndex(index);
}

void tListBox::mUnselectAndRemoveItemIndex(tListBoxItem* item)
{
    mUnselectAndRemoveItemIndex(item, mGetListBoxItemIndex(item));
}

void tListBox::mClearSelectedItems()
{
    mBeginBatch();
    tFont font;
    mGetFont(font);
    if (fItemsContainer != nullptr)
        for (auto it = fItemsContainer->mGetControlIterator();
             it != fItemsContainer->mEndOfControlsIterator(); ++it)
            mUnselectItem(dynamic_cast<tListBoxItem*>(*it), font);
    // No event is raised here; callers that want one raise it when their batch ends.
    fSelectedIndexes.mClear();
    mEndBatch(false);
}

void tListBox::mSetSelectedItem(tListBoxItem* item)
{
    // The selection is replaced with one event at the end; a null item or index -1 just clears it.
    mBeginBatch();
    mClearSelectedItems();
    mSelectItem(item);
    mEndBatch(true);
}

void tListBox::mSetSelectedItemIndex(long index)
{
    mBeginBatch();
    mClearSelectedItems();
    mSelectItem(index);
    mEndBatch(true);
}

void tListBox::tSelectedIndexes::mAppend(long index)
{
    // Removing first keeps each index once. Example: appending 3, 5, 3 leaves the order [-1, 5, 3]
    // with one hole.
    mRemove(index);
    fPositions[index] = fOrder.size();
    fOrder.push_back(index);
}

void tListBox::tSelectedIndexes::mRemove(long index)
{
    const auto found = fPositions.find(index);
    if (found == fPositions.end())
        return;
    // Removal leaves a -1 hole, so the other slots and their stored positions stay valid.
    fOrder[found->second] = -1;
    fPositions.erase(found);
    ++fHoles;
    // Trailing holes are popped, so the vector is empty or ends with a live index.
    while (!fOrder.empty() && fOrder.back() == -1)
    {
        fOrder.pop_back();
        --fHoles;
    }
    // Compacted once there are more than 64 holes and they fill over half the slots. Example: 100
    // slots with 65 holes shrink to 35, with every position rewritten.
    if (fHoles > 64 && fHoles * 2 > fOrder.size())
    {
        std::vector<long> order;
        order.reserve(fPositions.size());
        for (long kept : fOrder)
            if (kept != -1)
            {
                fPositions[kept] = order.size();
                order.push_back(kept);
            }
        fOrder.swap(order);
        fHoles = 0;
    }
}

void tListBox::tSelectedIndexes::mClear()
{
    fOrder.clear();
    fPositions.clear();
    fHoles = 0;
}

void tListBox::tSelectedIndexes::mAppendTo(std::vector<long>& out) const
{
    // Holes are skipped; selection order is kept.
    for (long index : fOrder)
        if (index != -1)
            out.push_back(index);
}

long tListBox::mGetSelectedItemIndex() const
{
    return fSelectedIndexes.mLast();
}

void tListBox::mGetSelectedItemIndices(std::vector<long>& out) const
{
    fSelectedIndexes.mAppendTo(out);
}

void tListBox::mGetSelectedItems(std::vector<tUIControl*>& out) const
{
    std::vector<long> indexes;
    fSelectedIndexes.mAppendTo(indexes);
    for (long index : indexes)
        out.push_back(mGetItemAt(index));
}

void tListBox::mRemoveSelectedItemIndex(long index)
{
    fSelectedIndexes.mRemove(index);
}

void tListBox::mRefreshSelectedIndexes()
{
    // Rebuilt in container order, so the order of selection is lost and the highest selected index
    // comes last.
    fSelectedIndexes.mClear();
    if (fItemsContainer == nullptr)
        return;
    long index = 0;
    for (auto it = fItemsContainer->mGetControlIterator();
         it != fItemsContainer->mEndOfControlsIterator(); ++it, ++index)
        if (auto* item = dynamic_cast<tListBoxItem*>(*it); item && item->mIsSelected())
            fSelectedIndexes.mAppend(index);
}

void tListBox::mHandleItemSelectEvent(void*, tUINotifyEventArgs* args)
{
    // Marked handled even when ignored.
    if (args != nullptr)
        args->mSetHandled(true);
    // Inside a batch the caller rebuilds or raises as needed.
    if (fSuppressItemEvents)
        return;
    mRefreshSelectedIndexes();
    mRaiseSelectionChanged(args != nullptr ? args->mGetModifiers() : Modifiers(0));
}

void tListBox::mHandleItemUnselectEvent(void* sender, tUINotifyEventArgs* args)
{
    mHandleItemSelectEvent(sender, args);
}

bool tListBox::mProcessSelection(tListBoxItem* target, bool ctrl, bool command, bool shift)
{
    if (target == nullptr || fItemsContainer == nullptr)
        return false;
    const eSelectionMode mode = mGetSelectionMode();
    mBeginBatch();
    tFont font;
    mGetFont(font);
    // Unselects and drops the index together, using the font read once above.
    const auto unselect = [this, &font](tListBoxItem* item, long at)
    {
        mUnselectItem(item, font);
        mRemoveSelectedItemIndex(at);
    };
    bool changed = false;
    bool seenAnchor = false;
    bool seenTarget = false;
    long index = 0;
    for (auto it = fItemsContainer->mGetControlIterator();
         it != fItemsContainer->mEndOfControlsIterator(); ++it, ++index)
    {
        auto* item = dynamic_cast<tListBoxItem*>(*it);
        if (item == nullptr)
            continue;
        if (item == fAnchorItem)
            seenAnchor = true;
        if (item == target)
        {
            // With shift, passing the target is noted so the range test below sees it.
            if (shift)
                seenTarget = true;
            if (!item->mIsSelected())
            {
                mSelectItem(index, item);
                changed = true;
            }
            else if ((mode == kSelectionModeSingle && (ctrl || command)) ||
                     (mode == kSelectionModeExtended && (ctrl || command) && !shift) ||
                     mode == kSelectionModeMultiple)
            {
                unselect(item, index);
                changed = true;
            }
        }
        else if (mode == kSelectionModeSingle)
        {
            // Single mode leaves only the target selected.
            if (item->mIsSelected())
            {
                unselect(item, index);
                changed = true;
            }
        }
        else if (mode == kSelectionModeExtended)
        {
            // Exactly one of anchor and target has been passed while between them, so the range
            // between them is selected, the anchor included. Example: anchor 1 with shift on 4
            // selects 1 to 4; items 0 and 5 are unselected without ctrl.
            if (shift && (seenTarget != seenAnchor || item == fAnchorItem))
            {
                mSelectItem(index, item);
                changed = true;
            }
            else if (!ctrl)
            {
                // A change even when it was not selected.
                if (item->mIsSelected())
                    unselect(item, index);
                changed = true;
            }
        }
    }
    fLastProcessedItem = target;
    // A shift range in extended mode keeps the anchor; everything else moves it to the target.
    if (!(mode == kSelectionModeExtended && shift))
        fAnchorItem = target;
    // No event here; the caller raises one with its modifiers when changed.
    mEndBatch(false);
    return changed;
}

// Input

void tListBox::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    auto* source = args != nullptr ? dynamic_cast<tUIControl*>(args->mGetSource()) : nullptr;
    // Only clicks inside the items container, not on the container itself, can change selection.
    if (source != nullptr && source != fItemsContainer && fItemsContainer != nullptr &&
        source->mIsDescendantOf(fItemsContainer))
    {
        auto* item = dynamic_cast<tListBoxItem*>(mGetItemContainingControl(source));
        const uint32_t modifiers =
            args->mGetEventData() != nullptr ? args->mGetEventData()->fModifiers : 0;
        if (item != nullptr)
        {
            // The hit item has no focus on click of its own; the list box takes it.
            if (fFocusOnClick)
                mSetFocus();
            // Alt clicks change neither the selection nor the current item.
            if ((modifiers & kModifierAlt) == 0)
            {
                const bool changed = mProcessSelection(item, (modifiers & kModifierControl) != 0,
                                                       (modifiers & kModifierCommand) != 0,
                                                       (modifiers & kModifierShift) != 0);
                fCurrentItem = item;
                mInvalidateRendering();
                if (changed)
                    mRaiseSelectionChanged(Modifiers(modifiers));
            }
        }
    }
    // The list's own mouse event is raised for every click, even ones that miss the items.
    fMouseLeftButtonDownEvent.mInvoke(this, args);
}

void tListBox::mOnKeyDown(tUIKeyEventArgs* args)
{
    tUIItemsControl::mOnKeyDown(args);
    if (args == nullptr || args->mIsHandled() || fItemsContainer == nullptr)
        return;
    const tKeyEvent* key = args->mGetEventData();
    // Only engine-translated keys are handled.
    if (key == nullptr || key->fTranslation != kKeyTranslationEngine)
        return;
    const long current = mGetListBoxItemIndex(fCurrentItem);
    const long count = static_cast<long>(fItemsContainer->mGetControlCount());
    const eSelectionMode mode = mGetSelectionMode();
    long target = -1;
    int search = 0; // -1 toward index 0, 1 away from it
    switch (key->fValue)
    {
    case kEngineKeySpace:
        // Space acts on the current item and needs one.
        if (current == -1)
            return;
        target = current;
        break;
    case kEngineKeyEnd:
        if (count == 0)
            return;
        target = count - 1;
        search = -1;
        break;
    case kEngineKeyHome:
        if (count == 0)
            return;
        target = 0;
        search = 1;
        break;
    case kEngineKeyArrowUp:
        if (current == 0)
            return;
        // With no current item, Up and Down both go to the first item; Up at 0 and Down at the
        // last index do nothing, as does Down in an empty list.
        target = current == -1 ? 0 : current - 1;
        search = -1;
        break;
    case kEngineKeyArrowDown:
        if (current >= count - 1)
            return;
        target = current == -1 ? 0 : current + 1;
        search = 1;
        break;
    case 'A':
        // Ctrl or command with A selects everything outside single mode; the key is not marked
        // handled.
        if ((key->fModifiers & (kModifierControl | kModifierCommand)) != 0 &&
            mode != kSelectionModeSingle)
            mSelectAll();
        return;
    default:
        return;
    }
    // A hidden target is skipped in the direction of search; e.g. Down from 2 with item 3 hidden
    // lands on 4. Space never searches.
    if (search != 0 && !mIsItemAtIndexVisible(target))
    {
        target =
            search < 0 ? mGetPreviousVisibleItemIndex(target) : mGetNextVisibleItemIndex(target);
        if (target < 0)
            return;
    }
    tListBoxItem* item = mGetListBoxItemAt(target);
    if (item == nullptr)
        return;
    // In multiple mode the navigation keys only move the current item, and only Space toggles the
    // selection.
    if (!(mode == kSelectionModeMultiple && key->fValue != kEngineKeySpace))
    {
        const bool changed = mProcessSelection(item, (key->fModifiers & kModifierControl) != 0,
                                               (key->fModifiers & kModifierCommand) != 0,
                                               (key->fModifiers & kModifierShift) != 0);
        if (changed)
            mRaiseSelectionChanged(Modifiers(key->fModifiers));
    }
    fCurrentItem = item;
    mInvalidateRendering();
    mScrollIntoView(item);
    args->mSetHandled(true);
}

// Drawing

void tListBoxItemRenderer::mOnRender(const tUIControl* control,
                                     tUIGraphicsInterface* graphics) const
{
    const auto* item = dynamic_cast<const tListBoxItem*>(control);
    if (item == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    // Fills the item with its colour: transparent when unselected, the highlight colour when
    // selected.
    graphics->mDrawRect(rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight, control->mGetColor(),
                        true, nullptr);
    auto* list = dynamic_cast<tListBox*>(item->mGetListBox());
    // The focus is drawn around the current item only while its list box has focus.
    if (list != nullptr && list->mHasFocus() && list->mGetCurrentItem() == item)
        tCommonControlRenderer::mRenderFocus(list, rect, graphics);
}
