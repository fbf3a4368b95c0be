#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/debug.h"
#include "foundation/hash_table.h"
#include "game/game_loop.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/game_flags.h"

namespace {

// A map side is at least one cell, and the walks need W + H below 512.
constexpr int32_t LARGEST_SPAN = MapClass::GRID_SIDE - 1;
// A side above this gets the radar's large-map setting.
constexpr int32_t RADAR_SMALL_SIDE = 63;

template <class Table>
Table* Make_Table()
{
    return new (std::nothrow) Table(MapClass::TABLE_GROWTH, MapClass::TABLE_BUCKETS, Region_Link_Hash);
}

// A fresh cell of the diamond, in `block` when given; null when memory runs
// out.
CellClass* Make_Cell(const Cell& position, int8_t level, void* block = nullptr)
{
    if (block == nullptr) {
        block = ::operator new(sizeof(CellClass), std::nothrow);
    }
    CellClass* cell = block != nullptr ? new (block) CellClass() : nullptr;
    if (cell != nullptr) {
        cell->MapCoords = position;
        cell->Level = level;
    }
    return cell;
}

// The memory of a new diamond's missing cells, taken from the heap in the
// order of the cell walk (by X + Y, then X), so that the walks over every
// cell read the heap in order. The cells themselves are made row by row
// (their IDs count in that order), each in its own block.
class WalkOrderBlocks {
public:
    WalkOrderBlocks(const MapClass& map, int32_t width, int32_t height)
        : FirstSum(width + 1)
    {
        const int32_t last_sum = width + 2 * height;
        Starts.resize(size_t(last_sum - FirstSum + 1));
        FirstX.resize(Starts.size());
        for (int32_t sum = FirstSum; sum <= last_sum; ++sum) {
            Starts[size_t(sum - FirstSum)] = int32_t(Blocks.size());
            // |x - y| < W on the diagonal: one run of x.
            const int32_t first_x = std::max(0, (sum - width) / 2);
            FirstX[size_t(sum - FirstSum)] = first_x;
            for (int32_t x = first_x; x <= sum; ++x) {
                const Cell position(x, sum - x);
                if (!map.In_Map(position)) {
                    if (x - position.Y >= width) {
                        break;
                    }
                    // Before the run: the block index counts from the first
                    // cell of the diagonal.
                    FirstX[size_t(sum - FirstSum)] = x + 1;
                    continue;
                }
                const bool missing = map.Cells.Items[(position.Y << 9) + x] == nullptr;
                Blocks.push_back(missing ? ::operator new(sizeof(CellClass), std::nothrow) : nullptr);
            }
        }
    }
    ~WalkOrderBlocks()
    {
        for (void* block : Blocks) {
            ::operator delete(block);
        }
    }
    WalkOrderBlocks(const WalkOrderBlocks&) = delete;
    WalkOrderBlocks& operator=(const WalkOrderBlocks&) = delete;

    // The block of the diamond's cell at (x, y), handed over once.
    void* Take(int32_t x, int32_t y)
    {
        const size_t diagonal = size_t(x + y - FirstSum);
        if (diagonal >= Starts.size()) {
            return nullptr;
        }
        const size_t at = size_t(Starts[diagonal] + x - FirstX[diagonal]);
        return at < Blocks.size() ? std::exchange(Blocks[at], nullptr) : nullptr;
    }

private:
    int32_t FirstSum;
    std::vector<int32_t> Starts;
    std::vector<int32_t> FirstX;
    std::vector<void*> Blocks;
};

}  // namespace

MapClass::MapClass()
{
    for (CrateClass& crate : Crates) {
        crate.Location = Cell();
    }
}

MapClass::~MapClass()
{
    if (MapRows.Clear_Work_Lists != nullptr) {
        MapRows.Clear_Work_Lists();
    }
    delete[] PassabilityGrid;
    PassabilityGrid = nullptr;
    delete ZoneConnectionTable;
    ZoneConnectionTable = nullptr;
    for (uint16_t*& table : ZoneTables) {
        delete[] table;
        table = nullptr;
    }
    delete[] SubzoneGrid;
    SubzoneGrid = nullptr;
    for (auto*& table : SubzoneTables) {
        delete table;
        table = nullptr;
    }
}

void MapClass::One_Time()
{
    GScreenClass::One_Time();
    MaxWidth = GRID_SIDE;
    MaxHeight = GRID_SIDE;
    CellSlots = GRID_SLOTS;
    Alloc_Cells();
    for (auto& layer : SubzoneLayers) {
        layer.Clear();
    }
    Make_Zone_Tables();
    for (uint16_t*& table : ZoneTables) {
        delete[] table;
        table = nullptr;
    }
}

bool MapClass::Make_Zone_Tables()
{
    if (ZoneConnectionTable == nullptr) {
        ZoneConnectionTable = Make_Table<HashTableClass<uint32_t, uint32_t>>();
    }
    bool made = ZoneConnectionTable != nullptr;
    for (auto*& table : SubzoneTables) {
        if (table == nullptr) {
            table = Make_Table<HashTableClass<uint64_t, SubzoneConnectionStruct>>();
        }
        made = made && table != nullptr;
    }
    return made;
}

