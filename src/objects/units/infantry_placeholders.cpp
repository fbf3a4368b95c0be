// The infantry operations that other files supply; until then each keeps
// the base behaviour.
#include "objects/units/infantry.h"



const WideChar* InfantryClass::Full_Name() const { return FootClass::Full_Name(); }
bool InfantryClass::Is_Disguised_To(HouseClass* house) const { return FootClass::Is_Disguised_To(house); }
ObjectTypeClass* InfantryClass::Get_Disguise(bool ignore_alliance) const
{
    return FootClass::Get_Disguise(ignore_alliance);
}
HouseClass* InfantryClass::Get_Disguise_House(bool ignore_alliance) const
{
    return FootClass::Get_Disguise_House(ignore_alliance);
}
void InfantryClass::Iron_Curtain(int32_t duration) { FootClass::Iron_Curtain(duration); }
void InfantryClass::Per_Cell_Process(int32_t kind) { FootClass::Per_Cell_Process(kind); }
int32_t InfantryClass::Mission_Unload() { return FootClass::Mission_Unload(); }
bool InfantryClass::Can_Target_Friendlies() const { return FootClass::Can_Target_Friendlies(); }
void InfantryClass::Set_Disguised_Flag(int32_t on) { FootClass::Set_Disguised_Flag(on); }
void InfantryClass::Clear_Disguised_Flag() { FootClass::Clear_Disguised_Flag(); }
void InfantryClass::Team_Hook_A() { FootClass::Team_Hook_A(); }
void InfantryClass::Team_Hook_B() { FootClass::Team_Hook_B(); }
void InfantryClass::Team_Hook_C() { FootClass::Team_Hook_C(); }
void InfantryClass::Team_Hook_D(int32_t variant) { FootClass::Team_Hook_D(variant); }
void InfantryClass::Approach_Target() { FootClass::Approach_Target(); }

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

