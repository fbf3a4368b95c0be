// The infantry operations that other files supply; until then each keeps
// the base behaviour.
#include "objects/units/infantry.h"




Coordinate InfantryClass::Fire_Coord(int32_t weapon) const { return FootClass::Fire_Coord(weapon); }

bool InfantryClass::Ready_To_Commence() const { return FootClass::Ready_To_Commence(); }
int32_t InfantryClass::Mission_Attack() { return FootClass::Mission_Attack(); }
int32_t InfantryClass::Mission_Guard() { return FootClass::Mission_Guard(); }
int32_t InfantryClass::Mission_Area_Guard() { return FootClass::Mission_Area_Guard(); }
int32_t InfantryClass::Mission_Hunt() { return FootClass::Mission_Hunt(); }
int32_t InfantryClass::Mission_Move() { return FootClass::Mission_Move(); }
void InfantryClass::Assign_Destination(AbstractClass* target, bool flag) { FootClass::Assign_Destination(target, flag); }
bool InfantryClass::Enter_Idle_Mode(bool initial, bool follow_waypoints)
{
    return FootClass::Enter_Idle_Mode(initial, follow_waypoints);
}

ActionType InfantryClass::What_Action_Cell(Cell cell, bool check_remembered, bool ignore_keys)
{
    return FootClass::What_Action_Cell(cell, check_remembered, ignore_keys);
}
ActionType InfantryClass::What_Action_Object(ObjectClass* object, bool ignore_keys)
{
    return FootClass::What_Action_Object(object, ignore_keys);
}
bool InfantryClass::Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys)
{
    return FootClass::Active_Click_With_Cell(action, cell, ignore_keys);
}
bool InfantryClass::Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t x, int32_t y)
{
    return FootClass::Active_Click_With_Object(action, object, x, y);
}

