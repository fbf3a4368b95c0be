// Setting the map up, clearing it and resizing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/hash_table.h"
#include "map/cell_flags.h"
#include "map_fixture.h"
#include "scenario/scenario.h"

namespace {

// The rows are lambdas that capture nothing, so they reach the shared record through this
// function. It outlives each test, so Record_Rows empties it before the rows are installed.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// Every row of the map's set-up records its call.
void Record_Rows()
{
    Trace().clear();
    MapRows.Mark_All_Objects = [](bool mark) { Trace().push_back(mark ? "mark" : "lift"); };
    MapRows.Radar_Large_Map = [] { Trace().push_back("radar"); };
    MapRows.Shift_Waypoints = [](Cell offset) {
        Trace().push_back("waypoints " + std::to_string(offset.X) + "," + std::to_string(offset.Y));
    };
    MapRows.Shift_Tubes = [](Cell) { Trace().push_back("tubes"); };
    MapRows.Shift_Objects = [](const Coordinate& shift) {
        Trace().push_back("objects " + std::to_string(shift.X) + "," + std::to_string(shift.Y));
    };
    MapRows.Shift_Animations = [](const Coordinate&) { Trace().push_back("animations"); };
    // ScenarioInit is read when the row is called, not when it is installed. The text therefore
    // shows how deep the set-up count stood during the removal itself, which a check after the
    // resize could not tell.
    MapRows.Remove_Objects_Off_Map = [] {
        Trace().push_back("remove, set-up depth " + std::to_string(ScenarioInit));
    };
    MapRows.Drop_Stranded_Deck = [](CellClass& cell) {
        Trace().push_back("deck " + std::to_string(cell.MapCoords.X) + "," + std::to_string(cell.MapCoords.Y));
    };
    MapRows.Path_Map_Size = [](const TRect<int32_t>& rect) {
        Trace().push_back("path size " + std::to_string(rect.Width) + "x" + std::to_string(rect.Height));
    };
    MapRows.Size_Subzone_Layers = [](MapClass&) { Trace().push_back("layer growth"); };
    MapRows.Setup_Cell_States = [](MapClass&) { Trace().push_back("cell states"); };
    MapRows.Find_Bridge_Links = [](MapClass&) { Trace().push_back("bridge links"); };
    MapRows.Build_Zones = [](MapClass&) { Trace().push_back("zones"); };
    MapRows.Build_Subzone_Layers = [](MapClass&) { Trace().push_back("layers"); };
    MapRows.Path_Clear_Cache = [] { Trace().push_back("path cache"); };
    MapRows.Technos_Enter_Local_Area = [] { Trace().push_back("technos"); };
}

// A cell's ground, told apart by its position.
void Paint(CellClass& cell)
{
    // With Y below 1000 the tile number names the position exactly: cell (12, 9) gets tile 12009,
    // level 21 % 7 = 0 and overlay 9. Levels and overlays repeat between cells, so it is the tile
    // number that shows which old cell a moved one came from.
    cell.IsoTileTypeIndex = cell.MapCoords.X * 1000 + cell.MapCoords.Y;
    cell.Level = int8_t((cell.MapCoords.X + cell.MapCoords.Y) % 7);
    cell.OverlayTypeIndex = cell.MapCoords.Y % 50;
}

class MapSetupTest : public MapTest {};

TEST_F(MapSetupTest, LocalRectangleKeepsItsMargins)
{
    // The expected rectangles keep 2 cells free at the left, top and right of the map and 6 at the
    // bottom. On a 100x80 map the local area can reach from 2 to 98 across and from 2 to 74 down,
    // so a request at 90,70 is cut to 98 - 90 = 8 by 74 - 70 = 4. A 10x6 map has 6 columns left
    // but 6 - 2 - 6 = -2 rows, which gives the empty rectangle.
    const struct {
        TRect<int32_t> Map;
        TRect<int32_t> Asked;
        TRect<int32_t> Local;
    } cases[] = {
        {{0, 0, 100, 80}, {0, 0, 1000, 1000}, {2, 2, 96, 72}},
        {{0, 0, 100, 80}, {10, 4, 50, 30}, {10, 4, 50, 30}},
        {{0, 0, 100, 80}, {90, 70, 50, 50}, {90, 70, 8, 4}},
        // Too small for the margins, or off the map: nothing is left, always
        // as the same empty rectangle, never a negative size.
        {{0, 0, 3, 5}, {0, 0, 1000, 1000}, {2, 2, 0, 0}},
        {{0, 0, 10, 6}, {0, 0, 10, 6}, {2, 2, 0, 0}},
        {{0, 0, 4, 20}, {0, 0, 4, 20}, {2, 2, 0, 0}},
        {{0, 0, 100, 80}, {99, 10, 5, 5}, {2, 2, 0, 0}},
        {{0, 0, 100, 80}, {200, 200, 5, 5}, {2, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        TheMap.MapRect = c.Map;
        TheMap.Set_Map_Dimensions(c.Asked);
        EXPECT_EQ(TheMap.LocalRect, c.Local) << c.Asked.X << "," << c.Asked.Y;
        // Set again, it stays: what a map is written with reads back.
        TheMap.Set_Map_Dimensions(TheMap.LocalRect);
        EXPECT_EQ(TheMap.LocalRect, c.Local) << c.Asked.X << "," << c.Asked.Y;
    }
}

// A fresh map holds exactly the cells of its diamond, each at its own place
// and level, and the null cell is back to its defaults.
TEST_F(MapSetupTest, FreshMapFillsTheDiamond)
{
    // A position off the map is answered with the shared null cell, so this write dirties
    // NullCell. The first resize below has to undo it, or later lookups off the map would find
    // overlay 33.
    TheMap[Cell(-1, -1)]->OverlayTypeIndex = 33;
    // Width plus height is 511 in the last two sizes, the largest sum that is accepted. Their cell
    // bounds start at 1 and are 510 wide, so the highest coordinate is 510 and still fits the nine
    // bits a slot gives it.
    const struct {
        int32_t Width;
        int32_t Height;
    } sizes[] = {{1, 1}, {4, 3}, {100, 80}, {300, 211}, {2, 509}, {510, 1}};
    for (const auto& size : sizes) {
        // The rectangle's corner 7,9 has no effect on a fresh map: there is no old ground to place
        // it against, and MapRect comes out at 0,0.
        ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(7, 9, size.Width, size.Height), true, 3, false));
        EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, size.Width, size.Height));
        EXPECT_EQ(TheMap.CellBounds,
                  TRect<int32_t>(1, 1, size.Width + size.Height - 1, size.Width + size.Height - 1));
        int32_t cells = 0;
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            const CellClass* cell = TheMap.Cells[slot];
            // A slot holds X in its low nine bits and Y above them, so cell (3, 2) is slot 2 * 512
            // + 3 = 1027.
            const Cell position(slot & 511, slot >> 9);
            // The comparison works both ways: a missing cell inside the diamond fails, and so does
            // a cell left over outside it from the size before.
            ASSERT_EQ(cell != nullptr, TheMap.In_Map(position)) << size.Width << "x" << size.Height;
            if (cell != nullptr) {
                ++cells;
                ASSERT_EQ(cell->MapCoords, position);
                ASSERT_EQ(cell->Level, 3);
                ASSERT_EQ(cell->IsoTileTypeIndex, CellClass::CLEAR_TILE);
            }
        }
        EXPECT_EQ(cells, Diamond_Size());
        EXPECT_EQ(MapClass::NullCell.OverlayTypeIndex, -1);
    }
}

