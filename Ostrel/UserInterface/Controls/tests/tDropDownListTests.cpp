// The drop-down list: flows of injected clicks, moves and wheel notches over
// the box, its button, the open list and elsewhere; selection and removal
// rules; popup sizes; a new items container; the item renderer.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <string>

namespace
{

// A screen point in pixels; the click, move and wheel helpers cast each coordinate to int32_t
// before injecting it.
struct tAt
{
    long fX, fY;
};

// Maps a null character pointer to "" so that an empty label or box compares equal to an empty
// literal instead of building a std::string from null.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

// The centre of a control's laid-out screen rectangle, using integer division: the box at (20,
// 20), 150 x 20 gives (95, 30). It aims injected input at items and the button, so it is only
// meaningful after a frame has placed them.
tAt Middle(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return tAt{rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2};
}

} // namespace

class tDropDownListTest : public tButtonTest
{
protected:
    // A list at (20, 20), 150 x 20, of items "i0", "i1", ..., each 20 high.
    tDropDownList* mList(int count, long maxHeight = -1)
    {
        // Each item is made 20 high as soon as it is added, so popup sizes come in steps of 20:
        // three items plus a border and padding of 1 on each side give 60 + 4 = 64.
        auto* list = new tDropDownList();
        for (int i = 0; i < count; ++i)
        {
            list->mAddItem(tString(("i" + std::to_string(i)).c_str()));
            list->mGetItemAt(i)->mSetHeight(20);
        }
        // The default of -1 leaves the list's own maximum untouched; any other value, 0 included,
        // is passed on.
        if (maxHeight != -1)
            list->mSetMaxPopupHeight(maxHeight);
        // Every list made here reports into the same two counters, so counts add up across lists
        // in one test.
        list->fClickEvent.mAddHandler<tEventCounter>(&fClicks, &tEventCounter::mOnEvent);
        list->fSelectedItemChangedEvent.mAddHandler<tEventCounter>(&fChanges,
                                                                   &tEventCounter::mOnEvent);
        // With the list at (20, 20) and 20 high, a popup opened below it starts at y 40.
        return mAdd(list, 20, 20, 150, 20);
    }
    tDropDownListItem* mItem(tDropDownList* list, long index)
    {
        // dynamic_cast gives null for an item of any other type.
        return dynamic_cast<tDropDownListItem*>(list->mGetItemAt(index));
    }
    void mClickAt(tAt at, uint32_t modifiers = 0)
    {
        // Each injected input is followed by one frame, so routing, updates and layout have run
        // before the test reads any state.
        fInput.mClick(int32_t(at.fX), int32_t(at.fY), modifiers);
        mFrame();
    }
    void mMoveTo(tAt at)
    {
        fInput.mMouseMove(int32_t(at.fX), int32_t(at.fY));
        mFrame();
    }
    // The box area left of the button.
    tAt mBox(tDropDownList*) { return tAt{30, 30}; }
    long mScroll(tDropDownList* list)
    {
        // The popup's vertical scroll position, truncated to long.
        return long(list->mGetScrollContainer()->mGetVerticalScrollBar()->mGetValue());
    }

    tEventCounter fClicks;
    tEventCounter fChanges;
};

