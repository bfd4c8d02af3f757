/*
 * Checks the HTML handler end to end. Each table case parses mark-up through the tag parser into a
 * wrapped text, wraps it with no width limit and whitespace kept, and compares a line-by-line
 * description of its runs. Further tests check that a parse empties earlier runs, how whitespace
 * collapses, how the default style and the style stack interact, and that broken or very large
 * mark-up still yields runs, lines and drawn text.
 */
#include "UserInterface/Text/tUIWrappedTextHTMLHandler.h"

#include "HTML/tHTMLParser.h"
#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/tString.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/Text/tUIStringWrapElement.h"
#include "UserInterface/Text/tUIWrapLine.h"
#include "UserInterface/Text/tUIWrappedText.h"
#include "tWrappedTextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr long kLevelIndent = 30;
constexpr long kItemIndent = 20;

// A new handler for each parse, so each parse also empties what the wrapped text held before.
void Parse(tUIWrappedText& wrapped, const tString& html, long flags = 0)
{
    tUIWrappedTextHTMLHandler handler(&wrapped, tUIHTMLStyle(), kLevelIndent, kItemIndent);
    tHTMLParser parser;
    parser.mSetHandler(&handler).mParseHTML(html, flags);
}

// Each line as its runs, "|" between them: the text, then {style bits} and
// @indent when not 0. Line breaks show only as the lines they end.
std::vector<std::string> Describe(tUIWrappedText& wrapped, tUIGraphicsInterface& gi)
{
    // Width 0 breaks only at line breaks, and whitespace is kept, so each described line holds
    // exactly the runs the handler made, with their spaces.
    wrapped.mWrap(0, &gi, tUIWrapElement::kPreserveWhitespace, tUIWrapElement::kNoHeightLimit,
                  false);
    std::vector<std::string> lines;
    for (long i = 0; i < wrapped.mGetWrappedLines(); ++i)
    {
        const tUIWrapLine* line = wrapped.mGetWrappedLine(i);
        std::string text;
        for (long e = 0; e < line->mGetElementCount(); ++e)
        {
            const auto* piece = dynamic_cast<const tUIStringWrapElement*>(line->mGetElement(e));
            if (piece == nullptr)
                continue;
            // The style bits are read from the base element, since only base elements own a font.
            const auto* source = dynamic_cast<const tUIStringWrapElement*>(piece->mGetSource());
            if (!text.empty())
                text += "|";
            text += gStringUTF8(piece->mGetText());
            if (source != nullptr && source->mGetFont()->fStyleBits != 0)
                text += "{" + std::to_string(source->mGetFont()->fStyleBits) + "}";
            // A piece keeps the indent of the run it was cut from, so this shows the handler's
            // indent for that run.
            if (piece->mGetIndent() != 0)
                text += "@" + std::to_string(piece->mGetIndent());
        }
        lines.push_back(text);
    }
    return lines;
}

// One table case: a name for the trace, the mark-up, and the expected lines as Describe writes
// them. In the list cases the first line is empty because the first item's break ends a line with
// nothing on it. "a<br/>b" is not matched as a br, so it comes back as the three runs "<", its
// contents and ">".
struct tHTMLCase
{
    const char* fName;
    const char* fHTML;
    std::vector<std::string> fLines;
};

// Indents: 30 a list level, 20 more for an item's text.
const tHTMLCase kHTMLCases[] = {
    {"a bold word between plain ones", "one <b>two</b> three", {"one |two{2}| three"}},
    {"bold and italic together", "<b><i>x</i></b>", {"x{3}"}},
    {"closing in the wrong order removes the newest style", "<b><i>x</b>y</i>z", {"x{3}|y{2}|z"}},
    {"underlined", "<u>u</u>", {"u{4}"}},
    {"tags in any case", "<B>x</B><I>y</I>", {"x{2}|y{1}"}},
    {"a line break", "a<br>b", {"a", "b"}},
    {"an ordered list",
     "<ol><li>a</li><li>b</li><li>c</li></ol>",
     {"", "1.@30|a@50", "2.@30|b@50", "3.@30|c@50"}},
    {"a nested unordered list",
     "<ol><li>a<ul><li>b</li></ul></li><li>c</li></ol>",
     {"", "1.@30|a@50", "-@60|b@80", "2.@30|c@50"}},
    {"an item outside a list", "<li>x</li>", {"", "-@30|x@50"}},
    {"text after an unclosed item is not indented", "<ul><li>a", {"", "-@30|a"}},
    {"a br written with a slash is text", "a<br/>b", {"a|<|br/|>|b"}},
    {"an unknown tag is shown as written",
     "<font color=\"red\">x</font>",
     {"<|font color=\"red\"|>|x|</|font|>"}},
    {"an empty text", "", {}},
    // The closing br ends the "i"; the last closing tag finds none open and
    // stays in the text.
    {"text before a closing br is kept", "<i>a</br>b</i>", {"a{1}|b</i>{1}"}},
    {"an unclosed style lasts to the end", "<b>bold <i>to the end", {"bold {2}|to the end{3}"}},
    {"a closing tag with none open stays text", "a</b>b", {"a</b>b"}},
    {"a < without >", "a < b <c", {"a < b <c"}},
    {"a > alone", "a > b", {"a > b"}},
    {"an empty tag is text", "a <> b", {"a <> b"}},
};

