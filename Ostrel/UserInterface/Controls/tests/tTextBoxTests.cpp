// The text box: keys and characters as the platform sends them, the
// clipboard, the caret and selection under the mouse, blinking, drawing and
// its table.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Application/tKeyEvent.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/TestKit/tUITestPlatform.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

// Puts a text box through typed keys and platform characters, the clipboard, mouse clicks and
// drags, caret blinking, drawing, and loading from layout text. The fixture puts one 100 by 20 box
// at 10,20, focuses it, and counts its value-change events. mStart places the text, anchor and
// caret by sending the box's own keys, and mKeys sends each key with one frame per key. The
// table-driven tests reset the filter, limit, invalid characters and hidden state before each
// case, then set the case's values after mStart. Texts are compared as UTF-16, using the two
// conversion helpers at the top.
std::u16string U16(const tString& text)
{
    std::u16string out;
    // Each character is copied as one 16-bit unit, so an expected text can be written as a u""
    // literal.
    for (long i = 0; i < text.mStrLen(); ++i)
        out += char16_t(text.mGetCharAt(static_cast<unsigned long>(i)));
    return out;
}

tString Make(const std::u16string& text)
{
    tString out;
    // One unit is appended at a time, so a text with any 16-bit unit can be built, including the
    // 20000-character ones below.
    for (char16_t c : text)
        out = out + static_cast<unsigned short>(c);
    return out;
}

constexpr uint32_t kCtrl = kModifierLeftControl;
constexpr uint32_t kCmd = kModifierLeftCommand;
constexpr uint32_t kShift = kModifierLeftShift;

// One key: an engine code with modifiers, or a platform character.
struct tKey
{
    uint32_t fValue;
    uint32_t fModifiers = 0;
    // When set, the key's translation is marked as a character sent by the platform, not as an
    // engine key code.
    bool fOS = false;
    // Copied into fCharacterComesAsText to mark an engine key whose character also arrives
    // separately as platform text.
    bool fComesAsText = false;
};

tKey OS(uint32_t c)
{
    return tKey{c, 0, true, false};
}

} // namespace

class tTextBoxTest : public tButtonTest
{
protected:
    // The change counter is attached only after the box is added and focused, so setup itself
    // raises no counted events.
    void SetUp() override
    {
        tButtonTest::SetUp();
        fBox = mAdd(new tTextBox(), 10, 20, 100, 20);
        tUIManager::mSetFocus(fBox);
        fBox->fValueChangedEvent.mAddHandler<tEventCounter>(&fChanges, &tEventCounter::mOnEvent);
    }
    void TearDown() override
    {
        // The focus is cleared before the base teardown takes the box down.
        tUIManager::mSetFocus(nullptr);
        tButtonTest::TearDown();
    }
    // The text with the caret at index caret and the anchor at anchor.
    void mStart(const std::u16string& text, unsigned long anchor, unsigned long caret)
    {
        fBox->mSetText(Make(text));
        // Home, then Right moves: caret and anchor land by the box's own keys.
        mKeys({{kEngineKeyHome}});
        for (unsigned long i = 0; i < anchor; ++i)
            mKeys({{kEngineKeyArrowRight}});
        const bool back = caret < anchor;
        for (unsigned long i = 0; i < (back ? anchor - caret : caret - anchor); ++i)
            mKeys(
                {{back ? uint32_t(kEngineKeyArrowLeft) : uint32_t(kEngineKeyArrowRight), kShift}});
        // mSetText and the moves may raise changes, so the count starts at zero for the keys under
        // test.
        fChanges.fCount = 0;
    }
    void mKeys(std::initializer_list<tKey> keys)
    {
        for (const tKey& key : keys)
        {
            tKeyEvent* event = fInput.mKeyDown(key.fValue, key.fModifiers);
            // Sends each key and runs a frame after it, so each one is handled before the next
            // arrives.
            if (key.fOS)
                event->fTranslation = kKeyTranslationOS;
            event->fCharacterComesAsText = key.fComesAsText;
            mFrame();
        }
    }
    std::u16string mText() const { return U16(fBox->mGetText()); }

    tTextBox* fBox = nullptr;
    tEventCounter fChanges;
};

