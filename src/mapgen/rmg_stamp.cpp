/*
 * Writes tile templates onto the map for the generator, and tests whether a rectangle of cells is
 * free to build on. Stamping goes through the template's sub-tiles and changes both the map cell
 * and the generator's own record of it. The two area tests change nothing: they first check the
 * corners, then stop at the first unsuitable cell.
 */
#include "mapgen/rmg_stamp.h"

#include "app/globals.h"
#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"

namespace {

// The far corner is inclusive: X 10 with Width 3 ends at 12. A diamond is convex, so four corners
// inside put the whole rectangle inside.
bool Corners_In_Map(const TRect<int32_t>& a)
{
    const int32_t right = a.X + a.Width - 1;
    const int32_t bottom = a.Y + a.Height - 1;
    return RMG_In_Map(Cell(a.X, a.Y)) && RMG_In_Map(Cell(right, a.Y)) && RMG_In_Map(Cell(a.X, bottom)) &&
           RMG_In_Map(Cell(right, bottom));
}

// Rows are 512 cells apart, so (3, 2) is entry 1027. The index isn't range-checked; callers test
// the position with RMG_In_Map first. An empty entry yields the shared NullCell.
CellClass& Cell_At(int32_t x, int32_t y)
{
    CellClass* const cell = TheMap.Cells[(y << 9) + x];
    return cell != nullptr ? *cell : MapClass::NullCell;
}

bool Open_Ground(const CellClass& cell)
{
    return cell.Is_Clear_Tile() || cell.Is_Misc_Pave_Tile() || cell.Is_Pave_Tile();
}

}  // namespace

void RMG_Stamp_Tile(int32_t tile_type, Cell origin, int32_t region, int32_t base_level)
{
    if (tile_type < 0 || tile_type >= IsoTileTypes.Count() || IsoTileTypes[tile_type] == nullptr) {
        return;
    }
    IsometricTileTypeClass& type = *IsoTileTypes[tile_type];
    // A lazy type has its size once its file is read.
    type.Get_Image();
    for (int32_t r = 0; r < type.Height; ++r) {
        for (int32_t q = 0; q < type.Width; ++q) {
            const Cell p(origin.X + q, origin.Y + r);
            // Sub-tiles are numbered row by row: in a template 3 wide, r 1 and q 2 give 5. Gaps in
            // the template leave their cells as they were.
            const int32_t n = r * type.Width + q;
            if (!RMG_In_Map(p) || !type.Has_SubTile(n, true)) {
                continue;
            }
            const uint8_t* const record = type.SubTile_Record(n);
            CellClass& cell = Cell_At(p.X, p.Y);
            cell.IsoTileSubIndex = uint8_t(n);
            cell.IsoTileTypeIndex = type.TileIndex;
            if (base_level != -1) {
                // A recorded height of 2 on base level 5 gives level 3. With -1 the cell keeps its
                // level, but slope and region are still written.
                cell.Level = int8_t(record[TileFileView::HEIGHT] + base_level - 4);
            }
            cell.SlopeType = record[TileFileView::RAMP_TYPE];
            RMGCell_Set_Value(p, region);
        }
    }
}

bool RMG_Area_Is_Clear(const TRect<int32_t>& area, bool allow_roads, bool allow_road_ends)
{
    if (!Corners_In_Map(area)) {
        return false;
    }
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        for (int32_t x = area.X; x < area.X + area.Width; ++x) {
            const CellClass& cell = Cell_At(x, y);
            // Roads and road ends are sorted out before the open ground test, so each depends on
            // its own flag alone.
            if (cell.Is_Paved_Road_Tile()) {
                if (!allow_roads) {
                    return false;
                }
            } else if (cell.Is_Paved_Road_End_Tile()) {
                if (!allow_road_ends) {
                    return false;
                }
            } else if (!Open_Ground(cell)) {
                return false;
            }
        }
    }
    return true;
}

bool RMG_Area_Is_Flat_Clear(const TRect<int32_t>& area, bool allow_roads)
{
    if (!Corners_In_Map(area)) {
        return false;
    }
    // The top-left cell sets the level every other cell must match exactly.
    const int32_t level = Cell_At(area.X, area.Y).Level;
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        for (int32_t x = area.X; x < area.X + area.Width; ++x) {
            const CellClass& cell = Cell_At(x, y);
            if (cell.Level != level) {
                return false;
            }
            // Here allow_roads covers road ends as well; there is no separate flag for them.
            if (cell.Is_Paved_Road_Tile() || cell.Is_Paved_Road_End_Tile()) {
                if (!allow_roads) {
                    return false;
                }
            } else if (!Open_Ground(cell)) {
                return false;
            }
        }
    }
    return true;
}
