// A building's radio replies: the docking of the units it serves and the
// notices of its neighbours.
//
// The docking states of each service building, with the vehicle's side
// (objects/units/unit_dock.cpp):
//
// Repair bay (UnitRepair), one unit at a time:
//   1. The unit says HELLO (a free contact slot takes it) and asks 14; the
//      bay, powered, asks the unit 34 and refuses (0) a unit that needs no
//      repair; otherwise ROGER. The unit then drives to the bay's
//      Exit_Coord, its contact letting it into the foundation.
//   2. Settled in that cell the unit docks: it drops its destination,
//      sends 21 and powers its locomotor down. The bay sets IsBusy and
//      takes Repair; the unit takes Sleep.
//   3. Mission_Repair sends 28 once a URepairRate period while the unit
//      answers ROGER (it paid one step). Any other answer (full, no money,
//      somewhere to go) ends the service: the bay sends 8.
//   4. On 8 the unit lets go (DROPPED_OFF, GOODBYE), powers its locomotor
//      up, takes Guard and drives to the cell it came from, or scatters.
//   A unit that leaves early may send 16: the bay hangs up and takes
//   Guard. Asked 8 by the unit itself, the bay lets a unit on the dock go
//   the same way (the techno's answer) and tells one farther off ROGER.
// Refinery and weeder (DockUnload, Weeder): 14 from a harvester farther
//   than 128 leptons from the dock is answered 19 with the dock's cell in
//   the parameter; nearer it is ROGER. 21 from the harvester on the dock
//   gives it Unload and is answered ROGER; 16 from it ends the contact
//   (GOODBYE) and frees the building (IsBusy clear).
// Hospital and armory: as the dock for 14; 21 takes the infantry in for
//   service as the repair bay does (IsBusy, Repair for the building, Sleep
//   for the infantry).
// Weapons factory: 13 (the factory's own notice) is ROGER; the unit that
//   leaves it is the factory step's.
// Construction yard: 12 (a product confirmed) returns it to Guard with
//   its production animation; 11 starts Repair, its pre-production
//   animation, which lasts while it talks to anybody.
// Any building: 3 asks for the idle mode; 15 from an ally is ROGER for a
//   service building with a free slot, NEGATIVE while it is built or sold
//   or full, 0 from a stranger; 21 while selling is NEGATIVE.
#include <cstdint>

#include "ai/house.h"
#include "foundation/coord_distance.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

// The animation mode of a standing building.
constexpr int32_t MODE_IDLE = 1;
constexpr int32_t SLOT_PRE_PRODUCTION = 7;
constexpr int32_t SLOT_PRODUCTION = 8;
constexpr int32_t SLOT_IDLE = 17;
// A sender this close to its docking point is on it.
constexpr int32_t DOCK_REACH = 128;

bool Serves_Units(const BuildingTypeClass& type)
{
    return type.UnitRepair || type.UnitReload || type.Hospital || type.Armory || type.Helipad || type.DockUnload ||
           type.Refinery || type.Weeder;
}

// Leptons from the sender to the point of the dock it uses (its contact
// slot, the first one while it has none).
int32_t Dock_Distance(const BuildingClass& building, const TechnoClass& sender)
{
    const int32_t slot = building.Contact_Index(&sender);
    return Coord_Distance_3D(sender.Center_Coord(), building.Exit_Coord(slot < 0 ? 0 : slot));
}

}  // namespace

int32_t BuildingClass::Receive_Message(RadioClass* from, int32_t message, int32_t& parameter)
{
    TechnoClass* const sender = dynamic_cast<TechnoClass*>(from);
    if (Type == nullptr) {
        return TechnoClass::Receive_Message(from, message, parameter);
    }
    switch (message) {
    case RADIO_GOODBYE:
        Begin_Mode(MODE_IDLE);
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_UNDOCK:
        if (Type->UnitRepair && sender != nullptr && Dock_Distance(*this, *sender) > DOCK_REACH) {
            return RADIO_ROGER;
        }
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_DOCK_QUERY:
        Assign_Mission(MISSION_REPAIR, false);
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_DOCK_CONFIRM:
        if (Mission != MISSION_SELLING) {
            Assign_Mission(MISSION_GUARD, false);
            if (Type->ConstructionYard) {
                Remove_Anim(SLOT_PRE_PRODUCTION);
                Remove_Anim(SLOT_IDLE);
                Play_Slot(SLOT_PRODUCTION);
            }
        }
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_REDRAW:
        if (Type->WeaponsFactory) {
            return RADIO_ROGER;
        }
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_BOARDING_REQUEST: {
        const int32_t answer = TechnoClass::Receive_Message(from, message, parameter);
        if (!IsPowered) {
            return RADIO_NEGATIVE;
        }
        if (sender == nullptr) {
            return answer;
        }
        if (Type->UnitRepair) {
            return Transmit_To(RADIO_NEEDS_REPAIR, sender) == RADIO_NEGATIVE ? int32_t(RADIO_STATIC)
                                                                              : int32_t(RADIO_ROGER);
        }
        if (Type->Hospital || Type->Armory || Type->DockUnload || Type->Weeder) {
            if (Dock_Distance(*this, *sender) > DOCK_REACH) {
                const int32_t slot = Contact_Index(sender);
                parameter = int32_t(TargetClass(TheMap[Cell_Of(Exit_Coord(slot < 0 ? 0 : slot))]).Value);
                return RADIO_NEED_TO_MOVE;
            }
            return RADIO_ROGER;
        }
        return answer;
    }

    case RADIO_ROOM_QUERY: {
        const int32_t answer = TechnoClass::Receive_Message(from, message, parameter);
        if (sender == nullptr || Owner == nullptr || !Owner->Is_Ally(static_cast<const ObjectClass*>(sender))) {
            return RADIO_STATIC;
        }
        if (!Is_Operating_State()) {
            return RADIO_NEGATIVE;
        }
        if (!Serves_Units(*Type)) {
            return answer;
        }
        return Can_Contact(sender) ? RADIO_ROGER : RADIO_NEGATIVE;
    }

    case RADIO_BUILDING_NOTICE:
        if ((Type->Refinery || Type->UnitRepair || Type->Weeder) && sender != nullptr && Is_Contact(sender)) {
            // The docked unit leaves: the dock is free again.
            IsBusy = false;
            if (Mission == MISSION_REPAIR) {
                Set_Mission(MISSION_GUARD);
            }
            Transmit_To(RADIO_GOODBYE, sender);
            return RADIO_ROGER;
        }
        return TechnoClass::Receive_Message(from, message, parameter);

    case RADIO_ARRIVED:
        if (Mission == MISSION_SELLING || MissionQueue == MISSION_SELLING) {
            return RADIO_NEGATIVE;
        }
        if (sender != nullptr && (Type->UnitRepair || Type->UnitReload || Type->Hospital || Type->Armory)) {
            IsBusy = true;
            // Now: a queued mission would wait for IsBusy to clear, which
            // only the service itself does.
            Set_Mission(MISSION_REPAIR);
            sender->Assign_Mission(MISSION_SLEEP, false);
            return RADIO_ROGER;
        }
        if (sender != nullptr && Type->DockUnload) {
            sender->Assign_Mission(MISSION_UNLOAD, false);
            return RADIO_ROGER;
        }
        return TechnoClass::Receive_Message(from, message, parameter);

    default:
        return TechnoClass::Receive_Message(from, message, parameter);
    }
}
