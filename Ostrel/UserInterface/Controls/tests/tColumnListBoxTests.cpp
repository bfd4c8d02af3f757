// The column list box: header strings, sorting by header clicks, selection by
// injected clicks with their event counts, row colours, the header row's
// layout, rows leaving while current, and sorts with compare functions that
// are no strict ordering.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tFileViewer.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIObject.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

#include <algorithm>
#include <set>
#include <string>

namespace
{

// Returns "" when mCharStr() is null, since building a std::string from a null pointer is
// undefined; the EXPECT_EQ checks compare plain strings.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

// A cell that is not a tLabel reads as "". This happens for the button cell in the built-in order
// test, so Order() still gives one entry per row.
std::string CellText(const tColumnListBoxRow* row, unsigned long column)
{
    const auto* label = dynamic_cast<const tLabel*>(row->mGetCellAt(column));
    return label != nullptr ? Text(label->mGetText()) : "";
}

// A strict less-than on the label texts through mStrCmp. It casts without checking, so it only
// works for columns whose cells are all tLabels, as in the lists mList builds.
bool ByText(tColumnListBoxRow*, tUIControl* a, tColumnListBoxRow*, tUIControl* b, unsigned long,
            void*)
{
    return tString::mStrCmp(static_cast<tLabel*>(a)->mGetText(),
                            static_cast<tLabel*>(b)->mGetText(), -1) < 0;
}

// The built-in order, called as any other compare function would be.
bool ThroughLabelText(tColumnListBoxRow* rowA, tUIControl* a, tColumnListBoxRow* rowB,
                      tUIControl* b, unsigned long column, void* userData)
{
    // Its address differs from mCompareLabelText's, so the list treats it as an ordinary compare
    // function; the built-in order test sorts with both and compares the outcomes.
    return tColumnListBox::mCompareLabelText(rowA, a, rowB, b, column, userData);
}

// Claims every pair is in order, both ways round, so it is no strict ordering; userData must point
// at a long that counts the calls.
bool AlwaysTrue(tColumnListBoxRow*, tUIControl*, tColumnListBoxRow*, tUIControl*, unsigned long,
                void* calls)
{
    ++*static_cast<long*>(calls);
    return true;
}

// Makes every pair compare equal; like AlwaysTrue it counts its calls through the long that
// userData points at.
bool NeverTrue(tColumnListBoxRow*, tUIControl*, tColumnListBoxRow*, tUIControl*, unsigned long,
               void* calls)
{
    ++*static_cast<long*>(calls);
    return false;
}

// One tLabel cell per string, in order. The row is not yet in any list; the test code deletes rows
// itself only after taking them out of a list.
tColumnListBoxRow* Row(const std::vector<std::string>& cells)
{
    auto* row = new tColumnListBoxRow();
    for (const std::string& text : cells)
    {
        auto* label = new tLabel();
        label->mSetText(tString(text.c_str()));
        row->mAddCell(label);
    }
    return row;
}

// Formats the control's screen rectangle as "left,top widthxheight", e.g. "10,10 300x20" for a 300
// by 20 control at (10, 10).
std::string Rect(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return gRectText(rect);
}

} // namespace

