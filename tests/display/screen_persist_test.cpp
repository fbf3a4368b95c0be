// The screen's saved record with the map: cells, zone data and the cell
// lists come back; damaged records are refused and leave no map.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "display/map_section_rows.h"
#include "display/mouse.h"
#include "map/map_fixture.h"
#include "map/objects/terrain.h"
#include "map/theater/theater_type.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "scenario/scenario.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string>& Setup_Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// Each theater set-up row notes what it was given and raises the object
// counter as a new map's set-up does.
void Record_Setup(const TheaterSetupState& state)
{
    Setup_Trace().push_back(std::to_string(state.Theater) + (state.Changed ? " changed" : " kept"));
    Scen->UniqueID += 10000;
}

class ScreenSaveTest : public MapTest {
protected:
    ScreenSaveTest()
    {
        std::copy(std::begin(TheaterSetupRows), std::end(TheaterSetupRows), SavedRows);
        for (TheaterSetupRow& row : TheaterSetupRows) {
            row.Step = Record_Setup;
        }
        Setup_Trace().clear();
        for (LayerClass& layer : DisplayClass::Layer) {
            layer.Clear();
        }
        Scenario = std::make_unique<ScenarioClass>();
        Scen = Scenario.get();
        Register_Class_Factories();
        LastMapTheater = THEATER_SNOW;
    }
    ~ScreenSaveTest() override
    {
        Revoke_Class_Factories();
        std::copy(std::begin(SavedRows), std::end(SavedRows), TheaterSetupRows);
        GameMap.CursorList = nullptr;
        GameMap.QueuedList = nullptr;
        GameMap.ZoneConnections.Clear();
        GameMap.CollapsedDeckCells.Clear();
        LastMapTheater = -1;
        Scen = nullptr;
    }

    static Bytes Save()
    {
        SwizzleManager.Start_Save();
        StreamRef stream;
        EXPECT_EQ(GameMap.Save(stream), S_OK);
        return stream->Bytes();
    }
    static HRESULT Load(const Bytes& bytes)
    {
        StreamRef stream(bytes);
        return GameMap.Load(stream);
    }
    static bool No_Cells()
    {
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            if (TheMap.Cells.Items[slot] != nullptr) {
                return false;
            }
        }
        return true;
    }

    TheaterSetupRow SavedRows[THEATER_SETUP_ROWS] = {};
    std::unique_ptr<ScenarioClass> Scenario;
};

