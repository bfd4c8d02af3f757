/*
 * Checks tString's number handling. It covers printf-style formatting from 8-bit, wide and tString
 * formats; writing integers with zero padding, grouping separators and hex; writing doubles; and
 * reading integers and doubles back from text held in each storage. The expectations also fix the
 * storage each operation picks. Digit output is 8-bit, a non-Latin-1 character moves the result to
 * UTF-16, and wide formats store UTF-8. Reading integers leaves the storage alone, but
 * mStrToDouble moves it to UTF-16.
 */
#include "StringsAndText/tString.h"

#include "tStringTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace tStringTest;

namespace
{

TEST(tStringPrintf, CharFormatCutsAndChoosesStorage)
{
    tString s;
    // The size includes the terminator, so 9 keeps 8 of the 10 digits.
    s.mStringPrintf<char>(9, "%d", 1234567890);
    EXPECT_EQ(CharsOf(s), u"12345678");
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);

    // 8-bit format output is read as UTF-8. The euro sign's three bytes give one UTF-16 character,
    // while é, which fits Latin-1, leaves the result in 8-bit storage.
    s.mStringPrintf(32, "%s %d", "\xE2\x82\xAC", 5);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(s), u"\u20AC 5");
    s.mStringPrintf(32, "caf%s", "\xC3\xA9");
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    EXPECT_EQ(CharsOf(s), u"caf\u00E9");

    // The output's length is known: long output is not bound to 8192.
    const std::string text(10000, 'q');
    // The 10000 'q's plus "!" make 10001 characters, all kept.
    s.mStringPrintf(20000, "%s!", text.c_str());
    EXPECT_EQ(s.mStrLen(), 10001);
}

TEST(tStringPrintf, WideFormatsStoreUTF8)
{
    tString s;
    // Both the wchar_t format and the UTF-16 format store their result as UTF-8, including the
    // pair made by the emoji.
    s.mStringPrintf(32, L"%ls-%d", L"ab\u00E9", 5);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingUTF8);
    EXPECT_EQ(CharsOf(s), u"ab\u00E9-5");

    s.mStringPrintf(32, U16(u"%d\u20AC \U0001F600"), 7);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingUTF8);
    EXPECT_EQ(CharsOf(s), u"7\u20AC \U0001F600");

    // Size 4 keeps three digits plus the terminator.
    s.mStringPrintf(4, L"%d", 123456); // cut like the char form
    EXPECT_EQ(CharsOf(s), u"123");
}

TEST(tStringPrintf, StringFormats)
{
    tString s("kept", kStringEncodingChar);
    // A null tString format does nothing, and the earlier text stays.
    s.mStringPrintf(16, static_cast<const tString*>(nullptr), 1);
    EXPECT_EQ(CharsOf(s), u"kept");

    const tString narrow("<%d>", kStringEncodingChar);
    s.mStringPrintf(16, &narrow, 42);
    EXPECT_EQ(CharsOf(s), u"<42>");

    const tString wide = MakeIn(u"\u263A %ls", kStringEncodingWide);
    const tString name = MakeIn(u"caf\u00E9", kStringEncodingUTF8);
    // A UTF-16 tString format with %ls takes wchar_t text, so the UTF-8 name is handed over in
    // UCS-4 form.
    s.mStringPrintf(32, &wide, name.mUCS4Str());
    EXPECT_EQ(CharsOf(s), u"\u263A caf\u00E9");

    // The format may be the string itself.
    tString self("%d%d", kStringEncodingChar);
    // Formatting with the string's own text as the format still gives "12".
    self.mStringPrintf(16, &self, 1, 2);
    EXPECT_EQ(CharsOf(self), u"12");
}

