/*
 * Pins down tFraction's behaviour through its public calls: construction and setters, common
 * factor and multiple, reduction of 64-bit pairs, conversion from doubles and text, arithmetic,
 * comparison and text output. Every result is read back as a numerator and denominator. The
 * expected state is a reduced fraction with a positive denominator, or 1/0 where no 32-bit
 * fraction holds the value. A value inside the 32-bit range whose parts overflow is expected as a
 * close approximation instead.
 */
#include "MathAndNumbers/tFraction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace
{

struct Parts
{
    long long numerator;
    long long denominator;
};

Parts PartsOf(const tFraction& f)
{
    return {f.mGetNumerator(), f.mGetDenominator()};
}

// The do/while(0) wrapper makes the macro one statement that takes a trailing semicolon, and the
// fraction expression is evaluated only once.
#define EXPECT_PARTS(fraction, n, d)                                                               \
    do                                                                                             \
    {                                                                                              \
        Parts parts = PartsOf(fraction);                                                           \
        EXPECT_EQ(parts.numerator, n);                                                             \
        EXPECT_EQ(parts.denominator, d);                                                           \
    } while (0)

// Lowest terms, a non-negative denominator and 32-bit parts: what every
// operation must leave behind.
void ExpectInvariants(const tFraction& f)
{
    long long n = f.mGetNumerator();
    long long d = f.mGetDenominator();
    EXPECT_GE(d, 0);
    // mCalculateGCF may return a negative factor, as with -4 and 6 below, so only its magnitude is
    // checked; a zero denominator is accepted only in the form 1/0.
    if (d == 0)
        EXPECT_EQ(n, 1);
    else
        EXPECT_EQ(std::llabs(tFraction::mCalculateGCF(n, d)), 1) << n << "/" << d;
}

TEST(tFraction, DefaultIsZeroOverOne)
{
    EXPECT_PARTS(tFraction(), 0, 1);
}

TEST(tFraction, ComponentsAreReducedWithThePositiveDenominator)
{
    struct Case
    {
        long n, d;
        long long wantN, wantD;
    };
    // Signs move to the numerator, 0/d becomes 0/1, and n/0 becomes 1/0 even for 0/0. INT32_MIN/1
    // stays as it is, and INT32_MIN/INT32_MIN reduces to 1/1.
    const Case cases[] = {
        {2, 4, 1, 2},
        {6, -4, -3, 2},
        {-6, -4, 3, 2},
        {0, 5, 0, 1},
        {0, -5, 0, 1},
        {7, 0, 1, 0},
        {-7, 0, 1, 0},
        {0, 0, 1, 0},
        {INT32_MIN, 1, INT32_MIN, 1},
        {INT32_MAX, INT32_MAX, 1, 1},
        {INT32_MIN, INT32_MIN, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.d);
        tFraction f;
        f.mSetComponents(c.n, c.d);
        EXPECT_PARTS(f, c.wantN, c.wantD);
        EXPECT_PARTS(tFraction(c.n, c.d), c.wantN, c.wantD);
    }
    tFraction f(3, 4);
    // Each setter keeps the other part and reduces, so 6/4 becomes 3/2 and 3/9 becomes 1/3; the
    // expected return is 3 both times.
    EXPECT_EQ(f.mSetNumerator(6), 3);
    EXPECT_PARTS(f, 3, 2);
    EXPECT_EQ(f.mSetDenominator(9), 3);
    EXPECT_PARTS(f, 1, 3);
    tFraction g;
    g.mSetFraction(f);
    EXPECT_PARTS(g, 1, 3);
}

TEST(tFraction, GreatestCommonFactorAndLeastCommonMultiple)
{
    EXPECT_EQ(tFraction::mCalculateGCF(12, 18), 6);
    // A zero argument gives back the other argument, and the result can carry a sign, so -4 and 6
    // are compared by magnitude.
    EXPECT_EQ(tFraction::mCalculateGCF(0, 0), 0);
    EXPECT_EQ(tFraction::mCalculateGCF(0, 9), 9);
    EXPECT_EQ(std::llabs(tFraction::mCalculateGCF(-4, 6)), 2);
    EXPECT_EQ(tFraction::mCalculateGCF(LLONG_MIN, -1), -1); // no overflow trap
    EXPECT_EQ(tFraction::mCalculateGCF(LLONG_MIN, LLONG_MIN), LLONG_MIN);
    EXPECT_EQ(tFraction::mCalculateLCM(4, 6), 12);
    EXPECT_EQ(tFraction::mCalculateLCM(0, 0), 0);
    EXPECT_EQ(tFraction::mCalculateLCM(0, 7), 0);
    EXPECT_EQ(tFraction::mCalculateLCM(LLONG_MIN, -1), LLONG_MIN);
}

TEST(tFraction, ReduceBeyond32BitsFallsBackToAnApproximation)
{
    tFraction f;
    f.mReduce(LLONG_MIN, -2); // 2^62 has no 32-bit neighbour
    EXPECT_PARTS(f, 1, 0);
    f.mReduce(LLONG_MIN, LLONG_MIN);
    EXPECT_PARTS(f, 1, 1);
    f.mReduce(0, LLONG_MIN);
    EXPECT_PARTS(f, 0, 1);
    f.mReduce(LLONG_MIN, 1);
    EXPECT_PARTS(f, 1, 0);
    f.mReduce(1, LLONG_MIN); // -2^-63 is nearest to 0
    EXPECT_PARTS(f, 0, 1);
    // 6000000001 - 2 * 3000000000 = 1, so the pair is already in lowest terms, yet neither part
    // fits in 32 bits. Any reduced approximation within 1e-9 of 0.5 passes.
    f.mReduce(3000000000LL, 6000000001LL);
    ExpectInvariants(f);
    EXPECT_NEAR(double(f.mGetNumerator()) / f.mGetDenominator(), 0.5, 1e-9);
}

TEST(tFraction, DoublesBecomeTheNearestConvergent)
{
    struct Case
    {
        double x;
        long limit;
        long long wantN, wantD;
    };
    // With limit 1000, pi stops at 355/113. Under limit 100, 0.333 gives 1/3, but under 1000 it is
    // exact as 333/1000. Negative values keep the sign on the numerator, and a limit of 0 leaves
    // only the whole part.
    const Case cases[] = {
        {3.14159265, 1000, 355, 113},
        {0.333, 100, 1, 3},
        {0.333, 1000, 333, 1000},
        {-0.5, 100, -1, 2},
        {-2.75, 100, -11, 4},
        {2.0, 100, 2, 1},
        {0.0, 100, 0, 1},
        {0.3, 0, 0, 1},    // no denominator allowed: the whole part
        {0.3, -10, 3, 10}, // the limit's magnitude counts
        {1e-300, INT32_MAX, 0, 1},
        {2147483647.7, INT32_MAX, INT32_MAX, 1}, // the numerator limit stops it
        {-2147483648.4, INT32_MAX, INT32_MIN, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " limit " << c.limit);
        tFraction f;
        f.mSetDouble(c.x, c.limit);
        EXPECT_PARTS(f, c.wantN, c.wantD);
        EXPECT_PARTS(tFraction::mCreateDouble(c.x, c.limit), c.wantN, c.wantD);
    }
}

TEST(tFraction, DoublesWithoutA32BitFractionHaveNoValue)
{
    // Magnitudes of 3e9 and above exceed 32 bits, and infinities and NaN have no fraction at all,
    // so each gives 1/0 even with a small limit.
    for (double x :
         {3e9, -3e9, 1e300, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    {
        SCOPED_TRACE(x);
        EXPECT_PARTS(tFraction::mCreateDouble(x, 100), 1, 0);
    }
}

TEST(tFraction, ApproximationsOfHardValuesStayInRange)
{
    for (double x : {std::sqrt(2.0), std::numbers::pi, 1.0 / 3.0, 2147483646.999999, -1e-9,
                     0.1 + 0.2, 1e9 + 1.0 / 7})
    {
        SCOPED_TRACE(x);
        tFraction f = tFraction::mCreateDouble(x, INT32_MAX);
        ExpectInvariants(f);
        // The tolerance is relative plus 1e-9 absolute, so -1e-9 may also come out as 0/1.
        EXPECT_NEAR(double(f.mGetNumerator()) / f.mGetDenominator(), x, std::fabs(x) * 1e-9 + 1e-9);
    }
}

TEST(tFraction, Arithmetic)
{
    struct Case
    {
        char op;
        long a, b, c, d;
        long long wantN, wantD;
    };
    // 1/0 absorbs every operation it takes part in, except as a divisor, where the result is 0/1.
    // Results whose integers leave 32 bits become 1/0: INT32_MIN - 1 and INT32_MIN * -1 = 2^31 do,
    // while INT32_MIN * 1/2 = -2^30 still fits.
    const Case cases[] = {
        {'*', 2, 3, 3, 4, 1, 2},
        {'/', 1, 2, 3, 4, 2, 3},
        {'+', 1, 6, 1, 3, 1, 2},
        {'-', 1, 6, 1, 3, -1, 6},
        {'+', -1, 2, 1, 2, 0, 1},
        {'/', 1, 2, 0, 1, 1, 0},
        {'*', 1, 0, 2, 3, 1, 0},
        {'+', 1, 0, 2, 3, 1, 0},
        {'-', 2, 3, 1, 0, 1, 0},
        {'/', 1, 0, 2, 3, 1, 0},
        {'/', 2, 3, 1, 0, 0, 1},                 // over "no value": 0
        {'+', INT32_MAX, 1, INT32_MAX, 1, 1, 0}, // 2^32 - 2 does not fit
        {'-', INT32_MIN, 1, 1, 1, 1, 0},
        {'*', INT32_MIN, 1, -1, 1, 1, 0},
        {'*', INT32_MIN, 1, 1, 2, -1073741824, 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.a << "/" << k.b << k.op << k.c << "/" << k.d);
        tFraction x(k.a, k.b);
        tFraction y(k.c, k.d);
        tFraction r = k.op == '*' ? x * y : k.op == '/' ? x / y : k.op == '+' ? x + y : x - y;
        EXPECT_PARTS(r, k.wantN, k.wantD);
    }
}

TEST(tFraction, ProductsBeyond32BitsAreApproximated)
{
    // 65537^2 = 4295098369 over 2^32 is odd over a power of two, so it is in lowest terms but
    // beyond 32 bits; the test wants a close approximation, not 1/0. The two denominators of the
    // sum are consecutive, so their common multiple is near 4.6e18.
    tFraction f(65537, 65536);
    tFraction square = f * f;
    ExpectInvariants(square);
    EXPECT_NE(square.mGetDenominator(), 0);
    EXPECT_NEAR(double(square.mGetNumerator()) / square.mGetDenominator(),
                (65537.0 * 65537.0) / (65536.0 * 65536.0), 1e-14);
    tFraction sum = tFraction(1, INT32_MAX) + tFraction(1, INT32_MAX - 1);
    ExpectInvariants(sum);
    EXPECT_NEAR(double(sum.mGetNumerator()) / sum.mGetDenominator(),
                1.0 / INT32_MAX + 1.0 / (INT32_MAX - 1.0), 1e-17);
}

TEST(tFraction, CompareByValue)
{
    std::equal_to<long long> equal;
    std::not_equal_to<long long> notEqual;
    EXPECT_TRUE(tFraction(2, 4).mCompare(equal, tFraction(1, 2)));
    EXPECT_FALSE(tFraction(1, 3).mCompare(notEqual, tFraction(2, 6)));
    EXPECT_FALSE(tFraction(1, 3).mCompare(equal, tFraction(1, 2)));
    // These differ by 1 / ((INT32_MAX - 1)(INT32_MAX - 2)), about 2e-19. That is far below the
    // spacing of doubles near 1, so the expected inequality needs an exact comparison.
    EXPECT_TRUE(tFraction(INT32_MAX, INT32_MAX - 1)
                    .mCompare(notEqual, tFraction(INT32_MAX - 1, INT32_MAX - 2)));
    EXPECT_TRUE(tFraction(1, 0).mCompare(equal, tFraction(5, 0)));
    EXPECT_FALSE(tFraction(1, 0).mCompare(equal, tFraction(0, 1)));
    EXPECT_TRUE(tFraction(0, 1).mCompare(notEqual, tFraction(1, 0)));
}

TEST(tFraction, ReadsItsTextForms)
{
    struct Case
    {
        const char* text;
        long long wantN, wantD;
    };
    // A decimal without a limit gives the same 1/3 that limit 100 gives above. A percentage is
    // divided by 100 before approximation, so 12.5% is 1/8. A mixed number's sign covers the whole
    // value (-1 1/2 is -3/2), and a sign inside its fraction part is rejected. Malformed text such
    // as .5 or 1,000 gives 1/0, as does a value outside 32 bits once reduced in 64 bits.
    const Case cases[] = {
        {"3", 3, 1},
        {"-3", -3, 1},
        {"+3", 3, 1},
        {"  7 ", 7, 1},
        {"0.333", 1, 3},
        {"0.333,1000", 333, 1000},
        {"50%", 1, 2},
        {"12.5%", 1, 8},
        {"12.5%,1000", 1, 8},
        {"33.3%,1000", 333, 1000},
        {"2/4", 1, 2},
        {"-2/4", -1, 2},
        {"2/-4", -1, 2},
        {"1 / 2", 1, 2},
        {"1 1/2", 3, 2},
        {"-1 1/2", -3, 2},
        {"1 -1/2", 1, 0},
        {"1 1/-2", 1, 0},
        {"3/0", 1, 0},
        {".5", 1, 0},
        {"5.", 1, 0},
        {"1,000", 1, 0},
        {"1.2.3", 1, 0},
        {"-", 1, 0},
        {"- 5", 1, 0},
        {"5-", 1, 0},
        {"1/2/3", 1, 0},
        {"abc", 1, 0},
        {"", 1, 0},
        {"%", 1, 0},
        {"1 2", 1, 0},
        {"4294967296", 1, 0},              // no 32-bit fraction has that value
        {"99999999999999999999999", 1, 0}, // beyond 64 bits
        {"4294967296/8589934592", 1, 2},   // reduced in 64 bits first
        {"2147483647 1/2", INT32_MAX, 1},  // the nearest 32-bit fraction
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        tFraction f;
        f.mSetString(tString(c.text, kStringEncodingChar));
        EXPECT_PARTS(f, c.wantN, c.wantD);
    }
}

TEST(tFraction, WritesMixedAndImproperForms)
{
    struct Case
    {
        long n, d;
        const char* mixed;
        const char* improper;
    };
    // The mixed form writes a whole part whenever it is not zero, even with a zero remainder (2
    // 0/1), and drops it for proper fractions and for zero.
    const Case cases[] = {
        {2, 4, "1/2", "1/2"},      {6, 4, "1 1/2", "3/2"},
        {-6, 4, "-1 1/2", "-3/2"}, {-1, 2, "-1/2", "-1/2"},
        {4, 2, "2 0/1", "2/1"},    {0, 1, "0/1", "0/1"},
        {1, 0, "1/0", "1/0"},      {INT32_MIN, 1, "-2147483648 0/1", "-2147483648/1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.d);
        tFraction f(c.n, c.d);
        EXPECT_STREQ(f.mGetString(false).mCharStr(), c.mixed);
        EXPECT_STREQ(f.mGetString(true).mCharStr(), c.improper);
        // Both forms read back as the same fraction.
        tFraction back;
        back.mSetString(f.mGetString(false));
        EXPECT_PARTS(back, f.mGetNumerator(), f.mGetDenominator());
        back.mSetString(f.mGetString(true));
        EXPECT_PARTS(back, f.mGetNumerator(), f.mGetDenominator());
    }
}

} // namespace
