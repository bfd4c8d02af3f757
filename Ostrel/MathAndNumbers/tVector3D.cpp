/*
 * Float vector arithmetic and the planar geometry built on it. IsPointInTriangle runs IsSameSide
 * once per vertex, and IsSameSide compares two cross products through operator*, which normalises
 * both, so only their directions count. Division by a float has two forms that behave differently
 * on a zero divisor: the member multiplies by the reciprocal, and the free function returns the
 * zero vector.
 */
#include "MathAndNumbers/tVector3D.h"

#include <algorithm>
#include <cmath>

tVector3D tVector3D::operator+(const tVector3D& other) const
{
    return {x + other.x, y + other.y, z + other.z};
}

tVector3D tVector3D::operator-(const tVector3D& other) const
{
    return {x - other.x, y - other.y, z - other.z};
}

tVector3D tVector3D::operator/(const tVector3D& other) const
{
    return {x / other.x, y / other.y, z / other.z};
}

tVector3D tVector3D::operator+(float value) const
{
    return {x + value, y + value, z + value};
}

tVector3D tVector3D::operator-(float value) const
{
    return {x - value, y - value, z - value};
}

tVector3D tVector3D::operator*(float factor) const
{
    return {x * factor, y * factor, z * factor};
}

tVector3D tVector3D::operator/(float divisor) const
{
    // A zero divisor makes the reciprocal infinite, so (1, -2, 3) becomes (+inf, -inf, +inf).
    float inverse = 1.0f / divisor;
    return {x * inverse, y * inverse, z * inverse};
}

void tVector3D::mCrossProduct(const tVector3D& a, const tVector3D& b)
{
    // Through temporaries: a or b may be this vector.
    float cx = a.y * b.z - a.z * b.y;
    float cy = a.z * b.x - a.x * b.z;
    float cz = a.x * b.y - a.y * b.x;
    x = cx;
    y = cy;
    z = cz;
}

float tVector3D::mGetLength() const
{
    return std::sqrt(mGetLengthFull());
}

float tVector3D::mGetLengthFull() const
{
    return x * x + y * y + z * z;
}

void tVector3D::mNormal()
{
    float length = mGetLength();
    // Dividing by 1 keeps a zero vector at zero instead of producing NaNs.
    if (length == 0.0f)
        length = 1.0f;
    x /= length;
    y /= length;
    z /= length;
}

float tVector3D::mAngle() const
{
    return std::atan2(y, x);
}

tVector3D tVector3D::mRotate2D(float angle) const
{
    double c = std::cos(static_cast<double>(angle));
    double s = std::sin(static_cast<double>(angle));
    return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c), z};
}

tVector3D operator*(float factor, tVector3D v)
{
    return v * factor;
}

tVector3D operator/(tVector3D v, float divisor)
{
    if (divisor == 0.0f)
        return {};
    return {v.x / divisor, v.y / divisor, v.z / divisor};
}

tVector3D operator^(tVector3D a, tVector3D b)
{
    tVector3D result;
    result.mCrossProduct(a, b);
    return result;
}

float operator*(tVector3D a, tVector3D b)
{
    // Only the copies are normalised, never the caller's vectors; a zero vector stays zero and so
    // gives 0.
    a.mNormal();
    b.mNormal();
    return std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
}

bool FacingUp(const tVector3D& a, const tVector3D& b)
{
    return b.y * a.x - b.x * a.y >= 0.0f;
}

bool IsSameSide(const tVector3D& p1, const tVector3D& p2, const tVector3D& a, const tVector3D& b)
{
    tVector3D edge = b - a;
    // With a at the origin and b = (10, 0, 0), p1 = (1, 1, 0) and p2 = (5, 9, 0) both cross to +z,
    // giving cosine 1 and true. A point on the line crosses to zero, gives cosine 0, and still
    // passes.
    return ((edge ^ (p1 - a)) * (edge ^ (p2 - a))) >= 0.0f;
}

bool IsPointInTriangle(const tVector3D& p, const tVector3D& a, const tVector3D& b,
                       const tVector3D& c)
{
    return IsSameSide(p, a, b, c) && IsSameSide(p, b, a, c) && IsSameSide(p, c, a, b);
}
