/*
 * Checks the loader of voxel models, in which a section stores its columns as spans of filled
 * voxels, found through two tables of start and end offsets. Small grids go through the project's
 * writer and are read back field by field, and a model written out by hand pins the layout. The
 * later tests change single values in good files to show which ones the loader accepts and which
 * it refuses, and that a refused model leaves nothing allocated and the file closed.
 */
#include "graphics/voxel/vox_lib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/voxel/voxel_palette.h"
#include "graphics/voxel/voxel_span.h"
#include "voxel_test_util.h"

namespace {

// A 2x3x4 grid: column (1, 2) holds voxels at z 1 and 2, column (0, 0) one
// at z 3 (the top); the rest are empty.
VoxelGrid Sample(int normals_mode)
{
    // Column (x, y) has index x + 2y in this grid, so (1, 2) is column 5, the last one. The bounds
    // and the offset all differ, so that two fields read in swapped order would show.
    VoxelGrid grid(2, 3, 4, normals_mode);
    grid.At(1, 2, 1) = 10;
    grid.At(1, 2, 2) = 11;
    grid.At(0, 0, 3) = 12;
    grid.Scale = 0.25f;
    grid.Transform.Row[0][3] = 5;
    grid.MinBounds = Vector3(-1, -2, -3);
    grid.MaxBounds = Vector3(4, 5, 6);
    return grid;
}

TEST(VoxLibTest, ReadsRecordsAndSpansInBothNormalsModes)
{
    // Palette blocks stand between the header and the sections, so their number moves everything
    // behind them.
    for (int palettes : {0, 1, 3}) {
        VoxLibClass lib;
        ASSERT_TRUE(Load_Model(lib, Model_Of({Sample(0), Sample(2)}, palettes))) << palettes;
        ASSERT_EQ(lib.SectionCount, 2u);
        ASSERT_EQ(lib.RecordCount, 2u);
        for (int section = 0; section < 2; ++section) {
            const VoxelSectionRecord* r = lib.Section_Record(section);
            ASSERT_NE(r, nullptr);
            // The record is found through the section's FirstRecord, not by using the section
            // number as an index.
            EXPECT_EQ(r, &lib.Records[lib.Section_Header(section)->FirstRecord]);
            EXPECT_EQ(r->XSize, 2);
            EXPECT_EQ(r->YSize, 3);
            EXPECT_EQ(r->ZSize, 4);
            EXPECT_EQ(r->NormalsMode, section == 0 ? 0 : 2);
            EXPECT_FLOAT_EQ(r->Scale, 0.25f);
            EXPECT_FLOAT_EQ(r->Transform.Row[0][3], 5);
            // The file holds only the lowest and highest points; the loader makes the eight
            // corners from them. Corners 0 and 2 have the low z, 4 and 7 the high one.
            EXPECT_EQ(r->Corners[0], Vector3(4, 5, -3));
            EXPECT_EQ(r->Corners[2], Vector3(-1, -2, -3));
            EXPECT_EQ(r->Corners[4], Vector3(4, 5, 6));
            EXPECT_EQ(r->Corners[7], Vector3(-1, 5, 6));
            Vector3 centre;
            lib.Section_Center(centre, section);
            // The middle of the bounds: (-1 + 4) / 2, (-2 + 5) / 2 and (-3 + 6) / 2 are 1.5 each.
            EXPECT_EQ(centre, Vector3(1.5f, 1.5f, 1.5f));

            // Empty columns are -1 in both tables.
            EXPECT_EQ(Span_Entry(r->SpanStarts, 1), -1);
            EXPECT_EQ(Span_Entry(r->SpanEnds, 1), -1);
            // Column (1, 2): skip 1, two voxels, then the count-0 segment
            // over the empty top voxel.
            const int vb = section == 0 ? 1 : 2;
            const uint8_t* d = r->SpanData + Span_Entry(r->SpanStarts, 2 * 2 + 1);
            EXPECT_EQ(d[0], 1);
            EXPECT_EQ(d[1], 2);
            EXPECT_EQ(d[2], 10);
            EXPECT_EQ(d[2 + vb], 11);
            // The count is repeated after the voxels, so a column can also be walked from its end.
            // The heights add up to the section's: 1 skipped, 2 filled, 1 skipped, 0 filled make
            // 4.
            EXPECT_EQ(d[2 + 2 * vb], 2);
            EXPECT_EQ(d[3 + 2 * vb], 1);
            EXPECT_EQ(d[4 + 2 * vb], 0);
            // The end table points at the last byte of the column, the repeated count, not one
            // past it.
            EXPECT_EQ(r->SpanData + Span_Entry(r->SpanEnds, 5), d + 5 + 2 * vb);
        }
        // A section number or a record number past the last gives null, not a neighbouring record.
        EXPECT_EQ(lib.Section_Record(2), nullptr);
        EXPECT_EQ(lib.Section_Record(0, 2), nullptr);
        EXPECT_GT(lib.Memory_Size(), lib.BodySize);
    }
}

// The example of vox_lib.h, byte by byte.
std::vector<uint8_t> Example_Model()
{
    // The pieces add up to 164 bytes: a 32-byte header, 28 for the section, 12 for the body and 92
    // for the record at the end.
    std::vector<uint8_t> b;
    Append_Name(b, "Voxel Animation");
    // Palette blocks, sections, records, body size.
    for (uint32_t v : {0u, 1u, 1u, 12u}) {
        Append_LE32(b, v);
    }
    Append_Name(b, "S");
    // First record, the kept fields; then the body: span start, span end, the span.
    for (uint32_t v : {0u, 1u, 0u, 0u, 3u}) {
        Append_LE32(b, v);
    }
    // One column: skip 1, one voxel of color 5, and the count again.
    b.insert(b.end(), {1, 1, 5, 1});
    // Tables and data, scale, transform, corners.
    for (uint32_t v : {0u, 4u, 8u, FLOAT_1,
                       FLOAT_1, FLOAT_0, FLOAT_0, FLOAT_0, FLOAT_0, FLOAT_1, FLOAT_0, FLOAT_0, FLOAT_0, FLOAT_0, FLOAT_1, FLOAT_0,
                       FLOAT_MINUS_HALF, FLOAT_MINUS_HALF, FLOAT_MINUS_1, FLOAT_HALF, FLOAT_HALF, FLOAT_1}) {
        Append_LE32(b, v);
    }
    b.insert(b.end(), {1, 1, 2, 0});
    return b;
}

TEST(VoxLibTest, LayoutExampleIsWhatTheWriterWritesAndTheLoaderReads)
{
    const std::vector<uint8_t> bytes = Example_Model();
    ASSERT_EQ(bytes.size(), 164u);
    // The defaults of the grid supply the rest of the record: scale 1, an identity transform, and
    // bounds of half the size on either side of 0.
    VoxelGrid grid(1, 1, 2);
    grid.At(0, 0, 1) = 5;
    EXPECT_EQ(Model_Of({grid}), bytes);

    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, bytes));
    EXPECT_EQ(lib.BodySize, 12u);
    const VoxelSectionRecord* r = lib.Section_Record(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ZSize, 2);
    EXPECT_EQ(r->Scale, 1.0f);
    EXPECT_EQ(r->Transform.Row[2][2], 1.0f);
    EXPECT_EQ(r->Corners[2], Vector3(-0.5f, -0.5f, -1));
    EXPECT_EQ(r->Corners[4], Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(Span_Entry(r->SpanEnds, 0), 3);
    EXPECT_EQ(r->SpanData[Span_Entry(r->SpanStarts, 0) + 2], 5);
}

