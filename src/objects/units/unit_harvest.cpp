/*
 * Runs the working round of harvesters and weeders, from finding a field to emptying the load at
 * the refinery. Mission_Harvest steps through Status: look, gather with Load_Step, return to a
 * dock, then hand over to MISSION_ENTER. Dump_Load is a second state machine that turns the docked
 * vehicle, empties ResourceLoad one kind at a time and sends it back to MISSION_HARVEST. Both use
 * the same Status and Stage fields and depend on radio contact with the dock. The Harvester_
 * functions react to damage, leaving, cell changes and idling, and must leave that contact alone
 * while a dump is under way.
 */
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "locomotion/teleport_locomotion.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_harvest_rows.h"
#include "objects/units/unit_shared.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"

namespace {

// Values of Status during Mission_Harvest. A value not listed here is handled like
// HARVEST_GIVE_UP.
enum HarvestState : int32_t {
    HARVEST_LOOK = 0,
    HARVEST_GATHER = 1,
    HARVEST_RETURN = 2,
    HARVEST_ENTER = 3,
    HARVEST_GIVE_UP = 4,
};

// The scan distances are leptons; the searches count whole cells.
constexpr int32_t LEPTONS_PER_CELL = 256;
// A harvester this close to a busy refinery waits where it is.
constexpr int32_t QUEUE_WAIT_DISTANCE = 3 * LEPTONS_PER_CELL;

// A rate of 0 parks the stage; HARVEST_GATHER takes it as the sign to start the loading rhythm
// again.
void Restart_Stage(UnitClass& unit, int32_t rate)
{
    unit.Stage = 0;
    unit.StageRate = rate;
    unit.StageTimer.Start(rate);
}

int32_t Scan_Cells(int32_t leptons)
{
    // Whole cells only: 1000 leptons give 3.
    return leptons / LEPTONS_PER_CELL;
}

}  // namespace

namespace {

// Heads for the field the search found (not when standing on it); whether
// there was one.
bool Head_For(UnitClass& unit, const Cell& cell)
{
    // The searches answer with the default cell when they find nothing.
    if (cell == Cell()) {
        return false;
    }
    // A vehicle already on the field gets no destination, because Load_Step does not load while
    // one is set.
    if (cell != unit.Get_Cell()) {
        unit.Assign_Destination(TheMap[cell], true);
    }
    return true;
}

bool Look_For_Field(UnitClass& unit, int32_t radius, bool prefer_other)
{
    // Weeds leave the house's HarvesterBlock alone, since it concerns resource.
    if (unit.Type->Weeder) {
        return Head_For(unit, unit.Search_For_Weeds(radius));
    }
    const bool found = Head_For(unit, unit.Search_For_Xelorite(radius, prefer_other));
    // Resource again: the house's idle harvesters may go back to work.
    if (found && unit.Type->Harvester && unit.Owner != nullptr) {
        unit.Owner->HarvesterBlock = false;
    }
    return found;
}

}  // namespace

// Just asks: no destination is given and the block flag stays as it is. Weeds are not searched
// for.
bool Sees_Resource(UnitClass& unit)
{
    return unit.Search_For_Xelorite(Scan_Cells(Rules->XeloriteFarScan), false) != Cell();
}

// True tells Mission_Harvest to keep gathering, because the vehicle is still on its way or has
// just loaded. False means this cell or the hold has nothing more to offer and a new decision is
// due.
bool UnitClass::Load_Step()
{
    if (Destination != nullptr) {
        return true;
    }
    CellClass& cell = *TheMap[Get_Cell()];
    // A weeder gathers full veins: the resource test would refuse it every
    // cell it may load from.
    const LandType wanted = Type->Weeder ? LAND_WEEDS : LAND_XELORITE;
    // Land type is tested on each call, so a cell that runs out during gathering ends the loading
    // here.
    if (!(Type->Harvester || Type->Weeder) || Fill_Ratio() >= 1.0 || cell.LandType != wanted) {
        Restart_Stage(*this, 0);
        return false;
    }
    if (Type->Weeder) {
        cell.Reduce_Weeds();
        ResourceLoad.Increase_Amount(1.0f, 0);
        // A weeder waits three times as long as a harvester for its next unit.
        Restart_Stage(*this, 3 * Rules->HarvesterLoadRate);
        return true;
    }
    const double room = double(Type->Storage) - ResourceLoad.Get_Total_Amount();
    // At most one unit is taken per step. With 7 units of room it asks for 1; with 0.4 the cast
    // gives 0.
    const int32_t wanted_units = int32_t(room < 1.0 ? room : 1.0);
    // The kind is read before the cell is reduced, so it is known even if the last unit goes.
    const int32_t kind = cell.Get_Xelorite_Type();
    const int32_t taken = cell.Reduce_Xelorite(wanted_units);
    if (taken <= 0) {
        return false;
    }
    ResourceLoad.Increase_Amount(float(taken), kind);
    Restart_Stage(*this, Rules->HarvesterLoadRate);
    return true;
}

