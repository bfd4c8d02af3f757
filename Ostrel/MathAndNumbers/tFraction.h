#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>

// An exact rational number in lowest terms with a non-negative denominator,
// the type of the UI's size and proportion properties. A zero denominator is
// always stored as 1/0, the fraction that stands for no value.
//
// Arithmetic runs in 64 bits and is reduced; a result whose parts do not fit
// 32 bits becomes the nearest fraction whose parts do (continued fractions),
// and a value beyond the 32-bit range becomes 1/0.
class tFraction
{
public:
    tFraction() = default;
    tFraction(long numerator, long denominator);

    int32_t mGetNumerator() const { return fNumerator; }
    int32_t mGetDenominator() const { return fDenominator; }

    static long long mCalculateGCF(long long a, long long b);
    static long long mCalculateLCM(long long a, long long b);

    void mReduce(long long numerator, long long denominator);
    void mSetComponents(long numerator, long denominator);
    void mSetFraction(const tFraction& other);
    long mSetNumerator(long numerator);
    long mSetDenominator(long denominator);

    // The nearest fraction to x whose denominator is at most |largestDenominator|.
    void mSetDouble(double x, long largestDenominator);
    // One step of the continued-fraction expansion of the rest x, with the last
    // two convergents p/q and p1/q1; ends in p/q when the next one would pass
    // the denominator limit or leave the 32-bit range.
    void mConverge(double x, long largestDenominator, long long p, long long q, long long p1,
                   long long q1);
    static tFraction mCreateDouble(double x, long largestDenominator);

    tFraction operator*(const tFraction& other) const;
    tFraction operator/(const tFraction& other) const;
    tFraction operator+(const tFraction& other) const;
    tFraction operator-(const tFraction& other) const;

    // Applies the predicate to both numerators over the common denominator.
    // A no-value fraction equals only another no-value fraction.
    template <class Predicate>
    bool mCompare(Predicate predicate, const tFraction& other) const;

    tString mGetString(bool improper) const;
    void mSetString(const tString& text);

private:
    int32_t fNumerator = 0;
    int32_t fDenominator = 1;
};

template <class Predicate>
bool tFraction::mCompare(Predicate predicate, const tFraction& other) const
{
    if (fDenominator == 0 || other.fDenominator == 0)
    {
        bool bothNoValue = fDenominator == 0 && other.fDenominator == 0;
        return predicate(0LL, bothNoValue ? 0LL : 1LL);
    }
    long long common = mCalculateLCM(fDenominator, other.fDenominator);
    return predicate(static_cast<long long>(fNumerator) * (common / fDenominator),
                     static_cast<long long>(other.fNumerator) * (common / other.fDenominator));
}
