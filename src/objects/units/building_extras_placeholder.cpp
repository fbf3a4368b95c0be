/*
 * Answers that a gate is not open, whatever its state.
 */
#include "objects/units/building.h"

bool BuildingClass::Is_Gate_Open() const
{
    return false;
}
