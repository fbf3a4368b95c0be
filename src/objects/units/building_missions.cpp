// A building's missions: build-up, guard, attack, the missile launch and
// the gate's door.
#include <cmath>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/coordinate.h"
#include "foundation/fast_math.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/fire_error.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t BUILDUP = 0;
constexpr int32_t IDLE = 1;
constexpr int32_t ACTIVE = 2;
constexpr int32_t AUX1 = 4;
constexpr int32_t AUX2 = 5;
// Radar events of techno objects.
constexpr int32_t RADAR_EVENT_TECHNO = 5;
constexpr uint32_t ANIM_FLAGS = 0x600;
constexpr double MINUTE_FRAMES = 900.0;

// The rival super weapon sites announced, by SuperWeapon number.
constexpr const char* SUPER_ANNOUNCEMENTS[] = {"EVA_NuclearSiloDetected", "EVA_IronCurtainDetected",
                                               "EVA_WeatherDeviceReady", "EVA_ChronosphereDetected"};

// The missile launch, Status by Status. Each step waits MISSILE_STEP
// frames: the warning (0) and the doors (1) before the missile leaves (2),
// its climb (3) before the site closes (4). The missile leaves the top of
// the silo MISSILE_LAUNCH_HEIGHT leptons up, climbing at the weapon's
// speed, and heads for the target along the straight line between them:
// the horizontal direction from the fast arc tangent, split by the fast
// sine and cosine, at a horizontal speed of the weapon's speed scaled to
// reach the target in the time it takes to climb MISSILE_APEX leptons.
constexpr int32_t MISSILE_STEP = 15;
constexpr int32_t MISSILE_LAUNCH_HEIGHT = 256;
constexpr double MISSILE_APEX = 2048.0;

AnimTypeClass* Anim_Named(const char* name)
{
    const int32_t index = AnimTypeClass::From_Name(name);
    return index >= 0 && index < AnimTypeRegistry.Count() ? AnimTypeRegistry[index] : nullptr;
}

void Make_Anim_At(const char* name, const Coordinate& at)
{
    if (AnimTypeClass* const type = Anim_Named(name)) {
        new AnimClass(type, at, 0, 1, ANIM_FLAGS, 0);
    }
}

DirStruct Direction_Toward(const Coordinate& from, const Coordinate& to)
{
    DirStruct dir;
    Coord_Direction(dir, from, to);
    return dir;
}

// The silo's weapon: its super weapon's, else its own.
const WeaponTypeClass* Missile_Weapon(const BuildingClass& building)
{
    const int32_t super = building.Type->SuperWeapon;
    if (super >= 0 && super < SuperWeaponTypeHeap.Count() && SuperWeaponTypeHeap[super]->WeaponType != nullptr) {
        return SuperWeaponTypeHeap[super]->WeaponType;
    }
    const WeaponStruct* const own = building.Get_Weapon(0);
    return own != nullptr ? own->Weapon : nullptr;
}

void Play_Reports(const WeaponTypeClass& weapon, const Coordinate& at)
{
    for (int32_t i = 0; i < weapon.Report.Count(); ++i) {
        AudioHandle none;
        VocClass::Play_At(weapon.Report[i], at, none);
    }
}

// The missile, or null when the silo has nothing to launch.
BulletClass* Launch_Missile(BuildingClass& silo)
{
    const WeaponTypeClass* const weapon = Missile_Weapon(silo);
    if (weapon == nullptr || weapon->Projectile == nullptr || silo.Target == nullptr) {
        return nullptr;
    }
    BulletClass* const missile = weapon->Projectile->Create_Bullet(silo.Target, &silo, weapon->Damage,
                                                                   weapon->Warhead, weapon->Speed, weapon->Bright);
    if (missile == nullptr) {
        return nullptr;
    }
    missile->Set_Weapon(const_cast<WeaponTypeClass*>(weapon));
    Coordinate from = silo.Center_Coord();
    from.Z += MISSILE_LAUNCH_HEIGHT;
    const Coordinate to = silo.Target->Center_Coord();
    const double dx = double(to.X) - from.X;
    const double dy = double(to.Y) - from.Y;
    const double distance = Fast_Sqrt(dx * dx + dy * dy);
    const double angle = Fast_Atan2(dy, dx);
    const double speed = weapon->Speed > 0 ? weapon->Speed : 1;
    const double across = distance * speed / MISSILE_APEX;
    const TPoint3D<double> velocity{across * Fast_Cos(angle), across * Fast_Sin(angle), speed};
    missile->Launch_At_Coord(from, velocity);
    if (weapon->IsSonic) {
        Make_Anim_At("PULSBALL", from);
    }
    Play_Reports(*weapon, silo.Center_Coord());
    return missile;
}

