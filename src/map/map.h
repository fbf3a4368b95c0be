#pragma once
#include <cstdint>

#include "display/gscreen.h"
#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/vector.h"
#include "map/objects/crate.h"
#include "map/zone_records.h"

// The cell grid and the map rectangles: the screen layer that holds the map.
//
// The map is a diamond on a square of 512 x 512 cell positions; entry
// (Y << 9) + X of Cells holds the cell at (X, Y) or null, and only positions
// of the diamond hold cells. With W and H the map rectangle's size, a cell
// lies on row X + Y - W and column (X - Y + W) / 2 of the rectangle; the
// diamond is rows 1 .. 2H, with |X - Y| < W on each.
//
// Lookups never answer null: a position without a cell gives NullCell, after
// writing the asked position into it. Its other fields keep what callers
// write there until it is re-initialised (by Resize_Map).
class MapClass : public GScreenClass {
public:
    static constexpr int32_t GRID_SIDE = 512;
    static constexpr int32_t GRID_SLOTS = GRID_SIDE * GRID_SIDE;
    static constexpr int32_t CRATE_COUNT = 256;
    static constexpr int32_t MOVEMENT_ZONES = 12;
    static constexpr int32_t SUBZONE_LAYERS = 3;
    // LowestLevel before it is worked out.
    static constexpr int32_t LEVEL_UNKNOWN = 13;
    // Hash buckets of the connection tables and the growth step of each.
    static constexpr int32_t TABLE_BUCKETS = 256;
    static constexpr int32_t TABLE_GROWTH = 20;

    MapClass();
    // Frees the grids and tables; the cells are Free_Cells' to delete.
    ~MapClass() override;

    // Whether the cell is mapped for the player.
    bool Is_Visible(Cell cell) override;
    // Sizes the cell vector and makes the connection tables.
    void One_Time() override;
    // Before each scenario: the depth and alpha buffers emptied, crates
    // forgotten (their countdowns stopped), the lowest level unknown, the
    // redraw stamp 0.
    void Init_Clear() override;

    // An empty vector of GRID_SLOTS null entries.
    virtual void Alloc_Cells();
    // Deletes every cell; leaves GRID_SLOTS null entries.
    virtual void Free_Cells();
    // Every cell back to its defaults; none made or deleted.
    virtual void Init_Cells();
    // A tag leaves every cell that carries it; other objects are not held.
    virtual void Detach(AbstractClass* object, bool all);
    virtual bool Is_View_Panning();
    // Gives the map a new size (rect's X and Y move the old map's contents
    // when they are carried over) and makes the cells of its diamond; only
    // the diamond keeps cells. Refused, map unchanged: a side below 1, W + H
    // above 511, or a cell vector not sized yet.
    virtual bool Resize_Map(const TRect<int32_t>& rect, bool fresh, int8_t level, bool rebuild);
    // The local (playable) rectangle: rect clipped to the map, kept 2
    // columns and 2 row pairs in from the left and top, 2 columns and 6 row
    // pairs from the right and bottom; (2, 2, 0, 0) when nothing is left.
    // The local rectangle it gives, set again, stays as it is.
    virtual void Set_Map_Dimensions(const TRect<int32_t>& rect);

    // The passability and subzone grids for the map size, every entry
    // outside; then the zone data through its rows.
    void Init_Zone_Grids();
    // The cell's entry of the passability and subzone grids:
    // (W + H + 1) * Y + X, kept inside the grid.
    int32_t Zone_Grid_Index(const Cell& cell) const;

