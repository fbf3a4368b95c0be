/*
 * Divides the generator's map into numbered regions and answers questions about them. Membership
 * lives in the Region field of the RMG_Grid records, while the region objects in RMG_Regions hold
 * the ID, level and size that go with a number. RMG_Region_Flood joins like cells into a region or
 * flattens a small patch into its surroundings; RMG_Init_Regions and RMG_Assign_Leftover_Regions
 * feed it with seeds. Shaping and finishing then extend a region outwards from its border cells.
 * The random pickers draw records until one fits or a limit is reached, and return (0, 0) when
 * they fail.
 */
#include "mapgen/map_region.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "mapgen/rmg_bodies.h"
#include "mapgen/rmg_settings.h"

namespace {

// A patch of other ground smaller than this is flattened, not a region.
constexpr int32_t SMALL_PATCH = 75;
constexpr int32_t CLEAR_CELL_MISSES = 200;
// The searches with this limit can fail although a matching cell exists, so their (0, 0) does not
// prove that there is none.
constexpr int32_t CHECKED_DRAWS = 99;
// A grid 100 records wide has 10,000 records and so allows 640,000 draws, enough to make missing
// even a single matching record very unlikely.
constexpr int32_t DRAWS_PER_RECORD = 64;

// The grid is square, so its width gives both sides. The 0 without a grid makes the loops over
// records do nothing and keeps the searches from calling Draw_Index, which would never return for
// an empty grid.
int64_t Record_Count()
{
    return RMG_Grid != nullptr ? int64_t(RMG_Grid_Width) * RMG_Grid_Width : 0;
}

// The draws a search may make before it gives up.
int64_t Draw_Limit()
{
    return DRAWS_PER_RECORD * Record_Count();
}

// A grid index drawn uniformly.
int64_t Draw_Index()
{
    const int64_t n = Record_Count();
    for (;;) {
        // A draw of 4294967295 scales to exactly n, one past the last index, and is drawn again.
        const int64_t i = int64_t(double(RMG_Random()) * double(n) / 4294967295.0);
        if (i <= n - 1) {
            return i;
        }
    }
}

// A record at (0, 0) stands for no map cell, which is why the searches can use (0, 0) as their
// failure value.
bool Stands_For_Cell(const RMGCell& record)
{
    return record.X != 0 || record.Y != 0;
}

Cell Cell_Of(const RMGCell& record)
{
    return Cell(record.X, record.Y);
}

// A drawn record of the region (any for -1) standing for a cell with a
// clear tile; (0, 0) after 200 such records that were not clear.
Cell Random_Clear_Record(int32_t region)
{
    int32_t misses = 0;
    // Records of other regions use up a draw but are no miss. The draw limit therefore ends the
    // search when the region has few records or none, the miss limit when it has cells but hardly
    // a clear one.
    for (int64_t draws = Draw_Limit(); draws > 0 && misses < CLEAR_CELL_MISSES; --draws) {
        const RMGCell& record = RMG_Grid[Draw_Index()];
        if ((region != -1 && record.Region != region) || !Stands_For_Cell(record)) {
            continue;
        }
        const CellClass* const cell = RMG_Map_Cell(Cell_Of(record));
        if (cell != nullptr && cell->Is_Clear_Tile()) {
            return Cell_Of(record);
        }
        ++misses;
    }
    return Cell();
}

// Water, shore or green: the kind of ground that makes regions however
// small.
bool Water_Kind(const CellClass& cell)
{
    return cell.Is_Water_Or_Shore_Tile() || cell.Is_Green_Tile();
}

// The caller deletes the list. Growth is raised to at least 1 because RMG_Shape_Region asks for 3
// * 0 when its front is empty.
DynamicVectorClass<Cell>* New_List(int32_t growth)
{
    auto* const list = new DynamicVectorClass<Cell>();
    list->Set_Growth_Step(growth > 0 ? growth : 1);
    return list;
}

// Whether a neighbour on the map has another Region than `id`.
bool Has_Foreign_Neighbour(const Cell& cell, int32_t id)
{
    // Neighbours off the map do not count, so a region is not bordered by the map's edge. A
    // neighbour without a region (-1) does count as foreign.
    for (int32_t d = 0; d < 8; ++d) {
        const Cell n = Cell_Plus(cell, AdjacentCellOffsets[d]);
        if (RMG_In_Map(n) && RMGCell_Or_None(n).Region != id) {
            return true;
        }
    }
    return false;
}

// Every map cell whose record has Region `from` back to flat clear ground
// of `level`, its Region `to`.
void Flatten(int32_t from, int32_t to, int32_t level)
{
    // This restarts the map's one shared iterator, so Flatten must not be called from inside
    // another Next_Cell loop; the same goes for Border_Cells.
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        RMGCell* const record = RMGCell_At(cell->MapCoords);
        if (record == nullptr || record->Region != from) {
            continue;
        }
        record->Region = to;
        // RMG_Finish_Region claims records that are visited and without a region; clearing the
        // mark keeps it from taking this ground when `to` is -1.
        record->Visited = false;
        cell->IsoTileTypeIndex = 0;
        cell->IsoTileSubIndex = 0;
        cell->Level = int8_t(level);
    }
}