// Whether any object other than the gate stands in its foundation cells.
bool Gate_Cells_Occupied(BuildingClass& gate)
{
    bool occupied = false;
    const Cell top = gate.Top_Left_Cell();
    const int32_t width = Foundation_Width(gate.Type->Foundation);
    const int32_t height = Foundation_Height(gate.Type->Foundation);
    for (int32_t y = 0; y < height && !occupied; ++y) {
        for (int32_t x = 0; x < width && !occupied; ++x) {
            const Cell at(top.X + x, top.Y + y);
            if (!TheMap.In_Map(at)) {
                continue;
            }
            for (ObjectClass* object = TheMap[at]->FirstObject; object != nullptr; object = object->Next) {
                if (object != &gate) {
                    occupied = true;
                    break;
                }
            }
        }
    }
    return occupied;
}

}  // namespace

int32_t BuildingClass::Mission_Construction()
{
    switch (Status) {
    case 0:
        IsBusy = true;
        // Marked as placed: its house's power and radar tallies count it.
        IsPlayerCounted = true;
        Begin_Mode(BUILDUP);
        if (Type != nullptr && Type->BuildupSound != -1) {
            AudioHandle none;
            VocClass::Play_At(Type->BuildupSound, Coord, none);
        }
        Status = 1;
        return 1;
    case 1:
        if (IsBusy) {
            return 1;
        }
        Begin_Mode(IDLE);
        if (Type != nullptr && Type->LaserFencePost) {
            Rebuild_Fence_Sections();
        }
        On_Construction_Complete();
        Assign_Mission(MISSION_GUARD, false);
        Status = 2;
        return 1;
    default:
        return Mission_Delay(Get_Mission_Control().Rate);
    }
}

void BuildingClass::On_Construction_Complete()
{
    if (Type == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
        Play_Slot(slot);
    }
    // Built up: a factory takes production requests from now on.
    IsFactoryReady = true;
    Cloak_Area_Add();
    Detect_Area_Add();
    TheMap.Recalc_Shroud_Ring(Center_Coord(), 0, LastSightRange + 3, false);
    if (HouseRows.Radar_Event != nullptr) {
        HouseRows.Radar_Event(RADAR_EVENT_TECHNO, Get_Cell());
    }
    const int32_t super = Type->SuperWeapon;
    if (super >= 0 && super < int32_t(std::size(SUPER_ANNOUNCEMENTS)) && Owner != PlayerPtr &&
        HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(SUPER_ANNOUNCEMENTS[super], -1, -1);
    }
    if (BuildingAIRows.Free_Aircraft != nullptr) {
        BuildingAIRows.Free_Aircraft(*this);
    }
    // A refinery built in play comes with its harvester (its price holds
    // the vehicle's); the scenario's own refineries have theirs placed.
    if (Type->Refinery && Type->FreeUnit != nullptr && ScenarioInit == 0) {
        Release_Free_Unit();
    }
    // The cash period runs from completion.
    if (Type->ProduceCashAmount != 0) {
        CashTimer.Start(Type->ProduceCashDelay);
    }
}

int32_t BuildingClass::Mission_Guard()
{
    const int32_t delay = Mission_Delay(Get_Mission_Control().Rate);
    if (!Has_Weapon()) {
        return delay;
    }
    if (Target == nullptr) {
        // Anything on the ground within its guard range.
        AbstractClass* const threat = Greatest_Threat(THREAT_RANGE | THREAT_ALL_GROUND, Center_Coord(), false);
        if (threat != nullptr) {
            Assign_Target(threat);
        }
    }
    if (Target != nullptr) {
        Assign_Mission(MISSION_ATTACK, false);
        Commence();
        return 1;
    }
    return delay;
}

