/*
 * Builds a multi-column list: a header of buttons, one per column, above a scrolling stack of rows
 * whose cells line up under them. The tree is an outer vertical stack holding a dock layout and a
 * scroll box. In the dock layout the corner image is docked right and the header buttons take the
 * rest; the scroll box holds the items container of rows. fCompareFunctions runs in step with the
 * header buttons, index for index. Each row asks its owner for the selection, column or
 * alternating colours. Clicking a header sorts by that column and moves the sort indicator into
 * the clicked button. The rows are taken out, ordered by a stable merge sort, and added back one
 * by one through mAddRow, which renumbers, resizes and recolours them. Mouse clicks select rows,
 * with shift for ranges and control or command for toggling.
 */
#include "UserInterface/Controls/tColumnListBox.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

// Each property name is a function returning a static string built on first use, so it is ready
// during table declaration.
#define COLUMN_PROPERTY_NAME(function, text)                                                       \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

COLUMN_PROPERTY_NAME(kHeaderButtons, "HeaderButtons")
COLUMN_PROPERTY_NAME(kCornerImage, "CornerImage")
COLUMN_PROPERTY_NAME(kSelectionColor, "SelectionColor")
COLUMN_PROPERTY_NAME(kColumnColorA, "ColumnColorA")
COLUMN_PROPERTY_NAME(kColumnColorB, "ColumnColorB")
COLUMN_PROPERTY_NAME(kUseColumnColors, "UseColumnColors")
COLUMN_PROPERTY_NAME(kAlternatingRowColor, "AlternatingRowColor")
COLUMN_PROPERTY_NAME(kBackgroundColor, "BackgroundColor")
COLUMN_PROPERTY_NAME(kAscendingImage, "AscendingImage")
COLUMN_PROPERTY_NAME(kDescendingImage, "DescendingImage")
COLUMN_PROPERTY_NAME(kHeaderButtonsWithNames, "HeaderButtonsWithNames")
COLUMN_PROPERTY_NAME(kRowBackgroundImage, "RowBackgroundImage")
COLUMN_PROPERTY_NAME(kRowBackgroundImageAlt, "RowBackgroundImageAlt")
COLUMN_PROPERTY_NAME(kContainerBorderThickness, "ContainerBorderThickness")
COLUMN_PROPERTY_NAME(kContainerBorderColor, "ContainerBorderColor")

#undef COLUMN_PROPERTY_NAME

constexpr uint32_t kAltKey = 0x1;
// Masks over the event's fModifiers; a modifier counts when any bit of its mask is set.
constexpr uint32_t kShiftKeys = 0x10 | 0x20;
constexpr uint32_t kControlKeys = 0x4 | 0x8;
constexpr uint32_t kCommandKeys = 0x40 | 0x80;
// A side the dock layout does not know: the header buttons fill what the
// corner image leaves.
constexpr eDock kNoSide = static_cast<eDock>(4);

// The property must not be null; mOnPropertyChanged checks for that before any call.
bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// Rows are recoloured on every add and sort; a colour already there is not
// written again.
void Paint(tUIControl* control, const tColor& color)
{
    if (!(control->mGetColor() == color))
        control->mSetColor(color);
}

eKeyModifiers NoModifiers()
{
    return static_cast<eKeyModifiers>(0);
}

// Entries of a header string: each up to the next ";", until an empty one.
template <class F>
void ForEachEntry(const tString& text, F handle)
{
    // Entries are taken in order up to the first empty one: "a;b;;c" handles only "a" and "b".
    tString rest = text;
    while (true)
    {
        tString entry, next;
        rest.mSplit(';', entry, next, false);
        if (entry.mIsEmpty())
            return;
        handle(entry);
        rest = next;
    }
}

// The field before the first ","; text keeps what follows it.
tString TakeField(tString& text)
{
    // TakeField on "img.png,2,2" returns "img.png" and leaves "2,2" in text.
    tString field, rest;
    text.mSplit(',', field, rest, false);
    text = rest;
    return field;
}

tUIStretchyBitmapDesc ReadDesc(const tString& text)
{
    // The desc starts zeroed before the text is converted into it.
    tUIStretchyBitmapDesc desc{};
    tUIPropertyValueConverter<tUIStretchyBitmapDesc>::mConvertTo(desc, text);
    return desc;
}

} // namespace

// tColumnListBoxRow

tColumnListBoxRow::tColumnListBoxRow()
{
    // A row is a horizontal stack of cells that fills the list's width and is as tall as its
    // tallest cell.
    mSetOrientation(kOrientationHorizontal);
    mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
}

tColumnListBoxRow::~tColumnListBoxRow() = default;

