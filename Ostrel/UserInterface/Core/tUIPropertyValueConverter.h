#pragma once

// The text forms of UI values, as layout files, property files and skins write
// them. mConvertTo reads a text: on success it writes out and returns true, on
// failure it returns false and leaves out as it was. mConvertFrom writes the
// value's text into out and returns true; a value without a text form (an
// enumeration value without a name) returns false and leaves out as it was,
// and a type without any text form writes the empty text and returns false.
//
// Bad text of any length, with NUL characters or surrogate pairs in it, is
// read by the same rules as any other text: it never crashes or hangs.

#include "UserInterface/Core/tUIValueTraits.h"

#include <map>
#include <type_traits>

// Types without a text form: every text is refused.
template <typename T>
struct tUIPropertyValueConverter
{
    static_assert(!tUIValueTraits<T>::kHasTextForm,
                  "a type with a text form needs its own converter");

    static bool mConvertTo(T&, const tString&) { return false; }
    static bool mConvertFrom(tString& out, const T&)
    {
        out = tString();
        return false;
    }
};

// Enumerations, by the names of their declaration.
template <typename E>
requires std::is_enum_v<E> && requires
{
    tUIValueTraits<E>::kNames;
}
struct tUIPropertyValueConverter<E>
{
    static bool mConvertTo(E& out, const tString& text)
    {
        if constexpr (requires { tUIValueTraits<E>::kEmptyTextValue; })
        {
            if (text.mIsEmpty())
            {
                out = tUIValueTraits<E>::kEmptyTextValue;
                return true;
            }
        }
        for (const tUIEnumName<E>& entry : tUIValueTraits<E>::kNames)
            if (mIsName(text, entry.fName))
            {
                out = entry.fValue;
                return true;
            }
        return false;
    }

    static bool mConvertFrom(tString& out, const E& value)
    {
        for (const tUIEnumName<E>& entry : tUIValueTraits<E>::kNames)
            if (entry.fValue == value)
            {
                out = tString(entry.fName, kStringEncodingChar);
                return true;
            }
        return false;
    }

private:
    // Exactly the name: same length, same characters, case included.
    static bool mIsName(const tString& text, const char* name)
    {
        long length = 0;
        while (name[length] != '\0')
            ++length;
        return text.mStrLen() == length && tString::mStrCmp(text, name, length) == 0;
    }
};

// "True" or "False" exactly.
template <>
struct tUIPropertyValueConverter<bool>
{
    static bool mConvertTo(bool& out, const tString& text);
    static bool mConvertFrom(tString& out, const bool& value);
};

// Any text: an optional leading "-", then every character a decimal digit, one
// that is not a digit counting as 0; a value outside 32 bits reads as 0.
template <>
struct tUIPropertyValueConverter<int32_t>
{
    static bool mConvertTo(int32_t& out, const tString& text);
    static bool mConvertFrom(tString& out, const int32_t& value);
};

// As int32, without a sign.
template <>
struct tUIPropertyValueConverter<uint32_t>
{
    static bool mConvertTo(uint32_t& out, const tString& text);
    static bool mConvertFrom(tString& out, const uint32_t& value);
};

// An optionally signed decimal number with optional fraction and exponent,
// blanks around it ignored; refused when empty, malformed or out of the type's
// range. Written as printf's "%f".
template <>
struct tUIPropertyValueConverter<float>
{
    static bool mConvertTo(float& out, const tString& text);
    static bool mConvertFrom(tString& out, const float& value);
};

template <>
struct tUIPropertyValueConverter<double>
{
    static bool mConvertTo(double& out, const tString& text);
    static bool mConvertFrom(tString& out, const double& value);
};

// The text itself.
template <>
struct tUIPropertyValueConverter<tString>
{
    static bool mConvertTo(tString& out, const tString& text);
    static bool mConvertFrom(tString& out, const tString& value);
};

// The fraction's own reading, refused when it gives no denominator; written
// improper ("3/2").
template <>
struct tUIPropertyValueConverter<tFraction>
{
    static bool mConvertTo(tFraction& out, const tString& text);
    static bool mConvertFrom(tString& out, const tFraction& value);
};

// "5" (all sides), "5,2" (left and right, top and bottom) or "1,2,3,4" (left,
// top, right, bottom): digits, commas and blanks only.
template <>
struct tUIPropertyValueConverter<tUIThickness>
{
    static bool mConvertTo(tUIThickness& out, const tString& text);
    static bool mConvertFrom(tString& out, const tUIThickness& value);
};

// A name of the colour table or "#" with 3, 4, 6 or 8 hexadecimal digits (red,
// green, blue, optional alpha). Written as the first name of the colour in name
// order, else "#RRGGBBAA".
template <>
struct tUIPropertyValueConverter<tColor>
{
    static bool mConvertTo(tColor& out, const tString& text);
    static bool mConvertFrom(tString& out, const tColor& value);

    // Fills the table of 143 names; once.
    static void mInit();
    static bool mFindColorByName(const tString& name, tColor& out);
    static bool mFindNameForColor(const tColor& color, tString& name);
    // The first two characters as one hexadecimal byte, the first one high.
    static bool mGetValueOfString(const tString& text, unsigned char& value);

    // Every name with its colour, in name order.
    static const std::map<tString, tColor>& mGetTable();

private:
    static std::map<tString, tColor>* fTable;
};

// The nine-slice description: tokens "L", "T", "R", "B" with "S" (stretched) or
// "T" (tiled) and an edge size, then "C" with "S" or "T" for the body, as
// "LS10 TT4 RS10 BT4 CS". Reading starts from the empty description, ignores
// case, takes the tokens in any order and stops at the first malformed one,
// keeping what came before; it always succeeds.
template <>
struct tUIPropertyValueConverter<tUIStretchyBitmapDesc>
{
    static bool mConvertTo(tUIStretchyBitmapDesc& out, const tString& text);
    static bool mConvertFrom(tString& out, const tUIStretchyBitmapDesc& value);
};

// The UI's empty nine-slice description is all zero; the graphics interface's
// has every stretch flag set. A description crosses between the two through
// these, so that an empty one never draws as a tiled body.
inline constexpr tUIStretchyBitmapDesc kUIEmptyStretchyDesc{0, 0, 0, 0, 0};
tUIStretchyBitmapDesc gUIStretchyDescToGraphics(const tUIStretchyBitmapDesc& desc);
tUIStretchyBitmapDesc gUIStretchyDescFromGraphics(const tUIStretchyBitmapDesc& desc);
