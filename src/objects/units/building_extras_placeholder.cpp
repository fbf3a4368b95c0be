// Stands in for the gates' move verdict until the gate code lands.
#include "objects/units/building.h"

int32_t Building_Gate_Entry(const UnitClass&, TechnoClass&)
{
    return -1;
}
