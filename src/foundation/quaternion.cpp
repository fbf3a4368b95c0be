/*
 * Makes rotations from an axis and angle, composes them, turns them into matrices and blends
 * between two of them. Sines, cosines and the arc-cosine come from the Fast_ functions.
 */
#include "foundation/quaternion.h"

#include "foundation/fast_math.h"

Quaternion::Quaternion(const Vector3& axis, float angle)
{
    Vector3 a = axis;
    const float len = a.Length();
    // A zero axis stays zero instead of being divided by its length, giving X, Y and Z of 0.
    if (len != 0.0f) {
        a.Scale(1.0f / len);
    }
    const float s = static_cast<float>(Fast_Sin(angle * 0.5f));
    X = a.X * s;
    Y = a.Y * s;
    Z = a.Z * s;
    W = static_cast<float>(Fast_Cos(angle * 0.5f));
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return Quaternion(W * q.X + X * q.W + Y * q.Z - Z * q.Y,
                      W * q.Y - X * q.Z + Y * q.W + Z * q.X,
                      W * q.Z + X * q.Y - Y * q.X + Z * q.W,
                      W * q.W - X * q.X - Y * q.Y - Z * q.Z);
}

Matrix3D Quaternion::To_Matrix() const
{
    // Assumes unit length. A quarter turn about Z has Z = W = 0.7071, so zz and wz are 0.5 and the
    // first row is 0, -1, 0, as Rotate_Z gives.
    const float xx = X * X, yy = Y * Y, zz = Z * Z;
    const float xy = X * Y, xz = X * Z, yz = Y * Z;
    const float wx = W * X, wy = W * Y, wz = W * Z;
    return Matrix3D(1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy), 0.0f,
                    2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx), 0.0f,
                    2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * (xx + yy), 0.0f);
}

Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float t)
{
    constexpr float Epsilon = 0.00001f;
    // These weights ignore the angle between the inputs, so they need no division by its sine.
    const auto opposite = [&] {
        const double half_pi = FastPi / 2.0;
        return q1 * static_cast<float>(Fast_Sin((1.0 - t) * half_pi)) +
               q2 * static_cast<float>(Fast_Sin(t * half_pi));
    };
    const float d = q1.Dot(q2);
    if (1.0f + d <= Epsilon) {
        return opposite();
    }
    // Nearly equal inputs have a sine close to 0, so plain linear weights replace the division
    // below.
    if (1.0f - d <= Epsilon) {
        return q1 * (1.0f - t) + q2 * t;
    }
    const double a = Fast_Acos(d);
    const double sin_a = Fast_Sin(a);
    // The arc-cosine table's first entry is exactly pi, whose table sine is
    // about 1e-16: inputs that land there are treated as opposite rather than
    // divided by it.
    if (!(sin_a > Epsilon)) {
        // The negated test also sends a NaN sine here.
        return opposite();
    }
    // For d = 0 and t = 0.5 the angle is a quarter turn and both weights are about 0.707.
    const float s1 = static_cast<float>(Fast_Sin((1.0 - t) * a) / sin_a);
    const float s2 = static_cast<float>(Fast_Sin(t * a) / sin_a);
    return q1 * s1 + q2 * s2;
}
