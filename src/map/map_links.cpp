/*
 * Records which cells are joined by bridges and tubes, and switches bridge links off and on as
 * bridges near a cell fall or return. Find_Bridge_Links empties ZoneConnections and fills it from
 * a walk over the map's cells. Find_Bridge_Link searches that list by index, and Bridge_Links_Down
 * and Bridge_Links_Up use it to step through the links near a cell, keeping each link's Active
 * flag and the subzones in step.
 */
#include <cstdlib>

#include "app/globals.h"
#include "locomotion/tube.h"
#include "map/bridge_links.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"

namespace {

// By a tile's place in its bridge set: the sub-tile of a near head, the
// direction toward the far head, and the sub-tile of a far head (-1: none).
constexpr int32_t NearHead[16] = {7, 7, -1, 7, 7, -1, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2};
constexpr int32_t HeadWalk[16] = {2, 2, -1, 4, 4, -1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4};
// All three tables share one index. Pieces 0, 1, 3 and 4 can only begin a bridge, 2 and 5 can only
// end one, and 6 to 15 can do both.
constexpr int32_t FarHead[16] = {-1, -1, 4, -1, -1, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2};

bool Is_Tube_Entrance_At(MapClass& map, const Cell& cell, int32_t direction)
{
    return map[Adjacent_Cell(cell, direction)]->Is_Tube_Entrance();
}

}  // namespace

void MapClass::Find_Bridge_Links()
{
    // Indices into the list taken earlier mean nothing after this. The walk also uses the map's
    // own cell iterator, so a caller must not be in the middle of a Next_Cell loop.
    ZoneConnections.Clear();
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        const Cell e = cell->MapCoords;
        const int32_t piece = Bridge_Piece(*cell);
        if (piece < 0) {
            if (!cell->Is_Tube_Entrance()) {
                continue;
            }
            // The entrance needs another on both sides along one axis, so in a row of three
            // entrances only the middle one passes.
            const bool across = Is_Tube_Entrance_At(*this, e, 2) && Is_Tube_Entrance_At(*this, e, 6);
            if (!across && !(Is_Tube_Entrance_At(*this, e, 4) && Is_Tube_Entrance_At(*this, e, 0))) {
                continue;
            }
            const TubeClass* tube = cell->Get_Tube();
            // Of a tube's two ends only the one with the smaller index adds it.
            if (tube != nullptr && Map_Grid_Index(e) < Map_Grid_Index(tube->ExitCell)) {
                ZoneConnections.Add({e, tube->ExitCell, true, ZoneConnectionClass::TUBE});
            }
            continue;
        }
        if (NearHead[piece] != cell->IsoTileSubIndex) {
            continue;
        }
        const int32_t d = HeadWalk[piece];
        bool found = false;
        bool intact = true;
        Cell n = e;
        // The found test comes after the step, so a successful walk ends with n one cell past the
        // far head. That is why the link's end is taken one step back: for d = 4 the way back is
        // (4 + 4) & 7 = 0.
        for (;;) {
            n = Adjacent_Cell(n, d);
            if (!In_Map(n) || found) {
                break;
            }
            const CellClass& next = *(*this)[n];
            const int32_t next_piece = Bridge_Piece(next);
            if (next_piece >= 0 && FarHead[next_piece] == next.IsoTileSubIndex) {
                found = true;
            } else if (next_piece < 0 && (next.Flags2 & CELL2_BRIDGE_DECK) == 0) {
                // A gap does not end the walk: a broken bridge still gets its link, recorded as
                // not intact, so that it can be switched on later.
                intact = false;
            }
        }
        if (found) {
            ZoneConnections.Add({e, Adjacent_Cell(n, (d + 4) & 7), intact, ZoneConnectionClass::BRIDGE});
        }
    }
}

int32_t MapClass::Find_Bridge_Link(const Cell& cell, int32_t reach, int32_t start) const
{
    for (int32_t i = start < 0 ? 0 : start; i < ZoneConnections.Count(); ++i) {
        const ZoneConnectionClass& link = ZoneConnections[i];
        if (link.Kind != ZoneConnectionClass::BRIDGE) {
            continue;
        }
        if (link.A.X == link.B.X) {
            // The reach widens the search only sideways, not past the heads. With a link from
            // (10,5) to (10,12) and reach 3, cell (13,8) matches and (10,13) does not.
            if (link.A.Y <= cell.Y && cell.Y <= link.B.Y && std::abs(cell.X - link.A.X) <= reach) {
                return i;
            }
        } else if (link.A.X <= cell.X && cell.X <= link.B.X && std::abs(cell.Y - link.A.Y) <= reach) {
            return i;
        }
    }
    return -1;
}

namespace {

constexpr int32_t SWITCH_REACH = 3;

// The first link near the cell; the list is found anew once when none is.
int32_t First_Switch_Link(MapClass& map, const Cell& cell)
{
    int32_t i = map.Find_Bridge_Link(cell, SWITCH_REACH, 0);
    if (i == -1) {
        map.Find_Bridge_Links();
        i = map.Find_Bridge_Link(cell, SWITCH_REACH, 0);
    }
    return i;
}

}  // namespace

bool MapClass::Bridge_Links_Down(const Cell& cell)
{
    bool result = false;
    // Passing i + 1 resumes the search after the last match, so one cell can switch several links.
    // The loop does not run when no link is near even after the rebuild.
    for (int32_t i = First_Switch_Link(*this, cell); i != -1; i = Find_Bridge_Link(cell, SWITCH_REACH, i + 1)) {
        ZoneConnectionClass& link = ZoneConnections[i];
        if (link.Active) {
            Disconnect_Link_Subzones(link);
            result = true;
            link.Active = false;
        }
    }
    return result;
}

bool MapClass::Bridge_Links_Up(const Cell& cell)
{
    bool result = false;
    for (int32_t i = First_Switch_Link(*this, cell); i != -1; i = Find_Bridge_Link(cell, SWITCH_REACH, i + 1)) {
        ZoneConnectionClass& link = ZoneConnections[i];
        if (!link.Active) {
            link.Active = true;
            Reconnect_Link_Subzones(link);
            // True reports a link that was switched on but whose ends still cannot reach each
            // other after the reconnect; links already active do not count.
            if (!Is_Zone_Reachable(link.A, link.B, 0, false, false, false)) {
                result = true;
            }
        }
    }
    return result;
}