int32_t Level_Or_Base(const CellClass& cell)
{
    return cell.Level == -1 ? RMG_Settings.BaseLevel : cell.Level;
}

}  // namespace

// Null both when the map has no slot for the cell and when the slot is empty, so callers need a
// single test.
CellClass* RMG_Map_Cell(const Cell& cell)
{
    CellClass** const slot = TheMap.Cell_Slot(cell);
    return slot != nullptr ? *slot : nullptr;
}

// Takes the next free number and enters itself in RMG_Regions, so constructing a region is enough
// to register it. Level and IsWater keep their defaults when the seed has no map cell.
MapRegionClass::MapRegionClass(Cell seed) : ID(RMG_Region_Counter++)
{
    Cells.Set_Growth_Step(100000);
    if (const CellClass* const cell = RMG_Map_Cell(seed)) {
        Level = cell->Level;
        IsWater = cell->Is_Water_Or_Shore_Tile();
    }
    MapRegionClass* const self = this;
    RMG_Regions.Add(self);
}

MapRegionClass::~MapRegionClass()
{
    delete Sites;
    Sites = nullptr;
    // The region takes itself off the list, which shifts what a loop over RMG_Regions sees; code
    // that deletes regions in such a loop must allow for the shrinking count.
    for (int32_t i = 0; i < RMG_Regions.Count(); ++i) {
        if (RMG_Regions[i] == this) {
            RMG_Regions.Delete(i);
            break;
        }
    }
}

// Works from the grid records by walking the whole map, so it also sees cells that were never
// entered in Cells. The caller deletes the list.
DynamicVectorClass<Cell>* MapRegionClass::Border_Cells() const
{
    DynamicVectorClass<Cell>* const list = New_List(10);
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* const cell = TheMap.Next_Cell()) {
        if (RMGCell_Or_None(cell->MapCoords).Region == ID && Has_Foreign_Neighbour(cell->MapCoords, ID)) {
            list->Add(cell->MapCoords);
        }
    }
    return list;
}

// Walks the region's own Cells list from the newest entry back, unlike Border_Cells. Entries whose
// record has since gone to another region are skipped, and a cell listed twice is returned once.
// The caller deletes the list.
DynamicVectorClass<Cell>* MapRegionClass::Edge_Cells() const
{
    DynamicVectorClass<Cell>* const list = New_List(std::max(10, Size / 2));
    std::vector<bool> taken(size_t(Record_Count()), false);
    for (int32_t i = Cells.Count() - 1; i >= 0; --i) {
        const Cell c = Cells[i];
        if (RMGCell_Or_None(c).Region != ID || !Has_Foreign_Neighbour(c, ID)) {
            continue;
        }
        const int64_t index = int64_t(c.Y) * RMG_Grid_Width + c.X;
        // The record test comes first, since only a cell inside the grid gives an index that fits
        // `taken`.
        if (RMGCell_At(c) != nullptr && !taken[size_t(index)]) {
            taken[size_t(index)] = true;
            list->Add(c);
        }
    }
    return list;
}

