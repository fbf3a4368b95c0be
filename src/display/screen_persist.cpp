// The screen's saved record with the map.
//
// After the layers below and the theater (int32), the record holds:
//   the screen's fields (Screen_Fields, in their order), among them the
//     grid size ((W + H + 1)^2, 0 when the map has no grid of its size) and
//     the region count (0 when the zone tables are not built);
//   the passability grid, grid-size entries of 4 bytes (class, level,
//     region as 16 bits; the regions 0 without tables); then twelve zone
//     tables of region-count 16-bit zones each;
//   a count and that many links of 16 bytes (near cell, far cell, each X
//     then Y in 16 bits; the active byte and three zero bytes; the kind);
//   a count and that many cells, each as its class id and its record;
//   a count and the tagged cells, a count and the collapsed deck cells
//     (X then Y in 16 bits).
// All values are little-endian. The tests build a small record byte by
// byte (tests/display/screen_persist_test.cpp).
#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "display/map_section_rows.h"
#include "display/mouse.h"
#include "map/cell.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_type.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/save_stream.h"
#include "platform/com/class_objects.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t MOVEMENT_ZONES = MapClass::MOVEMENT_ZONES;
// Region numbers are 16 bits with 0 for none.
constexpr int32_t MOST_REGIONS = MapClass::MAX_REGIONS + 1;
constexpr int32_t LARGEST_SPAN = MapClass::GRID_SIDE - 1;

template <class S>
void Transfer(S& s, Cell& cell)
{
    Transfer(s, cell.X);
    Transfer(s, cell.Y);
}
template <class S>
void Transfer(S& s, Point2D& point)
{
    Transfer(s, point.X);
    Transfer(s, point.Y);
}
template <class S>
void Transfer(S& s, Coordinate& coord)
{
    Transfer(s, coord.X);
    Transfer(s, coord.Y);
    Transfer(s, coord.Z);
}
template <class S>
void Transfer(S& s, TRect<int32_t>& rect)
{
    Transfer(s, rect.X);
    Transfer(s, rect.Y);
    Transfer(s, rect.Width);
    Transfer(s, rect.Height);
}
template <class S>
void Transfer(S& s, CrateClass& crate)
{
    Transfer(s, crate.Timer.Started);
    Transfer(s, crate.Timer.Reserved);
    Transfer(s, crate.Timer.Duration);
    Transfer(s, crate.Location);
}

// A placement footprint kept in one of the display's buffers: its count
// (-1 while none shows), then its offsets; the end mark is not written.
struct Footprint {
    const Cell*& List;
    Cell* Buffer;
    int32_t Places;
};
void Transfer(SaveStream& out, Footprint footprint)
{
    int32_t count = -1;
    if (footprint.List != nullptr) {
        count = 0;
        while (count < footprint.Places - 1 && !(footprint.List[count] == DisplayClass::LIST_END)) {
            ++count;
        }
    }
    out.Write(count);
    for (int32_t i = 0; i < count; ++i) {
        Cell offset = footprint.List[i];
        Transfer(out, offset);
    }
}
void Transfer(LoadStream& in, Footprint footprint)
{
    footprint.List = nullptr;
    int32_t count = 0;
    if (FAILED(in.Read(count))) {
        return;
    }
    if (count < -1 || count > footprint.Places - 1) {
        in.Fail(E_FAIL);
        return;
    }
    if (count == -1) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        Transfer(in, footprint.Buffer[i]);
    }
    footprint.Buffer[count] = DisplayClass::LIST_END;
    if (SUCCEEDED(in.Result())) {
        footprint.List = footprint.Buffer;
    }
}

// A byte flag: written as 0 or 1, and a load fails on any other byte.
template <class T>
struct Flag {
    T& Value;
};
template <class T>
void Transfer(SaveStream& out, Flag<T> flag)
{
    out.Write(uint8_t(flag.Value ? 1 : 0));
}
template <class T>
void Transfer(LoadStream& in, Flag<T> flag)
{
    uint8_t raw = 0;
    if (FAILED(in.Read(raw))) {
        return;
    }
    if (raw > 1) {
        in.Fail(E_FAIL);
        return;
    }
    flag.Value = T(raw);
}

// The grid entries and the region count as the record holds them: a count
// of 0 when the zone tables are not all there.
int32_t Saved_Region_Count(const MapClass& map)
{
    for (const uint16_t* table : map.ZoneTables) {
        if (table == nullptr) {
            return 0;
        }
    }
    return map.RegionCount;
}

