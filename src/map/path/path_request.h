#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

class BuildingClass;
class FootClass;
class ObjectClass;
struct PathRecord;

// The directions a mover keeps of its current path when it asks for a new
// one.
inline constexpr int32_t KEPT_DIRECTIONS_MAX = 24;

// The cell a mover's new path starts from: `start` moved along the first
// directions of `path` that the mover keeps, *path_state of them (none for a
// flag of 0, a null state or a state of 0 or less; at most
// KEPT_DIRECTIONS_MAX, and never past the list's end mark). The buffer is
// left as it is.
Cell Path_Start_Cell(int32_t*& path, const Cell* start, int32_t flag, int32_t* path_state);

// A mover's path request: from the cell of its target coordinate, moved on
// by Path_Start_Cell, to the destination, written into `path`
// (AStarPathFinderClass::PATH_BUFFER_SIZE entries) with the reservation mode
// `extra`. Null without a buffer, for a mover that is no foot object, or
// when the path finder finds nothing. `limit` and `zero` are not used.
PathRecord* Find_Path_From_Object(ObjectClass* mover, const Cell* destination, int32_t* path, int32_t limit,
                                  int32_t zero, int32_t flag, int32_t extra);

// Infantry sent into a building (an engineer, a spy, an occupier, a
// passenger) walks into cells that the zones count as rock: such a goal is
// reached through the cells beside the building.
//
//   if (const BuildingClass* into = Entry_Building(soldier, goal)) {
//       const Cell beside = Entry_Approach(*into, soldier.Get_Cell(), zone, soldier.OnBridge);
//       // beside is Cell() when no cell around the building is in reach
//   }
//
// The building standing in the goal cell that the mover walks into: a foot
// soldier outside it whose own verdict for the cell (Can_Enter_Cell) lets it
// in. Null for anything else.
BuildingClass* Entry_Building(const FootClass& mover, const Cell& goal);
// The cell beside the building (around its foundation, on the map) in the
// zone of `from` for the movement zone, nearest to `from`; of equals the
// first in foundation order. Cell() when there is none.
Cell Entry_Approach(const BuildingClass& building, const Cell& from, int32_t movement_zone, bool from_on_bridge);
