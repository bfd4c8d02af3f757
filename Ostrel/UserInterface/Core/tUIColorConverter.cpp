/*
 * Converts colours to and from text: a name from a fixed table, or # followed by 3, 4, 6 or 8
 * hexadecimal digits. The table becomes a name-keyed map on first use, and every lookup shares it.
 * Reading tries a name before the hex forms; writing gives a table name when the colour has one,
 * and otherwise all four channels as eight upper-case digits.
 */
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include "StringsAndText/qCountedText.h"

namespace
{

// One named colour: the name as char text and four 0 to 255 channels, alpha last.
struct tNamedColor
{
    const char* fName;
    unsigned char fRed;
    unsigned char fGreen;
    unsigned char fBlue;
    unsigned char fAlpha;
};

// Some colours have two names; writing gives the one first in name order.
constexpr tNamedColor kNamedColors[] = {
    {"IndianRed", 205, 92, 92, 255},
    {"LightCoral", 240, 128, 128, 255},
    {"Salmon", 250, 128, 114, 255},
    {"DarkSalmon", 233, 150, 122, 255},
    {"LightSalmon", 255, 160, 122, 255},
    {"Crimson", 220, 20, 60, 255},
    {"Red", 255, 0, 0, 255},
    {"FireBrick", 178, 34, 34, 255},
    {"DarkRed", 139, 0, 0, 255},
    {"Pink", 255, 192, 203, 255},
    {"LightPink", 255, 182, 193, 255},
    {"HotPink", 255, 105, 180, 255},
    {"DeepPink", 255, 20, 147, 255},
    {"MediumVioletRed", 199, 21, 133, 255},
    {"PaleVioletRed", 219, 112, 147, 255},
    {"Coral", 255, 127, 80, 255},
    {"Tomato", 255, 99, 71, 255},
    {"OrangeRed", 255, 69, 0, 255},
    {"DarkOrange", 255, 140, 0, 255},
    {"Orange", 255, 165, 0, 255},
    {"Gold", 255, 215, 0, 255},
    {"Yellow", 255, 255, 0, 255},
    {"LightYellow", 255, 255, 224, 255},
    {"LemonChiffon", 255, 250, 205, 255},
    {"LightGoldenrodYellow", 255, 250, 210, 255},
    {"PapayaWhip", 255, 239, 213, 255},
    {"Moccasin", 255, 228, 181, 255},
    {"PeachPuff", 255, 218, 185, 255},
    {"PaleGoldenrod", 238, 232, 170, 255},
    {"Khaki", 240, 230, 140, 255},
    {"DarkKhaki", 189, 183, 107, 255},
    {"Lavender", 216, 191, 216, 255},
    {"Plum", 221, 160, 221, 255},
    {"Violet", 238, 130, 238, 255},
    {"Orchid", 218, 113, 214, 255},
    {"Fuchsia", 255, 0, 255, 255},
    {"MediumOrchid", 186, 85, 211, 255},
    {"MediumPurple", 147, 112, 219, 255},
    {"BlueViolet", 138, 43, 226, 255},
    {"DarkViolet", 148, 0, 211, 255},
    {"DarkOrchid", 153, 50, 204, 255},
    {"DarkMagenta", 139, 0, 139, 255},
    {"Purple", 128, 0, 128, 255},
    {"Indigo", 75, 0, 130, 255},
    {"SlateBlue", 106, 90, 205, 255},
    {"DarkSlateBlue", 72, 61, 139, 255},
    {"MediumSlateBlue", 128, 104, 238, 255},
    {"GreenYellow", 173, 255, 47, 255},
    {"Chartreuse", 127, 255, 0, 255},
    {"LawnGreen", 124, 252, 0, 255},
    {"Lime", 0, 255, 0, 255},
    {"LimeGreen", 50, 205, 50, 255},
    {"PaleGreen", 152, 251, 152, 255},
    {"LightGreen", 144, 238, 144, 255},
    {"MediumSpringGreen", 0, 250, 154, 255},
    {"SpringGreen", 0, 255, 127, 255},
    {"MediumSeaGreen", 60, 179, 113, 255},
    {"SeaGreen", 46, 139, 87, 255},
    {"ForestGreen", 34, 139, 34, 255},
    {"Green", 0, 128, 0, 255},
    {"DarkGreen", 0, 100, 0, 255},
    {"YellowGreen", 154, 205, 50, 255},
    {"OliveDrab", 107, 142, 35, 255},
    {"Olive", 128, 128, 0, 255},
    {"DarkOliveGreen", 85, 107, 47, 255},
    {"MediumAquamarine", 102, 205, 170, 255},
    {"DarkSeaGreen", 143, 188, 143, 255},
    {"LightSeaGreen", 32, 178, 170, 255},
    {"DarkCyan", 0, 139, 139, 255},
    {"Teal", 0, 128, 128, 255},
    {"Aqua", 0, 255, 255, 255},
    {"Cyan", 0, 255, 255, 255},
    {"LightCyan", 224, 255, 255, 255},
    {"PaleTurquoise", 175, 238, 238, 255},
    {"Aquamarine", 127, 255, 212, 255},
    {"Turquoise", 64, 224, 208, 255},
    {"MediumTurquoise", 72, 209, 204, 255},
    {"DarkTurquoise", 0, 206, 209, 255},
    {"CadetBlue", 95, 158, 160, 255},
    {"SteelBlue", 70, 130, 180, 255},
    {"LightSteelBlue", 176, 196, 222, 255},
    {"PurwaBlue", 155, 225, 255, 255},
    {"PowderBlue", 176, 224, 230, 255},
    {"LightBlue", 173, 216, 230, 255},
    {"SkyBlue", 135, 206, 235, 255},
    {"LightSkyBlue", 135, 206, 250, 255},
    {"DeepSkyBlue", 0, 191, 255, 255},
    {"DodgerBlue", 30, 144, 255, 255},
    {"CornflowerBlue", 100, 149, 237, 255},
    {"RoyalBlue", 65, 105, 225, 255},
    {"Blue", 0, 0, 255, 255},
    {"MediumBlue", 0, 0, 205, 255},
    {"DarkBlue", 0, 0, 139, 255},
    {"Navy", 0, 0, 128, 255},
    {"MidnightBlue", 25, 25, 112, 255},
    {"Cornsilk", 255, 248, 220, 255},
    {"BlanchedAlmond", 255, 235, 205, 255},
    {"Bisque", 255, 228, 196, 255},
    {"NavajoWhite", 255, 222, 173, 255},
    {"Wheat", 245, 222, 179, 255},
    {"BurlyWood", 222, 184, 135, 255},
    {"Tan", 210, 180, 140, 255},
    {"RosyBrown", 188, 143, 143, 255},
    {"SandyBrown", 244, 164, 96, 255},
    {"Goldenrod", 218, 165, 32, 255},
    {"DarkGoldenrod", 184, 134, 11, 255},
    {"Peru", 205, 133, 63, 255},
    {"Chocolate", 210, 105, 30, 255},
    {"SaddleBrown", 139, 69, 19, 255},
    {"Sienna", 160, 82, 45, 255},
    {"Brown", 165, 42, 42, 255},
    {"Maroon", 128, 0, 0, 255},
    {"White", 255, 255, 255, 255},
    {"Snow", 255, 250, 250, 255},
    {"Honeydew", 240, 255, 240, 255},
    {"MintCream", 245, 255, 250, 255},
    {"Azure", 240, 255, 255, 255},
    {"AliceBlue", 240, 248, 255, 255},
    {"GhostWhite", 248, 248, 255, 255},
    {"WhiteSmoke", 245, 245, 245, 255},
    {"Seashell", 255, 245, 238, 255},
    {"Beige", 245, 245, 220, 255},
    {"OldLace", 253, 245, 230, 255},
    {"FloralWhite", 255, 250, 240, 255},
    {"Ivory", 255, 255, 240, 255},
    {"AntiqueWhite", 250, 235, 215, 255},
    {"Linen", 250, 240, 230, 255},
    {"LavenderBlush", 255, 240, 245, 255},
    {"MistyRose", 255, 228, 225, 255},
    {"Gainsboro", 220, 220, 220, 255},
    {"LightGrey", 211, 211, 211, 255},
    {"LightGray", 211, 211, 211, 255},
    {"Silver", 192, 192, 192, 255},
    {"DarkGray", 169, 169, 169, 255},
    {"Gray", 128, 128, 128, 255},
    {"DimGray", 105, 105, 105, 255},
    {"LightSlateGray", 119, 136, 153, 255},
    {"SlateGray", 112, 128, 144, 255},
    {"DarkSlateGray", 47, 79, 79, 255},
    {"Black", 0, 0, 0, 255},
    {"Transparent", 0, 0, 0, 0},
    {"Magenta", 255, 0, 255, 255},
    {"Slate", 0, 128, 128, 255},
};

// -1 for a character that is no hexadecimal digit.
int HexDigit(unsigned short c)
{
    // Accepts decimal digits and characters whose folded value lies from a to f; anything else is
    // rejected before the library's digit conversion.
    const unsigned long folded = qCountedText::FoldedValue(c);
    if (!qCountedText::IsDecimalDigit(c) && (folded < 'a' || folded > 'f'))
        return -1;
    return int(qCountedText::HexDigit(c));
}

// Indexed by a 4-bit value to write one upper-case hex digit.
const char kUpperHex[] = "0123456789ABCDEF";

} // namespace

