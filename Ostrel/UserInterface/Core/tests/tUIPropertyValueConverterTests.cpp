/*
 * Checks how UI property values convert between text and typed values. mConvertTo reads text into
 * a value and returns whether it was accepted; mConvertFrom writes a value as text and returns
 * whether it succeeded. Table helpers run each row from a sentinel, so a refused read is seen to
 * leave the output alone. Written text starts as "untouched", so a write that changes nothing can
 * be told apart from one that clears it. Per-type tests fix the exact rules of each format, and a
 * typed suite then feeds every converted type very long and odd texts.
 */
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Typed access with a type nobody declared does not compile.
static_assert(tUIValueType<int32_t> && tUIValueType<uint32_t> && tUIValueType<tString>);
static_assert(!tUIValueType<long> && !tUIValueType<unsigned long> && !tUIValueType<int64_t>);
// Raw character pointers and short also fail the tUIValueType check, so text must go through
// tString and integers through the two 32-bit types.
static_assert(!tUIValueType<const char*> && !tUIValueType<char*> && !tUIValueType<short>);

// The cast is needed because the tString constructor takes unsigned bytes. The multi-byte
// sequences in these tests reach the converters as one string, and the four-byte one counts as two
// characters, as the length check in StringsAreTakenAsTheyStand shows.
tString Text(const char* text)
{
    return tString(reinterpret_cast<const unsigned char*>(text), kStringEncodingAuto);
}

