// The list box: clicks and keys in the three selection modes, the selection
// operations, wrapped controls, removal, its tables and its items' drawing.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>
#include <set>

namespace
{

constexpr uint32_t kCtrl = kModifierLeftControl;
constexpr uint32_t kCommand = kModifierLeftCommand;
constexpr uint32_t kShift = kModifierLeftShift;
constexpr uint32_t kAlt = kModifierAlt;

// Converts a tString to std::string for comparisons, and maps a null character pointer to an empty
// string so that EXPECT_EQ never receives a null.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

} // namespace

// Each test builds its lists through mList and disposes of them through mRemoveList. The fixture
// relies on tButtonTest for the injected input (fInput), frames (mFrame), placement in the layout
// (mAdd, fLayout) and recorded drawing (mRender).
class tListBoxTest : public tButtonTest
{
protected:
    // A list box of count label items "0", "1", ... at (10, 10), 200 x 400.
    tListBox* mList(int count, eSelectionMode mode = kSelectionModeSingle)
    {
        // The mode is set before any item is added. The list goes into the fixture's layout at
        // (10, 10), with the 200 x 380 given to mAdd.
        auto* list = new tListBox();
        list->mSetSelectionMode(mode);
        for (int i = 0; i < count; ++i)
            list->mAddLabelItem(tString(std::to_string(i).c_str()));
        // The handlers are attached only after the items exist, so building the list is never
        // counted. Selection changes land in fEvents, which also keeps the modifiers of the last
        // event. Each left-button press on the list lands in fDowns.
        list->fSelectionChangedEvent.mAddHandler<tEventCounter>(&fEvents, &tEventCounter::mOnEvent);
        list->fMouseLeftButtonDownEvent.mAddHandler<tListBoxTest>(this, &tListBoxTest::mOnDown);
        return mAdd(list, 10, 10, 200, 380);
    }
    void mOnDown(void*, tUIMouseEventArgs*) { ++fDowns; }
    // A click in the middle of the item at index.
    void mClickItem(tListBox* list, long index, uint32_t modifiers = 0)
    {
        // The item's own screen rectangle is used, so the click lands on that item wherever the
        // layout put it. The frame afterwards lets the injected click be processed before the
        // caller checks anything. ASSERT_NE only returns from this helper, so a missing item fails
        // the test without the click.
        tUIControl* item = list->mGetListBoxItemAt(index);
        ASSERT_NE(item, nullptr);
        tUIRect rect;
        item->mGetControlScreenRect(rect);
        fInput.mClick(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2, modifiers);
        mFrame();
    }
    tKeyEvent* mKey(uint32_t code, uint32_t modifiers = 0)
    {
        // Returns the event itself, so the caller can read fHandled after the frame has delivered
        // it.
        tKeyEvent* key = fInput.mKeyDown(code, modifiers);
        mFrame();
        return key;
    }
    // Indexes is the list's own record, in selection order. Selected scans each item's flag, in
    // item order. Tests compare both, so the list's record and the items' state must agree.
    static std::vector<long> Indexes(const tListBox* list)
    {
        std::vector<long> out;
        list->mGetSelectedItemIndices(out);
        return out;
    }
    static std::vector<long> Selected(const tListBox* list)
    {
        std::vector<long> out;
        for (long i = 0; i < long(list->mGetItemCount()); ++i)
            if (list->mGetListBoxItemAt(i)->mIsSelected())
                out.push_back(i);
        return out;
    }
    // The list is detached from the layout before it is deleted, so the layout keeps no pointer to
    // freed memory.
    void mRemoveList(tListBox* list)
    {
        fLayout->mRemoveControl(list);
        delete list;
    }

    // Both counters are reset by tests before each measured sequence. fDowns counts presses
    // delivered to mOnDown.
    tEventCounter fEvents;
    int fDowns = 0;
};

