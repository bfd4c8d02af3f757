#pragma once

// A three-component float vector: rotated control corners and hit tests of
// rotated controls.
class tVector3D
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    tVector3D() = default;
    tVector3D(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    tVector3D(const tVector3D&) = default;
    tVector3D& operator=(const tVector3D&) = default;

    tVector3D operator+(const tVector3D& other) const;
    tVector3D operator-(const tVector3D& other) const;
    tVector3D operator/(const tVector3D& other) const; // component by component

    tVector3D operator+(float value) const;
    tVector3D operator-(float value) const;
    tVector3D operator*(float factor) const;
    tVector3D operator/(float divisor) const; // times 1 / divisor, no test for zero

    void mCrossProduct(const tVector3D& a, const tVector3D& b);
    float mGetLength() const;
    float mGetLengthFull() const; // the squared length
    void mNormal();               // a zero vector stays as it is
    float mAngle() const;         // atan2(y, x) in radians
    tVector3D mRotate2D(float angle) const;
};

tVector3D operator*(float factor, tVector3D v);
// A divisor of exactly 0 gives the zero vector.
tVector3D operator/(tVector3D v, float divisor);
tVector3D operator^(tVector3D a, tVector3D b); // cross product
// The cosine of the angle between the two (both normalised, clamped to -1..1),
// not the plain dot product.
float operator*(tVector3D a, tVector3D b);

// The z part of a x b is not negative.
bool FacingUp(const tVector3D& a, const tVector3D& b);
// p1 and p2 lie on the same side of the line through a and b; a point on the
// line counts as either side.
bool IsSameSide(const tVector3D& p1, const tVector3D& p2, const tVector3D& a, const tVector3D& b);
// p inside the triangle abc or on its edges.
bool IsPointInTriangle(const tVector3D& p, const tVector3D& a, const tVector3D& b,
                       const tVector3D& c);
