/*
 * Tests the smoothing of map heights as a session: MapSmooth_Begin builds a grid of corner points
 * from the map, MapSmooth_Step moves corners by one level and drags their neighbours along, and
 * MapSmooth_Finish writes the result to the cells and drops the grid. Heights count 15 to a level,
 * so the level 4 map starts at 60. Grid, map, tile numbers and undo limit are globals, which the
 * fixture sets up and cleans away around each test. Cells must be blocked before Begin, since that
 * is when points become fixed.
 */
#include "mapgen/map_smooth.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/random.h"
#include "map/generator/rmg_grid.h"
#include "map/map_fixture.h"
#include "map/theater/tile_sets.h"

namespace {

class Smoothing : public MapTest {
protected:
    void SetUp() override
    {
        Make_Map(20, 20, 4);
        KeptClear = ClearTile;
        KeptRamp = RampBase;
        // Known tile numbers let the Finish test name its results: flat cells get 7, and slope s
        // gets 100 + s - 1, so slope 5 gives 104.
        ClearTile = 7;
        RampBase = 100;
    }
    void TearDown() override
    {
        // Closes the grid of tests that leave it open; after the Finish test there is none left,
        // so this call must also work without one. It comes before the tile numbers are put back
        // because Finish writes tiles from them.
        MapSmooth_Finish();
        RMG_Grid_Free();
        MapSmooth_Undo_Limit = 1 << 24;
        ClearTile = KeptClear;
        RampBase = KeptRamp;
    }

    // A copy of all heights in grid order, so that entry k belongs to SmoothGrid[k]. Tests take
    // one before a step to find out what it moved.
    static std::vector<int32_t> Heights()
    {
        std::vector<int32_t> heights;
        for (int32_t k = 0; k < SmoothGridWidth * SmoothGridHeight; ++k) {
            heights.push_back(SmoothGrid[k].Height);
        }
        return heights;
    }
    // Takes map coordinates and subtracts the grid's origin: with origin (3, 2) and width 10,
    // point (5, 4) is entry 2 * 10 + 2 = 22. There is no range check, so the point must lie in the
    // grid.
    static SmoothPointStruct& At(int32_t x, int32_t y)
    {
        return SmoothGrid[(y - SmoothGridY0) * SmoothGridWidth + (x - SmoothGridX0)];
    }
    // Cells are stored in rows of 512, so cell (3, 2) is entry 1027. The entry is dereferenced
    // unchecked and must hold a cell.
    static CellClass& Map_Cell(const Cell& c) { return *TheMap.Cells[(c.Y << 9) + c.X]; }
    static std::vector<Cell> Map_Cells()
    {
        std::vector<Cell> cells;
        // The iterator belongs to the map, so it is rewound first or the list could begin midway.
        TheMap.Reset_Cell_Iterator();
        while (CellClass* const cell = TheMap.Next_Cell()) {
            cells.push_back(cell->MapCoords);
        }
        return cells;
    }

    int32_t KeptClear = 0;
    int32_t KeptRamp = 0;
};

TEST_F(Smoothing, BeginReadsTheMapAndFixesPointsOutsideIt)
{
    MapSmooth_Begin();
    ASSERT_NE(SmoothGrid, nullptr);
    // A row of n cells has n + 1 corner points, hence one more in each direction.
    EXPECT_EQ(SmoothGridWidth, TheMap.CellBounds.Width + 1);
    EXPECT_EQ(SmoothGridHeight, TheMap.CellBounds.Height + 1);
    // The grid's first point touches no map cell.
    EXPECT_EQ(SmoothGrid[0].Height, 0);
    EXPECT_TRUE(SmoothGrid[0].IsFixed);
    const Cell inner = Cell_With_Room(3);
    EXPECT_EQ(At(inner.X + 1, inner.Y + 1).Height, 60);
    EXPECT_FALSE(At(inner.X + 1, inner.Y + 1).IsFixed);
    EXPECT_EQ(MapSmooth_Cell_Level(Map_Cell(Cell(inner.X + 1, inner.Y + 1))), 4);
}

// Random one-level steps: a step that succeeds leaves every corner it moved
// within a level of its neighbours; one that fails changes no height.
TEST_F(Smoothing, StepsKeepTheOneLevelRuleOrChangeNothing)
{
    // Objects of the map block some cells.
    const std::vector<Cell> cells = Map_Cells();
    // A fixed start makes the run repeatable, so a reported step number can be found again.
    R250RandomClass random(11);
    for (int32_t k = 0; k < 12; ++k) {
        Map_Cell(cells[random(0, int32_t(cells.size()) - 1)]).OverlayTypeIndex = 3;
    }
    MapSmooth_Begin();
    int32_t successes = 0;
    int32_t failures = 0;
    for (int32_t n = 0; n < 600; ++n) {
        const Cell c = cells[random(0, int32_t(cells.size()) - 1)];
        // One draw in three lowers, the others raise.
        const int32_t direction = random(0, 2) == 0 ? -1 : 1;
        const int32_t mask = MapSmooth_Pick_Corners(Map_Cell(c), direction);
        const std::vector<int32_t> before = Heights();
        if (!MapSmooth_Step(direction, c, mask)) {
            ++failures;
            ASSERT_EQ(Heights(), before) << "step " << n;
            continue;
        }
        ++successes;
        // The outermost points are left out so that the 3 x 3 look round each point stays inside
        // the grid.
        for (int32_t y = 1; y + 1 < SmoothGridHeight; ++y) {
            for (int32_t x = 1; x + 1 < SmoothGridWidth; ++x) {
                const SmoothPointStruct& p = SmoothGrid[y * SmoothGridWidth + x];
                // Only moved points are held to the rule: Begin itself may leave wider gaps, as
                // points off the map can be 0 while those on it are 60.
                if (p.Height == before[y * SmoothGridWidth + x]) {
                    continue;
                }
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t d = SmoothGrid[(y + dy) * SmoothGridWidth + x + dx].Height - p.Height;
                        ASSERT_LE(std::abs(d), 15) << "step " << n << " point " << x << "," << y;
                    }
                }
            }
        }
    }
    // Without these counts the test could pass with one of the two outcomes hardly tried.
    EXPECT_GT(successes, 100);
    EXPECT_GT(failures, 10);
}

