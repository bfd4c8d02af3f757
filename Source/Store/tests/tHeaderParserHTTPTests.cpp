/*
 * Tests check how tHeaderParserHTTP handles raw HTTP response text. It should split the text into
 * blocks, each ended by an empty CRLF line, split each line into a name and values, and clamp
 * out-of-range indexes in its queries. The helpers flatten a parser into one compact string, so
 * each case is a single string comparison. Further tests cover reusing a parser through
 * mSetBuffer, UTF-8, UTF-16, wide and 8-bit input, and an input of more than a megabyte.
 */
#include "Source/Store/tHeaderParserHTTP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Converts through the UTF-8 view. A null pointer becomes an empty string, because building a
// std::string from a null pointer is undefined behaviour.
std::string Str(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

// Every block as "<code>{<name>:<value>|<value>; …}", blocks joined by blanks.
std::string Describe(const tHeaderParserHTTP& parser)
{
    std::string out;
    for (long block = 0; block < parser.mHeaderBodyCount(); ++block)
    {
        if (block > 0)
            out += " ";
        out += std::to_string(parser.mHeaderCode(block)) + "{";
        for (long line = 0; line < parser.mHeaderBodyHeaderCount(block); ++line)
        {
            tString name;
            // Line indexes are passed as unsigned long to the queries, while the counts come back
            // as long.
            parser.mHeaderName(static_cast<unsigned long>(line), name, block);
            out += (line > 0 ? "; " : "") + Str(name) + ":";
            for (long value = 0;
                 value < parser.mHeaderValueCount(static_cast<unsigned long>(line), block); ++value)
            {
                tString text;
                parser.mHeaderValue(static_cast<unsigned long>(line), text, value, block);
                // Values are joined with '|', so an empty value shows up as "||", as in "a||b".
                out += (value > 0 ? "|" : "") + Str(text);
            }
        }
        out += "}";
    }
    return out;
}

std::string Parsed(const std::string& text)
{
    // For char input the length is given in bytes, which is also the character count.
    return Describe(tHeaderParserHTTP(text.data(), static_cast<long long>(text.size())));
}

} // namespace

TEST(HeaderParserHTTP, BlocksLinesAndValuesAreSplitAsTheProtocolWritesThem)
{
    struct tCase
    {
        std::string fText;
        std::string fParsed;
    };
    // Each status line becomes a "Protocol" entry with the values protocol, version, code and
    // reason. A code that is not a number, or is above 4294967295, reads as 0, but its text is
    // still kept as a value. A trailing extra CRLF yields an empty block with code 0. Bare "\n"
    // endings give "0{}". Input without an exact "HTTP/" prefix yields no blocks.
    const tCase cases[] = {
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 12\r\n\r\n",
         "100{Protocol:HTTP|1.1|100|Continue} 404{Protocol:HTTP|1.1|404|Not Found; "
         "Content-Length:12}"},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n"
         "Date: Mon, 14 Dec 2026 10:00:00 GMT\r\nVia: 1.1 gateway\r\n\r\n",
         "200{Protocol:HTTP|1.1|200|OK; Content-Type:text/html|charset=UTF-8; "
         "Date:Mon|14 Dec 2026 10:00:00 GMT; Via:1.1|gateway}"},
        // A code that ends the status line is read.
        {"HTTP/1.1 200\r\n\r\n", "200{Protocol:HTTP|1.1|200|}"},
        {"HTTP/2 200\r\ncontent-type: text/plain\r\n\r\n",
         "200{Protocol:HTTP|2|200|; content-type:text/plain}"},
        {"HTTP/1.1 abc Odd\r\n\r\n", "0{Protocol:HTTP|1.1|abc|Odd}"},
        {"HTTP/1.1 4294967296 Big\r\n\r\n", "0{Protocol:HTTP|1.1|4294967296|Big}"},
        {"HTTP/1.1 4294967295 Big\r\n\r\n", "4294967295{Protocol:HTTP|1.1|4294967295|Big}"},
        // No colon: no name, values from the line's first character.
        {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n",
         "200{Protocol:HTTP|1.1|200|OK; :no|colon|here}"},
        // Semicolons only when the line holds one; empty values and trailing blanks kept.
        {"HTTP/1.1 200 OK\r\nX-List: a, b; c, d\r\nX-Empty: a;;b \r\n\r\n",
         "200{Protocol:HTTP|1.1|200|OK; X-List:a, b|c, d; X-Empty:a||b }"},
        // A last line without its terminator belongs to no block.
        {"HTTP/1.1 200 OK\r\nX-A: 1\r\nX-B: 2", "200{Protocol:HTTP|1.1|200|OK; X-A:1}"},
        {"HTTP/1.1 200 OK\r\n\r\n\r\n", "200{Protocol:HTTP|1.1|200|OK} 0{}"},
        {"HTTP/1.1 200 OK\n\n", "0{}"},
        {"Garbage 200 OK\r\n\r\n", ""},
        {"http/1.1 200 OK\r\n\r\n", ""},
        {"HTT", ""},
        {"", ""},
    };
    // Streaming the input into the assertion shows which case failed.
    for (const tCase& c : cases)
        EXPECT_EQ(Parsed(c.fText), c.fParsed) << c.fText;
}

