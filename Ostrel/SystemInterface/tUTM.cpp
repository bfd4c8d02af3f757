/*
 * Represents an instant as an unsigned tick count, with each microsecond counted as ten ticks,
 * plus a zone offset in ticks. Every setter funnels into mSetValue, which resolves 0 to the
 * current time and kLocalZone to the local offset, recomputes the calendar fields and drops the
 * cached decimal text. Formatting reads those fields through a pattern of repeated letters.
 * Frame-time conversion goes through a shared zero point, taken once from the frame clock.
 */
#include "SystemInterface/tUTM.h"

#include "SystemInterface/tFrameTimeManager.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>

std::atomic<unsigned long long> gZeroFrameTimeValue{0};

const char* const tUTM::kMonthNames[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
const char* const tUTM::kDOWNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
const char* const tUTM::kampmNames[2] = {"am", "pm"};
const char* const tUTM::kAMPMNames[2] = {"AM", "PM"};

namespace
{

constexpr unsigned long long kTicksPerHour = 3600 * tUTM::kTicksPerSecond;
constexpr unsigned long long kTicksPerMinute = 60 * tUTM::kTicksPerSecond;

unsigned long long CurrentTicks()
{
    timeval now;
    if (gettimeofday(&now, nullptr) != 0)
        return tUTM::kUnixEpochTicks;
    return static_cast<unsigned long long>(now.tv_sec) * tUTM::kTicksPerSecond +
           static_cast<unsigned long long>(now.tv_usec) * 10 + tUTM::kUnixEpochTicks;
}

// The local zone's offset from UTC at that instant, daylight saving included.
long long LocalZoneAt(unsigned long long ticks)
{
    const long long sinceUnixEpoch = static_cast<long long>(ticks - tUTM::kUnixEpochTicks);
    const time_t seconds =
        static_cast<time_t>(sinceUnixEpoch / static_cast<long long>(tUTM::kTicksPerSecond));
    tm local;
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    // tm_gmtoff is seconds east of UTC; if localtime_r fails, the zone is taken as UTC.
    return static_cast<long long>(local.tm_gmtoff) * static_cast<long long>(tUTM::kTicksPerSecond);
}

void AppendNumber(tString& out, const char* format, long long value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, format, value);
    out.mAppendString(digits, -1);
}

// The longest field each pattern letter knows; 0 for a letter that is copied.
int LongestField(unsigned short letter)
{
    switch (letter)
    {
    case 'd':
    case 'M':
    case 'y':
    case 'z':
        return 4;
    case 'h':
    case 'H':
    case 'm':
    case 's':
    case 't':
    case 'T':
        return 2;
    case 'f':
        return 6;
    default:
        return 0;
    }
}

} // namespace

tUTM::tUTM(unsigned long long ticks, long long zone)
{
    mSetValue(ticks, zone);
}

tUTM::tUTM(eUTMValue value, long long zone)
{
    mSetValue(value, zone);
}

tUTM::tUTM(const tString& text, long long zone)
{
    mSetString(text, zone);
}

tUTM::tUTM(double frameTime, long long zone)
{
    mSetFrameTime(frameTime, zone);
}

tUTM::tUTM(const tUTM& other)
{
    // Copying goes through mSetValue, so the calendar fields are recomputed and the cached text is
    // not carried over.
    mSetValue(other.fTicks, other.fZone);
}

tUTM::~tUTM() = default;

tUTM& tUTM::operator=(const tUTM& other)
{
    if (this != &other)
        mSetValue(other.fTicks, other.fZone);
    return *this;
}

void tUTM::mSetValue(unsigned long long ticks, long long zone)
{
    // Zero ticks and kLocalZone are requests for the current instant and the zone in force at it,
    // so the zone is looked up only after the ticks are settled.
    if (ticks == 0)
        ticks = CurrentTicks();
    if (zone == kLocalZone)
        zone = LocalZoneAt(ticks);
    fTicks = ticks;
    fZone = zone;
    mCalculateDateTime();
    // Clearing the cache makes mGetString rebuild the text for the new value.
    fText = tString();
}

void tUTM::mSetToCurrentTime()
{
    mSetValue(0, kLocalZone);
}

