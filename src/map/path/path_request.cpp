/*
 * Turns a mover's request into a call of the shared path finder, and works out how infantry gets
 * into a building. A request starts at the mover's own cell or, when it keeps part of its current
 * path, at the cell where that part ends, so the new directions join on there. For buildings, one
 * function decides whether the goal is an entry at all, and the other picks a reachable cell
 * beside the foundation.
 */
#include "map/path/path_request.h"

#include <algorithm>

#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/move_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

Cell Path_Start_Cell(int32_t*& path, const Cell* start, int32_t flag, int32_t* path_state)
{
    if (flag == 0 || path == nullptr || path_state == nullptr || *path_state <= 0) {
        return *start;
    }
    // With *path_state at 30 only 24 directions are followed; with 5, all five.
    return Follow_Path(*start, std::min(*path_state, KEPT_DIRECTIONS_MAX), path);
}

PathRecord* Find_Path_From_Object(ObjectClass* mover, const Cell* destination, int32_t* path, int32_t, int32_t,
                                  int32_t flag, int32_t extra)
{
    const Coordinate at = mover->Target_Coord();
    // A cell is 256 coordinate units wide: X = 1000 gives cell 3.
    Cell start(at.X / 256, at.Y / 256);
    if (path == nullptr) {
        return nullptr;
    }
    auto* const foot = dynamic_cast<FootClass*>(mover);
    if (foot == nullptr) {
        return nullptr;
    }
    start = Path_Start_Cell(path, &start, flag, &foot->PathState);
    return PathFinder.Find_Path(&start, destination, foot, path, -1, -1, extra);
}

BuildingClass* Entry_Building(const FootClass& mover, const Cell& goal)
{
    if (mover.Get_RTTI() != RTTI_INFANTRY || !TheMap.Cell_Exists(goal)) {
        return nullptr;
    }
    CellClass* const cell = TheMap[goal];
    ObjectClass* const object = cell->Cell_Building();
    // A soldier already in this building gets null, so its moves there count as ordinary ones. The
    // RTTI test is also what permits the static_cast at the end.
    if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING || mover.Get_Cell_Ptr() == nullptr ||
        mover.Get_Cell_Ptr()->Cell_Building() == object) {
        return nullptr;
    }
    // The verdict is a question: it changes nothing of the mover.
    if (const_cast<FootClass&>(mover).Can_Enter_Cell(cell, -1, -1, 0, 1) != MOVE_OK) {
        return nullptr;
    }
    return static_cast<BuildingClass*>(object);
}

Cell Entry_Approach(const BuildingClass& building, const Cell& from, int32_t movement_zone, bool from_on_bridge)
{
    const Cell origin = building.Top_Left_Cell();
    Cell best;
    int32_t best_distance = -1;
    for (const Cell* offset = building.Occupy_List(false);
         !(offset->X == CELL_LIST_END && offset->Y == CELL_LIST_END); ++offset) {
        const Cell part = Cell_Plus(origin, *offset);
        for (int32_t direction = 0; direction < 8; ++direction) {
            const Cell beside = Adjacent_Cell(part, direction);
            if (!TheMap.In_Map(beside) || !TheMap.Cell_Exists(beside) ||
                TheMap[beside]->Cell_Building() == &building) {
                continue;
            }
            const int32_t dx = beside.X - from.X;
            const int32_t dy = beside.Y - from.Y;
            // Squared distance ranks cells as the true one would: offsets (3, 4) give 25 and beat
            // (5, 1) with 26.
            const int32_t distance = dx * dx + dy * dy;
            // The zone query runs only for a cell that would become the new best; the strict
            // comparison keeps the earlier of two equals.
            if ((best_distance == -1 || distance < best_distance) &&
                TheMap.Is_Zone_Reachable(from, beside, movement_zone, from_on_bridge, false, false)) {
                best = beside;
                best_distance = distance;
            }
        }
    }
    return best;
}
