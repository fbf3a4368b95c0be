/*
 * Carries out a fired super weapon, from the house's order down to its effect on the map.
 * Place_Special checks that the super belongs to the house and may fire, Activate then settles the
 * charge, and Place produces the effect of the super's kind. The chronosphere takes two supers:
 * the sphere marks the source block and hands targeting to the warp, which moves the block.
 * Effects that belong to other systems go through row tables, and an entry that is not set skips
 * that effect while the rest goes on.
 */
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "display/mouse.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/weapon_type.h"

SuperFireRowTable SuperFireRows;

namespace {

constexpr const char* STORM = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* TELEPORT = "Tunnel, drop-pod and teleport locomotors";
constexpr const char* REINFORCEMENTS = "Reinforcements, remaining trigger actions, mission end, carry-over, neurons";
constexpr const char* SPEECH = "Speech, music themes, audio content";

// The sky missile's fall: from this height, this fast, along the program's
// right angle (just short of pi / 2).
constexpr int32_t SKY_MISSILE_HEIGHT = 20000;
constexpr double SKY_MISSILE_SPEED = -100.0;
constexpr double SKY_MISSILE_ANGLE = 1.5707483884323126;
// Animations of the supers stand this far above the cell.
constexpr int32_t ANIM_RAISE = 5;

// Firing announcements are quiet once the game is over.
void Announce(const char* name)
{
    if (!GameOverByDefeat && SuperRows.Speak != nullptr) {
        SuperRows.Speak(name);
    }
}

void Play_At(int32_t sound, const Coordinate& where)
{
    if (HouseRows.Sound_At != nullptr) {
        HouseRows.Sound_At(sound, where);
    }
}

CellClass* Map_Cell(Cell cell)
{
    // Gives null off the map, so blocks that overlap the edge simply lose the cells outside it.
    return TheMap.In_Map(cell) ? TheMap[cell] : nullptr;
}

Coordinate Raised(Coordinate coord)
{
    coord.Z += ANIM_RAISE;
    return coord;
}

void Anim_At(AnimTypeClass* type, const Coordinate& where)
{
    if (type != nullptr) {
        new AnimClass(type, where, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    }
}

Cell Offset_Cell(Cell cell, int32_t offset)
{
    cell += SuperClass::ChronoOffsets[offset];
    return cell;
}

// The objects of the cell's chain, taken before any of them dies or moves.
std::vector<ObjectClass*> Chain_Objects(const CellClass& cell, bool alt)
{
    std::vector<ObjectClass*> objects;
    for (ObjectClass* object = alt ? cell.AltObject : cell.FirstObject; object != nullptr; object = object->Next) {
        objects.push_back(object);
    }
    return objects;
}

// The silo's launch: the house's first silo on the map of the first silo
// type that grants the super aims at the cell.
void Launch_From_Silo(const SuperClass& super, CellClass& target)
{
    const int32_t index = super.Type->HeapID;
    const BuildingTypeClass* silo_type = nullptr;
    // The search ends with the first matching type, and only buildings of exactly that type are
    // considered below. A silo of a later type that grants the same super does not launch.
    for (int32_t i = 0; i < BuildingTypeRegistry.Count() && silo_type == nullptr; ++i) {
        const BuildingTypeClass* const type = BuildingTypeRegistry[i];
        if (type != nullptr && type->NukeSilo && (type->SuperWeapon == index || type->SuperWeapon2 == index)) {
            silo_type = type;
        }
    }
    if (silo_type == nullptr) {
        return;
    }
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const silo = Buildings[i];
        // Passes over buildings of other houses and types and those in limbo, which are not on the
        // map.
        if (silo == nullptr || silo->Owner != super.House || silo->Type != silo_type || silo->InLimbo) {
            continue;
        }
        // The target is assigned before the mission is commenced, so the silo has its aim when the
        // launch begins. No missile is made here; that is left to the silo's mission.
        silo->Assign_Target(&target);
        silo->Assign_Mission(MISSION_MISSILE, false);
        silo->Commence();
        Play_At(Rules->DigSound, target.Render_Coord());
        Announce("EVA_NuclearMissileLaunched");
        return;
    }
}

// A one-time missile falls from the sky straight onto the cell.
void Drop_From_Sky(CellClass& target)
{
    const int32_t index = WeaponTypeClass::From_Name("NukePayload");
    // The lookup gives an index, which is checked against the heap before use. Without the weapon
    // or its projectile nothing falls and nothing is announced.
    WeaponTypeClass* const weapon = index >= 0 && index < WeaponTypeHeap.Count() ? WeaponTypeHeap[index] : nullptr;
    if (weapon == nullptr || weapon->Projectile == nullptr) {
        return;
    }
    const Coordinate at = target.Render_Coord();
    BulletClass* const missile =
        weapon->Projectile->Create_Bullet(&target, nullptr, weapon->Damage, weapon->Warhead, weapon->Speed,
                                          weapon->Bright);
    if (missile == nullptr) {
        return;
    }
    missile->Set_Weapon(weapon);
    const int32_t warning = AnimTypeClass::From_Name("PSIWARN");
    if (warning >= 0 && warning < AnimTypeRegistry.Count()) {
        Anim_At(AnimTypeRegistry[warning], at);
    }
    Coordinate from = at;
    from.Z += SKY_MISSILE_HEIGHT;
    const double cos = Fast_Cos(SKY_MISSILE_ANGLE);
    const double sin = Fast_Sin(SKY_MISSILE_ANGLE);
    // One angle serves as both heading and pitch. Its cosine is about 0.000048 and its sine almost
    // 1, so the missile moves about 100 down and less than 0.005 sideways.
    missile->Launch_At_Coord(from, {cos * cos * SKY_MISSILE_SPEED, cos * sin * SKY_MISSILE_SPEED,
                                    sin * SKY_MISSILE_SPEED});
    Announce("EVA_NuclearMissileLaunched");
    Play_At(Rules->DigSound, at);
}

void Iron_Curtain_Block(Cell centre)
{
    for (int32_t i = 0; i < 9; ++i) {
        if (CellClass* const cell = Map_Cell(Offset_Cell(centre, i))) {
            // Walks only the FirstObject chain; objects in a cell's AltObject chain are not
            // reached.
            for (ObjectClass* const object : Chain_Objects(*cell, false)) {
                object->Iron_Curtain(Rules->IronCurtainDuration);
            }
        }
    }
}

// Whether a mobile object of the source block stays where it is.
bool Held_From_Warp(const TechnoClass& object)
{
    return object.Is_Iron_Curtained() || object.FlagB || object.IsBeingWarped || object.IsWarpingIn;
}

void Warp_Block(Cell source, Cell target)
{
    const CellClass* const source_centre = Map_Cell(source);
    const CellClass* const target_centre = Map_Cell(target);
    // Both centres must be on the map, since every offset is measured between them. Cells at the
    // rim of a block may be missing.
    if (source_centre == nullptr || target_centre == nullptr) {
        return;
    }
    const Coordinate from = source_centre->Center_Coord();
    const Coordinate to = target_centre->Center_Coord();
    for (int32_t i = 0; i < 9; ++i) {
        CellClass* const cell = Map_Cell(Offset_Cell(source, i));
        if (cell == nullptr) {
            continue;
        }
        const Cell destination_cell = Offset_Cell(target, i);
        // A cell with a bridge deck gives its AltObject chain instead of FirstObject, so what
        // stands under the bridge stays behind.
        for (ObjectClass* const object : Chain_Objects(*cell, cell->Has_Bridge_Deck() != 0)) {
            if (!object->IsFoot || object->In_Air()) {
                continue;
            }
            auto* const foot = static_cast<FootClass*>(object);
            const TechnoTypeClass* const type = foot->Techno_Type_Class();
            // Organic objects that are not teleporters take damage equal to their full strength
            // and are not moved. This comes before the test for held objects, so an iron curtain
            // does not exempt them from it.
            if (type != nullptr && type->Organic && !type->Teleporter) {
                int32_t damage = type->Strength;
                foot->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
                continue;
            }
            if (Held_From_Warp(*foot) || SuperFireRows.Chrono_Teleport == nullptr) {
                continue;
            }
            Coordinate destination;
            CellClass* const landing = Map_Cell(destination_cell);
            if (foot->Get_RTTI() == RTTI_UNIT) {
                // Vehicles go to the centre of the matching cell, or of the whole block when that
                // cell is off the map.
                destination = landing != nullptr ? landing->Center_Coord() : to;
            } else {
                const Coordinate at = foot->Center_Coord();
                // Others keep their exact offset from the block's centre: one standing 100 to the
                // positive X side of the source centre arrives 100 to the same side of the target
                // centre.
                destination = Coordinate(to.X + (at.X - from.X), to.Y + (at.Y - from.Y), to.Z + (at.Z - from.Z));
            }
            // Looked up at the final coordinate, so that an object arriving on a bridge cell is
            // set on the deck and not beneath it.
            if (CellClass* const under = TheMap.Cell_At_Coord(destination);
                under != nullptr && under->Has_Bridge_Deck() != 0) {
                destination.Z += BridgeHeight;
            }
            SuperFireRows.Chrono_Teleport(*foot, destination, destination_cell);
        }
    }
}

// Paradrops land on the cell, or off water on the nearest dry cell.
void Paradrop(const SuperClass& super, Cell cell)
{
    CellClass* landing = Map_Cell(cell);
    if (landing == nullptr) {
        return;
    }
    if (landing->Is_Water_Set_Tile()) {
        const Cell dry = TheMap.Find_Nearby_Cell(cell, SPEED_FOOT, MapClass::NO_ZONE, MZONE_INFANTRY, false, 1, 1,
                                                 false, false, false, true, Cell(0, 0), false);
        CellClass* const other = Map_Cell(dry);
        // The replacement must be a real cell on the map and dry itself, with (0, 0) taken as
        // nothing found. Otherwise the drop stays over the water.
        if (!(dry == Cell(0, 0)) && other != nullptr && !other->Is_Water_Set_Tile()) {
            landing = other;
        }
    }
    const bool amer = super.Type->Type == SUPER_AMER_PARA_DROP;
    const bool ally = super.House->SideIndex == 0;
    // The American drop has lists of its own whatever the house; the ordinary drop chooses by the
    // house's side.
    const TypeList<InfantryTypeClass*>& infantry =
        amer ? Rules->AmerParaDropInf : (ally ? Rules->AllyParaDropInf : Rules->SovParaDropInf);
    const TypeList<int32_t>& numbers =
        amer ? Rules->AmerParaDropNum : (ally ? Rules->AllyParaDropNum : Rules->SovParaDropNum);
    // The lists are read in parallel, entry i of one giving the head count for entry i of the
    // other. If their lengths differ, no plane is sent at all.
    if (infantry.Count() != numbers.Count()) {
        return;
    }
    const int32_t plane = AircraftTypeClass::From_Name("PDPLANE");
    for (int32_t i = 0; i < infantry.Count(); ++i) {
        const int32_t type = infantry[i] != nullptr ? infantry[i]->Get_Heap_ID() : -1;
        // The plane is told its passengers by index, so the index has to lead back to this very
        // type in the registry.
        const bool valid = type >= 0 && type < InfantryTypeRegistry.Count() && InfantryTypeRegistry[type] == infantry[i];
        if (plane < 0 || !valid || SuperFireRows.Send_Paradrop_Plane == nullptr) {
            continue;
        }
        // One plane for each entry: two infantry types with counts 6 and 3 send two planes,
        // carrying 6 and 3.
        SuperFireRows.Send_Paradrop_Plane(super.House, plane, 1, MISSION_PARADROP_APPROACH, landing, nullptr, type,
                                          numbers[i]);
    }
}

// The drain's share of the charge time; a ratio of 0 or less counts as 1.
double Drain_Ratio()
{
    const double ratio = Rules != nullptr ? Rules->ChargeToDrainRatio : 1.0;
    return ratio > 0.0 ? ratio : 1.0;
}

}  // namespace