// The setters take a value, a minimum number of digits padded with zeros, and a separator placed
// every three digits. The minimum sets a digit count, not a width, so 5 with 4 digits and a comma
// gives "0,005", while zero gives "0000" with no separator.
TEST(tStringIntegers, WritingTable)
{
    const tString none;
    const tString comma(",", kStringEncodingChar);
    const tString dot(".", kStringEncodingChar);
    struct Case
    {
        tString text;
        Units expected;
    };
    // Signed hex writes a sign and the magnitude, so -1 is "-1" and LLONG_MIN is
    // "-8000000000000000", not a two's-complement pattern. A minimum of 0 digits turns zero into
    // empty text.
    const Case cases[] = {
        {tString().mSetInt32s(-1234567, 1, comma), u"-1,234,567"},
        {tString().mSetInt32s(5, 4, comma), u"0,005"},
        {tString().mSetInt32uHex(255, 4), u"00FF"},
        {tString().mSetInt64s(0, 3, none), u"000"},
        {tString().mSetInt64s(0, 0, none), u""},
        {tString().mSetInt64s(0, 4, comma), u"0000"}, // zero: no separators
        {tString().mSetInt64s(1000, 1, dot), u"1.000"},
        {tString().mSetInt64s(100, 1, comma), u"100"},
        {tString().mSetInt64s(1001, 7, none), u"0001001"},
        {tString().mSetInt64sHex(-255, 1), u"-FF"},
        {tString().mSetInt64uHex(0x12AB, 6), u"0012AB"},
        {tString().mSetInt64s(LLONG_MIN, 1, none), u"-9223372036854775808"},
        {tString().mSetInt64sHex(LLONG_MIN, 1), u"-8000000000000000"},
        {tString().mSetInt64u(ULLONG_MAX, 1, comma), u"18,446,744,073,709,551,615"},
        {tString().mSetInt32u(4294967295u, 1, none), u"4294967295"},
        {tString().mSetInt32sHex(-1, 1), u"-1"},
        {tString().mSetInt32uHex(0xFFFFFFFFu, 1), u"FFFFFFFF"},
        {tString().mSetInt64s(7), u"7"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CharsOf(c.text), c.expected);
        EXPECT_EQ(c.text.mGetEncoding(), kStringEncodingChar);
    }

    const tString thin = MakeIn(u"\u2009", kStringEncodingUTF8);
    // A separator outside Latin-1 moves the result to UTF-16. The separator string itself is only
    // read and keeps its UTF-8 storage.
    const tString grouped = tString().mSetInt64s(1234567, 1, thin);
    EXPECT_EQ(grouped.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(grouped), u"1\u2009234\u2009567");
    EXPECT_EQ(thin.mGetEncoding(), kStringEncodingUTF8); // the separator is only read
}

TEST(tStringIntegers, AppendForms)
{
    tString s("n=", kStringEncodingChar);
    // The append forms chain. A minimum of 2 digits gives "-05" and "-1A", with the sign coming
    // before the padding.
    s.mAppendInt32s(-5, 2).mAppendString(" ", -1);
    s.mAppendInt32u(7).mAppendString(" ", -1);
    s.mAppendInt64s(1234, 1, tString(",", kStringEncodingChar)).mAppendString(" ", -1);
    s.mAppendInt64u(9).mAppendString(" ", -1);
    s.mAppendInt32sHex(-26, 2).mAppendString(" ", -1);
    s.mAppendInt32uHex(26, 2).mAppendString(" ", -1);
    s.mAppendInt64sHex(255).mAppendString(" ", -1);
    s.mAppendInt64uHex(4096, 1);
    EXPECT_EQ(CharsOf(s), u"n=-05 7 1,234 9 -1A 1A FF 1000");

    tString w = MakeIn(u"\u263A", kStringEncodingWide);
    // Appending digits to UTF-16 text keeps the existing character.
    w.mAppendInt32s(3);
    EXPECT_EQ(CharsOf(w), u"\u263A3");
}

TEST(tStringDoubles, FormatCases)
{
    struct Case
    {
        double value;
        long width;
        long precision;
        const char16_t* expected;
    };
    // Arguments are value, width and precision. In these cases, a zero or negative precision with
    // no positive width gives six decimals (1.5 becomes "1.500000"). With width 5, precision 0 is
    // kept, so 3.7 becomes "    4". Width pads with spaces on the left.
    const Case cases[] = {
        {3.14159, 0, 2, u"3.14"}, {3.7, 5, 0, u"    4"},   {1.5, 0, 0, u"1.500000"},
        {2.5, 8, 2, u"    2.50"}, {-0.125, 0, 1, u"-0.1"}, {1e3, -3, -1, u"1000.000000"},
    };
    for (const Case& c : cases)
    {
        const tString s = tString().mSetDouble(c.value, c.width, c.precision);
        EXPECT_EQ(CharsOf(s), c.expected) << c.value;
        EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    }
    tString a("x=", kStringEncodingChar);
    a.mAppendDouble(0.5, 0, 0);
    EXPECT_EQ(CharsOf(a), u"x=0.500000");
    // Huge values are cut to the 256-byte buffer, never written past it.
    EXPECT_EQ(tString().mSetDouble(1e300, 0, 0).mStrLen(), 255);
}