TEST_F(MapSetupTest, SizesOutsideTheArrayAreRefused)
{
    Make_Map(30, 20);
    TheMap[Cell(20, 20)]->OverlayTypeIndex = 5;
    Record_Rows();
    // The first two sizes have positive sides but add up to 512, one more than fits. The others
    // have a side that is zero or negative.
    const TRect<int32_t> refused[] = {
        {0, 0, 256, 256}, {0, 0, 511, 1}, {0, 0, 0, 10}, {0, 0, 10, 0}, {0, 0, -5, 40}, {0, 0, 40, -1},
    };
    for (const TRect<int32_t>& rect : refused) {
        EXPECT_FALSE(TheMap.Resize_Map(rect, false, 0, true)) << rect.Width << "x" << rect.Height;
        EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, 30, 20));
        EXPECT_EQ(TheMap[Cell(20, 20)]->OverlayTypeIndex, 5);
    }
    // No row may have run for a refused size. A refusal halfway through would leave the objects
    // lifted or the waypoints shifted on a map that kept its old size.
    EXPECT_TRUE(Trace().empty());
    // One row less than the refused 256x256 gives a sum of 511, which is accepted.
    EXPECT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 256, 255), true, 0, false));
}

// A carried-over map moves every old cell's ground by the offset of the
// new rectangle and clears whatever the old map did not cover.
TEST_F(MapSetupTest, CarriedOverCellsMoveByTheOffset)
{
    const struct {
        int32_t OldWidth;
        int32_t OldHeight;
        TRect<int32_t> Rect;
    } cases[] = {
        {10, 8, {1, 1, 9, 7}},   {10, 8, {0, 0, 10, 8}},  {10, 8, {-2, -1, 14, 12}},
        {20, 12, {3, 2, 8, 5}},  {9, 9, {2, -3, 6, 15}},  {40, 30, {5, 4, 40, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.OldWidth) + "x" + std::to_string(c.OldHeight) + " to " +
                     std::to_string(c.Rect.X) + "," + std::to_string(c.Rect.Y) + "," + std::to_string(c.Rect.Width) +
                     "x" + std::to_string(c.Rect.Height));
        // The recording rows of the case before are still installed here. They are replaced by
        // default ones so that the old map is made without them, and Record_Rows goes in again
        // just before the resize under test.
        MapRows = MapStepRows{};
        TheMap.Free_Cells();
        Make_Map(c.OldWidth, c.OldHeight);
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            Paint(*cell);
        }
        const TRect<int32_t> old_map = TheMap.MapRect;
        Record_Rows();
        ASSERT_TRUE(TheMap.Resize_Map(c.Rect, false, 2, false));

        // The expected offset is worked out here separately from the map's own code. From 10x8 to
        // {-2, -1, 14, 12} it is X = -(-2 - 1) = 3 and Y = 14 - 10 - (-1 + 2) = 3. The width takes
        // part because a wider diamond starts further along Y, even when the rectangle's corner
        // stays at 0,0.
        const Cell offset(-(c.Rect.X + c.Rect.Y), c.Rect.Width - c.OldWidth - (c.Rect.Y - c.Rect.X));
        const std::string shift = std::to_string(offset.X) + "," + std::to_string(offset.Y);
        // The order matters as much as the calls. Marks are lifted while the objects still stand
        // at their old places and set again after the shift and the removal. Objects move by 256
        // units a cell, so an offset of 3,3 reaches them as 768,768.
        EXPECT_EQ(Trace(), (std::vector<std::string>{"lift", "waypoints " + shift, "tubes",
                                                     "objects " + std::to_string(offset.X * 256) + "," +
                                                         std::to_string(offset.Y * 256),
                                                     "animations", "remove, set-up depth 1", "mark"}));
        // The set-up depth is 1 only while objects are being removed and has to be back at 0
        // afterwards, or the rest of the game would go on as if a scenario were still being set
        // up.
        EXPECT_EQ(ScenarioInit, 0);

        int32_t cells = 0;
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            ++cells;
            // Subtracting the offset leads from the new cell back to the position it had on the
            // old map.
            const Cell old(cell->MapCoords.X - offset.X, cell->MapCoords.Y - offset.Y);
            const TRect<int32_t> new_map = TheMap.MapRect;
            // In_Map answers for the current MapRect, so the old rectangle is put in just for this
            // question. The new one has to be back before the walk goes on to its next cell.
            TheMap.MapRect = old_map;
            const bool covered = TheMap.In_Map(old);
            TheMap.MapRect = new_map;
            CellClass expected(NoInitClass{});
            expected.MapCoords = old;
            if (covered) {
                Paint(expected);
            } else {
                // Ground the old map did not have takes the level handed to Resize_Map, here 2.
                // Its tile and overlay are compared with those of an unpainted cell.
                expected.Level = 2;
            }
            ASSERT_EQ(cell->IsoTileTypeIndex, expected.IsoTileTypeIndex) << cell->MapCoords.X << "," << cell->MapCoords.Y;
            ASSERT_EQ(cell->Level, expected.Level) << cell->MapCoords.X << "," << cell->MapCoords.Y;
            ASSERT_EQ(cell->OverlayTypeIndex, expected.OverlayTypeIndex) << cell->MapCoords.X << "," << cell->MapCoords.Y;
        }
        EXPECT_EQ(cells, Diamond_Size());
        EXPECT_EQ(MapClass::NullCell.IsoTileTypeIndex, CellClass::CLEAR_TILE);
    }
}

