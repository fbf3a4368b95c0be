#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

class ObjectClass;

// Deletes every object and type of the game, as clearing a scenario does:
// the objects of TargetIndex, then each registry in a fixed order (bullets,
// the logic list, tags, triggers, tubes, building lights, overlays,
// particle systems, waves, factories, sides, teams, houses, animations,
// scripts, radiation sites, light sources, capture managers, parasites,
// spawn managers, the reserved objects, fogged objects, terrain objects),
// the types, the
// tactical view and the map's cells. LogicCounter is raised throughout, so
// the objects leave without their game-time reactions.
void Clear_Object_Lists();

// The best object of the selection to centre the view on: armed units that
// are not buildings first (those whose weapons do damage before them),
// then armed buildings, the others, and last the ones excluded from plans;
// among equals the nearest to the reference object's centre, else to the
// centre of the reference cell. Null without either, or with nothing
// active selected.
ObjectClass* Best_Selected_Object(const ObjectClass* object, const Cell* cell);

// Runs the first keyboard command of that name (case counts) with key 0;
// nothing when none has it.
void Execute_Command_By_Name(const char* name);