TEST_F(tTextBoxTest, KeysAndCharactersAsThePlatformSendsThem)
{
    struct tCase
    {
        const char* fWhat;
        std::u16string fText;
        unsigned long fAnchor, fCaret;
        eTextBoxFilterType fFilter;
        long fLimit;
        const char* fInvalid;
        std::vector<tKey> fKeys;
        std::u16string fResult;
        unsigned long fResultAnchor, fResultCaret;
        int fEvents;
    };
    // Examples: "abcde" with anchor 1 and caret 4 selects "bcd", and typing x gives "axe" with the
    // caret at 2. Under the numeric filter only 5 and 7 go in, which is two events. A key marked
    // as coming as text types nothing; its platform character then types the q once.
    const tCase cases[] = {
        {"limit 3 full: typing changes nothing",
         u"abc",
         3,
         3,
         kTextBoxFilterNone,
         3,
         "",
         {{'d'}},
         u"abc",
         3,
         3,
         0},
        {"limit 3 full with one selected: replaced",
         u"abc",
         3,
         2,
         kTextBoxFilterNone,
         3,
         "",
         {{'d'}},
         u"abd",
         3,
         3,
         1},
        {"numeric ignores typed letters",
         u"1",
         1,
         1,
         kTextBoxFilterNumeric,
         -1,
         "",
         {{'a'}, OS('b'), {'5'}, OS('7')},
         u"157",
         3,
         3,
         2},
        {"an invalid character is refused",
         u"ab",
         2,
         2,
         kTextBoxFilterNone,
         -1,
         "xy",
         {{'x'}, OS('y'), {'z'}},
         u"abz",
         3,
         3,
         1},
        {"backspace at 0",
         u"ab",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyBackSpace}},
         u"ab",
         0,
         0,
         0},
        {"backspace with caps lock and the keypad bit",
         u"ab",
         2,
         2,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyBackSpace, kModifierCapsLock | kModifierKeypad}},
         u"a",
         1,
         1,
         1},
        {"backspace with control is no command",
         u"ab",
         2,
         2,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyBackSpace, kCtrl}},
         u"ab",
         2,
         2,
         0},
        {"delete at the caret",
         u"abc",
         1,
         1,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyDelete}},
         u"ac",
         1,
         1,
         1},
        {"delete at the end",
         u"abc",
         3,
         3,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyDelete}},
         u"abc",
         3,
         3,
         0},
        {"shift-left twice, then right jumps to the anchor",
         u"abcde",
         5,
         3,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyArrowRight}},
         u"abcde",
         5,
         5,
         0},
        {"shift-left twice, then left goes one left",
         u"abcde",
         5,
         3,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyArrowLeft}},
         u"abcde",
         2,
         2,
         0},
        {"shift-right twice from 0, then left back to 0",
         u"abcde",
         0,
         2,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyArrowLeft}},
         u"abcde",
         0,
         0,
         0},
        {"shift-end selects to the end",
         u"abcde",
         1,
         1,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyEnd, kShift}},
         u"abcde",
         1,
         5,
         0},
        {"home", u"abcde", 4, 4, kTextBoxFilterNone, -1, "", {{kEngineKeyHome}}, u"abcde", 0, 0, 0},
        {"selection replaced by typing",
         u"abcde",
         1,
         4,
         kTextBoxFilterNone,
         -1,
         "",
         {{'x'}},
         u"axe",
         2,
         2,
         1},
        {"the C key alone types",
         u"",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {{'c'}, {'C', kShift}},
         u"cC",
         2,
         2,
         2},
        {"command held types nothing",
         u"",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {{'a', kCmd}, {'a', kModifierAlt}, OS('b')},
         u"b",
         1,
         1,
         1},
        {"letters, space, tab and punctuation",
         u"",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeySpace},
          {kEngineKeyMinus, kShift},
          {kEngineKeyBackSlash},
          {kEngineKeyNumpad0 + 7}},
         u" _\\7",
         4,
         4,
         4},
        {"a key whose character comes as text types once",
         u"",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {{'q', 0, false, true}, OS('q')},
         u"q",
         1,
         1,
         1},
        {"keypad digit",
         u"",
         0,
         0,
         kTextBoxFilterNumeric,
         -1,
         "",
         {{'5', kModifierKeypad}},
         u"5",
         1,
         1,
         1},
        {"accents, euro and Cyrillic from the platform",
         u"",
         0,
         0,
         kTextBoxFilterNone,
         -1,
         "",
         {OS(0xE9), OS(0x20AC), OS(0x401), OS(0x3E9), OS(0x3EA)},
         u"\u00e9\u20ac\u0401\u03e9\u03ea",
         5,
         5,
         5},
        {"above U+FFFF refused",
         u"a",
         1,
         1,
         kTextBoxFilterNone,
         -1,
         "",
         {OS(0x1F600), OS(0xFFFF), OS(0xD83D)},
         u"a",
         1,
         1,
         0},
        {"engine codes with no character",
         u"a",
         1,
         1,
         kTextBoxFilterNone,
         -1,
         "",
         {{kEngineKeyF1}, {kEngineKeyArrowUp}, {kEngineKeyPageDown}},
         u"a",
         1,
         1,
         0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // Defaults first, so the starting text is placed with no filter, limit or invalid
        // characters in force.
        fBox->mSetFiltertype(kTextBoxFilterNone);
        fBox->mSetInputSizeLimit(-1);
        fBox->mSetInvalidCharacters(tString());
        mStart(c.fText, c.fAnchor, c.fCaret);
        // Changing the filter empties the text, as SetTextInputTypeAndClear shows, so the start is
        // placed again under the new filter.
        fBox->mSetFiltertype(c.fFilter);
        if (c.fFilter != kTextBoxFilterNone)
            mStart(c.fText, c.fAnchor, c.fCaret);
        fBox->mSetInputSizeLimit(c.fLimit);
        fBox->mSetInvalidCharacters(tString(c.fInvalid));
        // Fails the case early if the starting keys did not put the caret and anchor where the
        // case needs them.
        ASSERT_EQ(fBox->mGetCaretIndex(), c.fCaret);
        ASSERT_EQ(fBox->mGetAnchorIndex(), c.fAnchor);
        for (const tKey& key : c.fKeys)
        {
            tKeyEvent* event = fInput.mKeyDown(key.fValue, key.fModifiers);
            if (key.fOS)
                event->fTranslation = kKeyTranslationOS;
            event->fCharacterComesAsText = key.fComesAsText;
            mFrame();
            // Every key that reaches the box is consumed.
            EXPECT_TRUE(event->fHandled);
        }
        EXPECT_EQ(mText(), c.fResult);
        EXPECT_EQ(fBox->mGetAnchorIndex(), c.fResultAnchor);
        EXPECT_EQ(fBox->mGetCaretIndex(), c.fResultCaret);
        EXPECT_EQ(fChanges.fCount, c.fEvents);
    }
}