// Day numbers counted from 0000-03-01 put the leap day at the end of the year,
// so months follow from the day of the year with one formula.
void tUTM::mCalculateDateTime()
{
    // A negative zone wraps when cast to unsigned, so the addition subtracts its magnitude.
    const unsigned long long local = fTicks + static_cast<unsigned long long>(fZone);
    const unsigned long long day = local / kTicksPerDay;
    // The +3 lines day counts from 0000-03-01 up with kDOWNames, where Sunday is 0.
    fDayOfWeek = static_cast<uint32_t>((day + kEpochDay + 3) % 7);

    const long long g = static_cast<long long>(day + kEpochDay);
    long long y = (10000 * g + 14780) / 3652425;
    long long r = g - (365 * y + y / 4 - y / 100 + y / 400);
    // Near a year's start the year estimate can overshoot by one, leaving a negative day of the
    // year; stepping back one year corrects that.
    if (r < 0)
    {
        --y;
        r = g - (365 * y + y / 4 - y / 100 + y / 400);
    }
    const long long mi = (100 * r + 52) / 3060;
    // mi counts months from March: mi 0 gives March, and mi 10 gives January and moves the year up
    // by one, since January and February close the March-based year.
    fMonth = static_cast<uint32_t>((mi + 2) % 12 + 1);
    fYear = static_cast<uint32_t>(y + (mi + 2) / 12);
    // (mi*306+5)/10 is the day of the year on which month mi starts: 0 for March and 31 for April,
    // so r 31 gives April 1.
    fDay = static_cast<uint32_t>(r - (mi * 306 + 5) / 10 + 1);

    fHour = static_cast<uint32_t>(local / kTicksPerHour % 24);
    fMinute = static_cast<uint32_t>(local / kTicksPerMinute % 60);
    fSecond = static_cast<uint32_t>(local / kTicksPerSecond % 60);
    // From the ticks left over, not from the seconds as a double: at today's
    // tick counts a double keeps only about a microsecond.
    fFraction = static_cast<double>(local % kTicksPerSecond) / kTicksPerSecond;
}

tString tUTM::mGetString() const
{
    if (fText.mStrLen() == 0)
    {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%llu", fTicks);
        fText = tString(digits, kStringEncodingChar);
    }
    return fText;
}

void tUTM::mSetString(const tString& text, long long zone)
{
    // Leading digits only: a sign or other text never wraps into a far date.
    unsigned long long ticks = 0;
    // Example: "123abc" gives 123 ticks. Text without leading digits gives 0, which mSetValue
    // reads as now.
    const unsigned long length = text.mStrLen();
    for (unsigned long i = 0; i < length; ++i)
    {
        const unsigned short c = text.mGetCharAt(i);
        if (c < '0' || c > '9')
            break;
        const unsigned long long digit = c - '0';
        // Comparing ticks with (max - digit)/10 keeps ticks*10+digit from wrapping; a longer
        // number saturates to kUTMDistantFuture.
        if (ticks > (~0ULL - digit) / 10)
        {
            ticks = kUTMDistantFuture;
            break;
        }
        ticks = ticks * 10 + digit;
    }
    mSetValue(ticks, zone);
}

void tUTM::mAppendField(tString& out, char letter, int count) const
{
    const unsigned long long local = fTicks + static_cast<unsigned long long>(fZone);
    switch (letter)
    {
    case 'd':
        // One or two letters print the day number, three the abbreviated day-of-week name and four
        // the full name; M works the same way with months.
        if (count <= 2)
            AppendNumber(out, count == 1 ? "%lld" : "%02lld", fDay);
        else
            out.mAppendString(kDOWNames[fDayOfWeek], count == 3 ? 3 : -1);
        break;
    case 'M':
        if (count <= 2)
            AppendNumber(out, count == 1 ? "%lld" : "%02lld", fMonth);
        else
            out.mAppendString(kMonthNames[fMonth - 1], count == 3 ? 3 : -1);
        break;
    case 'y':
        // For year 2024, y and yy print 24 while yyy and yyyy print 2024. For year 5, y gives 5,
        // yy 05, yyy 5 and yyyy 0005.
        AppendNumber(out,
                     count == 1 || count == 3 ? "%lld"
                     : count == 2             ? "%02lld"
                                              : "%04lld",
                     count <= 2 ? fYear % 100 : fYear % 10000);
        break;
    case 'h':
        // Hour 0 and hour 12 both print as 12 on the 12-hour clock.
        AppendNumber(out, count == 1 ? "%lld" : "%02lld", fHour % 12 == 0 ? 12 : fHour % 12);
        break;
    case 'H':
        AppendNumber(out, count == 1 ? "%lld" : "%02lld", fHour);
        break;
    case 'm':
        AppendNumber(out, count == 1 ? "%lld" : "%02lld", fMinute);
        break;
    case 's':
        AppendNumber(out, count == 1 ? "%lld" : "%02lld", fSecond);
        break;
    case 'f':
    {
        char digits[32];
        // This gives six digits of microseconds, and the letter count keeps that many leading
        // digits, so ff gives hundredths.
        std::snprintf(digits, sizeof digits, "%06llu", local % kTicksPerSecond / 10);
        out.mAppendString(digits, count);
        break;
    }
    case 't':
        out.mAppendString(kampmNames[fHour >= 12 ? 1 : 0], count);
        break;
    case 'T':
        out.mAppendString(kAMPMNames[fHour >= 12 ? 1 : 0], count);
        break;
    case 'z':
    {
        // The sign belongs to the whole offset, so that a zone less than an
        // hour west of UTC does not print as east of it.
        const unsigned long long magnitude = fZone < 0
                                                 ? 0ULL - static_cast<unsigned long long>(fZone)
                                                 : static_cast<unsigned long long>(fZone);
        const long long minutes = static_cast<long long>(magnitude / kTicksPerMinute);
        const char sign = fZone < 0 ? '-' : '+';
        char text[32];
        // Example: an offset of -5h30m prints -5 for z, -05 for zz, -530 for zzz and -0530 for
        // zzzz.
        if (count == 1)
            std::snprintf(text, sizeof text, "%c%lld", sign, minutes / 60);
        else if (count == 2)
            std::snprintf(text, sizeof text, "%c%02lld", sign, minutes / 60);
        else if (count == 3)
            std::snprintf(text, sizeof text, "%c%lld%02lld", sign, minutes / 60, minutes % 60);
        else
            std::snprintf(text, sizeof text, "%c%02lld%02lld", sign, minutes / 60, minutes % 60);
        out.mAppendString(text, -1);
        break;
    }
    }
}

