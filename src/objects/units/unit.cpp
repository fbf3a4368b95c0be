/*
 * Carries a vehicle through its life: construction, listing, placement, flag carrying and
 * destruction. The constructor makes the locomotor, enters the vehicle in Units, its house's
 * tracking and TargetIndex, and the destructor undoes these entries. Placement is a separate step
 * that sets turret, cloak and animation stage. Links to house and tag code go through the UnitRows
 * table, whose entries may be null.
 */
#include "objects/units/unit.h"

#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/dir_struct.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/target.h"
#include "objects/effects/e_bolt.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

UnitRowTable UnitRows;

std::vector<RowOwner> Unit_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, UnitRows, Spawns_Aboard, "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager");
    return list;
}

namespace {

// Locomotors are made as any class object the program may run elsewhere.
constexpr uint32_t LOCOMOTOR_CONTEXT = 7;
constexpr int32_t CLOAKED = 2;
// A visceroid's animation starts at one of these stages.
constexpr int32_t VISCEROID_STAGES = 30;

bool Is_Visceroid(const UnitTypeClass& type)
{
    return type.SmallVisceroid || type.LargeVisceroid;
}

}  // namespace

UnitClass::UnitClass(UnitTypeClass* type, HouseClass* house)
    : FootClass(house)
    , Type(type)
{
    // The ID has to exist before TargetIndex files the vehicle under it at the end.
    Create_ID();
    // The locomotor comes before every listing: when making it raises, no
    // list is left holding the vehicle.
    if (type != nullptr) {
        Locomotor.CreateInstance(type->Locomotor, nullptr, LOCOMOTOR_CONTEXT);
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }
    Units.Add(this);
    // The turret starts in line with the body.
    FacingC.Set_Immediate(BodyFacing.Current());
    if (type != nullptr) {
        BodyFacing.Set_Turn_Rate(type->ROT);
        FacingC.Set_Turn_Rate(type->ROT);
        // An InitialAmmo of -1 means the type sets none and the vehicle starts with its full Ammo;
        // 0 is a real value and starts it empty.
        Ammo = type->InitialAmmo != -1 ? type->InitialAmmo : type->Ammo;
        CanCloak = type->Cloakable;
        Strength = type->Strength;
    }
    RearmTimer.Start(0);
    if (house != nullptr) {
        house->Tracking_Add(this);
    }
    // The techno's set-up, then the veteran and gunner rules.
    UnitClass::Init();
    TargetIndex.Add_Index(ID, this);
}

UnitClass::~UnitClass()
{
    // The type and owner are read here, while the vehicle is still counted by its house; an answer
    // of -1 asks the house to recalculate.
    if (GameActive && Type != nullptr && Owner != nullptr && UnitRows.Can_Build != nullptr &&
        UnitRows.Can_Build(*Owner, *Type) == -1) {
        Owner->RecalcNeeded = true;
    }
    // Counted out in a game or not: its house counted it in when it was
    // made.
    if (Owner != nullptr) {
        Owner->Tracking_Remove(this);
    }
    if (GameActive) {
        // Passengers are deleted only while LogicCounter is 0. Each is detached before its
        // deletion, so the loop ends when the hold is empty.
        if (LogicCounter == 0) {
            while (FootClass* const passenger = Cargo.Detach_Object()) {
                delete passenger;
            }
        }
        delete ElectricBolt;
        // Cleared because the removal and detach steps below still work on this object.
        ElectricBolt = nullptr;
        // A carried flag goes down at its cell.
        UnitClass::Remove_From_Map();
    }
    Detach_This_From_All(this, true);
    Units.Delete(this);
    Leave_Target_Index(this);
    IsActive = false;
}

ObjectTypeClass* UnitClass::Get_Type() const
{
    return Type;
}

bool UnitClass::Take_Flag(int32_t house)
{
    // One flag at a time: a second is refused until Drop_Flag has reset FlagHouse to -1.
    if (house == -1 || FlagHouse != -1) {
        return false;
    }
    FlagHouse = house;
    Mark(MARK_CHANGE);
    return true;
}

bool UnitClass::Drop_Flag()
{
    if (FlagHouse == -1) {
        return false;
    }
    FlagHouse = -1;
    Mark(MARK_CHANGE);
    return true;
}

bool UnitClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    // When the foot refuses the place, turret, cloak and stage stay as they were.
    if (!FootClass::Place_On_Map(coord, facing)) {
        return false;
    }
    // The 256-step facing becomes the high byte of a 16-bit direction: 64 gives 0x4000, a quarter
    // turn. The mask wraps 256 to 0.
    FacingC.Set_Immediate(DirStruct((facing & 0xFF) << 8));
    if (Type != nullptr && Type->Cloakable && !IsLeaving) {
        CloakState = CLOAKED;
    }
    if (Type != nullptr && Is_Visceroid(*Type)) {
        // Random starting stages keep visceroids placed together from animating in step.
        Stage = Scen->RandomNumber(0, VISCEROID_STAGES - 1);
        StageRate = 1;
    } else {
        Stage = 0;
        StageRate = 0;
    }
    StageTimer.Start(StageRate);
    return true;
}

ObjectClass* Unit_Create_One_Of(UnitTypeClass& type, HouseClass* house)
{
    // The vehicle is not on the map yet; the caller has to place it.
    return new UnitClass(&type, house);
}

bool Unit_Create_And_Place(UnitTypeClass& type, Cell cell, HouseClass* house)
{
    auto* const unit = new UnitClass(&type, house);
    const int32_t facing = Scen->RandomNumber(0, 255);
    // A cell is 256 leptons wide and 128 reaches its centre: cell 10,20 gives 2688,5248 at height
    // 0.
    return unit->Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), facing);
}