TEST_F(tTextBoxTest, CopyCutAndPasteThroughTheClipboard)
{
    // This platform object supplies the clipboard through its headless backend; the paste test
    // without it shows the clipboard cannot be reached then.
    tUITestPlatform platform;
    tHeadlessPlatformBackend& backend = platform.mGetBackend();
    struct tCase
    {
        const char* fWhat;
        std::u16string fText;
        unsigned long fAnchor, fCaret;
        long fLimit;
        eTextBoxFilterType fFilter;
        bool fHidden;
        const char* fClipboard; // null: empty clipboard
        tKey fKey;
        std::u16string fResult;
        unsigned long fResultAnchor, fResultCaret;
        // Null means the clipboard is expected to report no text afterwards.
        const char* fClipboardAfter; // null: no text
        int fEvents;
    };
    // Example: "hello" with anchor 4 and caret 1 selects "ell"; Ctrl+X leaves "ho" with the caret
    // at 1 and "ell" on the clipboard. With a limit of 3 and "a" present, only "bc" of "bcdef"
    // goes in.
    const tCase cases[] = {
        {"ctrl-c copies the selection",
         u"hello",
         1,
         3,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'c', kCtrl},
         u"hello",
         1,
         3,
         "el",
         0},
        {"command-C copies too",
         u"hello",
         0,
         2,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'C', kCmd},
         u"hello",
         0,
         2,
         "he",
         0},
        {"ctrl-c without a selection",
         u"hello",
         2,
         2,
         -1,
         kTextBoxFilterNone,
         false,
         "kept",
         {'c', kCtrl},
         u"hello",
         2,
         2,
         "kept",
         0},
        {"ctrl-shift-c is no command: nothing typed",
         u"hello",
         2,
         2,
         -1,
         kTextBoxFilterNone,
         false,
         "kept",
         {'c', kCtrl | kShift},
         u"hello",
         2,
         2,
         "kept",
         0},
        {"ctrl-x cuts",
         u"hello",
         4,
         1,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'x', kCtrl},
         u"ho",
         1,
         1,
         "ell",
         1},
        {"command-X cuts",
         u"hello",
         0,
         5,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'X', kCmd},
         u"",
         0,
         0,
         "hello",
         1},
        {"hidden: copy does nothing",
         u"secret",
         0,
         6,
         -1,
         kTextBoxFilterNone,
         true,
         "kept",
         {'c', kCtrl},
         u"secret",
         0,
         6,
         "kept",
         0},
        {"hidden: cut does nothing",
         u"secret",
         0,
         6,
         -1,
         kTextBoxFilterNone,
         true,
         "kept",
         {'x', kCtrl},
         u"secret",
         0,
         6,
         "kept",
         0},
        {"ctrl-v inserts at the caret",
         u"ad",
         1,
         1,
         -1,
         kTextBoxFilterNone,
         false,
         "bc",
         {'v', kCtrl},
         u"abcd",
         3,
         3,
         "bc",
         1},
        {"command-V replaces the selection",
         u"axxd",
         1,
         3,
         -1,
         kTextBoxFilterNone,
         false,
         "bc",
         {'V', kCmd},
         u"abcd",
         3,
         3,
         "bc",
         1},
        {"line breaks are dropped",
         u"",
         0,
         0,
         -1,
         kTextBoxFilterNone,
         false,
         "one\r\ntwo\nthree\r",
         {'v', kCtrl},
         u"onetwothree",
         11,
         11,
         "one\r\ntwo\nthree\r",
         1},
        {"limit 3, one there: two of five go in",
         u"a",
         1,
         1,
         3,
         kTextBoxFilterNone,
         false,
         "bcdef",
         {'v', kCtrl},
         u"abc",
         3,
         3,
         "bcdef",
         1},
        {"limit reached: nothing",
         u"abc",
         3,
         3,
         3,
         kTextBoxFilterNone,
         false,
         "d",
         {'v', kCtrl},
         u"abc",
         3,
         3,
         "d",
         0},
        {"line breaks do not count against the limit",
         u"",
         0,
         0,
         4,
         kTextBoxFilterNone,
         false,
         "ab\r\ncd",
         {'v', kCtrl},
         u"abcd",
         4,
         4,
         "ab\r\ncd",
         1},
        {"numeric takes pasted letters",
         u"1",
         1,
         1,
         -1,
         kTextBoxFilterNumeric,
         false,
         "ab",
         {'v', kCtrl},
         u"1ab",
         3,
         3,
         "ab",
         1},
        {"hidden text still takes a paste",
         u"",
         0,
         0,
         -1,
         kTextBoxFilterNone,
         true,
         "pw",
         {'v', kCtrl},
         u"pw",
         2,
         2,
         "pw",
         1},
        {"empty clipboard: the selection goes",
         u"abc",
         0,
         2,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'v', kCtrl},
         u"c",
         0,
         0,
         nullptr,
         1},
        {"empty clipboard, no selection: nothing",
         u"abc",
         1,
         1,
         -1,
         kTextBoxFilterNone,
         false,
         nullptr,
         {'v', kCtrl},
         u"abc",
         1,
         1,
         nullptr,
         0},
        {"characters above U+FFFF are dropped",
         u"",
         0,
         0,
         -1,
         kTextBoxFilterNone,
         false,
         "a\xF0\x9F\x98\x80"
         "b\xC3\xA9",
         {'v', kCtrl},
         u"ab\u00e9",
         3,
         3,
         "a\xF0\x9F\x98\x80"
         "b\xC3\xA9",
         1},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // Hidden is turned off before mStart and set only afterwards, so the starting text is
        // placed the same way in every case.
        fBox->mGetMetaData()->mSetPropertyValue<bool>(fBox, tString("TextHidden"), false);
        fBox->mSetFiltertype(kTextBoxFilterNone);
        fBox->mSetInputSizeLimit(-1);
        mStart(c.fText, c.fAnchor, c.fCaret);
        fBox->mSetFiltertype(c.fFilter);
        if (c.fFilter != kTextBoxFilterNone)
            mStart(c.fText, c.fAnchor, c.fCaret);
        fBox->mSetInputSizeLimit(c.fLimit);
        fBox->mGetMetaData()->mSetPropertyValue<bool>(fBox, tString("TextHidden"), c.fHidden);
        backend.mSetClipboardText(c.fClipboard != nullptr ? c.fClipboard : "");
        mKeys({c.fKey});
        EXPECT_EQ(mText(), c.fResult);
        EXPECT_EQ(fBox->mGetCaretIndex(), c.fResultCaret);
        EXPECT_EQ(fBox->mGetAnchorIndex(), c.fResultAnchor);
        std::string after;
        // The read's result must match whether any text is expected, and the text is compared only
        // when it is.
        EXPECT_EQ(backend.mGetClipboardText(after), c.fClipboardAfter != nullptr);
        if (c.fClipboardAfter != nullptr)
        {
            EXPECT_EQ(after, c.fClipboardAfter);
        }
        EXPECT_EQ(fChanges.fCount, c.fEvents);
    }
}