// Everything a loaded map is read from, saved again, gives the same bytes.
TEST_F(ScreenSaveTest, TheMapComesBackAndSavesAgainTheSame)
{
    Make_Map(30, 20);
    TheMap.Init_Zone_Grids();
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    for (const Cell& at : {Cell(10, 25), Cell(12, 24), Cell(15, 30)}) {
        CellClass* const cell = TheMap[at];
        cell->IsoTileTypeIndex = 417;
        cell->Level = 3;
        cell->OverlayTypeIndex = 6;
    }
    TheMap.ZoneConnections.Add({Cell(10, 25), Cell(15, 30), false, ZoneConnectionClass::TUBE});
    TheMap.TaggedCells.Add(Cell(12, 24));
    TheMap.TaggedCells.Add(Cell(10, 25));
    TheMap.CollapsedDeckCells.Add(Cell(15, 30));
    TheMap.Crates[3].Location = Cell(12, 24);
    TheMap.Crates[3].Timer.Duration = 900;
    GameMap.ShakeX = 4;
    GameMap.SellModeOn = true;
    GameMap.TargetingWeapon = 2;
    const Cell footprint[] = {Cell(0, 0), Cell(1, 0), Cell(0, 1), DisplayClass::LIST_END};
    GameMap.Set_Cursor_Shape(footprint);
    Scen->Theater = THEATER_SNOW;

    const MapClass& map = TheMap;
    const std::vector<PassabilityEntry> grid(map.PassabilityGrid, map.PassabilityGrid + map.PassabilityGridSize);
    const std::vector<uint16_t> zones(map.ZoneTables[11], map.ZoneTables[11] + map.RegionCount);
    const TRect<int32_t> local = map.LocalRect;
    const Bytes saved = Save();

    Make_Map(8, 8);
    Scen->Theater = THEATER_TEMPERATE;
    GameMap.Set_Cursor_Shape(nullptr);
    GameMap.SellModeOn = false;
    Scen->UniqueID = 777;
    ASSERT_EQ(Load(saved), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());

    EXPECT_EQ(map.MapRect, TRect<int32_t>(0, 0, 30, 20));
    EXPECT_EQ(map.LocalRect, local);
    ASSERT_EQ(map.PassabilityGridSize, int32_t(grid.size()));
    for (int32_t i = 0; i < map.PassabilityGridSize; ++i) {
        ASSERT_EQ(map.PassabilityGrid[i].Passability, grid[size_t(i)].Passability) << i;
        ASSERT_EQ(map.PassabilityGrid[i].Level, grid[size_t(i)].Level) << i;
        ASSERT_EQ(map.PassabilityGrid[i].Region, grid[size_t(i)].Region) << i;
    }
    EXPECT_EQ(std::vector<uint16_t>(map.ZoneTables[11], map.ZoneTables[11] + map.RegionCount), zones);
    ASSERT_EQ(map.ZoneConnections.Count(), 1);
    EXPECT_EQ(map.ZoneConnections[0], (ZoneConnectionClass{Cell(10, 25), Cell(15, 30), false, 1}));
    EXPECT_EQ(map.TaggedCells.Count(), 2);
    EXPECT_EQ(map.TaggedCells[1], Cell(10, 25));
    EXPECT_EQ(map.CollapsedDeckCells.Count(), 1);
    EXPECT_EQ(TheMap[Cell(12, 24)]->IsoTileTypeIndex, 417);
    EXPECT_EQ(TheMap[Cell(12, 24)]->Level, 3);
    EXPECT_EQ(map.Crates[3].Location, Cell(12, 24));
    EXPECT_TRUE(GameMap.SellModeOn);
    ASSERT_NE(GameMap.CursorList, nullptr);
    EXPECT_EQ(GameMap.CursorList[2], Cell(0, 1));
    EXPECT_EQ(GameMap.CursorList[3], DisplayClass::LIST_END);

    // The theater is set up again for the saved theater as for a new one,
    // and the next map read makes its tiles anew; the object counter stays
    // as the load found it, though cells were made.
    EXPECT_EQ(Scen->Theater, THEATER_SNOW);
    EXPECT_EQ(Setup_Trace(), std::vector<std::string>(THEATER_SETUP_ROWS, "1 changed"));
    EXPECT_EQ(Scen->UniqueID, 777);
    EXPECT_EQ(LastMapTheater, THEATER_NONE);

    EXPECT_EQ(Save(), saved);
}

// A stream that fails anywhere fails the save with its answer: in the
// layers, the theater, the fields, the zone data, a cell, the lists.
TEST_F(ScreenSaveTest, AFailingStreamFailsTheSave)
{
    Make_Map(6, 4);
    TheMap.Init_Zone_Grids();
    TheMap.TaggedCells.Add(Cell(4, 5));
    const Bytes whole = Save();
    for (const uint64_t at : {uint64_t(0), uint64_t(21), uint64_t(400), uint64_t(4400), uint64_t(whole.size() - 200),
                              uint64_t(whole.size() - 1)}) {
        SwizzleManager.Start_Save();
        StreamRef failing;
        failing->Fail_Writes_At(at, STG_E_MEDIUMFULL);
        EXPECT_EQ(GameMap.Save(failing), STG_E_MEDIUMFULL) << at;
    }
}

// A grid left from a map of another size is not the map's: the save holds
// none and loads back.
TEST_F(ScreenSaveTest, AGridOfAnotherMapSizeIsNotSaved)
{
    Make_Map(6, 4);
    TheMap.Init_Zone_Grids();
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    Make_Map(9, 7);
    ASSERT_NE(TheMap.PassabilityGrid, nullptr);
    ASSERT_EQ(Load(Save()), S_OK);
    EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, 9, 7));
    EXPECT_EQ(TheMap.PassabilityGrid, nullptr);
    EXPECT_EQ(TheMap.RegionCount, 0);
}

// A small record written out field by field.
struct Record {
    int32_t Width = 2;
    int32_t Height = 1;
    int32_t Theater = THEATER_URBAN;
    // -1: the grid the map size gives.
    int32_t GridSize = -1;
    int32_t Regions = 2;
    uint8_t Passability = PASSABILITY_WATER;
    uint16_t Region = 1;
    int32_t LinkKind = ZoneConnectionClass::BRIDGE;
    int32_t CursorCount = 2;
    int32_t RedrawLevel = 1;
    int32_t ScrollSpeed = 8;
    uint8_t MapCaptured = 1;
    int32_t CellCount = 0;
    Bytes Cells;
    int32_t TaggedCount = 1;
    Cell Tagged = Cell(2, 1);
    uint8_t Small = 1;
    int32_t CursorRow = MOUSE_MOVE;
    int32_t DefaultRow = MOUSE_SELECT;
    int32_t CursorFrame = 9;
};

