#include <cstdint>

#include "ai/house.h"
#include "locomotion/teleport_locomotion.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_shared.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"

namespace {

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

void Restart_Stage(UnitClass& unit, int32_t rate)
{
    unit.Stage = 0;
    unit.StageRate = rate;
    unit.StageTimer.Start(rate);
}

int32_t Scan_Cells(int32_t leptons)
{
    return leptons / LEPTONS_PER_CELL;
}

}  // namespace

namespace {

// Heads for the field the search found (not when standing on it); whether
// there was one.
bool Head_For(UnitClass& unit, const Cell& cell)
{
    if (cell == Cell()) {
        return false;
    }
    if (cell != unit.Get_Cell()) {
        unit.Assign_Destination(TheMap[cell], true);
    }
    return true;
}

bool Look_For_Field(UnitClass& unit, int32_t radius, bool prefer_other)
{
    if (unit.Type->Weeder) {
        return Head_For(unit, unit.Search_For_Weeds(radius));
    }
    return Head_For(unit, unit.Search_For_Xelorite(radius, prefer_other));
}

}  // namespace

bool UnitClass::Load_Step()
{
    if (Destination != nullptr) {
        return true;
    }
    CellClass& cell = *TheMap[Get_Cell()];
    // A weeder gathers full veins: the resource test would refuse it every
    // cell it may load from.
    const LandType wanted = Type->Weeder ? LAND_WEEDS : LAND_XELORITE;
    if (!(Type->Harvester || Type->Weeder) || Fill_Ratio() >= 1.0 || cell.LandType != wanted) {
        Restart_Stage(*this, 0);
        return false;
    }
    if (Type->Weeder) {
        cell.Reduce_Weeds();
        ResourceLoad.Increase_Amount(1.0f, 0);
        Restart_Stage(*this, 3 * Rules->HarvesterLoadRate);
        return true;
    }
    const double room = double(Type->Storage) - ResourceLoad.Get_Total_Amount();
    const int32_t wanted_units = int32_t(room < 1.0 ? room : 1.0);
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
        if (!Type->Weeder && Fill_Ratio() >= 1.0) {
            Status = HARVEST_RETURN;
            return 1;
        }
        bool prefer_other = false;
        if (ArchiveTarget != nullptr) {
            Assign_Destination(ArchiveTarget, true);
            ArchiveTarget = nullptr;
            prefer_other = true;
        }
        IsHarvesting = false;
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
        if (Type->Harvester) {
            Owner->HarvesterBlock = true;
        }
        return 105;
    }
    case HARVEST_GATHER: {
        if (StageRate == 0) {
            Restart_Stage(*this, Rules->HarvesterLoadRate);
        }
        if (Stage < 9) {
            return 1;
        }
        if (Load_Step()) {
            return 1;
        }
        IsHarvesting = false;
        if (Type->Harvester && Fill_Ratio() == 1.0) {
            Status = HARVEST_RETURN;
            const Cell back = Search_For_Xelorite(near_scan, false);
            ArchiveTarget = back != Cell() ? TheMap[back] : nullptr;
            return 1;
        }
        const bool found = Look_For_Field(*this, near_scan, false);
        if (!found && Destination == nullptr) {
            ArchiveTarget = nullptr;
            Status = HARVEST_RETURN;
        } else {
            IsHarvesting = true;
        }
        return 1;
    }
    case HARVEST_RETURN: {
        if (teleporter && Destination != nullptr && Find_Dock(Type->Dock, 0, false) != nullptr) {
            Clear_Destination_Fields();
        }
        if (Destination != nullptr) {
            return MissionDelay();
        }
        BuildingClass* dock = Find_Dock(Type->Dock, 0, false);
        if (dock != nullptr) {
            const int32_t too_far =
                (teleporter ? Rules->ChronoHarvTooFarDistance : Rules->HarvesterTooFarDistance) * LEPTONS_PER_CELL;
            if (Distance_To(dock) <= too_far && Transmit_To(RADIO_HELLO, dock) == RADIO_ROGER) {
                Status = HARVEST_ENTER;
                return MissionDelay();
            }
        }
        ++LogicCounter;
        dock = Find_Dock(Type->Dock, 0, true);
        --LogicCounter;
        if (dock == nullptr) {
            return MissionDelay();
        }
        if (teleporter || Distance_To(dock) > QUEUE_WAIT_DISTANCE) {
            const BuildingTypeClass* const dock_type = dock->Type;
            const Cell at = dock->Get_Cell();
            const Cell queue(at.X + dock_type->QueueingCell.X, at.Y + dock_type->QueueingCell.Y);
            const int32_t zone = TheMap.Zone_At(Get_Cell(), Type->MovementZone, false);
            const Cell free = TheMap.Find_Nearby_Cell(queue, Type->SpeedType, zone, Type->MovementZone, false, 1, 1,
                                                      false, false, false, false, Cell(), false);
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