// Every list from mList reports selection changes into fEvents, which the click-flow test resets
// before each case.
class tColumnListTest : public tButtonTest
{
protected:
    // Three columns of 60, 80 and 100 pixels sorted by text; rows "r0".."rN"
    // with second cells counting down.
    tColumnListBox* mList(int rows)
    {
        // The widths stick only because each button's width auto-size mode is set to none first;
        // the header layout test depends on the 60, 80 and 100 pixel widths.
        auto* list = new tColumnListBox();
        const unsigned long widths[] = {60, 80, 100};
        for (unsigned long width : widths)
        {
            auto* button = new tButton();
            button->mSetWidthAutoSizeMode(kAutoSizeModeNone);
            button->mSetWidth(width);
            button->mSetHeight(20);
            list->mAddColumn(button, &ByText, nullptr);
        }
        for (int i = 0; i < rows; ++i)
            list->mAddRow(Row({"r" + std::to_string(i), std::to_string(9 - i), "x"}), false, true);
        // The handler is added after the rows, so adding rows cannot count; only later selection
        // changes do.
        list->fSelectionChangedEvent.mAddHandler<tEventCounter>(&fEvents, &tEventCounter::mOnEvent);
        return mAdd(list, 10, 10, 300, 260);
    }
    // Clicks 5 pixels inside the row's first cell at half its height, then runs a frame so the
    // click is handled before the caller checks the result.
    void mClickRow(tColumnListBox* list, long index, uint32_t modifiers = 0)
    {
        tUIRect rect;
        list->mGetRowAt(index)->mGetCellAt(0)->mGetControlScreenRect(rect);
        fInput.mClick(rect.fLeft + 5, rect.fTop + rect.fHeight / 2, modifiers);
        mFrame();
    }
    // Clicks just inside the column's header button at its vertical middle, then runs a frame so
    // the sort has taken place on return.
    void mClickHeader(tColumnListBox* list, unsigned long column)
    {
        tUIRect rect;
        list->mGetColumnButtonAt(column)->mGetControlScreenRect(rect);
        fInput.mClick(rect.fLeft + 5, rect.fTop + rect.fHeight / 2);
        mFrame();
    }
    // Gives the row indices in the order mGetSelectedRows returns them; the tests expect that
    // order to be ascending.
    static std::vector<long> Selected(const tColumnListBox* list)
    {
        std::vector<tColumnListBoxRow*> rows;
        list->mGetSelectedRows(rows);
        std::vector<long> out;
        for (tColumnListBoxRow* row : rows)
            out.push_back(long(row->mGetRowIndex()));
        return out;
    }
    // Reads one column's cell texts from top to bottom, as the rows now stand after any sort.
    static std::vector<std::string> Order(const tColumnListBox* list, unsigned long column = 0)
    {
        std::vector<std::string> out;
        for (unsigned long i = 0; i < list->mGetRowCount(); ++i)
            out.push_back(CellText(list->mGetRowAt(i), column));
        return out;
    }

    tEventCounter fEvents;
};