void Put8(Bytes& b, uint8_t v)
{
    b.push_back(v);
}
void Put16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, int32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        b.push_back(uint8_t(uint32_t(v) >> shift));
    }
}
void Put_Cell(Bytes& b, Cell c)
{
    Put16(b, uint16_t(c.X));
    Put16(b, uint16_t(c.Y));
}

// The bytes up to the cell count, then the count, the cell records and the
// two lists.
Bytes Build(const Record& r, size_t* cells_at = nullptr)
{
    Bytes b;
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
        Put32(b, 0);  // an empty object layer
    }
    Put32(b, r.Theater);
    // The root layer: shake X and Y, the redraw level.
    Put32(b, -3);
    Put32(b, 5);
    Put32(b, r.RedrawLevel);
    // The map: its rectangle, the local rectangle that is left of it, the
    // lowest level, the redraw stamp, the grid size, the region count, the
    // two zone build flags, then 256 crates (countdown, cell).
    for (int32_t v : {0, 0, r.Width, r.Height, 2, 2, 0, 0, 13}) {
        Put32(b, v);
    }
    Put8(b, 9);
    const int32_t side = r.Width + r.Height + 1;
    const int32_t grid = r.GridSize >= 0 ? r.GridSize : side * side;
    Put32(b, grid);
    Put32(b, r.Regions);
    Put8(b, 0);
    Put8(b, 1);
    for (int32_t crate = 0; crate < MapClass::CRATE_COUNT; ++crate) {
        Put32(b, crate == 7 ? 120 : -1);
        Put32(b, 0);
        Put32(b, crate == 7 ? 450 : 0);
        Put_Cell(b, crate == 7 ? Cell(2, 2) : Cell());
    }
    // The display: cursor cell and offset, its footprint, adjacency and
    // shroud flags; the queued placement's cell, offset and footprint (none);
    // the queued object, type and house; following; the object to place,
    // its type and house; the five modes; the targeted super weapon; the
    // waypoint coordinate; the band's two flags and two points.
    Put_Cell(b, Cell(2, 1));
    Put_Cell(b, Cell(0, 0));
    Put32(b, r.CursorCount);
    for (int32_t i = 0; i < r.CursorCount && i < 200; ++i) {
        Put_Cell(b, Cell(i, 1));
    }
    Put8(b, 1);
    Put8(b, 0);
    Put_Cell(b, Cell());
    Put_Cell(b, Cell());
    Put32(b, -1);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, -1);
    Put8(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 3);
    for (uint8_t mode : {0, 0, 1, 0, 0}) {
        Put8(b, mode);
    }
    Put32(b, -1);
    for (int32_t v : {100, 200, 0}) {
        Put32(b, v);
    }
    Put8(b, 0);
    Put8(b, 0);
    for (int32_t v : {10, 20, 30, 40}) {
        Put32(b, v);
    }
    // The scroll layer: its speed, the right button's press point, the
    // dragged and captured flags.
    Put32(b, r.ScrollSpeed);
    Put32(b, 7);
    Put32(b, -2);
    Put8(b, 1);
    Put8(b, r.MapCaptured);
    // The cursor: its small form, its row and default row, its frame.
    Put8(b, r.Small);
    Put32(b, r.CursorRow);
    Put32(b, r.DefaultRow);
    Put32(b, r.CursorFrame);
    // The grid, the twelve zone tables, one link.
    for (int32_t i = 0; i < grid && i < side * side; ++i) {
        Put8(b, r.Passability);
        Put8(b, 2);
        Put16(b, i == 5 ? r.Region : 0);
    }
    for (int32_t m = 0; m < MapClass::MOVEMENT_ZONES; ++m) {
        for (int32_t region = 0; region < r.Regions && region < 4; ++region) {
            Put16(b, uint16_t(region == 0 ? 0xFFFF : m + 2));
        }
    }
    Put32(b, 1);
    Put_Cell(b, Cell(1, 2));
    Put_Cell(b, Cell(2, 2));
    Put8(b, 1);
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, 0);
    Put32(b, r.LinkKind);
    if (cells_at != nullptr) {
        *cells_at = b.size();
    }
    Put32(b, r.CellCount);
    b.insert(b.end(), r.Cells.begin(), r.Cells.end());
    Put32(b, r.TaggedCount);
    for (int32_t i = 0; i < r.TaggedCount && i < 4; ++i) {
        Put_Cell(b, r.Tagged);
    }
    Put32(b, 0);
    return b;
}

