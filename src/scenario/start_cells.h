#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"

// Start positions and nearby placement of network and skirmish games. Every
// draw comes from the scenario's synchronised generator.

// Draws made for missing start positions before the list is given up short.
inline constexpr int32_t START_CELL_ATTEMPTS = 1000;

// The start positions into `cells` (emptied first): the start waypoints 0,
// 1, ... up to the first empty one (at most 8), then random free places of
// 8 by 8 cells in the local area until there are as many as players (eight
// when `official` is false). A crowded map gives fewer cells once the
// attempts are used up.
void Get_Start_Cells(bool official, DynamicVectorClass<Cell>& cells);

// Puts the object down at the centre of `cell`, or of a cell on the rings
// from `first_radius` out to 31 around it (a random first direction each
// ring, a second, jittered pass); false when none would take it.
bool Place_Object_Near(ObjectClass* object, const Cell& cell, int32_t first_radius);