// Each entry has comma-separated fields, and entries are split on ';'. From the cases, the third
// field becomes the label and the fourth the width: -1 means fitted, a missing width means 0, and
// a fifth field is dropped. "HeaderButtons" makes buttons with empty labels and fitted widths.
TEST_F(tColumnListTest, HeaderStringsMakeTheirButtons)
{
    struct tCase
    {
        const char* fWhat;
        const char* fProperty;
        const char* fText;
        std::vector<std::string> fLabels;
        std::vector<long> fWidths; // -1: fitted to its content
    };
    const tCase cases[] = {
        {"named, fixed and fitted",
         "HeaderButtonsWithNames",
         "a.png,,Name,120;b.png,,Size,-1",
         {"Name", "Size"},
         {120, -1}},
        {"no width field is width 0", "HeaderButtonsWithNames", "a.png,,Name", {"Name"}, {0}},
        {"a fifth field is ignored",
         "HeaderButtonsWithNames",
         "a.png,,Name,30,extra",
         {"Name"},
         {30}},
        {"a leading ; gives nothing", "HeaderButtonsWithNames", ";a.png,,Name,30", {}, {}},
        {"an empty second entry ends the parse",
         "HeaderButtonsWithNames",
         "a.png,,A,10;;b.png,,B,20",
         {"A"},
         {10}},
        {"a trailing ; is harmless", "HeaderButtonsWithNames", "a.png,,A,10;", {"A"}, {10}},
        {"plain buttons", "HeaderButtons", "a.png,1 1 1 1;b.png", {"", ""}, {-1, -1}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // A fresh list for each case, so columns from earlier cases never add up. It is taken out
        // of fLayout before it is deleted.
        auto* list = mAdd(new tColumnListBox(), 0, 0, 300, 200);
        list->mGetMetaData()->mSetPropertyValue<tString>(list, tString(c.fProperty),
                                                         tString(c.fText));
        mFrame();
        ASSERT_EQ(list->mGetColumnCount(), c.fLabels.size());
        for (unsigned long i = 0; i < c.fLabels.size(); ++i)
        {
            tButton* button = list->mGetColumnButtonAt(i);
            EXPECT_EQ(Text(button->mGetLabel()), c.fLabels[i]);
            // Fixed widths must switch auto-sizing off and give the exact width. For -1 only the
            // mode is checked, since the fitted width depends on the label.
            if (c.fWidths[i] >= 0)
            {
                EXPECT_EQ(button->mGetWidthAutoSizeMode(), kAutoSizeModeNone);
                EXPECT_EQ(button->mGetActualWidth(true), c.fWidths[i]);
            }
            else
                EXPECT_NE(button->mGetWidthAutoSizeMode(), kAutoSizeModeNone);
        }
        fLayout->mRemoveControl(list);
        delete list;
    }
}

// Setting the header string again appends its columns (1 + 1 = 2). For CornerImage with two
// entries, the later image (17 wide) is the one shown, and setting one entry again replaces it (11
// wide).
TEST_F(tColumnListTest, AHeaderStringSetAgainAddsColumnsAndTheLastCornerImageWins)
{
    // The two images get different widths, so the background width tells which one is applied.
    mSetImageSize("corner1.png", 11, 20);
    mSetImageSize("corner2.png", 17, 20);
    auto* list = mAdd(new tColumnListBox(), 0, 0, 300, 200);
    tUIMetaData* table = list->mGetMetaData();
    table->mSetPropertyValue<tString>(list, tString("HeaderButtonsWithNames"), tString("a,,A,10"));
    table->mSetPropertyValue<tString>(list, tString("HeaderButtonsWithNames"), tString("b,,B,20"));
    EXPECT_EQ(list->mGetColumnCount(), 2u);
    table->mSetPropertyValue<tString>(list, tString("CornerImage"),
                                      tString("corner1.png,0 0 0 0;corner2.png,0 0 0 0"));
    mFrame();
    ASSERT_NE(list->mGetCornerImageControl()->mGetBackground(), nullptr);
    EXPECT_EQ(list->mGetCornerImageControl()->mGetBackground()->mGetWidth(), 17u);
    table->mSetPropertyValue<tString>(list, tString("CornerImage"), tString("corner1.png,0 0 0 0"));
    EXPECT_EQ(list->mGetCornerImageControl()->mGetBackground()->mGetWidth(), 11u);
}

// The corner image is 12 tall but takes the header row's height of 20. Worked numbers: the corner
// sits at 310 - 16 = 294, the buttons get 300 - 16 = 284, and the buttons start at 10, 10 + 60 =
// 70 and 70 + 80 = 150. The scroll box starts at 10 + 20 = 30 and is 260 - 20 = 240 tall.
TEST_F(tColumnListTest, TheHeaderRowFillsToTheCornerImage)
{
    mSetImageSize("corner.png", 16, 12);
    tColumnListBox* list = mList(3);
    list->mSetCornerImage(tString("corner.png"));
    mFrame();
    // The list at (10, 10), 300 wide: buttons from its left edge, the corner
    // image at the right, the scroll box below.
    EXPECT_EQ(Rect(list->mGetHeaderRow()), "10,10 300x20");
    EXPECT_EQ(Rect(list->mGetColumnButtonContainer()), "10,10 284x20");
    EXPECT_EQ(Rect(list->mGetCornerImageControl()), "294,10 16x20");
    EXPECT_EQ(Rect(list->mGetColumnButtonAt(0)), "10,10 60x20");
    EXPECT_EQ(Rect(list->mGetColumnButtonAt(1)), "70,10 80x20");
    EXPECT_EQ(Rect(list->mGetColumnButtonAt(2)), "150,10 100x20");
    EXPECT_EQ(Rect(list->mGetScrollBox()), "10,30 300x240");
    // The cells follow the headers.
    EXPECT_EQ(list->mGetRowAt(0L)->mGetCellAt(1)->mGetActualWidth(true), 80);
}

// Clicking the sorted column again flips the direction, while a newly clicked column starts
// ascending. The sort indicator moves onto the clicked button each time.
TEST_F(tColumnListTest, HeaderClicksToggleTheDirectionAndMoveTheIndicator)
{
    tColumnListBox* list = mList(4);
    list->mGetMetaData()->mSetPropertyValue<tColor>(list, tString("AlternatingRowColor"),
                                                    tColor(1, 2, 3, 255));
    struct tStep
    {
        unsigned long fColumn;
        bool fAscending;
        std::vector<std::string> fOrder; // column 0
    };
    // Column 1 holds "9", "8", "7", "6" for r0 to r3, so ascending by it reverses the rows.
    const tStep steps[] = {
        {0, true, {"r0", "r1", "r2", "r3"}},
        {0, false, {"r3", "r2", "r1", "r0"}},
        {0, true, {"r0", "r1", "r2", "r3"}},
        {1, true, {"r3", "r2", "r1", "r0"}}, // 6, 7, 8, 9
    };
    // After every sort the row indices are renumbered to the new positions. The alternating colour
    // follows position: odd positions get it and even ones stay transparent.
    for (const tStep& step : steps)
    {
        mClickHeader(list, step.fColumn);
        EXPECT_EQ(list->mGetCurrentSortingColumn(), step.fColumn);
        EXPECT_EQ(list->mIsAscendingSort(), step.fAscending);
        EXPECT_EQ(list->mGetSortIndicator()->mGetParent(), list->mGetColumnButtonAt(step.fColumn));
        EXPECT_EQ(Order(list), step.fOrder);
        for (unsigned long i = 0; i < list->mGetRowCount(); ++i)
        {
            EXPECT_EQ(list->mGetRowAt(i)->mGetRowIndex(), i);
            EXPECT_EQ(list->mGetRowAt(i)->mGetColor(),
                      i % 2 == 1 ? tColor(1, 2, 3, 255) : tColor(0, 0, 0, 0));
        }
    }
    // A column without a compare function records the sort, keeps the order.
    list->mSetColumnCompareFunction(2, nullptr, nullptr);
    // Column 2 is newly clicked, so it sorts ascending. Without a compare function, the rows keep
    // the order from the column 1 sort.
    mClickHeader(list, 2);
    EXPECT_EQ(list->mGetCurrentSortingColumn(), 2u);
    EXPECT_TRUE(list->mIsAscendingSort());
    EXPECT_EQ(list->mGetSortIndicator()->mGetParent(), list->mGetColumnButtonAt(2));
    EXPECT_EQ(Order(list), (std::vector<std::string>{"r3", "r2", "r1", "r0"}));
    // Out of range, nothing.
    list->mSortByColumn(7, false);
    // The list has three columns, so column 7 changes nothing and column 2 stays the sorting
    // column.
    EXPECT_EQ(list->mGetCurrentSortingColumn(), 2u);
}

// Each case clicks rows of a fresh nine-row list, then checks the selected indices, the current
// row and how many selection-changed events were raised.
TEST_F(tColumnListTest, ClickFlowsSelectRowsWithTheirEventCounts)
{
    struct tClick
    {
        long fRow;
        uint32_t fModifiers;
        bool fRight = false;
    };
    struct tCase
    {
        const char* fWhat;
        std::vector<tClick> fClicks;
        std::vector<long> fSelected;
        long fCurrent; // -1: none
        int fEvents;
    };
    // Compare the ctrl and command cases. Deselecting a selected row that is not current raises no
    // event and keeps the current row. Deselecting the current row clears it and raises an event
    // (three in total).
    const tCase cases[] = {
        {"one click", {{5, 0}}, {5}, 5, 1},
        {"the same row again raises nothing", {{5, 0}, {5, 0}}, {5}, 5, 1},
        {"shift extends from the first selected row",
         {{5, 0}, {2, kModifierLeftShift}, {7, kModifierLeftShift}},
         {2, 3, 4, 5, 6, 7},
         7,
         5},
        {"shift with nothing selected selects one", {{3, kModifierRightShift}}, {3}, 3, 1},
        {"ctrl adds", {{1, 0}, {4, kModifierLeftControl}}, {1, 4}, 4, 2},
        {"ctrl on a selected row that is not current deselects silently",
         {{1, 0}, {4, kModifierLeftControl}, {1, kModifierLeftControl}},
         {4},
         4,
         2},
        {"command toggles like ctrl",
         {{1, 0}, {2, kModifierLeftCommand}, {2, kModifierLeftCommand}},
         {1},
         -1,
         3},
        {"alt selects nothing", {{3, kModifierAlt}}, {}, -1, 0},
        {"the right button selects", {{6, 0, true}}, {6}, 6, 1},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // Reset, because every case counts only its own events.
        fEvents = tEventCounter();
        tColumnListBox* list = mList(9);
        for (const tClick& click : c.fClicks)
        {
            // The left-button helpers are reused and their event types rewritten to the right
            // button. The click lands 2 pixels below the row's top, not in a cell's middle.
            if (click.fRight)
            {
                tUIRect rect;
                list->mGetRowAt(click.fRow)->mGetControlScreenRect(rect);
                tMouseEvent* down = fInput.mLeftDown(rect.fLeft + 5, rect.fTop + 2);
                down->fType = kMouseRightButtonDown;
                mFrame();
                tMouseEvent* up = fInput.mLeftUp(rect.fLeft + 5, rect.fTop + 2);
                up->fType = kMouseRightButtonUp;
                mFrame();
            }
            else
                mClickRow(list, click.fRow, click.fModifiers);
        }
        EXPECT_EQ(Selected(list), c.fSelected);
        // A current value of -1 stands for no current row, checked as nullptr.
        EXPECT_EQ(list->mGetCurrentRow(), c.fCurrent < 0 ? nullptr : list->mGetRowAt(c.fCurrent));
        EXPECT_EQ(fEvents.fCount, c.fEvents);
        fLayout->mRemoveControl(list);
        delete list;
    }
}

// Rows 1 to 4 are selected and row 2 is selected again last. Turning multiple selections off
// leaves only row 2.
TEST_F(tColumnListTest, TurningMultipleSelectionsOffKeepsTheCurrentRow)
{
    tColumnListBox* list = mList(6);
    list->mSelectRowsInRange(1, 4);
    list->mSelectRow(list->mGetRowAt(2L), false);
    list->mSetMultipleSelectionsEnabled(false);
    EXPECT_EQ(Selected(list), (std::vector<long>{2}));
    // Without multiple selections ctrl and shift select one row.
    mClickRow(list, 4, kModifierLeftControl);
    // With multiple selections off, ctrl on 4 and then shift on 1 each leave just the clicked row,
    // so row 1 alone ends up selected.
    mClickRow(list, 1, kModifierLeftShift);
    EXPECT_EQ(Selected(list), (std::vector<long>{1}));
}

// Setting the two column colours paints nothing by itself. Selecting a row gives it the default
// selection colour. Only after UseColumnColors is on and a recolouring runs do the cells take the
// column colours.
TEST_F(tColumnListTest, RowColoursFollowTheColumnRuleOnlyOnceItIsSet)
{
    tColumnListBox* list = mList(3);
    tUIMetaData* table = list->mGetMetaData();
    tColumnListBoxRow* row = list->mGetRowAt(1L);
    // Never set: the alternating-row rule, transparent by default.
    EXPECT_EQ(row->mGetColor(), tColor(0, 0, 0, 0));
    table->mSetPropertyValue<tColor>(list, tString("ColumnColorA"), tColor(10, 10, 10, 255));
    table->mSetPropertyValue<tColor>(list, tString("ColumnColorB"), tColor(20, 20, 20, 255));
    EXPECT_EQ(row->mGetCellAt(0)->mGetColor(), tColor(0, 0, 0, 0));
    list->mSelectRow(row, true);
    EXPECT_EQ(row->mGetColor(), tColor(150, 200, 255, 255));
    // Set: the next recolouring paints the columns.
    table->mSetPropertyValue<bool>(list, tString("UseColumnColors"), true);
    tColumnListBoxRow* other = list->mGetRowAt(2L);
    // UseColumnColors alone does not recolour; the cells change only once mUpdateColumnColors
    // runs.
    EXPECT_EQ(other->mGetCellAt(1)->mGetColor(), tColor(0, 0, 0, 0));
    list->mUpdateColumnColors();
    // For row 2, column 0 gets colour B and column 1 colour A. The selected row's cells keep the
    // selection colour instead.
    EXPECT_EQ(other->mGetCellAt(0)->mGetColor(), tColor(20, 20, 20, 255));
    EXPECT_EQ(other->mGetCellAt(1)->mGetColor(), tColor(10, 10, 10, 255));
    EXPECT_EQ(row->mGetCellAt(2)->mGetColor(), tColor(150, 200, 255, 255));
}

// Removing a row hands it back to the caller: it has no owner and no parent, and the test deletes
// it. The rows below move up, so the old row 3 now has index 2.
TEST_F(tColumnListTest, TheCurrentRowLeavingIsForgotten)
{
    tColumnListBox* list = mList(5);
    mClickRow(list, 2);
    const int events = fEvents.fCount;
    tColumnListBoxRow* row = list->mGetRowAt(2L);
    list->mRemoveRow(row);
    EXPECT_EQ(list->mGetCurrentRow(), nullptr);
    EXPECT_EQ(row->mGetOwner(), nullptr);
    EXPECT_EQ(row->mGetParent(), nullptr);
    EXPECT_EQ(list->mGetRowAt(2L)->mGetRowIndex(), 2u);
    delete row;

    mClickRow(list, 3);
    row = list->mGetRowAt(3L);
    list->mRemoveRowAt(3);
    EXPECT_EQ(list->mGetCurrentRow(), nullptr);
    delete row;
    // An index past the end and a null row are both accepted and change nothing.
    list->mRemoveRowAt(99);
    list->mRemoveRow(nullptr);

    mClickRow(list, 0);
    list->mClearRows();
    EXPECT_EQ(list->mGetCurrentRow(), nullptr);
    // Only the two later clicks (rows 3 and 0) count. Removing or clearing the current row raised
    // no selection-changed event.
    EXPECT_EQ(fEvents.fCount, events + 2);
    // Nothing points at the deleted rows: selecting and sorting still work.
    list->mSelectRow(nullptr, true);
    list->mSortByColumn(0, true);
    EXPECT_EQ(list->mGetRowCount(), 0u);
}

// One list of 10000 identical rows is sorted once per case, each sort starting from the previous
// order. A compare function that is no strict ordering must still leave each row exactly once,
// indexed 0 to 9999, with no extra items.
TEST_F(tColumnListTest, SortsEndWithEveryRowOnceWhateverTheCompareFunction)
{
    struct tCase
    {
        const char* fWhat;
        tColumnCompareFunction fCompare;
        bool fAscending;
    };
    const tCase cases[] = {
        {"always true, ascending", &AlwaysTrue, true},
        {"always true, descending", &AlwaysTrue, false},
        {"equal keys, ascending", &NeverTrue, true},
        {"equal keys, descending", &NeverTrue, false},
    };
    constexpr unsigned long kRows = 10000;
    auto* list = new tColumnListBox();
    // The column starts with no compare function; each case sets its own function before sorting.
    list->mAddColumn(new tButton(), nullptr, nullptr);
    std::set<tColumnListBoxRow*> rows;
    for (unsigned long i = 0; i < kRows; ++i)
    {
        tColumnListBoxRow* row = Row({"same"});
        rows.insert(row);
        list->mAddRow(row, false, false);
    }
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        long calls = 0;
        list->mSetColumnCompareFunction(0, c.fCompare, &calls);
        list->mSortByColumn(0, c.fAscending);
        // 14 calls per row, 140000 in all, is a little above n·log2(n); log2(10000) is about 13.3.
        EXPECT_LE(calls, long(kRows) * 14);
        ASSERT_EQ(list->mGetRowCount(), kRows);
        std::set<tColumnListBoxRow*> seen;
        for (unsigned long i = 0; i < kRows; ++i)
        {
            tColumnListBoxRow* row = list->mGetRowAt(i);
            EXPECT_EQ(row->mGetRowIndex(), i);
            seen.insert(row);
        }
        EXPECT_EQ(seen, rows);
        // The items container must hold exactly the sorted rows, so none is duplicated or dropped
        // there either.
        EXPECT_EQ(list->mGetItemsContainer()->mGetControlCount(), kRows);
    }
    delete list;
}

