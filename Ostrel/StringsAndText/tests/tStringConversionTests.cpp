/*
 * Checks that tString keeps the same text when it moves between the storages in kStorages, when it
 * is filled from each kind of source, when it is copied out into caller buffers, and when the
 * static pairwise converters are used. Each matrix test walks the kSamples table, which runs from
 * empty to supplementary and lone-surrogate text. It compares results with reference encodings
 * built from the same UTF-16 units. Samples that do not fit Latin-1 are skipped as 8-bit sources.
 * The supplementary tests fix how characters above U+FFFF become surrogate pairs and how malformed
 * UTF-8 ends the text.
 */
#include "StringsAndText/tString.h"

#include "tStringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tStringTest;

namespace
{

// One row of the sample table: a label that only appears in failure messages, and the text as
// UTF-16 code units, from which every expected encoding, length and character list is derived.
struct Sample
{
    const char* name;
    Units units;
};

// The rows sit on encoding boundaries: U+0080 and U+00FF are the ends of Latin-1, U+07FF and
// U+0800 are where UTF-8 goes from two bytes to three, and U+10FFFF is the last code point. The
// last two rows hold pairs and unpaired halves, so lengths everywhere count UTF-16 units, not code
// points.
const Sample kSamples[] = {
    {"empty", u""},
    {"ASCII", u"Hello, world"},
    {"Latin-1", u"caf\u00E9 \u00FF\u0080"},
    {"BMP", u"\u20AC \u263A \u4E2D\u07FF\u0800"},
    {"above U+FFFF", u"a\U0001F600b\U00010000\U0010FFFF"},
    {"lone surrogate", u"x\xD800y\xDC00"},
};

// wchar_t text the way the C library holds it: characters above U+FFFF as one value.
std::wstring CodePointsOf(const Units& units)
{
    // Builds the expected wchar_t text by joining each high-low pair into one value. A half
    // without its partner is kept as it is, so the lone-surrogate sample passes through unchanged.
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i)
    {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
        {
            // Worked example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(wchar_t(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            // Skips the low half that was just folded into the joined value.
            ++i;
        }
        else
        {
            out.push_back(wchar_t(u));
        }
    }
    return out;
}

// Widens each UTF-16 unit to its own wchar_t without joining pairs. This is the form the copy-out
// and UCS-4 converters are expected to produce, and it is also fed in as a second wchar_t source.
std::wstring WideUnitsOf(const Units& units)
{
    return std::wstring(units.begin(), units.end());
}

// Every storage to every other, in place: the text, its length and its positions stay.
TEST(tStringConversionMatrix, InPlace)
{
    // Every source-target pair is tried for each sample, including converting a storage to itself.
    for (const Sample& sample : kSamples)
    {
        const bool latin = FitsLatin1(sample.units);
        for (uint32_t from : kStorages)
        {
            // 8-bit storage cannot hold text beyond Latin-1, so such samples are never built in
            // it.
            if (from == kStringEncodingChar && !latin)
                continue;
            for (uint32_t to : kStorages)
            {
                const std::string where =
                    std::string(sample.name) + " " + StorageName(from) + " to " + StorageName(to);
                // The string is const, yet ConvertTo and mMakeCharStr below change its storage,
                // and the checks show the encoding moving. A storage change therefore counts as
                // leaving the value unchanged.
                const tString s = MakeIn(sample.units, from);
                ASSERT_EQ(s.mGetEncoding(), from) << where;
                ConvertTo(s, to);
                // mCharStr() converts only what it can give whole; UTF-8 storage
                // qualifies only when it is ASCII.
                const bool ascii = UTF8Of(sample.units).size() == sample.units.size();
                // The refused cases: any non-Latin-1 text, or non-ASCII text coming from UTF-8
                // storage. In both, mCharStr gives null and leaves the storage alone. Latin-1 text
                // is then forced into 8-bit storage with mMakeCharStr, so the checks below still
                // run for it.
                if (to == kStringEncodingChar &&
                    (!latin || (from == kStringEncodingUTF8 && !ascii)))
                {
                    EXPECT_EQ(s.mCharStr(), nullptr) << where;
                    EXPECT_EQ(s.mGetEncoding(), from) << where;
                    if (!latin)
                        continue;
                    s.mMakeCharStr();
                }
                EXPECT_EQ(s.mGetEncoding(), to) << where;
                EXPECT_EQ(RawBytes(s), EncodingOf(sample.units, to)) << where;
                // Positions are kept: the length equals the sample's unit count in every storage,
                // so a pair still counts as two.
                EXPECT_EQ(s.mStrLen(), long(sample.units.size())) << where;
                EXPECT_EQ(CharsOf(s), sample.units) << where;
                // From UCS-4 storage the reported UTF-8 size is only required to be enough, not
                // exact. Exact equality is checked for the other storages only.
                EXPECT_EQ(s.mGetUTF8Size() >= UTF8Of(sample.units).size(), true) << where;
                if (to != kStringEncodingUCS4)
                {
                    EXPECT_EQ(s.mGetUTF8Size(), UTF8Of(sample.units).size()) << where;
                }
                // Whatever the conversion, capacity stays a multiple of 4.
                EXPECT_EQ(s.mGetCapacity() % 4, 0u) << where;
            }
        }
    }
}