void tColumnListBoxRow::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tColumnListBoxRow::mSetSelected(bool selected)
{
    // Setting the current state again neither repaints nor raises an event.
    if (selected == fSelected)
        return;
    fSelected = selected;
    // Colours change before the event, so handlers already see the new look.
    mUpdateCellColors();
    tUINotifyEventArgs args(this, NoModifiers());
    if (selected)
        fSelectedEvent.mInvoke(this, &args);
    else
        fDeselectedEvent.mInvoke(this, &args);
}

void tColumnListBoxRow::mSetOwner(tColumnListBox* owner)
{
    // A new owner repaints the row with that owner's colours. A null owner leaves the colours as
    // they were, because mUpdateCellColors returns early.
    if (owner == fOwner)
        return;
    fOwner = owner;
    mUpdateCellColors();
}

void tColumnListBoxRow::mUpdateCellColors()
{
    if (fOwner == nullptr)
        return;
    // Selected rows take the selection colour: on each cell with column colours on, on the whole
    // row otherwise. Unselected rows with column colours paint odd cells A and even cells B, so
    // cell 0 is B. Otherwise odd row indices take the alternating colour and even ones go
    // transparent.
    const bool columns = fOwner->mGetUseColumnColors();
    if (fSelected)
    {
        const tColor selection = fOwner->mGetSelectionColor();
        if (!columns)
            Paint(this, selection);
        else
            for (unsigned long i = 0; i < mGetCellCount(); ++i)
                Paint(mGetCellAt(i), selection);
    }
    else if (columns)
    {
        for (unsigned long i = 0; i < mGetCellCount(); ++i)
            Paint(mGetCellAt(i),
                  i % 2 == 1 ? fOwner->mGetColumnColorA() : fOwner->mGetColumnColorB());
    }
    else
        Paint(this, fRowIndex % 2 == 1 ? fOwner->mGetAlternatingRowColor() : tColor(0, 0, 0, 0));
}

// tColumnListBox

tColumnListBox::tColumnListBox()
{
    // The outer stack fills the control; the header is as tall as its buttons and the scroll box
    // takes the rest.
    fOuterStack = new tStackLayout();
    fOuterStack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fOuterStack->mSetOrientation(kOrientationVertical);

    fHeaderRow = new tDockLayout();
    fHeaderRow->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);

    fCornerImage = new tDirectLayout();
    fCornerImage->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFillParent);
    tDockLayout::mSetDock(fCornerImage, kDockRight);
    fHeaderRow->mAddControl(fCornerImage);

    fHeaderButtons = new tStackLayout();
    fHeaderButtons->mSetOrientation(kOrientationHorizontal);
    fHeaderButtons->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    tDockLayout::mSetDock(fHeaderButtons, kNoSide);
    fHeaderRow->mAddControl(fHeaderButtons);
    fOuterStack->mAddControl(fHeaderRow);

    fScrollBox = new tScrollableContainerControl();
    fScrollBox->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fScrollBox->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
    fScrollBox->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    // These match the declared defaults of ContainerBorderColor and ContainerBorderThickness, so
    // the look is right before any property is set.
    fScrollBox->mSetBorderColor(tColor(0, 0, 0, 255));
    fScrollBox->mSetBorderThickness(tUIThickness(1, 0, 1, 1));
    fOuterStack->mAddControl(fScrollBox);

    // The sort indicator belongs to no parent until the first sort parks it inside a header
    // button; the list box owns and deletes it.
    fSortIndicator = new tDirectLayout();
    fSortIndicator->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    fSortIndicator->mSetHorizontalAlignment(kHorzAlignmentRight);
    fSortIndicator->mSetVerticalAlignment(kVertAlignmentTop);
    fSortIndicator->mSetBackground(fAscendingImage, nullptr);

    auto* rows = new tStackLayout();
    rows->mSetOrientation(kOrientationVertical);
    rows->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    mSetItemsContainer(rows);

    // Named through tUIControl, so the call is not virtual.
    tUIControl::mAddControl(fOuterStack);
    mSetColor(tColor(0, 0, 0, 0));
}

tColumnListBox::~tColumnListBox()
{
    // The indicator is detached from whichever header button holds it, then deleted here whether
    // it was parked or not.
    fCurrentRow = nullptr;
    if (tUIControl* parent = fSortIndicator->mGetParent())
        parent->mRemoveControl(fSortIndicator);
    delete fSortIndicator;
}

tUIMetaData* tColumnListBox::mStaticGetMetaData()
{
    return tObjectMetaData<tColumnListBox>::mGetInstance();
}