TEST_F(tColumnListTest, TheBuiltInLabelOrderSortsAsTheSameFunctionCalledPerComparison)
{
    // Ties told apart by their second cell; bytes above 0x7F, an empty text,
    // a cell that is no label, and (second case) texts that are not 8-bit.
    const std::vector<std::vector<std::string>> latin = {
        {"b", "1"}, {"a", "2"}, {"b", "3"},  {"", "4"},  {"\xE9", "5"},
        {"e", "6"}, {"a", "7"}, {"ab", "8"}, {"b", "9"}, {"-", "10"},
    };
    const char* const utf8[] = {"\xCE\xA9", "\xE2\x82\xAC", "z"};
    // Each pass builds two lists with the same rows. One sorts with mCompareLabelText directly,
    // the other through ThroughLabelText, and the tag texts in column 1 must come out in the same
    // order.
    for (bool wide : {false, true})
    {
        auto* fast = new tColumnListBox();
        auto* slow = new tColumnListBox();
        fast->mAddColumn(new tButton(), &tColumnListBox::mCompareLabelText, nullptr);
        slow->mAddColumn(new tButton(), &ThroughLabelText, nullptr);
        for (tColumnListBox* list : {fast, slow})
        {
            // The second column has no compare function and only carries the tag that identifies
            // each row.
            list->mAddColumn(new tButton(), nullptr, nullptr);
            for (const auto& cells : latin)
            {
                tColumnListBoxRow* row =
                    cells[0] == "-" ? new tColumnListBoxRow() : Row({cells[0]});
                if (cells[0] == "-")
                    row->mAddCell(new tButton());
                auto* tag = new tLabel();
                tag->mSetText(tString(cells[1].c_str()));
                row->mAddCell(tag);
                list->mAddRow(row, false, false);
            }
            if (wide)
                for (int i = 0; i < 3; ++i)
                {
                    auto* row = new tColumnListBoxRow();
                    auto* label = new tLabel();
                    // The bytes are passed as unsigned char, not through the char constructor that
                    // Row uses.
                    label->mSetText(tString(reinterpret_cast<const unsigned char*>(utf8[i])));
                    row->mAddCell(label);
                    auto* tag = new tLabel();
                    tag->mSetText(tString(("u" + std::to_string(i)).c_str()));
                    row->mAddCell(tag);
                    list->mAddRow(row, false, false);
                }
        }
        for (bool ascending : {true, false})
        {
            SCOPED_TRACE(std::string(wide ? "wide " : "8-bit ") + (ascending ? "up" : "down"));
            fast->mSortByColumn(0, ascending);
            slow->mSortByColumn(0, ascending);
            EXPECT_EQ(Order(fast, 1), Order(slow, 1));
            // 10 rows, or 13 with the wide ones, so the sort lost none.
            EXPECT_EQ(Order(fast, 1).size(), latin.size() + (wide ? 3 : 0));
        }
        // Stable: equal texts keep their order from before the sort.
        fast->mSortByColumn(0, true);
        const std::vector<std::string> up = Order(fast, 1);
        EXPECT_LT(std::find(up.begin(), up.end(), "1"), std::find(up.begin(), up.end(), "3"));
        EXPECT_LT(std::find(up.begin(), up.end(), "3"), std::find(up.begin(), up.end(), "9"));
        delete fast;
        delete slow;
    }
}

