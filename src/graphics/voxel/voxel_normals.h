#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

// The unit vectors that voxel normal indexes refer to, by normals mode:
// mode 1 has 16, 2 has 36, 3 has 64, 4 has 245; mode 0 (and any other) has
// none.  Both the renderer's lighting and the model writer use these sets.
int Voxel_Normal_Count(int normals_mode);
// Null when the mode has no set.
const Vector3* Voxel_Normal_Set(int normals_mode);
// Index of the vector of the set nearest in direction to `direction`
// (largest dot product, the first of equals); 0 when the mode has no set.
uint8_t Voxel_Nearest_Normal(int normals_mode, const Vector3& direction);
