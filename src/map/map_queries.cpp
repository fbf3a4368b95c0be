// The map's questions about areas of cells: water bodies and the naval spots
// in them, free base areas, objects nearby, the local area's edges, the
// nearest cell of a tile, the lowest level, and the movement zone two
// movement zones share.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/zone_records.h"
#include "rules/movement_zone_type.h"

namespace {

// Passability classes of the shore and the open water.
constexpr int32_t CLASS_BEACH = 3;
constexpr int32_t CLASS_WATER = 4;
// The house numbers a cell's HouseMarks word has bits for.
constexpr int32_t MARKED_HOUSES = 32;
// Table entries: the movement zone may enter the class.
constexpr int32_t MAY_ENTER = 1;
constexpr int32_t MAY_NOT = 2;
constexpr int32_t PASSABILITY_CLASSES = 8;

bool Is_Wet(const CellClass& cell)
{
    return cell.PassabilityClass == CLASS_BEACH || cell.PassabilityClass == CLASS_WATER;
}

} // namespace

// Counts the open-water cells of the local area by zone number and returns the largest count, with
// its number in zone. Counts of 5, 9 and 9 for zones 0, 1 and 2 give zone 1 and return 9, as a tie
// keeps the lower number. Without water the zone is -1 and the result 0.
int32_t MapClass::Largest_Water_Zone(int32_t& zone)
{
    std::vector<int32_t> counts;
    Reset_Local_Cell_Iterator();
    for (CellClass* cell = Next_Local_Cell(); cell != nullptr; cell = Next_Local_Cell()) {
        if (cell == &NullCell || cell->PassabilityClass != CLASS_WATER) {
            continue;
        }
        const int32_t z = Zone_At(cell->MapCoords, MZONE_WATER, false);
        if (z < 0) {
            continue;
        }
        // Zone numbers are not known beforehand, so the table grows to fit the highest one met;
        // the new entries start at 0.
        if (size_t(z) >= counts.size()) {
            counts.resize(size_t(z) + 1, 0);
        }
        ++counts[size_t(z)];
    }

    zone = -1;
    int32_t best = 0;
    for (size_t z = 0; z < counts.size(); ++z) {
        if (counts[z] > best) {
            best = counts[z];
            zone = int32_t(z);
        }
    }
    return best;
}

// Searches square rings outward from radius 1, so the centre itself is not tested. Each spot is
// the corner with the lowest X and Y of a width by height rectangle: that corner must be in the
// zone, while the whole rectangle must be beach or water. Spots are appended, and entries already
// in out count toward enough.
void MapClass::Find_Water_Spots(const Cell& centre, int32_t max_radius, int32_t enough, int32_t movement_zone,
                                int32_t zone, DynamicVectorClass<Cell>& out, int32_t width, int32_t height)
{
    const auto test = [&](int32_t x, int32_t y) {
        const Cell spot(x, y);
        if (Zone_At(spot, movement_zone, false) == zone && Is_Water_Rect(TRect<int32_t>(x, y, width, height))) {
            out.Add(spot);
        }
    };
    for (int32_t r = 1; r <= max_radius; ++r) {
        for (int32_t i = -r; i <= r; ++i) {
            test(centre.X + r, centre.Y + i);
            test(centre.X - r, centre.Y + i);
            // The two calls above already cover the ring's corners; testing them again would add
            // them twice. For r = 1 this makes 6 + 2 = 8 cells.
            if (i != -r && i != r) {
                test(centre.X + i, centre.Y + r);
                test(centre.X + i, centre.Y - r);
            }
        }
        // Tested only after a full ring, so nearer spots come before farther ones and out can end
        // up with many more than enough. Exactly enough spots still lead to another ring.
        if (out.Count() > enough) {
            return;
        }
    }
}

// A rectangle without cells counts as water, since nothing in it fails the test.
bool MapClass::Is_Water_Rect(const TRect<int32_t>& rect)
{
    for (int32_t y = rect.Y; y < rect.Y + rect.Height; ++y) {
        for (int32_t x = rect.X; x < rect.X + rect.Width; ++x) {
            if (!Is_Wet(*(*this)[Cell(x, y)])) {
                return false;
            }
        }
    }
    return true;
}

