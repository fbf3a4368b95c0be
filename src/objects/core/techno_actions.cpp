/*
 * Works out which cursor action a techno offers over an object or a cell, along with the repair,
 * fire, move and deploy tests and a search for a nearby cell. Both What_Action methods run down a
 * ladder of checks and return at the first that matches, so the order of the checks is the
 * priority of the actions. Held keys are read afresh on each call, and the move test gates most
 * orders. Steps carried out elsewhere go through TechnoActionRows, whose entries are tested for
 * null before use.
 */
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "game/key_roles.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "map/objects/veinhole_monster.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_action_rows.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "scenario/waypoint_path.h"

namespace {

// The keys held for this question; none when the caller ignores them.
struct HeldKeys {
    bool ForceMove = false;
    bool ForceFire = false;
    bool Selection = false;
};

// With ignore_keys set no key is queried and all three flags stay false, so the caller gets the
// plain action.
HeldKeys Read_Keys(bool ignore_keys)
{
    HeldKeys keys;
    if (!ignore_keys) {
        keys.ForceMove = Key_Role_Held(KeyForceMove);
        keys.ForceFire = Key_Role_Held(KeyForceFire);
        keys.Selection = Key_Role_Held(KeySelection);
    }
    return keys;
}

// Null covers a missing record, a record without a weapon and a weapon without a warhead alike, so
// callers need one test only.
const WarheadTypeClass* Warhead_Of(const WeaponStruct* record)
{
    return record != nullptr && record->Weapon != nullptr ? record->Weapon->Warhead : nullptr;
}

const InfantryTypeClass* Infantry_Type_Of(const ObjectClass& object)
{
    return object.Get_RTTI() == RTTI_INFANTRY ? static_cast<const InfantryTypeClass*>(object.Techno_Type_Class())
                                              : nullptr;
}

const BuildingTypeClass* Building_Type_Of(const ObjectClass& object)
{
    return object.Get_RTTI() == RTTI_BUILDING ? static_cast<const BuildingTypeClass*>(object.Get_Type()) : nullptr;
}

// An index of -1 means no overlay and gives null, as does one past the end of the registry.
const OverlayTypeClass* Overlay_Type(int32_t index)
{
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// Waypoints are stored in units of 256 to a cell, so the division drops the position inside the
// cell: X 1408 gives cell 5. Without a player there are no paths to match.
bool Player_Waypoint_In(const Cell& cell)
{
    if (PlayerPtr == nullptr) {
        return false;
    }
    for (const WaypointPathClass* path : PlayerPtr->WaypointPaths) {
        if (path == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < path->Waypoints.Count(); ++i) {
            const WaypointClass& point = path->Waypoints[i];
            if (Cell(point.X / 256, point.Y / 256) == cell) {
                return true;
            }
        }
    }
    return false;
}

// What the player remembers of a hidden cell under fog: its overlay, and
// whether an enemy building worth a shot stood there.
void Remembered_Overlay(const CellClass& cell, int32_t& overlay, bool& target)
{
    // With nothing remembered both outputs keep the caller's values, so the caller must set them
    // first. Otherwise the last remembered overlay wins, while target is only ever raised.
    if (cell.FoggedObjects == nullptr) {
        return;
    }
    for (int32_t i = 0; i < cell.FoggedObjects->Count(); ++i) {
        const FoggedObjectClass* fogged = (*cell.FoggedObjects)[i];
        if (fogged == nullptr) {
            continue;
        }
        if (fogged->OverlayType >= 0) {
            overlay = fogged->OverlayType;
        } else if (fogged->Building_Occupy_List() != nullptr) {
            const ObjectTypeClass* type = fogged->First_Type();
            // With no current player every owner counts as an enemy, and a building whose type is
            // unknown counts as a legal target.
            const bool enemy = PlayerPtr == nullptr || !PlayerPtr->Is_Ally(fogged->Owner);
            if (enemy && (type == nullptr || type->LegalTarget)) {
                target = true;
            }
        }
    }
}

}  // namespace

bool TechnoClass::Can_Repair() const
{
    if (Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    // Any difference from the type's full strength counts, so a building at exactly full strength
    // is refused.
    return type != nullptr && type->Repairable && Strength != type->Strength;
}

bool TechnoClass::Can_Player_Fire() const
{
    return Owner != nullptr && Owner->Is_Player_Control() && Has_Weapon() && !Is_EMP_Locked();
}

// A techno without a type is not held back by the Spawned test; the other conditions still apply
// to it.
bool TechnoClass::Can_Player_Move() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return Owner != nullptr && Owner->Is_Player_Control() && !Is_EMP_Locked() && (type == nullptr || !type->Spawned) &&
           !Is_Fire_Disabled() && !Is_Being_Warped();
}

// Anything but a unit is ready. A unit is refused under EMP, or when its deploy state is 0 or more
// and its deploy test also passes; a null row makes that second refusal impossible.
bool TechnoClass::Is_Ready_To_Deploy() const
{
    if (Get_RTTI() != RTTI_UNIT) {
        return true;
    }
    if (Is_EMP_Locked()) {
        return false;
    }
    const TechnoActionStepRows& rows = TechnoActionRows;
    const bool deploying = rows.Unit_Deploy_State != nullptr && rows.Unit_Deploy_State(*this) >= 0;
    return !(deploying && rows.Unit_Deploy_Test != nullptr && rows.Unit_Deploy_Test(*this));
}

bool TechnoClass::Can_Deploy_Here() const
{
    const Cell here = Get_Cell();
    CellClass* cell = TheMap[here];
    if (cell == nullptr || cell->Tube_Neighbour_Test()) {
        return false;
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return false;
    }
    switch (Get_RTTI()) {
    case RTTI_BUILDING:
        return false;
    case RTTI_INFANTRY:
        return static_cast<const InfantryTypeClass*>(type)->Deployer;
    case RTTI_UNIT:
        break;
    // What is neither building, infantry nor unit, such as an aircraft, can deploy only by
    // unloading, so it needs passenger room. The bridge and water checks below are not applied to
    // it.
    default:
        return !Is_EMP_Locked() && type->Passengers > 0;
    }
    if (Is_EMP_Locked()) {
        return false;
    }
    if (TechnoActionRows.Unit_Deploy_State != nullptr && TechnoActionRows.Unit_Deploy_State(*this) >= 0) {
        return false;
    }
    // Only units get this far, which the cast to UnitTypeClass relies on.
    const bool simple = static_cast<const UnitTypeClass*>(type)->IsSimpleDeployer;
    if (type->DeploysInto == nullptr && type->Passengers <= 0 && !simple) {
        return false;
    }
    // A unit without passenger room has nothing to unload, so the terrain checks below don't
    // concern it.
    if (type->Passengers <= 0) {
        return true;
    }
    // It unloads: never onto a bridge, nor into water for a human's unit.
    if (OnBridge || (cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
        return false;
    }
    // Steps of two visit offsets 0, 2, 4 and 6, four of the eight neighbours. One bridge deck
    // among them is enough to refuse.
    for (int32_t direction = 0; direction < 8; direction += 2) {
        Cell next = here;
        next += AdjacentCellOffsets[direction];
        const CellClass* neighbour = TheMap[next];
        if (neighbour != nullptr && (neighbour->Flags2 & CELL2_BRIDGE_DECK) != 0) {
            return false;
        }
    }
    if (Owner != nullptr && Owner->Is_Human_Control() && cell->LandType == LAND_WATER) {
        return false;
    }
    return cell->Cell_Building() == nullptr;
}

// Fills out and returns a reference to that same object. It is reset first, so a techno without a
// type yields a default cell.
Cell& TechnoClass::Nearby_Location(Cell& out, const ObjectClass* near) const
{
    out = Cell();
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return out;
    }
    const Cell start = near != nullptr ? near->Get_Cell() : Get_Cell();
    // A winged speed is searched as tracked, so a flyer is given a cell by ground rules.
    const ::SpeedType speed = type->SpeedType == SPEED_WINGED ? SPEED_TRACK : type->SpeedType;
    const int32_t movement_zone = type->MovementZone;
    // A negative movement zone can't be looked up, so the search then gets zone -1.
    const int32_t zone = movement_zone >= 0 ? TheMap.Zone_At(start, movement_zone, OnBridge) : -1;
    out = TheMap.Find_Nearby_Cell(start, speed, zone, movement_zone, OnBridge, 1, 1, false, false, false, true, Cell(),
                                  false);
    return out;
}

// Target may be null, which gives None. The method asks in turn about warping, a bomb, selection,
// the techno itself, forced moves, attack and last plain selection.
ActionType TechnoClass::What_Action_Object(ObjectClass* target, bool ignore_keys)
{
    if (target == nullptr) {
        return ActionType::None;
    }
    const bool player = Owner != nullptr && Owner->Is_Player_Control();
    const bool unselectable = NoPlayerSelection && IsOwnedByPlayer;
    // A techno being warped takes no orders, so only selecting the target is left. An armed techno
    // of the player's doesn't offer even that over another house's object.
    if (Is_Being_Warped()) {
        if (Has_Weapon() && player && target->Owner_House() != Owner) {
            return ActionType::None;
        }
        if (unselectable || !target->Can_Player_Select() || target->IsSelected) {
            return ActionType::None;
        }
        return ActionType::Select;
    }
    const bool only_self = target == this && CurrentObjects.Count() == 1;
    // Asked before the keys are read, so no held key can hide the detonate action.
    if (only_self && TechnoActionRows.Has_Detonatable_Bomb != nullptr && TechnoActionRows.Has_Detonatable_Bomb(*this)) {
        return ActionType::Detonate;
    }

    HeldKeys keys = Read_Keys(ignore_keys);
    if (keys.Selection) {
        // Force fire with the selection key cancels the force fire and doesn't toggle selection;
        // the checks below then run as if neither were held.
        if (keys.ForceFire) {
            keys.ForceFire = false;
        } else if (player && !NoPlayerSelection) {
            return ActionType::ToggleSelect;
        }
    }

    const TechnoTypeClass* type = Techno_Type_Class();
    if (only_self) {
        if (player) {
            return ActionType::Self;
        }
        // In a normal game a lone allied techno that isn't the player's still answers Self if it
        // is a unit with cargo aboard or a carrier aircraft.
        if (Session.Type == GAME_NORMAL && Owner != nullptr && Owner->Is_Ally(PlayerPtr)) {
            if (Get_RTTI() == RTTI_UNIT && type != nullptr && type->Passengers > 0 && Cargo.Count > 0) {
                return ActionType::Self;
            }
            if (Get_RTTI() == RTTI_AIRCRAFT && TechnoActionRows.Aircraft_Is_Carrier != nullptr &&
                TechnoActionRows.Aircraft_Is_Carrier(*this)) {
                return ActionType::Self;
            }
        }
    }

    const bool allied_target = Owner != nullptr && Owner->Is_Ally(target);
    bool skip_move = false;
    // Both force keys over an ally mean guarding the area, which must be tested before the plain
    // forced move below or that would take it. Aircraft are left out and get Move instead.
    if (player && allied_target && Get_RTTI() != RTTI_AIRCRAFT && keys.ForceFire) {
        if (keys.ForceMove && Can_Player_Move()) {
            return ActionType::GuardArea;
        }
        skip_move = !keys.ForceMove;
    }
    if (!skip_move && keys.ForceMove && player && Can_Player_Move()) {
        return ActionType::Move;
    }

    if (target->Is_Surfaced()) {
        const int32_t index = Get_Weapon_Index(target);
        const WarheadTypeClass* warhead = Warhead_Of(Get_Weapon(index));
        const TechnoClass* techno_target = As_Techno(target);
        const TechnoTypeClass* target_type = target->Techno_Type_Class();

        bool disguised = false;
        if (techno_target != nullptr && target->Is_Disguised_To(Owner)) {
            // A disguise stops counting when the rules show the attack cursor on it, when it is
            // permanent for the type, or while its expose timer still runs.
            const bool seen_through = (Rules != nullptr && Rules->AttackCursorOnDisguise) ||
                                      (target_type != nullptr && target_type->PermaDisguise) ||
                                      techno_target->DisguiseExposeTimer.Remaining() > 0;
            disguised = !seen_through;
        }
        const bool shown_as_target =
            !disguised || (target->Get_Disguise_House(true) == nullptr && Can_Attack_Object(target));

        // Allies become targets in three ways: the type attacks friends outright, it shows the
        // attack cursor on them, or a sonic warhead meets a foot object with a parasite on it. The
        // second is withdrawn for a TavoBomb warhead against a type with passenger room.
        const bool friendly_fire =
            (type != nullptr && type->AttackFriendlies) ||
            (type != nullptr && type->AttackCursorOnFriendlies &&
             !(warhead != nullptr && warhead->TavoBomb && target_type != nullptr && target_type->Passengers > 0)) ||
            (warhead != nullptr && warhead->Sonic && target->IsFoot &&
             static_cast<const FootClass*>(target)->ParasiteAttacker != nullptr);
        const bool hostile = !allied_target || friendly_fire;
        const ObjectTypeClass* object_type = target->Get_Type();
        const bool legal = (object_type != nullptr && object_type->LegalTarget) || Can_Attack_Object(target);

        // The player's force fire skips the tests of hostility, disguise and legality, but not the
        // weapon and reach tests inside.
        if ((player && keys.ForceFire) ||
            (hostile && (shown_as_target || (disguised && friendly_fire)) && legal)) {
            const InfantryTypeClass* infantry = Infantry_Type_Of(*this);
            const bool infiltrator = infantry != nullptr && infantry->Infiltrate;
            // An infiltrator passes unarmed. A techno that can't move must already have the target
            // in range, since it can't close the distance.
            if ((Has_Weapon() || infiltrator) && (Can_Player_Move() || In_Range(target, index))) {
                const BuildingTypeClass* building = Building_Type_Of(*target);
                const bool special =
                    building != nullptr && infantry != nullptr &&
                    ((infiltrator && !infantry->Agent && building->Capturable) ||
                     (infantry->Agent && building->Spyable) || (infantry->C4 && building->CanC4));
                // Only an illegal shot blocks the attack; any other firing result still shows it.
                // Entering, spying on or planting C4 in a suitable building counts even where the
                // shot itself is illegal.
                if (Can_Fire(target, index, true) != FIRE_ILLEGAL || special || keys.ForceFire) {
                    return ActionType::Attack;
                }
            }
        }
    }

    // Stops an armed techno of the player's from offering Select over another house's object it
    // can't attack. Unarmed ones go on to the selection test.
    if (Has_Weapon() && player && target->Owner_House() != Owner) {
        return ActionType::None;
    }
    if (!unselectable && target->Can_Player_Select() && !target->IsSelected && !target->Is_Being_Warped()) {
        return ActionType::Select;
    }
    return ActionType::None;
}

ActionType TechnoClass::What_Action_Cell(Cell where, bool hidden, bool ignore_keys)
{
    HeldKeys keys = Read_Keys(ignore_keys);
    // Here the two keys cancel each other and both are dropped, whereas over an object only force
    // fire is.
    if (keys.ForceFire && keys.Selection) {
        keys.ForceFire = false;
        keys.Selection = false;
    }
    if (Is_Being_Warped() || Is_Warping_In()) {
        return ActionType::None;
    }
    CellClass* cell = TheMap[where];
    if (cell == nullptr) {
        return ActionType::None;
    }

    int32_t overlay = cell->OverlayTypeIndex;
    bool remembered_target = false;
    if (Scen != nullptr && Scen->Special.IsFogOfWar && hidden) {
        // The cell's real overlay is discarded so that the answer rests on what the player
        // remembers; with nothing remembered it stays -1, no overlay.
        overlay = -1;
        Remembered_Overlay(*cell, overlay, remembered_target);
    }
    const OverlayTypeClass* overlay_type = Overlay_Type(overlay);

    const bool player = Owner != nullptr && Owner->Is_Player_Control();
    if (player && ((keys.ForceFire && keys.ForceMove) || WaypointPatrolMode) && Can_Player_Move() &&
        (Can_Player_Fire() || Can_Target_Friendlies())) {
        // The conditional applies to the whole or, so either a waypoint in the cell or patrol mode
        // gives the patrol action.
        return Player_Waypoint_In(where) || WaypointPatrolMode ? ActionType::PatrolWaypoint : ActionType::GuardArea;
    }

    if (player && Has_Weapon()) {
        const int32_t index = Get_Weapon_Index(cell);
        const WarheadTypeClass* warhead = Warhead_Of(Get_Weapon(index));
        bool attack = keys.ForceFire || (overlay_type != nullptr && overlay_type->LegalTarget) ||
                      (cell->Is_Destroyable_Cliff() && !(warhead != nullptr && warhead->Fire)) || remembered_target;
        // Any overlay brings an unforced attack under this test, whatever raised it. Unless a
        // living veinhole monster is there, the attack stands only against a wall of a house that
        // is no ally, with a warhead that breaks it.
        if (attack && !keys.ForceFire && overlay_type != nullptr) {
            const VeinholeMonsterClass* monster = VeinholeMonsterClass::Fetch_At(where);
            if (monster == nullptr || monster->IsDying) {
                const bool enemy_wall =
                    overlay_type->Wall && Owner != nullptr && !Owner->Is_Ally(cell->OverlayOwnerIndex);
                const bool breaks =
                    warhead != nullptr && (warhead->Wall || (warhead->Wood && overlay_type->Armor == 6));
                attack = enemy_wall && breaks;
            }
        }
        // The range is measured to the cell's centre at height 0: cell 10, 4 becomes 2688, 1152.
        // Can_Attack_Object can still grant an attack that the overlay test dropped.
        if ((attack || Can_Attack_Object(cell)) &&
            (Can_Player_Move() || In_Range_Of_Coord(Coordinate(where.X * 256 + 128, where.Y * 256 + 128, 0)))) {
            return ActionType::Attack;
        }
    }

    if (player && (Can_Player_Move() || Accepts_Move_Orders()) && TheMap.In_Local_Area(where, false)) {
        // These keys order the move without asking whether the cell can be entered.
        if (keys.Selection || (Accepts_Move_Orders() && keys.ForceMove)) {
            return ActionType::Move;
        }
        if (Can_Player_Move()) {
            const int32_t first = Can_Enter_Cell(cell, -1, -1, 0, 1);
            // Results 0 and 1 count as enterable. A hidden cell answers Move whatever the result,
            // so the cursor doesn't show that it is blocked.
            if (first == 0 || first == 1 || hidden) {
                return ActionType::Move;
            }
            const TechnoTypeClass* type = Techno_Type_Class();
            // A subterranean mover gets a second try with the last argument 0 instead of 1, so a
            // cell refused at first may still be accepted.
            if (type != nullptr && type->MovementZone == MZONE_SUBTERRANEAN) {
                const int32_t second = Can_Enter_Cell(cell, -1, -1, 0, 0);
                if (second == 0 || second == 1) {
                    return ActionType::Move;
                }
            }
        }
        return ActionType::NoMove;
    }
    return ActionType::None;
}