// The new stack layout becomes the scroll box's only content and receives the three existing rows.
// Clicking a row still selects it there.
TEST_F(tColumnListTest, ANewItemsContainerBecomesTheScrollBoxContent)
{
    tColumnListBox* list = mList(3);
    auto* stack = new tStackLayout();
    stack->mSetOrientation(kOrientationVertical);
    stack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    list->mSetItemsContainer(stack);
    mFrame();
    EXPECT_EQ(stack->mGetParent(), list->mGetScrollBox()->mGetContentContainer());
    EXPECT_EQ(stack->mGetControlCount(), 3u);
    EXPECT_EQ(list->mGetScrollBox()->mGetContentContainer()->mGetControlCount(), 1u);
    mClickRow(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<long>{1}));
}

// A plain list with nothing set, checked against the values its property table gives by default.
TEST_F(tColumnListTest, ADefaultListHasTheTableDefaults)
{
    auto* list = mAdd(new tColumnListBox(), 0, 0, 200, 100);
    tUIMetaData* table = list->mGetMetaData();
    tColor color;
    table->mGetPropertyValue<tColor>(list, tString("ColumnColorB"), color);
    EXPECT_EQ(color, tColor(225, 240, 255, 255));
    EXPECT_EQ(list->mGetSelectionColor(), tColor(150, 200, 255, 255));
    tUIThickness border;
    table->mGetPropertyValue<tUIThickness>(list, tString("ContainerBorderThickness"), border);
    EXPECT_EQ(border, tUIThickness(1, 0, 1, 1));
    // The ContainerBorderThickness property and the scroll box's own border agree on (1, 0, 1, 1).
    EXPECT_EQ(list->mGetScrollBox()->mGetBorderThickness(), tUIThickness(1, 0, 1, 1));
    EXPECT_EQ(list->mGetColor(), tColor(0, 0, 0, 0));
    EXPECT_FALSE(list->mGetUseColumnColors());
    EXPECT_EQ(list->mGetRowBackgroundImage(), nullptr);
    tString tag;
    list->mGetTagNameImpl(tag);
    EXPECT_EQ(Text(tag), "ColumnListBox");
}

