// The infantry's own missions, when it lets a queued mission start, the idle
// mission it picks and how it takes a destination.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "locomotion/locomotion_interface.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/veterancy.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_action_rows.h"
#include "platform/com/com_ptr.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"

namespace {

// An infantry without a locomotor counts as standing still.
bool Is_Moving(const InfantryClass& infantry)
{
    return infantry.Locomotor && infantry.Locomotor->Is_Moving();
}

// Asks the locomotor for its class id over COM, as the interface itself does not tell its kind. A
// failed query counts as not walking.
bool Is_Walking(const InfantryClass& infantry)
{
    ComPtr<IPersist> persist;
    if (!infantry.Locomotor || FAILED(infantry.Locomotor->QueryInterface(IID_IPersist, persist.Put_Void()))) {
        return false;
    }
    CLSID id{};
    return SUCCEEDED(persist->GetClassID(&id)) && id == WalkLocomotionClass::ClassID;
}

BuildingClass* Building_Of(AbstractClass* target)
{
    return target != nullptr && target->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(target) : nullptr;
}

// A building target a computer's infantry walks into: to infiltrate it, or
// to garrison or storm one that takes it.
bool Takes_Building(InfantryClass& infantry, AbstractClass* target)
{
    BuildingClass* const building = Building_Of(target);
    if (building == nullptr || infantry.Type == nullptr || infantry.Owner == nullptr ||
        infantry.Owner->Is_Human_Control()) {
        return false;
    }
    // An infiltrator goes for whatever building it is given, while for occupiers and assaulters
    // the building decides whether it takes them.
    if (infantry.Type->Infiltrate) {
        return true;
    }
    return (infantry.Type->Occupier || infantry.Type->Assaulter) && building->Can_Be_Occupied_By(infantry);
}

}  // namespace

bool Carries_C4(const InfantryClass& infantry)
{
    return (infantry.Type != nullptr && infantry.Type->C4) || infantry.Has_Ability(ABILITY_C4);
}

bool Takes_C4(const ObjectClass* object)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    // The cast gives null for a missing or different type, which the next line treats as no target
    // for C4.
    const auto* const type = dynamic_cast<const BuildingTypeClass*>(object->Get_Type());
    return type != nullptr && type->CanC4 && !type->InvisibleInGame;
}

// ---- Missions ----

int32_t InfantryClass::Mission_Attack()
{
    // C4 is tried before walking in, so an infantry able to do both sabotages. This holds for a
    // human's infantry too, whereas Takes_Building refuses one. The 1 returned is a short delay,
    // so the new mission gets its turn soon.
    if (Carries_C4(*this) && Takes_C4(dynamic_cast<ObjectClass*>(Target))) {
        Assign_Destination(Target, true);
        Assign_Mission(MISSION_SABOTAGE, false);
        return 1;
    }
    if (Takes_Building(*this, Target)) {
        Assign_Destination(Target, true);
        Assign_Mission(MISSION_CAPTURE, false);
        return 1;
    }
    // A deployed human's infantry ignores destinations, so it cannot close in on a target. It
    // looks for one it can hit from where it is.
    if (Owner != nullptr && Owner->Is_Human_Control() && In_Deploy_Set()) {
        Infantry_Hook_B();
        return Mission_Delay(Get_Mission_Control().Rate);
    }
    return FootClass::Mission_Attack();
}

int32_t InfantryClass::Mission_Hunt()
{
    if (Takes_Building(*this, Target)) {
        Assign_Destination(Target, true);
        Assign_Mission(MISSION_CAPTURE, false);
        return 1;
    }
    return FootClass::Mission_Hunt();
}

int32_t InfantryClass::Mission_Guard()
{
    // Guard_Deploy_AI answers -1 when it has nothing to do; any other value is the delay until the
    // next turn. Mission_Area_Guard follows the same rule.
    const int32_t delay = Guard_Deploy_AI();
    return delay != -1 ? delay : FootClass::Mission_Guard();
}