std::string Std(const tString& text)
{
    // The std::string is built from a plain char pointer, so it stops at the first zero byte, and
    // a text holding a NUL shows truncated in traces and write comparisons.
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// a, one NUL character, then b.
tString WithNul(const char* a, const char* b)
{
    // The "x" placeholder sits at index strlen(a), which is its character index only because every
    // caller passes an ASCII a. WithNul("1", "2") builds "1x2", then overwrites the x, giving
    // three characters with a NUL in the middle. The EXPECT_EQ confirms the NUL is stored as a
    // character and does not end the string.
    tString text = Text(a) + Text("x") + Text(b);
    text.mSetCharAt(std::strlen(a), (unsigned short)0);
    EXPECT_EQ(text.mStrLen(), Text(a).mStrLen() + 1 + Text(b).mStrLen());
    return text;
}

tString Repeated(char c, long count)
{
    // count is cast to size_t, so callers pass only positive counts, up to the 100000 used by the
    // hostile texts.
    return tString(std::string(size_t(count), c).c_str(), kStringEncodingChar);
}

// One read case: the input text, whether mConvertTo must accept it, and the value expected on
// acceptance.
template <typename T>
struct tReadRow
{
    tString fText;
    bool fAccepted;
    T fValue; // what out holds afterwards; the sentinel when refused
};

// Reads each row into a sentinel, so that a refusal is seen to leave out alone.
template <typename T, typename Equal>
void ExpectReads(const std::vector<tReadRow<T>>& rows, const T& sentinel, Equal equal)
{
    // Each row starts from a fresh copy of sentinel. A refused row must still hold the sentinel
    // afterwards, so a converter that writes part of a result before refusing fails. Equal lets
    // fractions and thicknesses be compared field by field.
    for (const tReadRow<T>& row : rows)
    {
        SCOPED_TRACE("text \"" + Std(row.fText) + "\"");
        T out = sentinel;
        EXPECT_EQ(tUIPropertyValueConverter<T>::mConvertTo(out, row.fText), row.fAccepted);
        EXPECT_TRUE(equal(out, row.fAccepted ? row.fValue : sentinel));
    }
}

template <typename T>
void ExpectReads(const std::vector<tReadRow<T>>& rows, const T& sentinel)
{
    // The default comparison uses operator==, which suits the scalar, string and enum rows.
    ExpectReads(rows, sentinel, [](const T& a, const T& b) { return a == b; });
}

template <typename T>
struct tWriteRow
{
    T fValue;
    bool fResult;
    const char* fText; // what out holds afterwards; "untouched" when unchanged
};

template <typename T>
void ExpectWrites(const std::vector<tWriteRow<T>>& rows)
{
    // out starts as "untouched", so a refused write that leaves the text alone compares equal to
    // "untouched". The rows expecting "" show writers that empty out even while returning false.
    for (const tWriteRow<T>& row : rows)
    {
        SCOPED_TRACE(std::string("expected \"") + row.fText + "\"");
        tString out = Text("untouched");
        T value = row.fValue;
        EXPECT_EQ(tUIPropertyValueConverter<T>::mConvertFrom(out, value), row.fResult);
        EXPECT_EQ(Std(out), row.fText);
    }
}

TEST(tUIPropertyValueConverter, BoolIsExactlyTrueOrFalse)
{
    // Only the exact words "True" and "False" are accepted. A different case, a surrounding blank,
    // a digit, an empty text or a trailing NUL is refused.
    ExpectReads<bool>({{Text("True"), true, true},
                       {Text("False"), true, false},
                       {Text("true"), false, false},
                       {Text("TRUE"), false, false},
                       {Text(" True"), false, false},
                       {Text("True "), false, false},
                       {Text("1"), false, false},
                       {Text(""), false, false},
                       {WithNul("True", ""), false, false}},
                      false);
    // The second run uses true as the sentinel, so "False" is seen to overwrite it and a refused
    // "no" is seen to leave it alone.
    ExpectReads<bool>({{Text("False"), true, false}, {Text("no"), false, true}}, true);
    ExpectWrites<bool>({{true, true, "True"}, {false, true, "False"}});
}

TEST(tUIPropertyValueConverter, Int32ReadsEveryTextWithNonDigitsAsZeroDigits)
{
    // Every text is accepted. A leading '-' negates, and any other non-digit counts as a 0 digit:
    // "12a4" reads 1204, "1-2" reads 102, and " 7" reads 07 = 7. A value outside int32 gives 0, so
    // the sentinel 55 never survives.
    ExpectReads<int32_t>({{Text("abc"), true, 0},
                          {Text("-12"), true, -12},
                          {Text("12a4"), true, 1204},
                          {Text("1-2"), true, 102},
                          {Text(" 7"), true, 7},
                          {Text("7 "), true, 70},
                          {Text(""), true, 0},
                          {Text("-"), true, 0},
                          {Text("2147483647"), true, INT32_MAX},
                          {Text("-2147483648"), true, INT32_MIN},
                          {Text("2147483648"), true, 0},
                          {Text("-2147483649"), true, 0},
                          // 2^64 + 1: a reading that wraps in 64 bits would give 1.
                          {Text("18446744073709551617"), true, 0},
                          // A letter whose low byte is the digit 1 is no digit.
                          {Text("\xC4\xB1"), true, 0},
                          {WithNul("1", "2"), true, 102}},
                         55);
    // INT32_MIN is written in full, so writing it does not overflow when the sign is dropped.
    ExpectWrites<int32_t>({{-42, true, "-42"}, {0, true, "0"}, {INT32_MIN, true, "-2147483648"}});
}

TEST(tUIPropertyValueConverter, Int32uReadsWithoutASign)
{
    // Without a sign, '-' is only a 0 digit, so "-1" reads as 01 = 1. One past UINT32_MAX gives 0,
    // and leading zeros are harmless.
    ExpectReads<uint32_t>({{Text("abc"), true, 0u},
                           {Text("-1"), true, 1u},
                           {Text("4294967295"), true, UINT32_MAX},
                           {Text("4294967296"), true, 0u},
                           {Text("18446744073709551617"), true, 0u},
                           {Text("0042"), true, 42u}},
                          55u);
    ExpectWrites<uint32_t>({{UINT32_MAX, true, "4294967295"}, {7u, true, "7"}});
}

TEST(tUIPropertyValueConverter, FloatAndDoubleAreDecimalNumbersWrittenWithSixDecimals)
{
    // Blanks around the number, a '+' sign and an exponent are allowed. An empty or blank text,
    // trailing characters, an incomplete exponent, an out-of-range value and an embedded NUL are
    // refused, and each refusal leaves -7.0.
    ExpectReads<double>({{Text("1.5"), true, 1.5},
                         {Text("  -2.25  "), true, -2.25},
                         {Text("+3"), true, 3.0},
                         {Text("1e3"), true, 1000.0},
                         {Text(""), false, 0},
                         {Text("   "), false, 0},
                         {Text("abc"), false, 0},
                         {Text("1.5x"), false, 0},
                         {Text("1e"), false, 0},
                         {Text("1e999"), false, 0},
                         {WithNul("1", "5"), false, 0}},
                        -7.0);
    // Beyond float's range, within double's.
    double big = 0;
    EXPECT_TRUE(tUIPropertyValueConverter<double>::mConvertTo(big, Text("1e39")));
    // The check uses a lower bound rather than equality, because 1e39 has no exact binary value.
    EXPECT_GT(big, 9.9e38);
    // A float refuses 1e39 and -1e39 because they lie outside float's range, even though double
    // accepts them.
    ExpectReads<float>({{Text("1.5"), true, 1.5f},
                        {Text("1e38"), true, 1e38f},
                        {Text("1e39"), false, 0.f},
                        {Text("-1e39"), false, 0.f}},
                       -7.f);
    // Both widths are written with exactly six decimals, so 1.5 becomes "1.500000" and 100 becomes
    // "100.000000".
    ExpectWrites<double>({{1.5, true, "1.500000"}, {-0.25, true, "-0.250000"}});
    ExpectWrites<float>({{1.5f, true, "1.500000"}, {100.f, true, "100.000000"}});
}

TEST(tUIPropertyValueConverter, StringsAreTakenAsTheyStand)
{
    const tString odd = WithNul("a", "\xF0\x9F\x98\x80");
    tString out;
    ASSERT_TRUE(tUIPropertyValueConverter<tString>::mConvertTo(out, odd));
    // Length and mStrCmp are compared directly, because Std would cut the text at the embedded
    // NUL.
    EXPECT_EQ(out.mStrLen(), odd.mStrLen());
    EXPECT_EQ(tString::mStrCmp(out, odd), 0);
    tString back = Text("x");
    ASSERT_TRUE(tUIPropertyValueConverter<tString>::mConvertFrom(back, out));
    // The length of 4 is "a", the NUL, and the two halves of the four-byte sequence, all carried
    // through unchanged.
    EXPECT_EQ(back.mStrLen(), 4);
}

bool SameFraction(const tFraction& a, const tFraction& b)
{
    // Numerator and denominator are compared separately, so 2/4 and 1/2 count as different. This
    // lets the "2/4" row prove that reading reduces the fraction.
    return a.mGetNumerator() == b.mGetNumerator() && a.mGetDenominator() == b.mGetDenominator();
}

TEST(tUIPropertyValueConverter, FractionsRefuseAZeroDenominatorAndWriteImproper)
{
    // Fractions are reduced when read: "2/4" reads 1/2, the mixed "1 1/2" reads 3/2, a whole "7"
    // reads 7/1 and "50%" reads 1/2. A zero denominator, letters and the empty text are refused.
    ExpectReads<tFraction>({{Text("3/2"), true, tFraction(3, 2)},
                            {Text("2/4"), true, tFraction(1, 2)},
                            {Text("1 1/2"), true, tFraction(3, 2)},
                            {Text("7"), true, tFraction(7, 1)},
                            {Text("50%"), true, tFraction(1, 2)},
                            {Text("1/0"), false, {}},
                            {Text("abc"), false, {}},
                            {Text(""), false, {}}},
                           tFraction(5, 7), SameFraction);
    // Writing is always improper "n/d" with the sign on the numerator, and zero becomes "0/1". A
    // zero denominator refuses and leaves out as "untouched".
    ExpectWrites<tFraction>({{tFraction(3, 2), true, "3/2"},
                             {tFraction(-3, 2), true, "-3/2"},
                             {tFraction(0, 1), true, "0/1"},
                             {tFraction(1, 0), false, "untouched"}});
}

bool SameThickness(const tUIThickness& a, const tUIThickness& b)
{
    return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
}

TEST(tUIPropertyValueConverter, ThicknessTakesOneTwoOrFourSides)
{
    using T = tUIThickness;
    // One number fills all four sides and two numbers repeat as a pair. Three or five numbers are
    // refused, as are a sign, a dot, a semicolon, a letter and a NUL. Empty fields and an
    // overflowing number both read as 0. A leading blank is a harmless leading 0 digit, which is
    // why " 1, 2" still reads 1,2.
    ExpectReads<T>({{Text("4"), true, T(4, 4, 4, 4)},
                    {Text("4,2"), true, T(4, 2, 4, 2)},
                    {Text("1,2,3,4"), true, T(1, 2, 3, 4)},
                    {Text(" 1, 2"), true, T(1, 2, 1, 2)},
                    // A blank inside or after a number is a 0 digit.
                    {Text("1 ,2"), true, T(10, 2, 10, 2)},
                    {Text("1 2"), true, T(102, 102, 102, 102)},
                    {Text(""), true, T(0, 0, 0, 0)},
                    {Text(",,,"), true, T(0, 0, 0, 0)},
                    {Text("4294967296"), true, T(0, 0, 0, 0)},
                    {Text("1,2,3"), false, {}},
                    {Text("1,2,3,4,5"), false, {}},
                    {Text("-1"), false, {}},
                    {Text("1.5"), false, {}},
                    {Text("1;2"), false, {}},
                    {Text("a"), false, {}},
                    {WithNul("1", "2"), false, {}}},
                   T(9, 8, 7, 6), SameThickness);
    // Writing picks the shortest form. All equal gives one number, and a repeating pair gives two.
    // (2,2,1,2) is not uniform and its third side differs from its first, so it needs all four.
    ExpectWrites<T>({{T(3, 3, 3, 3), true, "3"},
                     {T(1, 2, 1, 2), true, "1,2"},
                     {T(1, 2, 1, 3), true, "1,2,1,3"},
                     {T(1, 2, 3, 4), true, "1,2,3,4"},
                     {T(2, 2, 1, 2), true, "2,2,1,2"}});
}

TEST(tUIPropertyValueConverter, EnumerationsReadTheirNamesExactly)
{
    // Names must match exactly, with case and no blanks. Names of other enumerations, such as
    // "Stretch" or "Middle" for horizontal alignment, are refused, and so are numbers.
    ExpectReads<eHorzAlignment>({{Text("Left"), true, kHorzAlignmentLeft},
                                 {Text("Right"), true, kHorzAlignmentRight},
                                 {Text("left"), false, {}},
                                 {Text("LEFT"), false, {}},
                                 {Text(" Left"), false, {}},
                                 {Text("Stretch"), false, {}},
                                 {Text("Middle"), false, {}},
                                 {Text(""), false, {}},
                                 {Text("1"), false, {}}},
                                kHorzAlignmentCenter);
    ExpectReads<eVertAlignment>({{Text("Middle"), true, kVertAlignmentMiddle},
                                 {Text("Stretch"), false, {}},
                                 {Text("Center"), false, {}}},
                                kVertAlignmentBottom);
    ExpectReads<eHitMode>({{Text("All"), true, kHitModeAll}, {Text("all"), false, {}}},
                          kHitModeNone);
    ExpectReads<eAutoSizeMode>({{Text("FitChildren"), true, kAutoSizeModeFitChildren},
                                {Text("Scale"), true, kAutoSizeModeScale},
                                {Text("FitContent "), false, {}}},
                               kAutoSizeModeNone);
    ExpectReads<eVisibility>(
        {{Text("Collapsed"), true, kVisibilityCollapsed}, {WithNul("Hidden", ""), false, {}}},
        kVisibilityVisible);
    // Only the text justifications read the empty text, as their first value.
    ExpectReads<eTextHorizontalJustify>({{Text(""), true, kTextJustifyLeft},
                                         {Text("Center"), true, kTextJustifyCenter},
                                         {Text("Middle"), false, {}}},
                                        kTextJustifyRight);
    ExpectReads<eTextVerticalJustify>(
        {{Text(""), true, kTextJustifyTop}, {Text("Center"), true, kTextJustifyMiddle}},
        kTextJustifyBottom);
}

TEST(tUIPropertyValueConverter, EnumerationsWriteNamedValuesOnly)
{
    // Only named values are written. 3 and -1 have no name here, so the write is refused and out
    // stays "untouched".
    ExpectWrites<eFilterMode>({{kFilterModeAnisotropic, true, "Anisotropic"},
                               {eFilterMode(3), false, "untouched"},
                               {eFilterMode(-1), false, "untouched"}});
    ExpectWrites<eCase>({{kCaseLower, true, "Lower"}, {eCase(9), false, "untouched"}});
    ExpectWrites<eHitMode>({{kHitModeAll, true, "All"}});
    ExpectWrites<eVertAlignment>({{kVertAlignmentMiddle, true, "Middle"}});
    ExpectWrites<eTextVerticalJustify>({{kTextJustifyMiddle, true, "Center"}});
}

TEST(tUIPropertyValueConverter, TypesWithoutATextFormRefuseAndWriteNothing)
{
    tFont font;
    font.fSize = 30;
    // The read is refused, and fSize keeping 30 shows the font was not touched.
    EXPECT_FALSE(tUIPropertyValueConverter<tFont>::mConvertTo(font, Text("Arial")));
    EXPECT_EQ(font.fSize, 30);
    // These writers return false and leave the text empty, not "untouched".
    ExpectWrites<tFont>({{tFont(), false, ""}});
    ExpectWrites<tAutoPtr<tUIBitmapData>>({{{}, false, ""}});
    ExpectWrites<tUIControl*>({{nullptr, false, ""}});
    ExpectWrites<tUIRect>({{tUIRect(1, 2, 3, 4), false, ""}});
}

// Every type with a text form gets hostile texts: whatever it makes of them,
// a refusal leaves the sentinel alone, and nothing crashes or takes long.
template <typename T>
class tUIConverterHostileText : public ::testing::Test
{
};

template <typename T>
T Sentinel()
{
    // The general default is T{}. The fraction and string specialisations give non-default values,
    // so a refused read that resets its output is noticed.
    return T{};
}
template <>
tFraction Sentinel<tFraction>()
{
    return tFraction(5, 7);
}
template <>
tString Sentinel<tString>()
{
    return Text("sentinel");
}

template <typename T>
bool Same(const T& a, const T& b)
{
    // Fractions, thicknesses and strings get the same field or length-aware comparisons as the
    // per-type tests.
    return a == b;
}
template <>
bool Same<tFraction>(const tFraction& a, const tFraction& b)
{
    return SameFraction(a, b);
}
template <>
bool Same<tUIThickness>(const tUIThickness& a, const tUIThickness& b)
{
    return SameThickness(a, b);
}
template <>
bool Same<tString>(const tString& a, const tString& b)
{
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

using tConvertedTypes =
    ::testing::Types<bool, int32_t, uint32_t, float, double, tString, tColor, tFraction,
                     tUIThickness, tUIStretchyBitmapDesc, eAutoSizeMode, eHorzAlignment,
                     eVertAlignment, eVisibility, eHitMode, eFilterMode, eCase>;
TYPED_TEST_SUITE(tUIConverterHostileText, tConvertedTypes);

TYPED_TEST(tUIConverterHostileText, RefusesOrReadsByItsRules)
{
    // Texts of 100000 digits, letters, blanks and commas, a '#' run, an "ls" run, NUL-bearing
    // texts and multi-byte texts. Any of them may be accepted, but a refusal must leave the
    // sentinel.
    const std::vector<tString> texts = {
        Repeated('9', 100000),
        Repeated('a', 100000),
        Repeated(' ', 100000),
        Repeated(',', 100000),
        Text("#") + Repeated('F', 99999),
        Text("ls") + Repeated('1', 99998),
        WithNul("", ""),
        WithNul("#FFF", ""),
        WithNul("Red", ""),
        Text("\xF0\x9F\x98\x80"),
        Text("#\xF0\x9F\x98\x80"),
        Text("1\xF0\x9F\x98\x80"),
    };
    for (const tString& text : texts)
    {
        SCOPED_TRACE("text of " + std::to_string(text.mStrLen()) + " characters");
        const TypeParam sentinel = Sentinel<TypeParam>();
        TypeParam out = sentinel;
        if (!tUIPropertyValueConverter<TypeParam>::mConvertTo(out, text))
        {
            EXPECT_TRUE(Same(out, sentinel));
        }
        tString written;
        // The read value is written back only to exercise mConvertFrom on whatever the read
        // produced; its result is ignored.
        tUIPropertyValueConverter<TypeParam>::mConvertFrom(written, out);
    }
}

TEST(tUIPropertyValueConverter, HostileTextsReadByTheNumberRules)
{
    int32_t i = 5;
    // 100000 nines overflow int32, so the read gives 0 under the same rule as "2147483648".
    EXPECT_TRUE(tUIPropertyValueConverter<int32_t>::mConvertTo(i, Repeated('9', 100000)));
    EXPECT_EQ(i, 0);
    uint32_t u = 5;
    // Letters are all 0 digits, so the result is 0, not the starting 5.
    EXPECT_TRUE(tUIPropertyValueConverter<uint32_t>::mConvertTo(u, Repeated('a', 100000)));
    EXPECT_EQ(u, 0u);
    u = 5;
    // The pair's two halves are no digits.
    EXPECT_TRUE(tUIPropertyValueConverter<uint32_t>::mConvertTo(u, Text("1\xF0\x9F\x98\x80")));
    // The "1" is followed by two 0 digits, reading as 100.
    EXPECT_EQ(u, 100u);
    double d = 5;
    // A 100000-digit number is out of double's range and is refused, like "1e999".
    EXPECT_FALSE(tUIPropertyValueConverter<double>::mConvertTo(d, Repeated('9', 100000)));
    tUIThickness t(1);
    // A run of blanks is a single field of 0 digits, which sets all four sides to 0.
    EXPECT_TRUE(tUIPropertyValueConverter<tUIThickness>::mConvertTo(t, Repeated(' ', 100000)));
    EXPECT_TRUE(SameThickness(t, tUIThickness(0)));
    // 100000 commas make 100001 fields, which is not one, two or four, so the text is refused.
    EXPECT_FALSE(tUIPropertyValueConverter<tUIThickness>::mConvertTo(t, Repeated(',', 100000)));
}

} // namespace
