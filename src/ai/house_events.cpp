// The house's part of the player's orders. EventClass::Execute has found
// the house of the event and checked the kind, the type index and the
// cell; what a row touches is that house's own (its factories, its walls).
#include "ai/house.h"
#include "game/event_rows.h"
#include "map/cell.h"
#include "map/map.h"

void Event_Place(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag, Cell cell)
{
    house.Place_Object(kind, index, cell, flag != 0);
}

void Event_Produce(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag)
{
    house.Begin_Production(kind, index, flag != 0, false);
}

void Event_Suspend(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag)
{
    house.Suspend_Production(kind, index, flag != 0);
}

void Event_Abandon(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag)
{
    house.Abandon_Production(kind, index, flag != 0);
}

void Event_Sell_Cell(HouseClass& house, Cell cell)
{
    // Only a wall the house owns: a record from outside may name any cell.
    if (!TheMap.Cell_Exists(cell) || TheMap[cell]->OverlayOwnerIndex != house.ID) {
        return;
    }
    house.Sell_Wall(cell, false);
}

void Event_Destruct(HouseClass& house)
{
    house.Flag_To_Die();
}
