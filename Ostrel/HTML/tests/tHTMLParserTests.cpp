// The tokenizer through a handler that writes every event as a line of text.

#include "HTML/tHTMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A null UTF-8 pointer becomes an empty string, so events with empty text still compare.
std::string Text(const tString& text)
{
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

// Names are separated by single spaces once the first has been added, so tags b and i give "[b
// i]".
std::string Stack(const std::vector<tHTMLTag>& tags)
{
    std::string out = "[";
    for (const tHTMLTag& tag : tags)
        out.append(out.size() > 1 ? " " : "").append(Text(tag.mGetName()));
    return out + "]";
}

// Lines "open <name> <stack> '<text>' {<contents>}", "close ..." and
// "end <stack> '<text>'"; stops at the tag named in fStopAt.
class tRecordingHandler : public tHTMLHandler
{
public:
    void mOnTagOpen(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags, const tString& text,
                    bool& stop, const tString& contents) override
    {
        mRecord("open", tag, openTags, text, stop, contents);
    }
    void mOnTagClose(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                     const tString& text, bool& stop, const tString& contents) override
    {
        mRecord("close", tag, openTags, text, stop, contents);
    }
    void mOnEnd(const std::vector<tHTMLTag>& openTags, const tString& text) override
    {
        // The end event has no tag and no contents, only the stack left open and the remaining
        // text.
        fEvents.push_back("end " + Stack(openTags) + " '" + Text(text) + "'");
    }

    // Empty means the handler never asks the parser to stop.
    std::string fStopAt;
    std::vector<std::string> fEvents;
    // Copies of every tag seen, opening and closing alike, in event order, so attributes can be
    // checked after the parse.
    std::vector<tHTMLTag> fTags;

private:
    void mRecord(const char* kind, const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                 const tString& text, bool& stop, const tString& contents)
    {
        fEvents.push_back(std::string(kind) + " " + Text(tag.mGetName()) + " " + Stack(openTags) +
                          " '" + Text(text) + "' {" + Text(contents) + "}");
        fTags.push_back(tag);
        // stop is written on every event, so it is false unless this tag's name equals fStopAt
        // exactly, in the lower case the parser delivers.
        stop = !fStopAt.empty() && Text(tag.mGetName()) == fStopAt;
    }
};

// Runs one whole parse with a fresh handler and parser and returns its event lines.
std::vector<std::string> Parse(const char* utf8, long flags = 0, const std::string& stopAt = "")
{
    tRecordingHandler handler;
    handler.fStopAt = stopAt;
    tHTMLParser parser;
    parser.mSetHandler(&handler).mParseHTML(tString(reinterpret_cast<const unsigned char*>(utf8)),
                                            flags);
    return handler.fEvents;
}

struct tParseCase
{
    const char* fName;
    const char* fInput;
    long fFlags;
    const char* fStopAt;
    std::vector<std::string> fEvents;
};

TEST(tHTMLParserTest, EventsOfEveryShapeOfText)
{
    // The expected lines show the stack before the tag is pushed at an open event and before it is
    // popped at a close event, as in "<ul><li>x</li></ul>". A closing tag keeps its own name even
    // when it pops another. After a stop, the end event gets the stack from before the stopping
    // tag and the raw text from where that tag's preceding text began: "a<stop>b<c>d" ends with
    // all of it.
    const tParseCase cases[] = {
        {"text around a tag",
         "a<b>b</b>c",
         0,
         "",
         {"open b [] 'a' {b}", "close b [b] 'b' {b}", "end [] 'c'"}},
        {"closing tag with none open",
         "x</i>y<b>z",
         0,
         "",
         {"open b [] 'x</i>y' {b}", "end [b] 'z'"}},
        {"< without >", "a < b <c", 0, "", {"end [] 'a < b <c'"}},
        {"empty tag name", "a< >b<>c</ >", 0, "", {"end [] 'a< >b<>c</ >'"}},
        {"names in lower case, contents raw",
         "<B>x</ Bold >",
         0,
         "",
         {"open b [] '' {B}", "close bold [b] 'x' { Bold }", "end [] ''"}},
        {"white space collapsed",
         "two\t\nwords <i>  and \r\n</i>  end  ",
         0,
         "",
         {"open i [] 'two words ' {i}", "close i [i] ' and' {i}", "end [] ' end'"}},
        {"white space kept",
         "two\t\nwords<i> x </i>  ",
         tHTMLParser::kKeepWhitespace,
         "",
         {"open i [] 'two\t\nwords' {i}", "close i [i] ' x ' {i}", "end [] '  '"}},
        {"open tags at every call",
         "<ul><li>x</li></ul>",
         0,
         "",
         {"open ul [] '' {ul}", "open li [ul] '' {li}", "close li [ul li] 'x' {li}",
          "close ul [ul] '' {ul}", "end [] ''"}},
        {"a closing tag pops the innermost",
         "<b><i>x</b>y",
         0,
         "",
         {"open b [] '' {b}", "open i [b] '' {i}", "close b [b i] 'x' {b}", "end [b] 'y'"}},
        {"stop at an opening tag",
         "a<stop>b<c>d",
         0,
         "stop",
         {"open stop [] 'a' {stop}", "end [] 'a<stop>b<c>d'"}},
        {"stop at a closing tag",
         "<p>x</stop>y<q>",
         0,
         "stop",
         {"open p [] '' {p}", "close stop [p] 'x' {stop}", "end [p] 'x</stop>y<q>'"}},
        {"characters beyond Latin-1",
         "caf\xC3\xA9 <b>\xE2\x82\xAC</b> \xF0\x9F\x98\x80",
         0,
         "",
         {"open b [] 'caf\xC3\xA9 ' {b}", "close b [b] '\xE2\x82\xAC' {b}",
          "end [] ' \xF0\x9F\x98\x80'"}},
        {"empty text", "", 0, "", {"end [] ''"}},
    };
    for (const tParseCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // The whole event list is compared, so an extra or a missing event also fails the case.
        EXPECT_EQ(Parse(c.fInput, c.fFlags, c.fStopAt), c.fEvents);
    }
}

TEST(tHTMLParserTest, AttributesOfOpeningTags)
{
    tRecordingHandler handler;
    tHTMLParser parser;
    // "Href=second" lower-cases to a name already present, so href keeps its first, quoted value,
    // space included.
    parser.mSetHandler(&handler).mParseHTML(
        tString("<A HREF=\"http://x/y z\" target = _blank checked Href=second>t</a><br/>"
                "<img src=\"p.png\" />"),
        0);
    // Four events: the opening of a, its closing, br/ and img.
    ASSERT_EQ(handler.fTags.size(), 4u);
    const tHTMLTag& link = handler.fTags[0];
    EXPECT_EQ(Text(link.mGetName()), "a");
    // href, target and checked; the repeated Href adds nothing.
    ASSERT_EQ(link.mGetAttributes().size(), 3u);
    ASSERT_NE(link.mFindAttribute(tString("href")), nullptr);
    EXPECT_EQ(Text(*link.mFindAttribute(tString("href"))), "http://x/y z");
    EXPECT_EQ(Text(*link.mFindAttribute(tString("target"))), "_blank");
    // An attribute with no "=" gets an empty value.
    EXPECT_EQ(Text(*link.mFindAttribute(tString("checked"))), "");
    EXPECT_EQ(link.mFindAttribute(tString("title")), nullptr);
    // fTags[1] is the closing tag of a, which carries no attributes.
    EXPECT_TRUE(handler.fTags[1].mGetAttributes().empty());
    // The name is the first run without white space, so "br/" stays whole.
    EXPECT_EQ(Text(handler.fTags[2].mGetName()), "br/");
    EXPECT_EQ(Text(handler.fTags[3].mGetName()), "img");
    // The lone "/" before ">" does not become an attribute.
    ASSERT_EQ(handler.fTags[3].mGetAttributes().size(), 1u);
    EXPECT_EQ(Text(*handler.fTags[3].mFindAttribute(tString("src"))), "p.png");
}

TEST(tHTMLParserTest, CollapsingWhiteSpace)
{
    // "a " keeps its single trailing space, but "a", then a tab, and "a" with two spaces lose
    // their runs, because only a final run that is exactly one space survives; so "  " becomes
    // empty while " " stays.
    const std::pair<const char*, const char*> cases[] = {
        {"a  b", "a b"}, {"a b", "a b"}, {"\t\na", " a"},     {"a ", "a "},
        {"a  ", "a"},    {"a\t", "a"},   {"a\r\n", "a"},      {" ", " "},
        {"  ", ""},      {"", ""},       {"x\ty z", "x y z"},
    };
    for (const auto& [input, expected] : cases)
    {
        SCOPED_TRACE(input);
        tString text(input);
        tHTMLParser::mCollapseWhitespace(text);
        EXPECT_EQ(Text(text), expected);
    }
}

// Each "<" looks ahead only as far as the last ">", so text full of "<" and
// without a ">" after them is read in one pass, however long it is.
TEST(tHTMLParserTest, ManyAngleBracketsWithoutAnEnd)
{
    std::string tail;
    for (int i = 0; i < 200000; ++i)
        tail += "a<";
    const std::string all = "<b>x</b>" + tail;
    tString text;
    // Set with a count because the text is built at run time: 400,000 characters follow the b
    // element.
    text.mSetString(all.data(), static_cast<long>(all.size()));
    tRecordingHandler handler;
    tHTMLParser parser;
    parser.mSetHandler(&handler).mParseHTML(text, 0);
    // The open and close of b, then one end event holding the whole tail.
    ASSERT_EQ(handler.fEvents.size(), 3u);
    EXPECT_EQ(handler.fEvents[1], "close b [b] 'x' {b}");
    // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print both long strings.
    EXPECT_TRUE(handler.fEvents[2] == "end [] '" + tail + "'");
}

TEST(tHTMLParserTest, ParsingAgainStartsWithNoTagOpen)
{
    tRecordingHandler handler;
    tHTMLParser parser;
    parser.mSetHandler(&handler);
    // The b tag is still open when this parse ends.
    parser.mParseHTML(tString("<b>left open"), 0);
    // Drops the first parse's events, so only the second parse's events are compared.
    handler.fEvents.clear();
    parser.mParseHTML(tString("x</b>y"), 0);
    // With the stack emptied, "</b>" closes nothing and stays in the end text.
    EXPECT_EQ(handler.fEvents, std::vector<std::string>{"end [] 'x</b>y'"});
}

} // namespace