int32_t InfantryClass::Mission_Area_Guard()
{
    const int32_t delay = Guard_Deploy_AI();
    return delay != -1 ? delay : FootClass::Mission_Area_Guard();
}

int32_t InfantryClass::Mission_Move()
{
    if (In_Deploy_Set() && Owner != nullptr && Type != nullptr) {
        if (Owner->Is_Human_Control()) {
            // Our own Assign_Destination ignores a deployed human's.
            FootClass::Assign_Destination(nullptr, true);
            return 1;
        }
        // A computer's infantry has to get up before it can walk. The length of the undeploy
        // sequence is returned as the delay, so the move is taken up again when the sequence has
        // had time to finish.
        if (Type->UndeployDelay <= -1) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
            return Type->Sequence[SEQUENCE_UNDEPLOY].FrameCount;
        }
    }
    return FootClass::Mission_Move();
}

// ---- Commencing and idling ----

bool InfantryClass::Ready_To_Commence() const
{
    // VehicleFlagC means a shot has been started but has not left; a new mission now would cut it
    // off.
    if (Mission == MISSION_STICKY || Mission == MISSION_RESCUE || VehicleFlagC || IsFalling) {
        return false;
    }
    // These missions may be left in mid-walk. The others wait for the movement to end, and in both
    // cases a sequence that may not be interrupted has to finish first.
    const bool free_to_switch =
        Mission == MISSION_GUARD || Mission == MISSION_HUNT || (Mission == MISSION_ATTACK && Target == nullptr);
    if (Is_Moving(*this) && !free_to_switch) {
        return false;
    }
    return Sequence == SEQUENCE_NONE || Can_Interrupt(Sequence);
}

// Lets the base class go idle first and returns its result, then picks the infantry's mission from
// what it still has: a target, then a destination, then neither.
bool InfantryClass::Enter_Idle_Mode(bool initial, bool follow_waypoints)
{
    const bool result = FootClass::Enter_Idle_Mode(initial, follow_waypoints);
    if (Is_Queued_Attack_Move() || Mission == MISSION_WAIT || Type == nullptr) {
        return result;
    }
    // Capture and sabotage use the target or destination as the building to walk into. Turning
    // them into attack or move would lose that purpose.
    const bool keeps_walk_in = Mission == MISSION_CAPTURE || Mission == MISSION_SABOTAGE;
    MissionType mission = Mission;
    if (Target != nullptr) {
        if (!keeps_walk_in) {
            mission = MISSION_ATTACK;
        }
    } else if (Destination != nullptr) {
        if (!keeps_walk_in) {
            mission = MISSION_MOVE;
        }
    } else if (Mission == MISSION_GUARD || Mission == MISSION_AREA_GUARD || Get_Mission_Control().Zombie ||
               Get_Mission_Control().Paralyzed) {
        return result;
    } else if (Owner != nullptr && !Owner->Is_Human_Control() && Team == nullptr) {
        // For a computer's infantry without a team, the house's IQ decides: with GuardArea 4, an
        // IQ of 3 gives plain guard. From 4 on, those that can fight, capture or steal guard the
        // area.
        if (Rules != nullptr && Owner->IQ < Rules->GuardArea) {
            mission = MISSION_GUARD;
        } else {
            mission = Has_Weapon() || Type->Engineer || Type->VehicleThief ? MISSION_AREA_GUARD : MISSION_GUARD;
        }
    } else {
        // Team members stay on plain guard, so they do not wander off from their team.
        const bool area = Team == nullptr && (Has_Ability(ABILITY_GUARD_AREA) || Type->DefaultToGuardArea);
        mission = area ? MISSION_AREA_GUARD : MISSION_GUARD;
    }
    // The test is on the present mission, not the chosen one: an infantry on patrol or area guard
    // keeps it even when a target made attack the choice.
    if (Mission != MISSION_PATROL && Mission != MISSION_AREA_GUARD) {
        Assign_Mission(mission, false);
    }
    return result;
}

