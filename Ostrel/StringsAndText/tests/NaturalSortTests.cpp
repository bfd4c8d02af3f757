#include "StringsAndText/NaturalSort.h"

#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

tString S(const std::string& text)
{
    return tString(text.c_str(), kStringEncodingChar);
}

// The same text in every storage form.
std::vector<tString> AllStorages(const std::string& text)
{
    std::vector<tString> out;
    out.push_back(S(text));
    out.push_back(S(text));
    out.back().mUTF8Str();
    out.push_back(S(text));
    out.back().mWideStr();
    out.push_back(S(text));
    out.back().mUCS4Str();
    return out;
}

TEST(NaturalSortCompare, EdgeCases)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool aFirst;
        bool bFirst;
    };
    const Case cases[] = {
        {"Issue 2", "Issue 10", true, false},
        {"x1a", "x1b", true, false},
        {"", "", false, false},
        {"1,000", "1000", false, false},
        {"-5", "3", true, false},
        {"Vol.2", "Vol.10", true, false},
        {"1x", "01y", true, false}, // equal numbers go on to the next chunk
        {"01y", "1y", false, false},
        {"1x", "1y", true, false},
        {"Page 007", "Page 7", false, false},
        {"Page 7", "Page 08", true, false},
        {"1.5", "1.25", false, true}, // decimals by value
        {"1.50", "1.5", false, false},
        {"B", "a", true, false},     // case-sensitive text
        {"a", "a1", true, false},    // a shorter text first
        {"a1", "ab", true, false},   // a number before letters
        {"a 1", "a#1", true, false}, // text chunks as strings: ' ' before '#'
        {"12345678901234567890123", "12345678901234567890124", true, false},
        {"99999999999999999999", "100000000000000000000", true, false},
        {"1,234,567", "1234568", true, false},
        {"-0", "0", false, false},
        {"-2", "-10", false, true},
        {"0.001", "0.01", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.a << "' vs '" << c.b << "'");
        EXPECT_EQ(NaturalSortCompare(S(c.a), S(c.b)), c.aFirst);
        EXPECT_EQ(NaturalSortCompare(S(c.b), S(c.a)), c.bFirst);
    }
}

// Titles as the library and the store show them.
const char* const kTitles[] = {
    "",
    "1",
    "01",
    "001 Nights",
    "1 Nights",
    "1,000 Ways to Die",
    "1000 Ways to Die",
    "10,000 BC",
    "2000 AD Prog 1234",
    "2000 AD Prog 123",
    "2000AD",
    "Issue 1",
    "Issue 01",
    "Issue 001",
    "Issue 2",
    "Issue 10",
    "Issue 10a",
    "Issue 10b",
    "Issue 10.5",
    "Issue 1.5",
    "issue 3",
    "ISSUE 3",
    "Vol.2",
    "Vol.10",
    "Vol. 2",
    "Vol 1 Page 2",
    "Vol 1 Page 10",
    "Vol 10 Page 1",
    "Vol 2 Page 1",
    "X-Men 2099 #1",
    "X-Men 2099 #10",
    "X-Men 97",
    "Batman",
    "batman",
    "Batman 2",
    "Batman: Year One",
    "Batman (2016) 001",
    "Batman (2016) 1",
    "Page 123456789012345678901",
    "Page 123456789012345678902",
    "Page 0000000000000000000000000000123456789012345678901",
    "Page 1e5",
    "-5",
    "-5a",
    "3",
    "+3",
    "-",
    "+",
    ".",
    ".5",
    "..",
    ",",
    "/",
    "-x",
    "+x",
    ".x",
    "-.",
    "-,5",
    "1-2",
    "1-3",
    "1.2.3",
    "1,2,3",
    "1,23",
    "1,234,5678",
    "1234,567",
    "12345,678",
    "Caf\xe9 10",
    "Caf\xe9 9",
    "\xc9lan 2",
};

