/*
 * Tests how tUIWrappedText splits runs of text into lines, measures them and draws them, using the
 * test graphics interface. Most tests are table-driven: a case's runs are appended with Append,
 * wrapped with mWrap, and the result is read back with Lines or captured with gDrawnTexts. Each
 * result is then compared with the expected lines or drawn texts. The remaining tests cover
 * base-element bookkeeping and clearing, the ellipsis piece, how much measuring a wrap costs as
 * the text grows, and large or unusual input that must still wrap and draw.
 */
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/Text/tUINewlineWrapElement.h"
#include "UserInterface/Text/tUIStringWrapElement.h"
#include "UserInterface/Text/tUIWrapLine.h"
#include "UserInterface/Text/tUIWrappedText.h"
#include "tWrappedTextTestSupport.h"

#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Passed as the maximum height when a case sets no height limit.
constexpr unsigned long kNoHeight = tUIWrapElement::kNoHeightLimit;
// Passed as the flags argument of mWrap to keep every space.
constexpr long kKeep = tUIWrapElement::kPreserveWhitespace;

// One base element: a string in a font and at an indent, or a line break.
struct tRun
{
    const char* fText = nullptr; // null: a line break
    // Passed as the indent of mAppendString; a line break ignores it.
    long fIndent = 0;
    // Becomes the font's style bits, for strings and line breaks alike.
    uint32_t fStyle = 0;
};

// A default run: its null text makes Append add a newline element.
tRun Break()
{
    return tRun{};
}

// A default font with only its style bits set, so runs differ only in style.
tFont FontWithStyle(uint32_t style)
{
    tFont font;
    font.fStyleBits = style;
    return font;
}

// Adds runs in order, so base elements keep the order they have in the table.
void Append(tUIWrappedText& wrapped, const std::vector<tRun>& runs)
{
    for (const tRun& run : runs)
    {
        if (run.fText == nullptr)
            wrapped.mAppendNewline(FontWithStyle(run.fStyle));
        else
            wrapped.mAppendString(gText(run.fText), FontWithStyle(run.fStyle), run.fIndent);
    }
}

// One wrapped line as the tests see it; operator== lets EXPECT_EQ compare whole vectors of lines.
struct tLine
{
    std::string fText;
    long fWidth;
    long fHeight;
    bool operator==(const tLine& other) const
    {
        return fText == other.fText && fWidth == other.fWidth && fHeight == other.fHeight;
    }
};

// Lets gtest print a failing line as "text" WxH instead of raw bytes.
void PrintTo(const tLine& line, std::ostream* out)
{
    *out << "\"" << line.fText << "\" " << line.fWidth << "x" << line.fHeight;
}

// Reads back every line from index 0 up to mGetWrappedLines(), taking the text from the wrapped
// text and the sizes from the line object.
std::vector<tLine> Lines(const tUIWrappedText& wrapped)
{
    std::vector<tLine> lines;
    for (long i = 0; i < wrapped.mGetWrappedLines(); ++i)
    {
        tString text;
        wrapped.mGetTextFromWrappedLine(i, text);
        const tUIWrapLine* line = wrapped.mGetWrappedLine(i);
        lines.push_back({gStringUTF8(text), line->mGetWidth(), line->mGetHeight()});
    }
    return lines;
}

struct tWrapCase
{
    const char* fName;
    std::vector<tRun> fRuns;
    // 0 and the largest long value both act as no width limit in the cases below.
    unsigned long fWidth;
    std::vector<tLine> fLines;
    long fFlags = 0;
    // A maximum height of 0 lays out nothing, while kNoHeight sets no limit.
    unsigned long fMaxHeight = kNoHeight;
    bool fEllipsis = false;
};

