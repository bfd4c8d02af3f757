#pragma once

#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <utility>
#include <vector>

class tButton;
class tColumnListBox;
class tDirectLayout;
class tDockLayout;
class tUIStretchyBitmapDesc;

// One row of a column list box: a horizontal strip whose children are its
// cells, in column order. It uses the stack layout's property table.
class tColumnListBoxRow : public tStackLayout
{
public:
    static constexpr const char* kClassName = "tColumnListBoxRow";
    static constexpr const char* kTagName = "ColumnListBoxRow";

    tColumnListBoxRow();
    ~tColumnListBoxRow() override;

    void mGetTagNameImpl(tString& out) const override;

    void mAddCell(tUIControl* cell) { mAddControl(cell); }
    unsigned long mGetCellCount() const { return mGetControlCount(); }
    tUIControl* mGetCellAt(unsigned long index) const { return mGetControlAt(index); }
    bool mIsSelected() const { return fSelected; }
    void mSetSelected(bool selected);
    tColumnListBox* mGetOwner() const { return fOwner; }
    // A new owner recolours the row.
    void mSetOwner(tColumnListBox* owner);
    unsigned long mGetRowIndex() const { return fRowIndex; }
    void mSetRowIndex(unsigned long index) { fRowIndex = index; }
    void mUpdateCellColors();

    tUIMulticastEventHandler<tUINotifyEventArgs> fSelectedEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fDeselectedEvent;

private:
    bool fSelected = false;
    tColumnListBox* fOwner = nullptr; // not owned
    unsigned long fRowIndex = 0;
};

// True when row A sorts before row B; the cells are the rows' children at the
// column.
using tColumnCompareFunction = bool (*)(tColumnListBoxRow* rowA, tUIControl* cellA,
                                        tColumnListBoxRow* rowB, tUIControl* cellB,
                                        unsigned long column, void* userData);
// mQuickSortRows for mCompareLabelText.
void mAddRowsInLabelTextOrder(const std::vector<tColumnListBoxRow*>& rows, unsigned long column,
                              bool ascending);

// A table: a row of header buttons, one per column, above a scrolling stack of
// rows whose cells follow the buttons' widths. A click on a header sorts by
// its column, toggling the direction.
class tColumnListBox : public tUIItemsControl
{
public:
    using tMetaDataParent = tUIItemsControl;
    static constexpr const char* kClassName = "tColumnListBox";
    static constexpr const char* kTagName = "ColumnListBox";

    tColumnListBox();
    ~tColumnListBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mFreeFromVRAM() override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseRightButtonDown(tUIMouseEventArgs* args) override;

    void mAddItemToContainer(tUIControl* container, tUIControl* item) override;
    void mRemoveItemFromContainer(tUIControl* container, tUIControl* item) override;
    void mAttachItemsContainer() override;
    void mDetachItemsContainer() override;
    void mClearItems() override;

    virtual void mOnHeaderButtonClick(void* sender, tUINotifyEventArgs* args);
    virtual void mSelectItemUnderMouse(tUIMouseEventArgs* args);

    // Columns.
    void mAddColumn(tButton* button, tColumnCompareFunction compare, void* userData);
    void mAddColumn(tString imagePath, tUIStretchyBitmapDesc& desc, tColumnCompareFunction compare,
                    void* userData);
    void mSetColumnCompareFunction(unsigned long column, tColumnCompareFunction compare,
                                   void* userData);
    void mClearHeaderButtons();
    unsigned long mGetColumnCount() const;
    tButton* mGetColumnButtonAt(unsigned long column) const;
    tStackLayout* mGetColumnButtonContainer() const { return fHeaderButtons; }
    tDirectLayout* mGetCornerImageControl() const { return fCornerImage; }
    void mSetCornerImage(const tString& path);
    tScrollableContainerControl* mGetScrollBox() const { return fScrollBox; }
    tDockLayout* mGetHeaderRow() const { return fHeaderRow; }
    tDirectLayout* mGetSortIndicator() const { return fSortIndicator; }
    unsigned long mGetCurrentSortingColumn() const { return fSortColumn; }
    bool mIsAscendingSort() const { return fAscending; }
    void mSetAscendingOrderImage(const tString& path) { fAscendingImage = path; }
    void mSetDescendingOrderImage(const tString& path) { fDescendingImage = path; }
    const tColor& mGetColumnColorA() const { return fColumnColorA; }
    const tColor& mGetColumnColorB() const { return fColumnColorB; }
    tColor mGetSelectionColor() const;
    const tColor& mGetAlternatingRowColor() const { return fAlternatingRowColor; }
    bool mGetUseColumnColors() const { return fUseColumnColors; }
    tUIBitmapData* mGetRowBackgroundImage() const;
    tUIBitmapData* mGetRowBackgroundImageAlt() const;
    void mSetColumnWidth(unsigned long column, long width);
    void mResizeRowToFitHeaders(tColumnListBoxRow* row);
    void mResizeColumnsToFitHeaders();
    void mResizeHeadersToFitColumns() {}