tUIMetaData* tColumnListBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tColumnListBox::mDeclareMetaData(tUIMetaData& table)
{
    // Every property below except ContainerBorderColor also invalidates layout.
    constexpr uint32_t kLayout =
        kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout;
    table.mDeclareProperty<tString>(kHeaderButtons(), kLayout, tString());
    table.mDeclareProperty<tString>(kCornerImage(), kLayout, tString());
    // Same value as the fallback in mGetSelectionColor.
    table.mDeclareProperty<tColor>(kSelectionColor(), kLayout, tColor(150, 200, 255, 255));
    table.mDeclareProperty<tColor>(kColumnColorA(), kLayout, tColor(255, 255, 255, 255));
    table.mDeclareProperty<tColor>(kColumnColorB(), kLayout, tColor(225, 240, 255, 255));
    table.mDeclareProperty<bool>(kUseColumnColors(), kLayout, true);
    table.mDeclareProperty<tColor>(kAlternatingRowColor(), kLayout, tColor(0, 0, 0, 0));
    table.mDeclareProperty<tColor>(kBackgroundColor(), kLayout, tColor(0, 0, 0, 0));
    table.mDeclareProperty<tString>(kAscendingImage(), kLayout, tString());
    table.mDeclareProperty<tString>(kDescendingImage(), kLayout, tString());
    table.mDeclareProperty<tString>(kHeaderButtonsWithNames(), kLayout, tString());
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(kRowBackgroundImage(), kLayout,
                                                    tAutoPtr<tUIBitmapData>());
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(kRowBackgroundImageAlt(), kLayout,
                                                    tAutoPtr<tUIBitmapData>());
    table.mDeclareProperty<tUIThickness>(kContainerBorderThickness(), kLayout,
                                         tUIThickness(1, 0, 1, 1));
    table.mDeclareProperty<tColor>(kContainerBorderColor(),
                                   kPropertyNotifyOwner | kPropertyAffectsRendering,
                                   tColor(0, 0, 0, 255));
}

void tColumnListBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tColumnListBox::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tColumnListBox::mOnPropertyChanged(const tUIProperty* property)
{
    // The base sees the change first. The value is then re-read from the table by name and copied
    // into a cached field or pushed to a child. SelectionColor has no cache: rows read it through
    // mGetSelectionColor when they repaint.
    tUIItemsControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    auto text = [&](const tString& name)
    {
        tString value;
        table->mGetPropertyValue<tString>(this, name, value);
        return value;
    };
    auto color = [&](const tString& name, tColor& out)
    { table->mGetPropertyValue<tColor>(this, name, out); };
    if (Is(property, kHeaderButtons()))
        mParseHeaderButtonsString(text(kHeaderButtons()));
    else if (Is(property, kHeaderButtonsWithNames()))
        mParseHeaderButtonsWithNamesString(text(kHeaderButtonsWithNames()));
    else if (Is(property, kCornerImage()))
        mParseCornerImageString(text(kCornerImage()));
    else if (Is(property, kSelectionColor()))
        mUpdateColumnColors();
    else if (Is(property, kColumnColorA()))
    {
        color(kColumnColorA(), fColumnColorA);
        mUpdateColumnColors();
    }
    else if (Is(property, kColumnColorB()))
    {
        color(kColumnColorB(), fColumnColorB);
        mUpdateColumnColors();
    }
    else if (Is(property, kUseColumnColors()))
        table->mGetPropertyValue<bool>(this, kUseColumnColors(), fUseColumnColors);
    else if (Is(property, kAlternatingRowColor()))
    {
        color(kAlternatingRowColor(), fAlternatingRowColor);
        mUpdateColumnColors();
    }
    else if (Is(property, kBackgroundColor()))
    {
        tColor background;
        color(kBackgroundColor(), background);
        fScrollBox->mSetColor(background);
    }
    else if (Is(property, kAscendingImage()))
    {
        fAscendingImage = text(kAscendingImage());
        // The indicator is redrawn only if it shows this direction now; otherwise the new image
        // waits for the next sort that uses it.
        if (fAscending)
            fSortIndicator->mSetBackground(fAscendingImage, nullptr);
    }
    else if (Is(property, kDescendingImage()))
    {
        fDescendingImage = text(kDescendingImage());
        if (!fAscending)
            fSortIndicator->mSetBackground(fDescendingImage, nullptr);
    }
    else if (Is(property, kContainerBorderThickness()))
    {
        table->mGetPropertyValue<tUIThickness>(this, kContainerBorderThickness(),
                                               fContainerBorderThickness);
        fScrollBox->mSetBorderThickness(fContainerBorderThickness);
    }
    else if (Is(property, kContainerBorderColor()))
    {
        color(kContainerBorderColor(), fContainerBorderColor);
        fScrollBox->mSetBorderColor(fContainerBorderColor);
    }
}

void tColumnListBox::mFreeFromVRAM()
{
    tUIItemsControl::mFreeFromVRAM();
    // Both row background bitmaps are freed, whichever of them is set.
    for (tUIBitmapData* bitmap : {mGetRowBackgroundImage(), mGetRowBackgroundImageAlt()})
        if (bitmap != nullptr)
            bitmap->mFreeFromVRAM();
}

tUIBitmapData* tColumnListBox::mGetRowBackgroundImage() const
{
    tAutoPtr<tUIBitmapData> bitmap;
    // The returned pointer is held by the property value; an unset property gives null.
    mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kRowBackgroundImage(), bitmap);
    return bitmap.mGetPtr();
}