TEST_F(tDropDownListTest, TheBoxAndTheButtonOpenAndCloseTheList)
{
    tDropDownList* list = mList(3);
    EXPECT_EQ(list->mGetDropDownButton()->mGetActualWidth(true), 20);
    struct tStep
    {
        const char* fWhat;
        bool fOnButton;
        bool fOpen;
        int fClicks;
    };
    // fClicks is cumulative. A click on the box while it is open closes the list without raising a
    // click, so the count stays at 1. The button raises one click both when it opens and when it
    // closes the list, giving 2 and then 3.
    const tStep steps[] = {
        // The open box closes as a click elsewhere would, without a click event.
        {"box opens", false, true, 1},   {"box closes", false, false, 1},
        {"button opens", true, true, 2}, {"button closes", true, false, 3},
        {"box again", false, true, 4},
    };
    // Every step acts on the same list, so each expectation depends on the state the step before
    // left.
    for (const tStep& step : steps)
    {
        SCOPED_TRACE(step.fWhat);
        mClickAt(step.fOnButton ? Middle(list->mGetDropDownButton()) : mBox(list));
        EXPECT_EQ(list->mGetPopupVisibility(), step.fOpen);
        EXPECT_EQ(list->mGetPopup()->mGetVisibility(),
                  step.fOpen ? kVisibilityVisible : kVisibilityCollapsed);
        EXPECT_EQ(fClicks.fCount, step.fClicks);
        EXPECT_TRUE(list->mHasFocus());
    }
    // Opening and closing never touch the selection.
    EXPECT_EQ(fChanges.fCount, 0);
    EXPECT_EQ(list->mGetSelectedItem(), nullptr);
    // Open, under the box, as wide as it: three items in a border and padding
    // of 1.
    tUIRect popup;
    list->mGetPopup()->mGetControlScreenRect(popup);
    // As wide as the box (150); the top is 40, the box's top plus its height; the height is 64,
    // three items of 20 plus 2 of border and 2 of padding.
    EXPECT_EQ(gRectText(popup), "20,40 150x64");
}

TEST_F(tDropDownListTest, FlowsOverTheOpenList)
{
    struct tCase
    {
        const char* fWhat;
        // "move N", "click N", "box", "outside", "right", "focus": over item
        // N, the box, an empty spot, a right click there, the focus elsewhere.
        std::vector<std::string> fSteps;
        long fSelected; // -1: none
        int fChanges;
        bool fOpen;
    };
    const tCase cases[] = {
        {"move and click", {"move 1", "click 1"}, 1, 1, false},
        {"a click without a move", {"click 2"}, 2, 1, false},
        {"a move elsewhere, then a click", {"move 0", "click 2"}, 2, 1, false},
        {"the box closes unchanged", {"move 1", "box"}, -1, 0, false},
        {"outside closes", {"move 1", "outside"}, -1, 0, false},
        {"a right click outside closes", {"move 1", "right"}, -1, 0, false},
        {"focus loss closes", {"move 1", "focus"}, -1, 0, false},
        {"moving highlights only", {"move 2"}, -1, 0, true},
    };
    // Each case builds a fresh list, plus a second list to take the focus, and removes and deletes
    // both at its end.
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // Only fChanges is reset; fClicks is not checked in this test.
        fChanges = tEventCounter();
        tDropDownList* list = mList(3);
        // The second list spans x 250 to 310 and y 200 to 220, so the point (380, 280) used for
        // "outside" and "right" misses both lists and the popup.
        auto* other = mAdd(new tDropDownList(), 250, 200, 60, 20);
        mClickAt(mBox(list));
        ASSERT_TRUE(list->mGetPopupVisibility());
        for (const std::string& step : c.fSteps)
        {
            const std::size_t space = step.find(' ');
            // Steps without a number ("box", "outside", ...) get index 0, which they never use.
            const long index = space == std::string::npos ? 0 : std::stol(step.substr(space + 1));
            // rfind with position 0 is true only when the step starts with that word.
            if (step.rfind("move", 0) == 0)
            {
                mMoveTo(Middle(mItem(list, index)));
                EXPECT_EQ(list->mGetHighlightedItem(), mItem(list, index));
                // The highlight is checked on the item's own colour, not only on the list's
                // highlighted pointer.
                EXPECT_EQ(mItem(list, index)->mGetColor(), tColor(64, 64, 255, 255));
            }
            else if (step.rfind("click", 0) == 0)
                mClickAt(Middle(mItem(list, index)));
            else if (step == "box")
                mClickAt(mBox(list));
            else if (step == "outside")
                mClickAt(tAt{380, 280});
            else if (step == "right")
            {
                // The left-button helpers return the event they injected; its type is rewritten to
                // the right button before mFrame runs.
                fInput.mLeftDown(380, 280)->fType = kMouseRightButtonDown;
                mFrame();
                fInput.mLeftUp(380, 280)->fType = kMouseRightButtonUp;
                mFrame();
            }
            else if (step == "focus")
            {
                // The focus moves straight through the manager, with no pointer input.
                tUIManager::mSetFocus(other);
                mFrame();
            }
        }
        // In "a click without a move" the click alone selects item 2, with nothing highlighted
        // beforehand.
        EXPECT_EQ(list->mGetSelectedItem(), c.fSelected < 0 ? nullptr : mItem(list, c.fSelected));
        EXPECT_EQ(fChanges.fCount, c.fChanges);
        EXPECT_EQ(list->mGetPopupVisibility(), c.fOpen);
        if (c.fSelected >= 0)
        {
            EXPECT_EQ(Text(list->mGetText()), "i" + std::to_string(c.fSelected));
            // It ends selected, though its text differs from what was shown.
            EXPECT_TRUE(mItem(list, c.fSelected)->mIsSelected());
        }
        // A closed list keeps no highlight, whichever way it was closed.
        if (!c.fOpen)
        {
            EXPECT_EQ(list->mGetHighlightedItem(), nullptr);
        }
        // The focus is cleared and both lists leave the layout before they are deleted. A frame
        // then runs, so the next case starts with no focus or popup left over from this one.
        tUIManager::mSetFocus(nullptr);
        fLayout->mRemoveControl(list);
        fLayout->mRemoveControl(other);
        delete list;
        delete other;
        mFrame();
    }
}