    // The packed cell sections, versions 1 to 5 (map/iso_map_pack.cpp).
    // Each applies its data to the cells; a tile passes through the
    // old-number conversion unless the data hold current numbers, and one
    // the catalogue lacks is clear ground. False when the data end before
    // their end or a block is bad; what was read stays applied.
    bool Read_IsoMapPack(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack2(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack3(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack4(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack5(Straw& straw, bool current_tiles = false);
    // The version-5 section of the cells worth keeping: bytes put into the
    // pipe, -1 when it refused any.
    int32_t Write_IsoMapPack5(Pipe& pipe);

    // Lookups.
    CellClass* operator[](const Cell& cell);
    // The cell that holds the point (X / 256, Y / 256, truncating).
    CellClass* Cell_At_Coord(const Coordinate& coord);
    // The vector's entry for the position; null outside 0..511 or while the
    // vector is not sized.
    CellClass** Cell_Slot(const Cell& cell);
    bool Cell_Exists(const Cell& cell) const;
    // The ground height under the point.
    int32_t Get_Height_At(const Coordinate& coord);

    // Bounds.
    bool In_Map(const Cell& cell) const;
    bool In_Map_Coord(const Coordinate& coord) const;
    // Inside the local rectangle; with use_height a raised cell counts
    // further down by its level (and a sloped one near the top edge by one
    // more).
    bool In_Local_Area(const Cell& cell, bool use_height);
    bool Cell_In_Local_Area(const CellClass& cell, bool use_height) const;
    bool In_Local_Area_Coord(const Coordinate& coord);
    bool In_Area(const TRect<int32_t>& area, const Cell& cell, bool use_height);
    // All four corner cells of a rectangle of cell positions.
    bool Rect_In_Local_Area(const TRect<int32_t>& rect, bool use_height);

    // The whole-map walk, row by row along X + 1, Y - 1; null at the end.
    void Reset_Cell_Iterator();
    CellClass* Next_Cell();
    // The walk over the local rectangle with twelve rows of margin for raised
    // cells; each cell that passes In_Local_Area with height (the null cell
    // where none exists), then null.
    void Reset_Local_Cell_Iterator();
    CellClass* Next_Local_Cell();

    // Cells and map-rectangle positions (column, row); the local forms are
    // relative to the local rectangle's corner.
    Point2D Rect_Point_To_Cell(const Point2D& point) const;
    Point2D Local_Point_To_Cell(const Point2D& point) const;
    Point2D Cell_To_Rect_Point(const Point2D& cell) const;
    Point2D Cell_To_Local_Point(const Point2D& cell) const;
    Cell Rect_Cell_To_Cell(const Cell& point) const;
    Cell Local_Cell_To_Cell(const Cell& point) const;
    Cell Cell_To_Rect_Cell(const Cell& cell) const;
    Cell Cell_To_Local_Cell(const Cell& cell) const;

    // The 4 x 4-cell threat region of a cell in a grid 130 wide.
    static int32_t Region_Index(const Cell& cell);
    // The house's threat value of the cell's region, read through the cell
    // found (the null cell on a miss); 0 for no house or a region off its
    // table.
    static int32_t Region_Value(const Cell& cell, const HouseClass* house);
    // The tile lies in the theater's 42 shore pieces.
    static bool Is_Shore_Tile(int32_t tile);
    // The tile is a cliff, a cliff ramp, or a waterfall end that is a cliff
    // on that side (0 to 4); a set the theater lacks holds no tile.
    static bool Is_Cliff_Tile(int32_t tile, int32_t side);
    // The object nearest the point on the nine cells around it, within 181
    // leptons; a building counts from its cell's centre.
    ObjectClass* Nearest_Object(const Coordinate& coord);
    // The cell moved toward a lattice of `step` anchored at the local area's
    // top corner: each axis goes up by step - ((corner - cell) mod step);
    // without `keep`, cells low in the area then move back.
    CellClass* Grid_Cell(const Cell& cell, int32_t step, bool keep);
    // The local area cut 3 x 3: 1 at the top corner to 9.
    int32_t Local_Sector(const Cell& cell) const;
    Cell& Local_Sector_Center(Cell& out, int32_t sector) const;
    void Bump_Redraw_Stamp() { ++RedrawStamp; }

    // The map's own zone and subzone data.
    HashTableClass<uint32_t, uint32_t>* ZoneConnectionTable = nullptr;
    uint16_t* ZoneTables[MOVEMENT_ZONES] = {};
    int32_t RegionCount = 0;
    DynamicVectorClass<ZoneConnectionClass> ZoneConnections;
    PassabilityEntry* PassabilityGrid = nullptr;
    int32_t PassabilityGridSize = 0;
    SubzoneGridStruct* SubzoneGrid = nullptr;
    int32_t SubzoneCount[SUBZONE_LAYERS] = {};
    HashTableClass<uint32_t, SubzoneConnectionStruct>* SubzoneTables[SUBZONE_LAYERS] = {};
    DynamicVectorClass<SubzoneTrackingStruct> SubzoneLayers[SUBZONE_LAYERS];
    // Cells whose bridge deck collapsed, redrawn after a bridge changes.
    DynamicVectorClass<Cell> CollapsedDeckCells;
    // The diamond: X and Y are 0, Width and Height its size in cells.
    TRect<int32_t> MapRect;
    // The playable area: X and Width count map-rectangle columns, Y and
    // Height pairs of rows.
    TRect<int32_t> LocalRect;
    // The whole-map walk.
    int32_t WalkX = 0;
    int32_t WalkY = 0;
    int32_t WalkRemaining = 0;
    int32_t WalkSlot = 0;
    // The local walk.
    int32_t LocalWalkX = 0;
    int32_t LocalWalkY = 0;
    // (1, 1, W + H - 1, W + H - 1): the positions that can hold cells.
    TRect<int32_t> CellBounds;
    VectorClass<CellClass*> Cells;
    int32_t LowestLevel = LEVEL_UNKNOWN;
    int32_t MaxWidth = GRID_SIDE;
    int32_t MaxHeight = GRID_SIDE;
    int32_t CellSlots = GRID_SLOTS;
    CrateClass Crates[CRATE_COUNT];
    // Goes up at every full redraw; a cell stamped with it has been handled
    // in this redraw generation.
    uint8_t RedrawStamp = 0;
    // The position of every cell given a tag, once per tagging.
    DynamicVectorClass<Cell> TaggedCells;

    static CellClass NullCell;

private:
    // The local-area test of a position against a rectangle; `level` and
    // `slope` are the height of the cell there when use_height asks.
    bool Area_Test(const TRect<int32_t>& area, int32_t x, int32_t y, bool use_height, int32_t level,
                   int32_t slope) const;
    // The height test's level and slope, read from the position's cell.
    bool Area_Test(const TRect<int32_t>& area, const Cell& cell, bool use_height);
    // The top corner of the local area.
    Cell Local_Anchor() const;
};

// The one map: GameMap, seen as its map layer.
extern MapClass& TheMap;