// The carried-over cells arrive without objects (they mark themselves again
// last), so every bridge piece that came along is told its deck is stranded.
TEST_F(MapSetupTest, CarriedBridgePiecesAndTheRadar)
{
    Make_Map(40, 30);
    // The two cells with CELL2_BRIDGE_LEVEL are expected in the trace, and the one between them
    // with CELL2_BRIDGE_DECK alone is not.
    TheMap[Cell(30, 30)]->Flags2 |= CELL2_BRIDGE_LEVEL;
    TheMap[Cell(31, 30)]->Flags2 |= CELL2_BRIDGE_DECK;
    TheMap[Cell(32, 30)]->Flags2 |= CELL2_BRIDGE_LEVEL;
    Record_Rows();
    // The width grows by 24 and the corner stays, so the offset is 0,24: the pieces from row 30
    // are reported at row 54 and objects move by 24 * 256 = 6144. The decks are dropped after the
    // objects off the map are gone and before the others are marked again.
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 64, 30), false, 0, false));
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"lift", "radar", "waypoints 0,24", "tubes", "objects 0,6144", "animations",
                                        "remove, set-up depth 1", "deck 30,54", "deck 32,54", "mark"}));
}

TEST_F(MapSetupTest, ZoneGridsStartOutside)
{
    Record_Rows();
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 30, 20), true, 0, true));
    // A fresh map lifts the objects' marks and leaves them off.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"lift", "path size 30x20", "layer growth", "cell states",
                                                 "bridge links", "zones", "layers", "path cache"}));
    // The grid has width + height + 1 entries on a side, here 30 + 20 + 1 = 51.
    ASSERT_EQ(TheMap.PassabilityGridSize, 51 * 51);
    ASSERT_NE(TheMap.PassabilityGrid, nullptr);
    ASSERT_NE(TheMap.SubzoneGrid, nullptr);
    for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
        ASSERT_EQ(TheMap.PassabilityGrid[i].Passability, PASSABILITY_OUTSIDE);
        ASSERT_EQ(TheMap.PassabilityGrid[i].Level, 0);
    }
    Trace().clear();
    // Setting the local area tells the technos on its own. The resize above did not, as its trace
    // shows.
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 30, 20));
    EXPECT_EQ(Trace(), std::vector<std::string>{"technos"});
}

