/*
 * Tests the comparators NaturalSortCompare and FileNameSortCompare on tString values. ExpectOrders
 * checks each tOrderCase table row in both directions. ExpectStrictWeakOrdering builds a full
 * less-than matrix over kTitles and checks it for every pair and triple. Other tests shuffle and
 * sort, compare texts across the storage forms built by AllStorages, and use UTF-16 text with
 * characters above U+00FF, including a surrogate pair.
 */
#include "StringsAndText/NaturalSort.h"

#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

// c_str stops at the first NUL, so every test text here is a NUL-free 8-bit string.
tString S(const std::string& text)
{
    return tString(text.c_str(), kStringEncodingChar);
}

// The same text in every storage form.
std::vector<tString> AllStorages(const std::string& text)
{
    // Element 0 is left as built, and elements 1 to 3 differ only in which conversion call was
    // made on them. Those results are dropped, so comparing all four checks that a comparator
    // reads each storage alike.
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

// Whether a sorts before b, and whether b sorts before a.
struct tOrderCase
{
    const char* a;
    const char* b;
    // Both flags false means the texts are equivalent; both true can never pass, since a strict
    // ordering is asymmetric.
    bool aFirst;
    bool bFirst;
};

template <size_t N>
void ExpectOrders(bool (*compare)(const tString&, const tString&), const tOrderCase (&cases)[N])
{
    // Each pair is compared both ways, so a case pins down less, greater or equivalent rather than
    // only one direction.
    for (const tOrderCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.a << "' vs '" << c.b << "'");
        EXPECT_EQ(compare(S(c.a), S(c.b)), c.aFirst);
        EXPECT_EQ(compare(S(c.b), S(c.a)), c.bFirst);
    }
}

