// The local player's orders as events, their execution on the frame stamped
// in them, and the mission override that keeps the target aside.
#include <cstdint>

#include "ai/house.h"
#include "foundation/random.h"
#include "game/audio/voc.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "game/selection.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/units/building.h"

namespace {

constexpr int32_t RADIO_GOODBYE = 3;
// The count a player's ordered object flashes its target with.
constexpr int32_t ORDER_FLASH = 7;

int32_t Local_House_ID()
{
    // Without a local player the events are stamped with house -1.
    return PlayerPtr != nullptr ? PlayerPtr->ID : -1;
}

bool Planning_Took(const EventClass& event)
{
    return TechnoOrderRows.Planning_Take != nullptr && TechnoOrderRows.Planning_Take(event);
}

// A random entry of the list from the generator that need not agree
// between players; -1 for an empty list.
int32_t Any_Of(const TypeList<int32_t>& sounds)
{
    if (sounds.Count() == 0) {
        return -1;
    }
    return sounds[static_cast<int32_t>(NonSync_Random() % static_cast<uint32_t>(sounds.Count()))];
}

void Acknowledge(TechnoClass& techno, MissionType mission)
{
    // A missing sound falls back to a more general one: capture tries VoiceCapture, then
    // VoiceEnter, then the move answer. The value -1 means that the type has no such sound.
    const TechnoTypeClass* const type = techno.Techno_Type_Class();
    auto move = [&techno] {
        if (TechnoOrderRows.Voice_Move != nullptr) {
            TechnoOrderRows.Voice_Move(techno);
        }
    };
    switch (mission) {
    case MISSION_ATTACK:
        if (TechnoOrderRows.Voice_Attack != nullptr) {
            TechnoOrderRows.Voice_Attack(techno);
        }
        break;
    case MISSION_MOVE:
        move();
        break;
    case MISSION_ENTER:
        if (type != nullptr && type->VoiceEnter != -1) {
            VocClass::Play(type->VoiceEnter);
        } else {
            move();
        }
        break;
    case MISSION_CAPTURE:
        if (type != nullptr && type->VoiceCapture != -1) {
            VocClass::Play(type->VoiceCapture);
        } else if (type != nullptr && type->VoiceEnter != -1) {
            VocClass::Play(type->VoiceEnter);
        } else {
            move();
        }
        break;
    // Attack-move lands here too, because Player_Assign_Mission swaps the mission before asking
    // for the answer. A type with an empty VoiceSpecialAttack list stays silent.
    default:
        if (type != nullptr && type->VoiceSpecialAttack.Count() > 0) {
            VocClass::Play(Any_Of(type->VoiceSpecialAttack));
        }
        break;
    }
}

// A target of an order from outside: nothing, a cell on the map or an
// object. Any other kind, or a cell off the map, refuses the order.
bool Order_Target(const TargetClass& target, AbstractClass*& out)
{
    out = nullptr;
    switch (target.Kind) {
    case TargetClass::KIND_NONE:
        return true;
    case TargetClass::KIND_CELL: {
        Cell cell;
        // The cell is checked before As_Cell looks it up, since the packed value comes from an
        // event and may lie off the map.
        if (!TargetClass::Unpack_Cell(target.Value, cell) || !TheMap.In_Map(cell)) {
            return false;
        }
        out = target.As_Cell();
        return out != nullptr;
    }
    case TargetClass::KIND_OBJECT:
        // An ID that names nothing, or something that is no object, is no
        // target.
        out = target.As_Object();
        // True with a null result: an object that has gone since the order was given turns it into
        // an order without that target instead of refusing it.
        return true;
    default:
        return false;
    }
}

ObjectClass* Object_Of(AbstractClass* target)
{
    // The IsObject flag is what makes the cast valid; a cell gives null.
    return target != nullptr && target->IsObject ? static_cast<ObjectClass*>(target) : nullptr;
}

// An object an order points at must still be in the game and on the map.
bool Fit_For_Order(AbstractClass* target)
{
    const ObjectClass* const object = Object_Of(target);
    // Null and cells pass, since there is no object to test.
    return object == nullptr || (object->IsActive && object->Strength != 0 && !object->InLimbo);
}

void Mega_Mission(const EventClass& event, TechnoClass& techno, const TargetClass& target_record,
                  const TargetClass& dest_record, const TargetClass& aux_record)
{
    AbstractClass* target = nullptr;
    AbstractClass* dest = nullptr;
    AbstractClass* aux = nullptr;
    // The records are resolved and checked before the techno is touched, so a refused order leaves
    // its mission, contact and targets as they were.
    if (!Order_Target(target_record, target) || !Order_Target(dest_record, dest) ||
        !Order_Target(aux_record, aux) || !Fit_For_Order(target) || !Fit_For_Order(dest)) {
        return;
    }
    // The destination takes precedence for the flash. If it is a cell, nothing flashes, even when
    // the order also has a target object.
    ObjectClass* const flashed = dest_record.Kind != TargetClass::KIND_NONE ? Object_Of(dest) : Object_Of(target);
    const auto mission = static_cast<MissionType>(techno.Queued_Mission_Byte(event));

    // Must come before the goodbye below, which would break the contact the techno is using to
    // enter.
    if (mission == MISSION_ENTER && TechnoOrderRows.Enter_Refused != nullptr &&
        TechnoOrderRows.Enter_Refused(techno, dest)) {
        return;
    }
    // With no Stays_Busy entry the goodbye is sent for each order that gets this far.
    if (TechnoOrderRows.Stays_Busy == nullptr || !TechnoOrderRows.Stays_Busy(techno)) {
        techno.Transmit_To_Contact(RADIO_GOODBYE);
    }
    techno.EnterTarget = nullptr;
    if (TechnoOrderRows.Leave_Team != nullptr) {
        TechnoOrderRows.Leave_Team(techno, mission);
    }
    // The flash is local feedback, shown when the techno is allied with the player at this
    // machine. It changes nothing about how the order runs.
    if (flashed != nullptr && PlayerPtr != nullptr && PlayerPtr->Is_Ally(&techno)) {
        flashed->Flash(ORDER_FLASH);
    }
    techno.Assign_Mission(mission, false);
    if (TechnoOrderRows.Clear_Queued_Target != nullptr) {
        TechnoOrderRows.Clear_Queued_Target(techno);
    }
    // When the row takes the order it has already set the destination and archive target and
    // cleared the target. Going on would wipe the archive target and put the target back.
    if (mission == MISSION_AREA_GUARD && TechnoOrderRows.Area_Guard != nullptr &&
        TechnoOrderRows.Area_Guard(techno, target)) {
        return;
    }
    // Clearing comes before the new destination is assigned, so the old path is dropped and not
    // one belonging to this order.
    if (TechnoOrderRows.Clear_Archive_And_Path != nullptr) {
        TechnoOrderRows.Clear_Archive_And_Path(techno);
    }
    techno.Assign_Target(target);
    techno.Assign_Destination(dest, true);
    // An order without an aux record leaves the earlier aux target in place, while a record whose
    // object has gone sets it to null.
    if (aux_record.Kind != TargetClass::KIND_NONE && TechnoOrderRows.Assign_Aux_Target != nullptr) {
        TechnoOrderRows.Assign_Aux_Target(techno, aux);
    }
}

}  // namespace