std::vector<RowOwner> Super_Fire_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, SuperFireRows, Chrono_Teleport, TELEPORT);
    LIST_MISSING_ROW(list, SuperFireRows, Send_Paradrop_Plane, REINFORCEMENTS);
    LIST_MISSING_ROW(list, SuperFireRows, Speech_Remove, SPEECH);
    return list;
}

void SuperClass::Activate(bool is_player, Cell cell)
{
    if (Type == nullptr || House == nullptr) {
        return;
    }
    if (!Type->UseChargeDrain) {
        // A held super has a stopped countdown, so it does not count as charged even when IsReady
        // is still set.
        const bool charged = RechargeTimer.Started != -1 && IsPresent && IsReady;
        // The post-click half of a pair has no charge of its own to wait for, so it goes through
        // regardless.
        if (!charged && !Type->PostClick) {
            return;
        }
        // Tested before anything is spent: a second storm is refused while one is running, and the
        // super keeps its charge.
        if (Type->Type == SUPER_LIGHTNING_STORM && SuperFireRows.LightningStorm_In_Progress != nullptr &&
            SuperFireRows.LightningStorm_In_Progress()) {
            if (is_player && SuperFireRows.LightningStorm_Print_Active != nullptr) {
                SuperFireRows.LightningStorm_Print_Active();
            }
            return;
        }
        // Must come before IsReady is cleared, since Place turns away a super that is not ready.
        // Recharge below needs the opposite order, as it does nothing while IsReady is set.
        Place(cell, is_player);
        if (!Type->PostClick) {
            IsReady = false;
        }
        if (IsOneTime) {
            IsOneTime = false;
            Remove();
        } else if (Type->ManualControl) {
            LastStage = -1;
            // Set to the full time and stopped at once, so the next charge waits until something
            // starts the countdown.
            RechargeTimer.Start(Recharge_Time());
            RechargeTimer.Stop();
        } else if (!Type->PreClick && !Type->PostClick) {
            // A pre- or post-click half recharges once its partner fired.
            Recharge();
        }
        return;
    }
    if (!House->Is_Human_Control()) {
        // Under computer control the order never switches the drain off; it is ignored while the
        // firestorm is up.
        if (!House->IsFirestormActive) {
            Place(cell, is_player);
        }
        return;
    }
    const double ratio = Drain_Ratio();
    // Read before either Start below replaces the countdown it comes from.
    const int32_t left = RechargeTimer.Remaining();
    if (DrainState == DRAIN_ACTIVE) {
        Set_Drain_State(DRAIN_READY);
        // Turns unused drain time back into charge time. With a full charge of 1000 and a ratio of
        // 0.5, stopping with 200 drain frames left gives 1000 - 200 / 0.5, or 600 frames to
        // refill.
        RechargeTimer.Start(static_cast<int32_t>(Float_To_Long(Recharge_Time() - left / ratio)));
    } else if (DrainState == DRAIN_READY) {
        Set_Drain_State(DRAIN_ACTIVE);
        // The reverse step: a super fully charged drains for 1000 * 0.5 = 500 frames, and one with
        // 500 frames still to charge drains for (1000 - 500) * 0.5 = 250.
        RechargeTimer.Start(static_cast<int32_t>(Float_To_Long((Recharge_Time() - left) * ratio)));
        Place(cell, is_player);
    }
}