TEST(NaturalSortCompare, EdgeCases)
{
    // The comma groups digits, so "1,000" and "1000" are equivalent. "1.25" sorts before "1.5"
    // because 1.25 < 1.50. "-10" sorts before "-2" because the sign counts. "Page 007" equals
    // "Page 7" because leading zeros add no value. Numbers of twenty-odd digits still order by
    // value.
    const tOrderCase cases[] = {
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
    ExpectOrders(NaturalSortCompare, cases);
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

// Irreflexive, asymmetric, transitive, and equivalence transitive, over every
// pair and triple of the texts.
template <class Compare>
void ExpectStrictWeakOrdering(Compare compare, const std::vector<const char*>& texts)
{
    std::vector<tString> strings;
    for (const char* t : texts)
        strings.push_back(S(t));
    const size_t n = strings.size();
    // The matrix holds all n*n results, so the triple loop reads cells instead of calling compare
    // n³ times; vector<char> gives plain byte cells rather than packed vector<bool> bits.
    std::vector<std::vector<char>> less(n, std::vector<char>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            less[i][j] = compare(strings[i], strings[j]);
    // Two texts are equivalent when neither orders before the other.
    auto equivalent = [&](size_t i, size_t j) { return !less[i][j] && !less[j][i]; };
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_FALSE(less[i][i]) << texts[i];
        for (size_t j = 0; j < n; ++j)
        {
            EXPECT_FALSE(less[i][j] && less[j][i]) << texts[i] << " | " << texts[j];
            for (size_t k = 0; k < n; ++k)
            {
                // If i < j and j < k, then i < k must hold, as std::sort requires.
                EXPECT_FALSE(less[i][j] && less[j][k] && !less[i][k])
                    << texts[i] << " < " << texts[j] << " < " << texts[k];
                // Distinct texts can be equivalent ("Page 007" and "Page 7" in the edge cases), so
                // every chain of equivalent titles must be equivalent end to end.
                EXPECT_FALSE(equivalent(i, j) && equivalent(j, k) && !equivalent(i, k))
                    << texts[i] << " ~ " << texts[j] << " ~ " << texts[k];
            }
        }
    }
}

TEST(NaturalSortCompare, IsAStrictWeakOrderingOnTitles)
{
    ExpectStrictWeakOrdering(NaturalSortCompare,
                             std::vector<const char*>(std::begin(kTitles), std::end(kTitles)));
}

TEST(NaturalSortCompare, SortsTitlesByTheirNumbers)
{
    // "Issue 1.5" falls between 1 and 2 by decimal value, and "Issue 10a" follows "Issue 10"
    // because the shorter text comes first when the numbers tie.
    std::vector<std::string> expected = {
        "Issue 1",   "Issue 1.5", "Issue 2",   "Issue 9",    "Issue 10",
        "Issue 10a", "Issue 11",  "Issue 100", "Issue 1000",
    };
    std::vector<std::string> shuffled = expected;
    // A fixed seed gives the same shuffle on each run with a given standard library.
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
            // The result for the two as-built forms is the reference, and all sixteen form
            // pairings must match it. ASSERT stops at the first mismatch instead of reporting
            // every later one.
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
    // 9 sorts before 10 by value even after a character outside Latin-1.
    EXPECT_TRUE(NaturalSortCompare(b, a));
    EXPECT_FALSE(NaturalSortCompare(a, b));
    // c holds the surrogate-pair text in UTF-16, and c8 holds the same text in UTF-8 after
    // mUTF8Str. They must compare alike against a and be equivalent to each other.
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
    // Each name joins 0 to 4 random pieces, so empty names, lone signs and separators, and
    // near-duplicates occur many times among the 3000.
    for (int i = 0; i < 3000; ++i)
    {
        std::string name;
        int pieces = int(random() % 5);
        for (int k = 0; k < pieces; ++k)
            name += parts[random() % (sizeof(parts) / sizeof(parts[0]))];
        names.push_back(S(name));
    }
    std::sort(names.begin(), names.end(), NaturalSortCompare);
    // is_sorted only confirms the result; the out-of-bounds check itself is left to ASan while
    // std::sort runs.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), NaturalSortCompare));
}

TEST(FileNameSortCompare, EdgeCases)
{
    // FileNameSortCompare reads only digit runs, by value, and breaks ties by code order. "page02"
    // sorts before "page2" because '0' < '2'. "a/009" sorts before "a/0010" because 9 < 10,
    // whatever the leading zeros.
    const tOrderCase cases[] = {
        {"page2.jpg", "page10.jpg", true, false}, // digits by value
        {"a/2.png", "a/10.png", true, false},
        {"B/1.png", "a/10.png", true, false},     // upper case before lower case
        {"page02.jpg", "page2.jpg", true, false}, // equal numbers: byte order
        {"p1.jpg", "p1.jpg", false, false},
        {"p1a", "p1b", true, false},
        {"p9", "p9a", true, false},     // a shorter name first
        {"p0", "p00", true, false},     // zero is zero, then byte order
        {"p-2", "p-10", true, false},   // no signs: '-' is a character
        {"v1.5", "v1.10", true, false}, // no decimals: 5 before 10
        {"1,000", "1000", true, false}, // no separators: ',' before '0'
        {"p 1", "p1", true, false},     // ' ' before any digit
        {"p:1", "p1", false, true},     // ':' after every digit
        {"x12345678901234567890123", "x12345678901234567890124", true, false},
        {"x99999999999999999999", "x100000000000000000000", true, false},
        {"x000000000000000000000000001", "x2", true, false},
        {"", "0", true, false},
        // A shared beginning that ends inside a number: the whole run counts.
        {"a/10x.jpg", "a/109.jpg", true, false},
        {"a/100.jpg", "a/1000.jpg", true, false},
        {"a/0010.jpg", "a/009.jpg", false, true},
    };
    ExpectOrders(FileNameSortCompare, cases);
}

TEST(FileNameSortCompare, IsAStrictWeakOrderingInEveryStorage)
{
    std::vector<const char*> names(std::begin(kTitles), std::end(kTitles));
    // File names with leading zeros, directories and case differences are added to the titles, so
    // ties broken by code order are exercised.
    for (const char* name : {"page1.jpg", "page01.jpg", "page10.jpg", "Page2.jpg", "p/1.png",
                             "p/01.png", "p0/1.png", "p00/1.png", "page1.jpg.bak"})
        names.push_back(name);
    ExpectStrictWeakOrdering(FileNameSortCompare, names);
    for (const char* x : names)
        for (const char* y : names)
        {
            // want comes from the as-built forms, and all sixteen storage pairings must agree with
            // it.
            const bool want = FileNameSortCompare(S(x), S(y));
            for (const tString& a : AllStorages(x))
                for (const tString& b : AllStorages(y))
                    ASSERT_EQ(FileNameSortCompare(a, b), want) << "'" << x << "' vs '" << y << "'";
        }
}

TEST(FileNameSortCompare, CharactersBeyondLatin1CompareByCode)
{
    const unsigned short high[] = {'p', 0x263A, '2', 0};
    const unsigned short higher[] = {'p', 0x263A, '1', '0', 0};
    tString a(high, kStringEncodingWide);
    tString b(higher, kStringEncodingWide);
    tString b8(higher, kStringEncodingWide);
    b8.mUTF8Str();
    // 2 sorts before 10 after U+263A, whether b holds UTF-16 or UTF-8.
    EXPECT_TRUE(FileNameSortCompare(a, b));
    EXPECT_TRUE(FileNameSortCompare(a, b8));
    EXPECT_FALSE(FileNameSortCompare(b8, a));
    // U+263A sorts after every Latin-1 character.
    EXPECT_TRUE(FileNameSortCompare(S("p\xff"), a));
}

} // namespace
