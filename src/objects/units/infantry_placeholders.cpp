// The infantry operations that other files supply; until then each keeps
// the base behaviour.
#include "objects/units/infantry.h"


// Passes infantry operations straight to the foot class and adds no infantry behaviour of its own.
// Each forwarding body names FootClass explicitly, which binds the call to the base; the same call
// without the qualifier would enter the infantry method again and never return. Arguments and
// results go through unchanged, so a caller that reaches a soldier through a foot reference gets
// the plain foot answer. Guard_Deploy_AI is the exception, as it calls no base.
void InfantryClass::AI() { FootClass::AI(); }
bool InfantryClass::Remove_From_Map() { return FootClass::Remove_From_Map(); }
bool InfantryClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    return FootClass::Place_On_Map(coord, facing);
}
bool InfantryClass::Drop_Into_Cell(const Coordinate& coord) { return FootClass::Drop_Into_Cell(coord); }
void InfantryClass::Set_Occupy_Bit(const Coordinate& coord) { FootClass::Set_Occupy_Bit(coord); }
void InfantryClass::Clear_Occupy_Bit(const Coordinate& coord) { FootClass::Clear_Occupy_Bit(coord); }
// Check_Idle_Animation comes here with a default coordinate as the threat, forced on and urgent
// off, when a soldier runs off out of fear or idleness.
void InfantryClass::Scatter(const Coordinate& threat, bool forced, bool urgent)
{
    FootClass::Scatter(threat, forced, urgent);
}
int32_t InfantryClass::Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                                      int32_t locomotor_check)
{
    return FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
}
bool InfantryClass::Start_Driver(const Coordinate& coord) { return FootClass::Start_Driver(coord); }
// Do_Action calls this when it starts a sequence at zero strength, so that a dying soldier stops.
bool InfantryClass::Stop_Driver() { return FootClass::Stop_Driver(); }
int32_t InfantryClass::Get_Speed() const { return FootClass::Get_Speed(); }

const WideChar* InfantryClass::Full_Name() const { return FootClass::Full_Name(); }
bool InfantryClass::Is_Disguised_To(HouseClass* house) const { return FootClass::Is_Disguised_To(house); }
// Shape_Number asks with true and borrows the frame records of the answer only if it is an
// infantry type.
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
// The answer is a constant -1 and no state is touched.
int32_t InfantryClass::Guard_Deploy_AI() { return -1; }
bool InfantryClass::Can_Target_Friendlies() const { return FootClass::Can_Target_Friendlies(); }
void InfantryClass::Set_Disguised_Flag(int32_t on) { FootClass::Set_Disguised_Flag(on); }
void InfantryClass::Clear_Disguised_Flag() { FootClass::Clear_Disguised_Flag(); }
void InfantryClass::Team_Hook_A() { FootClass::Team_Hook_A(); }
void InfantryClass::Team_Hook_B() { FootClass::Team_Hook_B(); }
void InfantryClass::Team_Hook_C() { FootClass::Team_Hook_C(); }
void InfantryClass::Team_Hook_D(int32_t variant) { FootClass::Team_Hook_D(variant); }
// Infantry_Hunt ends here for a soldier that neither captures nor sabotages, after clearing its
// destination.
void InfantryClass::Approach_Target() { FootClass::Approach_Target(); }

// The damage goes on by reference, so a change the base makes to it reaches the caller.
DamageResultType InfantryClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                            TechnoClass* source, bool forced, bool flag)
{
    return FootClass::Take_Damage(damage, distance, warhead, source, forced, flag);
}
int32_t InfantryClass::Get_Weapon_Index(AbstractClass* target) const { return FootClass::Get_Weapon_Index(target); }
Coordinate InfantryClass::Fire_Coord(int32_t weapon) const { return FootClass::Fire_Coord(weapon); }
FireError InfantryClass::Can_Fire(AbstractClass* target, int32_t index, bool check_range) const
{
    return FootClass::Can_Fire(target, index, check_range);
}
AbstractClass* InfantryClass::Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy)
{
    return FootClass::Greatest_Threat(bits, centre, only_enemy);
}
void InfantryClass::Assign_Target(AbstractClass* target) { FootClass::Assign_Target(target); }
BulletClass* InfantryClass::Fire_At(AbstractClass* target, int32_t index) { return FootClass::Fire_At(target, index); }
void InfantryClass::Infantry_Hook_B() { FootClass::Infantry_Hook_B(); }

