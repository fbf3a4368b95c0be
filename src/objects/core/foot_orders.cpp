// A foot object's orders, radio answers, damage rules, sale and the
// attack-move order it keeps while it fights on its way.
#include "ai/house.h"
#include "ai/team.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/foot.h"
#include "objects/core/mission.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"

namespace {

// An attack-move target worth staying on: an object still on the map that
// is not a friend.
bool Keeps_Attack_Move_Target(const FootClass& foot, AbstractClass* target)
{
    // The cast gives null both for a null target and for a target that is no object, such as a
    // cell, so either one fails here.
    const auto* const object = dynamic_cast<const ObjectClass*>(target);
    if (object == nullptr || !object->IsActive || object->Strength <= 0 || object->InLimbo) {
        return false;
    }
    // Without an owner there is no alliance to ask about, so a living target on the map then
    // always counts.
    return foot.Owner == nullptr || !foot.Owner->Is_Ally(object);
}

}  // namespace

// ---- Cursor actions ----

ActionType FootClass::What_Action_Cell(Cell cell, bool hidden, bool ignore_keys)
{
    // The base class decides first and shroud only changes its answer: no action, no such cell or
    // a cell in the open passes through as it came.
    const ActionType action = TechnoClass::What_Action_Cell(cell, hidden, ignore_keys);
    CellClass* const place = TheMap[cell];
    if (action == ActionType::None || place == nullptr || !place->Is_Shrouded()) {
        return action;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr || !type->MoveToShroud || !TheMap.In_Local_Area(cell, false)) {
        return ActionType::NoMove;
    }
    // Over shroud an attack or similar action turns into a plain move, so the cursor does not tell
    // what lies hidden there; a patrol waypoint is the one action kept.
    return action == ActionType::PatrolWaypoint ? action : ActionType::Move;
}

