// The combo box: typing opens the emptied list for an owner's suggestions,
// the arrow keys move the highlight, Return and Space take a suggestion, and
// items taken out wait in the trash until the next click on the box.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "Source/Spine/tComboBox.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIProperty.h"

#include <string>
#include <vector>

namespace
{

// Converts a tString to std::string; a null character pointer gives the empty string.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

} // namespace

class tComboBoxTest : public tButtonTest
{
protected:
    // A combo box at (20, 20), 150 x 20, whose owner suggests the typed text
    // followed by 1, 2 and 3.
    tComboBox* mCombo()
    {
        fCombo = new tComboBox();
        // Hooks mSuggest onto the typing field's value-changed event, so every change of text asks
        // for suggestions.
        fCombo->mGetEditText()->fValueChangedEvent.mAddHandler<tComboBoxTest>(
            this, &tComboBoxTest::mSuggest);
        return mAdd(fCombo, 20, 20, 150, 20);
    }
    // Counts each call in fAsked. For the text "ab" it adds "ab1", "ab2" and "ab3", skipping any
    // text mIsTextUnique reports as present; for empty text it adds nothing.
    void mSuggest(void*, tUINotifyEventArgs*)
    {
        ++fAsked;
        const std::string text = Text(fCombo->mGetEditText()->mGetTextAsString());
        if (text.empty())
            return;
        for (int i = 1; i <= 3; ++i)
        {
            const tString suggestion((text + std::to_string(i)).c_str());
            if (!fCombo->mIsTextUnique(suggestion))
                continue;
            fCombo->mAddItem(suggestion);
            // The item just added is the last one, and it is given a height of 20.
            fCombo->mGetItemAt(fCombo->mGetItemCount() - 1)->mSetHeight(20);
        }
    }
    // Clicks on the box's edge, outside the typing field.
    void mClickBox()
    {
        fInput.mClick(21, 30);
        mFrame();
    }
    // Focuses the typing field and types the characters.
    void mType(const char* characters)
    {
        // Clicks into the field only when it lacks focus, so successive calls keep typing into the
        // same text: "a" then "b" gives "ab".
        if (!tUIManager::mHasFocus(fCombo->mGetEditText()))
        {
            fInput.mClick(100, 30);
            mFrame();
        }
        for (const char* c = characters; *c != '\0'; ++c)
        {
            fInput.mTypeCharacter(uint32_t(*c));
            mFrame();
        }
    }
    // An engine key as the platform sends it: its character, if any, comes
    // as text of its own.
    void mKey(uint32_t code)
    {
        // Marks the key so that its character, if any, arrives separately as text.
        fInput.mKeyDown(code)->fCharacterComesAsText = true;
        mFrame();
    }
    // The label texts of the items that are drop-down list items, in list order.
    std::vector<std::string> mItemTexts() const
    {
        std::vector<std::string> texts;
        for (unsigned long i = 0; i < fCombo->mGetItemCount(); ++i)
            if (auto* item = dynamic_cast<tDropDownListItem*>(fCombo->mGetItemAt(long(i))))
                texts.push_back(Text(item->mGetContentLabel()->mGetText()));
        return texts;
    }
    // The index of the highlighted item, or −1 when none is highlighted.
    long mHighlightedIndex() const
    {
        for (unsigned long i = 0; i < fCombo->mGetItemCount(); ++i)
            if (fCombo->mGetItemAt(long(i)) == fCombo->mGetHighlightedItem())
                return long(i);
        return -1;
    }
    std::string mShown() const { return Text(fCombo->mGetEditText()->mGetTextAsString()); }

    tComboBox* fCombo = nullptr;
    int fAsked = 0;
};

