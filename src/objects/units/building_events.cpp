// The buildings' part of the player's orders: EventClass::Execute hands
// over only a building of the event's house that stands on the map.
#include "game/event_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

// A type that may not be switched leaves the order without effect.
bool Can_Toggle_Power(const BuildingClass& building)
{
    return building.Type != nullptr && building.Type->TogglePower;
}

}  // namespace

void Event_Power_On(BuildingClass& building)
{
    if (Can_Toggle_Power(building)) {
        building.Power_On();
    }
}

void Event_Power_Off(BuildingClass& building)
{
    if (Can_Toggle_Power(building)) {
        building.Power_Off();
    }
}

void Event_Primary(BuildingClass& building)
{
    building.Toggle_Primary();
}
