/*
 * Tests tUIPropertyValueConverter<tColor> with tables of cases. They cover reading text into a
 * colour, writing a colour back as text, the round trip through the name table, and the
 * two-character hexadecimal byte reader. Reading accepts only an exact, case-sensitive table name
 * or '#' followed by 3, 4, 6 or 8 hex digits. A refused text must leave the output untouched.
 * Writing gives the first name in map order that carries the colour, else an uppercase #RRGGBBAA
 * form.
 */
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using tConverter = tUIPropertyValueConverter<tColor>;

// Wraps a literal's bytes as a tString with kStringEncodingAuto; every test text goes through
// here.
tString Text(const char* text)
{
    return tString(reinterpret_cast<const unsigned char*>(text), kStringEncodingAuto);
}

tString WithNulAtEnd(const char* text)
{
    // Appends a placeholder character and overwrites it with 0, so "Red" becomes four characters
    // ending in NUL. A reader that stopped at the NUL would accept it, but the rows expect it
    // refused.
    tString result = Text(text) + Text("x");
    result.mSetCharAt(result.mStrLen() - 1, (unsigned short)0);
    return result;
}

std::string Std(const tString& text)
{
    // Converts back to std::string for trace messages and comparisons with literals.
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

struct tColorReadRow
{
    tString fText;
    bool fAccepted;
    tColor fColor;
};

TEST(tUIColorConverter, ReadsNamesAndHashForms)
{
    // A colour no row expects, so a refused text that still wrote to the output would be caught.
    const tColor sentinel(1, 2, 3, 4);
    // Short hash forms repeat each digit: #1234 gives 0x11, 0x22, 0x33, 0x44, and three or six
    // digits get alpha 255. Refused: wrong case or a leading blank in names, and two, five or nine
    // digits. Also refused: non-hex or blank characters after '#', a missing '#', a 0x prefix, and
    // multi-byte characters after '#'.
    const std::vector<tColorReadRow> rows = {
        {Text("Red"), true, tColor(255, 0, 0, 255)},
        {Text("Lavender"), true, tColor(216, 191, 216, 255)},
        {Text("PurwaBlue"), true, tColor(155, 225, 255, 255)},
        {Text("Transparent"), true, tColor(0, 0, 0, 0)},
        {Text("#FFF"), true, tColor(255, 255, 255, 255)},
        {Text("#fff"), true, tColor(255, 255, 255, 255)},
        {Text("#0000"), true, tColor(0, 0, 0, 0)},
        {Text("#1234"), true, tColor(0x11, 0x22, 0x33, 0x44)},
        {Text("#123456"), true, tColor(0x12, 0x34, 0x56, 255)},
        {Text("#aBcDeF80"), true, tColor(0xAB, 0xCD, 0xEF, 0x80)},
        {Text("red"), false, {}},
        {Text("RED"), false, {}},
        {Text(" Red"), false, {}},
        {Text(""), false, {}},
        {Text("#"), false, {}},
        {Text("#FF"), false, {}},
        {Text("#12345"), false, {}},
        {Text("#123456789"), false, {}},
        {Text("#GGG"), false, {}},
        {Text("#12 456"), false, {}},
        {Text("FFFFFF"), false, {}},
        {Text("0xFFFFFF"), false, {}},
        {WithNulAtEnd("Red"), false, {}},
        {WithNulAtEnd("#FF"), false, {}},
        {Text("#\xF0\x9F\x98\x80"), false, {}},
        {Text("#\xC4\xB1\xC4\xB1\xC4\xB1"), false, {}},
    };
    for (const tColorReadRow& row : rows)
    {
        SCOPED_TRACE("text \"" + Std(row.fText) + "\"");
        tColor out = sentinel;
        EXPECT_EQ(tConverter::mConvertTo(out, row.fText), row.fAccepted);
        // On refusal the sentinel must come through unchanged.
        EXPECT_EQ(out, row.fAccepted ? row.fColor : sentinel);
    }
}

TEST(tUIColorConverter, WritesTheFirstNameInNameOrderElseHashRGBA)
{
    // Teal and Slate share 0,128,128, and Slate is written because it comes first in name order.
    // Any alpha below 255 matches no opaque name. tColor() is not a set colour, so it gets the
    // hash form even though its digits equal Transparent's.
    const std::vector<std::pair<tColor, const char*>> rows = {
        {tColor(255, 0, 0, 255), "Red"},
        {tColor(0, 255, 255, 255), "Aqua"},
        {tColor(255, 0, 255, 255), "Fuchsia"},
        {tColor(211, 211, 211, 255), "LightGray"},
        {tColor(0, 128, 128, 255), "Slate"},
        {tColor(0, 0, 0, 0), "Transparent"},
        {tColor(), "#00000000"},
        {tColor(255, 0, 0, 254), "#FF0000FE"},
        {tColor(18, 52, 86, 120), "#12345678"},
        {tColor(171, 205, 239, 255), "#ABCDEFFF"},
    };
    for (const auto& [color, text] : rows)
    {
        SCOPED_TRACE(text);
        // Starts non-empty so a writer that appended instead of replacing would fail.
        tString out = Text("untouched");
        tColor value = color;
        EXPECT_TRUE(tConverter::mConvertFrom(out, value));
        EXPECT_EQ(Std(out), text);
    }
}

TEST(tUIColorConverter, EveryNameReadsBackAsTheFirstNameOfItsColour)
{
    // A std::map iterates in name order, which is the order "first name" means throughout.
    const std::map<tString, tColor>& table = tConverter::mGetTable();
    ASSERT_EQ(table.size(), 143u);
    std::set<std::string> names;
    for (const auto& [name, color] : table)
    {
        SCOPED_TRACE(Std(name));
        names.insert(Std(name));
        ASSERT_TRUE(color.mIsSet());
        // Every named colour is opaque except Transparent.
        EXPECT_EQ(color.mGetAlpha(), Std(name) == "Transparent" ? 0 : 255);

        tColor read;
        ASSERT_TRUE(tConverter::mConvertTo(read, name));
        EXPECT_EQ(read, color);
        tString written;
        ASSERT_TRUE(tConverter::mConvertFrom(written, read));
        // The first name in name order that carries this colour.
        std::string first;
        // Finds by linear search the name the writer should pick: the first map entry whose colour
        // equals this one.
        for (const auto& [other, otherColor] : table)
            if (otherColor == color)
            {
                first = Std(other);
                break;
            }
        EXPECT_EQ(Std(written), first);
    }
    // The colours with two names.
    for (const char* name : {"Aqua", "Cyan", "Fuchsia", "Magenta", "LightGray", "LightGrey", "Teal",
                             "Slate", "IndianRed", "Black", "PurwaBlue"})
        EXPECT_EQ(names.count(name), 1u) << name;
    tString written;
    tColor cyan;
    // Cyan reads to the same colour as Aqua, and Aqua is written back because it sorts first.
    ASSERT_TRUE(tConverter::mFindColorByName(Text("Cyan"), cyan));
    ASSERT_TRUE(tConverter::mFindNameForColor(cyan, written));
    EXPECT_EQ(Std(written), "Aqua");
    // A failed reverse lookup leaves the output as it was, still "Aqua" from the call before.
    EXPECT_FALSE(tConverter::mFindNameForColor(tColor(1, 2, 3, 4), written));
    EXPECT_EQ(Std(written), "Aqua");
}

TEST(tUIColorConverter, HashFormsReadBackAsTheNameWhenOneMatches)
{
    tColor color;
    // #F0F expands to 255,0,255,255, which has a name, so the name is written rather than a hash
    // form.
    ASSERT_TRUE(tConverter::mConvertTo(color, Text("#F0F")));
    tString written;
    ASSERT_TRUE(tConverter::mConvertFrom(written, color));
    EXPECT_EQ(Std(written), "Fuchsia");
    ASSERT_TRUE(tConverter::mConvertTo(color, Text("#00000000")));
    ASSERT_TRUE(tConverter::mConvertFrom(written, color));
    EXPECT_EQ(Std(written), "Transparent");
}

TEST(tUIColorConverter, HexadecimalByteOfTheFirstTwoCharacters)
{
    struct tRow
    {
        const char* fText;
        bool fAccepted;
        unsigned char fValue;
    };
    // Only the first two characters count, so "0f99" reads as 0x0F. Fewer than two characters, or
    // a non-hex one such as the 'x' in "0x", fail and leave the 7 in place.
    for (const tRow& row : std::vector<tRow>{{"FF", true, 255},
                                             {"a0", true, 0xA0},
                                             {"0f99", true, 0x0F},
                                             {"F", false, 7},
                                             {"", false, 7},
                                             {"G0", false, 7},
                                             {"0x", false, 7}})
    {
        SCOPED_TRACE(row.fText);
        unsigned char value = 7;
        EXPECT_EQ(tConverter::mGetValueOfString(Text(row.fText), value), row.fAccepted);
        EXPECT_EQ(value, row.fValue);
    }
}

} // namespace
