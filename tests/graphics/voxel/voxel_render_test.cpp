#include "graphics/voxel/voxel_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "graphics/surface/bsurface.h"
#include "graphics/voxel/voxel_normals.h"
#include "graphics/voxel/voxel_palette.h"
#include "voxel_test_util.h"

namespace {

using Pixel = std::pair<int, int>;  // column, row

uint8_t* Buffer()
{
    return static_cast<uint8_t*>(Voxel_Draw_Buffer().Lock(0, 0));
}

std::map<Pixel, int> Drawn()
{
    std::map<Pixel, int> pixels;
    const uint8_t* b = Buffer();
    for (int i = 0; i < 256 * 256; ++i) {
        if (b[i] != 0) {
            pixels[{i % 256, i / 256}] = b[i];
        }
    }
    return pixels;
}

Matrix3D Identity()
{
    Matrix3D m;
    m.Make_Identity();
    return m;
}

class VoxelRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VoxelShading = false;
        VoxelDepthMode = false;
        Voxel_Buffers_Clear();
        std::memset(Buffer(), 0, 256 * 256);
        std::memset(Voxel_Depth_Buffer().Lock(0, 0), 0, 256 * 256);
    }
};

// Screen x = x + 3y and screen y = z (so every voxel of a 3x3x3 grid lands
// on its own pixel); depth = sx x + 2 sy y + 4 sz z picks which corner is
// farthest, so the eight sign choices walk from all eight view corners.
Matrix3D View(int signs)
{
    const float sx = signs & 1 ? -1.f : 1.f;
    const float sy = signs & 2 ? -1.f : 1.f;
    const float sz = signs & 4 ? -1.f : 1.f;
    return Matrix3D(1, 3, 0, 0, 0, 0, 1, 0, sx, 2 * sy, 4 * sz, 0);
}

// Where the view table places voxel (x, y, z) of a 3x3x3 grid with bounds
// +-1.5: a walk that starts at the maximum of an axis puts the last voxel on
// the maximum, one that starts at the minimum puts the first voxel there.
Pixel Expected(int signs, int x, int y, int z)
{
    // The farthest corner lies at the minimum of each axis whose depth
    // weight is positive.
    const bool max_x = signs & 1;
    const bool max_y = signs & 2;
    const bool max_z = signs & 4;  // top-down walk
    const float px = max_x ? x - 0.5f : x - 1.5f;
    const float py = max_y ? y - 0.5f : y - 1.5f;
    const float pz = max_z ? z - 0.5f : z - 1.5f;
    return {int(px + 3 * py + 128), int(std::floor(128 - pz))};
}

TEST_F(VoxelRenderTest, CubeLandsWhereTheViewTableSaysFromAllCorners)
{
    for (int mode : {0, 2}) {
        VoxelGrid grid(3, 3, 3, mode);
        for (int z = 0; z < 3; ++z) {
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    grid.At(x, y, z) = uint8_t(1 + x + 3 * y + 9 * z);
                }
            }
        }
        VoxLibClass lib;
        ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
        std::set<int> corners;
        for (int signs = 0; signs < 8; ++signs) {
            Voxel_Buffers_Clear();
            Voxel_Draw_Section(lib, 0, 0, View(signs));
            int x_offset = 0;
            int y_offset = 0;
            TRect<int> rect;
            Voxel_Render(rect, x_offset, y_offset);
            std::map<Pixel, int> expected;
            for (int z = 0; z < 3; ++z) {
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        expected[Expected(signs, x, y, z)] = 1 + x + 3 * y + 9 * z;
                    }
                }
            }
            EXPECT_EQ(Drawn(), expected) << "mode " << mode << " signs " << signs;
            // x spans 12 and y 3 around a centre at 0.
            EXPECT_EQ(rect, TRect<int>(118, 123, 20, 11));
            EXPECT_EQ(x_offset, -10);
            EXPECT_EQ(y_offset, -5);
        }
    }
}