// mSetString from every kind of source into every storage.
TEST(tStringConversionMatrix, SetStringFromEverySource)
{
    // Each sample is prepared once in every source form mSetString accepts.
    for (const Sample& sample : kSamples)
    {
        const bool latin = FitsLatin1(sample.units);
        const Bytes latin1 = Latin1Of(sample.units);
        const std::string latinText(latin1.begin(), latin1.end());
        const Bytes utf8 = UTF8Of(sample.units);
        const std::string utf8Text(utf8.begin(), utf8.end());
        // Two wchar_t sources are built: one with each pair joined into a single code point, and
        // one with the pair as its two units. Both must give the same result.
        const std::wstring codePoints = CodePointsOf(sample.units);
        const std::wstring wideUnits = WideUnitsOf(sample.units);

        for (uint32_t to : kStorages)
        {
            const auto target = eStringEncodingTypes(to);
            // Filling can only be incomplete when the target is 8-bit and the text goes beyond
            // Latin-1.
            const bool fits = latin || to != kStringEncodingChar;
            const std::string where = std::string(sample.name) + " to " + StorageName(to);
            std::vector<tString> results;
            std::vector<bool> complete;

            tString fromUTF8;
            // mSetString returns whether the whole text fit the target storage. The -1 length
            // makes it read up to the terminator.
            complete.push_back(fromUTF8.mSetString(
                reinterpret_cast<const unsigned char*>(utf8Text.c_str()), -1, target));
            results.push_back(fromUTF8);
            tString fromWide;
            complete.push_back(fromWide.mSetString(U16(sample.units), -1, target));
            results.push_back(fromWide);
            tString fromCodePoints;
            complete.push_back(fromCodePoints.mSetString(codePoints.c_str(), -1, target));
            results.push_back(fromCodePoints);
            tString fromWideUnits;
            complete.push_back(fromWideUnits.mSetString(wideUnits.c_str(), -1, target));
            results.push_back(fromWideUnits);
            // An 8-bit source exists only for Latin-1 text, so results may have one entry fewer
            // than for the other samples. The index printed in failure messages follows the order
            // the sources were pushed.
            if (latin)
            {
                tString fromChar;
                complete.push_back(fromChar.mSetString(latinText.c_str(), -1, target));
                results.push_back(fromChar);
            }
            for (size_t i = 0; i < results.size(); ++i)
            {
                EXPECT_EQ(results[i].mGetEncoding(), to) << where << " source " << i;
                // The storage is the requested one even when the text did not fit.
                EXPECT_EQ(bool(complete[i]), fits) << where << " source " << i;
                if (fits)
                {
                    EXPECT_EQ(RawBytes(results[i]), EncodingOf(sample.units, to))
                        << where << " source " << i;
                }
                // The length equals the source's unit count even when the fill was incomplete, so
                // characters that do not fit are still counted.
                EXPECT_EQ(results[i].mStrLen(), long(sample.units.size()))
                    << where << " source " << i;
            }
            // From another string in each storage.
            for (uint32_t from : kStorages)
            {
                if (from == kStringEncodingChar && !latin)
                    continue;
                tString copy;
                // Filling from another tString follows the same fit rule, whatever that string's
                // own storage.
                EXPECT_EQ(copy.mSetString(MakeIn(sample.units, from), -1, target), fits)
                    << where << " from " << StorageName(from);
                if (fits)
                {
                    EXPECT_EQ(RawBytes(copy), EncodingOf(sample.units, to))
                        << where << " from " << StorageName(from);
                }
            }
        }
    }
}

