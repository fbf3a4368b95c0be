#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"
#include "foundation/point.h"
#include "foundation/rect.h"

class BSurface;
class Surface;
class VoxLibClass;

// A queued section: the eight corners projected into the buffer's view
// space, their bounds, and the corner farthest from the viewer.
struct VoxelSectionEntry {
    const VoxLibClass* Lib = nullptr;
    int32_t Section = 0;
    int32_t Frame = 0;
    int32_t ViewCorner = 0;
    Vector3 Min;
    Vector3 Max;
    Vector3 Corners[8];
};

// A queued shadow: the four projected bottom corners and an optional mask.
struct VoxelShadowEntry {
    const VoxLibClass* Lib = nullptr;
    int32_t Section = 0;
    int32_t Frame = 0;
    Vector3 Corners[4];
    Surface* Mask = nullptr;
    int32_t MaskX = 0;
    int32_t MaskY = 0;
};

// Where a render's picture lies in the buffer and relative to the model.
struct VoxelRenderRect {
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

inline constexpr int VOXEL_BUFFER_SIZE = 256;
inline constexpr int VOXEL_QUEUE_SIZE = 64;

// Renderer options, set once at start-up.
extern bool VoxelShading;
extern bool VoxelDepthMode;
// Shade level (0-31) of each normal index.
extern uint8_t VoxelNormalLevels[256];

BSurface& Voxel_Draw_Buffer();
BSurface& Voxel_Depth_Buffer();
void Voxel_Buffers_Clear();
void Voxel_Light_Section(const VoxLibClass& lib, int section, int frame, const Matrix3D& matrix, const Vector3& light);
void Voxel_Light_Section_Specular(const VoxLibClass& lib, int section, int frame, const Matrix3D& light_matrix,
                                  const Matrix3D& eye_matrix, const Vector3& light, float k);
// Queue a section or a shadow; entries beyond the queue's 64 are dropped.
void Voxel_Draw_Section(const VoxLibClass& lib, int section, int frame, const Matrix3D& matrix);
void Voxel_Draw_Section_Shadow(const VoxLibClass& lib, int section, int frame, const Matrix3D& a, const Matrix3D& b,
                               const Vector3& offset, Surface* mask, int mask_x, int mask_y);
void Voxel_Render(TRect<int>& rect, int& x_offset, int& y_offset);
VoxelRenderRect Voxel_Render_Rect();