// Null until the first conversion or lookup builds it.
std::map<tString, tColor>* tUIPropertyValueConverter<tColor>::fTable = nullptr;

// Left alive at exit, like the class tables, so that nothing converting a
// colour late finds it gone.
void tUIPropertyValueConverter<tColor>::mInit()
{
    // Repeat calls return here, so the table is built once.
    if (fTable != nullptr)
        return;
    fTable = new std::map<tString, tColor>;
    // Names that share a colour become separate keys with equal values.
    for (const tNamedColor& entry : kNamedColors)
        fTable->emplace(tString(entry.fName, kStringEncodingChar),
                        tColor(entry.fRed, entry.fGreen, entry.fBlue, entry.fAlpha));
}

// Every lookup goes through here, so the table exists before it is searched.
const std::map<tString, tColor>& tUIPropertyValueConverter<tColor>::mGetTable()
{
    mInit();
    return *fTable;
}

bool tUIPropertyValueConverter<tColor>::mFindColorByName(const tString& name, tColor& out)
{
    const std::map<tString, tColor>& table = mGetTable();
    // The string order ends a text at a NUL character; a name has none.
    auto found = table.find(name);
    // The length test rejects a name that matches a key only up to an embedded NUL, such as Red
    // followed by a NUL and more text; out is untouched on failure.
    if (found == table.end() || found->first.mStrLen() != name.mStrLen())
        return false;
    out = found->second;
    return true;
}