void SuperClass::Place(Cell cell, bool is_player)
{
    if (Type == nullptr || House == nullptr || Rules == nullptr) {
        return;
    }
    const SuperWeaponKind kind = Type->Type;
    CellClass* const target = Map_Cell(cell);
    // The warp is let through without being ready because the sphere's charge pays for both
    // halves.
    if ((kind != SUPER_CHRONO_WARP && !IsReady) || target == nullptr) {
        return;
    }
    switch (kind) {
    case SUPER_MULTI_MISSILE:
        if (IsOneTime) {
            Drop_From_Sky(*target);
        } else {
            Launch_From_Silo(*this, *target);
        }
        House->RecalcNeeded = true;
        break;
    case SUPER_IRON_CURTAIN:
        Anim_At(Rules->IronCurtainInvokeAnim, Raised(target->Render_Coord()));
        Announce("EVA_IronCurtainActivated");
        Iron_Curtain_Block(cell);
        break;
    case SUPER_LIGHTNING_STORM:
        if (SuperFireRows.LightningStorm_Start != nullptr) {
            SuperFireRows.LightningStorm_Start(Rules->LightningStormDuration, Rules->LightningDeferment, cell, House);
        }
        Announce("EVA_LightningStormCreated");
        break;
    case SUPER_CHRONO_SPHERE:
        ChronoMapCell = cell;
        Create_Placement_Anim(Raised(target->Render_Coord()));
        if (is_player) {
            // The player now picks where the block goes.
            const SuperClass* const warp = House->Super_Of_Kind(SUPER_CHRONO_WARP);
            // A position in the house's Supers, or -1 when the house has no warp, which ends
            // targeting.
            GameMap.TargetingWeapon = warp != nullptr ? House->Supers.ID(const_cast<SuperClass*>(warp)) : -1;
            // Returns past the common ending, which would cancel the targeting that has just
            // begun.
            return;
        }
        if (Anim != nullptr) {
            Anim->Pause();
            AudioHandle_Stop(Anim->KeptSound);
        }
        return;
    case SUPER_CHRONO_WARP:
        Anim_At(Rules->ChronoBlastDest, Raised(target->Render_Coord()));
        // This is the warp super's own ChronoMapCell, so it has to hold the source cell before
        // Place is called.
        if (CellClass* const source = Map_Cell(ChronoMapCell)) {
            Anim_At(Rules->ChronoBlast, Raised(source->Render_Coord()));
        }
        Release_Anim();
        Warp_Block(ChronoMapCell, cell);
        Announce("EVA_ChronosphereActivated");
        break;
    case SUPER_PARA_DROP:
    case SUPER_AMER_PARA_DROP:
        Paradrop(*this, cell);
        break;
    default:
        // A kind without an effect here also leaves the player's targeting as it was.
        return;
    }
    if (is_player) {
        GameMap.TargetingWeapon = -1;
        // The warp's half was announced as the sphere's.
        const char* const ready = Ready_Speech(kind == SUPER_CHRONO_WARP ? SUPER_CHRONO_SPHERE : kind);
        if (SuperFireRows.Speech_Remove != nullptr && ready != nullptr) {
            SuperFireRows.Speech_Remove(ready);
        }
    }
}

