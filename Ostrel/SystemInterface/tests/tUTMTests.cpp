/*
 * Tests for tUTM, a timestamp that counts ticks of 100 ns (10,000,000 per second) from tick 1 at
 * 1601-01-01 00:00 UTC, and carries a signed zone offset in the same unit. Most cases build a
 * stamp from ticks and a zone, then check the local fields through mGetFormattedString patterns
 * and the zoneless decimal text from mGetString. Other cases cover a zero or unreadable value
 * meaning "now", parsing of the text form, the machine zone read from TZ, and conversion to and
 * from frame time through gMainTime and gZeroFrameTimeValue. The file-local helpers turn C strings
 * into tString and back so results compare as std::string.
 */
#include "SystemInterface/tUTM.h"

#include "SystemInterface/tFrameTimeManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/time.h>

namespace
{

// Wraps a C literal as a tString in the char encoding, for the text constructor.
tString T(const char* text)
{
    return tString(text, kStringEncodingChar);
}

// Copies the UTF-8 bytes out so that gtest can compare and print them as std::string.
std::string Text(const tString& text)
{
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// Formats the stamp's local fields with the pattern and returns the result as std::string.
std::string Format(const tUTM& stamp, const char* pattern)
{
    return Text(stamp.mGetFormattedString(tString(pattern, kStringEncodingChar)));
}

// The machine clock in tUTM ticks, used to bound stamps that mean "now": before one and after it.
// Each second adds 10,000,000 ticks and each microsecond adds 10, and the Unix-epoch offset moves
// the count to the 1601 origin.
unsigned long long NowTicks()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<unsigned long long>(now.tv_sec) * 10000000ULL +
           static_cast<unsigned long long>(now.tv_usec) * 10 + tUTM::kUnixEpochTicks;
}

// One hour in ticks: 3,600 s × 10,000,000.
constexpr unsigned long long kHour = 36000000000ULL;
// One minute in ticks: 60 s × 10,000,000.
constexpr unsigned long long kMinute = 600000000ULL;

// Dates around the epochs, the leap rules and the ends of the ranges, checked
// against an independent calendar.
TEST(tUTM, CalendarFieldsAroundLeapYearsAndEpochs)
{
    // Each case gives a UTC tick count and the expected text for zone 0, where local time and UTC
    // agree.
    struct
    {
        unsigned long long ticks;
        const char* local;
        // Printed with a failing expectation. It is empty where the case is only the neighbour of
        // the case before it.
        const char* note;
    } const cases[] = {
        {1ULL, "1601-01-01 00:00:00 Monday", "first tick"},
        {315359990000000ULL, "1601-12-31 23:59:59 Monday", "end of the first year"},
        {315360000000000ULL, "1602-01-01 00:00:00 Tuesday", ""},
        {997488000000000ULL, "1604-02-29 12:00:00 Sunday", "first leap day"},
        {31292351990000000ULL, "1700-02-28 23:59:59 Sunday", "1700 is no leap year"},
        {31292352000000000ULL, "1700-03-01 00:00:00 Monday", ""},
        {47872512000000000ULL, "1752-09-14 00:00:00 Thursday", "proleptic, no calendar gap"},
        {94404960000000000ULL, "1900-02-28 00:00:00 Wednesday", "1900 is no leap year"},
        {94405824000000000ULL, "1900-03-01 00:00:00 Thursday", ""},
        {116444735999999999ULL, "1969-12-31 23:59:59 Wednesday", "last tick before Unix time"},
        {116444736000000000ULL, "1970-01-01 00:00:00 Thursday", "Unix epoch"},
        {124700490000000000ULL, "1996-02-29 06:30:00 Thursday", ""},
        {125911583990000000ULL, "1999-12-31 23:59:59 Friday", ""},
        {125962560000000000ULL, "2000-02-29 00:00:00 Tuesday", "2000 is a leap year"},
        {125963424000000000ULL, "2000-03-01 00:00:00 Wednesday", ""},
        {126226944000000000ULL, "2000-12-31 00:00:00 Sunday", "day 366"},
        {126227808000000000ULL, "2001-01-01 00:00:00 Monday", ""},
        {126278784000000000ULL, "2001-03-01 00:00:00 Thursday", "after a common February"},
        {137919572470000000ULL, "2038-01-19 03:14:07 Tuesday", "last second of 32-bit time"},
        {137919572480000000ULL, "2038-01-19 03:14:08 Tuesday", ""},
        {157519296000000000ULL, "2100-02-28 00:00:00 Sunday", "2100 is no leap year"},
        {157520160000000000ULL, "2100-03-01 00:00:00 Monday", ""},
        {252190368000000000ULL, "2400-02-29 00:00:00 Tuesday", ""},
        {2650467743990000000ULL, "9999-12-31 23:59:59 Friday", "last four-digit year"},
    };
    // Every stamp must format to its calendar text and must also print back exactly the ticks it
    // was given.
    for (const auto& c : cases)
    {
        const tUTM stamp(c.ticks, 0);
        EXPECT_EQ(Format(stamp, "yyyy-MM-dd HH:mm:ss dddd"), c.local) << c.note;
        EXPECT_EQ(Text(stamp.mGetString()), std::to_string(c.ticks)) << c.note;
    }
}

// The Unix epoch is 116,444,736,000,000,000 ticks after the origin. "d" prints the day of the
// month without padding.
TEST(tUTM, UnixEpochAndFirstTick)
{
    const tUTM epoch(116444736000000000ULL, 0);
    EXPECT_EQ(Format(epoch, "yyyy-MM-dd HH:mm:ss.fffffff d"), "1970-01-01 00:00:00.0000000 1");
    EXPECT_EQ(Text(epoch.mGetString()), "116444736000000000");

    const tUTM first(1ULL, 0);
    EXPECT_EQ(Format(first, "yyyy-MM-dd HH:mm:ss"), "1601-01-01 00:00:00");
    EXPECT_EQ(Format(first, "dddd ffffff"), "Monday 000000");
    // 10 ticks are one microsecond, so six f's show 000001.
    EXPECT_EQ(Format(tUTM(10ULL, 0), "ffffff"), "000001");
}

// The zone is added to UTC to give the local fields. A negative zone lies west: 00:30 UTC minus
// one hour falls on the previous day.
TEST(tUTM, ZoneShiftsTheLocalFields)
{
    // 1970-01-01 00:30 UTC, an hour west: the day before.
    const tUTM west(116444736000000000ULL + 30 * kMinute, -static_cast<long long>(kHour));
    EXPECT_EQ(Format(west, "yyyy-MM-dd HH:mm dddd"), "1969-12-31 23:30 Wednesday");
    EXPECT_EQ(Text(west.mGetString()), std::to_string(116444736000000000ULL + 30 * kMinute))
        << "the text form has no zone";

    // 2000-02-28 23:00 UTC, two hours east: the leap day.
    const tUTM east(125961696000000000ULL + 23 * kHour, 2 * static_cast<long long>(kHour));
    EXPECT_EQ(Format(east, "yyyy-MM-dd HH:mm"), "2000-02-29 01:00");
}

// 2009-03-07 14:05:09.25 local time, one hour east of UTC.
tUTM SaturdayAfternoon()
{
    // 128,808,576,000,000,000 is midnight starting 2009-03-07. The added fraction, 2,500,000
    // ticks, is 0.25 s.
    const unsigned long long local =
        128808576000000000ULL + 14 * kHour + 5 * kMinute + 9 * 10000000ULL + 2500000ULL;
    // Stored as UTC one hour earlier with a +1 h zone, so the local fields read 14:05:09.25.
    return tUTM(local - kHour, static_cast<long long>(kHour));
}

// Repeated letters choose a width. A run longer than the widest form continues as a new field:
// "yyyyy" is yyyy then y, and seven f's are six f's then one. Quoted text is copied as it stands,
// and a quote that is never closed runs to the end of the pattern.
TEST(tUTM, PatternFields)
{
    const tUTM stamp = SaturdayAfternoon();
    struct
    {
        const char* pattern;
        const char* text;
    } const cases[] = {
        {"MMMM d, yyy", "March 7, 2009"},
        {"yyyy-MM-dd HH:mm:ss", "2009-03-07 14:05:09"},
        {"d dd ddd dddd", "7 07 Sat Saturday"},
        {"M MM MMM MMMM", "3 03 Mar March"},
        {"y yy yyy yyyy", "9 09 2009 2009"},
        {"yyyyy", "20099"},
        {"MMMMM", "March3"},
        {"h hh H HH", "2 02 14 14"},
        {"m mm s ss", "5 05 9 09"},
        {"f ff fff ffff fffff ffffff", "2 25 250 2500 25000 250000"},
        {"fffffff", "2500002"},
        {"t tt T TT", "p pm P PM"},
        {"z zz zzz zzzz", "+1 +01 +100 +0100"},
        {"'at' HH 'o''clock'", "at 14 oclock"},
        {"'' HH", "' 14"},
        {"HH 'until the end", "14 until the end"},
        {"HH '", "14 "},
        {"[HH]", "[14]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(stamp, c.pattern), c.text) << c.pattern;
}

// Midnight reads 12 am and noon reads 12 pm. Every other hour is taken modulo 12.
TEST(tUTM, TwelveHourClock)
{
    struct
    {
        unsigned hour;
        const char* text;
    } const cases[] = {{0, "12 am AM"},  {1, "1 am AM"},  {11, "11 am AM"},
                       {12, "12 pm PM"}, {13, "1 pm PM"}, {23, "11 pm PM"}};
    for (const auto& c : cases)
    {
        // The base is 2009-03-07 00:00 UTC, and zone 0 keeps the hour as given.
        const tUTM stamp(128808576000000000ULL + c.hour * kHour, 0);
        EXPECT_EQ(Format(stamp, "h tt TT"), c.text) << c.hour;
    }
}

// The zone prints as sign, whole hours, then two-digit minutes for zzz and zzzz. The sign survives
// a zone under one hour, as in -0 for -30 minutes. LLONG_MIN gives 256,204,778 whole hours and 48
// minutes.
TEST(tUTM, ZoneFields)
{
    struct
    {
        long long zone;
        const char* text;
    } const cases[] = {
        {0, "+0 +00 +000 +0000"},
        {-30 * static_cast<long long>(kMinute), "-0 -00 -030 -0030"},
        {-(5 * static_cast<long long>(kHour) + 30 * static_cast<long long>(kMinute)),
         "-5 -05 -530 -0530"},
        {5 * static_cast<long long>(kHour) + 45 * static_cast<long long>(kMinute),
         "+5 +05 +545 +0545"},
        {-12 * static_cast<long long>(kHour), "-12 -12 -1200 -1200"},
        {LLONG_MIN, "-256204778 -256204778 -25620477848 -25620477848"}, // no real zone
    };
    for (const auto& c : cases)
    {
        const tUTM stamp(128808576000000000ULL, c.zone);
        EXPECT_EQ(Format(stamp, "z zz zzz zzzz"), c.text) << c.zone;
    }
}

// A value of zero and kUTMCurrentTime both read the clock at construction, so the stamp lies
// between the two NowTicks readings.
TEST(tUTM, ZeroMeansNow)
{
    const unsigned long long before = NowTicks();
    const tUTM byValue(0ULL, 0);
    const tUTM bySpecialValue(tUTM::kUTMCurrentTime, 0);
    const unsigned long long after = NowTicks();
    for (const tUTM* stamp : {&byValue, &bySpecialValue})
    {
        EXPECT_GE(stamp->mGetValue(), before);
        EXPECT_LE(stamp->mGetValue(), after);
    }
}

// Text parses as decimal ticks. Digits stop at the first other character, and a count past 64 bits
// saturates to all ones.
TEST(tUTM, TextForm)
{
    const tUTM stamp(tString("128808576000000000", kStringEncodingChar), 0);
    EXPECT_EQ(stamp.mGetValue(), 128808576000000000ULL);
    EXPECT_EQ(Text(stamp.mGetString()), "128808576000000000");

    struct
    {
        const char* text;
        unsigned long long ticks;
    } const cases[] = {
        {"116444736000000000 and more", 116444736000000000ULL},
        {"18446744073709551615", ~0ULL},
        {"99999999999999999999", ~0ULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tUTM(T(c.text), 0).mGetValue(), c.ticks) << c.text;
    // Zero, empty, negative and non-numeric text all fall back to the current time.
    for (const char* now : {"0", "", "-5", "now"})
    {
        const unsigned long long before = NowTicks();
        const unsigned long long ticks = tUTM(T(now), 0).mGetValue();
        EXPECT_GE(ticks, before) << now;
        EXPECT_LE(ticks, NowTicks()) << now;
    }

    // kUTMDistantFuture is the largest tick count, and it prints as such.
    const tUTM future(tUTM::kUTMDistantFuture, 0);
    EXPECT_EQ(Text(future.mGetString()), "18446744073709551615");
    EXPECT_GT(future.mGetValue(), stamp.mGetValue());
}

// Assignment and mSetValue must both rebuild the text form, not keep the old one.
TEST(tUTM, AssignmentRecomputesFieldsAndText)
{
    tUTM stamp(116444736000000000ULL, 0);
    EXPECT_EQ(Text(stamp.mGetString()), "116444736000000000");
    stamp = SaturdayAfternoon();
    EXPECT_EQ(Format(stamp, "yyyy-MM-dd HH zzzz"), "2009-03-07 14 +0100");
    EXPECT_EQ(Text(stamp.mGetString()), std::to_string(SaturdayAfternoon().mGetValue()));

    stamp.mSetValue(116444736000000000ULL, 0);
    EXPECT_EQ(Text(stamp.mGetString()), "116444736000000000");
}

// kLocalZone takes the offset the C library reports for that instant. The test sets TZ and calls
// tzset so the C library rereads it, then restores TZ, or removes it if it was unset, before the
// next test.
TEST(tUTM, LocalZoneFollowsTheMachine)
{
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone != nullptr ? oldZone : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    // Winter and summer in New York.
    const tUTM winter(128808576000000000ULL, tUTM::kLocalZone);
    // 120 days of 864,000,000,000 ticks lands in July, inside daylight time.
    const tUTM summer(128808576000000000ULL + 120 * 864000000000ULL, tUTM::kLocalZone);
    EXPECT_EQ(winter.mGetZone(), -5 * static_cast<long long>(kHour));
    EXPECT_EQ(summer.mGetZone(), -4 * static_cast<long long>(kHour));
    EXPECT_EQ(Format(winter, "yyyy-MM-dd HH zzzz"), "2009-03-06 19 -0500");
    if (oldZone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The frame clock started at 100.0 and its current frame is at 102.5, so "now" is frame time 2.5.
// A stamp built from a double is that many seconds of frame time, which may be negative.
TEST(tUTM, FrameTimeConversion)
{
    tFrameTimeManager frames;
    frames.mSetCurrentTime(100.0);
    frames.mAddNewFrame(102.5);
    gMainTime = &frames;

    const unsigned long long before = NowTicks();
    const tUTM now(0ULL, 0);
    const double nowFrameTime = now.mGetFrameTime();
    const unsigned long long after = NowTicks();
    // The tolerance is the time spent between the two clock reads, plus a microsecond.
    EXPECT_NEAR(nowFrameTime, 2.5, (after - before) / 1e7 + 1e-6) << "now is the current frame";

    const tUTM later(12.5, 0);
    EXPECT_NEAR(later.mGetFrameTime(), 12.5, 1e-6);
    EXPECT_NEAR((later.mGetValue() - now.mGetValue()) / 1e7, 10.0, (after - before) / 1e7 + 1e-6);

    const tUTM earlier(-3.0, 0);
    EXPECT_NEAR(earlier.mGetFrameTime(), -3.0, 1e-6) << "before the clock started";

    // The zero point of frame time is computed once. Recomputing after a later frame leaves it
    // unchanged.
    const unsigned long long zero = gZeroFrameTimeValue.load();
    frames.mAddNewFrame(200.0);
    tUTM::mCalculateZeroFrameTime();
    EXPECT_EQ(gZeroFrameTimeValue.load(), zero) << "fixed once per run";
    // The manager is a local, so the global pointer is cleared before the manager goes out of
    // scope.
    gMainTime = nullptr;
}

} // namespace