bool tUIPropertyValueConverter<tColor>::mFindNameForColor(const tColor& color, tString& name)
{
    // A linear scan of all entries in key order that stops at the first equal colour; name keeps
    // its old value when none matches.
    for (const auto& [entryName, entryColor] : mGetTable())
        if (entryColor == color)
        {
            name = entryName;
            return true;
        }
    return false;
}

bool tUIPropertyValueConverter<tColor>::mGetValueOfString(const tString& text, unsigned char& value)
{
    // Reads only the first two characters, so longer text is accepted and the rest ignored; A0
    // gives 10 * 16 + 0 = 160.
    if (text.mStrLen() < 2)
        return false;
    const int high = HexDigit(text.mGetCharAt(0));
    const int low = HexDigit(text.mGetCharAt(1));
    if (high < 0 || low < 0)
        return false;
    value = (unsigned char)(high * 16 + low);
    return true;
}

bool tUIPropertyValueConverter<tColor>::mConvertTo(tColor& out, const tString& text)
{
    mInit();
    // An empty text is no colour; out keeps its old value on every failure.
    if (text.mIsEmpty())
        return false;
    // Names are tried first; none starts with #, so they never clash with the hex forms.
    if (mFindColorByName(text, out))
        return true;
    const long length = text.mStrLen();
    // The accepted lengths count the #: 4 and 5 are #RGB and #RGBA, 7 and 9 are #RRGGBB and
    // #RRGGBBAA.
    if (text.mGetCharAt(0) != '#' || (length != 4 && length != 5 && length != 7 && length != 9))
        return false;
    // Alpha stays 255 when the text gives only three components.
    unsigned char components[4] = {0, 0, 0, 255};
    if (length <= 5)
    {
        // One digit a component, d standing for d * 17 (F is 255).
        for (long i = 1; i < length; ++i)
        {
            const int digit = HexDigit(text.mGetCharAt(i));
            if (digit < 0)
                return false;
            // #F80 gives 15 * 17 = 255, 8 * 17 = 136 and 0, with alpha 255.
            components[i - 1] = (unsigned char)(digit * 17);
        }
    }
    else
    {
        // Pairs start at 1, 3, 5 and 7, and (i - 1) / 2 maps them to components 0 to 3; #12345678
        // gives 0x12, 0x34, 0x56 and 0x78.
        for (long i = 1; i < length; i += 2)
            if (!mGetValueOfString(text.mSubStr(i, 2), components[(i - 1) / 2]))
                return false;
    }
    // out is written only once every digit has parsed.
    out = tColor(components[0], components[1], components[2], components[3]);
    return true;
}

bool tUIPropertyValueConverter<tColor>::mConvertFrom(tString& out, const tColor& value)
{
    // A colour with a table name is written as that name.
    if (mFindNameForColor(value, out))
        return true;
    unsigned char components[4];
    value.mGetRGBAInt8us(components[0], components[1], components[2], components[3]);
    // The rest of the buffer starts zeroed; the loop fills positions 1 to 8, and position 9 ends
    // the text.
    char text[10] = {'#'};
    for (int i = 0; i < 4; ++i)
    {
        // Each channel's high and low nibble, alpha included: (255, 136, 0, 255) is written as
        // #FF8800FF, so writing never uses the short forms.
        text[1 + 2 * i] = kUpperHex[components[i] >> 4];
        text[2 + 2 * i] = kUpperHex[components[i] & 0xF];
    }
    text[9] = '\0';
    // Writing in hex cannot fail, so this path always returns true.
    out = tString(text, kStringEncodingChar);
    return true;
}