TEST(VoxLibTest, ClosingSpansOfNothingMayFollowAFilledColumn)
{
    // The example's column with more spans after its one span, and its
    // span end moved to end.
    const auto with_tail = [](std::vector<uint8_t> tail, int32_t end) {
        // The new bytes go in at the end of the body, so the table offsets, which count from the
        // body's start, stay valid. The body size in the header must grow with them, or the
        // closing record would be looked for too early.
        std::vector<uint8_t> bytes = Example_Model();
        const size_t body = 60;
        const size_t data_end = body + 12;
        bytes.insert(bytes.begin() + std::ptrdiff_t(data_end), tail.begin(), tail.end());
        Write_LE32(&bytes[28], uint32_t(12 + tail.size()));
        Write_LE32(&bytes[body + 4], uint32_t(end));
        return bytes;
    };
    // The column is 2 high and its first span already fills it: 1 skipped and 1 voxel. More spans
    // may follow only if they add no height. The span data has 7 bytes with a tail of three, so
    // end 6 is the last that fits and 8 lies outside.
    const struct {
        const char* What;
        std::vector<uint8_t> Bytes;
        bool Loads;
    } cases[] = {
        {"one closing span", with_tail({0, 0, 0}, 6), true},
        {"two closing spans", with_tail({0, 0, 0, 0, 0, 0}, 9), true},
        {"bytes after the span end", with_tail({0, 0, 0}, 3), true},
        {"a voxel past the height", with_tail({0, 1, 7, 1}, 7), false},
        {"a skip past the height", with_tail({1, 0, 0}, 6), false},
        {"counts disagree", with_tail({0, 0, 1}, 6), false},
        {"span end inside a closing span", with_tail({0, 0, 0}, 5), false},
        {"span end past the body", with_tail({0, 0, 0}, 8), false},
    };
    for (const auto& c : cases) {
        VoxLibClass lib;
        EXPECT_EQ(Load_Model(lib, c.Bytes), c.Loads) << c.What;
    }
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, cases[0].Bytes));
    // The voxel is still read from the first span; the closing one after it does not disturb it.
    EXPECT_EQ(lib.Section_Record(0)->SpanData[2], 5);
}

