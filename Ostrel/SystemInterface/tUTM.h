#pragma once

#include "StringsAndText/tString.h"

#include <atomic>
#include <cstdint>

// A time stamp: 100-nanosecond ticks since 1601-01-01 00:00:00 UTC on the wall
// clock, with a time-zone offset and the calendar fields of the local time they
// give. Every change goes through mSetValue, which keeps the fields and the
// cached text form consistent.
class tUTM
{
public:
    enum eUTMValue : unsigned long long
    {
        kUTMCurrentTime = 0,
        // Later than any real date: a placeholder.
        kUTMDistantFuture = ~0ULL,
    };

    // As a zone: the machine's local zone at the stamp's instant.
    static constexpr long long kLocalZone = -1;
    static constexpr unsigned long long kTicksPerSecond = 10000000;
    static constexpr unsigned long long kTicksPerDay = 86400 * kTicksPerSecond;
    // 1970-01-01 00:00:00 UTC.
    static constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;
    // Days from 0000-03-01 to 1601-01-01 in the proleptic Gregorian calendar.
    static constexpr unsigned long long kEpochDay = 584694;

    static const char* const kMonthNames[12];
    static const char* const kDOWNames[7];
    static const char* const kampmNames[2];
    static const char* const kAMPMNames[2];

    // Ticks 0 (or kUTMCurrentTime) mean now; zone kLocalZone the local zone.
    tUTM(unsigned long long ticks, long long zone);
    tUTM(eUTMValue value, long long zone);
    // The text form: the ticks in decimal.
    tUTM(const tString& text, long long zone);
    // Seconds of the frame clock.
    tUTM(double frameTime, long long zone);
    tUTM(const tUTM& other);
    virtual ~tUTM();

    tUTM& operator=(const tUTM& other);

    void mSetValue(unsigned long long ticks, long long zone);
    void mSetToCurrentTime();

    // The ticks in unsigned decimal, without the zone.
    tString mGetString() const;
    void mSetString(const tString& text, long long zone);

    // The local time written by a pattern of fields (d, dd, ddd, dddd, M..MMMM,
    // y..yyyy, h, hh, H, HH, m, mm, s, ss, f..ffffff, t, tt, T, TT, z..zzzz) and
    // quoted text; English month and day names.
    tString mGetFormattedString(const tString& pattern) const;

    // The stamp as frame-clock seconds, and back.
    double mGetFrameTime() const;
    void mSetFrameTime(double frameTime, long long zone);
    // Fixes, once per run and only while the frame clock exists, the stamp of
    // frame time 0.
    static void mCalculateZeroFrameTime();

    unsigned long long mGetValue() const { return fTicks; }
    long long mGetZone() const { return fZone; }

private:
    void mCalculateDateTime();
    void mAppendField(tString& out, char letter, int count) const;

    unsigned long long fTicks = 0;
    mutable tString fText;
    uint32_t fYear = 0;
    uint32_t fMonth = 0;
    uint32_t fDay = 0;
    uint32_t fDayOfWeek = 0;
    uint32_t fHour = 0;
    uint32_t fMinute = 0;
    uint32_t fSecond = 0;
    double fFraction = 0;
    long long fZone = 0;
};

// The stamp of frame time 0; 0 until first needed. Atomic because workers
// convert stamps too.
extern std::atomic<unsigned long long> gZeroFrameTimeValue;
