/*
 * Keeps what the local player can see: it answers whether a point lies under shroud or fog, and
 * hides or reveals cells over the whole map or a disc. The state sits in each cell as visibility
 * bits in Flags and Flags2 beside the ShroudCount and GapCount counters, and some functions change
 * only one of the two kinds. Whole-map functions reset the shared cell iterator before walking it,
 * and those that reveal or reshroud then refresh the radar and ask for a redraw. Point tests go
 * from a raised point to the cell it is drawn over, and Update_Drawn_Over goes the opposite way.
 */
#include "ai/house.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "scenario/scenario.h"

namespace {

// A set bit means visible, in this mask and the next, so hiding a cell clears them.
constexpr uint32_t SHROUD_BITS = CELL_MAPPED | CELL_SEEN;
constexpr uint32_t FOG_BITS = CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;
// Update_Drawn_Over: the cells of the column a cell may be drawn under.
constexpr int32_t DRAWN_OVER_CELLS = 7;

// The test of a point at the cell it is drawn over: at level L it is h = L / 2
// cells toward lower X and Y; an odd level lies between two cells, and both
// must count.
template <typename Counts>
bool Drawn_Over_Test(MapClass& map, const Coordinate& coord, Counts counts)
{
    // From base (20, 20), level 4 tests (18, 18) alone, while level 5 tests (17, 17) and then (18,
    // 18).
    const int32_t level = coord.Z / LevelHeight;
    const int32_t half = level / 2;
    const Cell base(coord.X / 256, coord.Y / 256);
    if (level % 2 == 0) {
        return counts(*map[base - Cell(half, half)]);
    }
    CellClass* lower = map[base - Cell(half + 1, half + 1)];
    if (!counts(*lower)) {
        return false;
    }
    return counts(*lower->Adjacent_Cell(3));
}

// Leaves ShroudCount and GapCount alone; callers that want them changed do so themselves.
void Shroud_Cell_Bits(CellClass& cell)
{
    cell.Flags &= ~SHROUD_BITS;
    cell.Flags2 &= ~FOG_BITS;
}

void Refresh_Radar()
{
    if (MapRows.Radar_Refresh_Image != nullptr) {
        MapRows.Radar_Refresh_Image();
    }
}

// Reveal_Map and Reveal_Map_Quick return at once while this flag is set, so every reshrouding of
// the whole map has to clear it.
void Clear_Map_Revealed()
{
    if (PlayerPtr != nullptr) {
        PlayerPtr->IsMapRevealed = false;
    }
}

// The positions of the disc around the viewer's sight cell, cells only.
template <typename Action>
void For_Disc(MapClass& map, const Coordinate& coord, int32_t radius, Action action)
{
    const Cell centre = MapClass::Sight_Center(coord);
    // The strict test against (radius + 1) squared rounds the disc outward: for radius 2 the limit
    // is 9, so offset (2, 2) with 8 is in and (3, 0) with 9 is out. The loops reach further than
    // needed and this test decides.
    const int32_t limit = (radius + 1) * (radius + 1);
    for (int32_t dy = -(radius + 2); dy <= radius + 1; ++dy) {
        for (int32_t dx = -(radius + 2); dx <= radius + 1; ++dx) {
            if (dx * dx + dy * dy >= limit) {
                continue;
            }
            Cell position = centre;
            position += Cell(dx, dy);
            // The null cell stands for every missing position: marks left
            // there would answer for all of them.
            if (map.Cell_Exists(position)) {
                action(*map[position]);
            }
        }
    }
}

}  // namespace

// At an odd level both cells must be unmapped, so one mapped cell is enough to show the point.
bool MapClass::Is_Shrouded(const Coordinate& coord)
{
    return Drawn_Over_Test(*this, coord, [](const CellClass& cell) { return (cell.Flags & CELL_MAPPED) == 0; });
}