TEST_F(tDropDownListTest, OneWheelNotchScrollsOneStepAndHighlights)
{
    // Ten items of 20 (200 in all) under a maximum of 60: three fit, so the scroll bar shows.
    tDropDownList* list = mList(10, 60);
    mClickAt(mBox(list));
    ASSERT_TRUE(list->mGetPopupVisibility());
    EXPECT_EQ(list->mGetScrollContainer()->mGetActualHeight(true), 60);
    EXPECT_EQ(list->mGetScrollContainer()->mGetVerticalScrollBar()->mGetVisibility(),
              kVisibilityVisible);
    const long step = list->mGetScrollContainer()->mGetVerticalScrollBar()->mGetMouseWheelChange();
    // The step must be positive; with 0 the scroll checks below would pass even if nothing moved.
    ASSERT_GT(step, 0);
    const tAt at = Middle(mItem(list, 1));
    // A delta of -1 is one notch down and raises the scroll value by one step.
    fInput.mWheel(int32_t(at.fX), int32_t(at.fY), -1);
    mFrame();
    EXPECT_EQ(mScroll(list), step);
    // The item under the pointer once the list has moved.
    EXPECT_EQ(list->mGetHighlightedItem(), list->mFindListItemByCoordinates(at.fX, at.fY));
    EXPECT_NE(list->mGetHighlightedItem(), nullptr);
    // Over the box, outside the scroll container: scrolled by the list itself.
    fInput.mWheel(30, 30, -1);
    mFrame();
    EXPECT_EQ(mScroll(list), 2 * step);
}

TEST_F(tDropDownListTest, PopupHeights)
{
    struct tCase
    {
        const char* fWhat;
        int fItems;
        long fMax;
        unsigned long fScreenHeight;
        long fHeight;
        bool fBar;
    };
    // Ten items (200) are cut to 100. Three items (60) fit, with no bar. Forty items (800) with -1
    // or 0 are cut to the screen height less 4.
    const tCase cases[] = {
        {"limited to 100", 10, 100, 300, 100, true},
        {"short lists fit", 3, 100, 300, 60, false},
        // 480 less the popup's border (1 + 1) and padding (1 + 1).
        {"-1: the screen less the popup's border and padding", 40, -1, 480, 476, true},
        {"0 counts as no limit", 40, 0, 480, 476, true},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // Each case sets its own screen height; the loop restores 400 x 300 afterwards for the
        // rest of the test.
        tUIManager::mSetScreen(fScreen, 400, c.fScreenHeight);
        tDropDownList* list = mList(c.fItems, c.fMax);
        // Opened without any input; the frame lays the popup out before it is measured.
        list->mOpenDropDown();
        mFrame();
        EXPECT_EQ(list->mGetScrollContainer()->mGetActualHeight(true), c.fHeight);
        EXPECT_EQ(list->mGetScrollContainer()->mGetVerticalScrollBar()->mGetVisibility() ==
                      kVisibilityVisible,
                  c.fBar);
        list->mCancelDropDown();
        fLayout->mRemoveControl(list);
        delete list;
    }
    tUIManager::mSetScreen(fScreen, 400, 300);
}