int32_t BuildingClass::Mission_Attack()
{
    const int32_t delay = Mission_Delay(Get_Mission_Control().Rate);
    if (Target == nullptr || !Has_Weapon()) {
        Assign_Target(nullptr);
        Assign_Mission(MISSION_GUARD, false);
        Commence();
        return delay;
    }
    if (!Is_Operating_State()) {
        return delay;
    }
    const int32_t index = Get_Weapon_Index(Target);
    switch (Can_Fire(Target, index, true)) {
    case FIRE_OK:
        Fire_At(Target, index);
        break;
    case FIRE_FACING:
    case FIRE_ROTATING:
        BodyFacing.Set_Target(Direction_Toward(Center_Coord(), Target->Center_Coord()));
        return 1;
    case FIRE_ILLEGAL:
    case FIRE_RANGE:
        Assign_Target(nullptr);
        Assign_Mission(MISSION_GUARD, false);
        Commence();
        break;
    default:
        break;
    }
    return RearmTimer.Remaining() > 0 ? RearmTimer.Remaining() : delay;
}

int32_t BuildingClass::Mission_Missile()
{
    if (Type == nullptr || !Type->NukeSilo) {
        return Mission_Delay(Get_Mission_Control().Rate);
    }
    switch (Status) {
    case 0:
        IsBusy = true;
        Begin_Mode(ACTIVE);
        if (Target != nullptr) {
            Make_Anim_At("PSIWARN", Target->Center_Coord());
            BodyFacing.Set_Target(Direction_Toward(Center_Coord(), Target->Center_Coord()));
        }
        Status = 1;
        return MISSILE_STEP;
    case 1:
        Begin_Mode(AUX1);
        Status = 2;
        return MISSILE_STEP;
    case 2:
        Launch_Missile(*this);
        Status = 3;
        return MISSILE_STEP;
    case 3:
        Begin_Mode(AUX2);
        Status = 4;
        return MISSILE_STEP;
    default:
        Begin_Mode(IDLE);
        IsBusy = false;
        Assign_Target(nullptr);
        Assign_Mission(MISSION_GUARD, false);
        Commence();
        return MISSILE_STEP;
    }
}

int32_t BuildingClass::Mission_Open()
{
    const int32_t delay = Mission_Delay(Get_Mission_Control().Rate);
    if (Type == nullptr || !Type->Gate) {
        return delay;
    }
    // A full run of the door takes a frame per gate stage.
    const double door = Type->GateStages > 0 ? Type->GateStages : 1;
    switch (Status) {
    case 0:
        TransitionA.Start(door);
        Status = 1;
        return delay;
    case 1:
        if (!TransitionA.Is_Done()) {
            return delay;
        }
        DelayTimer.Start(int32_t(Type->GateCloseDelay * MINUTE_FRAMES));
        Status = 2;
        return delay;
    case 2:
        if (!DelayTimer.Expired()) {
            return delay;
        }
        Status = 4;
        return delay;
    case 4:
        if (Gate_Cells_Occupied(*this)) {
            DelayTimer.Start(int32_t(Type->GateCloseDelay * MINUTE_FRAMES));
            Status = 2;
            return delay;
        }
        TransitionA.Start_Reverse(door);
        Status = 3;
        return delay;
    default:
        if (!TransitionA.Is_Idle()) {
            return delay;
        }
        Assign_Mission(MISSION_GUARD, false);
        Commence();
        return delay;
    }
}

void BuildingClass::Release_Free_Unit()
{
    auto* const unit = dynamic_cast<TechnoClass*>(Type->FreeUnit->Create_One_Of(Owner));
    if (unit == nullptr) {
        return;
    }
    unit->Assign_Mission(MISSION_HARVEST, false);
    if (Exit_Object(unit) != 2) {
        delete unit;
    }
}
