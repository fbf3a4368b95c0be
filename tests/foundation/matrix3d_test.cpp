#include "foundation/fast_math.h"
#include "foundation/matrix3d.h"
#include "foundation/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Pi = float(FastPi);

void Expect_Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.X, b.X, tolerance);
    EXPECT_NEAR(a.Y, b.Y, tolerance);
    EXPECT_NEAR(a.Z, b.Z, tolerance);
}

void Expect_Near(const Quaternion& a, const Quaternion& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.X, b.X, tolerance);
    EXPECT_NEAR(a.Y, b.Y, tolerance);
    EXPECT_NEAR(a.Z, b.Z, tolerance);
    EXPECT_NEAR(a.W, b.W, tolerance);
}

Matrix3D Identity()
{
    Matrix3D m;
    m.Make_Identity();
    return m;
}

TEST(Matrix3D, RotationsTurnAxesTheRightWay)
{
    Matrix3D z = Identity();
    z.Rotate_Z(Pi / 2);
    Expect_Near(z.Rotate_Vector(Vector3(1, 0, 0)), Vector3(0, 1, 0));
    Matrix3D x = Identity();
    x.Rotate_X(Pi / 2);
    Expect_Near(x.Rotate_Vector(Vector3(0, 1, 0)), Vector3(0, 0, 1));
    Matrix3D y = Identity();
    y.Rotate_Y(Pi / 2);
    Expect_Near(y.Rotate_Vector(Vector3(0, 0, 1)), Vector3(1, 0, 0));

    // Post-multiplying: the last rotation added acts on the point first.
    Matrix3D m = Identity();
    m.Rotate_Z(Pi / 2);
    m.Rotate_X(Pi / 2);
    Expect_Near(m.Rotate_Vector(Vector3(0, 0, 1)), Vector3(1, 0, 0)); // z -> -y -> x
    Expect_Near(Matrix3D::Multiply(z, x).Rotate_Vector(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    Expect_Near((x * z).Rotate_Vector(Vector3(0, 0, 1)), Vector3(0, -1, 0));

    // Rotations leave the translation alone.
    Matrix3D t = Identity();
    t.Translate(5, 6, 7);
    t.Rotate_Y(1.0f);
    Expect_Near(t.Get_Translation(), Vector3(5, 6, 7), 0);
}

TEST(Matrix3D, TranslateMovesAlongTheMatrixAxes)
{
    Matrix3D m = Identity();
    m.Rotate_Z(Pi / 2); // own X axis points along world Y
    m.Translate_X(10);
    Expect_Near(m.Get_Translation(), Vector3(0, 10, 0));
    m.Translate(Vector3(0, 3, 2)); // own Y is world -X
    Expect_Near(m.Get_Translation(), Vector3(-3, 10, 2));
    m.Translate_Y(1);
    m.Translate_Z(-2);
    Expect_Near(m.Get_Translation(), Vector3(-4, 10, 0));
    Expect_Near(m.Transform_Point(Vector3(1, 0, 0)), Vector3(-4, 11, 0));

    Matrix3D s = Identity();
    s.Scale(2, 3, 4);
    Expect_Near(s.Transform_Point(Vector3(1, 1, 1)), Vector3(2, 3, 4), 0);
}

TEST(Matrix3D, InverseOrthogonalRoundTripsPoints)
{
    Matrix3D m = Identity();
    m.Translate(100, -50, 25);
    m.Rotate_Z(0.7f);
    m.Rotate_X(-1.3f);
    m.Rotate_Y(2.1f);
    m.Translate(3, 4, 5);
    const Matrix3D inv = m.Inverse_Orthogonal();
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-40, 17, 260)}) {
        Expect_Near(inv.Transform_Point(m.Transform_Point(p)), p, 2e-3f);
        Expect_Near(m.Transform_Point(inv.Transform_Point(p)), p, 2e-3f);
    }
    const Matrix3D both = m * inv;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(both.Row[i][j], i == j ? 1.0f : 0.0f, 1e-4f) << i << j;
        }
    }
}

TEST(Quaternion, AxisAngleMultiplyAndMatrixAgreeWithMatrixRotations)
{
    const Quaternion qz(Vector3(0, 0, 5), Pi / 2); // axis normalised first
    Expect_Near(qz, Quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    const Quaternion zero_axis(Vector3(0, 0, 0), 1.0f);
    EXPECT_EQ(zero_axis.X, 0.0f);

    const Quaternion qx(Vector3(1, 0, 0), 0.6f);
    Matrix3D m = Identity();
    m.Rotate_Z(Pi / 2);
    m.Rotate_X(0.6f);
    const Matrix3D q = (qz * qx).To_Matrix();
    for (const Vector3& p : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -2, 4)}) {
        Expect_Near(q.Rotate_Vector(p), m.Rotate_Vector(p));
    }
    Expect_Near(q.Get_Translation(), Vector3(0, 0, 0), 0);
}

TEST(Quaternion, SlerpBranches)
{
    const Quaternion id;
    // General case: halfway between no turn and a 90 degree turn is 45.
    const Quaternion q90(Vector3(0, 0, 1), Pi / 2);
    Expect_Near(Slerp(id, q90, 0.5f), Quaternion(Vector3(0, 0, 1), Pi / 4), 3e-3f);
    Expect_Near(Slerp(id, q90, 0.0f), id, 1e-3f);
    Expect_Near(Slerp(id, q90, 1.0f), q90, 3e-3f);

    // Nearly equal: straight linear blend.
    const Quaternion near(0.001f, 0, 0, 1);
    const Quaternion lerp = Slerp(id, near, 0.25f);
    EXPECT_FLOAT_EQ(lerp.X, 0.00025f);
    EXPECT_FLOAT_EQ(lerp.W, 1.0f);

    // Opposite: q1 * sin((1 - t) pi/2) + q2 * sin(t pi/2), q2 not negated.
    const Quaternion opposite(0, 0, 0, -1);
    const Quaternion mid = Slerp(id, opposite, 0.5f);
    const float s = float(Fast_Sin(FastPi / 4));
    EXPECT_FLOAT_EQ(mid.W, s - s);
    Expect_Near(Slerp(id, opposite, 0.0f), id, 1e-6f);

    // Almost opposite, past the cut-off but on the arc-cosine table's first
    // entry (pi, whose table sine is ~1e-16): no division blows it up.
    const Quaternion almost(0.01f, 0, 0, -0.99995f);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const Quaternion r = Slerp(id, almost, t);
        EXPECT_LE(r.Dot(r), 1.01f) << t;
    }
    // A little further from opposite the general formula runs again.
    const Quaternion wide(0.1f, 0, 0, -0.99499f);
    const Quaternion w = Slerp(id, wide, 0.5f);
    EXPECT_NEAR(w.Dot(w), 1.0f, 0.05f);
}

} // namespace
