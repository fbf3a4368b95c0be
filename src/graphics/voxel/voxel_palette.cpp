/*
 * Keeps a 256-color palette with one 256-entry table per brightness level, which maps a color
 * index to the index of its shaded color. Make_Shade_Tables derives the tables from the palette,
 * the remap range and a curve of factors; Load and Save move the whole set from and to a file. An
 * object works on the caller's buffers or on its own, and Load_Voxel_Palette uses the former to
 * fill the shared globals. Load, Save, Load_Palette and Load_Voxel_Palette return true on failure.
 */
#include "graphics/voxel/voxel_palette.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "io/file/file.h"

namespace {

constexpr float Default_Factor(int level)
{
    // The curve climbs from 0.6 at level 0 through 1.0 at level 8 to 1.35 at level 15, then twice
    // as steeply or more from 1.4 at level 16 to 3.275 at level 31.
    return level < 16 ? 0.6f + 0.8f * float(level) * 0.0625f : float((level - 16) + level) * 0.0625f + 0.4f;
}

}  // namespace

const float VoxelDefaultCurve[VoxelPaletteClass::LEVELS] = {
    Default_Factor(0),  Default_Factor(1),  Default_Factor(2),  Default_Factor(3),  Default_Factor(4),
    Default_Factor(5),  Default_Factor(6),  Default_Factor(7),  Default_Factor(8),  Default_Factor(9),
    Default_Factor(10), Default_Factor(11), Default_Factor(12), Default_Factor(13), Default_Factor(14),
    Default_Factor(15), Default_Factor(16), Default_Factor(17), Default_Factor(18), Default_Factor(19),
    Default_Factor(20), Default_Factor(21), Default_Factor(22), Default_Factor(23), Default_Factor(24),
    Default_Factor(25), Default_Factor(26), Default_Factor(27), Default_Factor(28), Default_Factor(29),
    Default_Factor(30), Default_Factor(31),
};

uint8_t VoxelPalette[VoxelPaletteClass::PALETTE_SIZE];
uint8_t VoxelShadeTables[VoxelPaletteClass::LEVELS * 256];
int32_t VoxelPaletteHeader[4];
Vector3 VoxelLightDirection;
float VoxelLightAngle = 0;
Vector3 VoxelShadowOffset;

VoxelPaletteClass::VoxelPaletteClass(uint8_t* palette, uint8_t* tables, int32_t table_capacity)
    : Palette(palette), ShadeTables(tables), TableCapacity(table_capacity)
{
    if (Palette == nullptr) {
        Palette = new uint8_t[PALETTE_SIZE]();
        OwnsPalette = 1;
    }
    // A caller's block must hold table_capacity × 256 bytes. For an own block the capacity passed
    // in is ignored.
    if (ShadeTables == nullptr) {
        ShadeTables = new uint8_t[OWNED_TABLES * 256]();
        OwnsTables = 1;
        TableCapacity = OWNED_TABLES;
    }
    if (TableCapacity < 0) {
        TableCapacity = 0;
    }
}

VoxelPaletteClass::~VoxelPaletteClass()
{
    // Only buffers allocated by the constructor are freed; borrowed ones stay with the caller.
    if (OwnsPalette) {
        delete[] Palette;
    }
    if (OwnsTables) {
        delete[] ShadeTables;
    }
}

bool VoxelPaletteClass::Load(FileClass& file)
{
    if (!file.Open(FILE_READ)) {
        return true;
    }
    bool failed = true;
    uint8_t header[HEADER_SIZE];
    if (file.Read(header, HEADER_SIZE) == HEADER_SIZE) {
        // The four fields are stored before the count is tested, so a refused file still leaves
        // its header values here.
        RemapStart = int32_t(Read_LE32(header));
        RemapEnd = int32_t(Read_LE32(header + 4));
        TableCount = int32_t(Read_LE32(header + 8));
        Reserved = int32_t(Read_LE32(header + 12));
        // The table block has a fixed size: a larger count would overrun it.
        if (TableCount >= 0 && TableCount <= TableCapacity && file.Read(Palette, PALETTE_SIZE) == PALETTE_SIZE) {
            const int32_t bytes = TableCount * 256;
            failed = file.Read(ShadeTables, bytes) != bytes;
        }
    }
    file.Close();
    return failed;
}

bool VoxelPaletteClass::Save(FileClass& file) const
{
    // The count is tested before the open, so a refused save does not touch the file.
    if (TableCount < 0 || TableCount > TableCapacity || !file.Open(FILE_WRITE)) {
        return true;
    }
    uint8_t header[HEADER_SIZE];
    Write_LE32(header, uint32_t(RemapStart));
    Write_LE32(header + 4, uint32_t(RemapEnd));
    Write_LE32(header + 8, uint32_t(TableCount));
    Write_LE32(header + 12, uint32_t(Reserved));
    const int32_t bytes = TableCount * 256;
    // The parts are written in the order Load reads them, and the first short write stops the
    // rest.
    const bool failed = file.Write(header, HEADER_SIZE) != HEADER_SIZE || file.Write(Palette, PALETTE_SIZE) != PALETTE_SIZE
        || file.Write(ShadeTables, bytes) != bytes;
    file.Close();
    return failed;
}

