/*
 * Builds the rotation tables for ramps, the four quarter matrices and the view matrix, and hands
 * out copies. Facing_Matrix and Facing_Matrix_Between build the tables on first use;
 * Quarter_Matrix and Matrix3D_Identity_Copy read them as they stand, so a build must come before
 * those two.
 */
#include "graphics/voxel/slope_matrices.h"

#include "foundation/fast_math.h"
#include "foundation/map_constants.h"

Matrix3D RampMatrices[RAMP_TYPE_COUNT];
Quaternion RampQuaternions[RAMP_TYPE_COUNT];
Matrix3D QuarterMatrices[4];
Matrix3D ViewMatrix;

namespace {

constexpr float Pi = 3.14159265358979323846f;

void Set_Ramp(int ramp, float direction, float tilt)
{
    Matrix3D& m = RampMatrices[ramp];
    m.Make_Identity();
    m.Rotate_Z(direction);
    m.Rotate_X(tilt);
    // Undoing the first turn leaves a pure tilt about a horizontal axis. With direction 0 both
    // turns vanish and the tilt is about x; the quaternion takes the same axis and angle for
    // interpolation.
    m.Rotate_Z(-direction);
    RampQuaternions[ramp] = Quaternion(Vector3(Fast_Cos(direction), Fast_Sin(direction), 0.0f), tilt);
}

bool Built = false;

// The tables are filled on first use, so callers need not know whether
// start-up has run.
void Ensure_Built()
{
    if (!Built) {
        Build_Slope_Matrices();
    }
}

Matrix3D Identity()
{
    Matrix3D m;
    m.Make_Identity();
    return m;
}

}  // namespace

void Build_Slope_Matrices()
{
    Built = true;
    const float b1 = float(Fast_Atan(double(LevelHeight) / 256.0));
    // b1 is a rise of one LevelHeight over 256, b2 a rise of two over the diagonal of a 256
    // square, about 362.
    const float b2 = float(Fast_Atan(2.0 * LevelHeight / double(Fast_Sqrt(2.0f * 256.0f * 256.0f))));
    for (int ramp = 0; ramp < RAMP_TYPE_COUNT; ++ramp) {
        RampMatrices[ramp].Make_Identity();
        RampQuaternions[ramp] = Quaternion();
    }
    const float sides[4] = {3 * Pi / 2, Pi, Pi / 2, 0};
    const float corners[4] = {5 * Pi / 4, 3 * Pi / 4, Pi / 4, 7 * Pi / 4};
    // This fills ramps 1 to 16; 0 and 17 to 20 keep the identity set above.
    for (int i = 0; i < 4; ++i) {
        Set_Ramp(1 + i, sides[i], b2);
        Set_Ramp(5 + i, corners[i], b1);
        Set_Ramp(9 + i, corners[i], b1);
        Set_Ramp(13 + i, corners[i], b2);
    }

    for (Matrix3D& m : QuarterMatrices) {
        m.Make_Identity();
    }
    // These are mirrorings, not rotations: 0 negates y, 1 swaps x and y, 2 negates x, 3 swaps both
    // and negates them.
    QuarterMatrices[0].Row[1][1] = -1;
    QuarterMatrices[1].Row[0][0] = 0;
    QuarterMatrices[1].Row[0][1] = 1;
    QuarterMatrices[1].Row[1][0] = 1;
    QuarterMatrices[1].Row[1][1] = 0;
    QuarterMatrices[2].Row[0][0] = -1;
    QuarterMatrices[3].Row[0][0] = 0;
    QuarterMatrices[3].Row[0][1] = -1;
    QuarterMatrices[3].Row[1][0] = -1;
    QuarterMatrices[3].Row[1][1] = 0;

    ViewMatrix.Make_Identity();
    ViewMatrix.Rotate_X(-Pi / 3);
    ViewMatrix.Rotate_Z(-Pi / 4);
}

Matrix3D Facing_Matrix(int ramp)
{
    Ensure_Built();
    return ramp >= 0 && ramp < RAMP_TYPE_COUNT ? RampMatrices[ramp] : Identity();
}

Matrix3D Facing_Matrix_Between(int a, int b, float t)
{
    if (a == b) {
        return Facing_Matrix(a);
    }
    Ensure_Built();
    const Quaternion qa = a >= 0 && a < RAMP_TYPE_COUNT ? RampQuaternions[a] : Quaternion();
    const Quaternion qb = b >= 0 && b < RAMP_TYPE_COUNT ? RampQuaternions[b] : Quaternion();
    return Slerp(qa, qb, t).To_Matrix();
}

Matrix3D Quarter_Matrix(int n)
{
    // Adding 4 brings a negative remainder back into range: -1 gives -1 + 4 = 3.
    return QuarterMatrices[(n % 4 + 4) % 4];
}

Matrix3D Matrix3D_Identity_Copy()
{
    return ViewMatrix;
}