int32_t UnitClass::Mission_Harvest()
{
    if (Type == nullptr || !(Type->Harvester || Type->Weeder)) {
        return BASE_DELAY;
    }
    bool owns_dock = false;
    for (int32_t i = 0; i < Type->Dock.Count() && Owner != nullptr; ++i) {
        // An empty Dock list leaves this false, so such a vehicle goes on guard like one whose
        // house has no dock.
        owns_dock = owns_dock || Owns_Building_Of(*Owner, Type->Dock[i]);
    }
    if (Owner == nullptr || !owns_dock || (Type->Dock.Count() == 0 && !Owner->Is_Human_Control())) {
        Assign_Mission(MISSION_GUARD, false);
        return 1;
    }
    const bool teleporter = Type->Teleporter;
    const int32_t far_scan = Scan_Cells(Rules->XeloriteFarScan);
    const int32_t near_scan = Scan_Cells(Rules->XeloriteNearScan);

    switch (Status) {
    case HARVEST_LOOK: {
        // A full harvester skips the search and heads home; a weeder goes on to look for veins.
        if (!Type->Weeder && Fill_Ratio() >= 1.0) {
            Status = HARVEST_RETURN;
            return 1;
        }
        bool prefer_other = false;
        // The field remembered before the last trip home is used once. It becomes the destination,
        // and the search is told to prefer another.
        if (ArchiveTarget != nullptr) {
            Assign_Destination(ArchiveTarget, true);
            ArchiveTarget = nullptr;
            prefer_other = true;
        }
        IsHarvesting = false;
        // With the teleport locomotor a pending destination is dropped, the remembered field
        // included, so the search below picks where to go.
        if (!Type->Weeder && Destination != nullptr && Is_Locomotor_Class(*this, TeleportLocomotionClass::ClassID)) {
            Assign_Destination(nullptr, true);
        }
        const bool found = Look_For_Field(*this, far_scan, prefer_other);
        if (found) {
            IsHarvesting = true;
            Restart_Stage(*this, 2);
            Status = HARVEST_GATHER;
            return 1;
        }
        // Nothing was found, but the vehicle still has somewhere to drive, so it looks again later
        // instead of giving up.
        if (Destination != nullptr) {
            IsNoResourceFound = false;
            return MissionDelay();
        }
        if (ArchiveTarget != nullptr) {
            Assign_Destination(ArchiveTarget, true);
            return MissionDelay();
        }
        Status = HARVEST_GIVE_UP;
        IsNoResourceFound = true;
        // The house's flag speaks of resource, not veins.
        if (Type->Harvester && !Type->Weeder) {
            // Look_For_Field lifts this again when a harvester of the house finds resource.
            Owner->HarvesterBlock = true;
        }
        return 105;
    }
    case HARVEST_GATHER: {
        if (StageRate == 0) {
            Restart_Stage(*this, Rules->HarvesterLoadRate);
        }
        // A unit of load takes nine stages. Load_Step sets Stage back to 0 after loading, so the
        // wait begins anew; while the vehicle drives it leaves Stage alone and is asked again on
        // the next call.
        if (Stage < 9) {
            return 1;
        }
        if (Load_Step()) {
            return 1;
        }
        IsHarvesting = false;
        // The exact comparison works because loading goes in whole units and stops at Storage: 40
        // of 40 is exactly 1.0.
        if (Type->Harvester && Fill_Ratio() == 1.0) {
            Status = HARVEST_RETURN;
            // A field close to where loading ended is remembered, and HARVEST_LOOK goes back to it
            // after the dump.
            const Cell back = Type->Weeder ? Search_For_Weeds(near_scan) : Search_For_Xelorite(near_scan, false);
            ArchiveTarget = back != Cell() ? TheMap[back] : nullptr;
            return 1;
        }
        const bool found = Look_For_Field(*this, near_scan, false);
        // With no field near and nowhere to drive, it returns with a partial load. No field is
        // remembered, so the next look starts afresh.
        if (!found && Destination == nullptr) {
            ArchiveTarget = nullptr;
            Status = HARVEST_RETURN;
        } else {
            IsHarvesting = true;
        }
        return 1;
    }
    case HARVEST_RETURN: {
        // A teleporter need not finish its drive: once a dock answers the search, the old
        // destination is cleared and the docking below can go ahead in the same call.
        if (teleporter && Destination != nullptr && Find_Dock(Type->Dock, 0, false) != nullptr) {
            Clear_Destination_Fields();
        }
        if (Destination != nullptr) {
            return MissionDelay();
        }
        BuildingClass* dock = Find_Dock(Type->Dock, 0, false);
        if (dock != nullptr) {
            // The rule is given in cells and the distance is in leptons, so a limit of 5 becomes
            // 1280.
            const int32_t too_far =
                (teleporter ? Rules->ChronoHarvTooFarDistance : Rules->HarvesterTooFarDistance) * LEPTONS_PER_CELL;
            // Out of range, no call is made; a dock that does not answer RADIO_ROGER leads to the
            // waiting branch below.
            if (Distance_To(dock) <= too_far && Transmit_To(RADIO_HELLO, dock) == RADIO_ROGER) {
                Status = HARVEST_ENTER;
                return MissionDelay();
            }
        }
        // The counter is raised just for this search. Nothing may return between the two lines, or
        // it would stay raised.
        ++LogicCounter;
        dock = Find_Dock(Type->Dock, 0, true);
        --LogicCounter;
        if (dock == nullptr) {
            return MissionDelay();
        }
        // Beyond 768 leptons, or at any distance for a teleporter, the vehicle moves up to the
        // queueing cell.
        if (teleporter || Distance_To(dock) > QUEUE_WAIT_DISTANCE) {
            const BuildingTypeClass* const dock_type = dock->Type;
            const Cell at = dock->Get_Cell();
            // The queueing cell is an offset from the building: a dock at 40,50 with an offset of
            // 4,1 gives 44,51.
            const Cell queue(at.X + dock_type->QueueingCell.X, at.Y + dock_type->QueueingCell.Y);
            // The zone under the vehicle keeps the search to cells it can reach.
            const int32_t zone = TheMap.Zone_At(Get_Cell(), Type->MovementZone, false);
            const Cell free = TheMap.Find_Nearby_Cell(queue, Type->SpeedType, zone, Type->MovementZone, false, 1, 1,
                                                      false, false, false, false, Cell(), false);
            // Without a free cell it heads for the building itself.
            Assign_Destination(free != Cell() ? static_cast<AbstractClass*>(TheMap[free]) : dock, true);
        }
        return MissionDelay();
    }
    case HARVEST_ENTER:
        Assign_Mission(MISSION_ENTER, false);
        return 1;
    case HARVEST_GIVE_UP:
    default: {
        ObjectClass* const here = TheMap[Get_Cell()]->Cell_Building();
        BuildingClass* const building = here != nullptr && here->Get_RTTI() == RTTI_BUILDING
                                            ? static_cast<BuildingClass*>(here)
                                            : nullptr;
        // A vehicle that gives up while standing in a refinery moves out first, so it does not
        // block the dock for others.
        if (building != nullptr && (building->Type->Refinery || building->Type->Weeder)) {
            Cell free;
            if (Nearby_Location(free, building) != Cell()) {
                Assign_Destination(TheMap[free], true);
            }
        }
        Assign_Mission(MISSION_GUARD, false);
        return MissionDelay();
    }
    }
}

