/*
 * Checks tString's searching, cutting, splitting, replacing and editing in each storage.
 * std::u16string find and rfind serve as the reference for substring searches. Positions are
 * character indices counted in UTF-16 units, so a pair takes two in any storage. Needles are given
 * as UTF-16 pointers, UTF-8 bytes, 8-bit text and tStrings in other storages, and every form must
 * give the same answer. The broad search test also checks that searching leaves both the text and
 * its storage unchanged.
 */
#include "StringsAndText/tString.h"

#include "tStringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace tStringTest;

namespace
{

// Casts a char literal to the unsigned char pointer that the UTF-8 overloads take.
const auto* U8(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// The storages a text can be held in.
std::vector<uint32_t> StoragesFor(const Units& text)
{
    std::vector<uint32_t> out;
    for (uint32_t storage : kStorages)
        if (storage != kStringEncodingChar || FitsLatin1(text))
            out.push_back(storage);
    return out;
}

TEST(tStringFind, CharactersFromThePart)
{
    for (uint32_t storage : kStorages)
    {
        const tString s = MakeIn(u"abcb", storage);
        // mFindPosition(ch, start, last) searches from start through last inclusive, with -1
        // meaning the end. With last 0 the 'b' at 1 is out of range, a last of 99 is treated as
        // the end, and a start past the end finds nothing.
        EXPECT_EQ(s.mFindPosition('b', 0, -1), 1) << StorageName(storage);
        EXPECT_EQ(s.mFindPosition('b', 2, -1), 3) << StorageName(storage);
        EXPECT_EQ(s.mFindPosition('b', 0, 0), -1) << StorageName(storage);
        EXPECT_EQ(s.mFindPosition('b', 2, 99), 3) << StorageName(storage);
        EXPECT_EQ(s.mFindPosition('b', 9, -1), -1) << StorageName(storage);
        // The reversed character search looks strictly before the given index: from 3 it skips the
        // 'b' at 3 and finds the one at 1.
        EXPECT_EQ(s.mFindPositionReversed('b', -1), 3) << StorageName(storage);
        EXPECT_EQ(s.mFindPositionReversed('b', 3), 1) << StorageName(storage);
        EXPECT_EQ(s.mFindPositionReversed('z', -1), -1) << StorageName(storage);
        EXPECT_EQ(MakeIn(u"", storage).mFindPosition('a', 0, -1), -1);

        const tString path = MakeIn(u"dir/sub/", storage);
        // From the trailing slash of "dir/sub/" the result is the slash at 3, which is how the
        // parent directory of a path with a trailing separator is found.
        EXPECT_EQ(path.mFindPositionReversed('/', path.mStrLen() - 1), 3) << StorageName(storage);
    }
    const tString utf8(U8("/\xC3\xA9/"), kStringEncodingUTF8);
    // In UTF-8 storage the result is a character index: the last '/' is at byte 3 but index 2.
    EXPECT_EQ(utf8.mFindPositionReversed('/', -1), 2); // a character index
    EXPECT_EQ(utf8.mFindPosition((unsigned short)0xE9, 0, -1), 1);
    // In 8-bit storage a character above 0xFF is never found, not even at a matching low byte.
    EXPECT_EQ(MakeIn(u"a\u263A", kStringEncodingChar).mFindPosition((unsigned short)0x263A), -1);
    EXPECT_EQ(tString("\xE9", kStringEncodingChar).mFindPosition('\xE9'), 0);
}

// Texts in every storage, searched with every form, against std::u16string.
TEST(tStringFind, TextsInEveryStorageAndForm)
{
    const Units haystacks[] = {
        u"path/to/caf\u00E9/file.txt/caf\u00E9",
        u"\u263A/\U0001F600/\U0001F600x/\u263A",
        u"aaa",
    };
    // The lone low half "\xDE00" can match the second half of a pair in the haystack.
    // std::u16string finds it there, so tString must too.
    const Units needles[] = {u"/",      u"caf\u00E9", u"\U0001F600",          u"\U0001F600x",
                             u"\xDE00", u"aa",        u"file.txt/caf\u00E9/", u"zz",
                             u"\u263A"};
    for (const Units& hay : haystacks)
    {
        for (const Units& needle : needles)
        {
            for (uint32_t storage : StoragesFor(hay))
            {
                const tString s = MakeIn(hay, storage);
                const std::string where = std::string(StorageName(storage));
                // A start of 40 is past every haystack, so nothing can be found from it.
                for (unsigned long start : {0ul, 1ul, 5ul, 40ul})
                {
                    for (long last : {-1L, 3L, 12L})
                    {
                        size_t p = hay.find(needle, start);
                        // A match counts only when it begins at or before last. It may run past
                        // last.
                        if (p != Units::npos && last >= 0 && p > size_t(last))
                            p = Units::npos;
                        const long expected = p == Units::npos ? -1 : long(p);
                        EXPECT_EQ(s.mFindPosition(U16(needle), start, last), expected) << where;
                        EXPECT_EQ(s.mFindPosition(MakeIn(needle, kStringEncodingUTF8), start, last),
                                  expected)
                            << where;
                        const Bytes utf8 = UTF8Of(needle);
                        const std::string utf8Text(utf8.begin(), utf8.end());
                        if (needle != u"\xDE00") // a lone half is no valid UTF-8 text
                        {
                            EXPECT_EQ(s.mFindPosition(U8(utf8Text.c_str()), start, last), expected)
                                << where;
                        }
                        if (FitsLatin1(needle))
                        {
                            const Bytes latin = Latin1Of(needle);
                            const std::string latinText(latin.begin(), latin.end());
                            EXPECT_EQ(s.mFindPosition(latinText.c_str(), start, last), expected)
                                << where;
                        }
                    }
                }
                // -1 searches from the end and 100 is past it. rfind includes matches that begin
                // at the bound itself.
                for (long from : {-1L, 0L, 4L, 11L, 100L})
                {
                    const size_t bound = from == -1 ? Units::npos : size_t(from);
                    const size_t p = hay.rfind(needle, bound);
                    const long expected = p == Units::npos ? -1 : long(p);
                    EXPECT_EQ(s.mFindPositionReversed(U16(needle), from), expected)
                        << where << " from " << from;
                    EXPECT_EQ(s.mFindPositionReversed(MakeIn(needle, kStringEncodingUCS4), from),
                              expected)
                        << where;
                }
                EXPECT_EQ(CharsOf(s), hay) << "searching changed the text";
                EXPECT_EQ(s.mGetEncoding(), storage) << "searching converted the storage";
            }
        }
    }
}

TEST(tStringFind, TextsThatAreNeverFound)
{
    const tString s("abc", kStringEncodingChar);
    // An empty or null needle, one longer than the text, and an empty tString are never found. A
    // negative start other than -1 gives -1 for the reversed search.
    EXPECT_EQ(s.mFindPosition("", 0, -1), -1);
    EXPECT_EQ(s.mFindPosition(static_cast<const char*>(nullptr), 0, -1), -1);
    EXPECT_EQ(s.mFindPosition("abcd", 0, -1), -1);
    EXPECT_EQ(s.mFindPosition(tString(), 0, -1), -1);
    EXPECT_EQ(s.mFindPositionReversed("", -1), -1);
    EXPECT_EQ(s.mFindPositionReversed("c", -2), -1);
    EXPECT_EQ(s.mFindPositionReversed("abcd", -1), -1);
    // The needle's "a" does occur, but its unfinished sequence means there is no match.
    EXPECT_EQ(s.mFindPosition(U8("a\xC3"), 0, -1), -1); // malformed UTF-8
    const tString e(U8("\xC3\xA9"
                       "b"),
                    kStringEncodingUTF8);
    // The shared é prefix does not count as a match when the character after it differs.
    EXPECT_EQ(e.mFindPosition(U8("\xC3\xA9"
                                 "a"),
                              0, -1),
              -1);
    EXPECT_EQ(e.mFindPosition(U8("\xC3\xA9"
                                 "b"),
                              0, -1),
              0);
}

TEST(tStringCut, EndAndBegin)
{
    for (uint32_t storage : kStorages)
    {
        tString s = MakeIn(u"hello", storage);
        // mEndStrAt keeps the first n characters. 9 is past the end and -1 means no cut, so
        // neither changes the text.
        s.mEndStrAt(9);
        EXPECT_EQ(CharsOf(s), u"hello");
        s.mEndStrAt(-1);
        EXPECT_EQ(CharsOf(s), u"hello");
        s.mEndStrAt(3);
        EXPECT_EQ(CharsOf(s), u"hel") << StorageName(storage);
        // With a text argument, the string ends at the first occurrence of that text. When the
        // text does not occur, as with "z", nothing is cut.
        s.mEndStrAt("l");
        EXPECT_EQ(CharsOf(s), u"he");
        s.mEndStrAt(U16(u"z"));
        EXPECT_EQ(CharsOf(s), u"he");
        s.mEndStrAt(tString("e", kStringEncodingChar));
        EXPECT_EQ(CharsOf(s), u"h");
        s.mEndStrAt(0);
        EXPECT_EQ(s.mStrLen(), 0);

        tString b = MakeIn(u"a\u00E9cde", storage);
        b.mBeginStrAt(0);
        EXPECT_EQ(CharsOf(b), u"a\u00E9cde");
        b.mBeginStrAt(2);
        EXPECT_EQ(CharsOf(b), u"cde") << StorageName(storage);
        // Beginning past the end empties the string. The result is in 8-bit storage whatever the
        // storage was before.
        b.mBeginStrAt(10);
        EXPECT_EQ(b.mStrLen(), 0);
        EXPECT_EQ(b.mGetEncoding(), kStringEncodingChar);
    }
    // Cutting between the halves of a pair in UTF-8 storage goes through UTF-16.
    tString p = MakeIn(u"a\U0001F600b", kStringEncodingUTF8);
    // Cutting between the halves of a pair in UTF-8 storage leaves the unpaired half, as the
    // conversions through UTF-16 allow.
    p.mEndStrAt(2);
    EXPECT_EQ(CharsOf(p), u"a\xD83D");
    tString q = MakeIn(u"a\U0001F600b", kStringEncodingUTF8);
    q.mBeginStrAt(2);
    EXPECT_EQ(CharsOf(q), u"\xDE00"
                          "b");
}

TEST(tStringCut, TrimTable)
{
    struct Case
    {
        uint32_t storage;
        unsigned long front;
        unsigned long back;
        bool done;
        const char16_t* rest;
    };
    // Each end is handled on its own. A cut that would remove every remaining character is
    // refused, the result is then false, and the other end may still be cut. (3,1) keeps the front
    // and removes "c", and (2,1) in UTF-16 removes "ab" and keeps "c". Only a back cut in UTF-8
    // storage may empty the text.
    const Case cases[] = {
        {kStringEncodingChar, 1, 1, true, u"b"},    {kStringEncodingUTF8, 1, 1, true, u"b"},
        {kStringEncodingWide, 1, 1, true, u"b"},    {kStringEncodingUCS4, 1, 1, true, u"b"},
        {kStringEncodingChar, 3, 0, false, u"abc"}, {kStringEncodingUTF8, 3, 0, false, u"abc"},
        {kStringEncodingChar, 0, 3, false, u"abc"}, {kStringEncodingWide, 0, 3, false, u"abc"},
        {kStringEncodingUTF8, 0, 3, true, u""}, // UTF-8 storage lets all of it go
        {kStringEncodingUTF8, 0, 4, false, u"abc"}, {kStringEncodingChar, 0, 0, true, u"abc"},
        {kStringEncodingChar, 3, 1, false, u"ab"},  {kStringEncodingWide, 2, 1, false, u"c"},
    };
    for (const Case& c : cases)
    {
        tString s = MakeIn(u"abc", c.storage);
        EXPECT_EQ(s.mTrim(c.front, c.back), c.done)
            << StorageName(c.storage) << " " << c.front << "," << c.back;
        EXPECT_EQ(CharsOf(s), c.rest) << StorageName(c.storage) << " " << c.front << "," << c.back;
    }
}

TEST(tStringCut, SubStrIntoBuffers)
{
    // The text is x, ☺, the two halves of the emoji, y and z: six units.
    for (uint32_t storage : StoragesFor(u"x\u263A\U0001F600yz"))
    {
        const tString s = MakeIn(u"x\u263A\U0001F600yz", storage);
        unsigned short w[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        // mGetSubStr takes a start and a count and writes a terminated copy. A count of 9 is
        // reduced to the 2 units left.
        EXPECT_TRUE(s.mGetSubStr(1, 3, w));
        EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w)), u"\u263A\U0001F600");
        EXPECT_TRUE(s.mGetSubStr(4, 9, w));
        EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w)), u"yz");
        w[0] = 7;
        // A start at the end is refused, and the buffer is left untouched.
        EXPECT_FALSE(s.mGetSubStr(6, 1, w));
        EXPECT_EQ(w[0], 7);
        char c[8];
        // The 8-bit buffer gets the low 8 bits of each unit, so ☺ (0x263A) becomes 0x3A.
        EXPECT_TRUE(s.mGetSubStr(0, 2, c));
        EXPECT_EQ(Bytes(c, c + 2), (Bytes{'x', 0x3A})); // low 8 bits
        EXPECT_EQ(c[2], 0);
    }
}