TEST_F(tListBoxTest, ClickSequencesInEveryMode)
{
    struct tClick
    {
        long fIndex;
        uint32_t fModifiers;
    };
    struct tCase
    {
        const char* fWhat;
        eSelectionMode fMode;
        std::vector<tClick> fClicks;
        std::vector<long> fSelected; // item order
        std::vector<long> fIndexes;  // selection order
        long fAnchor, fCurrent;      // -1: none
        // The number of selection-changed events the whole click sequence should raise.
        int fEvents;
    };
    // Each row clicks on a fresh ten-item list. In "then shift 2 keeps the anchor", the first
    // click makes 1 the anchor, Shift on 4 selects 1..4, and Shift on 2 shrinks that to 1..2,
    // which the list reports as 2 then 1. In "shift with no anchor", Shift on 7 selects 7 through
    // the last item, 9, and leaves no anchor. An Alt click selects nothing and raises no event,
    // yet the current index reads 0.
    const tCase cases[] = {
        {"single: 0 then 2", kSelectionModeSingle, {{0, 0}, {2, 0}}, {2}, {2}, 2, 2, 2},
        {"single: the selected again changes nothing",
         kSelectionModeSingle,
         {{2, 0}, {2, 0}},
         {2},
         {2},
         2,
         2,
         1},
        {"single: ctrl-click unselects",
         kSelectionModeSingle,
         {{2, 0}, {2, kCtrl}},
         {},
         {},
         2,
         2,
         2},
        {"single: command-click unselects",
         kSelectionModeSingle,
         {{2, 0}, {2, kCommand}},
         {},
         {},
         2,
         2,
         2},
        {"single: shift and ctrl elsewhere still single",
         kSelectionModeSingle,
         {{1, 0}, {4, kShift}, {6, kCtrl}},
         {6},
         {6},
         6,
         6,
         3},
        {"extended: click 1, shift 4",
         kSelectionModeExtended,
         {{1, 0}, {4, kShift}},
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         1,
         4,
         2},
        {"extended: then shift 2 keeps the anchor",
         kSelectionModeExtended,
         {{1, 0}, {4, kShift}, {2, kShift}},
         {1, 2},
         {2, 1},
         1,
         2,
         3},
        {"extended: then ctrl 6 adds",
         kSelectionModeExtended,
         {{1, 0}, {4, kShift}, {2, kShift}, {6, kCtrl}},
         {1, 2, 6},
         {2, 1, 6},
         6,
         6,
         4},
        {"extended: command 6 takes only 6",
         kSelectionModeExtended,
         {{1, 0}, {4, kShift}, {6, kCommand}},
         {6},
         {6},
         6,
         6,
         3},
        {"extended: ctrl on a selected one takes it out",
         kSelectionModeExtended,
         {{1, 0}, {3, kCtrl}, {1, kCtrl}},
         {3},
         {3},
         1,
         1,
         3},
        {"extended: a plain click on the only selected still reports",
         kSelectionModeExtended,
         {{5, 0}, {5, 0}},
         {5},
         {5},
         5,
         5,
         2},
        {"extended: shift with no anchor runs to the end",
         kSelectionModeExtended,
         {{7, kShift}},
         {7, 8, 9},
         {7, 8, 9},
         -1,
         7,
         1},
        {"extended: shift upwards",
         kSelectionModeExtended,
         {{6, 0}, {3, kShift}},
         {3, 4, 5, 6},
         {3, 4, 5, 6},
         6,
         3,
         2},
        {"multiple: clicks toggle",
         kSelectionModeMultiple,
         {{1, 0}, {3, 0}, {1, 0}},
         {3},
         {3},
         1,
         1,
         3},
        {"multiple: shift and ctrl toggle too",
         kSelectionModeMultiple,
         {{2, kShift}, {4, kCtrl}},
         {2, 4},
         {2, 4},
         4,
         4,
         2},
        {"alt: nothing", kSelectionModeSingle, {{3, kAlt}}, {}, {}, -1, 0, 0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // A fresh list per row keeps the anchor, the current item and the selection of one row out
        // of the next.
        tListBox* list = mList(10, c.fMode);
        fEvents = tEventCounter();
        fDowns = 0;
        for (const tClick& click : c.fClicks)
            mClickItem(list, click.fIndex, click.fModifiers);
        EXPECT_EQ(Selected(list), c.fSelected);
        EXPECT_EQ(Indexes(list), c.fIndexes);
        // The single selected index is expected to be the last one in selection order, or -1 when
        // nothing is selected.
        EXPECT_EQ(list->mGetSelectedItemIndex(), c.fIndexes.empty() ? -1 : c.fIndexes.back());
        // A null anchor or current item maps to -1 through mGetListBoxItemIndex, which is how the
        // table's -1 entries match.
        EXPECT_EQ(list->mGetListBoxItemIndex(list->mGetAnchorItem()), c.fAnchor);
        EXPECT_EQ(list->mGetListBoxItemIndex(list->mGetCurrentItem()), c.fCurrent);
        EXPECT_EQ(fEvents.fCount, c.fEvents);
        // The modifier check applies only when an event was raised. The event is expected to carry
        // the modifiers of the final click, for example kCtrl in "ctrl on a selected one takes it
        // out".
        if (c.fEvents != 0)
        {
            EXPECT_EQ(fEvents.fModifiers, c.fClicks.back().fModifiers);
        }
        // Every press reaches the list box's own event, Alt included.
        EXPECT_EQ(fDowns, int(c.fClicks.size()));
        // Selected items carry the highlight.
        for (long i : c.fSelected)
            EXPECT_EQ(list->mGetListBoxItemAt(i)->mGetColor(), tColor(0, 0, 255, 255));
        // Removed per row, so the next row's list is the only one in the layout.
        mRemoveList(list);
    }
}

TEST_F(tListBoxTest, AClickOnAnItemFocusesTheListBox)
{
    tListBox* list = mList(3);
    mClickItem(list, 1);
    // By default a click on an item gives the focus to the list box, not to the item.
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), list);
    tUIManager::mSetFocus(nullptr);
    // With focus on click turned off, a click selects but leaves the focus where it was, here
    // nowhere.
    list->mSetFocusOnClick(false);
    mClickItem(list, 2);
    EXPECT_NE(tUIManager::mGetControlWithFocus(), list);
    // An item given the focus hands it to its list box.
    tUIManager::mSetFocus(list->mGetListBoxItemAt(0));
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), list);
    mRemoveList(list);
}