// A plain test without the button fixture. Each tag creates its control through tUIManager, and
// the control reports that tag back. Its metadata class, the parent class, the object kind and a
// registered default renderer are checked too.
TEST(tListControlRegistration, TheDefaultLibraryMakesTheListControls)
{
    struct tCase
    {
        const char* fTag;
        const char* fClass;       // the metadata's class
        const char* fParentClass; // its parent's
        eUIObjectType fKind;
        const char* fRenderer;
    };
    const tCase cases[] = {
        {"DropDownList", "tDropDownList", "tUIItemsControl", kObjectTypeItems,
         "DefaultSimplePanel"},
        {"DropDownListItem", "tDropDownListItem", "tButtonBase", kObjectTypeContent,
         "DefaultDropDownListItem"},
        {"ColumnListBox", "tColumnListBox", "tUIItemsControl", kObjectTypeItems,
         "DefaultSimplePanel"},
        // The row has no table of its own: the stack layout's.
        {"ColumnListBoxRow", "tStackLayout", "tUIControl", kObjectTypePlain, "DefaultSimplePanel"},
        {"FileViewer", "tFileViewer", "tDirectLayout", kObjectTypePlain, "DefaultSimplePanel"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fTag);
        tUIObject* object = tUIManager::mCreateObject(tString(c.fTag));
        auto* control = dynamic_cast<tUIControl*>(object);
        ASSERT_NE(control, nullptr);
        tString tag;
        control->mGetTagNameImpl(tag);
        EXPECT_EQ(Text(tag), c.fTag);
        tUIMetaData* table = control->mGetMetaData();
        EXPECT_EQ(Text(table->mGetClassName()), c.fClass);
        EXPECT_EQ(Text(table->mGetParentMetaData()->mGetClassName()), c.fParentClass);
        // Compared as a bool, with the raw kind streamed so a failure shows its value.
        EXPECT_EQ(table->mGetObjectType() == c.fKind, true) << table->mGetObjectType();
        tString renderer;
        control->mGetDefaultRendererName(renderer);
        EXPECT_EQ(Text(renderer), c.fRenderer);
        EXPECT_NE(tUIManager::mGetRendererByName(renderer), nullptr);
        delete object;
    }
    // Two published constants, checked by their text.
    EXPECT_EQ(Text(kDefaultDropDownListButtonImagePath), "res://default_dropdown.png");
    EXPECT_EQ(Text(tFileViewer::kDirectorySizeText), "--");
}
