/*
 * Builds palettes in memory, sends them through save and load, and checks shade tables, light and
 * slope matrices against worked values. The palette tests fill a VoxelPaletteClass, then compare a
 * second object or the globals that Load_Voxel_Palette writes. Save and both loads return true on
 * failure, hence the ASSERT_FALSE around them. The light and slope tests read global state too, so
 * Voxel_Set_Light or Build_Slope_Matrices has to run before the values are looked at.
 */
#include "graphics/voxel/voxel_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/voxel/slope_matrices.h"
#include "io/file/ram_file.h"

namespace {

// With the default tolerance of 0 the elements must be equal, so a caller that expects rounding
// has to pass its own tolerance.
void Expect_Matrix(const Matrix3D& a, const Matrix3D& b, float tolerance = 0)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.Row[r][c], b.Row[r][c], tolerance) << r << "," << c;
        }
    }
}

Matrix3D Identity()
{
    Matrix3D m;
    m.Make_Identity();
    return m;
}

// A palette of grey ramps: 1-63 grey, 64-95 a red remap range, the rest
// grey again.
void Fill_Ramps(VoxelPaletteClass& palette)
{
    for (int i = 0; i < 256; ++i) {
        const bool remap = i >= 64 && i <= 95;
        // Red climbs by 8 per entry, from 0 at entry 64 to 31 * 8 = 248 at entry 95, which still
        // fits a byte.
        const uint8_t v = uint8_t(remap ? (i - 64) * 8 : i);
        palette.Palette[i * 3] = v;
        palette.Palette[i * 3 + 1] = remap ? 0 : v;
        palette.Palette[i * 3 + 2] = remap ? 0 : v;
    }
    palette.RemapStart = 64;
    palette.RemapEnd = 95;
}

TEST(VoxelPaletteTest, DefaultCurveLevels)
{
    // The ends of both halves of the 32 levels: (1.35 - 0.6) / 15 is an average step of 0.05,
    // (3.275 - 1.4) / 15 one of 0.125.
    EXPECT_FLOAT_EQ(VoxelDefaultCurve[0], 0.6f);
    EXPECT_FLOAT_EQ(VoxelDefaultCurve[15], 1.35f);
    EXPECT_FLOAT_EQ(VoxelDefaultCurve[16], 1.4f);
    EXPECT_FLOAT_EQ(VoxelDefaultCurve[31], 3.275f);
}

TEST(VoxelPaletteTest, SaveLoadRoundTripIntoGlobals)
{
    VoxelPaletteClass source;
    Fill_Ramps(source);
    source.Make_Shade_Tables();
    source.Reserved = 7;
    // Four 32-bit header words, 256 RGB triples and 32 tables of 256 bytes: 16 + 768 + 8192 = 8976
    // bytes.
    RAMFileClass file(nullptr, 16 + 768 + 32 * 256);
    ASSERT_FALSE(source.Save(file));
    ASSERT_EQ(file.Length, 16 + 768 + 32 * 256);

    ASSERT_FALSE(Load_Voxel_Palette(file));
    EXPECT_EQ(VoxelPaletteHeader[0], 64);
    EXPECT_EQ(VoxelPaletteHeader[1], 95);
    EXPECT_EQ(VoxelPaletteHeader[2], 32);
    EXPECT_EQ(VoxelPaletteHeader[3], 7);
    EXPECT_EQ(0, std::memcmp(VoxelPalette, source.Palette, 768));
    EXPECT_EQ(0, std::memcmp(VoxelShadeTables, source.ShadeTables, 32 * 256));
}

TEST(VoxelPaletteTest, LayoutExampleLoadsAndSavesUnchanged)
{
    // The example of voxel_palette.h: a grey palette, table 0 reversed.
    std::vector<uint8_t> bytes;
    for (uint32_t v : {16u, 31u, 1u, 0u}) {
        Append_LE32(bytes, v);
    }
    for (int i = 0; i < 256; ++i) {
        bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    }
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(uint8_t(255 - i));
    }
    ASSERT_EQ(bytes.size(), 1040u);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    VoxelPaletteClass palette;
    ASSERT_FALSE(palette.Load(file));
    EXPECT_EQ(palette.RemapStart, 16);
    EXPECT_EQ(palette.RemapEnd, 31);
    EXPECT_EQ(palette.TableCount, 1);
    EXPECT_EQ(palette.Palette[3 * 200 + 1], 200);
    EXPECT_EQ(palette.ShadeTables[10], 245);

    RAMFileClass saved(nullptr, int32_t(bytes.size()));
    ASSERT_FALSE(palette.Save(saved));
    EXPECT_EQ(std::vector<uint8_t>(saved.Buffer, saved.Buffer + saved.Length), bytes);
}

TEST(VoxelPaletteTest, RefusesMoreTablesThanTheBlockHolds)
{
    VoxelPaletteClass source;
    // One table more than the 32 that Make_Shade_Tables builds. The file has room for all 33, so
    // the load has to fail because of the count and not for lack of bytes.
    source.TableCount = 33;
    RAMFileClass file(nullptr, 16 + 768 + 33 * 256);
    ASSERT_FALSE(source.Save(file));
    EXPECT_TRUE(Load_Voxel_Palette(file));

    // A short file fails too.
    uint8_t bytes[100] = {};
    // 100 bytes cover the 16-byte header but just 84 of the 768 palette bytes.
    RAMFileClass short_file(bytes, sizeof(bytes));
    VoxelPaletteClass target;
    EXPECT_TRUE(target.Load(short_file));
}