TEST_F(tTextBoxTest, APasteStopsAtTheLimitHoweverLongTheClipboardText)
{
    tUITestPlatform platform;
    tHeadlessPlatformBackend& backend = platform.mGetBackend();
    for (const std::size_t length :
         {std::size_t(0), std::size_t(1), std::size_t(100000), std::size_t(1000000)})
    {
        std::string clip;
        // Repeating digits give one 16-bit unit per byte, so a range of the clip can be compared
        // directly with the box's text.
        for (std::size_t i = 0; i < length; ++i)
            clip += char('0' + i % 10);
        backend.mSetClipboardText(clip);
        for (const long limit : {-1L, 0L, 10L})
        {
            SCOPED_TRACE(std::to_string(length) + " characters, limit " + std::to_string(limit));
            fBox->mSetInputSizeLimit(-1);
            mStart(u"ab", 1, 1);
            fBox->mSetInputSizeLimit(limit);
            mKeys({{'v', kCtrl}});
            // The limit counts the two characters already there.
            const std::size_t taken =
                limit < 0 ? length : std::min(length, std::size_t(std::max(0L, limit - 2)));
            std::u16string expected(u"a");
            expected.append(clip.begin(), clip.begin() + long(taken)).append(u"b");
            EXPECT_TRUE(mText() == expected) << mText().size() << " characters";
            EXPECT_EQ(fBox->mGetCaretIndex(), 1 + taken);
            EXPECT_EQ(fBox->mGetAnchorIndex(), 1 + taken);
        }
    }
}

