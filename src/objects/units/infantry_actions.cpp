// What an infantry offers under the cursor and how a click becomes its order.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "game/key_roles.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_action_rows.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

// Entries can be null, so code in this file tests each one before it calls through it.
InfantryActionRowTable InfantryActionRows;

std::vector<RowOwner> Infantry_Action_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, InfantryActionRows, Jump_Jet_Switch, "Hover, jump-jet and mech locomotors");
    LIST_MISSING_ROW(list, InfantryActionRows, Planning_Mode,
                     "Command bar, credits counter, planning model and building plans");
    LIST_MISSING_ROW(list, InfantryActionRows, Team_Loadable, "Teams and team script actions 0–29");
    return list;
}

namespace {

// Planning counts as off while the row is unset.
bool Planning()
{
    return InfantryActionRows.Planning_Mode != nullptr && InfantryActionRows.Planning_Mode();
}

// Null for everything but a building, so What_Action_Object uses the result as its test for
// buildings as well.
const BuildingTypeClass* Building_Type_Of(const ObjectClass* object)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
        return nullptr;
    }
    return dynamic_cast<const BuildingTypeClass*>(object->Get_Type());
}

TechnoClass* Techno_Of(ObjectClass* object)
{
    return object != nullptr && object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
}

// A null techno is no transport, so the result of Techno_Of can be passed in untested.
bool Is_Transport(const TechnoClass* techno)
{
    const TechnoTypeClass* const type = techno != nullptr ? techno->Techno_Type_Class() : nullptr;
    return type != nullptr && type->Passengers > 0;
}

// The answer of a hospital, an armory or a transport asked for room: Enter
// or NoEnter, else the action as it was.
ActionType Ask_For_Room(InfantryClass& infantry, TechnoClass& host, ActionType action)
{
    // Only a plain yes or no changes the cursor. With another reply the action found so far
    // stands.
    const int32_t reply = infantry.Transmit_To(RADIO_ROOM_QUERY, &host);
    if (reply == RADIO_ROGER) {
        return ActionType::Enter;
    }
    if (reply == RADIO_NEGATIVE) {
        return ActionType::NoEnter;
    }
    return action;
}