// ---- Dumping at the refinery ----

UnitHarvestRowTable UnitHarvestRows;

std::vector<RowOwner> Unit_Harvest_Missing_Rows()
{
    // Every step is filled.
    return {};
}

namespace {

// The refinery's animation slots while a load goes in: docking, the
// load pouring in, undocking.
constexpr int32_t SLOT_DOCKING = 7;
constexpr int32_t SLOT_UNDOCKING = 8;
constexpr int32_t SLOT_UNLOADING = 10;
// The docked body faces a quarter turn.
constexpr int32_t DUMP_FACING = 16384;
// DUMP_FACING in steps of 256: 16384 / 256 = 64.
constexpr int32_t DUMP_FACING_256 = 64;
// The refinery lies one cell west of its dock.
constexpr int32_t REFINERY_SIDE = 6;
// Smoke only rises while the vehicle is not sunk below this height.
constexpr int32_t SMOKE_LOWEST = -10;

// These share the Status field with HarvestState, so 3 and 4 mean something else while
// Mission_Harvest runs.
enum DumpState : int32_t {
    DUMP_DUMPING = 3,
    DUMP_DONE = 4,
};

// Finds the refinery by position and not by radio contact; null when the western cell holds no
// building.
BuildingClass* Building_West_Of(const UnitClass& unit)
{
    CellClass* const beside = TheMap[unit.Get_Cell()]->Adjacent_Cell(REFINERY_SIDE);
    ObjectClass* const object = beside != nullptr ? beside->Cell_Building() : nullptr;
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object) : nullptr;
}