// With kStringEncodingAuto the storage is picked from the kind of source, not from the text alone.
TEST(tStringConversionMatrix, AutomaticChoicePerSource)
{
    const Units text = u"x\u00E9";
    const Bytes utf8 = UTF8Of(text);
    const std::string utf8Text(utf8.begin(), utf8.end());
    tString s;
    // "abc" from 8-bit stays 8-bit. Then "xé" given as UTF-8 bytes, and again as UTF-16 units, is
    // stored as UTF-16.
    s.mSetString("abc", -1, kStringEncodingAuto);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingChar);
    s.mSetString(reinterpret_cast<const unsigned char*>(utf8Text.c_str()), -1, kStringEncodingAuto);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    s.mSetString(U16(text), -1, kStringEncodingAuto);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    // A wchar_t source is stored as UTF-8, byte for byte the same as the reference encoding.
    s.mSetString(L"x\u00E9", -1, kStringEncodingAuto);
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingUTF8);
    EXPECT_EQ(RawBytes(s), utf8);
    for (uint32_t from : kStorages)
    {
        const tString source = MakeIn(text, from);
        tString copy;
        copy.mSetString(source, -1, kStringEncodingAuto);
        // Copying from a tString with Auto follows the same per-source rule, with UCS-4 storage
        // treated like a wchar_t source.
        const uint32_t expected = from == kStringEncodingChar   ? kStringEncodingChar
                                  : from == kStringEncodingUCS4 ? kStringEncodingUTF8
                                                                : kStringEncodingWide;
        EXPECT_EQ(copy.mGetEncoding(), expected) << StorageName(from);
        EXPECT_EQ(CharsOf(copy), text);
        tString assigned;
        // Plain assignment, by contrast, keeps the source's storage and its exact bytes.
        assigned = source;
        EXPECT_EQ(assigned.mGetEncoding(), from);
        EXPECT_EQ(RawBytes(assigned), RawBytes(source));
    }
}