TEST_F(tTextBoxTest, WithoutAClipboardAPasteOnlyRemovesTheSelection)
{
    // No platform backend: the clipboard cannot be read or written.
    mStart(u"abcd", 1, 3);
    // Cut still removes "bc" though nothing reaches a clipboard, and paste removes the selected
    // "ab".
    mKeys({{'x', kCtrl}});
    EXPECT_EQ(mText(), u"ad");
    mStart(u"abcd", 0, 2);
    mKeys({{'v', kCtrl}});
    EXPECT_EQ(mText(), u"cd");
    EXPECT_EQ(fBox->mGetCaretIndex(), 0u);
}

TEST_F(tTextBoxTest, TheCaretStaysInsideAndTheLineScrolls)
{
    // 8 px a character: 20 characters are 160 px in a 100 px box.
    fBox->mSetText(tString("abcdefghijklmnopqrst"));
    mKeys({{kEngineKeyEnd}});
    EXPECT_EQ(fBox->mGetCaretX(), 97);
    const tTextBoxStringElement* line = fBox->mGetStringElementAt(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fX, 2 + 100 - 162 - 3);
    EXPECT_EQ(line->fLength, 20u);
    mKeys({{kEngineKeyHome}});
    EXPECT_EQ(fBox->mGetCaretX(), 0);
    // The element pointer read before Home is read again after it, so the element must stay the
    // same object across caret moves.
    EXPECT_EQ(line->fX, 0);
    // Hidden: the caret sits after the asterisks.
    fBox->mSetText(tString("abc"));
    fBox->mGetMetaData()->mSetPropertyValue<bool>(fBox, tString("TextHidden"), true);
    mKeys({{kEngineKeyEnd}});
    // Hidden text measures as asterisks: 3 times 8 gives 24.
    EXPECT_EQ(fBox->mGetCaretX(), 24);
    EXPECT_EQ(std::string(fBox->mGetDisplayText().mCharStr()), "***");
}

