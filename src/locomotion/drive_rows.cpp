/*
 * Binds the drive's gate and crate steps to their functions, lists the spawn row while nothing
 * fills it, and gathers a train's wagons by following links from its head.
 */
#include "locomotion/drive_rows.h"

#include <algorithm>

#include "app/globals.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "objects/units/building.h"

namespace {

bool Cell_Crate_Pickup(CellClass& cell, FootClass& foot)
{
    return cell.Crate_Pickup(&foot);
}

}  // namespace

// Entries not named here keep the struct's defaults, so Spawn_Controls starts null.
DriveLocomotionRows DriveRows{.Can_Pass_Gates = Building_Can_Pass_Gates, .Crate_Pickup = Cell_Crate_Pickup};

std::vector<RowOwner> Drive_Missing_Rows()
{
    constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";

    const DriveLocomotionRows& rows = DriveRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Spawn_Controls, SPAWNS);
    return list;
}

std::vector<FootClass*> Train_Followers(const FootClass& head)
{
    std::vector<FootClass*> wagons;
    if (DriveRows.Next_Follower == nullptr) {
        return wagons;
    }
    // Clamped before the cast, because a negative count would become a huge unsigned limit.
    const size_t limit = static_cast<size_t>(std::max(FootHeap.Count(), 0));
    // Without a Next_Follower entry the walk never starts and the list is empty.
    for (FootClass* wagon = DriveRows.Next_Follower(head); wagon != nullptr && wagon != &head;
         wagon = DriveRows.Next_Follower(*wagon)) {
        // A cycle that misses the head would otherwise run for ever.
        if (wagons.size() >= limit || std::find(wagons.begin(), wagons.end(), wagon) != wagons.end()) {
            break;
        }
        wagons.push_back(wagon);
    }
    return wagons;
}