TEST_F(VoxelRenderTest, SingleVoxelsSkipEmptySpace)
{
    const int spots[][3] = {{0, 0, 0}, {2, 1, 0}, {1, 2, 2}, {2, 2, 1}};
    for (const auto& s : spots) {
        VoxelGrid grid(3, 3, 3, 1);
        grid.At(s[0], s[1], s[2]) = 42;
        VoxLibClass lib;
        ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
        for (int signs = 0; signs < 8; ++signs) {
            Voxel_Buffers_Clear();
            Voxel_Draw_Section(lib, 0, 0, View(signs));
            Voxel_Render_Rect();
            const std::map<Pixel, int> expected{{Expected(signs, s[0], s[1], s[2]), 42}};
            EXPECT_EQ(Drawn(), expected) << s[0] << s[1] << s[2] << " signs " << signs;
        }
    }
}

TEST_F(VoxelRenderTest, NearerSectionOverwritesFartherOne)
{
    VoxelGrid far_grid(1, 1, 1);
    far_grid.At(0, 0, 0) = 5;
    VoxelGrid near_grid(1, 1, 1);
    near_grid.At(0, 0, 0) = 7;
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({far_grid, near_grid})));
    Matrix3D near_matrix = Identity();
    near_matrix.Row[2][3] = 10;
    Matrix3D far_matrix = Identity();
    far_matrix.Row[2][3] = -10;
    for (bool depth : {false, true}) {
        VoxelDepthMode = depth;
        Voxel_Buffers_Clear();
        Voxel_Draw_Section(lib, 1, 0, near_matrix);
        Voxel_Draw_Section(lib, 0, 0, far_matrix);
        Voxel_Render_Rect();
        const std::map<Pixel, int> drawn = Drawn();
        ASSERT_FALSE(drawn.empty());
        for (const auto& [pixel, color] : drawn) {
            EXPECT_EQ(color, 7) << depth;
        }
        // Depth mode writes each voxel twice wide.
        EXPECT_EQ(drawn.size(), depth ? 2u : 1u);
    }
}