TEST_F(tTextBoxTest, SetTextInputTypeAndClear)
{
    fBox->mSetText(tString("hello"));
    EXPECT_EQ(fChanges.fCount, 1);
    mKeys({{kEngineKeyEnd}});
    // Setting the same text again raises no event; "hi" raises the second.
    fBox->mSetText(tString("hello"));
    EXPECT_EQ(fChanges.fCount, 1);
    fBox->mSetText(tString("hi"));
    EXPECT_EQ(fChanges.fCount, 2);
    // Long wide texts that differ only near their end are different texts.
    std::u16string longText(20000, u'\u0416');
    fBox->mSetText(Make(longText));
    longText.back() = u'\u0417';
    fBox->mSetText(Make(longText));
    EXPECT_EQ(fChanges.fCount, 4);
    EXPECT_EQ(mText(), longText);
    fBox->mSetText(tString("hi"));
    // The "hi" above is another change; the count is put back to 2 to keep the later checks
    // simple.
    fChanges.fCount = 2;
    EXPECT_EQ(fBox->mGetCaretIndex(), 2u);
    EXPECT_EQ(fBox->mGetStringElementAt(0)->fLength, 2u);
    // A new input type empties the text silently, caret and anchor at 0.
    mKeys({{kEngineKeyHome, kShift}});
    fBox->mSetFiltertype(kTextBoxFilterNumeric);
    EXPECT_EQ(mText(), u"");
    EXPECT_EQ(fChanges.fCount, 2);
    EXPECT_EQ(fBox->mGetCaretIndex(), 0u);
    EXPECT_EQ(fBox->mGetAnchorIndex(), 0u);
    mKeys({{'4'}});
    EXPECT_EQ(mText(), u"4");
    fBox->mSetFiltertype(kTextBoxFilterNumeric); // the same type keeps the text
    EXPECT_EQ(mText(), u"4");
    // Writing "Text" sets the text as mSetText does.
    EXPECT_TRUE(fBox->mGetMetaData()
                    ->mGetPropertyByName(tString("Text"))
                    ->mSetFromString(fBox, tString("72")));
    EXPECT_EQ(mText(), u"72");
    tString written;
    fBox->mGetMetaData()->mGetPropertyByName(tString("Text"))->mGetAsString(fBox, written);
    EXPECT_STREQ(written.mCharStr(), "72");
    const int events = fChanges.fCount;
    // mClearText raises no event and leaves one empty element at 2,1 and none after it.
    fBox->mClearText();
    EXPECT_EQ(mText(), u"");
    EXPECT_EQ(fChanges.fCount, events);
    ASSERT_NE(fBox->mGetStringElementAt(0), nullptr);
    EXPECT_EQ(fBox->mGetStringElementAt(0)->fX, 2);
    EXPECT_EQ(fBox->mGetStringElementAt(0)->fY, 1);
    EXPECT_EQ(fBox->mGetStringElementAt(1), nullptr);
}

TEST_F(tTextBoxTest, CustomFilterGetsEveryKey)
{
    fBox->mSetFiltertype(kTextBoxFilterCustom);
    // The filter sees each key and returns false to refuse it. On 'u' it writes text, caret,
    // anchor and allowance itself, and the box keeps that result, selection included, and raises
    // one event.
    fBox->mSetCustomFilter(
        [](tString& text, unsigned long& caret, unsigned long& anchor, long, long& allowance,
           const tKeyEvent& key, bool)
        {
            if (key.fValue != 'u')
                return false;
            text = tString("UP");
            caret = 2;
            anchor = 0; // a selection of its own survives
            allowance = 1;
            return true;
        });
    mKeys({{'a'}, OS('b')});
    EXPECT_EQ(mText(), u"");
    EXPECT_EQ(fChanges.fCount, 0);
    mKeys({{'u'}});
    EXPECT_EQ(mText(), u"UP");
    EXPECT_EQ(fBox->mGetCaretIndex(), 2u);
    EXPECT_EQ(fBox->mGetAnchorIndex(), 0u);
    EXPECT_EQ(fChanges.fCount, 1);
    EXPECT_EQ(fBox->mConvertKeyValueToWideChar('a', 0), 0xFFFF);
}

