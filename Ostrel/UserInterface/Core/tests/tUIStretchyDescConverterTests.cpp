/*
 * Tests the text converter for tUIStretchyBitmapDesc in both directions, and the mapping of the UI
 * description to the graphics one. mConvertTo reads space-separated letter tokens into the five
 * fields. mConvertFrom writes all five parts back in a fixed L T R B C order. The helpers build
 * test texts: Text decodes with automatic encoding, WithNulAt puts a NUL inside one, and Std turns
 * a result back into UTF-8 for trace messages.
 */
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tConverter = tUIPropertyValueConverter<tUIStretchyBitmapDesc>;
using tDesc = tUIStretchyBitmapDesc;

tString Text(const char* text)
{
    return tString(reinterpret_cast<const unsigned char*>(text), kStringEncodingAuto);
}

// Replaces one character with NUL. For "L5 Rx B2" and index 4 this replaces the 'x', so the second
// token becomes R followed by NUL.
tString WithNulAt(const char* text, unsigned long index)
{
    tString result = Text(text);
    result.mSetCharAt(index, (unsigned short)0);
    return result;
}

std::string Std(const tString& text)
{
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// The rows show the reading rules. Letters may be either case. The second letter and the number
// are each optional ("t", "ts", "t12", "l7"). A number on C is malformed ("cs3"). So is a repeated
// part, a sign, a trailing letter, a non-ASCII letter, or a NUL. A leading, doubled or trailing
// space ends the reading. UINT32_MAX is the largest number accepted. Reading stops at the first
// bad token, and the tokens before it stay.
TEST(tUIStretchyDescConverter, ReadsTokensInAnyOrderUpToTheFirstMalformedOne)
{
    struct tRow
    {
        tString fText;
        tDesc fDesc;
    };
    const std::vector<tRow> rows = {
        {Text("ls10 tt4 rs10 bt4 cs"), {10, 4, 10, 4, 0x0B}},
        {Text("LS10 TT4 RS10 BT4 CS"), {10, 4, 10, 4, 0x0B}},
        {Text("cs bs2 l7"), {7, 0, 0, 2, 0x11}},
        {Text("LT0 TT0 RT0 BT0 CT"), {0, 0, 0, 0, 0}},
        {Text("ts"), {0, 0, 0, 0, 0x04}},
        {Text("t"), {0, 0, 0, 0, 0}},
        {Text("t12"), {0, 12, 0, 0, 0}},
        {Text("L5 L6"), {5, 0, 0, 0, 0}},
        {Text("L5 C3 R6"), {5, 0, 0, 0, 0}},
        {Text("cs3 L5"), {0, 0, 0, 0, 0}},
        {Text("L5  R6"), {5, 0, 0, 0, 0}},
        {Text(" L5"), {0, 0, 0, 0, 0}},
        {Text("L5 "), {5, 0, 0, 0, 0}},
        {Text("L5 X1 R6"), {5, 0, 0, 0, 0}},
        {Text("L5 R1a B2"), {5, 0, 0, 0, 0}},
        {Text("L5 R-1"), {5, 0, 0, 0, 0}},
        {Text("L5 Rs+1"), {5, 0, 0, 0, 0}},
        {Text("L4294967295 R4294967296"), {UINT32_MAX, 0, 0, 0, 0}},
        {Text("L5 R\xC4\xB1"), {5, 0, 0, 0, 0}},
        {Text("L5 R\xF0\x9F\x98\x80"), {5, 0, 0, 0, 0}},
        {WithNulAt("L5 Rx B2", 4), {5, 0, 0, 0, 0}},
        {Text(""), {0, 0, 0, 0, 0}},
        {Text("garbage"), {0, 0, 0, 0, 0}},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE("text \"" + Std(row.fText) + "\"");
        // The output starts with non-zero fields, so the all-zero rows prove the converter resets
        // every field before reading.
        tDesc out{1, 2, 3, 4, 5};
        // The result is true for every row, including empty and "garbage": a malformed token ends
        // the reading but is not refused.
        EXPECT_TRUE(tConverter::mConvertTo(out, row.fText));
        EXPECT_EQ(out, row.fDesc);
    }
}

// The writer always emits five parts, each with S or T. C never carries a number. The flag value
// 0x20 writes the same text as the empty description.
TEST(tUIStretchyDescConverter, WritesEveryPartWithItsFlagLetter)
{
    struct tRow
    {
        tDesc fDesc;
        const char* fText;
    };
    for (const tRow& row : std::vector<tRow>{
             {kUIEmptyStretchyDesc, "LT0 TT0 RT0 BT0 CT"},
             {{10, 4, 10, 4, 0x0B}, "LS10 TT4 RS10 BT4 CS"},
             {{1, 2, 3, 4, 0x1F}, "LS1 TS2 RS3 BS4 CS"},
             {{0, 0, 0, 0, 0x20}, "LT0 TT0 RT0 BT0 CT"},
             // The graphics interface's empty description is the UI's empty one.
             {kEmptyStretchyDesc, "LT0 TT0 RT0 BT0 CT"},
         })
    {
        SCOPED_TRACE(row.fText);
        tString out = Text("untouched");
        tDesc value = row.fDesc;
        EXPECT_TRUE(tConverter::mConvertFrom(out, value));
        EXPECT_EQ(Std(out), row.fText);
    }
    // The text written for {10, 4, 10, 4, 0x0B} reads back to the same description.
    tDesc read;
    ASSERT_TRUE(tConverter::mConvertTo(read, Text("LS10 TT4 RS10 BT4 CS")));
    EXPECT_EQ(read, (tDesc{10, 4, 10, 4, 0x0B}));
}

// The empty description maps to the graphics empty one in both directions. A non-empty description
// such as {4, 4, 4, 4, 0} passes through unchanged both ways.
TEST(tUIStretchyDescConverter, TheEmptyDescriptionCrossesToTheGraphicsInterfaceAsItsEmptyOne)
{
    EXPECT_EQ(gUIStretchyDescToGraphics(kUIEmptyStretchyDesc), kEmptyStretchyDesc);
    EXPECT_EQ(gUIStretchyDescFromGraphics(kEmptyStretchyDesc), kUIEmptyStretchyDesc);
    const tDesc tiled{4, 4, 4, 4, 0};
    EXPECT_EQ(gUIStretchyDescToGraphics(tiled), tiled);
    EXPECT_EQ(gUIStretchyDescFromGraphics(tiled), tiled);
}

} // namespace
