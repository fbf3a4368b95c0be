#include "map/path/path_request.h"

#include <algorithm>

#include "map/cell_step.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"

Cell Path_Start_Cell(int32_t*& path, const Cell* start, int32_t flag, int32_t* path_state)
{
    if (flag == 0 || path == nullptr || path_state == nullptr || *path_state <= 0) {
        return *start;
    }
    return Follow_Path(*start, std::min(*path_state, KEPT_DIRECTIONS_MAX), path);
}

PathRecord* Find_Path_From_Object(ObjectClass* mover, const Cell* destination, int32_t* path, int32_t, int32_t,
                                  int32_t flag, int32_t extra)
{
    const Coordinate at = mover->Target_Coord();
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