// Copy-out forms from every storage, with room to spare and cut short.
TEST(tStringConversionMatrix, CopyOut)
{
    for (const Sample& sample : kSamples)
    {
        const bool latin = FitsLatin1(sample.units);
        for (uint32_t from : kStorages)
        {
            if (from == kStringEncodingChar && !latin)
                continue;
            const std::string where = std::string(sample.name) + " from " + StorageName(from);
            const tString s = MakeIn(sample.units, from);
            const Bytes before = RawBytes(s);
            bool complete = false;

            // 64 units leave room for every sample, so the results below are the full text.
            char c[64];
            s.mCharStr(64, c, complete);
            // The 8-bit form is complete exactly for Latin-1 text. Its content is compared only in
            // that case.
            EXPECT_EQ(complete, latin) << where;
            if (latin)
            {
                EXPECT_EQ(Bytes(c, c + std::strlen(c)), Latin1Of(sample.units)) << where;
            }

            unsigned char u[64];
            s.mUTF8Str(64, u, complete);
            EXPECT_TRUE(complete) << where;
            EXPECT_EQ(Bytes(u, u + std::strlen(reinterpret_cast<char*>(u))), UTF8Of(sample.units))
                << where;

            unsigned short w[64];
            s.mWideStr(64, w, complete);
            EXPECT_TRUE(complete) << where;
            EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w)), sample.units) << where;

            wchar_t q[64];
            s.mUCS4Str(64, q, complete);
            EXPECT_TRUE(complete) << where;
            EXPECT_EQ(std::wstring(q), WideUnitsOf(sample.units)) << where;
            // The wchar_t form gives the same units as mUCS4Str, pairs unjoined. Its complete flag
            // is not checked here.
            s.mWCHAR_TStr(64, q, complete);
            EXPECT_EQ(std::wstring(q), WideUnitsOf(sample.units)) << where;

            // Copying out must not convert the source, even when the form asked for differs from
            // the storage.
            EXPECT_EQ(s.mGetEncoding(), from) << where << ": copying out changed the storage";
            EXPECT_EQ(RawBytes(s), before) << where;

            // The cut-short part needs at least three units, so that cutting to two leaves part of
            // the text behind.
            if (sample.units.size() < 3)
                continue;
            // Cut to two units: incomplete, terminated, never between the halves of a
            // pair, and UTF-8 only in whole sequences.
            const bool splitsPair = sample.units[1] >= 0xD800 && sample.units[1] < 0xDC00 &&
                                    sample.units[2] >= 0xDC00 && sample.units[2] < 0xE000;
            const Units cut = sample.units.substr(0, splitsPair ? 1 : 2);
            // Size 3 is room for two units plus the terminator. For the 16-bit and wchar_t forms,
            // the size therefore counts destination units.
            s.mWideStr(3, w, complete);
            EXPECT_FALSE(complete) << where;
            EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w)), cut) << where;
            s.mUCS4Str(3, q, complete);
            EXPECT_FALSE(complete) << where;
            EXPECT_EQ(std::wstring(q), WideUnitsOf(cut)) << where;
            const Bytes full = UTF8Of(sample.units);
            // Every UTF-8 buffer size short of the full encoding must report incomplete and end
            // with a terminator.
            for (int size = 1; size < int(full.size()); ++size)
            {
                s.mUTF8Str(size, u, complete);
                EXPECT_FALSE(complete) << where << " size " << size;
                const size_t got = std::strlen(reinterpret_cast<char*>(u));
                EXPECT_LT(got, size_t(size)) << where;
                EXPECT_EQ(Bytes(u, u + got), Bytes(full.begin(), full.begin() + got)) << where;
                // Whole sequences only: what was written decodes to a prefix of the text.
                const tString back(u, kStringEncodingWide);
                EXPECT_EQ(back.mStrLen() > 0 ? CharsOf(back) : Units(),
                          sample.units.substr(0, back.mStrLen()))
                    << where << " size " << size;
                // If more than one byte of room was left over, the next source byte must lead a
                // multibyte sequence. Example: "café" at size 5 writes "caf" (3 bytes), and 3 + 1
                // < 5, so full[3] is 0xC3, the lead of the two-byte é.
                if (got + 1 < size_t(size))
                {
                    EXPECT_GE(full[got], 0xC0) << where << ": room was left before a lead byte";
                }
            }
        }
    }
}