bool MapClass::Is_Fogged(const Coordinate& coord)
{
    // A defeated player who watches on sees through the fog.
    if (Session.Type != GAME_NORMAL && PlayerPtr != nullptr && PlayerPtr->IsDefeated && ObserverMode) {
        return false;
    }
    return Drawn_Over_Test(*this, coord, [](const CellClass& cell) { return (cell.Flags2 & CELL2_FOG_CLEAR) == 0; });
}

// Reads the counter, not the bits, so the answer can differ from Is_Shrouded: Reshroud_Map clears
// bits without raising any count.
bool MapClass::Is_Covered(const Coordinate& coord)
{
    return Drawn_Over_Test(*this, coord, [](const CellClass& cell) { return cell.ShroudCount > 0; });
}

// Reveals through Reveal_Cell for each cell, where the quick form writes bits and counters
// directly. A second call does nothing until a reshroud clears the player's flag.
void MapClass::Reveal_Map()
{
    if (PlayerPtr == nullptr || PlayerPtr->IsMapRevealed) {
        return;
    }
    PlayerPtr->IsMapRevealed = true;
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        GameMap.Reveal_Cell(cell->MapCoords, PlayerPtr);
    }
    Refresh_Radar();
    Flag_To_Redraw(1);
}

void MapClass::Reveal_Map_Quick()
{
    if (PlayerPtr == nullptr || PlayerPtr->IsMapRevealed) {
        return;
    }
    // Objects are retracted before the cells change and refreshed after, so the two calls must
    // stay on either side of the loop.
    GameMap.Retract_Objects(false, false);
    PlayerPtr->IsMapRevealed = true;
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        cell->Flags |= SHROUD_BITS;
        cell->Flags2 |= FOG_BITS;
        // A count left above zero would keep Is_Covered answering true on a revealed map.
        cell->ShroudCount = 0;
        cell->GapCount = 0;
    }
    GameMap.Refresh_Objects(false, false);
    Refresh_Radar();
    Flag_To_Redraw(2);
}

// Hides by bits only; the counters keep whatever covers they held.
void MapClass::Reshroud_Map()
{
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        Shroud_Cell_Bits(*cell);
    }
    GameMap.Refresh_Ground_Objects(false, false);
    Clear_Map_Revealed();
    Refresh_Radar();
    Flag_To_Redraw(2);
}

void MapClass::Shroud_Whole_Map()
{
    GameMap.Retract_Objects(false, false);
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        Shroud_Cell_Bits(*cell);
        // Sets the count rather than adding to it, so each cell ends with exactly one cover
        // whatever it had before.
        cell->ShroudCount = 1;
        cell->GapCount = 0;
    }
    GameMap.Refresh_Objects(false, false);
    Clear_Map_Revealed();
    Refresh_Radar();
    Flag_To_Redraw(2);
}

void MapClass::Reshroud_Map_Counted()
{
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        cell->Shroud_Count_Up();
        // A cell whose count is still negative after the step, say -1, keeps its bits and stays
        // visible.
        if (cell->ShroudCount >= 0) {
            Shroud_Cell_Bits(*cell);
        }
    }
    GameMap.Refresh_Ground_Objects(false, false);
    Clear_Map_Revealed();
    Refresh_Radar();
    Flag_To_Redraw(2);
}

// Works in two passes: the first hides the cells marked as gap-shrouded, the second brings every
// cell's shroud frame up to date. Keeping them apart means each frame is worked out after all the
// bits have changed.
void MapClass::Recalc_Shroud_All()
{
    const auto mark_dirty = [](CellClass& cell) {
        cell.NeedsRedraw = 1;
        if (TacticalMap != nullptr) {
            TacticalMap->Mark_Cell_Dirty(&cell);
        }
    };
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        if ((cell->Flags2 & CELL2_GAP_SHROUDED) == 0) {
            continue;
        }
        cell->Flags &= ~SHROUD_BITS;
        // The mark goes together with the bits, so a later call passes over this cell unless it is
        // marked again.
        cell->Flags2 &= ~(FOG_BITS | CELL2_GAP_SHROUDED);
        mark_dirty(*cell);
        // This still sees the stored frame from before the call; the second pass replaces it.
        if (cell->ShroudFrame == -2) {
            Update_Drawn_Over(cell, PlayerPtr, true);
        }
    }
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        // The cell of its centre: its own position.
        const int8_t frame = Tactical::Cell_Shroud_Frame(cell->MapCoords, false);
        // Unchanged frames are skipped, which limits redrawing to cells that look different.
        if (frame == cell->ShroudFrame) {
            continue;
        }
        cell->ShroudFrame = frame;
        mark_dirty(*cell);
        if (frame == -2) {
            Update_Drawn_Over(cell, PlayerPtr, true);
        }
    }
}