ActionType FootClass::What_Action_Object(ObjectClass* target, bool ignore_keys)
{
    const ActionType action = TechnoClass::What_Action_Object(target, ignore_keys);
    // The shroud rule for objects holds only in a GAME_NORMAL session; in other sessions the base
    // answer stands even over shroud.
    if (action == ActionType::None || target == nullptr || Session.Type != GAME_NORMAL) {
        return action;
    }
    CellClass* const place = target->Get_Cell_Ptr();
    if (place == nullptr || !place->Is_Shrouded()) {
        return action;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    return type != nullptr && type->MoveToShroud ? ActionType::Move : ActionType::NoMove;
}

// ---- Pointers ----

void FootClass::Detach(AbstractClass* target, bool all)
{
    TechnoClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    if (static_cast<AbstractClass*>(Team) == target) {
        Team = nullptr;
    }
    // The live parasite must hear of the loss before the next step may null the pointer, since
    // this call dereferences it.
    if (ParasiteAttacker != nullptr && ParasiteAttacker->Strength > 0 && TechnoFireRows.Parasite_Detach != nullptr) {
        TechnoFireRows.Parasite_Detach(*ParasiteAttacker, target);
    }
    // The link goes when the parasite itself leaves, and also when this object is the one being
    // detached.
    if (static_cast<AbstractClass*>(ParasiteAttacker) == target || target == this) {
        ParasiteAttacker = nullptr;
    }
    if (all && NextTeamMember != nullptr && static_cast<AbstractClass*>(NextTeamMember) == target) {
        // Unlinks the leaving member by stepping over it: with A, B, C in a chain, A losing B then
        // points to C. This reads the link in the leaving member, so that link must still be
        // intact here.
        NextTeamMember = NextTeamMember->NextTeamMember;
    }
    if (SuspendedDestination == target) {
        SuspendedDestination = nullptr;
    }
    if (AuxTarget == target) {
        AuxTarget = nullptr;
    }
    if (Destination == target) {
        // A techno that merely left sight stays the destination while the
        // owner still senses its cell.
        bool keep = false;
        if (!all && target->IsTechno && Owner != nullptr) {
            const CellClass* const cell = TheMap[Cell_Of(target->Center_Coord())];
            // The owner's ID indexes SensorCounts, so it is held to 0 up to HOUSE_COUNTERS - 1
            // before the read. With `all` set this test is not reached and sensing cannot save the
            // destination.
            keep = cell != nullptr && Owner->ID >= 0 && Owner->ID < CellClass::HOUSE_COUNTERS &&
                   cell->SensorCounts[Owner->ID] > 0;
        }
        // An occupier keeps the building it is taking over.
        const auto* const held = dynamic_cast<const ObjectClass*>(target);
        // Unlike the sensor test, this one also applies when `all` is set, but only during a
        // capture mission and while the held object is active with strength left.
        keep = keep || (FootMissionRows.Is_Occupier != nullptr && FootMissionRows.Is_Occupier(*this) &&
                        Mission == MISSION_CAPTURE && held != nullptr && held->IsActive && held->Strength > 0);
        if (!keep) {
            Clear_Destination_Fields();
        }
    }
    if (MegaTarget == target) {
        // An attack-move against an object that goes away becomes an attack-move to the cell under
        // its centre, so the order survives its target. The cell is read before the pointer is
        // dropped.
        MegaDestination = TheMap[Cell_Of(target->Center_Coord())];
        MegaTarget = nullptr;
    }
    // A target may be queued more than once; the loop runs until Delete reports a negative index,
    // so no duplicate is left behind.
    while (PlannedQueue.Delete(target) >= 0) {
    }
    while (DestinationQueue.Delete(target) >= 0) {
    }
}

void FootClass::Detach_All(bool all)
{
    if (!all) {
        // On a partial detach, contact with an object of the same owner is kept; only a foreign
        // contact gets the goodbye.
        TechnoClass* const contact = Contact_With(0);
        if (contact != nullptr && contact->Owner != Owner) {
            Transmit_To_Contact(RADIO_GOODBYE);
        }
    } else {
        if (Team != nullptr && LogicCounter == 0 && TechnoPersistRows.Leave_Team != nullptr) {
            TechnoPersistRows.Leave_Team(*this);
        }
        Transmit_To_Contact(RADIO_GOODBYE);
    }
    // Calls the ObjectClass version by name, so a TechnoClass override would not run; what this
    // object needs released has to be done above.
    ObjectClass::Detach_All(all);
}

void FootClass::Un_Init()
{
    // Controlled objects are freed and the team is left before the base teardown, while this
    // object's own fields can still be used.
    if (CaptureManager != nullptr) {
        CaptureManager->Free_Controlled();
    }
    if (Team != nullptr && TechnoPersistRows.Leave_Team != nullptr) {
        TechnoPersistRows.Leave_Team(*this);
    }
    ObjectClass::Un_Init();
}

// ---- Radio ----

int32_t FootClass::Receive_Message(RadioClass* from, int32_t message, int32_t& parameter)
{
    // A case that returns gives the final answer itself; a case that breaks hands the message on
    // to TechnoClass, whose answer is then sent.
    switch (message) {
    case RADIO_VEHICLE_NOTICE: {
        if (Mission != MISSION_ENTER && MissionQueue != MISSION_ENTER) {
            break;
        }
        // The base class still handles the notice, but its answer is dropped: an object entering,
        // or queued to enter, replies ROGER regardless.
        TechnoClass::Receive_Message(from, message, parameter);
        return RADIO_ROGER;
    }
    case RADIO_MOVE_TO: {
        // The parameter carries a packed object reference, which is unpacked here into the object
        // to move to.
        TargetClass named;
        named.Kind = TargetClass::KIND_OBJECT;
        named.Value = uint32_t(parameter);
        ObjectClass* const mover = named.As_Object();
        // Already in the same cell: the reply is MOVING, and mission and destination stay
        // untouched.
        if (mover != nullptr && mover->Get_Cell() == Get_Cell()) {
            return RADIO_MOVING;
        }
        if (Mission == MISSION_GUARD && MissionQueue == MISSION_NONE) {
            Assign_Mission(MISSION_MOVE, false);
        }
        // A queued enter mission is started before the destination is given, so a successful
        // switch has already happened when Assign_Destination runs.
        if (MissionQueue == MISSION_ENTER && Ready_To_Commence()) {
            Commence();
        }
        Assign_Destination(mover, true);
        Timer.Start(0);
        return RADIO_ROGER;
    }
    case RADIO_NEED_TO_MOVE:
        // The parameter is an output here: the sender gets the current destination with either
        // reply.
        parameter = int32_t(TargetClass(Destination).Value);
        if (Destination != nullptr && Locomotor && Locomotor->Is_Moving()) {
            return RADIO_NEGATIVE;
        }
        return RADIO_ROGER;
    case RADIO_LEAVE: {
        // The destination is dropped only if it is the very contact being left. This comes before
        // the scatter test below, so an object that was heading for that contact counts as having
        // nowhere to go and scatters.
        if (In_Radio_Contact() && static_cast<AbstractClass*>(Contact_With(0)) == Destination) {
            Assign_Destination(nullptr, true);
        }
        if (Mission == MISSION_SLEEP || Mission == MISSION_ENTER) {
            Assign_Mission(MISSION_GUARD, false);
            if (Ready_To_Commence()) {
                Commence();
            }
        }
        if (Destination == nullptr && !VehicleFlagB) {
            Scatter(Coordinate(), true, true);
        }
        break;
    }
    case RADIO_REPAIR_STEP:
        if (Destination != nullptr) {
            return RADIO_NEGATIVE;
        }
        break;
    case RADIO_MOBILE_NOTICE: {
        const CellClass* const cell = Get_Cell_Ptr();
        const ObjectClass* const building = cell != nullptr ? cell->Cell_Building() : nullptr;
        // ROGER only when the sender is the building on this object's own cell; no cell or no
        // building gives NEGATIVE.
        return building != nullptr && static_cast<const AbstractClass*>(building) == static_cast<AbstractClass*>(from)
                   ? RADIO_ROGER
                   : RADIO_NEGATIVE;
    }
    default:
        break;
    }
    return TechnoClass::Receive_Message(from, message, parameter);
}

// ---- Damage, sale and protection ----

DamageResultType FootClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                        TechnoClass* source, bool forced, bool flag)
{
    // The parasite step runs before the base class applies the hit, while the host has not yet
    // lost strength to it.
    if (ParasiteAttacker != nullptr && TechnoDamageRows.Parasite_Hit != nullptr) {
        TechnoDamageRows.Parasite_Hit(*this, source, warhead, damage);
    }
    const DamageResultType result = TechnoClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    // After removal nothing below may touch the object's fields, so the result goes straight back.
    if (result == RESULT_REMOVED) {
        return result;
    }
    // For a team member the team's reaction replaces the object's own: the early return skips the
    // idle step below, even when no team handler is installed.
    if (result != RESULT_NONE && Team != nullptr) {
        if (TechnoDamageRows.Team_Damaged != nullptr) {
            TechnoDamageRows.Team_Damaged(*this, result, source);
        }
        return result;
    }
    // Only a surviving object hurt by a known source reconsiders its mission, and only if that
    // mission is marked NoThreat without Zombie.
    if (result != RESULT_NONE && result != RESULT_DESTROYED && source != nullptr) {
        const MissionControlClass& control = Get_Mission_Control();
        if (control.NoThreat && !control.Zombie) {
            Enter_Idle_Mode(false, true);
        }
    }
    return result;
}

