#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

class FileClass;

// The voxel palette with its shade tables: table L entry i is the color
// index that shows color i at shade level L. A palette file, little-endian:
//    0  int32  remap start (first color of the remap range)
//    4  int32  remap end (last color of the range)
//    8  int32  table count
//   12  int32  reserved (kept)
//   16  768 bytes of red, green, blue for colors 0 to 255
//  784  table count × 256 bytes of shade tables, level 0 first
//
// Example, 1,040 bytes: remap range 16 to 31, one table:
//    0  10 00 00 00  1F 00 00 00  01 00 00 00  00 00 00 00
//   16  the palette
//  784  shade table 0
//
// Load refuses a short read and a table count below 0 or above the table
// block's capacity.
class VoxelPaletteClass {
public:
    // A null block is allocated and owned (768 bytes of palette; 128 shade
    // tables).  A given table block holds `table_capacity` tables.
    VoxelPaletteClass(uint8_t* palette = nullptr, uint8_t* tables = nullptr, int32_t table_capacity = 32);
    ~VoxelPaletteClass();
    VoxelPaletteClass(const VoxelPaletteClass&) = delete;
    VoxelPaletteClass& operator=(const VoxelPaletteClass&) = delete;

    // False on success, true on failure (open failed, a short read, or more
    // tables than the table block holds).  The file is closed in every case.
    bool Load(FileClass& file);
    bool Save(FileClass& file) const;
    // Reads the 768 palette bytes from the start of a file; true when short.
    bool Load_Palette(FileClass& file);

    // Fills levels 0-31 (entry 0 of each table left alone) from a curve of
    // 32 brightness factors; null or a count of 0 takes the default curve.
    void Make_Shade_Tables(const float* curve = nullptr, int32_t count = 0);

    int Closest_Color(float red, float green, float blue) const;
    int Closest_Color_In_Range(float red, float green, float blue, bool in_range) const;

    static constexpr int PALETTE_SIZE = 768;
    static constexpr int HEADER_SIZE = 16;
    static constexpr int OWNED_TABLES = 128;
    static constexpr int LEVELS = 32;

    int32_t RemapStart = 0;
    int32_t RemapEnd = 0;
    int32_t TableCount = 0;
    int32_t Reserved = 0;
    uint8_t* Palette = nullptr;
    uint8_t* ShadeTables = nullptr;
    int32_t OwnsPalette = 0;
    int32_t OwnsTables = 0;
    int32_t TableCapacity = 0;
};

// The brightness factor of each of the 32 levels by default.
extern const float VoxelDefaultCurve[VoxelPaletteClass::LEVELS];

// Global voxel palette state.
extern uint8_t VoxelPalette[VoxelPaletteClass::PALETTE_SIZE];
extern uint8_t VoxelShadeTables[VoxelPaletteClass::LEVELS * 256];
extern int32_t VoxelPaletteHeader[4];
extern Vector3 VoxelLightDirection;
extern float VoxelLightAngle;
extern Vector3 VoxelShadowOffset;

// Loads a palette file into the global palette and shade tables; returns the
// load's failure flag.
bool Load_Voxel_Palette(FileClass& file);
// Turns (-0.70710677, -0.70710677, 0) about y by `angle` into the light
// direction, and sets the shadow offset from it.
void Voxel_Set_Light(float angle);
