#pragma once
#include "objects/core/radio.h"
#include "objects/core/stage.h"

// Every vehicle, infantry soldier, aircraft and building: owned by a house,
// armed, able to see and be seen.
class TechnoClass : public RadioClass, public FlasherClass, public StageClass {
};