// Looks at the eight neighbours, not at the cell itself, and skips those for which the map has no
// cell.
bool Next_To_Tube(Cell cell)
{
    for (int32_t direction = 0; direction < 8; ++direction) {
        const CellClass* const near = TheMap[Adjacent_Cell(cell, direction)];
        if (near != nullptr && near->Is_Tube_Entrance()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Starts from the base answer and lets each step below overrule the one before. The tunnel test
// comes last and so beats all others, even for a deployed man who cannot move.
ActionType InfantryClass::What_Action_Cell(Cell cell, bool check_remembered, bool ignore_keys)
{
    if (Owner == nullptr || !Owner->Is_Player_Control()) {
        return ActionType::None;
    }
    ActionType action = FootClass::What_Action_Cell(cell, check_remembered, ignore_keys);
    // Negative damage means that the weapon heals, so an attack on the ground becomes guarding the
    // area.
    if (action == ActionType::Attack && Combat_Damage(-1) < 0) {
        action = ActionType::GuardArea;
    }
    const CellClass* const place = TheMap[cell];
    if (Type != nullptr && Type->JumpJet && (action == ActionType::Move || action == ActionType::NoMove) &&
        Next_To_Tube(cell)) {
        action = ActionType::None;
    }
    // A deployed man cannot walk, so a move is refused and an attack stands only if his deployed
    // weapon can fire at the cell from where he is.
    if (Is_Deployer() && In_Deploy_Set()) {
        if (action == ActionType::Move) {
            action = ActionType::NoMove;
        } else if (action == ActionType::Attack && Type != nullptr) {
            // The centre of the cell: X = 10 gives 10 * 256 + 128 = 2688. The height is looked up
            // at that point afterwards.
            Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
            centre.Z = TheMap.Get_Height_At(centre);
            if (!Can_Fire_At_Coord(centre, Type->DeployFireWeapon)) {
                action = ActionType::NoMove;
            }
        }
    }
    if (place != nullptr && place->Is_Tube_Entrance()) {
        action = ActionType::EnterTunnel;
    }
    return action;
}

// The tests run from the special to the general and many return at once, so their order decides
// which cursor wins. Those that only change the action let later tests overrule it.
// Active_Click_With_Object asks this method again on a click, so a change here changes the order
// given as well as the cursor.
ActionType InfantryClass::What_Action_Object(ObjectClass* object, bool ignore_keys)
{
    bool force_move = false;
    if (!ignore_keys) {
        const bool force_fire = Key_Role_Held(KeyForceFire);
        // With both keys held, force fire wins and the move is not forced.
        force_move = Key_Role_Held(KeyForceMove) && !force_fire;
    }
    ActionType action = FootClass::What_Action_Object(object, ignore_keys);
    if (action == ActionType::ToggleSelect || Type == nullptr || object == nullptr) {
        return action;
    }
    const bool player = Owner != nullptr && Owner->Is_Player_Control();
    const bool ally = Owner != nullptr && Owner->Is_Ally(object);
    TechnoClass* const techno = Techno_Of(object);
    const BuildingTypeClass* const building = Building_Type_Of(object);
    const bool deployed = Is_Deployer() && In_Deploy_Set();

    // Engineers come first: a bomb to disarm beats everything that could be done to the object
    // carrying it.
    if (Type->Engineer && player) {
        if (InfantryActionRows.Carries_Armed_Bomb != nullptr && InfantryActionRows.Carries_Armed_Bomb(*object)) {
            return ActionType::DisarmBomb;
        }
        if (building != nullptr && !object->Is_Grounded() && building->Repairable) {
            const HouseClass* const house = techno->Owner;
            const bool passive = house != nullptr && house->Type != nullptr && house->Type->MultiplayPassive;
            if (building->BridgeRepairHut) {
                const bool down = InfantryActionRows.Bridge_Down_Near != nullptr &&
                                  InfantryActionRows.Bridge_Down_Near(Cell_Of(object->Center_Coord()));
                return down ? ActionType::GRepair : ActionType::NoGRepair;
            }
            if (ally || (building->CanBeOccupied && passive)) {
                // A hurt engineer at a friendly hospital goes in to be healed; repairing the
                // hospital comes second.
                if (building->Hospital && Health_Ratio() < 1.0) {
                    return ActionType::Enter;
                }
                return object->Health_Ratio() >= 1.0 ? ActionType::NoGRepair : ActionType::GRepair;
            }
            if (building->Capturable) {
                const double level = Rules != nullptr ? Rules->EngineerCaptureLevel : 0.0;
                // With a level of 0.25, a building at 0.6 of its health shows Damage and one at
                // 0.2 shows Capture. Both become the same capture order on a click, and
                // Arrive_At_Building settles the outcome. Without rules the level is 0.
                return object->Health_Ratio() > level ? ActionType::Damage : ActionType::Capture;
            }
        }
    }
    // Holding force move skips the offer to occupy, so a man can be sent past such a building.
    if (player && building != nullptr && !force_move &&
        static_cast<BuildingClass*>(object)->Can_Be_Occupied_By(*this)) {
        return ActionType::Capture;
    }
    // An engineer's attack that found no use above is refused here, before the weapon tests
    // further down.
    if (Type->Engineer && action == ActionType::Attack) {
        return ActionType::NoMove;
    }
    // Healers have negative damage. They are offered no real attack: a hurt friendly soldier gives
    // Heal, an unhurt one keeps GuardArea or Move or falls back to Select. Friendly transports
    // fall through, so that healers can still board.
    if (player && Combat_Damage(-1) < 0) {
        if (!ally) {
            return ActionType::AttackSupport;
        }
        if (object == this) {
            return ActionType::GuardArea;
        }
        if (object->Get_RTTI() == RTTI_INFANTRY && object->Health_Ratio() < 1.0) {
            return ActionType::Heal;
        }
        if (!Is_Transport(techno)) {
            return action == ActionType::GuardArea || action == ActionType::Move ? action : ActionType::Select;
        }
    }
    if (player && Type->VehicleThief && techno != nullptr && techno->Owner != Owner && object->Is_Grounded()) {
        const TechnoTypeClass* const type = techno->Techno_Type_Class();
        // Trains cannot be stolen, nor can harvesters while the scenario protects them; both give
        // a plain Select.
        if (type != nullptr && type->IsTrain) {
            return ActionType::Select;
        }
        if (Scen != nullptr && Scen->Special.IsHarvesterImmune && Rules != nullptr && object->Get_RTTI() == RTTI_UNIT) {
            for (int32_t i = 0; i < Rules->HarvesterUnit.Count(); ++i) {
                if (Rules->HarvesterUnit[i] == type) {
                    return ActionType::Select;
                }
            }
        }
        return ActionType::Capture;
    }
    const bool hurt_deployer_waits = deployed;
    // A healthy man is turned away without asking. A hurt one asks the hospital by radio, but not
    // while deployed, when the action stays as it was.
    if (player && building != nullptr && ally && !force_move && building->Hospital) {
        if (Health_Ratio() >= 1.0) {
            action = ActionType::NoEnter;
        } else if (!hurt_deployer_waits) {
            action = Ask_For_Room(*this, *techno, action);
        }
    }
    if (player && building != nullptr && ally && building->Armory) {
        // The armory has nothing more to give an elite man, so it is not asked.
        if (Veterancy.Is_Elite()) {
            action = ActionType::NoEnter;
        } else if (!hurt_deployer_waits) {
            action = Ask_For_Room(*this, *techno, action);
        }
    }
    if (player && Carries_C4(*this) && action == ActionType::Attack && building != nullptr && !object->Is_Grounded()) {
        // On a building that does not take C4 the attack stays an ordinary one.
        return Takes_C4(object) ? ActionType::Sabotage : ActionType::Attack;
    }
    if (action == ActionType::Attack) {
        const WeaponStruct* const record = Get_Weapon(Get_Weapon_Index(object));
        if (record != nullptr && record->Weapon != nullptr && record->Weapon->SabotageCursor) {
            return ActionType::Demolish;
        }
    }
    if (player && Type->Tavo && action == ActionType::Attack) {
        const ObjectTypeClass* const type = object->Get_Type();
        // The object's type must be bombable, and an object that already carries a bomb gets no
        // second one.
        return type != nullptr && type->Bombable && object->AttachedBomb == nullptr ? ActionType::TavoBomb
                                                                                    : ActionType::NoTavoBomb;
    }
    if (player && deployed) {
        if (action == ActionType::Move) {
            return ActionType::NoMove;
        }
        if (action == ActionType::Attack) {
            // A deployed man can attack only what he can hit from where he is, since he cannot
            // close in.
            return Type->DeployFire && Can_Fire(object, Get_Weapon_Index(object), true) == FIRE_OK
                       ? action
                       : ActionType::NoMove;
        }
        // A type with an undeploy delay cannot be told to get up by a click on itself.
        if (action == ActionType::Self && (Planning() || Type->UndeployDelay > -1)) {
            return ActionType::NoDeploy;
        }
    }
    if (action == ActionType::Self) {
        if (Planning()) {
            return ActionType::NoDeploy;
        }
        if (!player) {
            return ActionType::None;
        }
        // An area weapon takes the click on himself before deploying does. Deployers without one
        // get Self.
        const WeaponStruct* const record = Get_Weapon_Slot();
        if (record != nullptr && record->Weapon != nullptr && record->Weapon->AreaFire) {
            return ActionType::AreaAttack;
        }
        return Is_Deployer() ? ActionType::Self : ActionType::None;
    }
    if (player && ally && object != this && Is_Transport(techno) && action != ActionType::Attack &&
        action != ActionType::GuardArea && action != ActionType::NoEnter) {
        if (Type->BalloonHover) {
            return ActionType::NoEnter;
        }
        if (techno->IsFoot) {
            const FootClass* const foot = static_cast<const FootClass*>(techno);
            // A team that does not let its members be loaded keeps its transport closed. With the
            // row unset, every transport in a team counts as closed.
            const bool team_holds = foot->Team != nullptr && (InfantryActionRows.Team_Loadable == nullptr ||
                                                              !InfantryActionRows.Team_Loadable(*foot));
            // A moving transport cannot be boarded, so it is not asked for room.
            if (team_holds || (foot->Locomotor && foot->Locomotor->Is_Moving())) {
                return ActionType::NoEnter;
            }
        }
        return Ask_For_Room(*this, *techno, action);
    }
    if (player && Type->Infiltrate && action == ActionType::Attack) {
        // Agents look for a building that can be spied on, other infiltrators for one that can be
        // captured. Both show the Capture cursor.
        if (building != nullptr && !ally && (Type->Agent ? building->Spyable : building->Capturable)) {
            return ActionType::Capture;
        }
        // An infiltrator without a weapon has nothing else to do to an enemy.
        if (!Has_Weapon()) {
            return ActionType::None;
        }
    }

    // Runs after the infiltration test, which still needs to see Attack from unarmed men.
    if (action == ActionType::Attack && !Has_Weapon()) {
        action = ActionType::AttackSupport;
    }
    if (player) {
        if (action == ActionType::Select && building != nullptr && !object->Is_Grounded() && building->Cloning) {
            // Only the player's own cloning building accepts him, and that offer is shown as
            // Repair.
            action = techno->Owner == PlayerPtr ? ActionType::Repair : ActionType::NoEnter;
        }
        if (action == ActionType::None && !Is_Being_Warped() && !Is_Warping_In()) {
            action = ActionType::NoMove;
        }
    }
    // An object disguised as an overlay is answered like open ground. A refusal here would give
    // the disguise away.
    if (action == ActionType::NoMove && object->Is_Disguised()) {
        const ObjectTypeClass* const disguise = object->Get_Disguise(true);
        if (disguise != nullptr && disguise->Get_RTTI() == RTTI_OVERLAYTYPE) {
            return ActionType::Move;
        }
    }
    if (action == ActionType::Attack && object->Get_Type() != nullptr && object->Get_Type()->Immune) {
        return ActionType::NoMove;
    }
    return action;
}

bool InfantryClass::Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys)
{
    // The order is checked against the cursor once more, so a deployed man does not take a move he
    // was shown as impossible.
    if (In_Deploy_Set() && What_Action_Cell(cell, false, ignore_keys) == ActionType::NoMove) {
        return false;
    }
    return FootClass::Active_Click_With_Cell(action, cell, ignore_keys);
}

bool InfantryClass::Active_Click_With_Object(ActionType, ObjectClass* object, int32_t x, int32_t y)
{
    // The action handed in is not used; it is worked out afresh from the present state. A nonzero
    // x means that the force keys are ignored.
    ActionType action = What_Action_Object(object, x != 0);
    // Some actions exist only as cursors. Healing and disarming are carried out as attacks, while
    // damage and repair by an engineer are carried out as captures.
    switch (action) {
    case ActionType::Heal:
    case ActionType::DisarmBomb:
        action = ActionType::Attack;
        break;
    case ActionType::Damage:
    case ActionType::GRepair:
        action = ActionType::Capture;
        break;
    default:
        break;
    }
    // Tested after the mapping, so an action that has just become Attack cannot make him fire at
    // himself either.
    if (action == ActionType::Attack && object == this) {
        return false;
    }
    return FootClass::Active_Click_With_Object(action, object, x, y);
}