TEST(tStringSplit, IntoTwoStrings)
{
    for (uint32_t storage : kStorages)
    {
        const tString s = MakeIn(u"key=value", storage);
        tString left;
        tString right;
        // The last argument keeps the separator at the end of the left part. With no separator,
        // the whole text goes left and the right part is empty.
        s.mSplit('=', left, right, false);
        EXPECT_EQ(CharsOf(left), u"key");
        EXPECT_EQ(CharsOf(right), u"value");
        s.mSplit('=', left, right, true);
        EXPECT_EQ(CharsOf(left), u"key=");
        EXPECT_EQ(CharsOf(right), u"value");
        MakeIn(u"keyvalue", storage).mSplit('=', left, right, false);
        EXPECT_EQ(CharsOf(left), u"keyvalue");
        EXPECT_EQ(right.mStrLen(), 0);

        const tString dots = MakeIn(u"a.b.c", storage);
        // mReverseSplit splits at the last separator instead of the first.
        dots.mReverseSplit('.', left, right, false);
        EXPECT_EQ(CharsOf(left), u"a.b");
        EXPECT_EQ(CharsOf(right), u"c");
        dots.mReverseSplit('.', left, right, true);
        EXPECT_EQ(CharsOf(left), u"a.b.");

        // The outputs may be the string itself; one object for both does nothing.
        tString self = MakeIn(u"x|y", storage);
        // Writing the left part back into the source still gives the right part from the original
        // text.
        self.mSplit('|', self, right, false);
        EXPECT_EQ(CharsOf(self), u"x");
        EXPECT_EQ(CharsOf(right), u"y");
        tString both = MakeIn(u"x|y", storage);
        tString same("same", kStringEncodingChar);
        // One object passed as both outputs is left unchanged.
        both.mSplit('|', same, same, false);
        EXPECT_EQ(CharsOf(same), u"same");
    }
}