// Without the zones the grids are sized and the cells set up, and the old
// map's subzone records go: the caller builds the rest.
TEST_F(MapSetupTest, ZoneGridsWithoutZonesLeaveTheBuildToTheCaller)
{
    Make_Map(20, 20);
    // Records are put into two of the layers, so that clearing just the first one would not pass.
    TheMap.SubzoneLayers[0].Add(SubzoneTrackingStruct());
    TheMap.SubzoneLayers[2].Add(SubzoneTrackingStruct());
    Record_Rows();
    TheMap.Init_Zone_Grids(false);
    // Bridge links, zones and layers are absent compared with the full build, but the path cache
    // is still cleared last.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"path size 20x20", "layer growth", "cell states", "path cache"}));
    for (const auto& layer : TheMap.SubzoneLayers) {
        EXPECT_EQ(layer.Count(), 0);
    }
    ASSERT_EQ(TheMap.PassabilityGridSize, 41 * 41);
    for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
        ASSERT_EQ(TheMap.PassabilityGrid[i].Passability, PASSABILITY_OUTSIDE);
    }
}

// The walk over held slots finds each held slot once, in order, wherever it
// lies against the blocks the empty runs are passed in.
TEST_F(MapSetupTest, HeldSlotWalkFindsEverySlotInOrder)
{
    // The slots lie on both sides of multiples of 32 and at the two ends of the grid, where a step
    // over a whole block of empty slots could pass a held one or run beyond the end.
    const std::vector<std::vector<int32_t>> cases = {
        {},
        {0},
        {MapClass::GRID_SLOTS - 1},
        {1, 31, 32, 33},
        {63, 64, 95, 96, 4000, 4031, MapClass::GRID_SLOTS - 33, MapClass::GRID_SLOTS - 32},
    };
    // Freeing first leaves GRID_SLOTS null entries, so that each slot written below exists and no
    // cell from another map shows up in the walk.
    TheMap.Free_Cells();
    for (const std::vector<int32_t>& held : cases) {
        for (int32_t slot : held) {
            TheMap.Cells.Items[slot] = new CellClass();
        }
        std::vector<int32_t> walked;
        // The search includes the slot it starts from, so the next one has to start at s + 1. It
        // returns GRID_SLOTS when nothing is left, and it must also accept GRID_SLOTS as a start,
        // which happens after the last slot was found.
        for (int32_t s = TheMap.Next_Held_Slot(0); s < MapClass::GRID_SLOTS; s = TheMap.Next_Held_Slot(s + 1)) {
            walked.push_back(s);
        }
        EXPECT_EQ(walked, held);
        for (int32_t slot : held) {
            EXPECT_EQ(TheMap.Next_Held_Slot(slot), slot);
        }
        TheMap.Free_Cells();
    }
}