TEST_F(tComboBoxTest, ATypingFieldTakesTheLabelsPlace)
{
    tComboBox* combo = mCombo();
    tEditText* edit = combo->mGetEditText();
    ASSERT_NE(edit, nullptr);
    // The drop-down button is collapsed, and the field spans nearly the whole box.
    EXPECT_EQ(combo->mGetDropDownButton()->mGetVisibility(), kVisibilityCollapsed);
    tUIRect box, field;
    combo->mGetControlScreenRect(box);
    edit->mGetControlScreenRect(field);
    EXPECT_GT(field.fWidth, box.fWidth - 10);
    EXPECT_EQ(kTransparentColor.mGetAlpha(), 0);
    tString tag;
    combo->mGetTagNameImpl(tag);
    EXPECT_STREQ(tag.mCharStr(), "ComboBox");

    struct tCase
    {
        int32_t fAlignment;
        eTextHorizontalJustify fHorizontal;
        eTextVerticalJustify fVertical;
    };
    // Alignments 0, 1 and 2 map to left/top, centre/middle and right/bottom; 3 falls back to left
    // and top.
    const tCase cases[] = {
        {0, kTextJustifyLeft, kTextJustifyTop},
        {1, kTextJustifyCenter, kTextJustifyMiddle},
        {2, kTextJustifyRight, kTextJustifyBottom},
        {3, kTextJustifyLeft, kTextJustifyTop},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fAlignment);
        combo->mSetHorizontalTextAlignment(eHorzTextAlignment(c.fAlignment));
        combo->mSetVerticalTextAlignment(eVertTextAlignment(c.fAlignment));
        eTextHorizontalJustify horizontal = kTextJustifyLeft;
        eTextVerticalJustify vertical = kTextJustifyTop;
        edit->mGetMetaData()->mGetPropertyValue<eTextHorizontalJustify>(
            edit, tString("HorizontalJustify"), horizontal);
        edit->mGetMetaData()->mGetPropertyValue<eTextVerticalJustify>(
            edit, tString("VerticalJustify"), vertical);
        EXPECT_EQ(horizontal, c.fHorizontal);
        EXPECT_EQ(vertical, c.fVertical);
    }
    combo->mSetHorizontalTextOffset(7);
    combo->mSetVerticalTextOffset(-2);
    // The text offsets become the field's left and top inside the box.
    EXPECT_EQ(edit->mGetLeft(), 7);
    EXPECT_EQ(edit->mGetTop(), -2);
    tFont font;
    font.fSize = 17;
    // The font is passed on to the field, and its size is read back from there.
    combo->mSetEditTextFont(font);
    tFont shown;
    edit->mGetFont(shown);
    EXPECT_DOUBLE_EQ(shown.fSize, 17);
}

TEST_F(tComboBoxTest, TypingEmptiesTheListAndOpensItForSuggestions)
{
    tComboBox* combo = mCombo();
    // After "a" the list opens with a1 to a3; typing "b" then sends those three to the trash and
    // fills in ab1 to ab3.
    mType("a");
    EXPECT_TRUE(combo->mGetPopupVisibility());
    EXPECT_EQ(mItemTexts(), (std::vector<std::string>{"a1", "a2", "a3"}));
    mType("b");
    EXPECT_EQ(mItemTexts(), (std::vector<std::string>{"ab1", "ab2", "ab3"}));
    EXPECT_EQ(combo->mGetTrash().size(), 3u);
    // The last typed text is kept as "ab"; setting that same text below neither calls mSuggest nor
    // moves any item.
    EXPECT_EQ(Text(combo->mGetLastEditText()), "ab");

    // The text already shown changes nothing.
    const int asked = fAsked;
    combo->mSetText(tString("ab"));
    EXPECT_EQ(mItemTexts(), (std::vector<std::string>{"ab1", "ab2", "ab3"}));
    EXPECT_EQ(combo->mGetTrash().size(), 3u);
    EXPECT_EQ(fAsked, asked);

    // Deleting back to nothing closes the list without choosing.
    mKey(kEngineKeyBackSpace);
    EXPECT_EQ(mShown(), "a");
    EXPECT_TRUE(combo->mGetPopupVisibility());
    // The second backspace empties the field; the list closes with nothing selected or
    // highlighted.
    mKey(kEngineKeyBackSpace);
    EXPECT_EQ(mShown(), "");
    EXPECT_FALSE(combo->mGetPopupVisibility());
    EXPECT_EQ(combo->mGetSelectedItem(), nullptr);
    EXPECT_EQ(combo->mGetHighlightedItem(), nullptr);
}

