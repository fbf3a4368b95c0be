/*
 * Manages a house's waypoint paths: finding points, picking a free path, and extending or closing
 * the current one. A slot's path object is made on first use, so even the searches may allocate,
 * and they have to cope with a slot that stays null. CurrentWaypointPath selects the path being
 * edited and is -1 for none. Player_Take_Waypoint_Path sets it for the player's house; the adding
 * and closing methods then work on that path.
 */
#include <cstdint>
#include <new>

#include "ai/house.h"
#include "display/screen_rows.h"
#include "foundation/coordinate.h"
#include "rules/rules.h"
#include "scenario/waypoint_path.h"

namespace {

// Without the rules' value.
constexpr int32_t DEFAULT_PATH_LENGTH = 15;

bool Is_Path_Number(int32_t path)
{
    return path >= 0 && path < HouseClass::WAYPOINT_PATH_COUNT;
}

// The slot's path, made when the slot is empty; null when it cannot be made.
WaypointPathClass* Path_Of(HouseClass& house, int32_t slot)
{
    // The slot is used as an index unchecked, so callers loop within WAYPOINT_PATH_COUNT or test
    // Is_Path_Number first.
    if (house.WaypointPaths[slot] == nullptr) {
        house.WaypointPaths[slot] = new (std::nothrow) WaypointPathClass(slot);
    }
    return house.WaypointPaths[slot];
}

Cell Cell_Of_Point(const WaypointClass& point)
{
    return Cell_Of(Coordinate(point.X, point.Y, 0));
}

// The first point in the cell in path order, and its path; -1 for none.
WaypointClass* First_Point_In(HouseClass& house, const Cell& cell, int32_t& path)
{
    for (int32_t slot = 0; slot < HouseClass::WAYPOINT_PATH_COUNT; ++slot) {
        WaypointPathClass* const waypoints = Path_Of(house, slot);
        if (waypoints == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < waypoints->Waypoints.Count(); ++i) {
            if (Cell_Of_Point(waypoints->Waypoints[i]) == cell) {
                path = slot;
                // Points into the path's own list and is not a copy, so changes through it change
                // the path.
                return &waypoints->Waypoints[i];
            }
        }
    }
    path = -1;
    return nullptr;
}

}  // namespace

WaypointClass* HouseClass::Find_Path_Waypoint(const Cell& cell)
{
    int32_t path = -1;
    return First_Point_In(*this, cell, path);
}

bool HouseClass::Find_Waypoint_Location(const WaypointClass* point, int32_t& path, uint8_t& position)
{
    for (int32_t slot = 0; slot < WAYPOINT_PATH_COUNT; ++slot) {
        WaypointPathClass* const waypoints = Path_Of(*this, slot);
        if (waypoints == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < waypoints->Waypoints.Count(); ++i) {
            // Matches by address, so two points in one cell are told apart and a copy of a point
            // is not found.
            if (&waypoints->Waypoints[i] == point) {
                path = slot;
                position = static_cast<uint8_t>(i);
                return true;
            }
        }
    }
    path = -1;
    position = 0;
    return false;
}

int32_t HouseClass::Waypoint_Path_Free_Slot()
{
    for (int32_t slot = 0; slot < WAYPOINT_PATH_COUNT; ++slot) {
        WaypointPathClass* const waypoints = Path_Of(*this, slot);
        // Free means a path object with no points; a slot whose path could not be made is passed
        // over.
        if (waypoints != nullptr && waypoints->Waypoints.Count() == 0) {
            return slot;
        }
    }
    return -1;
}

void HouseClass::Add_To_Current_Path(const Coordinate& coord)
{
    // The current path may be none (-1): there is nothing to add to then.
    if (!Is_Path_Number(CurrentWaypointPath)) {
        return;
    }
    if (WaypointPathClass* const waypoints = Path_Of(*this, CurrentWaypointPath)) {
        waypoints->Add_Waypoint(coord);
    }
}

void HouseClass::Close_Current_Path(const Coordinate& coord)
{
    int32_t path = -1;
    // Only the first match counts: with current path 3, a point of path 1 in the same cell is
    // found first and nothing is closed. A match also proves the slot is filled, so it is used
    // without a null test.
    if (First_Point_In(*this, Cell_Of(coord), path) != nullptr && path == CurrentWaypointPath) {
        WaypointPaths[path]->Close_Loop(coord);
    }
}

bool HouseClass::Cell_Free_Of_Other_Paths(const Cell& cell)
{
    for (int32_t slot = 0; slot < WAYPOINT_PATH_COUNT; ++slot) {
        // With no current path (-1) no slot is skipped.
        if (slot == CurrentWaypointPath) {
            continue;
        }
        WaypointPathClass* const waypoints = Path_Of(*this, slot);
        if (waypoints == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < waypoints->Waypoints.Count(); ++i) {
            if (Cell_Of_Point(waypoints->Waypoints[i]) == cell) {
                return false;
            }
        }
    }
    return true;
}

bool HouseClass::Can_Extend_Waypoint_Path()
{
    if (!Is_Path_Number(CurrentWaypointPath)) {
        return false;
    }
    const WaypointPathClass* const waypoints = Path_Of(*this, CurrentWaypointPath);
    const int32_t longest = Rules != nullptr ? Rules->MaxWaypointPathLength : DEFAULT_PATH_LENGTH;
    // With a limit of 15, a path of 14 points can grow and one of 15 cannot; a LoopIndex other
    // than -1 also stops it.
    return waypoints != nullptr && waypoints->Waypoints.Count() < longest && waypoints->LoopIndex == -1;
}

bool Player_Take_Waypoint_Path()
{
    if (PlayerPtr == nullptr) {
        return false;
    }
    const int32_t free = PlayerPtr->Waypoint_Path_Free_Slot();
    // Having no free slot fails only when there is no current path either; otherwise the current
    // path is kept and the call succeeds.
    if (free == -1 && PlayerPtr->CurrentWaypointPath == -1) {
        return false;
    }
    if (free != -1) {
        PlayerPtr->CurrentWaypointPath = free;
    }
    return true;
}