bool Is_Moving(const UnitClass& unit)
{
    return Locomotor_Of(unit).Is_Moving();
}

void Commence_When_Ready(UnitClass& unit)
{
    if (unit.MissionQueue != MISSION_NONE && unit.Ready_To_Commence()) {
        unit.Commence();
    }
}

bool Ordered_Away(const UnitClass& unit)
{
    // A queued MISSION_HARVEST is the normal way on after a dump, so it does not count as an
    // order.
    return unit.Destination != nullptr && unit.MissionQueue != MISSION_NONE && unit.MissionQueue != MISSION_HARVEST;
}

// The purifiers of a house multiply what a harvester brings in; they need
// full power. A computer house in a skirmish gets its difficulty's share
// on top.
int32_t Purifier_Factor(const HouseClass& house)
{
    int32_t factor = 0;
    // Low power takes away the built purifiers; the computer's share below is added regardless.
    if (house.Power_Fraction() >= 1.0) {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            const BuildingClass* const building = Buildings[i];
            if (building != nullptr && building->Owner == &house && !building->InLimbo &&
                building->Type != nullptr && building->Type->OrePurifier) {
                ++factor;
            }
        }
    }
    const TypeList<int32_t>& virtual_purifiers = Rules->AIVirtualPurifiers;
    // The range test guards the list, which may have fewer entries than there are difficulties.
    if (!house.Is_Human_Control() && Session.Type != GAME_NORMAL && house.Difficulty >= 0 &&
        house.Difficulty < virtual_purifiers.Count()) {
        factor += virtual_purifiers[house.Difficulty];
    }
    return factor;
}

// The load is in: the refinery undocks and stops pouring.
void End_Dump(UnitClass& unit, BuildingClass& refinery)
{
    if (refinery.Type->Refinery) {
        // The undocking animation takes the docking one's place; the
        // vehicle leaves once the docking one is gone.
        refinery.Remove_Anim(SLOT_DOCKING);
        refinery.Play_Slot(SLOT_UNDOCKING);
    }
    // From here Dump_Load takes its final branch. What is still in the hold stays there, as
    // happens when an order cuts the dump short.
    unit.Status = DUMP_DONE;
    if (UnitHarvestRows.Refinery_Smoke != nullptr) {
        UnitHarvestRows.Refinery_Smoke(refinery, false);
    }
    refinery.Remove_Anim(SLOT_UNLOADING);
}