tUIBitmapData* tColumnListBox::mGetRowBackgroundImageAlt() const
{
    tAutoPtr<tUIBitmapData> bitmap;
    mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kRowBackgroundImageAlt(),
                                                               bitmap);
    return bitmap.mGetPtr();
}

tColor tColumnListBox::mGetSelectionColor() const
{
    // Kept if the lookup fails.
    tColor color(150, 200, 255, 255);
    mGetMetaData()->mGetPropertyValue<tColor>(this, kSelectionColor(), color);
    return color;
}

// The items container

void tColumnListBox::mAddItemToContainer(tUIControl* container, tUIControl* item)
{
    // With no container the item is not added anywhere.
    if (container != nullptr)
        container->mAddControl(item);
}

void tColumnListBox::mRemoveItemFromContainer(tUIControl* container, tUIControl* item)
{
    if (container == nullptr || item == nullptr)
        return;
    // Removed only if the container is its direct parent.
    if (item->mGetParent() == container)
        container->mRemoveControl(item);
    // A row handed back is no one's, and no longer the current row.
    if (auto* row = dynamic_cast<tColumnListBoxRow*>(item))
        row->mSetOwner(nullptr);
    if (item == fCurrentRow)
        fCurrentRow = nullptr;
}

void tColumnListBox::mAttachItemsContainer()
{
    // The items container lives inside the scroll box, not directly in this control.
    if (fItemsContainer != nullptr && fScrollBox != nullptr)
        fScrollBox->mAddControl(fItemsContainer);
}

void tColumnListBox::mDetachItemsContainer()
{
    // The scroll box keeps its content until the new container replaces it.
    if (fItemsContainer == nullptr || fScrollBox == nullptr)
        return;
    // Only a container sitting directly in the scroll box's content container is removed from it.
    tUIControl* content = fScrollBox->mGetContentContainer();
    if (content != nullptr && fItemsContainer->mGetParent() == content)
        content->mRemoveControl(fItemsContainer);
}

void tColumnListBox::mClearItems()
{
    // Cleared first, so the current row cannot point at an item the base removes.
    fCurrentRow = nullptr;
    tUIItemsControl::mClearItems();
}

// Columns

void tColumnListBox::mAddColumn(tButton* button, tColumnCompareFunction compare, void* userData)
{
    if (button == nullptr)
        return;
    // The compare function is pushed in step with the button, so button i always pairs with
    // fCompareFunctions[i]. A null compare still lets a click move the indicator but leaves the
    // row order alone.
    button->fClickEvent.mAddHandler<tColumnListBox>(this, &tColumnListBox::mOnHeaderButtonClick);
    fHeaderButtons->mAddControl(button);
    fHeaderButtons->mInvalidateLayout(false);
    fCompareFunctions.emplace_back(compare, userData);
}

void tColumnListBox::mAddColumn(tString imagePath, tUIStretchyBitmapDesc& desc,
                                tColumnCompareFunction compare, void* userData)
{
    auto* button = new tButton();
    // The button sizes itself to its background image.
    button->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    button->mSetBackground(imagePath, &desc);
    mAddColumn(button, compare, userData);
}

void tColumnListBox::mSetColumnCompareFunction(unsigned long column, tColumnCompareFunction compare,
                                               void* userData)
{
    // A column with no entry yet is ignored.
    if (column < fCompareFunctions.size())
        fCompareFunctions[column] = {compare, userData};
}

void tColumnListBox::mClearHeaderButtons()
{
    // The indicator is pulled out first so that mDeleteControls does not delete it with the
    // buttons. The sort column goes back to 0; the direction is kept.
    if (tUIControl* parent = fSortIndicator->mGetParent())
        parent->mRemoveControl(fSortIndicator);
    fHeaderButtons->mDeleteControls();
    fCompareFunctions.clear();
    fHeaderWidths.clear();
    fSortColumn = 0;
}

unsigned long tColumnListBox::mGetColumnCount() const
{
    // The column count is the number of header buttons, not the number of compare functions.
    return fHeaderButtons->mGetControlCount();
}

tButton* tColumnListBox::mGetColumnButtonAt(unsigned long column) const
{
    return dynamic_cast<tButton*>(fHeaderButtons->mGetControlAt(column));
}

void tColumnListBox::mSetCornerImage(const tString& path)
{
    fCornerImage->mSetBackground(path, nullptr);
    // Its width is its image's.
    fCornerImage->mInvalidateLayout(false);
}

