/*
 * Cross-checks the zone data against the path finder over the whole map and writes each
 * disagreement to a text file. For each movement zone it walks pairs of cells, works out whether
 * each cell is usable on the ground, on a bridge deck or both, and tests the matching
 * combinations. A pair counts as a failure when the zones call it reachable but the path search
 * finds no route. The opposite case, a route between cells the zones keep apart, is not looked
 * for.
 */
#include <cstdio>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "rules/movement_zone_type.h"

namespace {

// Usable by the movement zone on its ground level.
bool Ground_Usable(const CellClass& cell, int32_t movement_zone)
{
    // The range test comes first because the class is the column index into the table. Only an
    // entry of exactly 1 counts as usable.
    return cell.PassabilityClass >= 0 && cell.PassabilityClass < 8 &&
           Movement_Zone_Table[movement_zone][cell.PassabilityClass] == 1;
}

// On a bridge deck, unless its owner lies two cells on along the deck's
// axis: that cell is the deck's end on the ground.
bool Bridge_Usable(const CellClass& cell)
{
    if ((cell.Flags2 & CELL2_BRIDGE_DECK) == 0) {
        return false;
    }
    const CellClass* const owner = cell.BridgeOwnerCell;
    if (owner == nullptr) {
        return true;
    }
    const bool along_y = (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0;
    const Cell end = along_y ? Cell(cell.MapCoords.X, cell.MapCoords.Y + 2) : Cell(cell.MapCoords.X + 2, cell.MapCoords.Y);
    // With the deck along Y, a cell at (10,10) whose owner is at (10,12) is refused, while an
    // owner at (10,11) leaves it usable.
    return owner->MapCoords != end;
}

// Each unordered pair once: by X + Y, then X - Y.
bool Comes_After(const Cell& a, const Cell& b)
{
    const int32_t sum_a = a.X + a.Y;
    const int32_t sum_b = b.X + b.Y;
    // (3,4) and (5,2) both sum to 7, so the differences -1 and 3 decide: the second comes after
    // the first. A cell never comes after itself.
    return sum_b > sum_a || (sum_b == sum_a && b.X - b.Y > a.X - a.Y);
}

}  // namespace

// False means a failed pair, or a report that could not be opened or closed. A true result leaves
// the report empty.
bool MapClass::Map_Check()
{
    std::FILE* const report = std::fopen("MapCheck.txt", "w");
    if (report == nullptr) {
        return false;
    }
    // The kinds of pair, with the bridge flags of the two cells.
    struct Pairing {
        // The flags go to both the zone test and the path search, so the two judge the same
        // levels.
        bool FromBridge;
        bool ToBridge;
        const char* Line;
    };
    static constexpr Pairing GROUND_GROUND = {false, false, "Failure: (%d,%d)->(%d,%d) ; (ground->ground) ; MZONE %s\n"};
    static constexpr Pairing BRIDGE_BRIDGE = {true, true, "Failure: (%d,%d)->(%d,%d) ; (bridge->bridge) ; MZONE %s\n"};
    static constexpr Pairing GROUND_BRIDGE = {false, true, "Failure: (%d,%d)->(%d,%d) ; (ground->bridge) ; MZONE %s\n"};
    static constexpr Pairing BRIDGE_GROUND = {true, false, "Failure: (%d,%d)->(%d,%d) ; (bridge->ground) ; MZONE %s\n"};

    bool clean = true;
    const auto check = [&](const Cell& from, const Cell& to, int32_t zone, const Pairing& pairing) {
        if (!Is_Zone_Reachable(from, to, zone, pairing.FromBridge, pairing.ToBridge, false)) {
            return;
        }
        if (PathFinder.Find_Path_Regular(&from, &to, nullptr, pairing.FromBridge, pairing.ToBridge, zone) !=
            AStarPathFinderClass::NO_ROUTE) {
            return;
        }
        // The format strings take the coordinates and the zone name in this order.
        std::fprintf(report, pairing.Line, from.X, from.Y, to.X, to.Y, MovementZoneNames[zone]);
        clean = false;
    };

    Reset_Cell_Iterator();
    for (CellClass* first = Next_Cell(); first != nullptr; first = Next_Cell()) {
        if (!Cell_In_Local_Area(*first, true)) {
            continue;
        }
        const Cell from = first->MapCoords;
        for (int32_t zone = 0; zone < MOVEMENT_ZONES; ++zone) {
            if (zone == MZONE_SUBTERRANEAN || zone == MZONE_FLY) {
                continue;
            }
            const bool g1 = Ground_Usable(*first, zone);
            const bool b1 = Bridge_Usable(*first);
            if (!g1 && !b1) {
                continue;
            }
            // The inner walk starts afresh for each zone of each first cell.
            Reset_Local_Cell_Iterator();
            for (CellClass* second = Next_Local_Cell(); second != nullptr; second = Next_Local_Cell()) {
                if (second == &NullCell || !Comes_After(from, second->MapCoords)) {
                    continue;
                }
                const Cell to = second->MapCoords;
                const bool g2 = Ground_Usable(*second, zone);
                const bool b2 = Bridge_Usable(*second);
                // A cell can be usable on both levels, so one pair may go through as many as four
                // checks.
                if (g1 && g2) {
                    check(from, to, zone, GROUND_GROUND);
                }
                if (b2) {
                    if (b1) {
                        check(from, to, zone, BRIDGE_BRIDGE);
                    }
                    if (g1) {
                        check(from, to, zone, GROUND_BRIDGE);
                    }
                }
                if (g2 && b1) {
                    check(from, to, zone, BRIDGE_GROUND);
                }
            }
        }
    }
    // Closed before the results are combined: inside the && a failed check would skip the close.
    const bool closed = std::fclose(report) == 0;
    return clean && closed;
}
