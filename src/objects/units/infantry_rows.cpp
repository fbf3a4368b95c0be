// The infantry's answers to the rows of the foot missions, target
// acquisition, the techno's tilt and overlays, the burning-infantry
// animation and the cheer event.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "game/event_rows.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/walk_locomotion.h"
#include "map/map.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/infantry_shared.h"
#include "rules/infantry_type.h"
#include "scenario/scenario.h"

namespace {

// The nearest and farthest a burning soldier runs from where it caught
// fire.
constexpr int32_t FLAMING_NEAR = 256;
constexpr int32_t FLAMING_FAR = 512;

InfantryClass* Soldier_Of(AbstractClass& object)
{
    // Stand-ins of other classes may answer the infantry kind.
    return object.Get_RTTI() == RTTI_INFANTRY ? dynamic_cast<InfantryClass*>(&object) : nullptr;
}

const InfantryClass* Soldier_Of(const AbstractClass& object)
{
    return object.Get_RTTI() == RTTI_INFANTRY ? dynamic_cast<const InfantryClass*>(&object) : nullptr;
}

const InfantryTypeClass* Type_Of(const AbstractClass& object)
{
    const InfantryClass* const soldier = Soldier_Of(object);
    return soldier != nullptr ? soldier->Type : nullptr;
}

bool Is_Computer(const TechnoClass& techno)
{
    return techno.Owner != nullptr && !techno.Owner->Is_Human_Control();
}

bool Aims_At_Building(const FootClass& foot)
{
    return foot.Target != nullptr && foot.Target->Get_RTTI() == RTTI_BUILDING;
}

// Heads for its target and takes up the mission, at once when it may.
void Head_For_Target(FootClass& foot, MissionType mission)
{
    foot.Assign_Destination(foot.Target, true);
    foot.Assign_Mission(mission, true);
}

// The point 256..512 leptons away in a direction of the same draw, on the
// ground; none when it falls off the map.
Coordinate Flaming_Destination(const Coordinate& from)
{
    const uint32_t draw = Scen->RandomNumber();
    DirStruct dir;
    dir.Set_Facing(static_cast<int>(draw & 0xFF));
    const int32_t distance = FLAMING_NEAR + static_cast<int32_t>((draw >> 8) % (FLAMING_FAR - FLAMING_NEAR + 1));
    const double angle = dir.Radians();
    Coordinate to(Float_To_Long(from.X + Fast_Cos(angle) * distance),
                  Float_To_Long(from.Y - Fast_Sin(angle) * distance), 0);
    if (!TheMap.In_Map_Coord(to)) {
        return Coordinate(0, 0, 0);
    }
    to.Z = TheMap.Get_Height_At(to);
    return to;
}

}  // namespace

// ---- Foot missions ----

bool Infantry_Guard_Idle(FootClass& foot)
{
    return foot.Infantry_Query_B();
}

bool Infantry_Sabotage(FootClass& foot)
{
    const InfantryClass* const soldier = Soldier_Of(foot);
    if (soldier == nullptr || !Is_Computer(foot) || !Carries_C4(*soldier) || foot.Mission == MISSION_SABOTAGE ||
        !Aims_At_Building(foot)) {
        return false;
    }
    foot.Assign_Mission(MISSION_SABOTAGE, false);
    return true;
}

void Infantry_Hunt(FootClass& foot)
{
    const InfantryClass* const soldier = Soldier_Of(foot);
    if (soldier == nullptr || soldier->Type == nullptr) {
        return;
    }
    const bool c4 = Carries_C4(*soldier);
    if (soldier->Type->Engineer && !c4) {
        Head_For_Target(foot, MISSION_CAPTURE);
    } else if (c4 && Aims_At_Building(foot)) {
        Head_For_Target(foot, MISSION_SABOTAGE);
    } else if (soldier->Type->VehicleThief) {
        Head_For_Target(foot, MISSION_CAPTURE);
    } else {
        foot.Assign_Destination(nullptr, true);
        foot.Approach_Target();
    }
}

void Infantry_Head_For_Building(FootClass& foot, bool capture)
{
    const InfantryClass* const soldier = Soldier_Of(foot);
    if (soldier == nullptr || soldier->Type == nullptr) {
        return;
    }
    const InfantryTypeClass& type = *soldier->Type;
    if (Carries_C4(*soldier) || type.Engineer || (capture && (type.Occupier || type.Assaulter || type.Infiltrate))) {
        foot.Assign_Destination(foot.Target, true);
    }
}

bool Infantry_Is_Occupier(const FootClass& foot)
{
    const InfantryTypeClass* const type = Type_Of(foot);
    return type != nullptr && type->Occupier;
}

// ---- Targets, tilt and overlays ----

bool Infantry_Attacks_Allies(const TechnoClass& infantry)
{
    const InfantryClass* const soldier = Soldier_Of(infantry);
    return soldier != nullptr && soldier->IsAttackingAllies;
}

// The walk and the ship locomotors keep their foot's roll gentle.
bool Foot_Roll_Limited(const TechnoClass& foot)
{
    const auto* const mover = dynamic_cast<const FootClass*>(&foot);
    return mover != nullptr && (Is_Locomotor_Class(*mover, WalkLocomotionClass::ClassID) ||
                                Is_Locomotor_Class(*mover, ShipLocomotionClass::ClassID));
}

// A cross of the box's width and depth through the soldier's centre.
void Infantry_Draw_Mark(TechnoClass& infantry, const Point2D&, const TRect<int32_t>&)
{
    const TechnoTypeClass* const type = infantry.Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    type->Get_Box_Size(x, y, z);
    const Coordinate c = infantry.Center_Coord();
    Draw_Mark_Line(infantry, Coordinate(c.X - x / 2, c.Y, c.Z), Coordinate(c.X + x / 2, c.Y, c.Z));
    Draw_Mark_Line(infantry, Coordinate(c.X, c.Y - y / 2, c.Z), Coordinate(c.X, c.Y + y / 2, c.Z));
}

// ---- The burning soldier and the cheer ----

void Infantry_Flaming_Guy(AnimClass& anim)
{
    if (!anim.IsFlamingStarted) {
        anim.IsFlamingStarted = true;
        anim.StageTimer.Start(anim.StageRate);
        anim.Destination = Flaming_Destination(anim.Center_Coord());
    }
    const Coordinate none(0, 0, 0);
    // A glued animation's coordinate is its object's.
    if (anim.Destination == none || anim.AttachedTo != nullptr) {
        return;
    }
    const Coordinate at = anim.Center_Coord();
    // The pace is over the ground; a rise on the way does not slow it.
    const Coordinate flat(anim.Destination.X - at.X, anim.Destination.Y - at.Y, 0);
    const int32_t across = Coord_Length_2D(flat);
    if (Coord_Distance_3D(at, anim.Destination) <= FLAMING_GUY_SPEED || across <= FLAMING_GUY_SPEED) {
        anim.Set_Coord(anim.Destination);
        anim.Destination = none;
        return;
    }
    Coordinate next(at.X + int32_t(int64_t(flat.X) * FLAMING_GUY_SPEED / across),
                    at.Y + int32_t(int64_t(flat.Y) * FLAMING_GUY_SPEED / across), 0);
    next.Z = TheMap.Get_Height_At(next);
    anim.Set_Coord(next);
}

void Infantry_All_Cheer(HouseClass& house)
{
    house.Special_For_All();
}