TEST(tStringConversionMatrix, CopyOutOfConvertingPathsIsBound)
{
    // 9000 characters held in UTF-16 storage, more than the 8192 the converting copy allows.
    const std::string text(9000, 'k');
    tString s;
    s.mSetString(text.c_str(), long(text.size()), kStringEncodingWide);
    std::vector<char> out(10000);
    bool complete = true;
    // Copying out to 8-bit has to convert, and the result stops at 8192 characters and reports
    // incomplete, even though the buffer holds 10000.
    s.mCharStr(int(out.size()), out.data(), complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(std::strlen(out.data()), 8192u);
    std::vector<unsigned short> same(10000);
    s.mWideStr(int(same.size()), same.data(), complete);
    EXPECT_TRUE(complete); // copying the storage's own form is not bound
}

// The static converters, one per pair of encodings.
TEST(tStringConversionMatrix, StaticConverters)
{
    // Each static converter takes a source, a destination, its size in units including the
    // terminator, a written count in bytes without the terminator, and a character limit where -1
    // means none.
    for (const Sample& sample : kSamples)
    {
        const bool latin = FitsLatin1(sample.units);
        const Bytes latin1 = Latin1Of(sample.units);
        const std::string charText(latin1.begin(), latin1.end());
        const Bytes utf8 = UTF8Of(sample.units);
        const std::basic_string<unsigned char> utf8Text(utf8.begin(), utf8.end());
        const std::wstring ucs4 = CodePointsOf(sample.units);
        const unsigned short* wide = U16(sample.units);
        const std::wstring wideUnits = WideUnitsOf(sample.units);
        const std::string where = sample.name;
        long written = -1;

        char c[64];
        unsigned short w[64];
        wchar_t q[64];
        unsigned char u[64];

        // To 8-bit: complete only when every character fits.
        EXPECT_EQ(tString::mConvertWideToChar(wide, c, 64, written, -1), latin) << where;
        EXPECT_EQ(Bytes(c, c + written), latin1) << where;
        EXPECT_EQ(tString::mConvertUCS4ToChar(ucs4.c_str(), c, 64, written, -1), latin) << where;
        EXPECT_EQ(Bytes(c, c + written), latin1) << where;
        EXPECT_EQ(tString::mConvertUTF8ToChar(utf8Text.c_str(), c, 64, written, -1), latin)
            << where;
        EXPECT_EQ(Bytes(c, c + written), latin1) << where;

        // To UTF-8.
        EXPECT_TRUE(tString::mConvertWideToUTF8(wide, u, 64, written, -1)) << where;
        EXPECT_EQ(Bytes(u, u + written), utf8) << where;
        EXPECT_TRUE(tString::mConvertUCS4ToUTF8(ucs4.c_str(), u, 64, written, -1)) << where;
        EXPECT_EQ(Bytes(u, u + written), utf8) << where;
        // A wchar_t source holding pairs as two units gives the same UTF-8 as one holding joined
        // code points, so the converter joins pairs on its own.
        EXPECT_TRUE(tString::mConvertUCS4ToUTF8(wideUnits.c_str(), u, 64, written, -1)) << where;
        EXPECT_EQ(Bytes(u, u + written), utf8) << where;

        // To UTF-16 and to UCS-4 (a pair as its two units).
        EXPECT_TRUE(tString::mConvertUTF8ToWide(utf8Text.c_str(), w, 64, written, -1)) << where;
        // written counts bytes, so it is halved for 16-bit units and quartered for the 4-byte
        // wchar_t used below.
        EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w), written / 2), sample.units) << where;
        EXPECT_TRUE(tString::mConvertUCS4ToWide(ucs4.c_str(), w, 64, written, -1)) << where;
        EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w), written / 2), sample.units) << where;
        EXPECT_TRUE(tString::mConvertUTF8ToUCS4(utf8Text.c_str(), q, 64, written, -1)) << where;
        EXPECT_EQ(std::wstring(q, written / 4), wideUnits) << where;
        EXPECT_TRUE(tString::mConvertWideToUCS4(wide, q, 64, written, -1)) << where;
        EXPECT_EQ(std::wstring(q, written / 4), wideUnits) << where;

        // 8-bit sources exist only for Latin-1 text.
        if (!latin)
            continue;
        EXPECT_TRUE(tString::mConvertCharToWide(charText.c_str(), w, 64, written, -1)) << where;
        EXPECT_EQ(Units(reinterpret_cast<char16_t*>(w), written / 2), sample.units) << where;
        EXPECT_TRUE(tString::mConvertCharToUCS4(charText.c_str(), q, 64, written, -1)) << where;
        EXPECT_EQ(std::wstring(q, written / 4), wideUnits) << where;
        EXPECT_TRUE(tString::mConvertCharToUTF8(charText.c_str(), u, 64, written, -1)) << where;
        EXPECT_EQ(Bytes(u, u + written), utf8) << where;
    }
}