TEST_F(tComboBoxTest, ATextFromCodeRefillsTheListButOpensNothing)
{
    tComboBox* combo = mCombo();
    mType("ab");
    // The list is closed and focus dropped first, so the text then arrives only from code.
    combo->mCancelDropDown();
    tUIManager::mSetFocus(nullptr);
    combo->mSetText(tString("cd"));
    EXPECT_EQ(mShown(), "cd");
    EXPECT_EQ(mItemTexts(), (std::vector<std::string>{"cd1", "cd2", "cd3"}));
    // Six items are in the trash: a1 to a3 from typing "b", and ab1 to ab3 from setting "cd".
    EXPECT_EQ(combo->mGetTrash().size(), 6u);
    EXPECT_FALSE(combo->mGetPopupVisibility());
}

TEST_F(tComboBoxTest, ArrowKeysMoveTheHighlightRoundTheOpenList)
{
    struct tCase
    {
        const char* fWhat;
        bool fOpen;
        std::vector<uint32_t> fKeys;
        long fHighlighted;
    };
    constexpr uint32_t D = kEngineKeyArrowDown;
    constexpr uint32_t U = kEngineKeyArrowUp;
    // With items x1 to x3: down or up from nothing picks index 0; two downs give 1; four downs go
    // 0, 1, 2 and wrap to 0; down then up wraps from 0 to 2; with the list closed the keys
    // highlight nothing and the list stays closed.
    const tCase cases[] = {
        {"down with nothing highlighted: the first", true, {D}, 0},
        {"up with nothing highlighted: the first", true, {U}, 0},
        {"down twice", true, {D, D}, 1},
        {"down past the last wraps to the first", true, {D, D, D, D}, 0},
        {"up at the first wraps to the last", true, {D, U}, 2},
        {"closed: nothing", false, {D, D}, -1},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tComboBox* combo = mCombo();
        mType("x");
        if (!c.fOpen)
            combo->mCancelDropDown();
        for (uint32_t key : c.fKeys)
            mKey(key);
        EXPECT_EQ(mHighlightedIndex(), c.fHighlighted);
        EXPECT_EQ(combo->mGetPopupVisibility(), c.fOpen);
        // Each case removes and deletes its own combo box before mCombo makes the next one.
        fLayout->mRemoveControl(combo);
        delete combo;
    }
}

TEST_F(tComboBoxTest, ReturnOrSpaceTakesTheHighlightedSuggestion)
{
    for (uint32_t key : {uint32_t(kEngineKeyReturn), uint32_t(kEngineKeySpace)})
    {
        SCOPED_TRACE(key);
        tComboBox* combo = mCombo();
        mType("ab");
        // Two downs highlight index 1, "ab2", which the key then puts into the field and makes the
        // selected item.
        mKey(kEngineKeyArrowDown);
        mKey(kEngineKeyArrowDown);
        mKey(key);
        EXPECT_EQ(mShown(), "ab2");
        EXPECT_EQ(Text(combo->mGetText()), "ab2");
        EXPECT_FALSE(combo->mGetPopupVisibility());
        ASSERT_NE(combo->mGetSelectedItem(), nullptr);
        EXPECT_EQ(Text(combo->mGetSelectedItem()->mGetContentLabel()->mGetText()), "ab2");
        fLayout->mRemoveControl(combo);
        delete combo;
    }
}