// One type of the load into the house's account (a harvester) or weed
// store (a weeder); false when nothing was left.
bool Hand_Over(UnitClass& unit, BuildingClass& refinery)
{
    // Each call empties one kind. A load of two kinds needs two calls, and a third finds no used
    // slot and lets Dump_Load finish.
    const int32_t kind = unit.ResourceLoad.First_Used_Slot();
    if (kind < 0) {
        return false;
    }
    const float stored = unit.ResourceLoad.Get_Amount(kind);
    // Ore is credited to the refinery's owner, weeds further down to the vehicle's own.
    HouseClass* const house = refinery.Owner;
    // The bonus comes on top and is not taken from the load: a factor of 3 with a PurifierBonus of
    // 0.25 and 20 units stored adds 15.
    const float bonus =
        house != nullptr ? float(Purifier_Factor(*house)) * Rules->PurifierBonus * stored : 0.0f;
    const float taken = unit.ResourceLoad.Decrease_Amount(stored, kind);
    if (taken > 0.0f) {
        // A weeder carries the Harvester flag too: its veins go to the
        // weed store.
        if (unit.Type->Weeder) {
            if (unit.Owner != nullptr) {
                unit.Owner->Add_Weed(int32_t(taken), kind);
            }
        } else if (unit.Type->Harvester && house != nullptr) {
            house->Add_Harvested_Ore(taken, kind);
            if (bonus > 0.0f) {
                house->Add_Harvested_Ore(bonus, kind);
            }
        }
        // The next kind waits the full dump time again.
        unit.Stage = 0;
    }
    return true;
}

}  // namespace

int32_t UnitClass::Dump_Load()
{
    // Without its contact the dump cannot go on: the vehicle turns idle, stops and starts the
    // mission that is queued.
    if (Contact_With(0) == nullptr) {
        Enter_Idle_Mode(false, true);
        IsDumping = false;
        if (Is_Moving(*this)) {
            Locomotor_Of(*this).Stop_Moving();
        }
        Commence_When_Ready(*this);
        return 1;
    }
    // Adding 128 rounds to the nearest of 256 steps, so raw facings from 16256 to 16511 pass as
    // 64. The mask wraps the topmost values round to 0.
    const int32_t facing = ((BodyFacing.Current().Get_Raw() + 128) >> 8) & 0xFF;
    if (facing != DUMP_FACING_256) {
        // A turn already under way is not ordered a second time.
        if (IsTurretTurning == 0) {
            Locomotor_Of(*this).Turn_To(DirStruct(DUMP_FACING));
        }
        return 5;
    }
    // The first pass with the right facing just sets things up; the load starts to move on a later
    // call.
    if (!IsDumping) {
        Restart_Stage(*this, 1);
        IsDumping = true;
        BuildingClass* const refinery = Building_West_Of(*this);
        if (Type->Harvester && !Type->Weeder && refinery != nullptr) {
            refinery->Play_Slot(SLOT_DOCKING);
        }
        Status = DUMP_DUMPING;
        return MissionDelay();
    }
    BuildingClass* const refinery = Building_West_Of(*this);
    if (Status == DUMP_DUMPING) {
        // The refinery is gone in the middle of the dump: the vehicle signs off and goes back to
        // harvesting with what it still carries.
        if (refinery == nullptr || refinery->Type == nullptr) {
            if (Contact_With(0) != nullptr) {
                Transmit_To_Contact(RADIO_GOODBYE);
            }
            Assign_Mission(MISSION_HARVEST, true);
            return MissionDelay();
        }
        // The stage runs at rate 1, and the product is cut to a whole number: a HarvesterDumpRate
        // of 0.016 gives 14.4, so 14 stages.
        if (Stage >= int32_t(Rules->HarvesterDumpRate * 900.0)) {
            if (Coord.Z > SMOKE_LOWEST && UnitHarvestRows.Refinery_Smoke != nullptr) {
                UnitHarvestRows.Refinery_Smoke(*refinery, true);
            }
            // Played when the slot is empty, or the pouring animation would start over with each
            // kind of load.
            if (refinery->AnimSlots[SLOT_UNLOADING] == nullptr) {
                refinery->Play_Slot(SLOT_UNLOADING);
            }
            if (!Hand_Over(*this, *refinery)) {
                End_Dump(*this, *refinery);
            }
        }
        // Status is tested again because the block above may have ended the dump already, and
        // End_Dump must not run twice.
        if (Status == DUMP_DUMPING && Ordered_Away(*this)) {
            End_Dump(*this, *refinery);
        }
        return MissionDelay();
    }
    // The vehicle stays put until the docking animation has left its slot.
    if (Type->Harvester && refinery != nullptr && refinery->Type != nullptr && refinery->Type->Refinery &&
        refinery->AnimSlots[SLOT_DOCKING] != nullptr) {
        return 1;
    }
    IsDumping = false;
    // An order given during the dump goes before the return to the field.
    if (Ordered_Away(*this)) {
        if (Is_Moving(*this)) {
            Locomotor_Of(*this).Stop_Moving();
        }
        Commence_When_Ready(*this);
        return MissionDelay();
    }
    Assign_Mission(MISSION_HARVEST, false);
    // The contact is given up at the moment the new mission can start, and not before.
    if (Ready_To_Commence()) {
        if (Contact_With(0) != nullptr) {
            Transmit_To_Contact(RADIO_GOODBYE);
        }
        Commence();
    }
    return MissionDelay();
}