bool VoxelPaletteClass::Load_Palette(FileClass& file)
{
    if (!file.Open(FILE_READ)) {
        return true;
    }
    const bool failed = file.Read(Palette, PALETTE_SIZE) != PALETTE_SIZE;
    file.Close();
    return failed;
}

void VoxelPaletteClass::Make_Shade_Tables(const float* curve, int32_t count)
{
    if (curve == nullptr || count == 0) {
        curve = VoxelDefaultCurve;
        count = LEVELS;
    }
    TableCount = count;
    // Levels 0-31 are always filled; a smaller block keeps what fits.
    const int levels = TableCapacity < LEVELS ? TableCapacity : LEVELS;
    for (int level = 0; level < levels; ++level) {
        // The curve needs a factor for each level filled, whatever count says.
        const float f = curve[level];
        uint8_t* table = ShadeTables + level * 256;
        // Color 0 is not shaded: entry 0 of each table keeps its value, and the search below skips
        // 0 as a candidate too.
        for (int i = 1; i < 256; ++i) {
            float r = Palette[i * 3] * f;
            float g = Palette[i * 3 + 1] * f;
            float b = Palette[i * 3 + 2] * f;
            // At factor 3.275 a component of 255 becomes 835, at least 580 away from any palette
            // byte. That squared is 336400, past the search's limit of 100000, so without the
            // clamp the search would return its fallback.
            if (level >= 16) {
                r = r > 255.0f ? 255.0f : r;
                g = g > 255.0f ? 255.0f : g;
                b = b > 255.0f ? 255.0f : b;
            }
            // Remap colors are matched only with remap colors, and others only with others. With a
            // range of 16 to 31, color 20 stays within 16-31 at each level, so recoloring that
            // range still reaches its shades.
            const bool in_range = i >= RemapStart && i <= RemapEnd;
            table[i] = uint8_t(Closest_Color_In_Range(r, g, b, in_range));
        }
    }
}

int VoxelPaletteClass::Closest_Color(float red, float green, float blue) const
{
    int best = 0;
    float best_distance = 0;
    for (int i = 0; i < 256; ++i) {
        const float dr = red - Palette[i * 3];
        const float dg = green - Palette[i * 3 + 1];
        const float db = blue - Palette[i * 3 + 2];
        const float distance = dr * dr + dg * dg + db * db;
        // The first entry always seeds the search, so there is no distance limit here, and equal
        // distances keep the lower index.
        if (i == 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

int VoxelPaletteClass::Closest_Color_In_Range(float red, float green, float blue, bool in_range) const
{
    // This index is returned when no candidate of the wanted group has a squared distance below
    // 100000, a distance of about 316.
    int best = in_range ? RemapStart : 1;
    float best_distance = 100000.0f;
    for (int i = 1; i < 256; ++i) {
        if ((i >= RemapStart && i <= RemapEnd) != in_range) {
            continue;
        }
        const float dr = red - Palette[i * 3];
        const float dg = green - Palette[i * 3 + 1];
        const float db = blue - Palette[i * 3 + 2];
        const float distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

bool Load_Voxel_Palette(FileClass& file)
{
    VoxelPaletteClass palette(VoxelPalette, VoxelShadeTables, VoxelPaletteClass::LEVELS);
    const bool failed = palette.Load(file);
    // The header values are copied out even when the load failed, so callers must go by the
    // result.
    VoxelPaletteHeader[0] = palette.RemapStart;
    VoxelPaletteHeader[1] = palette.RemapEnd;
    VoxelPaletteHeader[2] = palette.TableCount;
    VoxelPaletteHeader[3] = palette.Reserved;
    return failed;
}

void Voxel_Set_Light(float angle)
{
    VoxelLightAngle = angle;
    Matrix3D turn;
    turn.Make_Identity();
    turn.Rotate_Y(angle);
    // The turn is about y, so the y part stays at -0.707 and only x and z change with the angle.
    VoxelLightDirection = turn.Transform_Point(Vector3(-0.70710677f, -0.70710677f, 0.0f));
    // The offset follows the light's x part alone: at angle 0 it is -0.707 × -6, about 4.24, and
    // after a quarter turn it is about 0.
    VoxelShadowOffset = Vector3(VoxelLightDirection.X * -6.0f, 0.0f, 0.0f);
}
