#pragma once
#include "objects/core/techno.h"

// A techno that moves through a locomotor: vehicles, infantry and aircraft.
class FootClass : public TechnoClass {
public:
    using TechnoClass::TechnoClass;
};
