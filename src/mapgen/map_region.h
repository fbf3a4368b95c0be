#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"

class CellClass;

// A region of the generator: a connected set of cells that the later steps
// treat as one piece of land or one body of water. Owned by RMG_Regions
// (mapgen/rmg_settings.h), which it joins when made and leaves when
// deleted.
class MapRegionClass {
public:
    // Takes the next ID of RMG_Region_Counter, the seed cell's level and
    // whether it is water or shore, and joins RMG_Regions (when the list
    // cannot grow the ID is used up all the same).
    explicit MapRegionClass(Cell seed);
    // Frees Sites and leaves RMG_Regions (order of the others kept).
    ~MapRegionClass();
    MapRegionClass(const MapRegionClass&) = delete;
    MapRegionClass& operator=(const MapRegionClass&) = delete;

    // Records of the map's cells whose Region is the ID and which have
    // another Region (-1 included) on one of their eight neighbours: over
    // the whole map walk (Border_Cells) or over Cells, last first, each
    // once (Edge_Cells). The caller owns the list.
    DynamicVectorClass<Cell>* Border_Cells() const;
    DynamicVectorClass<Cell>* Edge_Cells() const;
    // Size = the records with Region = ID that stand for a cell.
    void Count_Cells();
    // A drawn record of the region standing for a cell; (0, 0) when none
    // is found in 64 x RMG_Grid_Width^2 draws.
    Cell Random_Cell() const;
    // With a clear tile: (0, 0) after 200 region cells that were not clear.
    Cell Random_Clear_Cell() const;
    // With a clear tile and the record's RegionFlag: (0, 0) after 99 draws
    // that failed.
    Cell Random_Open_Cell() const;

    // Points kept by the start position step; owned, or null.
    DynamicVectorClass<Cell>* Sites = nullptr;
    // The IDs of the adjacent regions while regions are linked; freed by
    // that step.
    DynamicVectorClass<int32_t>* Neighbours = nullptr;
    int32_t ID = 0;
    int32_t Size = 0;
    int32_t Level = 0;
    // Water, shore or green: shaped into the land, never split, bridged.
    bool IsWater = false;
    // Not to be split any further.
    bool IsFinal = false;
    int32_t StartCount = 0;
    // Merged into a neighbour and to be removed.
    bool IsMerged = false;
    DynamicVectorClass<Cell> Cells;
};

// The first listed region of that ID, or null.
MapRegionClass* RMG_Find_Region(int32_t id);

// Grid helpers. A drawn grid index is truncate(draw * N / (2^32 - 1)),
// redrawn above N - 1, N = RMG_Grid_Width^2.
//
// A drawn record standing for a cell; (0, 0) when none is found in
// 64 x N draws (or without a grid).
Cell RMG_Random_Cell();
// With a clear tile: (0, 0) after 200 cells that were not clear.
Cell RMG_Random_Clear_Cell();
// At most 99 draws checked: a record standing for a cell whose movement
// zone is `zone`, with a clear tile, of `region` unless that is -1; else
// (0, 0).
Cell RMG_Random_Zone_Cell(int32_t zone, int32_t region);
bool RMGCell_Is_Free(const Cell& cell);
bool RMGCell_Region_Flag(const Cell& cell);
void RMGCell_Reserve(const Cell& cell);
void RMGCell_Unreserve(const Cell& cell);
void RMG_Unreserve_All();
void RMG_Reset_Zones();
// Region and Zone -1 in every record, then every region removed.
void RMG_Reset_Regions();
// 2.5 u + 1.5 d + 0.15 dist: u a unit draw, d the angle from A to B off
// the heading (folded into [0, pi]), dist their distance.
double RMG_Growth_Key(const Cell& from, const Cell& to, double heading);

// One region of the cells connected to the map cell at its level and of its
// kind (water, shore or green; or other ground). A patch of fewer than 75
// cells of other ground becomes no region: it is flattened into the region
// beside it (null).
MapRegionClass* RMG_Region_Flood(CellClass* start);

// The steps of "RMG: Init regions".
// Every unassigned water, shore or green cell's region made.
void RMG_Init_Regions();
// The region grown `passes` rings into the clear or green land of its
// level; false at the first obstacle (a cliff, another kind, another
// region), keeping what it took.
bool RMG_Shape_Region(MapRegionClass* region, int32_t passes);
// The unassigned valley cells (Visited) connected to the region taken in.
bool RMG_Finish_Region(MapRegionClass* region);
// A region flooded from every unassigned record; IsFinal = final.
void RMG_Assign_Leftover_Regions(bool final);

// The cell of a record's position, null where the map has none.
CellClass* RMG_Map_Cell(const Cell& cell);