TEST_F(tListBoxTest, KeysMoveTheCurrentItemPastHiddenOnes)
{
    struct tCase
    {
        const char* fWhat;
        eSelectionMode fMode;
        std::vector<long> fHidden;
        long fStart; // clicked first; -1 none
        uint32_t fKey, fModifiers;
        // Whether the list marked the key event as handled. Ctrl-A selects everything in extended
        // and multiple mode, yet it is still expected to be left unhandled.
        bool fHandled;
        long fCurrent;
        std::vector<long> fSelected;
    };
    // In "up over 3 and 4 hidden", Up from 5 skips the collapsed 4 and 3 and lands on 2, which
    // single mode also selects. In "up with 0 and 1 hidden", nothing visible lies above 2, so the
    // key stays unhandled and nothing changes. Page Down is not handled at all. In "space on a
    // hidden current" no click comes first, and Space selects item 0.
    const tCase cases[] = {
        {"down", kSelectionModeSingle, {}, 2, kEngineKeyArrowDown, 0, true, 3, {3}},
        {"up over 3 and 4 hidden",
         kSelectionModeSingle,
         {3, 4},
         5,
         kEngineKeyArrowUp,
         0,
         true,
         2,
         {2}},
        {"up with 0 and 1 hidden",
         kSelectionModeSingle,
         {0, 1},
         2,
         kEngineKeyArrowUp,
         0,
         false,
         2,
         {2}},
        {"up at the top", kSelectionModeSingle, {}, 0, kEngineKeyArrowUp, 0, false, 0, {0}},
        {"down at the bottom", kSelectionModeSingle, {}, 9, kEngineKeyArrowDown, 0, false, 9, {9}},
        {"end over a hidden last", kSelectionModeSingle, {9}, 0, kEngineKeyEnd, 0, true, 8, {8}},
        {"home over a hidden first", kSelectionModeSingle, {0}, 5, kEngineKeyHome, 0, true, 1, {1}},
        {"shift-down extends",
         kSelectionModeExtended,
         {},
         2,
         kEngineKeyArrowDown,
         kShift,
         true,
         3,
         {2, 3}},
        {"multiple: down moves only",
         kSelectionModeMultiple,
         {},
         2,
         kEngineKeyArrowDown,
         0,
         true,
         3,
         {2}},
        {"multiple: space toggles", kSelectionModeMultiple, {}, 2, kEngineKeySpace, 0, true, 2, {}},
        {"space on a hidden current",
         kSelectionModeSingle,
         {4},
         -1,
         kEngineKeySpace,
         0,
         true,
         0,
         {0}},
        {"ctrl-A single", kSelectionModeSingle, {}, 2, 'A', kCtrl, false, 2, {2}},
        {"ctrl-A extended",
         kSelectionModeExtended,
         {},
         2,
         'A',
         kCtrl,
         false,
         9,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"command-A multiple",
         kSelectionModeMultiple,
         {},
         2,
         'A',
         kCommand,
         false,
         9,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"A alone", kSelectionModeExtended, {}, 2, 'A', 0, false, 2, {2}},
        {"page down", kSelectionModeSingle, {}, 2, kEngineKeyPageDown, 0, false, 2, {2}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tListBox* list = mList(10, c.fMode);
        // Items are collapsed, and the frame after this loop applies that before any click, so the
        // layout already treats them as hidden.
        for (long hidden : c.fHidden)
            list->mGetListBoxItemAt(hidden)->mSetVisibility(kVisibilityCollapsed);
        mFrame();
        if (c.fStart >= 0)
            mClickItem(list, c.fStart);
        // Focus is set explicitly because rows with no starting click never gave the list the
        // focus.
        tUIManager::mSetFocus(list);
        tKeyEvent* key = mKey(c.fKey, c.fModifiers);
        EXPECT_EQ(key->fHandled, c.fHandled);
        EXPECT_EQ(list->mGetListBoxItemIndex(list->mGetCurrentItem()), c.fCurrent);
        EXPECT_EQ(Selected(list), c.fSelected);
        mRemoveList(list);
    }

    // A character typed through the platform with the arrow's value is inert.
    tListBox* list = mList(3);
    mClickItem(list, 0);
    tUIManager::mSetFocus(list);
    tKeyEvent* typed = fInput.mTypeCharacter(kEngineKeyArrowDown);
    mFrame();
    EXPECT_FALSE(typed->fHandled);
    EXPECT_EQ(list->mGetListBoxItemIndex(list->mGetCurrentItem()), 0);
    // A key reaching an item goes to its list box.
    tKeyEvent event;
    // A hand-built engine-key press, delivered straight to item 0's handler rather than through
    // the injected input.
    event.fType = kKeyEventDown;
    event.fTranslation = kKeyTranslationEngine;
    event.fValue = kEngineKeyArrowDown;
    tUIKeyEventArgs args(list->mGetListBoxItemAt(0), event);
    list->mGetListBoxItemAt(0)->mOnKeyDown(&args);
    // The handled flag is read from the original event, so the arguments object must write through
    // to it. The item forwards the key to its list, and the list moves the current item from 0 to
    // 1.
    EXPECT_TRUE(event.fHandled);
    EXPECT_EQ(list->mGetListBoxItemIndex(list->mGetCurrentItem()), 1);
    mRemoveList(list);
}

TEST_F(tListBoxTest, OperationsRaiseOneEventAndHoldEachIndexOnce)
{
    tListBox* list = mList(6, kSelectionModeExtended);
    struct tStep
    {
        const char* fWhat;
        void (*fDo)(tListBox&);
        std::vector<long> fIndexes;
        int fEvents;
    };
    // The steps run in order on one six-item list, so each expected selection builds on the
    // previous step. Setting 3 a second time still raises one event. mClearSelectedItems empties
    // the selection silently, while mUnSelectAll raises an event. Selecting 4 again takes {1, 4,
    // 2} to {1, 2, 4} with no event. The invalid indexes and null items change nothing and raise
    // nothing.
    const tStep steps[] = {
        {"set 3", [](tListBox& l) { l.mSetSelectedItemIndex(3); }, {3}, 1},
        {"set 3 again", [](tListBox& l) { l.mSetSelectedItemIndex(3); }, {3}, 1},
        {"select all", [](tListBox& l) { l.mSelectAll(); }, {0, 1, 2, 3, 4, 5}, 1},
        {"set -1 clears", [](tListBox& l) { l.mSetSelectedItemIndex(-1); }, {}, 1},
        {"select 4 and 1",
         [](tListBox& l) {
             l.mSelectItems(std::vector<long>{4, 1});
         },
         {4, 1},
         1},
        {"a lone select goes through the handlers",
         [](tListBox& l) { l.mSelectItem(2L); },
         {1, 4, 2},
         1},
        {"selecting 4 again moves it last", [](tListBox& l) { l.mSelectItem(4L); }, {1, 2, 4}, 0},
        {"an item selected by itself",
         [](tListBox& l) { l.mGetListBoxItemAt(5)->mSelect(); },
         {1, 2, 4, 5},
         1},
        {"clear raises nothing", [](tListBox& l) { l.mClearSelectedItems(); }, {}, 0},
        {"select the item",
         [](tListBox& l) { l.mSetSelectedItem(l.mGetListBoxItemAt(0)); },
         {0},
         1},
        {"unselect all", [](tListBox& l) { l.mUnSelectAll(); }, {}, 1},
        {"bad indexes",
         [](tListBox& l)
         {
             l.mSelectItem(-1L);
             l.mSelectItem(6L);
             l.mSelectItem(nullptr);
             l.mUnselectItem(nullptr);
         },
         {},
         0},
    };
    for (const tStep& step : steps)
    {
        // The counter is reset before each step, so each expected count covers that step alone.
        fEvents = tEventCounter();
        step.fDo(*list);
        EXPECT_EQ(Indexes(list), step.fIndexes) << step.fWhat;
        EXPECT_EQ(fEvents.fCount, step.fEvents) << step.fWhat;
    }
    // A mode change keeps the current item only, and makes it the anchor.
    list->mSelectItems(std::vector<long>{1, 3});
    list->mSelectItem(4L);
    fEvents = tEventCounter();
    // Dropping to single mode keeps only item 4, makes it the anchor and raises one event. The
    // switch to multiple mode then changes nothing, so the count stays at 1.
    list->mSetSelectionMode(kSelectionModeSingle);
    EXPECT_EQ(Selected(list), std::vector<long>{4});
    EXPECT_EQ(list->mGetAnchorItem(), list->mGetListBoxItemAt(4));
    EXPECT_EQ(fEvents.fCount, 1);
    list->mSetSelectionMode(kSelectionModeMultiple);
    EXPECT_EQ(fEvents.fCount, 1);
    // The lowercase text is refused through the property, and the mode stays multiple.
    EXPECT_FALSE(list->mGetMetaData()
                     ->mGetPropertyByName(tString("SelectionMode"))
                     ->mSetFromString(list, tString("single")));
    EXPECT_EQ(list->mGetSelectionMode(), kSelectionModeMultiple);
    mRemoveList(list);
}

TEST_F(tListBoxTest, WrappedControlsAndRemovals)
{
    tListBox* list = mList(2, kSelectionModeExtended);
    auto* label = new tLabel();
    label->mSetText(tString("wrapped"));
    // A control that is not a list box item is wrapped in a tListBoxItem. The items list hands
    // back the label, while the container holds the wrapper.
    list->mAddItem(label);
    mFrame();
    // The items list keeps the label, the container its wrapper.
    EXPECT_EQ(list->mGetItemAt(2), label);
    tListBoxItem* wrapper = list->mGetListBoxItemAt(2);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->mGetContent(), label);
    // Looking up the index works with the wrapped label as well as with its wrapper.
    EXPECT_EQ(list->mGetListBoxItemIndex(label), 2);
    mClickItem(list, 2);
    std::vector<tUIControl*> selected;
    list->mGetSelectedItems(selected);
    // Selected items are reported as the added controls, so the label is reported rather than its
    // wrapper.
    EXPECT_EQ(selected, std::vector<tUIControl*>{label});
    EXPECT_EQ(wrapper->mGetColor(), tColor(0, 0, 255, 255));
    // Setting the index of an item that is already selected leaves it selected.
    list->mSetSelectedItemIndex(2);
    EXPECT_TRUE(wrapper->mIsSelected());

    // Taking the label out deletes the wrapper and forgets it everywhere;
    // the label lives on.
    fEvents = tEventCounter();
    // After removal the label has no parent, the anchor is cleared and the current item falls back
    // to index 0. The selection empties with a single event. The caller then owns the label and
    // deletes it.
    list->mRemoveItem(label);
    EXPECT_EQ(label->mGetParent(), nullptr);
    EXPECT_EQ(list->mGetAnchorItem(), nullptr);
    EXPECT_EQ(list->mGetCurrentItem(), list->mGetListBoxItemAt(0));
    EXPECT_TRUE(Indexes(list).empty());
    EXPECT_EQ(fEvents.fCount, 1);
    delete label;

    // An item taken out keeps no hooks into the list.
    tListBoxItem* first = list->mGetListBoxItemAt(0);
    // A list box item removed directly passes to the caller, who deletes it. Selecting it
    // afterwards reaches no handler of the list.
    list->mRemoveItem(first);
    fEvents = tEventCounter();
    first->mSelect();
    EXPECT_EQ(fEvents.fCount, 0);
    delete first;

    // The anchor removed, then a Shift-click: the range runs from the target on.
    for (int i = 0; i < 5; ++i)
        list->mAddLabelItem(tString("more"));
    mFrame();
    mClickItem(list, 2);
    tUIControl* anchor = list->mGetItemAt(2);
    list->mRemoveItem(anchor);
    delete anchor;
    mFrame();
    mClickItem(list, 3, kShift);
    EXPECT_EQ(Selected(list), (std::vector<long>{3, 4}));

    // Cleared, then clicked where the items were, then refilled.
    list->mClearItems();
    EXPECT_EQ(list->mGetCurrentItem(), nullptr);
    EXPECT_EQ(list->mGetAnchorItem(), nullptr);
    EXPECT_EQ(list->mGetLastProcessedItem(), nullptr);
    mFrame();
    // A Shift-click inside the now empty list, where the items used to be, has no item to act on.
    fInput.mClick(50, 20, kShift);
    mFrame();
    tUIManager::mSetFocus(list);
    // With no items, Down has nowhere to go and stays unhandled.
    EXPECT_FALSE(mKey(kEngineKeyArrowDown)->fHandled);
    list->mAddLabelItem(tString("again"));
    mFrame();
    // With no anchor, a Shift-click on the only item selects just that item.
    mClickItem(list, 0, kShift);
    EXPECT_EQ(Selected(list), std::vector<long>{0});
    mRemoveList(list);
}