// Characters are 8 pixels wide and lines 16 high. Each line's text keeps the
// space it ends with; its width leaves that space out.
const tWrapCase kWrapCases[] = {
    {"words that fit share a line", {{"one two"}}, 80, {{"one two", 56, 16}}},
    {"a word that does not fit starts the next line",
     {{"hello world"}},
     48,
     {{"hello ", 40, 16}, {"world", 40, 16}}},
    {"several lines",
     {{"aa bb cc dd ee"}},
     40,
     {{"aa bb ", 40, 16}, {"cc dd ", 40, 16}, {"ee", 16, 16}}},
    {"a word wider than the width overflows a line of its own",
     {{"abcdefghij"}},
     40,
     {{"abcdefghij", 80, 16}}},
    {"an overflowing word in the middle",
     {{"ab abcdefghij cd"}},
     40,
     {{"ab ", 16, 16}, {"abcdefghij ", 80, 16}, {"cd", 16, 16}}},
    {"what follows an overflowing word fills the next line",
     {{"abcdefghij klm nop"}},
     64,
     {{"abcdefghij ", 88, 16}, {"klm nop", 56, 16}}},
    {"no width limit breaks only at line feeds",
     {{"one two three four\nfive six"}},
     0,
     {{"one two three four", 144, 16}, {"five six", 64, 16}}},
    {"the largest width is no limit either",
     {{"one two three four"}},
     2147483647,
     {{"one two three four", 144, 16}}},
    {"no width limit and line-break elements",
     {{"one"}, Break(), {"two"}},
     0,
     {{"one", 24, 16}, {"two", 24, 16}}},
    {"two line feeds leave an empty line of the line height",
     {{"a\n\nb"}},
     0,
     {{"a", 8, 16}, {"", 0, 16}, {"b", 8, 16}}},
    {"a line feed ends a line even when the text fits",
     {{"aa bb\ncc"}},
     400,
     {{"aa bb", 40, 16}, {"cc", 16, 16}}},
    {"a trailing line feed leaves no empty last line", {{"a\n"}}, 0, {{"a", 8, 16}}},
    {"a trailing line break leaves no empty last line", {{"a"}, Break()}, 0, {{"a", 8, 16}}},
    {"the space before a line feed takes no room",
     {{"ab \ncd"}},
     0,
     {{"ab ", 16, 16}, {"cd", 16, 16}}},
    {"a line after a line feed loses one leading space",
     {{"a\n  b"}},
     0,
     {{"a", 8, 16}, {" b", 16, 16}}},
    {"a line after a wrap loses one leading space and keeps a second",
     {{"abcdefghij   klm"}},
     64,
     {{"abcdefghij ", 88, 16}, {" klm", 32, 16}}},
    {"preserved whitespace keeps every space",
     {{"abcdefghij   klm"}},
     64,
     {{"abcdefghij", 80, 16}, {"   klm", 48, 16}},
     kKeep},
    {"preserved whitespace at a line end",
     {{"aaaa  bbbb"}},
     48,
     {{"aaaa  ", 40, 16}, {"bbbb", 32, 16}},
     kKeep},
    {"carriage returns are spaces", {{"a\r\nb"}}, 0, {{"a\r", 8, 16}, {"b", 8, 16}}},
    {"a second run that does not fit starts a new line",
     {{"aaaa"}, {"bbbbb", 0, tFont::kBold}},
     64,
     {{"aaaa", 32, 16}, {"bbbbb", 40, 16}}},
    {"a second run that fits shares the line",
     {{"aaaa "}, {"bbb", 0, tFont::kBold}},
     64,
     {{"aaaa bbb", 64, 16}}},
    {"an indented piece counts from the line's start", {{"abcdef", 30}}, 0, {{"abcdef", 78, 16}}},
    {"ellipsis where the next word no longer fits",
     {{"aaa bbb ccc ddd eee fff"}},
     64,
     {{"aaa bbb ", 56, 16}, {"ccc ddd…", 64, 16}},
     0,
     32,
     true},
    {"ellipsis drops later runs too",
     {{"aaa bbb ccc ddd eee"}, {"more"}, {"text"}},
     64,
     {{"aaa bbb ", 56, 16}, {"ccc ddd…", 64, 16}},
     0,
     32,
     true},
    {"a maximum height without ellipsis cuts at the last whole line",
     {{"aaa bbb ccc ddd eee fff"}},
     64,
     {{"aaa bbb ", 56, 16}, {"ccc ddd ", 56, 16}},
     0,
     32},
    {"a maximum height of 0 lays out nothing", {{"aaa bbb"}}, 64, {}, 0, 0},
    {"an empty text has no lines", {{""}}, 64, {}},
};

