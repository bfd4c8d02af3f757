#include "MathAndNumbers/tFraction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{

constexpr long long kLargest32 = INT32_MAX;

bool Fits32(long long value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

unsigned long long Magnitude(long long value)
{
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                     : static_cast<unsigned long long>(value);
}

} // namespace

tFraction::tFraction(long numerator, long denominator)
{
    mReduce(numerator, denominator);
}

long long tFraction::mCalculateGCF(long long a, long long b)
{
    if (Magnitude(a) < Magnitude(b))
        std::swap(a, b);
    while (b != 0)
    {
        // x % -1 overflows for the smallest value; the remainder is 0 anyway.
        long long rest = (b == 1 || b == -1) ? 0 : a % b;
        a = b;
        b = rest;
    }
    return a;
}

long long tFraction::mCalculateLCM(long long a, long long b)
{
    long long gcf = mCalculateGCF(a, b);
    if (gcf == 0)
        return 0;
    // Wrapping arithmetic: the multiple of two large values does not fit, and
    // the smallest value divided by -1 overflows.
    unsigned long long quotient = gcf == -1 ? 0ULL - static_cast<unsigned long long>(a)
                                            : static_cast<unsigned long long>(a / gcf);
    return static_cast<long long>(quotient * static_cast<unsigned long long>(b));
}

void tFraction::mReduce(long long numerator, long long denominator)
{
    if (denominator == 0)
    {
        fNumerator = 1;
        fDenominator = 0;
        return;
    }
    long long gcf = mCalculateGCF(numerator, denominator);
    // Dividing by the magnitude avoids the one overflowing quotient
    // (smallest value / -1); the signs are settled below.
    if (gcf != LLONG_MIN)
        gcf = std::llabs(gcf);
    numerator /= gcf;
    denominator /= gcf;
    if (denominator < 0 && numerator != LLONG_MIN && denominator != LLONG_MIN)
    {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (Fits32(numerator) && Fits32(denominator) && denominator > 0)
    {
        fNumerator = static_cast<int32_t>(numerator);
        fDenominator = static_cast<int32_t>(denominator);
        return;
    }
    mSetDouble(static_cast<double>(numerator) / static_cast<double>(denominator), kLargest32);
}

void tFraction::mSetComponents(long numerator, long denominator)
{
    mReduce(numerator, denominator);
}

void tFraction::mSetFraction(const tFraction& other)
{
    mReduce(other.fNumerator, other.fDenominator);
}

long tFraction::mSetNumerator(long numerator)
{
    mReduce(numerator, fDenominator);
    return fNumerator;
}

long tFraction::mSetDenominator(long denominator)
{
    mReduce(fNumerator, denominator);
    return fDenominator;
}

void tFraction::mSetDouble(double x, long largestDenominator)
{
    double whole = std::trunc(x);
    // No 32-bit fraction comes near a value beyond the 32-bit range.
    if (!std::isfinite(x) || whole > static_cast<double>(INT32_MAX) ||
        whole < static_cast<double>(INT32_MIN))
    {
        fNumerator = 1;
        fDenominator = 0;
        return;
    }
    mConverge(x - whole, largestDenominator, static_cast<long long>(whole), 1, 1, 0);
}

void tFraction::mConverge(double x, long largestDenominator, long long p, long long q, long long p1,
                          long long q1)
{
    // Convergents given from outside may not fit; reducing them falls back to
    // an expansion that starts within range.
    if (!Fits32(p) || !Fits32(q) || !Fits32(p1) || !Fits32(q1))
    {
        mReduce(p, q);
        return;
    }
    unsigned long long limit =
        std::min<unsigned long long>(Magnitude(largestDenominator), kLargest32);
    // Each accepted step at least adds the previous denominator to the next, so
    // the denominators grow like Fibonacci numbers and the loop ends within a
    // few dozen steps even when rounding keeps the rest from reaching 0.
    while (x != 0.0 && std::isfinite(x))
    {
        double inverse = 1.0 / x;
        double term = std::trunc(inverse);
        if (!std::isfinite(inverse) || std::fabs(term) > static_cast<double>(kLargest32))
            break;
        long long a = static_cast<long long>(term);
        long long k = q * a + q1;
        long long n = p * a + p1;
        if (Magnitude(k) > limit || Magnitude(n) > static_cast<unsigned long long>(kLargest32))
            break;
        p1 = p;
        q1 = q;
        p = n;
        q = k;
        x = inverse - term;
    }
    mReduce(p, q);
}

tFraction tFraction::mCreateDouble(double x, long largestDenominator)
{
    tFraction result;
    result.mSetDouble(x, largestDenominator);
    return result;
}

tFraction tFraction::operator*(const tFraction& other) const
{
    tFraction result;
    result.mReduce(static_cast<long long>(fNumerator) * other.fNumerator,
                   static_cast<long long>(fDenominator) * other.fDenominator);
    return result;
}

tFraction tFraction::operator/(const tFraction& other) const
{
    tFraction result;
    result.mReduce(static_cast<long long>(fNumerator) * other.fDenominator,
                   static_cast<long long>(fDenominator) * other.fNumerator);
    return result;
}

tFraction tFraction::operator+(const tFraction& other) const
{
    tFraction result;
    long long common = mCalculateLCM(fDenominator, other.fDenominator);
    if (common == 0)
        result.mReduce(1, 0); // a no-value operand
    else
        result.mReduce(common / fDenominator * fNumerator +
                           common / other.fDenominator * other.fNumerator,
                       common);
    return result;
}

tFraction tFraction::operator-(const tFraction& other) const
{
    tFraction result;
    long long common = mCalculateLCM(fDenominator, other.fDenominator);
    if (common == 0)
        result.mReduce(1, 0);
    else
        result.mReduce(common / fDenominator * fNumerator -
                           common / other.fDenominator * other.fNumerator,
                       common);
    return result;
}