TEST_F(Smoothing, RaisingAFlatCellDragsItsNeighbours)
{
    MapSmooth_Begin();
    const Cell c = Cell_With_Room(6);
    const Cell mid(c.X + 3, c.Y + 3);
    EXPECT_EQ(MapSmooth_Pick_Corners(Map_Cell(mid), 1), 0xF);
    // The first step takes the corners from 60 to 75, still within a level of the ring. The second
    // takes them to 90, so the ring must follow to 75, and the points beyond it may stay at 60.
    ASSERT_TRUE(MapSmooth_Step(1, mid, 0xF));
    ASSERT_TRUE(MapSmooth_Step(1, mid, MapSmooth_Pick_Corners(Map_Cell(mid), 1)));
    // Two levels up; the ring around drags to one level up.
    EXPECT_EQ(At(mid.X, mid.Y).Height, 90);
    EXPECT_EQ(At(mid.X + 1, mid.Y + 1).Height, 90);
    EXPECT_EQ(At(mid.X - 1, mid.Y).Height, 75);
    EXPECT_EQ(At(mid.X + 2, mid.Y + 2).Height, 75);
    EXPECT_EQ(At(mid.X - 2, mid.Y).Height, 60);
    EXPECT_TRUE(At(mid.X - 1, mid.Y).IsChanged);
    EXPECT_FALSE(At(mid.X - 2, mid.Y).IsChanged);
}

// A corner of a cell that may not be reshaped never moves: an overlay, an
// object or a Reserved record beside the step makes it fail whole.
TEST_F(Smoothing, CellsThatMayNotBeReshapedFixTheirCorners)
{
    // The reserved case writes through RMGCell_At, which needs this grid; TearDown frees it.
    ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
    const Cell c = Cell_With_Room(6);
    const Cell mid(c.X + 3, c.Y + 3);
    // The cell's first corner lies just outside the corners of mid, in the ring that a second rise
    // would have to drag.
    const Cell beside(mid.X + 2, mid.Y);
    MapObject object;
    const struct {
        const char* Name;
        void (*Block)(CellClass& cell, MapObject& object);
        void (*Unblock)(CellClass& cell);
    } cases[] = {
        {"overlay", [](CellClass& cell, MapObject&) { cell.OverlayTypeIndex = 1; },
         [](CellClass& cell) { cell.OverlayTypeIndex = -1; }},
        {"object", [](CellClass& cell, MapObject& o) { cell.FirstObject = &o; },
         [](CellClass& cell) { cell.FirstObject = nullptr; }},
        {"reserved", [](CellClass& cell, MapObject&) { RMGCell_At(cell.MapCoords)->Reserved = true; },
         [](CellClass& cell) { RMGCell_At(cell.MapCoords)->Reserved = false; }},
    };
    for (const auto& k : cases) {
        CellClass& blocked = Map_Cell(beside);
        k.Block(blocked, object);
        EXPECT_FALSE(MapSmooth_Can_Change_Cell(blocked)) << k.Name;
        // Begin reads the map afresh, so each case starts from 60 again: the rise of the case
        // before was never written to the cells.
        MapSmooth_Begin();
        EXPECT_TRUE(At(beside.X, beside.Y).IsFixed) << k.Name;
        // One level up is still within a level of the fixed corner.
        EXPECT_TRUE(MapSmooth_Step(1, mid, 0xF)) << k.Name;
        const std::vector<int32_t> before = Heights();
        // This rise would put mid's corners at 90, two levels above the fixed 60, so the whole
        // step is undone.
        EXPECT_FALSE(MapSmooth_Step(1, mid, 0xF)) << k.Name;
        EXPECT_EQ(Heights(), before) << k.Name;
        EXPECT_EQ(MapSmooth_Cell_Level(blocked), 4) << k.Name;
        k.Unblock(blocked);
    }
}