// For example, "hello world" at width 48 gives "hello " 40 wide, because the trailing space is not
// counted. Adding "world" would need 40 + 8 + 40 = 88 pixels, which exceeds 48, so "world" starts
// the next line. The result is two lines of 16, for a total height of 32.
TEST(WrappedText, WrapsRunsIntoLines)
{
    for (const tWrapCase& c : kWrapCases)
    {
        // Names the failing case in gtest's output, because every case runs inside this one test.
        SCOPED_TRACE(c.fName);
        // A fresh interface and text per case, so no lines or measurements carry over between
        // cases.
        tUITestGraphicsInterface gi;
        tUIWrappedText wrapped;
        Append(wrapped, c.fRuns);
        const long height = wrapped.mWrap(c.fWidth, &gi, c.fFlags, c.fMaxHeight, c.fEllipsis);
        EXPECT_EQ(Lines(wrapped), c.fLines);
        // The expected height and width come from the table itself, so mWrap's return value and
        // the wrapped sizes must agree with the listed lines.
        long sum = 0, widest = 0;
        for (const tLine& line : c.fLines)
        {
            sum += line.fHeight;
            widest = std::max(widest, line.fWidth);
        }
        EXPECT_EQ(height, sum);
        EXPECT_EQ(wrapped.mGetWrappedHeight(), sum);
        EXPECT_EQ(wrapped.mGetWrappedWidth(), widest);
    }
}

TEST(WrappedText, BaseElementsAndClearing)
{
    tUITestGraphicsInterface gi;
    tUIWrappedText wrapped;
    wrapped.mAppendString(gText("one two"), tFont(), 0);
    wrapped.mAppendElement(nullptr);
    wrapped.mAppendElements({new tUINewlineWrapElement(tFont()), nullptr,
                             new tUIStringWrapElement(gText("three"), tFont(), 0)});
    // Null elements are skipped: one string, a null, then a newline, a null and a string leave
    // exactly 3 base elements.
    EXPECT_EQ(wrapped.mGetBaseElementCount(), 3);
    EXPECT_EQ(wrapped.mWrap(0, &gi, 0, kNoHeight, false), 32);
    EXPECT_EQ(wrapped.mGetWrappedLines(), 2);
    // Indexes past either end return null rather than failing.
    EXPECT_EQ(wrapped.mGetWrappedLine(2), nullptr);
    EXPECT_EQ(wrapped.mGetWrappedLine(-1), nullptr);
    // An out-of-range index empties the output string instead of leaving its old contents.
    tString text = gText("stale");
    wrapped.mGetTextFromWrappedLine(5, text);
    EXPECT_TRUE(text.mIsEmpty());

    // Pieces refer to their base element and take its indent.
    const tUIWrapElement* piece = wrapped.mGetWrappedLine(0)->mGetElement(0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->mWrapElementType(), tUIWrapElement::kString);
    ASSERT_NE(piece->mGetSource(), nullptr);
    EXPECT_EQ(piece->mGetSource()->mGetSource(), nullptr);
    // The newline element ends up as the second piece of the line it ends.
    EXPECT_EQ(wrapped.mGetWrappedLine(0)->mGetElement(1)->mWrapElementType(),
              tUIWrapElement::kNewline);

    // Clearing wrapped elements drops the lines and the height but keeps the base elements for the
    // next wrap.
    wrapped.mClearWrappedElements();
    EXPECT_EQ(wrapped.mGetWrappedLines(), 0);
    EXPECT_EQ(wrapped.mGetWrappedHeight(), 0);
    EXPECT_EQ(wrapped.mGetBaseElementCount(), 3);
    wrapped.mWrap(0, &gi, 0, kNoHeight, false);
    // Clearing base elements also drops the lines, so a later wrap yields height 0.
    wrapped.mClearBaseElements();
    EXPECT_EQ(wrapped.mGetBaseElementCount(), 0);
    EXPECT_EQ(wrapped.mGetWrappedLines(), 0);
    EXPECT_EQ(wrapped.mWrap(100, &gi, 0, kNoHeight, false), 0);

    // Without a graphics interface nothing can be measured or drawn.
    wrapped.mAppendString(gText("x"), tFont(), 0);
    // Without a graphics interface, mWrap returns 0 and builds no lines; mDraw is then called with
    // null and must return without drawing.
    EXPECT_EQ(wrapped.mWrap(100, nullptr, 0, kNoHeight, false), 0);
    EXPECT_EQ(wrapped.mGetWrappedLines(), 0);
    wrapped.mDraw(nullptr, 0, 0, kHorzTextAlignmentLeft, kVertTextAlignmentTop, 10, 10);
}