TEST(HeaderParserHTTP, QueriesClampTheirIndexesAsDocumented)
{
    const std::string text = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nDate: Mon, 14 Dec "
                             "2026\r\nX-Last: z\r\n\r\n";
    const tHeaderParserHTTP parser(text.data(), static_cast<long long>(text.size()));
    EXPECT_EQ(parser.mHeaderBodyCount(), 2);
    // A block index of -1 selects the last block, and an index past the end, such as 7, is clamped
    // to it.
    EXPECT_EQ(parser.mHeaderCode(-1), 200u);
    EXPECT_EQ(parser.mHeaderCode(0), 100u);
    EXPECT_EQ(parser.mHeaderCode(7), 200u);
    EXPECT_EQ(parser.mHeaderBodyHeaderCount(-1), 3);

    // The output starts as "stale" to show that every query overwrites it, even the query that
    // fails at the bottom.
    tString value("stale");
    // A value index of -1 returns all the line's values joined by a blank. Index 9 is clamped to
    // the last value, "14 Dec 2026".
    EXPECT_TRUE(parser.mHeaderValue(1, value, -1, -1));
    EXPECT_EQ(Str(value), "Mon 14 Dec 2026");
    EXPECT_TRUE(parser.mHeaderValue(1, value, 9, -1));
    EXPECT_EQ(Str(value), "14 Dec 2026");
    EXPECT_TRUE(parser.mHeaderValue(0, value, 9, 0));
    EXPECT_EQ(Str(value), "Continue");
    EXPECT_FALSE(parser.mHeaderValue(3, value, 0, -1));
    EXPECT_EQ(Str(value), "");
    EXPECT_EQ(parser.mHeaderValueCount(3, -1), 0);

    tString name;
    // A line index of 99 is clamped to the last line, index 2, which is "X-Last".
    parser.mHeaderName(99, name, -1);
    EXPECT_EQ(Str(name), "X-Last");
    parser.mHeaderName(0, name, -1);
    EXPECT_EQ(Str(name), "Protocol");

    // A null buffer of length zero gives no blocks. Every query then reports 0, an empty name, or
    // false.
    const tHeaderParserHTTP empty(static_cast<const char*>(nullptr), 0);
    EXPECT_EQ(empty.mHeaderBodyCount(), 0);
    EXPECT_EQ(empty.mHeaderCode(-1), 0u);
    EXPECT_EQ(empty.mHeaderBodyHeaderCount(-1), 0);
    name = tString("stale");
    empty.mHeaderName(0, name, -1);
    EXPECT_EQ(Str(name), "");
    EXPECT_FALSE(empty.mHeaderValue(0, value, 0, -1));
}

TEST(HeaderParserHTTP, ALongerTextGoesOnAndAShorterOneStartsAgain)
{
    const std::string first = "HTTP/1.1 100 Continue\r\n\r\n";
    const std::string second = "HTTP/1.1 201 Created\r\nX-B: 2\r\n\r\n";
    tHeaderParserHTTP parser(first.data(), static_cast<long long>(first.size()));
    EXPECT_EQ(Describe(parser), "100{Protocol:HTTP|1.1|100|Continue}");

    const std::string both = first + second;
    // The new buffer starts with the text already parsed, so parsing continues and appends the 201
    // block.
    parser.mSetBuffer(both.data(), static_cast<long>(both.size()));
    EXPECT_EQ(Describe(parser),
              "100{Protocol:HTTP|1.1|100|Continue} 201{Protocol:HTTP|1.1|201|Created; X-B:2}");

    const std::string shorter = "HTTP/1.1 204 No Content\r\n\r\n";
    // A buffer shorter than the last one makes parsing start again, so the 100 block is dropped.
    parser.mSetBuffer(shorter.data(), static_cast<long>(shorter.size()));
    EXPECT_EQ(Describe(parser), "204{Protocol:HTTP|1.1|204|No Content}");
}