// The screen's fields, root layer first. The waypoint target points into
// an object's field and is not kept; the walks restart.
template <class S>
void Screen_Fields(S& s, MouseClass& m, int32_t& grid_size, int32_t& regions, uint8_t& small)
{
    Transfer(s, m.ShakeX);
    Transfer(s, m.ShakeY);
    Transfer(s, m.RedrawLevel);

    Transfer(s, m.MapRect);
    Transfer(s, m.LocalRect);
    Transfer(s, m.LowestLevel);
    Transfer(s, m.RedrawStamp);
    Transfer(s, grid_size);
    Transfer(s, regions);
    Transfer(s, m.ZonesOverflowed);
    Transfer(s, m.ZoneBuildFailed);
    for (CrateClass& crate : m.Crates) {
        Transfer(s, crate);
    }

    Transfer(s, m.CursorCell);
    Transfer(s, m.CursorOffset);
    Transfer(s, Footprint{m.CursorList, DisplayClass::CursorBuffer, DisplayClass::CURSOR_CELLS});
    Transfer(s, m.CursorAdjacent);
    Transfer(s, m.CursorUnshrouded);
    Transfer(s, m.QueuedCell);
    Transfer(s, m.QueuedOffset);
    Transfer(s, Footprint{m.QueuedList, DisplayClass::QueuedBuffer, DisplayClass::QUEUED_CELLS});
    Transfer(s, m.QueuedObject);
    Transfer(s, m.QueuedType);
    Transfer(s, m.QueuedHouse);
    Transfer(s, m.FollowActive);
    Transfer(s, m.FollowTarget);
    Transfer(s, m.PlaceObject);
    Transfer(s, m.PlaceType);
    Transfer(s, m.PlaceHouse);
    Transfer(s, m.RepairModeOn);
    Transfer(s, m.SellModeOn);
    Transfer(s, m.PowerModeOn);
    Transfer(s, m.WaypointModeOn);
    Transfer(s, m.BeaconModeOn);
    Transfer(s, m.TargetingWeapon);
    Transfer(s, m.WaypointSaveCoord);
    Transfer(s, m.BandDragging);
    Transfer(s, m.BandPending);
    Transfer(s, m.BandStart);
    Transfer(s, m.BandEnd);

    Transfer(s, m.ScrollSpeed);
    Transfer(s, m.RightDownPoint);
    Transfer(s, Flag<bool>{m.RightDragged});
    Transfer(s, Flag<uint8_t>{m.MapCaptured});
    // The cursor: its form as a byte, its row, its default row, its frame.
    Transfer(s, small);
    Transfer(s, m.CurrentMouseShape);
    Transfer(s, m.NormalMouseShape);
    Transfer(s, m.Frame);
}

bool Is_Mouse_Row(MouseType row)
{
    return row >= 0 && row < MOUSE_COUNT;
}

bool On_Grid(const Cell& cell)
{
    return cell.X >= 0 && cell.X < MapClass::GRID_SIDE && cell.Y >= 0 && cell.Y < MapClass::GRID_SIDE;
}

// The values a map of this program can hold, the map rectangle first.
bool Fields_In_Range(const MouseClass& m, int32_t grid_size, int32_t regions, uint8_t small)
{
    if (small > 1 || !Is_Mouse_Row(m.CurrentMouseShape) || !Is_Mouse_Row(m.NormalMouseShape) || m.Frame < 0 ||
        m.Frame >= MouseClass::Get_Mouse_Count(m.CurrentMouseShape)) {
        return false;
    }
    const TRect<int32_t>& rect = m.MapRect;
    if (rect.X != 0 || rect.Y != 0 || rect.Width < 1 || rect.Height < 1 || rect.Width + rect.Height > LARGEST_SPAN) {
        return false;
    }
    // The local rectangle as Set_Map_Dimensions leaves it: inside the map,
    // two columns and row pairs in, or the one rectangle of no local area.
    const TRect<int32_t>& local = m.LocalRect;
    const bool local_inside = local.X >= 2 && local.Y >= 2 && local.Width >= 0 && local.Height >= 0 &&
                              local.X + local.Width <= rect.Width && local.Y + local.Height <= rect.Height;
    if (!local_inside && !(local == TRect<int32_t>(2, 2, 0, 0))) {
        return false;
    }
    const int32_t side = rect.Width + rect.Height + 1;
    if (grid_size != 0 && grid_size != side * side) {
        return false;
    }
    if (regions < 0 || regions > MOST_REGIONS || (grid_size == 0 && regions != 0)) {
        return false;
    }
    for (const CrateClass& crate : m.Crates) {
        if (!On_Grid(crate.Location)) {
            return false;
        }
    }
    return m.RedrawLevel >= 0 && m.RedrawLevel <= 2 && m.QueuedHouse >= -1 && m.PlaceHouse >= -1 &&
           m.TargetingWeapon >= -1 && m.ScrollSpeed >= 0 && m.ScrollSpeed <= ScrollClass::MOST_SPEED;
}

