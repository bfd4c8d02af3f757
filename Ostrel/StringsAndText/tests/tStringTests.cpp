/*
 * Google Test cases that pin down tString's observable behaviour: the storage that construction
 * and assignment choose, how mSetString bounds, truncates and reports incomplete input,
 * per-character access, in-place conversion through the accessors, capacity rounding, appending
 * across storages, comparison and substrings. Most checks build a value with MakeIn in a chosen
 * storage and read it back with CharsOf or RawBytes, so the expected result is stated once in
 * UTF-16 and checked in each storage. The source pointer type selects the source encoding: const
 * char* is 8-bit, unsigned char* is UTF-8, unsigned short* is UTF-16 and wchar_t* holds code
 * points.
 */
#include "StringsAndText/tString.h"

#include "tStringTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tStringTest;

namespace
{

// Reinterprets 8-bit text as unsigned char so that the UTF-8 overloads of the constructor,
// assignment, mSetString, mAppendString and mStrCmp are chosen.
const auto* U8(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

TEST(tStringConstruction, EightBitLiteralIsSizedExactly)
{
    tString s("abc", kStringEncodingChar);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    EXPECT_EQ(s.mGetByteLength(), 3u);
    EXPECT_EQ(s.mStrLen(), 3);
    EXPECT_EQ(s.mGetCapacity(), 8u); // 5 bytes needed, rounded up
    EXPECT_TRUE(s.mGetEncodingFlags() & kStringEncodingAuto);
    EXPECT_STREQ(s.mCharStr(), "abc");
}

TEST(tStringConstruction, SingleCharacters)
{
    // A char '\0' counts as one character, while the wchar_t zero below yields an empty string.
    const tString zeroChar('\0');
    EXPECT_EQ(zeroChar.mStrLen(), 1);
    EXPECT_EQ(zeroChar.mGetCapacity(), 4u);

    EXPECT_EQ(tString(wchar_t(0)).mStrLen(), 0);
    // A wchar_t above 0xFF is stored as UTF-8, here the three bytes of U+20AC.
    const tString euro(wchar_t(0x20AC));
    EXPECT_EQ(euro.mGetEncoding(), kStringEncodingUTF8);
    EXPECT_EQ(RawBytes(euro), (Bytes{0xE2, 0x82, 0xAC}));

    // An unsigned short character chooses UTF-16 storage, and the 2-byte unit gets capacity 4.
    const tString unit((unsigned short)0x263A);
    EXPECT_EQ(unit.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(unit.mGetByteLength(), 2u);
    EXPECT_EQ(unit.mGetCapacity(), 4u);

    // An unsigned long argument reserves capacity instead of holding text: 10 becomes 12, with
    // empty 8-bit storage.
    tString reserved(10ul);
    EXPECT_EQ(reserved.mGetCapacity(), 12u);
    EXPECT_EQ(reserved.mStrLen(), 0);
    EXPECT_EQ(reserved.mGetEncoding(), kStringEncodingChar);
}

// UTF-8 text with the automatic choice: 8-bit when every character fits.
TEST(tStringConstruction, AutomaticChoiceForUTF8)
{
    struct Case
    {
        const char* utf8;
        uint32_t storage;
        Units chars;
    };
    // Each case is also assigned to a string that already holds 8-bit text, and it must end in the
    // same storage the constructor chose.
    const Case cases[] = {
        {"\xC3\xA9", kStringEncodingChar, u"\u00E9"},
        {"\xE2\x82\xAC", kStringEncodingWide, u"\u20AC"},
        {"a\xC3"
         "A",
         kStringEncodingWide, u"a"}, // incomplete: the 8-bit attempt fails
        {"plain", kStringEncodingChar, u"plain"},
        {"\xF0\x9F\x98\x80", kStringEncodingWide, u"\U0001F600"},
        {"", kStringEncodingChar, u""},
    };
    for (const Case& c : cases)
    {
        const tString s(U8(c.utf8), kStringEncodingAuto);
        EXPECT_EQ(s.mGetEncoding(), c.storage) << c.utf8;
        EXPECT_EQ(CharsOf(s), c.chars) << c.utf8;

        tString assigned("old", kStringEncodingChar);
        assigned = U8(c.utf8);
        EXPECT_EQ(assigned.mGetEncoding(), c.storage) << c.utf8;
        EXPECT_EQ(CharsOf(assigned), c.chars) << c.utf8;
    }
    // A null UTF-8 pointer gives an empty string in 8-bit storage.
    const tString none(static_cast<const unsigned char*>(nullptr), kStringEncodingAuto);
    EXPECT_EQ(none.mStrLen(), 0);
    EXPECT_EQ(none.mGetEncoding(), kStringEncodingChar);
}

TEST(tStringSetString, NullSourceGivesEmptyTerminatedTarget)
{
    tString s("abc", kStringEncodingChar);
    // The call succeeds and switches the storage to UTF-16 even though the source is null, and the
    // buffer still gets a terminator.
    EXPECT_TRUE(s.mSetString(static_cast<const unsigned short*>(nullptr), -1, kStringEncodingWide));
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(s.mStrLen(), 0);
    EXPECT_EQ(s.mWideStr()[0], 0);
    EXPECT_GE(s.mGetCapacity(), 4u);
}

TEST(tStringSetString, ZeroTerminatedSourcesAreBoundCountedOnesAreNot)
{
    // A -1 count on a terminated source stops after 8192 characters and returns false; an explicit
    // count of 10000 reads everything.
    const std::string longText(10000, 'x');
    tString s;
    EXPECT_FALSE(s.mSetString(longText.c_str(), -1, kStringEncodingChar));
    EXPECT_EQ(s.mStrLen(), 8192);
    EXPECT_FALSE(s.mSetString(U8(longText.c_str()), -1, kStringEncodingUTF8));
    EXPECT_EQ(s.mStrLen(), 8192);

    EXPECT_TRUE(s.mSetString(longText.c_str(), 10000, kStringEncodingChar));
    EXPECT_EQ(s.mStrLen(), 10000);
    EXPECT_TRUE(s.mSetString(U8(longText.c_str()), 10000, kStringEncodingWide));
    EXPECT_EQ(s.mStrLen(), 10000);

    // Exactly 8192 with the terminator right behind is whole.
    const std::string exact(8192, 'y');
    EXPECT_TRUE(s.mSetString(exact.c_str(), -1, kStringEncodingChar));

    // Copies are never bound.
    const tString copy(s.mSetString(longText.c_str(), 10000, kStringEncodingChar) ? s : tString());
    EXPECT_EQ(copy.mStrLen(), 10000);
    tString assigned;
    assigned = s;
    EXPECT_EQ(assigned.mStrLen(), 10000);
    tString appended("a", kStringEncodingChar);
    appended.mAppendString(s, -1);
    EXPECT_EQ(appended.mStrLen(), 10001);
}

TEST(tStringSetString, CountsStopAtTheTerminatorAndNeverReadPastTheCount)
{
    // With -1 and with a count of 5, reading stops at the first zero, leaving "ab".
    const char embedded[] = {'a', 'b', 0, 'c', 'd', 0};
    tString s;
    EXPECT_TRUE(s.mSetString(embedded, -1, kStringEncodingWide));
    EXPECT_EQ(CharsOf(s), u"ab");
    EXPECT_TRUE(s.mSetString(embedded, 5, kStringEncodingUTF8));
    EXPECT_EQ(CharsOf(s), u"ab");

    // A counted source that is not terminated.
    const unsigned char bytes[3] = {'x', 0xC3, 0xA9};
    // An unsigned char source is decoded as UTF-8 whatever the target storage, so C3 A9 becomes
    // U+00E9.
    EXPECT_TRUE(s.mSetString(bytes, 3, kStringEncodingChar));
    EXPECT_EQ(CharsOf(s), u"x\u00E9");
    // A count that cuts a sequence takes what comes before it, incompletely.
    EXPECT_FALSE(s.mSetString(bytes, 2, kStringEncodingWide));
    EXPECT_EQ(CharsOf(s), u"x");
    const unsigned short units[2] = {'p', 'q'};
    // A counted UTF-16 source needs no terminator either.
    EXPECT_TRUE(s.mSetString(units, 2, kStringEncodingChar));
    EXPECT_EQ(CharsOf(s), u"pq");
}

TEST(tStringSetString, NarrowingReportsIncomplete)
{
    tString s;
    // Characters that do not fit 8-bit storage keep their low byte: 0x263A becomes 0x3A and U+20AC
    // becomes 0xAC, and the call returns false.
    EXPECT_FALSE(s.mSetString(U16(u"a\u263Ab"), -1, kStringEncodingChar));
    EXPECT_EQ(RawBytes(s), (Bytes{'a', 0x3A, 'b'}));
    EXPECT_FALSE(s.mSetString(U8("\xE2\x82\xAC"), -1, kStringEncodingChar));
    EXPECT_EQ(RawBytes(s), (Bytes{0xAC}));
    const wchar_t beyond[] = {wchar_t(0x110041), 0};
    // 0x110041 lies beyond U+10FFFF; what lands in UTF-16 storage is its low 16 bits, 0x0041.
    EXPECT_FALSE(s.mSetString(beyond, -1, kStringEncodingWide));
    EXPECT_EQ(CharsOf(s), u"A");
}

TEST(tStringSetString, SourceInsideOwnBuffer)
{
    tString s("hello world", kStringEncodingChar);
    // The source starts six bytes into the string's own buffer; the result shows that it is read
    // before the buffer is overwritten.
    EXPECT_TRUE(s.mSetString(s.mCharStr() + 6, -1, kStringEncodingChar));
    EXPECT_STREQ(s.mCharStr(), "world");
    EXPECT_TRUE(s.mSetString(s, -1, kStringEncodingWide));
    EXPECT_EQ(CharsOf(s), u"world");
    // Appending a tail of its own UTF-16 buffer, and then the first three characters of itself,
    // both see the text as it was before the append.
    s.mAppendString(s.mWideStr() + 1, -1);
    EXPECT_EQ(CharsOf(s), u"worldorld");
    s.mAppendString(s, 3);
    EXPECT_EQ(CharsOf(s), u"worldorldwor");
}

TEST(tStringAccess, CharAtAndUTF8Size)
{
    // Positions at or past the length return 0 rather than failing.
    const tString e("\xE9", kStringEncodingChar);
    EXPECT_EQ(e.mGetCharAt(0), 0x00E9);
    EXPECT_EQ(e.mGetCharAt(1), 0);
    EXPECT_EQ(e.mGetCharAt(100), 0);
    EXPECT_EQ(e.mGetUTF8Size(), 2u);
    EXPECT_EQ(tString().mGetUTF8Size(), 0u);
    // The expected size is 1 + 3 + 4 UTF-8 bytes, for the ASCII letter, U+20AC and U+1F600.
    EXPECT_EQ(MakeIn(u"a\u20AC\U0001F600", kStringEncodingWide).mGetUTF8Size(), 8u);
}

TEST(tStringAccess, SetCharAtPerStorage)
{
    tString s("abc", kStringEncodingChar);
    // A character outside Latin-1 converts 8-bit storage to UTF-16, doubling the byte length from
    // 3 to 6.
    s.mSetCharAt(0, (unsigned short)0x263A);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(s.mGetByteLength(), 6u);
    EXPECT_EQ(s.mGetCharAt(0), 0x263A);
    EXPECT_EQ(CharsOf(s), u"\u263Abc");

    tString u("abc", kStringEncodingUTF8);
    // In UTF-8 storage the replaced character's byte count can grow or shrink, while the character
    // count stays 3.
    u.mSetCharAt(1, (unsigned short)0x00E9);
    EXPECT_EQ(RawBytes(u), (Bytes{0x61, 0xC3, 0xA9, 0x63}));
    EXPECT_EQ(u.mStrLen(), 3);
    u.mSetCharAt(1, 'b');
    EXPECT_EQ(RawBytes(u), (Bytes{'a', 'b', 'c'}));
    u.mSetCharAt(2, (unsigned short)0x20AC);
    EXPECT_EQ(RawBytes(u), (Bytes{'a', 'b', 0xE2, 0x82, 0xAC}));
    u.mSetCharAt(3, 'x'); // past the end: nothing
    EXPECT_EQ(u.mStrLen(), 3);

    tString latin("abc", kStringEncodingChar);
    // A Latin-1 character keeps 8-bit storage.
    latin.mSetCharAt(2, '\xE9');
    EXPECT_EQ(latin.mGetEncoding(), kStringEncodingChar);
    EXPECT_EQ(latin.mGetCharAt(2), 0xE9);

    tString wide = MakeIn(u"xyz", kStringEncodingUCS4);
    wide.mSetCharAt(1, (unsigned short)0x263A);
    EXPECT_EQ(CharsOf(wide), u"x\u263Az");
}

TEST(tStringAccess, SubscriptConvertsToUTF16AndClamps)
{
    // Subscripting converts to UTF-16 storage even when it only reads.
    tString s("ab", kStringEncodingChar);
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    // Indexes past the end read 0, and a negative index clamps to position 0.
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(s[99], 0);
    EXPECT_EQ(s[-5], 'a');
    // The subscript result is assignable and writes the unit in place.
    s[0] = 0x263A;
    EXPECT_EQ(CharsOf(s), u"\u263Ab");
    const tString c("xy", kStringEncodingUTF8);
    EXPECT_EQ(c[1], 'y');
    // end() pairs the string's address with its length in characters.
    EXPECT_EQ(c.end().second, 2);
    EXPECT_EQ(c.end().first, &c);
}

TEST(tStringConversion, InPlaceAccessorsFollowThePartsRules)
{
    const tString e("\xE9", kStringEncodingChar);
    // Even on a const string, mUTF8Str re-encodes the storage in place, from E9 to C3 A9.
    EXPECT_EQ(Bytes(e.mUTF8Str(), e.mUTF8Str() + 2), (Bytes{0xC3, 0xA9}));
    EXPECT_EQ(e.mGetEncoding(), kStringEncodingUTF8);
    EXPECT_EQ(RawBytes(e), (Bytes{0xC3, 0xA9}));

    const tString smiley((unsigned short)0x263A);
    // mCharStr gives nullptr when the text cannot be 8-bit, and it leaves the storage alone.
    EXPECT_EQ(smiley.mCharStr(), nullptr);
    EXPECT_EQ(smiley.mGetEncoding(), kStringEncodingWide);

    const tString utf8e(U8("\xC3\xA9"), kStringEncodingUTF8);
    // UTF-8 storage is not narrowed to 8-bit even for a Latin-1 character, while the UTF-16 U+00E9
    // below is.
    EXPECT_FALSE(utf8e.mCanBeCharStr());
    EXPECT_EQ(utf8e.mCharStr(), nullptr);
    EXPECT_EQ(utf8e.mGetEncoding(), kStringEncodingUTF8);

    const tString wideE((unsigned short)0x00E9);
    ASSERT_NE(wideE.mCharStr(), nullptr);
    EXPECT_EQ(wideE.mGetEncoding(), kStringEncodingChar);
    EXPECT_EQ((unsigned char)wideE.mCharStr()[0], 0xE9);

    // No buffer yet: an empty terminated 8-bit buffer is made.
    const tString empty;
    ASSERT_NE(empty.mCharStr(), nullptr);
    EXPECT_EQ(empty.mCharStr()[0], 0);
    EXPECT_EQ(empty.mGetCapacity(), 4u);
}

TEST(tStringConversion, InPlaceWideningReusesTheBufferWhenItFits)
{
    // Capacity 64 leaves room to widen "abc" to UTF-16 and to UCS-4 in the same buffer, so the
    // pointers match.
    tString s(64ul);
    s.mAppendString("abc", -1);
    const void* before = s.mCharStr();
    s.mWideStr();
    EXPECT_EQ(static_cast<const void*>(s.mWideStr()), before);
    s.mUCS4Str();
    EXPECT_EQ(static_cast<const void*>(s.mUCS4Str()), before);
    EXPECT_EQ(CharsOf(s), u"abc");

    tString tight("abc", kStringEncodingChar); // capacity 8 holds 2 * 3 + 2: in place
    tight.mWideStr();
    EXPECT_EQ(tight.mGetCapacity(), 8u);
    tString longer("abcd", kStringEncodingChar); // capacity 8 < 2 * 4 + 2: a new buffer
    longer.mWideStr();
    EXPECT_EQ(longer.mGetCapacity(), 12u); // (2 * 4 + 5) rounded down to a multiple of 4
}

TEST(tStringCapacity, ReserveAndExactGrowth)
{
    tString s("abc", kStringEncodingChar);
    // A request below the current capacity of 8 returns false and changes nothing; 13 rounds up to
    // 16 and keeps the text.
    EXPECT_FALSE(s.mReserveBytes(6));
    EXPECT_EQ(s.mGetCapacity(), 8u);
    EXPECT_TRUE(s.mReserveBytes(8));
    EXPECT_TRUE(s.mReserveBytes(13));
    EXPECT_EQ(s.mGetCapacity(), 16u);
    EXPECT_STREQ(s.mCharStr(), "abc");

    tString g("abc", kStringEncodingChar);
    g.mAppendString("defgh", -1); // 3 + 5 + 2 bytes needed
    // The 10 bytes needed round up to 12.
    EXPECT_EQ(g.mGetCapacity(), 12u);
    g.mAppendString("i", -1); // fits
    EXPECT_EQ(g.mGetCapacity(), 12u);
    // 11 + 2 = 13 bytes exceed 12 and round up to 16.
    g.mAppendString("jk", -1);
    EXPECT_EQ(g.mGetCapacity(), 16u);

    tString w((unsigned short)'a');
    EXPECT_TRUE(w.mReserve(10)); // 2 * 10 + 2
    // The 22 bytes round up to 24.
    EXPECT_EQ(w.mGetCapacity(), 24u);
    EXPECT_EQ(CharsOf(w), u"a");
}

TEST(tStringAppend, EightBitTextPerStorage)
{
    tString u("x", kStringEncodingUTF8);
    // 8-bit text appended to UTF-8 storage is encoded, E9 becoming C3 A9, while 8-bit storage
    // copies the byte as it is.
    EXPECT_TRUE(u.mAppendString("\xE9", -1));
    EXPECT_EQ(RawBytes(u), (Bytes{'x', 0xC3, 0xA9}));

    tString c("x", kStringEncodingChar);
    c.mAppendString("\xE9", -1);
    EXPECT_EQ(RawBytes(c), (Bytes{'x', 0xE9}));

    tString w((unsigned short)'x');
    // In UTF-16 storage the byte widens to U+00E9.
    w.mAppendString("\xE9", -1);
    EXPECT_EQ(w.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(w), u"x\u00E9");

    tString q = MakeIn(u"x", kStringEncodingUCS4);
    // A count of 1 takes only "y".
    q.mAppendString("yz", 1);
    EXPECT_EQ(CharsOf(q), u"xy");
}

TEST(tStringAppend, WideTextTurnsEightBitStorageWideOnlyWhenNeeded)
{
    tString s("a", kStringEncodingChar);
    // A Latin-1 unit keeps 8-bit storage; only U+263A forces the switch to UTF-16.
    EXPECT_TRUE(s.mAppendString(U16(u"\u00E9"), -1));
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    EXPECT_TRUE(s.mAppendString(U16(u"\u263A"), -1));
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(s), u"a\u00E9\u263A");

    tString u("a", kStringEncodingUTF8);
    // UTF-8 storage turns the surrogate pair into one four-byte sequence.
    u.mAppendString(U16(u"\U0001F600"), -1);
    EXPECT_EQ(RawBytes(u), (Bytes{'a', 0xF0, 0x9F, 0x98, 0x80}));
}

TEST(tStringAppend, UTF8Text)
{
    // 8-bit storage turns UTF-16 as soon as the text has a multi-byte character.
    tString s("a", kStringEncodingChar);
    s.mAppendString(U8("bc"), -1);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    s.mAppendString(U8("\xC3\xA9"), -1);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(s), u"abc\u00E9");

    tString u("a", kStringEncodingUTF8);
    EXPECT_TRUE(u.mAppendString(U8("\xE2\x82\xAC"), -1));
    EXPECT_EQ(RawBytes(u), (Bytes{'a', 0xE2, 0x82, 0xAC}));
    EXPECT_FALSE(u.mAppendString(U8("b\xE2\x82"), -1)); // malformed tail dropped
    EXPECT_EQ(CharsOf(u), u"a\u20ACb");
}

TEST(tStringAppend, OtherStringsAndOperators)
{
    const tString wide = MakeIn(u"\u263A!", kStringEncodingWide);
    const tString utf8 = MakeIn(u"\u00E9t\u00E9", kStringEncodingUTF8);
    const tString ucs4 = MakeIn(u"\U0001F600", kStringEncodingUCS4);

    tString s("a", kStringEncodingChar);
    // Appending another tString reads it in its own storage; a count of 1 takes only the first
    // character of wide.
    s.mAppendString(utf8, -1);
    s.mAppendString(wide, 1);
    s.mAppendString(ucs4, -1);
    EXPECT_EQ(CharsOf(s), u"a\u00E9t\u00E9\u263A\U0001F600");
    EXPECT_EQ(ucs4.mGetEncoding(), kStringEncodingUCS4); // read, not converted

    tString t("x", kStringEncodingChar);
    t.mAppendString(utf8, 2); // characters, not bytes
    EXPECT_EQ(CharsOf(t), u"x\u00E9t");

    // operator+ accepts a tString, 8-bit text or one unsigned short character on the right.
    EXPECT_EQ(CharsOf(tString("ab", kStringEncodingChar) + wide), u"ab\u263A!");
    EXPECT_EQ(CharsOf(wide + "cd"), u"\u263A!cd");
    EXPECT_EQ(CharsOf(tString("ab", kStringEncodingChar) + (unsigned short)0x2026), u"ab\u2026");
}

// The sign of a comparison is the same whatever the storages.
TEST(tStringCompare, SignsAgreeAcrossStorages)
{
    struct Case
    {
        Units a;
        Units b;
        int sign;
    };
    const Case cases[] = {
        {u"abc", u"abd", -1}, {u"ab", u"abc", -1}, // the terminator is smaller
        {u"abc", u"abc", 0},  {u"B", u"a", -1},    // no case folding
        {u"\u00E9", u"z", 1}, {u"", u"", 0},
        {u"", u"a", -1},      {u"\u00E9t\u00E9", u"\u00E9t\u00E8", 1},
    };
    for (const Case& c : cases)
    {
        // 8-bit storage can hold only Latin-1 text, so pairs involving it are skipped unless both
        // sides fit.
        const bool latin = FitsLatin1(c.a) && FitsLatin1(c.b);
        for (uint32_t sa : kStorages)
        {
            for (uint32_t sb : kStorages)
            {
                if (!latin && (sa == kStringEncodingChar || sb == kStringEncodingChar))
                    continue;
                const tString a = MakeIn(c.a, sa);
                const tString b = MakeIn(c.b, sb);
                // The magnitude mStrCmp returns may differ between storages, so only its sign is
                // compared.
                const int r = tString::mStrCmp(a, b, -1);
                EXPECT_EQ((r > 0) - (r < 0), c.sign)
                    << StorageName(sa) << " vs " << StorageName(sb);
                EXPECT_EQ(a < b, c.sign < 0) << StorageName(sa) << " vs " << StorageName(sb);
                // The same comparison with a given as raw 8-bit, UTF-16 or UTF-8 text, and with
                // the operands swapped, must give the negated sign.
                const Bytes a8b = Latin1Of(c.a);
                const std::string a8(a8b.begin(), a8b.end());
                if (FitsLatin1(c.a))
                {
                    const int rc = tString::mStrCmp(b, a8.c_str(), -1);
                    EXPECT_EQ((rc > 0) - (rc < 0), -c.sign) << StorageName(sb);
                }
                const int rw = tString::mStrCmp(b, U16(c.a), -1);
                EXPECT_EQ((rw > 0) - (rw < 0), -c.sign) << StorageName(sb);
                const Bytes a8u = UTF8Of(c.a);
                const std::string au(a8u.begin(), a8u.end());
                const int ru = tString::mStrCmp(b, U8(au.c_str()), -1);
                EXPECT_EQ((ru > 0) - (ru < 0), -c.sign) << StorageName(sb);
            }
        }
    }
}

TEST(tStringCompare, StaticFormsCountsAndNulls)
{
    // The result is the difference of the first unequal characters, and a count limits how many
    // characters are compared.
    EXPECT_EQ(tString::mStrCmp("abc", "abd", -1), 'c' - 'd');
    EXPECT_EQ(tString::mStrCmp("abc", "abd", 2), 0);
    EXPECT_EQ(tString::mStrCmp("\xE9", "a", -1), 0xE9 - 'a'); // unsigned
    // A null pointer orders below any text.
    EXPECT_LT(tString::mStrCmp(static_cast<const char*>(nullptr), "a", -1), 0);
    EXPECT_GT(tString::mStrCmp(U16(u"a"), static_cast<const unsigned short*>(nullptr), -1), 0);
    // Mixed source encodings compare by character: 0x263A is weighed against 'a', and different
    // encodings of the same character give 0.
    EXPECT_EQ(tString::mStrCmp(U16(u"\u263A"), "a", -1), 0x263A - 'a');
    EXPECT_EQ(tString::mStrCmp(U8("\xC3\xA9"), "\xE9", -1), 0);
    EXPECT_EQ(tString::mStrCmp(U16(u"\u20AC"), U8("\xE2\x82\xAC"), -1), 0);
    EXPECT_EQ(tString::mStrCmp(U8("\xC3\xA9x"), U8("\xC3\xA9y"), 1), 0); // characters
    // A pair orders by its units, as in UTF-16: below U+E000.
    EXPECT_LT(tString::mStrCmp(U8("\xF0\x9F\x98\x80"), U8("\xEE\x80\x80"), -1), 0);

    // Negative counts stop after 10000 characters except 8-bit against 8-bit.
    std::string a(10001, 'a');
    std::string b = a;
    b.back() = 'b';
    // The strings differ only at index 10000: the 8-bit pair sees the difference, while the others
    // stop just before it and report equal.
    EXPECT_LT(tString::mStrCmp(a.c_str(), b.c_str(), -1), 0);
    EXPECT_EQ(tString::mStrCmp(U8(a.c_str()), U8(b.c_str()), -1), 0);
    tString wa;
    wa.mSetString(a.c_str(), long(a.size()), kStringEncodingWide);
    EXPECT_EQ(tString::mStrCmp(wa, U8(b.c_str()), -1), 0);
}

TEST(tStringCompare, SortedContainerAcrossStorages)
{
    // std::map orders through operator<, so keys made in different storages still find each other.
    std::map<tString, int> m;
    m[MakeIn(u"b", kStringEncodingChar)] = 1;
    m[MakeIn(u"\u263A", kStringEncodingWide)] = 2;
    m[MakeIn(u"a\u00E9", kStringEncodingUTF8)] = 3;
    EXPECT_EQ(m.count(MakeIn(u"b", kStringEncodingUCS4)), 1u);
    EXPECT_EQ(m.count(MakeIn(u"a\u00E9", kStringEncodingChar)), 1u);
    EXPECT_EQ(m.count(MakeIn(u"\u263A", kStringEncodingUTF8)), 1u);
    // 'a' followed by U+00E9 is the smallest key, since 'a' < 'b' < U+263A.
    EXPECT_EQ(m.begin()->second, 3);
}

TEST(tStringCompare, SingleCharacterEquality)
{
    for (uint32_t storage : kStorages)
    {
        // Equality with a single character needs a one-character string; an empty or a longer
        // string is unequal.
        EXPECT_TRUE(MakeIn(u"x", storage) == (unsigned short)'x') << StorageName(storage);
        EXPECT_TRUE(MakeIn(u"x", storage) == 'x') << StorageName(storage);
        EXPECT_FALSE(MakeIn(u"xy", storage) == 'x') << StorageName(storage);
        EXPECT_FALSE(MakeIn(u"", storage) == 'x') << StorageName(storage);
        EXPECT_TRUE(MakeIn(u"\u00E9", storage) == (unsigned short)0xE9) << StorageName(storage);
        // 8-bit char comparisons are left out for UTF-8 storage and checked separately after the
        // loop.
        if (storage != kStringEncodingUTF8)
        {
            EXPECT_TRUE(MakeIn(u"\u00E9", storage) == '\xE9') << StorageName(storage);
        }
    }
    EXPECT_FALSE(MakeIn(u"\u00E9", kStringEncodingUTF8) == '\xE9'); // only ASCII in UTF-8
    // Neither the character's 8-bit value nor its lead byte matches.
    EXPECT_FALSE(MakeIn(u"\u00E9", kStringEncodingUTF8) == '\xC3');
    EXPECT_TRUE(MakeIn(u"\u263A", kStringEncodingUTF8) == (unsigned short)0x263A);
}

TEST(tStringSubStr, CharacterRangesInEveryStorage)
{
    // As UTF-16 units this is a, U+00E9, U+263A, the two surrogates of U+1F600 at positions 3 and
    // 4, and z at 5, six units in all.
    const Units text = u"a\u00E9\u263A\U0001F600z";
    struct Case
    {
        unsigned long start;
        unsigned long count;
        bool found;
        Units chars;
    };
    const Case cases[] = {
        {0, ~0ul, true, text},
        {1, 2, true, u"\u00E9\u263A"},
        {3, 2, true, u"\U0001F600"},
        {4, 2, true, u"\xDE00z"},
        {2, 2, true, u"\u263A\xD83D"},
        {5, 1, true, u"z"},
        {6, 1, false, u""},
        {3, 0, true, u""},
    };
    // 8-bit storage is left out because the text is not Latin-1.
    for (uint32_t storage : {kStringEncodingUTF8, kStringEncodingWide, kStringEncodingUCS4})
    {
        for (const Case& c : cases)
        {
            const tString s = MakeIn(text, storage);
            // The output starts with other text to show that mGetSubStr replaces it, including on
            // failure.
            tString out("old", kStringEncodingChar);
            EXPECT_EQ(s.mGetSubStr(c.start, c.count, out), c.found) << StorageName(storage);
            EXPECT_EQ(CharsOf(out), c.chars) << StorageName(storage) << " " << c.start;
            // The substring constructor gives the same characters.
            EXPECT_EQ(CharsOf(tString(s, c.start, c.count)), c.chars) << StorageName(storage);
            EXPECT_EQ(CharsOf(s), text) << "the source keeps its text";
        }
    }
    const tString latin("hello", kStringEncodingChar);
    EXPECT_EQ(CharsOf(latin.mSubStr(1, 3)), u"ell");
    EXPECT_EQ(CharsOf(latin.mSubStr(3)), u"lo");
    // mSubStr keeps 8-bit storage, and without a count it runs to the end.
    EXPECT_EQ(latin.mSubStr(1, 3).mGetEncoding(), kStringEncodingChar);
    tString self("hello", kStringEncodingChar);
    // The source may also be the output.
    EXPECT_TRUE(self.mGetSubStr(1, 2, self));
    EXPECT_EQ(CharsOf(self), u"el");
}

TEST(tStringSubStr, UTF8SourceFillsTheOutputsOwnStorage)
{
    const tString s = MakeIn(u"ab\u00E9", kStringEncodingUTF8);
    tString out("x", kStringEncodingChar);
    // The output keeps its 8-bit storage when the extracted characters fit, and becomes UTF-16
    // when they do not.
    s.mGetSubStr(1, 2, out);
    EXPECT_EQ(out.mGetEncoding(), kStringEncodingChar);
    EXPECT_EQ(CharsOf(out), u"b\u00E9");

    const tString t = MakeIn(u"a\u263A", kStringEncodingUTF8);
    t.mGetSubStr(0, 2, out);
    EXPECT_EQ(out.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(out), u"a\u263A");
}

} // namespace