TEST_F(tTextBoxTest, ClickShiftClickAndDragPlaceCaretAndAnchor)
{
    // Characters at x 12 + 8 i on screen (box at 10, element at 2).
    fBox->mSetText(tString("abcdefgh"));
    mKeys({{kEngineKeyHome}});
    fInput.mClick(12 + 8 * 3 + 2, 25); // left part of "d": before it
    mFrame();
    EXPECT_EQ(fBox->mGetCaretIndex(), 3u);
    EXPECT_EQ(fBox->mGetAnchorIndex(), 3u);
    fInput.mClick(12 + 8 * 5 + 5, 25, kShift); // right part of "f": after it
    mFrame();
    EXPECT_EQ(fBox->mGetCaretIndex(), 6u);
    EXPECT_EQ(fBox->mGetAnchorIndex(), 3u);
    // 11 is left of the first character and 105 is right of the last, which ends at 76; these give
    // 0 and 8.
    fInput.mClick(11, 25); // left of the text
    mFrame();
    EXPECT_EQ(fBox->mGetCaretIndex(), 0u);
    fInput.mClick(105, 25); // right of the text
    mFrame();
    EXPECT_EQ(fBox->mGetCaretIndex(), 8u);
    // A drag extends from the press.
    fInput.mLeftDown(12 + 8 * 1, 25);
    mFrame();
    // While the button is held the box listens to the mouse, so the move drags the caret from 1 to
    // 4 and the anchor stays at the press.
    EXPECT_TRUE(tUIManager::mIsMouseListener(fBox));
    fInput.mMouseMove(12 + 8 * 4, 25, kMouseButtonLeft);
    mFrame();
    fInput.mLeftUp(12 + 8 * 4, 25);
    mFrame();
    EXPECT_FALSE(tUIManager::mIsMouseListener(fBox));
    EXPECT_EQ(fBox->mGetAnchorIndex(), 1u);
    EXPECT_EQ(fBox->mGetCaretIndex(), 4u);
}

TEST_F(tTextBoxTest, AClickInAHundredThousandCharactersMeasuresFewPrefixes)
{
    tString text;
    for (int i = 0; i < 100000; ++i)
        text.mAppendString("m");
    // With a very wide box the line does not scroll, so the click at 2 + 8 times 54321 + 1 falls
    // just right of that boundary and gives index 54321.
    fBox->mSetWidth(1000000);
    mFrame();
    fBox->mSetText(text);
    mKeys({{kEngineKeyHome}});
    fGraphics.fStringWidthCalls = 0;
    fBox->mFindMousePositionInText(2 + 8 * 54321 + 1, 5);
    EXPECT_EQ(fBox->mGetCaretIndex(), 54321u);
    // 40 measurements is far fewer than one per character, so finding the place cannot measure
    // each prefix in turn.
    EXPECT_LE(fGraphics.fStringWidthCalls, 40);
}

TEST_F(tTextBoxTest, TheCaretBlinksOverFrameTimes)
{
    // The blink start is set from the frame time of the first focused frame, with the caret hidden
    // on that frame.
    mFrameAt(10.0); // the first frame with focus restarts the period
    EXPECT_FALSE(fBox->mDrawCaret());
    EXPECT_EQ(fBox->mGetBlinkStart(), 10.0);
    struct tStep
    {
        double fAt;
        bool fShown;
    };
    // Relative to 10.0: shown at 0.1 and 0.49, hidden from 0.5 through 1.0, shown at 1.2, hidden
    // at 1.6.
    for (const tStep step :
         {tStep{10.1, true}, tStep{10.49, true}, tStep{10.5, false}, tStep{10.9, false},
          tStep{11.0, false}, tStep{11.2, true}, tStep{11.6, false}})
    {
        mFrameAt(step.fAt);
        EXPECT_EQ(fBox->mDrawCaret(), step.fShown) << step.fAt;
    }
    // A key resets the blink: hidden at the next frame, shown at the one after.
    mKeys({{'a'}});
    // The key restarts the blink at the last frame's time, 11.6, so the frame at 11.7 shows the
    // caret.
    EXPECT_EQ(fBox->mGetBlinkStart(), 11.6);
    mFrameAt(11.7);
    EXPECT_TRUE(fBox->mDrawCaret());
    // Losing the focus hides it.
    tUIManager::mSetFocus(nullptr);
    mFrameAt(11.8);
    EXPECT_FALSE(fBox->mDrawCaret());
    EXPECT_EQ(fBox->mGetBlinkStart(), 0.0);
}