    // Rows.
    void mAddRow(tColumnListBoxRow* row, bool sort, bool fit);
    // The row goes back to the caller, without an owner.
    void mRemoveRow(tColumnListBoxRow* row);
    void mRemoveRowAt(unsigned long index);
    void mClearRows() { mClearItems(); }
    unsigned long mGetRowCount() const { return mGetItemCount(); }
    tColumnListBoxRow* mGetRowAt(unsigned long index) const;
    tColumnListBoxRow* mGetRowAt(long index) const;
    tColumnListBoxRow* mGetRowContainingControl(tUIControl* control) const;
    void mRecalculateRowIndices();
    void mUpdateColumnColors();

    // Selection.
    void mSelectRow(tColumnListBoxRow* row, bool exclusive);
    void mDeselectRow(tColumnListBoxRow* row);
    void mSelectRowsInRange(long first, long last);
    void mSetMultipleSelectionsEnabled(bool on);
    bool mGetMultipleSelectionsEnabled() const { return fMultipleSelections; }
    void mGetSelectedRows(std::vector<tColumnListBoxRow*>& out) const;
    long mGetIndexOfSelectedRow() const;
    tColumnListBoxRow* mGetCurrentRow() const { return fCurrentRow; }

    // Sorting.
    void mSortByColumn(unsigned long column, bool ascending);
    // Puts the rows back in order: a merge sort, so that any compare function,
    // a strict ordering or not, costs O(n log n) calls and stays in bounds.
    void mQuickSortRows(const std::vector<tColumnListBoxRow*>& rows, unsigned long column,
                        bool ascending, tColumnCompareFunction compare, void* userData);
    // Label text against label text, tString::mStrCmp(a, b) < 0; a cell that is
    // no label reads as empty text. A column sorted with it reads each row's
    // text once instead of twice per comparison, with the same order.
    static bool mCompareLabelText(tColumnListBoxRow* rowA, tUIControl* cellA,
                                  tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long column,
                                  void* userData);
    // mQuickSortRows with mCompareLabelText: each row's text is read once.
    void mAddRowsInLabelTextOrder(const std::vector<tColumnListBoxRow*>& rows, unsigned long column,
                                  bool ascending);

    void mParseHeaderButtonsString(const tString& text);
    void mParseHeaderButtonsWithNamesString(const tString& text);
    void mParseCornerImageString(const tString& text);

    tUIMulticastEventHandler<tUINotifyEventArgs> fSelectionChangedEvent;

private:
    void mRaiseSelectionChanged();
    // A header's width for a row's cell. Reading it lays the list out when the
    // header is invalid; the last width read stands in meanwhile, so that
    // adding rows does not lay the list out once per row.
    long mHeaderWidth(unsigned long column);
    // Takes every row out of the row stack in one step.
    void mTakeOutAllRows();

    tStackLayout* fHeaderButtons = nullptr;            // a child
    tDirectLayout* fCornerImage = nullptr;             // a child
    tDockLayout* fHeaderRow = nullptr;                 // a child
    tScrollableContainerControl* fScrollBox = nullptr; // a child
    tStackLayout* fOuterStack = nullptr;               // a child
    tColumnListBoxRow* fCurrentRow = nullptr;          // not owned
    tColor fColumnColorA{255, 255, 255, 255};
    tColor fColumnColorB{225, 240, 255, 255};
    std::vector<std::pair<tColumnCompareFunction, void*>> fCompareFunctions;
    unsigned long fSortColumn = 0;
    bool fAscending = false;
    tString fAscendingImage;
    tString fDescendingImage;
    tDirectLayout* fSortIndicator = nullptr; // owned
    bool fMultipleSelections = true;
    bool fUseColumnColors = false;
    tColor fAlternatingRowColor{0, 0, 0, 0};
    tUIThickness fContainerBorderThickness;
    tColor fContainerBorderColor{0, 0, 0, 255};
    std::vector<long> fHeaderWidths;
};
