/*
 * Builds, combines and applies 3x4 transforms whose bottom row is taken as 0 0 0 1 and not stored.
 * The rotate, translate and scale calls change the matrix in place and work along its current
 * axes, so their order matters: a translation made after a turn moves along the turned axes.
 */
#include "foundation/matrix3d.h"

#include "foundation/fast_math.h"

Matrix3D::Matrix3D(float m00, float m01, float m02, float m03,
                   float m10, float m11, float m12, float m13,
                   float m20, float m21, float m22, float m23)
    : Row{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}}
{
}

void Matrix3D::Make_Identity()
{
    *this = Matrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
}

// Post-multiplying by a rotation mixes two columns of the 3x3 part:
// new a = c * a + s * b, new b = c * b - s * a.
static void Rotate_Columns(float (*row)[4], int a, int b, float c, float s)
{
    // Both old values are saved first, since each new column needs both. With c = 0 and s = 1 on
    // columns 0 and 1 of the identity, column 0 becomes (0, 1, 0) and column 1 (-1, 0, 0).
    for (int i = 0; i < 3; ++i) {
        const float ta = row[i][a];
        const float tb = row[i][b];
        row[i][a] = c * ta + s * tb;
        row[i][b] = c * tb - s * ta;
    }
}

void Matrix3D::Rotate_X(float theta)
{
    Rotate_Columns(Row, 1, 2, static_cast<float>(Fast_Cos(theta)), static_cast<float>(Fast_Sin(theta)));
}

void Matrix3D::Rotate_Y(float theta)
{
    // The columns go in the cyclic order 2, 0; exchanging them would turn the other way.
    Rotate_Columns(Row, 2, 0, static_cast<float>(Fast_Cos(theta)), static_cast<float>(Fast_Sin(theta)));
}

void Matrix3D::Rotate_Z(float theta)
{
    Rotate_Columns(Row, 0, 1, static_cast<float>(Fast_Cos(theta)), static_cast<float>(Fast_Sin(theta)));
}

void Matrix3D::Translate(const Vector3& v)
{
    // Column 3 gains R * v, so any scale already applied counts: after Scale(2), moving by 5
    // shifts the origin by 10.
    for (int i = 0; i < 3; ++i) {
        Row[i][3] += Row[i][0] * v.X + Row[i][1] * v.Y + Row[i][2] * v.Z;
    }
}

void Matrix3D::Translate_X(float x)
{
    for (int i = 0; i < 3; ++i) {
        Row[i][3] += Row[i][0] * x;
    }
}

void Matrix3D::Translate_Y(float y)
{
    for (int i = 0; i < 3; ++i) {
        Row[i][3] += Row[i][1] * y;
    }
}

void Matrix3D::Translate_Z(float z)
{
    for (int i = 0; i < 3; ++i) {
        Row[i][3] += Row[i][2] * z;
    }
}

void Matrix3D::Scale(float x, float y, float z)
{
    // Column 3 is left out, so the origin stays where it is.
    for (int i = 0; i < 3; ++i) {
        Row[i][0] *= x;
        Row[i][1] *= y;
        Row[i][2] *= z;
    }
}

Matrix3D Matrix3D::Multiply(const Matrix3D& a, const Matrix3D& b)
{
    Matrix3D r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.Row[i][j] = a.Row[i][0] * b.Row[0][j] + a.Row[i][1] * b.Row[1][j] + a.Row[i][2] * b.Row[2][j];
        }
        // The implied last row of b is 0 0 0 1, so the translation of a enters column 3 alone,
        // once per row.
        r.Row[i][3] += a.Row[i][3];
    }
    return r;
}

Vector3 Matrix3D::Transform_Point(const Vector3& p) const
{
    Vector3 r = Rotate_Vector(p);
    r.X += Row[0][3];
    r.Y += Row[1][3];
    r.Z += Row[2][3];
    return r;
}

Vector3 Matrix3D::Rotate_Vector(const Vector3& v) const
{
    return Vector3(Row[0][0] * v.X + Row[0][1] * v.Y + Row[0][2] * v.Z,
                   Row[1][0] * v.X + Row[1][1] * v.Y + Row[1][2] * v.Z,
                   Row[2][0] * v.X + Row[2][1] * v.Y + Row[2][2] * v.Z);
}

Matrix3D Matrix3D::Inverse_Orthogonal() const
{
    Matrix3D r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.Row[i][j] = Row[j][i];
        }
    }
    // Needs the finished transpose in r. For a quarter turn about Z with translation (5, 0, 0),
    // the inverse translation is (0, 5, 0). Rows of R must be perpendicular and of unit length, or
    // the transpose does not undo R.
    for (int i = 0; i < 3; ++i) {
        r.Row[i][3] = -(r.Row[i][0] * Row[0][3] + r.Row[i][1] * Row[1][3] + r.Row[i][2] * Row[2][3]);
    }
    return r;
}
