/*
 * Tests the bounded C-string helpers: length with a limit, copy and append into a destination of a
 * given size, case-insensitive compare and itoa. Copy and append take the destination's total
 * size, write at most size - 1 characters plus a terminator and return the resulting length,
 * checked in both character widths against a canary just past the size.
 */
#include "StringsAndText/qCStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Widens each byte to a 16-bit unit and adds a terminator; only ASCII texts are passed.
std::vector<unsigned short> Wide(const char* text)
{
    std::vector<unsigned short> out(text, text + std::strlen(text));
    out.push_back(0);
    return out;
}

std::string Narrow(const unsigned short* text)
{
    std::string out;
    while (*text != 0)
        out.push_back(static_cast<char>(*text++));
    return out;
}

TEST(qCStrings, LengthStopsAtTheTerminatorOrTheLimit)
{
    EXPECT_EQ(qstrlen("abc", 10), 3);
    EXPECT_EQ(qstrlen("abcdef", 4), 4);
    EXPECT_EQ(qstrlen(nullptr, 4), 0);
    EXPECT_EQ(qstrlen("abc", 0), 0);
    auto w = Wide("abcdef");
    EXPECT_EQ(qwstrlen(w.data(), 100), 6);
    EXPECT_EQ(qwstrlen(w.data(), 2), 2);
    EXPECT_EQ(qwstrlen(nullptr, 2), 0);
}

// A canary after the destination's size catches any write past it.
struct CopyCase
{
    const char* start;
    long size;
    const char* source;
    bool append;
    const char* expected;
    long result;
};

TEST(qCStrings, CopyAndAppendStayInsideTheSize)
{
    // Worked rows: appending "def" to "ab" in size 5 leaves room for two more characters, giving
    // "abde" and 4; a full "abcd" in size 5 takes nothing; size 1 holds only the terminator.
    const CopyCase cases[] = {
        {"", 4, "abcdef", false, "abc", 3},  {"", 10, "abc", false, "abc", 3},
        {"", 1, "abc", false, "", 0},        {"ab", 5, "def", true, "abde", 4},
        {"ab", 10, "def", true, "abdef", 5}, {"abcd", 5, "xyz", true, "abcd", 4},
        {"", 3, "xyz", true, "xy", 2},
    };
    for (const CopyCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.start) + " + " + c.source);
        // One extra slot at index size holds the '#' canary, set again after the strcpy so it
        // stands whatever the start text wrote.
        std::vector<char> buffer(c.size + 1, '#');
        std::strcpy(buffer.data(), c.start);
        buffer[c.size] = '#';
        long n = c.append ? qstrcat(buffer.data(), c.size, c.source)
                          : qstrcpy(buffer.data(), c.size, c.source);
        EXPECT_EQ(n, c.result);
        EXPECT_STREQ(buffer.data(), c.expected);
        EXPECT_EQ(buffer[c.size], '#');

        // The wide buffer repeats the same case with '#' widened as its canary.
        std::vector<unsigned short> wide(c.size + 1, '#');
        auto start = Wide(c.start);
        std::copy(start.begin(), start.end(), wide.begin());
        wide[c.size] = '#';
        auto source = Wide(c.source);
        n = c.append ? qwstrcat(wide.data(), c.size, source.data())
                     : qwstrcpy(wide.data(), c.size, source.data());
        EXPECT_EQ(n, c.result);
        EXPECT_EQ(Narrow(wide.data()), c.expected);
        EXPECT_EQ(wide[c.size], '#');
    }
}

TEST(qCStrings, NullPointersCopyNothing)
{
    char buffer[8] = "ab";
    EXPECT_EQ(qstrcpy(nullptr, 8, "abc"), 0);
    EXPECT_EQ(qstrcpy(buffer, 8, nullptr), 0);
    EXPECT_STREQ(buffer, "ab");
    // A null source appends nothing and returns the destination's current length.
    EXPECT_EQ(qstrcat(buffer, 8, nullptr), 2);
    EXPECT_EQ(qstrcat(nullptr, 8, "abc"), 0);
    EXPECT_STREQ(buffer, "ab");
}

TEST(qCStrings, AppendToAnUnterminatedBufferCutsIt)
{
    char buffer[5] = {'a', 'b', 'c', 'd', 'e'};
    // With no terminator inside the size of 4, the append keeps the first three characters,
    // terminates there and adds nothing.
    EXPECT_EQ(qstrcat(buffer, 4, "xyz"), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST(qCStrings, CaseInsensitiveCompare)
{
    EXPECT_EQ(qstricmp("Hello", "hELLO"), 0);
    EXPECT_LT(qstricmp("apple", "Banana"), 0);
    EXPECT_GT(qstricmp("abd", "ABC"), 0);
}

TEST(qCStrings, ItoaWritesTheSupportedBases)
{
    char buffer[32];
    EXPECT_STREQ(itoa(-42, buffer, 10), "-42");
    EXPECT_STREQ(itoa(255, buffer, 16), "ff");
    EXPECT_STREQ(itoa(8, buffer, 8), "10");
    // -1 in base 16 prints as its 32-bit two's-complement form.
    EXPECT_STREQ(itoa(-1, buffer, 16), "ffffffff");
    std::strcpy(buffer, "kept");
    testing::internal::CaptureStdout();
    // An unsupported base prints a message to standard output and returns the buffer without
    // writing to it.
    EXPECT_EQ(itoa(12, buffer, 2), buffer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unsupported number base passed to itoa: 2.");
    EXPECT_STREQ(buffer, "kept");
}

} // namespace