TEST(NaturalSortCompare, IsAStrictWeakOrderingOnTitles)
{
    std::vector<tString> titles;
    for (const char* t : kTitles)
        titles.push_back(S(t));
    const size_t n = titles.size();
    std::vector<std::vector<char>> less(n, std::vector<char>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            less[i][j] = NaturalSortCompare(titles[i], titles[j]);
    auto equivalent = [&](size_t i, size_t j) { return !less[i][j] && !less[j][i]; };
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_FALSE(less[i][i]) << kTitles[i];
        for (size_t j = 0; j < n; ++j)
        {
            EXPECT_FALSE(less[i][j] && less[j][i]) << kTitles[i] << " | " << kTitles[j];
            for (size_t k = 0; k < n; ++k)
            {
                EXPECT_FALSE(less[i][j] && less[j][k] && !less[i][k])
                    << kTitles[i] << " < " << kTitles[j] << " < " << kTitles[k];
                EXPECT_FALSE(equivalent(i, j) && equivalent(j, k) && !equivalent(i, k))
                    << kTitles[i] << " ~ " << kTitles[j] << " ~ " << kTitles[k];
            }
        }
    }
}

TEST(NaturalSortCompare, SortsTitlesByTheirNumbers)
{
    std::vector<std::string> expected = {
        "Issue 1",   "Issue 1.5", "Issue 2",   "Issue 9",    "Issue 10",
        "Issue 10a", "Issue 11",  "Issue 100", "Issue 1000",
    };
    std::vector<std::string> shuffled = expected;
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::vector<tString> titles;
    for (const std::string& t : shuffled)
        titles.push_back(S(t));
    std::sort(titles.begin(), titles.end(), NaturalSortCompare);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::string(titles[i].mCharStr()), expected[i]);
}

TEST(NaturalSortCompare, EveryStorageOrdersAlike)
{
    std::vector<std::vector<tString>> forms;
    for (const char* t : kTitles)
        forms.push_back(AllStorages(t));
    for (size_t i = 0; i < forms.size(); ++i)
        for (size_t j = 0; j < forms.size(); ++j)
        {
            bool want = NaturalSortCompare(forms[i][0], forms[j][0]);
            for (size_t x = 0; x < forms[i].size(); ++x)
                for (size_t y = 0; y < forms[j].size(); ++y)
                    ASSERT_EQ(NaturalSortCompare(forms[i][x], forms[j][y]), want)
                        << "'" << kTitles[i] << "' form " << x << " vs '" << kTitles[j] << "' form "
                        << y;
        }
}

TEST(NaturalSortCompare, CharactersBeyondLatin1)
{
    // U+263A, and U+1F600 (a surrogate pair in UTF-16, four bytes in UTF-8).
    const unsigned short smile[] = {'P', 0x263A, ' ', '1', '0', 0};
    const unsigned short smile2[] = {'P', 0x263A, ' ', '9', 0};
    const unsigned short emoji[] = {'P', 0xD83D, 0xDE00, ' ', '2', 0};
    tString a(smile, kStringEncodingWide);
    tString b(smile2, kStringEncodingWide);
    tString c(emoji, kStringEncodingWide);
    EXPECT_TRUE(NaturalSortCompare(b, a));
    EXPECT_FALSE(NaturalSortCompare(a, b));
    tString c8(emoji, kStringEncodingWide);
    c8.mUTF8Str();
    EXPECT_EQ(NaturalSortCompare(c, a), NaturalSortCompare(c8, a));
    EXPECT_EQ(NaturalSortCompare(a, c), NaturalSortCompare(a, c8));
    EXPECT_FALSE(NaturalSortCompare(c, c8));
    EXPECT_FALSE(NaturalSortCompare(c8, c));
}

TEST(NaturalSortCompare, SortingManyNamesStaysInBounds)
{
    // A comparator that is not a strict weak ordering can make std::sort run
    // off the range; ASan would see it here.
    std::vector<tString> names;
    std::mt19937 random(11);
    const char* parts[] = {"", "0", "1", "01", "-", ".", ",", "+", "a", "A", " ", "9", "1,000"};
    for (int i = 0; i < 3000; ++i)
    {
        std::string name;
        int pieces = int(random() % 5);
        for (int k = 0; k < pieces; ++k)
            name += parts[random() % (sizeof(parts) / sizeof(parts[0]))];
        names.push_back(S(name));
    }
    std::sort(names.begin(), names.end(), NaturalSortCompare);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), NaturalSortCompare));
}

} // namespace
