/*
 * Checks the loader of motion files, which hold one matrix for each section in each frame. Test
 * files come from the project's own writer, filled with numbers that tell which matrix and element
 * a value came from; one file is also written out by hand to pin the layout. The rest covers the
 * scaling of translations and the refusal of files whose counts do not fit their size.
 */
#include "graphics/voxel/mot_lib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "voxel_test_util.h"

namespace {

// Element (r, c) becomes base + 4r + c, so a value names its own position.
Matrix3D Numbered(float base)
{
    Matrix3D m;
    for (int k = 0; k < 12; ++k) {
        m.Row[k / 4][k % 4] = base + float(k);
    }
    return m;
}

// Matrices lie frame by frame, with the sections in order inside a frame. Matrix i counts from 100
// i, so 509 can only be matrix 5, row 2, column 1.
std::vector<uint8_t> Motion(int frames, int sections)
{
    std::vector<Matrix3D> matrices;
    for (int i = 0; i < frames * sections; ++i) {
        matrices.push_back(Numbered(float(i * 100)));
    }
    std::vector<uint8_t> out;
    Build_Voxel_Motion(frames, sections, matrices, out);
    return out;
}

TEST(MotLibTest, ReadsMatricesByFrameAndSection)
{
    MotLibClass lib;
    ASSERT_TRUE(Load_Motion(lib, Motion(2, 3)));
    EXPECT_EQ(lib.FrameCount, 2u);
    EXPECT_EQ(lib.SectionCount, 3u);
    // Frame 1, section 2 is matrix 5.
    EXPECT_EQ(lib.Matrices[1 * 3 + 2].Row[2][1], 509.0f);

    MotLibClass one;
    const std::vector<uint8_t> bytes = Motion(1, 4);
    // A 24-byte header, 16 bytes for each section name, and 48 for each matrix of 12 floats.
    EXPECT_EQ(bytes.size(), 24u + 4 * 16 + 4 * 48);
    EXPECT_TRUE(Load_Motion(one, bytes));
}

TEST(MotLibTest, LayoutExampleIsWhatTheWriterWritesAndTheLoaderReads)
{
    // The example of mot_lib.h, byte by byte.
    std::vector<uint8_t> bytes;
    Append_Name(bytes, "Voxel Motion");
    Append_LE32(bytes, 1);
    Append_LE32(bytes, 1);
    Append_Name(bytes, "SECTION0");
    // The matrix is stored row by row, so the 2 in fourth place is the x translation set in
    // Row[0][3] below.
    for (uint32_t v : {FLOAT_1, FLOAT_0, FLOAT_0, FLOAT_2, FLOAT_0, FLOAT_1, FLOAT_0, FLOAT_0, FLOAT_0, FLOAT_0,
                       FLOAT_1, FLOAT_0}) {
        Append_LE32(bytes, v);
    }
    ASSERT_EQ(bytes.size(), 88u);
    Matrix3D moved;
    moved.Make_Identity();
    moved.Row[0][3] = 2;
    std::vector<uint8_t> written;
    ASSERT_TRUE(Build_Voxel_Motion(1, 1, {moved}, written));
    EXPECT_EQ(written, bytes);

    MotLibClass lib;
    ASSERT_TRUE(Load_Motion(lib, bytes));
    EXPECT_EQ(0, std::memcmp(&lib.Matrices[0], &moved, sizeof(Matrix3D)));
}

TEST(MotLibTest, ScalesTranslationsOnly)
{
    MotLibClass lib;
    ASSERT_TRUE(Load_Motion(lib, Motion(2, 2)));
    const Matrix3D expected = Numbered(300);
    // A factor of 1 must leave the matrix identical to the bit. The factor 2 then changes only the
    // last column: Row[0][3] goes from 303 to 606.
    lib.Scale_Translations(1);
    EXPECT_EQ(0, std::memcmp(&lib.Matrices[3], &expected, sizeof(Matrix3D)));
    lib.Scale_Translations(2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(lib.Matrices[3].Row[r][c], expected.Row[r][c] * (c == 3 ? 2 : 1));
        }
    }
}

TEST(MotLibTest, RefusesShortAndOversizedFiles)
{
    std::vector<uint8_t> bytes = Motion(2, 2);
    struct Case {
        const char* Name;
        uint32_t Frames, Sections;
        size_t Size;
    };
    // 0x80000000 x 4 is 2 to the 33rd, which is 0 in 32 bits. A size computed that way would ask
    // for no matrices and accept the file.
    const Case cases[] = {
        {"short header", 2, 2, 20},
        {"short matrix", 2, 2, bytes.size() - 1},
        // 0x10000 x 0x5556 x 48 wraps 32 bits to a few kilobytes.
        {"size past 32 bits", 0x10000, 0x5556, bytes.size()},
        {"frames x sections past 32 bits", 0x80000000, 4, bytes.size()},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> broken = bytes;
        // The counts are written before the cut, because a file of 20 bytes no longer has a byte
        // at offset 20.
        Write_LE32(&broken[16], c.Frames);
        Write_LE32(&broken[20], c.Sections);
        broken.resize(c.Size);
        RAMFileClass file(broken.data(), int32_t(broken.size()));
        MotLibClass lib(file);
        EXPECT_TRUE(lib.Failed) << c.Name;
        EXPECT_EQ(lib.Matrices, nullptr) << c.Name;
        // Clearing must work on an object whose load failed, and again on one already cleared.
        lib.Clear();
        lib.Clear();
    }
}

}  // namespace