// Recounts from the records, not from Cells, so it must run again after Region values change if
// Size is to be right.
void MapRegionClass::Count_Cells()
{
    Size = 0;
    for (int64_t i = 0; i < Record_Count(); ++i) {
        if (RMG_Grid[i].Region == ID && Stands_For_Cell(RMG_Grid[i])) {
            ++Size;
        }
    }
}

Cell MapRegionClass::Random_Cell() const
{
    for (int64_t draws = Draw_Limit(); draws > 0; --draws) {
        const RMGCell& record = RMG_Grid[Draw_Index()];
        if (record.Region == ID && Stands_For_Cell(record)) {
            return Cell_Of(record);
        }
    }
    return Cell();
}

Cell MapRegionClass::Random_Clear_Cell() const
{
    return Random_Clear_Record(ID);
}

// Besides a clear tile this wants RegionFlag set on the record.
Cell MapRegionClass::Random_Open_Cell() const
{
    for (int32_t draws = 0; draws < CHECKED_DRAWS && Record_Count() > 0; ++draws) {
        const RMGCell& record = RMG_Grid[Draw_Index()];
        if (record.Region != ID || !Stands_For_Cell(record) || !record.RegionFlag) {
            continue;
        }
        const CellClass* const cell = RMG_Map_Cell(Cell_Of(record));
        if (cell != nullptr && cell->Is_Clear_Tile()) {
            return Cell_Of(record);
        }
    }
    return Cell();
}

MapRegionClass* RMG_Find_Region(int32_t id)
{
    for (int32_t i = 0; i < RMG_Regions.Count(); ++i) {
        if (RMG_Regions[i] != nullptr && RMG_Regions[i]->ID == id) {
            return RMG_Regions[i];
        }
    }
    return nullptr;
}

Cell RMG_Random_Cell()
{
    for (int64_t draws = Draw_Limit(); draws > 0; --draws) {
        const RMGCell& record = RMG_Grid[Draw_Index()];
        if (Stands_For_Cell(record)) {
            return Cell_Of(record);
        }
    }
    return Cell();
}

Cell RMG_Random_Clear_Cell()
{
    return Random_Clear_Record(-1);
}

// A region of -1 accepts a cell of any region, as long as its zone matches.
Cell RMG_Random_Zone_Cell(int32_t zone, int32_t region)
{
    for (int32_t draws = 0; draws < CHECKED_DRAWS && Record_Count() > 0; ++draws) {
        const RMGCell& record = RMG_Grid[Draw_Index()];
        if (!Stands_For_Cell(record)) {
            continue;
        }
        const Cell c = Cell_Of(record);
        const CellClass* const cell = RMG_Map_Cell(c);
        if (cell != nullptr && TheMap.Zone_At(c, 0, false) == zone && cell->Is_Clear_Tile() &&
            (region == -1 || record.Region == region)) {
            return c;
        }
    }
    return Cell();
}

bool RMGCell_Is_Free(const Cell& cell)
{
    return !RMGCell_Or_None(cell).Reserved;
}

bool RMGCell_Region_Flag(const Cell& cell)
{
    return RMGCell_Or_None(cell).RegionFlag;
}

void RMGCell_Reserve(const Cell& cell)
{
    RMGCell_Or_None(cell).Reserved = true;
}

void RMGCell_Unreserve(const Cell& cell)
{
    RMGCell_Or_None(cell).Reserved = false;
}

void RMG_Unreserve_All()
{
    for (int64_t i = 0; i < Record_Count(); ++i) {
        RMG_Grid[i].Reserved = false;
    }
}

void RMG_Reset_Zones()
{
    for (int64_t i = 0; i < Record_Count(); ++i) {
        RMG_Grid[i].Zone = -1;
    }
}

// Records lose their numbers before the region objects go. Reserved, Visited and RegionFlag are
// left as they are.
void RMG_Reset_Regions()
{
    for (int64_t i = 0; i < Record_Count(); ++i) {
        RMG_Grid[i].Region = -1;
        RMG_Grid[i].Zone = -1;
    }
    RMG_Remove_All_Regions();
}

// Mixes chance, the angle off the heading and distance into one number. From (0, 0) to (3, 4) the
// distance of about 5 adds 0.75, as much as an angle term of 0.5.
double RMG_Growth_Key(const Cell& from, const Cell& to, double heading)
{
    const double dx = double(to.X) - double(from.X);
    const double dy = double(to.Y) - double(from.Y);
    const double dist = Fast_Sqrt(dx * dx + dy * dy);
    const double d = RMG_Angle_Off(from, to, heading);
    return 2.5 * RMG_Random_Unit() + 1.5 * d + 0.15 * dist;
}

