// Keys, typed characters and the clipboard of an edit text, as the platform
// delivers them.

#include "tEditTextTestFixture.h"

#include "Platform/qEngineKeys.h"

#include <algorithm>
#include <string>

namespace
{

// Drives an edit text with the key, character and clipboard events the platform sends. Each case
// checks the resulting text, caret and selection, whether the event was handled, how many value
// and content change notices fired and what the fake clipboard holds afterwards. Most cases are
// table rows: mStart builds a 200 x 80 field, applies the row's settings, sets the state and
// resets the counts and clipboard, and a loop sends the events and compares. In the states, "|"
// marks the caret and "[" the other end of a selection, as the rows show. The one-letter constants
// here are the modifier flags used in the rows.
constexpr uint32_t S = kModifierLeftShift;
constexpr uint32_t C = kModifierLeftControl;
constexpr uint32_t M = kModifierLeftCommand; // Command (Super)
constexpr uint32_t A = kModifierAlt;
constexpr uint32_t Caps = kModifierCapsLock;
// The keypad flag: the rows expect Return and End to act the same with it as without it.
constexpr uint32_t KP = kModifierKeypad;

// Field settings of a row.
enum : unsigned
{
    // Bits combined in a row's settings. Configure sets one property for each bit that is set and
    // leaves the rest at their defaults, where "OneLineOnly" is on.
    kMulti = 1, // "OneLineOnly" off
    kReadOnly = 2,
    kNoEnter = 4, // "AllowEnterKey" off
    kHidden = 8,  // "TextHidden"
    kPage2 = 16,  // "PageSize" 2
};

void Configure(tEditText& edit, unsigned settings)
{
    // Called by mStart before the state is set, so the state is loaded into a field that already
    // has these settings.
    tUIMetaData* table = edit.mGetMetaData();
    if (settings & kMulti)
        table->mSetPropertyValue<bool>(&edit, tString("OneLineOnly"), false);
    if (settings & kReadOnly)
        table->mSetPropertyValue<bool>(&edit, tString("ReadOnly"), true);
    if (settings & kNoEnter)
        table->mSetPropertyValue<bool>(&edit, tString("AllowEnterKey"), false);
    if (settings & kHidden)
        table->mSetPropertyValue<bool>(&edit, tString("TextHidden"), true);
    // A fixed page of 2 makes the Page Up and Down rows independent of the field's height, which
    // otherwise sets the page size.
    if (settings & kPage2)
        table->mSetPropertyValue<int32_t>(&edit, tString("PageSize"), 2);
}

// One key press: an engine key code or a letter, where the rows show upper and lower case acting
// alike, with its modifier flags.
struct tKey
{
    uint32_t fCode;
    uint32_t fModifiers;
};

struct tKeyRow
{
    const char* fName;
    unsigned fSettings;
    const char* fBefore;
    std::vector<tKey> fKeys; // the last one's result is checked
    const char* fAfter;
    bool fHandled;
    // These count the change notices of the last key only. Caret and selection moves raise only
    // the value notice, as in "home" with 1 and 0, while edits raise both.
    int fValueChanged;
    int fContentChanged;
    // Defaults to "clip", which mStart puts on the clipboard, so rows that leave it out expect the
    // clipboard untouched.
    const char* fClipboard = "clip"; // what the clipboard holds afterwards
};

class tEditTextKeys : public tEditTextTest
{
protected:
    tEditText* mStart(unsigned settings, const char* state)
    {
        tEditText* edit = mAddField(10, 10, 200, 80);
        Configure(*edit, settings);
        mSetState(*edit, state);
        mFrame();
        // Counts and clipboard are reset after setup, so notices from setting the state are not
        // counted and each row starts with "clip" on the clipboard.
        fCounts = tEditCounts();
        fClipboard.fText = "clip";
        return edit;
    }
};

TEST_F(tEditTextKeys, KeyMapTable)
{
    // A key that is handled but moves nothing, as in "left at 0" or "all already selected", raises
    // no notice. In "down twice keeps x" the caret at x 24 after "abc" lands at the end of the
    // short "d" line, then the remembered 24 puts it after "efg". In "right forgets x" the Left
    // press resets x to 0, so the second Down lands at the start of "efgh". With page size 2, Page
    // Down from line "a" goes two lines down to "c" in the same column.
    const std::vector<tKeyRow> rows = {
        // Select all, copy, paste, cut: Ctrl or Command, no Shift, no Alt.
        {"ctrl A", 0, "a|b", {{'A', C}}, "[ab|", true, 1, 0},
        {"command A", 0, "a|b", {{'A', M}}, "[ab|", true, 1, 0},
        {"lower-case a", 0, "a|b", {{'a', C}}, "[ab|", true, 1, 0},
        {"ctrl shift A types nothing", 0, "a|b", {{'A', C | S}}, "a|b", false, 0, 0},
        {"ctrl alt A", 0, "a|b", {{'A', C | A}}, "a|b", false, 0, 0},
        {"all already selected", 0, "[ab|", {{'A', C}}, "[ab|", true, 0, 0},
        {"ctrl C", 0, "a[bc|", {{'C', C}}, "a[bc|", true, 0, 0, "bc"},
        {"command C, empty selection", 0, "ab|", {{'C', M}}, "ab|", true, 0, 0},
        {"ctrl X", 0, "a[bc|", {{'X', C}}, "a|", true, 1, 1, "bc"},
        {"ctrl V", 0, "a|", {{'V', C}}, "aclip|", true, 1, 1},
        {"command V over a selection", 0, "[ab|", {{'v', M}}, "clip|", true, 1, 1},
        {"shift ctrl V", 0, "a|", {{'V', C | S}}, "a|", false, 0, 0},
        // Back space: no modifier but Caps Lock.
        {"back space", 0, "ab|", {{kEngineKeyBackSpace, 0}}, "a|", true, 1, 1},
        {"back space, caps lock", 0, "ab|", {{kEngineKeyBackSpace, Caps}}, "a|", true, 1, 1},
        {"shift back space", 0, "ab|", {{kEngineKeyBackSpace, S}}, "ab|", false, 0, 0},
        {"back space at 0", 0, "|ab", {{kEngineKeyBackSpace, 0}}, "|ab", true, 0, 0},
        {"back space, selection", 0, "a[bc|", {{kEngineKeyBackSpace, 0}}, "a|", true, 1, 1},
        // Return: multi-line, "AllowEnterKey", no modifier but Caps Lock.
        {"return, one line", 0, "a|b", {{kEngineKeyReturn, 0}}, "a|b", false, 0, 0},
        {"return", kMulti, "a|b", {{kEngineKeyReturn, 0}}, "a\n|b", true, 1, 1},
        {"keypad enter", kMulti, "a|b", {{kEngineKeyReturn, KP}}, "a\n|b", true, 1, 1},
        {"return, enter not allowed",
         kMulti | kNoEnter,
         "a|b",
         {{kEngineKeyReturn, 0}},
         "a|b",
         false,
         0,
         0},
        {"shift return", kMulti, "a|b", {{kEngineKeyReturn, S}}, "a|b", false, 0, 0},
        {"return over a selection", kMulti, "[ab|", {{kEngineKeyReturn, 0}}, "\n|", true, 1, 1},
        // Home and End: no Alt.
        {"home", 0, "ab|cd", {{kEngineKeyHome, 0}}, "|abcd", true, 1, 0},
        {"shift home", kMulti, "xy\nab|cd", {{kEngineKeyHome, S}}, "xy\n|ab[cd", true, 1, 0},
        {"shift home, then left",
         kMulti,
         "xy\nab|cd",
         {{kEngineKeyHome, S}, {kEngineKeyArrowLeft, 0}},
         "xy|\nabcd",
         true,
         1,
         0},
        {"ctrl home", kMulti, "xy\nab|cd", {{kEngineKeyHome, C}}, "|xy\nabcd", true, 1, 0},
        {"ctrl home at 0", 0, "|ab", {{kEngineKeyHome, C}}, "|ab", true, 0, 0},
        {"alt home", 0, "ab|", {{kEngineKeyHome, A}}, "ab|", false, 0, 0},
        {"end", kMulti, "a|b\ncd", {{kEngineKeyEnd, 0}}, "ab|\ncd", true, 1, 0},
        {"keypad end", kMulti, "a|b\ncd", {{kEngineKeyEnd, KP}}, "ab|\ncd", true, 1, 0},
        {"command end", kMulti, "a|b\ncd", {{kEngineKeyEnd, M}}, "ab\ncd|", true, 1, 0},
        {"ctrl shift end", kMulti, "a|b\ncd", {{kEngineKeyEnd, C | S}}, "a[b\ncd|", true, 1, 0},
        // Left and Right: no Alt; Ctrl or Command by words.
        {"left", 0, "ab|", {{kEngineKeyArrowLeft, 0}}, "a|b", true, 1, 0},
        {"left at 0", 0, "|ab", {{kEngineKeyArrowLeft, 0}}, "|ab", true, 0, 0},
        {"left collapses", 0, "a[b|", {{kEngineKeyArrowLeft, 0}}, "a|b", true, 1, 0},
        {"shift right", 0, "a|bc", {{kEngineKeyArrowRight, S}}, "a[b|c", true, 1, 0},
        {"right at the end", 0, "ab|", {{kEngineKeyArrowRight, 0}}, "ab|", true, 0, 0},
        {"right collapses at the end", 0, "[ab|", {{kEngineKeyArrowRight, 0}}, "ab|", true, 1, 0},
        {"alt left", 0, "ab|", {{kEngineKeyArrowLeft, A}}, "ab|", false, 0, 0},
        {"ctrl left", 0, "one two|", {{kEngineKeyArrowLeft, C}}, "one |two", true, 1, 0},
        {"command right", 0, "|one two", {{kEngineKeyArrowRight, M}}, "one |two", true, 1, 0},
        {"ctrl shift right",
         0,
         "|one two",
         {{kEngineKeyArrowRight, C | S}},
         "[one |two",
         true,
         1,
         0},
        // Up and Down: no Alt, Ctrl or Command; by pixels, x remembered.
        {"up on the first line",
         kMulti,
         "a|b\ncd",
         {{kEngineKeyArrowUp, 0}},
         "a|b\ncd",
         true,
         0,
         0},
        {"down on the last line",
         kMulti,
         "ab\nc|d",
         {{kEngineKeyArrowDown, 0}},
         "ab\nc|d",
         true,
         0,
         0},
        {"ctrl up", kMulti, "ab\nc|d", {{kEngineKeyArrowUp, C}}, "ab\nc|d", false, 0, 0},
        {"down", kMulti, "ab|c\nde", {{kEngineKeyArrowDown, 0}}, "abc\nde|", true, 1, 0},
        {"shift up", kMulti, "ab\nc|d", {{kEngineKeyArrowUp, S}}, "a|b\nc[d", true, 1, 0},
        {"down twice keeps x",
         kMulti,
         "abc|\nd\nefgh",
         {{kEngineKeyArrowDown, 0}, {kEngineKeyArrowDown, 0}},
         "abc\nd\nefg|h",
         true,
         1,
         0},
        {"right forgets x",
         kMulti,
         "abc|\nd\nefgh",
         {{kEngineKeyArrowDown, 0}, {kEngineKeyArrowLeft, 0}, {kEngineKeyArrowDown, 0}},
         "abc\nd\n|efgh",
         true,
         1,
         0},
        // Page Up and Down: no Alt, Ctrl or Command; the column kept.
        {"page down",
         kMulti | kPage2,
         "a|\nb\nc\nd",
         {{kEngineKeyPageDown, 0}},
         "a\nb\nc|\nd",
         true,
         1,
         0},
        {"page down stops at the last",
         kMulti | kPage2,
         "a\nb\nc|\nd",
         {{kEngineKeyPageDown, 0}},
         "a\nb\nc\nd|",
         true,
         1,
         0},
        {"page up on the first line",
         kMulti | kPage2,
         "a|\nb",
         {{kEngineKeyPageUp, 0}},
         "a|\nb",
         true,
         0,
         0},
        {"shift page up",
         kMulti | kPage2,
         "ab\ncd\ne|f",
         {{kEngineKeyPageUp, S}},
         "a|b\ncd\ne[f",
         true,
         1,
         0},
        {"alt page down",
         kMulti | kPage2,
         "a|\nb",
         {{kEngineKeyPageDown, A}},
         "a|\nb",
         false,
         0,
         0},
        // Insert and Delete.
        {"insert alone", 0, "a[b|", {{kEngineKeyInsert, 0}}, "a[b|", false, 0, 0},
        {"ctrl insert", 0, "a[b|", {{kEngineKeyInsert, C}}, "a[b|", true, 0, 0, "b"},
        {"shift insert", 0, "a|", {{kEngineKeyInsert, S}}, "aclip|", true, 1, 1},
        {"delete", 0, "a|bc", {{kEngineKeyDelete, 0}}, "a|c", true, 1, 1},
        {"delete at the end", 0, "ab|", {{kEngineKeyDelete, 0}}, "ab|", true, 0, 0},
        {"delete, selection", 0, "a[bc|", {{kEngineKeyDelete, 0}}, "a|", true, 1, 1},
        {"shift delete", 0, "a[b|c", {{kEngineKeyDelete, S}}, "a|c", true, 1, 1, "b"},
        {"ctrl delete", 0, "a|bc", {{kEngineKeyDelete, C}}, "a|bc", false, 0, 0},
        // Hidden text never reaches the clipboard.
        {"hidden ctrl C", kHidden, "[ab|", {{'C', C}}, "[ab|", true, 0, 0},
        {"hidden command X", kHidden, "[ab|", {{'X', M}}, "[ab|", true, 0, 0},
        {"hidden shift delete", kHidden, "[ab|", {{kEngineKeyDelete, S}}, "[ab|", true, 0, 0},
        {"hidden ctrl insert", kHidden, "[ab|", {{kEngineKeyInsert, C}}, "[ab|", true, 0, 0},
        {"hidden paste", kHidden, "a|", {{'V', C}}, "aclip|", true, 1, 1},
        // Read only: no key acts.
        {"read only left", kReadOnly, "ab|", {{kEngineKeyArrowLeft, 0}}, "ab|", false, 0, 0},
        {"read only ctrl C", kReadOnly, "[ab|", {{'C', C}}, "[ab|", false, 0, 0},
        {"read only back space", kReadOnly, "ab|", {{kEngineKeyBackSpace, 0}}, "ab|", false, 0, 0},
        // No position splits a pair of surrogates.
        {"left over an astral character",
         0,
         "a\xF0\x9F\x98\x80|",
         {{kEngineKeyArrowLeft, 0}},
         "a|\xF0\x9F\x98\x80",
         true,
         1,
         0},
        {"back space over an astral character",
         0,
         "a\xF0\x9F\x98\x80|",
         {{kEngineKeyBackSpace, 0}},
         "a|",
         true,
         1,
         1},
        {"delete before an astral character",
         0,
         "|\xF0\x9F\x98\x80z",
         {{kEngineKeyDelete, 0}},
         "|z",
         true,
         1,
         1},
        {"right over an astral character",
         0,
         "|\xF0\x9F\x98\x80z",
         {{kEngineKeyArrowRight, 0}},
         "\xF0\x9F\x98\x80|z",
         true,
         1,
         0},
        // Other keys are no action.
        {"F1", 0, "ab|", {{kEngineKeyF1, 0}}, "ab|", false, 0, 0},
        {"escape", 0, "ab|", {{kEngineKeyEscape, 0}}, "ab|", false, 0, 0},
    };
    for (const tKeyRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tEditText* edit = mStart(row.fSettings, row.fBefore);
        bool handled = false;
        for (size_t i = 0; i < row.fKeys.size(); ++i)
        {
            // Counts are reset before the last key, so keys that only set up the case, such as the
            // Home of "shift home, then left", are not counted.
            if (i + 1 == row.fKeys.size())
                fCounts = tEditCounts();
            // handled ends up holding only the last press's result.
            handled = mPress(row.fKeys[i].fCode, row.fKeys[i].fModifiers);
        }
        EXPECT_EQ(mState(*edit), row.fAfter);
        EXPECT_EQ(handled, row.fHandled);
        EXPECT_EQ(fCounts.fValue, row.fValueChanged);
        EXPECT_EQ(fCounts.fContent, row.fContentChanged);
        // An empty optional reads as "(none)", which no row expects.
        EXPECT_EQ(fClipboard.fText.value_or("(none)"), row.fClipboard);
        fLayout->mRemoveControl(edit);
        delete edit;
    }
}

// One keystroke: a key event, a character event, or a key event followed by its character.
struct tTypeRow
{
    const char* fName;
    const char* fBefore;
    uint32_t fKeyCode;   // 0: the character alone, else the key's engine event first
    uint32_t fCharacter; // 0: the key alone
    const char* fAfter;
    bool fHandled; // of the character event (of the key when there is none)
};

void ApplyFilter(tEditText& edit, const std::string& name)
{
    // The filter is chosen from the start of the row's name, so a row's name must begin with one
    // of these words for its filter to apply; any other name leaves the field unfiltered.
    if (name.rfind("digits", 0) == 0)
        edit.mSetDigitsOnly(true);
    else if (name.rfind("valid", 0) == 0)
        edit.mSetValidCharacters(tString("abc"));
    else if (name.rfind("invalid", 0) == 0)
        edit.mSetInvalidCharacters(tString("b"));
    else if (name.rfind("both", 0) == 0)
    {
        // "b" is then both valid and invalid; the rows expect it refused, so the invalid list
        // wins.
        edit.mSetValidCharacters(tString("ab"));
        edit.mSetInvalidCharacters(tString("b"));
    }
    else if (name.rfind("limit", 0) == 0)
        edit.mSetInputSizeLimit(3);
    else if (name.rfind("read only", 0) == 0)
        Configure(edit, kReadOnly);
}

TEST_F(tEditTextKeys, TypedCharacterTable)
{
    // Characters are judged by value, not by key. Values that match engine key codes are still
    // inserted, and values above U+FFFF are refused. Digits only takes just the ASCII digits. With
    // the limit of 3 reached, a character is refused even when a selection could be replaced.
    const std::vector<tTypeRow> rows = {
        {"plain a", "|", 'A', 'a', "a|", true},
        {"e acute", "x|", 0, 0xE9, "x\xC3\xA9|", true},
        {"AltGr at sign", "x|", 'Q', '@', "x@|", true},
        {"AltGr euro", "x|", 'E', 0x20AC, "x\xE2\x82\xAC|", true},
        {"space", "x|", kEngineKeySpace, ' ', "x |", true},
        // Characters whose values are engine key codes are still text.
        {"Cyrillic Io (1025, F10's code)", "x|", 0, 0x401, "x\xD0\x81|", true},
        {"Cyrillic A (1040)", "x|", 0, 0x410, "x\xD0\x90|", true},
        {"Cyrillic hard sign (1066)", "x|", 0, 0x42A, "x\xD0\xAA|", true},
        {"Coptic shei (1001, back space's code)", "x|", 0, 0x3E9, "x\xCF\xA9|", true},
        {"above U+FFFF", "x|", 0, 0x1F600, "x|", false},
        {"key down of a printable key", "x|", 'A', 0, "x|", false},
        {"over a selection", "a[bc|", 0, 'z', "az|", true},
        {"digits only: 5", "|", 0, '5', "5|", true},
        {"digits only: a", "|", 0, 'a', "|", false},
        {"digits only: Arabic-Indic one", "|", 0, 0x661, "|", false},
        {"valid characters: a", "|", 0, 'a', "a|", true},
        {"valid characters: d", "|", 0, 'd', "|", false},
        {"invalid characters: b", "|", 0, 'b', "|", false},
        {"both lists: a", "|", 0, 'a', "a|", true},
        {"both lists: b", "|", 0, 'b', "|", false},
        {"limit: room left", "ab|", 0, 'c', "abc|", true},
        {"limit: full", "abc|", 0, 'd', "abc|", false},
        {"limit: full with a selection", "ab[c|", 0, 'd', "ab[c|", false},
        {"read only", "ab|", 'A', 'a', "ab|", false},
    };
    for (const tTypeRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tEditText* edit = mStart(0, row.fBefore);
        ApplyFilter(*edit, row.fName);
        bool handled = false;
        // With both a key and a character, the key event goes first and must itself be unhandled;
        // the row's handled flag is that of the character.
        if (row.fKeyCode != 0 && row.fCharacter != 0)
        {
            const auto both = mTypeKey(row.fKeyCode, row.fCharacter);
            EXPECT_FALSE(both.first) << "the key itself types nothing";
            handled = both.second;
        }
        else if (row.fKeyCode != 0)
            handled = mPress(row.fKeyCode);
        else
            handled = mType(row.fCharacter);
        EXPECT_EQ(mState(*edit), row.fAfter);
        EXPECT_EQ(handled, row.fHandled);
        fLayout->mRemoveControl(edit);
        delete edit;
    }
}

TEST_F(tEditTextKeys, LimitZeroStillTakesLineBreaksInAMultiLineField)
{
    tEditText* edit = mStart(kMulti, "|");
    edit->mSetInputSizeLimit(0);
    // A limit of 0 refuses the typed "a" and the pasted "xy", though the paste shortcut is still
    // handled. Return still inserts a break, so line breaks are not counted against the limit.
    EXPECT_FALSE(mType('a'));
    fClipboard.fText = "xy";
    EXPECT_TRUE(mPress('V', C));
    EXPECT_TRUE(mPress(kEngineKeyReturn));
    EXPECT_EQ(mState(*edit), "\n|");
}

struct tPasteRow
{
    const char* fName;
    unsigned fSettings;
    long fLimit;
    const char* fBefore;
    std::optional<std::string> fClipboard;
    const char* fAfter;
    int fValueChanged;
    int fContentChanged;
};

TEST_F(tEditTextKeys, PasteTable)
{
    // CR LF and a lone CR each become one LF, and a one-line field drops breaks, joining the
    // lines. The limit counts characters but not breaks: with limit 3, "ab\ncd" keeps "ab", the
    // break and "c", and with limit 1 the break after the cut is lost. Notices fire even when
    // nothing fits, as in "no room". They are absent only when the clipboard is empty or holds no
    // text and there is no selection to delete.
    const std::vector<tPasteRow> rows = {
        {"CR LF", kMulti, -1, "|", "ab\r\ncd", "ab\ncd|", 1, 1},
        {"lone CR", kMulti, -1, "|", "ab\rcd", "ab\ncd|", 1, 1},
        {"lone LF", kMulti, -1, "|", "ab\ncd", "ab\ncd|", 1, 1},
        {"trailing break", kMulti, -1, "|", "ab\n", "ab\n|", 1, 1},
        {"one line joins", 0, -1, "|", "ab\r\ncd\ref", "abcdef|", 1, 1},
        {"into the middle", kMulti, -1, "x|y", "a\nb", "xa\nb|y", 1, 1},
        {"overflow in the second line", kMulti, 3, "|", "ab\ncd", "ab\nc|", 1, 1},
        {"overflow loses the break", kMulti, 1, "|", "ab\ncd", "a|", 1, 1},
        {"no room", kMulti, 2, "ab|", "cd", "ab|", 1, 1},
        {"digits only", kMulti, -1, "|", "a1b2\n3c", "12\n3|", 1, 1},
        {"astral characters dropped", 0, -1, "|", "x\xF0\x9F\x98\x80y", "xy|", 1, 1},
        {"empty clipboard, selection", 0, -1, "a[bc|", "", "a|", 1, 1},
        {"empty clipboard", 0, -1, "ab|", "", "ab|", 0, 0},
        {"no text on the clipboard, selection", 0, -1, "a[bc|", std::nullopt, "a|", 1, 1},
        {"no text on the clipboard", 0, -1, "ab|", std::nullopt, "ab|", 0, 0},
    };
    for (const tPasteRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tEditText* edit = mStart(row.fSettings, row.fBefore);
        // Digits only is not one of the settings bits, so it is switched on by the row's exact
        // name.
        if (std::string(row.fName) == "digits only")
            edit->mSetDigitsOnly(true);
        edit->mSetInputSizeLimit(row.fLimit);
        fClipboard.fText = row.fClipboard;
        // Counts are reset again right before mPaste, so notices from setting the filter or the
        // limit are left out.
        fCounts = tEditCounts();
        edit->mPaste();
        EXPECT_EQ(mState(*edit), row.fAfter);
        EXPECT_EQ(fCounts.fValue, row.fValueChanged);
        EXPECT_EQ(fCounts.fContent, row.fContentChanged);
        fLayout->mRemoveControl(edit);
        delete edit;
    }
}

TEST_F(tEditTextKeys, APasteStopsAtTheLimitHoweverLongTheClipboardText)
{
    for (const bool lines : {false, true})
        for (const std::size_t length :
             {std::size_t(0), std::size_t(1), std::size_t(100000), std::size_t(1000000)})
        {
            // Digits, and in a field of many lines a break after every 99.
            std::string clip;
            // i % 100 == 99 puts a break at indices 99, 199 and so on when lines is set; every
            // other index gets the digit i % 10.
            for (std::size_t i = 0; i < length; ++i)
                clip += lines && i % 100 == 99 ? '\n' : char('0' + i % 10);
            for (const long limit : {-1L, 0L, 10L})
            {
                SCOPED_TRACE(std::to_string(length) + (lines ? " in lines" : "") + ", limit " +
                             std::to_string(limit));
                tEditText* edit = mStart(lines ? unsigned(kMulti) : 0u, "x|y");
                edit->mSetInputSizeLimit(limit);
                fClipboard.fText = clip;
                edit->mPaste();
                // The limit counts the two characters already there; what fits
                // is the start of the first line.
                const std::string taken =
                    limit < 0 ? clip : clip.substr(0, std::size_t(std::max(0L, limit - 2)));
                // Comparing inside EXPECT_TRUE keeps a failure from printing texts of up to a
                // million characters; only the size is streamed.
                EXPECT_TRUE(mState(*edit) == "x" + taken + "|y")
                    << mState(*edit).size() << " characters";
                fLayout->mRemoveControl(edit);
                delete edit;
            }
        }
}

TEST_F(tEditTextKeys, WithoutAClipboardPasteAndCopyDoNothing)
{
    tEditText* edit = mStart(0, "a[b|");
    // With the static clipboard pointer null, copy stores nothing and paste only deletes the
    // selection, yet both shortcuts are still reported as handled.
    tSystemClipboard::fClipboard = nullptr;
    EXPECT_TRUE(mPress('C', C));
    EXPECT_TRUE(mPress('V', C));
    EXPECT_EQ(mState(*edit), "a|");
    EXPECT_EQ(fCounts.fContent, 1); // the replaced selection
    // The fixture's clipboard is put back so later tests see it; failed EXPECT checks above do not
    // end the test before this line.
    tSystemClipboard::fClipboard = &fClipboard;
}

} // namespace