void FootClass::Sell_Back(int32_t control)
{
    if (control == 0) {
        return;
    }
    if (Owner != nullptr) {
        // The refund is worked out and paid before the object is taken off the map and torn down;
        // Un_Init has to come last.
        Owner->Add_Money(Refund_Amount());
    }
    Stop();
    Remove_From_Map();
    Un_Init();
}

void FootClass::Iron_Curtain(int32_t duration)
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type != nullptr && type->Organic) {
        // Organic types are harmed instead of protected. The amount is the type's full strength,
        // not what is left: a type with 125 takes 125 even when it is down to 40. It sits in a
        // local variable because Take_Damage takes it by reference.
        int32_t damage = type->Strength;
        Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, false);
        return;
    }
    // An object that does get the protection first sheds its parasite and has its hold timer set
    // to zero.
    if (ParasiteAttacker != nullptr && TechnoDamageRows.Parasite_Let_Go != nullptr) {
        TechnoDamageRows.Parasite_Let_Go(*this);
    }
    HoldTimer.Start(0);
    TechnoClass::Iron_Curtain(duration);
}

// ---- Missions with destinations ----

void FootClass::Override_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination)
{
    // Saved before the new destination overwrites it, for Restore_Mission to give back: on the way
    // to A, overridden towards B, it later resumes to A. There is one slot, so a second override
    // replaces the first saved value.
    SuspendedDestination = Destination;
    TechnoClass::Override_Mission(mission, target, destination);
    Assign_Destination(destination, true);
}