TEST_F(tTextBoxTest, DrawsSelectionCaretAndTextWithOffsetsAndMask)
{
    fBox->mSetText(tString("abcdefghijklmnopqrst"));
    fBox->mGetMetaData()->mSetPropertyValue<int32_t>(fBox, tString("TextXOffset"), 3);
    fBox->mGetMetaData()->mSetPropertyValue<int32_t>(fBox, tString("TextYOffset"), 1);
    fBox->mGetMetaData()->mSetPropertyValue<bool>(fBox, tString("TextHidden"), true);
    // Select the last three: the line scrolls left by 65 (element x -63).
    mKeys({{kEngineKeyEnd},
           {kEngineKeyArrowLeft, kShift},
           {kEngineKeyArrowLeft, kShift},
           {kEngineKeyArrowLeft, kShift}});
    const long lineX = fBox->mGetStringElementAt(0)->fX;
    EXPECT_EQ(lineX, -63);
    mFrameAt(0.1);
    ASSERT_TRUE(fBox->mDrawCaret());
    const std::vector<tDrawCall> calls = mRender(fBox);
    std::vector<std::string> seen;
    for (const tDrawCall& call : calls)
    {
        // The draw calls are told apart by color: blue rects are the highlight, and black rects 2
        // wide are the caret.
        if (call.fKind == "rect" && call.fColor == tColor(0, 0, 255, 255))
            seen.push_back("highlight " + gRectText(call.fRect));
        else if (call.fKind == "rect" && call.fColor == tColor(0, 0, 0, 255) &&
                 call.fRect.fWidth == 2)
            seen.push_back("caret " + gRectText(call.fRect));
        else if (call.fKind == "text")
            seen.push_back("text " + call.fText + " " + gRectText(call.fRect));
    }
    // Highlight from the line's current x plus 17 asterisks, 3 wide.
    const std::string highlight = "highlight " + std::to_string(lineX + 8 * 17 + 3) + ",2 24x16";
    const std::vector<std::string> expected = {
        highlight,
        "caret " + std::to_string(fBox->mGetCaretX() + 3) + ",2 2x16",
        "text ******************** " + std::to_string(lineX + 3) + ",2 100x20",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(fBox->mGetCaretX(), lineX + 8 * 17);

    // Under a disabled parent the text takes the disabled font.
    tFont disabled;
    fBox->mGetDisabledFont(disabled);
    // The disabled state comes from the parent layout, which is enabled again so later draws use
    // the normal font.
    fLayout->mSetEnabled(false);
    bool found = false;
    for (const tDrawCall& call : mRender(fBox))
        if (call.fKind == "text")
        {
            found = true;
            EXPECT_EQ(call.fFont, disabled);
        }
    EXPECT_TRUE(found);
    fLayout->mSetEnabled(true);
}

TEST_F(tTextBoxTest, SomethingToDrawAndFontChanges)
{
    auto* box = mAdd(new tTextBox(), 0, 100, 80, 30);
    // A default white background counts as something to draw; a fully transparent color with no
    // text does not.
    EXPECT_TRUE(box->mHasSomethingToDraw()); // white by default
    box->mSetColor(tColor(0, 0, 0, 0));
    EXPECT_FALSE(box->mHasSomethingToDraw());
    box->mSetText(tString("a"));
    EXPECT_TRUE(box->mHasSomethingToDraw());
    // A new font: the box is one empty line of it high (16 on the kit).
    tFont font;
    box->mGetFont(font);
    // Setting a font sizes the box to one empty line of it, 16 on the kit.
    box->mSetFont(font);
    EXPECT_EQ(box->mGetActualHeight(true), 16);
    fLayout->mRemoveControl(box);
    delete box;
}

TEST_F(tTextBoxTest, MadeFromLayoutText)
{
    tUIXmlSerializer serializer;
    const std::string text = "<UserInterface><TextBox InputType='Numeric' InputSizeLimit='4' "
                             "BackspaceEnabled='False'>abc</TextBox></UserInterface>";
    std::vector<unsigned char> bytes(text.begin(), text.end());
    std::unique_ptr<tUIControl> root(serializer.mLoadControlFromBuffer(bytes.data(), bytes.size()));
    ASSERT_NE(root, nullptr);
    auto* box = dynamic_cast<tTextBox*>(root.get());
    // The loader may return the text box itself or a root holding it, so both are tried.
    if (box == nullptr && root->mGetControlCount() > 0)
        box = dynamic_cast<tTextBox*>(root->mGetControlAt(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U16(box->mGetText()), u"abc");
    // The InputType, InputSizeLimit and BackspaceEnabled attributes in the layout text set the
    // filter, the limit and backspace.
    EXPECT_EQ(box->mGetFilterType(), kTextBoxFilterNumeric);
    EXPECT_EQ(box->mGetInputSizeLimit(), 4);
    EXPECT_FALSE(box->mIsBackspaceEnabled());
}
