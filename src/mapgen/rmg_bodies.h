#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/rect.h"
#include "foundation/vector.h"

class RMGSettingsClass;

// Water bodies and land masses of the water steps: the cells whose record
// carries the body's number in its Region (0 = free). Neighbour loops take
// directions 0 to 7 (the orthogonal ones 0, 2, 4, 6) and skip cells outside
// the map.

// The body's cells with a neighbour of another Region, in record order;
// the caller owns the list.
DynamicVectorClass<Cell>* RMG_Body_Edge_Cells(const RMGSettingsClass& generator, int32_t body);
// Claims `rings` eight-neighbour rings round the body inside the area (cell
// coordinates): free clear cells, and with `merge` the cells of body - 1
// (its water too), clear ones levelled to `level`. False on a free cell
// that is not clear or a cell of another body; what was taken stays.
bool RMG_Grow_Rings(int32_t body, int32_t rings, const TRect<int32_t>& area, bool merge, int32_t level);
// Turns `rings` rings of the body, from its edge inward, into clear land
// of the base level with Region `new_value`.
bool RMG_Peel_Rings(const RMGSettingsClass& generator, int32_t body, int32_t rings, int32_t new_value);
// Grows the body out of its edge into free clear land inside the area,
// preferring the heading the area's place gives, as seen from the centre.
// The cells taken are Visited. With `claim_rest` the queued cells left are
// taken too. False when it meets another body.
bool RMG_Grow_Valley(const RMGSettingsClass& generator, int32_t body, float fraction, const TRect<int32_t>& area,
                     const Cell& centre, bool claim_rest);
// The heading of a valley in an area: 0, pi (the area starts at X 0), then
// 3 pi / 2 (it does not start at Y 0) or pi / 2 (it does, not full height).
double RMG_Valley_Heading(const TRect<int32_t>& area);
// The angle of the step from one cell to another (pi / 2 straight along Y
// either way) off the heading, folded into [0, pi].
double RMG_Angle_Off(const Cell& from, const Cell& to, double heading);
// 2 u + 1.5 x the angle from the centre to the cell off the heading
// (folded into [0, pi]).
float RMG_Valley_Cost(const Cell& centre, const Cell& cell, double heading);
// Zone 0 in every cell's record.
void RMG_Clear_Zones();
// Every cell not of the body raised by delta levels.
void RMG_Raise_Others(int32_t body, int32_t delta);

// A queued cell of the growers.
struct RMGGrowNode {
    Cell Position;
    float Key = 0.0f;
};