TEST(tStringSplit, ConsumingForms)
{
    for (uint32_t storage : kStorages)
    {
        tString s = MakeIn(u"|B|C", storage);
        // The consuming form returns the part before the first separator and keeps what follows.
        // With no separator it returns empty and keeps the text, which is why "C" stays.
        EXPECT_EQ(CharsOf(s.mSplit('|')), u"");
        EXPECT_EQ(CharsOf(s), u"B|C");
        EXPECT_EQ(CharsOf(s.mSplit('|')), u"B");
        EXPECT_EQ(CharsOf(s), u"C");
        EXPECT_EQ(CharsOf(s.mSplit('|')), u"");
        EXPECT_EQ(CharsOf(s), u"C");

        tString name = MakeIn(u"archive.tar.gz", storage);
        // The reversed form returns what follows the last separator, here the extension. With no
        // separator it returns empty and the name stays whole.
        EXPECT_EQ(CharsOf(name.mReverseSplit('.')), u"gz");
        EXPECT_EQ(CharsOf(name), u"archive.tar");
        tString plain = MakeIn(u"noextension", storage);
        EXPECT_EQ(CharsOf(plain.mReverseSplit('.')), u"");
        EXPECT_EQ(CharsOf(plain), u"noextension");
    }
}

TEST(tStringReplace, Ranges)
{
    for (uint32_t storage : kStorages)
    {
        tString s = MakeIn(u"abcdef", storage);
        // mReplace(first, last, text) replaces indices first through last inclusive: (1,2)
        // replaces "bc", and a last of -1 runs to the end.
        EXPECT_TRUE(s.mReplace(1, 2, MakeIn(u"\u263AX", kStringEncodingWide)));
        EXPECT_EQ(CharsOf(s), u"a\u263AXdef") << StorageName(storage);
        EXPECT_TRUE(s.mReplace(4, -1, tString("!", kStringEncodingChar)));
        EXPECT_EQ(CharsOf(s), u"a\u263AXd!");
        // (0,0) is the one character at index 0, and the empty text removes it.
        EXPECT_TRUE(s.mReplace(0, 0, tString()));
        EXPECT_EQ(CharsOf(s), u"\u263AXd!");
        // A last before first, or a first past the end, is refused and changes nothing.
        EXPECT_FALSE(s.mReplace(3, 2, tString("z", kStringEncodingChar)));
        EXPECT_FALSE(s.mReplace(9, -1, tString("z", kStringEncodingChar)));
        EXPECT_EQ(CharsOf(s), u"\u263AXd!");
        // Replacing with the string itself uses its text from before the call: the "X" at 1
        // becomes "☺Xd!".
        EXPECT_TRUE(s.mReplace(1, 1, s));
        EXPECT_EQ(CharsOf(s), u"\u263A\u263AXd!d!");
    }
}