// Each case gets its own graphics interface and wrapped text, and SCOPED_TRACE names the case when
// an expectation fails.
TEST(WrappedTextHTML, TagsBecomeRunsAndBreaks)
{
    for (const tHTMLCase& c : kHTMLCases)
    {
        SCOPED_TRACE(c.fName);
        tUITestGraphicsInterface gi;
        tUIWrappedText wrapped;
        Parse(wrapped, gText(c.fHTML));
        EXPECT_EQ(Describe(wrapped, gi), c.fLines);
    }
}

// Without the clearing in the handler's constructor, "old" would survive the empty parse and the
// count would be 1.
TEST(WrappedTextHTML, AnEmptyTextGivesNoRunsAndAParseStartsAfresh)
{
    tUIWrappedText wrapped;
    wrapped.mAppendString(gText("old"), tFont(), 0);
    Parse(wrapped, gText(""));
    EXPECT_EQ(wrapped.mGetBaseElementCount(), 0);
    // Two runs: "a" before the b tag, and "b" appended when the closing tag arrives; the tags
    // themselves add no elements.
    Parse(wrapped, gText("a<b>b</b>"));
    EXPECT_EQ(wrapped.mGetBaseElementCount(), 2);
}

TEST(WrappedTextHTML, WhitespaceCollapsesUnlessKept)
{
    tUITestGraphicsInterface gi;
    tUIWrappedText wrapped;
    // Without kKeepWhitespace the parser folds the spaces and the line feed into single spaces.
    // When they are kept, the line feed ends the first line at wrap time and the spaces stay in
    // the runs.
    Parse(wrapped, gText("a  \n b<b> c </b>"));
    EXPECT_EQ(Describe(wrapped, gi), std::vector<std::string>{"a b| c {2}"});
    Parse(wrapped, gText("a  \n b<b> c </b>"), tHTMLParser::kKeepWhitespace);
    EXPECT_EQ(Describe(wrapped, gi), (std::vector<std::string>{"a  ", " b| c {2}"}));
}

TEST(WrappedTextHTML, DefaultStyleAndStyleStack)
{
    tUIWrappedText wrapped;
    tFont big;
    big.fSize = 20;
    // The indents of 1 play no part here; only styles are checked.
    tUIWrappedTextHTMLHandler handler(&wrapped, tUIHTMLStyle(big), 1, 1);
    EXPECT_EQ(handler.mGetLastStyle().fSize, 20);
    handler.mAddNewFontWithStyle(tFont::kBold);
    handler.mAddNewFontWithStyle(tFont::kItalic);
    EXPECT_EQ(handler.mGetLastStyle().fStyleBits, uint32_t(tFont::kBold | tFont::kItalic));
    EXPECT_EQ(handler.mGetLastStyle().fSize, 20);
    tFont small;
    small.fSize = 8;
    // Open styles were copied from the old default when they opened, so changing the default
    // leaves the last style at size 20.
    handler.mSetDefaultStyle(small);
    EXPECT_EQ(handler.mGetDefaultStyle().fSize, 8);
    EXPECT_EQ(handler.mGetLastStyle().fSize, 20);
}

// Broken and huge mark-up still gives text, quickly, and wraps and draws.
TEST(WrappedTextHTML, BadAndHugeInputGivesText)
{
    // 5000 lists, items and bold styles nested and never closed, for depth.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<ul><li><b>x";
    std::string stray;
    // Stray brackets, and closing tags with nothing open, separated by 0 to 2 spaces.
    for (int i = 0; i < 20000; ++i)
        stray += "<</ <a </li></ol>>" + std::string(i % 3, ' ');
    std::string words;
    while (words.size() < 100000)
        words += "word <i>slanted</i> <br>and <u>more</u> ";
    // Also 100000 "<" in a row, and one tag whose name is 100000 letters long.
    const std::string texts[] = {deep, stray, words, std::string(100000, '<'),
                                 "<" + std::string(100000, 'b') + ">text"};
    for (const std::string& html : texts)
    {
        tUITestGraphicsInterface gi;
        tUIWrappedText wrapped;
        Parse(wrapped, gLongText(html));
        EXPECT_GT(wrapped.mGetBaseElementCount(), 0);
        // Wrapped at 400 with whitespace collapsed and drawn in a 400 box; each input must draw
        // some text.
        wrapped.mWrap(400, &gi, 0, tUIWrapElement::kNoHeightLimit, false);
        EXPECT_GT(wrapped.mGetWrappedLines(), 0);
        EXPECT_FALSE(gDrawnTexts(gi,
                                 [&] {
                                     wrapped.mDraw(&gi, 0, 0, kHorzTextAlignmentLeft,
                                                   kVertTextAlignmentTop, 400, 400);
                                 })
                         .empty());
    }
}

} // namespace