void MapClass::Shroud_Disc(const Coordinate& coord, int32_t radius)
{
    For_Disc(*this, coord, radius, [](CellClass& cell) {
        // Cells with a count other than 0 are left as they are, so repeating a disc does not stack
        // covers. The fog bits are not touched.
        if (cell.ShroudCount == 0) {
            cell.ShroudCount = 1;
            cell.Flags &= ~SHROUD_BITS;
        }
    });
}

// Drops every cover at once, however high the count, so it does not undo just one Shroud_Disc
// where covers overlap.
void MapClass::Unshroud_Disc(const Coordinate& coord, int32_t radius)
{
    For_Disc(*this, coord, radius, [](CellClass& cell) {
        cell.ShroudCount = 0;
        cell.GapCount = 0;
        cell.Flags |= SHROUD_BITS;
    });
}

// Finds the raised cells drawn over this one and tells the nearest object at each that the house
// has revealed it. A default of seven cells is tried along the diagonal toward higher X and Y.
void MapClass::Update_Drawn_Over(CellClass* cell, HouseClass* house, bool tell_radar)
{
    if (cell == nullptr) {
        return;
    }
    Cell position = cell->MapCoords;
    int32_t window = 1;
    for (int32_t k = 0; k < DRAWN_OVER_CELLS; ++k, position += Cell(1, 1), window += 2) {
        CellClass* over = (*this)[position];
        // At step k the window is 2k + 1 and levels 2k - 1 to 2k + 1 pass: two cells along, levels
        // 3 to 5. The ranges overlap at odd levels because such a cell lies between two positions.
        if (over->Level < window - 2 || over->Level > window) {
            continue;
        }
        if (tell_radar && MapRows.Radar_Plot_Cell != nullptr) {
            MapRows.Radar_Plot_Cell(position);
        }
        if (ObjectClass* object = over->Nearest_Object(Point2D(0, 0), false, nullptr)) {
            object->Revealed(house);
        }
    }
}

// Cells with the fog-clear bit are skipped; the loop itself changes no bits and requests no
// redraw.
void MapClass::Fog_Map()
{
    Reset_Cell_Iterator();
    while (CellClass* cell = Next_Cell()) {
        if ((cell->Flags2 & CELL2_FOG_CLEAR) == 0) {
            cell->Fog_Cell_Column();
        }
    }
}

// Draws from the square CellBounds, which is larger than the map's diamond, so the result may lie
// off the map: (1, 1) can come up on a 10 by 10 map.
void MapClass::Random_Cell(Cell& out)
{
    if (Scen == nullptr) {
        out = Cell();
        return;
    }
    // X first: every player draws the same cell.
    const int32_t x = CellBounds.X + Scen->RandomNumber(0, CellBounds.Width - 1);
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // would be unspecified.
    const int32_t y = CellBounds.Y + Scen->RandomNumber(0, CellBounds.Height - 1);
    out = Cell(x, y);
}

void Map_Object_Seen(ObjectClass& object, CellClass& cell)
{
    // Outside a campaign every object counts as seen.
    if (Session.Type != GAME_NORMAL || (!cell.Is_Shrouded() && !cell.Is_Fogged())) {
        object.Revealed(PlayerPtr);
    }
}

// The Z of coord must be the real height, since it shifts the test to another cell.
bool Map_Coord_Shrouded(const Coordinate& coord)
{
    return TheMap.Is_Shrouded(coord);
}

bool Map_Coord_Fogged(const Coordinate& coord)
{
    return TheMap.Is_Fogged(coord);
}