void MapClass::Init_Clear()
{
    Mono_Printf("MapClass::Init_Clear entry\n");
    Call_Back();
    if (ZBuffer != nullptr) {
        ZBuffer->Clear(0xFFFF);
    }
    if (ABuffer != nullptr) {
        ABuffer->Clear(0x7F);
    }
    Call_Back();
    GScreenClass::Init_Clear();
    Call_Back();
    for (CrateClass& crate : Crates) {
        crate.Location = Cell();
        if (crate.Timer.Started != -1) {
            crate.Timer.Stop();
        }
    }
    LowestLevel = LEVEL_UNKNOWN;
    RedrawStamp = 0;
    Mono_Printf("MapClass::Init_Clear done\n");
}

void MapClass::Alloc_Cells()
{
    Cells.Clear();
    Cells.IsValid = true;
    Cells.Resize(CellSlots);
}

void MapClass::Free_Cells()
{
    // No cell may point at a neighbour freed before it.
    for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
        CellClass* const cell = Cells.Items[slot];
        cell->FirstObject = nullptr;
        cell->AltObject = nullptr;
        cell->BridgeOwnerCell = nullptr;
    }
    for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
        delete Cells.Items[slot];
        Cells.Items[slot] = nullptr;
    }
    // Slots past the grid's own (a vector sized larger) hold no cell the
    // map makes; they are freed alike.
    for (int32_t slot = GRID_SLOTS; slot < Cells.Capacity; ++slot) {
        delete Cells.Items[slot];
        Cells.Items[slot] = nullptr;
    }
    if (Cells.Capacity < GRID_SLOTS) {
        Cells.Clear();
        Cells.Resize(GRID_SLOTS);
    }
}

void MapClass::Init_Cells()
{
    for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
        Cells.Items[slot]->Reinitialise();
    }
}

bool MapClass::Size_Zone_Grids()
{
    delete[] PassabilityGrid;
    PassabilityGrid = nullptr;
    delete[] SubzoneGrid;
    SubzoneGrid = nullptr;

    const int32_t side = MapRect.Width + MapRect.Height + 1;
    PassabilityGridSize = side * side;
    // Every entry starts outside: passability 7, level 0.
    PassabilityGrid = new (std::nothrow) PassabilityEntry[size_t(PassabilityGridSize)];
    SubzoneGrid = new (std::nothrow) SubzoneGridStruct[size_t(PassabilityGridSize)];
    return PassabilityGrid != nullptr && SubzoneGrid != nullptr;
}

void MapClass::Init_Zone_Grids(bool zones)
{
    Size_Zone_Grids();

    if (MapRows.Path_Map_Size != nullptr) {
        MapRows.Path_Map_Size(MapRect);
    }
    for (auto* step : {MapRows.Size_Subzone_Layers, MapRows.Setup_Cell_States}) {
        if (step != nullptr) {
            step(*this);
        }
    }
    if (zones) {
        for (auto* step : {MapRows.Find_Bridge_Links, MapRows.Build_Zones, MapRows.Build_Subzone_Layers}) {
            if (step != nullptr) {
                step(*this);
            }
        }
    } else {
        // Records of the old map's blocks would name entries of the new grid.
        for (auto& layer : SubzoneLayers) {
            layer.Clear();
        }
    }
    if (MapRows.Path_Clear_Cache != nullptr) {
        MapRows.Path_Clear_Cache();
    }
}

void MapClass::Set_Map_Dimensions(const TRect<int32_t>& rect)
{
    LocalRect = Rect_Intersect(TRect<int32_t>(0, 0, MapRect.Width, MapRect.Height), rect);
    LocalRect.X = std::max(LocalRect.X, 2);
    LocalRect.Y = std::max(LocalRect.Y, 2);
    LocalRect.Width = std::min(LocalRect.Width, MapRect.Width - LocalRect.X - 2);
    LocalRect.Height = std::min(LocalRect.Height, MapRect.Height - LocalRect.Y - 6);
    // A map too small for the margins, or a rectangle off it, has no local
    // area left. No area is always the same rectangle, so that a map written
    // with it reads back with it.
    if (!LocalRect.Is_Valid()) {
        LocalRect = TRect<int32_t>(2, 2, 0, 0);
    }
    Flag_To_Redraw(2);
    if (MapRows.Technos_Enter_Local_Area != nullptr) {
        MapRows.Technos_Enter_Local_Area();
    }
}

