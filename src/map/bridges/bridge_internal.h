#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "map/bridges/bridge_vocab.h"
#include "map/map.h"

// Services the files of map/bridges/ share.
namespace bridge {

// The cell at the position, or null where the grid holds none: the bridge
// code never writes the shared null cell.
CellClass* Held(const Cell& cell);
// The cell's mark on the radar.
void Radar_Mark(const Cell& cell);
// The cell's square of the view queued for redraw (nothing without a view).
void Redraw_On_Screen(const CellClass& cell);
// The cell's centre at a height, as a point of the view; false without a
// view.
bool Client_Point(const Cell& cell, int32_t height, Point2D& out);
// Whether the cell lies in the map's cell bounds, edges included.
bool In_Bounds(const Cell& cell);
// The tile type under the cell, null for an index outside the catalogue.
IsometricTileTypeClass* Tile_Type(const CellClass& cell);
// The full redraw of the view.
void Redraw_Whole_View();
// The head of the bridge over a deck cell (its state cell), or the one a
// gap cell lies beside: past the run of gap cells across, two cells back;
// false for a run of four or more, or a deck without a state cell.
bool Bridge_Head(const CellClass& cell, Cell& head);
// The direction in which a search walks from the head toward the bridge's
// head piece.
int32_t Head_Walk(const CellClass& cell);

}  // namespace bridge