void tColumnListBox::mSetColumnWidth(unsigned long column, long width)
{
    // The button and the matching cell of every row both take the width. The width cache is
    // written only once mHeaderWidth has sized it.
    if (tUIControl* button = fHeaderButtons->mGetControlAt(column))
    {
        button->mSetWidth(static_cast<unsigned long>(width));
        if (column < fHeaderWidths.size())
            fHeaderWidths[column] = width;
    }
    for (tUIControl* item : fItems)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(item);
            row && column < row->mGetCellCount())
            row->mGetCellAt(column)->mSetWidth(static_cast<unsigned long>(width));
}

long tColumnListBox::mHeaderWidth(unsigned long column)
{
    tUIControl* button = fHeaderButtons->mGetControlAt(column);
    if (button == nullptr)
        return 0;
    // When the button count changes, the cache is rebuilt with -1 in every slot, dropping all
    // known widths.
    if (fHeaderWidths.size() != fHeaderButtons->mGetControlCount())
        fHeaderWidths.assign(fHeaderButtons->mGetControlCount(), -1);
    long& known = fHeaderWidths[column];
    // The width is re-read when the layout is valid or nothing is known; while the layout is
    // pending the last width stays. A button last laid out at 80 still reports 80 until it is laid
    // out again.
    if (!button->mIsLayoutInvalid() || known < 0)
        known = button->mGetActualWidth(true);
    return known;
}

void tColumnListBox::mResizeRowToFitHeaders(tColumnListBoxRow* row)
{
    if (row == nullptr)
        return;
    // Cells past the last header keep their width, and a width of 0 from a missing button is
    // floored at 0.
    const unsigned long count = std::min(row->mGetCellCount(), mGetColumnCount());
    for (unsigned long i = 0; i < count; ++i)
        row->mGetCellAt(i)->mSetWidth(static_cast<unsigned long>(std::max(0L, mHeaderWidth(i))));
}

void tColumnListBox::mResizeColumnsToFitHeaders()
{
    for (tUIControl* item : fItems)
        mResizeRowToFitHeaders(dynamic_cast<tColumnListBoxRow*>(item));
}

// Rows

void tColumnListBox::mAddRow(tColumnListBoxRow* row, bool sort, bool fit)
{
    if (row == nullptr)
        return;
    // The row gets the current row count as its index, which is its place at the end of the list.
    // With sort set, every row is then taken out and put back in order.
    row->mSetOwner(this);
    row->mSetRowIndex(mGetRowCount());
    mAddItem(row);
    if (fit)
        mResizeRowToFitHeaders(row);
    row->mUpdateCellColors();
    if (sort)
        mSortByColumn(fSortColumn, fAscending);
}

void tColumnListBox::mRemoveRow(tColumnListBoxRow* row)
{
    if (row == nullptr)
        return;
    const unsigned long index = mGetItemIndex(row);
    if (index == kNoItem)
        return;
    mRemoveRowAt(index);
}

void tColumnListBox::mRemoveRowAt(unsigned long index)
{
    if (index >= mGetRowCount())
        return;
    // Rows after the removed one shift down, so they are renumbered and recoloured. Removing the
    // last row needs neither step.
    mRemoveItemAt(index);
    if (index < mGetRowCount())
    {
        mRecalculateRowIndices();
        mUpdateColumnColors();
    }
}

tColumnListBoxRow* tColumnListBox::mGetRowAt(unsigned long index) const
{
    // Out of range, or an item that is not a row, gives null.
    return index < fItems.size() ? dynamic_cast<tColumnListBoxRow*>(fItems[index]) : nullptr;
}

tColumnListBoxRow* tColumnListBox::mGetRowAt(long index) const
{
    return index < 0 ? nullptr : mGetRowAt(static_cast<unsigned long>(index));
}

tColumnListBoxRow* tColumnListBox::mGetRowContainingControl(tUIControl* control) const
{
    if (fItemsContainer == nullptr)
        return nullptr;
    // Walks up from the control to the ancestor whose parent is the items container. A label in a
    // cell of a row finds that row.
    for (tUIControl* at = control; at != nullptr; at = at->mGetParent())
        if (at->mGetParent() == fItemsContainer)
            return dynamic_cast<tColumnListBoxRow*>(at);
    return nullptr;
}

void tColumnListBox::mRecalculateRowIndices()
{
    for (unsigned long i = 0; i < fItems.size(); ++i)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(fItems[i]))
            row->mSetRowIndex(i);
}

void tColumnListBox::mUpdateColumnColors()
{
    for (tUIControl* item : fItems)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(item))
            row->mUpdateCellColors();
}

// Selection

void tColumnListBox::mRaiseSelectionChanged()
{
    tUINotifyEventArgs args(this, NoModifiers());
    fSelectionChangedEvent.mInvoke(this, &args);
}