// Null means that there was nothing to start from or that the patch was flattened, so callers must
// not take it for an error. The start cell's own Region is not tested; the callers here pass only
// cells whose record has -1.
MapRegionClass* RMG_Region_Flood(CellClass* start)
{
    // Without a grid no cell could be marked as reached.
    if (start == nullptr || RMG_Grid == nullptr) {
        return nullptr;
    }
    // The constructor at the end takes its ID from this same counter, so the records marked v
    // become that region's cells. No other region may be made in between.
    const int32_t v = RMG_Region_Counter;
    const bool kind = Water_Kind(*start);
    const int32_t level = start->Level;
    const Cell s = start->MapCoords;

    DynamicVectorClass<Cell> stack;
    stack.Set_Growth_Step(50000);
    stack.Add(s);
    int32_t count = 0;
    while (stack.Count() > 0) {
        const Cell t = stack[stack.Count() - 1];
        stack.Delete(stack.Count() - 1);
        RMGCell& record = RMGCell_Or_None(t);
        record.Zone = v;
        record.Region = v;
        for (int32_t d = 0; d < 8; ++d) {
            const Cell n = Cell_Plus(t, AdjacentCellOffsets[d]);
            if (!RMG_In_Map(n)) {
                continue;
            }
            RMGCell& next = RMGCell_Or_None(n);
            if (next.Region != -1 || next.Zone == v) {
                continue;
            }
            // Marked before the level and ground tests, so a rejected neighbour is not tested
            // again and an accepted one is not stacked twice.
            next.Zone = v;
            const CellClass* const cell = RMG_Map_Cell(n);
            if (cell != nullptr && cell->Level == level && Water_Kind(*cell) == kind) {
                stack.Add(n);
            }
        }
        ++count;
    }

    // Water, shore and green patches are kept at whatever size. With a count of 74 other ground is
    // still flattened, with 75 it becomes a region.
    if (count < SMALL_PATCH && !kind) {
        // Number 0 means that no region was numbered before, so there may be none to join. The
        // patch takes its level from ground beside a random edge cell of body 0 and goes back to
        // having no region.
        if (v == 0) {
            DynamicVectorClass<Cell>* const edge = RMG_Body_Edge_Cells(RMG_Settings, 0);
            const CellClass* q = nullptr;
            if (edge->Count() > 0) {
                int64_t k = 0;
                do {
                    k = int64_t(double(RMG_Random()) * double(edge->Count()) / 4294967295.0);
                } while (k > edge->Count() - 1);
                const Cell p = (*edge)[int32_t(k)];
                const CellClass* const pc = RMG_Map_Cell(p);
                for (int32_t d = 0; d < 8 && pc != nullptr && q == nullptr; ++d) {
                    const Cell n = Cell_Plus(p, AdjacentCellOffsets[d]);
                    const CellClass* const nc = RMG_Map_Cell(n);
                    if (nc != nullptr && RMG_In_Map(n) && nc->Level != pc->Level && !nc->Is_Water_Or_Shore_Tile()) {
                        q = nc;
                    }
                }
            }
            delete edge;
            if (q != nullptr) {
                Flatten(v, -1, Level_Or_Base(*q));
                return nullptr;
            }
        } else {
            // Joins the region of the western neighbour, or of the northern one at the map's
            // western edge. A sweep in index order has passed both before it reaches the seed, so
            // they usually have their region by then.
            Cell n(s.X - 1, s.Y);
            if (!RMG_In_Map(n)) {
                n = Cell(s.X, s.Y - 1);
            }
            const CellClass* const nc = RMG_In_Map(n) ? RMG_Map_Cell(n) : nullptr;
            if (nc != nullptr) {
                Flatten(v, RMGCell_Get_Value(n), Level_Or_Base(*nc));
                return nullptr;
            }
        }
    }

    // Small patches also arrive here when no neighbour was found to take them in, so a region can
    // have fewer than 75 cells.
    MapRegionClass* const region = new MapRegionClass(s);
    region->Level = level;
    // This replaces the constructor's value: kind is also true for green ground, so IsWater is set
    // for green regions too.
    region->IsWater = kind;
    // Only Size is filled in; Cells stays empty, so Edge_Cells returns nothing until cells are
    // added to it, while Border_Cells already works.
    region->Count_Cells();
    return region;
}