TEST_F(tComboBoxTest, ChoosingClickingTypingAndChoosingAgainFreesEveryItemOnce)
{
    tComboBox* combo = mCombo();
    mType("ab");
    mKey(kEngineKeyArrowDown);
    mKey(kEngineKeyArrowDown);
    mKey(kEngineKeyReturn);
    ASSERT_EQ(mShown(), "ab2");
    // The chosen suggestion left the list when its text was shown, and
    // waits in the trash while it is still the selected item.
    tDropDownListItem* chosen = combo->mGetSelectedItem();
    ASSERT_NE(chosen, nullptr);
    bool waiting = false;
    // The trash is searched for the selected item's pointer.
    for (tUIControl* item : combo->mGetTrash())
        waiting = waiting || item == chosen;
    EXPECT_TRUE(waiting);

    // The click empties the trash, and the list forgets the item with it.
    mClickBox();
    EXPECT_TRUE(combo->mGetTrash().empty());
    EXPECT_EQ(combo->mGetSelectedItem(), nullptr);
    EXPECT_EQ(combo->mGetHighlightedItem(), nullptr);

    mType("c");
    EXPECT_EQ(mShown(), "c");
    // Up with nothing highlighted goes to the first item, c1.
    mKey(kEngineKeyArrowUp);
    mKey(kEngineKeyReturn);
    EXPECT_EQ(mShown(), "c1");
    EXPECT_EQ(Text(combo->mGetText()), "c1");
    mClickBox();
    mType("d");
    // Down from nothing likewise goes to the first item, d1.
    mKey(kEngineKeyArrowDown);
    mKey(kEngineKeyReturn);
    EXPECT_EQ(mShown(), "d1");
    // The rest goes with the combo box.
}

TEST_F(tComboBoxTest, ClearingMovesEverythingToTheTrash)
{
    tComboBox* combo = mCombo();
    mType("q");
    mKey(kEngineKeyArrowDown);
    ASSERT_NE(combo->mGetHighlightedItem(), nullptr);
    // Clearing sends all three items to the trash and resets both the selection and the highlight.
    combo->mClearItems();
    EXPECT_EQ(combo->mGetItemCount(), 0u);
    EXPECT_EQ(combo->mGetTrash().size(), 3u);
    EXPECT_EQ(combo->mGetSelectedItem(), nullptr);
    EXPECT_EQ(combo->mGetHighlightedItem(), nullptr);
    // Keys on the empty open list find nothing to highlight.
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(combo->mGetHighlightedItem(), nullptr);
    // Deleting the trash frees the three items and leaves the trash empty.
    combo->mDeleteAllItemsInTrash();
    EXPECT_TRUE(combo->mGetTrash().empty());
}

TEST_F(tComboBoxTest, UniqueTextsAndHighlightLookups)
{
    tComboBox* combo = mCombo();
    // Uniqueness is judged against the item texts and is case-sensitive: "batman" and the prefix
    // "Bat" both differ from "Batman", and empty text counts as unique even before any item
    // exists.
    EXPECT_TRUE(combo->mIsTextUnique(tString("anything")));
    EXPECT_TRUE(combo->mIsTextUnique(tString("")));
    combo->mAddItem(tString("Batman"));
    combo->mAddItem(tString("Robin"));
    struct tCase
    {
        const char* fText;
        bool fUnique;
    };
    const tCase cases[] = {
        {"Batman", false}, {"Robin", false}, {"batman", true}, {"", true}, {"Bat", true}};
    for (const tCase& c : cases)
        EXPECT_EQ(combo->mIsTextUnique(tString(c.fText)), c.fUnique) << c.fText;

    // An item the list does not hold, or none, is not found.
    tDropDownListItem stranger;
    // An item the list does not hold, or null, yields no next item and returns false.
    EXPECT_FALSE(combo->mHighlightNextItem(&stranger, 1));
    EXPECT_FALSE(combo->mHighlightNextItem(nullptr, -1));
    // An index past the end highlights nothing.
    combo->mHighlightItemAtIndex(99);
    EXPECT_EQ(combo->mGetHighlightedItem(), nullptr);
    auto* first = dynamic_cast<tDropDownListItem*>(combo->mGetItemAt(0));
    // With only Batman and Robin in the list, a step of 7 from the first item ends on Robin at
    // index 1.
    EXPECT_TRUE(combo->mHighlightNextItem(first, 7));
    EXPECT_EQ(combo->mGetHighlightedItem(), combo->mGetItemAt(1));
}