struct tDrawCase
{
    const char* fName;
    std::vector<tRun> fRuns;
    unsigned long fWrapWidth;
    eHorzTextAlignment fHorizontal;
    eVertTextAlignment fVertical;
    // Read by mDraw as left, top, width and height.
    tUIRect fBox;
    std::vector<std::string> fTexts;
};

// "aaaa bb" at 40 pixels: "aaaa " 32 wide over "bb" 16 wide, 32 high.
const tDrawCase kDrawCases[] = {
    {"left and top",
     {{"aaaa bb"}},
     40,
     kHorzTextAlignmentLeft,
     kVertTextAlignmentTop,
     {10, 20, 100, 50},
     {"text \"aaaa \" at 10,20 40x16", "text \"bb\" at 10,36 16x16"}},
    {"centre and middle",
     {{"aaaa bb"}},
     40,
     kHorzTextAlignmentCenter,
     kVertTextAlignmentMiddle,
     {10, 20, 100, 50},
     {"text \"aaaa \" at 44,29 40x16", "text \"bb\" at 52,45 16x16"}},
    {"right and bottom end at the box's edges",
     {{"aaaa bb"}},
     40,
     kHorzTextAlignmentRight,
     kVertTextAlignmentBottom,
     {10, 20, 100, 50},
     {"text \"aaaa \" at 78,38 40x16", "text \"bb\" at 94,54 16x16"}},
    {"justified lines end at the right edge",
     {{"aaaa bb"}},
     40,
     kHorzTextAlignmentJustify,
     kVertTextAlignmentTop,
     {10, 20, 100, 50},
     {"text \"aaaa \" at 78,20 40x16", "text \"bb\" at 94,36 16x16"}},
    {"centred lines wider than the box start left of it; halves truncate toward zero",
     {{"aaaa bb"}},
     40,
     kHorzTextAlignmentCenter,
     kVertTextAlignmentMiddle,
     {10, 20, 20, 1},
     {"text \"aaaa \" at 4,5 40x16", "text \"bb\" at 12,21 16x16"}},
    {"runs in their own fonts follow each other",
     {{"ab "}, {"cd", 0, tFont::kBold}, {" ef", 0, tFont::kItalic}},
     0,
     kHorzTextAlignmentLeft,
     kVertTextAlignmentTop,
     {0, 0, 100, 100},
     {"text \"ab \" at 0,0 24x16", "text \"cd\" at 24,0 16x16 style 2",
      "text \" ef\" at 40,0 24x16 style 1"}},
    {"an indented piece starts at its indent",
     {{"abcdef", 30}},
     0,
     kHorzTextAlignmentLeft,
     kVertTextAlignmentTop,
     {0, 0, 200, 16},
     {"text \"abcdef\" at 30,0 48x16"}},
    {"an indented line aligned right",
     {{"abcdef", 30}},
     0,
     kHorzTextAlignmentRight,
     kVertTextAlignmentTop,
     {0, 0, 200, 16},
     {"text \"abcdef\" at 122,0 48x16"}},
    {"an indented piece never starts left of its indent",
     {{"abcdef", 30}},
     0,
     kHorzTextAlignmentCenter,
     kVertTextAlignmentTop,
     {0, 0, 40, 16},
     {"text \"abcdef\" at 30,0 48x16"}},
    {"a piece behind a shorter indent follows the line",
     {{"abcdef"}, {"gh", 20}},
     0,
     kHorzTextAlignmentLeft,
     kVertTextAlignmentTop,
     {0, 0, 200, 16},
     {"text \"abcdef\" at 0,0 48x16", "text \"gh\" at 48,0 16x16"}},
    {"line breaks draw nothing",
     {{"a"}, Break(), Break(), {"b"}},
     0,
     kHorzTextAlignmentLeft,
     kVertTextAlignmentTop,
     {0, 0, 100, 100},
     {"text \"a\" at 0,0 8x16", "text \"b\" at 0,32 8x16"}},
};