TEST(tStringConversionMatrix, StaticConvertersStopAtLimits)
{
    // Each call below stops at a limit and reports false, with written telling how far it got.
    long written = -1;
    unsigned char u[8];
    // "a€€": a (1) + € (3) fit in 5 bytes with the terminator; the second € does not.
    EXPECT_FALSE(tString::mConvertWideToUTF8(U16(u"a\u20AC\u20AC"), u, 6, written, -1));
    EXPECT_EQ(written, 4);
    EXPECT_EQ(u[4], 0);
    // A pair is written whole or not at all.
    EXPECT_FALSE(tString::mConvertWideToUTF8(U16(u"\U0001F600"), u, 4, written, -1));
    // The emoji needs 4 bytes plus a terminator, 5 in all. With 4 nothing is written, and with 5
    // it fits.
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(tString::mConvertWideToUTF8(U16(u"\U0001F600"), u, 5, written, -1));
    EXPECT_EQ(written, 4);

    // The maximum characters stop before the terminator is seen.
    unsigned short w[8];
    // A limit of 3 characters stops the copy with "def" unread: 3 units are 6 bytes, terminated at
    // w[3], and the result is false.
    EXPECT_FALSE(tString::mConvertCharToWide("abcdef", w, 8, written, 3));
    EXPECT_EQ(written, 6);
    EXPECT_EQ(w[3], 0);
    // A size of 2 holds one unit plus the terminator, so only "a" is written (2 bytes) from "ab".
    EXPECT_FALSE(tString::mConvertUTF8ToWide(reinterpret_cast<const unsigned char*>("ab"), w, 2,
                                             written, -1));
    EXPECT_EQ(written, 2);
    // A four-byte sequence needs room for both units.
    EXPECT_FALSE(tString::mConvertUTF8ToWide(
        reinterpret_cast<const unsigned char*>("\xF0\x9F\x98\x80"), w, 2, written, -1));
    EXPECT_EQ(written, 0);

    // Malformed UTF-8 ends the text and is reported.
    EXPECT_FALSE(tString::mConvertUTF8ToWide(reinterpret_cast<const unsigned char*>("a\xE2\x82"), w,
                                             8, written, -1));
    EXPECT_EQ(written, 2);

    // Null source: an empty terminated result; no room at all is refused.
    EXPECT_TRUE(tString::mConvertUCS4ToWide(nullptr, w, 8, written, -1));
    EXPECT_EQ(w[0], 0);
    EXPECT_FALSE(tString::mConvertCharToWide("a", w, 0, written, -1));
}