bool MapClass::Is_Area_Clear_For(const TRect<int32_t>& rect, int32_t house)
{
    // The mark word has one bit per house: a larger number has none to test.
    if (house < 0 || house >= MARKED_HOUSES) {
        return false;
    }
    const uint32_t bit = uint32_t(1) << house;
    for (int32_t x = rect.X; x < rect.X + rect.Width; ++x) {
        for (int32_t y = rect.Y; y < rect.Y + rect.Height; ++y) {
            const CellClass& cell = *(*this)[Cell(x, y)];
            if (cell.Cell_Terrain(false) != nullptr || (cell.HouseMarks & bit) != 0 || cell.OverlayTypeIndex != -1 ||
                cell.PassabilityClass != 0 || cell.SlopeType != 0 || cell.Cell_Building() != nullptr) {
                return false;
            }
        }
    }
    return Rect_In_Local_Area(rect, true);
}

bool MapClass::Any_Objects_Near(const Cell& cell, int32_t radius)
{
    // The area is a square with its corners: radius 2 looks at 25 cells, the middle one included.
    for (int32_t y = cell.Y - radius; y <= cell.Y + radius; ++y) {
        for (int32_t x = cell.X - radius; x <= cell.X + radius; ++x) {
            if (TheMap[Cell(x, y)]->FirstObject != nullptr) {
                return true;
            }
        }
    }
    return false;
}

Cell MapClass::Local_Edge_Cell(const Cell& cell, bool inset)
{
    const Cell local = Cell_To_Local_Cell(cell);
    int32_t col = local.X;
    int32_t row = local.Y;
    const int32_t lw = LocalRect.Width;
    const int32_t lh = LocalRect.Height;
    const int32_t hw = lw / 2;
    const int32_t hh = lh / 2;
    if (std::abs(col - hw) < std::abs(row - hh)) {
        // The edges lie at 0 and lw, and inset moves one cell inward from either: for lw = 40 the
        // column becomes 1 or 39 instead of 0 or 40.
        col = col < hw ? (inset ? 1 : 0) : (inset ? lw - 1 : lw);
    } else {
        row = row < hh ? (inset ? 1 : 0) : (inset ? lh - 1 : lh);
    }
    return Local_Cell_To_Cell(Cell(col, row));
}

// Works in two stages: first sideways, changing x - y while x + y stays the same, then along the
// diagonal, changing x + y while x - y stays the same. The second stage therefore cannot undo the
// first.
Cell MapClass::Clamp_To_Local_Area(const Cell& cell)
{
    // Stepping along the diagonal could never reach an empty area.
    if (LocalRect.Width <= 0 || LocalRect.Height <= 0) {
        return cell;
    }
    const int32_t w = MapRect.Width;
    const int32_t lx = LocalRect.X;
    const int32_t ly = LocalRect.Y;
    const int32_t lw = LocalRect.Width;
    const int32_t lh = LocalRect.Height;
    int32_t x = cell.X;
    int32_t y = cell.Y;

    // With w = 50, lx = 2 and lw = 40 the limit is 2 * 42 - 50 = 34. Cell (60,20) has a difference
    // of 40, so k = (-82 - 20 + 50 + 60) / 2 = 4 and it becomes (56,24), whose difference of 32 is
    // inside.
    if (x - y >= 2 * (lx + lw) - w) {
        const int32_t k = (2 * (1 - lx - lw) - y + w + x) / 2;
        x -= k;
        y += k;
    } else if (y - x >= w - 2 * lx) {
        const int32_t k = (2 * lx + 2 - w - x + y) / 2;
        x += k;
        y -= k;
    }

    const CellClass& there = *(*this)[Cell(x, y)];
    // The limits on x + y shift with the height of the ground, so the level is read only after the
    // sideways move has settled which cell is meant. It picks the direction of the walk;
    // In_Local_Area decides where the walk ends.
    int32_t level = there.Level;
    if (there.SlopeType != 0 && x + y < w + 2 * ly + 4 + level) {
        ++level;
    }
    int32_t step = 0;
    if (x + y <= w + 2 * ly + level) {
        step = 1;
    } else if (x + y > w + 2 * (lh + ly) + 2 + level) {
        step = -1;
    }
    if (step != 0) {
        // A walk along the diagonal crosses the whole grid at most once.
        for (int32_t n = 0; n < GRID_SIDE && !In_Local_Area(Cell(x, y), true); ++n) {
            x += step;
            y += step;
        }
    }
    return Cell(x, y);
}