TEST_F(Smoothing, TheTopHeightStaysButStillPropagates)
{
    MapSmooth_Begin();
    for (int32_t k = 0; k < SmoothGridWidth * SmoothGridHeight; ++k) {
        if (!SmoothGrid[k].IsFixed) {
            SmoothGrid[k].Height = 165;
        }
    }
    const Cell c = Cell_With_Room(6);
    const Cell mid(c.X + 3, c.Y + 3);
    SmoothPointStruct& corner = At(mid.X, mid.Y);
    corner.Height = 180;
    At(mid.X + 1, mid.Y + 1).Height = 150;
    // Mask 1 picks only the corner at (mid.X, mid.Y), which already stands at the top, 180.
    ASSERT_TRUE(MapSmooth_Step(1, mid, 0x1));
    EXPECT_EQ(corner.Height, 180);
    EXPECT_TRUE(corner.IsChanged);
    // The neighbour two levels below was dragged up to one below.
    EXPECT_EQ(At(mid.X + 1, mid.Y + 1).Height, 165);
    EXPECT_TRUE(At(mid.X + 1, mid.Y + 1).IsChanged);
}

// A step whose undo records cannot all be kept is refused and put back
// with what was recorded.
TEST_F(Smoothing, AStepThatCannotRecordItsUndoFails)
{
    MapSmooth_Begin();
    const Cell c = Cell_With_Room(6);
    const Cell mid(c.X + 3, c.Y + 3);
    ASSERT_TRUE(MapSmooth_Step(1, mid, 0xF));
    const std::vector<int32_t> before = Heights();
    // The next rise would move 4 corners and the 12 points round them, so a limit of 5 stops it
    // partway and the recorded moves must be taken back.
    MapSmooth_Undo_Limit = 5;
    EXPECT_FALSE(MapSmooth_Step(1, mid, 0xF));
    EXPECT_EQ(Heights(), before);
    MapSmooth_Undo_Limit = 1 << 24;
    EXPECT_TRUE(MapSmooth_Step(1, mid, 0xF));
}

TEST_F(Smoothing, FinishWritesLevelsSlopesAndTiles)
{
    const Cell c = Cell_With_Room(6);
    const Cell mid(c.X + 3, c.Y + 3);
    struct Case {
        // Corners run round the cell from (X, Y) by (X + 1, Y) and (X + 1, Y + 1) to (X, Y + 1).
        // The level comes from the lowest: 30, 45, 45, 30 gives 30 / 15 = 2.
        int32_t Corners[4];
        int32_t Level;
        int32_t Slope;
        int32_t Tile;
    };
    const int32_t kept = CellClass::CLEAR_TILE;
    const Case cases[] = {
        {{30, 45, 45, 30}, 2, 1, 100},      // the first ramp tile
        {{60, 60, 60, 60}, 4, 0, 7},        // flat: the clear tile
        {{15, 15, 30, 15}, 1, 5, 104},      // one corner up
        {{0, 15, 0, 15}, 0, 17, 116},       // the row of 17, never 19
        {{15, 0, 15, 0}, 0, 18, 117},       // the row of 18, never 20
        {{0, 15, 30, 15}, 4, 0, kept},      // two levels: kept as it was
        {{30, 30, 60, 30}, 4, 0, kept},     // a span over a level: kept
    };
    for (const Case& k : cases) {
        CellClass& cell = Map_Cell(mid);
        // The cell is reset because the case before may have rewritten it; the rows marked kept
        // expect exactly these values back.
        cell.Level = 4;
        cell.SlopeType = 0;
        cell.IsoTileTypeIndex = kept;
        MapSmooth_Begin();
        SmoothPointStruct* corners[4] = {&At(mid.X, mid.Y), &At(mid.X + 1, mid.Y), &At(mid.X + 1, mid.Y + 1),
                                         &At(mid.X, mid.Y + 1)};
        for (int32_t i = 0; i < 4; ++i) {
            corners[i]->Height = k.Corners[i];
            // The heights are set without a step, so the mark a step would leave is set by hand.
            corners[i]->IsChanged = 1;
        }
        // Finish returns true for the kept rows as well, so its result does not tell whether a
        // cell was rewritten.
        EXPECT_TRUE(MapSmooth_Finish());
        EXPECT_EQ(SmoothGrid, nullptr);
        EXPECT_EQ(cell.Level, k.Level) << k.Corners[0] << k.Corners[1] << k.Corners[2] << k.Corners[3];
        EXPECT_EQ(cell.SlopeType, k.Slope) << k.Corners[0] << k.Corners[1] << k.Corners[2] << k.Corners[3];
        EXPECT_EQ(cell.IsoTileTypeIndex, k.Tile) << k.Corners[0] << k.Corners[1] << k.Corners[2] << k.Corners[3];
    }
}

}  // namespace