TEST(tStringSmallHelpers, UTF8Counting)
{
    // The source bytes are a (1), é (2), the emoji (4) and z (1): 8 bytes that make 5 UTF-16
    // units.
    unsigned long bytes = 0;
    const auto* text = reinterpret_cast<const unsigned char*>("a\xC3\xA9\xF0\x9F\x98\x80z");
    EXPECT_EQ(tString::mUTF8StrLen(text, 100, &bytes), 5); // the pair counts two
    EXPECT_EQ(bytes, 8u);
    // A 6-byte limit covers "a" and é (3 bytes). The emoji would end at byte 7, so counting stops
    // before it with 2 units.
    EXPECT_EQ(tString::mUTF8StrLen(text, 6, &bytes), 2); // the pair is cut: stop before it
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(tString::mUTF8StrLen(text, -1), 5);
    // A stray continuation byte still counts as a character, so "\x80x" has length 2.
    EXPECT_EQ(tString::mUTF8StrLen(reinterpret_cast<const unsigned char*>("\x80x"), -1), 2);

    unsigned char out[4];
    // Each call returns the number of UTF-8 bytes for one code point, from 1 to 4 across these
    // ranges.
    EXPECT_EQ(tString::mCharToUTF8(L'A', out), 1);
    EXPECT_EQ(tString::mCharToUTF8(wchar_t(0xE9), out), 2);
    EXPECT_EQ(tString::mCharToUTF8(wchar_t(0x20AC), out), 3);
    EXPECT_EQ(tString::mCharToUTF8(wchar_t(0x1F600), out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xF0, 0x9F, 0x98, 0x80}));

    // True when the first n bytes read the same as 8-bit and as UTF-8, that is, they are all
    // ASCII. With n = 2 the trailing 0xE9 is not looked at.
    EXPECT_TRUE(tString::mCharSameAsUTF8(reinterpret_cast<const unsigned char*>("abc"), 3));
    EXPECT_FALSE(tString::mCharSameAsUTF8(reinterpret_cast<const unsigned char*>("ab\xE9"), 3));
    EXPECT_TRUE(tString::mCharSameAsUTF8(reinterpret_cast<const unsigned char*>("ab\xE9"), 2));

    // The terminator counts as whitespace, but the no-break space 0xA0 does not.
    for (unsigned short c : {' ', '\t', '\n', '\r', '\0'})
        EXPECT_TRUE(tString::mIsWhitespace(c));
    EXPECT_FALSE(tString::mIsWhitespace(0xA0));
    EXPECT_EQ(tString::mCharToDigit('7'), 7);
    // Only ASCII digits convert. Letters and non-ASCII digits give 0.
    EXPECT_EQ(tString::mCharToDigit('x'), 0);
    EXPECT_EQ(tString::mCharToDigit((unsigned short)0x0669), 0);
}

