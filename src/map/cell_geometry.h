#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/point.h"

// The neighbour in direction d & 7 of the direction table: never the cell
// itself, no tube step (unlike Adjacent_Cell). Sums wrap in 16 bits.
Cell Cell_In_Direction(const Cell& cell, int32_t direction);

// (a.X - b.X, a.Y - b.Y): the heights are ignored.
Point2D Coord_Minus_2D(const Coordinate& a, const Coordinate& b);

class CellClass;
// The cell's overlay and overlay-shadow rectangles, moved up by the tactical
// view's top edge, queued for redrawing (map/cell_resource.cpp).
void Register_Overlay_Dirty_Area(const CellClass& cell);
