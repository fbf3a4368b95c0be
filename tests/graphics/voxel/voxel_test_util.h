#pragma once
#include <cstdint>
#include <vector>

#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_writer.h"
#include "io/file/ram_file.h"

// Loads model bytes; the load's result goes to `ok`.
inline bool Load_Model(VoxLibClass& lib, std::vector<uint8_t> bytes, bool palette = false)
{
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    return lib.Load(file, palette);
}

inline bool Load_Motion(MotLibClass& lib, std::vector<uint8_t> bytes)
{
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    return lib.Load(file);
}

inline std::vector<uint8_t> Model_Of(const std::vector<VoxelGrid>& sections, int palettes = 0)
{
    std::vector<VoxelModelSection> model;
    for (const VoxelGrid& grid : sections) {
        model.push_back({"S", {grid}});
    }
    std::vector<uint8_t> out;
    Build_Voxel_Model(model, std::vector<VoxelPaletteBlock>(size_t(palettes)), out);
    return out;
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(value >> (8 * i));
    }
}
