#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/matrix3d.h"

// A dense grid of voxels for one section in one frame.  Color 0 is an
// empty voxel.  With a normals mode of 1-4 each voxel carries a normal
// index: the given ones, or, when Normals is empty, the set's vector nearest
// to the open faces around the voxel.
struct VoxelGrid {
    VoxelGrid() = default;
    // An empty grid with bounds centred on the origin, one unit per voxel.
    VoxelGrid(int x_size, int y_size, int z_size, int normals_mode = 0);

    uint8_t& At(int x, int y, int z) { return Colors[size_t(x + y * XSize + z * XSize * YSize)]; }
    uint8_t At(int x, int y, int z) const { return Colors[size_t(x + y * XSize + z * XSize * YSize)]; }

    int XSize = 0;
    int YSize = 0;
    int ZSize = 0;
    int NormalsMode = 0;
    std::vector<uint8_t> Colors;  // x + y x XSize + z x XSize x YSize
    std::vector<uint8_t> Normals;  // same order, or empty
    float Scale = 1.0f;
    Matrix3D Transform;
    Vector3 MinBounds;
    Vector3 MaxBounds;
};

// One section of a model: a grid for every frame.
struct VoxelModelSection {
    std::string Name;
    std::vector<VoxelGrid> Frames;
};

struct VoxelPaletteBlock {
    uint8_t RemapStart = 0;
    uint8_t RemapEnd = 0;
    uint8_t Colors[768] = {};
};

// The normal index of each voxel of a grid (as Normals, or estimated).
std::vector<uint8_t> Voxel_Grid_Normals(const VoxelGrid& grid);

// Writes a model file: header, palette blocks, section headers, the span
// body and a tailer per section and frame.  False (out empty) when a grid's
// sizes are not 1-255, its data do not match its sizes or a normals mode is
// above 4.
bool Build_Voxel_Model(const std::vector<VoxelModelSection>& sections, const std::vector<VoxelPaletteBlock>& palettes,
                       std::vector<uint8_t>& out);

// Writes a motion file: matrices[frame x sections + section].  False (out
// empty) when the count is not frames x sections.
bool Build_Voxel_Motion(int frames, int sections, const std::vector<Matrix3D>& matrices, std::vector<uint8_t>& out);