void RMG_Init_Regions()
{
    for (int64_t i = 0; i < Record_Count(); ++i) {
        const RMGCell& record = RMG_Grid[i];
        // A flood gives its cells a Region, so later records of the same body are skipped here and
        // one seed serves the whole body.
        if (record.Region != -1 || !Stands_For_Cell(record)) {
            continue;
        }
        CellClass* const cell = RMG_Map_Cell(Cell_Of(record));
        if (cell != nullptr && Water_Kind(*cell)) {
            RMG_Region_Flood(cell);
        }
    }
}

// Adds one ring of cells per pass, so 2 passes widen the region by up to two cells. It fails as
// soon as a ring meets ground of the same level that belongs to another region or is neither clear
// nor green. Cells claimed before the failure stay claimed, and Size and Cells are not updated.
bool RMG_Shape_Region(MapRegionClass* region, int32_t passes)
{
    if (region == nullptr) {
        return false;
    }
    DynamicVectorClass<Cell>* front = region->Border_Cells();
    for (int32_t pass = 0; pass < passes; ++pass) {
        DynamicVectorClass<Cell>* const next = New_List(3 * front->Count());
        for (int32_t i = 0; i < front->Count(); ++i) {
            for (int32_t d = 0; d < 8; ++d) {
                const Cell n = Cell_Plus((*front)[i], AdjacentCellOffsets[d]);
                CellClass* const cell = RMG_In_Map(n) ? RMG_Map_Cell(n) : nullptr;
                // Ground of another level neither joins nor stops the growth.
                if (cell == nullptr || cell->Level != region->Level) {
                    continue;
                }
                RMGCell& record = RMGCell_Or_None(n);
                if (record.Region == -1 && (cell->Is_Clear_Tile() || cell->Is_Green_Tile())) {
                    next->Add(n);
                    record.Region = region->ID;
                    cell->Level = int8_t(region->Level);
                } else if (record.Region != region->ID) {
                    delete front;
                    delete next;
                    return false;
                }
            }
        }
        delete front;
        // Only the newly claimed ring is searched in the next pass.
        front = next;
    }
    delete front;
    return true;
}

// Takes in the visited records without a region that connect to the border, whatever their level
// or tile. Starting from the border is enough, since a cell next to such a record has a foreign
// neighbour. A null region counts as done here, whereas RMG_Shape_Region reports it as a failure.
bool RMG_Finish_Region(MapRegionClass* region)
{
    if (region == nullptr) {
        return true;
    }
    DynamicVectorClass<Cell>* const stack = region->Border_Cells();
    stack->Set_Growth_Step(50000);
    while (stack->Count() > 0) {
        const Cell t = (*stack)[stack->Count() - 1];
        stack->Delete(stack->Count() - 1);
        for (int32_t d = 0; d < 8; ++d) {
            const Cell n = Cell_Plus(t, AdjacentCellOffsets[d]);
            if (!RMG_In_Map(n)) {
                continue;
            }
            RMGCell& record = RMGCell_Or_None(n);
            if (record.Region == -1 && record.Visited) {
                // Set before stacking, so a record enters the stack only once.
                record.Region = region->ID;
                stack->Add(n);
            }
        }
    }
    delete stack;
    return true;
}

void RMG_Assign_Leftover_Regions(bool final)
{
    for (int64_t i = 0; i < Record_Count(); ++i) {
        const RMGCell& record = RMG_Grid[i];
        if (record.Region != -1 || !Stands_For_Cell(record)) {
            continue;
        }
        // RMG_Region_Flood accepts a null cell, so the lookup needs no test. A patch that was
        // flattened returns null, and the region that took it in keeps its own IsFinal.
        if (MapRegionClass* const region = RMG_Region_Flood(RMG_Map_Cell(Cell_Of(record)))) {
            region->IsFinal = final;
        }
    }
}