TEST(tStringReplace, AllOccurrences)
{
    const tString a("a", kStringEncodingChar);
    const tString aa("aa", kStringEncodingChar);
    for (uint32_t storage : kStorages)
    {
        tString s = MakeIn(u"banana", storage);
        // The all-occurrence form returns how many were replaced: three 'a's in "banana" become
        // "aa".
        EXPECT_EQ(s.mReplace(true, a, aa, 0, -1), 3) << StorageName(storage);
        EXPECT_EQ(CharsOf(s), u"baanaanaa");
        tString t = MakeIn(u"banana", storage);
        EXPECT_EQ(t.mReplace(false, a, aa, 2, 3), 1); // the end stays put
        EXPECT_EQ(CharsOf(t), u"banaana");
        // An empty search text replaces nothing and returns 0. An empty replacement removes the
        // match.
        EXPECT_EQ(t.mReplace(false, tString(), aa, 0, -1), 0);
        EXPECT_EQ(t.mReplace(false, aa, tString(), 0, -1), 1);
        EXPECT_EQ(CharsOf(t), u"banna");
    }
    tString empty;
    // An empty string gives -1, not 0.
    EXPECT_EQ(empty.mReplace(true, a, aa, 0, -1), -1);
    tString self("ab", kStringEncodingChar);
    // The search text may be the string itself: "ab" is replaced whole by "aa".
    EXPECT_EQ(self.mReplace(false, self, aa, 0, -1), 1);
    EXPECT_EQ(CharsOf(self), u"aa");
}