TEST(tStringIntegers, ReadingTableInEveryStorage)
{
    struct Case
    {
        Units text;
        int32_t int32s;
        long long int64s;
        uint32_t int32u;
        unsigned long long int64u;
        int32_t int32sHex;
        uint32_t int32uHex;
    };
    // While reading, characters that are not digits count as zero digits instead of ending the
    // number. So "12a4" reads 1204, "0x1F" reads as 0,0,1,0 = 10 in decimal and 0x1F in hex, and
    // "café" reads 0xCAF0 in hex. For the unsigned forms the minus is one more zero digit: "-1"
    // gives 1.
    const Case cases[] = {
        {u"-42", -42, -42, 42, 42, -0x42, 0x42},
        {u"12a4", 1204, 1204, 1204, 1204, 0x12A4, 0x12A4},
        {u"4294967296", 0, 4294967296LL, 0, 4294967296ULL, 0, 0},
        {u"-1", -1, -1, 1, 1, -1, 1},      // the minus counts as a zero digit
        {u"0x1F", 10, 10, 10, 10, 31, 31}, // "0x" reads as two zero digits
        {u"1f", 10, 10, 10, 10, 31, 31},
        {u"", 0, 0, 0, 0, 0, 0},
        {u"FFFFFFFF", 0, 0, 0, 0, 0, 0xFFFFFFFFu},
        {u"-80000000", -80000000, -80000000, 80000000, 80000000, INT32_MIN, 0x80000000u},
        {u"2147483647", INT32_MAX, INT32_MAX, 2147483647u, 2147483647ULL, 0, 0},
        {u"caf\u00E9", 0, 0, 0, 0, 0xCAF0, 0xCAF0},
        {u"1\U0001F600", 100, 100, 100, 100, 0x100, 0x100}, // a pair: two characters
    };
    for (const Case& c : cases)
    {
        for (uint32_t storage : kStorages)
        {
            // Text beyond Latin-1 is not built in 8-bit storage.
            if (storage == kStringEncodingChar && !FitsLatin1(c.text))
                continue;
            const tString s = MakeIn(c.text, storage);
            const std::string where = StorageName(storage);
            EXPECT_EQ(s.mGetInt32s(), c.int32s) << where;
            EXPECT_EQ(s.mGetInt64s(), c.int64s) << where;
            EXPECT_EQ(s.mGetInt32u(), c.int32u) << where;
            EXPECT_EQ(s.mGetInt64u(), c.int64u) << where;
            EXPECT_EQ(s.mGetInt32sHex(), c.int32sHex) << where;
            EXPECT_EQ(s.mGetInt32uHex(), c.int32uHex) << where;
            EXPECT_EQ(s.mGetEncoding(), storage) << where << ": reading converted the storage";
        }
    }
}

TEST(tStringIntegers, WrapAndLongHex)
{
    // Decimal reading wraps: 2^64 + 1 gives 1. LLONG_MIN is read exactly, sign included.
    EXPECT_EQ(tString("18446744073709551617", kStringEncodingChar).mGetInt64u(), 1u);
    EXPECT_EQ(tString("-9223372036854775808", kStringEncodingChar).mGetInt64s(), LLONG_MIN);
    // 64-bit hex wraps as well: of 17 digits, the leading one is shifted out, and "1" followed by
    // 16 zeros gives 0.
    EXPECT_EQ(tString("123456789ABCDEF01", kStringEncodingChar).mGetInt64uHex(),
              0x23456789ABCDEF01ull);
    EXPECT_EQ(tString("10000000000000000", kStringEncodingChar).mGetInt64sHex(), 0);
    EXPECT_EQ(tString("-ff", kStringEncodingChar).mGetInt64sHex(), -255);
    // The unsigned hex form reads the minus as a zero digit, so "-ff" is 0xFF.
    EXPECT_EQ(tString("-ff", kStringEncodingChar).mGetInt64uHex(), 0xFFu);
}

TEST(tStringDoubles, ReadingTable)
{
    struct Case
    {
        const char* text;
        double value;
        bool ok;
    };
    // The ok flag turns false when the text holds anything the parser does not accept, but the
    // value still returns what was read. "1,5" gives 15 and "3e" gives 3. Spaces at either end are
    // accepted, and with "-+7" both signs are read, giving -7.
    const Case cases[] = {
        {" -12.5e2", -1250, true},
        {"1,5", 15, false},
        {"3e", 3, false},
        {"", 0, false},
        {"    ", 0, false},
        {" 42 ", 42, true},
        {"+7", 7, true},
        {"-+7", -7, true},
        {"1.25", 1.25, true},
        {"2E-2", 2 * 0.1 * 0.1, true},
        {"2e+2", 200, true},
        {"e5", 5, false},  // an exponent letter first is not one
        {"xe5", 5, false}, // nor after a letter
        {"abc", 0, false},
        {".5", 0.5, true},
        {"7.", 7, true},
        {"0e999999999", 0, true}, // stops once the value cannot change
        {"1e999999999", HUGE_VAL, true},
        {"1e-999999999", 0, true},
    };
    for (const Case& c : cases)
    {
        for (uint32_t storage : kStorages)
        {
            tString s(c.text, kStringEncodingChar);
            ConvertTo(s, storage);
            // ok starts as the opposite of the expected result, so the check proves the call
            // writes it.
            bool ok = !c.ok;
            EXPECT_DOUBLE_EQ(s.mStrToDouble(ok), c.value) << c.text << " " << StorageName(storage);
            EXPECT_EQ(ok, c.ok) << c.text << " " << StorageName(storage);
            // The form without a flag must return the same value.
            EXPECT_DOUBLE_EQ(s.mStrToDouble(), c.value) << c.text;
        }
    }
    const tString read("1.5", kStringEncodingChar);
    // Reading a double converts even a const string to UTF-16 storage, unlike the integer readers
    // above.
    read.mStrToDouble();
    EXPECT_EQ(read.mGetEncoding(), kStringEncodingWide); // read through operator[]
}

} // namespace