// What a list read next may hold: `most` entries, and no more entries of
// `size` bytes than are left when the stream tells its size.
// The zone arrays into the grids the map has just sized for its rectangle.
void Read_Zone_Data(LoadStream& in, IStream* stream, MapClass& map, int32_t regions)
{
    for (int32_t i = 0; i < map.PassabilityGridSize && SUCCEEDED(in.Result()); ++i) {
        PassabilityEntry& entry = map.PassabilityGrid[i];
        uint8_t passability = 0;
        in.Read(passability);
        in.Read(entry.Level);
        in.Read(entry.Region);
        if (passability > PASSABILITY_OUTSIDE || (entry.Region != 0 && entry.Region >= regions)) {
            in.Fail(E_FAIL);
        }
        entry.Passability = PassabilityType(passability);
    }
    if (regions > 0) {
        for (uint16_t*& table : map.ZoneTables) {
            if (FAILED(in.Result())) {
                return;
            }
            table = new (std::nothrow) uint16_t[size_t(regions)];
            if (table == nullptr) {
                in.Fail(E_OUTOFMEMORY);
                return;
            }
            for (int32_t r = 0; r < regions && SUCCEEDED(in.Read(table[r])); ++r) {
            }
        }
    }
    map.RegionCount = regions;

    int32_t links = 0;
    // A link starts at a place of the grid.
    const int32_t side = map.MapRect.Width + map.MapRect.Height + 1;
    if (FAILED(in.Read_Count(links, Records_Left(stream, side * side, 16)))) {
        return;
    }
    for (int32_t i = 0; i < links && SUCCEEDED(in.Result()); ++i) {
        ZoneConnectionClass link;
        uint8_t padding[3] = {};
        Transfer(in, link.A);
        Transfer(in, link.B);
        Transfer(in, link.Active);
        in.Read_Bytes(padding, sizeof(padding));
        Transfer(in, link.Kind);
        const bool known_kind = link.Kind == ZoneConnectionClass::BRIDGE || link.Kind == ZoneConnectionClass::TUBE;
        if (SUCCEEDED(in.Result()) && (!On_Grid(link.A) || !On_Grid(link.B) || !known_kind)) {
            in.Fail(E_FAIL);
        }
        if (SUCCEEDED(in.Result()) && !map.ZoneConnections.Add(link)) {
            in.Fail(E_OUTOFMEMORY);
        }
    }
}

void Write_Zone_Data(SaveStream& out, MapClass& map, int32_t grid_size, int32_t regions)
{
    for (int32_t i = 0; i < grid_size; ++i) {
        const PassabilityEntry& entry = map.PassabilityGrid[i];
        out.Write(uint8_t(entry.Passability));
        out.Write(entry.Level);
        // Regions mean nothing without their tables.
        out.Write(regions > 0 ? entry.Region : uint16_t(0));
    }
    for (int32_t m = 0; m < MOVEMENT_ZONES && regions > 0; ++m) {
        for (int32_t r = 0; r < regions; ++r) {
            out.Write(map.ZoneTables[m][r]);
        }
    }
    out.Write(map.ZoneConnections.Count());
    for (int32_t i = 0; i < map.ZoneConnections.Count(); ++i) {
        ZoneConnectionClass link = map.ZoneConnections[i];
        const uint8_t padding[3] = {};
        Transfer(out, link.A);
        Transfer(out, link.B);
        Transfer(out, link.Active);
        out.Write_Bytes(padding, sizeof(padding));
        Transfer(out, link.Kind);
    }
}

