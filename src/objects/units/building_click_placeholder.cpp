/*
 * Flips this building's own primary flag, leaving other factories untouched.
 */
#include "objects/units/building.h"

bool BuildingClass::Toggle_Primary()
{
    IsPrimaryFactory = !IsPrimaryFactory;
    return IsPrimaryFactory;
}
