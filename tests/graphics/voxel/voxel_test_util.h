#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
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

// Appends a 16-byte name field: the text, then zeros.
inline void Append_Name(std::vector<uint8_t>& bytes, const char* name)
{
    const size_t at = bytes.size();
    bytes.resize(at + 16, 0);
    std::memcpy(&bytes[at], name, std::strlen(name));
}

// IEEE single-precision bit patterns of the floats the example files use.
inline constexpr uint32_t FLOAT_0 = 0;
inline constexpr uint32_t FLOAT_1 = 0x3F800000;
inline constexpr uint32_t FLOAT_2 = 0x40000000;
inline constexpr uint32_t FLOAT_HALF = 0x3F000000;
inline constexpr uint32_t FLOAT_MINUS_HALF = 0xBF000000;
inline constexpr uint32_t FLOAT_MINUS_1 = 0xBF800000;