// ---- Destinations ----

void InfantryClass::Assign_Destination(AbstractClass* target, bool flag)
{
    // A human's deployed infantry stays put, so orders to go somewhere are dropped here.
    // Mission_Move calls the base class directly to get past this.
    if (Owner != nullptr && Owner->Is_Human_Control() && In_Deploy_Set()) {
        return;
    }
    const bool jumper = Type != nullptr && Type->JumpJet;
    // A jumpjet already in the target's cell has nowhere to go.
    if (jumper && target != nullptr && Cell_Of(target->Center_Coord()) == Get_Cell()) {
        return;
    }
    if (target != nullptr && Is_Moving(*this) && Type != nullptr) {
        const CellClass* const here = Get_Cell_Ptr();
        const bool same_attack = !jumper && Mission == MISSION_ATTACK && Destination == target;
        // Stops the present movement so that the new one starts from here, but not in a cell it
        // could not stand in. A walk towards the same target under attack runs on without a break.
        if (here != nullptr && !same_attack && here->Is_Clear_To_Move(Type->SpeedType, false, false, -1, -1, -1, false)) {
            Stop_Driver();
        }
    }
    // Repeating the order to the same destination makes a human's prone soldier get up and run.
    if (target != nullptr && target == Destination && IsProne && Owner != nullptr && Owner->Is_Human_Control() &&
        Type != nullptr && !Type->Fraidycat && !Type->Cyborg) {
        Do_Action(SEQUENCE_UP, false);
    }

    // To enter something, radio contact has to be made first. An infantry already in contact skips
    // this and takes the other branch, like one that is not entering.
    if ((Mission == MISSION_ENTER || MissionQueue == MISSION_ENTER) && !In_Radio_Contact()) {
        TechnoClass* const other = target != nullptr && target->IsTechno ? static_cast<TechnoClass*>(target) : nullptr;
        if (other != nullptr && other->In_Radio_Contact()) {
            const RTTIType kind = other->Get_RTTI();
            if (kind == RTTI_UNIT || kind == RTTI_BUILDING) {
                // Busy with another: kept to try again once it is free.
                EnterTarget = other;
                ArchiveTarget = nullptr;
                // Clearing the target makes the base class below drop the destination, so the
                // infantry waits instead of walking up to a busy transport or building.
                target = nullptr;
            } else {
                ArchiveTarget = other;
            }
        } else if (other != nullptr && Transmit_To(RADIO_HELLO, other) == RADIO_ROGER) {
            // Three answers are possible. The request sent back ends the call with the destination
            // unchanged, RADIO_ROGER keeps the contact and goes on to the target, and anything
            // else breaks the contact off.
            const int32_t reply = Transmit_To(RADIO_BOARDING_REQUEST, other);
            if (reply == RADIO_BOARDING_REQUEST) {
                return;
            }
            if (reply != RADIO_ROGER) {
                Transmit_To(RADIO_GOODBYE, other);
            }
        }
    } else {
        ReservedWord = -1;
    }

    if (jumper && target != nullptr && Locomotor) {
        if (Locomotor->Is_Moving() && Is_Walking(*this)) {
            // Walking on: the target comes after the present step.
            DestinationQueue.Add_Head(target);
            CellClass* const here = Get_Cell_Ptr();
            // Its own cell serves as destination for now, so the step in progress ends there.
            // Under or on a bridge deck a cell does not tell the level, and null is used.
            target = here != nullptr && !here->Has_Bridge_Deck() ? here : nullptr;
        } else if (!Locomotor->Is_Moving() && InfantryActionRows.Jump_Jet_Switch != nullptr) {
            // The row is optional; while it is null the jumpjet keeps the locomotor it has.
            InfantryActionRows.Jump_Jet_Switch(*this, target);
        }
    }
    FootClass::Assign_Destination(target, flag);
}