// ---- The harvester's reactions ----

void Harvester_Hit(UnitClass& unit)
{
    // Sends a damaged harvester home with its load. One whose load rounds to no pip counts as
    // empty and carries on, as does one above ConditionYellow.
    if (unit.Pip_Count() < 1 || unit.Health_Ratio() > Rules->ConditionYellow) {
        return;
    }
    BuildingClass* dock = nullptr;
    // The Dock list is tried in order and the first type that yields a building is taken.
    for (int32_t i = 0; i < unit.Type->Dock.Count() && dock == nullptr; ++i) {
        dock = unit.Find_Dock_Of_Type(unit.Type->Dock[i], 0, false, nullptr);
    }
    // A vehicle already in contact with this dock does not call it again when hit once more.
    if (dock != nullptr && !unit.Is_Contact(dock) && unit.Transmit_To(RADIO_HELLO, dock) == RADIO_ROGER) {
        unit.Assign_Mission(MISSION_ENTER, false);
    }
}

void Harvester_Leave(UnitClass& unit)
{
    // With the flag cleared, a later Dump_Load begins from its first step, and Harvester_Cell may
    // drop the contact again.
    unit.IsDumping = false;
    unit.Scatter(Coordinate(), true, false);
    unit.Assign_Mission(MISSION_HARVEST, false);
    if (unit.Ready_To_Commence()) {
        unit.Commence();
    }
}

void Harvester_Cell(UnitClass& unit)
{
    // These vehicles still need the dock: Dump_Load breaks off as soon as the contact is null.
    if (unit.Mission == MISSION_UNLOAD || unit.Mission == MISSION_ENTER || unit.MissionQueue == MISSION_ENTER ||
        unit.IsDumping) {
        return;
    }
    TechnoClass* const contact = unit.Contact_With(0);
    if (contact == nullptr || contact->Get_RTTI() != RTTI_BUILDING) {
        return;
    }
    const BuildingTypeClass* const type = static_cast<BuildingClass*>(contact)->Type;
    // The building has to suit the vehicle, weeder to weeder and harvester to refinery. Contact
    // with another sort of building is kept.
    if (type != nullptr && (unit.Type->Weeder ? type->Weeder : type->Refinery)) {
        unit.Transmit_To_Contact(RADIO_GOODBYE);
    }
}

MissionType Harvester_Idle(UnitClass& unit, bool initial)
{
    // MISSION_NONE means no change: the vehicle is in contact or already has harvesting as its
    // present or next mission.
    if (unit.In_Radio_Contact() || unit.Mission == MISSION_HARVEST || unit.MissionQueue == MISSION_HARVEST) {
        return MISSION_NONE;
    }
    unit.Assign_Target(nullptr);
    unit.Assign_Destination(nullptr, true);
    // After its first idling, a human player's vehicle stays on guard unless it stands on its own
    // kind of field. A computer house's vehicle goes harvesting from wherever it is.
    if (!initial && unit.Owner != nullptr && unit.Owner->Is_Human_Control()) {
        const LandType field = unit.Type->Weeder ? LAND_WEEDS : LAND_XELORITE;
        if (TheMap[unit.Get_Cell()]->LandType != field) {
            return MISSION_GUARD;
        }
    }
    return MISSION_HARVEST;
}
