#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/rect.h"

// Tile stamping and area tests of the map generator.

// Writes the tile type's template at origin: every sub-tile the template has,
// inside the diamond, gets the sub-tile number, the tile index, the slope
// and (unless base_level is -1) the sub-tile's height + base_level - 4; its
// record's Region too. A type without a template writes nothing.
void RMG_Stamp_Tile(int32_t tile_type, Cell origin, int32_t region, int32_t base_level);
// The four corners inside the diamond and every cell clear, pave or misc
// pave (paved roads and road ends only where allowed). Objects, overlays
// and reservations are not looked at.
bool RMG_Area_Is_Clear(const TRect<int32_t>& area, bool allow_roads, bool allow_road_ends);
// The same, all cells of the level of the first.
bool RMG_Area_Is_Flat_Clear(const TRect<int32_t>& area, bool allow_roads);