void tColumnListBox::mSelectRow(tColumnListBoxRow* row, bool exclusive)
{
    // A null row only clears the current row. The event is skipped only when an exclusive call
    // changes nothing: clicking the one selected row again raises nothing. A non-exclusive call
    // always raises it.
    tColumnListBoxRow* previous = fCurrentRow;
    if (row != nullptr)
    {
        row->mSetSelected(true);
        fScrollBox->mScrollToViewControl(row);
    }
    fCurrentRow = row;
    bool othersWereSelected = false;
    if (exclusive)
        for (tUIControl* item : fItems)
            if (auto* other = dynamic_cast<tColumnListBoxRow*>(item); other && other != row)
            {
                othersWereSelected |= other->mIsSelected();
                other->mSetSelected(false);
            }
    if (previous == fCurrentRow && exclusive && !othersWereSelected)
        return;
    mRaiseSelectionChanged();
}

void tColumnListBox::mDeselectRow(tColumnListBoxRow* row)
{
    if (row == nullptr)
        return;
    // Deselecting a row that is not current raises no selection event.
    row->mSetSelected(false);
    if (row != fCurrentRow)
        return;
    fCurrentRow = nullptr;
    mRaiseSelectionChanged();
}

void tColumnListBox::mSelectRowsInRange(long first, long last)
{
    // Scrolled once, to the last row selected, rather than once per row.
    tColumnListBoxRow* selected = nullptr;
    // The range is clamped to 0 and to the row count, and rows already selected stay selected. The
    // event is raised even when the range is empty.
    for (long i = std::max(first, 0L); i <= last && i < long(mGetRowCount()); ++i)
        if (tColumnListBoxRow* row = mGetRowAt(i))
        {
            row->mSetSelected(true);
            selected = row;
        }
    if (selected != nullptr)
    {
        fCurrentRow = selected;
        fScrollBox->mScrollToViewControl(selected);
    }
    mRaiseSelectionChanged();
}

void tColumnListBox::mSetMultipleSelectionsEnabled(bool on)
{
    fMultipleSelections = on;
    // Turning multiple selection off keeps only the current row selected.
    if (!on)
        mSelectRow(fCurrentRow, true);
}

void tColumnListBox::mGetSelectedRows(std::vector<tColumnListBoxRow*>& out) const
{
    for (tUIControl* item : fItems)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(item); row && row->mIsSelected())
            out.push_back(row);
}

long tColumnListBox::mGetIndexOfSelectedRow() const
{
    // The lowest selected index, or -1 when nothing is selected; shift-clicks use it as the
    // anchor.
    for (unsigned long i = 0; i < fItems.size(); ++i)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(fItems[i]); row && row->mIsSelected())
            return long(i);
    return -1;
}

void tColumnListBox::mSelectItemUnderMouse(tUIMouseEventArgs* args)
{
    if (args == nullptr || args->mGetEventData() == nullptr)
        return;
    auto* source = dynamic_cast<tUIControl*>(args->mGetSource());
    const uint32_t modifiers = args->mGetEventData()->fModifiers;
    // Alt-clicks are ignored and left unhandled.
    if (source == nullptr || (modifiers & kAltKey) != 0)
        return;
    tColumnListBoxRow* row = mGetRowContainingControl(source);
    if (row == nullptr || row->mGetVisibility() != kVisibilityVisible)
        return;
    // The anchor is the first selected row, not the last one clicked. With rows 2 and 5 selected,
    // shift-clicking row 7 clears everything and selects 2 through 7.
    if ((modifiers & kShiftKeys) != 0 && fMultipleSelections)
    {
        const long anchor = mGetIndexOfSelectedRow();
        if (anchor < 0)
            mSelectRow(row, false);
        else
        {
            mSelectRow(nullptr, true);
            const long clicked = long(row->mGetRowIndex());
            mSelectRowsInRange(std::min(clicked, anchor), std::max(clicked, anchor));
        }
    }
    else if ((modifiers & (kControlKeys | kCommandKeys)) == 0 || !fMultipleSelections)
        mSelectRow(row, true);
    else if (row->mIsSelected())
        mDeselectRow(row);
    else
        mSelectRow(row, false);
    args->mSetHandled(true);
}

void tColumnListBox::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    mSelectItemUnderMouse(args);
    // The handled flag is cleared so the base sees the event afresh. It is set again afterwards if
    // the selection took the click and the base did not.
    const bool selected = args != nullptr && args->mIsHandled();
    if (args != nullptr)
        args->mSetHandled(false);
    tUIItemsControl::mOnMouseLeftButtonDown(args);
    if (selected && !args->mIsHandled())
        args->mSetHandled(true);
}

void tColumnListBox::mOnMouseRightButtonDown(tUIMouseEventArgs* args)
{
    mSelectItemUnderMouse(args);
    const bool selected = args != nullptr && args->mIsHandled();
    if (args != nullptr)
        args->mSetHandled(false);
    tUIItemsControl::mOnMouseRightButtonDown(args);
    if (selected && !args->mIsHandled())
        args->mSetHandled(true);
}

// Sorting