TEST_F(tListBoxTest, TablesDefaultsAndLayoutText)
{
    // Not added to a layout until later, so these are the values of a newly built list.
    auto* list = new tListBox();
    EXPECT_EQ(list->mGetColor(), tColor(255, 255, 255, 255));
    EXPECT_EQ(list->mGetBorderColor(), tColor(0, 0, 0, 255));
    EXPECT_EQ(list->mGetBorderThickness().fLeft, 1);
    EXPECT_EQ(list->mGetBorderThickness().fBottom, 1);
    EXPECT_TRUE(list->mIsClippingEnabled());
    EXPECT_EQ(list->mGetSelectionMode(), kSelectionModeSingle);
    EXPECT_EQ(list->mGetHighlightColor(), tColor(0, 0, 255, 255));
    tFont font;
    list->mGetHighlightFont(font);
    EXPECT_EQ(font.fColor, tColor(255, 255, 255, 255));
    EXPECT_EQ(list->mGetScrollContainer()->mGetHorizontalScrollBarVisibility(),
              kScrollBarVisibilityNever);
    EXPECT_EQ(list->mGetScrollContainer()->mGetVerticalScrollBarVisibility(),
              kScrollBarVisibilityAsNeeded);
    EXPECT_EQ(list->mGetMetaData()->mGetObjectType(), kObjectTypeItems);
    tString renderer;
    list->mGetDefaultRendererName(renderer);
    EXPECT_EQ(Text(renderer), "DefaultSimplePanel");
    // "SelectedItemIndex" is stored only.
    list->mGetMetaData()->mSetPropertyValue<int32_t>(list, tString("SelectedItemIndex"), 1);
    int32_t stored = 0;
    list->mGetMetaData()->mGetPropertyValue<int32_t>(list, tString("SelectedItemIndex"), stored);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(list->mGetSelectedItemIndex(), -1);
    // The scroll-bar properties reach the container.
    tUIProperty* vertical =
        list->mGetMetaData()->mGetPropertyByName(tString("VerticalScrollBarVisibility"));
    // The list forwards the property to its scroll container. "Always" is accepted, and an unknown
    // text is refused.
    ASSERT_TRUE(vertical->mSetFromString(list, tString("Always")));
    EXPECT_EQ(list->mGetScrollContainer()->mGetVerticalScrollBarVisibility(),
              kScrollBarVisibilityAlways);
    EXPECT_FALSE(vertical->mSetFromString(list, tString("Sometimes")));

    // A "ListBoxItem" element's text becomes a label.
    auto* item = new tListBoxItem();
    EXPECT_EQ(item->mGetMetaData()->mGetObjectType(), kObjectTypeContent);
    // Loading text content builds a label inside the item. A second load replaces that label, so
    // the item still has exactly one child.
    EXPECT_TRUE(item->mLoadUnhandledSerializeContent(tString("from a layout")));
    auto* label = dynamic_cast<tLabel*>(item->mGetContent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(label->mGetText()), "from a layout");
    EXPECT_TRUE(item->mLoadUnhandledSerializeContent(tString("replaced")));
    EXPECT_EQ(item->mGetControlCount(), 1u);
    // "Selected" from a layout only stores the value.
    item->mGetMetaData()->mSetPropertyValue<bool>(item, tString("Selected"), true);
    EXPECT_FALSE(item->mIsSelected());
    list->mAddItem(item);
    // Adding the list to the layout at 150 wide lays the item out. Its width then exceeds 100
    // because it fills the list's width.
    mAdd(list, 0, 0, 150, 300);
    // An item fills the list's width and is as tall as its content.
    EXPECT_EQ(item->mGetWidthAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(item->mGetHeightAutoSizeMode(), kAutoSizeModeFitChildren);
    EXPECT_GT(item->mGetActualWidth(false), 100);
    EXPECT_EQ(item->mGetActualHeight(false), item->mGetContent()->mGetActualHeight(false));
    mRemoveList(list);

    // Both tags and the renderer are in the default library.
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("ListBox")));
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("ListBoxItem")));
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("ImageControl")));
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("JXQMovie")));
    for (const char* name : {"DefaultListBoxItem", "DefaultImageControl", "DefaultMovieRenderer"})
        EXPECT_NE(tUIManager::mGetRendererByName(tString(name)), nullptr) << name;
}

