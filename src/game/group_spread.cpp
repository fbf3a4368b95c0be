// The group spread: a group of foot objects given one move order to one
// cell is spread over the cells around it, so that they do not all drive
// into the same cell. Only the records' destinations change; the orders
// are executed afterwards as usual.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/coord_distance.h"
#include "foundation/coordinate.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/move_type.h"
#include "objects/core/target.h"
#include "objects/core/techno_type.h"

namespace {

// The cells a member walks out from the destination at most.
constexpr int32_t WALK_STEPS = 6;
// A cell this many levels above or below the destination ends the walk.
constexpr int32_t LEVEL_LIMIT = 3;
// A bridge deck counts this many levels above its cell.
constexpr int32_t DECK_LEVELS = 4;
// Members are ordered by their distance from the leader; their list
// position breaks ties.
constexpr int64_t DISTANCE_WEIGHT = 1000;

struct Member {
    FootClass* Foot;
    // Its record in the run.
    EventClass* Record;
    int64_t Key = 0;
    bool Placed = false;
};

bool Has_Deck(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

int32_t Level_Of(const CellClass& cell)
{
    return cell.Level + (Has_Deck(cell) ? DECK_LEVELS : 0);
}

// The verdicts that let a member stand in the cell.
bool May_Use(int32_t verdict)
{
    return (verdict >= MOVE_OK && verdict <= MOVE_CLOSED_GATE) || verdict == MOVE_STANDING_FRIEND;
}

// The cell the member walks to from the destination, out along the line
// from the leader's cell to its own.
Cell Walk_Out(FootClass& foot, const Cell& leader_cell, const Cell& destination, const std::vector<Cell>& taken)
{
    const Cell own = foot.Get_Cell();
    const double dx = double(own.X) - leader_cell.X;
    const double dy = double(own.Y) - leader_cell.Y;
    const double length = Fast_Sqrt(dx * dx + dy * dy);
    const double ux = length > 0.0 ? dx / length : 0.0;
    const double uy = length > 0.0 ? dy / length : 0.0;

    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    const int32_t movement_zone = type != nullptr ? int32_t(type->MovementZone) : -1;
    CellClass& goal = *TheMap[destination];
    const int32_t goal_level = Level_Of(goal);
    const int32_t goal_zone = TheMap.Zone_At(destination, movement_zone, Has_Deck(goal));
    const Coordinate start(destination.X * 256 + 128, destination.Y * 256 + 128, 0);

    Cell fallback = destination;
    bool refused = false;
    for (int32_t step = 1; step <= WALK_STEPS; ++step) {
        const Cell cell = Cell_Of(Coordinate(start.X + Float_To_Long(ux * 256.0 * step),
                                             start.Y + Float_To_Long(uy * 256.0 * step), 0));
        CellClass& at = *TheMap[cell];
        if (!TheMap.In_Local_Area(cell, true)) {
            return fallback;
        }
        if (TheMap.Zone_At(cell, movement_zone, Has_Deck(at)) != goal_zone) {
            refused = true;
            continue;
        }
        if (std::find(taken.begin(), taken.end(), cell) != taken.end()) {
            fallback = cell;
            continue;
        }
        if (std::abs(Level_Of(at) - goal_level) >= LEVEL_LIMIT) {
            return fallback;
        }
        if (!May_Use(foot.Can_Enter_Cell(&at, -1, -1, 0, 1))) {
            refused = true;
            continue;
        }
        if (!refused) {
            return cell;
        }
        // Asked for as the order gives it; the member keeps the fallback
        // whatever the search finds.
        PathFinder.Find_Path_Regular(&cell, &destination, &foot, Has_Deck(at), Has_Deck(goal), -1);
        return fallback;
    }
    return fallback;
}

}  // namespace

void Event_Group_Spread(EventClass* run, int32_t count)
{
    if (run == nullptr || count < 2) {
        return;
    }
    const TargetClass dest = run[0].Target(EventClass::Mega::DEST);
    Cell destination;
    if (dest.Kind != TargetClass::KIND_CELL || !TargetClass::Unpack_Cell(dest.Value, destination) ||
        destination == Cell() || !TheMap.Cell_Exists(destination)) {
        return;
    }

    std::vector<Member> members;
    for (int32_t i = 0; i < count; ++i) {
        TechnoClass* const techno = run[i].Whom().As_Techno();
        if (techno == nullptr || !techno->IsFoot) {
            continue;
        }
        auto* const foot = static_cast<FootClass*>(techno);
        if (foot->Path[0] == -1) {
            members.push_back({foot, &run[i]});
        }
    }
    if (members.empty()) {
        return;
    }

    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    for (const Member& member : members) {
        const Coordinate at = member.Foot->Center_Coord();
        x += at.X;
        y += at.Y;
        z += at.Z;
    }
    const int64_t n = int64_t(members.size());
    const Coordinate centre(int32_t(x / n), int32_t(y / n), int32_t(z / n));
    size_t leader = 0;
    int32_t nearest = Coord_Distance_3D(members[0].Foot->Center_Coord(), centre);
    for (size_t i = 1; i < members.size(); ++i) {
        const int32_t distance = Coord_Distance_3D(members[i].Foot->Center_Coord(), centre);
        if (distance < nearest) {
            nearest = distance;
            leader = i;
        }
    }
    const Coordinate leader_at = members[leader].Foot->Center_Coord();
    for (size_t i = 0; i < members.size(); ++i) {
        members[i].Key = int64_t(i) + DISTANCE_WEIGHT * Coord_Distance_3D(members[i].Foot->Center_Coord(), leader_at);
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.Key < b.Key; });

    // Cells given out; kept here rather than on the cells, so nothing is
    // left marked.
    std::vector<Cell> taken;
    const Cell leader_cell = members[0].Foot->Get_Cell();
    const auto give = [&](size_t index, const Cell& cell) {
        Member& member = members[index];
        member.Record->Put_Target(EventClass::Mega::DEST, TargetClass(TheMap[cell]));
        member.Placed = true;
        taken.push_back(cell);
        const Cell standing = member.Foot->Get_Cell();
        for (size_t later = index + 1; later < members.size(); ++later) {
            if (!members[later].Placed && members[later].Foot->Get_Cell() == standing) {
                members[later].Record->Put_Target(EventClass::Mega::DEST, TargetClass(TheMap[cell]));
                members[later].Placed = true;
            }
        }
    };
    give(0, destination);
    for (size_t i = 1; i < members.size(); ++i) {
        if (!members[i].Placed) {
            give(i, Walk_Out(*members[i].Foot, leader_cell, destination, taken));
        }
    }
}