TEST(tStringEdit, XMLEscaping)
{
    for (uint32_t storage : kStorages)
    {
        tString s = MakeIn(u"& < > ' \"", storage);
        gMakeStringXMLCompliant(s);
        // Five characters are escaped. Undoing gives back the original text in every storage.
        EXPECT_EQ(CharsOf(s), u"&amp; &lt; &gt; &apos; &quot;") << StorageName(storage);
        gUndoMakeStringXMLCompliant(s);
        EXPECT_EQ(CharsOf(s), u"& < > ' \"");

        tString t = MakeIn(u"a&b&c", storage);
        gMakeStringXMLCompliant(t);
        EXPECT_EQ(CharsOf(t), u"a&amp;b&amp;c");

        tString u = MakeIn(u"&amp;lt;", storage);
        // Undoing works one level at a time: "&amp;lt;" becomes "&lt;" and stops there.
        gUndoMakeStringXMLCompliant(u);
        EXPECT_EQ(CharsOf(u), u"&lt;");
    }
    // Characters outside Latin-1, the pair included, pass through escaping unchanged in UTF-8
    // storage.
    tString wide = MakeIn(u"\u263A<\U0001F600>", kStringEncodingUTF8);
    gMakeStringXMLCompliant(wide);
    EXPECT_EQ(CharsOf(wide), u"\u263A&lt;\U0001F600&gt;");
}

TEST(tStringEdit, ReverseAndCase)
{
    for (uint32_t storage : kStorages)
    {
        tString r = MakeIn(u"abc", storage);
        r.mReverse();
        EXPECT_EQ(CharsOf(r), u"cba") << StorageName(storage);
        if (storage != kStringEncodingChar)
        {
            tString p = MakeIn(u"a\U0001F600b", storage);
            // Reversing keeps the two halves of a pair in their order, so the emoji stays valid
            // and only whole characters swap.
            p.mReverse();
            EXPECT_EQ(CharsOf(p), u"b\U0001F600a") << StorageName(storage);
        }
        const Units mixed = u"Hello \u00C9t\u00E9 Zz";
        if (storage == kStringEncodingChar || FitsLatin1(mixed))
        {
            tString c = MakeIn(mixed, storage);
            // Only ASCII letters change case. É and é stay as they are, and the storage is kept.
            EXPECT_EQ(CharsOf(c.mAllAsciiLower()), u"hello \u00C9t\u00E9 zz")
                << StorageName(storage);
            EXPECT_EQ(CharsOf(c.mAllAsciiUpper()), u"HELLO \u00C9T\u00E9 ZZ");
            EXPECT_EQ(c.mGetEncoding(), storage);
        }
    }
}

} // namespace