// The pass over the zone grid stops at each entry of a class other than
// outside, in order, the grid's first and last among them.
TEST_F(MapSetupTest, InsideEntryWalkFindsEveryEntryInOrder)
{
    Make_Map(20, 20);
    TheMap.Init_Zone_Grids(false);
    const int32_t size = TheMap.PassabilityGridSize;
    // A 20x20 map has a grid of 41 * 41 = 1681 entries, so the list mixes single entries, a run of
    // neighbours across a row's end at 40 and 41, and one just before the last.
    const std::vector<std::vector<int32_t>> cases = {{}, {0}, {size - 1}, {1, 2, 40, 41, 42, 900, size - 2}};
    for (const std::vector<int32_t>& inside : cases) {
        for (int32_t i = 0; i < size; ++i) {
            TheMap.PassabilityGrid[i].Passability = PASSABILITY_OUTSIDE;
        }
        for (int32_t i : inside) {
            // Even entries become open and odd ones water, so the walk has to stop at either class
            // and not at one particular value.
            TheMap.PassabilityGrid[i].Passability = i % 2 == 0 ? PASSABILITY_OPEN : PASSABILITY_WATER;
        }
        std::vector<int32_t> walked;
        for (int32_t i = TheMap.Next_Inside_Entry(0); i < size; i = TheMap.Next_Inside_Entry(i + 1)) {
            walked.push_back(i);
        }
        EXPECT_EQ(walked, inside);
    }
    EXPECT_EQ(TheMap.Next_Inside_Entry(size), size);
}

// Free_Cells leaves a vector of GRID_SLOTS null entries whatever it held;
// Init_Cells puts every cell back to its defaults.
TEST_F(MapSetupTest, CellsFreedAndReset)
{
    Make_Map(20, 20);
    CellClass* cell = TheMap[Cell(15, 15)];
    cell->OverlayTypeIndex = 4;
    cell->Level = 3;
    TheMap.Init_Cells();
    // The cell is reset where it stands: the pointer stays valid, but its position goes back to
    // the default as well. Cells reset this way have to be given their coordinates again before
    // they can be asked where they are.
    EXPECT_EQ(TheMap[Cell(15, 15)], cell);
    EXPECT_EQ(cell->OverlayTypeIndex, -1);
    EXPECT_EQ(cell->Level, 0);
    EXPECT_EQ(cell->MapCoords, Cell());

    TheMap.Free_Cells();
    // The vector is made too short on purpose, so the second Free_Cells has to bring the length
    // back and not just empty the entries.
    TheMap.Cells.Resize(1000);
    TheMap.Free_Cells();
    ASSERT_EQ(TheMap.Cells.Capacity, MapClass::GRID_SLOTS);
    for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
        ASSERT_EQ(TheMap.Cells[slot], nullptr);
    }
}

