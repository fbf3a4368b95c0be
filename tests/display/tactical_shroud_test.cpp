/*
 * Checks which border frame Tactical::Cell_Shroud_Frame picks for a cell under the shroud or the
 * fog. The fixture builds a map for a test, and Cover then rewrites one layer's flags on a 3 x 3
 * block, so many neighbour masks can be tried on the same map. Hand-picked masks come first, then
 * the centre's own flags, a sweep over the 256 masks, the independence of the two layers and the
 * edge of the map.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"

namespace {

// Neighbour offsets in mask-bit order: 0x01 is (+1, -1), then clockwise.
constexpr int32_t NeighbourDX[8] = {+1, +1, +1, 0, -1, -1, -1, 0};
// Odd bits are the sides and even bits the corners, so 0xAA means the four sides and 0x55 the four
// corners. Bit 7, for example, is (0, -1).
constexpr int32_t NeighbourDY[8] = {-1, 0, +1, +1, +1, 0, -1, -1};

const Cell Centre(12, 12);

class ShroudFrameTest : public MapTest {
protected:
    ShroudFrameTest()
    {
        Make_Map(16, 16);
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                EXPECT_TRUE(TheMap.Cell_Exists(Cell(Centre.X + dx, Centre.Y + dy)));
            }
        }
    }

    // Opens the centre and its neighbours for the shroud or the fog, then
    // covers the neighbours named by the mask.
    static void Cover(unsigned mask, bool fog)
    {
        // The block is opened first so that nothing covered by an earlier mask remains; the loops
        // over masks rely on this.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                Open(*TheMap[Cell(Centre.X + dx, Centre.Y + dy)], fog, true);
            }
        }
        for (int32_t bit = 0; bit < 8; ++bit) {
            if (mask & (1u << bit)) {
                Open(*TheMap[Cell(Centre.X + NeighbourDX[bit], Centre.Y + NeighbourDY[bit])], fog, false);
            }
        }
    }

    // A layer's two bits are set or cleared together. The shroud keeps its pair in Flags and the
    // fog in Flags2, so working on one leaves the other as it was.
    static void Open(CellClass& cell, bool fog, bool open)
    {
        uint32_t& flags = fog ? cell.Flags2 : cell.Flags;
        const uint32_t bits = fog ? CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS : CELL_MAPPED | CELL_SEEN;
        flags = open ? flags | bits : flags & ~bits;
    }
};

TEST_F(ShroudFrameTest, EachCoveredNeighbourPicksItsFrame)
{
    struct Case {
        unsigned Mask;
        int8_t Frame;
    };
    for (bool fog : {false, true}) {
        // Covered sides add up: 1 for (0, -1), 2 for (+1, 0), 4 for (0, +1) and 8 for (-1, 0), so
        // mask 0x82 gives 2 + 1 = 3. Four covered sides give -2 instead of the sum 15.
        for (const Case& c : {
                 Case{0x00, -1},         // all open
                 Case{0x01, 33},         // (+1, -1) alone
                 Case{0x02, 2},          // (+1, 0)
                 Case{0x03, 2},          // the straight side hides its corner
                 Case{0x04, 34},         // (+1, +1)
                 Case{0x08, 4},          // (0, +1)
                 Case{0x10, 35},         // (-1, +1)
                 Case{0x20, 8},          // (-1, 0)
                 Case{0x40, 32},         // (-1, -1)
                 Case{0x80, 1},          // (0, -1)
                 Case{0x83, 3},          // like 0x82
                 Case{0x82, 3},          //
                 Case{0x55, 46},         // the four corners
                 Case{0xAA, -2},         // the four sides
                 Case{0xFF, -2},         // everything
             }) {
            Cover(c.Mask, fog);
            EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, fog), c.Frame) << "mask " << c.Mask << " fog " << fog;
        }
    }
}

TEST_F(ShroudFrameTest, CoveredCentreIsBlackUnlessMarkedEdgeless)
{
    struct Case {
        bool Fog;
        uint32_t Flags, Flags2;
        int8_t Frame;
    };
    for (const Case& c : {
             Case{false, 0, 0, -2},
             Case{false, CELL_SEEN, 0, -1},
             Case{false, 0, CELL2_FOG_EDGELESS | CELL2_FOG_CLEAR, -2},
             Case{true, 0, 0, -2},
             Case{true, 0, CELL2_FOG_EDGELESS, -1},
             Case{true, CELL_MAPPED | CELL_SEEN, 0, -2},
         }) {
        // The neighbours are open here, so only the centre's flags, replaced outright below, can
        // change the answer.
        Cover(0, c.Fog);
        CellClass& cell = *TheMap[Centre];
        cell.Flags = c.Flags;
        cell.Flags2 = c.Flags2;
        EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, c.Fog), c.Frame) << c.Flags << " " << c.Flags2;
    }
}

// The straight neighbours decide: every mask answers as it does without the
// corners next to a covered side, and those reduced masks give distinct
// answers.
TEST_F(ShroudFrameTest, CornersCountOnlyBesideOpenSides)
{
    // Drops a corner bit when a side next to it is covered. For 0x83, corner 0 lies between the
    // sides at bits 1 and 7, so 0x01 goes and 0x82 remains.
    const auto reduced = [](unsigned mask) {
        for (int32_t corner = 0; corner < 8; corner += 2) {
            const unsigned after = 1u << ((corner + 1) % 8);
            const unsigned before = 1u << ((corner + 7) % 8);
            if (mask & (after | before)) {
                mask &= ~(1u << corner);
            }
        }
        return mask;
    };
    std::map<unsigned, int8_t> by_reduced;
    std::set<int8_t> answers;
    for (unsigned mask = 0; mask < 256; ++mask) {
        Cover(mask, false);
        const int8_t frame = Tactical::Cell_Shroud_Frame(Centre, false);
        EXPECT_EQ(frame == -2, (mask & 0xAA) == 0xAA) << mask;
        EXPECT_NE(frame, 15) << mask;
        EXPECT_GE(frame, -2) << mask;
        EXPECT_LE(frame, 46) << mask;
        // emplace keeps the first frame stored for a reduced mask, and later masks with the same
        // reduction are compared with it.
        const auto [it, fresh] = by_reduced.emplace(reduced(mask), frame);
        EXPECT_EQ(it->second, frame) << mask;
        answers.insert(frame);
    }
    // -1, -2 and the 45 edge frames.
    EXPECT_EQ(by_reduced.size(), 47u);
    // A corner counts only with both its sides open: 16 corner sets with no side covered, 4 x 4
    // with one, 4 x 2 with two adjacent, 2 with two opposite, 4 with three and 1 with four make
    // 47. Equal sizes mean that no two reduced masks share a frame.
    EXPECT_EQ(answers.size(), 47u);
}

TEST_F(ShroudFrameTest, FogAndShroudReadTheirOwnFlags)
{
    // Shroud open with the fog covered around, and the other way round.
    Cover(0, false);
    Cover(0xFF, true);
    EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, false), -1);
    EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, true), -2);
    Cover(0xFF, false);
    Cover(0, true);
    EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, false), -2);
    EXPECT_EQ(Tactical::Cell_Shroud_Frame(Centre, true), -1);
}

TEST_F(ShroudFrameTest, NeighbourOffTheMapIsJudgedByTheNullCell)
{
    // Find an open cell on the map's edge with a neighbour lacking a cell.
    Cell edge;
    // Stays -1 until a gap is found; both outer loops test it because the break leaves only the
    // innermost.
    int32_t missing = -1;
    for (int32_t y = 0; y < MapClass::GRID_SIDE && missing < 0; ++y) {
        for (int32_t x = 0; x < MapClass::GRID_SIDE && missing < 0; ++x) {
            if (!TheMap.Cell_Exists(Cell(x, y))) {
                continue;
            }
            for (int32_t bit = 0; bit < 8; ++bit) {
                if (!TheMap.Cell_Exists(Cell(x + NeighbourDX[bit], y + NeighbourDY[bit]))) {
                    edge = Cell(x, y);
                    missing = bit;
                    break;
                }
            }
        }
    }
    ASSERT_GE(missing, 0);
    // With the existing cells mapped, NullCell's flag is the only thing that differs between the
    // two answers below.
    for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
        for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
            if (TheMap.Cell_Exists(Cell(x, y))) {
                TheMap[Cell(x, y)]->Flags |= CELL_MAPPED;
            }
        }
    }
    TheMap.NullCell.Flags &= ~CELL_MAPPED;
    EXPECT_NE(Tactical::Cell_Shroud_Frame(edge, false), -1);
    TheMap.NullCell.Flags |= CELL_MAPPED;
    EXPECT_EQ(Tactical::Cell_Shroud_Frame(edge, false), -1);
}

}  // namespace