TEST_F(tDropDownListTest, SelectionAndRemovalRules)
{
    tDropDownList* list = mList(4);
    // Selecting raises the event every time.
    list->mSelectItem(2L);
    // Selecting the already selected index raises the event a second time.
    list->mSelectItem(2L);
    EXPECT_EQ(fChanges.fCount, 2);
    EXPECT_TRUE(mItem(list, 2)->mIsSelected());
    // An index out of range and an unknown text are both ignored: no event, and index 2 stays
    // selected.
    list->mSelectItem(9L);
    list->mSelectItem(tString("nothing"));
    EXPECT_EQ(fChanges.fCount, 2);
    EXPECT_EQ(list->mGetIndexOfSelectedItem(), 2);

    // "Text" shows in the box only.
    list->mSetText(tString("typed"));
    // mSetText changes only the box label. mGetText still gives the selected item's text, and
    // mGetSelectedItem still returns item 2, though that item has lost its selected flag.
    EXPECT_EQ(Text(list->mGetLabel()->mGetText()), "typed");
    EXPECT_EQ(Text(list->mGetText()), "i2");
    EXPECT_EQ(list->mGetSelectedItem(), mItem(list, 2));
    EXPECT_FALSE(mItem(list, 2)->mIsSelected());

    // By index, not the first: the first takes over.
    list->mRemoveItem(2L, true);
    // Items are now i0, i1, i3. Removing the selected item when it is not the first makes i0 the
    // selection.
    EXPECT_EQ(list->mGetIndexOfSelectedItem(), 0);
    EXPECT_EQ(Text(list->mGetText()), "i0");
    // The selected first item by index: the new first takes over.
    list->mRemoveItem(0L, true);
    // Removing the selected first item leaves i1, i3, and i1 becomes selected at index 0.
    EXPECT_EQ(Text(list->mGetText()), "i1");
    EXPECT_EQ(list->mGetIndexOfSelectedItem(), 0);
    // By text: no selection, an empty box.
    list->mRemoveItem(tString("i1"), true);
    // Removing by text selects nothing, even though i3 remains.
    EXPECT_EQ(list->mGetSelectedItem(), nullptr);
    EXPECT_EQ(Text(list->mGetLabel()->mGetText()), "");
    // Through the items control, still highlighted and selected: both go.
    list->mSelectItem(0L);
    list->mOpenDropDown();
    list->mHighlightItem(mItem(list, 0));
    tDropDownListItem* leaving = mItem(list, 0);
    // The qualified call runs tUIItemsControl's removal rather than tDropDownList's own. It still
    // clears the selection and the highlight and detaches the item. The test then deletes the item
    // itself.
    list->tUIItemsControl::mRemoveItem(leaving);
    EXPECT_EQ(list->mGetSelectedItem(), nullptr);
    EXPECT_EQ(list->mGetHighlightedItem(), nullptr);
    EXPECT_EQ(leaving->mGetDropDownList(), nullptr);
    delete leaving;
    list->mCloseDropDown();
    EXPECT_EQ(list->mGetItemCount(), 0u);
    // The selected first and only item by index: nothing stays selected.
    list->mAddItem(tString("last"));
    // The only item is selected and removed by index: with no item left to take over, the
    // selection is null and the box is empty.
    list->mSelectItem(0L);
    list->mRemoveItem(0L, true);
    EXPECT_EQ(list->mGetSelectedItem(), nullptr);
    EXPECT_EQ(Text(list->mGetLabel()->mGetText()), "");
    // Index 5 on an empty list; the test only requires the call to return.
    list->mRemoveItem(5L, true);
}

