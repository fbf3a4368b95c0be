/*
 * Answers questions about leaving bridge decks and about subzones, the numbered patches of
 * connected cells kept at several block sizes. For a cell on a deck it looks for an end of the
 * bridge, through a bridge link when one is found and otherwise by walking the deck both ways. It
 * also checks whether a mover can still reach all of its subzone and that subzone's recorded
 * neighbours, and it turns per-block values into an estimate between two subzones. The map's grids
 * and records are only read here.
 */
#include <algorithm>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "map/bridge_links.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/techno_type.h"

namespace {

bool Is_Deck(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// Compared as 16-bit values.
int16_t Distance(const Cell& a, const Cell& b)
{
    const int32_t dx = a.X - b.X;
    const int32_t dy = a.Y - b.Y;
    // Whole numbers make close distances equal, and the strict comparisons in the callers then
    // settle which end wins.
    return int16_t(Float_To_Long(Fast_Sqrt(dx * dx + dy * dy)));
}

bool Is_Empty(const Cell& cell)
{
    return cell.X == 0 && cell.Y == 0;
}

// The forward direction of the deck under the cell.
int32_t Deck_Direction(const CellClass& cell)
{
    // Direction 2 leads toward higher X and 4 toward higher Y; adding 4 and masking with 7 turns
    // either around.
    return (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? 2 : 4;
}

// A cell off a deck where a bridge ends on ground one can leave it by.
bool Is_Usable_End(const CellClass& cell)
{
    return Bridge_Piece(cell) >= 0 && cell.LandType != LAND_ROCK;
}

// The first cell off the deck from the cell in the direction.
CellClass& Walk_Off_Deck(MapClass& map, const Cell& cell, int32_t direction)
{
    CellClass* walk = map[cell];
    // The step limit stops a walk that never leaves the deck, and the result is then still a deck
    // cell. A start off the deck comes back unchanged.
    for (int32_t steps = 0; steps < MapClass::GRID_SIDE && Is_Deck(*walk); ++steps) {
        walk = map[Adjacent_Cell(walk->MapCoords, direction)];
    }
    return *walk;
}

// The usable end of the deck in the direction, or (0, 0).
Cell Deck_End(MapClass& map, const Cell& cell, int32_t direction)
{
    CellClass& end = Walk_Off_Deck(map, cell, direction);
    return Is_Usable_End(end) ? end.MapCoords : Cell();
}

// An inactive link: the end beyond the cell's deck toward B when the deck
// ends on usable ground that way, else A.
const Cell& Inactive_End(MapClass& map, const ZoneConnectionClass& link, const Cell& cell)
{
    const int32_t direction = link.A.X != link.B.X ? 2 : 4;
    // Only the way toward B is probed, so A is also the answer when neither side is usable. The
    // result refers into the link and must not outlive it.
    return Is_Usable_End(Walk_Off_Deck(map, cell, direction)) ? link.B : link.A;
}

}  // namespace

// Swaps a position on a deck for the bridge end in the same lane. Off a deck, or when no end is
// found, the cell itself comes back.
Cell MapClass::Bridge_Cell_For_Path(CellClass& cell, bool on_bridge)
{
    const Cell here = cell.MapCoords;
    if (!on_bridge || !Is_Deck(cell)) {
        return here;
    }
    const int32_t k = Find_Bridge_Link(here, 2, 0);
    if (k == -1) {
        const Cell end = Nearest_Bridge_End(here, here);
        return Is_Empty(end) ? here : end;
    }
    const ZoneConnectionClass& link = ZoneConnections[k];
    // The sideways distance from the link's line keeps the lane. On a deck along X with A (10,20)
    // and B (18,20), cell (13,21) gives offset (0,1) and ends (10,21) and (18,21), at distances 3
    // and 5, so the first is returned.
    const Cell offset = (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? Cell(0, here.Y - link.A.Y) : Cell(here.X - link.A.X, 0);
    const Cell a = Cell_Plus(link.A, offset);
    const Cell b = Cell_Plus(link.B, offset);
    if (link.Active) {
        return Distance(a, here) < Distance(b, here) ? a : b;
    }
    return Cell_Plus(Inactive_End(*this, link, here), offset);
}

// Returns the link's own end without a lane offset and measures from `from`. With an inactive link
// `from` plays no part: the cell's own piece of deck decides.
Cell MapClass::Bridge_End_For_Unit(const Cell& cell, const Cell& from)
{
    const int32_t k = Find_Bridge_Link(cell, 1, 0);
    if (k == -1) {
        const Cell end = Nearest_Bridge_End(cell, from);
        return Is_Empty(end) ? cell : end;
    }
    const ZoneConnectionClass& link = ZoneConnections[k];
    if (link.Active) {
        return Distance(link.A, from) < Distance(link.B, from) ? link.A : link.B;
    }
    return Inactive_End(*this, link, cell);
}

// Follows the deck both ways and keeps the usable end nearer to `from`; (0, 0) means that neither
// way has one in the local area.
Cell MapClass::Nearest_Bridge_End(const Cell& cell, const Cell& from)
{
    const CellClass& here = *(*this)[cell];
    if (!Is_Deck(here)) {
        return cell;
    }
    const int32_t forward = Deck_Direction(here);
    const Cell ahead = Deck_End(*this, cell, forward);
    const Cell behind = Deck_End(*this, cell, (forward + 4) & 7);
    Cell result;
    if (In_Local_Area(ahead, true)) {
        result = ahead;
    }
    // The empty test lets the rear end win when there is no forward one. Equal distances keep the
    // forward end.
    if (In_Local_Area(behind, true) && (Is_Empty(result) || Distance(behind, from) < Distance(result, from))) {
        result = behind;
    }
    return result;
}

// Returns the first matching cell, not the nearest, and (0, 0) when none matches. A cell off a
// deck comes back without its subzone being compared.
Cell MapClass::Bridge_End_In_Subzone(const Cell& cell, int32_t layer, int32_t subzone)
{
    const CellClass& here = *(*this)[cell];
    if (!Is_Deck(here)) {
        return cell;
    }
    if (SubzoneGrid == nullptr || layer < 0 || layer >= SUBZONE_LAYERS) {
        return Cell();
    }
    const int32_t d = Deck_Direction(here);
    for (const Cell& end : {Deck_End(*this, cell, d), Deck_End(*this, cell, (d + 4) & 7)}) {
        // The cells on both sides of an end are tried too, as they may lie in another subzone than
        // the end itself.
        for (const Cell& candidate : {end, Adjacent_Cell(end, (d + 2) & 7), Adjacent_Cell(end, (d - 2) & 7)}) {
            if (In_Local_Area(candidate, true) && SubzoneGrid[Zone_Grid_Index(candidate)].Subzone[layer] == subzone) {
                return candidate;
            }
        }
    }
    return Cell();
}

// Floods the start's subzone and collects the other subzones it touches. True means that part of
// the subzone was not reached, with `unreachable` left as it was. Otherwise the recorded
// connections that the flood did not touch are appended to `unreachable`, which is not emptied
// first.
bool MapClass::Check_Subzone_Split(CellClass& start, int32_t layer, DynamicVectorClass<uint32_t>& unreachable,
                                   ObjectClass& mover)
{
    if (SubzoneGrid == nullptr || PassabilityGrid == nullptr || layer < 0 || layer >= SUBZONE_LAYERS) {
        return false;
    }
    const int32_t side = 2 << layer;
    const Cell origin = start.MapCoords;
    const int32_t s0 = SubzoneGrid[Zone_Grid_Index(origin)].Subzone[layer];
    // A subzone lies inside one block of at most 8 x 8 cells.
    bool visited[8][8] = {};
    CellClass* stack[64];
    int32_t top = 0;
    DynamicVectorClass<uint32_t> met;
    int32_t last = 0;
    // The remainder is unique only because a subzone stays in its block: with side 4, cell (13,22)
    // uses visited[2][1].
    auto mark = [&](const Cell& cell) -> bool& { return visited[cell.Y % side][cell.X % side]; };

    const TechnoTypeClass* type = mover.Techno_Type_Class();
    const int32_t zone = type != nullptr ? int32_t(type->MovementZone) : -1;
    const int32_t* row = zone >= 0 && zone < MOVEMENT_ZONES ? Movement_Zone_Table[zone] : nullptr;

    stack[top++] = &start;
    mark(origin) = true;
    while (top > 0) {
        CellClass& p = *stack[--top];
        for (int32_t direction = 0; direction < 8; ++direction) {
            CellClass* n = p.Adjacent_Cell(direction);
            const int32_t index = Zone_Grid_Index(n->MapCoords);
            const bool passable = row != nullptr && row[PassabilityGrid[index].Passability] == 1;
            // The mover is asked only where its movement zone's row gives 1; other cells go
            // straight to the subzone comparison.
            if (passable && mover.Can_Enter_Cell(n, direction, n->Level, 0, 1) != 0) {
                continue;
            }
            const int32_t sn = SubzoneGrid[index].Subzone[layer];
            if (sn == s0) {
                // Marking before pushing stacks each cell at most once, so 64 entries hold a full
                // 8 x 8 block.
                if (!mark(n->MapCoords) && top < 64) {
                    mark(n->MapCoords) = true;
                    stack[top++] = n;
                }
            } else if (sn != 0 && sn != last) {
                // `last` spares a list search while neighbours repeat one number.
                last = sn;
                if (met.ID(uint32_t(sn)) == -1) {
                    met.Add(uint32_t(sn));
                }
            }
        }
    }

    const int32_t bx = origin.X - origin.X % side;
    const int32_t by = origin.Y - origin.Y % side;
    for (int32_t y = by; y < by + side; ++y) {
        for (int32_t x = bx; x < bx + side; ++x) {
            const Cell cell(x, y);
            if (In_Local_Area(cell, true) && SubzoneGrid[Zone_Grid_Index(cell)].Subzone[layer] == s0 && !mark(cell)) {
                return true;
            }
        }
    }
    if (s0 < SubzoneLayers[layer].Count()) {
        const auto& connections = SubzoneLayers[layer][s0].Connections;
        for (int32_t i = connections.Count() - 1; i >= 0; --i) {
            if (met.ID(connections[i].Subzone) == -1) {
                unreachable.Add(connections[i].Subzone);
            }
        }
    }
    return false;
}

namespace {

// The four 4 x 4-cell blocks of an 8 x 8-cell block.
constexpr Cell SubzoneCorners[4] = {Cell(0, 0), Cell(4, 0), Cell(0, 4), Cell(4, 4)};
// By the direction from the first subzone's block to the second's: the two
// corners of each that face the other.
constexpr int32_t FacingCorners[8][2][2] = {
    {{0, 1}, {2, 3}}, {{1, 1}, {2, 2}}, {{1, 3}, {0, 2}}, {{3, 3}, {0, 0}},
    {{2, 3}, {0, 1}}, {{2, 2}, {1, 1}}, {{0, 2}, {1, 3}}, {{0, 0}, {3, 3}},
};

// The first cell of a coarse block.
Cell Coarse_Cell(uint32_t index)
{
    // Undoes the index stored in a record: cell (22,13) has index 3 * 130 + 5 + 131 = 526, which
    // gives column 5 and row 521 / 130 = 4, so the result is (20,12).
    const int32_t k = int32_t(index);
    const int32_t column = (k - 1) % 130;
    return Cell(4 * column, 4 * ((k - column) / 130) - 4);
}

int32_t Corner_Value(const int32_t* values, const Cell& cell, const int32_t (&corners)[2])
{
    // Rounds down to the 8 x 8 block first, since the cell may start any of its four quarters.
    // Diagonal directions name one corner twice.
    const Cell block(cell.X - cell.X % 8, cell.Y - cell.Y % 8);
    const int32_t first = values[MapClass::Region_Index(Cell_Plus(block, SubzoneCorners[corners[0]]))];
    const int32_t second = values[MapClass::Region_Index(Cell_Plus(block, SubzoneCorners[corners[1]]))];
    return std::min(first, second);
}

}  // namespace

// Layer 0 and numbers without a record give 0. Layer 1 blocks are 4 x 4 cells, the size one value
// covers, so b's value is read directly; the coarser layer averages the two facing sides.
int32_t Subzone_Estimate(const int32_t* values, int32_t layer, int32_t a, int32_t b)
{
    if (layer <= 0 || layer >= MapClass::SUBZONE_LAYERS) {
        return 0;
    }
    const auto& records = TheMap.SubzoneLayers[layer];
    if (a < 0 || b < 0 || a >= records.Count() || b >= records.Count()) {
        return 0;
    }
    if (layer == 1) {
        return values[records[b].CoarseIndex];
    }
    const Cell ca = Coarse_Cell(records[a].CoarseIndex);
    const Cell cb = Coarse_Cell(records[b].CoarseIndex);
    if (ca == cb) {
        return (values[records[a].CoarseIndex] + values[records[b].CoarseIndex]) >> 1;
    }
    const int32_t dx = cb.X - ca.X;
    const int32_t dy = cb.Y - ca.Y;
    int32_t d = 0;
    if (dx > 0) {
        d = dy > 0 ? 3 : (dy == 0 ? 2 : 1);
    } else if (dx < 0) {
        d = dy > 0 ? 5 : (dy == 0 ? 6 : 7);
    } else {
        d = dy > 0 ? 4 : 0;
    }
    // For ca (4,8) and cb (8,8), d is 2: the first side is read at (4,8) and (4,12), the second at
    // (8,8) and (8,12). Values 6 and 9 against 10 and 7 leave 6 and 7, averaged to 6.
    const int32_t va = Corner_Value(values, ca, FacingCorners[d][0]);
    const int32_t vb = Corner_Value(values, cb, FacingCorners[d][1]);
    return (va + vb) >> 1;
}
