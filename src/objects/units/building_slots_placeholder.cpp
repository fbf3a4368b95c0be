// Stand-in bodies until the building's cloak and detection areas land.
#include "objects/units/building.h"

void BuildingClass::Cloak_Area_Add() {}
void BuildingClass::Detect_Area_Add() {}
