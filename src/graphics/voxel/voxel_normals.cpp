/*
 * Generates the four sets of unit vectors that normal indexes select from, and searches them for
 * the vector closest to a direction. The sets are globals filled during static initialization, so
 * initializers of globals elsewhere cannot count on them.
 */
#include "graphics/voxel/voxel_normals.h"

#include <array>
#include <cmath>

namespace {

constexpr int SetCounts[5] = {0, 16, 36, 64, 245};

// N points spread evenly over the sphere on a golden-angle spiral, from the
// bottom pole upward.  Built once, from plain arithmetic, so every run gets
// the same vectors.
template <int N>
std::array<Vector3, N> Spiral()
{
    std::array<Vector3, N> set{};
    const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < N; ++i) {
        // Heights are the middles of N equal slices: for N = 16 they run from -0.9375 to 0.9375.
        // The poles are never hit, and the root below stays real.
        const double z = -1.0 + (2.0 * i + 1.0) / N;
        const double r = std::sqrt(1.0 - z * z);
        const double a = golden * i;
        set[i] = Vector3(float(r * std::cos(a)), float(r * std::sin(a)), float(z));
    }
    return set;
}

const std::array<Vector3, 16> Set16 = Spiral<16>();
const std::array<Vector3, 36> Set36 = Spiral<36>();
const std::array<Vector3, 64> Set64 = Spiral<64>();
const std::array<Vector3, 245> Set245 = Spiral<245>();

}  // namespace

int Voxel_Normal_Count(int normals_mode)
{
    return normals_mode >= 0 && normals_mode <= 4 ? SetCounts[normals_mode] : 0;
}

const Vector3* Voxel_Normal_Set(int normals_mode)
{
    switch (normals_mode) {
    case 1: return Set16.data();
    case 2: return Set36.data();
    case 3: return Set64.data();
    case 4: return Set245.data();
    default: return nullptr;
    }
}

uint8_t Voxel_Nearest_Normal(int normals_mode, const Vector3& direction)
{
    const Vector3* set = Voxel_Normal_Set(normals_mode);
    const int count = Voxel_Normal_Count(normals_mode);
    int best = 0;
    float best_dot = -1e30f;
    // The direction need not have unit length, since a positive scale does not change which dot
    // product is largest. A zero direction gives index 0.
    for (int i = 0; i < count && set != nullptr; ++i) {
        const float dot = set[i].X * direction.X + set[i].Y * direction.Y + set[i].Z * direction.Z;
        if (dot > best_dot) {
            best_dot = dot;
            best = i;
        }
    }
    return uint8_t(best);
}
