#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "world/test_world.h"

namespace {

constexpr const char* FLAT =
    "world pick\n"
    "picture\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n";

Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// Which cell's image covers a cell: the cell itself unless a cell in front
// of it (higher X and Y) stands high enough for its image to reach back over
// it. The cells set here are offsets from the asked cell (2, 2).
TEST(CoveringCell, HigherGroundInFrontCoversACell)
{
    struct Raised {
        int32_t DX, DY;
        int8_t Level;
        uint32_t Flags2;
    };
    struct Case {
        const char* Name;
        std::vector<Raised> Cells;
        Cell Expected;  // offset
    };
    const Case cases[] = {
        {"flat", {}, Cell(0, 0)},
        {"one level, next cell", {{1, 1, 1, 0}}, Cell(1, 1)},
        {"two levels, next cell", {{1, 1, 2, 0}}, Cell(1, 1)},
        {"two levels, two cells away", {{2, 2, 2, 0}}, Cell(0, 0)},
        {"three levels, two cells away", {{2, 2, 3, 0}}, Cell(2, 2)},
        {"the farther one first", {{1, 1, 1, 0}, {2, 2, 3, 0}}, Cell(2, 2)},
        {"same height", {{0, 0, 1, 0}, {1, 1, 1, 0}}, Cell(0, 0)},
        {"one above a raised cell", {{0, 0, 1, 0}, {1, 1, 2, 0}}, Cell(1, 1)},
        {"lower ground in front", {{0, 0, 2, 0}}, Cell(0, 0)},
        {"off the diagonal", {{1, 0, 4, 0}, {0, 1, 4, 0}}, Cell(0, 0)},
        {"deck, cell not at bridge level", {{1, 1, 0, CELL2_BRIDGE_DECK}}, Cell(0, 0)},
        {"deck in front of a bridge-level cell", {{0, 0, 0, CELL2_BRIDGE_LEVEL}, {1, 1, 0, CELL2_BRIDGE_DECK}},
         Cell(1, 1)},
        {"deck two cells away", {{0, 0, 0, CELL2_BRIDGE_LEVEL}, {2, 2, 0, CELL2_BRIDGE_DECK}}, Cell(2, 2)},
    };
    TestWorld w = TestWorld::From_Text(FLAT);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell asked = w.At(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const Raised& r : c.Cells) {
            w.Cell(2 + r.DX, 2 + r.DY).Level = r.Level;
            w.Cell(2 + r.DX, 2 + r.DY).Flags2 |= r.Flags2;
        }
        const Cell expected = w.At(2 + c.Expected.X, 2 + c.Expected.Y);
        EXPECT_EQ(Tactical::Covering_Cell(Centre_Of(asked)), expected);
        // Anywhere in the cell, at any height.
        EXPECT_EQ(Tactical::Covering_Cell(Coordinate(asked.X * 256 + 3, asked.Y * 256 + 250, 900)), expected);
        for (const Raised& r : c.Cells) {
            w.Cell(2 + r.DX, 2 + r.DY).Level = 0;
            w.Cell(2 + r.DX, 2 + r.DY).Flags2 &= ~r.Flags2;
        }
    }
}

// Heights as the world's reader sets them: the ground just behind the raised
// block is hidden by its corner, the block's own cells and the ground beside
// it are not.
TEST(CoveringCell, OnAGeneratedPlateau)
{
    TestWorld w = TestWorld::From_Text(std::string(FLAT) +
                                       "levels\n"
                                       "00000000\n"
                                       "00000000\n"
                                       "00000000\n"
                                       "00011100\n"
                                       "00011100\n"
                                       "00000000\n"
                                       "00000000\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(w.Cell(3, 3).Level, 1) << w.Dump();
    struct Case {
        int32_t Col, Row, CoverCol, CoverRow;
    };
    const Case cases[] = {
        {2, 2, 3, 3}, {2, 3, 3, 4}, {4, 2, 5, 3}, {3, 3, 3, 3}, {4, 4, 4, 4},
        {1, 1, 1, 1}, {2, 1, 2, 1}, {6, 2, 6, 2}, {5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
        EXPECT_EQ(Tactical::Covering_Cell(Centre_Of(w.At(c.Col, c.Row))), w.At(c.CoverCol, c.CoverRow));
    }
}

}  // namespace