TEST(VoxelPaletteTest, ShadeTablesKeepRemapRangeAndBrighten)
{
    VoxelPaletteClass palette;
    Fill_Ramps(palette);
    palette.Make_Shade_Tables();
    EXPECT_EQ(palette.TableCount, 32);
    for (int level = 0; level < 32; ++level) {
        const uint8_t* table = palette.ShadeTables + level * 256;
        EXPECT_EQ(table[0], 0);
        for (int i = 1; i < 256; ++i) {
            const bool in = i >= 64 && i <= 95;
            // A remap colour has to stay inside 64-95 at each level and another colour has to stay
            // outside, or shading would move pixels into or out of the recoloured range.
            EXPECT_EQ(table[i] >= 64 && table[i] <= 95, in) << level << " " << i;
        }
    }
    // Grey 100 at level 16 (x1.4) is grey 140; at level 0 (x0.6) grey 60.
    EXPECT_EQ(palette.ShadeTables[16 * 256 + 100], 140);
    EXPECT_EQ(palette.ShadeTables[0 * 256 + 100], 60);
    // Level 31 limits at 255.
    EXPECT_EQ(palette.ShadeTables[31 * 256 + 200], 255);
}

TEST(VoxelPaletteTest, SetLightTurnsAboutY)
{
    Voxel_Set_Light(0);
    EXPECT_NEAR(VoxelLightDirection.X, -0.70710677f, 1e-6);
    EXPECT_NEAR(VoxelLightDirection.Y, -0.70710677f, 1e-6);
    // The shadow falls away from the light: the negated X direction times 6, about 4.24.
    EXPECT_NEAR(VoxelShadowOffset.X, 0.70710677f * 6, 1e-5);
    Voxel_Set_Light(3.14159265f / 2);
    EXPECT_NEAR(VoxelLightDirection.X, 0, 1e-3);
    // A quarter turn about Y moves the X part into Z; the sign of Z is left open.
    EXPECT_NEAR(std::fabs(VoxelLightDirection.Z), 0.70710677f, 1e-3);
}

TEST(SlopeMatricesTest, IdentitiesQuartersAndView)
{
    Build_Slope_Matrices();
    for (int ramp : {0, 17, 18, 19, 20}) {
        Expect_Matrix(Facing_Matrix(ramp), Identity());
    }
    // Quarter 1 swaps x and y; 5 is taken as 1.
    const Vector3 p = Quarter_Matrix(5).Transform_Point(Vector3(1, 2, 3));
    EXPECT_EQ(p, Vector3(2, 1, 3));
    // Quarter 3 swaps x and y and negates both, 0 negates y, 2 negates x. All four mirror the x-y
    // plane and keep z.
    EXPECT_EQ(Quarter_Matrix(3).Transform_Point(Vector3(1, 2, 3)), Vector3(-2, -1, 3));
    EXPECT_EQ(Quarter_Matrix(0).Transform_Point(Vector3(1, 2, 3)), Vector3(1, -2, 3));
    EXPECT_EQ(Quarter_Matrix(2).Transform_Point(Vector3(1, 2, 3)), Vector3(-1, 2, 3));
    // The view tips z toward the viewer: up stays inside the y-z plane
    // before the quarter turn about z.
    Expect_Matrix(Matrix3D_Identity_Copy(), ViewMatrix);
    const Vector3 up = ViewMatrix.Rotate_Vector(Vector3(0, 0, 1));
    // A Z part of 0.5 means that up leans acos(0.5) = 60 degrees from the vertical.
    EXPECT_NEAR(up.Z, 0.5f, 1e-3);
}

TEST(SlopeMatricesTest, RampsTiltAndInterpolate)
{
    Build_Slope_Matrices();
    for (int ramp = 1; ramp <= 16; ++ramp) {
        // Each ramp tilts: up no longer points straight up, by the table's angle.
        const Vector3 up = Facing_Matrix(ramp).Rotate_Vector(Vector3(0, 0, 1));
        const float tilt = std::acos(up.Z);
        // 362.0387 is 256 * sqrt(2), the diagonal of a 256 square. Ramps 5-12 tilt about 22.1
        // degrees, the others about 29.9.
        const float expected = (ramp >= 5 && ramp <= 12) ? std::atan(104.0f / 256) : std::atan(208.0f / 362.0387f);
        EXPECT_NEAR(tilt, expected, 2e-3) << ramp;
        // The quaternion is the same rotation as the matrix.
        Expect_Matrix(Facing_Matrix_Between(0, ramp, 1.0f), Facing_Matrix(ramp), 2e-3);
        // Fraction 1 must reach the second type, here the flat one.
        Expect_Matrix(Facing_Matrix_Between(ramp, 0, 1.0f), Identity(), 2e-3);
    }
    // Equal types give the table matrix exactly, whatever the fraction.
    const Matrix3D same = Facing_Matrix_Between(6, 6, 0.37f);
    EXPECT_EQ(0, std::memcmp(&same, &RampMatrices[6], sizeof(Matrix3D)));
    // Half way is half the tilt.
    const Vector3 half = Facing_Matrix_Between(0, 1, 0.5f).Rotate_Vector(Vector3(0, 0, 1));
    EXPECT_NEAR(std::acos(half.Z), std::atan(208.0f / 362.0387f) / 2, 2e-3);
}

}  // namespace