bool FootClass::Restore_Mission()
{
    // If the base class has nothing to restore, the present destination is left alone.
    if (!TechnoClass::Restore_Mission()) {
        return false;
    }
    Assign_Destination(SuspendedDestination, true);
    return true;
}

// ---- Attack-move order ----

int32_t FootClass::Queued_Mission_Byte(const EventClass& record) const
{
    const int32_t mission = TechnoClass::Queued_Mission_Byte(record);
    if (mission != MISSION_ATTACK_MOVE) {
        return mission;
    }
    AbstractClass* const target = record.Target(EventClass::Mega::TARGET).As_Abstract();
    AbstractClass* const destination = record.Target(EventClass::Mega::DEST).As_Abstract();
    // An object that cannot attack-move gets the nearest plain order: attack when a target is
    // named, otherwise move. Nothing is stored in that case.
    if (!Can_Attack_Move()) {
        return target != nullptr ? MISSION_ATTACK : MISSION_MOVE;
    }
    // The record is the order itself: keeping it is part of reading it.
    auto& self = const_cast<FootClass&>(*this);
    // Although the method is const, it replaces the stored order, so it must not be called merely
    // to peek at a record.
    self.IsMegaMissionHeld = false;
    self.MegaMission = MISSION_ATTACK_MOVE;
    // A destination wins over a target when the record names both; the object then travels as on a
    // normal move while MegaMission remembers the attack-move.
    if (destination != nullptr) {
        self.MegaDestination = destination;
        return MISSION_MOVE;
    }
    if (target != nullptr) {
        self.MegaTarget = target;
        return MISSION_ATTACK;
    }
    // With neither a destination nor a target there is nothing to keep, so the order just stored
    // is wiped again.
    self.Clear_Queued_Mission();
    return MISSION_ATTACK_MOVE;
}

void FootClass::Clear_Queued_Mission()
{
    MegaMission = MISSION_NONE;
    MegaDestination = nullptr;
    MegaTarget = nullptr;
    IsMegaMissionHeld = false;
}

Coordinate FootClass::Queued_Mission_Destination() const
{
    if (MegaDestination != nullptr) {
        return MegaDestination->Center_Coord();
    }
    if (MegaTarget != nullptr) {
        return MegaTarget->Center_Coord();
    }
    // Minus one on all three axes means there is no stored place; callers must test for it before
    // using the result as a position.
    return Coordinate(-1, -1, -1);
}

