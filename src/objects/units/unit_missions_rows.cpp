/*
 * Holds the table of mission steps and the helpers that other code calls through plain functions.
 * The table starts with the defaults from its header, and the list function reports entries left
 * null. The helpers read a vehicle's deploy transition and its link to a leader, and pull a train
 * along.
 */
#include "objects/units/unit_missions_rows.h"

#include "locomotion/drive_rows.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/techno_action_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/units/unit.h"

UnitMissionStepRows UnitMissionRows;

std::vector<RowOwner> Unit_Mission_Missing_Rows()
{
    constexpr const char* TUNNELS = "Tunnel, drop-pod and teleport locomotors";

    const UnitMissionStepRows& rows = UnitMissionRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Stop_Before_Tunnel, TUNNELS);
    LIST_MISSING_ROW(list, rows, Finish_Surfacing, TUNNELS);
    LIST_MISSING_ROW(list, rows, Teleporter_Locomotor, TUNNELS);
    LIST_MISSING_ROW(list, rows, Tunnel_Or_Drive, TUNNELS);
    return list;
}

void Unit_Pass_To_Followers(FootClass& leader, const Cell& destination, int32_t facing)
{
    // Adding 4 turns the facing round: facing 6 becomes 10, masked to 2.
    const Cell behind = Adjacent_Cell(destination, (facing + 4) & 7);
    CellClass* const cell = TheMap[behind];
    if (cell == nullptr) {
        return;
    }
    for (FootClass* wagon : Train_Followers(leader)) {
        // Wagons already bound for that cell keep their path.
        if (wagon->Destination == cell) {
            continue;
        }
        wagon->Assign_Mission(MISSION_MOVE, false);
        wagon->Assign_Destination(cell, true);
        wagon->Find_Path(behind, 0, FootClass::PATH_PLAIN);
    }
}

int32_t Unit_Deploy_State(const TechnoClass& unit)
{
    // -1 means no transition, or not a vehicle.
    if (unit.Get_RTTI() != RTTI_UNIT || unit.TransitionA.Is_Idle()) {
        return -1;
    }
    return unit.TransitionA.State;
}

bool Unit_Deploy_Test(const TechnoClass& unit)
{
    return unit.Get_RTTI() == RTTI_UNIT && unit.TransitionA.Is_Running();
}

bool Unit_Follows_Leader(const TechnoClass& vehicle)
{
    // A null link means it follows nobody.
    const auto* const unit = dynamic_cast<const UnitClass*>(&vehicle);
    return unit != nullptr && unit->LinkedUnit != nullptr;
}