TEST_F(MapSetupTest, OneTimeAndClearing)
{
    MapClass map;
    map.One_Time();
    EXPECT_EQ(map.Cells.Capacity, MapClass::GRID_SLOTS);
    ASSERT_NE(map.ZoneConnectionTable, nullptr);
    EXPECT_EQ(map.ZoneConnectionTable->Bucket_Count(), MapClass::TABLE_BUCKETS);
    EXPECT_EQ(map.ZoneConnectionTable->Bucket(0).Growth_Step(), MapClass::TABLE_GROWTH);
    // Pairs hash by the low four bits of each number.
    EXPECT_EQ(map.ZoneConnectionTable->Bucket_Of((0x1234u << 16) | 0x0F39u), 0x49);
    for (const auto* table : map.SubzoneTables) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Bucket_Count(), MapClass::TABLE_BUCKETS);
    }

    GameFrame = 100;
    map.Crates[0].Location = Cell(5, 6);
    map.Crates[0].Timer.Start(50);
    map.Crates[1].Location = Cell(7, 8);
    GameFrame = 120;
    map.LowestLevel = 2;
    map.RedrawStamp = 9;
    map.Init_Clear();
    EXPECT_EQ(map.Crates[0].Location, Cell());
    EXPECT_EQ(map.Crates[1].Location, Cell());
    // Clearing stops the timer and does not reset it. It was started with 50 at frame 100 and is
    // stopped at frame 120, so 50 - 20 = 30 frames remain and Started is -1.
    EXPECT_EQ(map.Crates[0].Timer.Started, -1);
    EXPECT_EQ(map.Crates[0].Timer.Remaining(), 30);
    EXPECT_EQ(map.LowestLevel, MapClass::LEVEL_UNKNOWN);
    EXPECT_EQ(map.RedrawStamp, 0);
    // GameFrame is global while the map here is local, so it is set back for the tests that
    // follow.
    GameFrame = 0;
}

// The cells a resize makes take their numbers row by row, whatever order
// their memory is taken in (also where the last map left cells behind).
TEST_F(MapSetupTest, NewCellsAreNumberedRowByRow)
{
    ScenarioClass scenario;
    Scen = &scenario;
    const struct {
        TRect<int32_t> Rect;
        bool Fresh;
    } steps[] = {{{0, 0, 5, 4}, true}, {{0, 0, 37, 52}, true}, {{-3, 2, 60, 30}, false}, {{0, 0, 2, 509}, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Rect.Width);
        // Cells draw their numbers from the scenario's UniqueID. A cell with a number of at least
        // this value was made by the coming resize, and a lower one was taken over from before.
        const int32_t first = scenario.UniqueID;
        ASSERT_TRUE(TheMap.Resize_Map(step.Rect, step.Fresh, 0, false));
        // The carried-over step is there to leave cells of another shape behind for the last fresh
        // one. Its own numbers are not compared.
        if (!step.Fresh) {
            continue;
        }
        int32_t last = -1;
        int32_t made = 0;
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            const CellClass* cell = TheMap.Cells[slot];
            if (cell != nullptr && cell->ID >= first) {
                // Slots are visited row by row, so each new cell has to be numbered exactly one
                // above the new cell before it, with no gap where a slot is empty or holds an
                // older cell.
                ASSERT_TRUE(last == -1 || cell->ID == last + 1) << slot;
                last = cell->ID;
                ++made;
            }
        }
        EXPECT_GT(made, 1);
    }
    TheMap.Free_Cells();
    // The scenario is a local of this test, so the global pointer must not outlive it.
    Scen = nullptr;
}

// Random rectangles, fresh and carried over, always leave cells on the
// diamond only, and the walk meets them all.
TEST_F(MapSetupTest, RandomResizesKeepCellsOnTheDiamond)
{
    // The seed is fixed, so the engine yields the same numbers on each run. The sides add up to
    // 300 at most, well under the limit of 511, which is why each resize has to succeed.
    std::mt19937 random(202);
    for (int round = 0; round < 30; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(2, 150)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(1, 150)(random);
        const TRect<int32_t> rect(std::uniform_int_distribution<int32_t>(-20, 20)(random),
                                  std::uniform_int_distribution<int32_t>(-20, 20)(random), width, height);
        ASSERT_TRUE(TheMap.Resize_Map(rect, std::bernoulli_distribution(0.3)(random), 1, false));
        int32_t cells = 0;
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            if (TheMap.Cells[slot] != nullptr) {
                ++cells;
                ASSERT_TRUE(TheMap.In_Map(Cell(slot & 511, slot >> 9)));
            }
        }
        int32_t walked = 0;
        TheMap.Reset_Cell_Iterator();
        while (TheMap.Next_Cell() != nullptr) {
            ++walked;
        }
        // The count over the slots is compared with the diamond's size and then with the walk, so
        // a cell the iterator skips is told apart from one that was never made.
        ASSERT_EQ(cells, Diamond_Size());
        ASSERT_EQ(walked, cells);
    }
}

}  // namespace