TEST_F(tListBoxTest, ItemFillsAndTheFocusFrameOnlyWithTheFocus)
{
    // Item 1 is clicked, which makes it both selected and current. The focus is then cleared, so
    // each case sets the focus itself.
    tListBox* list = mList(3);
    mClickItem(list, 1);
    tUIManager::mSetFocus(nullptr);
    mFrame();
    struct tCase
    {
        long fItem;
        bool fFocused;
        tColor fFill;
        bool fFrame;
    };
    // A selected item fills with the highlight blue, and an unselected one fills fully
    // transparent. A second rectangle, the focus frame, is drawn only on item 1 and only while the
    // list has the focus.
    const tCase cases[] = {
        {1, false, tColor(0, 0, 255, 255), false},
        {0, false, tColor(0, 0, 0, 0), false},
        {1, true, tColor(0, 0, 255, 255), true},
        {0, true, tColor(0, 0, 0, 0), false},
    };
    for (const tCase& c : cases)
    {
        // The trace value is the item index times ten plus the focus flag, so 11 means item 1 with
        // the focus.
        SCOPED_TRACE(c.fItem * 10 + c.fFocused);
        tUIManager::mSetFocus(c.fFocused ? list : nullptr);
        const std::vector<tDrawCall> calls = mRender(list->mGetListBoxItemAt(c.fItem));
        // One fill rectangle, plus the frame when expected. An unexpected count stops the case
        // before the indexing below.
        ASSERT_EQ(calls.size(), c.fFrame ? 2u : 1u);
        EXPECT_EQ(calls[0].fKind, "rect");
        EXPECT_EQ(calls[0].fColor, c.fFill);
        EXPECT_EQ(calls[0].fRect.fLeft, 0);
        if (c.fFrame)
        {
            EXPECT_EQ(calls[1].fColor, list->mGetFocusColor());
            // The frame is drawn over exactly the fill's rectangle, compared through the text form
            // of each rectangle.
            EXPECT_EQ(gRectText(calls[1].fRect), gRectText(calls[0].fRect));
        }
    }
    // The focus is cleared before the list is deleted, so the manager does not keep pointing at
    // it.
    tUIManager::mSetFocus(nullptr);
    mRemoveList(list);
}
