/*
 * Keeps a fraction in two 32-bit parts, and funnels the constructor, every setter and every
 * operator through mReduce. mReduce divides out the common factor in 64 bits and makes the
 * denominator positive. When the parts still do not fit 32 bits, it hands the quotient to
 * mSetDouble, whose continued-fraction loop mConverge finds the nearest fraction that does fit and
 * reduces that. Text is parsed in two stages: TokeniseFraction splits it into numbers and the
 * marks %, comma and /, then mSetString maps the token sequence onto one of its fixed forms,
 * storing 1/0 for anything else.
 */
#include "MathAndNumbers/tFraction.h"

#include "StringsAndText/tString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace
{

// Bound for both stored parts and for the denominator limit of mReduce's fallback.
constexpr long long kLargest32 = INT32_MAX;

bool Fits32(long long value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Absolute value computed in unsigned arithmetic, so LLONG_MIN yields 2^63 instead of overflowing.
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

// Euclid's algorithm on signed values, after putting the larger magnitude first. The result's sign
// follows the remainders and may be negative, so callers take the magnitude. GCF(4, 6): swap to 6,
// 4, then 4, 2, then 2, 0, giving 2. GCF(x, 0) is x and GCF(0, 0) is 0.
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

// Divides before multiplying, e.g. LCM(4, 6) = 4 / 2 × 6 = 12. A zero GCF, which needs both
// operands at 0, returns 0. A single zero operand also gives 0, because a / a × 0 = 0; operator+
// and operator- read that 0 as a no-value operand.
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

// Example: 6/-4 has GCF 2, giving 3/-2 and then -3/2 after the sign flip. A zero numerator reduces
// to 0/1, because GCF(0, d) is d.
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
    // Negating LLONG_MIN overflows, so pairs holding it skip the flip, fail the checks below and
    // go through the double instead.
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
    // Parts that are too large are approximated with denominators up to INT32_MAX. A quotient
    // beyond the 32-bit range becomes 1/0 inside mSetDouble.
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

// Returns the stored numerator after reduction, which can differ from the argument: numerator 2
// over denominator 4 stores 1/2 and returns 1.
long tFraction::mSetNumerator(long numerator)
{
    mReduce(numerator, fDenominator);
    return fNumerator;
}

// A denominator of 0 stores 1/0 and returns 0.
long tFraction::mSetDenominator(long denominator)
{
    mReduce(fNumerator, denominator);
    return fDenominator;
}

// Splits x into its truncated whole part and a rest with the same sign. The rest is expanded from
// the seed convergents whole/1 and 1/0.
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
    // The denominator limit is the magnitude of the argument, capped at INT32_MAX. A limit of 0
    // rejects the first step and keeps p/q.
    unsigned long long limit =
        std::min<unsigned long long>(Magnitude(largestDenominator), kLargest32);
    // Each accepted step at least adds the previous denominator to the next, so
    // the denominators grow like Fibonacci numbers and the loop ends within a
    // few dozen steps even when rounding keeps the rest from reaching 0.
    while (x != 0.0 && std::isfinite(x))
    {
        double inverse = 1.0 / x;
        double term = std::trunc(inverse);
        // A term beyond the 32-bit range stops the expansion, which also keeps the products q × a
        // + q1 and p × a + p1 within 64 bits.
        if (!std::isfinite(inverse) || std::fabs(term) > static_cast<double>(kLargest32))
            break;
        // For 0.5 the seeds are p/q = 0/1 and p1/q1 = 1/0. 1 / 0.5 = 2, so the next convergent is
        // (0 × 2 + 1)/(1 × 2 + 0) = 1/2; the rest becomes 0 and the loop ends at 1/2.
        long long a = static_cast<long long>(term);
        long long k = q * a + q1;
        long long n = p * a + p1;
        // A rejected step keeps the previous convergent, so the result is the last one whose
        // denominator is within the limit and whose numerator fits 32 bits.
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

// 32-bit parts multiply exactly in 64 bits. A zero denominator on either side leads to 1/0 through
// mReduce.
tFraction tFraction::operator*(const tFraction& other) const
{
    tFraction result;
    result.mReduce(static_cast<long long>(fNumerator) * other.fNumerator,
                   static_cast<long long>(fDenominator) * other.fDenominator);
    return result;
}

// Cross-multiplies, so dividing by a zero-valued fraction makes the denominator 0, which mReduce
// turns into 1/0.
tFraction tFraction::operator/(const tFraction& other) const
{
    tFraction result;
    result.mReduce(static_cast<long long>(fNumerator) * other.fDenominator,
                   static_cast<long long>(fDenominator) * other.fNumerator);
    return result;
}

// Adds over the least common denominator: 1/4 + 1/6 uses 12, giving 3 + 2 = 5/12.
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

// whole is truncating integer division. When whole is 0, or improper is set, the plain n/d form is
// written, so -1/2 stays "-1/2" and no value gives "1/0".
tString tFraction::mGetString(bool improper) const
{
    char text[48];
    int whole = fDenominator == 0 ? 0 : fNumerator / fDenominator;
    if (!improper && whole != 0)
    {
        // The remainder is written without its sign: "-1 1/2" reads back as -3/2.
        int rest = fNumerator % fDenominator;
        std::snprintf(text, sizeof text, "%d %d/%d", whole, rest < 0 ? -rest : rest,
                      int(fDenominator));
    }
    else
        std::snprintf(text, sizeof text, "%d/%d", int(fNumerator), int(fDenominator));
    return tString(text, kStringEncodingChar);
}

namespace
{

// One piece of a fraction's text.
struct tFractionToken
{
    enum eKind
    {
        kWhole,
        kDecimal,
        kPercent,
        kComma,
        kSolidus,
    };
    eKind kind;
    long long whole = 0; // kWhole
    double decimal = 0;  // kDecimal
};

// emit refuses a sixth token, so the tokeniser never writes past the caller's array.
constexpr size_t kMaxFractionTokens = 5; // the longest accepted form has four

// Cuts the text into numbers and marks; false for a text no form accepts.
bool TokeniseFraction(const tString& text, tFractionToken* tokens, size_t& count)
{
    count = 0;
    long length = text.mStrLen();
    // The number in progress, as its characters (sign, digits, point).
    char number[128];
    size_t numberLength = 0;
    bool inNumber = false, hasDigit = false, hasPoint = false, tooLong = false;
    auto emit = [&](tFractionToken token)
    {
        if (count == kMaxFractionTokens)
            return false;
        tokens[count++] = token;
        return true;
    };
    auto endNumber = [&]()
    {
        if (!inNumber)
            return true;
        inNumber = false;
        // A number needs a digit after its sign or point.
        if (!hasDigit || tooLong || !IsDigitChar(number[numberLength - 1]))
            return false;
        tFractionToken token{hasPoint ? tFractionToken::kDecimal : tFractionToken::kWhole};
        const char* end = number + numberLength;
        // The leading '+' is dropped because std::from_chars does not accept one; a '-' is left
        // for from_chars to read.
        const char* start = number[0] == '+' ? number + 1 : number;
        if (hasPoint)
            return std::from_chars(start, end, token.decimal).ec == std::errc() && emit(token);
        // Whole numbers beyond 64 bits have no fraction either.
        return std::from_chars(start, end, token.whole).ec == std::errc() && emit(token);
    };
    for (long i = 0; i < length; ++i)
    {
        unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        if (c >= '0' && c <= '9')
        {
            if (!inNumber)
            {
                inNumber = true;
                hasDigit = hasPoint = tooLong = false;
                numberLength = 0;
            }
            hasDigit = true;
        }
        else if (c == '+' || c == '-')
        {
            if (inNumber)
                return false; // a sign only begins a number
            inNumber = true;
            hasDigit = hasPoint = tooLong = false;
            numberLength = 0;
        }
        else if (c == '.')
        {
            if (!inNumber || !hasDigit || hasPoint)
                return false;
            hasPoint = true;
        }
        else if (c == ' ' || c == '\t')
        {
            if (!endNumber())
                return false;
            continue;
        }
        else if (c == '%' || c == ',' || c == '/')
        {
            if (!endNumber())
                return false;
            tFractionToken::eKind kind = c == '%'   ? tFractionToken::kPercent
                                         : c == ',' ? tFractionToken::kComma
                                                    : tFractionToken::kSolidus;
            if (!emit(tFractionToken{kind}))
                return false;
            continue;
        }
        else
            return false;
        // Characters past the buffer are not stored, but they mark the number too long, which
        // endNumber rejects.
        if (numberLength < sizeof number)
            number[numberLength++] = char(c);
        else
            tooLong = true;
    }
    return endNumber();
}

} // namespace

// Matches the token kinds against fixed sequences. "5" is whole. "0.25" uses denominators up to
// 100 and "0.333,1000" up to 1000. "50%" is 50/100. "12.5%" and "12.5%,8" are decimal percentages.
// "3/4" is a plain fraction and "1 1/2" a mixed number. Failed tokenising or any other sequence
// stores 1/0.
void tFraction::mSetString(const tString& text)
{
    tFractionToken t[kMaxFractionTokens];
    size_t n = 0;
    using K = tFractionToken;
    // True only when the token count equals the list length and each kind matches in order.
    auto is = [&](std::initializer_list<K::eKind> kinds)
    {
        if (kinds.size() != n)
            return false;
        size_t i = 0;
        for (K::eKind k : kinds)
            if (t[i++].kind != k)
                return false;
        return true;
    };
    if (!TokeniseFraction(text, t, n))
        mReduce(1, 0);
    else if (is({K::kWhole}))
        mReduce(t[0].whole, 1);
    else if (is({K::kDecimal}))
        mSetDouble(t[0].decimal, 100);
    else if (is({K::kDecimal, K::kComma, K::kWhole}))
        mSetDouble(t[0].decimal, t[2].whole);
    else if (is({K::kWhole, K::kPercent}))
        mReduce(t[0].whole, 100);
    else if (is({K::kDecimal, K::kPercent}))
        mSetDouble(t[0].decimal / 100, 100);
    else if (is({K::kDecimal, K::kPercent, K::kComma, K::kWhole}))
        mSetDouble(t[0].decimal / 100, t[3].whole);
    else if (is({K::kWhole, K::kSolidus, K::kWhole}))
        mReduce(t[0].whole, t[2].whole);
    else if (is({K::kWhole, K::kWhole, K::kSolidus, K::kWhole}) && t[1].whole >= 0 &&
             t[3].whole >= 0)
    {
        // A mixed number: the whole part's sign applies to the fraction too.
        long long w0 = t[0].whole, w1 = t[1].whole, w2 = t[3].whole;
        long long numerator;
        // "-1 1/2" gives 2 × -1 - 1 = -3 over 2. An overflow in either step stores 1/0, and so
        // does a zero denominator through mReduce.
        if (__builtin_mul_overflow(w2, w0, &numerator) ||
            __builtin_add_overflow(numerator, w0 < 0 ? -w1 : w1, &numerator))
            mReduce(1, 0);
        else
            mReduce(numerator, w2);
    }
    else
        mReduce(1, 0);
}
