/*
 * Tests behaviour particular to the 8-bit token: how an owning token is copied and reset, the cap
 * on measured length, the integer and decimal checks, decimal parsing and the trace line it writes
 * into a tString.
 */
#include "StringsAndText/tCharToken.h"

#include "StringsAndText/tString.h"

#include "TokenTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(tCharToken, CopyOfAnOwningTokenOwnsItsOwnText)
{
    std::string text = "value";
    tCharToken owner(text.c_str(), -1, kTokenIdentifier, 1, true);
    tCharToken copy(owner);
    // Copy construction of an owning token makes a new copy, while copying a view shares its
    // pointer.
    EXPECT_NE(copy.mGetText(), owner.mGetText());
    EXPECT_EQ(TextOf(copy), "value");
    owner.mClear();
    EXPECT_EQ(TextOf(copy), "value"); // survives the original
    tCharToken view(text.c_str(), -1);
    tCharToken viewCopy(view);
    EXPECT_EQ(viewCopy.mGetText(), text.c_str());
}

TEST(tCharToken, MeasuringStopsAt8096Characters)
{
    std::string longText(9000, 'x');
    // A length of -1 measures at most 8096 characters; an explicit length is kept as given.
    EXPECT_EQ(tCharToken(longText.c_str(), -1).mGetLength(), 8096);
    EXPECT_EQ(tCharToken(longText.c_str(), 9000).mGetLength(), 9000);
}

TEST(tCharToken, SetReplacesTheCopy)
{
    std::string first = "first";
    std::string second = "second";
    tCharToken token(first.c_str(), -1, kTokenIdentifier, 1, true);
    // mSet with the copy flag off switches to a view of second, dropping the earlier copy.
    token.mSet(second.c_str(), 3, kTokenSeparator, 2, false);
    EXPECT_EQ(token.mGetText(), second.c_str());
    EXPECT_EQ(TextOf(token), "sec");
    EXPECT_EQ(token.mTokenType(), kTokenSeparator);
    EXPECT_EQ(token.mGetUserValue(), 2);
    token.mSet(first.c_str(), -1, kTokenIdentifier, 3, true);
    // A new view or copy of the token's own text stays readable.
    token.mSet(token.mGetText() + 1, -1, kTokenIdentifier, 3, false);
    EXPECT_EQ(TextOf(token), "irst");
    token.mSet(token.mGetText() + 1, 2, kTokenIdentifier, 3, true);
    EXPECT_EQ(TextOf(token), "rs");
    token.mClean();
    EXPECT_EQ(token.mGetLength(), 0);
}

TEST(tCharToken, IsIntAndIsDouble)
{
    struct Case
    {
        const char* text;
        bool isInt;
        bool isDouble;
    };
    // An integer is an optional leading '-' and then one or more digits; a double also allows a
    // single '.', even at the end. '+' and a second sign fail.
    const Case cases[] = {
        {"-12", true, true},     {"12", true, true},   {"-", false, false},
        {"", false, false},      {"1.5", false, true}, {"-0.25", false, true},
        {"1.2.3", false, false}, {"1a", false, false}, {"--1", false, false},
        {"+1", false, false},    {"1.", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        tExactText<char> text(c.text);
        tCharToken token(text.data(), text.size());
        EXPECT_EQ(token.mIsInt(), c.isInt);
        EXPECT_EQ(token.mIsDouble(), c.isDouble);
    }
}

TEST(tCharToken, DoubleScalesByTheSinglePrecisionTenth)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // tenth is the single-precision tenth; each fraction digit is scaled by one more factor of it,
    // so "2.5" gives 2 + 5 × tenth.
    const double tenth = 0.10000000149011612;
    const Case cases[] = {
        {"2.5", 2.5000000074505806},
        {"-2.5", -2.5000000074505806},
        {"12", 12.0},
        {"0.25", 2 * tenth + 5 * tenth * tenth},
        {"1.2.3", 1 + 2 * tenth + 3 * tenth * tenth}, // a second point is skipped
        {"", 0.0},
        {"x", 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        tExactText<char> text(c.text);
        EXPECT_EQ(tCharToken(text.data(), text.size()).mGetDouble(), c.value);
    }
}

TEST(tCharToken, IgnoreCaseAgainstAText)
{
    tExactText<char> text("  Key ");
    tCharToken token(text.data(), text.size());
    // The token overload of gStrIEqual trims the token's surrounding space only when its last
    // argument is true.
    EXPECT_TRUE(gStrIEqual(token, "KEY", true));
    EXPECT_FALSE(gStrIEqual(token, "KEY", false));
}

TEST(tCharToken, TraceString)
{
    struct Case
    {
        unsigned long type;
        unsigned long depth;
        const char* want;
    };
    // The number of leading tabs is depth + 1; with both separator and identifier bits set the
    // separator label wins, and an undefined type prints no token text.
    const Case cases[] = {
        {kTokenSeparator, 0, "\ttoken (separator): ;\r\n"},
        {kTokenIgnore, 1, "\t\ttoken (ignore): ;\r\n"},
        {kTokenIdentifier, 0, "\ttoken (ident): ;\r\n"},
        {kTokenSeparator | kTokenIdentifier, 0, "\ttoken (separator): ;\r\n"},
        {kTokenUndefined, 2, "\t\t\ttoken is undefined\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        tExactText<char> text(";");
        tCharToken token(text.data(), text.size(), c.type);
        tString out("old text", kStringEncodingChar);
        // The trace line replaces the earlier content of out.
        token.mSetTraceString(out, c.depth);
        EXPECT_STREQ(out.mCharStr(), c.want);
    }
}

} // namespace