TEST_F(ScreenSaveTest, AHandBuiltRecordReadsFieldByField)
{
    size_t cells_at = 0;
    const Bytes bytes = Build(Record(), &cells_at);
    ASSERT_EQ(Load(bytes), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    const MapClass& map = TheMap;
    EXPECT_EQ(GameMap.ShakeX, -3);
    EXPECT_EQ(map.MapRect, TRect<int32_t>(0, 0, 2, 1));
    EXPECT_EQ(map.RedrawStamp, 9);
    EXPECT_TRUE(map.ZoneBuildFailed);
    EXPECT_EQ(map.Crates[7].Location, Cell(2, 2));
    EXPECT_EQ(map.Crates[7].Timer.Started, 120);
    EXPECT_EQ(map.Crates[7].Timer.Duration, 450);
    ASSERT_NE(GameMap.CursorList, nullptr);
    EXPECT_EQ(GameMap.CursorList[1], Cell(1, 1));
    EXPECT_EQ(GameMap.CursorList[2], DisplayClass::LIST_END);
    EXPECT_EQ(GameMap.QueuedList, nullptr);
    EXPECT_EQ(GameMap.PlaceHouse, 3);
    EXPECT_TRUE(GameMap.PowerModeOn);
    EXPECT_EQ(GameMap.WaypointSaveCoord, Coordinate(100, 200, 0));
    EXPECT_EQ(GameMap.BandEnd, Point2D(30, 40));
    EXPECT_EQ(GameMap.ScrollSpeed, 8);
    EXPECT_EQ(GameMap.RightDownPoint, Point2D(7, -2));
    EXPECT_TRUE(GameMap.RightDragged);
    EXPECT_EQ(GameMap.MapCaptured, 1);
    EXPECT_TRUE(GameMap.IsSmall);
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_MOVE);
    EXPECT_EQ(GameMap.NormalMouseShape, MOUSE_SELECT);
    EXPECT_EQ(GameMap.Frame, 9);
    ASSERT_EQ(map.PassabilityGridSize, 16);
    EXPECT_EQ(map.PassabilityGrid[5].Passability, PASSABILITY_WATER);
    EXPECT_EQ(map.PassabilityGrid[5].Level, 2);
    EXPECT_EQ(map.PassabilityGrid[5].Region, 1);
    EXPECT_EQ(map.RegionCount, 2);
    EXPECT_EQ(map.ZoneTables[4][1], 6);
    EXPECT_EQ(map.ZoneTables[4][0], 0xFFFF);
    ASSERT_EQ(map.ZoneConnections.Count(), 1);
    EXPECT_EQ(map.ZoneConnections[0], (ZoneConnectionClass{Cell(1, 2), Cell(2, 2), true, 0}));
    ASSERT_EQ(map.TaggedCells.Count(), 1);
    EXPECT_EQ(map.TaggedCells[0], Cell(2, 1));
    EXPECT_EQ(Scen->Theater, THEATER_URBAN);
    // The map's three cells were made fresh: none was in the record.
    EXPECT_TRUE(TheMap.Cell_Exists(Cell(1, 2)) && TheMap.Cell_Exists(Cell(2, 1)) && TheMap.Cell_Exists(Cell(2, 2)));

    // Saved again, the same bytes up to the cells, which now exist.
    const Bytes again = Save();
    ASSERT_GT(again.size(), cells_at);
    EXPECT_EQ(Bytes(again.begin(), again.begin() + std::ptrdiff_t(cells_at)),
              Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cells_at)));
}

// One cell's record as the screen writes it: its class id, then the cell.
Bytes Cell_Record(const Cell& at, const CLSID& class_id = CellClass::ClassID)
{
    StreamRef stream;
    EXPECT_EQ(WriteClassStm(stream, class_id), S_OK);
    EXPECT_EQ(TheMap[at]->Save(stream, 0), S_OK);
    return stream->Bytes();
}

