// Steps between cells, ground-plane vectors and the redraw of a cell.
#include "map/cell_geometry.h"

#include "display/dirty_area.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "foundation/rect.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"

Cell Cell_In_Direction(const Cell& cell, int32_t direction)
{
    // The mask wraps the direction, so 8 gives 0 and -1 gives 7.
    return Cell_Plus(cell, AdjacentCellOffsets[direction & 7]);
}

Point2D Coord_Minus_2D(const Coordinate& a, const Coordinate& b)
{
    return Point2D(a.X - b.X, a.Y - b.Y);
}

void CellClass::Redraw_Cell()
{
    if (MapRows.Cell_Rect != nullptr) {
        TRect<int32_t> rect = MapRows.Cell_Rect(*this);
        if (rect.Is_Valid()) {
            rect.X -= TacticalRect.X;
            rect.Y -= TacticalRect.Y;
            Tactical::Register_Dirty_Area(rect, false);
        }
    }
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(MapCoords);
    }
}

// Walks the same diagonal of seven cells as Unfog_Cell_Column, but measures levels from this cell
// rather than from 0: at k = 2 a cell must lie 3 to 5 levels higher. It clears the fog bit without
// freeing the list, which stays with the cell until Free_Fogged_Objects runs.
void CellClass::Refresh_Diagonal()
{
    for (int32_t k = 0; k <= 6; ++k) {
        CellClass** slot = TheMap.Cell_Slot(Cell(MapCoords.X + k, MapCoords.Y + k));
        if (slot == nullptr || *slot == nullptr) continue;
        CellClass* cell = *slot;
        const int32_t rise = cell->Level - Level;
        if (rise < 2 * k - 1 || rise > 2 * k + 1) continue;
        cell->Flags2 &= ~CELL2_FOGGED_OBJECTS;
        cell->Redraw_Cell();
    }
}
