#pragma once

#include "foundation/matrix3d.h"
#include "foundation/quaternion.h"

inline constexpr int RAMP_TYPE_COUNT = 21;

extern Matrix3D RampMatrices[RAMP_TYPE_COUNT];
extern Quaternion RampQuaternions[RAMP_TYPE_COUNT];
extern Matrix3D QuarterMatrices[4];
extern Matrix3D ViewMatrix;

// Fills the ramp, quarter and view matrices; Facing_Matrix and
// Facing_Matrix_Between call it on first use when nothing has.
void Build_Slope_Matrices();
// A copy of ramp matrix `ramp` (0-20; any other type gives the identity).
Matrix3D Facing_Matrix(int ramp);
// Ramp matrix a when a equals b; else the two ramps' rotations interpolated
// at t (0 gives a, 1 gives b).
Matrix3D Facing_Matrix_Between(int a, int b, float t);
// Quarter matrix n, with 4-7 taken as 0-3.
Matrix3D Quarter_Matrix(int n);
// A copy of the view matrix, the base of every drawing matrix.
Matrix3D Matrix3D_Identity_Copy();