SuperClass* HouseClass::Super_Of_Kind(int32_t kind) const
{
    for (int32_t i = 0; i < Supers.Count(); ++i) {
        // The first match in the order of Supers wins; empty slots and supers that have lost their
        // type are passed over.
        if (Supers[i] != nullptr && Supers[i]->Type != nullptr && Supers[i]->Type->Type == kind) {
            return Supers[i];
        }
    }
    return nullptr;
}

void HouseClass::Place_Special(int32_t index, Cell cell)
{
    if (index < 0 || index >= Supers.Count()) {
        return;
    }
    const SuperClass* const super = Supers[index];
    // A super that Detach has cut off from its house or type fails here, before either pointer is
    // needed.
    if (super == nullptr || super->House != this || super->Type == nullptr || !super->IsPresent) {
        return;
    }
    // The second half of a warp fires on its partner's charge, not its own.
    const bool fireable = super->Can_Fire() || (super->Type->PostClick && !super->IsSuspended);
    if (fireable) {
        Fire_Super_Weapon(index, cell);
    }
}

void HouseClass::Nuke_Detonated(const Cell&)
{
}

void House_Place_Special(HouseClass& house, int32_t index, Cell cell)
{
    house.Place_Special(index, cell);
}

void House_Nuke_Detonated(HouseClass& house, const Cell& cell)
{
    house.Nuke_Detonated(cell);
}