// Characters above U+FFFF: a pair, two characters in every storage.
TEST(tStringSupplementary, FourByteSequencesAreSurrogatePairs)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>("a\xF0\x9F\x98\x80"
                                                               "b");
    tString s;
    EXPECT_TRUE(s.mSetString(bytes, -1, kStringEncodingUTF8));
    // Four units: 'a', the two halves, and 'b'.
    EXPECT_EQ(s.mStrLen(), 4);
    EXPECT_EQ(s.mGetCharAt(1), 0xD83D);
    EXPECT_EQ(s.mGetCharAt(2), 0xDE00);
    EXPECT_EQ(s.mGetCharAt(3), 'b');
    // mGetIndexOfCharAt maps a character index to a byte offset in the UTF-8 storage: 'b' is at
    // byte 5, after 1 + 4 bytes.
    EXPECT_EQ(s.mGetIndexOfCharAt(3), 5u);
    EXPECT_EQ(s.mGetIndexOfCharAt(2), 1u); // the second half: the sequence's start

    // Round trip through every storage gives the same four bytes.
    for (uint32_t to : {kStringEncodingWide, kStringEncodingUCS4, kStringEncodingWide})
    {
        ConvertTo(s, to);
        EXPECT_EQ(s.mStrLen(), 4) << StorageName(to);
        ConvertTo(s, kStringEncodingUTF8);
        EXPECT_EQ(RawBytes(s), (Bytes{'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}));
    }
}

// Runs of four-byte sequences after ASCII, at every alignment, in every storage:
// the fast paths must not write past the exactly sized buffers.
TEST(tStringSupplementary, PairsAfterASCIIRunsAtEveryAlignment)
{
    // With 0 to 19 ASCII units in front, the first four-byte sequence starts at each byte offset
    // from 0 to 19, and 1 to 5 sequences follow it.
    for (size_t ascii = 0; ascii < 20; ++ascii)
    {
        for (size_t pairs = 1; pairs < 6; ++pairs)
        {
            Units units(ascii, u'a');
            for (size_t k = 0; k < pairs; ++k)
                units += u"\U0001F600";
            const Bytes utf8 = UTF8Of(units);
            for (uint32_t to : {kStringEncodingWide, kStringEncodingUCS4, kStringEncodingUTF8})
            {
                tString s;
                // The exact byte length is given, not -1, so the input buffer has no terminator to
                // lean on.
                EXPECT_TRUE(s.mSetString(utf8.data(), long(utf8.size()), eStringEncodingTypes(to)));
                EXPECT_EQ(CharsOf(s), units) << ascii << " " << pairs;
                ConvertTo(s, kStringEncodingWide);
                ConvertTo(s, kStringEncodingUTF8);
                EXPECT_EQ(RawBytes(s), utf8);
                ConvertTo(s, kStringEncodingUCS4);
                EXPECT_EQ(CharsOf(s), units);
            }
        }
    }
}

TEST(tStringSupplementary, SettingHalfAPairInUTF8StorageConvertsToUTF16)
{
    tString s = MakeIn(u"a\U0001F600b", kStringEncodingUTF8);
    // Replacing the low half of the emoji cannot be done in UTF-8 storage, so the string moves to
    // UTF-16 and keeps the lone high half D83D.
    s.mSetCharAt(2, 'x');
    EXPECT_EQ(s.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(CharsOf(s), u"a\xD83Dxb");
    // A lone surrogate is written as its own three bytes.
    s.mUTF8Str();
    EXPECT_EQ(RawBytes(s), (Bytes{'a', 0xED, 0xA0, 0xBD, 'x', 'b'}));
    EXPECT_EQ(s.mStrLen(), 4);
}

TEST(tStringSupplementary, MalformedAndSplitForms)
{
    struct Case
    {
        const char* bytes;
        Units chars;
    };
    // In every malformed case the conversion ends at the bad sequence, so the 'z' after it is
    // dropped too and only "a" remains. The last case is a pair written as two three-byte
    // sequences, and it is joined into one character.
    const Case cases[] = {
        {"a\xF0\x9F\x98", u"a"},                     // truncated
        {"a\xF5\x80\x80\x80z", u"a"},                // lead beyond U+10FFFF
        {"a\xF4\x90\x80\x80z", u"a"},                // value beyond U+10FFFF
        {"a\xF0\x8F\xBF\xBFz", u"a"},                // overlong
        {"a\xF0\x9F\x41\x80z", u"a"},                // a continuation without its high bit
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"}, // the pair as two three-byte units
    };
    for (const Case& c : cases)
    {
        const tString s(reinterpret_cast<const unsigned char*>(c.bytes), kStringEncodingWide);
        EXPECT_EQ(CharsOf(s), c.chars) << c.bytes;
    }
    // Stored as UTF-8, the six bytes are kept as they are and count as two units.
    tString cesu(reinterpret_cast<const unsigned char*>("\xED\xA0\xBD\xED\xB8\x80"),
                 kStringEncodingUTF8);
    EXPECT_EQ(cesu.mStrLen(), 2);
    // A round trip through UTF-16 rewrites them as the standard four-byte sequence.
    cesu.mWideStr();
    cesu.mUTF8Str();
    EXPECT_EQ(RawBytes(cesu), (Bytes{0xF0, 0x9F, 0x98, 0x80}));
}

TEST(tStringSupplementary, WideCharacterSourcesSplitIntoPairs)
{
    const wchar_t text[] = {L'a', wchar_t(0x1F600), 0};
    // The wchar_t value above U+FFFF is split into a pair, so "a" plus the emoji has length 3.
    const tString ucs4(text, kStringEncodingUCS4);
    EXPECT_EQ(ucs4.mStrLen(), 3);
    EXPECT_EQ(CharsOf(ucs4), u"a\U0001F600");
    // The single-wchar_t constructor stores UTF-8, so the one code point is 4 bytes and, as a
    // pair, 2 units long.
    const tString single{wchar_t(0x1F600)};
    EXPECT_EQ(RawBytes(single), (Bytes{0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(single.mStrLen(), 2);
}

} // namespace