void Techno_Restore_Mission(TechnoClass& techno)
{
    // Gives the method a plain function's form so that TechnoFireRows can hold it; the result is
    // dropped.
    techno.Restore_Mission();
}

bool TechnoClass::Send_Event(EventType type)
{
    const EventClass event(Local_House_ID(), type, TargetClass(this));
    if (Planning_Took(event)) {
        // False covers two cases: planning mode took the event, or, further down, the outgoing
        // list did not accept it.
        return false;
    }
    return OutList.Add(event);
}

bool TechnoClass::Player_Assign_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination,
                                        AbstractClass* aux)
{
    // The swap comes before the event is built, so planning mode, the spoken answer and the queued
    // order agree on the mission.
    if (Is_Attack_Move_Active() && Can_Attack_Move() && (mission == MISSION_MOVE || mission == MISSION_ATTACK)) {
        mission = MISSION_ATTACK_MOVE;
    }
    const EventClass event(Local_House_ID(), TargetClass(this), mission, TargetClass(target),
                           TargetClass(destination), TargetClass(aux));
    // An order taken by planning mode is neither spoken nor queued.
    if (Planning_Took(event)) {
        return false;
    }
    if (UnitResponse) {
        Acknowledge(*this, mission);
    }
    // Nothing on the techno changes yet: the order is queued, and Mega_Mission applies it when its
    // event is executed.
    Queue_Mission(TargetClass(this), mission, TargetClass(target), TargetClass(destination), TargetClass(aux));
    return true;
}

void TechnoClass::Override_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination)
{
    // The target has to be saved first, because Assign_Target below replaces it. There is one
    // slot, so a second override saves the target set by the first.
    SuspendedTarget = Target;
    MissionClass::Override_Mission(mission, target, destination);
    Assign_Target(target);
}

bool TechnoClass::Restore_Mission()
{
    // If the base class restores no mission, the current target stays and the saved one is not
    // used.
    if (!MissionClass::Restore_Mission()) {
        return false;
    }
    Assign_Target(SuspendedTarget);
    return true;
}

bool TechnoClass::Can_Attack_Move() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    return type != nullptr && type->Can_Attack_Move();
}

int32_t TechnoClass::Queued_Mission_Byte(const EventClass& record) const
{
    // The byte is read as signed, so 255 becomes -1 and 200 becomes -56. Values outside the
    // mission range turn into MISSION_NONE, which keeps a bad event from naming a mission that
    // does not exist.
    const auto mission = static_cast<int8_t>(record.U8(EventClass::Mega::MISSION));
    return mission < MISSION_NONE || mission >= MISSION_COUNT ? int32_t(MISSION_NONE) : int32_t(mission);
}

void Event_Mega_Mission(const EventClass& event, TechnoClass& object)
{
    Mega_Mission(event, object, event.Target(EventClass::Mega::TARGET), event.Target(EventClass::Mega::DEST),
                 event.Target(EventClass::Mega::AUX));
}

// The form with speeds has no aux target; its speeds are for the houses.
void Event_Mega_Mission_F(const EventClass& event, TechnoClass& object)
{
    Mega_Mission(event, object, event.Target(EventClass::MegaSpeeds::TARGET),
                 event.Target(EventClass::MegaSpeeds::DEST), TargetClass());
}

void Event_Archive(TechnoClass& object, TargetClass target)
{
    AbstractClass* archive = nullptr;
    // A refused target leaves the old archive target alone, while a record of no target clears it.
    if (Order_Target(target, archive) && TechnoOrderRows.Set_Archive_Target != nullptr) {
        TechnoOrderRows.Set_Archive_Target(object, archive);
    }
}
