// Whether a cell of a foundation takes a building.
#include "map/cell.h"
#include "map/map_rows.h"

bool CellClass::Can_Place_Building(::SpeedType speed, const BuildingTypeClass* type, HouseClass* house) const
{
    // Without the test nothing may be built rather than everything.
    return MapRows.Can_Place_Building != nullptr && MapRows.Can_Place_Building(*this, speed, type, house);
}