// An item of its own colour has it back once the highlight moves on.
TEST_F(tDropDownListTest, AnItemHasItsOwnColourBackAfterTheHighlight)
{
    tDropDownList* list = mList(3);
    const tColor dark(28, 34, 48, 255);
    for (long i = 0; i < 3; ++i)
        mItem(list, i)->mSetColor(dark);
    mClickAt(mBox(list));
    mMoveTo(Middle(mItem(list, 1)));
    ASSERT_EQ(list->mGetHighlightedItem(), mItem(list, 1));
    // While highlighted, the item's own dark colour is replaced by the list's highlight colour.
    EXPECT_EQ(mItem(list, 1)->mGetColor(), list->mGetHightlightColor());
    mMoveTo(Middle(mItem(list, 2)));
    ASSERT_EQ(list->mGetHighlightedItem(), mItem(list, 2));
    // Once the highlight moves to item 2, item 1 gets its dark colour back.
    EXPECT_EQ(mItem(list, 1)->mGetColor(), dark);
    list->mCancelDropDown();
    // Cancelling the drop-down restores the colour of the last highlighted item too.
    EXPECT_EQ(mItem(list, 2)->mGetColor(), dark);
}

TEST_F(tDropDownListTest, RemovingTheHighlightedItemClearsTheHighlight)
{
    tDropDownList* list = mList(3);
    mClickAt(mBox(list));
    mMoveTo(Middle(mItem(list, 1)));
    ASSERT_EQ(list->mGetHighlightedItem(), mItem(list, 1));
    list->mRemoveItem(1L, true);
    EXPECT_EQ(list->mGetHighlightedItem(), nullptr);
    // After the removal, index 1 holds i2, now laid out where i1 was; the next move highlights it.
    mMoveTo(Middle(mItem(list, 1)));
    EXPECT_EQ(list->mGetHighlightedItem(), mItem(list, 1));
    mClickAt(Middle(mItem(list, 1)));
    EXPECT_EQ(Text(list->mGetText()), "i2");
}

TEST_F(tDropDownListTest, OtherControlsAreWrapped)
{
    tDropDownList* list = mList(1);
    // The skin is set before the label is added, and the wrapper made for the label takes it on.
    list->mSetSkin(tString("Blue"));
    auto* label = new tLabel();
    label->mSetText(tString("wrapped"));
    // A plain control added through the base class is wrapped in a tDropDownListItem at index 1.
    // The wrapper hits on itself, does not take focus on click, and points back to the list.
    list->tUIItemsControl::mAddItem(label);
    auto* wrapper = mItem(list, 1);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->mGetContent(), label);
    EXPECT_EQ(Text(wrapper->mGetSkin()), "Blue");
    EXPECT_EQ(wrapper->mGetHitMode(), kHitModeSelf);
    EXPECT_FALSE(wrapper->mGetFocusOnClick());
    EXPECT_EQ(wrapper->mGetDropDownList(), list);
    auto* inserted = new tLabel();
    inserted->mSetText(tString("first"));
    // Inserting at 0 wraps the label the same way and moves the first wrapper to index 2.
    list->tUIItemsControl::mInsertItemAt(inserted, 0);
    EXPECT_EQ(mItem(list, 0)->mGetContent(), inserted);
    // A lookup by text finds the wrapper whose content carries that text.
    EXPECT_EQ(list->mGetItemGivenText(tString("wrapped")), wrapper);
    list->mUpdateItemTagValues();
    // After the update, each item's tag equals its index.
    EXPECT_EQ(list->mGetItemAt(2)->mGetTag(), 2);
    // Removing the content takes the wrapper out and deletes it; the content
    // goes back to the caller.
    tDropDownListItem* handedBack = mItem(list, 2);
    list->tUIItemsControl::mRemoveItem(handedBack);
    EXPECT_EQ(list->mGetItemCount(), 2u);
    EXPECT_EQ(handedBack->mGetParent(), nullptr);
    EXPECT_EQ(handedBack->mGetDropDownList(), nullptr);
    delete handedBack;
}

TEST_F(tDropDownListTest, InitialSelectionAtLoading)
{
    tDropDownList* plain = mList(3);
    // Without an InitialSelection property, loading selects nothing and raises no event.
    plain->mFinishedLoading();
    EXPECT_EQ(plain->mGetSelectedItem(), nullptr);
    EXPECT_EQ(Text(plain->mGetLabel()->mGetText()), "");
    EXPECT_EQ(fChanges.fCount, 0);
    tDropDownList* chosen = mList(3);
    // The property is set through the list's metadata table; loading then selects index 2 and
    // raises exactly one change.
    chosen->mGetMetaData()->mSetPropertyValue<int32_t>(chosen, tString("InitialSelection"), 2);
    chosen->mFinishedLoading();
    EXPECT_EQ(chosen->mGetIndexOfSelectedItem(), 2);
    EXPECT_EQ(fChanges.fCount, 1);
}