void tColumnListBox::mOnHeaderButtonClick(void* sender, tUINotifyEventArgs*)
{
    if (sender == nullptr)
        return;
    unsigned long column = 0;
    // The column is found by button address; a sender that is no header button is ignored.
    for (; column < fHeaderButtons->mGetControlCount(); ++column)
        if (static_cast<void*>(fHeaderButtons->mGetControlAt(column)) == sender)
            break;
    if (column == fHeaderButtons->mGetControlCount())
        return;
    // Clicking the column already sorted ascending turns it descending; any other click sorts
    // ascending.
    mSortByColumn(column, !(column == fSortColumn && fAscending));
}

void tColumnListBox::mTakeOutAllRows()
{
    if (fItemsContainer == nullptr)
        return;
    // The list is copied before the clear. Each row is told it left its parent and loses its
    // primitive group, but no row is deleted.
    tControlList rows(fItemsContainer->mGetControlIterator(),
                      fItemsContainer->mEndOfControlsIterator());
    fItemsContainer->mClearControls();
    for (tUIControl* row : rows)
    {
        row->mOnRemovedFromParent(fItemsContainer);
        row->mRemovePrimitiveGroup(true);
    }
}

void tColumnListBox::mSortByColumn(unsigned long column, bool ascending)
{
    if (column >= mGetColumnCount())
        return;
    // The indicator updates even when the column has no compare function.
    fSortIndicator->mSetBackground(ascending ? fAscendingImage : fDescendingImage, nullptr);
    tUIControl* button = fHeaderButtons->mGetControlAt(column);
    if (fSortIndicator->mGetParent() != button)
    {
        if (tUIControl* parent = fSortIndicator->mGetParent())
            parent->mRemoveControl(fSortIndicator);
        button->mAddControl(fSortIndicator);
    }
    fSortColumn = column;
    fAscending = ascending;
    const auto [compare, userData] = column < fCompareFunctions.size()
                                         ? fCompareFunctions[column]
                                         : std::pair<tColumnCompareFunction, void*>{};
    // With no compare function the rows keep their order and stay in place.
    if (compare == nullptr)
        return;
    std::vector<tColumnListBoxRow*> rows;
    rows.reserve(fItems.size());
    for (tUIControl* item : fItems)
        if (auto* row = dynamic_cast<tColumnListBoxRow*>(item))
            rows.push_back(row);
    // All rows are taken out and both item lists emptied. mQuickSortRows then adds the rows back
    // through mAddRow, which gives them new indices, widths and colours.
    mTakeOutAllRows();
    fItems.clear();
    fItemSet.clear();
    // Put back without growing the lists row by row.
    fItems.reserve(rows.size());
    fItemSet.reserve(rows.size());
    if (!rows.empty())
        mQuickSortRows(rows, column, ascending, compare, userData);
}

namespace
{

// Bottom-up merge sort of the entries by before(a, b) (whether a goes before
// b; only a true answer moves an entry forward): every pass reads each entry
// once and writes it once.
template <typename tEntry, typename tBefore>
void MergeSort(std::vector<tEntry>& from, tBefore before)
{
    // Each pass merges runs of width 1, 2, 4 and so on, then swaps buffers so from holds the
    // result: 5 entries take 3 passes. Every slot of to is written in each pass, so its stale
    // contents never leak.
    std::vector<tEntry> to(from.size());
    for (std::size_t width = 1; width < from.size(); width *= 2)
    {
        for (std::size_t left = 0; left < from.size(); left += 2 * width)
        {
            const std::size_t middle = std::min(left + width, from.size());
            const std::size_t end = std::min(left + 2 * width, from.size());
            std::size_t a = left, b = middle, out = left;
            while (a < middle && b < end)
                to[out++] = before(from[b], from[a]) ? from[b++] : from[a++];
            while (a < middle)
                to[out++] = from[a++];
            while (b < end)
                to[out++] = from[b++];
        }
        from.swap(to);
    }
}

const tString& CellLabelText(const tUIControl* cell)
{
    // A cell that is not a label sorts as empty text.
    static const tString kNoText;
    const auto* label = dynamic_cast<const tLabel*>(cell);
    return label != nullptr ? label->mGetText() : kNoText;
}

} // namespace

bool tColumnListBox::mCompareLabelText(tColumnListBoxRow*, tUIControl* cellA, tColumnListBoxRow*,
                                       tUIControl* cellB, unsigned long, void*)
{
    return tString::mStrCmp(CellLabelText(cellA), CellLabelText(cellB), -1) < 0;
}