// Turns the stored order back into a live mission, destination first and target second, and
// returns whether one was issued. The stored fields stay set, so the order can be interrupted and
// resumed again.
bool FootClass::Resume_Mega_Mission()
{
    IsMegaMissionHeld = false;
    if (MegaDestination != nullptr) {
        Assign_Mission(MISSION_MOVE, true);
        Assign_Destination(MegaDestination, true);
        return true;
    }
    if (MegaTarget != nullptr) {
        Assign_Mission(MISSION_ATTACK, true);
        Assign_Target(MegaTarget);
        return true;
    }
    Clear_Queued_Mission();
    return false;
}

bool FootClass::Update_Queued_Mission()
{
    if (!Is_Queued_Attack_Move()) {
        return false;
    }
    // The order resumes after a fight that the scan started, or when the object has fallen back to
    // guard. During any other mission it is taken as ended and is cleared.
    if (IsMegaMissionHeld || Mission == MISSION_GUARD) {
        return Resume_Mega_Mission();
    }
    Clear_Queued_Mission();
    return false;
}

// Looks for enemies along the way. Travelling to a cell, the object keeps its current fight while
// the target is worth it; ordered against an object, it keeps that object first. Otherwise it
// scans anew, and a find sets the held flag, which makes Update_Queued_Mission send it on later.
void FootClass::Queued_Attack_Move_Scan()
{
    if (MegaDestination != nullptr) {
        if (IsMegaMissionHeld) {
            if (Keeps_Attack_Move_Target(*this, Target)) {
                return;
            }
            Assign_Target(nullptr);
        }
    } else {
        if (Keeps_Attack_Move_Target(*this, MegaTarget) ||
            (IsMegaMissionHeld && Keeps_Attack_Move_Target(*this, Target))) {
            return;
        }
        Assign_Target(nullptr);
    }
    if (Scan_For_Target(Center_Coord(), THREAT_RANGE) && Target != nullptr) {
        Assign_Mission(MISSION_ATTACK, true);
        IsMegaMissionHeld = true;
    } else if (MegaDestination == nullptr) {
        // Nothing was found nearby, so an order without a destination returns to its own target.
        // That may be null, which leaves the object without one.
        Assign_Target(MegaTarget);
    }
}

bool Techno_Is_Queued_Attack_Move(const TechnoClass& techno)
{
    return techno.Is_Queued_Attack_Move();
}

void Techno_Queued_Attack_Move_Scan(TechnoClass& techno)
{
    techno.Queued_Attack_Move_Scan();
}

// ---- IDLE, SCATTER and DEPLOY orders ----

namespace {

bool Building_Mission(const TechnoClass& object)
{
    return object.Mission == MISSION_CONSTRUCTION || object.Mission == MISSION_SELLING;
}

// An object dropping onto the map or standing off its own cell's flat
// ground does not take the order.
bool Refuses_To_Stand(const TechnoClass& object)
{
    if (object.IsFalling) {
        return false;
    }
    const CellClass* const cell = TheMap[Cell_Of(object.Coord)];
    return cell != nullptr && cell->SlopeType == 0 && Cell_Of(object.Coord) != object.Get_Cell();
}

// Docked at a building that serves it: the dock lets it go, not an order.
bool Busy(const TechnoClass& object)
{
    return object.IsDockedA;
}

}  // namespace