bool MapClass::Resize_Map(const TRect<int32_t>& rect, bool fresh, int8_t level, bool rebuild)
{
    const int32_t width = rect.Width;
    const int32_t height = rect.Height;
    if (width < 1 || height < 1 || width + height > LARGEST_SPAN || Cells.Capacity < GRID_SLOTS) {
        return false;
    }
    const int32_t old_width = MapRect.Width;
    const int32_t old_height = MapRect.Height;

    if (MapRows.Mark_All_Objects != nullptr) {
        MapRows.Mark_All_Objects(false);
    }
    for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
        CellClass* const cell = Cells.Items[slot];
        if (!In_Map(cell->MapCoords)) {
            cell->Level = level;
        }
    }

    // The old map's cells, in walk order, without their objects.
    std::vector<std::unique_ptr<CellClass>> saved;
    if (!fresh) {
        const size_t room = size_t(2 * old_height + 8) * size_t(old_width);
        Reset_Cell_Iterator();
        for (CellClass* cell = Next_Cell(); cell != nullptr && saved.size() < room; cell = Next_Cell()) {
            auto copy = std::make_unique<CellClass>(NoInitClass());
            copy->MapCoords = cell->MapCoords;
            copy->Copy_State(*cell);
            copy->FirstObject = nullptr;
            copy->AltObject = nullptr;
            saved.push_back(std::move(copy));
        }
    }

    MapRect = TRect<int32_t>(0, 0, width, height);
    if ((width > RADAR_SMALL_SIDE || height > RADAR_SMALL_SIDE) && MapRows.Radar_Large_Map != nullptr) {
        MapRows.Radar_Large_Map();
    }
    CellBounds = TRect<int32_t>(1, 1, width + height - 1, width + height - 1);

    // The diamond's cells have x + y <= W + 2H and y - x < W, so y < W + H.
    WalkOrderBlocks blocks(*this, width, height);
    for (int32_t y = 0; y < width + height && y < GRID_SIDE; ++y) {
        for (int32_t x = 0; x <= width + height; ++x) {
            const Cell position(x, y);
            if (!In_Map(position)) {
                continue;
            }
            CellClass*& slot = Cells.Items[(y << 9) + x];
            if (slot == nullptr) {
                slot = Make_Cell(position, level, blocks.Take(x, y));
            } else {
                slot->Reinitialise();
                slot->MapCoords = position;
                slot->Level = level;
            }
        }
    }

    if (!fresh) {
        // The old map's first cell (1, W0) lands on the new one's (1, W),
        // moved by the rectangle's corner.
        // In 64 bits, then cut to the 16 bits of a cell.
        const int64_t rect_x = rect.X;
        const int64_t rect_y = rect.Y;
        const Cell offset(int32_t(-(rect_x + rect_y)), int32_t(width - old_width - (rect_y - rect_x)));
        for (const auto& copy : saved) {
            Cell target = copy->MapCoords;
            target += offset;
            CellClass* cell = (*this)[target];
            cell->Copy_State(*copy);
        }

        // Cells the old map did not cover become clear ground. The bottom
        // bound is the old map's last row.
        const int64_t top = width - 2 * rect_y + 1;
        const int64_t left = width + 2 * rect_x - 1;
        const int64_t right = width + 2 * (old_width - rect_x - width) - 1;
        const int64_t bottom = width + 2 * (old_height - rect_y);
        Reset_Cell_Iterator();
        for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
            const int32_t x = cell->MapCoords.X;
            const int32_t y = cell->MapCoords.Y;
            if (x + y >= top && y - x <= left && x - y <= right && x + y <= bottom) {
                continue;
            }
            const Cell position = cell->MapCoords;
            delete cell;
            Cells.Items[(y << 9) + x] = Make_Cell(position, level);
        }

        if (MapRows.Shift_Waypoints != nullptr) {
            MapRows.Shift_Waypoints(offset);
        }
        if (MapRows.Shift_Tubes != nullptr) {
            MapRows.Shift_Tubes(offset);
        }
        const Coordinate shift(offset.X * 256, offset.Y * 256, 0);
        if (MapRows.Shift_Objects != nullptr) {
            MapRows.Shift_Objects(shift);
        }
        if (MapRows.Shift_Animations != nullptr) {
            MapRows.Shift_Animations(shift);
        }
        if (MapRows.Remove_Objects_Off_Map != nullptr) {
            ScenarioInitScope setting_up;
            MapRows.Remove_Objects_Off_Map();
        }
    }

    // Only the new diamond keeps cells (a fresh map too, so that the walk
    // ends after its last row).
    for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
        CellClass*& cell = Cells.Items[slot];
        if (!In_Map(cell->MapCoords)) {
            delete cell;
            cell = nullptr;
        }
    }
    if (!fresh && MapRows.Drop_Stranded_Deck != nullptr) {
        for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
            CellClass* cell = Cells.Items[slot];
            if ((cell->Flags2 & CELL2_BRIDGE_LEVEL) != 0 && cell->FirstObject == nullptr) {
                MapRows.Drop_Stranded_Deck(*cell);
            }
        }
    }

    if (rebuild) {
        Init_Zone_Grids();
    }
    if (!fresh) {
        if (MapRows.Mark_All_Objects != nullptr) {
            MapRows.Mark_All_Objects(true);
        }
        Flag_To_Redraw(2);
    }
    NullCell.Reinitialise();
    return true;
}
