/*
 * Checks tVector3D against hand-worked values, including the behaviours easiest to break
 * unnoticed: a cross product written into one of its own inputs, member versus free division by
 * zero, a zero vector surviving normalisation, operator* as a clamped cosine, and triangle edges
 * and vertices counting as inside for either winding.
 */
#include "MathAndNumbers/tVector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

void ExpectNear(const tVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(tVector3D, Arithmetic)
{
    tVector3D a(1, 2, 3);
    tVector3D b(4, 6, 8);
    ExpectNear(tVector3D(), 0, 0, 0);
    ExpectNear(a + b, 5, 8, 11);
    ExpectNear(b - a, 3, 4, 5);
    ExpectNear(b / tVector3D(2, 3, 4), 2, 2, 2);
    ExpectNear(a + 1.0f, 2, 3, 4);
    ExpectNear(a - 1.0f, 0, 1, 2);
    ExpectNear(a * 2.0f, 2, 4, 6);
    ExpectNear(2.0f * a, 2, 4, 6);
    // Both division forms are named explicitly, since b / 2.0f matches the member and the free
    // operator equally.
    ExpectNear(b.operator/(2.0f), 2, 3, 4);
    ExpectNear(operator/(b, 2.0f), 2, 3, 4);
    ExpectNear(tVector3D(1, 0, 0) ^ tVector3D(0, 1, 0), 0, 0, 1);
    tVector3D c;
    c.mCrossProduct(tVector3D(0, 1, 0), tVector3D(1, 0, 0));
    ExpectNear(c, 0, 0, -1);
    // (0, 0, -1) x (1, 0, 0) = (0, -1, 0); the result is right only because mCrossProduct reads
    // all its inputs before writing.
    c.mCrossProduct(c, tVector3D(1, 0, 0)); // aliasing the result
    ExpectNear(c, 0, -1, 0);
}

TEST(tVector3D, DivisionByZeroDiffersBetweenMemberAndFreeForm)
{
    tVector3D v(1, -2, 3);
    // The free form returns zero, while the member multiplies by an infinite reciprocal, so 1 and
    // -2 become +inf and -inf.
    ExpectNear(operator/(v, 0.0f), 0, 0, 0);
    tVector3D member = v.operator/(0.0f);
    EXPECT_TRUE(std::isinf(member.x) && member.x > 0);
    EXPECT_TRUE(std::isinf(member.y) && member.y < 0);
}

TEST(tVector3D, LengthNormalAndAngle)
{
    tVector3D v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.mGetLength(), 5.0f);
    EXPECT_FLOAT_EQ(v.mGetLengthFull(), 25.0f);
    v.mNormal();
    ExpectNear(v, 0.6f, 0.8f, 0);
    tVector3D zero;
    zero.mNormal();
    ExpectNear(zero, 0, 0, 0);
    EXPECT_FLOAT_EQ(tVector3D(0, 2, 0).mAngle(), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(tVector3D(-1, 0, 0).mAngle(), std::numbers::pi_v<float>);
}

TEST(tVector3D, Rotate2DKeepsZ)
{
    // A quarter turn takes (1, 0) to (0, 1) and a half turn negates x and y; z stays at 5 and 0.
    ExpectNear(tVector3D(1, 0, 5).mRotate2D(std::numbers::pi_v<float> / 2), 0, 1, 5);
    ExpectNear(tVector3D(2, 3, 0).mRotate2D(std::numbers::pi_v<float>), -2, -3, 0);
}

TEST(tVector3D, DotOperatorIsTheClampedCosine)
{
    // Lengths drop out: 2 and 5 along x give cosine 1, and a zero vector, which normalisation
    // leaves at zero, gives 0.
    EXPECT_FLOAT_EQ(tVector3D(2, 0, 0) * tVector3D(5, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(tVector3D(2, 0, 0) * tVector3D(-5, 0, 0), -1.0f);
    EXPECT_NEAR(tVector3D(1, 0, 0) * tVector3D(1, 1, 0), std::sqrt(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(tVector3D(1, 0, 0) * tVector3D(0, 3, 0), 0.0f);
    EXPECT_FLOAT_EQ(tVector3D() * tVector3D(1, 0, 0), 0.0f);
    // Rounding in the normalisation never takes the cosine past 1.
    EXPECT_LE(tVector3D(0.1f, 0.7f, 0.3f) * tVector3D(0.1f, 0.7f, 0.3f), 1.0f);
}

TEST(tVector3D, FacingUp)
{
    // These are the z parts of a x b: 1 for x then y, -1 when swapped, and 0 for parallel vectors,
    // which still counts as up.
    EXPECT_TRUE(FacingUp(tVector3D(1, 0, 0), tVector3D(0, 1, 0)));
    EXPECT_FALSE(FacingUp(tVector3D(0, 1, 0), tVector3D(1, 0, 0)));
    EXPECT_TRUE(FacingUp(tVector3D(1, 0, 0), tVector3D(2, 0, 0)));
}

TEST(tVector3D, PointInTriangle)
{
    const tVector3D a(0, 0, 0);
    const tVector3D b(10, 0, 0);
    const tVector3D c(0, 10, 0);
    struct Case
    {
        tVector3D p;
        bool inside;
    };
    const Case cases[] = {
        {{2, 2, 0}, true},   {{5, 0, 0}, true},  // on an edge
        {{5, 5, 0}, true},   {{0, 0, 0}, true},  // on the hypotenuse, a vertex
        {{10, 0, 0}, true},  {{6, 6, 0}, false}, // a vertex, beyond the hypotenuse
        {{-1, 2, 0}, false}, {{2, -0.5f, 0}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
        EXPECT_EQ(IsPointInTriangle(k.p, a, b, c), k.inside);
        EXPECT_EQ(IsPointInTriangle(k.p, c, b, a), k.inside); // either winding
    }
    // Here the line through a and b is the x axis, so only the sign of y decides.
    EXPECT_TRUE(IsSameSide(tVector3D(1, 1, 0), tVector3D(5, 9, 0), a, b));
    EXPECT_FALSE(IsSameSide(tVector3D(1, 1, 0), tVector3D(5, -9, 0), a, b));
}

} // namespace