tString tUTM::mGetFormattedString(const tString& pattern) const
{
    tString out;
    const unsigned long length = pattern.mStrLen();
    unsigned long i = 0;
    while (i < length)
    {
        const unsigned short c = pattern.mGetCharAt(i);
        if (c == '\'')
        {
            // Example: "h''mm" at 3:05 gives 3'05, and "'at' H" at 15:00 gives at 15. An unclosed
            // quote copies the rest of the pattern literally.
            unsigned long close = i + 1;
            while (close < length && pattern.mGetCharAt(close) != '\'')
                ++close;
            // An empty pair is one quote; a quote that ends the pattern opens
            // nothing.
            if (close == i + 1 && close < length)
            {
                out.mAppendString("'", 1);
            }
            else
            {
                for (unsigned long k = i + 1; k < close; ++k)
                {
                    const unsigned short unit = pattern.mGetCharAt(k);
                    out.mAppendString(&unit, 1);
                }
            }
            i = close + 1;
            continue;
        }
        const int longest = LongestField(c);
        // Every letter without a field, spaces and punctuation included, is copied as it is. Only
        // ASCII pattern letters reach mAppendField, so the cast to char loses nothing.
        if (longest == 0)
        {
            out.mAppendString(&c, 1);
            ++i;
            continue;
        }
        // A run longer than the letter's longest field is split: "yyyyy" formats as "yyyy" and
        // then "y".
        int count = 1;
        while (count < longest && i + count < length && pattern.mGetCharAt(i + count) == c)
            ++count;
        mAppendField(out, static_cast<char>(c), count);
        i += count;
    }
    return out;
}

void tUTM::mCalculateZeroFrameTime()
{
    if (gMainTime == nullptr)
        return;
    // The zero point is the current instant minus the current frame time, so later frame times map
    // onto wall-clock ticks.
    const long long frameTicks =
        static_cast<long long>(gMainTime->mGetCurrentFrameTime() * kTicksPerSecond);
    // Only the first computation is stored: compare_exchange from 0 keeps whichever thread set the
    // zero point first.
    unsigned long long expected = 0;
    gZeroFrameTimeValue.compare_exchange_strong(
        expected, CurrentTicks() - static_cast<unsigned long long>(frameTicks));
}

double tUTM::mGetFrameTime() const
{
    if (gZeroFrameTimeValue.load() == 0)
        mCalculateZeroFrameTime();
    const long long sinceZero = static_cast<long long>(fTicks - gZeroFrameTimeValue.load());
    return static_cast<double>(sinceZero) / kTicksPerSecond;
}

void tUTM::mSetFrameTime(double frameTime, long long zone)
{
    if (gZeroFrameTimeValue.load() == 0)
        mCalculateZeroFrameTime();
    const long long frameTicks = static_cast<long long>(frameTime * kTicksPerSecond);
    mSetValue(gZeroFrameTimeValue.load() + static_cast<unsigned long long>(frameTicks), zone);
}
