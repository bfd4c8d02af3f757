/*
 * Tests the TextScanning position scanners and FindPosOfNewline. The scanners skip whitespace,
 * non-whitespace or whole words, forward or reversed, and their Ex variants also stop at listed
 * characters. Every table case runs on each form that Forms builds, so 8-bit, UTF-8 and UTF-16
 * storage must report the same character positions. Cases include starts far outside the text,
 * such as LONG_MIN and LONG_MAX, and newline searches bounded by a last position.
 */
#include "StringsAndText/TextScanning.h"

#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The same text in 8-bit, UTF-8 and UTF-16 storage; "\xe9" is one character.
std::vector<tString> Forms(const std::string& text)
{
    std::vector<tString> out;
    out.emplace_back(text.c_str(), kStringEncodingChar);
    // Positions count characters, not bytes, so "\xe9\xe9 x" must give 2 in the UTF-8 form too.
    out.emplace_back(text.c_str(), kStringEncodingChar);
    out.back().mUTF8Str();
    out.emplace_back(text.c_str(), kStringEncodingChar);
    out.back().mWideStr();
    return out;
}

using tScan = std::function<void(const tString&, long, long&)>;

struct ScanCase
{
    const char* name;
    tScan scan;
    const char* text;
    long start;
    long want;
};

template <size_t N>
void RunScans(const ScanCase (&cases)[N])
{
    // Every case runs on all three forms, so a scan that is wrong in only one storage still fails
    // under the same trace.
    for (const ScanCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << "('" << c.text << "', " << c.start << ")");
        for (const tString& text : Forms(c.text))
        {
            // No case expects -99, so a scan that leaves pos unwritten fails.
            long pos = -99;
            c.scan(text, c.start, pos);
            EXPECT_EQ(pos, c.want);
        }
    }
}

TEST(TextScanning, Scans)
{
    // From inside a word, SkipWordReversed goes to that word's start: "ab  cd" from 5 gives 4.
    // From a word's start it goes to the previous word's start: "one two three" from 8 gives 4.
    // Out-of-range starts are not all clamped: SkipNonWhitespace from -5 and
    // SkipNonWhitespaceReversed from LONG_MAX keep the start.
    const ScanCase cases[] = {
        {"SkipWhitespace", SkipWhitespace, "  ab", 0, 2},
        {"SkipWhitespace", SkipWhitespace, "ab", 0, 0},
        {"SkipWhitespace", SkipWhitespace, " \t\r\n", 0, 4},
        {"SkipNonWhitespace", SkipNonWhitespace, "ab cd", 0, 2},
        {"SkipNonWhitespace", SkipNonWhitespace, "\xe9\xe9 x", 0, 2},
        {"SkipNonWhitespace", SkipNonWhitespace, "abc", 1, 3},
        {"SkipWhitespaceReversed", SkipWhitespaceReversed, "ab  cd", 3, 1},
        {"SkipWhitespaceReversed", SkipWhitespaceReversed, "   ", 2, 0}, // 0 never tested
        {"SkipWhitespaceReversed", SkipWhitespaceReversed, "ab", 5, 1},  // past the end is blank
        {"SkipNonWhitespaceReversed", SkipNonWhitespaceReversed, "ab cd", 4, 2},
        {"SkipNonWhitespaceReversed", SkipNonWhitespaceReversed, "abcd", 3, 0},
        {"SkipWord", SkipWord, "ab  cd", 0, 4},
        {"SkipWord", SkipWord, "ab  cd", 4, 6},
        {"SkipWord", SkipWord, "ab  cd", 1, 4},
        {"SkipWord", SkipWord, "  ab", 0, 4},
        {"SkipWord", SkipWord, "ab", 9, 2}, // limited to the length
        {"SkipWord", SkipWord, "", 0, 0},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", 4, 0},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", 5, 4},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", 6, 4},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", 3, 0},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", 0, 0},
        {"SkipWordReversed", SkipWordReversed, "one two three", 8, 4},
        {"SkipWordReversed", SkipWordReversed, "  ab", 1, 0},
        {"SkipWordReversed", SkipWordReversed, "ab", -3, 0},
        // Starts far outside the text end at once.
        {"SkipWhitespace", SkipWhitespace, "  ab", LONG_MIN, 2},
        {"SkipNonWhitespace", SkipNonWhitespace, "ab", -5, -5},
        {"SkipWhitespaceReversed", SkipWhitespaceReversed, "ab", LONG_MAX, 1},
        {"SkipWhitespaceReversed", SkipWhitespaceReversed, "", LONG_MAX, 0},
        {"SkipNonWhitespaceReversed", SkipNonWhitespaceReversed, "ab", LONG_MAX, LONG_MAX},
        {"SkipWord", SkipWord, "ab  cd", LONG_MIN, 4},
        {"SkipWord", SkipWord, "ab", LONG_MAX, 2},
        {"SkipWordReversed", SkipWordReversed, "ab  cd", LONG_MAX, 4},
        {"SkipWordReversed", SkipWordReversed, "ab", LONG_MIN, 0},
    };
    RunScans(cases);
}