void tColumnListBox::mQuickSortRows(const std::vector<tColumnListBoxRow*>& rows,
                                    unsigned long column, bool ascending,
                                    tColumnCompareFunction compare, void* userData)
{
    if (rows.empty())
        return;
    // The fast path is chosen by comparing function pointers, so only this exact function takes
    // it; a wrapper around it goes the general way.
    if (compare == &mCompareLabelText)
    {
        mAddRowsInLabelTextOrder(rows, column, ascending);
        return;
    }
    // Each row with its cell, looked up once rather than at every comparison.
    using tEntry = std::pair<tColumnListBoxRow*, tUIControl*>;
    std::vector<tEntry> entries;
    entries.reserve(rows.size());
    for (tColumnListBoxRow* row : rows)
        entries.emplace_back(row, row->mGetCellAt(column));
    MergeSort(entries,
              [&](const tEntry& a, const tEntry& b)
              {
                  // Descending order swaps the arguments instead of negating the result, so ties
                  // stay in their original order both ways.
                  return ascending
                             ? compare(a.first, a.second, b.first, b.second, column, userData)
                             : compare(b.first, b.second, a.first, a.second, column, userData);
              });
    for (const tEntry& entry : entries)
        mAddRow(entry.first, false, true);
}

void tColumnListBox::mAddRowsInLabelTextOrder(const std::vector<tColumnListBoxRow*>& rows,
                                              unsigned long column, bool ascending)
{
    // Each row's text read once: at 10,000 rows, following row, cell and text
    // in cold memory at every comparison costs more than the sort itself.
    std::vector<const tString*> texts;
    texts.reserve(rows.size());
    for (tColumnListBoxRow* row : rows)
        texts.push_back(&CellLabelText(row->mGetCellAt(column)));
    // The sort moves indices into rows rather than the rows themselves.
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // 8-bit texts against each other compare as unsigned bytes up to the
    // terminator, exactly as strcmp does; packed together they stay in cache.
    std::string packed;
    std::vector<std::size_t> offsets;
    offsets.reserve(texts.size());
    bool allChar = true;
    for (const tString* text : texts)
    {
        // Only 8-bit storage: mCharStr() would convert any other in place.
        const char* bytes =
            (text->mGetEncodingFlags() & kStringEncodingChar) != 0 ? text->mCharStr() : nullptr;
        if (bytes == nullptr)
        {
            allChar = false;
            break;
        }
        offsets.push_back(packed.size());
        // Each text is copied up to its first terminator, and a new terminator closes it, so
        // offsets[i] points at text i.
        packed.append(bytes);
        packed.push_back('\0');
    }
    if (allChar)
    {
        // Taken only after all appends, because growing the string could move its buffer.
        const char* base = packed.c_str();
        MergeSort(order,
                  [&](std::uint32_t a, std::uint32_t b)
                  {
                      return ascending ? std::strcmp(base + offsets[a], base + offsets[b]) < 0
                                       : std::strcmp(base + offsets[b], base + offsets[a]) < 0;
                  });
    }
    else
    {
        MergeSort(order,
                  [&](std::uint32_t a, std::uint32_t b)
                  {
                      return ascending ? tString::mStrCmp(*texts[a], *texts[b], -1) < 0
                                       : tString::mStrCmp(*texts[b], *texts[a], -1) < 0;
                  });
    }
    for (std::uint32_t index : order)
        mAddRow(rows[index], false, true);
}

// Header strings

void tColumnListBox::mParseHeaderButtonsString(const tString& text)
{
    ForEachEntry(text,
                 [this](tString entry)
                 {
                     // Each entry is "path,desc", and the whole remainder after the first comma is
                     // read as the desc. The column gets no compare function.
                     const tString path = TakeField(entry);
                     tUIStretchyBitmapDesc desc = ReadDesc(entry);
                     mAddColumn(path, desc, nullptr, nullptr);
                 });
}

void tColumnListBox::mParseHeaderButtonsWithNamesString(const tString& text)
{
    ForEachEntry(text,
                 [this](tString entry)
                 {
                     const tString path = TakeField(entry);
                     // Each entry is "path,desc,label,width". A negative width leaves the button
                     // fitting its content.
                     const tString descText = TakeField(entry);
                     const tString label = TakeField(entry);
                     const tString widthText = TakeField(entry);
                     auto* button = new tButton();
                     button->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
                     tUIStretchyBitmapDesc desc = ReadDesc(descText);
                     button->mSetBackground(path, &desc);
                     button->mSetLabel(label);
                     // After the caption, which fits a button of width 0 to itself.
                     const int32_t width = widthText.mGetInt32s();
                     if (width >= 0)
                     {
                         button->mSetWidthAutoSizeMode(kAutoSizeModeNone);
                         button->mSetWidth(static_cast<unsigned long>(width));
                     }
                     mAddColumn(button, nullptr, nullptr);
                 });
}

void tColumnListBox::mParseCornerImageString(const tString& text)
{
    // Every entry sets the background again, so the last entry wins.
    ForEachEntry(text,
                 [this](tString entry)
                 {
                     const tString path = TakeField(entry);
                     tUIStretchyBitmapDesc desc = ReadDesc(entry);
                     fCornerImage->mSetBackground(path, &desc);
                 });
    fCornerImage->mInvalidateLayout(false);
}