// Each case is wrapped with no height limit and flags 0, then drawn into its box. For the narrow
// centred box {10,20,20,1}, the line "aaaa " is 32 wide, so x = 10 + (20 - 32) / 2 = 4 and y = 20
// + (1 - 32) / 2 = 20 - 15 = 5. The line "bb" lands at x = 10 + 2 = 12 and y = 5 + 16 = 21.
TEST(WrappedText, DrawsAlignedLines)
{
    for (const tDrawCase& c : kDrawCases)
    {
        SCOPED_TRACE(c.fName);
        tUITestGraphicsInterface gi;
        tUIWrappedText wrapped;
        Append(wrapped, c.fRuns);
        wrapped.mWrap(c.fWrapWidth, &gi, 0, kNoHeight, false);
        // The drawn width includes the trailing space, but alignment uses the line width, which
        // leaves that space out.
        EXPECT_EQ(gDrawnTexts(gi,
                              [&]
                              {
                                  wrapped.mDraw(&gi, c.fBox.fLeft, c.fBox.fTop, c.fHorizontal,
                                                c.fVertical, c.fBox.fWidth, c.fBox.fHeight);
                              }),
                  c.fTexts);
    }
}

// "aaa bbb" (56 pixels) plus the 8-pixel ellipsis fills the 64-pixel box exactly, so even right
// alignment puts it at x = 0, and the whole line is drawn as one text.
TEST(WrappedText, TheEllipsisPieceDrawsItsOwnText)
{
    tUITestGraphicsInterface gi;
    tUIWrappedText wrapped;
    wrapped.mAppendString(gText("aaa bbb ccc ddd eee"), tFont(), 0);
    wrapped.mWrap(64, &gi, 0, 16, true);
    EXPECT_EQ(gDrawnTexts(gi,
                          [&] {
                              wrapped.mDraw(&gi, 0, 0, kHorzTextAlignmentRight,
                                            kVertTextAlignmentTop, 64, 16);
                          }),
              std::vector<std::string>{"text \"aaa bbb…\" at 0,0 64x16"});

    // Nothing but the ellipsis fits.
    tUIWrappedText narrow;
    narrow.mAppendString(gText("a b"), tFont(), 0);
    // Even "a" plus the ellipsis would need 16 pixels, which exceeds 8, so the single line holds
    // only the ellipsis, 8 wide.
    narrow.mWrap(8, &gi, 0, 16, true);
    ASSERT_EQ(narrow.mGetWrappedLines(), 1);
    tString text;
    narrow.mGetTextFromWrappedLine(0, text);
    EXPECT_EQ(gStringUTF8(text), "…");
    EXPECT_EQ(narrow.mGetWrappedWidth(), 8);
}