TEST(TextScanning, StopListsEndScansAtTheirOwnPosition)
{
    const unsigned short stops[] = {'=', '>'};
    // Adapts an Ex scanner to tScan by passing the two stops. The inner lambda holds stops by
    // reference, which stays valid while cases is used in this scope.
    auto ex = [&](auto fn)
    { return [fn, &stops](const tString& t, long s, long& p) { fn(t, s, p, stops, 2); }; };
    const ScanCase cases[] = {
        {"SkipNonWhitespaceEx", ex(SkipNonWhitespaceEx), "key=value", 0, 3},
        {"SkipNonWhitespaceEx", ex(SkipNonWhitespaceEx), "=value", 0, 0},
        {"SkipNonWhitespaceEx", ex(SkipNonWhitespaceEx), "key value", 0, 3},
        {"SkipWhitespaceEx", ex(SkipWhitespaceEx), "  x", 0, 2},
        {"SkipWordEx", ex(SkipWordEx), "a=b", 0, 1},
        {"SkipWordEx", ex(SkipWordEx), "ab cd", 0, 3},
        {"SkipNonWhitespaceReversedEx", ex(SkipNonWhitespaceReversedEx), "key=value", 8, 3},
        {"SkipWhitespaceReversedEx", ex(SkipWhitespaceReversedEx), "a  ", 2, 0},
        {"SkipWordReversedEx", ex(SkipWordReversedEx), "ab cd", 4, 3},
        {"SkipWordReversedEx", ex(SkipWordReversedEx), "a=bc", 3, 2},
        {"SkipWordReversedEx", ex(SkipWordReversedEx), "ab>", 2, 2}, // a listed start stays
    };
    RunScans(cases);
    // An empty list is the plain scan.
    tString text("key=value", kStringEncodingChar);
    long pos = 0;
    // With no stops, the '=' does not end the scan, so pos reaches 9, the full length.
    SkipNonWhitespaceEx(text, 0, pos, nullptr, 0);
    EXPECT_EQ(pos, 9);
}

TEST(TextScanning, FindPosOfNewline)
{
    struct Case
    {
        std::string text;
        // A last of -1 sets no limit, and a limit past the text acts the same.
        long start, last;
        long want, wantLength;
    };
    // In "a\nb\r\nc" the \n at 1 loses to the pair at 3. Limiting last to 2 excludes that pair, so
    // 1 is found, while last 3 keeps it even though it ends at 4. Not found gives -1 with length
    // 0, and so does a start beyond the text.
    const Case cases[] = {
        {"a\nb\r\nc", 0, -1, 3, 2}, // "\r\n" anywhere wins over an earlier "\n"
        {"a\nb\n\rc", 0, -1, 3, 2}, // then "\n\r"
        {"a\rb\nc", 0, -1, 3, 1},   // then a line feed
        {"abc\r", 0, -1, 3, 1},     // then a carriage return
        {"abc", 0, -1, -1, 0},       {"", 0, -1, -1, 0},
        {"a\r\nb\r\n", 2, -1, 4, 2}, // from start on
        {"a\nb\r\nc", 0, 2, 1, 1},   // the pair starts after last
        {"a\nb\r\nc", 0, 3, 3, 2},   // a pair may end after last
        {"a\nb", 0, 100, 1, 1},      {"a\r\n", 1, 1, 1, 2},
        {"\r\n", 5, -1, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.text) << " " << c.start << ".." << c.last);
        for (const tString& text : Forms(c.text))
        {
            long length = 0;
            EXPECT_EQ(FindPosOfNewline(text, c.start, c.last, length), c.want);
            EXPECT_EQ(length, c.wantLength);
        }
    }
}

} // namespace
