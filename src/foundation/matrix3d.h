#pragma once

#include "foundation/point.h"

using Vector3 = TPoint3D<float>;

// A 3x4 transform: three rows of (three rotation/scale terms, translation).
// Stored as exactly these 12 floats, row by row: model transforms, motion
// frames and ramp matrices are kept in this layout.  Points are columns:
// p' = R * p + T.  Rotations, scales and translations post-multiply, so the
// last one added is applied to a point first.
class Matrix3D {
public:
    Matrix3D() = default;
    Matrix3D(float m00, float m01, float m02, float m03,
             float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23);

    void Make_Identity();

    // Post-multiply by a rotation of `theta` radians about that axis (sine
    // and cosine from the game's tables).  Translation is unchanged.
    void Rotate_X(float theta);
    void Rotate_Y(float theta);
    void Rotate_Z(float theta);

    // Move the origin by a vector given in the matrix's own axes.
    void Translate(const Vector3& v);
    void Translate(float x, float y, float z) { Translate(Vector3(x, y, z)); }
    void Translate_X(float x);
    void Translate_Y(float y);
    void Translate_Z(float z);

    // Post-multiply by a scale along the matrix's own axes.
    void Scale(float s) { Scale(s, s, s); }
    void Scale(float x, float y, float z);

    // a * b: applying the result is applying b, then a.
    static Matrix3D Multiply(const Matrix3D& a, const Matrix3D& b);
    Matrix3D operator*(const Matrix3D& b) const { return Multiply(*this, b); }

    Vector3 Transform_Point(const Vector3& p) const; // R * p + T
    Vector3 Rotate_Vector(const Vector3& v) const;   // R * v

    // Inverse of a rigid transform: transposed R, translation -(R^T * T).
    Matrix3D Inverse_Orthogonal() const;

    Vector3 Get_Translation() const { return Vector3(Row[0][3], Row[1][3], Row[2][3]); }

    float Row[3][4] = {};
};
static_assert(sizeof(Matrix3D) == 48);