TEST_F(VoxelRenderTest, ShadowWithAndWithoutMask)
{
    VoxelGrid grid(2, 2, 1);
    for (int i = 0; i < 4; ++i) {
        grid.Colors[size_t(i)] = 9;
    }
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
    std::map<Pixel, int> expected;
    for (int x : {127, 128, 129}) {
        for (int y : {128, 129}) {
            expected[{x, y}] = 1;
        }
    }
    Voxel_Draw_Section_Shadow(lib, 0, 0, Identity(), Identity(), Vector3(), nullptr, 0, 0);
    Voxel_Render_Rect();
    EXPECT_EQ(Drawn(), expected);

    BSurface mask(256, 256, 1);
    mask.Put_Pixel(Point2D(128, 129), 3);
    Voxel_Buffers_Clear();
    std::memset(Buffer(), 0, 256 * 256);
    Voxel_Draw_Section_Shadow(lib, 0, 0, Identity(), Identity(), Vector3(), &mask, 0, 0);
    Voxel_Render_Rect();
    expected.erase({128, 129});
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(VoxelRenderTest, ClearZeroesTheLastRectangle)
{
    VoxelGrid grid(3, 3, 3);
    grid.At(1, 1, 1) = 3;
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
    Voxel_Draw_Section(lib, 0, 0, View(0));
    const VoxelRenderRect r = Voxel_Render_Rect();
    ASSERT_EQ(r.Width, 20);
    ASSERT_EQ(r.Height, 11);
    std::memset(Buffer(), 0xAA, 256 * 256);
    Voxel_Buffers_Clear();
    int zeros = 0;
    for (int i = 0; i < 256 * 256; ++i) {
        if (Buffer()[i] == 0) {
            ++zeros;
            const int x = i % 256;
            const int y = i / 256;
            EXPECT_TRUE(x >= r.X && x <= r.X + r.Width && y >= r.Y && y <= r.Y + r.Height);
        }
    }
    EXPECT_EQ(zeros, 21 * 12);

    // A render with nothing queued leaves a rectangle outside the buffer:
    // the next clear zeroes everything.
    Voxel_Render_Rect();
    std::memset(Buffer(), 0xAA, 256 * 256);
    Voxel_Buffers_Clear();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(VoxelRenderTest, QueueIgnoresEntriesBeyondItsSize)
{
    VoxelGrid grid(1, 1, 1);
    grid.At(0, 0, 0) = 4;
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
    for (int i = 0; i < VOXEL_QUEUE_SIZE; ++i) {
        Voxel_Draw_Section(lib, 0, 0, Identity());
        Voxel_Draw_Section_Shadow(lib, 0, 0, Identity(), Identity(), Vector3(), nullptr, 0, 0);
    }
    Matrix3D away = Identity();
    away.Row[0][3] = 100;
    Voxel_Draw_Section(lib, 0, 0, away);
    Voxel_Draw_Section_Shadow(lib, 0, 0, away, Identity(), Vector3(), nullptr, 0, 0);
    const VoxelRenderRect r = Voxel_Render_Rect();
    EXPECT_EQ(r.Width, 9);
    // The voxel and its shadow's two pixels; nothing at x + 100.
    EXPECT_EQ(Drawn().size(), 3u);
}

TEST_F(VoxelRenderTest, DiffuseAndSpecularLevels)
{
    VoxelGrid grid(1, 1, 1, 1);
    grid.At(0, 0, 0) = 50;
    grid.Normals = {0};
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({grid})));
    const Vector3 n = Voxel_Normal_Set(1)[0];
    const Vector3 facing(n.X * 1.001f, n.Y * 1.001f, n.Z * 1.001f);
    const Vector3 away(-n.X, -n.Y, -n.Z);

    Voxel_Light_Section(lib, 0, 0, Identity(), facing);
    EXPECT_EQ(VoxelNormalLevels[0], 16);
    EXPECT_EQ(VoxelNormalLevels[253], 16);
    EXPECT_EQ(VoxelNormalLevels[255], 16);
    Voxel_Light_Section(lib, 0, 0, Identity(), away);
    EXPECT_EQ(VoxelNormalLevels[0], 0);

    // Light and eye both along the normal: a perfect highlight.
    // An eye matrix whose third row is the normal, so that the view's
    // (0, 0, 1) turned back into the section is the normal.
    const Vector3 axis_x = std::fabs(n.Z) < 0.9f ? Vector3(n.Y, -n.X, 0) : Vector3(1, 0, 0);
    const float lx = std::sqrt(axis_x.X * axis_x.X + axis_x.Y * axis_x.Y + axis_x.Z * axis_x.Z);
    const Vector3 ux(axis_x.X / lx, axis_x.Y / lx, axis_x.Z / lx);
    const Vector3 uy(n.Y * ux.Z - n.Z * ux.Y, n.Z * ux.X - n.X * ux.Z, n.X * ux.Y - n.Y * ux.X);
    const Matrix3D eye(ux.X, ux.Y, ux.Z, 0, uy.X, uy.Y, uy.Z, 0, n.X, n.Y, n.Z, 0);
    Voxel_Light_Section_Specular(lib, 0, 0, Identity(), eye, n, 1.0f);
    EXPECT_EQ(VoxelNormalLevels[0], 31);
    Voxel_Light_Section_Specular(lib, 0, 0, Identity(), eye, away, 1.0f);
    EXPECT_LE(VoxelNormalLevels[0], 1);

    // Shaded drawing goes through the shade table of the voxel's level.
    Voxel_Light_Section(lib, 0, 0, Identity(), facing);
    VoxelShadeTables[16 * 256 + 50] = 77;
    VoxelShading = true;
    Voxel_Draw_Section(lib, 0, 0, Identity());
    Voxel_Render_Rect();
    const std::map<Pixel, int> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.begin()->second, 77);
}

}  // namespace