TEST(HeaderParserHTTP, EveryEncodingReadsTheSameHeaders)
{
    // The same header is given in four encodings. The constructor takes a length in bytes: twice
    // the character count for UTF-16 and four times for the wide string.
    const std::string text =
        "HTTP/1.1 200 Tr\xc3\xa8s bien\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n";
    const std::string expected =
        "200{Protocol:HTTP|1.1|200|Tr\xc3\xa8s bien; Content-Type:text/html|charset=UTF-8}";
    const std::u16string wide =
        u"HTTP/1.1 200 Tr\u00e8s bien\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n";
    const std::wstring ucs4 =
        L"HTTP/1.1 200 Tr\u00e8s bien\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n";
    const auto* utf8 = reinterpret_cast<const unsigned char*>(text.data());
    const auto* utf16 = reinterpret_cast<const unsigned short*>(wide.data());

    EXPECT_EQ(Describe(tHeaderParserHTTP(utf8, static_cast<long long>(text.size()))), expected);
    EXPECT_EQ(Describe(tHeaderParserHTTP(utf16, static_cast<long long>(wide.size() * 2))),
              expected);
    EXPECT_EQ(Describe(tHeaderParserHTTP(ucs4.data(), static_cast<long long>(ucs4.size() * 4))),
              expected);
    // 8-bit text: each byte a character.
    const std::string latin1 = "HTTP/1.1 200 Tr\xe8s bien\r\n\r\n";
    // The 8-bit character from the input comes back as UTF-8 (two bytes) in the result.
    EXPECT_EQ(Describe(tHeaderParserHTTP(latin1.data(), static_cast<long long>(latin1.size()))),
              "200{Protocol:HTTP|1.1|200|Tr\xc3\xa8s bien}");

    // mSetBuffer counts characters, not bytes.
    tHeaderParserHTTP parser(static_cast<const char*>(nullptr), 0);
    parser.mSetBuffer(utf16, static_cast<long>(wide.size()));
    EXPECT_EQ(Describe(parser), expected);
    parser.mSetBuffer(ucs4.data(), static_cast<long>(ucs4.size()));
    EXPECT_EQ(Describe(parser), expected);
}

TEST(HeaderParserHTTP, AMegabyteOfHeadersIsParsedWhole)
{
    std::string text = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n";
    size_t lines = 1;
    // Filler lines are added until the text reaches 1 MiB, so the parser must handle many lines,
    // not only one long line.
    while (text.size() < (1u << 20))
    {
        text += "X-Filler-" + std::to_string(lines) + ": " + std::string(48, 'v') + "; part\r\n";
        ++lines;
    }
    text += "Content-Type: text/plain\r\nX-Huge: " + std::string(1u << 20, 'w') + "\r\n\r\n";
    lines += 2;
    const tHeaderParserHTTP parser(text.data(), static_cast<long long>(text.size()));
    ASSERT_EQ(parser.mHeaderBodyCount(), 2);
    EXPECT_EQ(parser.mHeaderCode(-1), 200u);
    // The header count includes the Protocol line, which is why lines was started at 1.
    ASSERT_EQ(parser.mHeaderBodyHeaderCount(-1), static_cast<long>(lines));
    tString value;
    // Line indexes run from 0 to lines - 1, so lines - 2 is Content-Type and lines - 1 is X-Huge.
    EXPECT_TRUE(parser.mHeaderValue(static_cast<unsigned long>(lines - 2), value, 0, -1));
    EXPECT_EQ(Str(value), "text/plain");
    EXPECT_TRUE(parser.mHeaderValue(static_cast<unsigned long>(lines - 1), value, 0, -1));
    // The X-Huge value has no semicolon, so it stays one value of 1,048,576 'w' characters.
    EXPECT_EQ(value.mStrLen(), 1 << 20);
}