// A paragraph of words from one to nine letters, without line feeds.
tString Paragraph(long length)
{
    std::string text;
    // Keeps adding words until the text reaches the requested length; the last word may overshoot.
    for (long word = 0; long(text.size()) < length; ++word)
    {
        // Word k has 1 + (7k mod 9) copies of one letter, and the letter cycles through a to z.
        // Word 0 is "a", word 1 is eight b's and word 2 is six c's.
        text.append(size_t(1 + word * 7 % 9), char('a' + word % 26));
        text += ' ';
    }
    // Trims the overshoot so the text is exactly length characters, which may cut the last word or
    // drop its space.
    text.resize(size_t(length));
    return gLongText(text);
}

// Counted through the kit's graphics interface.
long MeasuredCharacters(const tString& text, unsigned long width)
{
    // A fresh interface, so the count covers this one wrap only.
    tUITestGraphicsInterface gi;
    tUIWrappedText wrapped;
    wrapped.mAppendString(text, tFont(), 0);
    wrapped.mWrap(width, &gi, 0, kNoHeight, false);
    return gi.fMeasuredCharacters;
}

TEST(WrappedText, MeasuringGrowsWithTheTextNotItsSquare)
{
    const tString longText = Paragraph(100000);
    const tString shortText = longText.mSubStr(0, 10000);

    // Without a limit each piece is measured once.
    EXPECT_LE(MeasuredCharacters(longText, 0), 3 * 100000);
    EXPECT_LE(MeasuredCharacters(longText, 2147483647), 3 * 100000);

    const long shortMeasured = MeasuredCharacters(shortText, 400);
    // The long text is ten times the short one. Allowing 11 times the short count accepts linear
    // growth but fails quadratic growth, which would be about 100 times.
    EXPECT_LE(MeasuredCharacters(longText, 400), 11 * shortMeasured);

    // One word as long as the text, and a run of spaces cut with an ellipsis.
    const tString word = gLongText(std::string(100000, 'w'));
    // A single 100000-character word overflows every line at width 400 and must still be measured
    // a bounded number of times per character.
    EXPECT_LE(MeasuredCharacters(word, 400), 3 * 100000);
    tUITestGraphicsInterface gi;
    tUIWrappedText spaces;
    spaces.mAppendString(gLongText("a" + std::string(100000, ' ') + "b"), tFont(), 0);
    // Preserved spaces, a 16-pixel height limit and the ellipsis must cut the text to one line
    // without measuring the spaces over and over.
    spaces.mWrap(400, &gi, kKeep, 16, true);
    EXPECT_EQ(spaces.mGetWrappedLines(), 1);
    EXPECT_LE(gi.fMeasuredCharacters, 20 * 100000);
}

TEST(WrappedText, HugeAndOddTextsWrapAndDraw)
{
    std::string odd;
    for (int i = 0; i < 20000; ++i)
        odd += "\n \r\tx"[i % 5];
    odd += std::string(5000, '\n');
    for (unsigned long width : {0ul, 1ul, 8ul, 400ul})
        for (long flags : {0L, kKeep})
        {
            tUITestGraphicsInterface gi;
            tUIWrappedText wrapped;
            // A negative indent, then a large indent with a paragraph, must both wrap.
            wrapped.mAppendString(gLongText(odd), tFont(), -5);
            wrapped.mAppendString(Paragraph(30000), tFont(), 1000);
            wrapped.mAppendNewline(tFont());
            // Ellipsis is turned on only at width 8, and with no height limit.
            wrapped.mWrap(width, &gi, flags, kNoHeight, width == 8);
            EXPECT_GT(wrapped.mGetWrappedLines(), 0);
            EXPECT_FALSE(gDrawnTexts(gi,
                                     [&] {
                                         wrapped.mDraw(&gi, 0, 0, kHorzTextAlignmentCenter,
                                                       kVertTextAlignmentMiddle, 300, 300);
                                     })
                             .empty());
        }
}

} // namespace
