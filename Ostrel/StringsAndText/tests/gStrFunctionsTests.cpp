/*
 * Checks the counted-or-terminated text helpers for equality, searching, prefix and suffix
 * matching and wide-string length, running most checks on an 8-bit and a UTF-16 copy of the same
 * text. A length of -1 makes a helper measure its text up to the terminator; any other length
 * bounds how far it reads, which the exact-size blocks from the shared test header enforce under a
 * sanitizer. Each search or match helper returns a pointer into the searched text, or null when
 * nothing matches.
 */
#include "StringsAndText/gStrFunctions.h"

#include "TokenTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Runs a check against the 8-bit and the UTF-16 form of the same texts.
template <class Check>
void BothWidths(Check check)
{
    // The null pointers carry only their type; each check lambda strips the pointer to pick its
    // character type and never reads the value.
    check(static_cast<char*>(nullptr));
    check(static_cast<unsigned short*>(nullptr));
}

TEST(gStrFunctions, Equal)
{
    struct Case
    {
        const char* a;
        long lengthA;
        const char* b;
        long lengthB;
        // ignoreCase folds letter case; trim drops spaces and tabs around the texts before
        // comparing, as the tab row shows.
        bool ignoreCase, trim, want;
    };
    const Case cases[] = {
        {" key ", -1, "key", -1, true, true, true},
        {" key ", -1, "KEY", -1, true, true, true},
        {" key ", -1, "KEY", -1, false, true, false},
        {" key ", -1, "key", -1, true, false, false},
        {"\tkey\t", -1, "key", 3, false, true, true},
        {"keys", 3, "key", -1, false, false, true}, // only the counted part
        {"key", -1, "keys", -1, false, false, false},
        {"", -1, "", -1, false, false, false}, // an empty b never matches
        {"  ", -1, "", 0, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.a << "' vs '" << c.b << "'");
        BothWidths(
            [&](auto* tag)
            {
                using Char = std::remove_pointer_t<decltype(tag)>;
                auto a = Terminated<Char>(c.a);
                auto b = Terminated<Char>(c.b);
                EXPECT_EQ(
                    gStrEqual(a.c_str(), b.c_str(), c.lengthA, c.lengthB, c.ignoreCase, c.trim),
                    c.want);
                // A null on either side makes the comparison false even with both options on.
                EXPECT_FALSE(
                    gStrEqual(static_cast<const Char*>(nullptr), b.c_str(), -1, -1, true, true));
                EXPECT_FALSE(
                    gStrEqual(a.c_str(), static_cast<const Char*>(nullptr), -1, -1, true, true));
            });
    }
    // gStrIEqual always ignores case, and its last argument turns trimming on, so the leading
    // space only spoils the match when it is false.
    EXPECT_TRUE(gStrIEqual(" Abc", "aBC", true));
    EXPECT_FALSE(gStrIEqual(" Abc", "aBC", false));
}

TEST(gStrFunctions, FindAndRightFind)
{
    BothWidths(
        [](auto* tag)
        {
            using Char = std::remove_pointer_t<decltype(tag)>;
            auto text = Terminated<Char>("one two one");
            auto one = Terminated<Char>("one");
            auto six = Terminated<Char>("six");
            auto longer = Terminated<Char>("one two one!");
            EXPECT_EQ(gStrFind(text.c_str(), one.c_str(), -1, -1), text.c_str());
            // The last "one" begins at offset 8 in "one two one".
            EXPECT_EQ(gStrRightFind(text.c_str(), one.c_str(), -1, -1), text.c_str() + 8);
            // With a length of 10 the text ends before the final 'e', so the last full match is
            // the one at offset 0.
            EXPECT_EQ(gStrRightFind(text.c_str(), one.c_str(), 10, -1),
                      text.c_str()); // counted text
            EXPECT_EQ(gStrFind(text.c_str(), six.c_str(), -1, -1), nullptr);
            EXPECT_EQ(gStrFind(text.c_str(), longer.c_str(), -1, -1), nullptr);
            // A pattern length of 0 finds nothing rather than matching at the start.
            EXPECT_EQ(gStrFind(text.c_str(), one.c_str(), -1, 0), nullptr);
            EXPECT_EQ(gStrFind(static_cast<const Char*>(nullptr), one.c_str(), -1, -1), nullptr);
        });
}

TEST(gStrFunctions, StartsAndEndsWith)
{
    struct Case
    {
        const char* text;
        const char* affix;
        bool starts;
        bool flag;      // skip leading space / ignore trailing space
        bool wholeWord; // starts only
        long want;      // offset of the result, -1 for null
    };
    // For starts, a whole-word match needs a space, a tab or the end right after the affix: "nam"
    // fails on the following 'e' unless wholeWord is off. Results point at the match inside text,
    // so skipping three leading spaces gives offset 3 and a suffix before two trailing spaces
    // gives offset 4.
    const Case cases[] = {
        {"   name value", "name", true, true, true, 3},
        {"   name value", "nam", true, true, true, -1},
        {"   name value", "nam", true, true, false, 3},
        {"   name value", "name", true, false, false, -1},
        {"name", "name", true, false, true, 0}, // nothing follows
        {"\tname\tx", "name", true, true, true, 1},
        {"na", "name", true, false, false, -1},
        {"file.txt  ", ".txt", false, true, false, 4},
        {"file.txt  ", ".txt", false, false, false, -1},
        {"file.txt", "file.txt", false, false, false, 0},
        {"txt", ".txt", false, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' '" << c.affix << "'");
        BothWidths(
            [&](auto* tag)
            {
                using Char = std::remove_pointer_t<decltype(tag)>;
                auto text = Terminated<Char>(c.text);
                auto affix = Terminated<Char>(c.affix);
                const Char* got =
                    c.starts
                        ? gStrStartsWith(text.c_str(), affix.c_str(), -1, -1, c.flag, c.wholeWord)
                        : gStrEndsWith(text.c_str(), affix.c_str(), -1, -1, c.flag);
                EXPECT_EQ(got, c.want < 0 ? nullptr : text.c_str() + c.want);
            });
    }
}

TEST(gStrFunctions, CountedTextsAreNotReadPastTheirLength)
{
    tExactText<char> text("abcabc");
    // In "abcabc" the last "bc" starts at 4 and the suffix "abc" at 3; the whole-word prefix fails
    // because 'a' follows the first "abc".
    EXPECT_EQ(gStrRightFind(text.data(), "bc", text.size(), -1), text.data() + 4);
    EXPECT_EQ(gStrEndsWith(text.data(), "abc", text.size(), -1, true), text.data() + 3);
    EXPECT_EQ(gStrStartsWith(text.data(), "abc", text.size(), -1, true, true), nullptr);
    EXPECT_TRUE(gStrEqual(text.data(), "ABCABC", text.size(), -1, true, true));
    tExactText<unsigned short> wide("abc");
    auto bc = Terminated<unsigned short>("bc");
    EXPECT_EQ(gStrFind(wide.data(), bc.c_str(), wide.size(), -1), wide.data() + 1);
}

TEST(gStrFunctions, WideLength)
{
    auto text = Terminated<unsigned short>("four");
    EXPECT_EQ(gWideStrLen(text.c_str()), 4);
    EXPECT_EQ(gWideStrLen(nullptr), 0);
    // Ten thousand characters are measured in full, so the wide length is not capped at this size.
    std::basic_string<unsigned short> longText(10000, 'x');
    EXPECT_EQ(gWideStrLen(longText.c_str()), 10000);
}

} // namespace