TEST(VoxLibTest, PaletteFlagLoadsTheFirstBlock)
{
    // The first block is a grey ramp in which color i is grey i, and the second is filled with 9,
    // so the value read back tells which block was loaded.
    std::vector<VoxelPaletteBlock> blocks(2);
    blocks[0].RemapStart = 16;
    blocks[0].RemapEnd = 31;
    for (int i = 0; i < 768; ++i) {
        blocks[0].Colors[i] = uint8_t(i / 3);
        blocks[1].Colors[i] = 9;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Build_Voxel_Model({{"S", {Sample(1)}}}, blocks, bytes));
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, bytes, true));
    EXPECT_EQ(VoxelPalette[3 * 200], 200);
    // Shade tables rebuilt: grey 100 at level 16 is grey 140.
    EXPECT_EQ(VoxelShadeTables[16 * 256 + 100], 140);
}

TEST(VoxLibTest, ClearAndReloadAndResetBounds)
{
    // Clearing an object that never loaded anything must work, and so must doing it twice.
    VoxLibClass never;
    never.Clear();
    never.Clear();
    VoxLibClass lib;
    ASSERT_TRUE(Load_Model(lib, Model_Of({Sample(0)})));
    // Loading over a loaded model replaces it; no separate Clear is needed between them.
    ASSERT_TRUE(Load_Model(lib, Model_Of({Sample(0), Sample(0), Sample(0)})));
    EXPECT_EQ(lib.SectionCount, 3u);
    lib.Reset_Bounds();
    // The new bounds come from the grid size alone, centred on 0: sizes 2, 3 and 4 give 1, 1.5 and
    // 2 on either side. The stored scale of 0.25 plays no part. The middle record is checked to
    // show that the reset goes beyond the first.
    EXPECT_EQ(lib.Records[1].Corners[2], Vector3(-1, -1.5f, -2));
    EXPECT_EQ(lib.Records[1].Corners[4], Vector3(1, 1.5f, 2));
    lib.Clear();
    EXPECT_EQ(lib.Body, nullptr);
    EXPECT_EQ(lib.Section_Record(0), nullptr);
}

TEST(VoxLibTest, RefusesMalformedModels)
{
    const std::vector<uint8_t> good = Model_Of({Sample(0)});
    // The positions of the parts are worked out from the file itself, and the size check after
    // them fails at once if the layout assumed here no longer holds.
    const uint32_t body_size = Read_LE32(&good[28]);
    const size_t body = 32 + 28;
    const size_t tailer = body + body_size;
    ASSERT_EQ(good.size(), tailer + 92);
    // Column 5's spans follow column 0's four bytes after the two tables.
    const size_t column = body + 2 * 3 * 4 * 2 + 4;

    struct Case {
        const char* Name;
        // Plain function pointers are enough, since the lambdas capture nothing; the offsets come
        // in as arguments instead.
        void (*Break)(std::vector<uint8_t>&, size_t body, size_t tailer, size_t column);
    };
    // A case damages one thing in an otherwise good file. In the closing record, offset 0 is the
    // start table, 8 the span data, 90 the height and 91 the normals mode. Heights 3 and 5 both
    // fail because the spans add up to exactly 4. The end table begins 24 bytes into the body,
    // after six start entries of four bytes; -1 there marks a column as empty while its start
    // entry says it is filled.
    const Case cases[] = {
        {"short header", [](auto& b, size_t, size_t, size_t) { b.resize(20); }},
        {"short tailer", [](auto& b, size_t, size_t, size_t) { b.pop_back(); }},
        {"huge counts", [](auto& b, size_t, size_t, size_t) { Write_LE32(&b[20], 0x40000000); }},
        {"first record past the records", [](auto& b, size_t, size_t, size_t) { Write_LE32(&b[32 + 16], 1); }},
        {"span-start table outside the body", [](auto& b, size_t, size_t t, size_t) { Write_LE32(&b[t], 0x7FFFFFF0); }},
        {"span data outside the body", [](auto& b, size_t, size_t t, size_t) { Write_LE32(&b[t + 8], 0x1000); }},
        {"normals mode 5", [](auto& b, size_t, size_t t, size_t) { b[t + 91] = 5; }},
        {"column taller than the section", [](auto& b, size_t, size_t t, size_t) { b[t + 90] = 3; }},
        {"column shorter than the section", [](auto& b, size_t, size_t t, size_t) { b[t + 90] = 5; }},
        {"span start past the data", [](auto& b, size_t body, size_t, size_t) { Write_LE32(&b[body], 0x100000); }},
        {"span end not at the last byte", [](auto& b, size_t body, size_t, size_t) { Write_LE32(&b[body + 24], 1); }},
        {"only one table empty", [](auto& b, size_t body, size_t, size_t) { Write_LE32(&b[body + 24], 0xFFFFFFFF); }},
        {"counts disagree", [](auto& b, size_t, size_t, size_t c) { b[c + 4] = 1; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.Break(bytes, body, tailer, column);
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        VoxLibClass lib(file);
        EXPECT_TRUE(lib.Failed) << c.Name;
        EXPECT_EQ(lib.Body, nullptr) << c.Name;
        // The loader must close the file on the way out of a failure too.
        EXPECT_FALSE(file.Is_Open()) << c.Name;
    }
    VoxLibClass lib;
    // The unchanged bytes load, so the refusals above come from the damage and not from the
    // sample.
    EXPECT_TRUE(Load_Model(lib, good));
}

}  // namespace