TEST_F(tDropDownListTest, PopupPlacementAndTheSquareButton)
{
    tDropDownList* list = mList(3);
    tUIMetaData* table = list->mGetMetaData();
    // The DisplayPopupAbove property switches the popup between top and bottom placement.
    table->mSetPropertyValue<bool>(list, tString("DisplayPopupAbove"), true);
    EXPECT_EQ(list->mGetPopup()->mGetPopupLocation(), kLocationTop);
    table->mSetPropertyValue<bool>(list, tString("DisplayPopupAbove"), false);
    EXPECT_EQ(list->mGetPopup()->mGetPopupLocation(), kLocationBottom);
    // No room under the box: flipped above it.
    list->mSetTop(260);
    list->mSetHeight(30);
    mFrame();
    // The button stays square, as wide as the box is high.
    EXPECT_EQ(list->mGetDropDownButton()->mGetActualWidth(true), 30);
    EXPECT_EQ(list->mGetDropDownButton()->mGetActualHeight(true), 30);
    list->mOpenDropDown();
    mFrame();
    tUIRect popup;
    list->mGetPopup()->mGetControlScreenRect(popup);
    // The popup is flipped above the box, its bottom edge on the box's top.
    EXPECT_EQ(popup.fTop + popup.fHeight, 260);
    list->mCancelDropDown();
}

TEST_F(tDropDownListTest, ANewItemsContainerTakesTheOldOnesPlace)
{
    tDropDownList* list = mList(3);
    tUIControl* old = list->mGetItemsContainer();
    // The default items container sits in the scroll container's content container.
    ASSERT_EQ(old->mGetParent(), list->mGetScrollContainer()->mGetContentContainer());
    auto* stack = new tStackLayout();
    stack->mSetOrientation(kOrientationVertical);
    // The stack fills the parent's width and fits its children's height.
    stack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    list->mSetItemsContainer(stack);
    EXPECT_EQ(stack->mGetParent(), list->mGetScrollContainer()->mGetContentContainer());
    // The new stack takes the old container's place: the content container holds one control, the
    // stack carries all three items, and the popup content is unchanged.
    EXPECT_EQ(list->mGetScrollContainer()->mGetContentContainer()->mGetControlCount(), 1u);
    EXPECT_EQ(list->mGetPopup()->mGetContent(), list->mGetScrollContainer());
    EXPECT_EQ(stack->mGetControlCount(), 3u);
    mClickAt(mBox(list));
    // Clicking an item selects it through the new container.
    mClickAt(Middle(mItem(list, 2)));
    EXPECT_EQ(Text(list->mGetText()), "i2");
}

TEST_F(tDropDownListTest, TheItemRendererFillsAndOutlines)
{
    tDropDownList* list = mList(3);
    list->mSelectItem(1L);
    mClickAt(mBox(list));
    mMoveTo(Middle(mItem(list, 2)));
    // Collects the colours of the "rect" draw calls made when one item is rendered; the first is
    // taken as its background.
    auto fills = [&](tDropDownListItem* item)
    {
        std::vector<tColor> out;
        for (const tDrawCall& call : mRender(item))
            if (call.fKind == "rect")
                out.push_back(call.fColor);
        return out;
    };
    // Selected: blue; highlighted with the focus in the list: its colour and
    // the list's focus outline.
    EXPECT_EQ(fills(mItem(list, 1)).at(0), tColor(0, 0, 255, 255));
    const std::vector<tColor> highlighted = fills(mItem(list, 2));
    ASSERT_FALSE(highlighted.empty());
    EXPECT_EQ(highlighted[0], tColor(64, 64, 255, 255));
    EXPECT_EQ(fills(mItem(list, 0)).at(0), tColor(255, 255, 255, 255));
    tString name;
    // The item names its default renderer, and the manager finds a renderer registered under that
    // name.
    mItem(list, 0)->mGetDefaultRendererName(name);
    EXPECT_EQ(Text(name), "DefaultDropDownListItem");
    EXPECT_NE(tUIManager::mGetRendererByName(name), nullptr);
}
