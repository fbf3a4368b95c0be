#pragma once
#include "objects/core/mission_type.h"
#include "objects/core/object.h"

// An object that acts by itself on a standing order: the current mission,
// the queued one and the one an override suspended.
class MissionClass : public ObjectClass {
};

// What the rules say of one mission; one record per mission number.
class MissionControlClass {
};

// One record per mission number.
extern MissionControlClass MissionControl[MISSION_COUNT];