// A list of map cells: its count, then each cell.
void Write_Cells(SaveStream& out, DynamicVectorClass<Cell>& cells)
{
    out.Write(cells.Count());
    for (int32_t i = 0; i < cells.Count(); ++i) {
        Transfer(out, cells[i]);
    }
}
void Read_Cells(LoadStream& in, IStream* stream, MapClass& map, DynamicVectorClass<Cell>& cells, int32_t most)
{
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, Records_Left(stream, most, 4)))) {
        return;
    }
    for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        Cell cell;
        Transfer(in, cell);
        if (SUCCEEDED(in.Result()) && !map.In_Map(cell)) {
            in.Fail(E_FAIL);
        }
        if (SUCCEEDED(in.Result()) && !cells.Add(cell)) {
            in.Fail(E_OUTOFMEMORY);
        }
    }
}

// One cell record: its class id, which must be the cell's, then the cell
// made by its class factory reads itself into its place on the map. A cell
// whose record fails is deleted.
HRESULT Load_Cell(IStream* stream, CellClass*& loaded)
{
    loaded = nullptr;
    CLSID class_id;
    HRESULT result = ReadClassStm(stream, &class_id);
    if (FAILED(result)) {
        return result;
    }
    if (!(class_id == CellClass::ClassID)) {
        return E_ACCESSDENIED;
    }
    IPersistStream* made = nullptr;
    result = CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream,
                              reinterpret_cast<void**>(&made));
    if (FAILED(result)) {
        return result;
    }
    auto* const cell = dynamic_cast<CellClass*>(made);
    if (cell == nullptr) {
        return E_FAIL;
    }
    result = cell->Load(stream);
    if (FAILED(result)) {
        delete cell;
        return result;
    }
    loaded = cell;
    return S_OK;
}

// The map as an emptied one: no cells, no zone data. The connection tables
// stay for the next build.
void Empty_Map(MouseClass& m)
{
    m.Free_Cells();
    for (uint16_t*& table : m.ZoneTables) {
        delete[] table;
        table = nullptr;
    }
    delete[] m.PassabilityGrid;
    m.PassabilityGrid = nullptr;
    delete[] m.SubzoneGrid;
    m.SubzoneGrid = nullptr;
    m.PassabilityGridSize = 0;
    m.RegionCount = 0;
    m.ZoneConnections.Clear();
    m.TaggedCells.Clear();
    m.CollapsedDeckCells.Clear();
}

// The scenario's object counter as a load found it: the cells made fresh
// and those made for their records draw numbers from it, but a loaded game
// goes on with the counter it saved.
class KeepObjectCounter {
public:
    KeepObjectCounter()
        : Counter(Scen != nullptr ? Scen->UniqueID : 0)
    {
    }
    ~KeepObjectCounter()
    {
        if (Scen != nullptr) {
            Scen->UniqueID = Counter;
        }
    }
    KeepObjectCounter(const KeepObjectCounter&) = delete;
    KeepObjectCounter& operator=(const KeepObjectCounter&) = delete;

private:
    int32_t Counter;
};

}  // namespace

HRESULT MouseClass::Save(IStream* stream)
{
    const HRESULT below = SidebarClass::Save(stream);
    if (FAILED(below)) {
        return below;
    }
    SaveStream out(stream);
    out.Write(Scen != nullptr ? Scen->Theater : int32_t(THEATER_NONE));
    // A grid left from a map of another size is none of this map's.
    const int32_t side = MapRect.Width + MapRect.Height + 1;
    int32_t grid_size = PassabilityGrid != nullptr && PassabilityGridSize == side * side ? PassabilityGridSize : 0;
    int32_t regions = grid_size != 0 ? Saved_Region_Count(*this) : 0;
    uint8_t small = IsSmall ? 1 : 0;
    Screen_Fields(out, *this, grid_size, regions, small);
    Write_Zone_Data(out, *this, grid_size, regions);

    int32_t cells = 0;
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        ++cells;
    }
    out.Write(cells);
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr && SUCCEEDED(out.Result()); cell = Next_Cell()) {
        if (const HRESULT result = OleSaveToStream(cell, stream); FAILED(result)) {
            return result;
        }
    }
    Write_Cells(out, TaggedCells);
    Write_Cells(out, CollapsedDeckCells);
    return out.Result();
}