// A damaged record is refused, what it asked of the fix-up manager is taken
// back and no map is left; the records cut short too.
TEST_F(ScreenSaveTest, ADamagedRecordIsRefusedAndLeavesNoMap)
{
    Make_Map(2, 1);
    SwizzleManager.Start_Save();
    const Bytes one = Cell_Record(Cell(2, 1));
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.end());

    struct Case {
        const char* What;
        Record Changes;
    };
    std::vector<Case> cases;
    const auto add = [&cases](const char* what, auto change) {
        Record r;
        change(r);
        cases.push_back({what, r});
    };
    add("theater 3", [](Record& r) { r.Theater = THEATER_COUNT; });
    add("no map", [](Record& r) { r.Width = 0; });
    add("a map past the grid", [](Record& r) { r.Width = 300, r.Height = 212; });
    add("a grid of another size", [](Record& r) { r.GridSize = 9; });
    add("regions without a grid", [](Record& r) { r.GridSize = 0; });
    add("too many regions", [](Record& r) { r.Regions = MapClass::MAX_REGIONS + 2; });
    add("regions past the bytes left", [](Record& r) { r.Regions = 60000; });
    add("a passability past the outside", [](Record& r) { r.Passability = 8; });
    add("a region past the tables", [](Record& r) { r.Region = 2; });
    add("a link of a third kind", [](Record& r) { r.LinkKind = 2; });
    add("a footprint past its buffer", [](Record& r) { r.CursorCount = DisplayClass::CURSOR_CELLS; });
    add("redraw level 3", [](Record& r) { r.RedrawLevel = 3; });
    add("scroll speed 9", [](Record& r) { r.ScrollSpeed = 9; });
    add("scroll speed -1", [](Record& r) { r.ScrollSpeed = -1; });
    add("a capture flag of 2", [](Record& r) { r.MapCaptured = 2; });
    add("more cells than the map has", [](Record& r) { r.CellCount = 4; });
    add("a hostile cell count", [](Record& r) { r.CellCount = INT32_MAX; });
    add("a cell claimed and missing", [](Record& r) { r.CellCount = 1; });
    add("one cell twice", [&two](Record& r) { r.CellCount = 2, r.Cells = two; });
    add("another class in a cell's place", [](Record& r) {
        r.CellCount = 1;
        r.Cells = Cell_Record(Cell(2, 1), TerrainClass::ClassID);
    });
    add("a tagged cell off the map", [](Record& r) { r.Tagged = Cell(5, 5); });
    add("a hostile tagged cell count", [](Record& r) { r.TaggedCount = INT32_MAX; });
    add("a cursor row past the table", [](Record& r) { r.CursorRow = MOUSE_COUNT + 1; });
    add("a negative cursor row", [](Record& r) { r.CursorRow = -1; });
    add("a default row past the table", [](Record& r) { r.DefaultRow = MOUSE_COUNT; });
    add("a frame past the row's count", [](Record& r) { r.CursorFrame = 10; });
    add("a negative frame", [](Record& r) { r.CursorFrame = -1; });
    add("a form flag of 2", [](Record& r) { r.Small = 2; });

    std::vector<std::pair<std::string, Bytes>> records;
    for (const Case& c : cases) {
        records.push_back({c.What, Build(c.Changes)});
    }
    Record good;
    good.CellCount = 1;
    good.Cells = one;
    const Bytes whole = Build(good);
    for (size_t cut : {size_t(4), size_t(22), size_t(300), whole.size() - 60, whole.size() - 1}) {
        records.push_back({"cut at " + std::to_string(cut), Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut))});
    }

    for (const auto& [what, bytes] : records) {
        SCOPED_TRACE(what);
        Make_Map(2, 1);
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        GameMap.CurrentMouseShape = MOUSE_SELL;
        GameMap.Frame = 2;
        EXPECT_TRUE(FAILED(Load(bytes)));
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
        EXPECT_EQ(TheMap.MapRect, TRect<int32_t>());
        EXPECT_EQ(TheMap.PassabilityGrid, nullptr);
        EXPECT_EQ(TheMap.ZoneTables[0], nullptr);
        EXPECT_EQ(TheMap.ZoneConnections.Count(), 0);
        EXPECT_EQ(TheMap.TaggedCells.Count(), 0);
        EXPECT_TRUE(No_Cells());
        // The cursor shown before stays.
        EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_SELL);
        EXPECT_EQ(GameMap.Frame, 2);
    }

    // The whole record of them is good.
    Make_Map(2, 1);
    EXPECT_EQ(Load(whole), S_OK);
}

}  // namespace