Cell MapClass::Nearest_Tile_Cell(const Cell& cell, const Cell& from)
{
    const CellClass& here = *(*this)[cell];
    const int32_t tile = here.IsoTileTypeIndex;
    // A clear or unknown tile has no shape to search, so the cell itself is the answer.
    if (tile < 0 || tile == CellClass::CLEAR_TILE || tile >= IsoTileTypes.Count() || IsoTileTypes[tile] == nullptr) {
        return cell;
    }
    IsometricTileTypeClass& type = *IsoTileTypes[tile];
    const int32_t w = type.Width;
    const int32_t h = type.Height;
    if (w <= 0 || h <= 0) {
        return cell;
    }
    const int32_t sub = here.IsoTileSubIndex;
    // Sub-tiles are numbered row by row, which gives the tile's first cell back: with w = 3,
    // sub-tile 5 is column 2 of row 1, so first lies 2 less in X and 1 less in Y.
    const Cell first(cell.X - sub % w, cell.Y - sub / w);

    double best = 10000.0;
    Cell result;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t col = 0; col < w; ++col) {
            const Cell at(first.X + col, first.Y + row);
            // Sub-tiles the tile does not have and cells outside the local area are passed over.
            // If none is left, the default-constructed Cell is returned, not the cell asked about.
            if (!type.Has_SubTile(row * w + col, true) || !In_Local_Area(at, true)) {
                continue;
            }
            const double dx = at.X - from.X;
            const double dy = at.Y - from.Y;
            const double d = Fast_Sqrt(dx * dx + dy * dy);
            // The strict comparison keeps the earlier cell, in row order, when two are equally
            // near.
            if (d < best) {
                best = d;
                result = at;
            }
        }
    }
    return result;
}

void MapClass::Lower_Lowest_Level(int32_t level)
{
    // The stored level can only go down and stops at 0: from 5, a level of 3 gives 3, 8 leaves 5,
    // and -2 gives 0.
    LowestLevel = std::max(std::min(LowestLevel, level), 0);
}

int32_t MapClass::Get_Lowest_Level()
{
    // A known level is returned without a scan, so raising cells later does not raise the answer.
    // While the value is still LEVEL_UNKNOWN, each call scans the cells again.
    if (LowestLevel < LEVEL_UNKNOWN) {
        return LowestLevel;
    }
    for (int32_t i = Next_Held_Slot(0); i < GRID_SLOTS; i = Next_Held_Slot(i + 1)) {
        Lower_Lowest_Level(Cells.Items[i]->Level);
    }
    // Slots past the grid's own (a vector sized larger) are read alike.
    for (int32_t i = GRID_SLOTS; i < Cells.Capacity; ++i) {
        if (Cells[i] != nullptr) {
            Lower_Lowest_Level(Cells[i]->Level);
        }
    }
    return LowestLevel;
}

void MapClass::Refresh_All_Cells()
{
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->Refresh_Diagonal();
    }
}

// Picks the movement zone that enters no class forbidden to a or b and shares the most enterable
// classes with both. If a may enter 0, 1 and 4 and b may enter 0 and 4 but not 1, a zone entering
// 0 and 1 is refused, while one entering just 0 and 4 scores 2. A tie keeps the lower number; -1
// means a bad argument or nothing shared.
int32_t Common_Movement_Zone(int32_t a, int32_t b)
{
    if (a < 0 || a >= MZONE_COUNT || b < 0 || b >= MZONE_COUNT) {
        return -1;
    }
    const int32_t* const ta = Movement_Zone_Table[a];
    const int32_t* const tb = Movement_Zone_Table[b];
    int32_t best = -1;
    int32_t best_score = 0;
    for (int32_t m = 0; m < MZONE_COUNT; ++m) {
        const int32_t* const tm = Movement_Zone_Table[m];
        bool allowed = true;
        int32_t score = 0;
        for (int32_t p = 0; p < PASSABILITY_CLASSES; ++p) {
            // A table value other than MAY_ENTER and MAY_NOT in a or b neither rules the zone out
            // nor adds to its score.
            if (tm[p] == MAY_ENTER && (ta[p] == MAY_NOT || tb[p] == MAY_NOT)) {
                allowed = false;
                break;
            }
            if (ta[p] == MAY_ENTER && tb[p] == MAY_ENTER && tm[p] == MAY_ENTER) {
                ++score;
            }
        }
        if (allowed && score > best_score) {
            best = m;
            best_score = score;
        }
    }
    return best;
}