void Event_Idle(TechnoClass& object)
{
    auto* const foot = dynamic_cast<FootClass*>(&object);
    if (foot == nullptr || Busy(object) || Building_Mission(object) || Refuses_To_Stand(object)) {
        return;
    }
    if (foot->Locomotor) {
        foot->Locomotor->Stop_Moving();
    }
    // A -1 in the first slot marks the path as empty, so the steps behind it need no clearing.
    foot->Path[0] = -1;
    foot->Transmit_To_All(RADIO_GOODBYE);
    foot->Assign_Destination(nullptr, true);
    foot->Assign_Target(nullptr);
    if (foot->SpawnManager != nullptr && EventRows.Spawn_Recall != nullptr) {
        EventRows.Spawn_Recall(*foot->SpawnManager);
    }
    // The cast yields null for types that are not units, so the harvester test below needs the
    // null check.
    const auto* const unit = dynamic_cast<const UnitTypeClass*>(foot->Techno_Type_Class());
    if (foot->Get_RTTI() == RTTI_UNIT && unit != nullptr && unit->Harvester &&
        (foot->Mission == MISSION_HARVEST || foot->Mission == MISSION_RETURN)) {
        // Clearing the destination alone would leave a harvester in its harvest or return mission,
        // so guard is queued and started at once.
        foot->Assign_Mission(MISSION_GUARD, false);
        foot->Commence();
    }
}

void Event_Scatter(TechnoClass& object)
{
    auto* const foot = dynamic_cast<FootClass*>(&object);
    if (foot == nullptr || Busy(object)) {
        return;
    }
    // Scattering asks for less than idling: building missions and the standing test do not block
    // it, only a dock or an object that is not a foot object.
    foot->IsToScatterOnIdle = true;
    foot->Scatter(Coordinate(), true, false);
}

void Event_Deploy(TechnoClass& object)
{
    // An object on its way into another (its enter target) keeps going.
    if (Busy(object) || object.EnterTarget != nullptr || Building_Mission(object) || Refuses_To_Stand(object)) {
        return;
    }
    // Without an installed handler no cell is ruled out and the deploy goes ahead.
    if (EventRows.No_Deploy_Cell != nullptr && EventRows.No_Deploy_Cell(object)) {
        return;
    }
    // Contact, destination and target are dropped before the unload mission is assigned, so no
    // earlier order carries over into it.
    object.Transmit_To_Contact(RADIO_GOODBYE);
    object.Assign_Destination(nullptr, true);
    object.Assign_Target(nullptr);
    object.Assign_Mission(MISSION_UNLOAD, false);
}

// ---- MEGAMISSION steps of a mobile object ----

bool Foot_Enter_Refused(TechnoClass& techno, AbstractClass* destination)
{
    if (!techno.IsFoot || techno.Mission != MISSION_ENTER || destination == nullptr ||
        destination->Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    // Refuses a repeated enter order for the building the object is already in contact with while
    // entering, so the entry under way is not begun again. Only the first contact slot is
    // compared.
    return static_cast<AbstractClass*>(techno.Contact_With(0)) == destination;
}

void Foot_Clear_Queued_Target(TechnoClass& techno)
{
    // PendingDestination is reached through FootClass, while the suspended target below is cleared
    // for every techno.
    if (auto* const foot = dynamic_cast<FootClass*>(&techno)) {
        foot->PendingDestination = nullptr;
    }
    techno.SuspendedTarget = nullptr;
}

// The guarded place is both destination and archive target, and any current target is dropped.
// False tells the caller that the techno is not mobile and that nothing was changed.
bool Foot_Area_Guard(TechnoClass& techno, AbstractClass* target)
{
    if (!techno.IsFoot) {
        return false;
    }
    techno.Assign_Target(nullptr);
    techno.Assign_Destination(target, true);
    if (TechnoOrderRows.Set_Archive_Target != nullptr) {
        TechnoOrderRows.Set_Archive_Target(techno, target);
    }
    return true;
}

void Foot_Clear_Archive_And_Path(TechnoClass& techno)
{
    auto* const foot = dynamic_cast<FootClass*>(&techno);
    if (foot == nullptr) {
        return;
    }
    // A null archive target clears the stored one; the path is emptied below even when no setter
    // is installed.
    if (TechnoOrderRows.Set_Archive_Target != nullptr) {
        TechnoOrderRows.Set_Archive_Target(techno, nullptr);
    }
    foot->Path[0] = -1;
}