HRESULT MouseClass::Load(IStream* stream)
{
    const KeepObjectCounter counter;
    const FixUpMark mark;
    LoadStream in(stream);
    TaggedCells.Clear();
    CollapsedDeckCells.Clear();
    // A refused record leaves the cursor as it was shown.
    const bool kept_small = IsSmall;
    const MouseType kept_shape = CurrentMouseShape;
    const MouseType kept_normal = NormalMouseShape;
    const int32_t kept_frame = Frame;
    const auto clear = [=, this]() {
        IsSmall = kept_small;
        CurrentMouseShape = kept_shape;
        NormalMouseShape = kept_normal;
        Frame = kept_frame;
        Empty_Map(*this);
        MapRect = TRect<int32_t>();
        LocalRect = TRect<int32_t>();
        CursorList = nullptr;
        QueuedList = nullptr;
        QueuedObject = nullptr;
        QueuedType = nullptr;
        FollowTarget = nullptr;
        PlaceObject = nullptr;
        PlaceType = nullptr;
    };
    if (const HRESULT below = SidebarClass::Load(stream); FAILED(below)) {
        in.Fail(below);
        return mark.Finish(in, clear);
    }

    int32_t theater = THEATER_NONE;
    in.Read(theater);
    if (SUCCEEDED(in.Result()) && (theater < THEATER_NONE || theater >= THEATER_COUNT)) {
        in.Fail(E_FAIL);
    }
    LastMapTheater = THEATER_NONE;
    Empty_Map(*this);

    int32_t grid_size = 0;
    int32_t regions = 0;
    uint8_t small = 0;
    Screen_Fields(in, *this, grid_size, regions, small);
    IsSmall = small == 1;
    WaypointSaveTarget = nullptr;
    if (SUCCEEDED(in.Result()) && !Fields_In_Range(*this, grid_size, regions, small)) {
        in.Fail(E_FAIL);
    }
    if (FAILED(in.Result())) {
        return mark.Finish(in, clear);
    }

    // The saved cells hold their objects: none is lifted off or put down
    // while the new map is made.
    Alloc_Cells();
    Init_Cells();
    const auto mark_objects = MapRows.Mark_All_Objects;
    MapRows.Mark_All_Objects = nullptr;
    const bool resized = Resize_Map(MapRect, true, 0, false);
    MapRows.Mark_All_Objects = mark_objects;
    // The grid and the tables are allocated only when the bytes are there.
    if (Records_Left(stream, grid_size, 4) < grid_size ||
        Records_Left(stream, regions, 2 * MOVEMENT_ZONES) < regions) {
        in.Fail(E_FAIL);
        return mark.Finish(in, clear);
    }
    if (!resized || !Make_Zone_Tables() || (grid_size != 0 && !Size_Zone_Grids())) {
        in.Fail(E_OUTOFMEMORY);
        return mark.Finish(in, clear);
    }
    Read_Zone_Data(in, stream, *this, regions);
    if (FAILED(in.Result())) {
        return mark.Finish(in, clear);
    }

    int32_t diamond = 0;
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        ++diamond;
    }
    int32_t count = 0;
    in.Read_Count(count, diamond);
    std::vector<bool> read(size_t(GRID_SLOTS), false);
    for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        CellClass* cell = nullptr;
        if (const HRESULT result = Load_Cell(stream, cell); FAILED(result)) {
            in.Fail(result);
            break;
        }
        // A second record of one place has replaced the first cell read.
        const size_t slot = (size_t(cell->MapCoords.Y) << 9) + size_t(cell->MapCoords.X);
        if (read[slot]) {
            in.Fail(E_FAIL);
            break;
        }
        read[slot] = true;
    }
    Read_Cells(in, stream, *this, TaggedCells, diamond);
    Read_Cells(in, stream, *this, CollapsedDeckCells, diamond);
    if (FAILED(in.Result())) {
        return mark.Finish(in, clear);
    }

    if (Scen != nullptr) {
        // The set-up raises the object counter for a new map; the counter
        // kept above undoes that too.
        Scen->Theater = theater;
        TheaterSetupState setup;
        setup.Theater = theater;
        setup.Changed = true;
        setup.CounterBefore = Scen->UniqueID;
        for (const TheaterSetupRow& row : TheaterSetupRows) {
            if (row.Step != nullptr) {
                row.Step(setup);
            }
        }
        IsometricTileTypeClass::Report_Loaded(false, false);
    }
    // The mouse shows the cursor read.
    Show_Frame();
    return S_OK;
}
