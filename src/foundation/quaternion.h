#pragma once

#include "foundation/matrix3d.h"

// A rotation as four floats (x, y, z, w); (0, 0, 0, 1) is no rotation.
class Quaternion {
public:
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    // (axis * sin(angle / 2), cos(angle / 2)); the axis is normalised first
    // unless its length is 0.
    Quaternion(const Vector3& axis, float angle);

    constexpr bool operator==(const Quaternion&) const = default;

    // Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(const Quaternion& q) const;
    Quaternion operator*(float s) const { return Quaternion(X * s, Y * s, Z * s, W * s); }
    Quaternion operator+(const Quaternion& q) const { return Quaternion(X + q.X, Y + q.Y, Z + q.Z, W + q.W); }
    float Dot(const Quaternion& q) const { return X * q.X + Y * q.Y + Z * q.Z + W * q.W; }

    // The rotation as a matrix without translation.
    Matrix3D To_Matrix() const;

    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 1;
};
static_assert(sizeof(Quaternion) == 16);

// Spherical interpolation from q1 (t = 0) to q2 (t = 1).  q2's sign is never
// flipped, so nearly opposite inputs take the long way round through a
// quarter turn on each side.
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float t);
